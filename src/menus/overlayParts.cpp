/*
 * Adds the shared overlay pieces to the caller's group, sized and placed from W_ and H_ at the
 * time of the call; no state is kept here.
 */
#include "menus/overlayParts.h"

#include "state/globals.h"
#include "engine/display/Shapes.h"
#include "kit/createWidget.h"

namespace overlayParts {

engine::Rectangle* veil(engine::Group& view, double alpha, engine::Color fill) {
  engine::Rectangle* r = engine::newRect(view, W_ / 2, H_ / 2, W_, H_);
  r->fill = fill;
  r->alpha = alpha;
  return r;
}

engine::Image* screenBackground(engine::Group& view) {
  return engine::newImage(view, "Images/settings/gameplay_page/gameplay_bg.png", W_ / 2, H_ / 2, W_, H_);
}

// x and y are the centre, so (25, 25) puts the 50 x 50 button flush with the top left corner.
engine::Button* exitButton(engine::Group& view, const std::string& id, double x, double y) {
  return createWidget::newBtn(view, {.width = 50, .height = 50, .image = "Images/settings/exit_button.png",
                                     .pressedImage = "Images/settings/exit_button_pressed.png", .id = id, .x = x,
                                     .y = y});
}

}  // namespace overlayParts
