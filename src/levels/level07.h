#pragma once
// level07 (winter): 32 runs of ice bricks, ten ground columns and two copies of a four-step
// jump platform, over water; ten overhead structures (rows of art 8 and 11 and hanging
// columns), 25 2nd-jump stars, six activation stars, two tall gates and four bridges (three
// shown by their stars), two infinite-jump stars and 31 obstacles. Its portals play in 200 ms.
#include <memory>

#include "game/levelModule.h"

namespace level07 {

std::unique_ptr<LevelModule> make();

}  // namespace level07
