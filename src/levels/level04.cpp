/*
 * Lays out a level as constant tables and hands them to the shared course code, adding no
 * behaviour of its own. The run table is the base: upper structures, stars and obstacles take
 * their x from a run's left piece, a mid piece or its right side, so a changed gap or piece count
 * carries them along. Heights do not follow in that way: star and obstacle rows state their
 * surface as a number, which has to match the piece below. farm() gathers the tables and piece
 * widths into one definition, and make() builds the course from it.
 */
#include "levels/level04.h"

#include "PlatformPhysics/level04.h"
#include "levels/course.h"

namespace level04 {

using course::From;
using course::named;
using course::none;
using course::tile;

namespace {
// The run table and farm() share these names, so a piece and its entries in the width and step
// maps stay matched. The widths of jump1 and jump2 are filed under the keys of jumpPlatformScale,
// which therefore have to spell them the same way.
constexpr std::string_view column3 = "platform_column3", column4 = "platform_column4";
constexpr std::string_view jump1 = "platform_jump1", jump2 = "platform_jump2";
constexpr const char* hanging = "platform_column2";
constexpr double hangingWidth = PlatformPhysics::level04::hangingColumnWidth;

// clang-format off
const std::array<course::RunRow, 39> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, gap after, surface height (0 for
    // a jump platform's run: its steps)
    { 1, none,           1, 15, tile(1), 250, 725},
    { 2, tile(8),        8,  6, tile(8),  80, 754},
    { 3, tile(1),        1,  6, tile(1), 250, 725},
    { 4, tile(8),        8,  6, tile(8),  80, 754},
    { 5, named(column3), 0,  0, none,    250, 522},
    { 6, tile(9),        9,  6, tile(9),  80, 887},
    { 7, tile(6),        6,  2, tile(6),  80, 624},
    { 8, tile(9),        9,  2, tile(9),  80, 887},
    { 9, tile(1),        1,  5, tile(1),  80, 725},
    {10, tile(6),        6, 12, tile(6),  40, 624},
    {11, named(jump1),   0,  0, none,     80, 0},
    {12, named(jump2),   0,  0, none,     80, 0},
    {13, tile(6),        6,  2, tile(6),  80, 624},
    {14, tile(1),        1,  3, tile(1), 250, 725},
    {15, named(column3), 0,  0, none,    350, 522},
    {16, named(column3), 0,  0, none,     40, 522},
    {17, tile(6),        6, 12, tile(6),  60, 624},
    {18, tile(6),        6,  2, tile(6),  80, 624},
    {19, tile(9),        9,  2, tile(9),  50, 887},
    {20, tile(9),        9,  2, tile(9),  80, 887},
    {21, tile(6),        6,  2, tile(6),  80, 624},
    {22, tile(6),        6,  2, tile(6),  50, 624},
    {23, tile(9),        9,  2, tile(9),  50, 887},
    {24, tile(6),        6,  2, tile(6),  50, 624},
    {25, tile(9),        9,  2, tile(9),  30, 887},
    {26, tile(1),        1,  5, tile(1),  30, 725},
    {27, tile(1),        1,  5, tile(1),  30, 725},
    {28, tile(1),        1,  5, tile(1),  30, 725},
    {29, tile(4),        4,  4, tile(4),  80, 521},
    {30, tile(1),        1,  3, tile(1),  80, 725},
    {31, tile(4),        4,  4, tile(4),  80, 521},
    {32, tile(6),        6,  5, tile(6), 250, 624},
    {33, named(column4), 0,  0, none,     50, 892},
    {34, tile(6),        6,  5, tile(6), 250, 624},
    {35, named(column4), 0,  0, none,     80, 892},
    {36, tile(1),        1,  7, tile(1), 350, 725},
    {37, named(column3), 0,  0, none,     50, 522},
    {38, named(column3), 0,  0, none,     50, 522},
    {39, tile(4),        4,  4, tile(4),  50, 521},
}};

// A row fills either the tile type and mid count or the single piece and its width, leaving the
// other pair zero or unset. Two mids plus an end piece on each side make four pieces, which is how
// a structure begun at mid 5 reaches piece 8.
const std::array<course::UpperRow, 7> upperRows = {{
    // entry of top_p_left, start x, tile type 14 with 2 mids, or a hanging column
    {1, {From::leftPiece, 5},     0, 0, hanging, hangingWidth},  // over run 5
    {2, {From::midPiece, 10, 5},  14, 2},  // over pieces 5 to 8 of run 10
    {3, {From::leftPiece, 15},    0, 0, hanging, hangingWidth},  // over run 15
    {4, {From::leftPiece, 16},    0, 0, hanging, hangingWidth},  // over run 16
    {5, {From::midPiece, 17, 5},  14, 2},  // over pieces 5 to 8 of run 17
    {6, {From::leftPiece, 37},    0, 0, hanging, hangingWidth},  // over run 37
    {7, {From::leftPiece, 38},    0, 0, hanging, hangingWidth},  // over run 38
}};

// The 125 is half of the 250 that follows runs 32 and 34, so it centres the star over the gap and
// must be changed along with it. Star 3 shares the middle of column 33 with obstacle row 18: it is
// raised by the obstacle's 23 and 30 more, 53 above the surface.
const std::array<course::StarRow, 3> secondJumpRows = {{
    // id, x (from, run, piece, w share, plus, width share), y (surface, plus)
    {1, {From::rightEdge, 32, 0, 0, 125},        {624, -50}},
    {2, {From::rightEdge, 34, 0, 0, 125},        {624, -50}},
    {3, {From::leftPiece, 33, 0, 0, 0, 0.5},     {892, -23 - 30}},
}};

// Star 4 hangs from the second of run 14's three mid pieces, 30 to the left and 40 above surface
// 725. It needs that run's pieces for its position even though the run is not seen.
const std::array<course::StarRow, 4> infiniteJumpRows = {{
    {1, {From::rightPiece, 1},                   {725, -30 - 20}},
    {2, {From::rightPiece, 3},                   {725, -30 - 20}},
    {3, {From::rightPiece, 36},                  {725, -30 - 20}},
    {4, {From::midPiece, 14, 2, 0, -30},         {725, -30 - 10}},
}};

// An obstacle is placed by its centre and is 23 wide, so 11.5 sets its side flush with the edge of
// the run. Row 10 starts 36.8 before the edge because a second obstacle has to fit after the
// first. Rows 4 and 5 stand on the two steps of run 11, 632 and 379, which is why that run has no
// single surface in its row.
const std::array<course::ObstacleRow, 18> obstacleRows = {{
    // row, count, start x (from, run, piece, w share, plus, width share), base line
    { 1, 8, {From::leftPiece, 6, 0, 0, 11.5},    {887}},
    { 2, 1, {From::leftPiece, 9, 0, 0, 11.5},    {725}},
    { 3, 1, {From::rightEdge, 9, 0, 0, -11.5},   {725}},
    { 4, 1, {From::leftPiece, 11, 0, 0, 15},     {632}},
    { 5, 1, {From::rightEdge, 11, 0, 0, -15},    {379}},
    { 6, 1, {From::leftPiece, 20, 0, 0, 11.5},   {887}},
    { 7, 1, {From::rightEdge, 20, 0, 0, -11.5},  {887}},
    { 8, 1, {From::leftPiece, 21, 0, 0, 11.5},   {624}},
    { 9, 1, {From::rightEdge, 22, 0, 0, -11.5},  {624}},
    {10, 2, {From::rightEdge, 25, 0, 0, -36.8},  {887}},
    {11, 1, {From::leftPiece, 26, 0, 0, 11.5},   {725}},
    {12, 1, {From::rightEdge, 26, 0, 0, -11.5},  {725}},
    {13, 1, {From::leftPiece, 27, 0, 0, 11.5},   {725}},
    {14, 1, {From::rightEdge, 27, 0, 0, -11.5},  {725}},
    {15, 1, {From::leftPiece, 28, 0, 0, 11.5},   {725}},
    {16, 1, {From::rightEdge, 28, 0, 0, -11.5},  {725}},
    {17, 1, {From::rightEdge, 30, 0, 0, -11.5},  {725}},
    {18, 1, {From::leftPiece, 33, 0, 0, 0, 0.5}, {892}},
}};

// Vectors are filled during static initialisation, so farm() must not be called from another
// file's static initialiser.
const std::vector<course::CloudRow> clouds = {
    {"cloud01.png", 336, 100, 0.25},
    {"cloud02.png", 217, 100, 0.8},
};

// Each building appears in both lists at the same share of the width, the back copy 40 further
// right; move the two rows of a pair together.
const std::vector<course::DecorRow> decor = {
    // list, image, x (share of _W, plus)
    {course::DecorRow::back,  "bg_elements/back/house_back.png",     0.25, 40},
    {course::DecorRow::back,  "bg_elements/back/windmill_back.png",  0.75, 40},
    {course::DecorRow::front, "bg_elements/front/house_front.png",    0.25, 0},
    {course::DecorRow::front, "bg_elements/front/windmill_front.png", 0.75, 0},
};
// clang-format on

// Run 14 is built and then hidden: a hole the cat crosses on the jumps of the star above it.
course::LevelDef farm() {
  namespace pp = PlatformPhysics::level04;
  // Only the address is stored here; what it points to has namespace scope and so outlives the
  // course.
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom};
  pieces.stepBoundaries[std::string(jump1)] = pp::platform_jump1_x_value;
  pieces.stepBoundaries[std::string(jump2)] = pp::platform_jump2_x_value;
  // This assignment replaces the whole map, so it has to come before the loop that adds the jump
  // platforms.
  pieces.widths = {{std::string(column3), 0.13}, {std::string(column4), 0.13}};
  for (const auto& [name, scale] : pp::jumpPlatformScale) pieces.widths[name] = scale;
  // Designated initialisers must keep the order in which the struct declares its members. In the
  // build list hideRun(14) comes after infiniteJumps, whose row 4 takes its x from that run. The
  // local pieces is moved from and must not be read afterwards.
  return {
      .art = {.levelId = "level04",
              .clouds = clouds,
              .decor = decor,
              .bottomImage = "ground.png",
              .splashSheet = "Images/lvl1-4/level04/splash_for_level_4-10-11.png",
              .shadowByWidth = false},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(upperRows),
                course::secondJumps(secondJumpRows),
                course::infiniteJumps(infiniteJumpRows),
                course::hideRun(14)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<course::Course>(farm()); }

}  // namespace level04
