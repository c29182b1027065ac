#pragma once
// The level-module contract: what the game scene (gamePlay) and the level-building kit
// (levelCreate) rely on in every level, and the registry that finds a level by its id.
//
// A level module holds the course of one level: its layout tables (constant), the display
// objects of the current run (the per-run lists below) and eight operations, which the game
// scene calls in this order in a run:
//
//   1 createBg(bgGroup)            draw the background and the level's slow decor
//   2 bgElement(bgGroup)           the parallax decor, then the bottom band `waterImg`
//   3 createLevel(platformGroup)   every run, upper structure, star, portal and pad; sets the
//                                  shared field totalLevelDistance
//   4 createObstacles(obstacleGroup)
//   5 runtime(cat, isJump)         once per frame while the run goes on: first the kit's
//                                  runTimeMove, then the level's own pieces, stars, portals,
//                                  pads and decor, then the cat's shadow
//   6 createWaterSplash(waterSplashGroup, cat)   at most once a run
//   7 removeBodyOfPlatform()       once at the end of a run, from a timer of 0 ms
//   8 removeScene()                when the game scene hides: every per-run list emptied,
//                                  totalDistance back to 100
//
// A module is made the first time its level is played in a launch and then kept: nothing of
// a run survives in it but what removeScene resets. The lists only refer to display objects
// that live in the game scene's layers, through checked references (engine::Ref), and are
// emptied before those go (removeScene runs in the scene's hide "will").
//
// Lists keyed by run number are maps: a run without that slot has no entry, and every walk
// over them visits every entry, holes or not. Lists numbered 1..n without gaps are vectors
// (entry k at index k - 1).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformPhysics/surfaceHeights.h"
#include "engine/display/Ref.h"
#include "game/levelRef.h"

namespace engine {
class DisplayObject;
class Group;
class Sprite;
}  // namespace engine

// A slot of a run: nothing, the cap of tile type `tile`, or a special piece by name (a
// column, a stair, a jump platform).
struct PieceSlot {
  int tile = 0;
  std::string_view piece;
  bool none() const { return tile == 0 && piece.empty(); }
  bool special() const { return !piece.empty(); }
};

// The layout tables of a level, one entry per run (runs 1 to N at indices 0 to N - 1).
struct LevelLayout {
  std::vector<PieceSlot> leftPlatformName;
  std::vector<int> midPlatformName;  // tile type of the mid pieces; 0 none
  std::vector<PieceSlot> rightPlatformName;
  std::vector<int> totalMidPlatform;  // 0 exactly where the mid type is 0
  // The gap after each run in content points; empty: 80 after every run.
  std::vector<double> spaceBetPlatformTbl;
  // Surface heights in art pixels, by tile type and by special piece (steps, leftmost first).
  const PlatformPhysics::SurfaceHeights* obstaclePointFromBottom = nullptr;
  // Every step boundary of each stair and jump platform, in pixels of the piece's own art
  // from its left edge: 0 first, its art width last.
  std::map<std::string, std::vector<double>, std::less<>> stepBoundaries;
  // The drawn width of each special piece, as a fraction of _H.
  std::map<std::string, double, std::less<>> specialWidth;
  double obstacleWidth = 0, obstacleHeight = 0, bigObstacleWidth = 0;

  int runs() const { return int(midPlatformName.size()); }
  // Run i (1-based) of each list.
  const PieceSlot& left(int i) const { return leftPlatformName.at(size_t(i - 1)); }
  int mid(int i) const { return midPlatformName.at(size_t(i - 1)); }
  const PieceSlot& right(int i) const { return rightPlatformName.at(size_t(i - 1)); }
  int midCount(int i) const { return totalMidPlatform.at(size_t(i - 1)); }
  double gapAfter(int i) const;
  // The surface height of a slot: its tile type's, a column's, or a stepped piece's first.
  double surface(const PieceSlot& slot) const;
  // Where the cat starts (run 1's mid type, else its special left piece's first step) and
  // where the finish stands (run N's mid type), in art pixels.
  double startSurface() const;
  double finishSurface() const;
};

