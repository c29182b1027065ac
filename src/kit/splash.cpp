#include "kit/splash.h"

#include "state/globals.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "kit/spinner.h"
#include "kit/sprites.h"

namespace {

// The glitter: four frames of W_ x W_ * 0.676 on a sheet of two by two; "Star" plays only
// the first three.
constexpr double glitterAspect = 0.676;
constexpr double glitterCycleMs = 1000;

engine::Sprite* newGlitter(engine::Group& parent) {
  const double frameW = W_, frameH = W_ * glitterAspect;
  return sprites::createSprite(parent, {.frameWidth = frameW, .frameHeight = frameH, .numFrames = 4,
                                        .sheetWidth = 2 * frameW, .sheetHeight = 2 * frameH,
                                        .imagePath = "Images/splashscreen/glitter.png", .sequenceName = "Star",
                                        .frames = {1, 2, 3}, .time = glitterCycleMs});
}

}  // namespace

void splashScreen() {
  // splashGroup names only the latest splash: one left on the screen would outlive every
  // remover and lie over the game for good.
  removeSplash();
  engine::Group* g = engine::newGroup(engine::app().stage());
  g->name = "splashGroup";
  engine::newImage(*g, "Images/splashscreen/splashscreen_back.jpg", W_ / 2, H_ / 2, W_, H_);
  engine::newImage(*g, "Images/splashscreen/splashscreen_front.png", W_ / 2, H_ / 2, H_ * 1.25, H_);

  engine::Sprite* loading = spinner::newLoadingSprite(*g);
  loading->anchorY = 1;
  loading->setPosition(W_ / 2, H_);
  loading->play();

  engine::Sprite* glitter = newGlitter(*g);
  glitter->setPosition(W_ / 2, H_ / 2);
  glitter->play();
  splashGroup = g;
}

void removeSplash() {
  if (!splashGroup) return;
  splashGroup->removeSelf();
  splashGroup = nullptr;
}
