/*
 * Describes a level in which later tables build on objects made by earlier ones. Runs carry the
 * overhead structures and stars, activation stars fix where several portals stand, and portals in
 * turn fix an infinite-jump star and a row of obstacles. The order of the build list in winter()
 * therefore follows these dependencies and cannot be shuffled freely. Rows are functions that read
 * the course when they are called, so moving one run or star also moves what is measured from it.
 * No level class is needed: make() gives the definition to a plain Course.
 */
#include "levels/level07.h"

#include <cmath>

#include "PlatformPhysics/level07.h"
#include "engine/display/Sprite.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level07 {

using course::Course;
using course::named;
using course::none;
using course::tile;

namespace {
// Subtracting it from a surface gives the top of an obstacle standing there. On a surface at y
// 300, "- h - 30" puts a star at 247, 30 clear of that top.
constexpr double h = 23;  // obstacleHeight, the offset of many stars
// Works for pieces, whose x is their left edge. A portal's x is its centre, as obstacle row 9
// shows by taking off half the width, so end() and mid() would give wrong places for portals.
double end(const engine::DisplayObject& p) { return p.x + p.width(); }
// A piece at x 200 that is 60 wide gives 230.
double mid(const engine::DisplayObject& p) { return p.x + p.width() / 2; }
// The surfaces the rows name.
double column1(const Course& c) { return c.S(422); }
// Run 6 lies on the same 893, but its star and obstacle rows write the number themselves and do
// not follow a change made here.
double column2(const Course& c) { return c.S(893); }
// Serves bridge 5 alone, which is centred 10 below this line.
double column7(const Course& c) { return c.S(478); }
// The figure 723 is also written out for the tile 4 runs in stars 5 and 11 and obstacle row 4;
// those are separate from this column and have to be changed on their own.
double column8(const Course& c) { return c.S(723); }
// d: from the end of left 14 to the start of left 15, rounded, halves up.
double d(const Course& c) { return std::floor(c.L(15).x - end(c.L(14)) + 0.5); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 32> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after
    { 1, tile(2),                   2, 10, tile(2),   80},
    { 2, named("platform_column1"), 0,  0, none,     500},
    { 3, tile(4),                   4,  2, tile(4),   50},
    { 4, tile(4),                   4,  2, tile(4),  250},
    { 5, tile(4),                   4,  2, tile(4),   50},
    { 6, tile(5),                   5,  2, tile(5),  500},
    { 7, tile(7),                   7,  2, tile(7),   50},
    { 8, tile(4),                   4,  2, tile(4),   80},
    { 9, tile(1),                   0,  0, tile(1),   50},
    {10, tile(1),                   0,  0, tile(1),   50},
    {11, tile(1),                   0,  0, tile(1),  100},
    {12, tile(7),                   7,  7, tile(7),   80},
    {13, tile(1),                   0,  0, tile(1),   50},
    {14, tile(1),                   0,  0, tile(1),   50},
    {15, tile(1),                   0,  0, tile(1),  250},
    {16, named("platform_column2"), 0,  0, none,     800},
    {17, named("platform_column4"), 0,  0, none,      80},
    {18, named("platform_column3"), 0,  0, none,      80},
    {19, named("platform_column2"), 0,  0, none,      80},
    {20, tile(2),                   2, 10, tile(2),   80},
    {21, tile(4),                   4,  6, tile(4),  180},
    {22, tile(2),                   2,  6, tile(2),  180},
    {23, tile(2),                   2,  6, tile(2),   40},
    {24, named("platform_jump1"),   0,  0, none,      50},
    {25, named("platform_column8"), 0,  0, none,     250},
    {26, tile(2),                   2,  3, tile(2),  250},
    {27, named("platform_jump1"),   0,  0, none,      50},
    {28, named("platform_column8"), 0,  0, none,     500},
    {29, named("platform_column3"), 0,  0, none,    1200},
    {30, named("platform_column8"), 0,  0, none,     150},
    {31, named("platform_column8"), 0,  0, none,      80},
    {32, tile(2),                   2,  4, tile(2),   80},
}};

