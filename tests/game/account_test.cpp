// The accounts and sync against the real local backend, on a free loopback port over a
// temporary database: the start-up sync, the sign-in through the social stand-in, the
// log-out, the erase, the failures the player sees, and a property test of credits and
// best percentages over random interleavings of two devices on one account.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "account/connectionPage.h"
#include "account/dataBetServerToApp.h"
#include "account/serverInterface.h"
#include "app/main.h"
#include "engine/net/Http.h"
#include "engine/native/Native.h"
#include "tests/support/loopback.h"
#include "engine/services/SocialSignIn.h"
#include "engine/display/Sprite.h"
#include "engine/widget/Widgets.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "gameHarness.h"
#include "state/names.h"
#include "state/prop.h"
#include "tests/backend/backend_fixture.h"
#include "tests/backend/faulty_proxy.h"

namespace {

using namespace gametest;
using backend_test::LocalBackend;
using nlohmann::json;

// Long enough for any short chain of requests on loopback to be answered and handled.
constexpr double chainMs = 1500;

// An empty `base` means the local backend itself, addressed by its port and ending in "/". A
// non-empty one, such as a proxy's or an odd server's, replaces only the address: the application
// id and key stay the same. An empty `saveDir` goes on to `options` as it is.
et::HarnessOptions accountOptions(const LocalBackend& backend, const std::string& saveDir = "",
                                  const std::string& base = "") {
  et::HarnessOptions o = options("Android", saveDir);
  o.settings.set("backend", {{"baseUrl", base.empty() ? "http://127.0.0.1:" + std::to_string(backend.port()) + "/" : base},
                             {"applicationId", backend_test::applicationId},
                             {"restKey", backend_test::restKey}});
  return o;
}

// The addresses the game asked for, with the id and key and anything secret cut out.
std::vector<std::string> requests(et::Harness& h, size_t from = 0) {
  // `from` is an index into the game's request log. A test that took the log's size earlier passes
  // it here to see only what was sent since then.
  std::vector<std::string> out;
  const auto& log = h.app().http().log();
  for (size_t i = from; i < log.size(); ++i) {
    std::string url = log[i].url;
    const std::string::size_type data = url.find("/data/");
    const std::string::size_type users = url.find("/users/");
    const std::string::size_type identity = url.find("/identity/");
    // A marker that is absent gives npos, the largest value there is, so the minimum is the
    // earliest marker present. An address ending in "/users/logout" is cut down to just that; with
    // no marker at all the whole address stays.
    const std::string::size_type at = std::min({data, users, identity});
    if (at != std::string::npos) url = url.substr(at);
    // The query goes before the id is replaced. A lookup such as "/data/data_tbl?props=objectId"
    // becomes "/data/data_tbl" and, having no "/" after the table name, is not mistaken for the
    // read of one record by its id.
    if (const auto q = url.find('?'); q != std::string::npos) url = url.substr(0, q);
    if (url.starts_with("/data/data_tbl/")) url = "/data/data_tbl/{id}";
    if (url.starts_with("/users/isvalidusertoken/")) url = "/users/isvalidusertoken/{token}";
    out.push_back(log[i].method + " " + url);
  }
  return out;
}

// A visible text object in the display tree holds `text`.
bool showsText(const json& node, const std::string& text) {
  // A hidden node ends the search for its whole subtree, so a visible text under a hidden group
  // does not count. A node with no "visible" entry counts as visible, and the text must match in
  // full, not in part.
  if (!node.value("visible", true)) return false;
  if (node.value("text", "") == text) return true;
  for (const json& child : node.value("children", json::array()))
    if (showsText(child, text)) return true;
  return false;
}

// A file that does not exist gives a null value. Asking that for a key by index gives null again,
// so a comparison fails with a plain message; `contains` answers false. A file that must be absent
// is better checked through `savedTable` itself.
json table(et::Harness& h, const std::string& file) { return h.savedTable(file).value_or(json()); }

// A device signed in to `user` with the record `objectId` and these device tables.
void writeSignedIn(const SaveFolder& folder, const json& user, const std::string& objectId) {
  // Both files have to be in the folder before the harness starts, because the session check and
  // the sync run at start-up. The first holds the login with its token, the second the id of the
  // record to read.
  folder.write("login_details.json", user.dump());
  folder.write("saveTblIdDetails.json",
               json{{"unlock_data_tbl", {{"objectId", objectId}}}, {"levels_percentage_tbl", json::object()}}.dump());
}

// Takes one percentage per level, eleven in all, to match the eleven zero distances. The place in
// the list is the level number less one: index 2 belongs to level03.
json gameData(std::vector<double> percentages) {
  json perLevel = json::array();
  for (int i = 0; i < 11; ++i) perLevel.push_back(0);
  return {{"distances", perLevel}, {"distances_perc", percentages}, {"soundOn", true}};
}

// The balance and purchases as the device keeps them. The code and the level percentages are taken
// out of the full record because the game keeps them in other files, personaldetail.json and
// game_data.json.
json purchase(long credit) {
  json p = backend_test::fullRecord(11111111, credit, 0);
  p.erase("code");
  for (auto level : prop::levelTbl) p.erase(std::string(level));
  return p;
}

// A loopback server that answers each "METHOD /end-of-address" with a fixed status and
// body, for answers the real backend never gives.
class OddBackend {
 public:
  // The handler holds `this`, so the object must outlive the server's thread, which the destructor
  // sees to. Gets, posts and puts share the handler, and an address with no answer listed gets a
  // 404, so an unexpected request fails instead of hanging.
  explicit OddBackend(std::map<std::string, std::pair<int, std::string>> answers) : answers_(std::move(answers)) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      for (const auto& [end, answer] : answers_) {
        const auto space = end.find(' ');
        // The address as it came, before any decoding.
        const std::string target = request.target.substr(0, request.target.find('?'));
        // The key splits at its first space into the method and the end of the address. "GET /REC"
        // therefore answers a GET of ".../data/data_tbl/REC" but not a PUT of it. If two keys fit
        // one request, the first in the map's sorted order wins.
        if (end.substr(0, space) != request.method || !target.ends_with(end.substr(space + 1))) continue;
        response.status = answer.first;
        response.set_content(answer.second, "application/json");
        return;
      }
      response.status = 404;
      response.set_content(R"({"code": 404, "message": "no such address"})", "application/json");
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    // The port is bound here and not in the thread, so `base()` already gives the right address
    // when the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~OddBackend() {
    // The stop must come first, since the join waits until the listening loop has ended. The join
    // must come before the members go, since the handler reads the answers from that thread.
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  // The key is the method, a space and the end of the address; the value is the status and the
  // body, sent as JSON whatever it holds.
  std::map<std::string, std::pair<int, std::string>> answers_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A loopback port that takes connections and never answers.
class SilentPort {
 public:
  SilentPort() {
    // A constructor cannot use the ASSERT macros, which return from the function, so a missing
    // port is recorded as a failure and the object is still built. Nothing accepts or reads on
    // this socket: a client is left to run into its own time-out.
    fd_ = testsupport::loopbackSocket(8, port_);
    if (fd_ < 0) ADD_FAILURE() << "no loopback port";
  }
  ~SilentPort() { close(fd_); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A login for the tests with fixed answers. The token and the owner are plain words so that the
// answers can be keyed on them: the session check's address ends in "/T0KEN".
const json signedInUser = {{"user-token", "T0KEN"}, {"ownerId", "OWNER"}, {"objectId", "OWNER"}};

// By default a well-formed record that belongs to `signedInUser`, with the id "REC". The changes
// go in last and win over everything else, so a case can spoil a single field, or the owner, and
// leave the rest valid.
json oddRecord(json changes = json::object()) {
  json record = backend_test::fullRecord(12345678, 300, 50);
  record["objectId"] = "REC";
  record["ownerId"] = "OWNER";
  record.update(changes);
  return record;
}

// The sign-in as the player does it: the profile overlay, its connect button, "Connect".
void signIn(et::Harness& h, const std::string& email) {
  // The answer is set before the button is pressed, because pressing it opens the prompt. The
  // e-mail picks the account: the same one signs in to the same player again. A failed ASSERT
  // returns from this helper only, so the calling test goes on to its own checks.
  h.app().social().setPromptAnswer("Player", email);
  showModal(h, sceneName::connectionPage);
  ASSERT_TRUE(h.press("FB_Login"));
  ASSERT_TRUE(h.alert("Connect"));
  h.wait(chainMs);
}

// The device and the backend disagree in both directions. The backend has 300 credits, the device
// 25 not yet sent: 325. Level03 is 80 there and 95 here, so 95 stays; level05 is 100 there and 40
// here, so 100 stays.
TEST(AccountSync, AtStartUpTheRecordIsReadMergedWrittenBackAndApplied) {
  LocalBackend backend;
  const json user = backend.socialPlayer("Ann", "ann@example.org");
  const std::string token = user["user-token"];
  json fixture = backend_test::fullRecord(12345678, 300, 0);
  fixture["level03"] = 80;
  fixture["level05"] = 100;
  fixture["level11"] = 100;
  const backend_test::Answer created = backend.post("/data/data_tbl", fixture, token);
  ASSERT_EQ(created.status, 200);

  SaveFolder folder;
  writeSignedIn(folder, user, created.body["objectId"]);
  folder.write("SaveTempTbl.json", R"({"diffCredit": 25})");
  // The local balance of 9000 contradicts the backend on purpose. The result of 325 shows that the
  // merge counts from the backend's balance and the difference, and never from this figure.
  folder.write("User_Properties.json", purchase(9000).dump());
  folder.write("game_data.json", gameData({10, 0, 95, 0, 40, 0, 0, 0, 0, 0, 0}).dump());

  auto h = atHome(accountOptions(backend, folder.path.string()));

  EXPECT_EQ(requests(*h), (std::vector<std::string>{"GET /users/isvalidusertoken/{token}", "GET /data/data_tbl/{id}",
                                                    "PUT /data/data_tbl/{id}"}));
  // The merge, field by field: the backend's balance plus the local difference, the higher
  // best of each level.
  const json record = backend.get("/data/data_tbl/" + created.body["objectId"].get<std::string>(), token).body;
  struct Row {
    const char* field;
    json value;
  };
  for (const Row& row : {Row{"totalCredit", 325}, Row{"level01", 10}, Row{"level03", 95}, Row{"level05", 100},
                         Row{"level11", 100}, Row{"code", 12345678}, Row{"cat7", true}, Row{"crown", true}})
    EXPECT_EQ(record[row.field], row.value) << row.field;

  // The files applied.
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 325);
  // The whole file is compared, not just the one entry, so this also shows that no note of the
  // last upload is left behind once its answer has been applied.
  EXPECT_EQ(table(*h, "SaveTempTbl.json"), json({{"diffCredit", 0}}));
  EXPECT_EQ(table(*h, "personaldetail.json")["code"], 12345678);
  EXPECT_EQ(table(*h, "game_data.json")["distances_perc"][2], 95);
  EXPECT_EQ(table(*h, "save_complete_level.json")["level05"], true);
  // Level03 ends at 95 and is not complete: only 100 completes a level. Level05 at 100 is
  // complete, and that is what opens level06 below.
  EXPECT_EQ(table(*h, "save_complete_level.json")["level03"], false);
  EXPECT_EQ(table(*h, "level_data.json")["unlock"]["level06"], true);
  EXPECT_EQ(table(*h, "level_data.json")["unlock"]["level11"], true);
  EXPECT_TRUE(shared::loginSuccess.get());
}

TEST(AccountSync, ARefusedSessionLeavesThePlayerSignedOutAndSendsNothingMore) {
  LocalBackend backend;
  json user = backend.socialPlayer("Ann", "ann@example.org");
  // The token is one the backend never gave out. It also holds a slash and dots, so it has to
  // travel encoded to reach the session check at all.
  user["user-token"] = "not-a-token/../x";
  SaveFolder folder;
  writeSignedIn(folder, user, "some-record");
  auto h = atHome(accountOptions(backend, folder.path.string()));
  // One request and no more: the record may be read only after the session is confirmed.
  EXPECT_EQ(requests(*h), std::vector<std::string>{"GET /users/isvalidusertoken/{token}"});
  EXPECT_FALSE(shared::loginSuccess.get());
  EXPECT_EQ(table(*h, "login_details.json")["user-token"], "not-a-token/../x");  // the saved login stays
}

// Runs the same update twice, once with the cat page in front and once with the profile overlay
// above it. The hook must fire with `true` in the first case and stay silent in the second.
TEST(AccountSync, AnUpdateUnlocksTheCatPageUnlessTheProfileOverlayIsOpen) {
  for (bool overProfile : {false, true}) {
    SCOPED_TRACE(overProfile ? "over the profile overlay" : "on the cat page");
    LocalBackend backend;
    const json user = backend.socialPlayer("Ann", "ann@example.org");
    const backend_test::Answer created =
        backend.post("/data/data_tbl", backend_test::fullRecord(12345678, 300, 0), user["user-token"]);
    SaveFolder folder;
    writeSignedIn(folder, user, created.body["objectId"]);
    auto h = atHome(accountOptions(backend, folder.path.string()));
    goTo(*h, sceneName::catPage);
    if (overProfile) showModal(*h, sceneName::connectionPage);
    std::vector<bool> calls;
    // Bound after the start-up sync and after the page has opened, so only calls caused by the
    // `sessionLogin` below are recorded. `calls` is declared before the binding and so outlives
    // the lambda that refers to it.
    HookBinding spy = changeEventInCatPage.bind([&](bool on) { calls.push_back(on); });
    sessionLogin();
    h->wait(chainMs);
    EXPECT_EQ(calls, overProfile ? std::vector<bool>{} : std::vector<bool>{true});
    if (overProfile) {
      EXPECT_NE(h->find("LogOut"), nullptr);
      // The press succeeds only if the overlay's buttons are enabled, so it shows that the sync
      // gave them back.
      EXPECT_TRUE(h->press("Sub_Exit"));
    }
  }
}

// The balance is 300 with 25 to send. The update carries 325; 9 credits are won before it is
// answered. The answer may clear only the 25 it carried, so 9 stay to be sent, the device shows
// 334, and the next start brings the backend to 334 too.
TEST(AccountSync, CreditsWonWhileTheUpdateIsOnItsWayStayToBeSent) {
  LocalBackend backend;
  const json user = backend.socialPlayer("Ann", "ann@example.org");
  const backend_test::Answer created = backend.post("/data/data_tbl", backend_test::fullRecord(12345678, 300, 0), user["user-token"]);
  SaveFolder folder;
  writeSignedIn(folder, user, created.body["objectId"]);
  folder.write("SaveTempTbl.json", R"({"diffCredit": 25})");
  auto h = launched(accountOptions(backend, folder.path.string()));
  // Goes one frame at a time to stop just when the third request, the update, has gone out. A
  // longer wait would let its answer be handled as well. The limit of 100 frames ends the loop
  // when no update comes, and the check below then fails.
  for (int frame = 0; frame < 100 && requests(*h).size() < 3; ++frame) h->frames(1);
  ASSERT_EQ(requests(*h).back(), "PUT /data/data_tbl/{id}");
  ASSERT_TRUE(prop::addCredits(9));  // a run ends before the update is answered
  h->wait(chainMs);
  const std::string id = created.body["objectId"];
  EXPECT_EQ(backend.get("/data/data_tbl/" + id, user["user-token"]).body["totalCredit"], 325);
  EXPECT_EQ(table(*h, "SaveTempTbl.json")["diffCredit"], 9);
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 334);
  // The first game has to be gone before a second one opens the same folder.
  h.reset();
  auto again = atHome(accountOptions(backend, folder.path.string()));
  EXPECT_EQ(backend.get("/data/data_tbl/" + id, user["user-token"]).body["totalCredit"], 334);
  EXPECT_EQ(table(*again, "SaveTempTbl.json")["diffCredit"], 0);
}

// The backend has added the 25 to its 300, but the device never hears of it and still holds them
// as unsent. The next start must see that they arrived and leave the balance at 325; sending them
// again would give 350.
TEST(AccountSync, ALostAnswerIsSettledAtTheNextStartNotCountedTwice) {
  LocalBackend backend;
  const json user = backend.socialPlayer("Ann", "ann@example.org");
  const backend_test::Answer created = backend.post("/data/data_tbl", backend_test::fullRecord(12345678, 300, 0), user["user-token"]);
  const std::string id = created.body["objectId"];
  SaveFolder folder;
  writeSignedIn(folder, user, id);
  folder.write("SaveTempTbl.json", R"({"diffCredit": 25})");
  {
    auto h = launched(accountOptions(backend, folder.path.string()));
    for (int frame = 0; frame < 100 && requests(*h).size() < 3; ++frame) h->frames(1);
    ASSERT_EQ(requests(*h).back(), "PUT /data/data_tbl/{id}");
    // Waits for the network without running a frame, so the answer arrives but the game never
    // handles it. Leaving the block then destroys the game in that state.
    h->app().http().waitIdle(5000);  // the backend stored it; the game dies before the answer
  }
  EXPECT_EQ(backend.get("/data/data_tbl/" + id, user["user-token"]).body["totalCredit"], 325);
  auto h = atHome(accountOptions(backend, folder.path.string()));
  EXPECT_EQ(backend.get("/data/data_tbl/" + id, user["user-token"]).body["totalCredit"], 325);
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 325);
  EXPECT_EQ(table(*h, "SaveTempTbl.json"), json({{"diffCredit", 0}}));
}

// The first sign-in's creation of the record reaches the backend, but its answer is lost:
// the connection drops once the backend stored it, or the request arrives twice and the
// second is refused because the player has a record now. The device's 100 credits count
// once, on the backend and on the device, then and after the next start.
TEST(AccountSignIn, ACreationWhoseAnswerWasLostCountsItsCreditsOnce) {
  using backend_test::FaultyProxy;
  struct Case {
    const char* what;
    FaultyProxy::Fault fault;
  };
  for (const Case& c : {Case{"the answer lost", FaultyProxy::Fault::loseAnswer},
                        Case{"delivered twice and refused the second time", FaultyProxy::Fault::sendTwice}}) {
    SCOPED_TRACE(c.what);
    LocalBackend backend;
    std::atomic<bool> struck = false;
    FaultyProxy proxy(backend.port(), [&](const std::string& line) {
      // The space after the table name marks the end of the address in the request line. Only a
      // post to the table itself matches, not one to a longer address.
      const bool creation = line.starts_with("POST ") && line.find("/data/data_tbl ") != std::string::npos;
      // `exchange` returns the old value, so only the first creation is struck. Other requests,
      // and a repeated creation, pass through unharmed; without this a retry could never succeed.
      return FaultyProxy::Fate{creation && !struck.exchange(true) ? c.fault : FaultyProxy::Fault::none};
    });
    const std::string viaProxy = "http://127.0.0.1:" + std::to_string(proxy.port()) + "/";
    SaveFolder folder;
    // The device's balance and its unsent difference are the same 100 credits. Counting both, or
    // counting the creation twice, would show as 200.
    folder.write("User_Properties.json", purchase(100).dump());
    folder.write("SaveTempTbl.json", R"({"diffCredit": 100})");
    {
      auto h = atHome(accountOptions(backend, folder.path.string(), viaProxy));
      signIn(*h, "ann@example.org");
      // Without this the test could pass with no fault having happened at all.
      EXPECT_TRUE(struck);
    }
    // The first launch settles what the lost answer left open. The second shows that the settling
    // is final and adds nothing more.
    for (int launch = 0; launch < 2; ++launch) {
      auto h = atHome(accountOptions(backend, folder.path.string(), viaProxy));
      h->wait(chainMs);
      const json login = table(*h, "login_details.json");
      // Lists the player's records with the saved session. Exactly one must come back: a second
      // would mean that the lost creation had been repeated as a new record.
      const json found = backend.get("/data/data_tbl?props=objectId", login["user-token"]).body;
      ASSERT_EQ(found.size(), 1u);
      const json record = backend.get("/data/data_tbl/" + found[0]["objectId"].get<std::string>(), login["user-token"]).body;
      EXPECT_EQ(record["totalCredit"], 100) << "launch " << launch;
      EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 100) << "launch " << launch;
      EXPECT_EQ(table(*h, "SaveTempTbl.json"), json({{"diffCredit", 0}})) << "launch " << launch;
    }
  }
}

