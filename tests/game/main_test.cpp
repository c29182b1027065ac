// The start-up, the back key, the exit alert and the application events, as a player meets
// them: the game is booted through the harness and driven by keys, buttons and app events.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "state/globals.h"
#include "app/main.h"
#include "state/prop.h"
#include "state/tables.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "gameHarness.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "menus/adUnit.h"

namespace {

using namespace gametest;

// Returns the running game's own field store by reference, so a test can plant a value as well as
// read one. On a name that is missing, operator[] adds a null entry.
nlohmann::json& fields(et::Harness& h) { return h.app().scenes().fields(); }

// Every object drawn on the screen outside the splash (groups draw nothing themselves).
void collectDrawn(const engine::DisplayObject& o, std::vector<const engine::DisplayObject*>& out) {
  // A hidden or fully transparent group ends the walk here, so its children go uncounted whatever
  // their own settings. The splash is recognised by address, which leaves out its whole subtree.
  if (!o.isVisible || o.alpha <= 0 || &o == splashGroup.get()) return;
  if (o.kind() != engine::Kind::Group) {
    out.push_back(&o);
    return;
  }
  // The cast relies on the kind check above: anything that is not a Group has already returned.
  for (const auto& child : static_cast<const engine::Group&>(o).children()) collectDrawn(*child, out);
}

// The pointers are borrowed from the stage and go stale once an object is removed, so use the list
// before the game runs another frame.
std::vector<const engine::DisplayObject*> drawnBesideSplash(et::Harness& h) {
  std::vector<const engine::DisplayObject*> out;
  collectDrawn(h.app().stage(), out);
  return out;
}

// Turns a moment on the game's clock into the duration that wait() takes: with the clock at 400,
// asking for 1000 waits 600. Calls in one test must therefore name rising times, or the duration
// turns negative.
void waitUntil(et::Harness& h, double ms) { h.wait(ms - h.app().now()); }

// --- launch

TEST(Launch, FirstLaunchShowsTheSplashAloneUntilHome) {
  auto h = launched();
  // Stops one frame short of the deferred start-up, the last moment at which the splash should be
  // the sole thing there is.
  waitUntil(*h, deferredMs - engine::kFrameMs);
  EXPECT_EQ(h->scene(), "");
  ASSERT_NE(h->find("splashGroup"), nullptr);
  EXPECT_TRUE(drawnBesideSplash(*h).empty());
  EXPECT_TRUE(sprites::cat.empty()) << "the cat sprites come with the deferred start-up";

  waitUntil(*h, homeMs - engine::kFrameMs);
  EXPECT_EQ(h->scene(), "");
  EXPECT_NE(h->find("splashGroup"), nullptr);
  EXPECT_TRUE(drawnBesideSplash(*h).empty()) << "the cat sprites are made hidden";

  // One more frame reaches homeMs. With the empty scene name just checked, this pins the change to
  // that very frame, not merely to some time before it.
  waitUntil(*h, homeMs);
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(splashGroup, nullptr);
  EXPECT_EQ(h->findAll("splashGroup").size(), 0u) << "home removes the splash once it has shown";
  for (const prop::SavedFile& f : prop::savedFiles)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(h->saveDir()) / f.file)) << f.file;
}

