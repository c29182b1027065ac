/*
 * Lays out a course with two levels of platforms as tables, and castles() bundles them with the
 * art and the build steps for the shared Course class. Positions are functions evaluated against
 * the Course, reading runs, overhead rows and even portals that are already in place. The steps
 * are therefore ordered: overhead rows come before the pads and obstacles that hang on them, and
 * portals before the activation stars, one of which is placed by the bridge. Within the portal
 * table, row 2 likewise needs row 1 to be built.
 */
#include "levels/level11.h"

#include "PlatformPhysics/level11.h"
#include "engine/display/Sprite.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level11 {

using course::Course;
using course::named;
using course::none;
using course::tile;
namespace pp = PlatformPhysics::level11;

namespace {
// Equal today but used for different things: oh lifts stars off a surface, ow sets sideways
// distances between stars and between spikes and edges.
constexpr double oh = 23, ow = 23;  // obstacleHeight, obstacleWidth
// 23 / 2 + 3 = 14.5, the distance from the piece's left edge to the spike's centre; it follows ow
// when that changes.
constexpr double in = ow / 2 + 3;   // a row's first spike 3 points inside its piece
double end(const engine::DisplayObject& p) { return p.x + p.width(); }
// Expects x to be the left edge, as the run and overhead pieces have it.
double mid(const engine::DisplayObject& p) { return p.x + p.width() / 2; }
// Takes an art height and returns a stage y, where higher up means smaller; the tables write - 30
// to go above a surface and + 5 to sink below it.
double Y(const Course& c, double height) { return c.S(height); }
// The three tile helpers tie a tile number of the run table to its art height in this level. A run
// given another tile does not carry its stars and spikes to the new height: their rows must switch
// helper too.
double tile1(const Course& c) { return c.S(733); }
double tile2(const Course& c) { return c.S(423); }
// Level 10 uses 761 for its tile 5 runs, so these heights cannot be carried from one level to
// another. Obstacle row 3 writes 782 out for the column of run 12 and does not follow a change
// made here.
double tile5(const Course& c) { return c.S(782); }
// k counts from 1 and the vector from 0. Asking for a portal that is not built yet makes at()
// throw, and so does k = 0, which wraps to a huge index. The sprite comes back writable although
// the Course is const, because constness does not pass through the stored pointer.
engine::Sprite& portal(const Course& c, int k) { return *c.portal_platform.at(size_t(k - 1)); }
// Mid piece j of the overhead row of structure 5 (the fourth row that has mids).
const engine::DisplayObject& structure5Mid(const Course& c, int j) { return *c.top_p_mid.at(3).at(size_t(j - 1)); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 34> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after (three more gaps, 50, 50
    // and 80, are read by nothing)
    { 1, named("platform_jump1"),   0,  0, none,     50},
    { 2, tile(5),                   5,  8, tile(5),  80},
    { 3, tile(2),                   2,  3, tile(2), 150},
    { 4, named("platform_column1"), 0,  0, none,     80},
    { 5, tile(2),                   2,  2, tile(2), 150},
    { 6, named("platform_column1"), 0,  0, none,     80},
    { 7, tile(2),                   2,  2, tile(2), 150},
    { 8, named("platform_column1"), 0,  0, none,    250},
    { 9, tile(1),                   1,  4, tile(1),  20},
    {10, tile(1),                   1,  4, tile(1), 200},
    {11, tile(1),                   0,  0, tile(1),  50},
    {12, named("platform_column1"), 0,  0, none,      0},
    {13, tile(1),                   1,  3, tile(1), 150},
    {14, tile(5),                   5,  4, tile(5),   0},
    {15, tile(1),                   1,  2, tile(1), 150},
    {16, tile(5),                   5,  5, tile(5), 500},
    {17, named("platform_jump5"),   0,  0, none,      0},
    {18, tile(1),                   1,  3, tile(1), 150},
    {19, tile(1),                   1,  2, none,      0},
    {20, none,                      1,  1, tile(1), 110},
    {21, tile(2),                   2, 25, tile(2), 100},
    {22, tile(2),                   2,  4, tile(2),  50},
    {23, named("platform_jump5"),   0,  0, none,    240},
    {24, tile(2),                   2,  7, tile(2),  50},
    {25, tile(2),                   2,  4, tile(2),  50},
    {26, tile(2),                   2,  4, tile(2),  50},
    {27, tile(2),                   2,  4, tile(2),  50},
    {28, tile(2),                   2,  4, tile(2),  80},
    {29, tile(6),                   6,  2, tile(6),  50},
    {30, tile(1),                   1,  4, tile(1),  50},
    {31, tile(1),                   1,  4, tile(1),  50},
    {32, tile(1),                   1,  4, tile(1),  50},
    {33, tile(1),                   1,  4, tile(1),  50},
    {34, tile(2),                   2,  4, tile(2),  50},
}};

const std::array<course::UpperRow, 13> overheadRows = {{
    // k, left edge, tile art, mids, single piece, its width x _H
    { 1, [](const Course& c) { return end(c.R(2)) - H_ * 0.4; },                      0,  0, "platform_jump2", 0.4},
    { 2, [](const Course& c) { return c.L(13).x - 8; },                              12, 15, nullptr, 0},
    { 3, [](const Course& c) { return c.R(15).x + 3 * c.R(15).width(); },             9,  2, nullptr, 0},
    { 4, [](const Course& c) { return c.M(16, 1).x; },                               10,  2, nullptr, 0},
    { 5, [](const Course& c) { return end(c.R(16)) + 0.65 * c.gap(16); },             9,  2, nullptr, 0},
    { 6, [](const Course& c) { return c.L(17).x + 0.5 * 785 / 1152 * c.L(17).width(); }, 11, 2, nullptr, 0},
    { 7, [](const Course& c) { return end(c.R(18)); },                                9,  0, nullptr, 0},
    { 8, [](const Course& c) { return end(c.R(20)) - 2 * c.R(20).width(); },          8,  0, nullptr, 0},
    { 9, [](const Course& c) { return end(c.R(20)); },                               12,  2, nullptr, 0},
    {10, [](const Course& c) { return c.L(21).x; },                                  10, 23, nullptr, 0},
    {11, [](const Course& c) { return end(c.L(23)) - H_ * 0.4; },                     0,  0, "platform_jump2", 0.4},
    {12, [](const Course& c) { return c.L(24).x - 20; },                              0,  0, "platform_jump4", 0.56},
    {13, [](const Course& c) { return c.L(26).x; },                                   9,  6, nullptr, 0},
}};

// Stars 1 to 3 hang in the middle of 150 wide gaps, 75 past the run. Stars 4 to 6 run from right
// to left, 34.5 apart: with gap 8 at 250 they stand 209.5, 175 and 140.5 past the column. Stars 9
// and 10 are measured from the middle of run 16's cap, not its end, and - oh + 50 puts them 27
// below the tile 1 line.
const std::array<course::StarRow, 10> secondJumpRows = {{
    // id, x, y
    { 1, [](const Course& c) { return end(c.R(3)) + 0.5 * c.gap(3); },               [](const Course& c) { return tile2(c) - oh - 30; }},
    { 2, [](const Course& c) { return end(c.R(5)) + 0.5 * c.gap(5); },               [](const Course& c) { return tile2(c) - oh - 30; }},
    { 3, [](const Course& c) { return end(c.R(7)) + 0.5 * c.gap(7); },               [](const Course& c) { return tile2(c) - oh - 30; }},
    { 4, [](const Course& c) { return end(c.L(8)) + 0.7 * c.gap(8) + 1.5 * ow; },    [](const Course& c) { return tile2(c) - oh - 30; }},
    { 5, [](const Course& c) { return end(c.L(8)) + 0.7 * c.gap(8); },               [](const Course& c) { return tile2(c) - oh - 30; }},
    { 6, [](const Course& c) { return end(c.L(8)) + 0.7 * c.gap(8) - 1.5 * ow; },    [](const Course& c) { return tile2(c) - oh - 30; }},
    { 7, [](const Course& c) { return mid(c.L(9)); },                                [](const Course& c) { return tile1(c) - oh - 30; }},
    { 8, [](const Course& c) { return mid(c.L(10)); },                               [](const Course& c) { return tile1(c) - oh - 30; }},
    { 9, [](const Course& c) { return mid(c.R(16)) + 0.2 * c.gap(16); },             [](const Course& c) { return tile1(c) - oh + 50; }},
    {10, [](const Course& c) { return mid(c.R(16)) + 0.5 * c.gap(16); },             [](const Course& c) { return tile1(c) - oh + 50; }},
}};

// f is the gate's height. The extra 10 in it goes below the surface: at a ratio of 0.5, gate 1 is
// 678 * 0.5 + 10 = 349 high and its centre is 164.5 above the tile 5 line, so it reaches from 10
// below that line to 339 above, the art height of 1460. The two 10s must change together. The
// bridge is wider than gap 13 by 36 * ratio, 18 at that ratio, and being centred it overlaps the
// run on either side by 9. Row 2 takes its x from portal 1 and must stay after it.
const std::array<course::PortalRow, 6> portalRows = {{
    // k, gate, height (gate) or width (bridge), centre x, centre y
    {1, true,  [](const Course& c) { return (1460 - 782) * c.ratio() + 10; },
               [](const Course& c, double) { return c.TL(1).x + 5; },
               [](const Course& c, double f) { return tile5(c) - f / 2 + 10; }},
    {2, true,  [](const Course& c) { return (1460 - 782) * c.ratio() + 10; },
               [](const Course& c, double) { return portal(c, 1).x + 12.5 + 20; },
               [](const Course& c, double f) { return tile5(c) - f / 2 + 10; }},
    {3, false, [](const Course& c) { return c.gap(13) + 36 * c.ratio(); },
               [](const Course& c, double) { return end(c.R(13)) + 0.5 * c.gap(13); },
               [](const Course& c, double) { return tile1(c) + 5; }},
    {4, true,  [](const Course& c) { return (1461 - 782) * c.ratio() + 10; },
               [](const Course& c, double) { return c.L(14).x + 12.5; },
               [](const Course& c, double f) { return tile5(c) - f / 2 + 10; }},
    {5, true,  [](const Course& c) { return (1461 - 782) * c.ratio() + 10; },
               [](const Course& c, double) { return c.L(14).x + 12.5 + 30; },
               [](const Course& c, double f) { return tile5(c) - f / 2 + 10; }},
    {6, true,  [](const Course& c) { return (1461 - 782) * c.ratio() + 10; },
               [](const Course& c, double) { return c.L(14).x + 12.5 + 60; },
               [](const Course& c, double f) { return tile5(c) - f / 2 + 10; }},
}};

// The id has to match k in the portal table, so renumbering portals means renumbering here. Star 6
// hangs 20 above the bridge's y and reads portal 3, which is why the activations step follows the
// portals step. Stars 4 and 5 lie below the tile 1 line, by 70 and 50.
const std::array<course::StarRow, 6> activationRows = {{
    // id (the portal it drives), x, y
    {1, [](const Course& c) { return end(c.L(1)) - 150; },   [](const Course& c) { return Y(c, 421) - 60; }},
    {2, [](const Course& c) { return end(c.L(1)) - 80; },    [](const Course& c) { return Y(c, 421) - 60; }},
    {3, [](const Course& c) { return c.L(13).x - 30; },      [](const Course& c) { return tile1(c) - 90; }},
    {4, [](const Course& c) { return c.M(13, 2).x + 30; },   [](const Course& c) { return tile1(c) + 70; }},
    {5, [](const Course& c) { return end(c.R(13)) + 30; },   [](const Course& c) { return tile1(c) + 50; }},
    {6, [](const Course& c) { return portal(c, 3).x; },      [](const Course& c) { return portal(c, 3).y - 20; }},
}};

// The 424 is written out and is not tile2's 423, so changing that helper leaves this star where it
// is.
const std::array<course::StarRow, 1> infiniteJumpRows = {{
    {1, [](const Course& c) { return c.L(17).x + 80; }, [](const Course& c) { return Y(c, 424) - 80; }},
}};

// Several rows share an x at two heights, such as 8 and 9 or 10 and 11, one set on a platform and
// one near the bottom at H_ * 0.9. Single spikes are centred by mid count: run 24 has seven mids,
// so the middle of mid 4 is its centre, while runs with four mids use the left edge of mid 3.
// Changing a count moves the spike off centre. Rows 5, 8, 9, 12, 13 and 15 read overhead rows,
// which must exist by then. Row 5 is turned by 180 degrees, with its line at the height that gates
// 4 to 6 reach up to.
const std::array<course::ObstacleRow, 27> obstacleRows = {{
    // row, spikes, first x, bottom edge, rotation
    { 1,  4, [](const Course& c) { return c.L(9).x + in; },      [](const Course& c) { return tile1(c) + 5; }, 0},
    { 2,  4, [](const Course& c) { return c.L(10).x + in; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    { 3,  1, [](const Course& c) { return mid(c.L(12)); },       [](const Course& c) { return Y(c, 782) + 5; }, 0},
    { 4,  5, [](const Course& c) { return c.L(13).x + in; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    { 5,  9, [](const Course& c) { return c.TL(2).x + in; },     [](const Course& c) { return Y(c, 1461); }, 180},
    { 6,  4, [](const Course& c) { return c.L(15).x + in; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    { 7,  6, [](const Course& c) { return end(c.R(14)) + in; },  [](const Course&) { return H_ * 0.9; }, 0},
    { 8,  4, [](const Course& c) { return c.TL(5).x + in; },     [](const Course& c) { return Y(c, 1042) + 20; }, 0},
    { 9,  4, [](const Course& c) { return c.TL(5).x + in; },     [](const Course&) { return H_ * 0.9; }, 0},
    {10,  5, [](const Course& c) { return c.L(18).x + in; },     [](const Course&) { return H_ * 0.9; }, 0},
    {11,  5, [](const Course& c) { return c.L(18).x + in; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    {12,  4, [](const Course& c) { return c.TL(9).x + in; },     [](const Course&) { return H_ * 0.9; }, 0},
    {13,  4, [](const Course& c) { return c.TL(9).x + in; },     [](const Course& c) { return Y(c, 1461) + 23; }, 0},
    {14, 11, [](const Course& c) { return c.L(21).x + in; },     [](const Course& c) { return tile2(c) + 5; }, 0},
    {15, 16, [](const Course& c) { return c.TL(10).x + in; },    [](const Course& c) { return Y(c, 1211) + 20; }, 0},
    {16,  1, [](const Course& c) { return end(c.R(22)) - ow / 2; }, [](const Course& c) { return tile2(c) + 5; }, 0},
    {17,  1, [](const Course& c) { return mid(c.M(24, 4)); },    [](const Course& c) { return tile2(c) + 5; }, 0},
    {18,  1, [](const Course& c) { return c.M(25, 3).x; },       [](const Course& c) { return tile2(c) + 5; }, 0},
    {19,  1, [](const Course& c) { return c.M(26, 3).x; },       [](const Course& c) { return tile2(c) + 5; }, 0},
    {20,  1, [](const Course& c) { return c.M(27, 3).x; },       [](const Course& c) { return tile2(c) + 5; }, 0},
    {21,  1, [](const Course& c) { return c.M(28, 3).x; },       [](const Course& c) { return tile2(c) + 5; }, 0},
    {22,  1, [](const Course& c) { return c.M(30, 3).x; },       [](const Course& c) { return tile1(c) + 5; }, 0},
    {23,  1, [](const Course& c) { return c.L(31).x + ow; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    {24,  1, [](const Course& c) { return end(c.R(31)) - ow; },  [](const Course& c) { return tile1(c) + 5; }, 0},
    {25,  2, [](const Course& c) { return c.M(32, 3).x - ow / 2; }, [](const Course& c) { return tile1(c) + 5; }, 0},
    {26,  1, [](const Course& c) { return c.L(33).x + ow; },     [](const Course& c) { return tile1(c) + 5; }, 0},
    {27,  1, [](const Course& c) { return end(c.R(33)) - ow; },  [](const Course& c) { return tile1(c) + 5; }, 0},
}};

// The two pads of a pair share width and centre, and the thickness is width times the ratio: 200 *
// 0.05 = 10, 80 * 0.1 = 8. Centres are half the width plus a margin, so a new width needs a new
// centre: pair 1 covers 10 to 210 past column 8. Pair 9 takes its width from gap 23, 240 - 20 =
// 220, and repeats that sum in its centre, which leaves 20 free before run 24. Pair 5 needs
// overhead row 5 to be built with at least two mids.
const std::array<course::PadRow, 10> padRows = {{
    // pair, width, height / width, centre x, lower pad y, upper pad y
    { 1, [](const Course&) { return 200.0; }, 0.05, [](const Course& c) { return end(c.L(8)) + 100 + 10; },
         [](const Course&) { return H_ * 0.85; }, [](const Course&) { return H_ * 0.07; }},
    { 2, [](const Course&) { return 220.0; }, 0.05, [](const Course& c) { return end(c.R(10)) + 110 + 10; },
         [](const Course&) { return H_ * 0.85; }, [](const Course&) { return H_ * 0.07; }},
    { 3, [](const Course&) { return 220.0; }, 0.05, [](const Course& c) { return end(c.L(12)) + 110; },
         [](const Course&) { return H_ * 0.85; }, [](const Course&) { return H_ * 0.14; }},
    { 4, [](const Course&) { return 160.0; }, 0.05, [](const Course& c) { return end(c.R(14)) + 80; },
         [](const Course&) { return H_ * 0.8; }, [](const Course&) { return H_ * 0.07; }},
    { 5, [](const Course&) { return 100.0; }, 0.1, [](const Course& c) { return structure5Mid(c, 2).x + 3; },
         [](const Course&) { return H_ * 0.8; }, [](const Course& c) { return Y(c, 1042) + 30; }},
    { 6, [](const Course&) { return 135.0; }, 0.1, [](const Course& c) { return end(c.L(17)) + 67.5; },
         [](const Course&) { return H_ * 0.8; }, [](const Course&) { return H_ * 0.07; }},
    { 7, [](const Course&) { return 105.0; }, 0.1, [](const Course& c) { return end(c.R(20)) + 52.5 + 5; },
         [](const Course&) { return H_ * 0.8; }, [](const Course&) { return H_ * 0.14; }},
    { 8, [](const Course&) { return 220.0; }, 0.05, [](const Course& c) { return c.L(21).x + 110; },
         [](const Course& c) { return tile2(c) - 30; }, [](const Course& c) { return Y(c, 1211) + 30; }},
    { 9, [](const Course& c) { return c.gap(23) - 20; }, 0.05, [](const Course& c) { return end(c.L(23)) + (c.gap(23) - 20) / 2; },
         [](const Course&) { return H_ * 0.85; }, [](const Course& c) { return Y(c, 1042); }},
    {10, [](const Course&) { return 80.0; }, 0.1, [](const Course& c) { return end(c.R(28)) + 0.5 * c.gap(28); },
         [](const Course&) { return H_ * 0.85; }, [](const Course&) { return H_ * 0.07; }},
}};
// clang-format on

namespace {

// Each back picture has a front partner at the same position, 0.5 or 1.5, and the two must be
// moved together.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/castle1_back.png", 0.5, 40},
    {course::DecorRow::back, "bg_elements/back/castle2_back.png", 1.5, 40},
    {course::DecorRow::front, "bg_elements/front/castle1_front.png", 0.5, 0},
    {course::DecorRow::front, "bg_elements/front/castle2_front.png", 1.5, 0},
};

// Run 11 is built hidden.
course::LevelDef castles() {
  // Built as a local first because two of its tables are filled in below; it is then moved into
  // the definition, so later changes to it would have no effect on the level.
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom, .widths = pp::jumpPlatformScale};
  // Step boundaries are taken over just for the shapes in groundJumps. A name there without a
  // boundary list makes at() throw while the definition is built, before any Course exists.
  for (const char* j : pp::groundJumps) pieces.stepBoundaries[j] = pp::platform_jump_x_value.at(j);
  // Runs 4, 6, 8 and 12 put this column in their left slot, and its width is kept apart from the
  // jump platform widths, so it is added under the same name the run table uses.
  pieces.widths["platform_column1"] = pp::groundColumnWidth;
  return {
      .art = {.levelId = "level11",
              .artRoot = "Images/lvl9-11/",
              .clouds = {{"cloud1.png", 336, 100, 0.25}, {"cloud2.png", 217, 100, 0.8}},
              .decor = decor,
              .bottomImage = "ground.png",
              .splashSheet = "Images/lvl1-4/level04/splash_for_level_4-10-11.png",
              .obstacleImage = "obstacle.png"},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::hideRun(11),
                course::upper(overheadRows),
                course::secondJumps(secondJumpRows),
                course::portals(portalRows),
                course::activations(activationRows),
                course::infiniteJumps(infiniteJumpRows),
                course::pads(padRows)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

// The definition is a temporary, gone when this returns, so Course has to take over what it keeps
// from it. The caller owns the result and destroys it through LevelModule, which needs a virtual
// destructor for that.
std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(castles()); }

}  // namespace level11
