#pragma once
// The course of the current run as its level built it: the module the game scene plays and
// x positions taken back to the build, whatever the frames since.
#include "engine/display/DisplayObject.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"

namespace gametest {

inline LevelModule& level() { return *gamePlay::globals().level; }

// Course x at the build of a point at x now.
inline double built(const LevelModule& l, double x) { return x + (l.totalDistance - 100); }
template <class T>
double builtX(const LevelModule& l, const T& obj) {
  return built(l, obj->x);
}
// Where a piece ends, as built.
inline double end(const LevelModule& l, const Kept& p) { return builtX(l, p) + p->width(); }

}  // namespace gametest
