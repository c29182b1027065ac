/*
 * Builds a course from constant tables and gives its stair pieces the special handling that plain
 * tiles don't need. The stair's name links the parts: it fills a slot in runRows, keys the width
 * and step boundaries in mountains(), and selects the shadow strip in specialShadow and the
 * per-frame rule in levelRules. The level holds no state of its own, so building and removal are
 * left entirely to course::Course.
 */
#include "levels/level02.h"

#include "PlatformPhysics/level02.h"
#include "engine/display/Shapes.h"
#include "game/levelCreate.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level02 {

using course::From;
using course::named;
using course::none;
using course::tile;

namespace {
// These names serve as slot names in runRows and as keys in mountains(), so a piece used in the
// table needs its entry there under the same spelling.
constexpr std::string_view column1 = "platform_column1", column2 = "platform_column2", stair = "platform_big_right";
// Width of the stair in the units of its step boundaries. It closes the last step in mountains()
// and is passed to stairShadow, so both work on the same scale.
constexpr double stairArtWidth = 1846;

// clang-format off
const std::array<course::RunRow, 41> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, gap after, surface height (0
    // where the table says "stair steps, then 423")
    { 1, none,           3, 12, tile(3), 80, 575},
    { 2, tile(4),        4, 10, tile(4), 80, 733},
    { 3, named(column1), 0,  0, none,    80, 903},
    { 4, named(column2), 0,  0, none,    80, 1213},
    { 5, named(stair),   2, 11, tile(2), 80, 0},
    { 6, tile(4),        4,  7, tile(4), 80, 733},
    { 7, tile(4),        4,  7, tile(4), 80, 733},
    { 8, tile(4),        4,  7, tile(4), 80, 733},
    { 9, tile(1),        1,  5, tile(1), 80, 745},
    {10, tile(4),        4,  7, tile(4), 80, 733},
    {11, tile(1),        1,  1, tile(1), 80, 745},
    {12, tile(1),        1,  1, tile(1), 80, 745},
    {13, tile(1),        1,  1, tile(1), 80, 745},
    {14, tile(1),        1,  1, tile(1), 80, 745},
    {15, tile(1),        1, 10, tile(1), 80, 745},
    {16, tile(3),        3,  2, tile(3), 80, 575},
    {17, tile(3),        3,  2, tile(3), 80, 575},
    {18, tile(3),        3,  2, tile(3), 80, 575},
    {19, tile(3),        3,  2, tile(3), 80, 575},
    {20, tile(3),        3,  2, tile(3), 80, 575},
    {21, tile(1),        1,  5, tile(1), 80, 745},
    {22, tile(1),        1,  3, tile(1), 80, 745},
    {23, tile(1),        1,  5, tile(1), 80, 745},
    {24, tile(1),        1,  5, tile(1), 80, 745},
    {25, tile(1),        1,  5, tile(1), 80, 745},
    {26, tile(1),        1,  5, tile(1), 80, 745},
    {27, tile(1),        1,  5, tile(1), 80, 745},
    {28, tile(3),        3,  3, tile(3), 80, 575},
    {29, named(column1), 0,  0, none,    80, 903},
    {30, tile(3),        3,  3, tile(3), 80, 575},
    {31, named(column1), 0,  0, none,    80, 903},
    {32, tile(3),        3,  3, tile(3), 80, 575},
    {33, named(column1), 0,  0, none,    80, 903},
    {34, tile(2),        2,  6, tile(2), 80, 423},
    {35, tile(3),        3,  2, tile(3), 80, 575},
    {36, tile(5),        5,  2, tile(5), 80, 898},
    {37, named(stair),   2, 10, tile(2), 80, 0},
    {38, tile(4),        4,  2, none,    80, 733},
    {39, named(column1), 0,  0, none,    80, 903},
    {40, named(column2), 0,  0, none,    80, 1213},
    {41, tile(2),        2,  4, tile(2), 80, 423},
}};

// Counting each cap as one w, rows 1 to 3 are centred on their runs. Run 6 has 7 mid pieces and
// two caps, 9 w in all; row 1 starts 2 w in and is 3 + 2 = 5 w long, so it ends at 7 w and leaves
// 2 w on either side. Changing the piece count of the run or of the structure calls for a new
// start as well.
const std::array<course::UpperRow, 4> upperRows = {{
    // k, start x (from, run, piece, w share), tile type, mid pieces
    {1, {From::midPiece, 6, 2},        8,  3},  // over run 6
    {2, {From::midPiece, 7, 2},        8,  3},  // over run 7
    {3, {From::midPiece, 10, 1, 0.5},  8,  4},  // over run 10
    {4, {From::midPiece, 16, 2, 0.5},  8, 18},  // over runs 16 to 19 and the gaps between them
}};

