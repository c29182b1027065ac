#pragma once
// The form of levels 1 to 4: a chain of runs of tile pieces and special pieces (columns,
// stairs, jump platforms), each run followed by a gap, built left to right from the level's
// layout tables, then upper structures, pick-ups and obstacle rows placed from the pieces
// built; a per-frame step that scrolls the course and lays the cat's shadow. A level of the
// family gives its tables and art (TileLevelArt) and overrides the hooks for what is its own.
//
// Units: content points; surface heights are pixels of the 1536-high art (times ratio);
// piece widths are fractions of _H; the step boundaries of stairs and jump platforms are
// pixels of the piece's own art, times its drawn width over its art width.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/levelCreate.h"
#include "game/levelModule.h"

namespace engine {
class Image;
}

namespace tileLevel {

// The drawn width of a tile piece, x _H.
inline constexpr double tileShare = 0.083;

// Fills the five run lists of a layout from a level's run table, row by row (every row type
// with the fields left, midType, midCount, right and gapAfter).
template <typename Rows>
void appendRuns(LevelLayout& l, const Rows& rows) {
  for (const auto& r : rows) {
    l.leftPlatformName.push_back(r.left);
    l.midPlatformName.push_back(r.midType);
    l.totalMidPlatform.push_back(r.midCount);
    l.rightPlatformName.push_back(r.right);
    l.spaceBetPlatformTbl.push_back(r.gapAfter);
  }
}

// A decor element's two images, in bg_elements/back/ and bg_elements/front/: the front
// centred at x = share x _W, the back 40 points further right.
struct DecorPair {
  const char* back;
  const char* front;
  double share;
};

// Where the build puts one piece of a run.
struct PlannedPiece {
  double x = 0, width = 0;
  std::string image;    // in the level's platforms folder
  std::string body;     // shape name in physicsData
  double surface = 0;   // art pixels (a stepped piece: its first step)
  bool stepped = false; // a stair or jump platform: no piece rule, steps instead
  bool special = false; // a column, stair or jump platform
  double raise = 0;     // points its bottom edge stands above the screen's bottom (a raised deck)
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

// The run building of the family at content height `h`: the cursor starts at 0; each run
// lays its left piece, its mid pieces and its right piece edge to edge, then its gap.
CoursePlan planCourse(const LevelLayout& layout, std::string_view levelId, double h);

// The step of a stepped piece drawn at x, `width` wide, whose art is boundaries.back() wide,
// that spans x = 100: 1-based, the first from the left that fits; none when x = 100 lies on
// a boundary or outside the piece.
std::optional<int> stepUnderCat(double x, double width, const std::vector<double>& boundaries);

// Where an upper structure, a star or an obstacle row starts, from pieces already built:
// the x of the named piece plus wShare tile widths, widthShare of that piece's own width,
// ratioShare art pixels (times ratio) and `plus` content points.
enum class From {
  midPiece,          // the left edge of mid piece `piece` of run `run`
  leftPiece,         // the left edge of run `run`'s left piece (a cap, a column, a stair)
  rightPiece,        // the left edge of run `run`'s right piece
  rightEdge,         // the right end of run `run`'s last piece
  previousRight,     // the left edge of the right piece of the upper structure before
  upperLeft,         // the left edge of the first piece of upper structure `run`
  previousStar,      // the x of the star made just before, in the same list
};
struct Start {
  From from;
  int run = 0, piece = 0;
  double wShare = 0;
  double plus = 0;
  double widthShare = 0;
  double ratioShare = 0;
};

// A y given as a surface line plus content points: _H - height x ratio + plus.
struct LineY {
  double height;
  double plus;
};

// The stair rule of levels 2 and 3, for a stair drawn at x, `width` wide, over art
// `artWidth` wide with the inner step boundaries `inner`: the first boundary beyond x = 100
// names the step under the cat (1-based); past the last one the cat is over the last step.
int stairStepUnderCat(double x, double width, const std::vector<double>& inner, double artWidth);

// The art of a level of the family.
struct TileLevelArt {
  std::string levelId;    // "level01"
  std::string artRoot = "Images/lvl1-4/";  // the folder of the level's art is artRoot + levelId
  bool runGroups = false; // levels 2 to 4: one group per run, shadows drawn under pieces
  std::string splashSheet = "Images/lvl1-4/level01/water-splash-sprite.png";
  double splashFrameW = 50, splashFrameH = 19, splashSheetW = 200, splashSheetH = 19;
  std::string splashName;  // from level 3 on: "splash"
  // From level 3 on the end of a run also takes the bodies of the 2nd-jump stars.
  bool starBodiesGo = false;
};

// A cloud of the decor: its image in the level's folder, its size and x = share * _W.
struct CloudRow {
  const char* image;
  double width, height;
  double xShare;
};

// The two kinds of star the levels of the family lay, as the kit's createStar takes them.
const levelCreate::SpriteArgs& secondJumpStar();
const levelCreate::SpriteArgs& infiniteJumpStar();

class TileLevel : public LevelModule {
 public:
  TileLevel(TileLevelArt art, LevelLayout layout);