TEST(Launch, TwentyHiddenCatSpritesFromOneSecond) {
  auto h = launched();
  waitUntil(*h, deferredMs);
  ASSERT_EQ(sprites::cat.size(), prop::catCount);
  ASSERT_NE(catGlobalGroup, nullptr);
  // Counts from 1 because the sheet files and sprites::index do: for n = 3 the sheet is
  // Images/cat_sprites/cat3.png and the index is 3.
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    SCOPED_TRACE(id);
    engine::Sprite* s = sprites::cat.at(id).get();
    EXPECT_FALSE(s->isVisible);
    EXPECT_EQ(s->parent(), catGlobalGroup.get());
    EXPECT_EQ(sprites::index(*s), int(n));
    EXPECT_EQ(s->sheet().file(), "Images/cat_sprites/cat" + std::to_string(n) + ".png");
    // The starting sequence has to be checked before the loop below, which leaves the sprite on
    // the last sequence it tries.
    EXPECT_EQ(s->sequence(), "Clean");
    EXPECT_EQ(s->sheetFrame(), 1);
    EXPECT_FALSE(s->isPlaying());
    for (const sprites::CatSequence& seq : sprites::catSequences) {
      s->setSequence(std::string(seq.name));
      EXPECT_EQ(s->sequence(), seq.name);
      // Choosing a sequence must also move the sprite to that sequence's first sheet frame, even
      // while it is not playing; otherwise a picture from the sequence before it would stay up.
      EXPECT_EQ(s->sheetFrame(), seq.frames[0]) << seq.name;
    }
  }
  // The rest of the deferred start-up.
  for (const char* counter : {"sadCount", "sickCount", "dirtyCount", "hungryCount"})
    EXPECT_EQ(fields(*h)[counter], 0) << counter;
  // Asked with contains(), because reading the field with operator[] would create it and hide the
  // difference between absent and null.
  EXPECT_FALSE(fields(*h).contains("selectCat"));
  EXPECT_EQ(fields(*h)["tempSceneName"], "home");
  EXPECT_EQ(fields(*h)["loginSuccess"], false);
}

TEST(Launch, DisplayConfigurationByDevice) {
  struct Case {
    std::string model;
    int pixelWidth, pixelHeight;
    double w, h;
  };
  // Outside the iPad rows the height is 320 and the width follows the screen's shape, long side
  // first: 1136x640 gives 320 * 1136 / 640 = 568, and 640x1136 gives the same. 800x480 gives
  // 533.33, so a width need not be whole. Both iPad rows come to 480x360, whatever their pixel
  // count.
  const Case cases[] = {
      {"iPad", 1024, 768, 480, 360},
      {"iPad Pro", 2732, 2048, 480, 360},
      {"iPhone", 1136, 640, 568, 320},
      {"iPhone", 960, 640, 480, 320},
      {"iPod touch", 480, 320, 480, 320},
      {"iPhone", 640, 1136, 568, 320},
      {"Desktop", 1920, 1080, 320 * 16.0 / 9, 320},
      {"Pixel", 800, 480, 320 * 800 / 480.0, 320},
      {"Pixel", 1080, 1920, 320 * 16.0 / 9, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + std::to_string(c.pixelWidth) + "x" + std::to_string(c.pixelHeight));
    // The platform is the same in each row, even for Desktop and Pixel, so a difference in size
    // can come only from the model and the pixels. sysEnv must follow the platform and not the
    // model.
    et::HarnessOptions o = options("iPhone OS");
    o.device.model = c.model;
    o.device.pixelWidth = c.pixelWidth;
    o.device.pixelHeight = c.pixelHeight;
    auto h = launched(std::move(o));
    // Compared with a few units of rounding allowed, since a width such as 320 * 16 / 9 has no
    // exact binary form and the game may multiply and divide in another order.
    EXPECT_DOUBLE_EQ(W_, c.w);
    EXPECT_DOUBLE_EQ(H_, c.h);
    EXPECT_EQ(sysEnv, "iPhone OS");
  }
}

TEST(Launch, ItemSpotsAreWholeNumbersWithinTheirBounds) {
  // A 16:9 screen makes W_ fractional (568.9): the upper x bound is cut to 468 (488 for the
  // bowl); H_ * 0.68 = 217.6 is rounded to 218 for the litter box and the bowl, cut to 217
  // for the others.
  struct Spot {
    const char* what;
    // Pointers to the game's globals, not copies: the table is built before the first launch, and
    // each launch in the loop below places the items anew.
    const double *x, *y;
    int xFrom, xTo, yFrom, yTo;
  };
  const Spot spots[] = {
      {"litter box", &fixLitterX, &fixLitterY, 50, 468, 218, 290},
      {"laser", &fixLaserX, &fixLaserY, 50, 468, 217, 280},
      {"scratcher", &fixScratcherX, &fixScratcherY, 50, 468, 217, 280},
      {"wool ball", &fixWoolBallX, &fixWoolBallY, 50, 468, 217, 280},
      {"food bowl", &foodBowlX, &foodBowlY, 30, 488, 218, 290},
  };
  // Eight seeds give the bounds several different placements to hold for. The seed is in the
  // trace, so a failing placement can be launched again.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    et::HarnessOptions o = options();
    o.seed = seed;
    o.device.model = "Desktop";
    o.device.pixelWidth = 1920;
    o.device.pixelHeight = 1080;
    auto h = launched(std::move(o));
    // The spots are read only after the deferred start-up has had its turn.
    waitUntil(*h, deferredMs);
    for (const Spot& s : spots) {
      SCOPED_TRACE(std::string(s.what) + ", seed " + std::to_string(seed));
      // trunc leaves a whole number as it is, so equality means there is no fraction: an unrounded
      // 217.6 would be compared with 217 and fail.
      EXPECT_EQ(*s.x, std::trunc(*s.x));
      EXPECT_EQ(*s.y, std::trunc(*s.y));
      EXPECT_GE(*s.x, s.xFrom);
      EXPECT_LE(*s.x, s.xTo);
      EXPECT_GE(*s.y, s.yFrom);
      EXPECT_LE(*s.y, s.yTo);
    }
  }
}

