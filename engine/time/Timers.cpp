#include "engine/time/Timers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {
namespace {
// Frame times are sums of a rounded 1000/30; a due time that a frame meets on paper must
// not slip to the next frame by a rounding error.
constexpr double kDueSlackMs = 1e-6;

double cleanDelay(double ms) { return std::isfinite(ms) && ms > 0 ? ms : 0; }
}  // namespace

Timers::Timers(const Clock& clock) : clock_(clock) {}
Timers::~Timers() = default;

int Timers::performWithDelay(double delayMs, Callback fn, int iterations, const void* owner) {
  const int id = nextId_++;
  Timer& t = timers_[id];
  t.delay = cleanDelay(delayMs);
  t.due = clock_.now() + t.delay;
  t.iterations = std::max(iterations, 0);
  t.madeInFrame = clock_.frame();
  t.owner = owner;
  t.fn = std::move(fn);
  return id;
}

Timers::Timer* Timers::find(int id) {
  auto it = timers_.find(id);
  return it == timers_.end() || it->second.dead ? nullptr : &it->second;
}

const Timers::Timer* Timers::find(int id) const {
  auto it = timers_.find(id);
  return it == timers_.end() || it->second.dead ? nullptr : &it->second;
}

void Timers::setData(int id, std::any data) {
  if (Timer* t = find(id)) t->data = std::move(data);
}

bool Timers::pause(int id) {
  Timer* t = find(id);
  if (!t || t->paused) return false;
  t->left = std::max(0.0, t->due - clock_.now());
  t->paused = true;
  return true;
}

bool Timers::resume(int id) {
  Timer* t = find(id);
  if (!t || !t->paused) return false;
  t->due = clock_.now() + t->left;
  t->paused = false;
  return true;
}

bool Timers::cancel(int id) {
  Timer* t = find(id);
  if (!t) return false;
  t->dead = true;
  return true;
}

void Timers::cancelOwnedBy(const void* owner) {
  if (!owner) return;
  for (auto& [id, t] : timers_)
    if (t.owner == owner) t.dead = true;
}

bool Timers::exists(int id) const { return find(id) != nullptr; }

bool Timers::isPaused(int id) const {
  const Timer* t = find(id);
  return t && t->paused;
}

double Timers::timeLeft(int id) const {
  const Timer* t = find(id);
  if (!t) return -1;
  return t->paused ? t->left : std::max(0.0, t->due - clock_.now());
}

int Timers::count() const {
  return int(std::count_if(timers_.begin(), timers_.end(), [](auto& e) { return !e.second.dead; }));
}

void Timers::update(double nowMs) {
  const long long frame = clock_.frame();
  // Which timers fire is settled before any callback runs: those made or resumed by a
  // callback wait for a later frame.
  std::vector<std::pair<double, int>> due;
  for (auto& [id, t] : timers_)
    if (!t.dead && !t.paused && t.madeInFrame < frame && t.due <= nowMs + kDueSlackMs)
      due.emplace_back(t.due, id);
  std::sort(due.begin(), due.end());
  for (auto& [when, id] : due) {
    Timer* t = find(id);
    // An earlier callback this frame may have cancelled or paused it.
    if (t && !t->paused) fire(id, *t, nowMs);
  }
  sweep();
}

void Timers::fire(int id, Timer& t, double nowMs) {
  ++t.fired;
  const bool last = t.iterations > 0 && t.fired >= t.iterations;
  if (last)
    t.dead = true;
  else
    t.due = std::max(t.due + t.delay, nowMs);
  // Nodes of the map stay where they are while the callback adds timers, and nothing is
  // erased before sweep(), so t (its function and data) outlives the call.
  if (t.fn) t.fn(TimerEvent{id, t.fired, nowMs, t.data});
}

void Timers::sweep() {
  std::erase_if(timers_, [](const auto& e) { return e.second.dead; });
}

}  // namespace engine
