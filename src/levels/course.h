#pragma once
// A level of the platform run is one definition (LevelDef): its art, its run table, its piece
// table and the rows of everything placed over the runs, built by one course builder
// (Course). The runs form a chain of tile pieces and special pieces (columns, stairs, jump
// platforms), each run followed by a gap, laid left to right; then, in the level's order,
// the upper structures, stars, portals and pads, each placed from pieces already built; then
// the obstacle rows. Per frame the course scrolls, lays the cat's shadow on the piece under
// it and then, last match winning: a visible bridge spanning x = 100, the level's own rule,
// and the step of a ground jump platform under x = 100 (which ends the frame's work).
//
// A level keeps a class of its own (derived from Course) only for a rule of its own.
//
// Units: content points; surface heights are pixels of the 1536-high art (times ratio);
// piece widths are fractions of _H; the step boundaries of stairs and jump platforms are
// pixels of the piece's own art, times its drawn width over its art width.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/levelModule.h"
#include "kit/sprites.h"

namespace engine {
class Image;
}

namespace course {

// The drawn width of a tile piece, x _H.
inline constexpr double tileShare = 0.083;

// A slot as the run tables write it: nothing, the cap of a tile type, or a piece by name.
inline constexpr PieceSlot none{};
constexpr PieceSlot tile(int type) { return {type, {}}; }
constexpr PieceSlot named(std::string_view piece) { return {0, piece}; }

// One row of a level's run table: the five lists leftPlatformName, midPlatformName,
// totalMidPlatform, rightPlatformName and spaceBetPlatformTbl, in that order; `surface` is
// the run's surface height as the table states it (0: steps), checked against the pieces.
struct RunRow {
  int run;
  PieceSlot left;
  int midType, midCount;
  PieceSlot right;
  double gapAfter;
  double surface = 0;
};

// Where a place starts, from pieces already built: the x of the named piece plus wShare
// tile widths, widthShare of that piece's own width, ratioShare art pixels (times ratio) and
// `plus` content points.
enum class From {
  midPiece,       // the left edge of mid piece `piece` of run `run`
  leftPiece,      // the left edge of run `run`'s left piece (a cap, a column, a stair)
  rightPiece,     // the left edge of run `run`'s right piece
  rightEdge,      // the right end of run `run`'s last piece
  previousRight,  // the left edge of the right piece of the upper structure before
  upperLeft,      // the left edge of the first piece of upper structure `run`
  previousStar,   // the x of the star made just before, in the same list
};
struct Start {
  From from;
  int run = 0, piece = 0;
  double wShare = 0;
  double plus = 0;
  double widthShare = 0;
  double ratioShare = 0;
};

class Course;
// An expression over the built course; a sized one also reads the size of what it places
// (a bridge's width, a gate's height), an indexed one the index of the object in its row.
using Expr = double (*)(const Course&);
using SizedExpr = double (*)(const Course&, double size);
using IndexedExpr = double (*)(const Course&, int index);

// A coordinate of a row: a Start, a surface line (y = _H - height x ratio + plus) or an
// expression.
class Place {
 public:
  constexpr Place() = default;
  constexpr Place(From from, int run = 0, int piece = 0, double wShare = 0, double plus = 0, double widthShare = 0,
                  double ratioShare = 0)
      : kind_(Kind::start), start_{from, run, piece, wShare, plus, widthShare, ratioShare} {}
  constexpr Place(double height, double plus = 0) : kind_(Kind::line), height_(height), plus_(plus) {}
  template <class F>
    requires std::is_convertible_v<F, Expr>
  constexpr Place(F f) : kind_(Kind::expr), expr_(f) {}
  template <class F>
    requires std::is_convertible_v<F, SizedExpr>
  constexpr Place(F f) : kind_(Kind::sized), sized_(f) {}
  template <class F>
    requires std::is_convertible_v<F, IndexedExpr>
  constexpr Place(F f) : kind_(Kind::indexed), indexed_(f) {}

  // The value on the course c: `arg` is the size or the index; k the upper structure being
  // built (for previousRight); `list` the star list being filled (for previousStar).
  double operator()(const Course& c, double arg = 0, int k = 0, const std::vector<KeptSprite>* list = nullptr) const;

