#pragma once
// sprites: every animated sprite of the game is made here. Cat sprites share one table of
// sequences (every cat sheet has the same layout); three small helpers make the one-sequence
// sprites of mood marks, splashes, stars, portals and toys.
//
// The twenty shared cat sprites, one per cat, are made once at launch and lent to whichever
// scene shows the cats, so a cat keeps one sprite for the whole run of the app. A borrowing
// scene takes them no earlier than its show "will" and gives each back in its hide "will":
// hidden, at scale 1, at (0, 0), paused, inserted into catGlobalGroup (state/globals.h). It
// listens to a lent sprite only through Scene::onSprite, so its listener goes when the scene
// hides. A shared sprite is never destroyed; the map keeps them as Refs all the same.
//
// None of the makers starts an animation: the caller plays, pauses or sets the sequence.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Ref.h"
#include "state/perLaunch.h"

namespace engine {
class DisplayObject;
class Group;
class Sprite;
}  // namespace engine

namespace sprites {

// --- the cat sheets: "Images/cat_sprites/cat<n>.png", 33 frames of 60 x 60 on 360 x 360.
inline constexpr double catFrameSize = 60, catSheetSize = 360;
inline constexpr int catFrameCount = 33;
std::string catSheetFile(int n);

enum class Direction { forward, bounce };

struct CatSequence {
  std::string_view name;
  std::array<int, 2> frames;  // sheet frames; a single-frame sequence has 0 as its second
  double time;                // ms
  int loops;                  // 0: without end; otherwise it plays that often and ends
  Direction direction;
};

// Every cat sprite's sequences, in this order; the first ("Clean") is the one a new sprite
// shows. The finite ones end and so cue the cat's next action in the rooms. Frame 20 is in
// none. The "...Infinite" five repeat "Walk", "WalkRight", "WalkSad", "WalkSadRight" and
// "RunRight" under names that tell a laser chase and a platform run from a plain walk.
inline constexpr std::array<CatSequence, 23> catSequences = {{
    {"Clean", {1, 2}, 1500, 3, Direction::bounce},
    {"Eat", {3, 4}, 500, 2, Direction::forward},
    {"Litter", {5, 6}, 1000, 3, Direction::bounce},
    {"Pet", {7, 8}, 1000, 3, Direction::bounce},
    {"PlayBallString", {9, 10}, 1000, 3, Direction::forward},
    {"PlayWoolBall", {11, 12}, 1000, 3, Direction::forward},
    {"Run", {13, 14}, 400, 0, Direction::forward},
    {"RunRight", {15, 16}, 400, 0, Direction::forward},
    {"Scratch", {17, 18}, 1000, 3, Direction::forward},
    {"Sit", {19, 0}, 3000, 1, Direction::forward},
    {"SitSad", {21, 22}, 2000, 2, Direction::forward},
    {"Sleep", {23, 24}, 1000, 10, Direction::forward},
    {"Wake_Up", {25, 0}, 2000, 1, Direction::forward},
    {"Walk", {26, 27}, 300, 0, Direction::bounce},
    {"Jiggle", {26, 28}, 1000, 3, Direction::bounce},
    {"WalkRight", {28, 29}, 300, 0, Direction::bounce},
    {"WalkSad", {30, 31}, 300, 0, Direction::bounce},
    {"WalkSadRight", {32, 33}, 300, 0, Direction::bounce},
    {"WalkInfinite", {26, 27}, 300, 0, Direction::bounce},
    {"WalkRightInfinite", {28, 29}, 300, 0, Direction::bounce},
    {"WalkSadInfinite", {30, 31}, 300, 0, Direction::bounce},
    {"WalkSadRightInfinite", {32, 33}, 300, 0, Direction::bounce},
    {"RunRightInfinite", {15, 16}, 400, 0, Direction::forward},
}};

struct State {
  // The shared sprite of each cat id of prop::catTbl, from the deferred start-up on.
  std::map<std::string, engine::Ref<engine::Sprite>> cat;
};
inline PerLaunch<State> state;
inline std::map<std::string, engine::Ref<engine::Sprite>>& cat = state.cat;

// Gives a lent shared sprite back as every borrowing scene does in its hide "will": paused,
// hidden, at scale 1 and (0, 0), at the top of catGlobalGroup.
void giveBack(engine::Sprite& sprite);

// What every cat sprite carries in its `data`: the cat number it was made for.
struct CatSpriteData {
  int index;
};
// The cat number of a cat sprite, 0 for any other object.
int index(const engine::DisplayObject& sprite);

// A new, hidden sprite of cat n (1 to 20) with the sequences above, showing frame 1 of
// "Clean", its data holding index n. The engine keeps every object in a group, so it is
// made at the top of `group` (start-up passes catGlobalGroup); the caller places it.
engine::Sprite* createCatSprites(engine::Group& group, int n);

// "forward" or "bounce"; anything else is taken as "forward".
Direction directionNamed(std::string_view name);

// What createSprite makes: a sheet of numFrames frames of frameWidth x frameHeight on
// sheetWidth x sheetHeight from imagePath, and the one sequence sequenceName (sheet frames,
// the whole `time` ms, loopCount 0 = without end).
struct SpriteOptions {
  double frameWidth = 0, frameHeight = 0;
  int numFrames = 0;
  double sheetWidth = 0, sheetHeight = 0;
  std::string imagePath, sequenceName;
  std::vector<int> frames;
  double time = 0;
  int loopCount = 0;
  std::string loopDirection = "forward";  // see directionNamed
};

// A sprite of `options` at the top of parent. The loading animation, the splash's glitter,
// the pager's dots, dust clouds, the bathroom's shower and pills, the game's splashes, the
// level kit's stars, portals and teleport pads.
engine::Sprite* createSprite(engine::Group& parent, SpriteOptions options);

// What createSprites makes: createSprite's sprite, whose one sequence always plays once
// forward (the loop count and direction of `sprite` are not read), and the point it is
// placed at.
struct SpritesOptions {
  SpriteOptions sprite;
  double x = 0, y = 0;
};

// A sprite of `options` at the top of parent, placed at (x, y). The sad cat's heart.
engine::Sprite* createSprites(engine::Group& parent, SpritesOptions options);

// The sad cat's heart, "HeartPopUp" (five 20 x 16.6 frames of "Images/moods/mood_sprite.png"
// over 500 ms, once), made with createSprites at the top of parent at (x, y), not started:
// over a sad cat in the rooms, and as the sad mark of the level selection's cat bar.
engine::Sprite* createMoodHeart(engine::Group& parent, double x, double y);

// The picture of a toy or wearable: "Images/toys sprites/<baseName>.png".
std::string itemFile(std::string_view baseName);

// A toy's or wearable's sprite from itemFile(baseName), its one sequence over 1,000 ms,
// forward, without end.
engine::Sprite* createItemsSprite(engine::Group& parent, double frameW, double frameH, int numFrames,
                                  double sheetW, double sheetH, const std::string& baseName,
                                  const std::string& sequence, std::vector<int> frames);

}  // namespace sprites
