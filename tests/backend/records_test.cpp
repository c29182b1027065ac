// Progress records in data_tbl: made, read, changed and looked up only with a session and
// only by their owner; stamped by the server; strict about what a body or a lookup holds.
#include <atomic>
#include <thread>

#include "src/state/tables.h"
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

// Two players, Ann with a record and Bob without one yet.
class Records : public ::testing::Test {
 protected:
  // Bob gets a session but no record, so tests can use him both as a stranger to Ann's record and
  // as a player who may still create one. A failed assertion here keeps the test body from running
  // with an empty record id.
  void SetUp() override {
    ann = backend.socialPlayer("Ann Example", "ann@example.org");
    bob = backend.socialPlayer("Bob Example", "bob@example.org");
    annToken = ann["user-token"];
    bobToken = bob["user-token"];
    // The three numbers come back throughout the tests: friend code 12345678, totalCredit 300, and
    // 80 for the levels.
    const Answer made = backend.post("/data/data_tbl", fullRecord(12345678, 300, 80), annToken);
    ASSERT_EQ(made.status, 200);
    annRecord = made.body;
    annId = annRecord["objectId"];
  }

  // Gives only the path. The get, post and put helpers take it as it is, while calls through
  // backend.send wrap it in LocalBackend::address first.
  std::string record(const std::string& id) { return "/data/data_tbl/" + id; }

  // GoogleTest builds a new fixture for each test, so each one works with its own LocalBackend
  // object.
  LocalBackend backend;
  // annRecord is the server's answer to the create request. Tests compare later reads with it to
  // show that a refused request left the record alone.
  json ann, bob, annRecord;
  std::string annToken, bobToken, annId;
};

TEST_F(Records, ACreatedRecordIsStampedAndReadBackWhole) {
  EXPECT_TRUE(annRecord["objectId"].is_string());
  EXPECT_EQ(annRecord["ownerId"], ann["objectId"]);
  EXPECT_TRUE(annRecord["created"].is_number_integer());
  // Compared field by field, because the answer also holds what the server adds, such as objectId,
  // ownerId and created. Comparing the two objects whole would fail.
  json expected = fullRecord(12345678, 300, 80);
  for (const auto& [name, value] : expected.items()) EXPECT_EQ(annRecord[name], value) << name;

  const Answer read = backend.get(record(annId), annToken);
  ASSERT_EQ(read.status, 200);
  // The whole body is compared here, stamps included, so creating and reading must answer the same
  // members with the same values.
  EXPECT_EQ(read.body, annRecord);
}

TEST_F(Records, AnUpdateChangesOnlyTheFieldsItSendsAndAnswersTheRecord) {
  // Starting from totalCredit 300 and 80 in each level checked here, totalCredit becomes 325 and
  // level03 becomes 95. level04 was not sent and must stay 80, as must the code, the owner and the
  // created stamp.
  const Answer updated = backend.put(record(annId), {{"totalCredit", 325}, {"level03", 95}, {"cat2", true}}, annToken);
  ASSERT_EQ(updated.status, 200);
  EXPECT_EQ(updated.body["totalCredit"], 325);
  EXPECT_EQ(updated.body["level03"], 95);
  EXPECT_EQ(updated.body["level04"], 80);
  EXPECT_EQ(updated.body["code"], 12345678);
  EXPECT_EQ(updated.body["ownerId"], ann["objectId"]);
  EXPECT_EQ(updated.body["created"], annRecord["created"]);
  EXPECT_TRUE(updated.body["updated"].is_number_integer());
  // The update's answer must equal a fresh read, so a client can take the answer as the stored
  // record without asking again.
  EXPECT_EQ(backend.get(record(annId), annToken).body, updated.body);

  // A fraction of a percent and a balance written as a float that is whole.
  const Answer fraction = backend.put(record(annId), json::parse(R"({"level05": 42.5, "totalCredit": 326.0})"), annToken);
  ASSERT_EQ(fraction.status, 200);
  EXPECT_EQ(fraction.body["level05"], 42.5);
  // The json library compares numbers by value across integer and float, so this checks that the
  // balance is 326 and not how it is written. A balance with a real fraction, such as 10.5, is
  // refused in the test of bad bodies below.
  EXPECT_EQ(fraction.body["totalCredit"], 326);
}

