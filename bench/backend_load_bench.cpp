// A bounded load test of the local backend on loopback: many players sync at once, each
// reading its record and writing it back with one more credit, as the start-up sync does.
// One iteration: the server starts on a free port over a temporary database, the players
// sign in through the identity stand-in and make their records, then every player runs its
// syncs on a thread of its own; it stops once every sync is done.
//
// Counters: requests per second of the sync phase, the median and 99th percentile latency of
// the read and of the update, and the errors and lost updates (both must be 0: a record must end
// with as many credits as its player's updates added).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/HttpServer.h"
#include "backend/Service.h"
#include "backend/Store.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

const std::string applicationId = "0B000000-0000-4000-8000-00000000000A";
const std::string restKey = "0B000000-0000-4000-8000-00000000000B";

std::string address(const std::string& path) { return "/" + applicationId + "/" + restKey + path; }

struct Player {
  std::string token;
  std::string recordId;
  std::vector<double> readMs, updateMs;
  int errors = 0;
};

// Signs one player in and makes its record with 0 credits.
bool signIn(httplib::Client& client, int n, Player& player) {
  const json who = {{"name", "Player " + std::to_string(n)}, {"email", "player" + std::to_string(n) + "@example.org"}};
  auto access = client.Post(address("/identity/token"), who.dump(), "application/json");
  if (!access || access->status != 200) return false;
  const json login = {{"accessToken", json::parse(access->body)["accessToken"]}};
  auto user = client.Post(address("/users/social/facebook/sdk/login"), login.dump(), "application/json");
  if (!user || user->status != 200) return false;
  player.token = json::parse(user->body)["user-token"];
  const json record = {{"totalCredit", 0}, {"level01", 0}};
  auto made = client.Post(address("/data/data_tbl"), {{"user-token", player.token}}, record.dump(), "application/json");
  if (!made || made->status != 200) return false;
  player.recordId = json::parse(made->body)["objectId"];
  return true;
}

double elapsedMs(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// One player's syncs, as the game's client makes them: read the record, write it back with
// one more credit, the upload's mark and the version it was merged from.
void sync(int port, int rounds, Player& player) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = {{"user-token", player.token}};
  const std::string path = address("/data/data_tbl/" + player.recordId);
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    auto read = client.Get(path, headers);
    player.readMs.push_back(elapsedMs(start));
    if (!read || read->status != 200) {
      ++player.errors;
      continue;
    }
    const json record = json::parse(read->body, nullptr, false);
    const json merged = {{"totalCredit", record.value("totalCredit", 0) + 1}, {"level01", std::min(100, round)}};
    // The game marks each upload so that a lost answer can be settled later.
    httplib::Headers upload = headers;
    upload.emplace("upload-id", "bench-" + player.recordId.substr(0, 8) + "-" + std::to_string(round));
    upload.emplace("record-version", std::to_string(record.value("version", 0)));
    start = Clock::now();
    auto updated = client.Put(path, upload, merged.dump(), "application/json");
    player.updateMs.push_back(elapsedMs(start));
    if (!updated || updated->status != 200) ++player.errors;
  }
}

// The value below which the share q of the values lie.
double percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(double(values.size()) * q))];
}

void BM_BackendSyncLoad(benchmark::State& state) {
  const int players = int(state.range(0));
  const int rounds = int(state.range(1));
  for (auto _ : state) {
    std::string folder = (std::filesystem::temp_directory_path() / "catgame-backend-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    {
      backend::Store store(folder + "/backend.sqlite3");
      backend::Service service(store, {applicationId, restKey});
      backend::HttpServer server(service, {0, 32, nullptr});
      server.start();

      std::vector<Player> all(std::size_t(players), Player{});
      httplib::Client setup("127.0.0.1", server.port());
      for (int n = 0; n < players; ++n)
        if (!signIn(setup, n, all[std::size_t(n)])) {
          state.SkipWithError("a player could not sign in");
          return;
        }

      const auto start = Clock::now();
      std::vector<std::thread> threads;
      for (Player& player : all) threads.emplace_back(sync, server.port(), rounds, std::ref(player));
      for (std::thread& thread : threads) thread.join();
      const double seconds = elapsedMs(start) / 1000;

      std::vector<double> reads, updates;
      int errors = 0, lost = 0;
      for (Player& player : all) {
        reads.insert(reads.end(), player.readMs.begin(), player.readMs.end());
        updates.insert(updates.end(), player.updateMs.begin(), player.updateMs.end());
        errors += player.errors;
        auto last = setup.Get(address("/data/data_tbl/" + player.recordId), {{"user-token", player.token}});
        if (!last || last->status != 200 || json::parse(last->body).value("totalCredit", -1) != rounds) ++lost;
      }
      state.counters["requests"] = double(reads.size() + updates.size());
      state.counters["requests_per_s"] = double(reads.size() + updates.size()) / seconds;
      state.counters["read_p50_ms"] = percentile(reads, 0.5);
      state.counters["read_p99_ms"] = percentile(reads, 0.99);
      state.counters["update_p50_ms"] = percentile(updates, 0.5);
      state.counters["update_p99_ms"] = percentile(updates, 0.99);
      state.counters["errors"] = errors;
      state.counters["lost_updates"] = lost;
      if (errors || lost) state.SkipWithError("errors or lost updates under load");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
}

// 300 players at once, 5 syncs each: 3,000 requests.
BENCHMARK(BM_BackendSyncLoad)->Args({300, 5})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
