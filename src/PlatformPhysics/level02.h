#pragma once
// level02 (mountains): the level's surface heights, the steps of its stair and the bodies of
// its platform pieces: the "_mid" bodies of run types 1 to 5 (rock deep to the ground), the ground columns
// `platform_column1` and `platform_column2`, the stair `platform_big_right` (six steps
// falling to the right) and the three bodies of upper type 8, whose height is the ledge's
// underside (obstacles hang from it).
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level02 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {745, 423, 575, 733, 898, 0, 0, 993},
    {
        {"platform_column1", {903}},
        {"platform_column2", {1213}},
        {"platform_big_right", {1217, 1051, 890, 715, 564, 420}},
    },
};
// The stair's inner step boundaries, art pixels from its left edge (art `stairArtWidth` wide).
inline const std::vector<double> platform_big_right_x_value = {560, 845, 1126, 1414, 1686};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level02
