#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Clock.h"

namespace engine {
namespace {

double distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

template <class V>
bool registered(const V& slots, int handle) {
  return std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s.handle == handle; });
}

template <class V>
void eraseHandle(V& slots, int handle) {
  std::erase_if(slots, [&](const auto& s) { return s.handle == handle; });
}

}  // namespace

Input::Input(const Clock& clock, Stage& stage, Group& systemLayer)
    : clock_(clock), stage_(stage), systemLayer_(systemLayer) {
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) { forgetObject(o); });
}

// ---------------------------------------------------------------- queue

void Input::queueTouch(TouchPhase phase, double x, double y, int touchId) {
  queue_.emplace_back(QueuedTouch{phase, x, y, touchId});
}

void Input::queueKey(const std::string& keyName, KeyPhase phase) {
  queue_.emplace_back(QueuedKey{KeyEvent{keyName, phase}});
}

void Input::queueAppEvent(const std::string& type) { queue_.emplace_back(QueuedAppEvent{AppEvent{type}}); }

void Input::queueText(std::string text) { queue_.emplace_back(QueuedText{std::move(text)}); }

void Input::dispatchQueued() {
  // Listeners may queue more; those belong to the next frame.
  auto batch = std::move(queue_);
  queue_.clear();
  for (const Queued& q : batch) {
    if (auto* t = std::get_if<QueuedTouch>(&q))
      dispatchTouch(*t);
    else if (auto* k = std::get_if<QueuedKey>(&q))
      dispatchKey(k->event);
    else if (auto* a = std::get_if<QueuedAppEvent>(&q))
      dispatchAppEvent(a->event);
    else if (keyboard_)
      keyboard_->keyboardText(std::get<QueuedText>(q).text);
  }
}

// ---------------------------------------------------------------- focus

void Input::setFocus(DisplayObject* object, int touchId) {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return;
  it->second.focus = object && object->alive() ? object : nullptr;
}

DisplayObject* Input::focus(int touchId) const {
  auto it = touches_.find(touchId);
  return it == touches_.end() ? nullptr : it->second.focus;
}

// ---------------------------------------------------------------- keyboard

void Input::setKeyboard(KeyboardReceiver* receiver) {
  if (receiver == keyboard_) return;
  // Free before the old holder hears of it: its handler may dismiss the keyboard, which must
  // not take it from the new one.
  if (KeyboardReceiver* old = std::exchange(keyboard_, nullptr)) old->keyboardLost();
  // The old holder may have handed it on meanwhile; this call is the later wish.
  if (keyboard_ && keyboard_ != receiver) return setKeyboard(receiver);
  keyboard_ = receiver;
}

void Input::forgetObject(DisplayObject& object) {
  if (keyboard_ && &keyboard_->keyboardOwner() == &object) keyboard_ = nullptr;
  for (auto& [id, touch] : touches_)
    if (touch.focus == &object) touch.focus = nullptr;
  // The touches it followed keep its handle; it no longer resolves.
  std::erase_if(watchers_, [&](const Watcher& w) { return w.root == &object; });
}

// ---------------------------------------------------------------- hit testing

std::vector<DisplayObject*> Input::hitList(double x, double y) const {
  // The frame loop keeps the system layer on top; it is hit first even before that, when
  // objects were made on the stage since the last frame.
  std::vector<DisplayObject*> out;
  Group& system = systemLayer_;
  collectHits(system, {x, y}, out);
  const auto& top = stage_.children();
  for (auto it = top.rbegin(); it != top.rend(); ++it)
    if (it->get() != &system) collectHits(**it, {x, y}, out);
  return out;
}

void Input::collectHits(DisplayObject& object, Point p, std::vector<DisplayObject*>& out) const {
  const bool seen = object.isVisible && object.alpha > 0;
  if (!object.alive() || (!seen && !object.isHitTestable)) return;
  if (object.kind() != Kind::Group) {
    if (object.hitTest(p)) out.push_back(&object);
    return;
  }
  auto& group = static_cast<Group&>(object);
  if (group.clips && !group.clipBox.contains(group.contentToLocal(p))) return;
  const size_t before = out.size();
  const auto& children = group.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) collectHits(**it, p, out);
  // A group is offered the touch after the children of it that were hit.
  if (out.size() > before) out.push_back(&group);
}

// ---------------------------------------------------------------- dispatch

