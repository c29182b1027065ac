#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"

namespace engine {

// The view's background (hidden when asked, but always hit-testable) lies under the
// content and takes every touch inside the window that no child takes, holding it through
// focus. A watcher on the view follows every touch taken inside it, the background's and
// the children's alike, to its end.
ScrollView::ScrollView(const WidgetServices& services, ScrollViewOptions o)
    : input_(services.input),
      transitions_(services.transitions),
      stage_(services.stage),
      width_(o.width),
      height_(o.height),
      scrollWidth_(o.scrollWidth),
      scrollHeight_(o.scrollHeight),
      horizontalOff_(o.horizontalScrollDisabled),
      verticalOff_(o.verticalScrollDisabled),
      listener_(std::move(o.listener)) {
  x = o.left ? *o.left + width_ / 2 : o.x;
  y = o.top ? *o.top + height_ / 2 : o.y;
  clips = true;
  clipBox = {-width_ / 2, -height_ / 2, width_, height_};

  background_ = make<Rectangle>(width_, height_);
  background_->name = "scrollBackground";
  background_->fill = o.backgroundColor;
  background_->isVisible = !o.hideBackground;
  background_->isHitTestable = true;
  background_->addTouchListener([this](const TouchEvent& e) { return onBackgroundTouch(e); });

  content_ = make<Group>();
  content_->name = "scrollContent";
  moveContent({0, 0});

  watcher_ = input_.addTouchWatcher(*this, [this](const TouchEvent& e) { onWatchedTouch(e); });
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) {
    if (drag_ && drag_->child == &o) drag_->child = nullptr;
  });
}

ScrollView::~ScrollView() {
  input_.removeTouchWatcher(watcher_);
  stage_.removeRemovalObserver(removalObserver_);
}

Point ScrollView::contentPosition() const { return {content_->x - clipBox.x, content_->y - clipBox.y}; }

ScrollView::Limits ScrollView::limits() const {
  Box bounds = content_->ownBounds();
  double w = scrollWidth_ > 0 ? scrollWidth_ : (bounds.empty() ? 0 : bounds.xMax());
  double h = scrollHeight_ > 0 ? scrollHeight_ : (bounds.empty() ? 0 : bounds.yMax());
  return {std::min(0.0, width_ - w), std::min(0.0, height_ - h)};
}

void ScrollView::moveContent(Point offset) {
  Limits l = limits();
  content_->x = clipBox.x + std::clamp(offset.x, l.xMin, 0.0);
  content_->y = clipBox.y + std::clamp(offset.y, l.yMin, 0.0);
}

void ScrollView::stopTween() {
  if (tween_) transitions_.cancel(tween_);
  tween_ = 0;
}

void ScrollView::scrollToPosition(double px, double py, double timeMs, std::function<void()> onComplete) {
  stopTween();
  if (timeMs <= 0) {
    moveContent({px, py});
    if (onComplete) onComplete();
    return;
  }
  Limits l = limits();
  TweenProps props;
  props.x = clipBox.x + std::clamp(px, l.xMin, 0.0);
  props.y = clipBox.y + std::clamp(py, l.yMin, 0.0);
  props.time = timeMs;
  props.onComplete = [this, done = std::move(onComplete)](DisplayObject*) {
    tween_ = 0;
    if (done) done();
  };
  tween_ = transitions_.to(content_, std::move(props));
}

void ScrollView::setScrollWidth(double w) {
  scrollWidth_ = w;
  moveContent(contentPosition());
}

void ScrollView::setScrollHeight(double h) {
  scrollHeight_ = h;
  moveContent(contentPosition());
}

// ---------------------------------------------------------------- touches

bool ScrollView::onBackgroundTouch(const TouchEvent& e) {
  if (!effectivelyVisible()) return false;
  // The watcher follows it from here.
  if (e.phase == TouchPhase::Began) input_.setFocus(background_, e.touchId);
  // A view around this one took the touch: it is no longer ours.
  if (e.phase == TouchPhase::Cancelled && following(e)) {
    if (drag_->ours) forward(e);
    drag_.reset();
  }
  return true;
}

