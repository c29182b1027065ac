/*
 * Builds the adverts overlay and ties the banner to the overlay's time on screen. create lays out
 * the veil, background, picture and buttons in that order. The scene's show and hide phases then
 * call adUnit, which holds the banner's state, so this class keeps none.
 */
#include "menus/adsPage.h"

#include <memory>

#include "state/globals.h"
#include "state/names.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "menus/adUnit.h"
#include "menus/overlayParts.h"

namespace adsPage {
namespace {

class AdsOverlay : public engine::Scene {
 public:
  AdsOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    overlayParts::veil(v, 0.8, overlayParts::black);
    overlayParts::screenBackground(v);

    // The picture's bottom edge sits 20 above the screen's middle, and the button's top edge (35 -
    // 70 / 2 = 0) on it.
    const double pictureH = 54.4;
    engine::newImage(v, "Images/ads_page/watch_video.png", W_ / 2, H_ / 2 - 20 - pictureH / 2, 170, pictureH);
    createWidget::newBtn(v, {.width = 100, .height = 70, .image = "Images/ads_page/video_button.png",
                             .pressedImage = "Images/ads_page/video_button_pressed.png", .id = "Video",
                             .x = W_ / 2 - 10, .y = H_ / 2 + 35});
    overlayParts::exitButton(v, "Exit", 25, 25);
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    // If no banner is loaded yet, this call only requests one.
    if (phase == engine::ScenePhase::Did) adUnit::adShow("banner");
  }

  void hide(engine::ScenePhase phase) override {
    if (phase == engine::ScenePhase::Will) adUnit::adHide();
  }
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::adsPage, [] { return std::make_unique<AdsOverlay>(); });
}

}  // namespace adsPage
