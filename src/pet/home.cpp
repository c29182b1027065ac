#include "pet/home.h"

#include <memory>
#include <string>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "kit/splash.h"

namespace home {
namespace {

std::string pressedImage(std::string_view image) {
  std::string file(image);
  file.insert(file.size() - std::string_view(".png").size(), "_pressed");
  return file;
}

// Dark brown, to read on the cream plate.
constexpr engine::Color creditInk{0.36, 0.22, 0.1, 1};

std::string creditText() { return std::to_string(prop::purchase.value("totalCredit", 0)); }

void playMusic() {
  if (!prop::game_data.value("soundOn", true)) return;
  engine::Audio& audio = engine::app().audio();
  audio.stop(0);
  audio.play(music, -1);
}

void pauseOrResume(const std::string& mode) {
  if (mode == "pause") engine::app().audio().pause();
  else if (mode == "resume") engine::app().audio().resume();
}

class HomeScene : public engine::Scene {
 public:
  HomeScene() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    musicHook_ = startHomeBackgroundAudio.bind(playMusic);
    creditHook_ = changeAfterOverlay.bind([this] { refreshCredits(); });
    audioHook_ = resumeAudio.bind(pauseOrResume);
    engine::Group& v = view();
    engine::newImage(v, background, W_ / 2, H_ / 2, W_, H_)->id = "BG";
    for (size_t k = 0; k < menuColumn.size(); ++k) {
      const MenuButton& b = menuColumn[k];
      createWidget::newBtn(v, menuButtonSize, menuButtonSize, std::string(b.image), pressedImage(b.image),
                           std::string(b.id), W_ - 27.5, H_ / 2 - 132.5 + 50.0 * double(k));
    }
    engine::Image* plate =
        engine::newImage(v, creditPlate, plateWidth / 2, plateHeight / 2, plateWidth, plateHeight);
    plate->id = "creditPlate";
    credits_ = engine::newText(v, creditText(), plateWidth / 2 + 20, plateHeight / 2, newFont, 18);
    credits_->id = "totalCredit";
    credits_->color = creditInk;
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase == engine::ScenePhase::Will) startMusicOnEntry();
    else removeSplash();  // the splash drawn at start-up ends here
  }

 private:
  void refreshCredits() { credits_->setText(creditText()); }

  // The music goes on when home is only rebuilt through its relay (after the settings or
  // store overlay or the cat page), but the level selection stopped all sound.
  void startMusicOnEntry() {
    const bool rebuilt = app().scenes().previousName() == sceneName::reloadHome;
    if (rebuilt && shared::tempSceneName.get() != sceneName::levelSelection) return;
    shared::tempSceneName.set(sceneName::home);
    startHomeBackgroundAudio();
  }

  engine::Text* credits_ = nullptr;
  // Home answers its hooks while it is built.
  HookBinding musicHook_, creditHook_, audioHook_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::home, [] { return std::make_unique<HomeScene>(); });
}

}  // namespace home
