/*
 * Carries a sign-in through callbacks: enforceFacebookLogin asks for a log-in or goes straight to
 * the profile request, listener takes each answer in turn, and the last one passes the token to
 * serverInterface. The per-launch state links these steps: profileAsked marks an answer still
 * awaited, signingIn spans the time from the press to the hand-over or a failure.
 */
#include "account/fb.h"

#include <algorithm>
#include <array>
#include <optional>

#include "account/connectionPage.h"
#include "account/serverInterface.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/services/SocialSignIn.h"
#include "state/perLaunch.h"

namespace fb {
namespace {

struct FieldRow {
  const char* profileField;
  const char* userProperty;
};

constexpr std::array<FieldRow, 6> fieldRows = {{
    {"name", "name"},
    {"first_name", "FirstName"},
    {"last_name", "LastName"},
    {"gender", "gender"},
    {"locale", "city"},
    {"email", "email"},
}};

struct State {
  // The service's current access token, as it was last read.
  std::optional<engine::AccessToken> accessToken;
  // The one request the module sends to the service, while it is out.
  bool profileAsked = false;
  // A sign-in step is on its way to the backend's log-in.
  bool signingIn = false;
};
PerLaunch<State> state;

engine::SocialSignIn& service() { return engine::app().social(); }

bool hasPublicProfile(const engine::AccessToken& token) {
  const auto& p = token.grantedPermissions;
  return std::find(p.begin(), p.end(), publicProfile) != p.end();
}

void askProfile() {
  // Set before the request goes out, so that an answer delivered within the call would still count
  // as awaited.
  state.profileAsked = true;
  service().request("me", "GET", profileFields);
}

void giveUp() {
  state.signingIn = false;
  connectionPage::restoreButtons();
}

void listener(const engine::SocialEvent& event) {
  if (event.type == engine::SocialEvent::Type::login) {
    if (event.phase != "login") {
      engine::log::info("fb", "the social log-in did not complete (" + event.phase + ")");
      giveUp();
      return;
    }
    // Read anew: the token held from the press was missing or lacked public_profile.
    state.accessToken = service().currentAccessToken();
    askProfile();
    return;
  }
  // Drops an answer nobody waits for, such as one that arrives after fbLogOut cleared the flag.
  if (!state.profileAsked) return;
  state.profileAsked = false;
  if (event.isError) {
    engine::log::info("fb", "the profile request failed");
    giveUp();
    return;
  }
  // Only the success of the profile request matters here; its fields are not read, since the
  // backend gets the token and the mapping instead.
  connectionPage::enableDisableBtn_connectionPage(false);
  if (!state.accessToken) {
    state.signingIn = false;
    connectionPage::displayWarningPanelIn_connectionPage(askAgainText, "enforceFbLogin");
    return;
  }
  state.signingIn = false;
  serverInterface::dataSent("Fb_Login", {{"accessToken", state.accessToken->token}, {"fieldsMapping", fieldsMapping()}});
  // Sent or not (a sequence was under way, no backend): without a sequence running the
  // overlay would stay locked.
  if (!serverInterface::sequenceRunning()) connectionPage::restoreButtons();
}

}  // namespace

nlohmann::json fieldsMapping() {
  nlohmann::json mapping = nlohmann::json::object();
  for (const FieldRow& row : fieldRows) mapping[row.profileField] = row.userProperty;
  return mapping;
}

void fbLogin() { enforceFacebookLogin(); }

void fbLogOut() {
  service().logout();
  state.accessToken.reset();
  state.profileAsked = state.signingIn = false;
  // Goes out only while a user token is kept; the saved login is cleared when the backend accepts
  // the log-out, not here.
  serverInterface::dataRequest("logout", nlohmann::json::object());
}

}  // namespace fb

void enforceFacebookLogin() {
  using namespace fb;
  if (!service().isActive()) {
    engine::log::info("fb", "the social sign-in service is not ready");
    return;
  }
  // signingIn covers the wait for the social service, sequenceRunning the backend's steps after
  // it.
  if (state.signingIn || serverInterface::sequenceRunning()) return;
  state.signingIn = true;
  service().setListener(listener);
  state.accessToken = service().currentAccessToken();
  if (!state.accessToken)
    service().login();
  else if (!hasPublicProfile(*state.accessToken))
    service().login({publicProfile});
  else
    askProfile();
}
