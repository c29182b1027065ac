#pragma once
// level08 (trees): 25 runs of log boards, three ground columns and four jump platforms of
// their own kinds, over ground; nine overhead structures made by a builder of their own (two
// hanging columns, three rows, four upper jump platforms), 19 2nd-jump stars, thirteen
// activation stars with six gates and seven bridges (two shown by their stars), two
// infinite-jump stars and 49 obstacles in 19 rows, some hanging under the overhead pieces.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level08 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::OverheadRow;
using patternLevel::StarRow;

extern const std::array<patternLevel::RunRow, 25> runRows;
extern const std::array<OverheadRow, 9> overheadRows;
extern const std::array<StarRow, 19> secondJumpRows;

// A portal: a gate `size` high, or a bridge `size` wide and 20 high; x may read the size.
struct PortalRow {
  int k;
  bool gate;
  Expr size;
  double (*x)(const Course&, double size);
  double (*y)(const Course&, double size);
  bool display;
};
extern const std::array<PortalRow, 13> portalRows;
extern const std::array<StarRow, 13> activationRows;
extern const std::array<StarRow, 2> infiniteJumpRows;

struct ObstacleRow {
  int row;
  int count;
  Expr x, y;
  double rotation;
};
extern const std::array<ObstacleRow, 19> obstacleRows;

std::unique_ptr<LevelModule> make();

}  // namespace level08
