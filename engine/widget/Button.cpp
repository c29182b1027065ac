/*
 * Push buttons built from an image pair or a rectangle, with an optional label and an invisible
 * hit area on top. Touches reach onTouch() through the hit area's listener; it tracks one touch by
 * id, switches the look through showPressed() and reports to the handlers through emit(). The two
 * factory functions set the look first, then the label, then the hit area, since the label is
 * created from the stored font and colours, and the touch code dereferences the hit area.
 */
#include <functional>

#include "engine/input/Input.h"
#include "engine/widget/Widgets.h"

namespace engine {

Button::Button(Input& input, const std::string& buttonId, ButtonHandler onEvent, ButtonHandler onRelease)
    : input_(input), onEvent_(std::move(onEvent)), onRelease_(std::move(onRelease)) {
  id = buttonId;
}

Button::~Button() = default;

void Button::setImageLook(Image* normal, Image* over) {
  normalImage_ = normal;
  overImage_ = over;
  if (overImage_) overImage_->isVisible = false;
}

void Button::setRectLook(Rectangle* rect, Color fill, Color fillOver) {
  rect_ = rect;
  fill_ = fill;
  fillOver_ = fillOver;
  rect_->fill = fill;
}

// Only stores the values. A label that already exists keeps its font and size, and takes the new
// colours at the next showPressed().
void Button::setLabelLook(const std::string& font, double size, Color color, Color overColor) {
  font_ = font.empty() ? kSystemFont : font;
  fontSize_ = size;
  labelColor_ = color;
  labelOverColor_ = overColor;
}

void Button::setHitArea(double w, double h) {
  hitArea_ = make<Rectangle>(w, h);
  hitArea_->name = "hitArea";
  // Not drawn, yet still found by hit tests, so the touch region does not depend on which image is
  // showing.
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  hitArea_->addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

void Button::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Disabling in mid-press drops the touch without any event: later phases no longer count as
  // ours, so the handlers hear neither Ended nor Cancelled. letGo() leaves touchId_ alone, which
  // the focus release needs.
  if (!enabled_ && pressed_) {
    letGo();
    input_.setFocus(nullptr, touchId_);
  }
}

void Button::setLabel(const std::string& text) {
  if (!label_) {
    label_ = make<Text>(text, font_, fontSize_, 0, TextAlign::Center);
    // The label may be created while the button is held, so its colour follows the current look.
    label_->color = lookPressed_ ? labelOverColor_ : labelColor_;
    if (hitArea_) hitArea_->toFront();  // the hit area stays on top
    return;
  }
  label_->setText(text);
}

std::string Button::label() const { return label_ ? label_->text() : std::string(); }

// Sends Ended at the button's centre, so both handlers run, with no Began before it and no change
// of look. Visibility is not checked.
bool Button::simulateRelease() {
  if (!enabled_ || !alive()) return false;
  Point centre = localToContent({0, 0});
  emit(TouchPhase::Ended, centre.x, centre.y);
  return true;
}

bool Button::onTouch(const TouchEvent& e) {
  // Phases of another finger, or of a press already let go, fail this test and are left to others.
  const bool mine = pressed_ && e.touchId == touchId_;
  switch (e.phase) {
    case TouchPhase::Began:
      // Input skips hidden groups already; the check keeps a button hidden by its owner's
      // own flag (or removed in this frame) from taking the touch.
      if (!enabled_ || !effectivelyVisible()) return false;
      pressed_ = true;
      touchId_ = e.touchId;
      input_.setFocus(hitArea_, e.touchId);
      showPressed(true);
      emit(TouchPhase::Began, e.x, e.y);
      return true;
    case TouchPhase::Moved:
      if (!mine) return false;
      // When the drag passes the scroll threshold, the view takes the focus and sends Cancelled to
      // the hit area before this call returns. That nested onTouch() has already released the
      // button and told the handler, so a Moved must not follow.
      if (offerDragToScrollView(*hitArea_, e)) return true;  // we got "cancelled" meanwhile
      // Sliding off shows the normal look but keeps the press; sliding back on shows it pressed
      // again.
      showPressed(hitArea_->hitTest({e.x, e.y}));
      emit(TouchPhase::Moved, e.x, e.y);
      return true;
    case TouchPhase::Ended:
      if (!mine) return false;
      // Released before the handlers run, so a handler that disables the button finds no press
      // left to drop.
      letGo();
      // Lifting the finger outside the hit area is reported as Cancelled, which keeps onRelease_
      // from running.
      emit(hitArea_->hitTest({e.x, e.y}) ? TouchPhase::Ended : TouchPhase::Cancelled, e.x, e.y);
      return true;
    case TouchPhase::Cancelled:
      if (!mine) return false;
      letGo();
      emit(TouchPhase::Cancelled, e.x, e.y);
      return true;
  }
  return false;
}

void Button::letGo() {
  pressed_ = false;
  showPressed(false);
}

void Button::showPressed(bool pressed) {
  lookPressed_ = pressed;
  // Without an over image the normal one stays visible while pressed.
  if (overImage_) {
    overImage_->isVisible = pressed;
    if (normalImage_) normalImage_->isVisible = !pressed;
  }
  if (rect_) rect_->fill = pressed ? fillOver_ : fill_;
  if (label_) label_->color = pressed ? labelOverColor_ : labelColor_;
}

void Button::emit(TouchPhase phase, double x, double y) {
  ButtonEvent event{phase, this, id, x, y};
  // Copies: a handler may replace or drop the button's handlers while it runs.
  if (ButtonHandler fn = onEvent_) fn(event);
  // onRelease_ is read only after onEvent_ has returned, so a replacement made there already
  // applies to this release.
  if (phase == TouchPhase::Ended)
    if (ButtonHandler fn = onRelease_) fn(event);
}

Button* newImageButton(Group& parent, ImageButtonOptions o) {
  // Widget services must be set before this call, as the optional is dereferenced unchecked.
  auto* b = parent.make<Button>(widgetServices()->input, o.id, std::move(o.onEvent), std::move(o.onRelease));
  Image* normal = b->make<Image>(o.defaultFile, o.width, o.height);
  Image* over = o.overFile.empty() ? nullptr : b->make<Image>(o.overFile, o.width, o.height);
  b->setImageLook(normal, over);
  b->setLabelLook(o.font, o.fontSize, o.labelColor, o.labelOverColor);
  if (!o.label.empty()) b->setLabel(o.label);
  // Made last so that it lies above the images and the label; setLabel() restores that order for a
  // label added later.
  b->setHitArea(o.width, o.height);
  return b;
}

Button* newRectButton(Group& parent, RectButtonOptions o) {
  auto* b = parent.make<Button>(widgetServices()->input, o.id, std::move(o.onEvent), std::move(o.onRelease));
  auto* rect = b->make<Rectangle>(o.width, o.height, o.cornerRadius);
  rect->stroke = o.stroke;
  rect->strokeWidth = o.strokeWidth;
  b->setRectLook(rect, o.fill, o.fillOver);
  b->setLabelLook(o.font, o.fontSize, o.labelColor, o.labelOverColor);
  if (!o.label.empty()) b->setLabel(o.label);
  b->setHitArea(o.width, o.height);
  return b;
}

// Walks the stage depth first, each parent before its children, and gives non-owning pointers.
// Hidden and disabled buttons are included; without widget services the list is empty.
std::vector<Button*> liveButtons() {
  std::vector<Button*> out;
  const std::optional<WidgetServices> services = widgetServices();
  if (!services) return out;
  std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
    if (auto* b = dynamic_cast<Button*>(&o)) out.push_back(b);
    if (o.kind() == Kind::Group)
      for (auto& c : static_cast<Group&>(o).children()) walk(*c);
  };
  walk(services->stage);
  return out;
}

}  // namespace engine
