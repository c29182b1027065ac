#pragma once
// createWidget: the image buttons of every menu, overlay and page, and the one app-wide
// dispatch that acts on their ids.
//
// Screens only place buttons with the right ids; what a button does lives in the app's table
// of player actions (app/routes.h, one row per id), which launch hands to setDispatch. A
// button runs the dispatch when it is released over itself (phase "ended"); pressing it,
// sliding off it or a cancelled touch does nothing. Ids that are not in the table (the "OK"
// of a message, say) do nothing, so a screen may give its own buttons ids of their own and
// handle them itself.
#include <functional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Ref.h"
#include "state/perLaunch.h"

namespace engine {
class Button;
class Group;
class Scene;
}  // namespace engine

namespace createWidget {

// The rounded text buttons of the account screens: (34, 121, 191), and the same at half
// alpha while pressed.
inline const engine::Color buttonColorDefault = engine::Color::rgb(34, 121, 191);
inline const engine::Color buttonColorOver{34 / 255.f, 121 / 255.f, 191 / 255.f, 0.5f};

// What newBtn makes: an image button of width x height showing `image`, and `pressedImage`
// while it is held, centred on (x, y), with `id` as its id and `name` kept on it. A label,
// when given, is white in both states, in newFontSemiBold at size 20.
struct BtnOptions {
  double width = 0, height = 0;
  std::string image, pressedImage, id;
  double x = 0, y = 0;
  std::string label, name;
};

// A button of `options` at the top of `parent`. The caller keeps the button to show, hide,
// enable or disable it (a disabled button takes no touches).
engine::Button* newBtn(engine::Group& parent, BtnOptions options);

// Acts on a button id as its release does. Unknown ids do nothing.
void dispatch(const std::string& id);

// The app's table of actions; until one is set, every id does nothing.
using Dispatch = void (*)(const std::string& id);
void setDispatch(Dispatch fn);

// The run on its way: who asked for it (the view of that scene, so a scene that has gone
// never matches a later one), the owner's timer and the splash drawn for it.
struct PendingRun {
  engine::Ref<engine::Group> owner;
  int timer = 0;
  engine::Ref<engine::Group> splash;
};

struct State {
  Dispatch dispatch = nullptr;
  PendingRun pendingRun;
};
inline PerLaunch<State> state;

// Begins a new run asked for by `owner` (the level selection, or the results overlay whose
// "Restart" or "Next" was pressed): draws the loading splash and, 500 ms later, runs `go`
// (which leaves for the game scene). The splash stays until the run's cat first lands, and
// while it is up a run is already on its way: further calls do nothing and give false, so
// one press makes one run, with one splash.
//
// The delay is the owner's own timer: an owner that hides before it fires (the back key,
// "Back" or "gameover_home" pressed meanwhile) calls the run off in its hide "will"
// (callOffRun), which also takes the splash away. So a hidden scene never starts a run
// later, and no splash is left over the screen the player went to.
bool startRun(engine::Scene& owner, std::function<void()> go);

// Calls off the run `owner` asked for, if it is still on its way: its timer is cancelled
// and its splash removed. Anything else (no run, or one another scene asked for, or one
// already under way) is left alone. Scenes that ask for runs call it as they hide.
void callOffRun(engine::Scene& owner);

// The delay between the splash and the scene change of startRun.
inline constexpr double runDelayMs = 500;

}  // namespace createWidget