 private:
  enum class Kind { none, start, line, expr, sized, indexed };
  Kind kind_ = Kind::none;
  Start start_{From::midPiece};
  double height_ = 0, plus_ = 0;
  Expr expr_ = nullptr;
  SizedExpr sized_ = nullptr;
  IndexedExpr indexed_ = nullptr;
};

// A cloud of the decor: its image in the level's folder, its size and x = share * _W; made
// at a random height (a whole number from 50 to 150).
struct CloudRow {
  const char* image;
  double width, height;
  double xShare;
};

// The parallax decor: back and front images, decorWidth x _H wide and _H high unless
// fullScreen (_W x _H), centred at y = _H / 2 and x = xShare x _W + xPlus.
struct DecorRow {
  enum List { back, front } list;
  const char* image;  // in the level's folder
  double xShare, xPlus;
  bool fullScreen = false;
};

// An upper structure k: a row of tile art `art` with `mids` mids from x, or (art 0) the single
// piece `piece`, widthShare x _H wide; a hidden one is invisible and without bodies.
struct UpperRow {
  int k;
  Place x;
  int art, mids;
  const char* piece = nullptr;
  double widthShare = 0;
  bool hidden = false;
};

// A star by its centre with its id; a row with `last` lays stars id to last, the n-th (from
// 0) at x(n), all with the row's id.
struct StarRow {
  int id;
  Place x, y;
  int last = 0;
};

// A portal: a gate `size` high (25 wide) or a bridge `size` wide and `thickness` high,
// centred at (x, y), where x and y may read the size; a bridge on `display` is built hidden
// and without a body and shown by its star.
struct PortalRow {
  int k;
  bool gate;
  Place size, x, y;
  const char* process = "Open";
  bool display = false;
  double thickness = 20;
};

// A pad pair: both pads w x h, centred at x; the lower and the upper pad's y.
struct PadRow {
  int pair;
  Place w;
  double heightShare;  // h = w x heightShare
  Place x, lowerY, upperY;
};

// A row of `count` obstacles, bottom centres from x `pitch` apart (the obstacle width + 3
// unless given; leftwards when `leftwards`) on the line y, turned by `rotation` (180 hangs
// them from it). A row that stands one obstacle on each of several mid pieces lists them
// in `onMids` (0 ends the list) and reads x(j) of each.
struct ObstacleRow {
  int row;
  int count;
  Place x, y;
  double rotation = 0;
  bool leftwards = false;
  std::optional<double> pitch;
  std::array<int, 5> onMids{};
};

// A step of the build after the runs: the rows it lays, or the run it hides (built, then its
// pieces hidden and without bodies).
enum class Build { upper, secondJumps, infiniteJumps, activations, portals, pads, hideRun };
struct Step {
  Build what;
  std::span<const UpperRow> upper;
  std::span<const StarRow> stars;
  std::span<const PortalRow> portals;
  std::span<const PadRow> pads;
  int run = 0;
};
inline Step upper(std::span<const UpperRow> rows) { return {.what = Build::upper, .upper = rows}; }
inline Step secondJumps(std::span<const StarRow> rows) { return {.what = Build::secondJumps, .stars = rows}; }
inline Step infiniteJumps(std::span<const StarRow> rows) { return {.what = Build::infiniteJumps, .stars = rows}; }
inline Step activations(std::span<const StarRow> rows) { return {.what = Build::activations, .stars = rows}; }
inline Step portals(std::span<const PortalRow> rows) { return {.what = Build::portals, .portals = rows}; }
inline Step pads(std::span<const PadRow> rows) { return {.what = Build::pads, .pads = rows}; }
inline Step hideRun(int run) { return {.what = Build::hideRun, .run = run}; }

// The piece table of a level.
struct Pieces {
  const PlatformPhysics::SurfaceHeights* heights = nullptr;
  std::map<std::string, std::vector<double>, std::less<>> stepBoundaries;  // per stair or jump platform
  std::map<std::string, double, std::less<>> widths;  // drawn width of each special piece, x _H
  double obstacleWidth = 23, obstacleHeight = 23, bigObstacleWidth = 185;
};

// The art of a level.
struct Art {
  std::string levelId;                     // "level01"
  std::string artRoot = "Images/lvl1-4/";  // the folder of the level's art is artRoot + levelId
  // From level 2 on: one group per run and per upper structure, shadows drawn under pieces.
  bool runGroups = true;
  std::vector<CloudRow> clouds;  // in the order of making
  std::vector<DecorRow> decor;   // in the order of making
  double decorWidth = 1.47;      // x _H
  std::string bottomImage;       // the deadly bottom band, in the folder of level bottomLevel
  std::string bottomLevel;       // empty: this level
  std::string splashSheet;       // the splash (4 frames) when the cat meets the bottom band
  double splashFrameW = 50, splashFrameH = 50, splashSheetW = 100, splashSheetH = 100;
  std::string splashName = "splash";
  // From level 3 on the end of a run also takes the bodies of the 2nd-jump stars.
  bool starBodiesGo = true;
  // From level 5 on a column's shadow strip is as wide as the column (a jump platform's, and
  // every special piece's before, is a column's at 0.13 _H).
  bool shadowByWidth = true;
  std::string obstacleImage = "obstacles.png";  // in the level's folder
  int obstacleVariants = 0;                     // > 0: obstacles/1.png to /N.png, drawn at random
  double portalTime = 500;                      // ms
};

struct LevelDef {
  Art art;
  std::span<const RunRow> runs;
  Pieces pieces;
  std::vector<Step> build;  // after the runs, in the level's order
  std::span<const ObstacleRow> obstacles;
};

// The layout tables of a definition.
LevelLayout layoutOf(const LevelDef& def);

// Where the build puts one piece of a run.
struct PlannedPiece {
  double x = 0, width = 0;
  std::string image;     // in the level's platforms folder
  std::string body;      // shape name in physicsData
  double surface = 0;    // art pixels (a stepped piece: its first step)
  bool stepped = false;  // a stair or jump platform: no piece rule, steps instead
  bool special = false;  // a column, stair or jump platform
  double raise = 0;      // points its bottom edge stands above the screen's bottom (a raised deck)
};

struct PlannedRun {
  std::optional<PlannedPiece> left;
  std::vector<PlannedPiece> mids;
  std::optional<PlannedPiece> right;
  double gapX = 0, gapWidth = 0;
  double gapSurface = 0;  // of the run's last piece
};

struct CoursePlan {
  std::vector<PlannedRun> runs;  // run i at index i - 1
  double length = 0;             // totalLevelDistance: every piece and every gap
};

// The run building at content height `h`: the cursor starts at 0; each run lays its left
// piece, its mid pieces and its right piece edge to edge, then its gap.
CoursePlan planCourse(const LevelLayout& layout, std::string_view levelId, double h);

// The step of a stepped piece drawn at x, `width` wide, whose art is boundaries.back() wide,
// that spans x = 100: 1-based, the first from the left that fits; none when x = 100 lies on
// a boundary or outside the piece.
std::optional<int> stepUnderCat(double x, double width, const std::vector<double>& boundaries);

// The stair rule, for a stair drawn at x, `width` wide, over art `artWidth` wide with the
// inner step boundaries `inner`: the first boundary beyond x = 100 names the step under the
// cat (1-based); past the last one the cat is over the last step.
int stairStepUnderCat(double x, double width, const std::vector<double>& inner, double artWidth);

// The kinds of star, gate, bridge and pad, as the kit's builders take them.
const sprites::SpriteOptions& secondJumpStar();
const sprites::SpriteOptions& infiniteJumpStar();
const sprites::SpriteOptions& activateStar();
// A gate h high, a bridge b wide and t high, with their frames played backwards.
sprites::SpriteOptions gateArgs(double h, double time);
sprites::SpriteOptions bridgeArgs(double b, double t, double time);
sprites::SpriteOptions padArgs(double w, double h);

class Course : public LevelModule {
 public:
  explicit Course(LevelDef def);
  // A course of runs laid out by other means, with nothing over them unless a derived
  // class builds it.
  Course(Art art, LevelLayout layout);

