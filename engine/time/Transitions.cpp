/*
 * Moves display object properties between values over time. Both to() and from() go through add(),
 * which stores a record in a map under a rising id. Once a frame update() walks the map, lets
 * advance() write the eased values, and calls onComplete for the records that reached their end.
 * Pausing and cancelling only change flags and times in a record; erasing waits until the walk is
 * over, so a cancel made by a callback leaves the loop's iterator valid.
 */
#include "engine/time/Transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/display/DisplayObject.h"

namespace engine {
namespace {
// Frame times are sums of a rounded 1000/30: an end that a frame meets on paper must not
// slip to the next frame by a rounding error.
constexpr double kSlackMs = 1e-6;

// NaN and infinity become 0 as well as negatives, so an infinite time gives a transition that ends
// as soon as its delay is over.
double cleanMs(double ms) { return std::isfinite(ms) && ms > 0 ? ms : 0; }
}  // namespace

Transitions::Transitions(const Clock& clock, Stage& stage) : clock_(clock) {
  // Records hold raw target pointers that advance() dereferences. Marking them dead here makes
  // update() skip them once the object is removed.
  stage.addRemovalObserver([this](DisplayObject& o) { cancelFor(&o); });
}

Transitions::~Transitions() = default;

double Transitions::get(const DisplayObject& o, Prop p) {
  switch (p) {
    case Prop::X: return o.x;
    case Prop::Y: return o.y;
    case Prop::Alpha: return o.alpha;
    case Prop::XScale: return o.xScale;
    case Prop::YScale: return o.yScale;
    case Prop::Rotation: return o.rotation;
    case Prop::Width: return o.width();
    case Prop::Height: return o.height();
  }
  return 0;
}

void Transitions::set(DisplayObject& o, Prop p, double v) {
  switch (p) {
    case Prop::X: o.x = v; break;
    case Prop::Y: o.y = v; break;
    case Prop::Alpha: o.alpha = v; break;
    case Prop::XScale: o.xScale = v; break;
    case Prop::YScale: o.yScale = v; break;
    case Prop::Rotation: o.rotation = v; break;
    case Prop::Width: o.setWidth(v); break;
    case Prop::Height: o.setHeight(v); break;
  }
}

int Transitions::to(DisplayObject* target, TweenProps props) { return add(target, props, false); }

int Transitions::from(DisplayObject* target, TweenProps props) { return add(target, props, true); }

int Transitions::add(DisplayObject* target, TweenProps& props, bool reversed) {
  if (!target || !target->alive()) return 0;
  const int id = nextId_++;
  Tween& tw = tweens_[id];
  tw.target = target;
  tw.start = clock_.now();
  tw.delay = cleanMs(props.delay);
  tw.time = cleanMs(props.time);
  tw.easing = props.easing ? props.easing : easing::linear;
  tw.onComplete = std::move(props.onComplete);
  tw.owner = props.owner;
  const std::pair<Prop, const std::optional<double>&> given[] = {
      {Prop::X, props.x},           {Prop::Y, props.y},           {Prop::Alpha, props.alpha},
      {Prop::XScale, props.xScale}, {Prop::YScale, props.yScale}, {Prop::Rotation, props.rotation},
      {Prop::Width, props.width},   {Prop::Height, props.height}};
  // Both ends start as the given value. For to(), advance() replaces `from` when the delay is
  // over; for from(), the loop below replaces `to`.
  for (auto& [prop, value] : given)
    if (value) tw.channels.push_back({prop, *value, *value});
  if (reversed) {
    // The object shows the start values from now on, through the delay too.
    for (Channel& c : tw.channels) {
      // Must be read before the write below, or the value to run back to is lost.
      c.to = get(*target, c.prop);
      set(*target, c.prop, c.from);
    }
    // Stops advance() from taking the start values again after the delay.
    tw.begun = true;
  }
  return id;
}

Transitions::Tween* Transitions::find(int id) {
  auto it = tweens_.find(id);
  return it == tweens_.end() || it->second.dead ? nullptr : &it->second;
}

const Transitions::Tween* Transitions::find(int id) const {
  auto it = tweens_.find(id);
  return it == tweens_.end() || it->second.dead ? nullptr : &it->second;
}

bool Transitions::pause(int id) {
  Tween* tw = find(id);
  if (!tw || tw->paused) return false;
  tw->paused = true;
  tw->pausedAt = clock_.now();
  return true;
}

bool Transitions::resume(int id) {
  Tween* tw = find(id);
  if (!tw || !tw->paused) return false;
  tw->paused = false;
  // Shifting the start by the length of the pause keeps the elapsed time as it was. Started at
  // 1000, paused at 1200 and resumed at 1700, start becomes 1500, so 200 ms have still elapsed.
  tw->start += clock_.now() - tw->pausedAt;
  return true;
}

bool Transitions::cancel(int id) {
  Tween* tw = find(id);
  if (!tw) return false;
  tw->dead = true;
  return true;
}

void Transitions::cancelFor(const DisplayObject* target) {
  for (auto& [id, tw] : tweens_)
    if (tw.target == target) tw.dead = true;
}

void Transitions::cancelOwnedBy(const void* owner) {
  if (!owner) return;
  for (auto& [id, tw] : tweens_)
    if (tw.owner == owner) tw.dead = true;
}

void Transitions::pauseAll() {
  for (auto& [id, tw] : tweens_)
    if (!tw.dead) pause(id);
}

void Transitions::resumeAll() {
  for (auto& [id, tw] : tweens_)
    if (!tw.dead) resume(id);
}

bool Transitions::exists(int id) const { return find(id) != nullptr; }

int Transitions::count() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(), [](auto& e) { return !e.second.dead; }));
}

