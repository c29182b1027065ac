/*
 * Describes a course as constant tables, packs them into one LevelDef for course::Course, and adds
 * per-frame rules on top. Start positions of upper structures and obstacles are relative to runs,
 * pieces or other structures, so a change to one run also moves what is placed from it. The class
 * keeps one piece of state, flag_: createLevel arms it, levelRules spends it entry by entry,
 * removeScene empties it. levelRules picks structures by index, which ties it to the row order of
 * upperRows.
 */
#include "levels/level01.h"

#include "PlatformPhysics/level01.h"
#include "engine/app/App.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level01 {

using course::From;
using course::none;
using course::tile;

namespace {

// clang-format off
const std::array<course::RunRow, 33> runRows = {{
    // run, left cap, mid pieces (type, count), right cap, gap after, surface height (the
    // tile type's, repeated as the table gives it)
    { 1, none,    3, 29, tile(3), 80, 573},
    { 2, tile(3), 3,  9, tile(3), 80, 573},
    { 3, tile(4), 4,  4, none,    80, 724},
    { 4, tile(4), 4, 25, tile(4), 80, 724},
    { 5, tile(2), 2, 11, tile(2), 80, 424},
    { 6, tile(3), 3,  3, tile(3), 80, 573},
    { 7, tile(4), 4,  3, tile(4), 80, 724},
    { 8, tile(5), 5,  3, tile(5), 80, 892},
    { 9, tile(4), 4,  3, tile(4), 80, 724},
    {10, tile(5), 5,  3, tile(5), 80, 892},
    {11, tile(3), 3,  3, tile(3), 80, 573},
    {12, tile(2), 2, 39, tile(2), 80, 424},
    {13, tile(2), 2,  7, tile(2), 80, 424},
    {14, tile(2), 2,  7, tile(2), 80, 424},
    {15, tile(2), 2,  4, tile(2), 80, 424},
    {16, tile(2), 0,  0, tile(2), 80, 424},
    {17, tile(2), 0,  0, tile(2), 80, 424},
    {18, tile(2), 2,  1, tile(2), 80, 424},
    {19, tile(2), 2,  4, tile(2), 80, 424},
    {20, tile(2), 0,  0, tile(2), 80, 424},
    {21, tile(2), 0,  0, tile(2), 80, 424},
    {22, tile(2), 2,  1, tile(2), 80, 424},
    {23, tile(2), 2,  1, tile(2), 80, 424},
    {24, tile(2), 0,  0, tile(2), 80, 424},
    {25, tile(2), 0,  0, tile(2), 80, 424},
    {26, tile(2), 2, 24, tile(2), 80, 424},
    {27, tile(4), 4,  6, tile(4), 80, 724},
    {28, tile(1), 1,  4, tile(1), 80, 734},
    {29, tile(4), 4,  6, tile(4), 80, 724},
    {30, tile(2), 0,  0, tile(2), 80, 424},
    {31, tile(2), 0,  0, tile(2), 80, 424},
    {32, tile(2), 2, 16, tile(2), 80, 424},
    {33, tile(3), 3, 20, tile(3), 80, 573},
}};

// Rows 2 to 4 each start 80 after the right end of the row before, so moving or widening row 1
// shifts all four; rows 5 to 7 hang on runs of their own. Keep the type 1 rows first, because
// levelRules treats the first five structures as type 1.
const std::array<course::UpperRow, 7> upperRows = {{
    // k, start x, tile type, mid pieces
    {1, {From::midPiece, 12, 11, 0.5, -120},   1, 3},  // over run 12
    {2, {From::previousRight, 0, 0, 0, 80},    1, 1},  // over run 12
    {3, {From::previousRight, 0, 0, 0, 80},    1, 3},  // over run 12
    {4, {From::previousRight, 0, 0, 0, 80},    1, 3},  // over run 12
    {5, {From::midPiece, 26, 9, 0.5, 0},       1, 4},  // over run 26
    {6, {From::midPiece, 27, 1, 0.5, 0},       8, 3},  // over run 27
    {7, {From::midPiece, 29, 1, 0.5, 0},       8, 3},  // over run 29
}};

// Each base line has to agree with what the row stands on: row 3 is on run 3, so both say 724, and
// row 7 is on upper structure 4, whose type 1 gives 734. With From::upperLeft the second field is
// an upper structure's k, not a run. Rows 11 and 12 are turned by 180 and placed from structures 6
// and 7. A pitch of 18 with an obstacle width of 15 leaves 3 between neighbours, and the nine
// obstacles of row 5 span 8 * 18 = 144 from first start to last.
const std::array<course::ObstacleRow, 16> obstacleRows = {{
    // row, count, start x, base line (the surface of its tile type), rotation, leftwards,
    // pitch (0 for a single obstacle)
    { 1,  2, {From::midPiece, 1, 20, 0, 0},     {573},   0, false, 18},
    { 2,  1, {From::midPiece, 2, 5, 0, 18},     {573},   0, false,  0},
    { 3,  1, {From::midPiece, 3, 4, 0, 18},     {724},   0, false,  0},
    { 4,  4, {From::midPiece, 4, 13, 0, 0},     {724},   0, false, 18},
    { 5,  9, {From::midPiece, 12, 7, 0, 0},     {424},   0, false, 18},
    { 6,  8, {From::midPiece, 12, 19, 0, 0},    {424},   0, false, 18},
    { 7,  6, {From::upperLeft, 4, 0, 0, 15},    {734},   0, false, 20},
    { 8,  1, {From::rightEdge, 13, 0, 0, -15},  {424},   0, false,  0},
    { 9,  1, {From::rightEdge, 14, 0, 0, -15},  {424},   0, false,  0},
    {10, 13, {From::midPiece, 26, 8, 0, 7.5},   {424},   0, false, 18},
    {11,  7, {From::upperLeft, 6, 0, 0, 15},    {990}, 180, false, 20},
    {12,  7, {From::upperLeft, 7, 0, 0, 15},    {990}, 180, false, 20},
    {13,  2, {From::midPiece, 32, 5, 0, 7.5},   {424},   0, false, 18},
    {14,  2, {From::midPiece, 32, 11, 0, 7.5},  {424},   0, false, 18},
    {15,  2, {From::midPiece, 33, 5, 0, 7.5},   {573},   0, false, 18},
    {16,  1, {From::midPiece, 33, 12, 0, 7.5},  {573},   0, false,  0},
}};

// Every back image has a front partner with the same share of _W, and the back one sits 40 further
// right. At a _W of 800 the oven is at 400 in front and 440 behind. Change the share in both rows,
// or the pair comes apart.
const std::vector<course::DecorRow> decor = {
    // list, image, x (share of _W, plus)
    {course::DecorRow::back,  "bg_elements/back/exhaust_back.png",   0.5,  40},
    {course::DecorRow::back,  "bg_elements/back/oven_back.png",      0.5,  40},
    {course::DecorRow::back,  "bg_elements/back/rack1_back.png",     1.25, 40},
    {course::DecorRow::back,  "bg_elements/back/rack2_back.png",     1.75, 40},
    {course::DecorRow::back,  "bg_elements/back/ref1_back.png",      0.2,  40},
    {course::DecorRow::back,  "bg_elements/back/ref2_back.png",      0.8,  40},
    {course::DecorRow::back,  "bg_elements/back/table_back.png",     1.5,  40},
    {course::DecorRow::front, "bg_elements/front/exhaust_front.png", 0.5,  0},
    {course::DecorRow::front, "bg_elements/front/oven_front.png",    0.5,  0},
    {course::DecorRow::front, "bg_elements/front/rack01_front.png",  1.25, 0},
    {course::DecorRow::front, "bg_elements/front/rack02_front.png",  1.75, 0},
    {course::DecorRow::front, "bg_elements/front/ref1_front.png",    0.2,  0},
    {course::DecorRow::front, "bg_elements/front/ref2_front.png",    0.8,  0},
    {course::DecorRow::front, "bg_elements/front/table_front.png",   1.5,  0},
};
// clang-format on

// Upper structures 1 to 5 take part in the shadow rule; 1 to 4 carry the nudge's flag.
constexpr int shadowStructures = 5, flaggedStructures = 4;
// The tile type whose surface height serves as the line for all five shadow structures; it must
// match the type column of upperRows rows 1 to 5.
constexpr int upperLineType = 1;

// Reads decor, a vector that is filled during static initialization, so this must not be called
// from another file's static initializers.
course::LevelDef kitchen() {
  return {
      .art = {.levelId = "level01",
              .runGroups = false,
              .decor = decor,
              .decorWidth = 1.48,
              .bottomImage = "water.png",
              .splashSheet = "Images/lvl1-4/level01/water-splash-sprite.png",
              .splashFrameW = 50, .splashFrameH = 19, .splashSheetW = 200, .splashSheetH = 19,
              .splashName = "",
              .starBodiesGo = false,
              .shadowByWidth = false,
              .obstacleVariants = 2},
      .runs = runRows,
      .pieces = {.heights = &PlatformPhysics::level01::obstaclePointFromBottom,
                 .obstacleWidth = 15, .obstacleHeight = 25.05, .bigObstacleWidth = 87},
      .build = {course::upper(upperRows)},
      .obstacles = obstacleRows,
  };
}

// The cat's shadow on upper structures 1 to 5 while the cat is above their surface line, and
// the nudge after structures 1 to 4.
class Level01 : public course::Course {
 public:
  Level01() : Course(kitchen()) {}

