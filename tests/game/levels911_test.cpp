// Levels 9 to 11, each by its own rules: where each build places its pieces, gates, bridges
// and rows; level 10's hidden overhead rows, the head bump under them and its run without a
// touch; level 11's hidden run and its ten pairs of teleport pads, used up and down in the
// game scene.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "builtCourse.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "runSchedule.h"

namespace {

using namespace gametest;

// --- each level's own build, through the game scene

TEST(LevelBuild, Level09PlacesItsOverheadPlatformsGateAndBridge) {
  auto h = startRun(9, 320);
  const LevelModule& l = level();
  EXPECT_NEAR(builtX(l, l.p_left.at(2)), 726.4, 0.05);
  EXPECT_NEAR(builtX(l, l.p_left.at(10)), 3683.8, 0.05);
  EXPECT_NEAR(builtX(l, l.p_left.at(23)), 8589.1, 0.05);
  EXPECT_NEAR(builtX(l, l.p_left.at(26)), 10337.2, 0.05);
  const double spans[][2] = {{2532.0, 2855.2}, {3683.8, 5373.4}, {8589.1, 9376.3}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(builtX(l, l.top_p_left[k]), spans[k][0], 0.05) << k + 1;
    EXPECT_NEAR(end(l, l.top_p_left[k]), spans[k][1], 0.05) << k + 1;
  }
  const engine::Sprite& gate = *l.portal_platform[0];
  EXPECT_NEAR(built(l, gate.x), 4382.0, 0.05);
  EXPECT_NEAR(gate.height(), 118.125, 1e-9);
  EXPECT_NEAR(gate.y - gate.height() / 2, 82.5, 0.05);
  EXPECT_NEAR(gate.y + gate.height() / 2, 200.6, 0.05);
  EXPECT_TRUE(gate.isVisible);
  EXPECT_TRUE(h->app().physics().hasBody(&gate));
  EXPECT_NEAR(builtX(l, l.star_activate_platform[0]), 4270.4, 0.05);
  EXPECT_NEAR(l.star_activate_platform[0]->y, 107.0, 0.05);
  const engine::Sprite& bridge = *l.portal_platform[1];
  EXPECT_NEAR(bridge.width(), 157.5, 1e-9);
  EXPECT_NEAR(built(l, bridge.x), 9756.0, 0.05);
  EXPECT_NEAR(bridge.y, 69.17, 0.01);
  EXPECT_FALSE(bridge.isVisible);
  // 2nd-jump star 7 below run 22's surface, infinite-jump star 2 80 over step 4 of run 10.
  EXPECT_NEAR(l.star_2nd_jump[6]->y, 320 - 733 * 320 / 1536.0 + 30, 1e-9);
  EXPECT_NEAR(l.star_infinite_jump[1]->y, 320 - 425 * 320 / 1536.0 - 80, 1e-9);
  EXPECT_EQ(static_cast<const engine::Image&>(*l.bgElementFront[1]).file,
            "Images/lvl9-11/level09/bg_elements/front/machine1_front.png")
      << "both front elements show the first machine";
  EXPECT_TRUE(l.cloud.empty());
}

TEST(LevelBuild, Level10HidesTwoOverheadRowsAndKeepsTheCursorOfTheRows) {
  auto h = startRun(10, 320);
  const LevelModule& l = level();
  auto& physics = h->app().physics();
  EXPECT_NEAR(builtX(l, l.p_left.at(11)), 2954.56, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_left.at(19)), 5226.32, 1e-6);
  EXPECT_NEAR(end(l, l.p_right.at(20)), 6205.04, 1e-6);
  const double w = 320 * 0.083;
  const double spans[][2] = {{2445.20, 2604.56}, {2954.56, 0},    {0, 0},          {5429.48, 0},
                             {5673.84, 6151.92}, {6955.04, 7273.76}, {5634.00, 5766.80}, {9431.20, 9643.68}};
  for (size_t k = 0; k < 8; ++k) {
    SCOPED_TRACE(k + 1);
    if (spans[k][0] > 0) {
      EXPECT_NEAR(builtX(l, l.top_p_left[k]), spans[k][0], 0.005);
    }
    if (spans[k][1] > 0) {
      EXPECT_NEAR(end(l, l.top_p_right[k]), spans[k][1], 0.005);
    }
    const bool shown = k != 1 && k != 6;
    std::vector<Kept> row = l.top_p_mid[k];
    row.push_back(l.top_p_left[k]), row.push_back(l.top_p_right[k]);
    for (const Kept& p : row) {
      EXPECT_EQ(p->isVisible, shown);
      EXPECT_EQ(physics.hasBody(p.get()), shown);
    }
  }
  EXPECT_EQ(l.top_p_mid[1].size(), 20u);
  EXPECT_NEAR(end(l, l.top_p_right[1]) - builtX(l, l.top_p_left[1]), 22 * w, 1e-6);
  EXPECT_NEAR(builtX(l, l.top_p_right.back()), 9617.12, 1e-6) << "the rows' builder ends on the last right cap";
  EXPECT_NEAR(builtX(l, l.star_infinite_jump[0]), 6295.04, 1e-6);
  EXPECT_NEAR(l.star_infinite_jump[0]->y, 167.625, 1e-6);
  EXPECT_NEAR(builtX(l, l.star_2nd_jump[0]), 1681.98, 0.01);
  EXPECT_NEAR(l.star_2nd_jump[0]->y, 144.29, 0.01);
  // Spike row 11 (after ten single spikes) on the pit line under overhead row 6.
  EXPECT_NEAR(builtX(l, l.obstacleTbl[10]), 6966.54, 1e-6);
  EXPECT_NEAR(builtX(l, l.obstacleTbl[16]), 7122.54, 1e-6);
  EXPECT_NEAR(l.obstacleTbl[10]->y, 281.6, 1e-9);
  // The end-of-run removal passes over the hidden rows.
  level().removeBodyOfPlatform();
  EXPECT_FALSE(physics.hasBody(l.top_p_left[0].get()));
}

