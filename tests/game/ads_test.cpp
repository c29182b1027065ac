// Adverts as a player meets them: the adverts overlay with its banner, rewarded videos
// watched, closed early or failing, and the sound around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/prop.h"
#include "gameHarness.h"
#include "engine/native/Native.h"
#include "menus/adUnit.h"

namespace {

namespace et = engine::testing;
using gametest::audioActionsSince;
using gametest::bannerShows;
using gametest::settleMs;
using gametest::videoMs;
using gametest::videoShows;

// Reads the purchase table held in memory, while savedCredits() of the fixture reads the saved
// file; a reward counts as paid only when both agree.
int credits() { return prop::purchase["totalCredit"]; }
int diffCredit() { return prop::saveTempTbl["diffCredit"]; }

// Each test launches its own app through start(), which must come first because h is null until
// then. Tests that loop over cases call start() again in each pass, so no case inherits credits,
// adverts or sound from the one before.
class AdsOverlayTest : public ::testing::Test {
 protected:
  // A fresh launch; the last one goes first, as only one app runs at a time.
  void start(et::HarnessOptions o = gametest::advertOptions()) {
    // The assignment below alone would build the new app before destroying the old one, because
    // its right side is evaluated first. The reset keeps the two from overlapping.
    h.reset();
    h = gametest::atHome(std::move(o));
  }

  // A failed ASSERT here returns from this helper only; the calling test records the failure and
  // carries on.
  void open(const std::string& buttonId, const std::string& overlay) {
    ASSERT_TRUE(h->press(buttonId));
    h->wait(settleMs);
    ASSERT_EQ(h->overlay(), overlay);
  }

  // A position in the audio log, taken before an action so that audioActionsSince() returns just
  // what the action caused.
  size_t audioLogged() const { return h->app().audio().log().size(); }
  int savedCredits() const { return h->savedTable("User_Properties.json")->at("totalCredit"); }
  int savedDiffCredit() const { return h->savedTable("SaveTempTbl.json")->at("diffCredit"); }

  std::unique_ptr<et::Harness> h;
};

TEST_F(AdsOverlayTest, VideoWatchedToItsEndPaysAHundred) {
  start();
  open("Ads", "adsPage");
  EXPECT_TRUE(bannerShows(*h)) << "the overlay shows the banner loaded at start";

  ASSERT_TRUE(h->press("Video"));
  EXPECT_FALSE(bannerShows(*h)) << "the banner goes while the video plays";
  EXPECT_TRUE(videoShows(*h));
  EXPECT_EQ(credits(), 0);

  // The extra 100 ms carries the clock past the end of the video. Credits were still 0 after the
  // press, so this wait is where the reward has to arrive.
  h->wait(videoMs + 100);
  EXPECT_FALSE(videoShows(*h));
  EXPECT_EQ(credits(), 100);
  EXPECT_EQ(savedCredits(), 100);
  EXPECT_EQ(diffCredit(), 100);
  EXPECT_EQ(savedDiffCredit(), 100);
  EXPECT_EQ(h->textOf("totalCredit"), "100") << "the credit plate of home is refreshed at once";
  EXPECT_TRUE(bannerShows(*h)) << "the banner comes back after the video";

  h->wait(gametest::adLoadMs + 100);
  ASSERT_TRUE(h->press("Video"));  // the next video was fetched: it plays at once
  EXPECT_TRUE(videoShows(*h));
}

TEST_F(AdsOverlayTest, VideoClosedEarlyPaysNothing) {
  start();
  open("Ads", "adsPage");
  ASSERT_TRUE(h->press("Video"));
  h->wait(1000);
  ASSERT_TRUE(h->press(engine::Ads::kCloseId));
  // Together with the second already watched, this goes beyond the moment the video would have
  // ended, so a reward left on a timer would show up below.
  h->wait(videoMs);
  EXPECT_FALSE(videoShows(*h));
  EXPECT_EQ(credits(), 0);
  EXPECT_EQ(savedCredits(), 0);
  EXPECT_EQ(diffCredit(), 0);
  EXPECT_TRUE(bannerShows(*h));
}

// The back key while a video plays closes the video, as its close button does, and acts
// on nothing beneath it: the adverts overlay stays and no exit alert opens.
TEST_F(AdsOverlayTest, BackDuringTheVideoClosesOnlyTheVideo) {
  start();
  open("Ads", "adsPage");
  ASSERT_TRUE(h->press("Video"));
  h->wait(1000);
  h->key("back");
  EXPECT_FALSE(videoShows(*h));
  EXPECT_EQ(h->overlay(), "adsPage");
  EXPECT_TRUE(h->app().native().openAlerts().empty());
  h->wait(videoMs);
  EXPECT_EQ(credits(), 0) << "a video closed early pays nothing";

  h->key("back");  // the next press is the overlay's again
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "");
}

