/*
 * Keeps the display tree consistent while listeners and observers change it in the middle of a
 * walk. Removal runs in a fixed order: observers are told, the subtree is marked dead and its Refs
 * emptied, then the object leaves its group and waits in the stage's graveyard for collect().
 * Listener and observer lists follow one scheme: a removal during a dispatch only marks the entry,
 * and the outermost dispatch erases it at its end. Moves between groups pass ownership through
 * release() and adopt() and count as no removal, so Refs and observers are left alone.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace engine {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Rect: return "rect";
    case Kind::RoundedRect: return "roundedRect";
    case Kind::Circle: return "circle";
    case Kind::Text: return "text";
    case Kind::Sprite: return "sprite";
    case Kind::Line: return "line";
  }
  // Reached only by a value outside the enum; with no default case, compilers can warn when a new
  // kind lacks a name.
  return "?";
}

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

const char* phaseName(SpritePhase phase) {
  switch (phase) {
    case SpritePhase::Began: return "began";
    case SpritePhase::Loop: return "loop";
    case SpritePhase::Ended: return "ended";
  }
  return "?";
}

const char* phaseName(CollisionPhase phase) { return phase == CollisionPhase::Began ? "began" : "ended"; }

DisplayObject::~DisplayObject() { emptyRefs(); }

// Each detach() unlinks the head of the list and moves refs_ on to the next link, which is what
// ends the loop.
void DisplayObject::emptyRefs() {
  while (refs_) refs_->detach();
}

namespace detail {

void RefLink::attach(DisplayObject* object) {
  if (object == object_) return;
  detach();
  // A removed object has already emptied its Refs, so it accepts no new ones; the link stays
  // empty.
  if (!object || !object->alive()) return;
  object_ = object;
  next_ = object->refs_;
  if (next_) next_->prev_ = this;
  object->refs_ = this;
}

void RefLink::detach() {
  if (!object_) return;
  // A link without a predecessor is the head, so the object's own pointer has to move on instead.
  if (prev_) prev_->next_ = next_;
  else object_->refs_ = next_;
  if (next_) next_->prev_ = prev_;
  object_ = nullptr;
  prev_ = next_ = nullptr;
}

}  // namespace detail

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // An object without a parent is its own root, and counts only if it is itself a stage. A root of
  // another type, such as a loose group, gives nullptr through the cast below.
  if (o == this && !dynamic_cast<const Stage*>(this)) return nullptr;
  return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

// Reaches every descendant, so that a Ref to a deep child empties along with the group that was
// removed. The children stay attached and are freed with their group.
void DisplayObject::markRemoved() {
  alive_ = false;
  emptyRefs();
  if (kind_ == Kind::Group) {
    for (auto& c : static_cast<Group*>(this)->children_) c->markRemoved();
  }
}

void DisplayObject::removeSelf() {
  if (!alive_ || !parent_) return;
  // Looked up first, because release() clears the parent link that the search follows.
  Stage* st = stage();
  // Observers see the object while it still hangs in the tree, children first.
  if (st) {
    std::function<void(DisplayObject&)> visit = [&](DisplayObject& o) {
      if (o.kind_ == Kind::Group)
        for (auto& c : static_cast<Group&>(o).children_) visit(*c);
      st->notifyRemoved(o);
    };
    visit(*this);
  }
  markRemoved();
  auto owned = parent_->release(this);
  if (st)
    st->retire(std::move(owned));
  // Without a stage the object is freed here; nothing can still be iterating it.
}

void DisplayObject::toFront() {
  if (parent_) parent_->insert(this);
}

void DisplayObject::toBack() {
  if (parent_) parent_->insert(0, this);
}

Box DisplayObject::localBox() const {
  double w = width(), h = height();
  // With a width of 100 and anchorX 0.5 the box runs from -50 to 50, which puts the anchor at the
  // local origin.
  return {-anchorX * w, -anchorY * h, w, h};
}

Affine DisplayObject::localTransform() const { return Affine::make(x, y, rotation, xScale, yScale); }

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // Each parent is multiplied on the left, so a point passes through the innermost transform
  // first. The root's own transform is included.
  for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Box DisplayObject::contentBounds() const { return contentTransform().map(ownBounds()); }

bool DisplayObject::effectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->isVisible || o->alpha <= 0) return false;
  return alive_;
}

double DisplayObject::effectiveAlpha() const {
  double a = 1;
  // Clamped per level, before multiplying: 1.5 over 0.5 gives 0.5, not 0.75, and two negative
  // values cannot make a positive one.
  for (const DisplayObject* o = this; o; o = o->parent_) a *= std::clamp(o->alpha, 0.0, 1.0);
  return a;
}

bool DisplayObject::hitTest(Point content) const {
  // The point is brought into local space instead of the box into content space, so the test stays
  // exact for a rotated object.
  Point local = contentToLocal(content);
  return localBox().contains(local);
}

template <class Fn>
int DisplayObject::addSlot(Slots<Fn>& slots, Fn fn) {
  slots.push_back(std::make_unique<Slot<Fn>>(Slot<Fn>{nextHandle_, std::move(fn)}));
  return nextHandle_++;
}

template <class Fn>
void DisplayObject::removeSlot(Slots<Fn>& slots, int handle) {
  auto matches = [handle](const auto& s) { return s->handle == handle; };
  if (dispatching_ == 0) {
    std::erase_if(slots, matches);
    return;
  }
  // The slot stays where it is until the dispatch ends (its listener may be the one
  // running) and is skipped.
  for (auto& s : slots)
    if (matches(s)) s->removed = true;
}

// Call this only when no dispatch is running: erasing would shift the indexes run() is using and
// destroy a function that may be executing. It sweeps all four lists because dispatching_ is
// shared between them.
void DisplayObject::dropRemovedSlots() {
  auto drop = [](auto& slots) { std::erase_if(slots, [](const auto& s) { return s->removed; }); };
  drop(touch_), drop(tap_), drop(sprite_), drop(collision_);
}

// Calls the listeners there were when the dispatch began, skipping those removed since,
// up to the first that handles the event (listeners returning bool).
template <class Fn, class E>
bool DisplayObject::run(Slots<Fn>& slots, const E& e) {
  // The destructor lowers the count on every way out, including the early return of a listener
  // that handled the event. In nested dispatches only the outermost one reaches 0 and erases.
  struct Depth {
    DisplayObject& o;
    explicit Depth(DisplayObject& object) : o(object) { ++o.dispatching_; }
    ~Depth() {
      if (--o.dispatching_ == 0) o.dropRemovedSlots();
    }
  } depth(*this);
  // With three listeners, one added by the first lands at index 3 and is not called this time.
  // Nothing is erased while the count is above 0, so the indexes below stay valid.
  const size_t count = slots.size();
  for (size_t i = 0; i < count; ++i) {
    Slot<Fn>& s = *slots[i];  // index again each time: the vector may have grown
    if (s.removed) continue;
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, const E&>, bool>) {
      if (s.fn(e)) return true;
    } else {
      s.fn(e);
    }
  }
  return false;
}

int DisplayObject::addTouchListener(TouchListener fn) { return addSlot(touch_, std::move(fn)); }
int DisplayObject::addTapListener(TapListener fn) { return addSlot(tap_, std::move(fn)); }
int DisplayObject::addSpriteListener(SpriteListener fn) { return addSlot(sprite_, std::move(fn)); }
int DisplayObject::addCollisionListener(CollisionListener fn) { return addSlot(collision_, std::move(fn)); }

void DisplayObject::removeTouchListener(int handle) { removeSlot(touch_, handle); }
void DisplayObject::removeTapListener(int handle) { removeSlot(tap_, handle); }
void DisplayObject::removeSpriteListener(int handle) { removeSlot(sprite_, handle); }
void DisplayObject::removeCollisionListener(int handle) { removeSlot(collision_, handle); }
void DisplayObject::removeAllListeners() {
  auto mark = [](auto& slots) {
    for (auto& s : slots) s->removed = true;
  };
  mark(touch_), mark(tap_), mark(sprite_), mark(collision_);
  if (dispatching_ == 0) dropRemovedSlots();
}

namespace {
template <class V>
bool anyLive(const V& slots) {
  // Slots marked during a dispatch are still in the list, so a check for an empty vector would
  // count them.
  return std::any_of(slots.begin(), slots.end(), [](const auto& s) { return !s->removed; });
}
}  // namespace

bool DisplayObject::hasTouchListeners() const { return anyLive(touch_); }
bool DisplayObject::hasTapListeners() const { return anyLive(tap_); }

bool DisplayObject::dispatchTouch(const TouchEvent& e) { return run(touch_, e); }
bool DisplayObject::dispatchTap(const TapEvent& e) { return run(tap_, e); }
void DisplayObject::dispatchSprite(const SpriteEvent& e) { run(sprite_, e); }
void DisplayObject::dispatchCollision(const CollisionEvent& e) { run(collision_, e); }

// ---------------------------------------------------------------- Group

Group::~Group() = default;

DisplayObject* Group::adopt(std::unique_ptr<DisplayObject> child, int index) {
  assert(child && !child->parent_);
  child->parent_ = this;
  // An index out of range is not an error: in a group of two, 99 appends and -1 puts the child
  // first.
  index = std::clamp(index, 0, numChildren());
  DisplayObject* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  return raw;
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  // adopt() asserts that a child has no parent, so the link has to be cleared before the object
  // can go elsewhere.
  owned->parent_ = nullptr;
  return owned;
}

void Group::insert(DisplayObject* child) { insert(numChildren(), child); }

void Group::insert(int index, DisplayObject* child) {
  // A removed group is freed at the end of the frame: nothing may move into it.
  if (!child || child == this || !child->alive_ || !alive_) return;
  for (const Group* p = this; p; p = p->parent_)
    if (p == child) return;  // a group cannot go inside itself
  Group* from = child->parent_;
  if (!from) return;  // objects always hang somewhere; a loose one is not ours to take
  // Read before release(), after which the old position is gone.
  int old = from->indexOf(child);
  auto owned = from->release(child);
  // Re-inserting into the same group: the index counts the group without the child.
  if (from == this && old < index) index = std::max(0, index - 1);
  if (from == this && index >= numChildren()) index = numChildren();
  adopt(std::move(owned), index);
}

DisplayObject* Group::child(int index) const {
  return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

int Group::indexOf(const DisplayObject* c) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == c) return i;
  return -1;
}

Box Group::ownBounds() const {
  Box out;
  // Recurses through the whole subtree on each call with nothing cached, and a group's width() and
  // height() each go through here.
  for (auto& c : children_) out.include(c->localTransform().map(c->ownBounds()));
  return out;
}

// ---------------------------------------------------------------- Stage

Stage::~Stage() {
  // Objects may drop their removal observers as they are freed: free them while the list
  // is still here.
  graveyard_.clear();
  // Members are destroyed before the base class, so children left to ~Group would be freed after
  // observers_ is gone.
  freeChildren();
}

int Stage::addRemovalObserver(RemovalObserver fn) {
  observers_.push_back(std::make_unique<Observer>(Observer{nextObserver_, std::move(fn)}));
  return nextObserver_++;
}

void Stage::removeRemovalObserver(int handle) {
  for (auto& o : observers_)
    if (o->handle == handle) o->removed = true;
  // During a notification the erasing is left to notifyRemoved(), whose loop relies on the
  // positions.
  if (notifying_ == 0) std::erase_if(observers_, [](const auto& o) { return o->removed; });
}

void Stage::notifyRemoved(DisplayObject& object) {
  // A count, not a flag, because an observer may remove another object and so start a notification
  // inside this one.
  ++notifying_;
  const size_t count = observers_.size();
  for (size_t i = 0; i < count; ++i) {
    Observer& o = *observers_[i];  // index again each time: the vector may have grown
    if (!o.removed) o.fn(object);
  }
  if (--notifying_ == 0) std::erase_if(observers_, [](const auto& o) { return o->removed; });
}

void Stage::retire(std::unique_ptr<DisplayObject> object) {
  if (object) graveyard_.push_back(std::move(object));
}

void Stage::collect() {
  // Freeing a group frees its children; nothing in the graveyard is in the tree.
  auto dead = std::move(graveyard_);
  // The objects die in the local list, so anything a destructor retires meanwhile goes into the
  // member list and waits for the next collect().
  graveyard_.clear();
  dead.clear();
}

}  // namespace engine
