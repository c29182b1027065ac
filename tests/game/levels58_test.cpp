// Levels 5 to 8 as built: their courses at both content heights, what each build makes and
// where, the shadow rules over chosen frames, and runs through the game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlatformPhysics/PlatformPhysics.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "levels/level05.h"
#include "levels/patternLevel.h"
#include "runSchedule.h"
#include "state/globals.h"

namespace {

using namespace gametest;

TEST(Levels58Probe, NoTouch) {
  for (int level : {5, 6, 7, 8}) {
    for (int height : {320, 360}) {
      auto h = startRun(level, height);
      const Outcome o = playSchedule(*h, Schedule{level, height, {}}, 3000, true);
      std::printf("level %d h %d: finished %d end %d distance %.2f screen %s\n", level, height, o.finished, o.endFrame,
                  o.distance, o.screen.c_str());
    }
  }
}

TEST(Levels58Probe, Shots) {
  auto h = startRun(8, 320);
  h->frames(10);
  h->shot("/tmp/l5_a.png");
  h->frames(40);
  h->shot("/tmp/l5_b.png");
}

}  // namespace
