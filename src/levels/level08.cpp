/*
 * Describes a level as constant tables and hands them to a generic Course, which make() returns to
 * the caller. Most table entries are captureless lambdas that take the Course and work out a
 * position from pieces already in it, so changing a run or a gap also moves the stars, portals and
 * spikes tied to it. The tables therefore depend on each other in one direction: overhead pieces
 * read ground runs, portals read both, and some later rows read portals and stars. trees() gathers
 * the tables with the piece measurements and the art into one LevelDef. Rows refer to each other
 * by number, so renumbering a run or a portal means updating the lambdas that name it.
 */
#include "levels/level08.h"

#include <cmath>

#include "PlatformPhysics/level08.h"
#include "engine/display/Sprite.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level08 {

using course::Course;
using course::named;
using course::none;
using course::tile;

namespace {
// Both are doubles, so ow / 2 is 11.5 and not a truncated 11. Subtracting h from a surface line
// lifts a star by one spike height, because y grows downwards.
constexpr double h = 23, ow = 23;  // obstacleHeight, obstacleWidth
// Holds only for objects whose x is their left edge, such as run and overhead pieces. Portals are
// placed by their centre, so this would give a point half a width too far right for them.
double end(const engine::DisplayObject& p) { return p.x + p.width(); }
double mid(const engine::DisplayObject& p) { return p.x + p.width() / 2; }
// Measures the left slot alone. That is the whole run for the single-piece runs it is called with
// (18, 19, 23 and 24); for a run of tiles it would be just the left cap.
double w(const Course& c, int run) { return c.L(run).width(); }
// Takes the 1-based portal number used in the tables and turns it into a 0-based index. A k of 0
// wraps to a huge size_t, so at() throws instead of reading a wrong element. The portals must
// already be built when a row calls this.
engine::Sprite& portal(const Course& c, int k) { return *c.portal_platform.at(size_t(k - 1)); }
// Surface lines the rows name.
double tile2(const Course& c) { return c.S(382); }
// This is the line of the runs made of tile 4. The nearby 631 and 634 in the tables belong to
// steps of the jump platforms in runs 18, 24 and 19, so they are not interchangeable with it.
double tile4(const Course& c) { return c.S(630); }
double tile6(const Course& c) { return c.S(892); }
// Six art units lower than tile2's 382, so the two lines must not be swapped even though they look
// almost level.
double column4(const Course& c) { return c.S(376); }
// Gate heights: from the top edge down to a line, or between two lines.
double down(const Course& c, double height) { return c.S(height); }
// Both arguments are heights in art units, and the result is a scaled length, not a y position.
// between(c, 382, 961) gives 579 * ratio. The lower line must come first, or the gate height turns
// negative.
double between(const Course& c, double lower, double upper) { return (upper - lower) * c.ratio(); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 25> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after (a 26th gap, 50, is read by nothing)
    { 1, none,                      6,  8, tile(6),   80},
    { 2, tile(4),                   4,  4, tile(4),  300},
    { 3, tile(4),                   4,  7, tile(4),  120},
    { 4, tile(2),                   2, 22, tile(2),   50},
    { 5, tile(2),                   2,  3, tile(2),  300},
    { 6, tile(6),                   6,  3, tile(6),  100},
    { 7, tile(6),                   6,  2, tile(6),   50},
    { 8, tile(4),                   4,  4, tile(4),   80},
    { 9, tile(1),                   1,  2, tile(1),   50},
    {10, tile(1),                   0,  0, tile(1),   50},
    {11, tile(1),                   1,  2, tile(1),   50},
    {12, named("platform_column3"), 0,  0, none,     100},
    {13, tile(4),                   4,  7, tile(4),  900},
    {14, named("platform_column4"), 0,  0, none,      80},
    {15, named("platform_column5"), 0,  0, none,      80},
    {16, named("platform_column4"), 0,  0, none,     500},
    {17, tile(7),                   7,  2, tile(7),   80},
    {18, named("platform_jump2"),   0,  0, none,      80},
    {19, named("platform_jump4"),   0,  0, none,      50},
    {20, tile(4),                   4,  4, tile(4), 1200},
    {21, tile(4),                   4,  4, tile(4),  300},
    {22, tile(4),                   4, 10, tile(4),  600},
    {23, named("platform_jump5"),   0,  0, none,     200},
    {24, named("platform_jump7"),   0,  0, none,      50},
    {25, tile(2),                   2,  4, tile(2),   80},
}};

