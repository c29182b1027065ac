/*
 * Drives the app's advert service in engine time and compares what it reports with exact event
 * lists. The fixture owns one App whose settings fix the load delay and the video length, and its
 * listener turns events into "phase:type" strings in one shared vector. Tests start the service,
 * load a kind, show it and then step or advance the app, because init, load and show are answered
 * in a frame and not inside the call. Strips, covers and close buttons are looked up among the
 * live display objects.
 */
#include "engine/services/Ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/widget/Widgets.h"

using namespace engine;

namespace {

constexpr double kLoadMs = 300;
constexpr double kVideoMs = 3000;

// The delays sit under "ads" in the settings, the same group that "ads.fail" is later written to,
// and they are in place before the App is built.
AppConfig adsConfig() {
  AppConfig c;
  c.settings.set("ads", {{"loadMs", kLoadMs}, {"videoMs", kVideoMs}});
  return c;
}

class AdsServiceTest : public ::testing::Test {
 protected:
  AdsServiceTest() { log::setQuiet(true); }

  Ads& ads() { return app.ads(); }
  // Starts the service and lets its "init" arrive.
  void start(const std::string& appId = "app-1") {
    // An init event carries an empty type, so it is recorded as "init:" with nothing after the
    // colon.
    ads().init(appId, false, [this](const AdEvent& e) { events.push_back(e.phase + ":" + e.type); });
    app.step();
  }
  void loadNow(const std::string& kind) {
    ads().load(kind, "unit-" + kind);
    app.advance(kLoadMs);
  }
  // Skips buttons that exist but cannot be seen, so null means that no visible button has this id.
  Button* button(const std::string& id) {
    for (Button* b : liveButtons())
      if (b->buttonId() == id && b->effectivelyVisible()) return b;
    return nullptr;
  }
  // Searches only direct children of the system layer, and the alive check passes over an object
  // that has been removed but is still listed.
  DisplayObject* systemChild(const std::string& name) {
    for (auto& c : app.systemLayer().children())
      if (c->name == name && c->alive()) return c.get();
    return nullptr;
  }

