/*
 * Builds a farm course from tables and handles two jump platforms whose surface changes from step
 * to step. layoutOf gives the base TileLevel the runs together with the step boundaries and widths
 * of the named pieces; buildUpper then adds hanging columns, type 14 structures and two kinds of
 * stars at places worked out from the runs. During play levelRules looks up the same boundaries to
 * set the height of the cat's shadow. Run numbers tie the parts together, so inserting a run means
 * renumbering the tables after it and the pair of runs in levelRules.
 */
#include "levels/level04.h"

#include <string>

#include "PlatformPhysics/level04.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "state/globals.h"

namespace level04 {

namespace {
// Names of pieces, used in runRows and again as keys in layoutOf. hanging is different: it appears
// in no run, and buildUpper makes both its image name and its body name from it.
constexpr std::string_view column3 = "platform_column3", column4 = "platform_column4";
constexpr std::string_view jump1 = "platform_jump1", jump2 = "platform_jump2";
constexpr std::string_view hanging = "platform_column2";
}  // namespace

// clang-format off
const std::array<RunRow, 39> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, surface height, gap after
    { 1, none,           1, 15, cap(1), 725, 250},
    { 2, cap(8),         8,  6, cap(8), 754,  80},
    { 3, cap(1),         1,  6, cap(1), 725, 250},
    { 4, cap(8),         8,  6, cap(8), 754,  80},
    { 5, named(column3), 0,  0, none,   522, 250},
    { 6, cap(9),         9,  6, cap(9), 887,  80},
    { 7, cap(6),         6,  2, cap(6), 624,  80},
    { 8, cap(9),         9,  2, cap(9), 887,  80},
    { 9, cap(1),         1,  5, cap(1), 725,  80},
    {10, cap(6),         6, 12, cap(6), 624,  40},
    {11, named(jump1),   0,  0, none,     0,  80},
    {12, named(jump2),   0,  0, none,     0,  80},
    {13, cap(6),         6,  2, cap(6), 624,  80},
    {14, cap(1),         1,  3, cap(1), 725, 250},
    {15, named(column3), 0,  0, none,   522, 350},
    {16, named(column3), 0,  0, none,   522,  40},
    {17, cap(6),         6, 12, cap(6), 624,  60},
    {18, cap(6),         6,  2, cap(6), 624,  80},
    {19, cap(9),         9,  2, cap(9), 887,  50},
    {20, cap(9),         9,  2, cap(9), 887,  80},
    {21, cap(6),         6,  2, cap(6), 624,  80},
    {22, cap(6),         6,  2, cap(6), 624,  50},
    {23, cap(9),         9,  2, cap(9), 887,  50},
    {24, cap(6),         6,  2, cap(6), 624,  50},
    {25, cap(9),         9,  2, cap(9), 887,  30},
    {26, cap(1),         1,  5, cap(1), 725,  30},
    {27, cap(1),         1,  5, cap(1), 725,  30},
    {28, cap(1),         1,  5, cap(1), 725,  30},
    {29, cap(4),         4,  4, cap(4), 521,  80},
    {30, cap(1),         1,  3, cap(1), 725,  80},
    {31, cap(4),         4,  4, cap(4), 521,  80},
    {32, cap(6),         6,  5, cap(6), 624, 250},
    {33, named(column4), 0,  0, none,   892,  50},
    {34, cap(6),         6,  5, cap(6), 624, 250},
    {35, named(column4), 0,  0, none,   892,  80},
    {36, cap(1),         1,  7, cap(1), 725, 350},
    {37, named(column3), 0,  0, none,   522,  50},
    {38, named(column3), 0,  0, none,   522,  50},
    {39, cap(4),         4,  4, cap(4), 521,  50},
}};

// A type 14 structure has 2 mid pieces and two caps, 4 w. Runs 10 and 17 have 12 mid pieces and
// two caps, 14 w, so from piece 5 it covers 5 w to 9 w, centred on 7 w. Rows are built from top to
// bottom, so their order has to match the entry numbers in the first column.
const std::array<UpperRow, 7> upperRows = {{
    // entry of top_p_left, structure, start x, lies over
    {1, Upper::hangingColumn, {From::leftPiece, 5},   "run 5"},
    {2, Upper::type14,        {From::midPiece, 10, 5}, "pieces 5 to 8 of run 10"},
    {3, Upper::hangingColumn, {From::leftPiece, 15},  "run 15"},
    {4, Upper::hangingColumn, {From::leftPiece, 16},  "run 16"},
    {5, Upper::type14,        {From::midPiece, 17, 5}, "pieces 5 to 8 of run 17"},
    {6, Upper::hangingColumn, {From::leftPiece, 37},  "run 37"},
    {7, Upper::hangingColumn, {From::leftPiece, 38},  "run 38"},
}};