// The key k is the number by which TL(k) finds the piece later, so portals 2 and 3 and several
// spike rows depend on it. Rows 6 and 7 centre a piece over its run by subtracting half its width,
// so the factor inside the lambda (1.31, 0.73) must equal the one in the last column. Row 3 starts
// at mid piece 22 of run 4, which is that run's last one: shortening run 4 leaves this row without
// its anchor.
const std::array<course::UpperRow, 9> overheadRows = {{
    // k, left edge, tile art, mids, single piece, its width x _H
    {1, [](const Course& c) { return c.M(4, 2).x; },                  0, 0, "platform_column1", 0.16},
    {2, [](const Course& c) { return c.M(4, 9).x; },                  0, 0, "platform_column2", 0.16},
    {3, [](const Course& c) { return c.M(4, 22).x; },                 8, 4, nullptr, 0},
    {4, [](const Course& c) { return mid(c.M(8, 1)); },              10, 1, nullptr, 0},
    {5, [](const Course& c) { return c.L(14).x; },                   12, 0, nullptr, 0},
    {6, [](const Course& c) { return mid(c.L(18)) - H_ * 1.31 / 2; }, 0, 0, "platform_jump1", 1.31},
    {7, [](const Course& c) { return mid(c.L(19)) - H_ * 0.73 / 2; }, 0, 0, "platform_jump3", 0.73},
    {8, [](const Course& c) { return c.L(23).x; },                    0, 0, "platform_jump6", 0.73},
    {9, [](const Course& c) { return c.L(24).x; },                    0, 0, "platform_jump8", 0.54},
}};

// Stars over gaps are placed by a fraction of the gap, measured from the right cap R(n), or from
// L(n) where the run is a single piece without a cap. The eight stars over gap 20 are 0.12 of the
// gap apart, from 0.07 to 0.91, which is 144 of its 1200 units, and alternate between 30 and 70
// above the spike height. Changing that gap stretches the spacing but leaves the heights alone.
const std::array<course::StarRow, 19> secondJumpRows = {{
    // id, x, y
    { 1, [](const Course& c) { return end(c.R(2)) + 0.33 * c.gap(2); },   [](const Course& c) { return tile4(c) - h; }},
    { 2, [](const Course& c) { return end(c.R(2)) + 0.66 * c.gap(2); },   [](const Course& c) { return tile4(c) - h - 50; }},
    { 3, [](const Course& c) { return end(c.R(5)) + 0.33 * c.gap(5); },   [](const Course& c) { return tile2(c) - h - 40; }},
    { 4, [](const Course& c) { return end(c.R(5)) + 0.66 * c.gap(5); },   [](const Course& c) { return tile2(c) - h - 90; }},
    { 5, [](const Course& c) { return end(c.L(16)) + 0.25 * c.gap(16); }, [](const Course& c) { return column4(c) - h - 30; }},
    { 6, [](const Course& c) { return end(c.L(16)) + 0.5 * c.gap(16); },  [](const Course& c) { return column4(c) - h - 60; }},
    { 7, [](const Course& c) { return end(c.L(16)) + 0.75 * c.gap(16); }, [](const Course& c) { return column4(c) - h - 90; }},
    { 8, [](const Course& c) { return end(c.R(17)) + 0.5 * c.gap(17); },  [](const Course&) { return 0.75 * H_; }},
    { 9, [](const Course& c) { return end(c.L(18)) + 0.4 * c.gap(18); },  [](const Course& c) { return c.S(379) - h - 10; }},
    {10, [](const Course& c) { return end(c.R(20)) + 0.07 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 30; }},
    {11, [](const Course& c) { return end(c.R(20)) + 0.19 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 70; }},
    {12, [](const Course& c) { return end(c.R(20)) + 0.31 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 30; }},
    {13, [](const Course& c) { return end(c.R(20)) + 0.43 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 70; }},
    {14, [](const Course& c) { return end(c.R(20)) + 0.55 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 30; }},
    {15, [](const Course& c) { return end(c.R(20)) + 0.67 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 70; }},
    {16, [](const Course& c) { return end(c.R(20)) + 0.79 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 30; }},
    {17, [](const Course& c) { return end(c.R(20)) + 0.91 * c.gap(20); }, [](const Course& c) { return tile4(c) - h - 70; }},
    {18, [](const Course& c) { return end(c.R(21)) + 0.33 * c.gap(21); }, [](const Course& c) { return tile4(c) - h - 30; }},
    {19, [](const Course& c) { return end(c.R(21)) + 0.66 * c.gap(21); }, [](const Course& c) { return tile4(c) - h - 80; }},
}};

