/*
 * Describes one level as tables and feeds them to the shared tile-level code. layoutOf turns the
 * ground runs into a LevelLayout for the TileLevel constructor, and the overrides of Level01 build
 * the background, upper structures and obstacles from the other tables. During play, levelRules
 * moves the cat's shadow onto the upper structures and gives one nudge per flagged structure,
 * using the flags that buildUpper sets.
 */
#include "levels/level01.h"

#include <string>
#include <vector>

#include "PlatformPhysics/level01.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "levels/tileLevel.h"
#include "state/globals.h"

namespace level01 {

// clang-format off
const std::array<RunRow, 33> runRows = {{
    // run, tile type, left cap, mid pieces, right cap, surface height
    { 1, 3, false, 29, true, 573},
    { 2, 3, true,   9, true, 573},
    { 3, 4, true,   4, false, 724},
    { 4, 4, true,  25, true, 724},
    { 5, 2, true,  11, true, 424},
    { 6, 3, true,   3, true, 573},
    { 7, 4, true,   3, true, 724},
    { 8, 5, true,   3, true, 892},
    { 9, 4, true,   3, true, 724},
    {10, 5, true,   3, true, 892},
    {11, 3, true,   3, true, 573},
    {12, 2, true,  39, true, 424},
    {13, 2, true,   7, true, 424},
    {14, 2, true,   7, true, 424},
    {15, 2, true,   4, true, 424},
    {16, 2, true,   0, true, 424},
    {17, 2, true,   0, true, 424},
    {18, 2, true,   1, true, 424},
    {19, 2, true,   4, true, 424},
    {20, 2, true,   0, true, 424},
    {21, 2, true,   0, true, 424},
    {22, 2, true,   1, true, 424},
    {23, 2, true,   1, true, 424},
    {24, 2, true,   0, true, 424},
    {25, 2, true,   0, true, 424},
    {26, 2, true,  24, true, 424},
    {27, 4, true,   6, true, 724},
    {28, 1, true,   4, true, 734},
    {29, 4, true,   6, true, 724},
    {30, 2, true,   0, true, 424},
    {31, 2, true,   0, true, 424},
    {32, 2, true,  16, true, 424},
    {33, 3, true,  20, true, 573},
}};

// Order matters: structures 2 to 4 start from previousRight, with an offset of 80, and levelRules
// looks for structure k at index k - 1, in the piece lists as in flag_.
const std::array<UpperRow, 7> upperRows = {{
    // k, tile type, mid pieces, start x, lies over
    {1, 1, 3, {From::midPiece, 12, 11, 0.5, -120}, 12},
    {2, 1, 1, {From::previousRight, 0, 0, 0, 80}, 12},
    {3, 1, 3, {From::previousRight, 0, 0, 0, 80}, 12},
    {4, 1, 3, {From::previousRight, 0, 0, 0, 80}, 12},
    {5, 1, 4, {From::midPiece, 26, 9, 0.5, 0}, 26},
    {6, 8, 3, {From::midPiece, 27, 1, 0.5, 0}, 27},
    {7, 8, 3, {From::midPiece, 29, 1, 0.5, 0}, 29},
}};

// Within a row, obstacle k, counted from 0, stands at start + k * pitch. Row 1, with 2 at pitch
// 18, has them at start and start + 18, which leaves 3 points between pictures 15 wide. A count of
// 1 makes no use of its pitch, hence the 0.
const std::array<ObstacleRow, 16> obstacleRows = {{
    // row, start x, count, pitch, base line: type (height), rotation
    { 1, {From::midPiece, 1, 20, 0, 0},       2, 18, 3, 573, 0},
    { 2, {From::midPiece, 2, 5, 0, 18},       1,  0, 3, 573, 0},
    { 3, {From::midPiece, 3, 4, 0, 18},       1,  0, 4, 724, 0},
    { 4, {From::midPiece, 4, 13, 0, 0},       4, 18, 4, 724, 0},
    { 5, {From::midPiece, 12, 7, 0, 0},       9, 18, 2, 424, 0},
    { 6, {From::midPiece, 12, 19, 0, 0},      8, 18, 2, 424, 0},
    { 7, {From::upperLeft, 4, 0, 0, 15},      6, 20, 1, 734, 0},
    { 8, {From::rightEdge, 13, 0, 0, -15}, 1, 0, 2, 424, 0},
    { 9, {From::rightEdge, 14, 0, 0, -15}, 1, 0, 2, 424, 0},
    {10, {From::midPiece, 26, 8, 0, 7.5},    13, 18, 2, 424, 0},
    {11, {From::upperLeft, 6, 0, 0, 15},      7, 20, 8, 990, 180},
    {12, {From::upperLeft, 7, 0, 0, 15},      7, 20, 8, 990, 180},
    {13, {From::midPiece, 32, 5, 0, 7.5},     2, 18, 2, 424, 0},
    {14, {From::midPiece, 32, 11, 0, 7.5},    2, 18, 2, 424, 0},
    {15, {From::midPiece, 33, 5, 0, 7.5},     2, 18, 3, 573, 0},
    {16, {From::midPiece, 33, 12, 0, 7.5},    1,  0, 3, 573, 0},
}};

const std::array<DecorRow, 7> decorRows = {{
    // back image, x, front image, x
    {"exhaust_back.png", 0.5,  "exhaust_front.png", 0.5},
    {"oven_back.png",    0.5,  "oven_front.png",    0.5},
    {"rack1_back.png",   1.25, "rack01_front.png",  1.25},
    {"rack2_back.png",   1.75, "rack02_front.png",  1.75},
    {"ref1_back.png",    0.2,  "ref1_front.png",    0.2},
    {"ref2_back.png",    0.8,  "ref2_front.png",    0.8},
    {"table_back.png",   1.5,  "table_front.png",   1.5},
}};
// clang-format on

namespace {

constexpr double obstacleWidth = 15, obstacleHeight = 25.05, bigObstacleWidth = 87;
// Upper structures 1 to 5 take part in the shadow rule; 1 to 4 carry the nudge's flag.
constexpr int shadowStructures = 5, flaggedStructures = 4;
// Structures 1 to 5 in upperRows are all of tile type 1, so one line height serves the whole
// shadow rule.
constexpr int upperLineType = 1;

// Run n ends up at index n - 1 of each list, and tile type 0 stands for a part the run lacks. Run
// 3 gives left 4, mid 4 with 4 pieces, right 0; run 16 has no mid pieces and gives 2, 0, 2.
LevelLayout layoutOf() {
  LevelLayout l;
  for (const RunRow& r : runRows) {
    l.leftPlatformName.push_back({r.leftCap ? r.tileType : 0, {}});
    l.midPlatformName.push_back(r.midPieces > 0 ? r.tileType : 0);
    l.rightPlatformName.push_back({r.rightCap ? r.tileType : 0, {}});
    l.totalMidPlatform.push_back(r.midPieces);
  }
  // The layout holds a pointer to the table, and levelRules reads through it on each call, so it
  // must stay set and the table must outlive the level.
  l.obstaclePointFromBottom = &PlatformPhysics::level01::obstaclePointFromBottom;
  l.obstacleWidth = obstacleWidth, l.obstacleHeight = obstacleHeight, l.bigObstacleWidth = bigObstacleWidth;
  return l;
}

tileLevel::TileLevelArt kitchenArt() {
  tileLevel::TileLevelArt a;
  a.levelId = "level01";
  return a;
}

class Level01 : public tileLevel::TileLevel {
 public:
  // Both arguments come from free functions, since they are evaluated before any part of the
  // object exists.
  Level01() : TileLevel(kitchenArt(), layoutOf()) {}