// Another device writes the record between this device's read and its update: the update,
// merged from the older version, is refused, and the device reads, merges and writes again,
// so the other device's credits and best stay.
TEST(AccountSync, AnUpdateRefusedAsStaleIsMergedAgainFromAFreshRead) {
  using backend_test::FaultyProxy;
  // The sums: this device reads 300 and sends 325. Before that update arrives the other device
  // stores 350. The fresh read then gives 350 + 25 = 375. Overwriting would have left 325 and lost
  // both the other device's credits and its level02 best.
  LocalBackend backend;
  const json user = backend.socialPlayer("Ann", "ann@example.org");
  const json other = backend.socialPlayer("Ann", "ann@example.org");  // a second device's session
  const std::string id =
      backend.post("/data/data_tbl", backend_test::fullRecord(12345678, 300, 0), user["user-token"]).body["objectId"];
  int puts = 0;
  FaultyProxy proxy(backend.port(), [&](const std::string& line) {
    // The counter is raised only for a PUT, because the second test is skipped for other lines.
    // The other device's write goes straight to the backend while the first update is still held
    // in the proxy, which makes that update stale; the second update passes undisturbed.
    if (line.starts_with("PUT ") && ++puts == 1) {
      json theirs = {{"totalCredit", 350}, {"level02", 70}};
      EXPECT_EQ(backend.put("/data/data_tbl/" + id, theirs, other["user-token"]).status, 200);
    }
    return FaultyProxy::Fate{};
  });
  SaveFolder folder;
  writeSignedIn(folder, user, id);
  folder.write("User_Properties.json", purchase(325).dump());
  folder.write("SaveTempTbl.json", R"({"diffCredit": 25})");
  folder.write("game_data.json", gameData({40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).dump());
  auto h = atHome(accountOptions(backend, folder.path.string(), "http://127.0.0.1:" + std::to_string(proxy.port()) + "/"));
  h->wait(chainMs);

  // A conflict goes back to reading the record, not to the session check, and exactly one more
  // round follows.
  EXPECT_EQ(requests(*h), (std::vector<std::string>{"GET /users/isvalidusertoken/{token}", "GET /data/data_tbl/{id}",
                                                    "PUT /data/data_tbl/{id}", "GET /data/data_tbl/{id}",
                                                    "PUT /data/data_tbl/{id}"}));
  const json record = backend.get("/data/data_tbl/" + id, user["user-token"]).body;
  EXPECT_EQ(record["totalCredit"], 375);
  EXPECT_EQ(record["level01"], 40);
  EXPECT_EQ(record["level02"], 70);
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 375);
  EXPECT_EQ(table(*h, "SaveTempTbl.json"), json({{"diffCredit", 0}}));
  // Index 1 is level02: the best from the other device has reached this device's own file.
  EXPECT_EQ(table(*h, "game_data.json")["distances_perc"][1], 70);
  EXPECT_TRUE(h->app().native().alertLog().empty()) << "a conflict is no failure the player sees";
  EXPECT_TRUE(shared::loginSuccess.get());
}