  void createLevel(engine::Group& platformGroup) override {
    // Arms the nudges anew for every build, so a replayed level gets them again. This comes before
    // the base call so that the flags are ready whenever the structures exist.
    flag_.assign(flaggedStructures, true);
    Course::createLevel(platformGroup);
  }

  void removeScene() override {
    Course::removeScene();
    // With no flags left, the i < flag_.size() test in levelRules fails for every structure.
    flag_.clear();
  }

 protected:
  void levelRules(engine::DisplayObject& cat, std::optional<bool> isJump) override {
    engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
    // Surface heights are measured from the bottom, while cat.y grows downwards, so line() has to
    // convert before the two can be compared.
    const double upperLine = line(layout().obstaclePointFromBottom->tile(upperLineType));
    const bool aboveLine = cat.y < upperLine;
    // False for a missing piece, and also false whenever the cat is at or below the line, even if
    // the piece spans it horizontally.
    auto over = [&](const engine::DisplayObject* p) {
      return p && aboveLine && levelCreate::spansCat(p->x, p->width());
    };
    // Only top_p_left is checked for length, so top_p_mid and top_p_right must have an entry for
    // each of its entries. The size test also keeps the loop harmless while fewer than five
    // structures exist.
    for (int k = 1; k <= shadowStructures && size_t(k) <= top_p_left.size(); ++k) {
      const size_t i = size_t(k - 1);
      // The same value for every structure, so it makes no difference which piece sets the shadow
      // last.
      const double upperShadow = shadowOver(layout().obstaclePointFromBottom->tile(upperLineType));
      if (shadow && over(top_p_left[i].get())) shadow->y = upperShadow;
      for (const Kept& p : top_p_mid[i])
        if (shadow && over(p.get())) shadow->y = upperShadow;
      engine::DisplayObject* right = top_p_right[i].get();
      if (shadow && over(right)) shadow->y = upperShadow;
      // Fires once the structure's right end has passed left of x = 100: a right piece at x 30
      // with width 60 ends at 90 and qualifies. An empty isJump does not equal false, so it blocks
      // the nudge just as a jump does; the flag then stays set and a later frame can still fire.
      // The size test comes before flag_[i] because structure 5 has index 4 and flag_ holds only 0
      // to 3.
      if (right && !over(right) && isJump == false && right->x + right->width() < 100 && i < flag_.size() &&
          flag_[i]) {
        // A negative y pushes the cat up, and applying it at the cat's own position adds no
        // offset.
        engine::app().physics().applyLinearImpulse(&cat, 0, -1, cat.x, cat.y);
        // Without this the impulse would repeat each frame, since the right end stays left of 100.
        flag_[i] = false;
      }
    }
  }

 private:
  // Index 0 belongs to structure 1. Empty before createLevel and after removeScene.
  std::vector<bool> flag_;  // the nudge of structures 1 to 4 is still due
};

}  // namespace

// Level01 sits in an unnamed namespace, so this is the one way for other files to create it.
std::unique_ptr<LevelModule> make() { return std::make_unique<Level01>(); }

}  // namespace level01
