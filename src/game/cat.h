#pragma once
// cat: the shape data of the running cat, the body `cat`: fourteen solid fixtures (density 2,
// friction 0.5) in pixels of the cat's 60 x 60 sprite frame about its centre, the cat facing
// right. Fixtures 1 and 2 are labelled "Front" (face and chest, at the right edge), 3 to 14
// "Bottom" (the rest, feet to the top of the head), so the collision rules tell a front crash
// from any other contact by `getFixtureId`. The game scene builds it at 0.5, the scale the
// cat sprite is shown at.
#include "PlatformPhysics/shapeSet.h"

namespace cat {

// The stored table of the module.
const PlatformPhysics::Module& stored();

// A new set of every body of the module, scaled by `scale`.
PlatformPhysics::ShapeSet physicsData(double scale = 1);

}  // namespace cat
