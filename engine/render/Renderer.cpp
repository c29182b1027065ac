#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <string_view>

#include "engine/core/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/storage/WholeFile.h"

namespace engine {

Renderer::~Renderer() = default;

const std::string& Renderer::windowError() const {
  static const std::string none;
  return none;
}

// ---------------------------------------------------------------- small rules

Letterbox Letterbox::fit(double pixelWidth, double pixelHeight, ContentSize content) {
  if (content.width <= 0 || content.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return {};
  const double scale = std::min(pixelWidth / content.width, pixelHeight / content.height);
  return {scale, (pixelWidth - content.width * scale) / 2, (pixelHeight - content.height * scale) / 2};
}

bool namesSoftwareRasteriser(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR", "lavapipe"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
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

namespace {

// ---------------------------------------------------------------- shared parts

// The font map of the asset folder; without an asset folder (unit tests) the source tree's.
FontMap loadFontMap(const AppConfig& config) {
  FontMap map;
  std::string error;
  const std::string& folder = config.assetDir;
  if (!folder.empty() && map.load(folder, &error)) return map;
  if (!folder.empty()) log::warn("render", error + "; using the source tree's font map");
  if (!map.load(std::string(CATGAME_SOURCE_DIR) + "/assets", &error))
    log::warn("render", error + "; text is measured by an approximate rule and not drawn");
  return map;
}

constexpr double kWindowReadBudgetMs = 6;

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

struct RWopsDeleter {
  void operator()(SDL_RWops* rw) const { SDL_FreeRW(rw); }
};

// An SDL stream that appends whatever is written to it to `out`.
std::unique_ptr<SDL_RWops, RWopsDeleter> collectingRWops(std::string& out) {
  std::unique_ptr<SDL_RWops, RWopsDeleter> rw(SDL_AllocRW());
  if (!rw) throw std::bad_alloc();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  static constexpr auto bytes = [](SDL_RWops* self) -> std::string& {
    return *static_cast<std::string*>(self->hidden.unknown.data1);
  };
  rw->size = [](SDL_RWops* self) { return Sint64(bytes(self).size()); };
  // Only appends: the position is always the end.
  rw->seek = [](SDL_RWops* self, Sint64, int whence) {
    return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? Sint64(bytes(self).size()) : Sint64(-1);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) { return size_t(0); };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
    bytes(self).append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops*) { return 0; };
  return rw;
}

// An offscreen surface of the content size with SDL's software renderer on it.
class Canvas {
 public:
  explicit Canvas(ContentSize content) {
    if (!(content.width <= kMaxCanvasSide && content.height <= kMaxCanvasSide)) {
      error_ = "cannot make an offscreen canvas of " + std::to_string(std::lround(content.width)) + " x " +
               std::to_string(std::lround(content.height)) + " points: larger than any screen's content area";
      return;
    }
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
    // Encoded in memory first: SDL_image does not report every failed write, and a full
    // disk must not pass for a screenshot.
    std::string png;
    if (IMG_SavePNG_RW(surface_.get(), collectingRWops(png).get(), 0) != 0) {
      if (error) *error = "cannot encode the screenshot " + path + ": " + IMG_GetError();
      return false;
    }
    return writeWholeFile(path, png, error);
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
  explicit BaseRenderer(const RenderSetup& setup)
      : setup_(setup),
        fonts_(loadFontMap(setup.config)),
        images_([&config = setup.config](const std::string& file) { return config.assetPath(file); }, setup.contentScale),
        previous_(textMeasurer()) {
    setTextMeasurer(&fonts_);
  }
  ~BaseRenderer() override {
    if (textMeasurer() == &fonts_) setTextMeasurer(previous_);
  }

  bool screenshot(const std::string& pngPath, std::string* error) override {
    Canvas canvas(setup_.content);
    if (!canvas.ok()) {
      if (error) *error = canvas.error();
      return false;
    }
    Painter painter(canvas.renderer(), fonts_, images_);
    painter.paint(setup_.stage, {});
    return canvas.savePng(pngPath, error);
  }

 protected:
  RenderSetup setup_;
  FontService fonts_;
  ImageFiles images_;

 private:
  TextMeasurer* previous_;
};

// ---------------------------------------------------------------- backends

class NullRenderer final : public BaseRenderer {
 public:
  explicit NullRenderer(const RenderSetup& setup, std::string windowError = "")
      : BaseRenderer(setup), windowError_(std::move(windowError)) {}
  void render(Stage&) override {}
  const std::string& windowError() const override { return windowError_; }

 private:
  std::string windowError_;  // why this stands in for a window that was asked for
};

// Headless with pixels: the software renderer on a surface of the content size, every frame.
class OffscreenRenderer final : public BaseRenderer {
 public:
  explicit OffscreenRenderer(const RenderSetup& setup) : BaseRenderer(setup), canvas_(setup.content) {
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
    painter_->paint(setup_.stage, {});
    return canvas_.savePng(pngPath, error);
  }

 private:
  Canvas canvas_;
  std::unique_ptr<Painter> painter_;  // its textures go before the canvas's renderer
};

class WindowRenderer final : public BaseRenderer {
 public:
  explicit WindowRenderer(const RenderSetup& setup) : BaseRenderer(setup) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("no window can be opened: ") + SDL_GetError() + " (" + driversTried() + ")";
      return;
    }
    videoStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver();
    // SDL falls back on its own to drivers that show nothing; asked for by name they are
    // what the caller wants (the tests' dummy driver).
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy")) {
      error_ = "no window can be opened: no display was found, and SDL's video driver '" + driver +
               "' shows nothing";
      return;
    }
    const auto [w, h] = initialSize(setup.config.device);
    const std::string title = setup.config.settings.str("window.title", setup.config.name);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error_ = "no window can be opened: " + std::string(SDL_GetError()) + " (video driver '" + driver + "')";
      return;
    }
    const std::string asked = setup.config.settings.str("render.driver", "auto");
    const bool software = asked == "software" || (asked == "auto" && !hardwareOpenGL());
    if (!software) renderer_.reset(SDL_CreateRenderer(window_, asked == "auto" ? -1 : driverIndex(asked), 0));
    if (!renderer_) {
      // The window's own framebuffer, without SDL's probing for a GPU to present it with.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
      error_ = "cannot draw into the window: " + std::string(SDL_GetError()) + " (video driver '" + driver + "')";
      return;
    }
    painter_ = std::make_unique<Painter>(*renderer_, fonts_, images_);
    // The first frames show as soon as their first images are read; the rest follow.
    painter_->setReadBudget(kWindowReadBudgetMs);
  }

