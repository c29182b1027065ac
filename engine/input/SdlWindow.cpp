#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/AppConfig.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/input/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

Window::~Window() = default;

std::string keyNameFor(int sdlKeyCode) {
  if (sdlKeyCode == SDLK_ESCAPE || sdlKeyCode == SDLK_AC_BACK) return "back";
  std::string name = SDL_GetKeyName(SDL_Keycode(sdlKeyCode));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

namespace {

class SdlWindow final : public Window {
 public:
  SdlWindow(Input& input, ContentSize content, std::function<void()> quit, SDL_Window* window)
      : input_(input), content_(content), quit_(std::move(quit)), window_(window), start_(double(SDL_GetTicks64())) {
    // SDL starts with text input on; it follows the keyboard from here.
    SDL_StopTextInput();
  }

  bool pumpEvents() override {
    if (closed_) return false;
    followKeyboard();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return true;
  }

  void pace() override {
    ++paced_;
    const double due = start_ + paced_ * kFrameMs;
    const double now = double(SDL_GetTicks64());
    if (due > now)
      SDL_Delay(Uint32(std::lround(due - now)));
    else if (now - due > 250)
      start_ = now, paced_ = 0;
  }

 private:
  void handle(const SDL_Event& e) {
    Input& input = input_;
    switch (e.type) {
      case SDL_QUIT:
        return close();
      case SDL_WINDOWEVENT:
        return windowEvent(e.window);
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return;
        pressed_ = true;
        return touch(TouchPhase::Began, e.button.x, e.button.y);
      case SDL_MOUSEMOTION:
        if (pressed_) touch(TouchPhase::Moved, e.motion.x, e.motion.y);
        return;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !pressed_) return;
        pressed_ = false;
        return touch(TouchPhase::Ended, e.button.x, e.button.y);
      case SDL_KEYDOWN:
        if (input.keyboardShown() && isPaste(e.key.keysym)) return paste();
        // Held keys repeat only into a text field (a held backspace erases on).
        if (!e.key.repeat || input.keyboardShown()) input.queueKey(keyNameFor(e.key.keysym.sym), KeyPhase::Down);
        return;
      case SDL_TEXTINPUT:
        if (input.keyboardShown()) input.queueText(e.text.text);
        return;
      case SDL_KEYUP:
        input.queueKey(keyNameFor(e.key.keysym.sym), KeyPhase::Up);
        return;
      default:
        return;
    }
  }

  void windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        return close();
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        return suspend(true);
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        return suspend(false);
      default:
        return;
    }
  }

  // SDL's text input (and with it an input method's window) is on while a field is edited.
  void followKeyboard() {
    const bool wanted = input_.keyboardShown();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  static bool isPaste(const SDL_Keysym& k) {
    return k.sym == SDLK_PASTE || (k.sym == SDLK_v && (k.mod & KMOD_CTRL)) ||
           (k.sym == SDLK_INSERT && (k.mod & KMOD_SHIFT));
  }

  void paste() {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();  // "" (never null) when it cannot be read
    if (text && *text) input_.queueText(text);
    SDL_free(text);
  }

  // Minimising also takes the focus: the game hears of each change once.
  void suspend(bool away) {
    if (away == suspended_) return;
    suspended_ = away;
    if (away && pressed_) {  // the finger cannot be lifted in a window we left
      pressed_ = false;
      input_.queueTouch(TouchPhase::Cancelled, lastTouch_.x, lastTouch_.y);
    }
    input_.queueAppEvent(away ? "applicationSuspend" : "applicationResume");
  }

  // The exit event is delivered in a frame like every other event: quit() queues it and the
  // frame that follows (the app's last) dispatches it.
  void close() {
    if (closed_) return;
    closed_ = true;
    quit_();
  }

  void touch(TouchPhase phase, int windowX, int windowY) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    lastTouch_ = Letterbox::fit(w, h, content_).toContent({double(windowX), double(windowY)});
    input_.queueTouch(phase, lastTouch_.x, lastTouch_.y);
  }

  Input& input_;
  ContentSize content_;
  std::function<void()> quit_;
  SDL_Window* window_;
  bool pressed_ = false, suspended_ = false, closed_ = false, textInput_ = false;
  Point lastTouch_;
  double start_;  // when frame 0 was due, in SDL ticks
  long long paced_ = 0;
};

// When no window opened, a windowed run ends at once rather than running unseen.
class NoWindow final : public Window {
 public:
  bool pumpEvents() override { return false; }
  void pace() override {}
};

}  // namespace

std::unique_ptr<Window> makeWindow(const AppConfig& config, Renderer& renderer, Input& input, ContentSize content,
                                   std::function<void()> quit) {
  if (config.headless) return nullptr;
  SDL_Window* window = renderer.sdlWindow();
  if (!window) return std::make_unique<NoWindow>();
  return std::make_unique<SdlWindow>(input, content, std::move(quit), window);
}

}  // namespace engine