TEST_F(Records, EveryRecordAddressNeedsAValidSession) {
  // Cy's token was valid until the log-out, which makes it a different case from a token that
  // never existed.
  const std::string loggedOut = backend.socialPlayer("Cy", "cy@example.org")["user-token"];
  ASSERT_EQ(backend.get("/users/logout", loggedOut).status, 200);
  // Taken after Cy's log-in and log-out, so a later difference can only come from the requests in
  // the loop.
  const auto before = backend.counts();
  // The four cases are no token, a short wrong one, a 64-character one made up here and one whose
  // session has ended.
  for (const std::string& token : {std::string(), std::string("0"), std::string(64, 'f'), loggedOut}) {
    SCOPED_TRACE("token " + token);
    // Covers create, read, update and both kinds of lookup. Even the list of bare friend codes,
    // which is open to all players, needs a session.
    const Answer answers[] = {
        backend.post("/data/data_tbl", fullRecord(23456789, 0, 0), token),
        backend.get(record(annId), token),
        backend.put(record(annId), {{"totalCredit", 1}}, token),
        backend.get("/data/data_tbl?props=code", token),
        backend.get("/data/data_tbl?props=objectId,ownerId", token),
    };
    for (const Answer& answer : answers) {
      EXPECT_EQ(answer.status, 401);
      // A missing token and a wrong one share status 401 but differ in the body's code: 2001 for
      // the empty token, 2002 for the other three.
      EXPECT_EQ(answer.body["code"], token.empty() ? 2001 : 2002);
    }
  }
  EXPECT_EQ(backend.counts(), before);
  EXPECT_EQ(backend.get(record(annId), annToken).body, annRecord);
}

// Another player's record gets the same 404 as an id that does not exist, for reading and for
// writing, so the status does not tell Bob that Ann's record is there.
TEST_F(Records, OnePlayerNeverReadsFindsOrChangesAnothersRecord) {
  EXPECT_EQ(backend.get(record(annId), bobToken).status, 404);
  EXPECT_EQ(backend.put(record(annId), {{"totalCredit", 0}, {"level01", 0}}, bobToken).status, 404);
  EXPECT_EQ(backend.get(record("no-such-record"), annToken).status, 404);
  EXPECT_EQ(backend.put(record("no-such-record"), {{"totalCredit", 0}}, annToken).status, 404);

  // Bob's lookups list only Bob's records, whatever they ask for.
  const std::string lookups[] = {
      "/data/data_tbl",
      "/data/data_tbl?props=objectId,ownerId,created",
      "/data/data_tbl?props=code,objectId",
      "/data/data_tbl?props=code,totalCredit",
      "/data/data_tbl?where=ownerId%20%3D%20'" + ann["objectId"].get<std::string>() + "'",
      "/data/data_tbl?props=code&where=totalCredit%20%3D%20300",
      "/data/data_tbl?props=code&where=objectId%20%3D%20'" + annId + "'",
  };
  // Bob has no record yet, so the right answer is status 200 with an empty array, not an error.
  // The last two lookups ask for the code alone but filter on totalCredit or objectId. They must
  // stay limited to Bob's own records, or he could learn Ann's balance by trying values and
  // watching whether her code appears.
  for (const std::string& lookup : lookups) {
    const Answer answer = backend.get(lookup, bobToken);
    EXPECT_EQ(answer.status, 200) << lookup;
    EXPECT_EQ(answer.body, json::array()) << lookup;
  }
  // Friend codes alone are listed for every record, so a new code can avoid them.
  EXPECT_EQ(backend.get("/data/data_tbl?props=code", bobToken).body, (json{{{"code", 12345678}}}));
  // A condition on the code itself keeps the open list, which lets a player ask whether one
  // particular code is taken.
  EXPECT_EQ(backend.get("/data/data_tbl?props=code&where=code%20%3D%2012345678", bobToken).body,
            (json{{{"code", 12345678}}}));

  EXPECT_EQ(backend.get(record(annId), annToken).body, annRecord);
}

