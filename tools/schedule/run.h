#pragma once
// Touch schedules of the platform run: the frames at which a finger goes down ("began") and
// comes up ("ended"), counted from the first frame of the run, played into the game scene
// through the headless harness as a player's touches. The stored schedules
// (tests/fixtures/schedules) prove each level finishable on a phone (content height 320) and
// on a tablet (360).
//
// A schedule file is JSON: {"level": 1, "height": 320, "touches": [[began, ended], ...]}.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/Harness.h"
#include "game/levelRef.h"

class LevelModule;

namespace schedule {

namespace et = engine::testing;

inline constexpr int maxRunFrames = 4000;  // every course is run in under 1,800 frames

struct Touch {
  int began, ended;
  bool operator==(const Touch&) const = default;
};

struct Schedule {
  int level = 1;
  int height = 320;  // content height: 320 (a phone) or 360 (a tablet)
  std::vector<Touch> touches;
};

// How a played schedule ended.
struct Outcome {
  bool finished = false;  // the cat reached the finish
  int endFrame = 0;       // the last frame in which the course still moved
  double distance = 0;    // the level's totalDistance then
  bool overlay = false;   // the results overlay was shown
  std::string screen;     // its "screen" parameter
};

// The device of a content height: 568 x 320 (1136 x 640 pixels) or 480 x 360 (iPad).
et::HarnessOptions deviceOf(int height, et::HarnessOptions base = {});

// The game booted on the device of `height` (`base` gives the rest of the options), taken
// home, then into a run of `level` with cat1 (no first-play page): frame 0 of the run is the
// first frame after this returns.
std::unique_ptr<et::Harness> startRun(int level, int height, et::HarnessOptions base = {});
// The same for a harness just booted on a device of the caller's.
void enterRun(et::Harness& h, int level);

// The outcome the results overlay shows by its title: "Welldone", "GameOver", or "".
std::string resultScreen(const et::Harness& h);

// What a frame shows of the cat, read before the frame's touches go in.
struct CatView {
  double y = 0, vy = 0;
  bool stands = false;   // not jumping and not moving up or down
  bool endless = false;  // the rainbow shows: it may jump without end
};

// A run being played frame by frame. At frame f a schedule's touch that ends at f is let go
// first, then one that begins at f goes down; nothing else steps the game.
class Run {
 public:
  Run(int level, int height);
  // A run that `h` has just started (its next frame is the run's frame 0).
  explicit Run(et::Harness& h);
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  et::Harness& harness() { return *h_; }
  LevelModule* module() const { return level_module_.get(); }
  int frame() const { return frame_; }   // the next frame to be played
  bool down() const { return down_; }    // a finger is on the screen
  int releaseAt() const { return releaseAt_; }
  bool over() const { return still_ >= 3 || !level_module_; }  // the course has stopped
  Outcome outcome() const;
  CatView cat() const;

  // Plays the frames of `touches` from frame() until the course stops or `until`; touches
  // that began before frame() are past (a finger down stays down until its releaseAt()).
  void play(const std::vector<Touch>& touches, int until = maxRunFrames,
            const std::function<void(int)>& perFrame = nullptr);
  // One frame, with a press (let go at `releaseAt`) when `press` and the finger is up.
  void step(bool press = false, int releaseAt = 0);
  // Steps on until the results overlay shows (at most 120 frames).
  void toResults();

  // Runs `f` on a copy of this run in a forked process and gives back what it returns; the
  // run itself stays where it is. -1 when the copy died or took longer than `seconds`.
  int probe(const std::function<int(Run&)>& f, int seconds = 60);
  // The same for a text ("" when the copy died).
  std::string probeText(const std::function<std::string(Run&)>& f, int seconds = 60);

 private:
  std::unique_ptr<et::Harness> owned_;
  et::Harness* h_;
  LevelRef level_module_;
  int frame_ = 0, still_ = 0, releaseAt_ = -1;
  bool down_ = false;
  double last_ = 0;
  Outcome out_;
};

// Plays the schedule in a fresh run until the course stops (or `maxFrames`), then, when
// `toResults`, until the results overlay shows. `perFrame` sees each frame's number before
// its touches go in.
Outcome playSchedule(const Schedule& s, int maxFrames = maxRunFrames, bool toResults = false,
                     const std::function<void(Run&, int)>& perFrame = nullptr);
// The same in the run that `h` has just started.
Outcome playSchedule(et::Harness& h, const Schedule& s, int maxFrames = maxRunFrames, bool toResults = false);

// --- files

std::filesystem::path scheduleDir();  // the stored schedules in the source tree
std::string scheduleName(int level, int height);
std::optional<Schedule> readSchedule(const std::filesystem::path& path);
std::string scheduleJson(const Schedule& s, const nlohmann::json& notes = nlohmann::json::object());

}  // namespace schedule
