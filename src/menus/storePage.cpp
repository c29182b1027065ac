/*
 * Builds the store overlay: a title, a panel and a column of buttons driven by a table. Each
 * button carries only an id, so what a press does is decided outside this scene. On leaving, the
 * scene also stops the spinner held in the shared loading_img.
 */
#include "menus/storePage.h"

#include <array>
#include <memory>

#include "state/globals.h"
#include "state/names.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "kit/spinner.h"
#include "menus/overlayParts.h"

namespace storePage {
namespace {

const std::string folder = "Images/store_page/";

// The column of free-credit buttons under the heading, top to bottom; each but the first
// stands a gap of H_ x 0.025 below the one above.
struct ColumnButton {
  const char* id;
  // Stem of both picture names: "video_button" gives video_button.png and video_button_pressed.png
  // in folder, so a new row needs both files.
  const char* file;
};
constexpr std::array<ColumnButton, 3> column = {{
    {"Video", "video_button"},
    {"Rate", "rate_button"},
    {"Like", "like_button"},
}};
constexpr double buttonW = 200, buttonH = 47.2;

class StoreOverlay : public engine::Scene {
 public:
  StoreOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    overlayParts::veil(v, 0.3);
    overlayParts::screenBackground(v);

    const double titleH = 31, titleY = H_ * 0.14;
    engine::newImage(v, folder + "store_title.png", W_ / 2, titleY, 100, titleH)->name = "storeTitle";
    // The panel hangs 5 below the title's bottom edge; with H_ at 320 it runs from 65.3 to 298.9.
    const double blueW = W_ * 0.9, blueH = H_ * 0.73, blueTop = titleY + titleH / 2 + 5;
    engine::Image* panel = engine::newImage(v, "Images/settings/gameplay_page/blue_bg.png", W_ / 2,
                                            blueTop + blueH / 2, blueW, blueH);
    panel->name = "storePanel";

    const double headingH = 34.4, headingY = H_ * 0.27;
    engine::newImage(v, folder + "free_coins.png", W_ * 0.3, headingY, 200, headingH)->name = "freeCoins";
    // top is the upper edge of the next button, while newBtn is given a centre, hence the added
    // half height. With H_ at 320 it starts at 86.4 + 17.2 = 103.6, and the centres fall at 127.2,
    // 182.4 and 237.6.
    double top = headingY + headingH / 2;
    for (const ColumnButton& b : column) {
      const std::string file = folder + b.file;
      createWidget::newBtn(v, {.width = buttonW, .height = buttonH, .image = file + ".png",
                               .pressedImage = file + "_pressed.png", .id = b.id, .x = W_ * 0.3 - 10,
                               .y = top + buttonH / 2});
      top += buttonH + H_ * 0.025;
    }

    overlayParts::exitButton(v, "ExitFromStore", 25, 30);
  }

  void hide(engine::ScenePhase phase) override {
    // Waits for Did, so the spinner is not touched in the Will phase.
    if (phase == engine::ScenePhase::Did) spinner::stop(loading_img.get());
  }
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::storePage, [] { return std::make_unique<StoreOverlay>(); });
}

}  // namespace storePage
