// The settings overlay with its sound switch, and the instructions overlay, as a player uses
// them over the rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/audio/Audio.h"
#include "engine/display/Sprite.h"
#include "gameHarness.h"
#include "kit/slideView.h"

namespace {

using namespace gametest;

// A bathroom that plays its track when asked, as the real room's hook does.
class Bathroom : public StandIn {
 public:
  Bathroom() : StandIn({"Setting"}) {}
  // The base class builds the scene first, then the hook is bound and its handle kept in hook_.
  // Binding plays nothing yet: the track starts when something calls the hook, which is how the
  // sound switch can restart it.
  void create(const engine::SceneParams& params) override {
    StandIn::create(params);
    hook_ = startBathroomBackgroundAudio.bind([] {
      engine::app().audio().stop(0);
      // A table without "soundOn" counts as sound on. The -1 asks for endless looping, which the
      // switch test reads back from the log as loops.
      if (prop::game_data.value("soundOn", true)) engine::app().audio().play("sounds/song2.mp3", -1);
    });
  }
};

std::unique_ptr<et::Harness> settingsOver(const std::string& room, et::HarnessOptions o = options()) {
  auto h = atHome(std::move(o));
  h->app().scenes().registerScene("bathroomScene", [] { return std::make_unique<Bathroom>(); });
  if (room != "home") goTo(*h, room);
  showModal(*h, "settings");
  return h;
}

// Looks the object up and taps its centre on screen. ASSERT_NE returns from this helper alone, so
// a missing object is reported but the calling test runs on.
void tapOn(et::Harness& h, const std::string& id) {
  engine::DisplayObject* o = h.find(id);
  ASSERT_NE(o, nullptr) << id << " is not shown";
  const engine::Point at = centreOf(*o);
  h.tap(at.x, at.y);
}

// Reads the saved file instead of the table in memory, so it shows that the switch really wrote
// its state. A missing key throws from at().
bool savedSoundOn(et::Harness& h) { return h.savedTable("game_data.json")->at("soundOn").get<bool>(); }

// The last action on music or on all sound (the cats' sound effects left out).
const engine::AudioLogEntry& lastAudio(et::Harness& h) {
  const auto& log = h.app().audio().log();
  // Searches from the newest entry backwards. If the log holds nothing but sound effects, the
  // newest of those is returned; the log must not be empty.
  auto it = std::find_if(log.rbegin(), log.rend(), [](const engine::AudioLogEntry& e) { return !isSoundEffect(e); });
  return it == log.rend() ? log.back() : *it;
}

TEST(Settings, ControlsStandInOneRowUnderTheTitle) {
  auto h = settingsOver("home");
  struct Place {
    std::string id;
    double x, y, size;
  };
  // The panel is 0.9 of the width, 0.51 as high as it is wide, and centred. On a 600 x 320 screen
  // it would be 540 x 275.4, with its left edge at 30 and its top at 22.3.
  const double panelLeft = W_ * 0.05, panelTop = H_ / 2 - W_ * 0.9 * 0.51 / 2;
  const std::vector<Place> places = {
      {"Info", W_ / 2 - 150, H_ / 2 + 30, 80},
      {"Sound_On", W_ / 2 - 50, H_ / 2 + 30, 80},
      {"Profile", W_ / 2 + 50, H_ / 2 + 30, 80},
      {"Legal", W_ / 2 + 150, H_ / 2 + 30, 80},
      {"ExitFromSettings", panelLeft + 10, panelTop + 10, 50},
  };
  for (const Place& p : places) {
    engine::DisplayObject* o = h->find(p.id);
    ASSERT_NE(o, nullptr) << p.id;
    EXPECT_NEAR(centreOf(*o).x, p.x, 1e-9) << p.id;
    EXPECT_NEAR(centreOf(*o).y, p.y, 1e-9) << p.id;
    EXPECT_NEAR(o->width(), p.size, 1e-9) << p.id;
  }
  EXPECT_EQ(h->find("Sound_Off"), nullptr) << "only one of the switch's pictures shows";
}

struct Room {
  std::string scene, track;  // track "": nothing plays
};

class SoundSwitch : public ::testing::TestWithParam<Room> {};

TEST_P(SoundSwitch, OffStopsEverythingOnRestartsTheRoomsTrack) {
  auto h = settingsOver(GetParam().scene);
  ASSERT_NE(h->find("Sound_On"), nullptr);

  tapOn(*h, "Sound_On");
  EXPECT_NE(h->find("Sound_Off"), nullptr);
  EXPECT_EQ(h->find("Sound_On"), nullptr);
  EXPECT_FALSE(savedSoundOn(*h));
  EXPECT_EQ(lastAudio(*h).action, "stopAll");
  EXPECT_FALSE(h->app().audio().isPlaying(0));

  // Counted after switching off, so the checks below see only what switching on adds.
  const size_t before = h->app().audio().log().size();
  tapOn(*h, "Sound_Off");
  EXPECT_NE(h->find("Sound_On"), nullptr);
  EXPECT_EQ(h->find("Sound_Off"), nullptr);
  EXPECT_TRUE(savedSoundOn(*h));
  const auto& log = h->app().audio().log();
  if (GetParam().track.empty()) {
    EXPECT_EQ(log.size(), before) << "under this scene nothing plays";
  } else {
    // From its beginning: everything stops, then the track plays without end.
    ASSERT_GE(log.size(), before + 2);
    // The last two entries are compared by position, so the stop has to come directly before the
    // play, with no sound effect between or after them.
    EXPECT_EQ(log[log.size() - 2].action, "stopAll");
    EXPECT_EQ(log.back().action, "play");
    EXPECT_EQ(log.back().file, GetParam().track);
    EXPECT_EQ(log.back().loops, -1);
  }
  EXPECT_EQ(h->overlay(), "settings");
}

INSTANTIATE_TEST_SUITE_P(Rooms, SoundSwitch,
                         ::testing::Values(Room{"home", "sounds/song1.mp3"},
                                           Room{"bathroomScene", "sounds/song2.mp3"},
                                           Room{"levelSelection", ""}),
                         [](const auto& info) { return info.param.scene; });

TEST(Settings, TheSoundSwitchOutlivesARestart) {
  SaveFolder folder;
  {
    // The inner scope destroys this first harness before the second one opens the same folder,
    // which makes the restart. The folder is declared outside and outlives both.
    auto h = settingsOver("home", options("Android", folder.path.string()));
    tapOn(*h, "Sound_On");
    ASSERT_FALSE(savedSoundOn(*h));
  }
  auto h = atHome(options("Android", folder.path.string()));
  EXPECT_TRUE(played(*h).empty()) << "home starts no music while sound is off";
  showModal(*h, "settings");
  EXPECT_NE(h->find("Sound_Off"), nullptr);
  EXPECT_EQ(h->find("Sound_On"), nullptr);

  tapOn(*h, "Sound_Off");
  EXPECT_TRUE(savedSoundOn(*h));
  EXPECT_EQ(played(*h), (std::vector<std::string>{"sounds/song1.mp3"}));
}

TEST(Settings, LeavingKeepsTheMusicThatTheSwitchStarted) {
  auto h = settingsOver("home");
  tapOn(*h, "Sound_On");
  tapOn(*h, "Sound_Off");
  const size_t before = h->app().audio().log().size();
  ASSERT_EQ(lastAudio(*h).file, "sounds/song1.mp3");
  ASSERT_TRUE(h->press("ExitFromSettings"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->app().scenes().previousName(), "reloadHome");
  EXPECT_EQ(audioActionsSince(*h, before), std::vector<std::string>{})
      << "home rebuilt through its relay neither stops nor restarts its track";
}

TEST(Settings, EachVisitIsBuiltAfresh) {
  auto h = settingsOver("home");
  auto& scenes = h->app().scenes();
  ASSERT_TRUE(h->press("Info"));
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "info");
  EXPECT_EQ(scenes.find("settings"), nullptr) << "settings removes itself once hidden";

  // The pager forgets its page between visits.
  auto* pager = dynamic_cast<slideView::Pager*>(slideView::dots->parent());
  ASSERT_NE(pager, nullptr);
  const double y = centreOf(*pager->images[0]->child(0)).y;
  h->drag(W_ / 2, y, W_ / 2 - 100, y, 200);
  h->wait(450);
  // Page 2 has to be reached here, or finding page 1 on the next visit would prove nothing.
  ASSERT_EQ(pager->imgNum, 2);

  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
  EXPECT_EQ(scenes.find("info"), nullptr);
  EXPECT_EQ(slideView::dots, nullptr) << "the dots went with the instructions' view";
  ASSERT_TRUE(h->press("Info"));
  h->wait(settleMs);
  // Fetched again because the earlier pager went away with the closed instructions.
  pager = dynamic_cast<slideView::Pager*>(slideView::dots->parent());
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->imgNum, 1);
  EXPECT_EQ(slideView::dots->sheetFrame(), 1);
}

// The back key over the instructions returns to the settings overlay, and over the settings
// overlay rebuilds the room below.
TEST(Settings, BackKeyClosesOneOverlayAtATime) {
  auto h = settingsOver("home");
  ASSERT_TRUE(h->press("Info"));
  h->wait(settleMs);
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
  h->key("back");
  h->wait(settleMs);
  // An empty name means that no overlay is showing.
  EXPECT_EQ(h->overlay(), "");
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->app().scenes().previousName(), "reloadHome");
}

}  // namespace
