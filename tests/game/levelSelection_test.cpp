// The level selection as a player uses it: picking a cat and a level, the cats and cards it
// refuses, and the way round from a run's results back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/widget/Widgets.h"
#include "game/levelSelection.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "kit/warning_panel.h"
#include "runStandIn.h"
#include "state/globals.h"
#include "state/prop.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using nlohmann::json;

class LevelSelection : public ::testing::Test {
 protected:
  // Each test starts from cats without moods, sitting, and sets the moods it needs.
  void SetUp() override {
    h = atHome();
    runs.install(h->app().scenes());
    heartMood.clear(), sickMood.clear(), foodMood.clear(), dirtyMood.clear();
    for (const auto& [id, cat] : sprites::cat) cat->setSequence("Sit");
  }
  void TearDown() override { heartMood.clear(), sickMood.clear(), foodMood.clear(), dirtyMood.clear(); }

  void enter() {
    ASSERT_TRUE(h->press("Game"));
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), "levelSelection");
  }

  // Where card i and cat slot k stand on the screen (the strip and the bar unscrolled).
  engine::Point card(int i) const {
    const double w = (H_ - levelSelection::barHeight) * levelSelection::cardAspect;
    return {w / 2 + w * (i - 1), (H_ - levelSelection::barHeight) / 2};
  }
  engine::Point slot(int k) const {
    return {5 + levelSelection::slotX0 + levelSelection::slotStep * (k - 1),
            H_ - levelSelection::barHeight + levelSelection::slotY};
  }
  void tap(engine::Point p) { h->tap(p.x, p.y); }

  // The text of the message panel on the screen, "" when none shows.
  std::string message() const {
    if (!warning_panel::textGroup || !warning_panel::textGroup->effectivelyVisible()) return "";
    return static_cast<engine::Text*>(warning_panel::textGroup->child(0))->text();
  }

  // The cats standing on the cards: their cat numbers and sequences.
  std::vector<engine::Sprite*> cardCats() const {
    std::vector<engine::Sprite*> cats;
    if (engine::DisplayObject* g = h->find("cardCatGroup"))
      for (const auto& child : static_cast<engine::Group*>(g)->children())
        cats.push_back(static_cast<engine::Sprite*>(child.get()));
    return cats;
  }
  engine::Point framePlace() const {
    engine::DisplayObject* frame = h->find("selectionFrame");
    return frame ? centreOf(*frame) : engine::Point{-1, -1};
  }
  json& fields() { return h->app().scenes().fields(); }
  // The slots of the bar for that cat.
  size_t slotsOf(const std::string& catId) const {
    size_t n = 0;
    for (engine::DisplayObject* o : h->findAll(catId)) n += dynamic_cast<engine::Rectangle*>(o) != nullptr;
    return n;
  }

  // The images of that file on the screen, hidden ones included.
  size_t imagesOf(const std::string& file) const {
    size_t n = 0;
    std::function<void(const engine::DisplayObject&)> visit = [&](const engine::DisplayObject& o) {
      if (auto* image = dynamic_cast<const engine::Image*>(&o)) n += image->file == file;
      if (auto* g = dynamic_cast<const engine::Group*>(&o))
        for (const auto& child : g->children()) visit(*child);
    };
    visit(h->app().stage());
    return n;
  }
  const std::string folder = "Images/level selection/";

  std::unique_ptr<et::Harness> h;
  Runs runs;
};