// --- backend addresses and the session check

constexpr const char* kAppId = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
constexpr const char* kRestKey = "F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F";
constexpr const char* kToken = "TOKEN-0123456789abcdef";

// The base address is the test machine itself, so no request leaves it. It ends in a slash, and
// the joined addresses must not gain a second one before the application id.
et::HarnessOptions backendOptions(const std::string& saveDir = "") {
  et::HarnessOptions o = options("Android", saveDir);
  o.settings.set("backend",
                 {{"baseUrl", "http://127.0.0.1:8765/"}, {"applicationId", kAppId}, {"restKey", kRestKey}});
  return o;
}

// The two raw strings close around the token to make one JSON object with the keys user-token and
// ownerId. Call this before the launch that is given the folder, so the login is there from the
// start.
void saveLogin(const SaveFolder& saves) {
  saves.write("login_details.json",
              std::string(R"({"user-token": ")") + kToken + R"(", "ownerId": "owner-1"})");
}

TEST(Session, BackendAddressesJoinBaseVersionAndPath) {
  // There is no wait after the launch: the addresses have to be ready before the deferred
  // start-up, which sends the session check.
  auto h = launched(backendOptions());
  const std::string base = std::string("http://127.0.0.1:8765/") + kAppId + "/" + kRestKey;
  EXPECT_EQ(version1, std::string(kAppId) + "/" + kRestKey);
  EXPECT_EQ(application_id, kAppId);
  EXPECT_EQ(secret_key, kRestKey);
  EXPECT_EQ(fbLoginURL, base + "/users/social/facebook/sdk/login");
  EXPECT_EQ(logOutURL, base + "/users/logout");
  EXPECT_EQ(retriewAllCodeObject, base + "/data/data_tbl?props=code");
  EXPECT_EQ(userRegisterURL, base + "/users/register");
  EXPECT_EQ(userLoginURL, base + "/users/login");
}

TEST(Session, CheckedAtOneSecondOnlyWithASavedToken) {
  for (bool withToken : {false, true}) {
    SCOPED_TRACE(withToken ? "a saved token" : "no saved token");
    // A folder for each pass, so a login saved in one cannot reach the other. It is declared
    // before the game and so is destroyed after it, staying in place while the game may still
    // write.
    SaveFolder saves;
    if (withToken) saveLogin(saves);
    auto h = launched(backendOptions(saves.path.string()));
    // Set to true beforehand so that the false expected below must have been written by the
    // start-up; a field that merely began as false would prove nothing.
    fields(*h)["loginSuccess"] = true;
    waitUntil(*h, deferredMs);
    EXPECT_EQ(fields(*h)["loginSuccess"], false);
    const std::string expected = withToken ? std::string("http://127.0.0.1:8765/") + kAppId + "/" + kRestKey +
                                                 "/users/isvalidusertoken/" + kToken
                                           : "";
    EXPECT_EQ(sessionURL, expected);
    EXPECT_FALSE(loading_img->isVisible) << "the session check never shows the spinner";
    // Only the session check goes out (nothing listens on the example address).
    ASSERT_EQ(h->app().http().log().size(), withToken ? 1u : 0u);
    if (withToken) {
      // The entry is there although nothing answered: the log records what was sent, not what
      // succeeded.
      EXPECT_EQ(h->app().http().log()[0].method, "GET");
    }
  }
}

TEST(Session, ResumeRepeatsTheCheckOnlyOverTheProfileOverlay) {
  struct Case {
    bool token;
    std::string overlay;  // "" none
    std::string event;
    bool checks;
  };
  // The checks column means that loginSuccess is put back to false. Whether a request is sent
  // depends on the token as well, so the second row expects the field cleared and the address
  // still empty.
  const Case cases[] = {
      {true, "connectionPage", "applicationResume", true},
      {false, "connectionPage", "applicationResume", true},  // signs out, sends nothing
      {true, "settings", "applicationResume", false},
      {true, "", "applicationResume", false},
      {true, "connectionPage", "applicationStart", false},
      {true, "connectionPage", "applicationSuspend", false},
      {true, "connectionPage", "applicationExit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + " over '" + c.overlay + "'" + (c.token ? " with a token" : ""));
    SaveFolder saves;
    if (c.token) saveLogin(saves);
    auto h = atHome(backendOptions(saves.path.string()));
    if (!c.overlay.empty()) showModal(*h, c.overlay);
    // The launch has already run its own check on the way to home, which cleared this field and,
    // with a token, filled sessionURL. Both are put back here, after the overlay is up, so that
    // what is seen afterwards comes from the event alone.
    fields(*h)["loginSuccess"] = true;
    sessionURL.clear();
    h->appEvent(c.event);
    // Read straight after the event with no further wait, so the check has to start within the
    // event's own handling.
    EXPECT_EQ(fields(*h)["loginSuccess"], !c.checks);
    EXPECT_EQ(!sessionURL.empty(), c.checks && c.token);
    EXPECT_FALSE(loading_img->isVisible);
  }
}

TEST(Session, LogsNeverShowTheKeyOrTheToken) {
  SaveFolder saves;
  saveLogin(saves);
  et::HarnessOptions o = backendOptions(saves.path.string());
  // The log must really be written for this test; a quiet one would make the searches for absent
  // text pass on nothing.
  engine::log::setQuiet(false);
  ::testing::internal::CaptureStderr();
  {
    // The game lives only in this block and ends before the capture is read, so lines logged while
    // it shuts down are searched too.
    auto h = launched(std::move(o));
    h->wait(homeMs);
    // The profile overlay has to be up for the resume to repeat the session check, which gives the
    // token a second chance to reach the log.
    showModal(*h, "connectionPage");
    h->appEvent("applicationResume");
    createWidget::dispatch("FB_Login");
    createWidget::dispatch("LogOut");
  }
  const std::string out = ::testing::internal::GetCapturedStderr();
  // The setting outlives the game, so it is put back for the tests that run after this one.
  engine::log::setQuiet(true);
  // Comes first because it shows that the check's address was logged at all; without it the
  // absences below could mean that nothing was written.
  EXPECT_NE(out.find("/users/isvalidusertoken/<redacted>"), std::string::npos) << out;
  EXPECT_EQ(out.find(kRestKey), std::string::npos) << out;
  EXPECT_EQ(out.find(kToken), std::string::npos) << out;
  // The token begins with T, so this also catches one that was cut short instead of replaced,
  // which the search for the whole token would miss.
  EXPECT_EQ(out.find("isvalidusertoken/T"), std::string::npos) << out;
}

// --- the back key

struct BackCase {
  std::string what;
  std::string platform;
  // Called for each row without a test for empty, and calling an empty std::function throws, so a
  // row with nothing to prepare passes nothingMore.
  std::function<void(et::Harness&)> setUp;  // from home
  std::string scene, overlay;               // after the press
  std::string previous = "";                // "" not checked
  bool exitAlert = false;
  // Runs after the common expectations, for state that the columns do not cover; null means the
  // row has none.
  std::function<void(et::Harness&)> check = nullptr;
};

void nothingMore(et::Harness&) {}

TEST(BackKey, FirstMatchingRowActs) {
  // Closing an overlay over a room goes through a relay scene, which is why settings over home
  // ends on home with reloadHome as the previous scene. The overlays opened from settings return
  // to settings instead, with the scene unchanged.
  const BackCase cases[] = {
      {"settings over home", "Android", [](et::Harness& h) { showModal(h, "settings"); }, "home", "",
       "reloadHome"},
      {"store over the bathroom", "Android",
       [](et::Harness& h) {
         goTo(h, "bathroomScene");
         showModal(h, "storePage");
       },
       "bathroomScene", "", "reloadBathroom"},
      {"legal with the erase question open", "Android",
       [](et::Harness& h) {
         showModal(h, "legal");
         // A failed ASSERT returns from this lambda only, not from the test. The loop below looks
         // for a fatal failure after setUp and stops there, so the key is not pressed on a
         // half-prepared screen.
         ASSERT_TRUE(h.press("Erase_All"));
         ASSERT_TRUE(isPopUp);
       },
       "home", "legal", "", false, [](et::Harness&) { EXPECT_FALSE(isPopUp); }},
      {"legal", "Android", [](et::Harness& h) { showModal(h, "legal"); }, "home", "settings"},
      {"info", "Android", [](et::Harness& h) { showModal(h, "info"); }, "home", "settings"},
      {"profile", "Android", [](et::Harness& h) { showModal(h, "connectionPage"); }, "home", "settings"},
      {"adverts", "Android",
       [](et::Harness& h) {
         ASSERT_TRUE(h.press("Ads"));
         h.wait(settleMs);
         adUnit::adShown = true;  // as if its banner were up
       },
       "home", "", "", false, [](et::Harness&) { EXPECT_FALSE(adUnit::adShown) << "the banner is hidden"; }},
      {"results with the how-to-play panel open", "Android",
       [](et::Harness& h) {
         goTo(h, "gamePlay");
         showModal(h, "gameover");
         createWidget::dispatch("Instruction");
         ASSERT_TRUE(isPopUp);
       },
       "gamePlay", "gameover", "", false,
       [](et::Harness&) {
         EXPECT_FALSE(isPopUp);
         EXPECT_EQ(btnTouch, true) << "the results buttons work again";
       }},
      {"results", "Android",
       [](et::Harness& h) {
         goTo(h, "gamePlay");
         showModal(h, "gameover");
       },
       "levelSelection", "", "gamePlay"},
      {"level selection", "Android", [](et::Harness& h) { goTo(h, "levelSelection"); }, "home", "",
       "reloadHome"},
      {"cat page from home", "Android", [](et::Harness& h) { goTo(h, "catPage"); }, "home", "", "reloadHome"},
      {"cat page from the bathroom", "Android",
       [](et::Harness& h) {
         goTo(h, "bathroomScene");
         goTo(h, "catPage");
       },
       "bathroomScene", "", "reloadBathroom"},
      {"bathroom help", "Android",
       [](et::Harness& h) {
         goTo(h, "bathroomScene");
         showModal(h, "bathroomHelp");
       },
       "home", "", "bathroomScene"},
      {"bathroom", "Android", [](et::Harness& h) { goTo(h, "bathroomScene"); }, "home", "", "bathroomScene"},
      {"home", "Android", nothingMore, "home", "", "", true},
      {"a run", "Android", [](et::Harness& h) { goTo(h, "gamePlay"); }, "gamePlay", ""},
      {"a relay scene", "Android",
       [](et::Harness& h) {
         // With StandIn registered under the relay's name the game is still on reloadHome when the
         // key comes. In the rows above, the usual relay has already handed over by the time
         // anything is checked.
         h.app().scenes().registerScene("reloadHome", [] { return std::make_unique<StandIn>(); });
         goTo(h, "reloadHome");
       },
       "reloadHome", ""},
      {"home on WinPhone", "WinPhone", nothingMore, "home", "", "", true},
      {"home on Mac OS X", "Mac OS X", nothingMore, "home", "", "", true},
      {"home on iPhone OS", "iPhone OS", nothingMore, "home", "", "", false},
      {"settings on iPhone OS", "iPhone OS", [](et::Harness& h) { showModal(h, "settings"); }, "home",
       "settings"},
      {"bathroom on iPhone OS", "iPhone OS", [](et::Harness& h) { goTo(h, "bathroomScene"); },
       "bathroomScene", ""},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.what + " (" + c.platform + ")");
    auto h = atHome(options(c.platform));
    c.setUp(*h);
    if (::testing::Test::HasFatalFailure()) return;
    h->key("back");
    h->wait(settleMs);
    EXPECT_EQ(h->scene(), c.scene);
    EXPECT_EQ(h->overlay(), c.overlay);
    if (!c.previous.empty()) {
      EXPECT_EQ(h->app().scenes().previousName(), c.previous);
    }
    EXPECT_EQ(h->app().native().openAlerts().size(), c.exitAlert ? 1u : 0u);
    if (c.check) c.check(*h);
  }
}

// What a player can tell apart after the back key or a button.
nlohmann::json outcome(et::Harness& h, size_t audioFrom) {
  // Holds whatever two runs are compared on, as one JSON object. Audio counts only from audioFrom,
  // which keeps the set-up's sounds out, and an unset btnTouch becomes null so that it differs
  // from false.
  return {{"scene", h.scene()},
          {"overlay", h.overlay()},
          {"previous", h.app().scenes().previousName()},
          {"fields", h.app().scenes().fields()},
          {"isPopUp", isPopUp},
          {"banner", bannerShows(h)},
          {"btnTouch", btnTouch ? nlohmann::json(*btnTouch) : nlohmann::json()},
          {"audio", audioActionsSince(h, audioFrom)},
          {"alerts", h.app().native().openAlerts().size()}};
}

// Every screen of the back key's table, brought on as a player brings it on; the pop-up
// rows with their pop-up open.
void bringOn(et::Harness& h, std::string_view screen, bool popUp) {
  const std::string name(screen);
  if (name == "storePage" || name == "adsPage") {
    // These two are opened by their buttons on home, so the caller must have the game there.
    ASSERT_TRUE(h.press(name == "adsPage" ? "Ads" : "Store"));
    h.wait(adLoadMs + settleMs);  // the advert overlay's banner is up
  } else if (name == "gameover") {
    goTo(h, "gamePlay");
    showModal(h, name);
  } else if (name == "catPage") {
    goTo(h, "bathroomScene");  // the way back depends on where the page was opened from
    goTo(h, name);
  } else if (name == "levelSelection" || name == "bathroomScene") {
    goTo(h, name);
  } else {
    showModal(h, name);  // the overlays of the settings
  }
  if (popUp) {
    ASSERT_TRUE(h.press(name == "legal" ? "Erase_All" : "Instruction"));
  }
  // Lets the screen and its pop-up come to rest, so that the caller's first snapshot holds no
  // change still under way.
  h.wait(settleMs);
}

TEST(BackKey, DoesWhatTheButtonItNamesDoes) {
  for (const main_::BackRow& row : main_::backRows) {
    for (const main_::BackRow::Screen& screen : row.screens) {
      // A row's screen may name no button, and then there is nothing to compare the key with.
      if (screen.button.empty()) continue;
      SCOPED_TRACE(std::string(screen.name) + (row.popUp ? " with its pop-up" : "") + ": " +
                   std::string(screen.button));
      nlohmann::json before, byKey, byButton;
      // The key and the button each get a fresh launch brought to the same screen, so neither acts
      // on what the other left behind. The second pass overwrites before, which is harmless
      // because both are prepared alike.
      for (bool key : {true, false}) {
        auto h = atHome(advertOptions());
        bringOn(*h, screen.name, row.popUp);
        if (::testing::Test::HasFatalFailure()) return;
        const size_t audioFrom = h->app().audio().log().size();
        before = outcome(*h, audioFrom);
        if (key) {
          h->key("back");
        } else {
          ASSERT_TRUE(h->press(std::string(screen.button))) << "the screen carries the button";
        }
        h->wait(settleMs);
        (key ? byKey : byButton) = outcome(*h, audioFrom);
      }
      EXPECT_EQ(byKey, byButton);
      // Needed beside the equality above: a key and a button that both did nothing would also have
      // equal outcomes.
      EXPECT_NE(byKey, before) << "the back key did something";
    }
  }
}

TEST(BackKey, EachPressActsOnceWhateverItsEvents) {
  auto h = atHome();
  engine::Input& input = h->app().input();
  // Queues a single key event and lets the screen settle, so downs and ups can be sent in orders
  // that a normal press does not produce.
  auto event = [&](const char* key, engine::KeyPhase phase) {
    input.queueKey(key, phase);
    h->wait(settleMs);
  };

  // key() sends a press's two events in one frame: one step back, from info to settings.
  showModal(*h, "info");
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");

  // Two downs with no up between: the second counts as the press's second event.
  showModal(*h, "info");
  // The first down acts, from info to settings. The second is swallowed and re-arms the counter,
  // so the third acts again and closes settings.
  event("back", engine::KeyPhase::Down);
  EXPECT_EQ(h->overlay(), "settings");
  event("back", engine::KeyPhase::Down);
  EXPECT_EQ(h->overlay(), "settings");
  event("back", engine::KeyPhase::Down);
  EXPECT_EQ(h->overlay(), "");
  // Spends the second event of the last press; otherwise the next down would be the one swallowed.
  event("back", engine::KeyPhase::Up);  // that press's second event

  // Any other key re-arms the counter too.
  showModal(*h, "info");
  // The first down goes from info to settings, and the other key clears the count, so the second
  // down closes settings. Without the re-arming it would be swallowed and the overlay would still
  // be settings.
  event("back", engine::KeyPhase::Down);
  event("a", engine::KeyPhase::Down);
  event("back", engine::KeyPhase::Down);
  EXPECT_EQ(h->overlay(), "");
}

TEST(BackKey, APressDuringARunDoesNothingAndTheNextActs) {
  auto h = atHome();
  goTo(*h, "gamePlay");
  // The run ignores the press, yet its two events must still be counted in full. A count left at 1
  // would swallow the first event of the next press, the one that should leave the results.
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "gamePlay");
  EXPECT_EQ(main_::pressCount, 0) << "the press's second event re-armed the counter";
  showModal(*h, "gameover");
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "levelSelection");
  EXPECT_EQ(h->overlay(), "");
}

