// The level selection and the results around the real game scene, as a player goes round:
// a card starts a run, the run's end opens the results, and the results lead to the next
// run, the next level, the level selection or home.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/Shapes.h"
#include "engine/widget/Widgets.h"
#include "fixtureLevel.h"
#include "game/gameGlobals.h"
#include "game/gameover.h"
#include "game/levelModule.h"
#include "game/levelSelection.h"
#include "gameHarness.h"
#include "runStandIn.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using nlohmann::json;

class AroundTheRun : public ::testing::Test {
 protected:
  void SetUp() override {
    h = atHome();
    for (std::string_view id : prop::levelTbl) prop::isPlayingFirstTime[std::string(id)] = false;
  }

  void toLevelSelection() {
    ASSERT_TRUE(h->press("Game"));
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), "levelSelection");
  }
  void tapCard(int i) {
    const double w = (H_ - levelSelection::barHeight) * levelSelection::cardAspect;
    h->tap(w / 2 + w * (i - 1), (H_ - levelSelection::barHeight) / 2);
  }
  // Steps until the results show (or two minutes of play have passed).
  void untilResults() {
    for (double t = 0; t < 120000 && h->overlay() != "gameover"; t += 1000.0 / 30) h->frames(1);
    ASSERT_EQ(h->overlay(), "gameover");
  }
  // The course of the run being played; nullptr between runs.
  LevelModule* course() { return gamePlay::globals().level.get(); }

  std::unique_ptr<et::Harness> h;
};

// Level 1 without a touch: the cat runs into the first obstacles, and the results show the
// share of the course it ran and the credits, as saved.
TEST_F(AroundTheRun, ACardStartsOneRunWhoseEndOpensTheResults) {
  toLevelSelection();
  tapCard(1);
  engine::Group* splash = splashGroup.get();
  ASSERT_NE(splash, nullptr);
  h->wait(200);
  tapCard(1);
  EXPECT_EQ(splashGroup, splash) << "a second splash was drawn";
  h->wait(400);
  ASSERT_EQ(h->scene(), "gamePlay");
  ASSERT_NE(course(), nullptr);
  EXPECT_EQ(shared::selectCat.get(), "cat1");

  untilResults();
  EXPECT_EQ(splashGroup, nullptr) << "the cat's landing took the splash away";
  EXPECT_EQ(resultScreen(*h), "GameOver");
  const double distance = course()->totalDistance;
  const gameover::Result earned = gameover::resultOf(false, distance, shared::totalLevelDistance.get());
  EXPECT_GT(earned.percent, 0);
  EXPECT_EQ(h->textOf("resultPercent"), std::to_string(earned.percent) + "%");
  EXPECT_EQ(h->textOf("resultCredits"), std::to_string(earned.credits));
  EXPECT_EQ(prop::game_data["distances"][0], distance);
  EXPECT_EQ(prop::purchase["totalCredit"], earned.credits);

  // Restart: a new run of level 1 from its start, the results gone and their cat hidden.
  ASSERT_TRUE(h->press("Restart"));
  h->wait(600);
  EXPECT_EQ(h->scene(), "gamePlay");
  EXPECT_EQ(h->overlay(), "");
  ASSERT_NE(course(), nullptr);
  EXPECT_LT(course()->totalDistance, distance) << "the new run starts from the start";
  untilResults();
  ASSERT_TRUE(h->press("Back"));
  h->wait(settleMs + 500);
  EXPECT_EQ(h->scene(), "levelSelection");
  EXPECT_EQ(course(), nullptr) << "the run is over";
  EXPECT_EQ(h->findAll("level02").at(0)->id, "lock") << "a loss opens nothing";
}

// A finish opens the next level; "Next" runs it at once; its results lead home.
TEST_F(AroundTheRun, AFinishOpensTheNextLevelAndNextRunsIt) {
  useFixtureLevel("level01", {{3, false, 20, true}});
  useFixtureLevel("level02", {{3, false, 20, true}});
  toLevelSelection();
  tapCard(1);
  h->wait(600);
  untilResults();
  EXPECT_EQ(resultScreen(*h), "Welldone");
  EXPECT_EQ(h->textOf("resultPercent"), "100%");
  EXPECT_EQ(h->textOf("resultCredits"), "10");
  EXPECT_EQ(prop::level_data["unlock"]["level02"], true);
  EXPECT_EQ(prop::save_complete_level["level01"], true);

  ASSERT_TRUE(h->press("Next"));
  h->wait(600);
  EXPECT_EQ(h->scene(), "gamePlay");
  EXPECT_EQ(shared::selectLevel.get(), 2);
  untilResults();
  EXPECT_EQ(resultScreen(*h), "Welldone");
  EXPECT_EQ(prop::level_data["unlock"]["level03"], true);
  ASSERT_TRUE(h->press("gameover_home"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->overlay(), "");
  expectNoCatInACorner();
  EXPECT_EQ(prop::purchase["totalCredit"], 20);

  toLevelSelection();
  for (const char* id : {"level01", "level02", "level03"}) EXPECT_EQ(h->findAll(id).at(0)->id, "unlock") << id;
  EXPECT_EQ(h->findAll("level04").at(0)->id, "lock");
}

// Leaving the results during the delay of "Restart" starts no run later.
TEST_F(AroundTheRun, BackDuringTheRestartDelayStartsNoRun) {
  toLevelSelection();
  tapCard(1);
  h->wait(600);
  untilResults();
  ASSERT_TRUE(h->press("Restart"));
  h->wait(100);
  ASSERT_TRUE(h->press("Back"));
  h->wait(2000);
  EXPECT_EQ(h->scene(), "levelSelection");
  EXPECT_EQ(course(), nullptr) << "a run started from the hidden results";
  EXPECT_EQ(splashGroup, nullptr);
}

// The results over the real course, for a look: a loss on level 1 and a finish.
TEST_F(AroundTheRun, LooksAsDrawn) {
  toLevelSelection();
  tapCard(1);
  h->wait(600);
  untilResults();
  h->wait(settleMs);
  shootScreen(*h, "run_results_loss");
  ASSERT_TRUE(h->press("gameover_home"));
  h->wait(settleMs);

  useFixtureLevel("level01", {{3, false, 20, true}});
  toLevelSelection();
  tapCard(1);
  h->wait(600);
  untilResults();
  h->wait(settleMs);
  shootScreen(*h, "run_results_finish");
}

}  // namespace
