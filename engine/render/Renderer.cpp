#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Painter.h"

namespace engine {

Renderer::~Renderer() = default;
Window::~Window() = default;

// ---------------------------------------------------------------- small rules

Letterbox Letterbox::fit(double pixelWidth, double pixelHeight, ContentSize content) {
  if (content.width <= 0 || content.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return {};
  const double scale = std::min(pixelWidth / content.width, pixelHeight / content.height);
  return {scale, (pixelWidth - content.width * scale) / 2, (pixelHeight - content.height * scale) / 2};
}

std::string imageVariant(const std::string& path, double contentScale,
                         const std::function<bool(const std::string&)>& exists) {
  const std::string_view densest = imageSuffixFor(contentScale);
  const size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  // From the densest variant the scale allows down to the plain file.
  bool allowed = false;
  for (const char* suffix : {"@4x", "@2x"}) {
    allowed = allowed || densest == suffix;
    if (!allowed) continue;
    std::string candidate = path.substr(0, dot) + suffix + path.substr(dot);
    if (exists(candidate)) return candidate;
  }
  return path;
}

std::string keyNameFor(int sdlKeyCode) {
  if (sdlKeyCode == SDLK_ESCAPE || sdlKeyCode == SDLK_AC_BACK) return "back";
  std::string name = SDL_GetKeyName(SDL_Keycode(sdlKeyCode));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

namespace {

// ---------------------------------------------------------------- shared parts

// The font map of the asset folder; without an asset folder (unit tests) the source tree's.
FontMap loadFontMap(const App& app) {
  FontMap map;
  std::string error;
  const std::string& folder = app.config().assetDir;
  if (!folder.empty() && map.load(folder, &error)) return map;
  if (!folder.empty()) log::warn("render", error + "; using the source tree's font map");
  if (!map.load(std::string(CATGAME_SOURCE_DIR) + "/assets", &error))
    log::warn("render", error + "; text is measured by an approximate rule and not drawn");
  return map;
}

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// An offscreen surface of the content size with SDL's software renderer on it.
class Canvas {
 public:
  explicit Canvas(ContentSize content) {
    const int w = std::max(1, int(std::lround(content.width))), h = std::max(1, int(std::lround(content.height)));
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) error_ = std::string("cannot make an offscreen canvas: ") + SDL_GetError();
  }
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer& renderer() { return *renderer_; }

  bool savePng(const std::string& path, std::string* error) {
    if (!ok()) {
      if (error) *error = error_;
      return false;
    }
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
      if (error) *error = "cannot write the screenshot " + path + ": " + IMG_GetError();
      return false;
    }
    return true;
  }

 private:
  SurfacePtr surface_;
  RendererPtr renderer_;  // destroyed before the surface it draws on
  std::string error_;
};

// What every backend has: the fonts, installed as the text measurer for the renderer's life,
// the image files, and screenshots drawn offscreen.
class BaseRenderer : public Renderer {
 public:
  explicit BaseRenderer(App& app)
      : app_(app),
        fonts_(loadFontMap(app)),
        images_([&app](const std::string& file) { return app.assetPath(file); }, app.contentScale()),
        previous_(textMeasurer()) {
    setTextMeasurer(&fonts_);
  }
  ~BaseRenderer() override {
    if (textMeasurer() == &fonts_) setTextMeasurer(previous_);
  }

  bool screenshot(const std::string& pngPath, std::string* error) override {
    Canvas canvas(app_.content());
    if (!canvas.ok()) {
      if (error) *error = canvas.error();
      return false;
    }
    Painter painter(canvas.renderer(), fonts_, images_);
    painter.paint(app_.stage(), {});
    return canvas.savePng(pngPath, error);
  }

 protected:
  App& app_;
  FontService fonts_;
  ImageFiles images_;

 private:
  TextMeasurer* previous_;
};

// ---------------------------------------------------------------- backends

class NullRenderer final : public BaseRenderer {
 public:
  using BaseRenderer::BaseRenderer;
  void render(Stage&) override {}
};

// Headless with pixels: the software renderer on a surface of the content size, every frame.
class OffscreenRenderer final : public BaseRenderer {
 public:
  explicit OffscreenRenderer(App& app) : BaseRenderer(app), canvas_(app.content()) {
    if (canvas_.ok())
      painter_ = std::make_unique<Painter>(canvas_.renderer(), fonts_, images_);
    else
      log::warn("render", canvas_.error() + "; frames are not drawn");
  }
  void render(Stage& stage) override {
    if (painter_) painter_->paint(stage, {});
  }
  bool screenshot(const std::string& pngPath, std::string* error) override {
    if (!painter_) return BaseRenderer::screenshot(pngPath, error);
    painter_->paint(app_.stage(), {});
    return canvas_.savePng(pngPath, error);
  }

 private:
  Canvas canvas_;
  std::unique_ptr<Painter> painter_;  // its textures go before the canvas's renderer
};

class WindowRenderer final : public BaseRenderer {
 public:
  explicit WindowRenderer(App& app) : BaseRenderer(app) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("no video: ") + SDL_GetError();
      return;
    }
    videoStarted_ = true;
    const auto [w, h] = initialSize(app.device());
    const std::string title = app.settings().str("window.title", "catgame");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error_ = std::string("cannot open a window: ") + SDL_GetError();
      return;
    }
    renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));  // no GPU
    if (!renderer_) {
      error_ = std::string("cannot draw into the window: ") + SDL_GetError();
      return;
    }
    painter_ = std::make_unique<Painter>(*renderer_, fonts_, images_);
  }

  ~WindowRenderer() override {
    painter_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool ok() const { return painter_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* window() const { return window_; }

  void render(Stage& stage) override {
    if (!painter_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    painter_->paint(stage, Letterbox::fit(w, h, app_.content()));
    SDL_RenderPresent(renderer_.get());
  }

 private:
  // The device's pixel size, shrunk to fit the desktop when it is larger.
  static std::pair<int, int> initialSize(const DeviceProfile& device) {
    double w = std::max(device.pixelWidth, device.pixelHeight), h = std::min(device.pixelWidth, device.pixelHeight);
    if (w <= 0 || h <= 0) w = 1136, h = 640;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      const double shrink = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
      w *= shrink, h *= shrink;
    }
    return {int(std::lround(w)), int(std::lround(h))};
  }

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  RendererPtr renderer_;
  std::unique_ptr<Painter> painter_;
  std::string error_;
};

// ---------------------------------------------------------------- window events

class SdlWindow final : public Window {
 public:
  SdlWindow(App& app, SDL_Window* window) : app_(app), window_(window) {}

  bool pumpEvents() override {
    if (closed_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return true;
  }

 private:
  void handle(const SDL_Event& e) {
    Input& input = app_.input();
    switch (e.type) {
      case SDL_QUIT: return close();
      case SDL_WINDOWEVENT: return windowEvent(e.window);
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
        if (!e.key.repeat) input.queueKey(keyNameFor(e.key.keysym.sym), KeyPhase::Down);
        return;
      case SDL_KEYUP: input.queueKey(keyNameFor(e.key.keysym.sym), KeyPhase::Up); return;
      default: return;
    }
  }

  void windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE: return close();
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_FOCUS_LOST: return suspend(true);
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED: return suspend(false);
      default: return;
    }
  }

  // Minimising also takes the focus: the game hears of each change once.
  void suspend(bool away) {
    if (away == suspended_) return;
    suspended_ = away;
    if (away && pressed_) {  // the finger cannot be lifted in a window we left
      pressed_ = false;
      app_.input().queueTouch(TouchPhase::Cancelled, lastTouch_.x, lastTouch_.y);
    }
    app_.input().queueAppEvent(away ? "applicationSuspend" : "applicationResume");
  }

  // The exit event is delivered in a frame like every other event: quit() queues it and the
  // frame that follows (the app's last) dispatches it.
  void close() {
    if (closed_) return;
    closed_ = true;
    app_.quit();
  }

  void touch(TouchPhase phase, int windowX, int windowY) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    lastTouch_ = Letterbox::fit(w, h, app_.content()).toContent({double(windowX), double(windowY)});
    app_.input().queueTouch(phase, lastTouch_.x, lastTouch_.y);
  }

  App& app_;
  SDL_Window* window_;
  bool pressed_ = false, suspended_ = false, closed_ = false;
  Point lastTouch_;
};

// When no window opened, a windowed run ends at once rather than running unseen.
class NoWindow final : public Window {
 public:
  bool pumpEvents() override { return false; }
};

}  // namespace

std::unique_ptr<Renderer> makeRenderer(App& app) {
  const AppConfig& config = app.config();
  if (config.headless && !config.softwareRender) return std::make_unique<NullRenderer>(app);
  if (config.headless) return std::make_unique<OffscreenRenderer>(app);
  auto window = std::make_unique<WindowRenderer>(app);
  if (window->ok()) return window;
  log::warn("render", window->error());
  window.reset();  // it hands the text measurer back before the next one takes it
  return std::make_unique<NullRenderer>(app);
}

std::unique_ptr<Window> makeWindow(App& app) {
  if (app.config().headless) return nullptr;
  auto* renderer = dynamic_cast<WindowRenderer*>(&app.renderer());
  if (!renderer) return std::make_unique<NoWindow>();
  return std::make_unique<SdlWindow>(app, renderer->window());
}

}  // namespace engine