TEST(BackKey, LegalAndResultsPopUpsCloseFirstThenTheOverlay) {
  auto h = atHome();
  showModal(*h, "legal");
  ASSERT_TRUE(h->press("Erase_All"));
  h->key("back");
  // Checked with no settling time: closing the pop-up starts no scene change, and the overlay
  // beneath it must still be the same.
  EXPECT_EQ(h->overlay(), "legal");
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");

  // Goes on in the same game, so this half also needs the earlier presses to have left the key
  // counter and isPopUp as they found them.
  goTo(*h, "gamePlay");
  showModal(*h, "gameover");
  createWidget::dispatch("Instruction");
  h->key("back");
  EXPECT_EQ(h->overlay(), "gameover");
  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "levelSelection");
}

// --- the exit alert

TEST(ExitAlert, AsksOnHomeAndOnlyYesQuits) {
  auto h = atHome();
  // Kept only to compare addresses later. The scene's name would read home again after a rebuild
  // too, so the name alone could not show that the scene was left in place.
  engine::Scene* home = h->app().scenes().current();
  h->key("back");
  auto open = h->app().native().openAlerts();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].title, "Warning");
  EXPECT_EQ(open[0].text, "Are you sure want to exit?");
  EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Yes", "No"}));

  ASSERT_TRUE(h->alert("No"));
  h->wait(settleMs);
  EXPECT_TRUE(h->app().native().openAlerts().empty());
  EXPECT_FALSE(h->app().quitRequested());
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->app().scenes().current(), home) << "home is left as it was, not rebuilt";

  // The back key over the alert closes it, as "No" does, instead of stacking another.
  h->key("back");
  h->key("back");
  EXPECT_TRUE(h->app().native().openAlerts().empty());
  // Two alerts so far: the one answered with No and the one the second key closed. A third entry
  // would mean that this key had opened another.
  EXPECT_EQ(h->app().native().alertLog().size(), 2u);
  EXPECT_FALSE(h->app().quitRequested());

  // Closing the alert by key must leave the next press able to ask again; with no open alert,
  // answering Yes below would fail.
  h->key("back");
  ASSERT_TRUE(h->alert("Yes"));
  EXPECT_TRUE(h->app().quitRequested());
}

}  // namespace