  const LevelLayout& layout() const override { return layout_; }
  const Art& art() const { return def_.art; }

  void createBg(engine::Group& bgGroup) override;
  void bgElement(engine::Group& bgGroup) override;
  void createLevel(engine::Group& platformGroup) override;
  void createObstacles(engine::Group& obstacleGroup) override;
  void runtime(engine::DisplayObject& cat, std::optional<bool> isJump) override;
  engine::Sprite* createWaterSplash(engine::Group& waterSplashGroup, engine::DisplayObject& cat) override;
  // The kit's removeBody; from level 3 on then the body of every 2nd-jump star that still
  // has one.
  void removeBodyOfPlatform() override;

  // The folder of the level's art, ending in "/": "Images/lvl1-4/level01/".
  std::string folder() const;
  // The surface line y of a height in art pixels.
  double line(double surface) const;
  // The cat's shadow y over a surface of that height.
  double shadowOver(double surface) const;
  // How far the cat's shadow lies above the surface it falls on, in this level.
  double shadowOffset() const;
  // Run i's plan as the last build laid it out.
  const PlannedRun& planned(int run) const { return plan_.runs.at(size_t(run - 1)); }
  // The width of a tile piece at this height.
  double w() const;
  // The x a start names (k: the upper structure being built, for previousRight; `list`:
  // the star list being filled, for previousStar).
  double startX(const Start& s, int k = 0, const std::vector<KeptSprite>* list = nullptr) const;

