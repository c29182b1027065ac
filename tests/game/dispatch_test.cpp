// The button factory and the app-wide dispatch, pressed the way a player presses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "account/connectionPage.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/native/Native.h"
#include "engine/widget/Widgets.h"
#include "gameHarness.h"

namespace {

using namespace gametest;
namespace fs = std::filesystem;

// Every saved file and its bytes.
std::map<std::string, std::string> savedFiles(const std::string& dir) {
  // Only the folder's top level is read, keyed by bare file name, so two snapshots of the same
  // folder can be compared entry by entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Files with another extension are left out, so they can never count as a change.
    if (entry.path().extension() != ".json") continue;
    // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

// Names the files that were added, removed or given other bytes. With a=1, b=2 before and a=1,
// b=3, c=4 after, the result is b and c. A file written again with the same bytes does not count.
std::set<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after) {
  std::set<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) || before.at(name) != bytes) changed.insert(name);
  // The first pass walks only the files that exist afterwards, so a deleted file needs this second
  // pass to be noticed.
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.insert(name);
  return changed;
}

// One row of the route table. The rows fill the fields by position, so a new field belongs at the
// end or every row shifts; the defaults let a row stop after the last field it needs.
struct Route {
  std::vector<std::string> presses = {};  // in order; the checks follow the last
  std::string from = {};                  // the room the scene is entered from ("" = home)
  std::string scene = {}, overlay = {};   // where the presses start ("" = no overlay)
  std::string toScene = {}, toOverlay = {};
  std::string toPrevious = {};  // "" = not checked
  bool popUp = false;           // isPopUp afterwards
  // Compared on every row, unlike toPrevious: left empty, it demands that the presses change no
  // saved file.
  std::set<std::string> changed = {};
  // Runs once the scene and overlay are up but before the files are first read, so what it saves
  // is not counted as a change.
  std::function<void()> setUp = {};
  nlohmann::json params = nlohmann::json::object();  // of the overlay
};

// The results of a finished run: they offer "Next".
const nlohmann::json finished = {{"screen", "Welldone"}, {"distance", 3000}};

// GoogleTest finds this by argument lookup and uses it to describe a row when it fails; without it
// the row would be shown as raw bytes or not readably at all.
void PrintTo(const Route& r, std::ostream* os) {
  for (const auto& p : r.presses) *os << p << " ";
  *os << "on " << r.scene << "/" << (r.overlay.empty() ? "-" : r.overlay);
}

class DispatchRoute : public ::testing::TestWithParam<Route> {};

// Each row gets its own harness, is walked to its starting screen, pressed through, and then
// compared on scene, overlay, pop-up mark and saved files.
TEST_P(DispatchRoute, LeadsToItsScreen) {
  const Route& r = GetParam();
  auto h = atHome();
  // The detour comes first because some exits depend on where the scene was entered from:
  // CatPageExit leads to home by default but to bathroomScene when the cat page was entered from
  // there.
  if (!r.from.empty()) goTo(*h, r.from);
  if (r.scene != h->scene()) goTo(*h, r.scene);
  if (!r.overlay.empty()) showModal(*h, r.overlay, r.params);
  // Stops here if the starting screen was not reached, so a failed setup is not mistaken for a
  // wrong route.
  ASSERT_EQ(h->scene(), r.scene);
  ASSERT_EQ(h->overlay(), r.overlay);
  if (r.setUp) r.setUp();
  const auto before = savedFiles(h->saveDir());

  // The wait belongs inside the loop, since a later press may need a button that the earlier one
  // brought up, as Cancel needs the question opened by Erase_All.
  for (const std::string& id : r.presses) {
    ASSERT_TRUE(h->press(id)) << "no visible button " << id;
    h->wait(settleMs);
  }

  EXPECT_EQ(h->scene(), r.toScene);
  EXPECT_EQ(h->overlay(), r.toOverlay);
  if (!r.toPrevious.empty()) {
    EXPECT_EQ(h->app().scenes().previousName(), r.toPrevious);
  }
  EXPECT_EQ(isPopUp, r.popUp);
  // The sets must be equal, so an unexpected write fails the row just as a missing one does.
  EXPECT_EQ(changedFiles(before, savedFiles(h->saveDir())), r.changed);
}

