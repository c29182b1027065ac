#pragma once
// level10 (eggs): 32 runs of tiles and three ground jump platforms; eight overhead rows the
// cat lands on, two of them (over runs 11 and 20) built hidden and without bodies, which still
// count for the head bump; eight 2nd-jump stars, one infinite-jump star and twenty spikes.
// No gate, bridge or activation star.
#include <memory>

#include "game/levelModule.h"

namespace level10 {

std::unique_ptr<LevelModule> make();

}  // namespace level10
