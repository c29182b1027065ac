/*
 * Describes a level built largely from stepped platforms, as constant tables handed to a generic
 * Course that make() returns. Table lambdas receive the Course and compute positions from pieces
 * already in it. Where something belongs to one step of a platform, boundary() and stepWidth()
 * convert the step's edges from art measurements to the piece's actual place and size. machines()
 * joins the tables, the platform measurements and the art into one LevelDef. Rows find runs and
 * overhead pieces by number, so renumbering one means changing the lambdas that use it.
 */
#include "levels/level09.h"

#include "PlatformPhysics/level09.h"
#include "engine/display/Sprite.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level09 {

using course::Course;
using course::named;
using course::none;
using course::tile;
namespace pp = PlatformPhysics::level09;

namespace {
// Boundary k (from 1: the left edge) of a jump piece of shape `shape`, as built.
double boundary(const engine::DisplayObject& piece, const char* shape, int k) {
  // The stored boundaries are in art units and the last one stands for the full width, so dividing
  // by b.back() gives a share of the piece that holds at any scale. For example, with boundaries
  // 0, 400 and 1000 and a piece 500 wide at x = 0, boundary 2 is at 200. The shape must be the one
  // the piece was built from, which nothing here checks. An unknown shape or a k outside 1 to
  // b.size() makes at() throw.
  const std::vector<double>& b = pp::platform_jump_x_value.at(shape);
  return piece.x + b.at(size_t(k - 1)) / b.back() * piece.width();
}
// Adding half to a step's edge makes a spike begin at that edge; subtracting it makes the spike
// end there.
constexpr double h = 23, half = 11.5;  // obstacleHeight, half a spike
// For a single-piece run this is applied to L(run), as such a run has no right cap; tile runs go
// through runEnd() below.
double end(const engine::DisplayObject& p) { return p.x + p.width(); }
double mid(const engine::DisplayObject& p) { return p.x + p.width() / 2; }
// Width of step k of a jump piece.
double stepWidth(const engine::DisplayObject& p, const char* shape, int k) {
  // Reads boundary k + 1 as well, so k may go no higher than one less than the number of
  // boundaries. With boundaries 0, 400 and 1000 on a piece 500 wide, step 2 runs from 200 to 500
  // and is 300 wide.
  return boundary(p, shape, k + 1) - boundary(p, shape, k);
}
// A plain alias for S(), so the portal rows that call S() directly use the same scale. A larger
// height gives a smaller y.
double Y(const Course& c, double height) { return c.S(height); }
// The ends of tile runs (every tile run of the level has a right cap).
double runEnd(const Course& c, int run) { return end(c.R(run)); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 26> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after
    { 1, named("platform_jump1"), 0,  0, none,     80},
    { 2, tile(1),                 1,  3, tile(1),  80},
    { 3, tile(1),                 1,  3, tile(1), 100},
    { 4, tile(1),                 0,  0, tile(1), 150},
    { 5, named("platform_jump2"), 0,  0, none,    120},
    { 6, tile(5),                 0,  0, tile(5),  50},
    { 7, named("platform_jump3"), 0,  0, none,     80},
    { 8, tile(6),                 6,  4, tile(6),  80},
    { 9, tile(3),                 3, 12, tile(3), 700},
    {10, named("platform_jump5"), 0,  0, none,    670},
    {11, tile(7),                 7,  5, tile(7),  80},
    {12, named("platform_jump6"), 0,  0, none,    100},
    {13, named("platform_jump7"), 0,  0, none,    100},
    {14, tile(1),                 1,  3, tile(1), 100},
    {15, tile(1),                 1,  3, tile(1),  80},
    {16, tile(1),                 1,  3, tile(1), 100},
    {17, tile(1),                 1,  3, tile(1), 100},
    {18, tile(1),                 1,  3, tile(1), 100},
    {19, tile(1),                 1,  3, tile(1), 100},
    {20, tile(1),                 0,  0, tile(1), 250},
    {21, tile(1),                 1,  1, tile(1), 250},
    {22, tile(1),                 1,  4, tile(1), 170},
    {23, named("platform_jump9"), 0,  0, none,     80},
    {24, tile(7),                 7,  2, tile(7), 150},
    {25, tile(7),                 7,  2, tile(7), 400},
    {26, tile(3),                 3,  4, tile(3),  80},
}};

// The k in the first column is what TL(k) uses, and it differs from the number in the piece's
// name: TL(1) is platform_jump4, TL(2) is platform_jump10 and TL(3) is platform_jump8. The
// obstacle rows pass both to boundary(), so swapping a piece here means changing the shape name
// there. Pieces 2 and 3 start at the left edge of runs 10 and 23 and move with them.
const std::array<course::UpperRow, 3> overheadRows = {{
    // k, left edge, tile art, mids, single piece, its width x _H
    {1, [](const Course& c) { return runEnd(c, 8); }, 0, 0, "platform_jump4",  1.01},
    {2, [](const Course& c) { return c.L(10).x; },    0, 0, "platform_jump10", 5.28},
    {3, [](const Course& c) { return c.L(23).x; },    0, 0, "platform_jump8",  2.46},
}};

