#include "kit/createWidget.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "account/dataBetServerToApp.h"
#include "account/fb.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "state/tables.h"
#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/native/Native.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"
#include "engine/widget/Widgets.h"
#include "kit/splash.h"
#include "menus/adUnit.h"

namespace createWidget {
namespace {

// The reward for the first visit of the game's social page.
constexpr int likeReward = 500;

engine::SceneManager& scenes() { return engine::app().scenes(); }
nlohmann::json& fields() { return scenes().fields(); }

// --- the moves the table is made of

void showModal(const std::string& overlay, engine::SceneParams params = engine::SceneParams::object()) {
  engine::SceneOptions options;
  options.isModal = true;
  options.params = std::move(params);
  scenes().showOverlay(overlay, std::move(options));
}

void go(const std::string& scene, const std::string& effect = "", double time = 0) {
  engine::SceneOptions options;
  options.effect = effect;
  options.time = time;
  scenes().gotoScene(scene, std::move(options));
}

// A room is rebuilt through its own relay scene, so that it keeps its music.
void rebuildRoom(const std::string& room) {
  if (room == "home") go("reloadHome");
  else if (room == "bathroomScene") go("reloadBathroom");
}

// Leaving the settings or the store overlay rebuilds the room below; over any other scene
// the overlay only closes.
void closeOverlayToRoom() {
  scenes().hideOverlay();
  rebuildRoom(scenes().currentName());
}

void backToSettings() {
  isPopUp = false;
  scenes().hideOverlay();
  showModal("settings");
}

void toLevelSelection() {
  fields()["tempSceneName"] = "levelSelection";
  go("levelSelection", "fromRight", 0);
}

// "Restart" and "Next" are buttons of the results overlay, which owns the run they ask for.
void askForRun(std::function<void()> go) {
  if (engine::Scene* results = scenes().overlay()) startRun(*results, std::move(go));
}

void restartRun() {
  askForRun([] {
    scenes().hideOverlay();
    go("reloadScene");
  });
}

void nextRun() {
  askForRun([] {
    scenes().hideOverlay();
    const int level = fields().value("selectLevel", 1);
    fields()["selectLevel"] = std::min(level + 1, int(prop::levelCount));
    go("reloadScene");
  });
}

void erase() {
  isPopUp = false;
  dataBetServerToApp::resetDataAfterLogout();
  popUpVisibility2(true);
}

void rewardedVideo() {
  adUnit::adHide();
  adUnit::adShow("rewardedVideo");
}

// Sets a one-time flag of save_data; true only the first time.
bool markOnce(const char* flag) {
  if (prop::save_data.value(flag, false)) return false;
  prop::save_data[flag] = true;
  prop::save(prop::Table::save_data);
  return true;
}

// The store's rating pop-up: on iOS by the game's id in the app store, elsewhere in the
// store "google".
void rate() {
  std::string store = "google";
  if (sysEnv == "iPhone OS") {
    store = engine::app().settings().str("store.appId");
    if (store.empty()) {
      engine::log::warn("createWidget", "no store.appId set: the rating pop-up cannot open");
      return;
    }
  }
  engine::app().native().showRatingPopup(store);
  markOnce("rate_to_app");
}

// The social page. The 500 credits are for visiting it, so they are paid only when the page
// did open (a missing or malformed address in the settings pays nothing).
void like() {
  const std::string page = engine::app().settings().str("social.pageUrl");
  if (!engine::app().native().openURL(page)) {
    engine::log::warn("createWidget", "the social page (social.pageUrl) could not be opened");
    return;
  }
  if (!markOnce("like_fb_page")) return;
  prop::addCredits(likeReward);
  changeAfterOverlay();
}

struct Route {
  std::string_view id;
  void (*action)();
};

// Every button id and what its release does.
const std::array<Route, 31> routes = {{
    {"Setting", [] { showModal("settings"); }},
    {"Info", [] { showModal("info"); }},
    {"Profile", [] { showModal("connectionPage"); }},
    {"Legal", [] { showModal("legal"); }},
    {"ExitFromSettings", closeOverlayToRoom},
    {"ExitFromStore", closeOverlayToRoom},
    {"Sub_Exit", backToSettings},
    {"Exit", [] { adUnit::adHide(); scenes().hideOverlay(); }},
    {"Store", [] { showModal("storePage", {{"fromPage", "other"}}); }},
    {"Ads", [] { showModal("adsPage"); }},
    {"Help", [] { showModal("bathroomHelp"); }},
    {"Cat", [] { go("catPage"); }},
    {"CatPageExit", [] { scenes().hideOverlay(); rebuildRoom(scenes().previousName()); }},
    {"Bathroom", [] { go("bathroomScene"); }},
    {"Home", [] { go("home"); }},
    {"Game", toLevelSelection},
    {"levelSelPageExit", [] { go("reloadHome"); }},
    {"Restart", restartRun},
    {"Next", nextRun},
    {"Back", [] { go("levelSelection", "fromRight", 500); }},
    {"gameover_home", [] { scenes().hideOverlay(); go("home"); }},
    {"Instruction", [] { isPopUp = true; setBtnTouch(false); }},
    {"Info_Exit", [] { isPopUp = false; setBtnTouch(true); }},
    {"FB_Login", [] { fb::fbLogin(); }},
    {"LogOut", [] { fb::fbLogOut(); }},
    {"Erase_All", [] { isPopUp = true; popUpVisibility1(true); }},
    {"Cancel", [] { isPopUp = false; popUpVisibility1(false); }},
    {"Erase", erase},
    {"Video", rewardedVideo},
    {"Rate", rate},
    {"Like", like},
}};

}  // namespace

engine::Button* newBtn(engine::Group& parent, double width, double height, const std::string& image,
                       const std::string& pressedImage, const std::string& id, double x, double y,
                       const std::string& label, const std::string& name) {
  engine::ImageButtonOptions options;
  options.defaultFile = image;
  options.overFile = pressedImage;
  options.width = width;
  options.height = height;
  options.id = id;
  options.label = label;
  options.font = newFontSemiBold;
  options.fontSize = 20;
  options.labelColor = options.labelOverColor = {1, 1, 1, 1};
  options.onRelease = [](const engine::ButtonEvent& e) {
    dispatch(e.id);
    return true;
  };
  engine::Button* button = engine::newImageButton(parent, std::move(options));
  button->setPosition(x, y);
  button->name = name;
  return button;
}

void dispatch(const std::string& id) {
  auto route = std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.id == id; });
  if (route != routes.end()) route->action();
}

namespace {

// The run on its way: who asked for it, the owner's timer and the splash drawn for it.
struct PendingRun {
  const engine::Scene* owner = nullptr;
  int timer = 0;
  engine::Group* splash = nullptr;
};
PendingRun pendingRun;

}  // namespace

bool startRun(engine::Scene& owner, std::function<void()> leave) {
  if (splashGroup) return false;
  splashScreen();
  // The owner's timer ends with the owner; the callback forgets the run before it leaves,
  // so the owner hiding on the way to the game (the results overlay) calls nothing off.
  const int timer = owner.timer(runDelayMs, [leave = std::move(leave)](const engine::TimerEvent&) {
    pendingRun = {};
    leave();
  });
  pendingRun = {&owner, timer, splashGroup};
  return true;
}

void callOffRun(const engine::Scene& owner) {
  if (pendingRun.owner != &owner) return;
  engine::app().timers().cancel(pendingRun.timer);
  if (splashGroup == pendingRun.splash) removeSplash();
  pendingRun = {};
}

void forgetRun() { pendingRun = {}; }

}  // namespace createWidget
