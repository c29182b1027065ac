// What outlives a frame or a scene: listeners a scene puts on the shared cat sprites, the
// references modules keep to display objects, and each module's state across launches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "kit/slideView.h"
#include "kit/sprites.h"
#include "kit/warning_panel.h"
#include "menus/adUnit.h"
#include "state/globalData.h"
#include "state/globals.h"
#include "state/hooks.h"

namespace {

using namespace gametest;

// A room that borrows a shared cat sprite and listens for its sequence's end, as the rooms
// cue each cat's next action. It leaves the sprite's listener to the scene to remove.
class Borrower : public engine::Scene {
 public:
  explicit Borrower(int& ended) : engine::Scene(engine::SceneLife::perVisit), ended_(ended) {}
  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase != engine::ScenePhase::Will) return;
    engine::Sprite& cat = *sprites::cat.at("cat3");
    onSprite(cat, [this](const engine::SpriteEvent& e) {
      if (e.phase == engine::SpritePhase::Ended) ++ended_;
    });
  }

 private:
  int& ended_;
};

void playToTheEnd(et::Harness& h, engine::Sprite& cat) {
  cat.setSequence("Eat");  // 500 ms, twice
  cat.play();
  h.wait(1500);
}

TEST(Lifetimes, AListenerOnALentSpriteEndsWithTheScene) {
  auto h = atHome();
  int ended = 0;
  h->app().scenes().registerScene("borrower", [&ended] { return std::make_unique<Borrower>(ended); });
  engine::Sprite& cat = *sprites::cat.at("cat3");

  goTo(*h, "borrower");
  playToTheEnd(*h, cat);
  EXPECT_EQ(ended, 1) << "the scene hears the sprite while it is on the screen";

  goTo(*h, "home");
  ASSERT_EQ(h->app().scenes().find("borrower"), nullptr);
  playToTheEnd(*h, cat);
  EXPECT_EQ(ended, 1) << "a scene that has gone hears nothing";
}

TEST(Lifetimes, KeptReferencesAreEmptyOnceTheirObjectsAreRemoved) {
  auto h = atHome();
  EXPECT_FALSE(splashGroup) << "home removed the splash";

  // A message drawn into a group that its screen removes.
  engine::Group* group = engine::newGroup(h->app().stage());
  warning_panel::createPanel(*group, "No Network Connection");
  ASSERT_TRUE(warning_panel::panel && warning_panel::textGroup && warning_panel::button1);
  group->removeSelf();
  EXPECT_FALSE(warning_panel::panel);
  EXPECT_FALSE(warning_panel::textGroup);
  EXPECT_FALSE(warning_panel::button1);
  EXPECT_FALSE(warning_panel::panelGroup);
  warning_panel::timer_panel(100, warning_panel::newGroup());  // names nothing gone
  h->wait(1500);

  // A mood mark drawn by a room: the mood stays, the mark goes with the room's view.
  engine::Group* room = engine::newGroup(h->app().stage());
  heartMood["cat4"] = engine::newCircle(*room, 10, 10, 5);
  room->removeSelf();
  ASSERT_EQ(heartMood.count("cat4"), 1u);
  EXPECT_FALSE(heartMood.at("cat4"));
}

TEST(Lifetimes, ASecondLaunchFindsEveryModuleFresh) {
  {
    auto h = atHome(advertOptions());
    // Leave something in every module's state, as a session would.
    warning_panel::createPanel(warning_panel::newGroup(), "Tobrel taking your public profile.",
                               "enforceFbLogin");
    showModal(*h, "info");
    ASSERT_TRUE(slideView::dots);
    isPopUp = true;
    heartMood["cat1"] = nullptr;
    sickMood["cat2"] = nullptr;
    main_::pressCount = 1;
    adUnit::adShown = true;
    globalData::startCareTimer("cat1", globalData::CareFlag::sadCatTimer);
    sessionURL = "https://example.org/session";
  }
  auto h = launched();
  EXPECT_FALSE(warning_panel::panelGroup);
  EXPECT_FALSE(warning_panel::panel);
  EXPECT_EQ(warning_panel::nextScene, "") << "the earlier launch's next step is forgotten";
  EXPECT_FALSE(slideView::dots);
  EXPECT_FALSE(isPopUp);
  EXPECT_TRUE(heartMood.empty());
  EXPECT_TRUE(sickMood.empty());
  EXPECT_EQ(main_::pressCount, 0);
  EXPECT_FALSE(adUnit::adShown);
  EXPECT_EQ(adUnit::bannerAdId, "") << "this launch's settings have no advert ids";
  EXPECT_TRUE(globalData::timerTbl.empty());
  EXPECT_EQ(sessionURL, "");
  EXPECT_TRUE(sprites::cat.empty()) << "the cat sprites come with this launch's deferred start-up";
  EXPECT_FALSE(catGlobalGroup);
  ASSERT_TRUE(splashGroup) << "this launch's own splash";
  EXPECT_EQ(splashGroup->stage(), &h->app().stage());
  ASSERT_TRUE(loading_img);
  EXPECT_EQ(loading_img->stage(), &h->app().stage());
}

}  // namespace

namespace {

TEST(Lifetimes, AHookAnswersWhileItsBindingLasts) {
  Hook<int> hook;
  std::vector<std::string> heard;
  {
    HookBinding first = hook.bind([&](int n) { heard.push_back("first " + std::to_string(n)); });
    hook(1);
    HookBinding second = hook.bind([&](int n) { heard.push_back("second " + std::to_string(n)); });
    first.release();  // the newer page holds the hook now
    hook(2);
    HookBinding moved = std::move(second);
    second.release();
    hook(3);
  }
  hook(4);  // every page has gone
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 2", "second 3"}));
  EXPECT_FALSE(hook.isSet());
}

TEST(Lifetimes, AHeldLevelModuleIsEmptyOnceItIsFreed) {
  LevelRef kept;
  {
    auto h = launched();
    kept = levels::load("level01");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.get(), levels::load("level01")) << "the module stays loaded";
    gametest::useFixtureLevel("level01", {{1, true, 2, true}});
    EXPECT_FALSE(kept) << "registering the id again forgets the module made from it";
    kept = levels::load("level01");
    ASSERT_TRUE(kept);
  }
  auto h = launched();
  EXPECT_FALSE(kept) << "a new launch frees the modules of the one before";
}

}  // namespace
