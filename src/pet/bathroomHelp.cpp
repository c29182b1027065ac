/*
 * Shows the bathroom's instruction picture with a button to close it. create() sets the flag that
 * showOnFirstVisit() reads, so opening it by button also ends the automatic showing.
 */
#include "pet/bathroomHelp.h"

#include <memory>

#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"

namespace bathroomHelp {
namespace {

constexpr const char* shownFlag = "bathroomHelpFirst";

// No backdrop: the room stays visible around the picture, and being modal the overlay keeps
// touches from it.
class HelpOverlay : public engine::Scene {
 public:
  HelpOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    // Both sides come from H_, which keeps the picture's proportions: with H_ = 320 it measures
    // 304.64 by 256. The button's centre lies 10 points inside its upper left corner.
    const double w = H_ * 0.8 * 1.19, h = H_ * 0.8;
    engine::Image* help = engine::newImage(v, picture, W_ / 2, H_ / 2 + 10, w, h);
    help->id = "bathroomInstruction";
    createWidget::newBtn(v, {.width = 50, .height = 50, .image = "Images/settings/exit_button.png",
                             .pressedImage = "Images/settings/exit_button_pressed.png", .id = "Exit",
                             .x = help->x - w / 2 + 10, .y = help->y - h / 2 + 10});
    prop::save_data[shownFlag] = true;
    prop::save(prop::Table::save_data);
  }
};

}  // namespace

bool showOnFirstVisit() {
  // A missing entry counts as not yet shown. The flag is set by the overlay and not here.
  if (prop::save_data.value(shownFlag, false)) return false;
  engine::SceneOptions o;
  o.isModal = true;
  engine::app().scenes().showOverlay(sceneName::bathroomHelp, std::move(o));
  return true;
}

void registerScene() {
  engine::app().scenes().registerScene(sceneName::bathroomHelp, [] { return std::make_unique<HelpOverlay>(); });
}

}  // namespace bathroomHelp
