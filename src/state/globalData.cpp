/*
 * Draws each cat's starting place and runs the care cooldowns. startCareTimer raises a flag in the
 * cat's record and gives the timer the cat id and flag, by which onTimer finds the record again
 * and lowers it. Both need the records load makes; without one they change nothing.
 */
#include "state/globalData.h"

#include <any>
#include <cmath>

#include "state/tables.h"
#include "engine/app/App.h"
#include "engine/time/Timers.h"

namespace globalData {

void load() {
  engine::App& app = engine::app();
  const engine::ContentSize area = app.content();
  // The content width need not be whole (it follows the screen's aspect ratio).
  const int xMax = int(std::floor(area.width - 80));
  // On a 480 by 320 area the bounds are 30 and 400 for x, 134 (from 134.4) and 290 for y.
  const int yMin = int(std::lround(area.height * 0.42));
  const int yMax = int(std::floor(area.height - 30));
  state.reset();
  for (std::string_view id : prop::catTbl) {
    CatRecord cat;
    cat.x = app.random().range(30, xMax);
    cat.y = app.random().range(yMin, yMax);
    cats.emplace(std::string(id), cat);
  }
}

bool& flag(CatRecord& cat, CareFlag which) {
  switch (which) {
    case CareFlag::sadCatTimer: return cat.sadCatTimer;
    case CareFlag::sickCatTimer: return cat.sickCatTimer;
    case CareFlag::fedCatTimer: return cat.fedCatTimer;
    case CareFlag::dirtyCatTimer: return cat.dirtyCatTimer;
  }
  return cat.sadCatTimer;  // unreachable: every flag is listed
}

int startCareTimer(const std::string& catId, CareFlag which) {
  auto it = cats.find(catId);
  if (it == cats.end()) return 0;
  flag(it->second, which) = true;
  engine::Timers& timers = engine::app().timers();
  // A missing entry is created with four zeros, so a cat's first timer finds nothing to cancel.
  int& running = state.careTimers[catId][size_t(which)];
  if (running) timers.cancel(running);
  running = timers.performWithDelay(careTimeMs, onTimer);
  timers.setData(running, CareTimerData{catId, which});
  // One id per cat whatever the flag, so cancelling goes by careTimers instead.
  timerTbl[catId] = running;
  return running;
}

void onTimer(const engine::TimerEvent& event) {
  // The pointer form yields null on other data instead of throwing.
  const auto* data = std::any_cast<CareTimerData>(&event.data);
  if (!data || data->myParam1.empty()) return;
  auto it = cats.find(data->myParam1);
  if (it == cats.end()) return;
  flag(it->second, data->flag) = false;
  auto running = state.careTimers.find(data->myParam1);
  if (running != state.careTimers.end() && running->second[size_t(data->flag)] == event.id)
    running->second[size_t(data->flag)] = 0;
}

}  // namespace globalData
