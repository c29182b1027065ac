/*
 * Maps level ids to their shape tables and to the body names their tiles use. physicsData looks
 * the level up through stored and builds a fresh ShapeSet from the table at the given scale, while
 * tileBodyName works from the id alone and does not consult the list.
 */
#include "PlatformPhysics/PlatformPhysics.h"

#include <array>
#include <utility>

#include "PlatformPhysics/level01.h"
#include "PlatformPhysics/level02.h"
#include "PlatformPhysics/level03.h"
#include "PlatformPhysics/level04.h"
#include "PlatformPhysics/level05.h"
#include "PlatformPhysics/level06.h"
#include "PlatformPhysics/level07.h"
#include "PlatformPhysics/level08.h"
#include "PlatformPhysics/level09.h"
#include "PlatformPhysics/level10.h"
#include "PlatformPhysics/level11.h"

namespace PlatformPhysics {
namespace {

// Holds accessor functions rather than tables, so a level's accessor runs only when its id is
// looked up.
const std::array<std::pair<std::string_view, const Module& (*)()>, 11> modules = {{
    {"level01", &level01::stored},
    {"level02", &level02::stored},
    {"level03", &level03::stored},
    {"level04", &level04::stored},
    {"level05", &level05::stored},
    {"level06", &level06::stored},
    {"level07", &level07::stored},
    {"level08", &level08::stored},
    {"level09", &level09::stored},
    {"level10", &level10::stored},
    {"level11", &level11::stored},
}};

}  // namespace

const Module* stored(std::string_view levelId) {
  for (const auto& [id, module] : modules)
    if (id == levelId) return &module();
  return nullptr;
}

std::string tileBodyName(std::string_view levelId, int n, Slot slot) {
  // Compares as text, which follows level order because the numbers have two digits: "level03"
  // falls inside, "level10" after.
  const bool midEverywhere = levelId >= "level01" && levelId <= "level04";
  const bool zeroAlways = midEverywhere || levelId == "level05" || levelId == "level07";
  return tileBody(n, midEverywhere ? Slot::mid : slot, zeroAlways ? Digits::zeroAlways : Digits::zeroBelowTen);
}

std::optional<ShapeSet> physicsData(std::string_view levelId, double scale) {
  const Module* module = stored(levelId);
  if (!module) return std::nullopt;
  return ShapeSet(*module, scale);
}

}  // namespace PlatformPhysics