TEST(LevelSelectionRule, SadOrSick) {
  heartMood["cat1"] = nullptr;
  sickMood["cat2"] = nullptr;
  foodMood["cat3"] = nullptr;
  dirtyMood["cat3"] = nullptr;
  struct Case {
    const char* cat;
    const char* sequence;
    bool refused;
  } cases[] = {
      {"cat1", "Sit", true},         {"cat2", "Walk", true},          {"cat3", "Eat", false},
      {"cat4", "SitSad", true},      {"cat4", "WalkSad", true},       {"cat4", "WalkSadRight", true},
      {"cat4", "WalkSadInfinite", true}, {"cat4", "WalkSadRightInfinite", true}, {"cat4", "Walk", false},
      {"cat4", "Sleep", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(levelSelection::isSadOrSick(c.cat, c.sequence), c.refused) << c.cat << " " << c.sequence;
  heartMood.clear(), sickMood.clear(), foodMood.clear(), dirtyMood.clear();
}

TEST_F(LevelSelection, EnteringStopsTheSoundAndForgetsTheCatLeavingRestartsHomesMusic) {
  fields()["selectCat"] = "cat3";
  const size_t from = h->app().audio().log().size();
  enter();
  const std::vector<std::string> actions = audioActionsSince(*h, from);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "stopAll"), actions.end());
  EXPECT_FALSE(fields().contains("selectCat"));

  // Home is built afresh and starts its music again.
  const size_t leaving = h->app().audio().log().size();
  ASSERT_TRUE(h->press("levelSelPageExit"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
  const auto& log = h->app().audio().log();
  bool music = false;
  for (size_t i = leaving; i < log.size(); ++i) music = music || (log[i].action == "play" && log[i].file == "sounds/song1.mp3");
  EXPECT_TRUE(music);
}

// Sad, sick and sad-walking cats are refused: shadowed, sad, marked, and their taps ignored;
// the first other cat is chosen at once. Hungry and dirty cats may play.
TEST_F(LevelSelection, RefusesSadAndSickCatsAndChoosesTheFirstOther) {
  heartMood["cat1"] = nullptr;
  sickMood["cat2"] = nullptr;
  sprites::cat.at("cat3")->setSequence("WalkSad");  // a room left it in a sad walk
  foodMood["cat4"] = nullptr;
  dirtyMood["cat4"] = nullptr;
  sprites::cat.at("cat5")->setSequence("Sleep");
  enter();

  for (const char* id : {"cat1", "cat2", "cat3"}) EXPECT_EQ(sprites::cat.at(id)->sequence(), "SitSad") << id;
  size_t marks = 0;
  for (engine::DisplayObject* o : h->findAll("moodMark"))
    marks += o->parent() == &static_cast<engine::ScrollView*>(h->find("catBarScroll"))->content();
  EXPECT_EQ(marks, 3u) << "in the bar";
  EXPECT_EQ(framePlace().x, slot(4).x) << "the hungry, dirty cat4 is chosen";
  ASSERT_EQ(cardCats().size(), 1u) << "one cat on the one open card";
  EXPECT_EQ(sprites::index(*cardCats()[0]), 4);

  for (int k : {1, 2, 3}) {
    tap(slot(k));
    EXPECT_EQ(framePlace().x, slot(4).x) << "cat" << k << " was taken";
  }
  tap(slot(5));
  EXPECT_EQ(framePlace().x, slot(5).x);
  ASSERT_EQ(cardCats().size(), 1u);
  EXPECT_EQ(sprites::index(*cardCats()[0]), 5);
  EXPECT_EQ(cardCats()[0]->sequence(), "Sleep") << "the pose cat5 had in the room";
  EXPECT_FALSE(cardCats()[0]->isPlaying());
  for (const auto& [id, cat] : sprites::cat) EXPECT_FALSE(cat->isPlaying()) << id << ": the bar shows still cats";

  tap(card(1));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "gamePlay");
  ASSERT_EQ(runs.started.size(), 1u);
  EXPECT_EQ(runs.started[0].cat, "cat5");
}

TEST_F(LevelSelection, WithEveryCatSadOrSickNoCardCanBePlayed) {
  for (size_t k = 1; k <= prop::catCount; ++k) (k % 2 ? heartMood : sickMood)[std::string(prop::catId(k))] = nullptr;
  enter();
  EXPECT_EQ(h->find("selectionFrame"), nullptr);
  EXPECT_TRUE(cardCats().empty());
  tap(card(1));
  EXPECT_EQ(message(), levelSelection::noCatText);
  h->wait(settleMs);
  EXPECT_TRUE(runs.started.empty());
  EXPECT_EQ(h->scene(), "levelSelection");
}

TEST_F(LevelSelection, ALockedCardSaysSoWithOrWithoutACat) {
  for (bool withCat : {true, false}) {
    SCOPED_TRACE(withCat ? "a cat chosen" : "no cat to choose");
    if (!withCat)
      for (size_t k = 1; k <= prop::catCount; ++k) sickMood[std::string(prop::catId(k))] = nullptr;
    enter();
    tap(card(2));
    EXPECT_EQ(message(), levelSelection::lockedText);
    h->wait(1000 + levelSelection::messageFadeMs + 100);
    EXPECT_EQ(message(), "") << "the message has faded";
    EXPECT_TRUE(runs.started.empty());
    ASSERT_TRUE(h->press("levelSelPageExit"));
    h->wait(settleMs);
    EXPECT_EQ(h->scene(), "home");
  }
}

TEST_F(LevelSelection, CardsShowLocksAndCheckMarksAsSaved) {
  prop::save_complete_level["level01"] = true;
  prop::save_complete_level["level03"] = true;  // completed, though level 4 stays shut
  prop::level_data["unlock"]["level02"] = true;
  prop::level_data["unlock"]["level03"] = true;
  prop::level_data["unlock"].erase("level04");  // absent: open, but nobody stands on it
  enter();
  std::vector<std::string> ids;
  for (std::string_view level : prop::levelTbl) ids.push_back(h->findAll(std::string(level)).at(0)->id);
  const std::vector<std::string> expected = {"unlock", "unlock", "unlock", "unlock", "lock", "lock",
                                             "lock",   "lock",   "lock",   "lock",   "lock"};
  EXPECT_EQ(ids, expected);
  const size_t locks = imagesOf(folder + "level_lock.png"), checks = imagesOf(folder + "check_mark.png");
  EXPECT_EQ(locks, 7u);
  EXPECT_EQ(checks, 2u);
  EXPECT_EQ(cardCats().size(), 3u) << "levels 1 to 3; level 4's flag is absent";

  tap(card(4));  // open all the same
  h->wait(settleMs);
  ASSERT_EQ(runs.started.size(), 1u);
  EXPECT_EQ(runs.started[0].level, 4);
}

// Cats without a shared sprite are skipped over; the bar goes on with the next ones in
// their own slots.
TEST_F(LevelSelection, CatsWithoutASpriteAreSkippedNotTheRestOfTheBar) {
  sprites::cat.erase("cat1");
  sprites::cat.at("cat2") = nullptr;
  enter();
  EXPECT_EQ(slotsOf("cat1"), 0u);
  EXPECT_EQ(slotsOf("cat2"), 0u);
  EXPECT_EQ(slotsOf("cat20"), 1u);
  EXPECT_EQ(framePlace().x, slot(3).x) << "cat3 is chosen, in its own slot";
  tap(slot(7));
  EXPECT_EQ(framePlace().x, slot(7).x);
  ASSERT_EQ(cardCats().size(), 1u);
  EXPECT_EQ(sprites::index(*cardCats()[0]), 7);
}

// The strip and the bar scroll sideways far enough for the last card and the last cat.
TEST_F(LevelSelection, TheLastCardAndTheLastCatCanBeReached) {
  enter();
  const double barY = slot(1).y, cardY = card(1).y;
  for (int i = 0; i < 3; ++i) h->drag(W_ - 20, barY, 20, barY, 300);
  h->wait(1000);
  engine::DisplayObject* last = h->findAll("cat20").at(0);
  const engine::Point at = centreOf(*last);
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, W_);
  tap(at);
  EXPECT_NEAR(framePlace().x, at.x, 1e-6) << "cat20 chosen";

  for (int i = 0; i < 4; ++i) h->drag(W_ - 20, cardY, 20, cardY, 300);
  h->wait(1000);
  const engine::Point eleventh = centreOf(*h->findAll("level11").at(0));
  ASSERT_LT(eleventh.x, W_);
  tap(eleventh);
  EXPECT_EQ(message(), levelSelection::lockedText);
}

