// The local backend over HTTP: every address with good and bad ids, keys, tokens and
// bodies, what each stores, and that one player never reaches another's record.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

// Drives a live server through its HTTP client and judges it by status, JSON body and the row
// counts of its tables. The test framework builds a new fixture for each test, so every test
// starts with its own empty database and sets up the players it needs. The refusal tests share one
// path: sign in if a token is needed, take counts(), send a table of bad requests, then require
// equal counts. The session and log tests instead depend on the order of their requests, because a
// log-out ends the token that earlier steps use.
class Backend : public ::testing::Test {
 protected:
  LocalBackend backend;
};

// One request of the game's client, as it sends it.
struct Call {
  std::string method;
  std::string path;
  json body;  // null: none
  // A null body must become an empty string, since dump() would send the text "null". An empty
  // object is different: it goes out as "{}".
  std::string bodyText() const { return body.is_null() ? "" : body.dump(); }
};

// Every address, each with a body it would take.
std::vector<Call> everyAddress() {
  // Nested braces turn into a JSON object because each inner list is a pair that starts with a
  // string; nullptr turns into JSON null, which bodyText() sends as nothing.
  return {
      {"POST", "/users/register", {{"email", "new@example.org"}, {"password", "secret"}}},
      {"POST", "/users/login", {{"login", "new@example.org"}, {"password", "secret"}}},
      {"POST", "/users/social/facebook/sdk/login", {{"accessToken", "0"}}},
      {"GET", "/users/logout", nullptr},
      {"GET", "/users/isvalidusertoken/0", nullptr},
      {"POST", "/data/data_tbl", fullRecord(12345678, 0, 0)},
      {"GET", "/data/data_tbl?props=code", nullptr},
      {"GET", "/data/data_tbl/0", nullptr},
      {"PUT", "/data/data_tbl/0", {{"totalCredit", 5}}},
      {"POST", "/identity/token", {{"name", "Ann Example"}, {"email", "ann@example.org"}}},
      {"GET", "/identity/me", nullptr},
  };
}

TEST_F(Backend, EveryAddressChecksTheApplicationIdAndKeyFirst) {
  const json player = backend.socialPlayer("Ann Example", "ann@example.org");
  const std::string token = player["user-token"];
  // Taken after the sign-in, which itself stores rows; an earlier snapshot would differ at the end
  // even if every request were refused.
  const auto before = backend.counts();
  struct Prefix {
    std::string id, key;
  };
  // Each row breaks the prefix in one way: wrong id, wrong key, the two swapped, an id cut from 36
  // to 35 characters, and both empty, which makes "/users/login" into "///users/login".
  const Prefix wrong[] = {
      {"00000000-0000-0000-0000-000000000000", restKey},
      {applicationId, "00000000-0000-0000-0000-000000000000"},
      {restKey, applicationId},
      {applicationId.substr(0, 35), restKey},
      {"", ""},
  };
  // 11 addresses times 5 prefixes gives 55 requests. All carry a valid user token, so a 401 cannot
  // be put down to a player who is not logged in.
  for (const Call& call : everyAddress()) {
    for (const Prefix& prefix : wrong) {
      SCOPED_TRACE(call.method + " " + call.path + " with id " + prefix.id + " key " + prefix.key);
      const Answer answer = backend.send(call.method, LocalBackend::address(call.path, prefix.id, prefix.key),
                                         call.bodyText(), token);
      EXPECT_EQ(answer.status, 401);
      EXPECT_TRUE(answer.body["code"].is_number());
      EXPECT_TRUE(answer.body["message"].is_string());
    }
  }
  EXPECT_EQ(backend.counts(), before);
  // The loop sent a log-out with this token under each wrong prefix; the token still being valid
  // shows that none of them took effect. The body is a bare JSON true, not an object.
  EXPECT_EQ(backend.get("/users/isvalidusertoken/" + token).body, true);
}