  App app{adsConfig()};
  std::vector<std::string> events;
};

TEST_F(AdsServiceTest, InitAnswersFromTheNextFrame) {
  ads().init("app-1", true, [this](const AdEvent& e) { events.push_back(e.phase); });
  EXPECT_TRUE(events.empty()) << "no listener runs inside init";
  app.step();
  EXPECT_EQ(events, std::vector<std::string>{"init"});
  EXPECT_TRUE(ads().initialised());
  EXPECT_TRUE(ads().testMode());
}

TEST_F(AdsServiceTest, WithoutAnApplicationIdNothingLoads) {
  // An empty id makes init itself fail, giving "failed:" with no type, and the later load then
  // fails under its own kind.
  start("");
  EXPECT_FALSE(ads().initialised());
  loadNow("banner");
  EXPECT_EQ(events, (std::vector<std::string>{"failed:", "failed:banner"}));
  EXPECT_FALSE(ads().isLoaded("banner"));
}

TEST_F(AdsServiceTest, LoadCompletesAfterItsDelayOnce) {
  start();
  ads().load("rewardedVideo", "unit-v");
  ads().load("rewardedVideo", "unit-v");  // on its way already
  // 300 - 40 = 260 ms leaves the advert unloaded, and the next 40 ms reach the full delay.
  app.advance(kLoadMs - 40);
  EXPECT_FALSE(ads().isLoaded("rewardedVideo"));
  app.advance(40);
  EXPECT_TRUE(ads().isLoaded("rewardedVideo"));
  ads().load("rewardedVideo", "unit-v");  // loaded already
  // Another whole delay passes, so a second "loaded" event from either repeated call would appear
  // in the list.
  app.advance(kLoadMs);
  EXPECT_EQ(events, (std::vector<std::string>{"init:", "loaded:rewardedVideo"}));
}

TEST_F(AdsServiceTest, BadLoadsFail) {
  struct Case {
    const char* kind;
    const char* unit;
  };
  // The first case has a kind that the service refuses despite a unit, the second a valid kind
  // with an empty unit.
  for (const Case& c : {Case{"interstitial", "unit"}, Case{"banner", ""}}) {
    SCOPED_TRACE(c.kind);
    // Both cases share one App and one vector, and start() runs again for each, so every case has
    // its own "init:".
    events.clear();
    start();
    ads().load(c.kind, c.unit);
    app.advance(kLoadMs);
    EXPECT_EQ(events, (std::vector<std::string>{"init:", std::string("failed:") + c.kind}));
    EXPECT_FALSE(ads().isLoaded(c.kind));
  }
}

TEST_F(AdsServiceTest, BannerIsACentredStripAtTheBottomThatStaysLoaded) {
  start();
  loadNow("banner");
  ads().show("banner");
  ads().show("banner");  // already showing: one strip
  app.step();
  EXPECT_EQ(events.back(), "displayed:banner");
  Button* strip = button(Ads::kBannerId);
  ASSERT_NE(strip, nullptr);
  const Box b = strip->contentBounds();
  EXPECT_NEAR(b.x + b.w / 2, app.content().width / 2, 1e-9);
  EXPECT_NEAR(b.w, Ads::kBannerWidth, 1e-9);
  EXPECT_NEAR(b.yMax(), app.content().height, 1e-9);
  EXPECT_NEAR(b.h, Ads::kBannerHeight, 1e-9);
  // One live button in total shows that the second show() added no strip.
  EXPECT_EQ(liveButtons().size(), 1u);

  // The click is reported during the release itself, so no step is needed before reading it.
  strip->simulateRelease();
  EXPECT_EQ(events.back(), "clicked:banner");

  ads().hide("banner");
  app.step();
  EXPECT_FALSE(ads().isShowing("banner"));
  EXPECT_EQ(button(Ads::kBannerId), nullptr);
  EXPECT_TRUE(ads().isLoaded("banner")) << "a hidden banner can be shown again";
  ads().show("banner");
  EXPECT_TRUE(ads().isShowing("banner"));
}

TEST_F(AdsServiceTest, VideoWatchedToItsEndRewardsThenCloses) {
  start();
  loadNow("rewardedVideo");
  ads().show("rewardedVideo");
  // The loaded flag drops inside show(), before any frame has run.
  EXPECT_FALSE(ads().isLoaded("rewardedVideo")) << "a video plays once";
  app.step();
  EXPECT_EQ(events.back(), "displayed:rewardedVideo");
  DisplayObject* cover = systemChild(Ads::kVideoId);
  ASSERT_NE(cover, nullptr);
  const Box b = cover->contentBounds();
  EXPECT_NEAR(b.w, app.content().width, 1e-9);
  EXPECT_NEAR(b.h, app.content().height, 1e-9);
  // One frame has already gone from the 3000 ms, so the seconds are rounded up to read 3.
  EXPECT_EQ(ads().secondsLeft(), 3);

  // Advancing 1900 ms leaves a little under 1100 ms, which rounds up to 2.
  app.advance(kVideoMs - 1100);
  EXPECT_EQ(ads().secondsLeft(), 2);
  EXPECT_EQ(events.back(), "displayed:rewardedVideo");
  app.advance(1100);
  // The reward has to come before the close, and both exactly once.
  EXPECT_EQ(events, (std::vector<std::string>{"init:", "loaded:rewardedVideo", "displayed:rewardedVideo",
                                              "reward:rewardedVideo", "closed:rewardedVideo"}));
  EXPECT_FALSE(ads().isShowing("rewardedVideo"));
  EXPECT_EQ(systemChild(Ads::kVideoId), nullptr);
  EXPECT_EQ(button(Ads::kCloseId), nullptr);
}

TEST_F(AdsServiceTest, VideoClosedEarlyPaysNothing) {
  start();
  loadNow("rewardedVideo");
  ads().show("rewardedVideo");
  app.advance(1000);
  Button* close = button(Ads::kCloseId);
  ASSERT_NE(close, nullptr);
  close->simulateRelease();
  // Running on for a whole video length would bring out a reward still pending after the close.
  app.advance(kVideoMs);
  EXPECT_EQ(events, (std::vector<std::string>{"init:", "loaded:rewardedVideo", "displayed:rewardedVideo",
                                              "closed:rewardedVideo"}));
  EXPECT_FALSE(ads().isShowing("rewardedVideo"));
}

TEST_F(AdsServiceTest, VideoCoverTakesTheTouchesOfTheScreenBelow) {
  int touched = 0;
  Rectangle* below = newRect(app.stage(), 100, 100, 200, 200);
  // The comma expression counts the touch and returns true to claim it.
  below->addTouchListener([&](const TouchEvent&) { return ++touched, true; });
  start();
  loadNow("rewardedVideo");
  ads().show("rewardedVideo");
  app.input().queueTouch(TouchPhase::Began, 100, 100);
  app.step();
  EXPECT_EQ(touched, 0);
}

TEST_F(AdsServiceTest, FailSettingFailsLoadsAndShows) {
  start();
  loadNow("rewardedVideo");
  ASSERT_TRUE(ads().isLoaded("rewardedVideo"));
  // Set only after a successful load, so it is the show that fails here.
  app.settings().set("ads.fail", true);

  ads().show("rewardedVideo");
  app.step();
  EXPECT_EQ(events.back(), "failed:rewardedVideo");
  EXPECT_FALSE(ads().isShowing("rewardedVideo"));
  EXPECT_FALSE(ads().isLoaded("rewardedVideo")) << "an advert that failed to show is spent";

  loadNow("banner");
  EXPECT_EQ(events.back(), "failed:banner");
  EXPECT_FALSE(ads().isLoaded("banner"));

  app.settings().set("ads.fail", false);
  loadNow("banner");
  EXPECT_EQ(events.back(), "loaded:banner") << "a failed load may be asked again";
}

TEST_F(AdsServiceTest, ShowingWhatIsNotLoadedFails) {
  start();
  // The refusal is visible at once in isShowing(), while the "failed" event waits for the next
  // frame.
  ads().show("banner");
  EXPECT_FALSE(ads().isShowing("banner"));
  app.step();
  EXPECT_EQ(events.back(), "failed:banner");
}

}  // namespace
