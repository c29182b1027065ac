#pragma once
// gamePlay: the game scene. One attempt at one level with one cat: set up from the shared
// fields selectLevel and selectCat, it has the level build its course, places the finish and
// the cat and then, every frame, has the level scroll the course left while the cat stays at
// x = 100; touches make the cat jump. The cat's collision rules decide standing, the three
// kinds of star, portals and bridges, teleport pads, the finish and the endings (obstacle,
// front crash, bottom band); the frame adds the head bump under the first piece of an upper
// structure. 1,000 ms after the end the results overlay "gameover" is shown, modal, with
// `screen` ("Welldone" or "GameOver") and `distance` (the level's totalDistance).
//
// Built afresh for every run (it removes itself once hidden); the level module stays loaded
// and is reset by its removeScene when the scene hides. The lent cat sprite goes back into
// catGlobalGroup hidden, at scale 1, on "Sit", without its body or the scene's listeners.
//
// Nothing that changes a body or moves the cat is done inside a collision event: such
// changes run in timers of 0 ms. Movement is counted per frame.
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace gamePlay {

// --- the rules as data, for the scene and its tests

// The run flags; every set-up starts from these values.
struct RunFlags {
  bool hasSecondJump = false;    // one extra jump from a "2nd_jump" star
  bool hasInfiniteJump = false;  // jumps until the next landing (star or teleport pad)
  bool hasTeleportJump = false;  // one jump from a teleport pad
  bool isCutArmed = true;        // releasing the finger may still stop the rise
  bool isJumpTouchDown = false;  // the finger of the current jump is still down
  bool isTouchJump = false;      // the current touch made a jump
  int jumpTouchId = 0;           // the finger that made the current jump
  bool isRunOver = false;
  bool isFinished = false;
  bool hasHitBottom = false;
  bool isFrontCrash = false;
  bool isHeadBump = false;
  bool isActivating = false;     // an activation star is playing
};

// What a contact that began tells the rules: the other object's id and name, the effect of
// the portal an activation star drives, and the label of the cat's fixture.
struct Contact {
  std::string_view otherId, otherName;
  std::string_view portalEffect;
  std::string_view fixture;  // "Front" or "Bottom"
};

enum class Action {
  none,
  teleport,
  obstacleEnding,
  frontCrash,
  bottomBand,
  finish,
  openPortal,
  showBridge,
  extraJump,
  endlessJumps,
  stand,
  standAndFirstLanding,
};
const char* actionName(Action action);

// The first rule of the table whose conditions hold (the others are skipped for the contact).
Action ruleFor(const Contact& contact, const RunFlags& flags);
// A contact that ended takes one off the standing count.
bool leavesStanding(const Contact& contact, const RunFlags& flags);

// Where the finish stands, in content points added to the x of the last run's right piece.
double finishOffset(std::string_view levelId);
// The first-play page of a level ("pg1" ...), or "" for a level without one.
std::string_view tutorialPage(std::string_view levelId);

inline constexpr double catSize = 60;  // the cat's unscaled frame
inline constexpr double jumpVelocity = -550;
inline constexpr double padVelocity = -200;
// Faster than this upwards (content points a second) the cat is rising: a contact of its
// Bottom fixtures then is no landing.
inline constexpr double risingSpeed = 1;

// Registers the scene under "gamePlay".
void registerScene();

}  // namespace gamePlay
