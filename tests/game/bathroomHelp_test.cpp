// The bathroom's help overlay: opened by the bathroom on its first visit on the device only,
// and by its help button at any time; closed by its button, or left with the bathroom by the
// back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/globals.h"
#include "state/prop.h"
#include "engine/display/Shapes.h"
#include "gameHarness.h"
#include "menus/adUnit.h"
#include "pet/bathroomHelp.h"

namespace {

namespace et = engine::testing;
using namespace gametest;

constexpr double tolerance = 1e-6;

// The bathroom on an install whose help has not been seen yet (unless the save folder says
// otherwise).
std::unique_ptr<et::Harness> inBathroom(et::HarnessOptions o = options("Android", "", false)) {
  auto h = atHome(std::move(o));
  goTo(*h, "bathroomScene");
  return h;
}

// Whether the bathroom opened its help by itself as it showed.
bool firstVisit(et::Harness& h) { return h.overlay() == "bathroomHelp"; }

bool savedAsShown(const et::Harness& h) {
  return h.savedTable("save_data.json").value_or(nlohmann::json::object()).value("bathroomHelpFirst", false);
}

TEST(BathroomHelp, OpensByItselfOnTheFirstVisitOnly) {
  auto h = inBathroom();
  EXPECT_TRUE(firstVisit(*h));
  EXPECT_EQ(h->overlay(), "bathroomHelp");
  EXPECT_TRUE(savedAsShown(*h)) << "saved as soon as it is made";
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "");
  EXPECT_EQ(h->scene(), "bathroomScene");
  EXPECT_EQ(h->app().scenes().find("bathroomHelp"), nullptr) << "removed once hidden";

  // Leaving and coming back does not open it again; its button does, any time.
  goTo(*h, "home");
  goTo(*h, "bathroomScene");
  EXPECT_FALSE(firstVisit(*h));
  EXPECT_EQ(h->overlay(), "");
  ASSERT_TRUE(h->press("Help"));
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "bathroomHelp");
}

TEST(BathroomHelp, QuittingWhileItIsOpenStillCountsAsShown) {
  SaveFolder folder;
  {
    auto h = inBathroom(options("Android", folder.path.string(), false));
    ASSERT_TRUE(firstVisit(*h));
  }
  auto h = inBathroom(options("Android", folder.path.string(), false));
  EXPECT_FALSE(firstVisit(*h));
  EXPECT_EQ(h->overlay(), "");
}

TEST(BathroomHelp, AnEraseDoesNotBringItBack) {
  auto h = inBathroom();
  ASSERT_TRUE(firstVisit(*h));
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  for (const char* id : {"Setting", "Legal", "Erase_All", "Erase"}) {
    ASSERT_TRUE(h->press(id)) << id;
    h->wait(settleMs);
  }
  EXPECT_EQ(h->overlay(), "legal");
  EXPECT_TRUE(prop::save_data.value("bathroomHelpFirst", false)) << "the erase leaves the flag";
  EXPECT_TRUE(savedAsShown(*h));
}

TEST(BathroomHelp, ThePictureOverTheRoomWithItsCloseButtonAtTheCorner) {
  auto h = inBathroom(options());
  ASSERT_TRUE(h->press("Help"));
  h->wait(settleMs);
  auto* picture = dynamic_cast<engine::Image*>(h->find("bathroomInstruction"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->file, "Images/bathroom/instruction.png");
  const engine::Box p = picture->contentBounds();
  EXPECT_NEAR(p.w, H_ * 0.8 * 1.19, tolerance);
  EXPECT_NEAR(p.h, H_ * 0.8, tolerance);
  EXPECT_NEAR(p.x + p.w / 2, W_ / 2, tolerance);
  EXPECT_NEAR(p.y + p.h / 2, H_ / 2 + 10, tolerance);
  const engine::Point exit = centreOf(*h->find("Exit"));
  EXPECT_NEAR(exit.x, p.x + 10, tolerance);
  EXPECT_NEAR(exit.y, p.y + 10, tolerance);

  EXPECT_EQ(missingImages(*h, h->app().scenes().find("bathroomHelp")->view()), std::vector<std::string>{});

  // Modal: the room's buttons beside the picture are out of reach.
  EXPECT_FALSE(h->press("Home"));
  EXPECT_EQ(h->scene(), "bathroomScene");
}

TEST(BathroomHelp, ItsCloseButtonAlsoHidesTheBanner) {
  auto h = inBathroom(advertOptions());
  adUnit::adShow("banner");
  h->frames(1);
  ASSERT_TRUE(bannerShows(*h));
  ASSERT_TRUE(h->press("Help"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  EXPECT_FALSE(bannerShows(*h));
  EXPECT_EQ(h->overlay(), "");
}

TEST(BathroomHelp, TheBackKeyLeavesTheBathroomForHome) {
  auto h = inBathroom();
  ASSERT_TRUE(firstVisit(*h));
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->overlay(), "");
}

TEST(BathroomHelp, PlaysNothingOfItsOwn) {
  auto h = inBathroom();
  const size_t before = h->app().audio().log().size();
  ASSERT_TRUE(firstVisit(*h));
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Help"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Exit"));
  h->wait(settleMs);
  EXPECT_EQ(audioActionsSince(*h, before), std::vector<std::string>{});
}

}  // namespace
