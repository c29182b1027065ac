/*
 * Pairs each platform body of level 1 with its form, a one-step outline and a height looked up by
 * tile type. The header's stored() hands pieces() to generated, and physicsData() joins that
 * result with a scale.
 */
#include "PlatformPhysics/level01.h"

namespace PlatformPhysics::level01 {

const std::vector<Piece>& pieces() {
  const SurfaceHeights& s = obstaclePointFromBottom;
  const auto tile = singleStep(tileWidth);
  // Filled on the first call only, so later calls return the same vector.
  static const std::vector<Piece> rows = {
      // body, form, step boundaries, surface heights
      {"platform01_mid", Form::ledgeTop, tile, {s.tile(1)}},
      {"platform02_mid", Form::ground, tile, {s.tile(2)}},
      {"platform03_mid", Form::ground, tile, {s.tile(3)}},
      {"platform04_mid", Form::ground, tile, {s.tile(4)}},
      {"platform05_mid", Form::ground, tile, {s.tile(5)}},
      {"platform01_left", Form::ledgeTop, tile, {s.tile(1)}},
      {"platform01_right", Form::ledgeTop, tile, {s.tile(1)}},
      {"platform08_left", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_mid", Form::ledgeUnderside, tile, {s.tile(8)}},
      {"platform08_right", Form::ledgeUnderside, tile, {s.tile(8)}},
  };
  return rows;
}

}  // namespace PlatformPhysics::level01