// What the kit keeps on a portal: `effect` "display" makes a bridge (built hidden and
// without a body, shown when its star is touched); `process` is stored and read by nobody.
struct PortalData {
  std::string effect;
  std::string process;
};

// What the kit keeps on a teleport pad: the number of its pair in teleportation_platform
// and 1 (the lower pad) or 2 (the upper one).
struct PadData {
  int main_id = 0;
  int sub_id = 0;
};

// A display object of the course, kept from the build to the end of the run.
using Kept = engine::Ref<engine::DisplayObject>;
using KeptSprite = engine::Ref<engine::Sprite>;

class LevelModule {
 public:
  virtual ~LevelModule();

  virtual const LevelLayout& layout() const = 0;

  // --- the eight operations
  virtual void createBg(engine::Group& bgGroup) = 0;
  virtual void bgElement(engine::Group& bgGroup) = 0;
  virtual void createLevel(engine::Group& platformGroup) = 0;
  virtual void createObstacles(engine::Group& obstacleGroup) = 0;
  // isJump is empty until the cat's first landing in the run.
  virtual void runtime(engine::DisplayObject& cat, std::optional<bool> isJump) = 0;
  virtual engine::Sprite* createWaterSplash(engine::Group& waterSplashGroup, engine::DisplayObject& cat) = 0;
  // The kit's removeBody; a level with 2nd-jump stars also takes their bodies.
  virtual void removeBodyOfPlatform();
  // Empties every per-run list below and sets totalDistance to 100; a level with lists of
  // its own extends it.
  virtual void removeScene();

  // --- per-run lists
  std::vector<Kept> bg, bgElementBack, bgElementFront, cloud, bat, ghost;
  std::map<int, Kept> p_left, p_right;
  std::map<int, std::vector<Kept>> p_mid;
  std::map<int, Kept> p_left_shadow, p_right_shadow;
  std::map<int, std::vector<Kept>> p_mid_shadow;
  std::vector<Kept> top_p_left, top_p_right;
  std::vector<std::vector<Kept>> top_p_mid;
  std::vector<Kept> obstacleTbl;
  std::map<int, Kept> sapceRect;
  std::vector<KeptSprite> star_2nd_jump, star_infinite_jump, star_activate_platform;
  std::vector<KeptSprite> portal_platform;
  std::vector<std::array<KeptSprite, 2>> teleportation_platform;  // {lower, upper}
  std::vector<engine::Ref<engine::Group>> groupTbl, topGroupTbl;

  // --- per-run values
  double totalDistance = 100;
  Kept waterImg;

  // --- written by the game scene
  std::map<std::string, double, std::less<>> catShadowOffsetY;
  KeptSprite rocket;
  Kept cat_glass;
  KeptSprite createRainbow;  // the rainbow while one is shown

 private:
  friend class LevelRef;
  // What a LevelRef watches: it goes with the module. A copy of a module lives on its own.
  struct Life {
    std::shared_ptr<const void> token = std::make_shared<char>();
    Life() = default;
    Life(const Life&) : Life() {}
    Life& operator=(const Life&) { return *this; }
  };
  Life life_;
};

// The levels by id ("level01" ... "level11"). A level joins by registering its factory
// (src/levels/levels.cpp lists them); nothing else names it.
namespace levels {

using Factory = std::function<std::unique_ptr<LevelModule>()>;

// The registrations and the modules made from them last one launch. Registering an id
// again replaces its factory and forgets a module already made from it.
void registerLevel(std::string id, Factory factory);
bool isRegistered(std::string_view id);
// The module of `id`, made at its first load and kept; nullptr for an id nobody registered.
LevelModule* load(std::string_view id);

}  // namespace levels
