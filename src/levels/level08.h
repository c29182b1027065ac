#pragma once
// level08 (trees): 25 runs of log boards, three ground columns and four jump platforms of
// their own kinds, over ground; nine overhead structures (two hanging columns, three rows,
// four upper jump platforms), 19 2nd-jump stars, thirteen activation stars with six gates
// and seven bridges (two shown by their stars), two infinite-jump stars and 49 obstacles in
// 19 rows, some hanging under the overhead pieces.
#include <memory>

#include "game/levelModule.h"

namespace level08 {

std::unique_ptr<LevelModule> make();

}  // namespace level08
