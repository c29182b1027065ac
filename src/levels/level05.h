#pragma once
// level05 (fairground): 47 runs of tile boards, staircases of narrow columns and one
// two-step jump platform; nine overhead structures (rows of art 12, 13 and 14 and two upper
// jump platforms), six 2nd-jump stars, five activation stars with their two gates and three
// bridges, and eight obstacle rows, over water. The first level with activation stars.
#include <memory>

#include "game/levelModule.h"

namespace level05 {

std::unique_ptr<LevelModule> make();

}  // namespace level05