void Input::dispatchTouch(const QueuedTouch& q) {
  const double now = clock_.now();
  if (q.phase == TouchPhase::Began)
    touches_.insert_or_assign(q.touchId, Touch{q.x, q.y, now, false, nullptr, {}});
  // A phase of a touch whose "began" we never saw (it began off the window) is delivered
  // like any other, but can never make a tap.
  Touch& touch = touches_.try_emplace(q.touchId, Touch{q.x, q.y, now, true, nullptr, {}}).first->second;
  if (distance(touch.xStart, touch.yStart, q.x, q.y) > kTapSlop) touch.strayed = true;

  TouchEvent e{q.phase, q.x, q.y, touch.xStart, touch.yStart, q.touchId, now, nullptr};
  DisplayObject* taker = touch.focus;
  if (taker) {
    e.target = taker;
    taker->dispatchTouch(e);
  } else {
    taker = offerToObjects(e);
    if (!taker)
      offerToStage(e);
    else if (q.phase == TouchPhase::Began)
      startWatches(q.touchId, *taker);
  }
  tellWatchers(q.touchId, e, taker);

  if (q.phase == TouchPhase::Ended || q.phase == TouchPhase::Cancelled) {
    // Listeners may have touched the map; look the touch up again.
    auto done = touches_.find(q.touchId);
    const bool tap = q.phase == TouchPhase::Ended && done != touches_.end() && !done->second.strayed &&
                     now - done->second.startTime <= kTapMaxMs;
    if (done != touches_.end()) touches_.erase(done);
    if (tap) dispatchTap(q.x, q.y, now);
  }
}

// The objects under the finger, top-most first, until one handles the phase; that one.
DisplayObject* Input::offerToObjects(TouchEvent& e) {
  for (DisplayObject* o : hitList(e.x, e.y)) {
    if (!o->alive()) continue;  // removed by an earlier listener of this phase
    e.target = o;
    if (o->dispatchTouch(e)) return o;
  }
  return nullptr;
}

void Input::offerToStage(TouchEvent& e) {
  e.target = &stage_;
  auto listeners = stageTouch_;
  for (auto& s : listeners)
    if (registered(stageTouch_, s.handle)) s.fn(e);
}

void Input::startWatches(int touchId, DisplayObject& taker) {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return;
  for (const Watcher& w : watchers_)
    for (const DisplayObject* o = &taker; o; o = o->parent())
      if (o == w.root) {
        it->second.watchers.push_back(w.handle);
        break;
      }
}

void Input::tellWatchers(int touchId, TouchEvent e, DisplayObject* taker) {
  auto it = touches_.find(touchId);
  if (it == touches_.end() || it->second.watchers.empty()) return;
  e.target = taker;
  const std::vector<int> handles = it->second.watchers;  // a watcher may end the touch's watches
  for (int handle : handles) {
    auto w = std::ranges::find(watchers_, handle, &Watcher::handle);
    if (w == watchers_.end()) continue;  // removed, or its subtree left the tree
    TouchWatcher fn = w->fn;              // a copy: the watcher may remove itself while it runs
    fn(e);
  }
}

void Input::dispatchTap(double x, double y, double time) {
  const bool follows = lastTap_.numTaps > 0 && time - lastTap_.time <= kMultiTapGapMs &&
                       distance(lastTap_.x, lastTap_.y, x, y) <= kMultiTapSlop;
  lastTap_ = {x, y, time, follows ? lastTap_.numTaps + 1 : 1};
  TapEvent e{lastTap_.numTaps, x, y, time, nullptr};
  for (DisplayObject* o : hitList(x, y)) {
    if (!o->alive() || !o->hasTapListeners()) continue;
    e.target = o;
    if (o->dispatchTap(e)) break;
  }
}

void Input::dispatchKey(const KeyEvent& e) {
  if (keyboard_) return keyboard_->keyboardKey(e);
  auto listeners = key_;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
    if (registered(key_, it->handle) && it->fn(e)) return;
}

void Input::dispatchAppEvent(const AppEvent& e) {
  auto listeners = appEvent_;
  for (auto& s : listeners)
    if (registered(appEvent_, s.handle)) s.fn(e);
}

// ---------------------------------------------------------------- listeners

int Input::addStageTouchListener(DisplayObject::TouchListener fn) {
  stageTouch_.push_back({nextHandle_, std::move(fn)});
  return nextHandle_++;
}
void Input::removeStageTouchListener(int handle) { eraseHandle(stageTouch_, handle); }

int Input::addKeyListener(KeyListener fn) {
  key_.push_back({nextHandle_, std::move(fn)});
  return nextHandle_++;
}
void Input::removeKeyListener(int handle) { eraseHandle(key_, handle); }

int Input::addTouchWatcher(DisplayObject& root, TouchWatcher fn) {
  watchers_.push_back({nextHandle_, &root, std::move(fn)});
  return nextHandle_++;
}
void Input::removeTouchWatcher(int handle) { eraseHandle(watchers_, handle); }

int Input::addAppEventListener(AppEventListener fn) {
  appEvent_.push_back({nextHandle_, std::move(fn)});
  return nextHandle_++;
}
void Input::removeAppEventListener(int handle) { eraseHandle(appEvent_, handle); }

}  // namespace engine