// The size lambda comes first and its result is passed as the second argument to the centre
// lambdas. A gate standing on a line thus has its centre at line - f / 2, and one hanging from the
// top edge at f / 2. Bridges 4 to 6 add 36 art units, 18 of overlap on each side of the gap.
// Bridges 8 and 9 each cover 0.2 of gap 13, from 0.15 to 0.35 and from 0.45 to 0.65. Bridge 11
// starts at 368/1098 of run 19: for a width of 1098 it is 357 wide and centred at 546.5.
const std::array<course::PortalRow, 13> portalRows = {{
    // k, gate, height (gate) or width (bridge), centre x, centre y, process, shown by its star
    { 1, true,  [](const Course& c) { return down(c, 630); },
                [](const Course& c, double) { return c.R(3).x; },
                [](const Course&, double f) { return f / 2; }, "Open", false},
    { 2, true,  [](const Course& c) { return between(c, 382, 961); },
                [](const Course& c, double) { return mid(c.TL(1)); },
                [](const Course& c, double f) { return tile2(c) - f / 2; }, "Open", false},
    { 3, true,  [](const Course& c) { return between(c, 382, 706); },
                [](const Course& c, double) { return mid(c.TL(2)); },
                [](const Course& c, double f) { return tile2(c) - f / 2; }, "Open", false},
    { 4, false, [](const Course& c) { return c.gap(4) + 36 * c.ratio(); },
                [](const Course& c, double) { return end(c.R(4)) + 0.5 * c.gap(4); },
                [](const Course& c, double) { return tile2(c); }, "Open", false},
    { 5, false, [](const Course& c) { return c.gap(6) + 36 * c.ratio(); },
                [](const Course& c, double) { return end(c.R(6)) + 0.5 * c.gap(6); },
                [](const Course& c, double) { return tile6(c); }, "Open", false},
    { 6, false, [](const Course& c) { return c.gap(7) + 36 * c.ratio(); },
                [](const Course& c, double) { return end(c.R(7)) + 0.5 * c.gap(7); },
                [](const Course& c, double) { return tile4(c); }, "Open", false},
    { 7, false, [](const Course& c) { return c.gap(12); },
                [](const Course& c, double) { return end(c.L(12)) + 0.5 * c.gap(12); },
                [](const Course& c, double) { return c.S(888); }, "Open", false},
    { 8, false, [](const Course& c) { return 0.2 * c.gap(13); },
                [](const Course& c, double) { return end(c.R(13)) + 0.25 * c.gap(13); },
                [](const Course& c, double) { return tile2(c); }, "Open", true},
    { 9, false, [](const Course& c) { return 0.2 * c.gap(13); },
                [](const Course& c, double) { return end(c.R(13)) + 0.55 * c.gap(13); },
                [](const Course& c, double) { return tile2(c); }, "Open", true},
    {10, true,  [](const Course& c) { return between(c, 376, 1337); },
                [](const Course& c, double) { return mid(c.L(14)); },
                [](const Course& c, double f) { return column4(c) - f / 2; }, "Open", false},
    {11, false, [](const Course& c) { return std::round(w(c, 19) * (725.0 - 368.0) / 1098.0); },
                [](const Course& c, double b) { return c.L(19).x + w(c, 19) * 368.0 / 1098.0 + b / 2; },
                [](const Course& c, double) { return c.S(634); }, "Open", false},
    {12, true,  [](const Course& c) { return down(c, 630); },
                [](const Course& c, double) { return c.R(22).x; },
                [](const Course&, double f) { return f / 2; }, "Open", false},
    // The divisor is 1098 (run 19's platform_jump4), not the 1408 of platform_jump7's steps.
    {13, true,  [](const Course& c) { return between(c, 381, 1212); },
                [](const Course& c, double) { return c.L(24).x + w(c, 24) * 521.0 / 1098.0 - 50; },
                [](const Course& c, double f) { return c.S(381) - f / 2; }, "Open", false},
}};