TEST(LevelBuild, Level11HidesRun11AndHangsItsStructures) {
  auto h = startRun(11, 320);
  const LevelModule& l = level();
  auto& physics = h->app().physics();
  for (const Kept* p : {&l.p_left.at(11), &l.p_right.at(11), &l.p_left_shadow.at(11), &l.p_right_shadow.at(11)})
    EXPECT_FALSE((*p)->isVisible);
  EXPECT_FALSE(physics.hasBody(l.p_left.at(11).get()));
  EXPECT_FALSE(physics.hasBody(l.p_right.at(11).get()));
  EXPECT_TRUE(physics.hasBody(l.p_left.at(12).get()));
  const std::vector<size_t> mids = {15, 2, 2, 2, 2, 2, 23, 6};
  for (size_t k = 0; k < mids.size(); ++k) EXPECT_EQ(l.top_p_mid[k].size(), mids[k]) << k + 1;
  EXPECT_NEAR(builtX(l, l.top_p_left[0]), 722, 1e-6);
  EXPECT_NEAR(end(l, l.top_p_left[0]), 850, 1e-6);
  EXPECT_NEAR(builtX(l, l.top_p_left[1]), 2935.52, 1e-6);
  EXPECT_NEAR(end(l, l.top_p_right[0]), 3387.04, 1e-6);
  EXPECT_NEAR(builtX(l, l.top_p_left[9]), 5093.44, 1e-6);
  EXPECT_NEAR(end(l, l.top_p_right[8]), 5757.44, 1e-6);
  EXPECT_NEAR(builtX(l, l.top_p_left[12]), 7098.32, 1e-6);
  EXPECT_NEAR(end(l, l.top_p_right[9]), 7310.8, 1e-6);
  EXPECT_EQ(l.top_p_mid[0][3]->parent(), l.topGroupTbl[1].get()) << "structure 2's pieces in group 2";
  // Gates and the bridge.
  const auto& p = l.portal_platform;
  EXPECT_NEAR(p[0]->height(), 151.25, 0.01);
  EXPECT_NEAR(p[3]->height(), 151.46, 0.01);
  EXPECT_NEAR(built(l, p[0]->x), 727, 1e-6);
  EXPECT_NEAR(built(l, p[1]->x), 759.5, 1e-6);
  EXPECT_NEAR(p[0]->y - p[0]->height() / 2, 15.83, 0.01);
  EXPECT_NEAR(p[2]->width(), 157.5, 1e-9);
  EXPECT_NEAR(built(l, p[2]->x) - p[2]->width() / 2, 3072.57, 0.01);
  EXPECT_NEAR(built(l, p[2]->x) + p[2]->width() / 2, 3230.07, 0.01);
  for (const KeptSprite& portal : p) {
    EXPECT_TRUE(portal->isVisible);
    EXPECT_TRUE(physics.hasBody(portal.get()));
  }
  EXPECT_EQ(static_cast<const engine::Image&>(*l.obstacleTbl[0]).file, "Images/lvl9-11/level11/obstacle.png");
}

// --- level 11's teleport pads

struct Pad {
  int pair;
  double w, h, x;  // x: the centre as built, at _H = 320
  // Expected centre heights of sub pad 1 (lower) and sub pad 2 (upper).
  double lower, upper;
};

