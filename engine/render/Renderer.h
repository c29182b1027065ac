#pragma once
// Rendering and the window.
//
// Three backends, picked by makeRenderer from the app's config:
//   headless                    the null renderer: draws nothing each frame;
//   headless && softwareRender  SDL's software renderer on an offscreen surface of the
//                               content size, drawn every frame;
//   otherwise                   a resizable SDL window, the content area scaled to fit it
//                               whole and centred (letterbox). Whatever lies outside the
//                               content area shows in the bars, as on the phone. When no
//                               window can be opened (no display, or SDL fell back on its
//                               own to a driver that shows nothing), the null renderer
//                               with windowError() saying why and naming the driver.
// The window draws with SDL's software renderer where OpenGL is rasterised in software (no
// GPU device, or a renderer string that names a software rasteriser: it costs more than
// twice as much), else with SDL's first driver that works; the setting "render.driver"
// ("auto", "software", or an SDL driver name such as "opengl") overrides the choice.
// Every backend installs the same text measurer (the mapped font files through SDL_ttf),
// so text metrics are identical with or without a window, and every backend takes a
// screenshot by drawing the current stage offscreen at content scale 1, and never makes a
// canvas wider or higher than kMaxCanvasSide points.
//
// Images are resolved with AppConfig::assetPath; the "@2x" variant of a file is used from a
// content scale of 1.5 and "@4x" from 3, when the file exists (else the next smaller one).
// A missing image or sheet draws as a tinted box of its declared size with its file name,
// and is logged once per file.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/display/Geometry.h"

struct SDL_Window;

namespace engine {

struct AppConfig;
class Stage;

// Larger than the content area of any screen (see checkScreen): a canvas beyond it is
// refused, not allocated.
inline constexpr int kMaxCanvasSide = 2048;

class Renderer {
 public:
  virtual ~Renderer();
  // Frame stage 8.
  virtual void render(Stage& stage) = 0;
  // Writes a PNG of the content area (content width x height, rounded, at content scale 1)
  // showing the stage as it is now. On failure gives false and a message.
  virtual bool screenshot(const std::string& pngPath, std::string* error) = 0;
  // The window drawn into, or nullptr for the offscreen backends.
  virtual SDL_Window* sdlWindow() const { return nullptr; }
  // Why no window could be opened when one was asked for, or "".
  virtual const std::string& windowError() const;
};

// What a renderer draws and how: the app's config (assets, device, window settings), its
// content area and scale, and the stage it draws for screenshots.
struct RenderSetup {
  const AppConfig& config;
  ContentSize content;
  double contentScale = 1;
  Stage& stage;
};

std::unique_ptr<Renderer> makeRenderer(const RenderSetup& setup);

// The fit of a content area into a pixel area: scaled whole, centred.
struct Letterbox {
  double scale = 1;  // pixels per content point
  double offsetX = 0, offsetY = 0;  // where content (0, 0) lies, in pixels

  static Letterbox fit(double pixelWidth, double pixelHeight, ContentSize content);
  Point toContent(Point pixel) const { return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale}; }
  Point toPixels(Point content) const { return {content.x * scale + offsetX, content.y * scale + offsetY}; }
  Affine transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU (Mesa's
// llvmpipe, softpipe, swrast).
bool namesSoftwareRasteriser(const std::string& glRenderer);

// The file to load for an image at a content scale: the densest variant the scale allows
// whose file exists ("a/b@2x.png" for "a/b.png"), else the file itself.
std::string imageVariant(const std::string& path, double contentScale,
                         const std::function<bool(const std::string&)>& exists);

}  // namespace engine
