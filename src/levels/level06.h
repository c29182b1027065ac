#pragma once
// level06 (space): 26 runs of tile decks, eleven ground jump platforms of nine kinds and one
// column over moon ground; runs 21 to 23 are three decks stacked over one stretch (raised by
// 120, 60 and 0 points), each nudging the cat once after its right end has passed. Seven
// overhead structures, 22 2nd-jump stars, five activation stars with five bridges (two of
// them shown by their stars) and 37 obstacles.
#include <memory>

#include "game/levelModule.h"

namespace level06 {

std::unique_ptr<LevelModule> make();

}  // namespace level06
