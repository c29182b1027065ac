#pragma once
// level05 (fairground): 47 runs of tile boards, staircases of narrow columns and one
// two-step jump platform; nine overhead structures (rows of art 12, 13 and 14 and two upper
// jump platforms), six 2nd-jump stars, five activation stars with their two gates and three
// bridges, and eight obstacle rows, over water. The first level with activation stars.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level05 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::OverheadRow;
using patternLevel::StarRow;

extern const std::array<patternLevel::RunRow, 47> runRows;

extern const std::array<OverheadRow, 9> overheadRows;

extern const std::array<StarRow, 6> secondJumpRows;
extern const std::array<StarRow, 5> activationRows;

// A portal: a gate `size` high or a bridge `size` wide (20 high), centred at (x, y).
struct PortalRow {
  int k;
  bool gate;
  Expr size, x, y;
  const char* process;
};
extern const std::array<PortalRow, 5> portalRows;

// An obstacle row on the surface line of tile 2 (384).
struct ObstacleRow {
  int row;
  Expr start;
  int count;
};
extern const std::array<ObstacleRow, 8> obstacleRows;

std::unique_ptr<LevelModule> make();

}  // namespace level05
