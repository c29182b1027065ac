#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Native {
 public:
  explicit Native(App& app) : app_(app) {}
  
 private:
  App& app_;
};
}  // namespace engine
