#pragma once
// The events the display list carries to listeners on objects.
#include <string>

namespace engine {

class DisplayObject;
class Sprite;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase phase);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content points
  double xStart = 0, yStart = 0;  // where the touch began
  int touchId = 0;
  double time = 0;                // clock, ms
  DisplayObject* target = nullptr;
};

struct TapEvent {
  int numTaps = 1;
  double x = 0, y = 0;
  double time = 0;
  DisplayObject* target = nullptr;
};

// "began" when a sequence starts, "loop" at each repeat, "ended" when a finite sequence
// has played all its loops.
enum class SpritePhase { Began, Loop, Ended };
const char* phaseName(SpritePhase phase);

struct SpriteEvent {
  SpritePhase phase = SpritePhase::Began;
  Sprite* target = nullptr;
};

enum class CollisionPhase { Began, Ended };
const char* phaseName(CollisionPhase phase);

// Sent to an object's own collision listeners (target is the object, other the one it
// touched) and to the stage-wide ones (target is the first body of the pair).
struct CollisionEvent {
  CollisionPhase phase = CollisionPhase::Began;
  DisplayObject* target = nullptr;
  DisplayObject* other = nullptr;
  int selfElement = 0;   // 1-based fixture number on target
  int otherElement = 0;  // 1-based fixture number on other
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "space", "a", ...
  KeyPhase phase = KeyPhase::Down;
};

// "applicationStart", "applicationSuspend", "applicationResume", "applicationExit".
struct AppEvent {
  std::string type;
};

}  // namespace engine
