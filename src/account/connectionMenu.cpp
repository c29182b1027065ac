/*
 * Builds a menu scene from a fixed table of buttons, stacked down the middle of the screen.
 * create() walks the table once, giving each button its pictures and, where the row names a scene,
 * a release handler that goes there. registerScene() only stores a factory; the scene object is
 * made when that factory is called.
 */
#include "account/connectionMenu.h"

#include <array>
#include <memory>

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "state/globals.h"
#include "state/names.h"

namespace connectionMenu {
namespace {

constexpr double buttonSize = 80, buttonGap = 10;

// Top to bottom; the pressed picture is the same name with "_pressed" before ".png".
struct MenuButton {
  const char* id;
  const char* image;
  const char* pressedImage;
  const char* goesTo;  // nullptr: nothing
};

// The order of the rows is the order on screen. The centring in create() assumes three of them, so
// a different count also needs a different starting y.
constexpr std::array<MenuButton, 3> column = {{
    {"fb_button", "Images/connection_module/fb_button.png", "Images/connection_module/fb_button_pressed.png",
     nullptr},
    {"login_button", "Images/connection_module/login_button.png",
     "Images/connection_module/login_button_pressed.png", sceneName::login},
    {"new_account_button", "Images/connection_module/new_account_button.png",
     "Images/connection_module/new_account_button_pressed.png", sceneName::createAccount},
}};

class ConnectionMenu : public engine::Scene {
 public:
  ConnectionMenu() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::newImage(view(), "Images/connection_module/panel.png", W_ / 2, H_ / 2, 200, H_);
    // Starts one pitch of 90 above the middle so that the second button is centred: with H_ = 480
    // the centres are 150, 240 and 330.
    double y = H_ / 2 - (buttonSize + buttonGap);
    for (const MenuButton& b : column) {
      engine::ImageButtonOptions o;
      o.defaultFile = b.image;
      o.overFile = b.pressedImage;
      o.width = o.height = buttonSize;
      o.id = b.id;
      // A row without a target gets no release handler at all. The lambda copies the pointer, not
      // the row, and the name it points to must outlast the button.
      if (const char* target = b.goesTo)
        o.onRelease = [target](const engine::ButtonEvent&) {
          engine::app().scenes().gotoScene(target);
          return true;
        };
      engine::newImageButton(view(), std::move(o))->setPosition(W_ / 2, y);
      y += buttonSize + buttonGap;
    }
  }
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::connectionMenu, [] { return std::make_unique<ConnectionMenu>(); });
}

}  // namespace connectionMenu