TEST_F(Records, TheGamesLookupFindsTheOwnRecordByOwner) {
  std::string props;
  const json fields = fullRecord(1, 1, 1);
  for (const auto& [name, value] : fields.items()) props += name + ",";
  props += "objectId,ownerId,created";
  const Answer mine = backend.get("/data/data_tbl?props=" + props, annToken);
  ASSERT_EQ(mine.status, 200);
  ASSERT_EQ(mine.body.size(), 1u);
  json listed = annRecord;
  listed.erase("uploads");  // only a record's own read tells its uploads
  listed.erase("version");  // not asked for
  EXPECT_EQ(mine.body[0], listed);

  const Answer own = backend.get("/data/data_tbl?props=objectId%20,%20ownerId&where=code%20%3D%2012345678%20AND%20cat1%20%3D%20true", annToken);
  EXPECT_EQ(own.body, (json{{{"objectId", annId}, {"ownerId", ann["objectId"]}}}));
  EXPECT_EQ(backend.get("/data/data_tbl?props=objectId&where=cat1%20%3D%20false", annToken).body, json::array());
}

TEST_F(Records, OneRecordPerPlayerAndOneFriendCodePerRecord) {
  const auto before = backend.counts();
  // The friend code is a new one, so the conflict can only come from Ann already having a record.
  // The next request is the reverse: Bob has no record, but the code is Ann's.
  EXPECT_EQ(backend.post("/data/data_tbl", fullRecord(23456789, 0, 0), annToken).status, 409);
  EXPECT_EQ(backend.post("/data/data_tbl", fullRecord(12345678, 0, 0), bobToken).body["code"], 4003);
  EXPECT_EQ(backend.counts(), before);

  const Answer bobs = backend.post("/data/data_tbl", fullRecord(23456789, 0, 0), bobToken);
  ASSERT_EQ(bobs.status, 200);
  // The rule on codes holds for updates too. Bob may not move from 23456789 to Ann's 12345678, yet
  // Ann may send her own code again, so the check must leave out the record being changed.
  EXPECT_EQ(backend.put(record(bobs.body["objectId"]), {{"code", 12345678}}, bobToken).status, 409);
  EXPECT_EQ(backend.put(record(annId), {{"code", 12345678}}, annToken).status, 200);  // its own code
  EXPECT_EQ(backend.get("/data/data_tbl?props=code", bobToken).body, (json{{{"code", 12345678}}, {{"code", 23456789}}}));
}

TEST_F(Records, BodiesWithUnknownServerOwnedOrMistypedFieldsChangeNothing) {
  const auto before = backend.counts();
  const std::string bodies[] = {
      R"({"cat1": 1})",
      R"({"cat1": "true"})",
      R"({"totalCredit": "300"})",
      R"({"totalCredit": 10.5})",
      R"({"totalCredit": 1e300})",
      R"({"totalCredit": 1000000000})",
      R"({"totalCredit": -1000000000})",
      R"({"totalCredit": -9007199254740993})",
      R"({"totalCredit": 9007199254740993})",
      R"({"totalCredit": 18446744073709551615})",
      R"({"level03": 101})",
      R"({"level03": -1})",
      R"({"level03": null})",
      R"({"code": 12345670})",
      R"({"code": 1234567})",
      R"({"code": "12345678"})",
      R"({"objectId": "mine"})",
      R"({"ownerId": "someone"})",
      R"({"created": 0})",
      R"({"version": 7})",
      R"({"cat21": true})",
      R"({"totalCredit": 5, "password": "x"})",
      R"({"cat1": {"nested": true}})",
      R"(["totalCredit", 5])",
      R"({"totalCredit": 5)",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    const Answer update = backend.send("PUT", LocalBackend::address(record(annId)), body, annToken);
    EXPECT_EQ(update.status, 400);
    EXPECT_TRUE(update.body["message"].is_string());
    const Answer create = backend.send("POST", LocalBackend::address("/data/data_tbl"), body, bobToken);
    EXPECT_EQ(create.status, 400);
  }
  EXPECT_EQ(backend.counts(), before);
  EXPECT_EQ(backend.get(record(annId), annToken).body, annRecord);
}

