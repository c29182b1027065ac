#pragma once
// level11 (castles), the last level: 34 runs of castle walkways, four columns and three ground
// jump platforms, run 11 built hidden; thirteen overhead structures (ten rows drawn from their
// underside up, three hanging jump platforms), ten 2nd-jump stars, five gates and a bridge
// with their six activation stars, an infinite-jump star, 99 spikes in 27 rows and ten pairs
// of teleport pads.
#include <memory>

#include "game/levelModule.h"

namespace level11 {

std::unique_ptr<LevelModule> make();

}  // namespace level11
