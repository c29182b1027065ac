#pragma once
// The globals of the game scene that the level-building kit and every level module read.
// The game scene sets them when a run is set up, in the order of the fields below; every
// launch starts from a fresh struct (state/perLaunch.h).
#include <functional>
#include <optional>
#include <string>

#include "PlatformPhysics/shapeSet.h"
#include "engine/display/Events.h"
#include "engine/display/Ref.h"
#include "game/levelRef.h"
#include "state/perLaunch.h"

namespace engine {
class DisplayObject;
}

namespace gamePlay {

struct Globals {
  double speedOfPlatform = 7;        // scroll of the course per frame, content points
  std::string levelNo;               // the level id of the run
  LevelRef level;                    // its module (kept loaded; empty between runs)
  double ratio = 0;                  // _H / 1536: level art pixels to content points
  PlatformPhysics::ShapeSet physicsData;          // the level's pieces, at ratio
  PlatformPhysics::ShapeSet physicsDataCat;       // the cat, at 0.5
  PlatformPhysics::ShapeSet physicsDataJump;      // the star sensors, at 0.24
  PlatformPhysics::ShapeSet obstaclePhysicsData;  // obstacles, at obstacleWidth / bigObstacleWidth
  // The cat's shadow while the run goes on; the level and the kit set its y.
  engine::Ref<engine::DisplayObject> catShadow;
  // True from a jump until the next landing; empty until the run's first landing.
  std::optional<bool> isJump;
  // The sprite listener the kit puts on stars and portals and the levels on splashes.
  std::function<void(const engine::SpriteEvent&)> onGameSprite;
};

inline PerLaunch<Globals> runGlobals;
inline PerLaunch<Globals>& globals() { return runGlobals; }

}  // namespace gamePlay
