#pragma once
// A small level for the game's tests: a few runs of level 1's tile types over a bottom band,
// and whatever a test adds after the runs (upper structures, stars, portals, pads, obstacles).
// It uses level 1's surface heights and bodies, so it stands in under any level id whose
// shape data holds those bodies ("level01" to "level04").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlatformPhysics/level01.h"
#include "engine/display/Shapes.h"
#include "game/levelCreate.h"
#include "game/levelModule.h"
#include "levels/course.h"
#include "state/globals.h"

namespace gametest {

// One run: its tile type, caps and mid pieces.
struct FixtureRun {
  int type;
  bool leftCap;
  int mids;
  bool rightCap;
  double gap = 0;  // 0: the family's 80
};

class FixtureLevel : public course::Course {
 public:
  using Extra = std::function<void(FixtureLevel&, engine::Group&)>;

  FixtureLevel(std::string id, std::vector<FixtureRun> runs, Extra extra = {}, Extra obstacles = {})
      : Course(artFor(std::move(id)), layoutOf(runs)), extra_(std::move(extra)),
        obstacles_(std::move(obstacles)) {}

  void createBg(engine::Group&) override {}
  void bgElement(engine::Group& bgGroup) override {
    waterImg = levelCreate::createbottomImg(bgGroup, folder() + "water.png");
  }
  void createObstacles(engine::Group& obstacleGroup) override {
    if (obstacles_) obstacles_(*this, obstacleGroup);
  }

  // For the extras: an upper structure as the family builds them.
  using Course::buildUpperRun;

 protected:
  void buildUpper(engine::Group& platformGroup) override {
    if (extra_) extra_(*this, platformGroup);
  }

 private:
  // Level 1's form: no run groups, its splash, no star bodies to take.
  static course::Art artFor(std::string id) {
    return {.levelId = std::move(id),
            .runGroups = false,
            .splashSheet = "Images/lvl1-4/level01/water-splash-sprite.png",
            .splashFrameW = 50, .splashFrameH = 19, .splashSheetW = 200, .splashSheetH = 19,
            .splashName = "",
            .starBodiesGo = false,
            .shadowByWidth = false};
  }
  static LevelLayout layoutOf(const std::vector<FixtureRun>& runs) {
    LevelLayout l;
    bool gaps = false;
    for (const FixtureRun& r : runs) gaps = gaps || r.gap > 0;
    for (const FixtureRun& r : runs) {
      l.leftPlatformName.push_back({r.leftCap ? r.type : 0, {}});
      l.midPlatformName.push_back(r.mids > 0 ? r.type : 0);
      l.rightPlatformName.push_back({r.rightCap ? r.type : 0, {}});
      l.totalMidPlatform.push_back(r.mids);
      if (gaps) l.spaceBetPlatformTbl.push_back(r.gap > 0 ? r.gap : 80);
    }
    l.obstaclePointFromBottom = &PlatformPhysics::level01::obstaclePointFromBottom;
    l.obstacleWidth = 15, l.obstacleHeight = 25.05, l.bigObstacleWidth = 87;
    return l;
  }
  Extra extra_, obstacles_;
};

// Registers a fixture level under `id` (replacing the real one until registerLevels runs
// again, at the next launch).
inline void useFixtureLevel(const std::string& id, std::vector<FixtureRun> runs, FixtureLevel::Extra extra = {},
                            FixtureLevel::Extra obstacles = {}) {
  levels::registerLevel(id, [=] { return std::make_unique<FixtureLevel>(id, runs, extra, obstacles); });
}

}  // namespace gametest
