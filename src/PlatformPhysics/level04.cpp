/*
 * Sets out level 4's bodies in one static table: ground tiles, columns and jump platforms, a ledge
 * stood on and a column hung from above. Heights come from the header's table, by tile type or by
 * body name.
 */
#include "PlatformPhysics/level04.h"

namespace PlatformPhysics::level04 {

const std::vector<Piece>& pieces() {
  const SurfaceHeights& s = obstaclePointFromBottom;
  const auto tile = singleStep(tileWidth), column = singleStep(columnWidth);
  // The jump platforms pass their boundary lists without stairSteps, as these already hold 0 and
  // the art width. Two heights take three boundaries: `platform_jump1` is 632 high from 0 to 152,
  // then 379 up to 665.
  static const std::vector<Piece> rows = {
      // body, form, step boundaries, surface heights; a column: base, thickness, its ends
      {"platform01_mid", Form::ground, tile, {s.tile(1)}},
      {"platform04_mid", Form::ground, tile, {s.tile(4)}},
      {"platform06_mid", Form::ground, tile, {s.tile(6)}},
      {"platform08_mid", Form::ground, tile, {s.tile(8)}},
      {"platform09_mid", Form::ground, tile, {s.tile(9)}},
      {"platform_column3", Form::ground, column, s.piece("platform_column3"), 0, 0, Across{-81.5, 81.5}},
      {"platform_column4", Form::ground, column, s.piece("platform_column4"), 0, 0, Across{-82.5, 81.5}},
      {"platform_jump1", Form::ground, platform_jump1_x_value, s.piece("platform_jump1")},
      {"platform_jump2", Form::ground, platform_jump2_x_value, s.piece("platform_jump2")},
      {"platform14_left", Form::ledgeTop, tile, {s.tile(14)}},
      {"platform14_mid", Form::ledgeTop, tile, {s.tile(14)}},
      {"platform14_right", Form::ledgeTop, tile, {s.tile(14)}},
      {"platform_column2", Form::hanging, singleStep(hangingColumnWidth), s.piece("platform_column2"), 0, 0,
       Across{-63.5, 66.5}},
  };
  return rows;
}

}  // namespace PlatformPhysics::level04