  // --- what expressions read, as built (run i from 1, mid j from 1)
  engine::DisplayObject& L(int run) const;
  engine::DisplayObject& M(int run, int j) const;
  engine::DisplayObject& R(int run) const;
  double rightEdge(const engine::DisplayObject& piece) const;
  double centre(const engine::DisplayObject& piece) const;
  double gap(int run) const { return layout().gapAfter(run); }
  double S(double height) const { return line(height); }
  double ratio() const;
  engine::DisplayObject& TR(int m) const;  // top_p_right[m]
  engine::DisplayObject& TL(int k) const;  // top_p_left[k]
  // The right edge of run i: of its right cap, or of its only piece.
  double Rx(int run) const;
  // Boundary k (from 1) of the jump platform of run i, from the piece's left edge.
  double B(int run, int k) const;
  // The width of run i's left piece.
  double W(int run) const;

 protected:
  // A level whose runs do not simply follow one another (stacked decks) lays them anew here,
  // after the cursor has laid them and before anything is built.
  virtual void adjustPlan(CoursePlan& /*plan*/) const {}
  // After the runs: the definition's build steps, in its order.
  virtual void buildUpper(engine::Group& platformGroup);
  // Clouds and the level's other slow decor (step 2 of the frame).
  virtual void moveSlowDecor();
  // The shadow rules after the pieces' own: the bridge rule, ownRules, the step rule.
  virtual void levelRules(engine::DisplayObject& cat, std::optional<bool> isJump);
  // The level's own shadow rules and nudges (between the bridge rule and the step rule).
  virtual void ownRules(engine::DisplayObject& /*cat*/, std::optional<bool> /*isJump*/) {}
  // The shadow strip of a special piece.
  virtual engine::Image* specialShadow(engine::Group& group, const PlannedPiece& piece);
  // Whether a special piece is made straight into the platform group, not its run's group.
  virtual bool outsideRunGroup(const PlannedPiece& /*piece*/) const { return false; }

  // An upper structure: a left piece, `mids` mid pieces and a right piece of tile art `art`,
  // laid from x, each w wide, bodies named "platform0" + art + slot; appended at the next
  // index of top_p_left, top_p_mid and top_p_right. Returns the right.
  engine::DisplayObject* buildUpperRun(engine::Group& group, int art, int mids, double x);
  // The stair rule on the stair `name` in the left slots (else the right ones) of the runs.
  void stairShadow(bool leftSlot, std::string_view name, const std::vector<double>& inner, double artWidth);
  // Moves each of `list` left by `by`; one whose right edge has reached 0 comes back at
  // 1.25 _W, keeping its y.
  static void driftSlow(const std::vector<Kept>& list, double by);
  // A piece made invisible and without a body (a hidden run's, a hidden upper row's).
  static void hidePiece(const Kept& piece);
  // A piece image of this level's platforms folder with its static body.
  engine::Image* piece(engine::Group& group, const std::string& image, const std::string& body, double x,
                       double width, double raise = 0);

 private:
  void buildRun(engine::Group& platformGroup, int run, const PlannedRun& plan);
  void pieceRule(engine::DisplayObject* piece, double surface, bool stepped);
  // The run stays in every list and scrolls, but is not seen and holds nothing up.
  void hideRun(int run);
  engine::Group& upperGroup(engine::Group& platformGroup);
  void upperRow(engine::Group& platformGroup, const UpperRow& row);
  void stars(engine::Group& group, const Step& step);
  void portal(engine::Group& group, const PortalRow& row);
  void pads(engine::Group& group, std::span<const PadRow> rows);
  void obstacles(engine::Group& group, const ObstacleRow& row, double x, int count);

  LevelDef def_;
  LevelLayout layout_;
  CoursePlan plan_;
};

}  // namespace course
