#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Timers {
 public:
  explicit Timers(App& app) : app_(app) {}
  void update(double) {}
 private:
  App& app_;
};
}  // namespace engine
