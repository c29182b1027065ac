#pragma once
// level03 (graveyard): 33 runs with gaps of their own (30 to 350 points), one column, a
// stair in a run's right slot that climbs in four steps, two upper structures of type 8,
// fourteen 2nd-jump stars and seven obstacle rows, over a deadly strip of ground; clouds,
// bats and ghosts drift at their own speeds and the moon stays put. Its own per-frame rule:
// the cat's shadow on the steps of the stair.
#include <memory>

#include "game/levelModule.h"

namespace level03 {

std::unique_ptr<LevelModule> make();

}  // namespace level03
