#pragma once
// level09 (machines): 26 runs of cabinet tiles and seven long ground jump platforms of 2 to 6
// steps; three overhead jump platforms hanging by their steps, seven 2nd-jump stars, a gate
// under the long overhead platform and a bridge shown by its star, two activation stars,
// three infinite-jump stars and 63 spikes in 23 rows, 31 of them hanging under overhead steps.
#include <memory>

#include "game/levelModule.h"

namespace level09 {

std::unique_ptr<LevelModule> make();

}  // namespace level09