// Rows 1 to 3 form a chain: the first starts 50 after run 6, and each of the next two starts 30
// after the right cap of the one before. They must be built in this order, and a change to the
// first moves all three. Row 10 has its left edge, not its centre, in the middle of gap 28: with
// the gap at 500 it begins 250 after run 28.
const std::array<course::UpperRow, 10> overheadRows = {{
    // k, left edge, tile art, mids, single piece, its width x _H
    { 1, [](const Course& c) { return end(c.R(6)) + 50; },   8,  2, nullptr, 0},
    { 2, [](const Course& c) { return end(c.TR(1)) + 30; },  8,  2, nullptr, 0},
    { 3, [](const Course& c) { return end(c.TR(2)) + 30; },  8,  2, nullptr, 0},
    { 4, [](const Course& c) { return c.L(8).x; },           8,  2, nullptr, 0},
    { 5, [](const Course& c) { return c.L(17).x; },          0,  0, "platform_column5", 0.2},
    { 6, [](const Course& c) { return c.L(18).x; },          0,  0, "platform_column6", 0.22},
    { 7, [](const Course& c) { return c.L(19).x; },          0,  0, "platform_column5", 0.2},
    // Column 7 is drawn 0.204 _H wide here and 0.2 _H wide as structure 10.
    { 8, [](const Course& c) { return mid(c.M(20, 5)); },    0,  0, "platform_column7", 0.204},
    { 9, [](const Course& c) { return c.L(27).x; },         11, 11, nullptr, 0},
    {10, [](const Course& c) { return end(c.L(28)) + 0.5 * c.gap(28); }, 0, 0, "platform_column7", 0.2},
}};

// Places over a gap are shares of it, so they stretch when the gap changes. Stars 1 to 3 climb
// over gap 2: with its 500 they are 100, 200 and 300 past the column and 53, 83 and 113 above its
// surface. Star 4 drops back to 23 above at 435, 15 short of the centre of gate 1. In the zigzag
// the step is 120 of gap 29's 1200. Ids need not follow x: star 16 stands 60 to the left of star
// 15.
const std::array<course::StarRow, 25> secondJumpRows = {{
    // id, x, y
    { 1, [](const Course& c) { return end(c.L(2)) + 0.2 * c.gap(2); },   [](const Course& c) { return column1(c) - h - 30; }},
    { 2, [](const Course& c) { return end(c.L(2)) + 0.4 * c.gap(2); },   [](const Course& c) { return column1(c) - h - 60; }},
    { 3, [](const Course& c) { return end(c.L(2)) + 0.6 * c.gap(2); },   [](const Course& c) { return column1(c) - h - 90; }},
    { 4, [](const Course& c) { return end(c.L(2)) + 0.87 * c.gap(2); },  [](const Course& c) { return column1(c) - h; }},
    { 5, [](const Course& c) { return end(c.R(4)) + 0.5 * c.gap(4); },   [](const Course& c) { return c.S(723) - h - 30; }},
    { 6, [](const Course& c) { return end(c.R(11)) + 0.5 * c.gap(11); }, [](const Course& c) { return c.S(734) - h - 40; }},
    { 7, [](const Course& c) { return end(c.R(15)) + 0.5 * c.gap(15); }, [](const Course& c) { return c.S(734) - h - 30; }},
    { 8, [](const Course& c) { return mid(c.L(16)); },                   [](const Course& c) { return column2(c) - h - 30; }},
    { 9, [](const Course& c) { return end(c.L(16)) + 0.13 * c.gap(16); }, [](const Course& c) { return column2(c) - 20; }},
    {10, [](const Course& c) { return end(c.L(16)) + 0.26 * c.gap(16); }, [](const Course& c) { return column2(c) - h - 30; }},
    {11, [](const Course& c) { return end(c.R(21)) + 0.5 * c.gap(21); }, [](const Course& c) { return c.S(723) - 20; }},
    {12, [](const Course& c) { return end(c.R(22)) + 0.5 * c.gap(22); }, [](const Course& c) { return c.S(423) - 20; }},
    {13, [](const Course& c) { return end(c.L(25)) + 0.5 * c.gap(25); }, [](const Course& c) { return column8(c) - h - 30; }},
    {14, [](const Course& c) { return end(c.R(26)) + 0.35 * c.gap(26); }, [](const Course& c) { return c.S(423) - h - 60; }},
    {15, [](const Course& c) { return c.L(29).x - 40; },                 [](const Course& c) { return column8(c) - h - 60; }},
    {16, [](const Course& c) { return c.L(29).x - 100; },                [](const Course& c) { return column8(c) - h; }},
    // Stars 17 to 25 (16 + n, n = 1 to 9) zigzag over gap 29: odd n high, even n low.
    {17, [](const Course& c) { return end(c.L(29)) + 0.1 * c.gap(29); }, [](const Course& c) { return column8(c) - h - 60; }},
    {18, [](const Course& c) { return end(c.L(29)) + 0.2 * c.gap(29); }, [](const Course& c) { return column8(c); }},
    {19, [](const Course& c) { return end(c.L(29)) + 0.3 * c.gap(29); }, [](const Course& c) { return column8(c) - h - 60; }},
    {20, [](const Course& c) { return end(c.L(29)) + 0.4 * c.gap(29); }, [](const Course& c) { return column8(c); }},
    {21, [](const Course& c) { return end(c.L(29)) + 0.5 * c.gap(29); }, [](const Course& c) { return column8(c) - h - 60; }},
    {22, [](const Course& c) { return end(c.L(29)) + 0.6 * c.gap(29); }, [](const Course& c) { return column8(c); }},
    {23, [](const Course& c) { return end(c.L(29)) + 0.7 * c.gap(29); }, [](const Course& c) { return column8(c) - h - 60; }},
    {24, [](const Course& c) { return end(c.L(29)) + 0.8 * c.gap(29); }, [](const Course& c) { return column8(c); }},
    {25, [](const Course& c) { return end(c.L(29)) + 0.9 * c.gap(29); }, [](const Course& c) { return column8(c) - h - 60; }},
}};

