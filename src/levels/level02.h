#pragma once
// level02 (mountains): 41 runs with a gap of 80 after each, ground columns, two stairs that
// lead down in six steps to a type-2 run, four upper structures of type 8, nineteen obstacle
// rows and three clouds, over level 1's water. Its own per-frame rule: the cat's shadow on
// the steps of a stair.
#include <array>
#include <memory>
#include <string_view>

#include "game/levelModule.h"
#include "levels/tileLevel.h"

namespace level02 {

using tileLevel::From;
using tileLevel::Start;

// A slot as the run table writes it: nothing, the cap of a tile type, or a piece by name.
inline constexpr PieceSlot none{};
constexpr PieceSlot cap(int type) { return {type, {}}; }
constexpr PieceSlot named(std::string_view piece) { return {0, piece}; }

struct RunRow {
  int run;
  PieceSlot left;
  int midType, midCount;
  PieceSlot right;
  double surfaceHeight;  // art pixels; 0 where the table says "stair steps, then 423"
};
extern const std::array<RunRow, 41> runRows;

struct UpperRow {
  int k;
  int midPieces;
  Start start;
  const char* liesOver;
};
extern const std::array<UpperRow, 4> upperRows;

struct ObstacleRow {
  int row;
  Start start;
  int count;
  double baseHeight;  // art pixels of the surface the row stands on or hangs from
  double rotation;
};
extern const std::array<ObstacleRow, 19> obstacleRows;

std::unique_ptr<LevelModule> make();

}  // namespace level02
