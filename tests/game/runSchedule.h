#pragma once
// The touch schedules of the platform run (tools/schedule) played in the game booted as the
// tests boot it. The stored schedules (tests/fixtures/schedules) prove each level finishable
// on a phone (content height 320) and on a tablet (360); catgame_schedule finds, measures
// and centres them.
#include <memory>

#include "gameHarness.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "schedule/run.h"

namespace gametest {

using schedule::maxRunFrames;
using schedule::Outcome;
using schedule::playSchedule;
using schedule::readSchedule;
using schedule::Schedule;
using schedule::scheduleDir;
using schedule::scheduleName;
using schedule::Touch;

// The device of a content height: 568 x 320 (1136 x 640 pixels) or 480 x 360 (iPad).
inline et::HarnessOptions deviceOf(int height) { return schedule::deviceOf(height, options()); }

// A harness at home, then in a run of `level` with cat1 (no first-play page): frame 0 of
// the run is the first frame after this returns.
inline std::unique_ptr<et::Harness> startRun(int level, int height) {
  return schedule::startRun(level, height, options());
}

}  // namespace gametest