// Stars 1 and 2 hang at 125, half of the 250 gap after runs 32 and 34. Star 3 shares its x with
// obstacle row 18, halfway across the column of run 33; the 23 in its offset is that obstacle's
// height, so the two rows should be moved together.
const std::array<StarRow, 3> secondJumpRows = {{
    // star, x (from, run, piece, w share, plus, width share), y (surface, plus)
    {1, {From::rightEdge, 32, 0, 0, 125},        {624, -50}},
    {2, {From::rightEdge, 34, 0, 0, 125},        {624, -50}},
    {3, {From::leftPiece, 33, 0, 0, 0, 0.5},     {892, -23 - 30}},
}};

// These stars stand on the run before a wide gap, not over the gap: 250 follows runs 1, 3 and 14,
// and 350 follows run 36. Star 4 is set back 30 from the second mid piece of run 14.
const std::array<StarRow, 4> infiniteJumpRows = {{
    {1, {From::rightPiece, 1},                   {725, -30 - 20}},
    {2, {From::rightPiece, 3},                   {725, -30 - 20}},
    {3, {From::rightPiece, 36},                  {725, -30 - 20}},
    {4, {From::midPiece, 14, 2, 0, -30},         {725, -30 - 10}},
}};

// The 11.5 is half of obstacleWidth, added at a left edge and taken off at a right edge. Rows 4
// and 5 stand on the jump platform of run 11, which has no single surface height (0 in runRows),
// so their base lines differ: 632 at its left end and 379 at its right.
const std::array<ObstacleRow, 18> obstacleRows = {{
    // row, start x (from, run, piece, w share, plus, width share), count, base line
    { 1, {From::leftPiece, 6, 0, 0, 11.5},       8, 887},
    { 2, {From::leftPiece, 9, 0, 0, 11.5},       1, 725},
    { 3, {From::rightEdge, 9, 0, 0, -11.5},      1, 725},
    { 4, {From::leftPiece, 11, 0, 0, 15},        1, 632},
    { 5, {From::rightEdge, 11, 0, 0, -15},       1, 379},
    { 6, {From::leftPiece, 20, 0, 0, 11.5},      1, 887},
    { 7, {From::rightEdge, 20, 0, 0, -11.5},     1, 887},
    { 8, {From::leftPiece, 21, 0, 0, 11.5},      1, 624},
    { 9, {From::rightEdge, 22, 0, 0, -11.5},     1, 624},
    {10, {From::rightEdge, 25, 0, 0, -36.8},     2, 887},
    {11, {From::leftPiece, 26, 0, 0, 11.5},      1, 725},
    {12, {From::rightEdge, 26, 0, 0, -11.5},     1, 725},
    {13, {From::leftPiece, 27, 0, 0, 11.5},      1, 725},
    {14, {From::rightEdge, 27, 0, 0, -11.5},     1, 725},
    {15, {From::leftPiece, 28, 0, 0, 11.5},      1, 725},
    {16, {From::rightEdge, 28, 0, 0, -11.5},     1, 725},
    {17, {From::rightEdge, 30, 0, 0, -11.5},     1, 725},
    {18, {From::leftPiece, 33, 0, 0, 0, 0.5},    1, 892},
}};
// clang-format on

namespace {

// Obstacles in a row are spaced by obstacleWidth + 3 = 26 in createObstacles. The 11.5 offsets in
// obstacleRows and the 23 in star 3 are literals that have to be changed along with these sizes.
constexpr double obstacleWidth = 23, obstacleHeight = 23, bigObstacleWidth = 185;
constexpr int upperType = 14;

const std::array<tileLevel::CloudRow, 2> clouds = {{
    {"cloud01.png", 336, 100, 0.25},
    {"cloud02.png", 217, 100, 0.8},
}};
constexpr std::array<tileLevel::DecorPair, 2> decorRows = {{
    {"house_back.png", "house_front.png", 0.25},
    {"windmill_back.png", "windmill_front.png", 0.75},
}};

LevelLayout layoutOf() {
  LevelLayout l;
  tileLevel::appendRuns(l, runRows);
  l.obstaclePointFromBottom = &PlatformPhysics::level04::obstaclePointFromBottom;
  // Both boundary lists are taken whole, with no 0 or art width added around them, because
  // levelRules hands them to stepUnderCat just as they are stored. An entry is needed for every
  // piece name that levelRules can look up.
  l.stepBoundaries[std::string(jump1)] = PlatformPhysics::level04::platform_jump1_x_value;
  l.stepBoundaries[std::string(jump2)] = PlatformPhysics::level04::platform_jump2_x_value;
  l.specialWidth = {{std::string(column3), 0.13}, {std::string(column4), 0.13}};
  // Has to come after the assignment above, which replaces the whole map and would drop these
  // entries. A name present in both would take the scale from this loop.
  for (const auto& [name, scale] : PlatformPhysics::level04::jumpPlatformScale) l.specialWidth[name] = scale;
  l.obstacleWidth = obstacleWidth, l.obstacleHeight = obstacleHeight, l.bigObstacleWidth = bigObstacleWidth;
  return l;
}

tileLevel::TileLevelArt farmArt() {
  tileLevel::TileLevelArt a;
  a.levelId = "level04";
  a.runGroups = true;
  a.splashSheet = "Images/lvl1-4/level04/splash_for_level_4-10-11.png";
  // The sheet holds two rows of two frames, four in all.
  a.splashFrameW = 50, a.splashFrameH = 50, a.splashSheetW = 100, a.splashSheetH = 100;
  a.splashName = "splash";
  a.starBodiesGo = true;
  return a;
}

// Keeps the base class's shadows and run groups as they are; what it adds is the building of upper
// structures and stars, and the shadow rule for the jump platforms.
class Level04 : public tileLevel::TileLevel {
 public:
  Level04() : TileLevel(farmArt(), layoutOf()) {}

