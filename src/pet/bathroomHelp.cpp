#include "pet/bathroomHelp.h"

#include <memory>

#include "state/globals.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "menus/overlayParts.h"

namespace bathroomHelp {
namespace {

constexpr const char* shownFlag = "bathroomHelpFirst";

// No backdrop: the room stays visible around the picture, and being modal the overlay keeps
// touches from it.
class HelpOverlay : public engine::Scene {
 public:
  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    const double w = H_ * 0.8 * 1.19, h = H_ * 0.8;
    engine::Image* help = engine::newImage(v, picture, W_ / 2, H_ / 2 + 10, w, h);
    help->id = "bathroomInstruction";
    overlayParts::exitButton(v, "Exit", help->x - w / 2 + 10, help->y - h / 2 + 10);
    prop::save_data[shownFlag] = true;
    prop::save(prop::Table::save_data);
  }

  void hide(engine::ScenePhase phase) override {
    if (phase == engine::ScenePhase::Did) app().scenes().removeScene(name());
  }
};

}  // namespace

bool showOnFirstVisit() {
  if (prop::save_data.value(shownFlag, false)) return false;
  engine::SceneOptions o;
  o.isModal = true;
  engine::app().scenes().showOverlay("bathroomHelp", std::move(o));
  return true;
}

void registerScene() {
  engine::app().scenes().registerScene("bathroomHelp", [] { return std::make_unique<HelpOverlay>(); });
}

}  // namespace bathroomHelp
