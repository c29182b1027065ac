#pragma once
// level07 (winter): 32 runs of ice bricks, ten ground columns and two copies of a four-step
// jump platform, over water; ten overhead structures (rows of art 8 and 11 and hanging
// columns), 25 2nd-jump stars, six activation stars, two tall gates and four bridges (three
// shown by their stars), two infinite-jump stars and 31 obstacles. Its portals play in 200 ms.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level07 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::OverheadRow;
using patternLevel::StarRow;

extern const std::array<patternLevel::RunRow, 32> runRows;
extern const std::array<OverheadRow, 10> overheadRows;
extern const std::array<StarRow, 25> secondJumpRows;
extern const std::array<StarRow, 6> activationRows;

// A portal: a gate 0.85 _H high, or a bridge `width` wide and 20 high; x may read the width.
struct PortalRow {
  int k;
  bool gate;
  Expr width;
  double (*x)(const Course&, double width);
  Expr y;
  bool display;
};
extern const std::array<PortalRow, 6> portalRows;
extern const std::array<StarRow, 2> infiniteJumpRows;

struct ObstacleRow {
  int row;
  int count;
  Expr x, y;
};
extern const std::array<ObstacleRow, 9> obstacleRows;

std::unique_ptr<LevelModule> make();

}  // namespace level07
