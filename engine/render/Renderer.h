#pragma once
// STUB: replaced by the service's implementation.
#include <memory>
namespace engine {
class App;
class Stage;
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Stage&) {}
};
class Window {
 public:
  virtual ~Window() = default;
  virtual bool pumpEvents() { return true; }
};
inline std::unique_ptr<Renderer> makeRenderer(App&) { return std::make_unique<Renderer>(); }
inline std::unique_ptr<Window> makeWindow(App&) { return nullptr; }
}  // namespace engine
