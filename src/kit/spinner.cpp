#include "kit/spinner.h"

#include "app/globals.h"
#include "engine/app/App.h"
#include "engine/display/Sprite.h"

namespace spinner {

engine::Sprite* newLoadingSprite(engine::Group& parent) {
  engine::SheetOptions sheet;
  sheet.width = frameWidth;
  sheet.height = frameHeight;
  sheet.numFrames = frameCount;
  sheet.sheetContentWidth = sheetWidth;
  sheet.sheetContentHeight = sheetHeight;
  engine::SequenceData loading;
  loading.name = "Loading";
  loading.start = 1;
  loading.count = frameCount;
  loading.time = cycleMs;
  loading.loopCount = 0;
  return engine::newSprite(parent, engine::newImageSheet(sheetFile, sheet), {loading});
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