// In each row the star's x is smaller than the centre x of the portal it drives, so someone coming
// from the left reaches the star first. Keep that when moving a portal, since a closed gate or an
// absent bridge would otherwise stand before its own star. Row 9 measures from portal 9 itself: x
// minus half the width is that bridge's left edge, and the star is 60 further left. Most other
// rows are tied to runs and do not follow their portal.
const std::array<course::StarRow, 13> activationRows = {{
    // id (the portal it drives), x, y
    { 1, [](const Course& c) { return mid(c.M(3, 4)); },                          [](const Course&) { return 0.3 * H_; }},
    { 2, [](const Course& c) { return end(c.R(3)) + 30 + 0.4 * c.gap(3); },       [](const Course& c) { return tile4(c) - 100; }},
    { 3, [](const Course& c) { return mid(c.M(4, 5)) + 30; },                     [](const Course& c) { return tile2(c) - 60; }},
    { 4, [](const Course& c) { return mid(c.M(4, 15)) + 30; },                    [](const Course& c) { return tile2(c) - 30; }},
    { 5, [](const Course& c) { return c.R(6).x; },                                [](const Course& c) { return tile6(c) - 30; }},
    { 6, [](const Course& c) { return c.R(7).x; },                                [](const Course& c) { return tile6(c) - 30; }},
    { 7, [](const Course& c) { return mid(c.L(12)); },                            [](const Course& c) { return c.S(888) - 80; }},
    { 8, [](const Course& c) { return mid(c.M(13, 4)) + 30; },                    [](const Course& c) { return tile4(c) - 80; }},
    { 9, [](const Course& c) { return portal(c, 9).x - portal(c, 9).width() / 2 - 60; }, [](const Course& c) { return tile2(c) - 80; }},
    {10, [](const Course& c) { return end(c.R(13)) + 0.9 * c.gap(13); },          [](const Course&) { return 0.2 * H_; }},
    {11, [](const Course& c) { return c.L(19).x + w(c, 19) * 368.0 / 1098.0; },   [](const Course& c) { return c.S(634) - 30; }},
    {12, [](const Course& c) { return c.M(22, 6).x; },                            [](const Course&) { return 0.3 * H_; }},
    {13, [](const Course& c) { return end(c.L(23)) + 0.5 * c.gap(23); },          [](const Course&) { return 0.25 * H_; }},
}};

// Row 1 must stay first, because obstacle row 4 takes its x from star_infinite_jump.at(0). That
// star is at 0.67 of gap 13, just past the end of bridge 9 at 0.65.
const std::array<course::StarRow, 2> infiniteJumpRows = {{
    {1, [](const Course& c) { return end(c.R(13)) + 0.67 * c.gap(13); }, [](const Course& c) { return tile2(c) - 80; }},
    {2, [](const Course& c) { return end(c.R(22)) + 0.23 * c.gap(22); }, [](const Course& c) { return tile4(c) - 20; }},
}};

// The first x is the middle of a spike, so adding ow / 2 to an edge makes the spike begin exactly
// at that edge. Rotation 180 is for spikes hanging from an underside. In terms such as w(c, 18) *
// 885 / 2013 the double comes first, so the whole product is floating point; putting 885 / 2013 in
// brackets would be integer division and give 0. Rows 5 and 13 lie in gaps, so their line is a
// share of H_ instead of a surface.
const std::array<course::ObstacleRow, 19> obstacleRows = {{
    // row, count, first x, bottom line, rotation
    { 1, 1, [](const Course& c) { return c.L(7).x + ow / 2; },                    [](const Course& c) { return tile6(c); }, 0},
    { 2, 3, [](const Course& c) { return c.TL(4).x + ow / 2; },                   [](const Course& c) { return c.S(1083); }, 180},
    { 3, 1, [](const Course& c) { return end(c.R(11)) - ow / 2; },                [](const Course& c) { return c.S(733); }, 0},
    { 4, 1, [](const Course& c) { return c.star_infinite_jump.at(0)->x + ow / 2; },
            [](const Course& c) { return portal(c, 9).y + portal(c, 9).height() / 2 + h / 2; }, 0},
    { 5, 3, [](const Course& c) { return end(c.R(17)) + ow / 2; },                [](const Course&) { return 0.88 * H_; }, 0},
    // (393 + 885/2) / 2013 and (885 + 2013/2) / 2013 put rows 6 and 8 near the right ends of
    // their steps, not in their middles.
    { 6, 1, [](const Course& c) { return c.L(18).x + w(c, 18) * (393 + 885.0 / 2) / 2013; }, [](const Course& c) { return c.S(631); }, 0},
    { 7, 2, [](const Course& c) { return c.L(18).x + w(c, 18) * 885 / 2013 + ow / 2; },     [](const Course& c) { return c.S(379); }, 0},
    { 8, 1, [](const Course& c) { return c.L(18).x + w(c, 18) * (885 + 2013.0 / 2) / 2013; }, [](const Course& c) { return c.S(379); }, 0},
    { 9, 3, [](const Course& c) { return c.L(19).x + w(c, 19) * 368 / 1098 + ow / 2; },     [](const Course& c) { return c.S(381); }, 0},
    {10, 1, [](const Course& c) { return end(c.R(20)) - ow / 2; },                [](const Course& c) { return tile4(c); }, 0},
    {11, 3, [](const Course& c) { return c.L(23).x + ow / 2; },                   [](const Course& c) { return c.S(522); }, 0},
    {12, 3, [](const Course& c) { return c.L(23).x + w(c, 23) * 369 / 733 + ow / 2; }, [](const Course& c) { return c.S(379); }, 0},
    {13, 8, [](const Course& c) { return end(c.L(23)) + ow / 2; },                [](const Course&) { return 0.88 * H_; }, 0},
    {14, 3, [](const Course& c) { return c.L(24).x + ow / 2; },                   [](const Course& c) { return c.S(381); }, 0},
    {15, 3, [](const Course& c) { return c.L(24).x + w(c, 24) * 521 / 1408 + ow / 2; }, [](const Course& c) { return c.S(523); }, 0},
    {16, 4, [](const Course& c) { return c.L(24).x + w(c, 24) * 906 / 1408 + ow / 2; }, [](const Course& c) { return c.S(631); }, 0},
    {17, 2, [](const Course& c) { return end(c.TL(8)) - 2 * ow; },                [](const Course& c) { return c.S(1212); }, 180},
    {18, 3, [](const Course& c) { return c.TL(9).x + ow / 2; },                   [](const Course& c) { return c.S(1212); }, 180},
    {19, 3, [](const Course& c) { return c.TL(9).x + c.TL(9).width() * 478 / 827 + ow / 2; }, [](const Course& c) { return c.S(1436); }, 180},
}};
// clang-format on

