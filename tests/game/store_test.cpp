// The store overlay as a player meets it: where its buttons stand, how it closes, and the
// spinner it stops.
#include <gtest/gtest.h>

#include <string>

#include "state/globals.h"
#include "state/prop.h"
#include "engine/display/Sprite.h"
#include "engine/native/Native.h"
#include "gameHarness.h"
#include "kit/spinner.h"

namespace {

namespace et = engine::testing;
using gametest::settleMs;

// Each test gets a fresh harness from SetUp and calls openStore before it looks up or presses
// anything on the overlay.
class StoreOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { h = gametest::atHome(gametest::advertOptions()); }

  // A failed ASSERT returns from this helper only, not from the test that called it.
  void openStore() {
    ASSERT_TRUE(h->press("Store"));
    h->wait(settleMs);
    ASSERT_EQ(h->overlay(), "storePage");
  }

  std::unique_ptr<et::Harness> h;
};

TEST_F(StoreOverlayTest, LayoutFollowsTheColumnUnderTheHeading) {
  openStore();
  const double W = W_, H = H_;
  // Each button's top edge on the bottom edge of the one above, the first on the heading's,
  // with a gap of H x 0.025 between buttons.
  const double headingBottom = H * 0.27 + 34.4 / 2;
  // Positions are centres, so half a height is added to the edge above: at H = 320 the heading
  // ends at 86.4 + 17.2 = 103.6 and Video's centre is 127.2.
  const double videoY = headingBottom + 47.2 / 2;
  // Equal heights make the centre-to-centre step one height plus the gap: 127.2 + 47.2 + 8 = 182.4
  // at H = 320, then 237.6 for Like.
  const double rateY = videoY + 47.2 + H * 0.025;
  const double likeY = rateY + 47.2 + H * 0.025;
  struct Row {
    const char* idOrName;
    double x, y, w, h;
  };
  // The panel's top edge lies 5 below the title's bottom edge: at H = 320 that is 44.8 + 15.5 + 5
  // = 65.3, and half its height of 233.6 puts the centre at 182.1.
  const Row rows[] = {
      {"storeTitle", W / 2, H * 0.14, 100, 31},
      {"storePanel", W / 2, H * 0.14 + 31 / 2.0 + 5 + H * 0.73 / 2, W * 0.9, H * 0.73},
      {"freeCoins", W * 0.3, H * 0.27, 200, 34.4},
      {"Video", W * 0.3 - 10, videoY, 200, 47.2},
      {"Rate", W * 0.3 - 10, rateY, 200, 47.2},
      {"Like", W * 0.3 - 10, likeY, 200, 47.2},
      {"ExitFromStore", 25, 30, 50, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.idOrName);
    engine::DisplayObject* o = h->find(r.idOrName);
    ASSERT_NE(o, nullptr);
    const engine::Box b = o->contentBounds();
    EXPECT_NEAR(b.x + b.w / 2, r.x, 1e-9);
    EXPECT_NEAR(b.y + b.h / 2, r.y, 1e-9);
    EXPECT_NEAR(b.w, r.w, 1e-9);
    EXPECT_NEAR(b.h, r.h, 1e-9);
  }
}

// Closing rebuilds the room below through its relay; a spinner left turning by a request
// that was never answered stops.
TEST_F(StoreOverlayTest, ClosingRebuildsTheRoomAndStopsTheSpinner) {
  struct Case {
    const char* room;
    bool byBackKey;
    const char* relay;
  };
  // The cases share one harness, so the room carries over from one to the next and a button is
  // pressed only where it changes.
  const Case cases[] = {
      {"home", false, "reloadHome"},
      {"home", true, "reloadHome"},
      {"bathroomScene", false, "reloadBathroom"},
      {"bathroomScene", true, "reloadBathroom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.byBackKey ? " back key" : " ExitFromStore"));
    if (h->scene() != c.room) {
      ASSERT_TRUE(h->press(std::string(c.room) == "home" ? "Home" : "Bathroom"));
      h->wait(settleMs);
      ASSERT_EQ(h->scene(), c.room);
    }
    openStore();
    // Started by hand with no request behind it; the visibility check below proves it was showing
    // before the close.
    spinner::start(loading_img.get());
    ASSERT_TRUE(loading_img->isVisible);

    if (c.byBackKey) {
      h->key("back");
    } else {
      ASSERT_TRUE(h->press("ExitFromStore"));
    }
    h->wait(settleMs);
    EXPECT_EQ(h->overlay(), "");
    EXPECT_EQ(h->scene(), c.room);
    // The room has the same name before and after, so only the relay as previous scene shows that
    // it was rebuilt.
    EXPECT_EQ(h->app().scenes().previousName(), c.relay);
    EXPECT_FALSE(loading_img->isVisible);
  }
}

TEST_F(StoreOverlayTest, RateAndLikeStayAvailableAndPayOnce) {
  openStore();
  // The second pass raises both counts to 2 while the credit stays at 500, the total after both
  // buttons.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(h->press("Rate"));
    ASSERT_TRUE(h->press("Like"));
    EXPECT_EQ(h->overlay(), "storePage");
    EXPECT_EQ(h->app().native().ratingRequests().size(), size_t(press));
    EXPECT_EQ(h->app().native().openedURLs().size(), size_t(press));
    EXPECT_EQ(prop::purchase["totalCredit"], 500);
    EXPECT_EQ(prop::save_data["rate_to_app"], true);
    EXPECT_EQ(prop::save_data["like_fb_page"], true);
  }
}

TEST_F(StoreOverlayTest, TheScreenshotShowsTheTitleTheThreeButtonsAndTheExit) {
  openStore();
  const auto shot = gametest::screenshot(*h, "storePage.png");
  for (const char* id : {"storeTitle", "freeCoins", "Video", "Rate", "Like", "ExitFromStore"})
    EXPECT_TRUE(gametest::shows(*h, *shot, id));
}

}  // namespace
