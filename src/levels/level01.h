#pragma once
// level01 (kitchen): the first course, tile pieces only, a gap of 80 after each of its 33
// runs, seven upper structures and sixteen obstacle rows, over a band of water. Its own
// per-frame rules: the cat's shadow on upper structures 1 to 5 while the cat is above their
// surface line, and the upper-structure nudge after structures 1 to 4.
#include <memory>

#include "game/levelModule.h"

namespace level01 {

std::unique_ptr<LevelModule> make();

}  // namespace level01
