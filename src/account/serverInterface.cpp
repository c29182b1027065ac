#include "account/serverInterface.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "kit/spinner.h"
#include "kit/warning_panel.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"

namespace serverInterface {
namespace {

using nlohmann::json;
constexpr const char* area = "serverInterface";

// The sending kinds spoken so far, with their addresses.
struct SentKind {
  const char* name;
  std::string (*address)();
};
const std::array<SentKind, 2> sentKinds = {{
    {"login", [] { return userLoginURL; }},
    {"Register", [] { return userRegisterURL; }},
}};

bool overProfile() { return engine::app().scenes().overlayName() == sceneName::connectionPage; }

// The kind alone: the parameters and the address (sessionURL) may carry a token or a
// password.
void notSent(const std::string& kind) {
  engine::log::info(area, "backend client is not built yet: \"" + engine::log::redact(kind) + "\" not sent");
}

// http to this machine only; anything else must be https (whose certificates Http checks).
// The authority must be the loopback host itself, with at most a port of digits: no user
// part that would make the real host another.
bool safeAddress(const std::string& url) {
  if (url.starts_with("https://")) return true;
  if (!url.starts_with("http://")) return false;
  const std::string rest = url.substr(7);
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  for (const char* host : {"localhost", "127.0.0.1", "[::1]"}) {
    const std::string h = host;
    if (authority == h) return true;
    if (authority.starts_with(h + ":")) {
      const std::string port = authority.substr(h.size() + 1);
      if (!port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    }
  }
  return false;
}

void panel(const char* text) {
  engine::Group& group = warning_panel::newGroup();
  warning_panel::createPanel(group, text);
  warning_panel::timer_panel(sendFadeMs, group);
}

void alert(const std::string& text) { engine::app().native().showAlert(alertTitle, text, {"OK"}); }

bool isText(const json& object, const char* field) {
  auto it = object.find(field);
  return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

// A successful answer's step; false when the answer has not the shape the kind needs.
bool succeed(const std::string& kind, const json& answer) {
  if (kind == "Register") {
    alert(registeredText);
    return true;
  }
  if (!answer.is_object() || !isText(answer, "user-token") || !isText(answer, "ownerId")) return false;
  prop::loginDetails = answer;
  prop::save(prop::Table::loginDetails);
  dataRequest("Retriew_All_Unlock_Data", json::object());
  return true;
}

void answered(const std::string& kind, const engine::HttpResponse& response) {
  if (response.status == -1) panel(noNetworkText);
  if (response.response == timedOutAnswer) panel(timeOutText);
  const std::optional<json> answer = engine::jsonBody(response);
  spinner::stop(loading_img.get());
  if (response.status == 200 && answer) {
    if (!succeed(kind, *answer)) engine::log::warn(area, "the answer to \"" + kind + "\" does not have its shape");
  } else if (response.status != -1 && answer) {
    const json* message = answer->is_object() && answer->contains("message") ? &(*answer)["message"] : nullptr;
    alert(message && message->is_string() ? message->get<std::string>() : "");
  }
}

}  // namespace

void dataRequest(const std::string& kind, const nlohmann::json&, const std::string&) {
  const bool fromProfile = overProfile();
  if (fromProfile) spinner::start(loading_img.get());
  notSent(kind);
  if (fromProfile) spinner::stop(loading_img.get());
}

void dataSent(const std::string& kind, const nlohmann::json& params) {
  auto it = std::find_if(sentKinds.begin(), sentKinds.end(), [&](const SentKind& k) { return kind == k.name; });
  if (it == sentKinds.end()) return notSent(kind);
  engine::HttpRequest request;
  request.method = "POST";
  request.url = it->address();
  if (!safeAddress(request.url)) {
    engine::log::warn(area, "the backend address is neither https nor loopback: nothing is sent");
    return;
  }
  request.headers = {{"Content-Type", "application/json"}, {"Accept-Language", "en-US"}, {"application-type", "REST"}};
  request.body = params.dump();
  if (overProfile()) spinner::start(loading_img.get());
  engine::app().http().request(std::move(request),
                               [kind = std::string(it->name)](const engine::HttpResponse& r) { answered(kind, r); });
}

}  // namespace serverInterface
