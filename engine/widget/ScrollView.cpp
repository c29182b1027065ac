#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"

namespace engine {

// The view watches touches from two places. Its background (hidden when asked, but always
// hit-testable) lies under the content and takes every touch that no child takes, holding
// it through focus. A stage-wide listener sees the touches that a child took without
// focus. Children that hold a touch through focus hand it over with offerDrag.
ScrollView::ScrollView(App& app, ScrollViewOptions o)
    : app_(app),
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

  stageListener_ = app_.input().addStageTouchListener([this](const TouchEvent& e) {
    onStageTouch(e);
    return false;
  });
}

ScrollView::~ScrollView() { app_.input().removeStageTouchListener(stageListener_); }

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
  if (tween_) app_.transitions().cancel(tween_);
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
  tween_ = app_.transitions().to(content_, std::move(props));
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
  if (e.phase == TouchPhase::Began) app_.input().setFocus(background_, e.touchId);
  follow(e, nullptr);
  return true;
}

void ScrollView::onStageTouch(const TouchEvent& e) {
  if (!alive()) return;
  if (e.phase == TouchPhase::Began) {
    // The background may have started following this very touch already.
    if (drag_ && drag_->touchId == e.touchId && drag_->startTime == e.time) return;
    DisplayObject* child = nullptr;
    if (underFinger(e, &child))
      follow(e, child);
    else if (drag_ && drag_->touchId == e.touchId)
      drag_.reset();  // an old touch of that id ended out of our sight
    return;
  }
  if (drag_ && drag_->touchId == e.touchId) follow(e, drag_->child);
}

bool ScrollView::underFinger(const TouchEvent& e, DisplayObject** child) const {
  if (!effectivelyVisible()) return false;
  for (DisplayObject* o : app_.input().hitList(e.x, e.y)) {
    if (!o->hasTouchListeners()) continue;
    if (!contains(o)) return false;  // something above the view takes touches here
    *child = o == background_ ? nullptr : o;
    return true;
  }
  return false;
}

bool ScrollView::contains(const DisplayObject* o) const {
  for (; o; o = o->parent())
    if (o == this) return true;
  return false;
}

// One phase of a touch the view follows. The background and the stage listener may both
// report the same phase; following it twice changes nothing, and the listener hears it
// once. The listener hears the touches that are the view's own: those on its background,
// and the ones it took over.
void ScrollView::follow(const TouchEvent& e, DisplayObject* child) {
  if (e.phase == TouchPhase::Began) {
    drag_ = Drag{e.touchId, e.time, {e.x, e.y}, contentPosition(), child};
  } else {
    if (!drag_ || drag_->touchId != e.touchId) return;
    if (e.phase == TouchPhase::Moved && !locked_) {
      if (!drag_->scrolling && pastThreshold(e)) takeOver(e, app_.input().focus(e.touchId));
      if (drag_->scrolling)
        moveContent({drag_->startOffset.x + (horizontalOff_ ? 0 : e.x - drag_->start.x),
                     drag_->startOffset.y + (verticalOff_ ? 0 : e.y - drag_->start.y)});
    }
  }
  const bool ours = drag_->child == nullptr;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) drag_.reset();
  if (ours) forward(e);
}

bool ScrollView::pastThreshold(const TouchEvent& e) const {
  return (!horizontalOff_ && std::abs(e.x - drag_->start.x) > kScrollThreshold) ||
         (!verticalOff_ && std::abs(e.y - drag_->start.y) > kScrollThreshold);
}

// From here on the touch is the view's: whoever had it hears "cancelled".
void ScrollView::takeOver(const TouchEvent& e, DisplayObject* holder) {
  stopTween();
  drag_->scrolling = true;
  DisplayObject* owner = holder && holder != background_ && contains(holder) ? holder : drag_->child;
  drag_->child = nullptr;
  app_.input().setFocus(background_, e.touchId);
  if (owner && owner->alive()) {
    TouchEvent cancel = e;
    cancel.phase = TouchPhase::Cancelled;
    cancel.target = owner;
    owner->dispatchTouch(cancel);
  }
}

bool ScrollView::offerDrag(DisplayObject& holder, const TouchEvent& e) {
  if (locked_ || !alive() || e.phase != TouchPhase::Moved) return false;
  if (!drag_ || drag_->touchId != e.touchId)
    drag_ = Drag{e.touchId, e.time, {e.xStart, e.yStart}, contentPosition(), &holder};
  if (drag_->scrolling || !pastThreshold(e)) return drag_->scrolling;
  follow(e, &holder);
  return true;
}

void ScrollView::forward(const TouchEvent& e) {
  if (!listener_) return;
  const bool repeat = forwardedAny_ && lastForwarded_.phase == e.phase &&
                      lastForwarded_.touchId == e.touchId && lastForwarded_.time == e.time &&
                      lastForwarded_.x == e.x && lastForwarded_.y == e.y;
  if (repeat) return;
  lastForwarded_ = e;
  forwardedAny_ = true;
  TouchEvent mine = e;
  mine.target = this;
  auto fn = listener_;
  fn(mine);
}

ScrollView* newScrollView(Group& parent, ScrollViewOptions options) {
  return parent.make<ScrollView>(app(), std::move(options));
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