// Stars 1 and 4 go back half a step from the platform's right end, which is the middle of the
// named step only while that step is the last one. Star 3 uses a fixed 60, half of gap 5's 120, so
// it does not follow a change of that gap. Star 7 adds 30 to its line and so sits below the
// surface, unlike the others, which subtract.
const std::array<course::StarRow, 7> secondJumpRows = {{
    // id, x, y
    {1, [](const Course& c) { return end(c.L(1)) - stepWidth(c.L(1), "platform_jump1", 4) / 2; },
        [](const Course& c) { return Y(c, 423) - h - 50; }},
    {2, [](const Course& c) { return runEnd(c, 4) + c.gap(4) * 0.5; },  [](const Course& c) { return Y(c, 733) - h - 50; }},
    {3, [](const Course& c) { return end(c.L(5)) + 60; },               [](const Course& c) { return Y(c, 426) - h - 30; }},
    {4, [](const Course& c) { return end(c.L(7)) - stepWidth(c.L(7), "platform_jump3", 2) / 2; },
        [](const Course& c) { return Y(c, 426) - h - 50; }},
    {5, [](const Course& c) { return runEnd(c, 20) + c.gap(20) * 0.5; }, [](const Course& c) { return Y(c, 733) - h - 30; }},
    {6, [](const Course& c) { return runEnd(c, 21) + c.gap(21) * 0.5; }, [](const Course& c) { return Y(c, 733) - h - 30; }},
    {7, [](const Course& c) { return runEnd(c, 22) + c.gap(22) * 0.8; }, [](const Course& c) { return Y(c, 733) + 30; }},
}};

const std::array<course::PortalRow, 2> portalRows = {{
    // k, gate, height (gate) or width (bridge), centre x, centre y, process, shown by its star
    // The gate: from the last step of run 10's platform up to the underside of step 4 overhead.
    {1, true,  [](const Course& c) { return (1140 - 573) * c.ratio(); },
               [](const Course& c) { return end(c.L(10)) - 25; },
               [](const Course& c, double f) { return c.S(573) - f / 2; }},
    // The bridge over gap 24, 18 art pixels past each edge, shown by its star.
    {2, false, [](const Course& c) { return c.gap(24) + 2 * 18 * c.ratio(); },
               [](const Course& c) { return end(c.R(24)) + c.gap(24) * 0.5; },
               [](const Course& c) { return c.S(1204); }, "Open", true},
}};

const std::array<course::StarRow, 2> activationRows = {{
    // id (the portal it drives), x, y
    {1, [](const Course& c) { return boundary(c.L(10), "platform_jump5", 5) - 100; },
        [](const Course& c) { return Y(c, 1277) + h + 30; }},
    {2, [](const Course& c) { return runEnd(c, 24) + c.gap(24) * 0.1; }, [](const Course& c) { return Y(c, 1204) - 30 - 20; }},
}};

const std::array<course::StarRow, 3> infiniteJumpRows = {{
    {1, [](const Course& c) { return runEnd(c, 9) + 30 + c.gap(9) * 0.1; }, [](const Course& c) { return Y(c, 573) - h - 30; }},
    {2, [](const Course& c) { return boundary(c.L(10), "platform_jump5", 4) + 0.15 * stepWidth(c.L(10), "platform_jump5", 4); },
        [](const Course& c) { return Y(c, 425) - 30 - 50; }},
    {3, [](const Course& c) { return runEnd(c, 25) + 30 + c.gap(25) * 0.2; }, [](const Course& c) { return Y(c, 1204) - 30 + 50; }},
}};

