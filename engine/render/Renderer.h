#pragma once
// Rendering and the window.
//
// Three backends, picked by makeRenderer from the app's config:
//   headless                    the null renderer: draws nothing each frame;
//   headless && softwareRender  SDL's software renderer on an offscreen surface of the
//                               content size, drawn every frame;
//   otherwise                   a resizable SDL window, the content area scaled to fit it
//                               whole and centred (letterbox). Whatever lies outside the
//                               content area shows in the bars, as on the phone.
// Every backend installs the same text measurer (the mapped font files through SDL_ttf),
// so text metrics are identical with or without a window, and every backend takes a
// screenshot by drawing the current stage offscreen at content scale 1.
//
// Images are resolved with App::assetPath; the "@2x" variant of a file is used from a
// content scale of 1.5 and "@4x" from 3, when the file exists (else the next smaller one).
// A missing image or sheet draws as a tinted box of its declared size with its file name,
// and is logged once per file.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Device.h"
#include "engine/display/Geometry.h"

namespace engine {

class App;
class Stage;

class Renderer {
 public:
  virtual ~Renderer();
  // Frame stage 8.
  virtual void render(Stage& stage) = 0;
  // Writes a PNG of the content area (content width x height, rounded, at content scale 1)
  // showing the stage as it is now. On failure gives false and a message.
  virtual bool screenshot(const std::string& pngPath, std::string* error) = 0;
};

std::unique_ptr<Renderer> makeRenderer(App& app);

class Window {
 public:
  virtual ~Window();
  // Turns pending window events into input: the left mouse button is the finger, Esc and
  // the Android back key are key "back", other keys their SDL name in lower case;
  // minimising or losing focus is "applicationSuspend", coming back "applicationResume"
  // (once per change). Closing the window queues "applicationExit" and asks the app to
  // quit, so the frame that follows, the last, delivers it like any event; once closed,
  // gives false.
  virtual bool pumpEvents() = 0;
};

// A window when the app is not headless, else nullptr. When no window could be opened the
// window gives false at once, so a windowed run ends instead of running unseen.
std::unique_ptr<Window> makeWindow(App& app);

// The fit of a content area into a pixel area: scaled whole, centred.
struct Letterbox {
  double scale = 1;  // pixels per content point
  double offsetX = 0, offsetY = 0;  // where content (0, 0) lies, in pixels

  static Letterbox fit(double pixelWidth, double pixelHeight, ContentSize content);
  Point toContent(Point pixel) const { return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale}; }
  Point toPixels(Point content) const { return {content.x * scale + offsetX, content.y * scale + offsetY}; }
  Affine transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

// The file to load for an image at a content scale: the densest variant the scale allows
// whose file exists ("a/b@2x.png" for "a/b.png"), else the file itself.
std::string imageVariant(const std::string& path, double contentScale,
                         const std::function<bool(const std::string&)>& exists);

// The key name the game sees for an SDL key code: "back" for Esc and the Android back key,
// otherwise SDL's name in lower case ("space", "a", "left").
std::string keyNameFor(int sdlKeyCode);

}  // namespace engine
