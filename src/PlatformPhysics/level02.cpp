/*
 * Lists level 2's bodies: flat tiles and columns with one height each, and a stair with a height
 * per step. Tile heights are looked up by type, the others by body name.
 */
#include "PlatformPhysics/level02.h"

namespace PlatformPhysics::level02 {

const std::vector<Piece>& pieces() {
  const SurfaceHeights& s = obstaclePointFromBottom;
  const auto tile = singleStep(tileWidth), column = singleStep(columnWidth);
  // The stair's five inner boundaries cut six steps for its six heights: 1217 up to pixel 560,
  // 1051 up to 845, and so on to 420 past 1686. Boundaries and heights must change together.
  static const std::vector<Piece> rows = {
      // body, form, step boundaries, surface heights; a column or the stair: base, thickness, its ends
      {"platform01_mid", Form::ground, tile, {s.tile(1)}},
      {"platform02_mid", Form::ground, tile, {s.tile(2)}},
      {"platform03_mid", Form::ground, tile, {s.tile(3)}},
      {"platform04_mid", Form::ground, tile, {s.tile(4)}},
      {"platform05_mid", Form::ground, tile, {s.tile(5)}},
      {"platform_column1", Form::ground, column, s.piece("platform_column1"), 0, 0, Across{-95, 98}},
      {"platform_column2", Form::ground, column, s.piece("platform_column2"), 0, 0, Across{-93.84, 94.16}},
      {"platform_big_right", Form::ground, stairSteps(platform_big_right_x_value), s.piece("platform_big_right"), 0, 0,
       Across{-910, 923}},
      {"platform08_left", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_mid", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_right", Form::ledgeUnderside, tile, {s.tile(8)}},
  };
  return rows;
}

}  // namespace PlatformPhysics::level02
