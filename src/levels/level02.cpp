/*
 * Lays out a mountain course as data tables and turns them into a playable level. layoutOf copies
 * the run table into the layout that the base TileLevel is constructed with, and the overrides add
 * what the runs lack: sky, decor, upper structures, obstacles and a long shadow under the stairs.
 * Start positions are resolved through startX from pieces that already stand, so runs come before
 * upper structures, and those before the obstacles that hang from them. During play levelRules
 * moves the cat's shadow from step to step while a stair is under the cat.
 */
#include "levels/level02.h"

#include <string>

#include "PlatformPhysics/level02.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "state/globals.h"

namespace level02 {

namespace {
// These names fill slots in runRows and are also keys of specialWidth in layoutOf; specialShadow
// and levelRules compare against stair. Using the constants keeps the spellings equal.
constexpr std::string_view column1 = "platform_column1", column2 = "platform_column2", stair = "platform_big_right";
}  // namespace

// clang-format off
const std::array<RunRow, 41> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, surface height
    { 1, none,            3, 12, cap(3), 575},
    { 2, cap(4),          4, 10, cap(4), 733},
    { 3, named(column1),  0,  0, none,   903},
    { 4, named(column2),  0,  0, none,   1213},
    { 5, named(stair),    2, 11, cap(2), 0},
    { 6, cap(4),          4,  7, cap(4), 733},
    { 7, cap(4),          4,  7, cap(4), 733},
    { 8, cap(4),          4,  7, cap(4), 733},
    { 9, cap(1),          1,  5, cap(1), 745},
    {10, cap(4),          4,  7, cap(4), 733},
    {11, cap(1),          1,  1, cap(1), 745},
    {12, cap(1),          1,  1, cap(1), 745},
    {13, cap(1),          1,  1, cap(1), 745},
    {14, cap(1),          1,  1, cap(1), 745},
    {15, cap(1),          1, 10, cap(1), 745},
    {16, cap(3),          3,  2, cap(3), 575},
    {17, cap(3),          3,  2, cap(3), 575},
    {18, cap(3),          3,  2, cap(3), 575},
    {19, cap(3),          3,  2, cap(3), 575},
    {20, cap(3),          3,  2, cap(3), 575},
    {21, cap(1),          1,  5, cap(1), 745},
    {22, cap(1),          1,  3, cap(1), 745},
    {23, cap(1),          1,  5, cap(1), 745},
    {24, cap(1),          1,  5, cap(1), 745},
    {25, cap(1),          1,  5, cap(1), 745},
    {26, cap(1),          1,  5, cap(1), 745},
    {27, cap(1),          1,  5, cap(1), 745},
    {28, cap(3),          3,  3, cap(3), 575},
    {29, named(column1),  0,  0, none,   903},
    {30, cap(3),          3,  3, cap(3), 575},
    {31, named(column1),  0,  0, none,   903},
    {32, cap(3),          3,  3, cap(3), 575},
    {33, named(column1),  0,  0, none,   903},
    {34, cap(2),          2,  6, cap(2), 423},
    {35, cap(3),          3,  2, cap(3), 575},
    {36, cap(5),          5,  2, cap(5), 898},
    {37, named(stair),    2, 10, cap(2), 0},
    {38, cap(4),          4,  2, none,   733},
    {39, named(column1),  0,  0, none,   903},
    {40, named(column2),  0,  0, none,   1213},
    {41, cap(2),          2,  4, cap(2), 423},
}};

// Starts are counted in piece widths w, a cap being one w. Run 6 has 7 mid pieces and two caps, 9
// w; structure 1 has 3 and two caps, 5 w, so from piece 2 it covers 2 w to 7 w and leaves 2 w on
// both sides. Structure 3 is 6 w wide and needs the extra half: 1.5 w to 7.5 w.
const std::array<UpperRow, 4> upperRows = {{
    // k, mid pieces, start x, lies over
    {1,  3, {From::midPiece, 6, 2},        "run 6"},
    {2,  3, {From::midPiece, 7, 2},        "run 7"},
    {3,  4, {From::midPiece, 10, 1, 0.5},  "run 10"},
    {4, 18, {From::midPiece, 16, 2, 0.5},  "runs 16 to 19 and the gaps between them"},
}};

