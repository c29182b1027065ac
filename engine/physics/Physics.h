#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Physics {
 public:
  explicit Physics(App& app) : app_(app) {}
  void step() {}
 private:
  App& app_;
};
}  // namespace engine
