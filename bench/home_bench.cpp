// One frame of home with its twenty cats acting, their mood marks, the toys, the shelf of
// wearables and a full bowl: the frame with the null renderer (the update alone), and with
// the SDL software renderer on a 568 x 320 screen and on the default window's 1136 x 640.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Boot.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"
#include "engine/testing/Harness.h"
#include "state/globals.h"

namespace {

namespace et = engine::testing;

std::unique_ptr<et::Harness> homeWithTwentyCats(int pixelWidth, int pixelHeight, bool softwareRender) {
  engine::log::setQuiet(true);
  et::HarnessOptions o;
  o.device.pixelWidth = pixelWidth;
  o.device.pixelHeight = pixelHeight;
  o.softwareRender = softwareRender;
  o.boot = [](engine::App& app) { game::boot(app); };
  auto h = std::make_unique<et::Harness>(std::move(o));
  h->wait(1100);  // the saved tables are in: give some cats their moods before home is built
  for (const char* cat : {"cat1", "cat5", "cat9"}) heartMood[cat] = nullptr;
  for (const char* cat : {"cat2", "cat6"}) sickMood[cat] = nullptr;
  for (const char* cat : {"cat3", "cat7", "cat11"}) foodMood[cat] = nullptr;
  for (const char* cat : {"cat4", "cat8"}) dirtyMood[cat] = nullptr;
  h->wait(4000);
  if (engine::DisplayObject* bowl = h->find("Food Bowl")) {
    const engine::Point p = bowl->localToContent({0, 0});
    h->tap(p.x, p.y);
    h->tap(p.x, p.y);
  }
  h->wait(3000);  // the cats are on their way
  return h;
}

void BM_HomeFrame(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int w = kind == 2 ? 1136 : 568, ht = kind == 2 ? 640 : 320;
  auto h = homeWithTwentyCats(w, ht, kind != 0);
  for (auto _ : state) h->frames(1);
  state.SetLabel(kind == 0 ? "update, null render" : "software render " + std::to_string(w) + "x" + std::to_string(ht));
}
BENCHMARK(BM_HomeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
