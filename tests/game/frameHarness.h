#pragma once
// The game booted through the harness, for the tests of the start-up, the back key and the
// kit. Screens that later work brings get plain stand-ins registered under their names:
// each removes itself once hidden, as the real screens do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/hooks.h"
#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

namespace frametest {

namespace et = engine::testing;

inline constexpr double deferredMs = 1000, homeMs = 4500;
// Long enough for any scene effect (the longest here is 500 ms) to be over.
inline constexpr double settleMs = 700;

inline const char* const standInNames[] = {"bathroomScene", "catPage",        "levelSelection", "gamePlay",
                                           "gameover",      "connectionPage", "bathroomHelp"};

// The latest flag the results overlay's setBtnTouch was called with while it was built.
inline std::optional<bool> btnTouch;

class StandIn : public engine::Scene {
 public:
  void create(const engine::SceneParams&) override {
    if (name() == "gameover") setBtnTouch.fn = [](bool on) { btnTouch = on; };
  }
  void hide(engine::ScenePhase phase) override {
    if (phase == engine::ScenePhase::Did) app().scenes().removeScene(name());
  }
  void destroy() override {
    if (name() == "gameover") setBtnTouch.fn = nullptr;
  }
};

// A private save folder that outlives a harness (files written before a launch, a restart).
struct SaveFolder {
  std::filesystem::path path;
  SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "catgame-frame-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

inline et::HarnessOptions options(const std::string& platform = "Android", const std::string& saveDir = "") {
  engine::log::setQuiet(true);
  btnTouch.reset();
  et::HarnessOptions o;
  o.device.platform = platform;
  o.saveDir = saveDir;
  o.boot = [](engine::App& app) {
    game::boot(app);
    for (const char* name : standInNames)
      app.scenes().registerScene(name, [] { return std::make_unique<StandIn>(); });
  };
  return o;
}

inline std::unique_ptr<et::Harness> launched(et::HarnessOptions o = options()) {
  return std::make_unique<et::Harness>(std::move(o));
}

// A harness on home, the splash gone.
inline std::unique_ptr<et::Harness> atHome(et::HarnessOptions o = options()) {
  auto h = launched(std::move(o));
  h->wait(homeMs);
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

}  // namespace frametest
