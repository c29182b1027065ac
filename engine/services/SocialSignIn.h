#pragma once
// The social sign-in service. A desktop has none, so this is a stand-in of our own that
// speaks to a small identity endpoint (the local backend's /identity/token and
// /identity/me) in the social network's place:
//
// - ready once an identity address is set (setIdentityAddress);
// - login(permissions) asks the player in-game who signs in: an alert with the name and
//   e-mail address that stand ready (setPromptAnswer; by default the desktop user's name
//   and "<name>@example.org"), "Connect" or "Cancel". "Connect" gets an access token for
//   them with those permissions ("public_profile" when none is asked) and reports a
//   completed log-in; "Cancel" or a failed request report that;
// - currentAccessToken() gives the token text and its granted permissions;
// - request(path, method, fields) asks the identity endpoint for the profile ("me") with
//   the token, and hands the answer's JSON text to the listener with an error flag;
// - logout() forgets the token at once, nothing is sent.
// One listener gets every event, on the main thread between frames (the answers come
// through the app's Http). The token is never logged.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Http;
class Native;

struct AccessToken {
  std::string token;
  std::vector<std::string> grantedPermissions;
};

struct SocialEvent {
  enum class Type { login, request };
  Type type = Type::login;
  // For a log-in: "login" (completed), "loginCancelled" or "loginFailed".
  std::string phase;
  // For a request: the answer failed or was refused, and the answer's text.
  bool isError = false;
  std::string response;
};

class SocialSignIn {
 public:
  using Listener = std::function<void(const SocialEvent&)>;

  SocialSignIn(Http& http, Native& native) : http_(http), native_(native) {}

  // The identity endpoint: the address that "/identity/token" and "/identity/me" follow.
  // Plain http is taken for a loopback host only. An empty or refused address: not ready.
  void setIdentityAddress(const std::string& address);
  bool isActive() const { return !address_.empty(); }

  void setListener(Listener listener) { listener_ = std::move(listener); }
  void login(std::vector<std::string> permissions = {});
  std::optional<AccessToken> currentAccessToken() const { return token_; }
  void request(const std::string& path, const std::string& method, const std::string& fields);
  void logout() { token_.reset(); }

  // Who the next log-in offers to sign in.
  void setPromptAnswer(std::string name, std::string email);
  // The alert of a log-in waiting for the player, or 0.
  int promptAlert() const { return prompt_; }

 private:
  void report(SocialEvent event);
  void askForToken(const std::vector<std::string>& permissions);

  Http& http_;
  Native& native_;
  std::string address_;
  Listener listener_;
  std::optional<AccessToken> token_;
  std::optional<std::string> name_, email_;
  int prompt_ = 0;
};

}  // namespace engine
