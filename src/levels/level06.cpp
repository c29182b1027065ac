#include "levels/level06.h"

#include <cmath>

#include "PlatformPhysics/level06.h"
#include "engine/app/App.h"
#include "engine/display/DisplayObject.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level06 {

using course::Course;
using course::named;
using course::none;
using course::tile;

namespace {
// Width of one tile as the set-ins and the rows count it: 26.56 points when _H is 320.
double t() { return H_ * 0.083; }
// e: what a bridge reaches over each side of its gap, together.
double e(const Course& c) { return c.ratio() * 36; }
double y(const Course& c, double h) { return c.S(h); }
}  // namespace

// clang-format off
const std::array<course::RunRow, 26> runRows = {{
    // run, left slot, mid tile, mid pieces, right cap, gap after
    { 1, named("platform_jump1"),  0,  0, none,     80},
    { 2, tile(2),                  2, 13, tile(2),  50},
    { 3, tile(2),                  2,  8, tile(2),  50},
    { 4, named("platform_jump3"),  0,  0, none,    170},
    { 5, named("platform_jump4"),  0,  0, none,     80},
    { 6, tile(3),                  3,  4, tile(3), 250},
    { 7, tile(2),                  2, 13, tile(2),  50},
    { 8, tile(2),                  2,  8, tile(2), 300},
    { 9, named("platform_jump6"),  0,  0, none,     80},
    {10, named("platform_jump8"),  0,  0, none,     80},
    {11, tile(3),                  3,  2, tile(3),  80},
    {12, tile(3),                  3,  4, tile(3),  80},
    {13, tile(3),                  3,  2, tile(3),  80},
    {14, tile(1),                  1,  3, tile(1),  80},
    {15, named("platform_jump10"), 0,  0, none,    300},
    {16, tile(3),                  3,  4, tile(3), 650},
    {17, named("platform_jump14"), 0,  0, none,     50},
    {18, named("platform_jump12"), 0,  0, none,     50},
    {19, named("platform_jump13"), 0,  0, none,     80},
    {20, named("platform_jump14"), 0,  0, none,     80},
    {21, tile(1),                  1, 25, tile(1),  80},  // the gap is not applied: deck 22 starts again
    {22, tile(1),                  1, 31, tile(1),  80},  // the gap is not applied: deck 23 starts again
    {23, tile(1),                  1, 37, tile(1),  80},
    {24, named("platform_jump13"), 0,  0, none,     80},
    {25, named("platform_column"), 0,  0, none,     80},
    {26, tile(1),                  1,  4, tile(1),  80},
}};

// A stacked deck: its run, how far its left piece is set in (tile widths) and its raise.
struct DeckRow {
  int run;
  double setIn;  // tile widths after the stack's start
  double raise;  // points
};

// The order counts: adjustPlan takes the stack's start from the first row and the place of the
// following run from the last. With pieces one tile wide the decks end 6 + 27 = 33, 3 + 33 = 36
// and 39 tile widths from the start, so the highest ends first and each lower one reaches further.
const std::array<DeckRow, 3> deckRows = {{
    // run, left piece set in (tile widths from the stack's start), raise (points)
    {21, 6, 120},
    {22, 3, 60},
    {23, 0, 0},
}};

const std::array<course::UpperRow, 7> overheadRows = {{
    // k, left edge, tile art, mids, single piece, its width x _H
    {1, [](const Course& c) { return c.M(2, 8).x; },                               0, 0, "platform_jump2", 0.84},
    {2, [](const Course& c) { return c.Rx(6) + c.gap(6) / 2 - 3 * t(); },           9, 4, nullptr, 0},
    {3, [](const Course& c) { return c.M(7, 13).x + t(); },                        0, 0, "platform_jump5", 0.84},
    {4, [](const Course& c) { return c.L(10).x + c.W(10) / 2 - 0.35 * H_; },        0, 0, "platform_jump7", 0.7},
    {5, [](const Course& c) { return c.Rx(10) + c.gap(10) / 2 - 2 * t(); },        12, 2, nullptr, 0},
    {6, [](const Course& c) { return c.Rx(12) + c.gap(12) / 2 - 2 * t(); },        12, 2, nullptr, 0},
    {7, [](const Course& c) { return c.L(14).x; },                                 0, 0, "platform_jump9", 3.69},
}};

