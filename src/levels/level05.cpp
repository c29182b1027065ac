/*
 * Describes a level whose rows work out their places with small functions of the course. Such a
 * function reads where a piece stands, how wide a gap is or where a surface lies, and returns one
 * coordinate or size. That makes order matter: the runs have to be placed first, and the overhead
 * structures before the portals, because bridge 2 is measured from the right cap of structure 4.
 * An activation star and its portal are tied by number alone, id to k. fairground() bundles the
 * tables with the piece widths, and make() wraps the result in a plain Course.
 */
#include "levels/level05.h"

#include <cmath>

#include "PlatformPhysics/level05.h"
#include "engine/display/DisplayObject.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level05 {

using course::Course;
using course::named;
using course::none;
using course::tile;

namespace {
// As constants these names keep the run table and the maps in fairground() in step. The upper jump
// platforms are not among them, since their rows carry both name and width.
constexpr std::string_view column1 = "platform_column1", column2 = "platform_column2",
                           column3 = "platform_column3", column4 = "platform_column4", jump1 = "platform_jump1";
// Taken off a surface line, this gives the top of an obstacle standing there; stars 5 and 6 add 30
// to it and so float 53 above the surface.
constexpr double obstacleHeight = 23;

// Bridge 2 closes the ceiling from overhead row 4 to where step 2 of run 14 begins.
double bridge2(const Course& c) {
  // This is the right cap of structure 4, so the function can be called only once the overhead
  // structures exist.
  const engine::DisplayObject& row4 = c.TR(4);
  // The step begins 1054/1678 of the way along the platform, about 0.628. With the platform at x
  // 100 and 400 wide that is 351.25; if the cap ends at 300, the bridge is 51.25 long and rounds
  // to 51. The literals are doubles because the integer quotient would be 0. The portal row calls
  // this for the width and again for the centre, and both calls agree as long as no piece moves in
  // between.
  return std::round(c.L(14).x + 1054.0 / 1678.0 * c.L(14).width() - (row4.x + row4.width()));
}
}  // namespace

// clang-format off
const std::array<course::RunRow, 47> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after
    { 1, tile(4),         4, 15, tile(4),  80},
    { 2, tile(2),         2,  7, tile(2),  50},
    { 3, tile(2),         2,  3, tile(2),  50},
    { 4, named(column1),  0,  0, none,     50},
    { 5, named(column2),  0,  0, none,    150},
    { 6, named(column3),  0,  0, none,    150},
    { 7, named(column4),  0,  0, none,     80},
    { 8, named(column4),  0,  0, none,    150},
    { 9, named(column3),  0,  0, none,    150},
    {10, named(column2),  0,  0, none,     50},
    {11, named(column1),  0,  0, none,     50},
    {12, tile(2),         2,  3, tile(2),  50},
    {13, tile(2),         2,  7, tile(2),  80},
    {14, named(jump1),    0,  0, none,    120},
    {15, named(column3),  0,  0, none,     80},
    {16, tile(6),         6,  4, tile(6),  50},
    {17, tile(4),         4,  4, tile(4),  50},
    {18, named(column1),  0,  0, none,     50},
    {19, named(column2),  0,  0, none,     50},
    {20, named(column3),  0,  0, none,     50},
    {21, named(column3),  0,  0, none,     50},
    {22, named(column2),  0,  0, none,     50},
    {23, named(column1),  0,  0, none,     50},
    {24, named(column2),  0,  0, none,     50},
    {25, named(column3),  0,  0, none,     80},
    {26, named(column3),  0,  0, none,     80},
    {27, named(column2),  0,  0, none,     50},
    {28, named(column1),  0,  0, none,     30},
    {29, tile(2),         2, 16, tile(2),  80},
    {30, tile(2),         2, 16, tile(2),  80},
    {31, tile(2),         2, 10, tile(2),  80},
    {32, tile(6),         6,  3, tile(6),  50},
    {33, tile(9),         9,  3, tile(9), 150},
    {34, tile(8),         8,  3, tile(8),  50},
    {35, tile(2),         2,  6, tile(2),  50},
    {36, tile(2),         2,  2, tile(2),  50},
    {37, tile(2),         2,  4, tile(2), 250},
    {38, tile(2),         2, 10, tile(2),  50},
    {39, tile(2),         2,  4, tile(2),  50},
    {40, named(column1),  0,  0, none,     50},
    {41, named(column2),  0,  0, none,     50},
    {42, named(column3),  0,  0, none,     50},
    {43, named(column4),  0,  0, none,    250},
    {44, tile(8),         8,  2, tile(8),  80},
    {45, tile(9),         9,  2, tile(9),  80},
    {46, tile(10),       10,  2, tile(10), 80},
    {47, tile(2),         2,  4, tile(2),  80},
}};