TEST_F(Records, LookupsAreReadStrictlyAndNeverBecomeSql) {
  // Values must match the field's type: a quoted code, a number for cat1 and a word for level01
  // are all refused. offset=1 fails on its own, although LookupsPage uses an offset together with
  // pageSize.
  const std::string bad[] = {
      "props=",
      "props=code,",
      "props=secret",
      "props=code%3B%20DROP%20TABLE%20data_tbl",
      "props=code&props=objectId",
      "where=",
      "where=1%20%3D%201",
      "where=code%20%3D%2012345678%20OR%201%20%3D%201",
      "where=code%20%3D%2012345678%3B%20DROP%20TABLE%20users",
      "where=ownerId%20%3D%20'x'%20OR%20'1'%20%3D%20'1'",
      "where=ownerId%20%3D%20'unclosed",
      "where=ownerId%20LIKE%20'%25'",
      "where=code%20%3D%20'12345678'",
      "where=cat1%20%3D%201",
      "where=level01%20%3D%20abc",
      "where=code%20%3D%2012345678%20AND",
      "pageSize=0",
      "pageSize=ten",
      "offset=1",
      "sortBy=created",
  };
  for (const std::string& query : bad) {
    const Answer answer = backend.get("/data/data_tbl?" + query, annToken);
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_TRUE(answer.body["message"].is_string()) << query;
  }
  // A quote inside a text is a quote, not the end of the text.
  EXPECT_EQ(backend.get("/data/data_tbl?where=ownerId%20%3D%20'x''%20OR%20''1''%20%3D%20''1'", annToken).body,
            json::array());
  // Ann's record can still be read and data_tbl still holds one row, so none of the DROP TABLE
  // texts above was run.
  EXPECT_EQ(backend.get(record(annId), annToken).body, annRecord);
  EXPECT_EQ(backend.counts()["data_tbl"], 1);
}

TEST_F(Records, LookupsPage) {
  for (const auto& [name, token] : {std::pair{"Cy", "cy@example.org"}, {"Di", "di@example.org"}}) {
    const std::string t = backend.socialPlayer(name, token)["user-token"];
    ASSERT_EQ(backend.post("/data/data_tbl", {{"code", std::string(name) == "Cy" ? 22222222 : 33333333}}, t).status, 200);
  }
  // Records made in the same millisecond follow each other in an order of their own: the
  // pages cut the whole list where it stands, each record on one page.
  const json all = backend.get("/data/data_tbl?props=code", bobToken).body;
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(backend.get("/data/data_tbl?props=code&pageSize=2", bobToken).body, json::array({all[0], all[1]}));
  EXPECT_EQ(backend.get("/data/data_tbl?props=code&pageSize=2&offset=2", bobToken).body, json::array({all[2]}));
}
// The balance holds what a device can hold, to both ends of its range.
TEST_F(Records, TheBalanceTakesTheGamesWholeCreditRange) {
  for (std::int64_t credit : {-prop::creditLimit, prop::creditLimit, std::int64_t(0)}) {
    const Answer update = backend.put(record(annId), {{"totalCredit", credit}}, annToken);
    ASSERT_EQ(update.status, 200) << credit;
    EXPECT_EQ(update.body["totalCredit"], credit);
  }
}

