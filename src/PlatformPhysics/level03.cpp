/*
 * Builds level 3's table of bodies once and returns it by reference: wall tiles, a column, a stair
 * and the undersides of the upper ledge.
 */
#include "PlatformPhysics/level03.h"

namespace PlatformPhysics::level03 {

const std::vector<Piece>& pieces() {
  const SurfaceHeights& s = obstaclePointFromBottom;
  const auto tile = singleStep(tileWidth);
  // The stair's heights 570, 720, 890 and 1200 equal those of tiles 3, 4, 5 and 7 but are stored
  // apart, so both places must change for them to stay level.
  static const std::vector<Piece> rows = {
      // body, form, step boundaries, surface heights; a column or the stair: base, thickness, its ends
      {"platform02_mid", Form::ground, tile, {s.tile(2)}},
      {"platform03_mid", Form::ground, tile, {s.tile(3)}},
      {"platform04_mid", Form::ground, tile, {s.tile(4)}},
      {"platform05_mid", Form::ground, tile, {s.tile(5)}},
      {"platform07_mid", Form::ground, tile, {s.tile(7)}},
      {"platform_column1", Form::ground, singleStep(columnWidth), s.piece("platform_column1"), 0, 0, Across{-91, 93}},
      {"platform_big_left", Form::ground, stairSteps(platform_big_right_x_value), s.piece("platform_big_left"), 0, 0,
       Across{-856, 854}},
      {"platform08_left", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_mid", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_right", Form::ledgeUnderside, tile, {s.tile(8)}},
  };
  return rows;
}

}  // namespace PlatformPhysics::level03