  void createBg(engine::Group& bgGroup) override {
    bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
    for (const tileLevel::CloudRow& c : clouds) cloudRow(bgGroup, cloud, c);
  }

  void bgElement(engine::Group& bgGroup) override {
    // The back and front pictures of a pair share one x share, so house and windmill stand half a
    // screen apart, at 0.25 and 0.75.
    decorPairs(bgGroup, decorRows, 1.47);
    waterImg = levelCreate::createbottomImg(bgGroup, folder() + "ground.png");
  }

  void createObstacles(engine::Group& obstacleGroup) override {
    for (const ObstacleRow& r : obstacleRows)
      obstacleRow(obstacleGroup, folder() + "obstacles.png", startX(r.start), r.count, obstacleWidth + 3,
                  r.baseHeight);
  }

 protected:
  // Expects the runs to be placed already, since the starts of structures and stars refer to their
  // pieces and edges.
  void buildUpper(engine::Group& platformGroup) override {
    for (const UpperRow& u : upperRows) {
      engine::Group& group = upperGroup(platformGroup);
      const double x = startX(u.start);
      // The two kinds are built differently: a type 14 structure is a tiled run with 2 mid pieces,
      // while a hanging column is one picture that is pushed to top_p_left here. Its width comes
      // from hangingColumnWidth times H_, as specialWidth has no entry for it.
      if (u.structure == Upper::type14) {
        buildUpperRun(group, upperType, 2, x);
      } else {
        top_p_left.push_back(piece(group, std::string(hanging) + ".png", std::string(hanging), x,
                                   PlatformPhysics::level04::hangingColumnWidth * H_));
      }
    }
    for (const StarRow& s : secondJumpRows)
      star_2nd_jump.push_back(levelCreate::createStar(platformGroup, tileLevel::secondJumpStar(),
                                                      startX(s.x, 0, &star_2nd_jump), lineY(s.y), s.star));
    // The two kinds of stars go into lists of their own, and startX is given the matching list, so
    // a previousStar start would count from a star of the same kind.
    for (const StarRow& s : infiniteJumpRows)
      star_infinite_jump.push_back(levelCreate::createStar(platformGroup, tileLevel::infiniteJumpStar(),
                                                           startX(s.x, 0, &star_infinite_jump), lineY(s.y), s.star));
    // Done last, once the structures and stars have their places.
    hideRun(hiddenRun);
  }

  // The jump-platform rule: the step of runs 11 and 12 under the cat, by the step rule.
  void levelRules(engine::DisplayObject&, std::optional<bool>) override {
    engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
    if (!shadow) return;
    // These numbers must name the runs with jump1 and jump2 in their left slot. A run whose piece
    // is missing from p_left or null is passed over.
    for (int run : {11, 12}) {
      auto it = p_left.find(run);
      if (it == p_left.end() || !it->second) continue;
      const engine::DisplayObject& p = *it->second;
      const std::string_view name = layout().left(run).piece;
      // The boundary lookup is dereferenced without a test for a missing key, which holds because
      // layoutOf stores boundaries for both names. An empty result means that the cat is not over
      // this platform, and the other run is tried.
      const auto step = tileLevel::stepUnderCat(p.x, p.width(), layout().stepBoundaries.find(name)->second);
      if (!step) continue;
      // Steps count from 1, so step 3 reads entry 2. at() throws if the height table has fewer
      // entries than the boundaries have steps.
      shadow->y = shadowOver(layout().obstaclePointFromBottom->piece(name).at(size_t(*step - 1)));
      // Stops at the first platform found under the cat, so run 12 cannot overwrite the height set
      // for run 11. If neither is under the cat, the shadow keeps its y.
      return;
    }
  }

};

}  // namespace

// Level04 is in an unnamed namespace, so other files can create the level only through this
// function and use it as a LevelModule.
std::unique_ptr<LevelModule> make() { return std::make_unique<Level04>(); }

}  // namespace level04
