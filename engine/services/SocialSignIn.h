#pragma once
// STUB: replaced by the service's implementation.
namespace engine {
class App;
class SocialSignIn {
 public:
  explicit SocialSignIn(App& app) : app_(app) {}
  
 private:
  App& app_;
};
}  // namespace engine
