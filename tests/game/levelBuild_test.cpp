// Every level as built through the game scene, by its id: what each build makes and where, at
// both content heights; the bodies of its pieces; a second run's build; the shapes of the
// pieces against the stored extents; and each course run without a touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlatformPhysics/PlatformPhysics.h"
#include "builtCourse.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "runSchedule.h"
#include "state/globals.h"
#include "state/names.h"

namespace {

using namespace gametest;

std::string levelName(int level) { return (level < 10 ? "level0" : "level") + std::to_string(level); }

// --- what a build makes

struct Made {
  int level;
  int runs, tiles, specials;
  int secondJump, infinite, activation, portals, shownByStar, obstacles, hanging;
  int topLeft, topMid, topRight;
  bool grouped;  // each run and each overhead structure in a group of its own
  double length320, length360;
  double start, finish;  // surfaces of the cat's start and of the finish
  double shadowOffset;   // the cat's shadow stands this far above the surface under it
  int firstRunPieces, lastRunPieces;
  int pads;          // pairs of teleport pads
  int hiddenPieces;  // run and overhead pieces built unseen and without a body
};

class LevelBuild : public ::testing::TestWithParam<Made> {};

// Tile pieces (caps and mids) or special pieces (columns, stairs, jump platforms), in any slot.
int countPieces(const LevelModule& l, bool special) {
  int n = 0;
  for (const auto& [run, piece] : l.p_left) n += l.layout().left(run).special() == special;
  for (const auto& [run, piece] : l.p_right) n += l.layout().right(run).special() == special;
  if (!special)
    for (const auto& [run, mids] : l.p_mid) n += int(mids.size());
  return n;
}

int piecesOf(const LevelModule& l, int run) {
  int n = l.p_left.contains(run) + l.p_right.contains(run);
  if (auto it = l.p_mid.find(run); it != l.p_mid.end()) n += int(it->second.size());
  return n;
}

// The leftmost piece of a run: its left cap, else its first mid.
const Kept& firstPiece(const LevelModule& l, int run) {
  return l.p_left.contains(run) ? l.p_left.at(run) : l.p_mid.at(run).front();
}

TEST_P(LevelBuild, MakesItsCourseAtBothHeights) {
  const Made& m = GetParam();
  for (int height : {320, 360}) {
    SCOPED_TRACE(height);
    auto h = startRun(m.level, height);
    const LevelModule& l = level();
    EXPECT_NEAR(shared::totalLevelDistance.get(), height == 320 ? m.length320 : m.length360, 1e-6);
    EXPECT_EQ(l.layout().runs(), m.runs);
    EXPECT_EQ(countPieces(l, false), m.tiles);
    EXPECT_EQ(countPieces(l, true), m.specials);
    EXPECT_EQ(int(l.groupTbl.size()), m.grouped ? m.runs : 0);
    EXPECT_EQ(int(l.sapceRect.size()), m.runs);
    EXPECT_EQ(int(l.star_2nd_jump.size()), m.secondJump);
    EXPECT_EQ(int(l.star_infinite_jump.size()), m.infinite);
    EXPECT_EQ(int(l.star_activate_platform.size()), m.activation);
    EXPECT_EQ(int(l.portal_platform.size()), m.portals);
    int hidden = 0;
    for (const KeptSprite& p : l.portal_platform) hidden += !p->isVisible && !h->app().physics().hasBody(p.get());
    EXPECT_EQ(hidden, m.shownByStar);
    EXPECT_EQ(int(l.obstacleTbl.size()), m.obstacles);
    int turned = 0;
    for (const Kept& o : l.obstacleTbl) turned += o->rotation == 180;
    EXPECT_EQ(turned, m.hanging);
    EXPECT_EQ(int(l.top_p_left.size()), m.topLeft);
    EXPECT_EQ(int(l.topGroupTbl.size()), m.grouped ? m.topLeft : 0);
    EXPECT_EQ(int(l.top_p_mid.size()), m.topMid);
    EXPECT_EQ(int(l.top_p_right.size()), m.topRight);
    EXPECT_EQ(l.layout().startSurface(), m.start);
    EXPECT_EQ(l.layout().finishSurface(), m.finish);
    EXPECT_EQ(piecesOf(l, 1), m.firstRunPieces);
    EXPECT_EQ(piecesOf(l, m.runs), m.lastRunPieces);
    ASSERT_TRUE(l.p_right.contains(m.runs)) << "the finish stands on the last run's right cap";
    EXPECT_NEAR(builtX(l, firstPiece(l, 1)), 0, 1e-9) << "run 1 from x = 0";
    // The course ends with the last gap.
    EXPECT_NEAR(end(l, l.p_right.at(m.runs)) + l.layout().gapAfter(m.runs), shared::totalLevelDistance.get(), 1e-6);
    // The cat starts over run 1 and its shadow on run 1's surface.
    const double ratio = height / 1536.0;
    EXPECT_NEAR(gamePlay::globals().catShadow->y, height - m.start * ratio - m.shadowOffset, 1e-9);
    EXPECT_EQ(l.waterImg->id, "Water");
    EXPECT_EQ(int(l.teleportation_platform.size()), m.pads);
  }
}

// Every run, overhead and obstacle piece has its body, but those built unseen: they have none.
TEST_P(LevelBuild, GivesEveryPieceItsBodyButTheHiddenOnes) {
  const Made& m = GetParam();
  auto h = startRun(m.level, 320);
  const LevelModule& l = level();
  auto& physics = h->app().physics();
  int hidden = 0;
  auto bodied = [&](const Kept& p) {
    hidden += !p->isVisible;
    return physics.hasBody(p.get()) == p->isVisible;
  };
  for (const auto* map : {&l.p_left, &l.p_right})
    for (const auto& [run, piece] : *map) EXPECT_TRUE(bodied(piece)) << "run " << run;
  for (const auto& [run, mids] : l.p_mid)
    for (const Kept& p : mids) EXPECT_TRUE(bodied(p)) << "run " << run;
  for (const Kept& p : l.top_p_left) EXPECT_TRUE(bodied(p));
  for (const auto& mids : l.top_p_mid)
    for (const Kept& p : mids) EXPECT_TRUE(bodied(p));
  for (const Kept& p : l.top_p_right) EXPECT_TRUE(bodied(p));
  EXPECT_EQ(hidden, m.hiddenPieces);
  for (const Kept& o : l.obstacleTbl) EXPECT_TRUE(physics.hasBody(o.get()));
}

TEST_P(LevelBuild, ASecondRunBuildsTheSameCourseFromEmptyLists) {
  const Made& m = GetParam();
  auto h = startRun(m.level, 320);
  const LevelModule* l = gamePlay::globals().level.get();
  const size_t obstacles = l->obstacleTbl.size(), stars = l->star_2nd_jump.size();
  const double first = builtX(*l, l->obstacleTbl.front());
  h->app().scenes().gotoScene("home");
  h->frames(3);
  EXPECT_TRUE(l->obstacleTbl.empty());
  EXPECT_EQ(l->totalDistance, 100);
  h->app().scenes().fields()["selectLevel"] = m.level;
  h->app().scenes().gotoScene("gamePlay");
  h->frames(2);
  ASSERT_EQ(gamePlay::globals().level.get(), l) << "the module stays loaded";
  EXPECT_EQ(l->obstacleTbl.size(), obstacles);
  EXPECT_EQ(l->star_2nd_jump.size(), stars);
  EXPECT_NEAR(builtX(*l, l->obstacleTbl.front()), first, 1e-6);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBuild, ::testing::Values(
    //   level runs tiles specials 2nd inf act portals byStar obstacles hanging topL topM topR grouped
    //     length 320, 360       start finish shadow  first last pads hidden
    Made{ 1, 33, 300,  0,  0, 0,  0,  0, 0, 67, 14,  7, 7,  7, false,
          10608,    11604,     573,  573, 3,  30, 22,  0,  0},
    Made{ 2, 41, 222,  9,  0, 0,  0,  0, 0, 33, 10,  4, 4,  4, true,
          10235.52, 11104.96,  575,  423, 2,  13,  6,  0,  0},
    Made{ 3, 33, 167,  2, 14, 0,  0,  0, 0, 12,  0,  2, 2,  2, true,
           9161.12,  9768.76,  890,  420, 3,  11,  6,  0,  0},
    Made{ 4, 39, 199,  9,  3, 4,  0,  0, 0, 26,  0,  7, 2,  2, true,
           9972.64, 10701.72,  725,  521, 3,  16,  6,  0,  5},
    Made{ 5, 47, 174, 25,  6, 0,  5,  5, 0, 18,  0,  9, 7,  7, true,
           9466.64, 10188.72,  524,  384, 3,  17,  6,  0,  0},
    Made{ 6, 26, 186, 12, 22, 0,  5,  5, 2, 37,  0,  7, 3,  3, true,
           9948.16, 10811.68, 1051,  733, 3,   1,  6,  0,  0},
    Made{ 7, 32, 104, 12, 25, 2,  6,  6, 3, 31,  0, 10, 5,  5, true,
          10099.84, 10572.32,  423,  423, 3,  12,  6,  0,  0},
    Made{ 8, 25, 121,  8, 19, 2, 13, 13, 2, 49, 11,  9, 2,  3, true,
          10004.56, 10563.88,  892,  382, 3,   9,  6,  0,  0},
    Made{ 9, 26,  96,  7,  7, 3,  2,  2, 1, 63, 31,  3, 0,  0, true,
          10576.56, 11354.88,  893,  573, 3,   1,  6,  0,  0},
    Made{10, 32, 164,  3,  8, 1,  0,  0, 0, 20,  0,  8, 8,  8, true,
          10741.44, 11469.12,  893,  425, 3,   1,  6,  0, 27},
    Made{11, 34, 169,  7, 10, 1,  6,  6, 0, 99,  9, 13, 8, 10, true,
           8959.44,  9668.12,  783,  423, 3,   1,  6, 10,  2}),
    [](const auto& info) { return levelName(info.param.level); });
// clang-format on

// --- the shapes: each agrees with the stored extents

// Extents of stored outlines, art pixels about the art's centre: tops on the tables' heights,
// ground down to 580, hanging pieces from the top edge down to each step's underside.
struct Extent {
  const char* level;
  const char* body;
  double x0, x1, y0, y1;
  double upright = 1;  // how near the tables' heights lie to the stored outline
  double across = 1;   // and the sides to the stored sides
};

TEST(ShapeData, BodiesAgreeWithTheStoredExtents) {
  const Extent stored[] = {
      // Levels 5 to 8: tops and undersides within 6 pixels of the stored, ground pieces down
      // to 579..582, the sides within 20 pixels.
      {"level05", "platform_column1", -79.5, 80.5, 244, 580, 6, 20},
      {"level05", "platform_column2", -79.5, 80.5, 134, 580, 6, 20},
      {"level06", "platform_column", -84.5, 103.5, 113, 308, 6, 20},
      {"level06", "platform_jump1", -959, 959, -285, 580, 6, 20},
      {"level06", "platform_jump2", -555.5, 555.5, -768, -68, 6, 20},
      {"level07", "platform_column1", -98, 97, 346, 581, 6, 20},
      {"level07", "platform_column2", -96, 97, -125, 580, 6, 20},
      {"level08", "platform_column1", -65, 65, -768, -193, 6, 20},
      {"level08", "platform_column2", -63, 65, -768, 62, 6, 20},
      {"level08", "platform_column3", -78, 76, -130, 581, 10, 20},  // its table says 888, the stored top 898
      {"level08", "platform_column4", -82, 83, 389, 581, 6, 20},
      // Levels 9 to 11, to a pixel.
      {"level09", "platform01_mid", -63.7, 63.7, 35, 580},  // a board, deep as drawn
      {"level09", "platform_jump1", -1552, 1552, 768 - 893, 580},
      {"level09", "platform_jump10", -4057, 4057, -768, 768 - 1140},
      {"level09", "platform_jump8", -1888, 1888, -768, 768 - 837},
      {"level10", "platform11_mid", -63.7, 63.7, 768 - 832, 768 - 832 + 60},
      {"level10", "platform_jump3", -704, 704, 768 - 1053, 580},
      {"level11", "platform01_mid", -63.7, 63.7, 768 - 733, 768 - 733 + 48},  // a walkway, a ledge as drawn
      {"level11", "platform12_left", -63.7, 63.7, 768 - 1461 - 70, 768 - 1461},
      {"level11", "platform_column1", -87.5, 88.5, 768 - 782, 580},  // inside its picture's margins
      {"level11", "platform_jump4", -431, 431, -768, 768 - 671},
      {"level11", "platform_jump5", -576, 576, 768 - 784, 580},
  };
  for (const Extent& e : stored) {
    SCOPED_TRACE(std::string(e.level) + " " + e.body);
    const auto set = PlatformPhysics::physicsData(e.level);
    ASSERT_TRUE(set);
    const auto& fixtures = set->get(e.body);
    ASSERT_FALSE(fixtures.empty());
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& f : fixtures)
      for (const auto& p : f.shape)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    EXPECT_NEAR(y0, e.y0, e.upright);
    EXPECT_NEAR(y1, e.y1, e.upright);
    EXPECT_NEAR(x0, e.x0, e.across);
    EXPECT_NEAR(x1, e.x1, e.across);
  }
  // Level 10's row of art 13 is built hidden and has no body.
  EXPECT_TRUE(PlatformPhysics::physicsData("level10")->get("platform13_left").empty());
}