// The erase row needs a saved balance other than 0: going from 70 to 0 alters
// User_Properties.json, while 0 to 0 would leave its bytes alone and the file out of the changed
// set.
void earnCredits() {
  prop::purchase["totalCredit"] = 70;
  prop::save(prop::Table::purchase);
}

// A first Like writes its flag to save_data.json, diffCredit to SaveTempTbl.json and totalCredit
// to User_Properties.json.
const std::set<std::string> likeFiles = {"save_data.json", "SaveTempTbl.json", "User_Properties.json"};

// Read a row as presses, from, scene, overlay, then the expected scene, overlay and previous
// scene. The first row presses Setting on bare home and expects home still there with settings
// over it.
INSTANTIATE_TEST_SUITE_P(
    EveryId, DispatchRoute,
    ::testing::Values(
        Route{{"Setting"}, "", "home", "", "home", "settings"},
        Route{{"Setting"}, "", "bathroomScene", "", "bathroomScene", "settings"},
        Route{{"Info"}, "", "home", "settings", "home", "info"},
        Route{{"Profile"}, "", "home", "settings", "home", "connectionPage"},
        Route{{"Legal"}, "", "home", "settings", "home", "legal"},
        // Leaving settings or the store rebuilds the room through its relay.
        Route{{"ExitFromSettings"}, "", "home", "settings", "home", "", "reloadHome"},
        Route{{"ExitFromSettings"}, "", "bathroomScene", "settings", "bathroomScene", "", "reloadBathroom"},
        Route{{"ExitFromSettings"}, "", "levelSelection", "settings", "levelSelection", "", "home"},
        Route{{"ExitFromStore"}, "", "home", "storePage", "home", "", "reloadHome"},
        Route{{"ExitFromStore"}, "", "bathroomScene", "storePage", "bathroomScene", "", "reloadBathroom"},
        Route{{"Sub_Exit"}, "", "home", "info", "home", "settings"},
        Route{{"Sub_Exit"}, "", "home", "connectionPage", "home", "settings"},
        // Leaving the legal overlay with its erase question open leaves no pop-up marked.
        Route{{"Erase_All", "Sub_Exit"}, "", "home", "legal", "home", "settings"},
        Route{{"Exit"}, "", "home", "adsPage", "home", ""},
        Route{{"Exit"}, "", "bathroomScene", "bathroomHelp", "bathroomScene", ""},
        Route{{"Store"}, "", "home", "", "home", "storePage"},
        Route{{"Ads"}, "", "home", "", "home", "adsPage"},
        // Making the help overlay marks it as shown.
        Route{{"Help"}, "", "bathroomScene", "", "bathroomScene", "bathroomHelp", "", false, {"save_data.json"}},
        Route{{"Cat"}, "", "home", "", "catPage", ""},
        Route{{"CatPageExit"}, "", "catPage", "", "home", "", "reloadHome"},
        Route{{"CatPageExit"}, "bathroomScene", "catPage", "", "bathroomScene", "", "reloadBathroom"},
        Route{{"Bathroom"}, "", "home", "", "bathroomScene", ""},
        Route{{"Home"}, "", "bathroomScene", "", "home", "", "bathroomScene"},
        Route{{"Game"}, "", "home", "", "levelSelection", ""},
        Route{{"levelSelPageExit"}, "", "levelSelection", "", "home", "", "reloadHome"},
        Route{{"Restart"}, "", "gamePlay", "gameover", "gamePlay", "", "reloadScene"},
        Route{{"Next"}, "", "gamePlay", "gameover", "gamePlay", "", "reloadScene", false, {}, {}, finished},
        Route{{"Back"}, "", "gamePlay", "gameover", "levelSelection", ""},
        Route{{"gameover_home"}, "", "gamePlay", "gameover", "home", ""},
        Route{{"Instruction"}, "", "gamePlay", "gameover", "gamePlay", "gameover", "", true},
        Route{{"Instruction", "Info_Exit"}, "", "gamePlay", "gameover", "gamePlay", "gameover"},
        Route{{"FB_Login"}, "", "home", "connectionPage", "home", "connectionPage"},
        // The log-out button shows with the signed-in look; without a saved login nothing is sent.
        Route{{"LogOut"}, "", "home", "connectionPage", "home", "connectionPage", "", false, {},
              [] { connectionPage::changeBtnVisibility(false); }},
        Route{{"Erase_All"}, "", "home", "legal", "home", "legal", "", true},
        Route{{"Erase_All", "Cancel"}, "", "home", "legal", "home", "legal"},
        // The erase forgets the login and puts the balance back to 0.
        Route{{"Erase_All", "Erase"}, "", "home", "legal", "home", "legal", "", false,
              {"User_Properties.json", "login_details.json"}, earnCredits},
        Route{{"Video"}, "", "home", "adsPage", "home", "adsPage"},
        Route{{"Rate"}, "", "home", "storePage", "home", "storePage", "", false, {"save_data.json"}},
        Route{{"Like"}, "", "home", "storePage", "home", "storePage", "", false, likeFiles}));

