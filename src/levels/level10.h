#pragma once
// level10 (eggs): 32 runs of tiles and three ground jump platforms; eight overhead rows the
// cat lands on, two of them (over runs 11 and 20) built hidden and without bodies, which still
// count for the head bump; eight 2nd-jump stars, one infinite-jump star and twenty spikes.
// No gate, bridge or activation star.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level10 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::StarRow;

extern const std::array<patternLevel::RunRow, 32> runRows;

struct TopRow {
  int k;
  int art;
  Expr startX;
  int mids;
  bool shown;  // false: every piece invisible and without a body
};
extern const std::array<TopRow, 8> topRows;
extern const std::array<StarRow, 8> secondJumpRows;
extern const std::array<StarRow, 1> infiniteJumpRows;

struct ObstacleRow {
  int row;
  int count;
  Expr x, y;
};
extern const std::array<ObstacleRow, 14> obstacleRows;

// Where the overhead rows' builder leaves its cursor: the x at which the last row's right cap
// stands (as the course is now; it scrolls from its build on).
double topPosition(const Course& c);

std::unique_ptr<LevelModule> make();

}  // namespace level10
