#include "account/serverInterface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "account/connectionPage.h"
#include "account/dataBetServerToApp.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "kit/spinner.h"
#include "kit/warning_panel.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/perLaunch.h"
#include "state/prop.h"
#include "state/tables.h"

namespace serverInterface {
namespace {

using nlohmann::json;
constexpr const char* area = "serverInterface";

// --- what a sequence keeps

struct State {
  // The sequence under way (0: none) and the one the answer being handled belongs to.
  int sequence = 0;
  int nextSequence = 1;
  int answering = 0;
  // A request of the sequence is in flight.
  bool awaiting = false;
  // The version of the record the next update was merged from, when the backend gave one.
  std::optional<std::int64_t> mergedFrom;
  // Uploads of the sequence refused with a conflict (409) and read, merged and sent again.
  int conflicts = 0;
};
PerLaunch<State> state;

// How often one sequence reads, merges and sends its upload again after a conflict: two
// devices syncing at once settle in one or two; the bound keeps a sequence from looping.
constexpr int conflictRetries = 5;

// --- the kinds

enum class Op { request, sent };

// One step of a sequence, or a request of its own.
enum class Step { starts, continues, alone };

// The record an upload writes: a new one, or the one the device keeps the id of.
enum class Writes { nothing, newRecord, keptRecord };

// The request a step sends after its answer was applied; none when `kind` is null.
struct Next {
  const char* kind = nullptr;
  json params = json::object();
};

struct Kind {
  const char* name;
  Op op;
  const char* method;
  std::string (*address)();
  bool userToken;
  // Never sent twice, whatever its method: the log-out ends the session, and sent again it
  // would be refused and keep the player signed in on the device.
  bool once;
  bool (*mayBeSent)();
  Step step;
  // The shape its answer must have; any other answer counts as a failed step.
  bool (*check)(const json& answer);
  // What it takes in of an answer of that shape; false when it refuses it all the same.
  bool (*apply)(const json& answer);
  // What it sends next, once applied.
  Next (*next)(const json& answer);
  // An upload's: what is read again when it is refused with a conflict (null for any other).
  const char* onConflict;
  // An upload notes what it sends under the id of the record it writes (none for a new one);
  // the update of the kept record is made only while that record is as it was merged from.
  Writes writes;
};

engine::SceneManager& scenes() { return engine::app().scenes(); }
std::string base() { return engine::app().settings().str("backend.baseUrl") + version1; }
std::string recordId() {
  const json& t = prop::saveTblIdDetails["unlock_data_tbl"];
  auto it = t.find("objectId");
  return it != t.end() && it->is_string() ? it->get<std::string>() : "";
}
std::string ownerId() {
  if (!prop::loginDetails.is_object()) return "";
  auto it = prop::loginDetails.find("ownerId");
  return it != prop::loginDetails.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string recordAddress() { return base() + "/data/data_tbl/" + engine::percentEncode(recordId()); }
std::string lookupAddress() {
  // The device's record names every field but the code while it has none yet.
  std::string props = "code,";
  const json record = dataBetServerToApp::getTblForRetriewData();
  for (const auto& [field, value] : record.items())
    if (field != "code") props += field + ",";
  return base() + "/data/data_tbl?props=" + engine::percentEncode(props + "objectId,ownerId,created");
}
std::string resetAddress(const std::string& name) {
  return base() + "/users/restorepassword/" + engine::percentEncode(name);
}

bool always() { return true; }
bool hasRecordId() { return !recordId().empty(); }
bool hasLogin() { return !prop::userToken().empty(); }

// Forget_Pass takes its address from the name it is given; see dataRequest.
std::string noAddress() { return ""; }

// --- what the player sees

bool overProfile() { return scenes().overlayName() == sceneName::connectionPage; }

void showPanel(const char* text, Op op) {
  const std::string overlay = scenes().overlayName();
  if (op == Op::request && overlay != sceneName::connectionPage && overlay != sceneName::storePage) return;
  engine::Group& group = warning_panel::newGroup();
  warning_panel::createPanel(group, text);
  warning_panel::timer_panel(op == Op::request ? readFadeMs : sendFadeMs, group);
}

void alert(const std::string& text) { engine::app().native().showAlert(alertTitle, text, {"OK"}); }

// --- the answers' shapes

bool anyAnswer(const json&) { return true; }
bool isFlag(const json& v) { return v.is_boolean(); }
bool isList(const json& v) { return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& r) { return r.is_object(); }); }
bool isRecord(const json& v) { return dataBetServerToApp::isRecord(v); }
bool isOwnRecord(const json& v) { return isRecord(v) && v["ownerId"] == ownerId(); }
bool isLogin(const json& v) {
  return v.is_object() && v.contains("user-token") && v["user-token"].is_string() &&
         !v["user-token"].get<std::string>().empty() && v.contains("ownerId") && v["ownerId"].is_string();
}

// --- what each step applies, and what it sends next

void forgetRecordId() {
  prop::saveTblIdDetails["unlock_data_tbl"] = json::object();
  prop::save(prop::Table::saveTblIdDetails);
}

// The signed-in look and the cat page, after a record was created or updated.
void signedIn(bool refreshCatPage) {
  shared::loginSuccess.set(true);
  if (overProfile())
    connectionPage::enableDisableBtn_connectionPage(true);
  else if (refreshCatPage && scenes().currentName() == sceneName::catPage)
    changeEventInCatPage(true);
}

Next nothingMore(const json&) { return {}; }

bool sessionAnswered(const json& valid) {
  if (valid.get<bool>()) shared::loginSuccess.set(true);
  return true;
}
Next afterSession(const json& valid) {
  if (!valid.get<bool>()) return {};
  // A valid session without a record id (a creation whose answer never came) looks its
  // record up again instead of staying unsynced.
  return {hasRecordId() ? "Retriew_Unlock_Data_Tbl" : "Retriew_All_Unlock_Data"};
}

bool recordRead(const json& record) {
  if (record["ownerId"] != ownerId() || record["objectId"] != recordId()) {
    engine::log::warn(area, "the fetched record is not the signed-in player's: refused, its id forgotten");
    forgetRecordId();
    return false;
  }
  dataBetServerToApp::settle(record);
  const auto version = record.find("version");
  state.mergedFrom.reset();
  if (version != record.end() && version->is_number_integer() && version->get<std::int64_t>() >= 0)
    state.mergedFrom = version->get<std::int64_t>();
  return true;
}
Next afterRecordRead(const json& record) {
  return {"Update_Unlock_Data_Tbl", dataBetServerToApp::getTblForSendDataToServer(record)};
}

bool recordUpdated(const json& record) {
  dataBetServerToApp::takeDataForUpdatePropTbl(record);
  signedIn(true);
  return true;
}

bool recordCreated(const json& record) {
  json& kept = prop::saveTblIdDetails["unlock_data_tbl"];
  kept = record;
  kept.erase("uploads");
  kept.erase("version");
  dataBetServerToApp::takeDataForUpdatePropTbl(record);
  prop::save(prop::Table::saveTblIdDetails);
  signedIn(false);
  return true;
}

bool loggedIn(const json& login) {
  prop::loginDetails = login;
  prop::save(prop::Table::loginDetails);
  return true;
}
Next afterLogIn(const json&) { return {"Retriew_All_Unlock_Data"}; }

bool lookedUp(const json& records) {
  std::string found;
  for (const json& record : records)
    if (record.value("ownerId", json()) == ownerId() && record.value("objectId", json()).is_string())
      found = record["objectId"].get<std::string>();
  // Without a record of this owner, an id kept from an earlier account must not be used.
  prop::saveTblIdDetails["unlock_data_tbl"] = found.empty() ? json::object() : json{{"objectId", found}};
  prop::save(prop::Table::saveTblIdDetails);
  return true;
}
Next afterLookUp(const json&) { return {hasRecordId() ? "Retriew_Unlock_Data_Tbl" : "retriewCodeObject"}; }

bool codesRead(const json& codes) {
  dataBetServerToApp::generateCode(codes);
  return true;
}

bool loggedOut(const json&) {
  shared::loginSuccess.set(false);
  connectionPage::changeBtnVisibility(true);
  dataBetServerToApp::resetDataAfterLogout("logout");
  return true;
}

bool registered(const json&) {
  alert(registeredText);
  return true;
}

bool mailSent(const json&) {
  alert(mailSentText);
  return true;
}

// clang-format off
const std::array<Kind, 11> kinds = {{
    // name                     op           method  address                                   token  once   may be sent  step             check        apply            next             on conflict                writes
    {"Session",                 Op::request, "GET",  [] { return sessionURL; },                false, false, always,      Step::starts,    isFlag,      sessionAnswered, afterSession,    nullptr,                   Writes::nothing},
    {"Retriew_Unlock_Data_Tbl", Op::request, "GET",  recordAddress,                            true,  false, hasRecordId, Step::continues, isRecord,    recordRead,      afterRecordRead, nullptr,                   Writes::nothing},
    {"Retriew_All_Unlock_Data", Op::request, "GET",  lookupAddress,                            true,  false, hasLogin,    Step::continues, isList,      lookedUp,        afterLookUp,     nullptr,                   Writes::nothing},
    {"retriewCodeObject",       Op::request, "GET",  [] { return retriewAllCodeObject; },      true,  false, hasLogin,    Step::continues, isList,      codesRead,       nothingMore,     nullptr,                   Writes::nothing},
    {"logout",                  Op::request, "GET",  [] { return logOutURL; },                 true,  true,  hasLogin,    Step::alone,     anyAnswer,   loggedOut,       nothingMore,     nullptr,                   Writes::nothing},
    {"Forget_Pass",             Op::request, "GET",  noAddress,                                false, false, always,      Step::alone,     anyAnswer,   mailSent,        nothingMore,     nullptr,                   Writes::nothing},
    {"Fb_Login",                Op::sent,    "POST", [] { return fbLoginURL; },                false, false, always,      Step::starts,    isLogin,     loggedIn,        afterLogIn,      nullptr,                   Writes::nothing},
    {"login",                   Op::sent,    "POST", [] { return userLoginURL; },              false, false, always,      Step::starts,    isLogin,     loggedIn,        afterLogIn,      nullptr,                   Writes::nothing},
    {"Register",                Op::sent,    "POST", [] { return userRegisterURL; },           false, false, always,      Step::alone,     anyAnswer,   registered,      nothingMore,     nullptr,                   Writes::nothing},
    {"Save_Unlock_Data_Tbl",    Op::sent,    "POST", [] { return base() + "/data/data_tbl"; }, true,  false, hasLogin,    Step::continues, isOwnRecord, recordCreated,   nothingMore,     "Retriew_All_Unlock_Data", Writes::newRecord},
    {"Update_Unlock_Data_Tbl",  Op::sent,    "PUT",  recordAddress,                            true,  false, hasLogin,    Step::continues, isOwnRecord, recordUpdated,   nothingMore,     "Retriew_Unlock_Data_Tbl", Writes::keptRecord},
}};
// clang-format on

const Kind* find(std::string_view name) {
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; });
  return it == kinds.end() ? nullptr : &*it;
}

