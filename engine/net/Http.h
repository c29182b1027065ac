#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Http {
 public:
  explicit Http(App& app) : app_(app) {}
  void poll() {}
 private:
  App& app_;
};
}  // namespace engine
