#pragma once
// The form of levels 5 to 11: the runs of levels 1 to 4 (tileLevel) under the art folders
// "Images/lvl5-8/" and "Images/lvl9-11/", with overhead structures (rows of tile art or
// single hanging pieces), stars of three kinds, portals (gates that open, bridges that fall
// away or appear) and obstacle rows placed from pieces already built, in the level's order.
//
// Per frame, after the runs' own rule, the cat's shadow is decided by, last match winning:
// a visible bridge spanning x = 100, the level's own rule, then the step of a ground jump
// platform under x = 100 (which ends the frame's work).
//
// A level of the family gives its tables as literal rows and places its objects through the
// builders below; expressions over built pieces are read through L, M, R and friends.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/levelCreate.h"
#include "game/levelModule.h"
#include "levels/tileLevel.h"

namespace patternLevel {

inline constexpr PieceSlot none{};
constexpr PieceSlot tile(int type) { return {type, {}}; }
constexpr PieceSlot named(std::string_view piece) { return {0, piece}; }

// One row of a level's run table: the five lists leftPlatformName, midPlatformName,
// totalMidPlatform, rightPlatformName and spaceBetPlatformTbl, in that order.
struct RunRow {
  int run;
  PieceSlot left;
  int midType, midCount;
  PieceSlot right;
  double gapAfter;
};

// The decor of a level: back and front images, _H x 1.47 wide and _H high unless fullScreen
// (_W x _H), centred at y = _H / 2 and x = xShare x _W + xPlus.
struct DecorRow {
  enum List { back, front } list;
  const char* image;  // in the level's folder
  double xShare, xPlus;
  bool fullScreen = false;
};

struct PatternArt {
  std::string levelId;
  std::string artRoot = "Images/lvl5-8/";
  std::vector<tileLevel::CloudRow> clouds;  // made at random heights; none in some levels
  std::vector<DecorRow> decor;              // in the order of making
  std::string bottomImage;                  // the deadly bottom band, in the level's folder
  // The splash sheet (4 frames) when the cat meets the bottom band.
  std::string splashSheet;
  double splashFrame = 50, splashSheetW = 100, splashSheetH = 100;
  double portalTime = 500;  // ms; level 7 plays its portals in 200
};

// The shape of the layout tables a level gives beside its runs.
struct Tables {
  const PlatformPhysics::SurfaceHeights* heights;
  std::map<std::string, std::vector<double>, std::less<>> stepBoundaries;  // per jump platform
  std::map<std::string, double, std::less<>> widths;  // drawn width of each special piece, x _H
};
LevelLayout layoutOf(std::span<const RunRow> runs, Tables tables);

const levelCreate::SpriteArgs& activateStar();
// A gate h high, a bridge b wide and t high, with the family's frames played backwards.
levelCreate::SpriteArgs gateArgs(double h, double time);
levelCreate::SpriteArgs bridgeArgs(double b, double t, double time);

class PatternLevel;
// An expression over the built course.
using Expr = double (*)(const PatternLevel&);

// An overhead structure k: a row of tile art `art` with `mids` mids from startX, or (art 0)
// the single piece `piece`, widthShare x _H wide.
struct OverheadRow {
  int k;
  Expr startX;
  int art, mids;
  const char* piece;
  double widthShare;
};

// A star (or any object placed by its centre) with its id.
struct StarRow {
  int id;
  Expr x, y;
};

class PatternLevel : public tileLevel::TileLevel {
 public:
  PatternLevel(const PatternArt& art, LevelLayout layout);

  void createBg(engine::Group& bgGroup) override;
  void bgElement(engine::Group& bgGroup) override;
  void createObstacles(engine::Group& obstacleGroup) override;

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

 protected:
  // After the runs (TileLevel::createLevel): the level's structures, stars and portals.
  void buildUpper(engine::Group& platformGroup) override = 0;
  // The obstacle rows, into the obstacle group.
  virtual void placeObstacles(engine::Group& obstacleGroup) = 0;
  // The level's own shadow rules and nudges (between the bridge rule and the step rule).
  virtual void ownRules(engine::DisplayObject& /*cat*/, std::optional<bool> /*isJump*/) {}

  // --- builders
  // The overhead structures of the rows, in their order.
  void overheads(engine::Group& platformGroup, std::span<const OverheadRow> rows);
  // An overhead row of art NN: left cap at x, `mids` mids, the right cap, in a new group;
  // top_p_left gets the left cap, top_p_mid the mids (a row without mids adds no entry) and
  // top_p_right the right cap, which is returned.
  engine::DisplayObject& overheadRow(engine::Group& platformGroup, int art, int mids, double x);
  // A single overhead piece (a hanging column, an upper jump platform) `widthShare` x _H wide.
  engine::DisplayObject& overheadPiece(engine::Group& platformGroup, std::string_view name, double widthShare,
                                       double x);
  engine::Sprite& secondJump(engine::Group& platformGroup, double x, double y, int id = 0);
  engine::Sprite& infiniteJump(engine::Group& platformGroup, double x, double y);
  engine::Sprite& activation(engine::Group& platformGroup, double x, double y);
  // Every star of the rows, in their order (a 2nd-jump star with its row's id).
  void secondJumps(engine::Group& platformGroup, std::span<const StarRow> rows);
  void infiniteJumps(engine::Group& platformGroup, std::span<const StarRow> rows);
  void activations(engine::Group& platformGroup, std::span<const StarRow> rows);
  engine::Sprite& gate(engine::Group& platformGroup, double h, double x, double y, const std::string& process);
  // A bridge b x t; `display`: built hidden and without a body, shown by its star.
  engine::Sprite& bridge(engine::Group& platformGroup, double b, double t, double x, double y,
                         const std::string& process, bool display = false);
  // A row of `count` obstacles, bottom centres from `start` 26 points apart (leftwards when
  // `leftwards`), on the line y, turned by `rotation`.
  void obstacles(engine::Group& obstacleGroup, double start, int count, double y, double rotation = 0,
                 bool leftwards = false);

  engine::Image* specialShadow(engine::Group& group, const tileLevel::PlannedPiece& piece) override;
  void levelRules(engine::DisplayObject& cat, std::optional<bool> isJump) override;

  const PatternArt& pattern() const { return art_; }

 private:
  PatternArt art_;
};

}  // namespace patternLevel