// A row gives either tile art with a mid count or a single piece with its width as a share of H_;
// the unused pair is null and zero. With H_ at 320, the 1.29 of row 5 comes to 412.8. The piece
// numbers lean on the run table: M(1, 11) needs run 1 to keep at least eleven mids, and M(38, 6)
// needs six in run 38.
const std::array<course::UpperRow, 9> overheadRows = {{
    // k, start x, art, mids, single piece, its width x _H
    {1, [](const Course& c) { return c.M(1, 11).x; },  13,  4, nullptr, 0},
    {2, [](const Course& c) { return c.M(2, 1).x; },   14, 10, nullptr, 0},
    {3, [](const Course& c) { return c.M(12, 1).x; },  14, 10, nullptr, 0},
    {4, [](const Course& c) { return c.L(14).x + 70; }, 14,  2, nullptr, 0},
    // 1054 is step boundary 2 of the jump platform, scaled by ratio, not by the piece's width.
    {5, [](const Course& c) { return c.L(14).x + 1054 * c.ratio() - 30; }, 0, 0, "platform_jump2", 1.29},
    {6, [](const Course& c) { return c.M(17, 1).x; },  13,  3, nullptr, 0},
    {7, [](const Course& c) { return c.L(34).x - 80; }, 12,  2, nullptr, 0},
    {8, [](const Course& c) { return c.L(35).x; },      0,  0, "platform_jump3", 0.88},
    {9, [](const Course& c) { return c.M(38, 6).x; },  14, 10, nullptr, 0},
}};

// Each star hangs over the middle of a gap: after run 5, whose gap is 150, it sits 75 past the
// edge. A column fills the left slot and has no right cap, so its edge is measured from L; run 37
// is a tile board and is measured from R. Turning a column run into a board means changing L to R
// here.
const std::array<course::StarRow, 6> secondJumpRows = {{
    // id, x, y
    {1, [](const Course& c) { return c.rightEdge(c.L(5)) + c.gap(5) / 2; },  [](const Course& c) { return c.S(634) - 20; }},
    {2, [](const Course& c) { return c.rightEdge(c.L(6)) + c.gap(6) / 2; },  [](const Course& c) { return c.S(764) - 20; }},
    {3, [](const Course& c) { return c.rightEdge(c.L(8)) + c.gap(8) / 2; },  [](const Course& c) { return c.S(894) - 20; }},
    {4, [](const Course& c) { return c.rightEdge(c.L(9)) + c.gap(9) / 2; },  [](const Course& c) { return c.S(764) - 20; }},
    {5, [](const Course& c) { return c.rightEdge(c.R(37)) + c.gap(37) / 2; }, [](const Course& c) { return c.S(384) - obstacleHeight - 30; }},
    {6, [](const Course& c) { return c.rightEdge(c.L(43)) + c.gap(43) / 2; }, [](const Course& c) { return c.S(764) - obstacleHeight - 30; }},
}};

// The stars stand ahead of what they drive or right at it. Star 1 is at mid 10 of run 1, and its
// gate is by that run's right cap; star 3 has the same x as the centre of bridge 3, the middle of
// gap 14; star 5 is on the right cap of run 33, just before bridge 5. Renumbering a star ties it
// to another portal.
const std::array<course::StarRow, 5> activationRows = {{
    // id (the portal it drives), x, y
    {1, [](const Course& c) { return c.M(1, 10).x; },                             [](const Course& c) { return c.S(524) - 15; }},
    {2, [](const Course& c) { return c.L(14).x + c.L(14).width() / 2 - 90; },      [](const Course& c) { return c.S(384) - 15; }},
    {3, [](const Course& c) { return c.rightEdge(c.L(14)) + c.gap(14) * 0.5; },    [](const Course& c) { return c.S(763) - 15; }},
    {4, [](const Course& c) { return c.R(32).x; },                                 [](const Course& c) { return c.S(634) - 15; }},
    {5, [](const Course& c) { return c.R(33).x; },                                 [](const Course& c) { return c.S(894) - 15; }},
}};

