// The results overlay: what a run earns, what it saves, and its buttons as a player uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/widget/Widgets.h"
#include "game/gameover.h"
#include "gameHarness.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "runStandIn.h"
#include "state/globals.h"
#include "state/prop.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using nlohmann::json;

// --- the formula

struct Earned {
  bool finished;
  double distance, course;
  int percent, credits;
};

void PrintTo(const Earned& e, std::ostream* os) {
  *os << (e.finished ? "finish" : "loss") << " at " << e.distance << " of " << e.course;
}

class ResultFormula : public ::testing::TestWithParam<Earned> {};

TEST_P(ResultFormula, PercentAndCredits) {
  const Earned& e = GetParam();
  const gameover::Result r = gameover::resultOf(e.finished, e.distance, e.course);
  EXPECT_EQ(r.percent, e.percent);
  EXPECT_EQ(r.credits, e.credits);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ResultFormula,
    ::testing::Values(Earned{false, 100, 3000, 4, 0},     // 3.33 taken up
                      Earned{false, 1530, 3000, 51, 5},   //
                      Earned{false, 660, 1200, 55, 5},    // an exact multiple stays
                      Earned{false, 661, 1200, 56, 5},    // a hair past it goes up
                      Earned{false, 2990, 3000, 100, 10}, // 99.67 taken up
                      Earned{false, 3000, 3000, 100, 10}, // the whole course, lost
                      Earned{false, 3500, 3000, 100, 10}, // held at 100
                      Earned{true, 100, 3000, 100, 10},   // a finish, whatever the distance
                      Earned{false, 0, 3000, 0, 0},       //
                      Earned{false, 100, 0, 0, 0}));      // no course length set

// Every distance that is an exact whole percent of a course gives that percent, never one
// more, for course lengths such as the levels have (whole and fractional).
TEST(ResultFormula, ExactSharesNeverRoundUp) {
  for (double course : {1200.0, 2800.0, 3333.0, 5217.5, 9876.25, 14003.0}) {
    for (int p = 1; p <= 100; ++p) {
      const double distance = course * p / 100;
      if (distance * 100 / p != course) continue;  // not exact in binary
      EXPECT_EQ(gameover::resultOf(false, distance, course).percent, p) << distance << " of " << course;
    }
  }
}

// --- what is saved

struct Saved {
  std::string what;
  int level;
  bool finished;
  double distance;
  json distances, distancesPerc;  // entry of the level afterwards
  int credits;
  std::vector<std::string> complete = {}, unlocked = {};  // level ids afterwards (besides level01)
};

void PrintTo(const Saved& s, std::ostream* os) { *os << s.what; }

class SavedByARun : public ::testing::TestWithParam<Saved> {};

