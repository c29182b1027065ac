#pragma once
// The level modules of the platform run. A new level adds its module and one line to
// registerLevels (levels.cpp); the game scene finds it by its id.
namespace levels {

void registerLevels();

}  // namespace levels