// One tap of a card makes one run, after 500 ms under one splash.
TEST_F(LevelSelection, ATapStartsOneRunOfThatLevelWithThatCat) {
  enter();
  tap(slot(6));
  tap(card(1));
  engine::Group* splash = splashGroup.get();
  ASSERT_NE(splash, nullptr);
  h->wait(200);
  tap(card(1));
  EXPECT_EQ(splashGroup, splash) << "a second splash was drawn";
  EXPECT_EQ(h->scene(), "levelSelection") << "left before 500 ms";
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "gamePlay");
  ASSERT_EQ(runs.started.size(), 1u);
  EXPECT_EQ(runs.started[0].level, 1);
  EXPECT_EQ(runs.started[0].cat, "cat6");
  EXPECT_EQ(fields()["selectCat"], "cat6");
  EXPECT_EQ(splashGroup, nullptr) << "the run's landing removed the splash";
}

// Leaving the level selection during those 500 ms calls the run off.
TEST_F(LevelSelection, LeavingDuringTheDelayCallsTheRunOff) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the back key" : "the exit button");
    enter();
    tap(card(1));
    ASSERT_NE(splashGroup, nullptr);
    if (byKey) h->key("back");
    else ASSERT_TRUE(h->press("levelSelPageExit"));
    h->wait(1500);
    EXPECT_EQ(h->scene(), "home");
    EXPECT_TRUE(runs.started.empty()) << "a run started from a hidden scene";
    EXPECT_EQ(splashGroup, nullptr);
  }
}

