// The platform run, level by level: a whole headless run replayed from the level's stored
// touch schedule (tests/fixtures/schedules, content height 320), and one frame of the
// level's busiest stretch drawn by the software renderer at 568 x 320.
//
// BM_LevelRun/n times everything from the run's first frame to the finish (the launch and
// the trip to the game scene are not timed) and reports frames simulated per second.
// BM_LevelFrame/n replays the schedule to the frame with the most pieces, shadows,
// obstacles and stars on the screen, then times drawing that frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/app/App.h"
#include "engine/display/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/input/Input.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "state/globals.h"
#include "schedule/run.h"

namespace {

namespace et = engine::testing;

using schedule::Touch;

std::vector<Touch> storedTouches(int level) {
  const auto s = schedule::readSchedule(schedule::scheduleDir() / schedule::scheduleName(level, 320));
  return s ? s->touches : std::vector<Touch>{};
}

// A launch at home on a 568 x 320 screen, then in a run of `level` with cat1.
std::unique_ptr<et::Harness> inRun(int level, bool software) {
  et::HarnessOptions o;
  o.device = {.platform = "Android", .model = "Bench", .pixelWidth = 568, .pixelHeight = 320};
  o.softwareRender = software;
  o.boot = game::boot;
  auto h = std::make_unique<et::Harness>(std::move(o));
  schedule::enterRun(*h, level);
  return h;
}

// Plays the touches frame by frame until the course stops or `stopAt`; `each` sees every
// frame. Returns the frames the course moved in.
template <class Each>
int replay(et::Harness& h, const std::vector<Touch>& touches, int stopAt, Each each) {
  LevelModule* level = gamePlay::globals().level.get();
  if (!level) return 0;
  size_t next = 0;
  bool down = false;
  int moved = 0, still = 0;
  double last = level->totalDistance;
  for (int f = 0; f < stopAt && still < 3; ++f) {
    if (down && next < touches.size() && touches[next].ended == f) {
      h.app().input().queueTouch(engine::TouchPhase::Ended, 200, 200);
      down = false;
      ++next;
    }
    if (!down && next < touches.size() && touches[next].began == f) {
      h.app().input().queueTouch(engine::TouchPhase::Began, 200, 200);
      down = true;
    }
    h.frames(1);
    each(f);
    if (level->totalDistance != last) ++moved, still = 0;
    else ++still;
    last = level->totalDistance;
  }
  return moved;
}

// Course objects that reach into the screen.
int onScreen(const LevelModule& l) {
  int n = 0;
  auto count = [&](const engine::DisplayObject* o) {
    if (o && o->isVisible && o->x < W_ && o->x + o->width() > -o->width()) ++n;
  };
  for (const auto* byRun : {&l.p_left, &l.p_right, &l.p_left_shadow, &l.p_right_shadow})
    for (const auto& [run, o] : *byRun) count(o.get());
  for (const auto* byRun : {&l.p_mid, &l.p_mid_shadow})
    for (const auto& [run, list] : *byRun)
      for (const auto& o : list) count(o.get());
  for (const auto* list : {&l.top_p_left, &l.top_p_right, &l.obstacleTbl})
    for (const auto& o : *list) count(o.get());
  for (const auto& list : l.top_p_mid)
    for (const auto& o : list) count(o.get());
  for (const auto* list : {&l.star_2nd_jump, &l.star_infinite_jump})
    for (const auto& o : *list) count(o.get());
  return n;
}

void BM_LevelRun(benchmark::State& state) {
  const int level = int(state.range(0));
  const std::vector<Touch> touches = storedTouches(level);
  int frames = 0;
  bool finished = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto h = inRun(level, false);
    state.ResumeTiming();
    frames = replay(*h, touches, 4000, [](int) {});
    state.PauseTiming();
    const LevelModule* l = gamePlay::globals().level.get();
    finished = finished && l && l->cat_glass && l->cat_glass->isVisible;
    h.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(finished ? "finished" : "NOT FINISHED");
}
BENCHMARK(BM_LevelRun)->DenseRange(1, 11)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
  const int level = int(state.range(0));
  const std::vector<Touch> touches = storedTouches(level);
  int busiest = 0, most = -1;
  {
    auto h = inRun(level, false);
    replay(*h, touches, 4000, [&](int f) {
      if (const LevelModule* l = gamePlay::globals().level.get()) {
        const int n = onScreen(*l);
        if (n > most) most = n, busiest = f;
      }
    });
  }
  auto h = inRun(level, true);
  replay(*h, touches, busiest + 1, [](int) {});
  engine::App& app = h->app();
  for (auto _ : state) app.renderer().render(app.stage());
  state.counters["frame"] = busiest;
  state.counters["objects"] = most;
  state.SetLabel("software render 568x320");
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 11)->Unit(benchmark::kMillisecond);

}  // namespace
