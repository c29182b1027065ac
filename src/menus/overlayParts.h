#pragma once
// overlayParts: the pieces the menu overlays share, so that each overlay's build reads as
// its own layout only.
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine {
class Button;
class Group;
class Image;
class Rectangle;
}  // namespace engine

namespace overlayParts {

inline constexpr engine::Color black{0, 0, 0, 1};

// A screen-sized rectangle that tones down the room below, `fill` at `alpha`; made first,
// it lies under the rest of the overlay.
engine::Rectangle* veil(engine::Group& view, double alpha, engine::Color fill = {1, 1, 1, 1});

// The gameplay page's background stretched over the whole screen.
engine::Image* screenBackground(engine::Group& view);

// The 50 x 50 exit button, centred on (x, y); its release dispatches `id`.
engine::Button* exitButton(engine::Group& view, const std::string& id, double x, double y);

}  // namespace overlayParts
