#pragma once
// level03 (graveyard): 33 runs with gaps of their own (30 to 350 points), one column, a
// stair in a run's right slot that climbs in four steps, two upper structures of type 8,
// fourteen 2nd-jump stars and seven obstacle rows, over a deadly strip of ground; clouds,
// bats and ghosts drift at their own speeds and the moon stays put. Its own per-frame rule:
// the cat's shadow on the steps of the stair.
#include <array>
#include <memory>
#include <string_view>

#include "game/levelModule.h"
#include "levels/tileLevel.h"

namespace level03 {

using tileLevel::From;
using tileLevel::LineY;
using tileLevel::Start;

inline constexpr PieceSlot none{};
constexpr PieceSlot cap(int type) { return {type, {}}; }
constexpr PieceSlot named(std::string_view piece) { return {0, piece}; }

struct RunRow {
  int run;
  PieceSlot left;
  int midType, midCount;
  PieceSlot right;
  double surfaceHeight;  // art pixels; 0 for the stair's run (steps 570, 720, 890, 1200)
  double gapAfter;       // content points
};
extern const std::array<RunRow, 33> runRows;

struct UpperRow {
  int k;
  int midPieces;
  Start start;
  const char* liesOver;
};
extern const std::array<UpperRow, 2> upperRows;

struct StarRow {
  int star;
  Start x;
  LineY y;
};
extern const std::array<StarRow, 14> starRows;

struct ObstacleRow {
  int row;
  Start start;
  int count;
  double baseHeight;
};
extern const std::array<ObstacleRow, 7> obstacleRows;

// The sky: what it is, its list, image, size, x (times _W, plus points), y (0: random) and
// its drift per frame.
struct SkyRow {
  const char* object;
  const char* list;
  const char* image;
  double width, height;
  double xShare, xPlus;
  double y;  // 0: a whole number from 50 to 150 drawn at each build
  double drift;
};
extern const std::array<SkyRow, 9> skyRows;

std::unique_ptr<LevelModule> make();

}  // namespace level03
