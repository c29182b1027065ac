#pragma once
// The game booted through the harness, for the game's tests.
//
// Screens that later work brings (the bathroom, the cat page, the level selection, the game
// and its results, the profile and help overlays) get plain stand-ins while their names are
// not registered: each carries the buttons of its ids, made by the button factory, and is
// built afresh on each visit, as the real screens are. A registered screen is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "schedule/run.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Ads.h"
#include "engine/testing/Harness.h"
#include "kit/createWidget.h"
#include "kit/splash.h"
#include "state/tables.h"
#include "fixtureLevel.h"
#include "tests/support/picture.h"

namespace gametest {

namespace et = engine::testing;

// The deferred start-up and the step to home.
inline constexpr double deferredMs = 1000, homeMs = 4500;
// Just past the step to home.
inline constexpr double bootMs = homeMs + 100;
// Long enough for any effect, tween or the 500 ms delay of a new run to be over.
inline constexpr double settleMs = 700;
// How long the stand-in advertising service takes to load an advert, and a video's length.
inline constexpr double adLoadMs = 500;
inline constexpr double videoMs = 5000;

class StandIn : public engine::Scene {
 public:
  explicit StandIn(std::vector<std::string> ids = {}) : engine::Scene(engine::SceneLife::perVisit), ids_(std::move(ids)) {}
  void create(const engine::SceneParams& params) override {
    params_ = params;
    for (size_t i = 0; i < ids_.size(); ++i)
      createWidget::newBtn(view(), {.width = 40, .height = 40, .image = "Images/test/button.png", .id = ids_[i],
                                    .x = 30, .y = 30 + 45.0 * double(i)});
  }
  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    // The game scene removes the splash of a new run once its cat lands; here at once.
    if (phase == engine::ScenePhase::Did && name() == "gamePlay") removeSplash();
  }
  engine::SceneParams params_;
  HookBinding hook_;  // a stand-in that answers a hook keeps its binding here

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
};

// Levels not built yet stand in as one short run ending at the finish.
inline void registerStandIns(engine::SceneManager& scenes) {
  for (const auto& [name, ids] : standIns)
    if (!scenes.isRegistered(name))
      scenes.registerScene(name, [ids = ids] { return std::make_unique<StandIn>(ids); });
  for (std::string_view id : prop::levelTbl)
    if (!levels::isRegistered(id)) useFixtureLevel(std::string(id), {{3, false, 20, true}});
}

// The game on `platform`, saving into `saveDir` ("" a fresh folder), with a social page and
// a store id to open. No advertising identifiers: see advertOptions().
//
// The bathroom's help, which opens by itself on the first visit of an install, counts as
// seen unless `helpSeen` is false (held in memory only; the saved file is left as it is).
inline et::HarnessOptions options(const std::string& platform = "Android", const std::string& saveDir = "",
                                  bool helpSeen = true) {
  engine::log::setQuiet(true);
  et::HarnessOptions o;
  o.device.platform = platform;
  o.saveDir = saveDir;
  o.boot = [helpSeen](engine::App& app) {
    game::boot(app);
    registerStandIns(app.scenes());
    if (helpSeen) prop::save_data["bathroomHelpFirst"] = true;
  };
  o.settings.set("social", {{"pageUrl", "https://example.org/catgame"}});
  o.settings.set("store", {{"appId", "123456789"}});
  return o;
}

// As options(), with an advertising service that has its identifiers.
inline et::HarnessOptions advertOptions() {
  et::HarnessOptions o = options();
  o.settings.set("ads", {{"android",
                          {{"appId", "test-android-app"},
                           {"bannerUnitId", "test-android-banner"},
                           {"rewardedVideoUnitId", "test-android-video"}}},
                         {"ios",
                          {{"appId", "test-ios-app"},
                           {"bannerUnitId", "test-ios-banner"},
                           {"rewardedVideoUnitId", "test-ios-video"}}},
                         {"loadMs", adLoadMs},
                         {"videoMs", videoMs}});
  return o;
}

// A harness at the first frame, the splash up.
inline std::unique_ptr<et::Harness> launched(et::HarnessOptions o = options()) {
  return std::make_unique<et::Harness>(std::move(o));
}

// A harness at home, the splash gone.
inline std::unique_ptr<et::Harness> atHome(et::HarnessOptions o = options()) {
  auto h = launched(std::move(o));
  h->wait(bootMs);
  return h;
}

inline void goTo(et::Harness& h, const std::string& scene) {
  h.app().scenes().gotoScene(scene);
  h.wait(settleMs);
}