// The field is read straight after the press, with no settling wait, so it has to be set by the
// press and not later by the level selection.
TEST(Dispatch, GameMarksTheWayToTheLevelSelection) {
  auto h = atHome();
  ASSERT_TRUE(h->press("Game"));
  EXPECT_EQ(h->app().scenes().fields()["tempSceneName"], "levelSelection");
}

TEST(Dispatch, StoreOpensWithFromPageOther) {
  auto h = atHome();
  h->app().scenes().registerScene("storePage",
                                  [] { return std::make_unique<StandIn>(std::vector<std::string>{}); });
  ASSERT_TRUE(h->press("Store"));
  auto* store = dynamic_cast<StandIn*>(h->app().scenes().overlay());
  ASSERT_NE(store, nullptr);
  // Equality on the whole object also rules out extra parameters.
  EXPECT_EQ(store->params_, (nlohmann::json{{"fromPage", "other"}}));
}

TEST(Dispatch, UnknownIdsAndUnreleasedTouchesDoNothing) {
  auto h = atHome();
  // Dispatched directly, because these ids are not reached by pressing a button here.
  createWidget::dispatch("OK");
  createWidget::dispatch("");
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
  EXPECT_EQ(h->overlay(), "");

  // A finger that comes down on "Setting" and lifts elsewhere does not release it.
  engine::DisplayObject* setting = h->find("Setting");
  ASSERT_NE(setting, nullptr);
  const engine::Point at = centreOf(*setting);
  h->touch(engine::TouchPhase::Began, at.x, at.y);
  // The finger slides 100 to the left at the same height, which must take it off the button before
  // it lifts.
  h->touch(engine::TouchPhase::Moved, at.x - 100, at.y);
  h->touch(engine::TouchPhase::Ended, at.x - 100, at.y);
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "");

  // Lifted over it, it does.
  h->tap(at.x, at.y);
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
}

// --- one press, one run

// Counts the runs that start: each build of the game scene is one.
struct CountedRuns {
  int builds = 0;
  // Call this before the first visit to gamePlay, or that build goes uncounted. The factory keeps
  // a pointer to this object, so it must stay in place and alive while the scene can still be
  // built.
  void install(engine::SceneManager& scenes) {
    scenes.registerScene("gamePlay", [this] {
      ++builds;
      return std::make_unique<StandIn>(std::vector<std::string>{});
    });
  }
};

// A press of `id` on `level` must end on `toLevel`, however many times it is pressed.
struct NewRun {
  std::string id;
  int level, toLevel;
};

// Releases the results button `id`. The results of level 11 offer no "Next"; there the id
// is dispatched as its release would be, so the level number is seen to stop at 11.
bool release(et::Harness& h, const std::string& id) {
  if (h.press(id)) return true;
  // Without this check the dispatch below would get past a button that is there but cannot be
  // pressed, and the test would pass on a press no player could make.
  if (h.find(id)) return false;  // shown, but disabled or covered
  createWidget::dispatch(id);
  h.frames(1);
  return true;
}

void PrintTo(const NewRun& r, std::ostream* os) { *os << r.id << " on level " << r.level; }

class OnePressOneRun : public ::testing::TestWithParam<NewRun> {};

