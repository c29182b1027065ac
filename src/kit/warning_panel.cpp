#include "kit/warning_panel.h"

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "state/globals.h"

namespace warning_panel {
namespace {

// What "OK" does, by the next step it carries: asking again for the public profile is the
// action of the profile overlay's "FB_Login".
void takeNextStep(engine::Group& group, const std::string& next) {
  if (next == "enforceFbLogin") {
    group.isVisible = false;
    createWidget::dispatch("FB_Login");
  }
}

engine::Button* newOkButton(engine::Group& parent, engine::Group& owner, const std::string& next) {
  engine::RectButtonOptions o;
  o.width = okWidth;
  o.height = okHeight;
  o.fill = o.fillOver = {1, 1, 1, 0};
  o.stroke = {0, 0, 0, 1};
  o.strokeWidth = 1;
  o.id = "OK";
  o.label = "OK";
  o.font = newFontBold;
  o.fontSize = fontSize;
  o.labelColor = {1, 1, 1, 1};
  o.labelOverColor = {1, 1, 1, 0.5f};
  o.onRelease = [&owner, next](const engine::ButtonEvent&) {
    takeNextStep(owner, next);
    return true;
  };
  return engine::newRectButton(parent, std::move(o));
}

// Moves the text group so that the middle of its content lies at content y `middle`.
void centreTextGroupAt(double middle) {
  const engine::Box b = textGroup->ownBounds();
  textGroup->y = middle - (b.y + b.h / 2);
}

}  // namespace

engine::Group& newGroup() { return *engine::newGroup(engine::app().stage()); }

void createPanel(engine::Group& group, const std::string& text, const std::string& next) {
  group.isVisible = true;
  panelGroup = &group;
  panel = engine::newImage(group, "Images/panel.png", W_ / 2, H_ / 2, panelWidth, panelStartHeight);
  textGroup = engine::newGroup(group);

  engine::Text* label = engine::newText(*textGroup, text, W_ / 2, 0, newFontBold, fontSize, textWidth,
                                        engine::TextAlign::Center);
  label->anchorY = 0;

  nextScene = next;
  button1 = newOkButton(*textGroup, group, next);
  button1->setPosition(W_ / 2, label->height() + okGap + okHeight / 2);

  // The text group's bounds keep the button even once a timed panel hides it, so the panel
  // stays the text plus 80 points high either way.
  panel->setHeight(textGroup->height() + margin);
  centreTextGroupAt(H_ / 2);
}

int timer_panel(double ms, engine::Group& group) {
  // The fields name the latest panel, which may be in another group.
  if (panelGroup == &group) {
    textGroup->y = H_ / 2 - 20 - textGroup->ownBounds().y;
    button1->isVisible = false;
  }
  engine::TweenProps fade;
  fade.alpha = 0;
  fade.delay = fadeDelayMs;
  fade.time = ms;
  // Removing the group empties the fields when they name its panel.
  fade.onComplete = [](engine::DisplayObject* g) { g->removeSelf(); };
  return engine::app().transitions().to(&group, std::move(fade));
}

}  // namespace warning_panel