bool Transitions::advance(Tween& tw, double nowMs) {
  const double elapsed = nowMs - tw.start - tw.delay;
  if (elapsed < -kSlackMs) return false;  // still in its delay
  DisplayObject& o = *tw.target;
  // Start values are read in id order within a frame. If one transition ends at 500 ms and a
  // later-made one has a delay of 500, the first writes its end value before the second reads it
  // as its start.
  if (!tw.begun) {
    for (Channel& c : tw.channels) c.from = get(o, c.prop);
    tw.begun = true;
  }
  // Also catches a time of 0, which must not reach the division below.
  if (elapsed + kSlackMs >= tw.time) {
    // The end is the target itself, not the last eased step, so nothing drifts.
    for (const Channel& c : tw.channels) set(o, c.prop, c.to);
    return true;
  }
  // Elapsed can be a hair below 0 because of the slack, hence the clamp. With start 1000, delay
  // 200 and time 500, a frame at 1325 gives 125 / 500 = 0.25; a linear run from 10 to 50 then
  // writes 20.
  const double k = tw.easing(std::max(0.0, elapsed) / tw.time);
  for (const Channel& c : tw.channels) set(o, c.prop, c.from + (c.to - c.from) * k);
  return false;
}

void Transitions::update(double nowMs) {
  // Only transitions that existed when the update began advance; the map keeps its nodes
  // while callbacks add more, and those have larger ids.
  const int firstNew = nextId_;
  for (auto it = tweens_.begin(); it != tweens_.end() && it->first < firstNew; ++it) {
    Tween& tw = it->second;
    // Flags are tested as each record is reached, so a callback that cancels or pauses a
    // transition with a larger id stops it in this same frame.
    if (tw.dead || tw.paused || !advance(tw, nowMs)) continue;
    // Set before the callback, so exists() is already false inside onComplete and cancelling this
    // id there returns false.
    tw.dead = true;
    // The node is only erased below, so the function outlives its call.
    if (tw.onComplete) tw.onComplete(tw.target);
  }
  std::erase_if(tweens_, [](const auto& e) { return e.second.dead; });
}

}  // namespace engine