// Moving star 2, 3 or 4 also moves its portal, because portal rows 2 to 4 take their x from these
// stars. In gap 16, 800 long, stars 2 and 3 stand at 320 and 480 past the column. Star 5 is 90
// into gap 28, ahead of the near end of the bridge it drives.
const std::array<course::StarRow, 6> activationRows = {{
    // id (the portal it drives), x, y
    {1, [](const Course& c) { return end(c.L(2)) + 0.8 * c.gap(2); },    [](const Course& c) { return column1(c) - h - 110; }},
    {2, [](const Course& c) { return end(c.L(16)) + 0.4 * c.gap(16); },  [](const Course& c) { return column2(c) - h - 30; }},
    {3, [](const Course& c) { return end(c.L(16)) + 0.6 * c.gap(16); },  [](const Course& c) { return column2(c) - h - 50; }},
    {4, [](const Course& c) { return end(c.L(25)) + 0.74 * c.gap(25); }, [](const Course& c) { return column8(c) - h - 100; }},
    {5, [](const Course& c) { return end(c.L(28)) + 0.18 * c.gap(28); }, [](const Course& c) { return column8(c) - 60; }},
    {6, [](const Course& c) { return mid(c.L(30)) + 80; },               [](const Course& c) { return column8(c) - 30; }},
}};

// at() counts from zero, so at(1) is star 2. The gates are 0.85 H_ high and centred at half of
// that, so they reach from y 0 down to 0.85 H_. Bridge 2 starts at its star and is 0.2 of the gap
// long, 160 of 800, which ends it at star 3. Bridge 3 takes its length from d, measured between
// runs 14 and 15, so a new gap after run 14 changes it as well. Bridge 5 ends flush with run 29:
// with a gap of 500 and a ratio of 0.5 it is 383 long and leaves 117 open.
const std::array<course::PortalRow, 6> portalRows = {{
    // k, gate, height 0.85 _H (gates) or width (bridges), centre x, centre y, process, shown by
    // its star
    {1, true,  [](const Course&) { return 0.85 * H_; },
        [](const Course& c, double) { return end(c.L(2)) + 0.9 * c.gap(2); },
        [](const Course&) { return 0.425 * H_; }, "Open"},
    {2, false, [](const Course& c) { return 0.2 * c.gap(16); },
        [](const Course& c, double w) { return c.star_activate_platform.at(1)->x + w / 2; },
        [](const Course& c) { return c.star_activate_platform.at(1)->y + 30; }, "CanWalk", true},
    {3, false, [](const Course& c) { return d(c) + 40; },
        [](const Course& c, double w) { return c.star_activate_platform.at(2)->x + w / 2 - 5; },
        [](const Course& c) { return c.star_activate_platform.at(2)->y + 30; }, "CanWalk", true},
    {4, true,  [](const Course&) { return 0.85 * H_; },
        [](const Course& c, double) { return c.star_activate_platform.at(3)->x + 12.5 + 40; },
        [](const Course&) { return 0.425 * H_; }, "Open"},
    {5, false, [](const Course& c) { return 0.73 * c.gap(28) + 36 * c.ratio(); },
        [](const Course& c, double w) { return c.L(29).x - w / 2; },
        [](const Course& c) { return column7(c) + 10; }, "CanWalk", true},
    {6, false, [](const Course& c) { return c.gap(30) + 36 * c.ratio(); },
        [](const Course& c, double) { return end(c.L(30)) + 0.5 * c.gap(30); },
        [](const Course& c) { return column8(c); }, "CanWalk", false},
}};

// Star 2 hangs 45 below the lower edge of bridge 3, at the bridge's centre, so this table can be
// placed only after the portals. Star 1 is a fifth of the way into gap 6, 100 of its 500.
const std::array<course::StarRow, 2> infiniteJumpRows = {{
    {1, [](const Course& c) { return end(c.R(6)) + 0.2 * c.gap(6); }, [](const Course& c) { return c.S(893) - 55; }},
    {2, [](const Course& c) { return c.portal_platform.at(2)->x; },
        [](const Course& c) { return c.portal_platform.at(2)->y + c.portal_platform.at(2)->height() / 2 + 45; }},
}};