// Every update adds one to the record's version. An update that says which version it was
// merged from ("record-version") is made only while the record still has it; otherwise it
// is refused with a code of its own and changes nothing. Without the header, as before.
TEST_F(Records, AnUpdateMergedFromAnOlderVersionIsRefused) {
  EXPECT_EQ(annRecord["version"], 0);
  const auto update = [&](long credit, const std::string& version) {
    httplib::Headers headers;
    if (!version.empty()) headers.emplace("record-version", version);
    return backend.send("PUT", LocalBackend::address(record(annId)), json{{"totalCredit", credit}}.dump(), annToken,
                        headers);
  };
  const Answer first = update(310, "0");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["version"], 1);

  const json before = backend.get(record(annId), annToken).body;
  const Answer stale = update(999, "0");
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.body["code"], 4004);
  EXPECT_TRUE(stale.body["message"].is_string());
  for (const char* bad : {"one", "-1", "1.0", "1x"}) EXPECT_EQ(update(999, bad).status, 400) << bad;
  EXPECT_EQ(backend.get(record(annId), annToken).body, before);

  EXPECT_EQ(update(320, "1").body["version"], 2);
  const Answer unchecked = update(330, "");
  ASSERT_EQ(unchecked.status, 200);
  EXPECT_EQ(unchecked.body["version"], 3);
  // Someone else's record stays not found, whatever version is named.
  EXPECT_EQ(backend.send("PUT", LocalBackend::address(record(annId)), json{{"totalCredit", 1}}.dump(), bobToken,
                         {{"record-version", "3"}})
                .status,
            404);
}

