/*
 * Describes a course as constant tables and hands them to the shared Course class, which make()
 * returns as a level module. The run table fixes the ground; the other tables hold small functions
 * that take the Course and work out a position from pieces it already has, so items follow the run
 * or gap they are measured from. That makes order matter: a run or overhead row must exist before
 * a position that reads it is asked for.
 */
#include "levels/level10.h"

#include "PlatformPhysics/level10.h"
#include "engine/display/Sprite.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level10 {

using course::Course;
using course::named;
using course::none;
using course::tile;
namespace pp = PlatformPhysics::level10;

namespace {
// These are separate literals, so a new spike size means changing both. With a cap starting at x
// 1000, + half puts the spike's centre at 1011.5 and its left side on the cap's edge.
constexpr double h = 23, half = 11.5;  // obstacleHeight, half a spike
double end(const engine::DisplayObject& p) { return p.x + p.width(); }
// Gap i begins at the end of run i's right cap.
double gapStart(const Course& c, int run) { return end(c.R(run)); }
// Art pixel b of the jump platform of `run`, as built.
double at(const Course& c, int run, const char* shape, double b) {
  // The last step boundary stands for the full width of the art, so b over it is a fraction of the
  // platform as drawn: with a last boundary of 2000 and a platform 500 wide, b = 1000 lands 250
  // right of p.x. The shape must be the one the run table gives that run, and its list must not be
  // empty.
  const engine::DisplayObject& p = c.L(run);
  return p.x + p.width() * b / pp::platform_jump_x_value.at(shape).back();
}
// A larger art height gives a smaller y. Amounts added to the result, such as - h - 50, are stage
// units and are not converted.
double Y(const Course& c, double height) { return c.S(height); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 32> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after
    { 1, named("platform_jump1"), 0,  0, none,      50},
    { 2, tile(3),                 3,  2, tile(3),   80},
    { 3, tile(2),                 2,  5, tile(2),   80},
    { 4, tile(1),                 1,  2, tile(1),   80},
    { 5, tile(1),                 1,  2, tile(1),   80},
    { 6, tile(1),                 1,  2, tile(1),  350},
    { 7, tile(5),                 5,  2, tile(5),   50},
    { 8, tile(7),                 7,  2, tile(7),   80},
    { 9, tile(2),                 2,  2, tile(2),   80},
    {10, tile(3),                 3,  4, tile(3),  350},
    {11, named("platform_jump2"), 0,  0, none,      50},
    {12, tile(3),                 3,  2, tile(3),   80},
    {13, tile(5),                 0,  0, tile(5),   80},
    {14, tile(6),                 0,  0, tile(6),   80},
    {15, tile(7),                 0,  0, tile(7),   80},
    {16, tile(5),                 5,  5, tile(5),   80},
    {17, tile(3),                 3,  5, tile(3),   80},
    {18, tile(5),                 5, 10, tile(5),  200},
    {19, named("platform_jump3"), 0,  0, none,     100},
    {20, tile(3),                 3, 20, tile(3), 1500},
    {21, tile(5),                 5, 10, tile(5),   80},
    {22, tile(3),                 3,  2, tile(3),   80},
    {23, tile(5),                 5,  2, tile(5),   80},
    {24, tile(7),                 7,  2, tile(7),   80},
    {25, tile(8),                 8,  2, tile(8),  100},
    {26, tile(7),                 7,  2, tile(7),  100},
    {27, tile(5),                 5,  2, tile(5),  250},
    {28, tile(5),                 5,  6, tile(5),   80},
    {29, tile(1),                 1,  3, tile(1),   80},
    {30, tile(1),                 1,  3, tile(1),   80},
    {31, tile(1),                 1,  3, tile(1),  250},
    {32, tile(2),                 2,  4, tile(2),   50},
}};

// Row 4 starts at art pixel 369 + 0.58 * 1039 = 971.62 of run 19's platform. The rows are not in
// left to right order: row 7 goes back to run 20, left of row 5. Obstacle row 11 finds its place
// through TL(6), so renumbering the rows would move its spikes.
const std::array<course::UpperRow, 8> topRows = {{
    // k, left edge of its left cap, art, mids, (piece, width,) hidden: without bodies
    {1, [](const Course& c) { return c.L(10).x; }, 11, 4},
    {2, [](const Course& c) { return c.L(11).x; }, 13, 20, nullptr, 0, true},
    {3, [](const Course& c) { return c.L(18).x; }, 12, 5},
    {4, [](const Course& c) { return at(c, 19, "platform_jump3", 369 + 0.58 * (1408 - 369)); }, 10, 1},
    {5, [](const Course& c) { return c.M(20, 2).x; }, 11, 16},
    {6, [](const Course& c) { return gapStart(c, 20) + 0.5 * c.gap(20); }, 11, 10},
    {7, [](const Course& c) { return c.L(20).x + c.L(20).width() / 2; }, 12, 3, nullptr, 0, true},
    {8, [](const Course& c) { return c.L(28).x; }, 12, 6},
}};