  ~WindowRenderer() override {
    painter_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool ok() const { return painter_ != nullptr; }
  const std::string& windowError() const override { return error_; }
  SDL_Window* sdlWindow() const override { return window_; }

  void render(Stage& stage) override {
    if (!painter_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    painter_->paint(stage, Letterbox::fit(w, h, setup_.content));
    SDL_RenderPresent(renderer_.get());
  }

 private:
  // The video drivers SDL tried when none started: the one asked for, else every one built in.
  static std::string driversTried() {
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER)) return "video driver '" + std::string(asked) + "'";
    std::string all;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      all += (all.empty() ? "'" : ", '") + std::string(SDL_GetVideoDriver(i)) + "'";
    return "SDL tried the video drivers " + all;
  }

  // The index of SDL's render driver of that name, or -1 (the first that works).
  static int driverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    log::warn("render", "no render driver '" + name + "'; the first that works is used");
    return -1;
  }

  // Whether OpenGL draws on a GPU. Without a GPU device node it can only be a software
  // rasteriser; with one, the renderer string of a context made on a hidden window says.
  // SDL's software renderer costs less than half of OpenGL rasterised in software.
  static bool hardwareOpenGL() {
    std::error_code ec;
    const bool device = std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
    if (!device) return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
      using GetString = const unsigned char* (*)(unsigned);
      constexpr unsigned kGlRenderer = 0x1F01;
      if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return !name.empty() && !namesSoftwareRasteriser(name);
  }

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

}  // namespace

std::unique_ptr<Renderer> makeRenderer(const RenderSetup& setup) {
  const AppConfig& config = setup.config;
  if (config.headless && !config.softwareRender) return std::make_unique<NullRenderer>(setup);
  if (config.headless) return std::make_unique<OffscreenRenderer>(setup);
  auto window = std::make_unique<WindowRenderer>(setup);
  if (window->ok()) return window;
  std::string error = window->windowError();
  window.reset();  // it hands the text measurer back before the next one takes it
  return std::make_unique<NullRenderer>(setup, std::move(error));
}

}  // namespace engine