const std::array<course::StarRow, 10> secondJumpRows = {{
    // id, x of the k-th, y, last star of the row (all with the row's id)
    { 1, [](const Course& c) { return c.Rx(4) + c.gap(4) / 2; },                    [](const Course& c) { return y(c, 760) - 30; }},
    { 2, [](const Course& c, int k) { return c.L(5).x + c.B(5, 2) + 20 + 35 * k; }, [](const Course& c) { return y(c, 384) - 15; }, 5},
    { 6, [](const Course& c) { return c.Rx(6) + c.gap(6) / 2; },                    [](const Course& c) { return y(c, 523) - 50; }},
    { 7, [](const Course& c) { return c.Rx(8) + c.gap(8) / 3; },                    [](const Course& c) { return y(c, 383) - 50; }},
    { 8, [](const Course& c) { return c.Rx(8) + 0.7 * c.gap(8); },                  [](const Course& c) { return y(c, 383) - 130; }},
    { 9, [](const Course& c) { return c.L(10).x + c.W(10) / 2; },                   [](const Course& c) { return y(c, 522) - 60; }},
    {10, [](const Course& c, int k) { return c.Rx(15) + 30 * k; },                  [](const Course& c) { return y(c, 383) - 30; }, 19},
    {20, [](const Course& c) { return c.Rx(16) - t() / 2 + 80; },                   [](const Course& c) { return y(c, 523) - 70; }},
    {21, [](const Course& c) { return c.Rx(17) - 45; },                             [](const Course& c) { return y(c, 524) - 60; }},
    // 383 is the second step of platform_jump13, though run 20 is a platform_jump14 (524).
    {22, [](const Course& c) { return c.Rx(20) - 30; },                             [](const Course& c) { return y(c, 383) - 75; }},
}};

const std::array<course::StarRow, 5> activationRows = {{
    { 1, [](const Course& c) { return c.L(5).x + c.B(5, 2) - 40; },                     [](const Course& c) { return y(c, 1055) - 15; }},
    { 2, [](const Course& c) { return c.Rx(10) - 70; },                                 [](const Course& c) { return y(c, 522) - 15; }},
    { 3, [](const Course& c) { return c.Rx(12) - t() - 70; },                           [](const Course& c) { return y(c, 523) - 15; }},
    { 4, [](const Course& c) { return c.Rx(16) + c.gap(16) / 2 - c.gap(16) / 5 - 40; }, [](const Course& c) { return y(c, 523) - 90; }},
    { 5, [](const Course& c) { return c.Rx(16) + c.gap(16) / 2 + 80; },                 [](const Course& c) { return y(c, 523) - 90; }},
}};

const std::array<course::PortalRow, 5> bridgeRows = {{
    // k, gate, width, centre x, centre y, process, shown by its star, thickness
    {1, false, [](const Course& c) { return std::round(c.B(5, 3) - c.B(5, 2)); },
        [](const Course& c, double w) { return c.L(5).x + c.B(5, 2) + w / 2; },
        [](const Course& c) { return y(c, 1055); }, "CanWalk", false, 25},
    {2, false, [](const Course& c) { return c.gap(10) + e(c); },
        [](const Course& c, double) { return c.Rx(10) + c.gap(10) / 2; },
        [](const Course& c) { return y(c, 522); }, "CanWalk", false, 25},
    {3, false, [](const Course& c) { return c.gap(12) + e(c); },
        [](const Course& c, double) { return c.Rx(12) + c.gap(12) / 2; },
        [](const Course& c) { return y(c, 523); }, "CanWalk", false, 25},
    {4, false, [](const Course& c) { return 0.3 * c.gap(16) + e(c); },
        [](const Course& c, double w) { return c.Rx(16) + c.gap(16) / 2 - w / 2; },
        [](const Course& c) { return y(c, 523) - 50; }, "CanWalk", true, 25},
    {5, false, [](const Course& c) { return 0.3 * c.gap(16) + e(c); },
        [](const Course& c, double w) { return c.Rx(16) + c.gap(16) / 2 + w / 2 + 80; },
        [](const Course& c) { return y(c, 523) - 50; }, "CanWalk", true, 25},
}};