// --- each course without a touch

// Where a run without a touch ends: on run 1 (an obstacle or the face of a piece stops the
// cat), or in the first gap (the cat falls into it and meets the side of the next run or
// the bottom band).
enum class Ends { onRunOne, inTheFirstGap };

struct NoTouch {
  int level, height;
  double distance;
  Ends ends;
};

class WithoutATouch : public ::testing::TestWithParam<NoTouch> {};

TEST_P(WithoutATouch, TheRunEndsEarlyInAGameOver) {
  const NoTouch& n = GetParam();
  auto h = startRun(n.level, n.height);
  const Outcome o = playSchedule(*h, Schedule{n.level, n.height, {}}, 3000, true);
  EXPECT_FALSE(o.finished);
  EXPECT_TRUE(o.overlay);
  EXPECT_EQ(o.screen, "GameOver");
  EXPECT_EQ(o.distance, n.distance);
  const LevelModule& l = level();
  const double gapStart = built(l, l.sapceRect.at(1)->x);
  if (n.ends == Ends::onRunOne) {
    EXPECT_LT(o.distance, gapStart) << "on run 1";
  } else {
    EXPECT_GT(o.distance, gapStart) << "past run 1";
    EXPECT_LT(o.distance, gapStart + l.layout().gapAfter(1) + 30) << "in the first gap";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryLevel, WithoutATouch, ::testing::Values(
    NoTouch{ 1, 320, 492, Ends::onRunOne},      NoTouch{ 1, 360, 555, Ends::onRunOne},
    NoTouch{ 2, 320, 415, Ends::inTheFirstGap}, NoTouch{ 2, 360, 457, Ends::inTheFirstGap},
    NoTouch{ 3, 320, 366, Ends::inTheFirstGap}, NoTouch{ 3, 360, 401, Ends::inTheFirstGap},
    NoTouch{ 4, 320, 513, Ends::inTheFirstGap}, NoTouch{ 4, 360, 576, Ends::inTheFirstGap},
    NoTouch{ 5, 320, 520, Ends::inTheFirstGap}, NoTouch{ 5, 360, 583, Ends::inTheFirstGap},
    NoTouch{ 6, 320, 471, Ends::inTheFirstGap}, NoTouch{ 6, 360, 520, Ends::inTheFirstGap},
    NoTouch{ 7, 320, 380, Ends::inTheFirstGap}, NoTouch{ 7, 360, 429, Ends::inTheFirstGap},
    NoTouch{ 8, 320, 310, Ends::inTheFirstGap}, NoTouch{ 8, 360, 338, Ends::inTheFirstGap},
    NoTouch{ 9, 320, 604, Ends::onRunOne},      NoTouch{ 9, 360, 681, Ends::onRunOne},
    NoTouch{10, 320, 625, Ends::inTheFirstGap}, NoTouch{10, 360, 702, Ends::inTheFirstGap},
    NoTouch{11, 320, 604, Ends::inTheFirstGap}, NoTouch{11, 360, 667, Ends::inTheFirstGap}),
    [](const auto& info) { return levelName(info.param.level) + "at" + std::to_string(info.param.height); });
// clang-format on

}  // namespace
