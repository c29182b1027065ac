/*
 * Makes sprites by filling in a sheet layout and its sequences and handing both to the engine. Cat
 * sprites share one table of sequences, converted from catSequences; the other makers all end in
 * createSprite, which builds a sheet with one sequence. A cat sprite carries its number in its
 * data, which index reads back, and giveBack returns a lent one to its resting state.
 */
#include "kit/sprites.h"

#include <any>

#include "engine/app/App.h"
#include "engine/display/Sprite.h"
#include "state/globals.h"

namespace sprites {

namespace {

constexpr double itemCycleMs = 1000;

engine::LoopDirection loopDirection(Direction d) {
  return d == Direction::bounce ? engine::LoopDirection::Bounce : engine::LoopDirection::Forward;
}

std::vector<engine::SequenceData> catSequenceData() {
  std::vector<engine::SequenceData> out;
  out.reserve(catSequences.size());
  for (const CatSequence& s : catSequences) {
    engine::SequenceData d;
    d.name = s.name;
    d.frames = {s.frames[0]};
    // A second frame of 0 marks a single-frame sequence: "Sit" {19, 0} becomes {19}, while "Walk"
    // {26, 27} keeps both.
    if (s.frames[1] != 0) d.frames.push_back(s.frames[1]);
    d.time = s.time;
    d.loopCount = s.loops;
    d.loopDirection = loopDirection(s.direction);
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::string catSheetFile(int n) { return "Images/cat_sprites/cat" + std::to_string(n) + ".png"; }

std::string itemFile(std::string_view baseName) {
  return "Images/toys sprites/" + std::string(baseName) + ".png";
}

int index(const engine::DisplayObject& sprite) {
  // The pointer form of any_cast gives null instead of throwing when data is empty or holds
  // another type, which is how other objects come to 0.
  const auto* d = std::any_cast<CatSpriteData>(&sprite.data);
  return d ? d->index : 0;
}

engine::Sprite* createCatSprites(engine::Group& group, int n) {
  // The table of sequences is the same for every cat, and so is the sheet layout.
  static const std::vector<engine::SequenceData> sequences = catSequenceData();
  // The sequences above are converted once, on the first call; only the sheet's picture differs
  // from cat to cat.
  engine::SheetOptions sheet;
  sheet.width = sheet.height = catFrameSize;
  sheet.numFrames = catFrameCount;
  sheet.sheetContentWidth = sheet.sheetContentHeight = catSheetSize;
  engine::Sprite* s = engine::newSprite(group, engine::newImageSheet(catSheetFile(n), sheet), sequences);
  s->isVisible = false;
  s->data = CatSpriteData{n};
  return s;
}

void giveBack(engine::Sprite& sprite) {
  sprite.pause();
  sprite.isVisible = false;
  sprite.xScale = sprite.yScale = 1;
  sprite.setPosition(0, 0);
  // Without a catGlobalGroup the sprite is still reset but stays in the group it is in.
  if (catGlobalGroup) catGlobalGroup->insert(&sprite);
}

Direction directionNamed(std::string_view name) {
  return name == "bounce" ? Direction::bounce : Direction::forward;
}

engine::Sprite* createSprite(engine::Group& parent, SpriteOptions options) {
  engine::SheetOptions sheet;
  sheet.width = options.frameWidth;
  sheet.height = options.frameHeight;
  sheet.numFrames = options.numFrames;
  sheet.sheetContentWidth = options.sheetWidth;
  sheet.sheetContentHeight = options.sheetHeight;
  engine::SequenceData d;
  // The options were taken by value, so their strings and frames can be moved out here.
  d.name = std::move(options.sequenceName);
  d.frames = std::move(options.frames);
  d.time = options.time;
  d.loopCount = options.loopCount;
  d.loopDirection = loopDirection(directionNamed(options.loopDirection));
  return engine::newSprite(parent, engine::newImageSheet(options.imagePath, sheet), {std::move(d)});
}

engine::Sprite* createSprites(engine::Group& parent, SpritesOptions options) {
  // Overwrites whatever the caller put in these two fields, so the sequence ends after one pass.
  options.sprite.loopCount = 1;
  options.sprite.loopDirection = "forward";
  engine::Sprite* s = createSprite(parent, std::move(options.sprite));
  s->setPosition(options.x, options.y);
  return s;
}

engine::Sprite* createMoodHeart(engine::Group& parent, double x, double y) {
  return createSprites(parent, {.sprite = {.frameWidth = 20, .frameHeight = 16.6, .numFrames = 5, .sheetWidth = 100,
                                           .sheetHeight = 16.6, .imagePath = "Images/moods/mood_sprite.png",
                                           .sequenceName = "HeartPopUp", .frames = {1, 2, 3, 4, 5}, .time = 500},
                                .x = x,
                                .y = y});
}

engine::Sprite* createItemsSprite(engine::Group& parent, double frameW, double frameH, int numFrames,
                                  double sheetW, double sheetH, const std::string& baseName,
                                  const std::string& sequence, std::vector<int> frames) {
  // Loop count and direction are left at their defaults, 0 and "forward", so the toy's sequence
  // repeats.
  return createSprite(parent, {.frameWidth = frameW, .frameHeight = frameH, .numFrames = numFrames,
                               .sheetWidth = sheetW, .sheetHeight = sheetH, .imagePath = itemFile(baseName),
                               .sequenceName = sequence, .frames = std::move(frames), .time = itemCycleMs});
}

}  // namespace sprites
