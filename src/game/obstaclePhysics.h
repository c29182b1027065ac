#pragma once
// obstaclePhysics: one obstacle body per level, named by the level id. Every fixture is solid
// (density 2, bounce 0, no label); points are pixels of the level's obstacle art, drawn
// `bigObstacleWidth` wide, about its centre, and every obstacle of a level uses the one body
// whichever image it shows and whether it stands or hangs turned by 180 degrees (the body
// turns with it). The game scene builds the set at `obstacleWidth` / `bigObstacleWidth` of
// the current level: 15/87 (level01, art 87 wide), 20/164 (level02), 23/185 (level03 on).
//
// Held here: the traced bodies of level01 to level03 and the body of level04, drawn to its
// art (a round bale). The bodies of later levels are outlines of their own obstacle art and
// join this table with it.
#include "PlatformPhysics/shapeSet.h"

namespace obstaclePhysics {

const PlatformPhysics::Module& stored();
PlatformPhysics::ShapeSet physicsData(double scale = 1);

}  // namespace obstaclePhysics