TEST(TeleportPads, Level11BuildsItsTenPairsInTheirPlacesAndSizes) {
  // x: from the ends of the pieces named by each pair (gap 8 250, gap 10 200, gaps 12 and 14
  // 0, gap 20 110, gap 23 240, gap 28 80).
  auto h = startRun(11, 320);
  const LevelModule& l = level();
  // Runs made of one piece have only a left piece, so the flag picks which piece's right end the
  // pad is measured from.
  auto x = [&](int run, bool left) { return left ? end(l, l.p_left.at(run)) : end(l, l.p_right.at(run)); };
  // The amount added to x is half the pad's width plus any distance from the edge: pair 1 adds 100
  // + 10, pair 3 adds 110 + 0. Most y values are shares of the height, such as 272 = 0.85 * 320
  // and 22.4 = 0.07 * 320.
  const Pad pads[] = {
      {1, 200, 10, x(8, true) + 110, 272, 22.4},
      {2, 220, 11, x(10, false) + 120, 272, 22.4},
      {3, 220, 11, x(12, true) + 110, 272, 44.8},
      {4, 160, 8, x(14, false) + 80, 256, 22.4},
      {5, 100, 10, builtX(l, l.top_p_mid[3][1]) + 3, 256, 132.92},
      {6, 135, 13.5, x(17, true) + 67.5, 256, 22.4},
      {7, 105, 10.5, x(20, false) + 57.5, 256, 44.8},
      {8, 220, 11, builtX(l, l.p_left.at(21)) + 110, 201.88, 97.71},
      {9, 220, 11, x(23, true) + 110, 272, 102.92},
      {10, 80, 8, x(28, false) + 40, 272, 22.4},
  };
  // Stops the test here on a wrong count, since the loop below indexes the list by pair number.
  ASSERT_EQ(l.teleportation_platform.size(), 10u);
  auto& physics = h->app().physics();
  for (const Pad& p : pads) {
    SCOPED_TRACE(p.pair);
    const auto& pair = l.teleportation_platform[size_t(p.pair - 1)];
    for (int sub = 1; sub <= 2; ++sub) {
      const engine::Sprite& pad = *pair[size_t(sub - 1)];
      EXPECT_EQ(pad.name, "teleportation");
      // The pointer form of any_cast gives null when the stored type differs, so the check after
      // it must stop the test before data is read.
      const auto* data = std::any_cast<PadData>(&pad.data);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->main_id, p.pair);
      EXPECT_EQ(data->sub_id, sub);
      EXPECT_NEAR(pad.width(), p.w, 1e-9);
      EXPECT_NEAR(pad.height(), p.h, 1e-9);
      // Both pads of a pair share one x, so a teleport changes only the height.
      EXPECT_NEAR(built(l, pad.x), p.x, 1e-6);
      EXPECT_NEAR(pad.y, sub == 1 ? p.lower : p.upper, 0.01);
      EXPECT_TRUE(pad.isPlaying()) << "three frames without end";
      EXPECT_TRUE(physics.hasBody(&pad));
      EXPECT_TRUE(pad.id.empty()) << "neither ground nor portal";
    }
  }
  // The lower pads at 0.85 _H lie wholly above the deadly band (0.87 _H).
  EXPECT_LT(l.teleportation_platform[0][0]->y + 5, 320 * 0.87);
}

// A pad of pair 1 moved under the cat on run 1: the game scene's rule does the rest.
void padUnderCat(et::Harness& h, int sub) {
  engine::DisplayObject& cat = *h.findAll("Cat").front();
  engine::Sprite& pad = *level().teleportation_platform[0][size_t(sub - 1)];
  // The cat is held to run at x = 100; 36 below its centre puts the pad at its feet.
  pad.setPosition(100, cat.y + 36);
  // Gives up after 60 frames without a teleport, so callers must assert createRainbow themselves.
  for (int f = 0; f < 60 && !level().createRainbow; ++f) h.frames(1);
}