// Presses the same results button twice inside the delay and expects one splash, one build and one
// step of the level.
TEST_P(OnePressOneRun, HoweverOftenPressed) {
  const NewRun& r = GetParam();
  auto h = atHome();
  CountedRuns runs;
  runs.install(h->app().scenes());
  auto& fields = h->app().scenes().fields();
  fields["selectLevel"] = r.level;
  fields["selectCat"] = "cat7";
  goTo(*h, "gamePlay");
  // Next is offered only for a finished run, so its rows open the results with those parameters;
  // Restart needs none.
  showModal(*h, "gameover", r.id == "Next" ? finished : nlohmann::json::object());
  // Taken after the first visit has built the scene, so the difference counts only what the
  // presses cause.
  const int before = runs.builds;

  ASSERT_TRUE(release(*h, r.id));
  engine::Group* splash = splashGroup.get();
  ASSERT_NE(splash, nullptr);
  h->wait(200);
  ASSERT_TRUE(release(*h, r.id));  // within the 500 ms: nothing more
  // Comparing the pointer shows that the splash of the first press is still the current one.
  EXPECT_EQ(splashGroup, splash) << "a second splash was drawn";
  // 200 ms plus 150 ms makes about 350 ms since the first press, still short of 500, so the
  // results must still be up.
  h->wait(150);
  EXPECT_EQ(h->overlay(), "gameover") << "left before 500 ms";
  h->wait(settleMs);

  EXPECT_EQ(runs.builds - before, 1);
  EXPECT_EQ(h->scene(), "gamePlay");
  EXPECT_EQ(h->overlay(), "");
  // Two presses of Next on level 3 must give 4, not 5; on level 11 the number stays 11.
  EXPECT_EQ(fields["selectLevel"], r.toLevel);
  EXPECT_EQ(fields["selectCat"], "cat7");
  EXPECT_EQ(splashGroup, nullptr) << "the run's landing removes the one splash";
}

// The generator joins id and level, as in Next10, which keeps the test names unique and free of
// characters GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(RestartAndNext, OnePressOneRun,
                         ::testing::Values(NewRun{"Restart", 4, 4}, NewRun{"Next", 3, 4},
                                           NewRun{"Next", 10, 11}, NewRun{"Next", 11, 11}),
                         [](const auto& info) { return info.param.id + std::to_string(info.param.level); });

// The counterpart of the test above: whatever blocks a second press must be released once the run
// has landed, or the second round would build nothing.
TEST(Dispatch, RestartTwiceInARowMakesTwoRuns) {
  auto h = atHome();
  CountedRuns runs;
  runs.install(h->app().scenes());
  goTo(*h, "gamePlay");
  for (int run = 1; run <= 2; ++run) {
    showModal(*h, "gameover");
    ASSERT_TRUE(h->press("Restart"));
    h->wait(settleMs);
    EXPECT_EQ(h->scene(), "gamePlay");
    EXPECT_EQ(h->overlay(), "");
  }
  EXPECT_EQ(runs.builds, 3);  // the first visit and two runs
}

// --- the store's one-time rewards

TEST(Dispatch, LikePaysFiveHundredOnce) {
  auto h = atHome();
  showModal(*h, "storePage");
  // The second round expects the same 500 in both tables, so paying again would show up as 1000.
  for (int press = 1; press <= 2; ++press) {
    ASSERT_TRUE(h->press("Like"));
    EXPECT_EQ(h->app().native().openedURLs().size(), size_t(press)) << "every press opens the page";
    EXPECT_EQ(h->app().native().openedURLs().back(), "https://example.org/catgame");
    EXPECT_EQ(h->savedTable("SaveTempTbl.json")->at("diffCredit"), 500);
    EXPECT_EQ(h->savedTable("User_Properties.json")->at("totalCredit"), 500);
    EXPECT_EQ(h->savedTable("save_data.json")->at("like_fb_page"), true);
    EXPECT_EQ(h->textOf("totalCredit"), "500") << "the credit plate of home below rises at once";
  }
}

// The reward is added to both numbers rather than replacing them: 120 + 500 = 620 and -30 + 500 =
// 470.
TEST(Dispatch, LikeAddsToWhatIsThere) {
  auto h = atHome();
  prop::purchase["totalCredit"] = 120;
  prop::saveTempTbl["diffCredit"] = -30;
  showModal(*h, "storePage");
  ASSERT_TRUE(h->press("Like"));
  EXPECT_EQ(h->savedTable("User_Properties.json")->at("totalCredit"), 620);
  EXPECT_EQ(h->savedTable("SaveTempTbl.json")->at("diffCredit"), 470);
}

