#pragma once
// The window's side of a windowed run: SDL's events turned into the app's input, and the
// pacing of frames at 30 a second. The renderer opens the window (engine/render); this
// side reads it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Device.h"

namespace engine {

struct AppConfig;
class Input;
class Renderer;

class Window {
 public:
  virtual ~Window();
  // Turns pending window events into input: the left mouse button is the finger, Esc and
  // the Android back key are key "back", other keys their SDL name in lower case;
  // minimising or losing focus is "applicationSuspend", coming back "applicationResume"
  // (once per change). While a receiver holds the keyboard (Input::setKeyboard) SDL's text
  // input is on: its text goes to Input::queueText, keys repeat while held, and Ctrl+V,
  // Shift+Insert and the paste key queue the clipboard's text instead of a key. Closing the window queues "applicationExit" and asks the app to
  // quit, so the frame that follows, the last, delivers it like any event; once closed,
  // gives false.
  virtual bool pumpEvents() = 0;
  // Waits until the next frame is due. Frame k is due at start + k * kFrameMs, counted
  // exactly, so the window keeps 30 frames a second on average although one frame is not a
  // whole number of milliseconds; far behind (a debugger, a stall) it starts counting anew
  // instead of racing to catch up.
  virtual void pace() = 0;
};

// A window when the app is not headless, else nullptr. When the renderer opened no window
// the window gives false at once, so a windowed run ends instead of running unseen. Events
// go to `input` (touches mapped into `content`); closing the window calls `quit`.
std::unique_ptr<Window> makeWindow(const AppConfig& config, Renderer& renderer, Input& input, ContentSize content,
                                   std::function<void()> quit);

// The key name the game sees for an SDL key code: "back" for Esc and the Android back key,
// otherwise SDL's name in lower case ("space", "a", "left").
std::string keyNameFor(int sdlKeyCode);

}  // namespace engine