// The way round: a finish opens the next level, whose card can be played at once; the
// results lead back here and home, and every shared cat ends up parked hidden.
TEST_F(LevelSelection, AFinishOpensTheNextLevel) {
  enter();
  runs.screen = "Welldone";
  runs.distance = 2990;
  tap(card(1));
  h->wait(settleMs + 1000);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(h->textOf("resultPercent"), "100%");
  ASSERT_TRUE(h->press("Back"));
  h->wait(settleMs);
  ASSERT_EQ(h->scene(), "levelSelection");
  EXPECT_EQ(h->findAll("level02").at(0)->id, "unlock");
  EXPECT_EQ(cardCats().size(), 2u);

  runs.screen = "GameOver";
  runs.distance = 1530;
  tap(card(2));
  h->wait(settleMs + 1000);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(h->textOf("resultPercent"), "51%");
  ASSERT_TRUE(h->press("gameover_home"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");

  EXPECT_EQ(prop::purchase["totalCredit"], 15);
  EXPECT_EQ(prop::save_complete_level["level01"], true);
  EXPECT_EQ(prop::save_complete_level["level02"], false);
  EXPECT_EQ(prop::level_data["unlock"]["level03"], false);
  EXPECT_EQ(prop::game_data["distances_perc"][1], 51);
  ASSERT_EQ(runs.started.size(), 2u);
  EXPECT_EQ(runs.started[1].level, 2);
  expectNoCatInACorner();
}

// The screen as a player sees it: open, locked and completed cards, the cat bar with its
// refused cats, and both messages, all drawn from the generated art.
TEST_F(LevelSelection, LooksAsDrawn) {
  prop::save_complete_level["level01"] = true;
  prop::level_data["unlock"]["level02"] = true;
  heartMood["cat2"] = nullptr;
  sickMood["cat5"] = nullptr;
  sprites::cat.at("cat7")->setSequence("WalkSad");
  enter();
  shootScreen(*h, "levelSelection");
  tap(card(3));
  h->wait(300);
  ASSERT_EQ(message(), levelSelection::lockedText);
  shootScreen(*h, "levelSelection_locked");
  ASSERT_TRUE(h->press("levelSelPageExit"));
  h->wait(settleMs);

  for (size_t k = 1; k <= prop::catCount; ++k) (k % 2 ? heartMood : sickMood)[std::string(prop::catId(k))] = nullptr;
  enter();
  tap(card(1));
  h->wait(300);
  ASSERT_EQ(message(), levelSelection::noCatText);
  shootScreen(*h, "levelSelection_refused");
}

// What runs gain lasts: after the game is closed and started again, home shows the credits,
// the cards show the finished and opened levels, and the best shares stand until beaten.
TEST(LevelSelectionAcrossLaunches, CreditsBestsAndUnlocksAreKept) {
  SaveFolder saves;
  auto play = [](et::Harness& h, Runs& runs, int card, const std::string& screen, double distance) {
    ASSERT_TRUE(h.press("Game"));
    h.wait(settleMs);
    runs.screen = screen, runs.distance = distance;
    const double w = (H_ - levelSelection::barHeight) * levelSelection::cardAspect;
    h.tap(w / 2 + w * (card - 1), (H_ - levelSelection::barHeight) / 2);
    h.wait(settleMs + 1000);
    ASSERT_EQ(h.overlay(), "gameover");
    ASSERT_TRUE(h.press("gameover_home"));
    h.wait(settleMs);
  };
  {
    auto h = atHome(options("Android", saves.path.string()));
    Runs runs;
    runs.install(h->app().scenes());
    play(*h, runs, 1, "Welldone", 2990);  // 10 credits, level 2 opens
    play(*h, runs, 2, "GameOver", 1530);  // 51 %, 5 credits
    EXPECT_EQ(h->textOf("totalCredit"), "15");
  }
  auto h = atHome(options("Android", saves.path.string()));
  Runs runs;
  runs.install(h->app().scenes());
  EXPECT_EQ(h->textOf("totalCredit"), "15");
  EXPECT_EQ(prop::game_data["distances_perc"][0], 100);
  EXPECT_EQ(prop::game_data["distances_perc"][1], 51);
  ASSERT_TRUE(h->press("Game"));
  h->wait(settleMs);
  EXPECT_EQ(h->findAll("level02").at(0)->id, "unlock");
  EXPECT_EQ(h->findAll("level03").at(0)->id, "lock");
  ASSERT_TRUE(h->press("levelSelPageExit"));
  h->wait(settleMs);

  play(*h, runs, 2, "GameOver", 700);  // 24 %: 2 credits, the best stays
  EXPECT_EQ(h->textOf("totalCredit"), "17");
  const json game = h->savedTable("game_data.json").value_or(json());
  EXPECT_EQ(game["distances_perc"][1], 51);
  EXPECT_EQ(game["distances"][1], 1530);
  EXPECT_EQ(h->savedTable("save_complete_level.json").value_or(json())["level01"], true);
}

}  // namespace
