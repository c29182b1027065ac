/*
 * Boots the game in a headless harness, enters a level and steps it one frame at a time, queueing
 * a schedule's touches just before the frame they belong to. Everything that moves the run goes
 * through step(), which keeps the frame count, the held finger and the stillness count that ends
 * the run. Probes fork the whole process, so a trial plays on in a copy and sends back only text
 * through a pipe. The rest reads and writes schedules as JSON.
 */
#include "run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"

namespace schedule {

// The platform and boot function of the caller are kept when given, but model and pixel size are
// overwritten. Any height other than 360 gets the 1136 x 640 screen.
et::HarnessOptions deviceOf(int height, et::HarnessOptions o) {
  if (!o.boot) o.boot = game::boot;
  o.device.platform = o.device.platform.empty() ? "Android" : o.device.platform;
  if (height == 360) {
    o.device.model = "iPad";
    o.device.pixelWidth = 2048, o.device.pixelHeight = 1536;
  } else {
    o.device.model = "Desktop";
    o.device.pixelWidth = 1136, o.device.pixelHeight = 640;
  }
  return o;
}

std::unique_ptr<et::Harness> startRun(int level, int height, et::HarnessOptions base) {
  engine::log::setQuiet(true);
  auto h = std::make_unique<et::Harness>(deviceOf(height, std::move(base)));
  enterRun(*h, level);
  return h;
}

// The fields and the first-time flag are set before gotoScene. The two frames after it come before
// frame 0 and are counted in no schedule.
void enterRun(et::Harness& h, int level) {
  h.wait(4500 + 100);  // the splash, the deferred start-up and the step to home
  auto& fields = h.app().scenes().fields();
  fields["selectLevel"] = level;
  fields["selectCat"] = "cat1";
  prop::isPlayingFirstTime[std::string(prop::levelId(size_t(level)))] = false;
  h.app().scenes().gotoScene("gamePlay");
  h.frames(2);
}

std::string resultScreen(const et::Harness& h) {
  auto* title = dynamic_cast<const engine::Image*>(h.find("resultTitle"));
  if (!title) return "";
  return title->file == "Images/game_over/well_done.png" ? "Welldone" : "GameOver";
}

// The harness must already be in the run here, since the level is taken from the globals once.
// Starting last_ at the current distance keeps standing still from counting as movement in the
// first frame.
Run::Run(int level, int height) : owned_(startRun(level, height)), h_(owned_.get()) {
  level_module_ = gamePlay::globals().level;
  if (level_module_) last_ = level_module_->totalDistance;
}

Run::Run(et::Harness& h) : h_(&h) {
  level_module_ = gamePlay::globals().level;
  if (level_module_) last_ = level_module_->totalDistance;
}

CatView Run::cat() const {
  CatView v;
  engine::DisplayObject* cat = h_->find("Cat");
  if (!cat) return v;
  v.y = cat->y;
  v.vy = h_->app().physics().linearVelocity(cat).y;
  const auto& j = gamePlay::globals().isJump;
  v.stands = (!j || !*j) && std::abs(v.vy) < 1;
  v.endless = level_module_ && level_module_->createRainbow;
  return v;
}

// A touch {10, 14} goes down before frame 10 is played and up before frame 14, so it is held for
// four frames. The release is matched by equality and tested before the press, so `releaseAt` must
// be later than the current frame.
void Run::step(bool press, int releaseAt) {
  if (over()) return;
  if (down_ && releaseAt_ == frame_) {
    h_->app().input().queueTouch(engine::TouchPhase::Ended, 200, 200);
    down_ = false;
  }
  if (press && !down_) {
    h_->app().input().queueTouch(engine::TouchPhase::Began, 200, 200);
    down_ = true;
    releaseAt_ = releaseAt;
  }
  h_->frames(1);
  const double now = level_module_->totalDistance;
  // If the distance last changes in frame 900, frames 901 to 903 bring still_ to 3 and the run is
  // over, with endFrame left at 900.
  if (now != last_) {
    out_.endFrame = frame_;
    out_.distance = now;
    still_ = 0;
  } else {
    ++still_;
  }
  last_ = now;
  ++frame_;
}

// Touches must be in order and must not overlap: `next` moves on only after a press, so one whose
// frame passes with the finger held would block those behind it.
void Run::play(const std::vector<Touch>& touches, int until, const std::function<void(int)>& perFrame) {
  size_t next = 0;
  while (next < touches.size() && touches[next].began < frame_) ++next;
  while (!over() && frame_ < until) {
    if (perFrame) perFrame(frame_);
    // A touch that begins in the frame the one held ends: let go, then down again.
    const bool press = next < touches.size() && touches[next].began == frame_ && (!down_ || releaseAt_ == frame_);
    step(press, press ? touches[next].ended : 0);
    if (press) ++next;
  }
}

// These frames bypass step(), so frame() and the recorded end frame and distance stay as they
// were.
void Run::toResults() {
  for (int f = 0; f < 120 && h_->overlay() != "gameover"; ++f) h_->frames(1);
}

Outcome Run::outcome() const {
  Outcome out = out_;
  if (h_->overlay() == "gameover") {
    out.overlay = true;
    out.screen = resultScreen(*h_);
  }
  // The cat_glass object decides when the level has one, even before the overlay shows; otherwise
  // the result title does.
  out.finished = level_module_ && level_module_->cat_glass ? level_module_->cat_glass->isVisible : out.screen == "Welldone";
  return out;
}

std::string Run::probeText(const std::function<std::string(Run&)>& f, int seconds) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  if (pid == 0) {
    // The copy: nothing of it outlives the answer (no destructors, no save folder removed).
    close(fds[0]);
    const std::string answer = f(*this);
    for (size_t at = 0; at < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + at, answer.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    _exit(0);
  }
  // While the parent holds its own write end open, read() would never report the end of the
  // answer.
  close(fds[1]);
  std::string answer;
  bool dead = false;
  for (char buffer[4096];;) {
    pollfd p{fds[0], POLLIN, 0};
    // The time limit starts anew with each wait, so it bounds the silence between pieces of the
    // answer, not the whole probe.
    if (poll(&p, 1, seconds * 1000) <= 0) {
      dead = true;
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  if (dead) kill(pid, SIGKILL);
  close(fds[0]);
  int status = 0;
  // Reaps the child, after the kill if it timed out, so no zombie is left. A copy ended by a
  // signal loses even the part of its answer already read.
  waitpid(pid, &status, 0);
  return dead || !WIFEXITED(status) ? "" : answer;
}

// `f` should return no negative number of its own, as -1 could not be told from a failed probe.
int Run::probe(const std::function<int(Run&)>& f, int seconds) {
  const std::string answer = probeText([&](Run& r) { return std::to_string(f(r)); }, seconds);
  return answer.empty() ? -1 : std::stoi(answer);
}

Outcome playSchedule(const Schedule& s, int maxFrames, bool toResults, const std::function<void(Run&, int)>& perFrame) {
  Run run(s.level, s.height);
  std::function<void(int)> each;
  if (perFrame) each = [&](int f) { perFrame(run, f); };
  run.play(s.touches, maxFrames, each);
  if (toResults) run.toResults();
  return run.outcome();
}

// The level and height in `s` are not used here; the harness decides both.
Outcome playSchedule(et::Harness& h, const Schedule& s, int maxFrames, bool toResults) {
  Run run(h);
  run.play(s.touches, maxFrames);
  if (toResults) run.toResults();
  return run.outcome();
}

// --- files

std::filesystem::path scheduleDir() {
  return std::filesystem::path(CATGAME_SOURCE_DIR) / "tests" / "fixtures" / "schedules";
}

std::string scheduleName(int level, int height) {
  return std::string(level < 10 ? "level0" : "level") + std::to_string(level) + "_" + std::to_string(height) + ".json";
}

std::optional<Schedule> readSchedule(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which fails the is_object() test
  // below.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("touches") || !j["touches"].is_array()) return std::nullopt;
  Schedule s;
  s.level = j.value("level", 0);
  s.height = j.value("height", 0);
  for (const auto& t : j["touches"]) {
    if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() || !t[1].is_number_integer()) return std::nullopt;
    s.touches.push_back({t[0].get<int>(), t[1].get<int>()});
  }
  return s;
}

// Keys of `notes` are written without escaping, so they must be plain names. Touches go eight to a
// line: the break comes before indices 8, 16 and so on.
std::string scheduleJson(const Schedule& s, const nlohmann::json& notes) {
  std::ostringstream o;
  o << "{\"level\": " << s.level << ", \"height\": " << s.height;
  for (const auto& [k, v] : notes.items()) o << ", \"" << k << "\": " << v.dump();
  o << ",\n \"touches\": [";
  for (size_t i = 0; i < s.touches.size(); ++i)
    o << (i ? (i % 8 ? ", " : ",\n   ") : "") << "[" << s.touches[i].began << ", " << s.touches[i].ended << "]";
  o << "]}\n";
  return o.str();
}

}  // namespace schedule