const std::array<course::ObstacleRow, 17> obstacleRows = {{
    // first obstacle, count, start x (centre), base line; or one on each of mid pieces j
    { 1, 1, [](const Course& c) { return c.M(2, 11).x + t() / 2; },        [](const Course& c) { return y(c, 383); }},
    { 2, 1, [](const Course& c) { return c.M(3, 5).x + t() / 2; },         [](const Course& c) { return y(c, 383); }},
    // 6.9 is 0.3 x obstacleWidth; the row stands down in gap 4, 0.1 _H below the line of 383.
    { 3, 7, [](const Course& c) { return c.Rx(4) + 6.9; },                 [](const Course& c) { return y(c, 383) + 0.1 * H_; }},
    {10, 1, [](const Course& c) { return c.L(5).x + c.B(5, 2) - 11.5; },   [](const Course& c) { return y(c, 1055); }},
    {11, 1, [](const Course& c) { return c.M(7, 7).x + t() / 2 + 11.5; },  [](const Course& c) { return y(c, 383); }},
    {12, 1, [](const Course& c) { return c.M(8, 3).x; },                   [](const Course& c) { return y(c, 383); }},
    {13, 1, [](const Course& c) { return c.L(10).x + c.B(10, 2) / 2; },    [](const Course& c) { return y(c, 522); }},
    {14, 5, [](const Course& c) { return c.L(10).x + c.B(10, 2) + 11.5; }, [](const Course& c) { return y(c, 383); }},
    {19, 2, [](const Course& c) { return c.L(15).x + c.B(15, 2) / 2; },    [](const Course& c) { return y(c, 383); }},
    {21, 1, [](const Course& c) { return c.Rx(17) - 26.5; },               [](const Course& c) { return y(c, 524); }},
    {22, 1, [](const Course& c) { return c.L(18).x + c.W(18) / 2; },       [](const Course& c) { return y(c, 892); }},
    {23, 1, [](const Course& c) { return c.L(19).x + 26.5; },              [](const Course& c) { return y(c, 522); }},
    {24, 1, [](const Course& c) { return c.Rx(20) - 26.5; },               [](const Course& c) { return y(c, 524); }},
    {.row = 25, .count = 1, .x = [](const Course& c, int j) { return c.M(21, j).x; },
     .y = [](const Course& c) { return y(c, 733) - 120; }, .onMids = {7, 14, 21}},
    {.row = 28, .count = 1, .x = [](const Course& c, int j) { return c.M(22, j).x + 23; },
     .y = [](const Course& c) { return y(c, 733) - 60; }, .onMids = {6, 12, 18, 24}},
    {.row = 32, .count = 1, .x = [](const Course& c, int j) { return c.M(23, j).x + 23; },
     .y = [](const Course& c) { return y(c, 733); }, .onMids = {6, 12, 18, 24, 30}},
    {37, 1, [](const Course& c) { return c.L(24).x + 26.5; },              [](const Course& c) { return y(c, 522); }},
}};
// clang-format on

