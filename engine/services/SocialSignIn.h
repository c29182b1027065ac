#pragma once
// The social sign-in service. A desktop has none, so the game will sign in through a small
// stand-in of our own (login with permissions, the current access token, a profile request,
// logout); it comes with the accounts and sync work and holds nothing yet.
namespace engine {

class App;

class SocialSignIn {
 public:
  explicit SocialSignIn(App& app) : app_(app) {}
  App& app() { return app_; }

 private:
  App& app_;
};

}  // namespace engine