// A piece number plus a share of w finds the middle of a run: row 6 stands at 4 + 0.5 = 4.5 w of
// run 8, which is 9 w wide. Rows 4 and 5 are turned by 180 because they hang from an upper
// structure. Base lines are written out by hand, so a run that changes its tile type needs its
// rows changed too.
const std::array<ObstacleRow, 19> obstacleRows = {{
    // row, start x (from, run, piece, w share, plus, width share), count, base line, rotation
    { 1, {From::midPiece, 2, 5},                  4, 733, 0},
    { 2, {From::midPiece, 5, 3},                  1, 423, 0},
    { 3, {From::midPiece, 5, 7},                  2, 423, 0},
    { 4, {From::upperLeft, 1, 0, 0, 20},          5, 993, 180},
    { 5, {From::upperLeft, 2, 0, 0, 20},          5, 993, 180},
    { 6, {From::midPiece, 8, 4, 0.5},             1, 733, 0},
    { 7, {From::midPiece, 9, 3, 0.5},             1, 745, 0},
    { 8, {From::midPiece, 15, 4},                 1, 745, 0},
    { 9, {From::midPiece, 15, 8},                 1, 745, 0},
    {10, {From::midPiece, 22, 2, 0.5},            1, 745, 0},
    {11, {From::midPiece, 23, 3, 0.5},            1, 745, 0},
    {12, {From::leftPiece, 24, 0, 0, 15},         1, 745, 0},
    {13, {From::leftPiece, 25, 0, 0, 15},         1, 745, 0},
    {14, {From::midPiece, 26, 3, 0.5},            1, 745, 0},
    {15, {From::midPiece, 27, 3, 0.5},            1, 745, 0},
    {16, {From::midPiece, 34, 3, 1},              1, 423, 0},
    {17, {From::leftPiece, 35, 0, 0, 10},         1, 575, 0},
    {18, {From::leftPiece, 37, 0, 0, 0, 0.5},     1, 890, 0},
    {19, {From::midPiece, 37, 1, 0, 10},          3, 423, 0},
}};
// clang-format on

namespace {

// The + 10 of obstacle row 17 is half of obstacleWidth, written as a literal, so it does not
// follow a change made here.
constexpr double obstacleWidth = 20, obstacleHeight = 20, bigObstacleWidth = 164;
// In the same art pixels as platform_big_right_x_value, which lets stairStepUnderCat relate those
// boundaries to the stair's width on screen.
constexpr double stairArtWidth = 1846;
constexpr int upperType = 8;

const std::array<tileLevel::CloudRow, 3> clouds = {{
    {"cloud01.png", 293, 100, 0.25},
    {"cloud02.png", 200, 100, 0.8},
    {"cloud03.png", 250, 100, 1.25},
}};
constexpr std::array<double, 4> decorShares = {0.25, 0.75, 1.25, 1.75};

// Row order decides a run's number: the four lists are filled in parallel and r.run is not
// consulted, so the fifth row has to be run 5.
LevelLayout layoutOf() {
  LevelLayout l;
  for (const RunRow& r : runRows) {
    l.leftPlatformName.push_back(r.left);
    l.midPlatformName.push_back(r.midType);
    l.totalMidPlatform.push_back(r.midCount);
    l.rightPlatformName.push_back(r.right);
  }
  // The layout keeps only the address, so the table has to outlive it; levelRules reads the step
  // heights through this pointer.
  l.obstaclePointFromBottom = &PlatformPhysics::level02::obstaclePointFromBottom;
  // Framing the inner boundaries with 0 and the full art width makes n inner values describe n + 1
  // steps.
  std::vector<double> steps = {0};
  for (double b : PlatformPhysics::level02::platform_big_right_x_value) steps.push_back(b);
  steps.push_back(stairArtWidth);
  l.stepBoundaries[std::string(stair)] = steps;
  l.specialWidth = {{std::string(column1), 0.13}, {std::string(column2), 0.13}, {std::string(stair), 1.2}};
  l.obstacleWidth = obstacleWidth, l.obstacleHeight = obstacleHeight, l.bigObstacleWidth = bigObstacleWidth;
  return l;
}

tileLevel::TileLevelArt mountainArt() {
  tileLevel::TileLevelArt a;
  a.levelId = "level02";
  a.runGroups = true;
  return a;
}

class Level02 : public tileLevel::TileLevel {
 public:
  Level02() : TileLevel(mountainArt(), layoutOf()) {}

