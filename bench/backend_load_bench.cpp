// Bounded load tests of the local backend on loopback: many players sync, each reading its
// record and writing it back with one more credit, as the start-up sync does, every player on
// a thread of its own with a kept-alive connection. One iteration: the server starts on a
// free port over a temporary database, the players sign in through the identity stand-in and
// make their records, then all of them sync; it stops once every sync is done.
//
// BM_BackendSyncPaced: the players together offer a fixed rate. Each sends its requests at
// instants of its own (spread so that the players take turns), whether or not the previous
// answer came on time, and a request's latency counts from its instant: time spent queueing
// behind a slow answer is not hidden. This is the load of players who are idle most of the
// time, with their connections open.
// BM_BackendSyncSaturated: the players never pause, each sending its next request as soon as
// its answer comes: the most the server can carry. By Little's law a request then takes on
// average players / (requests per second), whatever the server does.
//
// Counters: requests per second of the sync phase, the median and 99th percentile latency of
// all requests, of the reads and of the updates, and the errors and lost updates (both must
// be 0: a record must end with as many credits as its player's updates added).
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
  std::vector<double> lateMs;  // how late the player itself woke for each due request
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

// When a player's requests are due: request n at first + n * interval; with no interval, each
// one as soon as the previous answer came.
struct Pace {
  Clock::time_point first;
  Clock::duration interval{};
  Clock::time_point deadline;  // no request is sent after it
};

// One player's syncs, as the game's client makes them: read the record, write it back with
// one more credit, the upload's mark and the version it was merged from.
void sync(int port, int rounds, Pace pace, Player& player) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(std::chrono::seconds(5));
  const httplib::Headers headers = {{"user-token", player.token}};
  const std::string path = address("/data/data_tbl/" + player.recordId);
  // A paced player holds its connection open from before its first sync, as a device does.
  if (pace.interval.count() && !client.Get(address("/users/isvalidusertoken/" + player.token))) ++player.errors;
  int sent = 0;
  const auto due = [&] {
    const Clock::time_point at = pace.interval.count() ? pace.first + sent++ * pace.interval : Clock::now();
    std::this_thread::sleep_until(at);
    if (pace.interval.count()) player.lateMs.push_back(elapsedMs(at));
    return at;
  };
  for (int round = 0; round < rounds; ++round) {
    if (Clock::now() > pace.deadline) {
      player.errors += rounds - round;
      return;
    }
    auto start = due();
    auto read = client.Get(path, headers);
    player.readMs.push_back(elapsedMs(start));
    if (!read || read->status != 200) {
      ++player.errors;
      ++sent;  // its update's turn passes
      continue;
    }
    const json record = json::parse(read->body, nullptr, false);
    const json merged = {{"totalCredit", record.value("totalCredit", 0) + 1}, {"level01", std::min(100, round)}};
    // The game marks each upload so that a lost answer can be settled later.
    httplib::Headers upload = headers;
    upload.emplace("upload-id", "bench-" + player.recordId.substr(0, 8) + "-" + std::to_string(round));
    upload.emplace("record-version", std::to_string(record.value("version", 0)));
    start = due();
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

// players at once, rounds syncs each (two requests a sync); rate: the requests a second the
// players offer together, 0 for players that never pause.
void syncLoad(benchmark::State& state, int players, int rounds, double rate) {
  for (auto _ : state) {
    std::string folder = (std::filesystem::temp_directory_path() / "catgame-backend-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    {
      backend::Store store(folder + "/backend.sqlite3");
      backend::Service service(store, {applicationId, restKey});
      backend::HttpServer server(service, {});
      server.start();

      std::vector<Player> all(std::size_t(players), Player{});
      httplib::Client setup("127.0.0.1", server.port());
      for (int n = 0; n < players; ++n)
        if (!signIn(setup, n, all[std::size_t(n)])) {
          state.SkipWithError("a player could not sign in");
          return;
        }

      // Each player's requests one interval apart, the players' turns spread evenly over it.
      const auto interval = rate > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(players / rate))
                                     : Clock::duration{};
      // Time for every player to start (and a paced one to connect) before the first is due.
      const auto start = Clock::now() + std::chrono::milliseconds(rate > 0 ? 500 : 20);
      const auto deadline = start + 2 * rounds * interval + std::chrono::seconds(30);
      std::vector<std::thread> threads;
      for (int n = 0; n < players; ++n)
        threads.emplace_back(sync, server.port(), rounds, Pace{start + n * interval / players, interval, deadline},
                             std::ref(all[std::size_t(n)]));
      for (std::thread& thread : threads) thread.join();
      const double seconds = elapsedMs(start) / 1000;

      std::vector<double> all_ms, reads, updates, late;
      int errors = 0, lost = 0;
      for (Player& player : all) {
        reads.insert(reads.end(), player.readMs.begin(), player.readMs.end());
        updates.insert(updates.end(), player.updateMs.begin(), player.updateMs.end());
        late.insert(late.end(), player.lateMs.begin(), player.lateMs.end());
        errors += player.errors;
        auto last = setup.Get(address("/data/data_tbl/" + player.recordId), {{"user-token", player.token}});
        if (!last || last->status != 200 || json::parse(last->body).value("totalCredit", -1) != rounds) ++lost;
      }
      all_ms = reads;
      all_ms.insert(all_ms.end(), updates.begin(), updates.end());
      state.counters["requests"] = double(all_ms.size());
      if (rate > 0) state.counters["offered_per_s"] = rate;
      state.counters["requests_per_s"] = double(all_ms.size()) / seconds;
      state.counters["p50_ms"] = percentile(all_ms, 0.5);
      state.counters["p99_ms"] = percentile(all_ms, 0.99);
      state.counters["read_p50_ms"] = percentile(reads, 0.5);
      state.counters["read_p99_ms"] = percentile(reads, 0.99);
      state.counters["update_p50_ms"] = percentile(updates, 0.5);
      state.counters["update_p99_ms"] = percentile(updates, 0.99);
      if (rate > 0) state.counters["woke_late_p99_ms"] = percentile(late, 0.99);
      state.counters["errors"] = errors;
      state.counters["lost_updates"] = lost;
      if (errors || lost) state.SkipWithError("errors or lost updates under load");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
}

void BM_BackendSyncPaced(benchmark::State& state) {
  syncLoad(state, int(state.range(0)), int(state.range(1)), double(state.range(2)));
}

void BM_BackendSyncSaturated(benchmark::State& state) { syncLoad(state, int(state.range(0)), int(state.range(1)), 0); }

// 300 players offering 6,000 requests a second together (each one request every 50 ms), 20
// syncs each: 12,000 requests over 2 seconds.
BENCHMARK(BM_BackendSyncPaced)->Args({8, 20, 400})->Args({300, 20, 6000})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// 300 players that never pause, 5 syncs each: 3,000 requests.
BENCHMARK(BM_BackendSyncSaturated)->Args({300, 5})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