// The kind `name` of the operation `op`; a name it does not know is a caller's fault: logged,
// and nothing goes out.
const Kind* find(const std::string& name, Op op) {
  const Kind* kind = find(name);
  if (kind && kind->op == op) return kind;
  engine::log::warn(area, "\"" + name + "\" is not a kind of " + (op == Op::request ? "dataRequest" : "dataSent") +
                              ": nothing is sent");
  return nullptr;
}

// --- answers

void send(const Kind* kind, const json& params, const std::string& address);

void continueWith(const char* name, const json& params = json::object()) {
  const Kind* kind = find(name);
  send(kind, params, kind->address());
}

void answered(const Kind& kind, int sequence, const engine::HttpResponse& response) {
  if (response.status == -1) showPanel(noNetworkText, kind.op);
  if (response.response == timedOutAnswer) showPanel(timeOutText, kind.op);
  const std::optional<json> answer = engine::jsonBody(response);
  spinner::stop(loading_img.get());

  const bool dropped = kind.step != Step::alone && sequence != state.sequence;
  if (dropped) return;  // its login went (a log-out, the erase): nothing of it applies
  const bool upload = kind.writes != Writes::nothing;

  state.awaiting = false;
  state.answering = sequence;
  bool ok = false;
  if (response.status == 200 && answer) {
    ok = kind.check(*answer) && kind.apply(*answer);
    if (!ok)
      engine::log::warn(area, std::string("the answer to \"") + kind.name + "\" does not have its shape");
    else if (const Next next = kind.next(*answer); next.kind)
      continueWith(next.kind, next.params);
  } else if (upload && response.status == 409 && answer && state.conflicts < conflictRetries) {
    // A conflict: the record changed since it was read (another device wrote it), or it
    // exists already (made by another device, or by this very upload when an earlier answer
    // was lost). Settled like a lost answer: the record is read again, its upload marks tell
    // whether the noted upload was stored, and the merge goes up again.
    ++state.conflicts;
    continueWith(kind.onConflict);
  } else if (response.status != -1 && answer) {
    // Refused: the backend stored nothing of the upload. A conflict may follow an earlier
    // delivery of the same upload, though: its note stays for the next read to settle.
    if (upload && response.status != 409) dataBetServerToApp::dropNote();
    // No record of this player under the kept id (one of an earlier account, or gone): the
    // id is forgotten, so the next sync looks the player's own record up instead.
    if (response.status == 404 && kind.name == std::string("Retriew_Unlock_Data_Tbl")) forgetRecordId();
    const json* message = answer->is_object() && answer->contains("message") ? &(*answer)["message"] : nullptr;
    alert(message && message->is_string() ? message->get<std::string>() : "");
  }
  state.answering = 0;
  if (kind.step == Step::alone) {
    if (state.sequence == 0) connectionPage::restoreButtons();
    return;
  }
  // The sequence ends where no further request went out: however it ended (signed in, a
  // failed step, a request that could not go out), the profile overlay is usable again.
  if (state.sequence == sequence && !state.awaiting) {
    state.sequence = 0;
    connectionPage::restoreButtons();
  }
}

