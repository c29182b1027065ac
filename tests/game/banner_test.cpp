// The advert banner as a phone shows it, a 320 x 50 strip centred at the bottom, and the
// controls it lies over: every part of them outside the strip still takes the finger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/Events.h"
#include "engine/native/Native.h"
#include "engine/services/Ads.h"
#include "gameHarness.h"
#include "pet/home.h"

namespace {

namespace et = engine::testing;
using gametest::settleMs;

// Launches home on several screen sizes with the banner showing, then works the controls by
// touches at real points instead of pressing them by id. Each touch point comes from the harness,
// which looks for a part of the button that can be reached, and must lie outside the banner. The
// tests then check which scene, overlay or object the touch led to.
struct Screen {
  const char* model;
  int pixelsW, pixelsH;
};
// The first two differ in model only; the iPad is 4:3, so the strip lies differently against the
// controls.
const Screen screens[] = {{"Desktop", 1136, 640}, {"iPhone", 1136, 640}, {"iPad", 2048, 1536}};

class BannerTest : public ::testing::TestWithParam<Screen> {
 protected:
  void start() {
    h.reset();
    et::HarnessOptions o = gametest::advertOptions();
    o.device.model = GetParam().model;
    o.device.pixelWidth = GetParam().pixelsW;
    o.device.pixelHeight = GetParam().pixelsH;
    h = gametest::atHome(std::move(o));
    // Shown directly through the advert service, since no overlay is opened here to bring it up;
    // the frame after it lets the banner appear before it is looked for.
    h->app().ads().show("banner");
    h->frames(1);
    ASSERT_NE(h->find(engine::Ads::kBannerId), nullptr);
  }

  // Needs the banner on screen, as start() makes sure: find gives null otherwise.
  engine::Box banner() const { return h->find(engine::Ads::kBannerId)->contentBounds(); }

  // A finger on the button where it can reach it, as a player would press it.
  void pressByHand(const std::string& id) {
    SCOPED_TRACE(id);
    // Empty when no reachable part is found, which fails the test before a touch is made.
    std::optional<engine::Point> at = h->reachablePoint(id);
    ASSERT_TRUE(at) << "no part of the button can be reached";
    EXPECT_FALSE(banner().contains(*at));
    // Began and Ended at one point, with no move between, make a tap.
    h->touch(engine::TouchPhase::Began, at->x, at->y);
    h->touch(engine::TouchPhase::Ended, at->x, at->y);
    h->wait(settleMs);
  }

  std::unique_ptr<et::Harness> h;
};

TEST_P(BannerTest, IsAPhoneBannerCentredAtTheBottom) {
  start();
  const engine::Box b = banner();
  const engine::ContentSize screen = h->app().content();
  EXPECT_DOUBLE_EQ(b.w, 320);
  EXPECT_DOUBLE_EQ(b.h, 50);
  // On a content width of 568, for instance, the left edge would be at 284 - 160 = 124.
  EXPECT_DOUBLE_EQ(b.x + b.w / 2, screen.width / 2);
  EXPECT_DOUBLE_EQ(b.y + b.h, screen.height);
}

TEST_P(BannerTest, EveryMenuButtonTakesTheFinger) {
  struct Row {
    const char* id;
    const char* scene;
    const char* overlay;
  };
  const Row rows[] = {{"Setting", "home", "settings"},       {"Ads", "home", "adsPage"},
                      {"Store", "home", "storePage"},        {"Bathroom", "bathroomScene", ""},
                      {"Cat", "catPage", ""},                {"Game", "levelSelection", ""}};
  // Ties the table to the real menu: a button added there fails here until it has a row.
  ASSERT_EQ(std::size(rows), home::menuColumn.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // A press leaves home or covers it, so each row needs a fresh launch.
    start();
    pressByHand(row.id);
    EXPECT_EQ(h->scene(), row.scene);
    EXPECT_EQ(h->overlay(), row.overlay);
  }
}

TEST_P(BannerTest, EveryLegalOverlayButtonTakesTheFinger) {
  start();
  ASSERT_TRUE(h->press("Setting"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Legal"));
  h->wait(settleMs);
  ASSERT_EQ(h->overlay(), "legal");
  auto shows = [&](const char* name) { return h->find(name) != nullptr; };

  pressByHand("Erase_All");
  EXPECT_TRUE(shows("eraseQuestion"));
  pressByHand("Cancel");
  EXPECT_FALSE(shows("eraseQuestion"));
  // Asked again after the cancel, which shows that cancelling leaves the button usable.
  pressByHand("Erase_All");
  pressByHand("Erase");
  EXPECT_TRUE(shows("eraseMessage"));
  pressByHand("OK");
  EXPECT_FALSE(shows("eraseMessage"));
  EXPECT_TRUE(shows("Erase_All"));
  // Leads back to the settings the legal overlay was opened from, not to home.
  pressByHand("Sub_Exit");
  EXPECT_EQ(h->overlay(), "settings");
}

// The model becomes the test name's suffix, so models must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, BannerTest, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
