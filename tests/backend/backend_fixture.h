#pragma once
// A backend on 127.0.0.1, on a free port, over a database in a temporary folder, for one
// test; a cpp-httplib client that speaks to it as the game does; and a way to count what
// the database holds, so a refused request can be shown to have stored nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Database.h"
#include "backend/HttpServer.h"
#include "backend/Service.h"
#include "backend/Store.h"
#include "src/state/tables.h"

namespace backend_test {

using nlohmann::json;

inline const std::string applicationId = "0A1B2C3D-0000-4000-8000-00000000000A";
inline const std::string restKey = "0A1B2C3D-0000-4000-8000-00000000000B";

struct Answer {
  int status = 0;  // -1: no answer
  json body;       // discarded when the answer is not JSON
};

class LocalBackend {
 public:
  explicit LocalBackend(int threads = 4, std::chrono::milliseconds idleLimit = std::chrono::seconds(5))
      : folder_(makeFolder()),
        store_((folder_ / "backend.sqlite3").string()),
        service_(store_, {applicationId, restKey}),
        server_(service_, {0, threads,
                           [this](std::string_view line) {
                             std::lock_guard lock(logMutex_);
                             log_.emplace_back(line);
                           },
                           idleLimit}),
        client_("127.0.0.1", server_.port()) {
    server_.start();
  }
  ~LocalBackend() {
    server_.stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  int port() const { return server_.port(); }
  std::string databasePath() const { return (folder_ / "backend.sqlite3").string(); }

  // The path after the base address and the application id and key.
  static std::string address(const std::string& path, const std::string& id = applicationId,
                             const std::string& key = restKey) {
    return "/" + id + "/" + key + path;
  }

  Answer send(const std::string& method, const std::string& target, const std::string& body = "",
              const std::string& userToken = "", httplib::Headers extra = {}) {
    httplib::Headers headers = {{"Accept-Language", "en-US"}, {"application-type", "REST"}};
    if (!userToken.empty()) headers.emplace("user-token", userToken);
    headers.insert(extra.begin(), extra.end());
    httplib::Result result = [&] {
      if (method == "GET") return client_.Get(target, headers);
      if (method == "POST") return client_.Post(target, headers, body, "application/json");
      if (method == "PUT") return client_.Put(target, headers, body, "application/json");
      if (method == "DELETE") return client_.Delete(target, headers, body, "application/json");
      return client_.Patch(target, headers, body, "application/json");
    }();
    if (!result) return {-1, json()};
    return {result->status, json::parse(result->body, nullptr, false)};
  }
  Answer get(const std::string& path, const std::string& userToken = "") { return send("GET", address(path), "", userToken); }
  Answer post(const std::string& path, const json& body, const std::string& userToken = "") {
    return send("POST", address(path), body.dump(), userToken);
  }
  Answer put(const std::string& path, const json& body, const std::string& userToken = "") {
    return send("PUT", address(path), body.dump(), userToken);
  }

  // A player signed in through the identity stand-in and the social log-in (no password
  // hash to wait for): the user object with its "user-token".
  json socialPlayer(const std::string& name, const std::string& email) {
    const Answer token = post("/identity/token", {{"name", name}, {"email", email}});
    EXPECT_EQ(token.status, 200);
    const Answer user = post("/users/social/facebook/sdk/login", {{"accessToken", token.body["accessToken"]}});
    EXPECT_EQ(user.status, 200);
    return user.body;
  }

  // Rows of every table, to compare before and after a refused request.
  std::map<std::string, long> counts() {
    backend::Database db(databasePath());
    std::map<std::string, long> out;
    for (const char* table : {"users", "sessions", "social_profiles", "social_tokens", "data_tbl"}) {
      auto row = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      row.step();
      out[table] = long(row.integer(0));
    }
    return out;
  }

  std::vector<std::string> log() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

 private:
  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "catgame-backend-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
  }

  std::filesystem::path folder_;
  // Before the server, so that they outlive its last log line.
  std::mutex logMutex_;
  std::vector<std::string> log_;
  backend::Store store_;
  backend::Service service_;
  backend::HttpServer server_;
  httplib::Client client_;
};

// A record as the game makes one: a friend code, every cat and item owned, a balance and
// the eleven best percentages.
inline json fullRecord(long code, long credit, double percentage) {
  json record = {{"code", code}, {"totalCredit", credit}};
  for (auto cat : prop::catTbl) record[std::string(cat)] = true;
  for (auto item : prop::itemTbl) record[std::string(item)] = true;
  for (auto level : prop::levelTbl) record[std::string(level)] = percentage;
  return record;
}

}  // namespace backend_test
