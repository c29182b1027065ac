/*
 * Lays out a framed panel from the top down, each piece placed from the edge of the one before,
 * then builds one group per how-to-play picture and hands the groups to the pager. The pager
 * receives the scene, its view and the pages in table order, so the table alone decides what is
 * shown and in which order.
 */
#include "menus/info.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/names.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "kit/createWidget.h"
#include "kit/slideView.h"
#include "menus/overlayParts.h"

namespace info {
namespace {

const std::string folder = "Images/settings/gameplay_page/";

// The four how-to-play pictures. Sizes are fractions of the blue panel's width (the height
// 0.56 of the picture's own width); y is relative to the blue panel's centre.
struct PageRow {
  const char* file;
  double widthOfPanel;
  double x;
  double dy;  // in points, plus the share of H_ below
  // Added to dy: with H_ = 320, -0.12 lifts a picture by 38.4 points on top of dy's 20, so it sits
  // 58.4 above the panel's centre.
  double dyOfH;
};

constexpr std::array<PageRow, 4> pageRows = {{
    {"pg1.png", 0.8, 0, -20, 0},
    {"pg2.png", 1.7, -10, -20, -0.12},
    {"pg3.png", 1.7, -10, -20, -0.12},
    {"pg4.png", 1.7, -10, -20, -0.12},
}};

class InfoOverlay : public engine::Scene {
 public:
  InfoOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    overlayParts::veil(v, 0.8, overlayParts::black);

    const double bgW = W_ * 0.9, bgH = H_ * 0.9;
    engine::newImage(v, folder + "gameplay_bg.png", W_ / 2, H_ / 2, bgW, bgH);
    const double bgLeft = W_ / 2 - bgW / 2, bgTop = H_ / 2 - bgH / 2;
    const double titleW = W_ * 0.4, titleH = titleW * 0.31;
    const double titleTop = bgTop + 10;
    engine::newImage(v, folder + "gameplay_title.png", W_ / 2, titleTop + titleH / 2, titleW, titleH);
    const double blueW = W_ * 0.7, blueH = H_ * 0.6;
    // The blue panel's top edge meets the title's bottom edge, so a taller title pushes the panel
    // and the pictures down with it.
    const double blueY = titleTop + titleH + blueH / 2;
    engine::newImage(v, folder + "blue_bg.png", W_ / 2, blueY, blueW, blueH);

    std::vector<engine::Group*> pages;
    for (const PageRow& row : pageRows) {
      engine::Group* page = engine::newGroup(v);
      const double w = blueW * row.widthOfPanel;
      // x is close to 0, not W_ / 2, because it counts from the page group's own origin, while y
      // is already a screen height. The later pictures are 1.7 x 0.7 = 1.19 screen widths wide.
      engine::newImage(*page, folder + row.file, row.x, blueY + row.dy + H_ * row.dyOfH, w, w * 0.56);
      pages.push_back(page);
    }
    slideView::new_(*this, v, pages);

    // Made after the pages, so the wide pictures do not cover it.
    overlayParts::exitButton(v, "Sub_Exit", bgLeft + 20, bgTop + 20);
  }
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::info, [] { return std::make_unique<InfoOverlay>(); });
}

}  // namespace info