// Rows marked leftwards (4, 7 and 18) start at an edge minus half and continue to the left, so the
// first spike ends flush with the edge. Rows 7 and 8 use this to fill both sides of boundary 6 at
// different heights. Row 20 averages boundaries 5 and 6 to start at the middle of step 5: edges at
// 300 and 500 would give 400. Rows 12 to 17 stand on the second of three mid pieces, so those runs
// need at least two.
const std::array<course::ObstacleRow, 23> obstacleRows = {{
    // row, spikes, first x, line, rotation, leftwards
    { 1, 1, [](const Course& c) { return c.L(5).x + 0.34 * c.L(5).width(); },               [](const Course& c) { return Y(c, 426); }, 0},
    { 2, 1, [](const Course& c) { return c.L(5).x + 0.67 * c.L(5).width(); },               [](const Course& c) { return Y(c, 426); }, 0},
    { 3, 6, [](const Course& c) { return boundary(c.TL(1), "platform_jump4", 3) + half; },  [](const Course& c) { return Y(c, 796); }, 180},
    { 4, 2, [](const Course& c) { return boundary(c.TL(2), "platform_jump10", 2) - half; }, [](const Course& c) { return Y(c, 1436); }, 180, true},
    { 5, 3, [](const Course& c) { return boundary(c.TL(2), "platform_jump10", 2) + 0.4 * stepWidth(c.TL(2), "platform_jump10", 2); },
            [](const Course& c) { return Y(c, 1140); }, 180},
    { 6, 3, [](const Course& c) { return boundary(c.TL(2), "platform_jump10", 3) + half; }, [](const Course& c) { return Y(c, 1277); }, 180},
    { 7, 3, [](const Course& c) { return boundary(c.TL(2), "platform_jump10", 6) - half; }, [](const Course& c) { return Y(c, 1277); }, 180, true},
    { 8, 7, [](const Course& c) { return boundary(c.TL(2), "platform_jump10", 6) + half; }, [](const Course& c) { return Y(c, 1436); }, 180},
    { 9, 9, [](const Course& c) { return boundary(c.L(10), "platform_jump5", 4) + half; },  [](const Course& c) { return Y(c, 425); }, 0},
    {10, 4, [](const Course& c) { return boundary(c.L(13), "platform_jump7", 2) + half; },  [](const Course& c) { return Y(c, 575); }, 0},
    {11, 4, [](const Course& c) { return boundary(c.L(13), "platform_jump7", 4) + half; },  [](const Course& c) { return Y(c, 575); }, 0},
    {12, 1, [](const Course& c) { return mid(c.M(14, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {13, 1, [](const Course& c) { return mid(c.M(15, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {14, 1, [](const Course& c) { return mid(c.M(16, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {15, 1, [](const Course& c) { return mid(c.M(17, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {16, 1, [](const Course& c) { return mid(c.M(18, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {17, 1, [](const Course& c) { return mid(c.M(19, 2)); },                                [](const Course& c) { return Y(c, 733); }, 0},
    {18, 6, [](const Course& c) { return c.L(23).x - half; },                               [](const Course&) { return H_ * 0.88; }, 0, true},
    {19, 1, [](const Course& c) { return c.L(23).x + half; },                               [](const Course& c) { return Y(c, 426); }, 0},
    {20, 4, [](const Course& c) { return (boundary(c.TL(3), "platform_jump8", 5) + boundary(c.TL(3), "platform_jump8", 6)) / 2; },
            [](const Course& c) { return Y(c, 837); }, 180},
    {21, 1, [](const Course& c) { return boundary(c.TL(3), "platform_jump8", 6) + half; },  [](const Course& c) { return Y(c, 991); }, 180},
    {22, 1, [](const Course& c) { return boundary(c.TL(3), "platform_jump8", 7) + half; },  [](const Course& c) { return Y(c, 1136); }, 180},
    {23, 1, [](const Course& c) { return boundary(c.TL(3), "platform_jump8", 8) + half; },  [](const Course& c) { return Y(c, 1275); }, 180},
}};
// clang-format on

namespace {

// Both front elements show the first machine's front image.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/machine1_back.png", 0.5, 40},
    {course::DecorRow::back, "bg_elements/back/machine2_back.png", 1.5, 40},
    {course::DecorRow::front, "bg_elements/front/machine1_front.png", 0.5, 0},
    {course::DecorRow::front, "bg_elements/front/machine1_front.png", 1.5, 0},
};

// No clouds are given, so that field keeps its default.
course::LevelDef machines() {
  // The scale table is enough for the widths here, because the runs name jump platforms and no
  // columns.
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom, .widths = pp::jumpPlatformScale};
  // A jump platform newly named in runRows has to be in groundJumps and have boundaries in
  // platform_jump_x_value, or at() throws while the level is being made. The overhead shapes 4, 8
  // and 10 need boundaries there as well, since boundary() looks them up directly.
  for (const char* j : pp::groundJumps) pieces.stepBoundaries[j] = pp::platform_jump_x_value.at(j);
  return {
      .art = {.levelId = "level09",
              .artRoot = "Images/lvl9-11/",
              .decor = decor,
              .bottomImage = "ground.png",
              .splashSheet = "Images/lvl1-4/level03/leval 3-8-9 splash.png"},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(overheadRows),
                course::secondJumps(secondJumpRows),
                course::portals(portalRows),
                course::activations(activationRows),
                course::infiniteJumps(infiniteJumpRows)},
      .obstacles = obstacleRows,
  };
}

}  // namespace

// Each call creates an independent module that the caller owns.
std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(machines()); }

}  // namespace level09
