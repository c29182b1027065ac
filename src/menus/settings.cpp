#include "menus/settings.h"

#include <array>
#include <memory>

#include "state/globals.h"
#include "state/names.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "menus/overlayParts.h"

namespace settings {
namespace {

// The row of four 80 x 80 controls, left to right, by their centre's offset from the
// panel's centre; the sound switch is the second.
constexpr double controlSize = 80;
constexpr double soundSwitchOffset = -50;

struct RowButton {
  const char* id;
  const char* image;
  const char* pressedImage;
  double offset;
};

constexpr std::array<RowButton, 3> rowButtons = {{
    {"Info", "Images/settings/instruction.png", "Images/settings/instruction_pressed.png", -150},
    {"Profile", "Images/settings/profile.png", "Images/settings/profile_pressed.png", 50},
    {"Legal", "Images/settings/legal.png", "Images/settings/legal_pressed.png", 150},
}};

bool soundOn() { return prop::game_data.value("soundOn", true); }

void saveSoundOn(bool on) {
  prop::game_data["soundOn"] = on;
  prop::save(prop::Table::game_data);
}

// The track of the room under the overlay starts again from its beginning; under any other
// scene nothing plays.
void restartRoomMusic() {
  const std::string room = engine::app().scenes().currentName();
  if (room == sceneName::home)
    startHomeBackgroundAudio();
  else if (room == sceneName::bathroomScene)
    startBathroomBackgroundAudio();
}

class SettingsOverlay : public engine::Scene {
 public:
  SettingsOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    overlayParts::veil(v, 0.5);

    const double panelW = W_ * 0.9, panelH = panelW * 0.51;
    engine::newImage(v, "Images/settings/setting_page.png", W_ / 2, H_ / 2, panelW, panelH);
    const double panelLeft = W_ / 2 - panelW / 2, panelTop = H_ / 2 - panelH / 2;
    const double titleW = panelW / 2, titleH = titleW * 0.24;
    engine::newImage(v, "Images/settings/settings.png", W_ / 2, panelTop + 10 + titleH / 2, titleW, titleH);

    const double rowY = H_ / 2 + 30;
    for (const RowButton& b : rowButtons)
      createWidget::newBtn(v, {.width = controlSize, .height = controlSize, .image = b.image,
                               .pressedImage = b.pressedImage, .id = b.id, .x = W_ / 2 + b.offset, .y = rowY});
    buildSoundSwitch(W_ / 2 + soundSwitchOffset, rowY);

    overlayParts::exitButton(v, "ExitFromSettings", panelLeft + 10, panelTop + 10);
  }

 private:
  // Two plain pictures at one place, exactly one of them visible: "Sound_On" while sound is
  // on, the muted "Sound_Off" while it is off. A tap on the visible one switches.
  void buildSoundSwitch(double x, double y) {
    on_ = engine::newImage(view(), "Images/settings/sound.png", x, y, controlSize, controlSize);
    on_->id = "Sound_On";
    off_ = engine::newImage(view(), "Images/settings/sound_pressed.png", x, y, controlSize, controlSize);
    off_->id = "Sound_Off";
    showSwitch(soundOn());
    on_->addTapListener([this](const engine::TapEvent&) {
      switchSound(false);
      return true;
    });
    off_->addTapListener([this](const engine::TapEvent&) {
      switchSound(true);
      return true;
    });
  }

  void showSwitch(bool on) {
    on_->isVisible = on;
    off_->isVisible = !on;
  }

  void switchSound(bool on) {
    showSwitch(on);
    saveSoundOn(on);
    if (on)
      restartRoomMusic();
    else
      app().audio().stop(0);
  }

  engine::Image* on_ = nullptr;
  engine::Image* off_ = nullptr;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::settings, [] { return std::make_unique<SettingsOverlay>(); });
}

}  // namespace settings