// Walks through the requests that carry secrets, in addresses, headers or bodies, with the log
// switched on, and then searches everything written for each secret.
TEST(AccountFailures, NothingSecretReachesTheLog) {
  LocalBackend backend;
  et::HarnessOptions o = accountOptions(backend);
  engine::log::setQuiet(false);
  ::testing::internal::CaptureStderr();
  std::string userToken, accessToken;
  {
    auto h = atHome(std::move(o));
    signIn(*h, "hal@example.org");
    // Both tokens are read while the player is signed in, since the log-out below deletes the
    // login file and drops the social token.
    userToken = table(*h, "login_details.json").value("user-token", "");
    accessToken = h->app().social().currentAccessToken().value_or(engine::AccessToken{}).token;
    serverInterface::dataSent("Register", {{"email", "hal@example.org"}, {"password", "s3cret-Pa55"}});
    h->wait(chainMs);
    serverInterface::dataSent("login", {{"login", "hal@example.org"}, {"password", "s3cret-Pa55"}});
    h->wait(chainMs);
    // The profile overlay is still open, so this resume runs a session check, whose address holds
    // the user token.
    h->appEvent("applicationResume");
    h->wait(chainMs);
    // Closes whatever alerts the register and login attempts have left open, until no "OK" is
    // there to press, so that the log-out button can be reached.
    while (h->alert("OK")) {
    }
    ASSERT_TRUE(h->press("LogOut"));
    h->wait(chainMs);
  }
  const std::string out = ::testing::internal::GetCapturedStderr();
  engine::log::setQuiet(true);
  // The searches below say something only if a token of each kind was really caught. In the same
  // way the "[http]" check shows that the log was on: with nothing captured no secret could be
  // found either.
  ASSERT_FALSE(userToken.empty());
  ASSERT_FALSE(accessToken.empty());
  EXPECT_NE(out.find("[http]"), std::string::npos) << "the requests are logged";
  for (const std::string& secret : {userToken, accessToken, std::string("s3cret-Pa55"), backend_test::restKey,
                                    backend_test::applicationId})
    EXPECT_EQ(out.find(secret), std::string::npos) << secret << " in\n" << out;
}