namespace {

// Each front image has the same horizontal position as the back image of its name (0.25, 0.75,
// 1.25, 1.75), so the two layers line up. Move both rows of a pair together.
const std::vector<course::DecorRow> decor = {
    {course::DecorRow::back, "bg_elements/back/treehouse_back.png", 0.25, 40},
    {course::DecorRow::back, "bg_elements/back/tree01_back.png", 0.75, 40},
    {course::DecorRow::back, "bg_elements/back/tree02_back.png", 1.25, 40},
    {course::DecorRow::back, "bg_elements/back/tree03_back.png", 1.75, 40},
    {course::DecorRow::front, "bg_elements/front/treehouse_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/tree01_front.png", 0.75, 0},
    {course::DecorRow::front, "bg_elements/front/tree02_front.png", 1.25, 0},
    {course::DecorRow::front, "bg_elements/front/tree03_front.png", 1.75, 0},
};

// Builds a fresh definition on every call. The tables it refers to are constants at namespace
// scope, so they remain valid for as long as the program runs.
course::LevelDef trees() {
  namespace pp = PlatformPhysics::level08;
  // The height data is passed by address, while widths starts from the level's scale table and is
  // extended below, so the entries added here do not reach the shared table.
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom, .widths = pp::jumpPlatformScale};
  // These are the jump platforms that runs 18, 19, 23 and 24 name as their left slot. A new ground
  // jump platform in runRows needs its name here too. at() throws if the measurements have no
  // entry for a name, so a misspelling shows up as soon as the level is made.
  for (const char* j : {"platform_jump2", "platform_jump4", "platform_jump5", "platform_jump7"})
    pieces.stepBoundaries[j] = pp::platform_jump_x_value.at(j);
  // The three ground columns share one width. The hanging columns 1 and 2 are left out because
  // overheadRows gives their widths directly.
  for (const char* c : {"platform_column3", "platform_column4", "platform_column5"})
    pieces.widths[c] = pp::groundColumnWidth;
  // The order of the build steps matters to the rows. Portals 2 and 3 are centred on overhead
  // pieces, so upper() has to precede portals(); activation star 9 reads portal 9, so portals()
  // has to precede activations(). Obstacle row 4 needs both portal 9 and the first infinite-jump
  // star, so the obstacles depend on the whole list. The local pieces is moved from here and must
  // not be read afterwards.
  return {
      .art = {.levelId = "level08",
              .artRoot = "Images/lvl5-8/",
              .clouds = {{"cloud01.png", 336, 100, 0.25}, {"cloud02.png", 217, 100, 0.8}},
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

// The caller owns the returned module and sees it only as a LevelModule; the Course type stays
// inside this source file.
std::unique_ptr<LevelModule> make() { return std::make_unique<Course>(trees()); }

}  // namespace level08
