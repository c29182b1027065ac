#pragma once
// Timers: callbacks run after a delay, once, a number of times or without end.
//
// Timing follows the virtual clock (frame stage 2). A timer is due in the first frame whose
// time is at or past its due time, and it never fires in the frame it was made in: a delay
// of 0 ms fires in the next frame, and a timer made inside a timer callback waits at least
// until the next frame too. A timer fires at most once a frame. A repeating timer's next
// firing is due one delay after the previous due time (so a period does not drift with the
// frame grid), or in the next frame when that time has already gone by.
//
// Timers due in the same frame fire in order of due time, then of creation. Callbacks may
// make, pause, resume and cancel any timer, their own included.
#include <any>
#include <functional>
#include <map>

namespace engine {

class Clock;

struct TimerEvent {
  int id;               // the timer that fired
  int count;            // 1-based firing number
  double time;          // clock, ms
  const std::any& data;  // what setData attached (empty when nothing was)
};

class Timers {
 public:
  using Callback = std::function<void(const TimerEvent&)>;

  explicit Timers(const Clock& clock);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Runs fn after delayMs (a negative delay counts as 0). iterations: 1 once, n times,
  // 0 (or negative) without end. owner: any pointer that groups timers for cancelOwnedBy
  // (scenes pass themselves). Returns an id > 0, never reused.
  int performWithDelay(double delayMs, Callback fn, int iterations = 1, const void* owner = nullptr);

  // Attaches data read back in TimerEvent::data. Replacing it from inside the timer's own
  // callback frees the old value, so do not keep pointers into it past that call.
  void setData(int id, std::any data);

  // Stops the clock of a running timer, keeping the time left and the firings left. False
  // when the id is unknown, finished or already paused.
  bool pause(int id);
  // Starts a paused timer again with the time it had left. False unless it was paused.
  bool resume(int id);
  // Removes a timer so it never fires again; safe from inside its own callback. False for
  // an unknown or finished id (which is otherwise ignored).
  bool cancel(int id);
  // Cancels every timer made with this owner (nullptr cancels nothing).
  void cancelOwnedBy(const void* owner);

  // True while the timer may still fire (paused ones included). During its last firing a
  // timer no longer exists.
  bool exists(int id) const;
  bool isPaused(int id) const;
  // Milliseconds until the timer is due (0 when overdue); -1 for an unknown id.
  double timeLeft(int id) const;
  // Timers that may still fire.
  int count() const;

  // Frame stage 2: fires the timers due at nowMs.
  void update(double nowMs);

 private:
  struct Timer {
    double delay = 0;
    double due = 0;        // clock time of the next firing while running
    double left = 0;       // time left while paused
    int iterations = 1;    // <= 0: endless
    int fired = 0;
    long long madeInFrame = 0;
    bool paused = false;
    bool dead = false;     // cancelled or finished; swept after the update
    const void* owner = nullptr;
    Callback fn;
    std::any data;
  };
  Timer* find(int id);
  const Timer* find(int id) const;
  void fire(int id, Timer& timer, double nowMs);
  void sweep();

  const Clock& clock_;
  // Ordered by id, so iteration is creation order. Nodes stay put while callbacks add
  // timers; cancelled ones are only marked and erased after the update, so a callback that
  // cancels its own timer does not destroy the function that is running.
  std::map<int, Timer> timers_;
  int nextId_ = 1;
};

}  // namespace engine