// The account is new, so there is no backend balance to add to. The device's 40 credits, which are
// also its unsent difference, become the record's balance once: 40, not 80.
TEST(AccountSignIn, TheFirstSignInCreatesTheRecordWithANewCodeAndShowsTheSignedInLook) {
  LocalBackend backend;
  SaveFolder folder;
  folder.write("User_Properties.json", purchase(40).dump());
  folder.write("SaveTempTbl.json", R"({"diffCredit": 40})");
  folder.write("game_data.json", gameData({60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).dump());
  auto h = atHome(accountOptions(backend, folder.path.string()));
  signIn(*h, "bob@example.org");

  // `requests` cuts off the queries, so the two lookups in the table that come before the creation
  // look alike here.
  EXPECT_EQ(requests(*h), (std::vector<std::string>{"POST /identity/token", "GET /identity/me",
                                                    "POST /users/social/facebook/sdk/login", "GET /data/data_tbl",
                                                    "GET /data/data_tbl", "POST /data/data_tbl"}));
  const json login = table(*h, "login_details.json");
  // Only the bits for the group and for others are kept by the mask, so the owner's own
  // permissions may be anything.
  EXPECT_EQ(std::filesystem::status(std::filesystem::path(h->saveDir()) / "login_details.json").permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none)
      << "the saved login is the user's alone";
  const json ids = table(*h, "saveTblIdDetails.json")["unlock_data_tbl"];
  const json record = backend.get("/data/data_tbl/" + ids["objectId"].get<std::string>(), login["user-token"]).body;
  EXPECT_EQ(record["ownerId"], login["ownerId"]);
  EXPECT_EQ(record["totalCredit"], 40);
  EXPECT_EQ(record["level01"], 60);
  EXPECT_EQ(record["code"], table(*h, "personaldetail.json")["code"]);
  EXPECT_EQ(table(*h, "SaveTempTbl.json"), json({{"diffCredit", 0}}));
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 40);
  EXPECT_TRUE(shared::loginSuccess.get());
  EXPECT_NE(h->find("LogOut"), nullptr);
  EXPECT_EQ(h->find("FB_Login"), nullptr);
  EXPECT_TRUE(h->press("Sub_Exit"));  // the buttons are enabled again
}

TEST(AccountSignIn, TheNewCodeAvoidsTheCodesTaken) {
  // The same seed draws the same code: once free, once taken by another player.
  std::int64_t first = 0;
  {
    // The first run has a backend of its own, which goes away with the block. The second run
    // starts from an empty one, where the code is taken only because the test stores it there.
    LocalBackend backend;
    auto h = atHome(accountOptions(backend));
    signIn(*h, "bob@example.org");
    first = table(*h, "personaldetail.json")["code"].get<std::int64_t>();
  }
  LocalBackend backend;
  const json other = backend.socialPlayer("Cy", "cy@example.org");
  // The record with the drawn code must be in place before the sign-in. The status is asserted
  // because, without that record, the code would be free and the test would prove nothing.
  ASSERT_EQ(backend.post("/data/data_tbl", backend_test::fullRecord(long(first), 5, 0), other["user-token"]).status, 200);
  auto h = atHome(accountOptions(backend));
  signIn(*h, "bob@example.org");
  const json code = table(*h, "personaldetail.json")["code"];
  // Asserted before the value is read as a number, because reading a null that way throws.
  ASSERT_TRUE(code.is_number_integer());
  EXPECT_NE(code.get<std::int64_t>(), first);
}

TEST(AccountSignIn, ASecondPressWhileTheSignInRunsSendsNothingMore) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  h->app().social().setPromptAnswer("Player", "dee@example.org");
  showModal(*h, sceneName::connectionPage);
  ASSERT_TRUE(h->press("FB_Login"));
  ASSERT_TRUE(h->press("FB_Login") || true);  // the alert covers the button: no second prompt either
  ASSERT_TRUE(h->alert("Connect"));
  // The first "Connect" closed the prompt, so finding no other one shows that a single prompt was
  // opened.
  EXPECT_FALSE(h->alert("Connect"));
  // A session check from a resume over the overlay while the sign-in runs does nothing.
  h->frames(4);
  // Makes sure that the resume falls in the middle of the sign-in. If the sequence had ended
  // already, a session check would be right and the next comparison would be wrong.
  ASSERT_TRUE(serverInterface::sequenceRunning());
  const size_t before = h->app().http().log().size();
  h->appEvent("applicationResume");
  // Compared before another frame runs, so the sign-in's own later requests cannot be counted by
  // mistake.
  EXPECT_EQ(h->app().http().log().size(), before);
  h->wait(chainMs);
  int creations = 0;
  // Each comparison adds 0 or 1. The creations are counted in the game's log and the records on
  // the backend, so a second creation that was sent but refused would show too.
  for (const std::string& r : requests(*h)) creations += r == "POST /data/data_tbl";
  EXPECT_EQ(creations, 1);
  EXPECT_EQ(backend.counts()["data_tbl"], 1);
}

// Cancels twice: the second press succeeds only if the first cancel gave the button back. The log
// stays empty because the requests of a sign-in start only after "Connect".
TEST(AccountSignIn, CancellingTheSocialLogInGivesTheButtonsBack) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  showModal(*h, sceneName::connectionPage);
  ASSERT_TRUE(h->press("FB_Login"));
  ASSERT_TRUE(h->alert("Cancel"));
  EXPECT_TRUE(h->press("FB_Login"));
  EXPECT_TRUE(h->alert("Cancel"));
  EXPECT_TRUE(h->app().http().log().empty());
}

