/*
 * Makes image buttons that report their id to one dispatch function, and delays a run's scene
 * change behind a splash. startRun records the pending run in the per-launch state; the timer
 * clears that record before leaving, and callOffRun uses it to undo a run that has not left yet.
 */
#include "kit/createWidget.h"

#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"
#include "engine/widget/Widgets.h"
#include "kit/splash.h"
#include "state/globals.h"

namespace createWidget {

engine::Button* newBtn(engine::Group& parent, BtnOptions options) {
  engine::ImageButtonOptions button;
  button.defaultFile = std::move(options.image);
  button.overFile = std::move(options.pressedImage);
  button.width = options.width;
  button.height = options.height;
  button.id = std::move(options.id);
  button.label = std::move(options.label);
  button.font = newFontSemiBold;
  button.fontSize = 20;
  button.labelColor = button.labelOverColor = {1, 1, 1, 1};
  // The id comes from the event, so the handler captures nothing of the options moved from above.
  button.onRelease = [](const engine::ButtonEvent& e) {
    dispatch(e.id);
    return true;
  };
  engine::Button* made = engine::newImageButton(parent, std::move(button));
  made->setPosition(options.x, options.y);
  made->name = std::move(options.name);
  return made;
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
  // Recorded last because it needs the timer's number and the splash just drawn.
  state.pendingRun = {&owner.view(), timer, splashGroup};
  return true;
}

void callOffRun(engine::Scene& owner) {
  PendingRun& run = state.pendingRun;
  if (!run.owner || run.owner.get() != &owner.view()) return;
  engine::app().timers().cancel(run.timer);
  // Only the splash of this run is removed; another one now in splashGroup stays.
  if (run.splash && splashGroup == run.splash) removeSplash();
  run = {};
}

}  // namespace createWidget