TEST_F(AdsOverlayTest, FailingAdvertsPayNothingAndShowNothing) {
  struct Case {
    const char* name;
    bool failFromStart;  // every load fails; otherwise the loaded video fails to play
  };
  for (const Case& c : {Case{"loads fail", true}, Case{"the video fails to play", false}}) {
    SCOPED_TRACE(c.name);
    et::HarnessOptions o = gametest::advertOptions();
    // Set before launch, this makes the banner's load fail as well, which is why the expected
    // banner is the opposite of failFromStart.
    if (c.failFromStart) o.settings.set("ads.fail", true);
    start(std::move(o));
    open("Ads", "adsPage");
    EXPECT_EQ(bannerShows(*h), !c.failFromStart);
    // For the second case this comes after the launch, when the adverts are already loaded, so the
    // failure falls on playing the video. In the first case it changes nothing.
    h->app().settings().set("ads.fail", true);

    ASSERT_TRUE(h->press("Video"));
    h->wait(videoMs + 100);
    EXPECT_FALSE(videoShows(*h));
    EXPECT_EQ(credits(), 0);
    EXPECT_EQ(diffCredit(), 0);
    EXPECT_EQ(h->overlay(), "adsPage") << "the page stays usable";
  }
}

TEST_F(AdsOverlayTest, OverlayOpenedBeforeTheBannerLoadsShowsItOnTheNextVisit) {
  et::HarnessOptions o = gametest::advertOptions();
  // The load outlasts the boot time by 1000 ms, so the first visit finds no banner. The 1500 ms
  // wait after Exit covers what is left of it before the second visit.
  o.settings.set("ads.loadMs", gametest::bootMs + 1000);
  start(std::move(o));
  open("Ads", "adsPage");
  EXPECT_FALSE(bannerShows(*h));
  ASSERT_TRUE(h->press("Exit"));
  h->wait(1500);
  open("Ads", "adsPage");
  EXPECT_TRUE(bannerShows(*h));
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  EXPECT_FALSE(bannerShows(*h));
  EXPECT_FALSE(adUnit::adShown);
}

// After a video watched from the store, the banner stays on home until the adverts overlay
// is opened and closed, or "Video" is tapped again.
TEST_F(AdsOverlayTest, BannerAfterAStoreVideoStaysUntilExitOrVideo) {
  struct Way {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get the harness as an
    // argument. They end on the last press or key; the loop does the settling wait for all of
    // them.
    void (*hideIt)(et::Harness&);
  };
  const Way ways[] = {
      {"adverts overlay closed",
       [](et::Harness& h) {
         ASSERT_TRUE(h.press("Ads"));
         h.wait(settleMs);
         ASSERT_TRUE(h.press("Exit"));
       }},
      {"back key over the adverts overlay",
       [](et::Harness& h) {
         ASSERT_TRUE(h.press("Ads"));
         h.wait(settleMs);
         h.key("back");
       }},
      {"Video again",
       [](et::Harness& h) {
         // Here the start of another video takes the banner away, with no adverts overlay
         // involved.
         ASSERT_TRUE(h.press("Store"));
         h.wait(settleMs);
         ASSERT_TRUE(h.press("Video"));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    start();
    open("Store", "storePage");
    ASSERT_TRUE(h->press("Video"));
    h->wait(videoMs + 100);
    ASSERT_TRUE(h->press("ExitFromStore"));
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), "home");
    EXPECT_EQ(h->textOf("totalCredit"), "100") << "the rebuilt room shows the reward";
    EXPECT_TRUE(bannerShows(*h));

    way.hideIt(*h);
    h->wait(settleMs);
    EXPECT_FALSE(bannerShows(*h));
  }
}