TEST(AccountSignIn, AnIdKeptFromAnEarlierAccountIsForgottenAndTheOtherRecordUntouched) {
  LocalBackend backend;
  const json other = backend.socialPlayer("Cy", "cy@example.org");
  const json theirs = backend.post("/data/data_tbl", backend_test::fullRecord(22222222, 77, 50), other["user-token"]).body;
  SaveFolder folder;
  // There is a saved record id but no saved login, as on a device that was signed out. The sign-in
  // has to find the record by its owner instead of trusting this id, which belongs to another
  // player.
  folder.write("saveTblIdDetails.json",
               json{{"unlock_data_tbl", {{"objectId", theirs["objectId"]}}}, {"levels_percentage_tbl", json::object()}}.dump());
  auto h = atHome(accountOptions(backend, folder.path.string()));
  signIn(*h, "bob@example.org");
  const json ids = table(*h, "saveTblIdDetails.json")["unlock_data_tbl"];
  EXPECT_NE(ids["objectId"], theirs["objectId"]);
  // The whole record is compared with what its creation returned, so any write to it shows,
  // whichever field it changed.
  EXPECT_EQ(backend.get("/data/data_tbl/" + theirs["objectId"].get<std::string>(), other["user-token"]).body, theirs);
}

TEST(AccountSync, ARecordOfAnotherOwnerIsRefused) {
  LocalBackend backend;
  const json other = backend.socialPlayer("Cy", "cy@example.org");
  const json theirs = backend.post("/data/data_tbl", backend_test::fullRecord(22222222, 77, 50), other["user-token"]).body;
  const json user = backend.socialPlayer("Ann", "ann@example.org");
  SaveFolder folder;
  // The session is Ann's and valid, but the id is that of Cy's record. The refusal therefore comes
  // from the read and not from the session check.
  writeSignedIn(folder, user, theirs["objectId"]);
  folder.write("SaveTempTbl.json", R"({"diffCredit": 25})");
  folder.write("User_Properties.json", purchase(40).dump());
  auto h = atHome(accountOptions(backend, folder.path.string()));
  // The backend gives no record of another owner: its refusal shows, nothing is written, and
  // the id is forgotten.
  ASSERT_FALSE(h->app().native().alertLog().empty());
  EXPECT_EQ(h->app().native().alertLog().back().title, "Message");
  EXPECT_EQ(backend.get("/data/data_tbl/" + theirs["objectId"].get<std::string>(), other["user-token"]).body, theirs);
  // The refused read must not cost the player anything: the 25 credits stay marked as unsent.
  EXPECT_EQ(table(*h, "SaveTempTbl.json")["diffCredit"], 25);
  EXPECT_EQ(table(*h, "saveTblIdDetails.json")["unlock_data_tbl"], json::object());
  // The next start looks the player's own record up and, finding none, creates it.
  h.reset();
  auto again = atHome(accountOptions(backend, folder.path.string()));
  EXPECT_EQ(requests(*again), (std::vector<std::string>{"GET /users/isvalidusertoken/{token}", "GET /data/data_tbl",
                                                        "GET /data/data_tbl", "POST /data/data_tbl"}));
  const json record = backend.get("/data/data_tbl/" + table(*again, "saveTblIdDetails.json")["unlock_data_tbl"]["objectId"].get<std::string>(),
                                  user["user-token"]).body;
  EXPECT_EQ(record["ownerId"], user["ownerId"]);
  // With no record to read, the new one starts from the device's own balance of 40. The unsent 25
  // are not added on top, which would give 65.
  EXPECT_EQ(record["totalCredit"], 40);
  EXPECT_EQ(backend.get("/data/data_tbl/" + theirs["objectId"].get<std::string>(), other["user-token"]).body, theirs);
}

// The log-out removes the login and the code but leaves the credits and the record id, so the same
// player can go on from there.
TEST(AccountLogOut, SignsOutForgetsTheLoginAndCodeAndKeepsTheProgress) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  prop::addCredits(30);
  signIn(*h, "eve@example.org");
  ASSERT_TRUE(shared::loginSuccess.get());
  // Kept for two comparisons: the log-out must leave the file as it is, and the second sign-in
  // must arrive at the same record.
  const json ids = table(*h, "saveTblIdDetails.json");
  ASSERT_TRUE(h->press("LogOut"));
  h->wait(chainMs);
  EXPECT_FALSE(shared::loginSuccess.get());
  EXPECT_FALSE(h->savedTable("login_details.json").has_value());
  EXPECT_FALSE(table(*h, "personaldetail.json").contains("code"));
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 30);
  EXPECT_EQ(table(*h, "saveTblIdDetails.json"), ids);
  EXPECT_NE(h->find("FB_Login"), nullptr);
  EXPECT_FALSE(h->app().social().currentAccessToken().has_value());
  // Signing in again finds the same record by its owner.
  ASSERT_TRUE(h->press("FB_Login"));
  ASSERT_TRUE(h->alert("Connect"));
  h->wait(chainMs);
  EXPECT_EQ(table(*h, "saveTblIdDetails.json")["unlock_data_tbl"]["objectId"], ids["unlock_data_tbl"]["objectId"]);
  // Still a single record: the second sign-in found the first one and did not create another.
  EXPECT_EQ(backend.counts()["data_tbl"], 1);
}

TEST(AccountLogOut, WithoutANetworkTheSocialLogOutStillHappensAndThePlayerStaysSignedIn) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  signIn(*h, "joy@example.org");
  ASSERT_TRUE(shared::loginSuccess.get());
  int closedPort = 0;
  {
    // The port is free again when this backend is destroyed at the end of the block, so connecting
    // to it fails at once instead of timing out.
    LocalBackend gone;
    closedPort = gone.port();
  }
  h->app().settings().set("backend.baseUrl", "http://127.0.0.1:" + std::to_string(closedPort) + "/");
  // The log-out's full address is held in a global of its own. It is set together with the base
  // address here so that the request really goes to the closed port.
  logOutURL = h->app().settings().str("backend.baseUrl") + version1 + "/users/logout";
  ASSERT_TRUE(h->press("LogOut"));
  h->frames(2);
  EXPECT_TRUE(showsText(h->dump()["tree"], serverInterface::noNetworkText));
  // The two halves of the log-out part here: the social session ends on the device alone, while
  // the saved login stays because the backend was never told.
  EXPECT_FALSE(h->app().social().currentAccessToken().has_value());
  EXPECT_TRUE(shared::loginSuccess.get());
  EXPECT_TRUE(table(*h, "login_details.json").contains("user-token"));
  EXPECT_NE(h->find("LogOut"), nullptr);
  EXPECT_TRUE(h->press("Sub_Exit")) << "the buttons came back";
}

// The log-out ends the session on the backend, so it goes out once: one whose answer is lost
// on the way back is not sent again, even on a connection kept alive from the sign-in.
TEST(AccountLogOut, ALogOutWhoseAnswerIsLostIsNotSentAgain) {
  using backend_test::FaultyProxy;
  LocalBackend backend;
  std::atomic<int> logOuts = 0;
  FaultyProxy proxy(backend.port(), [&](const std::string& line) {
    const bool logOut = line.find("/users/logout ") != std::string::npos;
    // Counted at the proxy, which sees each request that really arrives, so a repeat would show
    // even if the game's own log listed a single request.
    logOuts += logOut;
    return FaultyProxy::Fate{logOut ? FaultyProxy::Fault::loseAnswer : FaultyProxy::Fault::none};
  });
  auto h = atHome(accountOptions(backend, "", "http://127.0.0.1:" + std::to_string(proxy.port()) + "/"));
  signIn(*h, "kit@example.org");
  ASSERT_TRUE(shared::loginSuccess.get());
  ASSERT_TRUE(h->press("LogOut"));
  h->wait(chainMs);
  EXPECT_EQ(logOuts, 1);
}

