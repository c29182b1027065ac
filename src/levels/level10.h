#pragma once
// level10 (eggs): 32 runs of tiles and three ground jump platforms; eight overhead rows the
// cat lands on, two of them (over runs 11 and 20) built hidden and without bodies, which still
// count for the head bump; eight 2nd-jump stars, one infinite-jump star and twenty spikes.
// No gate, bridge or activation star.
#include <memory>

#include "game/levelModule.h"
#include "levels/course.h"

namespace level10 {

// The course of level 10 (the overhead rows' expressions read it).
using Course = course::Course;

// Where the overhead rows' builder leaves its cursor: the x at which the last row's right cap
// stands (as the course is now; it scrolls from its build on).
double topPosition(const Course& c);

std::unique_ptr<LevelModule> make();

}  // namespace level10
