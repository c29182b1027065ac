#pragma once
// level04 (farm): 39 runs with gaps of their own, ground columns, two jump platforms of two
// steps each, five hanging columns over ground columns and two upper structures of type 14,
// three 2nd-jump stars, four infinite-jump stars and eighteen obstacle rows, over a deadly
// strip of ground. Run 14 is built and then hidden: a hole the cat crosses on the jumps of
// the star above it. The cat's shadow follows the steps of the jump platforms.
#include <memory>

#include "game/levelModule.h"

namespace level04 {

std::unique_ptr<LevelModule> make();

}  // namespace level04