inline void showModal(et::Harness& h, const std::string& overlay,
                      engine::SceneParams params = engine::SceneParams::object()) {
  engine::SceneOptions o;
  o.isModal = true;
  o.params = std::move(params);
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

// The music files played, in order: the room's effects (a hungry cat, say) left out.
inline std::vector<std::string> songsPlayed(et::Harness& h) {
  std::vector<std::string> songs;
  for (const std::string& f : played(h))
    if (f.rfind("sounds/song", 0) == 0) songs.push_back(f);
  return songs;
}

// The rooms' sound effects (petting, eating, a hungry cat), as opposed to music and to the
// actions on all sound (pause, resume, stop).
inline bool isSoundEffect(const engine::AudioLogEntry& e) {
  return !e.file.empty() && e.file.find("sounds/song") != 0;
}

// The actions on music and on all sound logged from `from` on ("play", "pause", "resume",
// "stopAll", ...); the cats' sound effects are left out.
inline std::vector<std::string> audioActionsSince(et::Harness& h, size_t from) {
  std::vector<std::string> actions;
  const auto& log = h.app().audio().log();
  for (size_t i = from; i < log.size(); ++i)
    if (!isSoundEffect(log[i])) actions.push_back(log[i].action);
  return actions;
}

inline bool bannerShows(et::Harness& h) { return h.find(engine::Ads::kBannerId) != nullptr; }
inline bool videoShows(et::Harness& h) { return h.find(engine::Ads::kVideoId) != nullptr; }

// The image on show of an image, or inside a group (a button's look), or nullptr.
inline const engine::Image* imageShown(const engine::DisplayObject& o) {
  if (!o.effectivelyVisible()) return nullptr;
  if (o.kind() == engine::Kind::Image) return static_cast<const engine::Image*>(&o);
  if (o.kind() != engine::Kind::Group) return nullptr;
  const auto& group = static_cast<const engine::Group&>(o);
  for (int i = 0; i < group.numChildren(); ++i)
    if (const engine::Image* image = imageShown(*group.child(i))) return image;
  return nullptr;
}

// A screenshot of the screen as it is, written as `file` in the harness's save folder (its
// own, so runs side by side never read each other's).
inline std::unique_ptr<picture::Picture> screenshot(et::Harness& h, const std::string& file) {
  const std::string path = (std::filesystem::path(h.saveDir()) / file).string();
  std::string error;
  EXPECT_TRUE(h.shot(path, &error)) << error;
  return std::make_unique<picture::Picture>(path);
}

// Whether the screenshot shows the picture of the object `idOrName` where it stands.
inline testing::AssertionResult shows(et::Harness& h, const picture::Picture& shot, const std::string& idOrName) {
  const engine::DisplayObject* o = h.find(idOrName);
  if (!o) return testing::AssertionFailure() << idOrName << " is not on show";
  const engine::Image* image = imageShown(*o);
  if (!image) return testing::AssertionFailure() << idOrName << " shows no image";
  return picture::showsImage(shot, *image, h.app().assetPath(image->file)) << " (" << idOrName << ")";
}

// A whole file ("" when absent).
inline std::string readAsset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A whole file as it lies in the save folder ("" when absent).
inline std::string fileBytes(const et::Harness& h, const std::string& file) {
  return readAsset(h.saveDir() + "/" + file);
}

// The outcome the results overlay shows by its title: "Welldone", "GameOver", or "".
using schedule::resultScreen;

// A private save folder that outlives a harness (files written before a launch, a restart).
struct SaveFolder {
  std::filesystem::path path;
  SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "catgame-game-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

// The image files that `root` and everything under it would draw (buttons' pressed looks
// and sprite sheets included) which the asset folder does not hold.
inline std::vector<std::string> missingImages(const et::Harness& h, const engine::DisplayObject& root) {
  std::vector<std::string> missing;
  auto check = [&](const std::string& file) {
    if (!std::filesystem::exists(std::filesystem::path(h.app().config().assetDir) / file)) missing.push_back(file);
  };
  std::function<void(const engine::DisplayObject&)> visit = [&](const engine::DisplayObject& o) {
    if (auto* image = dynamic_cast<const engine::Image*>(&o)) check(image->file);
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&o)) check(sprite->sheet().file());
    if (auto* group = dynamic_cast<const engine::Group*>(&o))
      for (const auto& child : group->children()) visit(*child);
  };
  visit(root);
  return missing;
}

}  // namespace gametest
