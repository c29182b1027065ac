#pragma once
// The platform shape-data modules by level id: the game scene builds the current level's set
// from "PlatformPhysics." + `levelNo` at `ratio`. A level joins by adding its module to the
// list in PlatformPhysics.cpp.
#include <optional>
#include <string_view>

#include "PlatformPhysics/shapeSet.h"

namespace PlatformPhysics {

// The stored table of the level `levelId` ("level01" ...); nullptr for a level without one.
const Module* stored(std::string_view levelId);
// A new set of every body of that level's module, scaled; none for a level without one.
std::optional<ShapeSet> physicsData(std::string_view levelId, double scale = 1);

}  // namespace PlatformPhysics
