#pragma once
// level03 (graveyard): the level's surface heights, the steps of its stair and the bodies of
// its platform pieces: the "_mid" bodies of run types 2, 3, 4, 5 and 7 (walls deep to the
// ground), the ground column `platform_column1`, the stair `platform_big_left` (four steps rising to the right; its
// boundaries keep the table name `platform_big_right_x_value`) and the three bodies of upper
// type 8, whose height is the ledge's underside, as in levels 1 and 2: the cat runs beneath
// the upper structures as well as on them.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level03 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {735, 420, 570, 720, 890, 0, 1200, 997},
    {
        {"platform_column1", {722}},
        {"platform_big_left", {570, 720, 890, 1200}},
    },
};
inline const std::vector<double> platform_big_right_x_value = {854, 1165, 1468};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level03