// One phase of a touch taken inside the view, after whoever took it. The listener hears
// the touches that are the view's own: those on its background, and the ones it took over.
void ScrollView::onWatchedTouch(const TouchEvent& e) {
  if (e.phase == TouchPhase::Began) {
    DisplayObject* child = e.target == background_ ? nullptr : e.target;
    drag_ = Drag{e.touchId, {e.x, e.y}, contentPosition(), child, child == nullptr, false};
    if (drag_->ours) forward(e);
    return;
  }
  if (!following(e)) return;
  if (e.phase == TouchPhase::Moved && !locked_) {
    if (!drag_->scrolling && pastThreshold(e)) {
      DisplayObject* holder = input_.focus(e.touchId);
      if (!mayTake(holder, e)) {
        drag_.reset();  // someone else's now
        return;
      }
      takeOver(e, holder);
    }
    if (drag_->scrolling)
      moveContent({drag_->startOffset.x + (horizontalOff_ ? 0 : e.x - drag_->start.x),
                   drag_->startOffset.y + (verticalOff_ ? 0 : e.y - drag_->start.y)});
  }
  const bool ours = drag_->ours;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) drag_.reset();
  if (ours) forward(e);
}

// The start point tells a touch from an older one of the same id that ended out of sight.
bool ScrollView::following(const TouchEvent& e) const {
  return drag_ && drag_->touchId == e.touchId && drag_->start == Point{e.xStart, e.yStart};
}

bool ScrollView::contains(const DisplayObject* o) const {
  for (; o; o = o->parent())
    if (o == this) return true;
  return false;
}

bool ScrollView::pastThreshold(const TouchEvent& e) const {
  return (!horizontalOff_ && std::abs(e.x - drag_->start.x) > kScrollThreshold) ||
         (!verticalOff_ && std::abs(e.y - drag_->start.y) > kScrollThreshold);
}

// A touch held by something outside the view, or scrolled by a view inside it, is not ours
// to take.
bool ScrollView::mayTake(const DisplayObject* holder, const TouchEvent& e) const {
  if (!holder || holder == background_) return true;
  if (!contains(holder)) return false;
  const auto* inner = dynamic_cast<const ScrollView*>(holder->parent());
  return !inner || inner->background_ != holder || !inner->scrolls(e);
}

bool ScrollView::scrolls(const TouchEvent& e) const { return following(e) && drag_->scrolling; }

// From here on the touch is the view's: whoever had it hears "cancelled".
void ScrollView::takeOver(const TouchEvent& e, DisplayObject* holder) {
  stopTween();
  DisplayObject* owner = holder && holder != background_ && contains(holder) ? holder : drag_->child;
  drag_->child = nullptr;
  drag_->ours = true;
  drag_->scrolling = true;
  input_.setFocus(background_, e.touchId);
  if (owner) {
    TouchEvent cancel = e;
    cancel.phase = TouchPhase::Cancelled;
    cancel.target = owner;
    owner->dispatchTouch(cancel);
  }
}

// The watcher moves the content for this phase once the holder has returned.
bool ScrollView::offerDrag(DisplayObject& holder, const TouchEvent& e) {
  if (locked_ || !alive() || e.phase != TouchPhase::Moved || !following(e)) return false;
  if (!drag_->scrolling && pastThreshold(e) && mayTake(&holder, e)) takeOver(e, &holder);
  return drag_->scrolling;
}

void ScrollView::forward(const TouchEvent& e) {
  if (!listener_) return;
  TouchEvent mine = e;
  mine.target = this;
  auto fn = listener_;  // a copy: the listener may drop the view's options
  fn(mine);
}

ScrollView* newScrollView(Group& parent, ScrollViewOptions options) {
  return parent.make<ScrollView>(*widgetServices(), std::move(options));
}

ScrollView* enclosingScrollView(const DisplayObject& object) {
  for (Group* p = object.parent(); p; p = p->parent())
    if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
  return nullptr;
}

bool offerDragToScrollView(DisplayObject& holder, const TouchEvent& e) {
  ScrollView* view = enclosingScrollView(holder);
  return view && view->offerDrag(holder, e);
}

}  // namespace engine
