/*
 * Builds the looping loading animation as a sprite with a single sequence, and shows or hides one
 * hidden copy of it on the stage. Both makers hand back a sprite that is not playing; start and
 * stop then act on the pointer they are given.
 */
#include "kit/spinner.h"

#include <numeric>
#include <vector>

#include "state/globals.h"
#include "engine/app/App.h"
#include "engine/display/Sprite.h"
#include "kit/sprites.h"

namespace spinner {

engine::Sprite* newLoadingSprite(engine::Group& parent) {
  std::vector<int> frames(frameCount);
  // Sheet frames count from 1, so a frameCount of 3 gives {1, 2, 3}.
  std::iota(frames.begin(), frames.end(), 1);
  return sprites::createSprite(parent, {.frameWidth = frameWidth, .frameHeight = frameHeight, .numFrames = frameCount,
                                        .sheetWidth = sheetWidth, .sheetHeight = sheetHeight, .imagePath = sheetFile,
                                        .sequenceName = "Loading", .frames = std::move(frames), .time = cycleMs});
}

engine::Sprite* createSpinner() {
  engine::Sprite* s = newLoadingSprite(engine::app().stage());
  s->setPosition(W_ / 2, H_ / 2);
  s->isVisible = false;
  return s;
}

void start(engine::Sprite* spinner) {
  if (!spinner) return;
  spinner->isVisible = true;
  spinner->play();
}

void stop(engine::Sprite* spinner) {
  if (!spinner || !spinner->isVisible) return;
  spinner->isVisible = false;
  spinner->pause();
}

}  // namespace spinner
