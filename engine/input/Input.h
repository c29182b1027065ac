#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Input {
 public:
  explicit Input(App& app) : app_(app) {}
  void dispatchQueued() {}
 private:
  App& app_;
};
}  // namespace engine