void send(const Kind* kind, const json& params, const std::string& address) {
  if (!kind || !kind->mayBeSent()) return;
  // One sequence at a time: a start while one runs, or a later step from outside it, does nothing.
  int sequence = 0;
  if (kind->step != Step::alone) {
    const bool fromItsAnswer = state.sequence != 0 && state.answering == state.sequence;
    if (state.sequence != 0 && !fromItsAnswer) {
      engine::log::info(area, std::string("a sequence is under way: \"") + kind->name + "\" not sent");
      return;
    }
    if (state.sequence == 0) {
      state.sequence = state.nextSequence++;
      state.conflicts = 0;
    }
    sequence = state.sequence;
  }
  if (const std::string why = engine::unsafeServiceAddress(address); !why.empty()) {
    engine::log::warn(area, "the backend address cannot be used (" + why + "): nothing is sent");
    if (kind->step != Step::alone && !state.answering) state.sequence = 0;
    return;
  }
  engine::HttpRequest request;
  request.method = kind->method;
  request.url = address;
  request.headers = {{"Content-Type", "application/json"}, {"Accept-Language", "en-US"}, {"application-type", "REST"}};
  if (kind->userToken) request.headers.emplace_back("user-token", prop::userToken());
  request.body = params.dump();
  request.once = kind->once;
  // How long an exchange may take before it counts as timed out ("backend.timeoutMs").
  request.timeoutMs = engine::app().settings().num("backend.timeoutMs", request.timeoutMs);

  if (kind->writes != Writes::nothing)
    request.headers.emplace_back(
        "upload-id", dataBetServerToApp::noteSent(params, kind->writes == Writes::keptRecord ? recordId() : ""));
  // A backend that keeps no versions gives none and gets none.
  if (kind->writes == Writes::keptRecord && state.mergedFrom)
    request.headers.emplace_back("record-version", std::to_string(*state.mergedFrom));
  if (overProfile()) spinner::start(loading_img.get());
  if (kind->step != Step::alone) state.awaiting = true;
  engine::app().http().request(std::move(request), [kind, sequence](const engine::HttpResponse& response) {
    answered(*kind, sequence, response);
  });
}

}  // namespace

void dataRequest(const std::string& kind, const nlohmann::json& params, const std::string& extra) {
  const Kind* k = find(kind, Op::request);
  if (!k) return;
  send(k, params, kind == "Forget_Pass" ? resetAddress(extra) : k->address());
}

void dataSent(const std::string& kind, const nlohmann::json& params) {
  const Kind* k = find(kind, Op::sent);
  if (!k) return;
  send(k, params, k->address());
}

bool sequenceRunning() { return state.sequence != 0; }

void dropSequence() {
  state.sequence = 0;
  state.awaiting = false;
}

}  // namespace serverInterface