  const LevelLayout& layout() const override { return layout_; }
  const TileLevelArt& art() const { return art_; }

  void createLevel(engine::Group& platformGroup) override;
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
  // Run i's plan as the last build laid it out.
  const PlannedRun& planned(int run) const { return plan_.runs.at(size_t(run - 1)); }
  // The left edge of mid piece j of run i, as built.
  double midX(int run, int j) const;
  // The width of a tile piece at this height.
  double w() const;
  // The x a start names (k: the upper structure being built, for previousRight; `list`:
  // the star list being filled, for previousStar).
  double startX(const Start& s, int k = 0, const std::vector<KeptSprite>* list = nullptr) const;
  double lineY(const LineY& y) const { return line(y.height) + y.plus; }

 protected:
  // A level whose runs do not simply follow one another (stacked decks) lays them anew here,
  // after the family's cursor has laid them and before anything is built.
  virtual void adjustPlan(CoursePlan& /*plan*/) const {}
  // After the runs: upper structures, stars, portals, pads (in the level's order).
  virtual void buildUpper(engine::Group& /*platformGroup*/) {}
  // Clouds and the level's other slow decor (step 2 of the frame).
  virtual void moveSlowDecor();
  // The level's own shadow rules and nudges, last in the frame.
  virtual void levelRules(engine::DisplayObject& /*cat*/, std::optional<bool> /*isJump*/) {}
  // The shadow strip of a special piece (a stair's is the level's own).
  virtual engine::Image* specialShadow(engine::Group& group, const PlannedPiece& piece);

  // An upper structure of levels 1 to 3: a left piece, `mids` mid pieces and a right piece of
  // tile type `type`, laid from x, each w wide, bodies named "platform0" + type + slot;
  // appended at the next index of top_p_left, top_p_mid and top_p_right. Returns the right.
  engine::DisplayObject* buildUpperRun(engine::Group& group, int type, int mids, double x);
  // A new group of an upper structure (levels 2 to 4), kept in topGroupTbl.
  engine::Group& upperGroup(engine::Group& platformGroup);
  // The run stays in every list and scrolls, but is not seen and holds nothing up: its
  // pieces and their shadow strips are hidden and the pieces lose their bodies.
  void hideRun(int run);
  // A piece made invisible and without a body (a hidden run's, a hidden upper row's).
  static void hidePiece(const Kept& piece);
  // A row of `count` obstacles from x = start, `pitch` apart, standing on (or, turned 180,
  // hanging from) the line of `baseHeight`, appended to obstacleTbl.
  void obstacleRow(engine::Group& group, const std::string& image, double start, int count, double pitch,
                   double baseHeight, double rotation = 0);
  // The back images of `pairs`, then their fronts, each `widthShare` x _H wide and _H high,
  // centred at y = _H / 2.
  void decorPairs(engine::Group& bgGroup, std::span<const DecorPair> pairs, double widthShare);
  // A cloud at a random height (a whole number from 50 to 150), kept in `list`.
  void cloudRow(engine::Group& group, std::vector<Kept>& list, const CloudRow& row);
  // Moves each of `list` left by `by`; one whose right edge has reached 0 comes back at
  // 1.25 _W, keeping its y.
  static void driftSlow(const std::vector<Kept>& list, double by);
  // Whether a special piece is made straight into the platform group, not its run's group.
  virtual bool outsideRunGroup(const PlannedPiece& /*piece*/) const { return false; }
  // A piece image of this level's platforms folder with its static body.
  engine::Image* piece(engine::Group& group, const std::string& image, const std::string& body, double x,
                       double width, double raise = 0);

 private:
  void buildRun(engine::Group& platformGroup, int run, const PlannedRun& plan);
  void pieceRule(engine::DisplayObject* piece, double surface, bool stepped);

  TileLevelArt art_;
  LevelLayout layout_;
  CoursePlan plan_;
};

}  // namespace tileLevel
