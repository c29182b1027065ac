// The window's side of a windowed run: SDL's events become the app's input.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/Window.h"
#include "engine/render/Renderer.h"
#include "engine/widget/TextField.h"

using namespace engine;

namespace {

TEST(Window, KeyNames) {
  // Escape and the system back key share one name, so a listener that handles "back" serves both.
  EXPECT_EQ(keyNameFor(SDLK_ESCAPE), "back");
  EXPECT_EQ(keyNameFor(SDLK_AC_BACK), "back");
  EXPECT_EQ(keyNameFor(SDLK_SPACE), "space");
  EXPECT_EQ(keyNameFor(SDLK_a), "a");
  EXPECT_EQ(keyNameFor(SDLK_LEFT), "left");
}

TEST(Window, MouseKeysAndWindowEventsBecomeInput) {
  // The dummy video driver gives a real SDL window with no display.
  AppConfig config;
  config.headless = false;
  config.device.pixelWidth = 800, config.device.pixelHeight = 500;  // content 512 x 320, scale 1.5625
  auto app = std::make_unique<App>(std::move(config));
  std::vector<std::string> seen;
  app->input().addStageTouchListener([&](const TouchEvent& e) {
    // Window pixels divided by the scale give content points: 400 / 1.5625 = 256, 250 / 1.5625 =
    // 160 and 500 / 1.5625 = 320. Rounding keeps the text comparison free of float noise.
    seen.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(int(std::lround(e.x))) + "," +
                   std::to_string(int(std::lround(e.y))));
    return false;
  });
  app->input().addKeyListener([&](const KeyEvent& e) {
    seen.push_back("key " + e.keyName + (e.phase == KeyPhase::Down ? " down" : " up"));
    return false;
  });
  app->input().addAppEventListener([&](const AppEvent& e) { seen.push_back(e.type); });
  int frames = 0;
  app->addFrameListener([&] {
    if (++frames > 5) app->quit();  // never hang if the close is lost
  });

  // Everything is queued before run(), so a single frame has to deliver it all in order. The event
  // is passed by value, which lets the caller reuse e.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN, e.button.button = SDL_BUTTON_LEFT, e.button.x = 400, e.button.y = 250;
  push(e);
  // SDL_Event is a union, so it is cleared before changing kind; otherwise button fields would be
  // read as motion fields.
  e = {};
  e.type = SDL_MOUSEMOTION, e.motion.x = 500, e.motion.y = 250;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP, e.button.button = SDL_BUTTON_LEFT, e.button.x = 500, e.button.y = 250;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION, e.motion.x = 10, e.motion.y = 10;  // not pressed: no touch
  push(e);
  e = {};
  e.type = SDL_KEYDOWN, e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  // Only the type changes, so the release keeps the Escape key set above.
  e.type = SDL_KEYUP;
  push(e);
  e = {};
  e.type = SDL_WINDOWEVENT, e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(e);
  // Minimising and losing focus arrive as two events but must give one applicationSuspend;
  // restoring and regaining focus likewise give one applicationResume.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  push(e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);

  app->run();
  EXPECT_EQ(frames, 1) << "the close ends the run after the frame that delivers it";
  const std::vector<std::string> expected = {
      "applicationStart", "began 256,160", "moved 320,160", "ended 320,160", "key back down", "key back up",
      "applicationSuspend", "applicationResume", "applicationExit"};
  EXPECT_EQ(seen, expected);
}

// SDL's text input is on exactly while a field holds the keyboard; its text, held keys and
// the paste shortcut reach that field.
TEST(Window, TextInputFollowsTheKeyboard) {
  AppConfig config;
  config.headless = false;
  auto app = std::make_unique<App>(std::move(config));
  TextFieldOptions o;
  o.width = 200, o.height = 30;
  TextField* field = newTextField(app->stage(), o);
  setKeyboardFocus(field);
  // The line break checks that pasting into the field turns it into a space.
  ASSERT_EQ(SDL_SetClipboardText("x\ny"), 0) << SDL_GetError();

  auto push = [](SDL_Event e) { EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  std::vector<bool> active;
  int frames = 0;
  app->addFrameListener([&] {
    // Sampled at the start of each callback, so a focus change made in one frame shows in the next
    // sample.
    active.push_back(SDL_IsTextInputActive());
    switch (++frames) {
      case 1: {  // the window has turned text input on: type, hold backspace, paste
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The last three bytes are one UTF-8 character, so a single backspace must remove all of
        // them.
        SDL_strlcpy(e.text.text, "ab\xe7\x8c\xab", sizeof e.text.text);
        push(e);
        e = {};
        e.type = SDL_KEYDOWN, e.key.keysym.sym = SDLK_BACKSPACE;
        push(e);
        // A repeat stands for the key being held, and it must delete again: the first press
        // removes the multi-byte character, this one removes b.
        e.key.repeat = 1;
        push(e);
        e = {};
        e.type = SDL_KEYDOWN, e.key.keysym.sym = SDLK_v, e.key.keysym.mod = KMOD_LCTRL;
        push(e);
        break;
      }
      case 2:
        // What remains is a, and the pasted text follows it as "x y".
        EXPECT_EQ(field->text(), "ax y");
        setKeyboardFocus(nullptr);
        break;
      default:
        app->quit();
    }
  });
  app->run();
  // This must stop the test when there are fewer than three samples, because begin() + 3 below
  // would run past the end.
  ASSERT_GE(active.size(), 3u);
  // Focus is dropped during frame 2, after its sample was taken, so the third is the first to read
  // false.
  EXPECT_EQ(std::vector<bool>(active.begin(), active.begin() + 3), (std::vector<bool>{true, true, false}));
}

// The engine holds no name of its own: the window's title and the save folder are the game's.
TEST(Window, TitleAndSaveFolderAreTheGamesName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string kept = xdg ? xdg : "";
  // Set before the App is built, since the save folder is expected to be in its config straight
  // after construction.
  setenv("XDG_DATA_HOME", "/nonexistent-data", 1);
  AppConfig config;
  config.name = "Some Game";
  config.headless = false;
  App app(config);
  ASSERT_NE(app.renderer().sdlWindow(), nullptr) << app.windowError();
  EXPECT_STREQ(SDL_GetWindowTitle(app.renderer().sdlWindow()), "Some Game");
  EXPECT_EQ(app.config().saveDir, "/nonexistent-data/Some Game");
  // A variable that was not set is removed again rather than left empty, so later tests see the
  // environment as it was.
  if (xdg) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(App(AppConfig{}).config().saveDir, "") << "no name, no save folder";
}

}  // namespace
