#pragma once
// main: the game's start-up, run once when the app opens (game::boot calls launch).
//
// It takes the display configuration the engine chose for the device (W_, H_, sysEnv),
// draws the loading splash before anything else, loads the modules in a fixed order (the
// saved tables and the per-cat records exist before any scene is built), sets the shared
// globals, and leaves the rest to two timers: at 1,000 ms the deferred start-up (the twenty
// shared cat sprites, the item spots, the mood counters, the session check), at 4,500 ms
// the step to "home". It also owns the two app-wide listeners, the back key and the
// application events. Nothing of it is saved; a launch sets every value afresh.
//
// The namespace is main_: `main` itself is the program's entry point.
#include <array>
#include <string_view>

#include "state/perLaunch.h"

namespace engine {
class App;
struct AppEvent;
struct KeyEvent;
}  // namespace engine

namespace main_ {

inline constexpr double deferredStartMs = 1000;
inline constexpr double homeStepMs = 4500;

// The backend addresses: the base address (setting "backend.baseUrl", ending in "/"), then
// version1, then the path.
inline constexpr std::string_view fbLoginPath = "/users/social/facebook/sdk/login";
inline constexpr std::string_view logOutPath = "/users/logout";
inline constexpr std::string_view codesPath = "/data/data_tbl?props=code";
inline constexpr std::string_view registerPath = "/users/register";
inline constexpr std::string_view loginPath = "/users/login";
inline constexpr std::string_view sessionPath = "/users/isvalidusertoken/";  // then the user token

// The launch, in its fixed order. Runs once per App.
void launch(engine::App& app);

// --- the deferred start-up

// Where the item spots are drawn: x from xFrom to W_ - xToLess, y from H_ * yFromShare
// (rounded or cut to a whole number) to H_ - yToLess; every bound made whole, each spot a
// whole number drawn uniformly between its bounds.
struct ItemSpotRow {
  double* x;
  double* y;
  double xFrom, xToLess;
  double yFromShare;
  bool yFromRounded;
  double yToLess;
};
extern const std::array<ItemSpotRow, 5> itemSpots;

void deferredStart();

// --- the back key

struct State {
  // Counts the events of one press of the key (a press gives a down and an up event), so
  // that each press acts once.
  int pressCount = 0;
  // The exit alert while it is open, 0 otherwise.
  int exitAlert = 0;
};
inline PerLaunch<State> state;
inline int& pressCount = state.pressCount;

// The platforms whose back key the game acts on.
inline constexpr std::array<std::string_view, 3> backKeyPlatforms = {"Android", "WinPhone", "Mac OS X"};

// One row of the back key: when the overlay shown (or, for the scene rows, the current
// scene) is one of the row's screens and, for the pop-up rows, isPopUp is set, the back key
// does what that screen's `button` does, through the one dispatch (app/routes.h). Only where
// no button does the same, the row has an action of its own instead. Rows are tried in
// order; the first that matches acts.
struct BackRow {
  enum class On { overlay, scene, anything } on;
  struct Screen {
    std::string_view name;
    std::string_view button;
  };
  std::array<Screen, 3> screens;  // unused slots are empty
  bool popUp;
  void (*action)() = nullptr;
};
extern const std::array<BackRow, 11> backRows;

// The key listener: true when the event was the back key and was acted on.
bool onKeyEvent(const engine::KeyEvent& event);

// The exit alert of the back key on home.
inline constexpr const char* exitTitle = "Warning";
inline constexpr const char* exitText = "Are you sure want to exit?";

// --- application events: "applicationResume" with the profile overlay open repeats the
// session check; everything else does nothing.
void onSystemEvent(const engine::AppEvent& event);

}  // namespace main_

// The session check: signs the player out (loginSuccess false) and, when a user token is
// saved, points sessionURL at its validation and hands the request "Session" to the backend
// client, then stops the spinner so the check never shows it. Without a token nothing is
// sent. Run by the deferred start-up and on resuming with the profile overlay open.
void sessionLogin();