// The erase clears the record id, which a plain log-out keeps, and it does so on the device only.
// The walk back through the screens then shows that the login file is gone and that the overlay is
// built in its signed-out form.
TEST(AccountLogOut, TheEraseSignsOutAndTheOverlayOffersTheConnectButton) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  signIn(*h, "eve@example.org");
  ASSERT_TRUE(shared::loginSuccess.get());
  // Back to the settings, the legal overlay, "Erase All", "Erase".
  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Legal"));
  h->wait(settleMs);
  ASSERT_TRUE(h->press("Erase_All"));
  ASSERT_TRUE(h->press("Erase"));
  h->wait(settleMs);
  EXPECT_FALSE(shared::loginSuccess.get());
  EXPECT_EQ(table(*h, "saveTblIdDetails.json")["unlock_data_tbl"], json::object());
  EXPECT_EQ(backend.counts()["data_tbl"], 1) << "the record stays on the backend";
  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  h->app().scenes().hideOverlay();
  h->wait(settleMs);
  EXPECT_FALSE(h->savedTable("login_details.json").has_value());
  showModal(*h, sceneName::connectionPage);
  EXPECT_NE(h->find("FB_Login"), nullptr);
  EXPECT_EQ(h->find("LogOut"), nullptr);
}

TEST(AccountFailures, ARefusalShowsTheMessageAlertWithTheBackendsText) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  serverInterface::dataSent("login", {{"login", "nobody@example.org"}, {"password", "wrong"}});
  h->wait(chainMs);
  // The size is asserted first, as the next lines index the alert. The alert is left open on
  // purpose: only an open one is listed here.
  ASSERT_EQ(h->app().native().openAlerts().size(), 1u);
  EXPECT_EQ(h->app().native().openAlerts()[0].title, "Message");
  EXPECT_FALSE(h->app().native().openAlerts()[0].text.empty());
  EXPECT_FALSE(table(*h, "login_details.json").contains("user-token"));
}

