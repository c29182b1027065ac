/*
 * Signs the player in through an alert and a small HTTP identity endpoint. login() opens the
 * alert, "Connect" leads to askForToken(), and a good answer fills token_, which request() then
 * sends along when it asks for the profile. Outcomes reach the one listener through report(). An
 * empty address_ means the service is off, and both login() and request() then report failure at
 * once.
 */
#include "engine/services/SocialSignIn.h"

#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

constexpr const char* area = "social";

// The desktop user's login name, kept to the letters an address may hold.
std::string desktopUser() {
  const char* user = std::getenv("USER");
  std::string out;
  // An unset USER counts as empty text. Characters outside the set are skipped and the limit of 32
  // counts those kept: "Ann Lee!" gives "AnnLee". The cast matters because isalnum is undefined
  // for negative char values.
  for (const char* c = user ? user : ""; *c && out.size() < 32; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-') out += *c;
  return out.empty() ? "player" : out;
}

std::string desktopEmail() { return desktopUser() + "@example.org"; }

// Entries that are not strings are dropped, so ["a", 3, "b"] gives a and b; a value that is not an
// array gives an empty list.
std::vector<std::string> textList(const nlohmann::json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const nlohmann::json& v : value)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

void SocialSignIn::setIdentityAddress(const std::string& address) {
  // Cleared first, so a refused address turns the service off instead of leaving the earlier one
  // in use.
  address_.clear();
  if (address.empty()) return;
  if (const std::string why = unsafeServiceAddress(address); !why.empty()) {
    log::warn(area, "the identity address cannot be used (" + why + "): the sign-in stays off");
    return;
  }
  address_ = address;
}

void SocialSignIn::setPromptAnswer(std::string name, std::string email) {
  // Both are kept as given, and an empty text counts as set: the desktop defaults apply only until
  // the first call.
  name_ = std::move(name);
  email_ = std::move(email);
}

void SocialSignIn::report(SocialEvent event) {
  if (listener_) listener_(event);
}

void SocialSignIn::login(std::vector<std::string> permissions) {
  if (!isActive()) {
    report({SocialEvent::Type::login, "loginFailed", false, ""});
    return;
  }
  // A second login while the alert is open sends no event; the answer to the open alert serves for
  // both.
  if (prompt_ != 0) return;  // the player is being asked already
  const std::string name = name_.value_or(desktopUser());
  const std::string email = email_.value_or(desktopEmail());
  prompt_ = native_.showAlert("Connect", "Sign in as " + name + " (" + email + ")?", {"Connect", "Cancel"},
                                    [this, permissions](int index) {
                                      // Cleared before anything is reported, so a listener may
                                      // call login() again from the event. Button numbers start at
                                      // 1, and any answer but "Connect" counts as cancelled.
                                      prompt_ = 0;
                                      if (index == 1)
                                        askForToken(permissions);
                                      else
                                        report({SocialEvent::Type::login, "loginCancelled", false, ""});
                                    });
}

void SocialSignIn::askForToken(const std::vector<std::string>& permissions) {
  nlohmann::json body = {{"name", name_.value_or(desktopUser())},
                         {"email", email_.value_or(desktopEmail())},
                         {"permissions", permissions.empty() ? std::vector<std::string>{"public_profile"} : permissions}};
  HttpRequest request{"POST", address_ + "/identity/token", {{"Content-Type", "application/json"}}, body.dump()};
  http_.request(std::move(request), [this](const HttpResponse& answer) {
    const std::optional<nlohmann::json> value = jsonBody(answer);
    if (answer.status != 200 || !value || !value->is_object() || !(*value)["accessToken"].is_string() ||
        (*value)["accessToken"].get<std::string>().empty()) {
      // Only the status is logged, so nothing from the answer's body gets into the log.
      log::info(area, "the identity endpoint gave no access token (status " + std::to_string(answer.status) + ")");
      report({SocialEvent::Type::login, "loginFailed", false, ""});
      return;
    }
    token_ = AccessToken{(*value)["accessToken"].get<std::string>(), textList((*value)["permissions"])};
    report({SocialEvent::Type::login, "login", false, ""});
  });
}

void SocialSignIn::request(const std::string& path, const std::string& method, const std::string& fields) {
  // Only a GET of "me" is served, and the comparison is exact: "get" is refused. A refusal is
  // reported from inside this call.
  if (!isActive() || path != "me" || method != "GET") {
    report({SocialEvent::Type::request, "", true, ""});
    return;
  }
  // Encoding keeps a character such as & in the field list from starting another query parameter.
  HttpRequest request{"GET", address_ + "/identity/me?fields=" + percentEncode(fields), {}, ""};
  // Without a token the request still goes out, just with no Authorization header.
  if (token_) request.headers.emplace_back("Authorization", "Bearer " + token_->token);
  http_.request(std::move(request), [this](const HttpResponse& answer) {
    // The body has to parse as JSON as well as come with status 200. The listener gets the text as
    // received, or an empty text on failure.
    const bool ok = answer.status == 200 && jsonBody(answer).has_value();
    report({SocialEvent::Type::request, "", !ok, ok ? answer.response : ""});
  });
}

}  // namespace engine