// Level 3 has a best of 2,000 points and 67 % before each run; the course is 3,000.
TEST_P(SavedByARun, TablesAndFiles) {
  const Saved& s = GetParam();
  auto h = atHome();
  prop::addCredits(25);
  prop::game_data["distances"][2] = 2000;
  prop::game_data["distances_perc"][2] = 67;
  prop::save(prop::Table::game_data);
  // Both credit files are written even for 0 credits: take them away to see them come back.
  std::filesystem::remove(h->saveDir() + "/SaveTempTbl.json");
  std::filesystem::remove(h->saveDir() + "/User_Properties.json");

  gameover::saveRun(s.level, s.finished, s.distance, gameover::resultOf(s.finished, s.distance, 3000));

  const json purchase = h->savedTable("User_Properties.json").value_or(json());
  const json temp = h->savedTable("SaveTempTbl.json").value_or(json());
  EXPECT_EQ(purchase.value("totalCredit", -1), 25 + s.credits);
  EXPECT_EQ(temp.value("diffCredit", -1), 25 + s.credits);

  const json game = h->savedTable("game_data.json").value_or(json());
  for (size_t n = 1; n <= prop::levelCount; ++n) {
    const bool own = int(n) == s.level;
    const json defaultsOf = n == 3 ? json(2000) : json(0);
    const json defaultsPerc = n == 3 ? json(67) : json(0);
    EXPECT_EQ(game["distances"][n - 1], own ? s.distances : defaultsOf) << "level " << n;
    EXPECT_EQ(game["distances_perc"][n - 1], own ? s.distancesPerc : defaultsPerc) << "level " << n;
  }

  const json complete = h->savedTable("save_complete_level.json").value_or(json());
  const json unlock = h->savedTable("level_data.json").value_or(json())["unlock"];
  for (std::string_view id : prop::levelTbl) {
    const std::string level(id);
    auto has = [&](const std::vector<std::string>& ids) { return std::find(ids.begin(), ids.end(), level) != ids.end(); };
    EXPECT_EQ(complete[level], has(s.complete)) << level;
    EXPECT_EQ(unlock[level], level == "level01" || has(s.unlocked)) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SavedByARun,
    ::testing::Values(
        Saved{"a loss at once on level 1", 1, false, 100, 100, 4, 0},
        Saved{"a loss on level 3 short of its best", 3, false, 1000, 2000, 67, 3},
        Saved{"a loss on level 3 beyond its best", 3, false, 2500, 2500, 84, 8},
        Saved{"a loss at the course length", 3, false, 3000, 3000, 100, 10},
        Saved{"a finish of level 3", 3, true, 2950, 2950, 100, 10, {"level03"}, {"level04"}},
        Saved{"a finish of level 11", 11, true, 3100, 3100, 100, 10, {"level11"}},
        Saved{"no level number", 0, true, 3000, 0, 0, 10},
        Saved{"a level number past 11", 12, false, 1500, 0, 0, 5}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SavedByARun, EveryFinishOpensLevel01) {
  auto h = atHome();
  prop::level_data["unlock"]["level01"] = false;
  prop::save(prop::Table::level_data);
  gameover::saveRun(5, true, 3000, gameover::resultOf(true, 3000, 3000));
  const json unlock = h->savedTable("level_data.json").value_or(json())["unlock"];
  EXPECT_EQ(unlock["level01"], true);
  EXPECT_EQ(unlock["level06"], true);
}

// --- the overlay

class ResultsOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    h = atHome();
    runs.install(h->app().scenes());
  }
  // The results of a run on `level`, over the game scene, as it shows them.
  void results(int level, const std::string& screen, double distance) {
    fields()["selectLevel"] = level;
    fields()["selectCat"] = "cat4";
    goTo(*h, "gamePlay");
    showModal(*h, "gameover", {{"screen", screen}, {"distance", distance}});
    ASSERT_EQ(h->overlay(), "gameover");
  }
  json& fields() { return h->app().scenes().fields(); }
  engine::Button* button(const std::string& id) { return dynamic_cast<engine::Button*>(h->find(id)); }

  std::unique_ptr<et::Harness> h;
  Runs runs;
};

struct Shown {
  int level;
  std::string screen;
  double distance;
  std::string percent, credits, title;
  std::string offered;  // "Next" or "Restart"
};