// x is an obstacle's centre and y its foot. Half of 23 therefore sets a side flush with an edge,
// as at the end of run 24 in row 7, and row 1 leaves 5 more. The literal is 23.0 because 23 / 2 in
// integers would be 11, not 11.5. Row 9 adds the full 23 to the bridge's lower edge to bring the
// tops level with it, and it reads portal 5, so the portals have to exist before the obstacles are
// placed.
const std::array<course::ObstacleRow, 9> obstacleRows = {{
    // row, count, first x, bottom y
    {1,  1, [](const Course& c) { return c.R(6).x + 23.0 / 2 + 5; },   [](const Course& c) { return c.S(893); }},
    {2,  1, [](const Course& c) { return mid(c.L(16)); },              [](const Course& c) { return column2(c); }},
    {3,  1, [](const Course& c) { return mid(c.L(17)); },              [](const Course& c) { return c.S(573); }},
    {4,  2, [](const Course& c) { return mid(c.M(21, 6)); },           [](const Course& c) { return c.S(723); }},
    {5,  2, [](const Course& c) { return mid(c.M(22, 6)); },           [](const Course& c) { return c.S(423); }},
    {6,  2, [](const Course& c) { return mid(c.M(23, 6)); },           [](const Course& c) { return c.S(423); }},
    {7,  1, [](const Course& c) { return end(c.L(24)) - 23.0 / 2; },   [](const Course& c) { return c.S(571); }},
    // Row 8 stands in gap 26 at 0.85 _H, just above the top of the water's sensor.
    {8,  7, [](const Course& c) { return end(c.R(26)) + 23.0 / 2; },   [](const Course&) { return 0.85 * H_; }},
    // Row 9 hangs under bridge 5, the obstacles' tops on its lower edge, while it is hidden.
    {9, 14, [](const Course& c) { return c.portal_platform.at(4)->x - c.portal_platform.at(4)->width() / 2 + 23.0 / 2; },
            [](const Course& c) { return c.portal_platform.at(4)->y + c.portal_platform.at(4)->height() / 2 + 23; }},
}};
// clang-format on

namespace {

// Shares above 1 lie beyond the first screen width: 1.25 of a width of 480 is x 600. The back
// copies stand 40 further right than their front twins.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/house1_back.png", 0.25, 40},
    {course::DecorRow::back, "bg_elements/back/house2_back.png", 0.75, 40},
    {course::DecorRow::back, "bg_elements/back/snowman_back.png", 0.5, 40},
    {course::DecorRow::back, "bg_elements/back/tree_big_back.png", 1.25, 40},
    {course::DecorRow::back, "bg_elements/back/tree_small_back.png", 1.75, 40},
    {course::DecorRow::front, "bg_elements/front/house1_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/house2_front.png", 0.75, 0},
    {course::DecorRow::front, "bg_elements/front/snowman_front.png", 0.5, 0},
    {course::DecorRow::front, "bg_elements/front/tree_big_front.png", 1.25, 0},
    {course::DecorRow::front, "bg_elements/front/tree_small_front.png", 1.75, 0},
};

// Local pieces is filled step by step because several columns share one width, then moved into the
// definition.
course::LevelDef winter() {
  namespace pp = PlatformPhysics::level07;
  // The step table is passed in whole, so its keys must already be the piece names used in the run
  // table.
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom, .stepBoundaries = pp::platform_jump_x_value};
  // These are the columns that stand as runs. Columns 5, 6 and 7 are left out because the overhead
  // rows give their widths, column 7 even with two different ones; a new ground column has to be
  // added to this list.
  for (const char* c : {"platform_column1", "platform_column2", "platform_column3", "platform_column4",
                        "platform_column8"})
    pieces.widths[c] = pp::groundColumnWidth;
  // Both runs of this platform, 24 and 27, take their width from this one entry.
  pieces.widths["platform_jump1"] = pp::jump1Width;
  // The build order carries the dependencies: overhead row 2 needs row 1, portals need the
  // activation stars, and infiniteJumps needs the portals. Putting infiniteJumps next to
  // secondJumps would make its second star read a bridge that is not there yet.
  return {
      .art = {.levelId = "level07",
              .artRoot = "Images/lvl5-8/",
              .decor = decor,
              .bottomImage = "water.png",
              .splashSheet = "Images/lvl5-8/level07/sprites.png",
              .portalTime = 200},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(overheadRows),
                course::secondJumps(secondJumpRows),
                course::activations(activationRows),
                course::portals(portalRows),
                course::infiniteJumps(infiniteJumpRows)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

// The caller owns the course; since winter() runs anew on each call, no two courses share a
// definition object.
std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(winter()); }

}  // namespace level07
