#pragma once
// level01 (kitchen): the first course, tile pieces only, a gap of 80 after each of its 33
// runs, seven upper structures and sixteen obstacle rows, over a band of water. Its own
// per-frame rules: the cat's shadow on upper structures 1 to 5 while the cat is above their
// surface line, and the upper-structure nudge after structures 1 to 4.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/tileLevel.h"

namespace level01 {

// The runs: every run is of one tile type; a cap is that type's cap or none.
struct RunRow {
  int run;
  int tileType;
  bool leftCap;
  int midPieces;
  bool rightCap;
  double surfaceHeight;  // art pixels: the tile type's, repeated as the table gives it
};
extern const std::array<RunRow, 33> runRows;

using tileLevel::From;
using tileLevel::Start;

struct UpperRow {
  int k;
  int tileType;
  int midPieces;
  Start start;
  int liesOver;  // run
};
extern const std::array<UpperRow, 7> upperRows;

struct ObstacleRow {
  int row;
  Start start;
  int count;
  double pitch;  // 0 for a single obstacle
  int baseType;
  double baseHeight;
  double rotation;
};
extern const std::array<ObstacleRow, 16> obstacleRows;

struct DecorRow {
  const char* back;
  double backShare;  // x = share * _W + 40
  const char* front;
  double frontShare;  // x = share * _W
};
extern const std::array<DecorRow, 7> decorRows;

std::unique_ptr<LevelModule> make();

}  // namespace level01
