#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class SceneManager {
 public:
  explicit SceneManager(App& app) : app_(app) {}
  void processPending() {}
 private:
  App& app_;
};
}  // namespace engine
