#include "app/routes.h"

#include <algorithm>
#include <functional>

#include "account/dataBetServerToApp.h"
#include "account/fb.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/native/Native.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "menus/adUnit.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace routes {
namespace {

engine::SceneManager& scenes() { return engine::app().scenes(); }

// --- the moves the table is made of

void showModal(const std::string& overlay, engine::SceneParams params = engine::SceneParams::object()) {
  engine::SceneOptions options;
  options.isModal = true;
  options.params = std::move(params);
  scenes().showOverlay(overlay, std::move(options));
}

void go(const std::string& scene, engine::SceneEffect effect = engine::SceneEffect::none, double time = 0) {
  engine::SceneOptions options;
  options.effect = effect;
  options.time = time;
  scenes().gotoScene(scene, std::move(options));
}

// A room is rebuilt through its own relay scene, so that it keeps its music.
void rebuildRoom(const std::string& room) {
  if (room == sceneName::home) go(sceneName::reloadHome);
  else if (room == sceneName::bathroomScene) go(sceneName::reloadBathroom);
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
  showModal(sceneName::settings);
}

void toLevelSelection() {
  shared::tempSceneName.set(sceneName::levelSelection);
  go(sceneName::levelSelection, engine::SceneEffect::fromRight, 0);
}

// "Restart" and "Next" are buttons of the results overlay, which owns the run they ask for:
// leaving it during the delay calls the run off.
void askForRun(std::function<void()> go) {
  if (engine::Scene* results = scenes().overlay()) createWidget::startRun(*results, std::move(go));
}

void restartRun() {
  askForRun([] {
    scenes().hideOverlay();
    go(sceneName::reloadScene);
  });
}

void nextRun() {
  askForRun([] {
    scenes().hideOverlay();
    shared::selectLevel.set(std::min(shared::selectLevel.get() + 1, int(prop::levelCount)));
    go(sceneName::reloadScene);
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

// Sets a one-time flag of save_data in `change`; true only the first time.
bool markOnce(prop::Change& change, const char* flag) {
  if (prop::save_data.value(flag, false)) return false;
  change.edit(prop::Table::save_data)[flag] = true;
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
  prop::Change change;
  if (markOnce(change, "rate_to_app")) change.save();
}

// The social page. The 500 credits are for visiting it, so they are paid only when the page
// did open (a missing or malformed address in the settings pays nothing).
void like() {
  const std::string page = engine::app().settings().str("social.pageUrl");
  if (!engine::app().native().openURL(page)) {
    engine::log::warn("createWidget", "the social page (social.pageUrl) could not be opened");
    return;
  }
  // The flag and its credits as one change: paid exactly when the flag is set.
  prop::Change change;
  if (!markOnce(change, "like_fb_page")) return;
  change.addCredits(likeReward);
  change.save();
  changeAfterOverlay();
}

}  // namespace

// Every button id and what its release does.
const std::array<Route, 31> table = {{
    {"Setting", [] { showModal(sceneName::settings); }},
    {"Info", [] { showModal(sceneName::info); }},
    {"Profile", [] { showModal(sceneName::connectionPage); }},
    {"Legal", [] { showModal(sceneName::legal); }},
    {"ExitFromSettings", closeOverlayToRoom},
    {"ExitFromStore", closeOverlayToRoom},
    {"Sub_Exit", backToSettings},
    {"Exit", [] { adUnit::adHide(); scenes().hideOverlay(); }},
    {"Store", [] { showModal(sceneName::storePage, {{"fromPage", "other"}}); }},
    {"Ads", [] { showModal(sceneName::adsPage); }},
    {"Help", [] { showModal(sceneName::bathroomHelp); }},
    {"Cat", [] { go(sceneName::catPage); }},
    {"CatPageExit", [] { scenes().hideOverlay(); rebuildRoom(scenes().previousName()); }},
    {"Bathroom", [] { go(sceneName::bathroomScene); }},
    {"Home", [] { go(sceneName::home); }},
    {"Game", toLevelSelection},
    {"levelSelPageExit", [] { go(sceneName::reloadHome); }},
    {"Restart", restartRun},
    {"Next", nextRun},
    {"Back", [] { go(sceneName::levelSelection, engine::SceneEffect::fromRight, 500); }},
    {"gameover_home", [] { scenes().hideOverlay(); go(sceneName::home); }},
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

void act(const std::string& id) {
  auto route = std::find_if(table.begin(), table.end(), [&](const Route& r) { return r.id == id; });
  if (route != table.end()) route->action();
}

}  // namespace routes
