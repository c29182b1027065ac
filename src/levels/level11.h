#pragma once
// level11 (castles), the last level: 34 runs of castle walkways, four columns and three ground
// jump platforms, run 11 built hidden; thirteen overhead structures (ten rows drawn from their
// underside up, three hanging jump platforms), ten 2nd-jump stars, five gates and a bridge
// with their six activation stars, an infinite-jump star, 99 spikes in 27 rows and ten pairs
// of teleport pads.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level11 {

using Course = patternLevel::PatternLevel;
using patternLevel::Expr;
using patternLevel::OverheadRow;
using patternLevel::StarRow;

inline constexpr int hiddenRun = 11;

extern const std::array<patternLevel::RunRow, 34> runRows;
extern const std::array<OverheadRow, 13> overheadRows;
extern const std::array<StarRow, 10> secondJumpRows;

// A portal: a gate `size` high or a bridge `size` wide and 20 high, centred at (x, y).
struct PortalRow {
  int k;
  bool gate;
  Expr size;
  double (*x)(const Course&, double size);
  double (*y)(const Course&, double size);
};
extern const std::array<PortalRow, 6> portalRows;
extern const std::array<StarRow, 6> activationRows;
extern const std::array<StarRow, 1> infiniteJumpRows;

struct ObstacleRow {
  int row;
  int count;
  Expr x, y;
  double rotation;
};
extern const std::array<ObstacleRow, 27> obstacleRows;

// A pad pair: both pads w x h, centred at x; the lower and the upper pad's y.
struct PadRow {
  int pair;
  Expr w;
  double heightShare;  // h = w x heightShare
  Expr x, lowerY, upperY;
};
extern const std::array<PadRow, 10> padRows;

std::unique_ptr<LevelModule> make();

}  // namespace level11
