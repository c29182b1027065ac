#pragma once
// Closed-loop measures of a touch schedule, played on forked copies of one run (see
// Run::probe), so that trying a touch costs only the frames after it:
//
// - the window of a touch: the press frames (its hold kept) and the hold lengths (its press
//   kept) from which the level can still be finished, the touches after it re-planned: kept
//   as they are, all moved with it, or the next one moved by up to three frames;
// - the middle: the schedule with each touch in turn moved to the middle of its window and
//   held as the full jump, short click or hold that leaves it and the next two touches the
//   most room (the next one chosen in turn among its holds), and the finger lifted at least
//   `gap` frames before the next press where the course leaves room;
// - the noisy player: before each touch it looks a few touches ahead for the press frames
//   that keep the run going (the touch after it re-planned by up to three frames where
//   needed, and held otherwise where that is not enough), held as planned, as a full jump,
//   a click or a few holds, and takes the hold and press from which the most of the press
//   and release errors it may make go on; then it presses with a random error of up to two
//   frames on press and on release, and plans what follows from what happened. In a chain of
//   endless-jump taps it aims each tap at the height from which the plan tapped, and taps on
//   to where the plan's chain ends rather than a count of taps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run.h"

namespace schedule {

// A hold this long carries the cat to the top of a full jump: a later release changes
// nothing (the fall has begun with the finger down).
inline constexpr int fullHold = 13;

struct Window {
  size_t touch = 0;   // index in the schedule
  Touch at{};         // the touch as played
  int early = 0;      // frames its press may come earlier (hold kept) and the level be finished
  int late = 0;       // and later
  int holdMin = 0;    // the shortest and longest holds at its press that finish (holdMax is
  int holdMax = 0;    // capped at the next press, or at `fullHold` + 9 for the last touch)
  double catY = 0;    // where the cat is at the press
  std::string where;  // what the first failing shift ran into
  int width() const { return early + late + 1; }
};

struct WindowOptions {
  int limit = 8;        // frames searched either side
  bool holds = true;    // measure the hold window too
  size_t count = SIZE_MAX;  // of the first this many touches
};

// The windows of every touch of a finishing schedule.
std::vector<Window> windows(const Schedule& s, const WindowOptions& o = {},
                            const std::function<void(const Window&)>& each = nullptr);

// The schedule with every touch moved to the middle of its window (see above); the windows
// of the new schedule's touches through `each`. Empty touches when `s` does not finish.
Schedule centred(const Schedule& s, int gap = 3, const std::function<void(const Window&)>& each = nullptr);

// A schedule that no longer finishes (the course or the game changed) mended where its run
// now ends: one of the touches of the second before moved by up to four frames or held
// otherwise, the touches after it re-planned. Empty touches when none does.
Schedule repaired(const Schedule& s);

struct NoisyOptions {
  int error = 2;      // the largest error of a press and of a release, frames
  int ahead = 2;      // touches looked ahead when planning one
  int horizon = 30;   // and at least this many frames from its press
  int reach = 5;      // frames either side of the plan that are tried
  std::uint64_t seed = 1;
};

struct Attempt {
  bool finished = false;
  int endFrame = 0;
  size_t touches = 0;  // touches pressed
  double share = 0;    // of the course run
  std::vector<Touch> played;  // the touches as pressed: played as a schedule, the same run
};

// One attempt of the noisy player at the level, planned from the schedule `plan`.
Attempt noisyAttempt(const Schedule& plan, const NoisyOptions& o);

// Where the run stands at its end: the piece, obstacle or edge the cat met.
std::string whereItEnded(Run& run);

}  // namespace schedule