// The two operations have separate sets of kinds. "Register" is valid for `dataSent` and unknown
// to `dataRequest`; "Forget_Password" is close to the valid "Forget_Pass" but must not be taken
// for it; the empty kind is refused as well.
TEST(AccountFailures, AKindTheOperationDoesNotKnowSendsNothingAndIsLogged) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  h->wait(chainMs);
  // Taken after the start-up has settled, so `requests` from here on lists only what the four
  // calls below send.
  const size_t before = h->app().http().log().size();
  engine::log::setQuiet(false);
  ::testing::internal::CaptureStderr();
  serverInterface::dataRequest("Register", json::object());
  serverInterface::dataRequest("Forget_Password", json::object(), "a@example.org");
  serverInterface::dataSent("Session", json::object());
  serverInterface::dataSent("", json::object());
  h->wait(chainMs);
  const std::string out = ::testing::internal::GetCapturedStderr();
  engine::log::setQuiet(true);
  EXPECT_EQ(requests(*h, before), std::vector<std::string>{});
  for (const char* line : {"\"Register\" is not a kind of dataRequest", "\"Forget_Password\" is not a kind of dataRequest",
                           "\"Session\" is not a kind of dataSent", "\"\" is not a kind of dataSent"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

TEST(AccountFailures, NoConnectionShowsItsPanelWhereTheKindShowsIt) {
  LocalBackend backend;
  // A port nothing listens on: the backend's port once it has stopped.
  int closedPort = 0;
  {
    LocalBackend gone;
    closedPort = gone.port();
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  struct Case {
    const char* kind;
    bool overProfile;
    bool panel;
  };
  // The sending kind "Register" shows the panel on the home screen already. "Forget_Pass" fails
  // silently there and shows the panel only over the profile overlay.
  for (const Case& c : {Case{"Register", false, true}, Case{"Forget_Pass", false, false}, Case{"Forget_Pass", true, true}}) {
    auto h = atHome(accountOptions(backend, "", base));
    if (c.overProfile) showModal(*h, sceneName::connectionPage);
    // The two kinds belong to different operations: "Register" goes through `dataSent` with its
    // fields, "Forget_Pass" through `dataRequest` with the e-mail as its last argument.
    if (std::string(c.kind) == "Register")
      serverInterface::dataSent(c.kind, {{"email", "a@example.org"}, {"password", "x"}});
    else
      serverInterface::dataRequest(c.kind, json::object(), "a@example.org");
    h->frames(3);
    EXPECT_EQ(showsText(h->dump()["tree"], serverInterface::noNetworkText), c.panel) << c.kind;
    if (c.overProfile) {
      EXPECT_TRUE(h->press("Sub_Exit")) << "the buttons came back";
    }
  }
}

// Tests the address check by itself, then its reasons, then a running game with addresses it must
// refuse. Loopback in its usual spellings is allowed on plain http; any other host needs https.
TEST(AccountFailures, PlainHttpGoesToLoopbackOnly) {
  EXPECT_TRUE(engine::isSafeServiceAddress("http://127.0.0.1:8765/"));
  EXPECT_TRUE(engine::isSafeServiceAddress("http://localhost"));
  EXPECT_TRUE(engine::isSafeServiceAddress("http://[::1]:8765?x=1"));
  EXPECT_TRUE(engine::isSafeServiceAddress("https://api.example.org/"));
  for (const char* address : {"http://example.org/", "http://127.0.0.1.example.org/", "http://localhost@evil/", "ftp://x/",
                              "http://127.0.0.1:80@example.org/", "http://localhost:@example.org", "http://[::1]:x/"})
    EXPECT_FALSE(engine::isSafeServiceAddress(address)) << address;
  EXPECT_EQ(engine::percentEncode("a/b?c d"), "a%2Fb%3Fc%20d");
  // Each refusal says what is wrong.
  const std::string noSlash = "its loopback host is not followed by a port and \"/\" (a base address must end in \"/\")";
  const std::pair<const char*, std::string> reasons[] = {
      {"ftp://x/", "it is neither https nor plain http"},
      {"https://", "it names no host"},
      {"http://example.org/", "plain http goes to a loopback host only"},
      {"http://127.0.0.1:80@example.org/", "plain http goes to a loopback host only"},
      {"http://127.0.0.1:8765APP-ID/KEY/users/login", noSlash},
      {"http://localhostAPP-ID/KEY/users/login", noSlash},
      {"http://127.0.0.1:8765/APP-ID/KEY/users/login", ""},
  };
  for (const auto& [address, why] : reasons) EXPECT_EQ(engine::unsafeServiceAddress(address), why) << address;

  // A backend on plain http elsewhere gets nothing: no session check, no sign-in.
  LocalBackend unused;
  SaveFolder folder;
  // The device is signed in, so a start-up with a usable address would send a session check. The
  // empty log below therefore shows a refusal and not merely an idle game.
  writeSignedIn(folder, signedInUser, "REC");
  auto h = atHome(accountOptions(unused, folder.path.string(), "http://backend.example.org/"));
  showModal(*h, sceneName::connectionPage);
  ASSERT_TRUE(h->press("FB_Login"));
  EXPECT_FALSE(h->alert("Connect")) << "the sign-in stand-in is off";
  serverInterface::dataSent("login", {{"login", "a@example.org"}, {"password", "x"}});
  h->wait(settleMs);
  EXPECT_TRUE(h->app().http().log().empty());
  EXPECT_TRUE(h->press("Sub_Exit"));

  // A loopback base address without its "/" is told as that.
  h.reset();
  // The same backend with the final "/" left out, so the host is fine and only the ending is
  // wrong. The log is captured after the launch, which leaves just the refusal of the `dataSent`
  // call to be found.
  auto slashless = atHome(accountOptions(unused, folder.path.string(), "http://127.0.0.1:" + std::to_string(unused.port())));
  ::testing::internal::CaptureStderr();
  serverInterface::dataSent("login", {{"login", "a@example.org"}, {"password", "x"}});
  slashless->wait(settleMs);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the backend address cannot be used (" + noSlash + "): nothing is sent"), std::string::npos) << log;
  EXPECT_TRUE(slashless->app().http().log().empty());
}

TEST(AccountFailures, AddressValuesArePercentEncoded) {
  // `OddBackend` compares the address undecoded. The token "a/../b?c=d" must arrive as
  // "a%2F..%2Fb%3Fc%3Dd" for the 200; any other form gets the 404. The answer "false" then ends
  // the sync, which is why a single request is expected.
  OddBackend odd({{"GET /isvalidusertoken/a%2F..%2Fb%3Fc%3Dd", {200, "false"}}});
  LocalBackend unused;
  SaveFolder folder;
  writeSignedIn(folder, {{"user-token", "a/../b?c=d"}, {"ownerId", "OWNER"}}, "REC");
  auto h = atHome(accountOptions(unused, folder.path.string(), odd.base()));
  ASSERT_EQ(h->app().http().log().size(), 1u);
  EXPECT_EQ(h->app().http().log()[0].status, 200) << "the token travelled as one segment";
}

// A backend that refuses every update as stale: the sync reads and sends again five times,
// then stops with the backend's message; the note of the last upload stays for the next read
// to settle, and nothing is applied.
TEST(AccountFailures, ConflictsRetryABoundedNumberOfTimes) {
  // The record can be read each time, at the same version, and each update is refused with a 409,
  // so only the game's own limit can end the loop.
  OddBackend odd({{"GET /isvalidusertoken/T0KEN", {200, "true"}},
                  {"GET /data/data_tbl/REC", {200, oddRecord({{"version", 4}}).dump()}},
                  {"PUT /data/data_tbl/REC", {409, R"({"code": 4004, "message": "The record has changed since it was read."})"}}});
  LocalBackend unused;
  SaveFolder folder;
  writeSignedIn(folder, signedInUser, "REC");
  folder.write("SaveTempTbl.json", R"({"diffCredit": 7})");
  auto h = atHome(accountOptions(unused, folder.path.string(), odd.base()));
  std::vector<std::string> expected = {"GET /users/isvalidusertoken/{token}"};
  // The first attempt and five repeats make six pairs of a read and an update. With the session
  // check in front that is 13 requests.
  for (int i = 0; i < 6; ++i) {
    expected.push_back("GET /data/data_tbl/{id}");
    expected.push_back("PUT /data/data_tbl/{id}");
  }
  EXPECT_EQ(requests(*h), expected);
  ASSERT_EQ(h->app().native().alertLog().size(), 1u);
  EXPECT_EQ(h->app().native().alertLog().back().text, "The record has changed since it was read.");
  const json temp = table(*h, "SaveTempTbl.json");
  EXPECT_EQ(temp["diffCredit"], 7);
  // The 7 credits stay in both places: still unsent, and noted as the amount of the last upload.
  // The two must not be added up; the note lets a later read tell whether that upload arrived.
  EXPECT_EQ(temp["lastSent"]["sent"], 7);
  EXPECT_FALSE(serverInterface::sequenceRunning());
}

TEST(AccountFailures, AMalformedAnswerIsAFailedStepNeverACrashOrASuccess) {
  // 200 opening and 200 closing brackets are valid JSON, so this case fails on the depth of the
  // nesting and not on the syntax.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "[";
  for (int i = 0; i < 200; ++i) deep += "]";
  // One wrong answer per case. The list of requests tells where the sync stopped, and `signedIn`
  // whether it had passed the session check: a bad session answer leaves the player signed out, a
  // bad answer after it does not.
  struct Case {
    const char* name;
    std::map<std::string, std::pair<int, std::string>> answers;
    std::vector<std::string> requests;  // what goes out at start
    bool signedIn;
  };
  const std::string record = oddRecord().dump();
  // The bare JSON value true, which is the only good session answer among the cases; the text
  // "true" in quotes is refused.
  const std::pair<int, std::string> yes{200, "true"};
  const std::vector<std::string> upToRead = {"GET /users/isvalidusertoken/{token}", "GET /data/data_tbl/{id}"};
  const std::vector<std::string> all = {"GET /users/isvalidusertoken/{token}", "GET /data/data_tbl/{id}",
                                        "PUT /data/data_tbl/{id}"};
  const Case cases[] = {
      {"a session answer that is a text", {{"GET /T0KEN", {200, R"("true")"}}}, {all[0]}, false},
      {"a session answer nested too deep", {{"GET /T0KEN", {200, deep}}}, {all[0]}, false},
      {"a session answer that is not JSON", {{"GET /T0KEN", {200, "<html>yes</html>"}}}, {all[0]}, false},
      {"a record without its fields", {{"GET /T0KEN", yes}, {"GET /REC", {200, R"({"objectId": "REC"})"}}}, upToRead, true},
      {"a record with a balance of text", {{"GET /T0KEN", yes}, {"GET /REC", {200, oddRecord({{"totalCredit", "lots"}}).dump()}}}, upToRead, true},
      {"a record with a level above 100", {{"GET /T0KEN", yes}, {"GET /REC", {200, oddRecord({{"level02", 250}}).dump()}}}, upToRead, true},
      {"a record with a flag of number", {{"GET /T0KEN", yes}, {"GET /REC", {200, oddRecord({{"cat3", 1}}).dump()}}}, upToRead, true},
      {"a record of another owner", {{"GET /T0KEN", yes}, {"GET /REC", {200, oddRecord({{"ownerId", "SOMEONE"}}).dump()}}}, upToRead, true},
      {"an update answered with a list", {{"GET /T0KEN", yes}, {"GET /REC", {200, record}}, {"PUT /REC", {200, "[]"}}}, all, true},
      {"an update answered with another record", {{"GET /T0KEN", yes}, {"GET /REC", {200, record}},
                                                  {"PUT /REC", {200, oddRecord({{"ownerId", "SOMEONE"}}).dump()}}}, all, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OddBackend odd(c.answers);
    SaveFolder folder;
    writeSignedIn(folder, signedInUser, "REC");
    folder.write("SaveTempTbl.json", R"({"diffCredit": 7})");
    folder.write("saveTblIdDetails.json", json{{"unlock_data_tbl", {{"objectId", "REC"}}}, {"levels_percentage_tbl", json::object()}}.dump());
    LocalBackend unused;
    auto h = atHome(accountOptions(unused, folder.path.string(), odd.base()));
    EXPECT_EQ(requests(*h), c.requests);
    EXPECT_EQ(shared::loginSuccess.get(), c.signedIn);
    EXPECT_EQ(table(*h, "SaveTempTbl.json")["diffCredit"], 7) << "nothing of an answer is applied";
    // The spoiled records still hold 300 credits and a code wherever a case did not remove them. A
    // balance of 0 and no code show that a record is taken as a whole or not at all.
    EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 0);
    EXPECT_FALSE(table(*h, "personaldetail.json").contains("code"));
  }
}

TEST(AccountFailures, ATimeOutShowsBothPanelsOverTheProfileOverlayAndGivesTheButtonsBack) {
  SilentPort silent;
  LocalBackend unused;
  SaveFolder folder;
  writeSignedIn(folder, signedInUser, "REC");
  et::HarnessOptions o = accountOptions(unused, folder.path.string(), silent.base());
  // A short time-out keeps the test quick. It must be set before the options are moved into the
  // launch, because the start-up check already runs into it.
  o.settings.set("backend.timeoutMs", 300);
  auto h = atHome(std::move(o));
  EXPECT_FALSE(showsText(h->dump()["tree"], serverInterface::noNetworkText)) << "a start-up check shows nothing";
  showModal(*h, sceneName::connectionPage);
  // The same session check that failed silently at start-up now runs with the profile overlay
  // open, and this time the player is told.
  h->appEvent("applicationResume");
  EXPECT_FALSE(loading_img->isVisible) << "the session check never shows the spinner";
  h->frames(2);
  EXPECT_TRUE(showsText(h->dump()["tree"], serverInterface::noNetworkText));
  EXPECT_TRUE(showsText(h->dump()["tree"], serverInterface::timeOutText));
  EXPECT_FALSE(shared::loginSuccess.get());
  // A sending request's time-out shows over any screen and gives the overlay its buttons back.
  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  h->press("Sub_Exit");
  h->wait(settleMs);
  showModal(*h, sceneName::connectionPage);
  h->app().social().setPromptAnswer("Pat", "pat@example.org");
  h->wait(3000);  // the panels have faded
  // A different path from the resume above: a request that sends data, which does start the
  // spinner. The old panels had to fade first, or their text would be taken for the new one.
  serverInterface::dataSent("login", {{"login", "pat@example.org"}, {"password", "x"}});
  h->frames(2);
  EXPECT_TRUE(showsText(h->dump()["tree"], serverInterface::timeOutText));
  EXPECT_FALSE(loading_img->isVisible) << "the answer stopped the spinner";
  EXPECT_TRUE(h->press("Sub_Exit"));
}

TEST(AccountSync, AResumeOverTheProfileOverlaySyncsAgainAndShowsTheSignedInLook) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  signIn(*h, "flo@example.org");
  ASSERT_TRUE(shared::loginSuccess.get());
  // Won after the sign-in has synced everything, so these 15 credits are the whole difference and
  // the final balance is 0 + 15.
  prop::addCredits(15);
  const size_t from = h->app().http().log().size();
  h->appEvent("applicationResume");
  // Stops at the moment the record's read has gone out, after the session check. The spinner can
  // be seen only while that read is unanswered, and the limit of 30 frames ends the loop if it
  // never goes out.
  for (int frame = 0; frame < 30 && requests(*h, from).size() < 2; ++frame) h->frames(1);
  ASSERT_EQ(requests(*h, from).size(), 2u);
  EXPECT_TRUE(loading_img->isVisible) << "the record read over the overlay shows the spinner";
  h->wait(chainMs);
  EXPECT_EQ(requests(*h, from), (std::vector<std::string>{"GET /users/isvalidusertoken/{token}",
                                                          "GET /data/data_tbl/{id}", "PUT /data/data_tbl/{id}"}));
  EXPECT_EQ(table(*h, "SaveTempTbl.json")["diffCredit"], 0);
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 15);
  EXPECT_NE(h->find("LogOut"), nullptr);
  EXPECT_FALSE(loading_img->isVisible);
  // Over the settings a resume checks nothing.
  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  // A new mark after the overlay has closed: the resume below must leave the log at this size even
  // after a full wait.
  const size_t later = h->app().http().log().size();
  h->appEvent("applicationResume");
  h->wait(chainMs);
  EXPECT_EQ(h->app().http().log().size(), later);
}

TEST(AccountSignIn, ClosingTheOverlayDuringTheSignInAndOpeningItAgainGivesAFreshOverlay) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  h->app().social().setPromptAnswer("Gil", "gil@example.org");
  showModal(*h, sceneName::connectionPage);
  ASSERT_TRUE(h->press("FB_Login"));
  ASSERT_TRUE(h->alert("Connect"));
  h->frames(3);  // the profile answered: the buttons are off while the backend signs in
  // A refused press is the sign that the button is disabled. The overlay cannot be left in the
  // usual way now, so the next line closes it through the scenes.
  EXPECT_FALSE(h->press("Sub_Exit"));
  h->app().scenes().hideOverlay();
  // The sign-in carries on without its overlay and finishes during this wait. The overlay opened
  // next is built after that, so it must show the signed-in look and have working buttons from the
  // start.
  h->wait(settleMs);
  showModal(*h, sceneName::connectionPage);
  EXPECT_TRUE(shared::loginSuccess.get());
  EXPECT_NE(h->find("LogOut"), nullptr);
  EXPECT_TRUE(h->press("Sub_Exit"));
}

