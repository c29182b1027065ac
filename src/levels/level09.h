#pragma once
// level09 (machines): 26 runs of cabinet tiles and seven long ground jump platforms of 2 to 6
// steps; three overhead jump platforms hanging by their steps, seven 2nd-jump stars, a gate
// under the long overhead platform and a bridge shown by its star, two activation stars,
// three infinite-jump stars and 63 spikes in 23 rows, 31 of them hanging under overhead steps.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level09 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::OverheadRow;
using patternLevel::StarRow;

extern const std::array<patternLevel::RunRow, 26> runRows;
extern const std::array<OverheadRow, 3> overheadRows;
extern const std::array<StarRow, 7> secondJumpRows;
extern const std::array<StarRow, 2> activationRows;
extern const std::array<StarRow, 3> infiniteJumpRows;

struct ObstacleRow {
  int row;
  int count;
  bool leftwards;
  Expr x, y;
  double rotation;
};
extern const std::array<ObstacleRow, 23> obstacleRows;

// Boundary k (from 1: the left edge) of a jump piece of shape `shape`, as built.
double boundary(const engine::DisplayObject& piece, const char* shape, int k);

std::unique_ptr<LevelModule> make();

}  // namespace level09