// Twenty sessions of one player read, add one and write back at once, each retrying from
// a fresh read when its update is refused as stale: not one increment is lost.
TEST_F(Records, ConcurrentReadThenIncrementLosesNothingWithTheVersionCheck) {
  ASSERT_EQ(backend.put(record(annId), {{"totalCredit", 0}}, annToken).status, 200);
  constexpr int sessions = 20, increments = 20;
  std::vector<std::string> tokens;
  for (int s = 0; s < sessions; ++s) tokens.push_back(backend.socialPlayer("Ann Example", "ann@example.org")["user-token"]);
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (const std::string& session : tokens)
    threads.emplace_back([&, session] {
      httplib::Client client("127.0.0.1", backend.port());
      const httplib::Headers token = {{"user-token", session}};
      for (int i = 0; i < increments; ++i) {
        for (int attempt = 0;; ++attempt) {
          auto read = client.Get(LocalBackend::address(record(annId)), token);
          if (!read || read->status != 200 || attempt > 1000) {
            ++failures;
            break;
          }
          const json now = json::parse(read->body);
          httplib::Headers headers = token;
          headers.emplace("record-version", std::to_string(now["version"].get<long>()));
          auto written = client.Put(LocalBackend::address(record(annId)), headers,
                                    json{{"totalCredit", now["totalCredit"].get<long>() + 1}}.dump(), "application/json");
          if (written && written->status == 200) break;
          if (!written || written->status != 409) {
            ++failures;
            break;
          }
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(backend.get(record(annId), annToken).body["totalCredit"], sessions * increments);
}

TEST_F(Records, AnUploadsMarkIsKeptWithTheRecordItWrote) {
  // The mark travels in the upload-id header, outside the record's body. Every call sends the same
  // totalCredit, so the uploads differ only by their marks.
  const auto upload = [&](const std::string& mark) {
    return backend.send("PUT", LocalBackend::address(record(annId)), json{{"totalCredit", 1}}.dump(), annToken,
                        {{"upload-id", mark}});
  };
  ASSERT_EQ(upload("device-a-0001").status, 200);
  const Answer second = upload("device-b-0002");
  ASSERT_EQ(second.status, 200);
  // The newest mark comes first.
  EXPECT_EQ(second.body["uploads"], (json{"device-b-0002", "device-a-0001"}));
  EXPECT_EQ(backend.get(record(annId), annToken).body["uploads"], second.body["uploads"]);
  // Bob's upload to Ann's record writes nothing and leaves no mark.
  EXPECT_EQ(backend.send("PUT", LocalBackend::address(record(annId)), json{{"totalCredit", 2}}.dump(), bobToken,
                         {{"upload-id", "bobs-mark-01"}})
                .status,
            404);

  const json before = backend.get(record(annId), annToken).body;
  // Too short, too long, a space, slashes and a quote. A bad mark refuses the whole upload with
  // 400; it is not saved without its mark.
  for (const std::string& bad : std::vector<std::string>{"short", std::string(65, 'a'), "with space!", "a/b/../../c", "mark\"quote"}) {
    const Answer refused = upload(bad);
    EXPECT_EQ(refused.status, 400) << bad;
    EXPECT_TRUE(refused.body["message"].is_string()) << bad;
  }
  // The credit sent equals the stored one, so it could not show a wrong write. The comparison of
  // the whole record also covers the list of marks and the updated stamp.
  EXPECT_EQ(backend.get(record(annId), annToken).body, before);

  // Only the last ones are kept.
  for (int i = 0; i < backend::Store::keptUploadMarks + 5; ++i) ASSERT_EQ(upload("mark-" + std::to_string(1000 + i)).status, 200);
  // The loop sends five more marks than are kept. If 10 were kept, it would send mark-1000 to
  // mark-1014, and the list would hold ten of them with mark-1014 in front. The two device marks
  // from the start of the test would be gone as well.
  const json marks = backend.get(record(annId), annToken).body["uploads"];
  ASSERT_EQ(marks.size(), size_t(backend::Store::keptUploadMarks));
  EXPECT_EQ(marks[0], "mark-" + std::to_string(1000 + backend::Store::keptUploadMarks + 4));
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

// A database file from before records had versions is given them, every record at 0.
TEST(RecordStore, AFileWithoutVersionsGetsThemAtItsFirstOpen) {
  LocalBackend made;
  const json player = made.socialPlayer("Ann Example", "ann@example.org");
  ASSERT_EQ(made.post("/data/data_tbl", fullRecord(12345678, 300, 80), player["user-token"]).status, 200);
  std::string id, owner;
  {
    backend::Database db(made.databasePath());
    db.exec("ALTER TABLE data_tbl DROP COLUMN version");
    auto row = db.prepare("SELECT objectId, ownerId FROM data_tbl");
    ASSERT_TRUE(row.step());
    id = row.text(0);
    owner = row.text(1);
  }
  backend::Store reopened(made.databasePath());
  const auto record = reopened.readRecord(id, owner);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["version"], 0);
  EXPECT_EQ((*record)["totalCredit"], 300);
}

// Statements are kept for the next use of their SQL: each use starts with no bindings and
// from the first row, and the same SQL asked for while one is still stepping gets its own.
TEST(RecordStore, AKeptStatementStartsAfreshAtEachUseAndNeverTwiceAtOnce) {
  backend::Database db(":memory:");
  db.exec("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);");
  const std::string sql = "SELECT n FROM t WHERE n >= ? ORDER BY n";
  {
    auto first = db.prepare(sql);
    first.bind(1, std::int64_t(2));
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.integer(0), 2);
    auto nested = db.prepare(sql);  // while the first is lent out
    nested.bind(1, std::int64_t(1));
    ASSERT_TRUE(nested.step());
    EXPECT_EQ(nested.integer(0), 1);
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.integer(0), 3);
  }
  {
    auto unbound = db.prepare(sql);
    EXPECT_FALSE(unbound.step()) << "a binding of an earlier use is left: n >= NULL matches nothing";
  }
  auto again = db.prepare(sql);
  again.bind(1, std::int64_t(1));
  ASSERT_TRUE(again.step());
  EXPECT_EQ(again.integer(0), 1) << "starts from the first row";
}

}  // namespace
}  // namespace backend_test