TEST_F(Backend, UnknownAddressesMethodsAndHugeBodiesAreRefusedAsJson) {
  const auto before = backend.counts();
  // Two kinds of mistake are mixed here: paths that lead nowhere, including an empty or an extra
  // last segment, and known paths called with a method they do not take.
  const Call refused[] = {
      {"GET", "/", nullptr},
      {"GET", "/users", nullptr},
      {"GET", "/users/isvalidusertoken/", nullptr},
      {"GET", "/data/data_tbl/", nullptr},
      {"GET", "/data/other_tbl", nullptr},
      {"GET", "/data/data_tbl/a/b", nullptr},
      {"POST", "/users/unknown", json::object()},
      {"DELETE", "/data/data_tbl/0", nullptr},
      {"PATCH", "/data/data_tbl/0", json::object()},
      {"GET", "/users/login", nullptr},
      {"PUT", "/users/register", json::object()},
      {"POST", "/users/logout", json::object()},
  };
  for (const Call& call : refused) {
    SCOPED_TRACE(call.method + " " + call.path);
    const Answer answer = backend.send(call.method, LocalBackend::address(call.path), call.bodyText());
    // The two bounds accept 404 or 405, so the test does not fix which of them a given row gets.
    EXPECT_GE(answer.status, 404);
    EXPECT_LE(answer.status, 405);
    EXPECT_TRUE(answer.body["message"].is_string());
  }
  // 204,800 bytes that are not JSON either. Expecting 413 and not 400 means the size has to be
  // judged before the text is parsed, and no token is sent, so it also comes before any 401.
  const std::string huge(200 * 1024, 'x');
  for (const char* path : {"/users/register", "/data/data_tbl", "/identity/token"}) {
    const Answer answer = backend.send("POST", LocalBackend::address(path), huge);
    EXPECT_EQ(answer.status, 413) << path;
    EXPECT_TRUE(answer.body["message"].is_string());
  }
  EXPECT_EQ(backend.counts(), before);
}

TEST_F(Backend, BodiesThatAreNotObjectsOfTheRightFieldsStoreNothing) {
  const json player = backend.socialPlayer("Ann Example", "ann@example.org");
  const std::string token = player["user-token"];
  const auto before = backend.counts();
  // The brackets balance, so a body holding this is well-formed JSON and is not refused as a
  // syntax error.
  const std::string deep = std::string(64, '[') + std::string(64, ']');
  struct Bad {
    std::string path;
    // Raw text and not a json value, because several rows could not be built or dumped as JSON.
    std::string body;
  };
  // In the raw strings a \n stays as two characters, so it is the JSON parser that turns it into a
  // line break inside the name. The long password row closes its raw string early to splice in 129
  // letters, then adds the closing quote and brace.
  const Bad bad[] = {
      // not JSON, not an object, too deep
      {"/users/register", "{\"email\": "},
      {"/users/register", "[\"a@b.org\", \"pw\"]"},
      {"/users/register", ""},
      {"/users/register", "{\"email\": \"a@b.org\", \"password\": " + deep + "}"},
      {"/data/data_tbl", "null"},
      {"/identity/token", "\"text\""},
      // wrong types, missing or empty fields, unknown fields
      {"/users/register", R"({"email": "a@b.org"})"},
      {"/users/register", R"({"email": 5, "password": "pw"})"},
      {"/users/register", R"({"email": "a@b.org", "password": ""})"},
      {"/users/register", R"({"email": "not an address", "password": "pw"})"},
      {"/users/register", R"({"email": "a@b", "password": "pw"})"},
      {"/users/register", R"({"email": "a@b.org", "password": "pw", "objectId": "X"})"},
      {"/users/register", R"({"email": "a@b.org", "password": ")" + std::string(129, 'p') + "\"}"},
      {"/users/login", R"({"login": "", "password": ""})"},
      {"/users/login", R"({"login": ["a@b.org"], "password": "pw"})"},
      {"/users/social/facebook/sdk/login", R"({"accessToken": 7})"},
      {"/users/social/facebook/sdk/login", R"({"accessToken": "t", "fieldsMapping": ["name"]})"},
      {"/identity/token", R"({"name": "Ann"})"},
      {"/identity/token", R"({"name": "Ann", "email": "ann@example.org", "permissions": "public_profile"})"},
      {"/identity/token", R"({"name": "Ann", "email": "ann@example.org", "permissions": ["publish_actions"]})"},
      {"/identity/token", R"({"name": "Ann", "email": "ann@example.org", "id": "chosen"})"},
      {"/identity/token", R"({"name": "Ann\n", "email": "ann@example.org"})"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.path + " " + b.body.substr(0, 80));
    // The valid token goes with every row, so the record address has to refuse the body itself and
    // not a missing log-in.
    const Answer answer = backend.send("POST", LocalBackend::address(b.path), b.body, token);
    EXPECT_EQ(answer.status, 400);
    EXPECT_TRUE(answer.body["message"].is_string());
  }
  EXPECT_EQ(backend.counts(), before);
}

