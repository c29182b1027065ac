#pragma once
// Jump: the shape data of the three stars, `2nd_jump`, `activate_platform` and
// `infinite_jump`, named like the stars' sequences. Every fixture is a sensor (density 2,
// friction 0, no label): a star reports the cat's touch and stops nothing. Points are pixels
// of star art 250 across about its centre; the game scene builds the set at 0.24, for stars
// shown as 60 x 60 frames. The 2nd-jump body fills the whole frame; the other two are
// five-pointed outlines of five convex pieces that fill only the star itself.
#include "PlatformPhysics/shapeSet.h"

namespace Jump {

const PlatformPhysics::Module& stored();
PlatformPhysics::ShapeSet physicsData(double scale = 1);

}  // namespace Jump