// Follows one account through three launches: a sign-in and a run, a restart that uploads the run
// and logs out, and a sign-in on an empty folder. Each block destroys its game at the end, which
// stands for closing the app.
TEST(AccountJourney, ConnectPlayRestartDisconnectAndGetTheProgressBackOnAnEmptyFolder) {
  LocalBackend backend;
  SaveFolder first;
  std::string code;
  {
    auto h = atHome(accountOptions(backend, first.path.string()));
    signIn(*h, "ivy@example.org");
    code = std::to_string(table(*h, "personaldetail.json")["code"].get<std::int64_t>());
    EXPECT_TRUE(showsText(h->dump()["tree"], std::string(connectionPage::friendCodeLabel) + code));
    // A run: its credits and a best percentage.
    ASSERT_TRUE(prop::addCredits(120));
    // Index 1 is level02. The table is changed directly and then saved, and nothing is sent: the
    // backend learns of the 100 and of the 120 credits only at the next start.
    prop::game_data["distances_perc"][1] = 100;
    prop::save(prop::Table::game_data);
  }
  {
    auto h = atHome(accountOptions(backend, first.path.string()));  // the restart syncs
    // The difference is back to 0, so the 120 credits have been uploaded. Level02 at 100 has
    // opened level03.
    EXPECT_EQ(table(*h, "SaveTempTbl.json")["diffCredit"], 0);
    EXPECT_EQ(table(*h, "level_data.json")["unlock"]["level03"], true);
    showModal(*h, sceneName::connectionPage);
    ASSERT_TRUE(h->press("LogOut"));
    h->wait(chainMs);
    ASSERT_NE(h->find("FB_Login"), nullptr);
  }
  // An empty folder stands for a new device. Only the e-mail leads back to the account, so
  // whatever is found below came from the backend, the code included.
  SaveFolder fresh;
  auto h = atHome(accountOptions(backend, fresh.path.string()));
  signIn(*h, "ivy@example.org");
  EXPECT_EQ(table(*h, "User_Properties.json")["totalCredit"], 120);
  EXPECT_EQ(table(*h, "game_data.json")["distances_perc"][1], 100);
  EXPECT_EQ(table(*h, "save_complete_level.json")["level02"], true);
  EXPECT_EQ(std::to_string(table(*h, "personaldetail.json")["code"].get<std::int64_t>()), code);
  // The new device took over the existing record and did not create a second one.
  EXPECT_EQ(backend.counts()["data_tbl"], 1);
}

TEST(AccountScreens, TheProfileOverlaySignedOutAndSignedIn) {
  LocalBackend backend;
  auto h = atHome(accountOptions(backend));
  showModal(*h, sceneName::connectionPage);
  EXPECT_TRUE(showsText(h->dump()["tree"], connectionPage::signedOutTop));
  EXPECT_TRUE(showsText(h->dump()["tree"], connectionPage::signedOutBottom));
  std::string error;
  // The pictures go to the test's temporary folder. Only the taking of each one is checked, not
  // its content; the texts are checked through the display tree.
  EXPECT_TRUE(h->shot(::testing::TempDir() + "connectionPage_signedOut.png", &error)) << error;
  ASSERT_TRUE(h->press("FB_Login"));
  EXPECT_TRUE(h->shot(::testing::TempDir() + "connectionPage_prompt.png", &error)) << error;
  ASSERT_TRUE(h->alert("Connect"));
  h->wait(chainMs);
  EXPECT_TRUE(showsText(h->dump()["tree"], connectionPage::signedInTop));
  EXPECT_TRUE(showsText(h->dump()["tree"], connectionPage::signedInBottom));
  // The signed-out text has to be gone as well, since both looks drawn over each other would pass
  // the two checks above.
  EXPECT_FALSE(showsText(h->dump()["tree"], connectionPage::signedOutTop));
  const std::string code = std::to_string(table(*h, "personaldetail.json")["code"].get<std::int64_t>());
  EXPECT_TRUE(showsText(h->dump()["tree"], std::string(connectionPage::friendCodeLabel) + code));
  EXPECT_TRUE(h->shot(::testing::TempDir() + "connectionPage_signedIn.png", &error)) << error;
}

}  // namespace
