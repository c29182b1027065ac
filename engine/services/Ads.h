#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class Ads {
 public:
  explicit Ads(App& app) : app_(app) {}
  
 private:
  App& app_;
};
}  // namespace engine
