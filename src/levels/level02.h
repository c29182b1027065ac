#pragma once
// level02 (mountains): 41 runs with a gap of 80 after each, ground columns, two stairs that
// lead down in six steps to a type-2 run, four upper structures of type 8, nineteen obstacle
// rows and three clouds, over level 1's water. Its own per-frame rule: the cat's shadow on
// the steps of a stair.
#include <memory>

#include "game/levelModule.h"

namespace level02 {

std::unique_ptr<LevelModule> make();

}  // namespace level02