  void createBg(engine::Group& bgGroup) override {
    bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
  }

  void bgElement(engine::Group& bgGroup) override {
    const double width = 1.48 * H_;
    for (const DecorRow& d : decorRows)
      bgElementBack.push_back(levelCreate::createBgElement(bgGroup, folder() + "bg_elements/back/" + d.back, width,
                                                           H_, d.backShare * W_ + 40, H_ / 2));
    // A second pass makes every back picture before the first front one; a single loop would
    // interleave them in the group.
    for (const DecorRow& d : decorRows)
      bgElementFront.push_back(levelCreate::createBgElement(bgGroup, folder() + "bg_elements/front/" + d.front,
                                                            width, H_, d.frontShare * W_, H_ / 2));
    waterImg = levelCreate::createbottomImg(bgGroup, folder() + "water.png");
  }

  void createObstacles(engine::Group& obstacleGroup) override {
    engine::Random& random = engine::app().random();
    for (const ObstacleRow& r : obstacleRows) {
      const double start = startX(r.start, 0);
      for (int k = 0; k < r.count; ++k) {
        const std::string image = folder() + "obstacles/" + std::to_string(random.range(1, 2)) + ".png";
        obstacleTbl.push_back(levelCreate::createObstacle(obstacleGroup, image, start + k * r.pitch,
                                                          line(r.baseHeight), obstacleWidth, obstacleHeight,
                                                          r.rotation));
      }
    }
  }