TEST(TeleportPads, Level11UpAndDownMoveTheCatAndGrantAJump) {
  {
    auto h = startRun(11, 320);
    h->frames(20);  // the cat lands on run 1
    // Sub pad 1 is the lower one, so this use should send the cat up.
    padUnderCat(*h, 1);
    ASSERT_TRUE(level().createRainbow) << "the rainbow behind the cat";
    h->frames(1);
    engine::DisplayObject& cat = *h->findAll("Cat").front();
    // 320 * 0.07 + 30 = 52.4, which is 30 below the upper pad's centre.
    EXPECT_NEAR(cat.y, 320 * 0.07 + 30, 3) << "under the upper pad";
    EXPECT_NEAR(cat.x, 100, 1) << "the cat keeps its x";
    EXPECT_EQ(h->overlay(), "");
    h->frames(2);
    h->touch(engine::TouchPhase::Began, 200, 200);
    // A negative y velocity is upward, so the touch in mid-air did start a jump.
    EXPECT_LT(h->app().physics().linearVelocity(&cat).y, 0) << "a jump granted in the air";
    h->touch(engine::TouchPhase::Ended, 200, 200);
    // removeScene forgets the rainbow and the pads.
    LevelModule* l = &level();
    // The level pointer was taken before the scene change, so the checks below read the same
    // module that ran the course.
    h->app().scenes().gotoScene("home");
    h->frames(3);
    EXPECT_FALSE(l->createRainbow);
    EXPECT_TRUE(l->teleportation_platform.empty());
  }
  {
    auto h = startRun(11, 320);
    h->frames(20);
    // The other direction, on a fresh run: sub pad 2 should send the cat down.
    padUnderCat(*h, 2);
    ASSERT_TRUE(level().createRainbow);
    engine::DisplayObject& cat = *h->findAll("Cat").front();
    // The next tick puts the cat 30 over the lower pad, and it rises from there at once.
    h->frames(1);
    EXPECT_GT(cat.y, 320 * 0.6) << "down by the lower pad";
    // The lower pad's centre is at 272, so 30 over it is 242, with 1 allowed for the tick.
    EXPECT_LE(cat.y, 320 * 0.85 - 30 + 1) << "over it";
    EXPECT_LT(h->app().physics().linearVelocity(&cat).y, 0) << "moving up";
  }
}

// --- level 10's hidden rows still count for the head bump

TEST(HeadBump, Level10UnderTheHiddenLeftCapOfRow2TheRunEnds) {
  auto h = startRun(10, 320);
  LevelModule& l = level();
  const Kept& hidden = l.top_p_left[1];
  ASSERT_FALSE(hidden->isVisible);
  engine::DisplayObject& cat = *h->findAll("Cat").front();
  // Frames 408 to 411 put the hidden cap over x = 100: hold the cat above the screen there.
  while (!(hidden->x < 100 && 100 < hidden->x + hidden->width()) && h->overlay().empty()) {
    // Zeroing the velocity and resetting y before each frame stops gravity from building up while
    // the course scrolls by.
    h->app().physics().setLinearVelocity(&cat, 0, 0);
    cat.y = 40;  // clear of every run's front on the way
    h->frames(1);
  }
  // The loop also ends when an overlay appears, so this tells reaching the cap from a run that
  // ended too soon.
  ASSERT_EQ(h->overlay(), "");
  cat.y = -20;
  // From here the cat is no longer held: it starts above the screen with an upward push and then
  // moves freely for at most 200 frames.
  h->app().physics().setLinearVelocity(&cat, 0, -50);
  for (int f = 0; f < 200 && h->overlay() != "gameover"; ++f) h->frames(1);
  EXPECT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(resultScreen(*h), "GameOver");
}

TEST(HeadBump, Level10OverTheHiddenMidsTheCatGoesOn) {
  auto h = startRun(10, 320);
  LevelModule& l = level();
  // The sixth middle piece of row 2, well inside the row and clear of its left cap, which ends the
  // run in the test before.
  const Kept& mid = l.top_p_mid[1][5];
  engine::DisplayObject& cat = *h->findAll("Cat").front();
  // Holds the cat at one height for one frame, so that the height alone decides the outcome.
  auto hold = [&](double y) {
    h->app().physics().setLinearVelocity(&cat, 0, 0);
    cat.y = y;
    h->frames(1);
  };
  while (!(mid->x < 100 && 100 < mid->x + mid->width()) && h->overlay().empty()) hold(40);
  ASSERT_EQ(h->overlay(), "");
  // Three frames at the height where the test before released the cat, this time over a middle
  // piece.
  for (int f = 0; f < 3; ++f) hold(-20);
  EXPECT_EQ(h->overlay(), "") << "above a hidden mid nothing happens";
}

// --- runs through the game scene

// Boards are deep, as drawn: a cat that never jumps runs off level 10's first jump platform
// (its last step at 423) and meets the face of run 2's board (574), where the run ends by a
// crash on that face, not later in the band under it.
TEST(Level10, WithoutATouchTheCatCrashesOnTheFaceOfRun2) {
  for (int height : {320, 360}) {
    SCOPED_TRACE(height);
    auto h = startRun(10, height);
    const Outcome o = playSchedule(*h, Schedule{10, height, {}}, 3000, true);
    EXPECT_EQ(o.screen, "GameOver");
    const LevelModule& l = *gamePlay::globals().level;
    // Where the cat's front (11 points right of x = 100) meets the face, in course distance.
    const double face = l.p_left.at(2)->x + l.totalDistance - 111;
    EXPECT_NEAR(o.distance, face, 7);
  }
}

}  // namespace
