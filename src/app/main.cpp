#include "app/main.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "account/connectionMenu.h"
#include "account/connectionPage.h"
#include "account/createAccount.h"
#include "account/login.h"
#include "account/serverInterface.h"
#include "app/routes.h"
#include "state/globalData.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/SocialSignIn.h"
#include "engine/time/Timers.h"
#include "game/gameover.h"
#include "game/gamePlay.h"
#include "game/levelSelection.h"
#include "kit/createWidget.h"
#include "kit/relayScenes.h"
#include "kit/spinner.h"
#include "kit/splash.h"
#include "kit/sprites.h"
#include "levels/levels.h"
#include "menus/adUnit.h"
#include "menus/adsPage.h"
#include "menus/info.h"
#include "menus/legal.h"
#include "menus/settings.h"
#include "menus/storePage.h"
#include "pet/bathroom.h"
#include "pet/bathroomHelp.h"
#include "pet/catPage.h"
#include "pet/home.h"

namespace main_ {
namespace {

engine::SceneManager& scenes() { return engine::app().scenes(); }

// --- launch

void registerScenes() {
  createWidget::setDispatch(routes::act);
  relayScenes::registerScenes();
  home::registerScene();
  bathroom::registerScene();
  catPage::registerScene();
  bathroomHelp::registerScene();
  settings::registerScene();
  info::registerScene();
  legal::registerScene();
  storePage::registerScene();
  adsPage::registerScene();
  connectionPage::registerScene();
  levelSelection::registerScene();
  gameover::registerScene();
  gamePlay::registerScene();
  levels::registerLevels();
  // Nothing leads to the e-mail account screens; they are there for whoever opens them.
  connectionMenu::registerScene();
  login::registerScene();
  createAccount::registerScene();
}

// The modules in their load order. Only the saved tables and the per-cat records have
// anything to load: prop needs the table store (the App has it), and globalData needs prop
// and the content size, set in step 1.
void loadModules() {
  registerScenes();
  prop::load();
  globalData::load();
}

// A backend id or key: 8-4-4-4-12 upper-case hexadecimal digits.
bool isBackendId(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = s[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string backendBase() { return engine::app().settings().str("backend.baseUrl"); }
std::string backendAddress(std::string_view path) { return backendBase() + version1 + std::string(path); }

// The warnings name the setting, never its value: both are secrets. Without a backend
// configured the game simply plays signed out.
void setBackendAddresses() {
  const engine::Settings& s = engine::app().settings();
  application_id = s.str("backend.applicationId");
  secret_key = s.str("backend.restKey");
  if (application_id.empty() && secret_key.empty() && backendBase().empty()) {
    engine::log::info("main", "no backend configured: the game plays signed out");
  } else {
    if (!isBackendId(application_id)) engine::log::warn("main", "backend.applicationId is not a backend id");
    if (!isBackendId(secret_key)) engine::log::warn("main", "backend.restKey is not a backend key");
    if (!backendBase().ends_with('/')) engine::log::warn("main", "backend.baseUrl should end in \"/\"");
  }
  version1 = application_id + "/" + secret_key;
  userRegisterURL = backendAddress(registerPath);
  userLoginURL = backendAddress(loginPath);
  fbLoginURL = backendAddress(fbLoginPath);
  logOutURL = backendAddress(logOutPath);
  retriewAllCodeObject = backendAddress(codesPath);
  sessionURL.clear();
  // The social sign-in's stand-in gets its tokens from the backend's identity endpoint, and
  // offers the name and e-mail address of the config ("social.name", "social.email").
  engine::SocialSignIn& social = engine::app().social();
  if (!backendBase().empty()) social.setIdentityAddress(backendBase() + version1);
  // Either left empty: the desktop user's name and address stand ready.
  const std::string name = s.str("social.name"), email = s.str("social.email");
  if (!name.empty() && !email.empty()) social.setPromptAnswer(name, email);
}

void goHome() { scenes().gotoScene(sceneName::home); }

// --- deferred start-up

int whole(double bound) { return int(std::trunc(bound)); }

void drawItemSpots() {
  engine::Random& random = engine::app().random();
  for (const ItemSpotRow& row : itemSpots) {
    const double yFrom = H_ * row.yFromShare;
    *row.x = random.range(whole(row.xFrom), whole(W_ - row.xToLess));
    *row.y = random.range(row.yFromRounded ? int(std::lround(yFrom)) : whole(yFrom), whole(H_ - row.yToLess));
  }
}

void makeSharedCatSprites() {
  catGlobalGroup = engine::newGroup(engine::app().stage());
  catGlobalGroup->name = "catGlobalGroup";
  for (size_t n = 1; n <= prop::catCount; ++n)
    sprites::cat[std::string(prop::catId(n))] = sprites::createCatSprites(*catGlobalGroup, int(n));
}

// --- the back key

void askToExit() {
  state.exitAlert = engine::app().native().showAlert(exitTitle, exitText, {"Yes", "No"}, [](int index) {
    state.exitAlert = 0;
    if (index == 1) engine::app().native().requestQuit();
  });
}

bool isOpen(int alertId) {
  if (alertId == 0) return false;
  for (const engine::AlertInfo& a : engine::app().native().openAlerts())
    if (a.id == alertId) return true;
  return false;
}

bool isBackKeyPlatform() {
  return std::find(backKeyPlatforms.begin(), backKeyPlatforms.end(), sysEnv) != backKeyPlatforms.end();
}

// The screen of the row that is shown, or nullptr; the anything row answers with an empty one.
const BackRow::Screen* shownScreen(const BackRow& row) {
  static constexpr BackRow::Screen anywhere{};
  if (row.popUp && !isPopUp) return nullptr;
  if (row.on == BackRow::On::anything) return &anywhere;
  const std::string shown = row.on == BackRow::On::overlay ? scenes().overlayName() : scenes().currentName();
  if (shown.empty()) return nullptr;
  for (const BackRow::Screen& s : row.screens)
    if (s.name == shown) return &s;
  return nullptr;
}

}  // namespace

const std::array<ItemSpotRow, 5> itemSpots = {{
    {&fixLitterX, &fixLitterY, 50, 100, 0.68, true, 30},
    {&fixLaserX, &fixLaserY, 50, 100, 0.68, false, 40},
    {&fixScratcherX, &fixScratcherY, 50, 100, 0.68, false, 40},
    {&fixWoolBallX, &fixWoolBallY, 50, 100, 0.68, false, 40},
    {&foodBowlX, &foodBowlY, 30, 80, 0.68, true, 30},
}};

using On = BackRow::On;
namespace sn = sceneName;
// clang-format off
const std::array<BackRow, 11> backRows = {{
    {On::overlay,  {{{sn::settings, "ExitFromSettings"}, {sn::storePage, "ExitFromStore"}}}, false},
    {On::overlay,  {{{sn::legal, "Cancel"}}}, true},
    {On::overlay,  {{{sn::info, "Sub_Exit"}, {sn::connectionPage, "Sub_Exit"}, {sn::legal, "Sub_Exit"}}}, false},
    {On::overlay,  {{{sn::adsPage, "Exit"}}}, false},
    {On::overlay,  {{{sn::gameover, "Info_Exit"}}}, true},
    {On::overlay,  {{{sn::gameover, "Back"}}}, false},
    {On::scene,    {{{sn::levelSelection, "levelSelPageExit"}}}, false},
    {On::scene,    {{{sn::catPage, "CatPageExit"}}}, false},
    {On::scene,    {{{sn::bathroomScene, "Home"}}}, false},  // also under its help overlay
    // Where back really differs: home has no button that leaves the game.
    {On::scene,    {{{sn::home, ""}}}, false, askToExit},
    {On::anything, {}, false},  // nothing: a run in gamePlay, a relay scene
}};
// clang-format on

void launch(engine::App& app) {
  // Nothing of an earlier App in this process (each test's harness is one) carries over.
  perLaunch::resetAll();
  // 1. The status bar: a desktop window has none. The content area is the engine's, chosen
  //    by the device before the first frame.
  W_ = app.content().width;
  H_ = app.content().height;
  sysEnv = app.device().platform;
  // 2. The splash covers the screen while the rest loads.
  splashScreen();
  // 3.
  loadModules();
  // 4.
  newFont = "BerlinSansFB-Reg";
  newFontBold = "BerlinSansFB-Bold";
  newFontSemiBold = "BerlinSansFBDemi-Bold";
  // 5.
  loading_img = spinner::createSpinner();
  // 6.
  heartMood.clear(), sickMood.clear(), foodMood.clear(), dirtyMood.clear();
  // 7.
  setBackendAddresses();
  // 8.
  adUnit::adInit();
  // 9.
  app.timers().performWithDelay(deferredStartMs, [](const engine::TimerEvent&) { deferredStart(); });
  // 10.
  isPopUp = false;
  pressCount = 0;
  app.input().addKeyListener(onKeyEvent);
  app.input().addAppEventListener(onSystemEvent);
  // 11.
  app.timers().performWithDelay(homeStepMs, [](const engine::TimerEvent&) { goHome(); });
}

void deferredStart() {
  makeSharedCatSprites();
  drawItemSpots();
  for (const SharedField<int>* counter : shared::moodCounters) counter->set(0);
  shared::selectCat.erase();
  sessionLogin();
  shared::tempSceneName.set(sceneName::home);
}

bool onKeyEvent(const engine::KeyEvent& event) {
  // The first event of a press acts; the second (or any other key) re-arms the counter.
  if (event.keyName != "back" || pressCount != 0 || !isBackKeyPlatform()) {
    pressCount = 0;
    return false;
  }
  pressCount = 1;
  // As a phone's dialog does, the exit alert goes on the back key, as if "No" was pressed;
  // otherwise home would stack a second alert over it.
  if (isOpen(state.exitAlert)) {
    engine::app().native().cancelAlert(state.exitAlert);
    state.exitAlert = 0;
    return true;
  }
  for (const BackRow& row : backRows)
    if (const BackRow::Screen* screen = shownScreen(row)) {
      if (row.action) row.action();
      else if (!screen->button.empty()) createWidget::dispatch(std::string(screen->button));
      break;
    }
  return true;
}

void onSystemEvent(const engine::AppEvent& event) {
  if (event.type == "applicationResume" && scenes().overlayName() == sceneName::connectionPage) sessionLogin();
}

}  // namespace main_

void sessionLogin() {
  // A sign-in or sync already under way decides the login state itself: a check started
  // over it (a resume over the profile overlay) does nothing.
  if (serverInterface::sequenceRunning()) return;
  shared::loginSuccess.set(false);
  const std::string token = prop::userToken();
  if (token.empty()) return;
  // sessionURL carries the token: it is handed to the backend client and never logged.
  sessionURL = main_::backendAddress(main_::sessionPath) + engine::percentEncode(token);
  serverInterface::dataRequest("Session", nlohmann::json::object());
  spinner::stop(loading_img.get());
}
