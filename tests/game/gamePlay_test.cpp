// The game scene played as a player would: runs of small fixture levels and of level 1,
// through the harness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/gamePlay.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "state/prop.h"

namespace {

using namespace gametest;

// Starts a run of level n with cat1 straight from home, without its first-play page unless
// asked, and steps until the scene has shown.
void startLevel(et::Harness& h, int n, bool tutorial = false) {
  auto& fields = h.app().scenes().fields();
  fields["selectLevel"] = n;
  fields["selectCat"] = "cat1";
  prop::isPlayingFirstTime[std::string(prop::levelId(size_t(n)))] = tutorial;
  h.app().scenes().gotoScene("gamePlay");
  h.frames(2);
}

LevelModule& level() { return *gamePlay::globals().level; }
engine::DisplayObject& cat(et::Harness& h) { return *h.findAll("Cat").front(); }

// Steps until the results overlay shows (or `ms` have passed).
void untilResults(et::Harness& h, double ms = 120000) {
  for (double t = 0; t < ms && h.overlay() != "gameover"; t += 1000.0 / 30) h.frames(1);
}

TEST(Level01, WithoutATouchTheCatRunsIntoTheFirstObstacles) {
  auto h = atHome();
  startLevel(*h, 1);
  untilResults(*h);
  ASSERT_EQ(h->overlay(), "gameover");
  auto* results = dynamic_cast<StandIn*>(h->app().scenes().overlay());
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->params_["screen"], "GameOver");
  // Obstacle row 1 stands at mid piece 20 of run 1 (x = 19 w = 504.6 at _H 320): the cat's
  // front meets it once the course has moved it 392 points closer, 56 frames in.
  EXPECT_EQ(results->params_["distance"], 492);
  EXPECT_EQ(h->findAll("water").size(), 0u) << "an obstacle ending makes no splash";
  EXPECT_EQ(level().totalDistance, 492);
  engine::Sprite& c = static_cast<engine::Sprite&>(cat(*h));
  EXPECT_TRUE(c.isVisible);
  EXPECT_EQ(c.sequence(), "SitSad");
  EXPECT_NEAR(c.x, 100, 7) << "shown where the obstacle stopped it";
}

}  // namespace
