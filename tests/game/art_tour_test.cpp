// Every image the rooms and their overlays load is drawn by the art generator: a tour of
// every screen the game has built (with the rooms' moods, food, tools and effects on show)
// draws each one and fails on any missing-image line the renderer writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "gameHarness.h"
#include "petHarness.h"
#include "state/globals.h"
#include "state/names.h"

namespace {

using namespace gametest;
using namespace pettest;

// Whether the screen shown is the game's own (not a test stand-in for later work).
bool real(et::Harness& h, const std::string& name) {
  engine::Scene* s = h.app().scenes().find(name);
  return s && dynamic_cast<StandIn*>(s) == nullptr;
}

// Draws the screen as it is and after a second more of it.
void look(et::Harness& h, const std::string& name) {
  SCOPED_TRACE(name);
  for (int k = 0; k < 2; ++k) {
    std::string error;
    EXPECT_TRUE(h.shot(::testing::TempDir() + "tour_" + name + std::to_string(k) + ".png", &error)) << error;
    h.wait(1000);
  }
}

TEST(ArtTour, EveryScreenAndOverlayFindsEveryImageItLoads) {
  ::testing::internal::CaptureStderr();
  {
    auto h = launched();
    h->wait(deferredMs + 100);
    // Every mood mark on show at the build.
    heartMood["cat1"] = nullptr, sickMood["cat2"] = nullptr, foodMood["cat3"] = nullptr, dirtyMood["cat4"] = nullptr;
    h->wait(bootMs - deferredMs);
    look(*h, "home");
    for (int taps = 0; taps < 2; ++taps) {  // the bowl half full, then full
      const engine::Point b = reach(*h, *h->findAll("Food Bowl").front());
      h->tap(b.x, b.y);
      look(*h, "home_bowl");
    }
    for (const char* overlay : {sceneName::settings, sceneName::storePage, sceneName::adsPage, sceneName::info,
                                sceneName::legal}) {
      if (!h->app().scenes().isRegistered(overlay)) continue;
      showModal(*h, overlay);
      if (real(*h, overlay)) look(*h, overlay);
      h->app().scenes().hideOverlay();
      h->wait(settleMs);
    }
    goTo(*h, sceneName::bathroomScene);
    look(*h, "bathroom");
    // The tools in use: a cat on the seat with bubbles, the spray, a pill in the hand.
    for (auto& [id, sprite] : sprites::cat) sprite->setSequence("Sleep");
    h->wait(12000);
    engine::DisplayObject& tub = *h->find("Tub");
    const engine::Point p = reach(*h, catObject("cat5"));
    h->touch(engine::TouchPhase::Began, p.x, p.y);
    h->wait(550);
    h->touch(engine::TouchPhase::Moved, tub.x, tub.y);
    h->touch(engine::TouchPhase::Ended, tub.x, tub.y);
    h->wait(300);
    const engine::Point s = reach(*h, *h->find("Soap"));
    h->touch(engine::TouchPhase::Began, s.x, s.y);
    h->frames(2);
    for (int k = 0; k < 45; ++k) h->touch(engine::TouchPhase::Moved, tub.x + k % 3, catObject("cat5").y), h->frames(1);
    h->touch(engine::TouchPhase::Ended, tub.x, tub.y);
    h->wait(300);
    look(*h, "bathroom_bubbles");
    const engine::Point head = centreOf(*h->find("ShowerHead"));
    h->touch(engine::TouchPhase::Began, head.x, head.y);
    h->frames(2);
    h->touch(engine::TouchPhase::Moved, catObject("cat5").x + 40, catObject("cat5").y - 20);
    std::string error;
    EXPECT_TRUE(h->shot(::testing::TempDir() + "tour_bathroom_shower.png", &error)) << error;
    h->wait(3200);  // the wash ends, the cat hops out
    h->wait(1100);
    EXPECT_TRUE(h->shot(::testing::TempDir() + "tour_bathroom_sparkle.png", &error)) << error;
    h->touch(engine::TouchPhase::Ended, 300, 100);
    h->wait(2000);
    if (h->app().scenes().isRegistered(sceneName::bathroomHelp)) {
      ASSERT_TRUE(h->press("Help"));
      h->wait(settleMs);
      if (real(*h, sceneName::bathroomHelp)) look(*h, sceneName::bathroomHelp);
      ASSERT_TRUE(h->press("Exit"));
      h->wait(settleMs);
    }
    for (const char* other : {sceneName::catPage, sceneName::levelSelection}) {
      goTo(*h, other);
      if (real(*h, other)) look(*h, other);
    }
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  size_t at = log.find("missing image");
  EXPECT_EQ(at, std::string::npos) << log.substr(at == std::string::npos ? 0 : at, 400);
}

}  // namespace
