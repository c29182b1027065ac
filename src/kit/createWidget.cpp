#include "kit/createWidget.h"

#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"
#include "engine/widget/Widgets.h"
#include "kit/splash.h"
#include "state/globals.h"

namespace createWidget {

engine::Button* newBtn(engine::Group& parent, double width, double height, const std::string& image,
                       const std::string& pressedImage, const std::string& id, double x, double y,
                       const std::string& label, const std::string& name) {
  engine::ImageButtonOptions options;
  options.defaultFile = image;
  options.overFile = pressedImage;
  options.width = width;
  options.height = height;
  options.id = id;
  options.label = label;
  options.font = newFontSemiBold;
  options.fontSize = 20;
  options.labelColor = options.labelOverColor = {1, 1, 1, 1};
  options.onRelease = [](const engine::ButtonEvent& e) {
    dispatch(e.id);
    return true;
  };
  engine::Button* button = engine::newImageButton(parent, std::move(options));
  button->setPosition(x, y);
  button->name = name;
  return button;
}

void setDispatch(Dispatch fn) { state.dispatch = fn; }

void dispatch(const std::string& id) {
  if (state.dispatch) state.dispatch(id);
}

bool startRun(engine::Scene& owner, std::function<void()> leave) {
  if (splashGroup) return false;
  splashScreen();
  // The owner's timer ends with the owner; the callback forgets the run before it leaves,
  // so the owner hiding on the way to the game (the results overlay) calls nothing off.
  const int timer = owner.timer(runDelayMs, [leave = std::move(leave)](const engine::TimerEvent&) {
    state.pendingRun = {};
    leave();
  });
  state.pendingRun = {&owner.view(), timer, splashGroup};
  return true;
}

void callOffRun(engine::Scene& owner) {
  PendingRun& run = state.pendingRun;
  if (!run.owner || run.owner.get() != &owner.view()) return;
  engine::app().timers().cancel(run.timer);
  if (run.splash && splashGroup == run.splash) removeSplash();
  run = {};
}

}  // namespace createWidget