TEST(Dispatch, LikeWithoutAPageToOpenPaysNothing) {
  auto o = options();
  // Emptied before the harness takes the options, so the game starts without a page address.
  o.settings.set("social", nlohmann::json::object());
  auto h = atHome(std::move(o));
  showModal(*h, "storePage");
  ASSERT_TRUE(h->press("Like"));
  EXPECT_TRUE(h->app().native().openedURLs().empty());
  EXPECT_EQ(h->savedTable("User_Properties.json")->at("totalCredit"), 0);
  // The flag stays unset as well, so the press has not used up the one-time reward.
  EXPECT_EQ(h->savedTable("save_data.json")->at("like_fb_page"), false);
}

struct Rating {
  std::string platform, store;
};

void PrintTo(const Rating& r, std::ostream* os) { *os << r.platform; }

class RateOnce : public ::testing::TestWithParam<Rating> {};

TEST_P(RateOnce, MarksTheFirstPressOnly) {
  auto o = options();
  // The platform has to be chosen before the game starts, because the harness is built from these
  // options.
  o.device.platform = GetParam().platform;
  auto h = atHome(std::move(o));
  showModal(*h, "storePage");
  ASSERT_TRUE(h->press("Rate"));
  EXPECT_EQ(h->savedTable("save_data.json")->at("rate_to_app"), true);
  // Taken after the first press has set its flag, so the second press is measured against the
  // saved state it should leave untouched.
  const auto once = savedFiles(h->saveDir());
  ASSERT_TRUE(h->press("Rate"));
  // Both presses ask for a rating, each with the platform's own store value; only the saving
  // happens once.
  EXPECT_EQ(h->app().native().ratingRequests(),
            (std::vector<std::string>{GetParam().store, GetParam().store}));
  EXPECT_EQ(savedFiles(h->saveDir()), once) << "a later press saves nothing";
}

INSTANTIATE_TEST_SUITE_P(ByPlatform, RateOnce,
                         ::testing::Values(Rating{"Android", "google"}, Rating{"iPhone OS", "123456789"}),
                         [](const auto& info) {
                           // "iPhone OS" contains a space, which GoogleTest does not allow in a
                           // test name, hence the shorter form.
                           return info.param.platform == "Android" ? "Android" : "iOS";
                         });

// --- the factory

TEST(NewBtn, MakesTheButtonTheCallerAsksFor) {
  auto h = atHome();
  engine::Group& parent = *engine::newGroup(h->app().stage());
  engine::Button* b = createWidget::newBtn(parent, {.width = 100, .height = 40, .image = "Images/a.png",
                                                    .pressedImage = "Images/a_pressed.png", .id = "Setting", .x = 200,
                                                    .y = 150, .label = "Play", .name = "cat3"});
  EXPECT_EQ(b->parent(), &parent);
  EXPECT_EQ(b->id, "Setting");
  EXPECT_EQ(b->name, "cat3");
  EXPECT_EQ(b->x, 200);
  EXPECT_EQ(b->y, 150);
  ASSERT_NE(b->labelText(), nullptr);
  EXPECT_EQ(b->labelText()->text(), "Play");
  // The call gives no font, size or colour, so these three values come from the factory.
  EXPECT_EQ(b->labelText()->font(), newFontSemiBold);
  EXPECT_EQ(b->labelText()->fontSize(), 20);
  EXPECT_EQ(b->labelText()->color, (engine::Color{1, 1, 1, 1}));

  // Held, it shows the pressed image in the same white; released, it dispatches its id.
  auto shown = [&] {
    // The kind is checked before the cast, which makes the static_cast valid. The first visible
    // image wins, and an empty string means that none is shown.
    for (const auto& c : b->children())
      if (c->kind() == engine::Kind::Image && c->isVisible) return static_cast<engine::Image&>(*c).file;
    return std::string();
  };
  EXPECT_EQ(shown(), "Images/a.png");
  // Began without Ended keeps the button held, so the pressed image can be seen before the release
  // swaps it back.
  h->touch(engine::TouchPhase::Began, 200, 150);
  EXPECT_EQ(shown(), "Images/a_pressed.png");
  EXPECT_EQ(b->labelText()->color, (engine::Color{1, 1, 1, 1}));
  h->touch(engine::TouchPhase::Ended, 200, 150);
  h->wait(settleMs);
  // The id passed in was "Setting", so the settings overlay shows that the release went through
  // the app-wide dispatch.
  EXPECT_EQ(h->overlay(), "settings");

  // Disabled, it takes no press.
  b->setEnabled(false);
  EXPECT_FALSE(b->simulateRelease());
}

}  // namespace
