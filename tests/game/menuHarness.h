#pragma once
// A booted game at `home`, for the tests of the buttons, the pager and the settings overlay.
//
// Screens that later work brings (the bathroom, the cat page, the level selection, the game
// and its results, the profile and help overlays) get plain stand-ins while their names are
// not registered: each carries the buttons of its ids, made by the button factory, and
// removes itself once hidden, as the real screens do. A registered screen is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "app/globals.h"
#include "app/hooks.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "kit/createWidget.h"
#include "kit/splash.h"

namespace menutest {

namespace et = engine::testing;

// Past the step to home at 4,500 ms.
inline constexpr double bootMs = 4600;
// Long enough for any effect, tween or the 500 ms delay of a new run to be over.
inline constexpr double settleMs = 700;

class StandIn : public engine::Scene {
 public:
  explicit StandIn(std::vector<std::string> ids) : ids_(std::move(ids)) {}
  void create(const engine::SceneParams& params) override {
    params_ = params;
    for (size_t i = 0; i < ids_.size(); ++i)
      createWidget::newBtn(view(), 40, 40, "Images/test/button.png", "", ids_[i], 30, 30 + 45.0 * double(i));
  }
  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    // The game scene removes the splash of a new run once its cat lands; here at once.
    if (phase == engine::ScenePhase::Did && name() == "gamePlay") removeSplash();
  }
  void hide(engine::ScenePhase phase) override {
    if (phase == engine::ScenePhase::Did) app().scenes().removeScene(name());
  }
  engine::SceneParams params_;

 private:
  std::vector<std::string> ids_;
};

// The screens and the ids their buttons carry.
inline const std::map<std::string, std::vector<std::string>> standIns = {
    {"bathroomScene", {"Setting", "Ads", "Store", "Home", "Cat", "Game", "Help"}},
    {"catPage", {"CatPageExit"}},
    {"levelSelection", {"levelSelPageExit"}},
    {"gamePlay", {}},
    {"gameover", {"Restart", "Next", "Back", "gameover_home", "Instruction", "Info_Exit"}},
    {"connectionPage", {"FB_Login", "LogOut", "Sub_Exit"}},
    {"bathroomHelp", {"Exit"}},
    {"adsPage", {"Exit", "Video"}},
    {"storePage", {"ExitFromStore", "Video", "Rate", "Like"}},
    {"legal", {"Sub_Exit", "Erase_All", "Cancel", "Erase"}},
};

inline void registerStandIns(engine::SceneManager& scenes) {
  for (const auto& [name, ids] : standIns)
    if (!scenes.isRegistered(name))
      scenes.registerScene(name, [ids = ids] { return std::make_unique<StandIn>(ids); });
}

inline et::HarnessOptions options(const std::string& saveDir = "") {
  et::HarnessOptions o;
  o.boot = [](engine::App& app) {
    game::boot(app);
    registerStandIns(app.scenes());
  };
  o.saveDir = saveDir;
  o.settings.set("social", {{"pageUrl", "https://example.org/catgame"}});
  o.settings.set("store", {{"appId", "123456789"}});
  return o;
}

// A harness at home.
inline std::unique_ptr<et::Harness> atHome(et::HarnessOptions o = options()) {
  auto h = std::make_unique<et::Harness>(std::move(o));
  h->wait(bootMs);
  return h;
}

inline void goTo(et::Harness& h, const std::string& scene) {
  h.app().scenes().gotoScene(scene);
  h.wait(settleMs);
}

inline void showModal(et::Harness& h, const std::string& overlay) {
  engine::SceneOptions o;
  o.isModal = true;
  h.app().scenes().showOverlay(overlay, std::move(o));
  h.wait(settleMs);
}

// Where an object stands on the screen.
inline engine::Point centreOf(const engine::DisplayObject& o) { return o.localToContent({0, 0}); }

// The files played, in order.
inline std::vector<std::string> played(et::Harness& h) {
  std::vector<std::string> files;
  for (const engine::AudioLogEntry& e : h.app().audio().log())
    if (e.action == "play") files.push_back(e.file);
  return files;
}

// A save folder that outlives one harness, for restarts of the app.
struct SaveFolder {
  std::filesystem::path path;
  SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "catgame-menus-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace menutest