// Trailing fields left out of a row take the defaults of ObstacleRow. Rows 4 and 5 are placed from
// upper structures 1 and 2 and turned by 180. Row 18 stands halfway along the stair of run 37, so
// its 890 is the height of a step and not a tile surface from runRows. Row 19 is on the type 2
// pieces that follow the same stair, hence 423.
const std::array<course::ObstacleRow, 19> obstacleRows = {{
    // row, count, start x (from, run, piece, w share, plus, width share), base line, rotation
    { 1, 4, {From::midPiece, 2, 5},              {733},   0},
    { 2, 1, {From::midPiece, 5, 3},              {423},   0},
    { 3, 2, {From::midPiece, 5, 7},              {423},   0},
    { 4, 5, {From::upperLeft, 1, 0, 0, 20},      {993}, 180},
    { 5, 5, {From::upperLeft, 2, 0, 0, 20},      {993}, 180},
    { 6, 1, {From::midPiece, 8, 4, 0.5},         {733},   0},
    { 7, 1, {From::midPiece, 9, 3, 0.5},         {745},   0},
    { 8, 1, {From::midPiece, 15, 4},             {745},   0},
    { 9, 1, {From::midPiece, 15, 8},             {745},   0},
    {10, 1, {From::midPiece, 22, 2, 0.5},        {745},   0},
    {11, 1, {From::midPiece, 23, 3, 0.5},        {745},   0},
    {12, 1, {From::leftPiece, 24, 0, 0, 15},     {745},   0},
    {13, 1, {From::leftPiece, 25, 0, 0, 15},     {745},   0},
    {14, 1, {From::midPiece, 26, 3, 0.5},        {745},   0},
    {15, 1, {From::midPiece, 27, 3, 0.5},        {745},   0},
    {16, 1, {From::midPiece, 34, 3, 1},          {423},   0},
    {17, 1, {From::leftPiece, 35, 0, 0, 10},     {575},   0},
    {18, 1, {From::leftPiece, 37, 0, 0, 0, 0.5}, {890},   0},
    {19, 3, {From::midPiece, 37, 1, 0, 10},      {423},   0},
}};

// Image, width, height, then the x position as a share, as in decor.
const std::vector<course::CloudRow> clouds = {
    {"cloud01.png", 293, 100, 0.25},
    {"cloud02.png", 200, 100, 0.8},
    {"cloud03.png", 250, 100, 1.25},
};

// Front and back images pair up by equal share, with the back one 40 further right; neighbouring
// mountains are half of _W apart.
const std::vector<course::DecorRow> decor = {
    // list, image, x (share of _W, plus)
    {course::DecorRow::back,  "bg_elements/back/mountain01_back.png",   0.25, 40},
    {course::DecorRow::back,  "bg_elements/back/mountain02_back.png",   0.75, 40},
    {course::DecorRow::back,  "bg_elements/back/mountain03_back.png",   1.25, 40},
    {course::DecorRow::back,  "bg_elements/back/mountain04_back.png",   1.75, 40},
    {course::DecorRow::front, "bg_elements/front/mountain01_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/mountain02_front.png", 0.75, 0},
    {course::DecorRow::front, "bg_elements/front/mountain03_front.png", 1.25, 0},
    {course::DecorRow::front, "bg_elements/front/mountain04_front.png", 1.75, 0},
};
// clang-format on

course::LevelDef mountains() {
  // Left non-const because the stair's boundaries and the named widths are added below, before the
  // whole is moved into the LevelDef. heights keeps a pointer to the table, not a copy.
  course::Pieces pieces{.heights = &PlatformPhysics::level02::obstaclePointFromBottom,
                        .obstacleWidth = 20, .obstacleHeight = 20, .bigObstacleWidth = 164};
  // The physics table lists only the inner boundaries, so the outer edges are added here: 0 in
  // front and the art's full width at the end. Five inner boundaries thus become seven values that
  // enclose six steps.
  std::vector<double> steps = {0};
  for (double b : PlatformPhysics::level02::platform_big_right_x_value) steps.push_back(b);
  steps.push_back(stairArtWidth);
  pieces.stepBoundaries[std::string(stair)] = steps;
  // Named pieces are not tiles, so each needs a width of its own here. The stair's 1.2 appears
  // again as the length of its strip in specialShadow; change them together.
  pieces.widths = {{std::string(column1), 0.13}, {std::string(column2), 0.13}, {std::string(stair), 1.2}};
  return {
      .art = {.levelId = "level02",
              .clouds = clouds,
              .decor = decor,
              .bottomImage = "water.png",
              .bottomLevel = "level01",
              .splashSheet = "Images/lvl1-4/level01/water-splash-sprite.png",
              .splashFrameW = 50, .splashFrameH = 19, .splashSheetW = 200, .splashSheetH = 19,
              .splashName = "",
              .starBodiesGo = false,
              .shadowByWidth = false},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(upperRows)},
      .obstacles = obstacleRows,
  };
}

// The stair's shadow strip, and the cat's shadow on the steps of a stair.
class Level02 : public course::Course {
 public:
  Level02() : Course(mountains()) {}

 protected:
  // Only the stair is handled here; the columns and everything else go to the base class.
  engine::Image* specialShadow(engine::Group& group, const course::PlannedPiece& p) override {
    if (p.body != stair) return Course::specialShadow(group, p);
    // The strip scales with the screen height: for an H_ of 1000 it is 1200 long and lies at y =
    // 890, while its thickness stays at 10. It starts from the stair's own planned x.
    return levelCreate::createPlatformShadow(group, "Images/platform_shadow/platform_shadow_middle.png", 1.2 * H_,
                                             10, p.x, H_ - 0.11 * H_);
  }

  // Past the last inner boundary the cat is over the lowest step.
  void levelRules(engine::DisplayObject&, std::optional<bool>) override {
    // Passes the inner boundaries alone, with the full width as a separate argument, unlike the
    // closed list in mountains(). The leading true goes with a stair that descends; level03 passes
    // false for its climbing one. Neither the cat nor the jump state is needed here, so both
    // parameters are unnamed.
    stairShadow(true, stair, PlatformPhysics::level02::platform_big_right_x_value, stairArtWidth);
  }
};

}  // namespace

// The caller owns the level through the returned pointer, and each call builds a fresh one from
// the tables.
std::unique_ptr<LevelModule> make() { return std::make_unique<Level02>(); }

}  // namespace level02