TEST_F(ResultsOverlay, ShowsWhatTheRunEarned) {
  const Shown cases[] = {
      {2, "GameOver", 1530, "51%", "5", "Images/game_over/game_over.png", "Restart"},
      {2, "GameOver", 100, "4%", "0", "Images/game_over/game_over.png", "Restart"},
      {2, "GameOver", 3000, "100%", "10", "Images/game_over/game_over.png", "Restart"},
      {2, "Welldone", 2900, "100%", "10", "Images/game_over/well_done.png", "Next"},
      {10, "Welldone", 2900, "100%", "10", "Images/game_over/well_done.png", "Next"},
      {11, "Welldone", 2900, "100%", "10", "Images/game_over/well_done.png", "Restart"},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.screen + " on level " + std::to_string(c.level) + " at " + std::to_string(c.distance));
    results(c.level, c.screen, c.distance);
    EXPECT_EQ(h->textOf("resultPercent"), c.percent);
    EXPECT_EQ(h->textOf("resultCredits"), c.credits);
    auto* title = dynamic_cast<engine::Image*>(h->find("resultTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->file, c.title);
    const std::string other = c.offered == "Next" ? "Restart" : "Next";
    EXPECT_NE(h->find(c.offered), nullptr);
    EXPECT_EQ(h->find(other), nullptr);
    for (const char* id : {"Back", "gameover_home", "Instruction"}) EXPECT_NE(h->find(id), nullptr) << id;
    EXPECT_EQ(h->find("infoGroup"), nullptr) << "the how-to-play panel is built hidden";
    h->app().scenes().hideOverlay();
    h->wait(settleMs);
  }
}

TEST_F(ResultsOverlay, HowToPlayPanelDisablesTheButtonsUntilClosed) {
  results(3, "GameOver", 1000);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(h->press("Instruction"));
    EXPECT_TRUE(isPopUp);
    EXPECT_NE(h->find("infoGroup"), nullptr);
    for (const char* id : {"Restart", "Back", "gameover_home", "Instruction"}) {
      ASSERT_NE(button(id), nullptr) << id;
      EXPECT_FALSE(button(id)->isEnabled()) << id;
    }
    if (round == 0) {
      ASSERT_TRUE(h->press("Info_Exit"));
    } else {
      h->key("back");  // the back key closes the panel first
    }
    EXPECT_FALSE(isPopUp);
    EXPECT_EQ(h->find("infoGroup"), nullptr);
    for (const char* id : {"Restart", "Back", "gameover_home", "Instruction"}) EXPECT_TRUE(button(id)->isEnabled()) << id;
  }
  EXPECT_EQ(h->overlay(), "gameover");
  ASSERT_TRUE(h->press("Back"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "levelSelection");
}

// The game cat is still shown by the game scene below; the overlay hides it (and every
// other shared cat) as it goes, so no cat shows in a corner of the next screen.
TEST_F(ResultsOverlay, HidesEverySharedCatAsItGoes) {
  results(1, "GameOver", 500);
  ASSERT_TRUE(sprites::cat.at("cat4")->isVisible);
  sprites::cat.at("cat9")->isVisible = true;
  h->app().scenes().hideOverlay();
  h->frames(1);
  for (const auto& [id, cat] : sprites::cat) EXPECT_FALSE(cat->isVisible) << id;
}

struct Leaving {
  std::string press;
  std::string screen;
  std::string scene;
  int level;  // of the run built next, 0: none
};

TEST_F(ResultsOverlay, EachButtonLeadsOnAndGivesTheCatBackHidden) {
  const Leaving cases[] = {
      {"Restart", "GameOver", "gamePlay", 4},
      {"Next", "Welldone", "gamePlay", 5},
      {"Back", "Welldone", "levelSelection", 0},
      {"gameover_home", "GameOver", "home", 0},
  };
  for (const Leaving& c : cases) {
    SCOPED_TRACE(c.press);
    results(4, c.screen, 1200);
    const size_t before = runs.started.size();
    ASSERT_TRUE(h->press(c.press));
    h->wait(settleMs);
    EXPECT_EQ(h->scene(), c.scene);
    EXPECT_EQ(h->overlay(), "");
    EXPECT_EQ(splashGroup, nullptr);
    ASSERT_EQ(runs.started.size(), before + (c.level ? 1 : 0));
    if (c.level) {
      EXPECT_EQ(runs.started.back().level, c.level);
      EXPECT_EQ(runs.started.back().cat, "cat4");
    } else {
      expectNoCatInACorner();
    }
    if (h->scene() != "home") goTo(*h, "home");
  }
}

// "Restart" or "Next" waits 500 ms under the splash; leaving the results meanwhile calls
// the run off: no run starts later, and the splash goes with it.
TEST_F(ResultsOverlay, LeavingDuringTheDelayCallsTheRunOff) {
  struct Case {
    std::string press;
    std::function<void(et::Harness&)> leave;
    std::string scene;
  };
  const Case cases[] = {
      {"Restart", [](et::Harness& hh) { ASSERT_TRUE(hh.press("Back")); }, "levelSelection"},
      {"Restart", [](et::Harness& hh) { hh.key("back"); }, "levelSelection"},
      {"Next", [](et::Harness& hh) { ASSERT_TRUE(hh.press("gameover_home")); }, "home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    results(2, c.press == "Next" ? "Welldone" : "GameOver", 1500);
    const size_t before = runs.started.size();
    ASSERT_TRUE(h->press(c.press));
    ASSERT_NE(splashGroup, nullptr);
    h->wait(100);
    c.leave(*h);
    h->wait(1500);
    EXPECT_EQ(h->scene(), c.scene);
    EXPECT_EQ(runs.started.size(), before) << "a run started from a hidden overlay";
    EXPECT_EQ(splashGroup, nullptr);
    EXPECT_EQ(h->find("splashGroup"), nullptr);
    EXPECT_EQ(fields()["selectLevel"], 2);
    goTo(*h, "home");
  }
}

// Both outcomes and the how-to-play panel as a player sees them, drawn from the generated art.
TEST_F(ResultsOverlay, LooksAsDrawn) {
  runs.course = 1200;
  results(2, "GameOver", 660);
  h->wait(settleMs);
  ASSERT_EQ(h->textOf("resultPercent"), "55%");
  shootScreen(*h, "results_loss");
  ASSERT_TRUE(h->press("Instruction"));
  h->wait(settleMs);
  shootScreen(*h, "results_howToPlay");
  ASSERT_TRUE(h->press("Info_Exit"));
  h->app().scenes().hideOverlay();
  h->wait(settleMs);
  results(2, "Welldone", 1190);
  h->wait(settleMs);
  shootScreen(*h, "results_finish");
}

}  // namespace