  void createBg(engine::Group& bgGroup) override {
    bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
    for (const tileLevel::CloudRow& c : clouds) cloudRow(bgGroup, cloud, c);
  }

  void bgElement(engine::Group& bgGroup) override {
    const double width = 1.47 * H_;
    // Files are numbered from 1, hence i + 1. The back layer stands 40 to the right of its front:
    // with W_ = 480 the first pair is at 160 and 120.
    for (size_t i = 0; i < decorShares.size(); ++i)
      bgElementBack.push_back(levelCreate::createBgElement(
          bgGroup, folder() + "bg_elements/back/mountain0" + std::to_string(i + 1) + "_back.png", width, H_,
          decorShares[i] * W_ + 40, H_ / 2));
    for (size_t i = 0; i < decorShares.size(); ++i)
      bgElementFront.push_back(levelCreate::createBgElement(
          bgGroup, folder() + "bg_elements/front/mountain0" + std::to_string(i + 1) + "_front.png", width, H_,
          decorShares[i] * W_, H_ / 2));
    waterImg = levelCreate::createbottomImg(bgGroup, "Images/lvl1-4/level01/water.png");
  }

  void createObstacles(engine::Group& obstacleGroup) override {
    for (const ObstacleRow& r : obstacleRows)
      obstacleRow(obstacleGroup, folder() + "obstacles.png", startX(r.start), r.count, obstacleWidth + 3,
                  r.baseHeight, r.rotation);
  }

 protected:
  void buildUpper(engine::Group& platformGroup) override {
    for (const UpperRow& u : upperRows) {
      const double x = startX(u.start, u.k);
      buildUpperRun(upperGroup(platformGroup), upperType, u.midPieces, x);
    }
  }

  engine::Image* specialShadow(engine::Group& group, const tileLevel::PlannedPiece& p) override {
    // The factor 1.2 equals the stair's specialWidth; change both to keep shadow and stair equally
    // long. With H_ = 320 the shadow is 384 wide at y = 320 - 35.2 = 284.8.
    if (p.body != stair) return TileLevel::specialShadow(group, p);
    return levelCreate::createPlatformShadow(group, "Images/platform_shadow/platform_shadow_middle.png", 1.2 * H_,
                                             10, p.x, H_ - 0.11 * H_);
  }

  // The stair rule: the first inner boundary beyond x = 100 names the step under the cat;
  // past the last one the cat is over the lowest step.
  void levelRules(engine::DisplayObject&, std::optional<bool>) override {
    engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
    if (!shadow) return;
    const std::vector<double>& inner = PlatformPhysics::level02::platform_big_right_x_value;
    const std::vector<double>& steps = layout().obstaclePointFromBottom->piece(stair);
    // This level's stairs are in left slots, so p_left is searched. A slot can be null, and where
    // no stair spans the cat the shadow's y is left as it was.
    for (const auto& [run, piece] : p_left) {
      if (!piece || layout().left(run).piece != stair) continue;
      if (!levelCreate::spansCat(piece->x, piece->width())) continue;
      // Steps are counted from 1 and heights from 0, hence the - 1. at() throws if a step number
      // runs past the height table, so the table needs one entry more than there are inner
      // boundaries.
      shadow->y = shadowOver(steps.at(size_t(tileLevel::stairStepUnderCat(piece->x, piece->width(), inner, stairArtWidth) - 1)));
    }
  }
};

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Level02>(); }

}  // namespace level02