TEST_F(Backend, RegisteredPlayersLogInWithTheirPasswordOnly) {
  const Answer registered = backend.post("/users/register", {{"email", "Bea@Example.org"}, {"password", "s3cret pass"}});
  ASSERT_EQ(registered.status, 200);
  EXPECT_FALSE(registered.body.contains("user-token"));  // registering does not log in
  EXPECT_FALSE(registered.body.contains("password"));
  // The address comes back in lower case, which is why the next registration, differing only in
  // the case of its letters, counts as a duplicate and gets 409.
  EXPECT_EQ(registered.body["email"], "bea@example.org");
  EXPECT_EQ(registered.body["ownerId"], registered.body["objectId"]);

  const Answer again = backend.post("/users/register", {{"email", "bea@example.ORG"}, {"password", "other"}});
  EXPECT_EQ(again.status, 409);

  struct Attempt {
    std::string login, password;
    int status;
  };
  // The login ignores case but the password must match exactly: a changed last letter or a
  // trailing space fails. An unknown address gets the same 401 and code 3001 as a wrong password,
  // so the answer does not tell which was wrong.
  const Attempt attempts[] = {
      {"bea@example.org", "s3cret pass", 200},
      {"BEA@example.org", "s3cret pass", 200},
      {"bea@example.org", "s3cret pasS", 401},
      {"bea@example.org", "s3cret pass ", 401},
      {"nobody@example.org", "s3cret pass", 401},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.login + " / " + a.password);
    const Answer answer = backend.post("/users/login", {{"login", a.login}, {"password", a.password}});
    EXPECT_EQ(answer.status, a.status);
    if (a.status == 200) {
      EXPECT_EQ(answer.body["objectId"], registered.body["objectId"]);
      EXPECT_EQ(answer.body["ownerId"], registered.body["objectId"]);
      EXPECT_EQ(backend.get("/users/isvalidusertoken/" + answer.body["user-token"].get<std::string>()).body, true);
    } else {
      EXPECT_EQ(answer.body["code"], 3001);
    }
  }
  // One user, since the 409 stored nothing; two sessions, one for each attempt that expects 200.
  // Registering opens none.
  EXPECT_EQ(backend.counts()["users"], 1);
  EXPECT_EQ(backend.counts()["sessions"], 2);

  // The password is kept only as a salted slow hash; no token is kept as it was given.
  backend::Database db(backend.databasePath());
  // No WHERE is needed because the table holds a single user, as counted above.
  auto row = db.prepare("SELECT passwordHash FROM users");
  ASSERT_TRUE(row.step());
  EXPECT_TRUE(row.text(0).starts_with("$argon2id$")) << row.text(0);
  std::ifstream file(backend.databasePath(), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // In SQLite's write-ahead mode recent commits may still sit only in the "-wal" file, so it is
  // searched too. If there is no such file the stream yields nothing and the append adds nothing.
  std::ifstream wal(backend.databasePath() + "-wal", std::ios::binary);
  bytes.append(std::istreambuf_iterator<char>(wal), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("s3cret pass"), std::string::npos);
}