  void removeScene() override {
    TileLevel::removeScene();
    // With flag_ empty the size test in levelRules fails, so no nudge can come until buildUpper
    // has run again.
    flag_.clear();
  }

 protected:
  void buildUpper(engine::Group& platformGroup) override {
    flag_.clear();
    for (const UpperRow& u : upperRows) {
      buildUpperRun(platformGroup, u.tileType, u.midPieces, startX(u.start, u.k));
      // Rows 1 to 4 pass, so flag_ ends with four entries, and structure 5 takes part in the
      // shadow rule without a nudge.
      if (u.k <= flaggedStructures) flag_.push_back(true);
    }
  }

  void levelRules(engine::DisplayObject& cat, std::optional<bool> isJump) override {
    engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
    const double upperLine = line(layout().obstaclePointFromBottom->tile(upperLineType));
    // y grows downwards, so the cat is above the line when its y is smaller. The lambda below
    // needs this as well as the horizontal span: a cat running beneath a structure leaves the
    // shadow untouched here.
    const bool aboveLine = cat.y < upperLine;
    auto over = [&](const engine::DisplayObject* p) {
      return p && aboveLine && levelCreate::spansCat(p->x, p->width());
    };
    // The size test ends the loop early when fewer structures are built. It looks at top_p_left
    // alone, so the mid and right lists must have an entry for each structure too.
    for (int k = 1; k <= shadowStructures && size_t(k) <= top_p_left.size(); ++k) {
      const size_t i = size_t(k - 1);
      const double upperShadow = shadowOver(layout().obstaclePointFromBottom->tile(upperLineType));
      if (shadow && over(top_p_left[i].get())) shadow->y = upperShadow;
      for (const Kept& p : top_p_mid[i])
        if (shadow && over(p.get())) shadow->y = upperShadow;
      engine::DisplayObject* right = top_p_right[i].get();
      if (shadow && over(right)) shadow->y = upperShadow;
      // The nudge is due once the right cap's x + width is below 100, for example 60 + 39 but not
      // 60 + 40, and the cat is not over that cap. isJump must hold an explicit false; an empty
      // optional gives no nudge.
      if (right && !over(right) && isJump == false && right->x + right->width() < 100 && i < flag_.size() &&
          flag_[i]) {
        // A negative y pushes the cat upwards. Clearing the flag keeps it to one push per
        // structure, as the other conditions can still hold on later calls.
        engine::app().physics().applyLinearImpulse(&cat, 0, -1, cat.x, cat.y);
        flag_[i] = false;
      }
    }
  }

 private:
  std::vector<bool> flag_;  // the nudge of structures 1 to 4 is still due
};

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Level01>(); }

}  // namespace level01
