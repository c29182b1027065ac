#pragma once
// Transitions: display object properties eased from one value to another over time.
//
// A transition waits `delay` ms from the moment it is made, then runs for `time` ms on the
// virtual clock (frame stage 3). to() starts from the values the object has when the
// transition begins (after the delay), so transitions chained by delays follow on from each
// other. from() sets the given values at once and runs back to the values the object had
// when from() was called. In the first frame at or past its end a transition sets every
// property exactly to its target, then calls onComplete. Properties left unset in the
// props are not touched.
//
// Transitions made inside an onComplete (or any callback during the update) start being
// advanced in the next frame. Callbacks may make, pause and cancel transitions freely. A
// removed display object's transitions are cancelled silently (no onComplete).
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/time/Easing.h"

namespace engine {

class Clock;
class DisplayObject;
class Stage;

struct TweenProps {
  std::optional<double> x, y, alpha, xScale, yScale, rotation, width, height;
  double time = 500, delay = 0;  // ms; negative counts as 0
  easing::Easing easing = easing::linear;  // nullptr counts as linear
  std::function<void(DisplayObject*)> onComplete;
  const void* owner = nullptr;  // groups transitions for cancelOwnedBy (scenes pass themselves)
};

class Transitions {
 public:
  // Registers a removal observer on the stage. The App frees the stage before its
  // services, so the observer never outlives this object in a running App.
  Transitions(const Clock& clock, Stage& stage);
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  // Each gives an id > 0 (never reused), or 0 when target is null or not alive.
  int to(DisplayObject* target, TweenProps props);
  // Starts at the values in props, ends at the object's current values.
  int from(DisplayObject* target, TweenProps props);

  // Pause keeps the time left (of the delay or of the run); resume goes on from there. Each
  // gives false when the id is unknown, finished or already in the asked state.
  bool pause(int id);
  bool resume(int id);
  // Stops a transition where it is, without onComplete. False for an unknown id.
  bool cancel(int id);
  void cancelFor(const DisplayObject* target);
  void cancelOwnedBy(const void* owner);  // nullptr cancels nothing
  void pauseAll();
  void resumeAll();

  bool exists(int id) const;  // not finished and not cancelled (paused ones included)
  int count() const;

  // Frame stage 3.
  void update(double nowMs);

 private:
  enum class Prop { X, Y, Alpha, XScale, YScale, Rotation, Width, Height };
  struct Channel {
    Prop prop;
    double from = 0, to = 0;
  };
  struct Tween {
    DisplayObject* target = nullptr;
    std::vector<Channel> channels;
    double start = 0;     // clock time the delay began, moved on by pauses
    double delay = 0, time = 0;
    double pausedAt = 0;
    bool paused = false;
    bool begun = false;   // start values taken
    bool dead = false;    // finished or cancelled; swept after the update
    easing::Easing easing = easing::linear;
    std::function<void(DisplayObject*)> onComplete;
    const void* owner = nullptr;
  };

  int add(DisplayObject* target, TweenProps& props, bool reversed);
  Tween* find(int id);
  const Tween* find(int id) const;
  // Advances one transition; true when it reached its end.
  bool advance(Tween& tween, double nowMs);
  static double get(const DisplayObject& o, Prop p);
  static void set(DisplayObject& o, Prop p, double v);

  const Clock& clock_;
  // Ordered by id; nodes stay put while callbacks add transitions, and cancelled ones are
  // only marked until the update's end.
  std::map<int, Tween> tweens_;
  int nextId_ = 1;
};

}  // namespace engine
