#pragma once
// The platform shape-data modules by level id: the game scene builds the current level's set
// from "PlatformPhysics." + `levelNo` at `ratio`. A level joins by adding its module to the
// list in PlatformPhysics.cpp.
#include <optional>
#include <string>
#include <string_view>

#include "PlatformPhysics/shapeSet.h"
#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics {

// The stored table of the level `levelId` ("level01" ...); nullptr for a level without one.
const Module* stored(std::string_view levelId);
// A new set of every body of that level's module, scaled; none for a level without one.
std::optional<ShapeSet> physicsData(std::string_view levelId, double scale = 1);

// The body of a run's tile piece of type `n` in a slot, as each level names it:
// level01 to level04 give every slot the "_mid" body ("platform01_mid"); level05 and level07
// write "platform0" + n + the slot ("platform08_left", "platform010_left"); level06 and
// level08 to level11 drop the 0 above 9 ("platform12_right"). Upper tile pieces are named in
// full by their levels.
std::string tileBodyName(std::string_view levelId, int n, Slot slot);

}  // namespace PlatformPhysics
