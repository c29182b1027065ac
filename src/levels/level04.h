#pragma once
// level04 (farm): 39 runs with gaps of their own, ground columns, two jump platforms of two
// steps each, five hanging columns over ground columns and two upper structures of type 14,
// three 2nd-jump stars, four infinite-jump stars and eighteen obstacle rows, over a deadly
// strip of ground. Run 14 is built and then hidden: a hole the cat crosses on the jumps of
// the star above it. Its own per-frame rule: the cat's shadow on the jump platforms' steps.
#include <array>
#include <memory>
#include <string_view>

#include "game/levelModule.h"
#include "levels/tileLevel.h"

namespace level04 {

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
  double surfaceHeight;  // art pixels; 0 for a jump platform's run (its steps)
  double gapAfter;       // content points
};
extern const std::array<RunRow, 39> runRows;

enum class Upper { hangingColumn, type14 };
struct UpperRow {
  int entry;  // of top_p_left
  Upper structure;
  Start start;
  const char* liesOver;
};
extern const std::array<UpperRow, 7> upperRows;

struct StarRow {
  int star;
  Start x;
  LineY y;
};
extern const std::array<StarRow, 3> secondJumpRows;
extern const std::array<StarRow, 4> infiniteJumpRows;

struct ObstacleRow {
  int row;
  Start start;
  int count;
  double baseHeight;
};
extern const std::array<ObstacleRow, 18> obstacleRows;

// The run built and then hidden.
inline constexpr int hiddenRun = 14;

std::unique_ptr<LevelModule> make();

}  // namespace level04