TEST_F(Backend, SessionsAreValidUntilLoggedOut) {
  const std::string token = backend.socialPlayer("Ann Example", "ann@example.org")["user-token"];
  // The same name and e-mail again, standing for one player on a second device: it must give a
  // separate session and not replace the first.
  const std::string other = backend.socialPlayer("Ann Example", "ann@example.org")["user-token"];
  EXPECT_NE(token, other);

  struct Check {
    std::string token;
    json valid;
  };
  // An unknown token is an ordinary question here, answered with 200 and false, not with an error.
  // The last row is a real token without its first character.
  for (const Check& c : {Check{token, true}, Check{other, true}, Check{"0", false}, Check{std::string(64, 'a'), false},
                         Check{token.substr(1), false}}) {
    const Answer answer = backend.get("/users/isvalidusertoken/" + c.token);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, c.valid) << c.token;
  }

  // With an empty token send() leaves the header out altogether, so this covers no header and the
  // next line a malformed one. Neither may end a session, hence the count of 2.
  EXPECT_EQ(backend.get("/users/logout").status, 401);
  EXPECT_EQ(backend.get("/users/logout", "not a token").status, 401);
  EXPECT_EQ(backend.counts()["sessions"], 2);
  EXPECT_EQ(backend.get("/users/logout", token).status, 200);
  // Repeating the log-out gives 401 because the first one removed the session, which also brings
  // the count from 2 to 1.
  EXPECT_EQ(backend.get("/users/logout", token).status, 401);
  EXPECT_EQ(backend.get("/users/isvalidusertoken/" + token).body, false);
  EXPECT_EQ(backend.get("/users/isvalidusertoken/" + other).body, true);  // the other device stays in
  EXPECT_EQ(backend.counts()["sessions"], 1);
}

TEST_F(Backend, EachRequestIsLoggedInOneLineWithoutSecrets) {
  const std::string password = "pass-Word-42";
  ASSERT_EQ(backend.post("/users/register", {{"email", "log@example.org"}, {"password", password}}).status, 200);
  const Answer user = backend.post("/users/login", {{"login", "log@example.org"}, {"password", password}});
  const std::string token = user.body["user-token"];
  const Answer access = backend.post("/identity/token", {{"name", "Log"}, {"email", "log@example.org"}});
  const std::string accessToken = access.body["accessToken"];
  backend.post("/users/social/facebook/sdk/login", {{"accessToken", accessToken}});
  const Answer made = backend.post("/data/data_tbl", fullRecord(12345678, 0, 0), token);
  const std::string objectId = made.body["objectId"];
  backend.get("/data/data_tbl/" + objectId, token);
  backend.get("/users/isvalidusertoken/" + token);
  // Puts the live token in a path that matches no address. The log must show "(unknown address)"
  // in its place, since echoing the path would write the token out.
  backend.send("GET", "/" + applicationId + "/" + restKey + "/" + token + "/unknown");
  // Must stay last among the requests: the record calls and the validity check above need the
  // session open.
  backend.get("/users/logout", token);

  // The log is written once the answer has gone; wait for the last line.
  std::vector<std::string> log;
  // Nine requests were sent, so nine lines are due. Each pass takes a fresh copy of the log, and
  // the wait gives up after about 200 times 5 ms, one second.
  for (int i = 0; i < 200 && (log = backend.log()).size() < 9; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(log.size(), 9u);
  // Lines come in the order the answers finished, which the server's threads may swap.
  for (const char* expected : {"POST /users/register 200", "GET /data/data_tbl/{objectId} 200",
                               "GET /users/isvalidusertoken/{token} 200", "GET (unknown address) 404"})
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](auto& line) { return line.find(expected) != std::string::npos; }))
        << expected;
  for (const std::string& line : log) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The record's objectId is held to the same rule as the keys and tokens, which is why the log
    // shows {objectId} in the path.
    for (const std::string& secret : {applicationId, restKey, password, token, accessToken, objectId})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace backend_test