// The first function means a height for a gate and a width for a bridge, so the flag and the
// function must change together. A gate's centre is lifted by 0.28 H_, half of its 0.56 H_ height,
// less 10, which sinks its foot 10 below the surface line. Bridges 3 and 5 are centred on their
// gap and overlap both banks: with a gap of 120 and a ratio of 0.5 the width is 138, 9 over each
// side. Bridge 2 starts flush with structure 4, hence its centre at half its own width, and it
// runs the gates' "Open" process instead of "CanWalk".
const std::array<course::PortalRow, 5> portalRows = {{
    // k, gate, height (gate) or width (bridge), centre x, centre y, process
    {1, true,  [](const Course&) { return H_ * 0.56; },
               [](const Course& c) { return c.R(1).x - 10; },
               [](const Course& c) { return c.S(524) - H_ * 0.28 + 10; }, "Open"},
    {2, false, bridge2,
               [](const Course& c) { return c.TR(4).x + c.TR(4).width() + bridge2(c) / 2; },
               [](const Course& c) { return c.S(836); }, "Open"},
    {3, false, [](const Course& c) { return c.gap(14) + c.ratio() * 36; },
               [](const Course& c) { return c.rightEdge(c.L(14)) + c.gap(14) * 0.5; },
               [](const Course& c) { return c.S(764); }, "CanWalk"},
    {4, true,  [](const Course&) { return H_ * 0.56; },
               [](const Course& c) { return c.L(33).x + 12.5; },
               [](const Course& c) { return c.S(894) - H_ * 0.28 + 10; }, "Open"},
    {5, false, [](const Course& c) { return c.gap(33) + c.ratio() * 36; },
               [](const Course& c) { return c.rightEdge(c.R(33)) + c.gap(33) / 2; },
               [](const Course& c) { return c.S(764); }, "CanWalk"},
}};

// All the runs named here are boards of tile 2, so one base line serves the table; a row moved to
// another kind of run needs another figure. Runs 29 and 30 have sixteen mids, and their groups of
// three start at mids 4 and 12. Row 8 stands on the joint between mids 4 and 5, not on the centre
// of a piece.
const std::array<course::ObstacleRow, 8> obstacleRows = {{
    // row, obstacles, start x, base line (the surface of tile 2)
    {1, 1, [](const Course& c) { return c.centre(c.M(2, 4)); },     {384}},
    {2, 1, [](const Course& c) { return c.centre(c.M(13, 4)); },    {384}},
    {3, 3, [](const Course& c) { return c.centre(c.M(29, 4)); },    {384}},
    {4, 3, [](const Course& c) { return c.centre(c.M(29, 12)); },   {384}},
    {5, 3, [](const Course& c) { return c.centre(c.M(30, 4)); },    {384}},
    {6, 3, [](const Course& c) { return c.centre(c.M(30, 12)); },   {384}},
    {7, 3, [](const Course& c) { return c.M(31, 4).x; },            {384}},
    {8, 1, [](const Course& c) { return c.rightEdge(c.M(38, 4)); }, {384}},
}};
// clang-format on

namespace {

// The 40 shifts the back copy against its front twin, which has the same share of the width.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/ferish_back.png", 0.25, 40},
    {course::DecorRow::back, "bg_elements/back/carousel_back.png", 0.75, 40},
    {course::DecorRow::front, "bg_elements/front/ferish_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/carousel_front.png", 0.75, 0},
};

course::LevelDef fairground() {
  namespace pp = PlatformPhysics::level05;
  // upper has to come before portals, since bridge2 reads structure 4. Every named piece in the
  // run table has a width entry here, and a new kind of column needs one too. Only jump1 has step
  // boundaries, because it is the one stepped piece among the runs. The splash sheet is 120 by 30
  // with frames of 30 by 30, so it holds four frames in one row.
  return {
      .art = {.levelId = "level05",
              .artRoot = "Images/lvl5-8/",
              .clouds = {{"cloud01.png", 336, 100, 0.25}, {"cloud02.png", 217, 100, 0.8}},
              .decor = decor,
              .bottomImage = "water.png",
              .splashSheet = "Images/lvl5-8/level05/water-splash-sprite.png",
              .splashFrameW = 30, .splashFrameH = 30, .splashSheetW = 120, .splashSheetH = 30},
      .runs = runRows,
      .pieces = {.heights = &pp::obstaclePointFromBottom,
                 .stepBoundaries = {{std::string(jump1), pp::platform_jump_x_value}},
                 .widths = {{std::string(column1), pp::columnWidth}, {std::string(column2), pp::columnWidth},
                            {std::string(column3), pp::columnWidth}, {std::string(column4), pp::columnWidth},
                            {std::string(jump1), pp::jump1Width}}},
      .build = {course::upper(overheadRows),
                course::secondJumps(secondJumpRows),
                course::activations(activationRows),
                course::portals(portalRows)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

// Each call makes a fresh definition and a fresh course, which the caller owns.
std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(fairground()); }

}  // namespace level05