// Apart from star 6, the height in y is the tile height of the run before the gap, typed in by
// hand, so a new tile in the run table needs a new number here. With gap 6 at 350, stars 1 and 2
// stand 115.5 and 231 past run 6, the second 50 higher.
const std::array<course::StarRow, 8> secondJumpRows = {{
    // id, x, y
    {1, [](const Course& c) { return gapStart(c, 6) + 0.33 * c.gap(6); },   [](const Course& c) { return Y(c, 733) - h; }},
    {2, [](const Course& c) { return gapStart(c, 6) + 0.66 * c.gap(6); },   [](const Course& c) { return Y(c, 733) - h - 50; }},
    {3, [](const Course& c) { return gapStart(c, 10) + 0.33 * c.gap(10); }, [](const Course& c) { return Y(c, 573) - h; }},
    {4, [](const Course& c) { return gapStart(c, 10) + 0.66 * c.gap(10); }, [](const Course& c) { return Y(c, 573) - h - 80; }},
    {5, [](const Course& c) { return gapStart(c, 18) + 0.5 * c.gap(18); },  [](const Course& c) { return Y(c, 761) - h - 20; }},
    // Star 6 takes tile 1's height, not the 761 of the runs on either side of gap 27.
    {6, [](const Course& c) { return gapStart(c, 27) + 0.5 * c.gap(27); },  [](const Course& c) { return Y(c, 733) - h; }},
    {7, [](const Course& c) { return gapStart(c, 31) + 0.33 * c.gap(31); }, [](const Course& c) { return Y(c, 733) - h - 30; }},
    {8, [](const Course& c) { return gapStart(c, 31) + 0.67 * c.gap(31); }, [](const Course& c) { return Y(c, 733) - h - 30; }},
}};

// With gap 20 at 1500 the star stands 30 + 60 = 90 past run 20, well before overhead row 6 at 750.
const std::array<course::StarRow, 1> infiniteJumpRows = {{
    {1, [](const Course& c) { return gapStart(c, 20) + 30 + 0.04 * c.gap(20); }, [](const Course& c) { return Y(c, 573) - h - 10; }},
}};

// Rows 2 to 4 divide the stretch from art pixel 1039 to 2816 into quarters: 1483.25, 1927.5 and
// 2371.75. Run 20 must keep at least 16 mids for row 10. Row 11 stands in gap 20, so its bottom
// line comes from H_ instead of a tile height.
const std::array<course::ObstacleRow, 14> obstacleRows = {{
    // row, spikes, first x, bottom line
    { 1, 1, [](const Course& c) { return c.R(2).x + half; }, [](const Course& c) { return Y(c, 573); }},
    { 2, 1, [](const Course& c) { return at(c, 11, "platform_jump2", 1039 + 0.25 * (2816 - 1039)); }, [](const Course& c) { return Y(c, 893); }},
    { 3, 1, [](const Course& c) { return at(c, 11, "platform_jump2", 1039 + 0.5 * (2816 - 1039)); },  [](const Course& c) { return Y(c, 893); }},
    { 4, 1, [](const Course& c) { return at(c, 11, "platform_jump2", 1039 + 0.75 * (2816 - 1039)); }, [](const Course& c) { return Y(c, 893); }},
    { 5, 1, [](const Course& c) { return c.L(16).x + half; },  [](const Course& c) { return Y(c, 761); }},
    { 6, 1, [](const Course& c) { return end(c.R(16)) - half; }, [](const Course& c) { return Y(c, 761); }},
    { 7, 1, [](const Course& c) { return c.L(17).x + half; },  [](const Course& c) { return Y(c, 573); }},
    { 8, 1, [](const Course& c) { return c.M(20, 4).x + c.M(20, 4).width() / 2; }, [](const Course& c) { return Y(c, 573) + 9; }},
    { 9, 1, [](const Course& c) { return c.M(20, 10).x + c.M(20, 10).width(); },   [](const Course& c) { return Y(c, 573) + 9; }},
    {10, 1, [](const Course& c) { return c.M(20, 16).x - c.M(20, 16).width() / 2; }, [](const Course& c) { return Y(c, 573) + 9; }},
    {11, 7, [](const Course& c) { return c.TL(6).x + half; },  [](const Course&) { return H_ * 0.88; }},
    {12, 1, [](const Course& c) { return c.M(21, 9).x; },      [](const Course& c) { return Y(c, 761); }},
    {13, 1, [](const Course& c) { return c.M(30, 1).x; },      [](const Course& c) { return Y(c, 733); }},
    {14, 1, [](const Course& c) { return c.M(31, 1).x; },      [](const Course& c) { return Y(c, 733); }},
}};
// clang-format on

namespace {

// Back and front pictures pair up at the same position, so moving one means moving its partner.
// The vector is filled at program start; a static initialiser in another file that called make()
// could find it still empty.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/egg1_back.png", 0.25, 40},
    {course::DecorRow::back, "bg_elements/back/rabbit.png", 0.75, 40},
    {course::DecorRow::back, "bg_elements/back/egg2_back.png", 1.25, 40},
    {course::DecorRow::back, "bg_elements/back/egg3_back.png", 1.75, 40},
    {course::DecorRow::front, "bg_elements/front/egg1_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/rabbit.png", 0.75, 0},
    {course::DecorRow::front, "bg_elements/front/egg2_front.png", 1.25, 0},
    {course::DecorRow::front, "bg_elements/front/egg3_front.png", 1.75, 0},
};

// The star steps measure from runs alone, but the obstacles also need the upper step, through
// TL(6). The named fields must stay in the order the struct declares them, or this does not
// compile.
course::LevelDef eggs() {
  return {
      .art = {.levelId = "level10",
              .artRoot = "Images/lvl9-11/",
              .clouds = {{"cloud1.png", 336, 100, 0.25}, {"cloud2.png", 217, 100, 0.8}},
              .decor = decor,
              .bottomImage = "ground.png",
              .splashSheet = "Images/lvl1-4/level04/splash_for_level_4-10-11.png"},
      .runs = runRows,
      .pieces = {.heights = &pp::obstaclePointFromBottom,
                 .stepBoundaries = pp::platform_jump_x_value,
                 .widths = pp::jumpPlatformScale},
      .build = {course::upper(topRows), course::secondJumps(secondJumpRows), course::infiniteJumps(infiniteJumpRows)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(eggs()); }

}  // namespace level10
