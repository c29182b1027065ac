#pragma once
// level01 (kitchen): the level's surface heights and the bodies of its platform pieces.
// Runs use tile types 1 to 5, every slot with the type's "_mid" body; the upper structures
// use types 1 and 8 with all three bodies. The counters of types 2 to 5 are deep to the
// ground; type 1, a shelf in runs and upper structures alike, is a ledge the cat stands on
// (the shadow rule puts it on that line), so its height is the ledge's top; obstacles hang
// under type 8, so its height is the ledge's underside.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level01 {

// obstaclePointFromBottom, tile types 1 to 8.
inline const SurfaceHeights obstaclePointFromBottom = {{734, 424, 573, 724, 892, 0, 0, 990}, {}};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level01