// The sound paused for a video comes back when the video goes, in either room; with sound
// switched off nothing starts.
TEST_F(AdsOverlayTest, SoundPausedForAVideoResumesInEitherRoom) {
  struct Case {
    const char* room;
    bool soundOn;
    bool watchToEnd;
  };
  const Case cases[] = {
      {"home", true, true},
      {"home", true, false},
      {"bathroomScene", true, true},
      {"bathroomScene", true, false},
      {"bathroomScene", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.soundOn ? " sound on" : " sound off") +
                 (c.watchToEnd ? " watched" : " closed early"));
    start();
    // Set on the live table after launch but before any change of room, so the bathroom is entered
    // with this case's value.
    prop::game_data["soundOn"] = c.soundOn;
    if (std::string(c.room) != "home") {
      ASSERT_TRUE(h->press("Bathroom"));
      h->wait(settleMs);
      ASSERT_EQ(h->scene(), c.room);
    }
    open("Ads", "adsPage");
    // Taken once the page is open, so sounds from changing rooms or opening the overlay are not
    // counted.
    const size_t from = audioLogged();
    ASSERT_TRUE(h->press("Video"));
    std::vector<std::string> during = audioActionsSince(*h, from);
    // Stops the test before front() is called on an empty vector.
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.front(), "pause");

    if (c.watchToEnd) {
      h->wait(videoMs + 100);
    } else {
      ASSERT_TRUE(h->press(engine::Ads::kCloseId));
    }
    h->wait(settleMs);
    const std::vector<std::string> actions = audioActionsSince(*h, from);
    // Exactly one resume is wanted with sound on: a second would mean that two paths both
    // restarted it. With sound off the pause is still logged, but no resume may follow.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "resume"), c.soundOn ? 1 : 0);
    if (c.soundOn) {
      EXPECT_EQ(actions.back(), "resume");
    }
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "play"), 0) << "nothing starts anew";
  }
}

TEST_F(AdsOverlayTest, FailedVideoResumesTheSound) {
  start();
  open("Ads", "adsPage");
  // Changed after launch, so it is the playing that fails, not the loading. The whole log is then
  // compared: one pause, one resume and nothing else.
  h->app().settings().set("ads.fail", true);
  const size_t from = audioLogged();
  ASSERT_TRUE(h->press("Video"));
  h->wait(settleMs);
  EXPECT_EQ(audioActionsSince(*h, from), (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AdsOverlayTest, IdentifiersFollowThePlatform) {
  struct Case {
    const char* platform;
    const char* banner;
    const char* video;
    bool bannerLoads;
  };
  const Case cases[] = {
      {"Android", "test-android-banner", "test-android-video", true},
      {"iPhone OS", "test-ios-banner", "test-ios-video", true},
      {"Linux", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    et::HarnessOptions o = gametest::advertOptions();
    // The platform has to be in the options before start() takes them, as the identifiers are read
    // straight after launch.
    o.device.platform = c.platform;
    start(std::move(o));
    EXPECT_EQ(adUnit::bannerAdId, c.banner);
    EXPECT_EQ(adUnit::rewardedVideoAd, c.video);
    EXPECT_EQ(h->app().ads().isLoaded("banner"), c.bannerLoads);
  }
}

TEST_F(AdsOverlayTest, TheScreenshotsShowThePageAndThenTheVideoCoveringIt) {
  start();
  open("Ads", "adsPage");
  const auto page = gametest::screenshot(*h, "adsPage.png");
  EXPECT_TRUE(gametest::shows(*h, *page, "Video"));
  EXPECT_TRUE(gametest::shows(*h, *page, "Exit"));
  ASSERT_TRUE(h->press("Video"));
  h->wait(1000);
  const auto video = gametest::screenshot(*h, "adsVideo.png");
  EXPECT_FALSE(gametest::shows(*h, *video, "Video")) << "the page's button is under the video";
  EXPECT_FALSE(gametest::shows(*h, *video, "Exit"));
  // Two opposite corners, one pixel in from the edges: a 100 by 50 picture is sampled at 1,1 and
  // 98,48.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{video->width() - 2, video->height() - 2}}) {
    const SDL_Color c = video->at(x, y);
    // The brightest channel decides, so a strong tint fails too: 10, 10, 60 gives 60, which is not
    // below 40.
    EXPECT_LT(std::max({c.r, c.g, c.b}), 40) << "the screen is dark to its corners at " << x << "," << y;
  }
}

}  // namespace