namespace {

course::LevelDef space() {
  namespace pp = PlatformPhysics::level06;
  course::Pieces pieces{.heights = &pp::obstaclePointFromBottom,
                        .stepBoundaries = pp::platform_jump_x_value,
                        .widths = pp::jumpPlatformScale};
  pieces.widths["platform_column"] = pp::columnWidth;
  return {
      .art = {.levelId = "level06",
              .artRoot = "Images/lvl5-8/",
              .decor = {{course::DecorRow::front, "galaxy01.png", 0.5, 0, true},
                        {course::DecorRow::front, "galaxy02.png", 1.5, 0, true}},
              .bottomImage = "moon_ground.png",
              .splashSheet = "Images/lvl5-8/level06/splash.png"},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(overheadRows),
                course::secondJumps(secondJumpRows),
                course::activations(activationRows),
                course::portals(bridgeRows)},
      .obstacles = obstacleRows,
  };
}

// Runs 21 to 23 are three decks stacked over one stretch, each nudging the cat once after
// its right end has passed.
class Level06 : public Course {
 public:
  Level06() : Course(space()) {}

  void createLevel(engine::Group& platformGroup) override {
    // Sets the nudges ready again for each build; otherwise a course built a second time would
    // find them already spent.
    nudgeDue_ = {true, true, true};
    Course::createLevel(platformGroup);
  }

 protected:
  // The three decks share one start s; each is laid from s plus its set-in, on its raise;
  // the gaps of decks 21 and 22 move nothing, and run 24 follows deck 23's gap.
  void adjustPlan(course::CoursePlan& plan) const override {
    const double w = t();
    course::PlannedRun& first = plan.runs.at(size_t(deckRows.front().run - 1));
    const double s = first.left ? first.left->x : first.mids.front().x;
    const double oldNext = plan.runs.at(size_t(deckRows.back().run)).left->x;
    double next = 0;
    for (const DeckRow& d : deckRows) {
      course::PlannedRun& r = plan.runs.at(size_t(d.run - 1));
      double x = s + d.setIn * w;
      for (course::PlannedPiece* p : pieces(r)) {
        p->x = x, p->raise = d.raise;
        x += p->width;
      }
      r.gapX = x;
      next = x + r.gapWidth;
    }
    const double delta = next - oldNext;
    for (size_t i = size_t(deckRows.back().run); i < plan.runs.size(); ++i) {
      for (course::PlannedPiece* p : pieces(plan.runs[i])) p->x += delta;
      plan.runs[i].gapX += delta;
    }
    plan.length += delta;
  }

  // Each deck, once its right cap has passed x = 100 wholly, nudges the cat upwards once, on
  // the first frame after that on which the cat is not in a jump.
  void ownRules(engine::DisplayObject& cat, std::optional<bool> isJump) override {
    for (size_t d = 0; d < deckRows.size(); ++d) {
      auto it = p_right.find(deckRows[d].run);
      if (it == p_right.end() || !it->second) continue;
      const engine::DisplayObject& cap = *it->second;
      // An empty isJump holds the nudge back just as a jump does. For a cap 26 wide the test
      // passes once x is below 74. The flags are separate, so decks that ended during one jump are
      // served in the same frame.
      if (isJump.has_value() && !*isJump && cap.x < 100 - cap.width() && nudgeDue_[d]) {
        engine::app().physics().applyLinearImpulse(&cat, 0, -1, cat.x, cat.y);
        // The test goes on holding as the cap moves further away, so without this the cat would be
        // pushed on every frame outside a jump.
        nudgeDue_[d] = false;
      }
    }
  }

 private:
  static std::vector<course::PlannedPiece*> pieces(course::PlannedRun& r) {
    std::vector<course::PlannedPiece*> all;
    if (r.left) all.push_back(&*r.left);
    for (auto& m : r.mids) all.push_back(&m);
    if (r.right) all.push_back(&*r.right);
    return all;
  }

  // Shares its index with deckRows; a further deck needs a further flag here and in createLevel.
  std::array<bool, 3> nudgeDue_{true, true, true};
};

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Level06>(); }

}  // namespace level06
