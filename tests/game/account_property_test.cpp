// Two save folders signed in to one account against the real local backend, played and
// synced in random order, with the game killed at any step of a sync (its answer lost after
// the backend stored the request), the network gone in the middle of a sync, and credits
// won while a sync is on its way. Whatever happens, once both devices have synced in peace
// the account holds every credit won exactly once, and no best percentage ever went down.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "account/serverInterface.h"
#include "engine/net/Http.h"
#include "engine/services/SocialSignIn.h"
#include "gameHarness.h"
#include "state/names.h"
#include "state/prop.h"
#include "tests/backend/backend_fixture.h"
#include "tests/backend/faulty_proxy.h"
#include "tests/support/gameBinary.h"

namespace {

using namespace gametest;
using backend_test::LocalBackend;
using nlohmann::json;

constexpr const char* email = "pat@example.org";

struct Device {
  SaveFolder folder;
  std::array<double, 11> shown{};  // the best percentages its files last held
};

enum class Ending { none, killed, offline };

class World {
 public:
  explicit World(unsigned seed) : rng_(seed) {
    // A port nothing listens on, for a device whose network goes.
    LocalBackend gone;
    closedPort_ = gone.port();
  }

  // One launch of `device`: the start-up sync (or the first sign-in), then some play. The
  // sync ends as `ending` says at its request number `at` (1 = the first).
  void launch(Device& device, Ending ending, size_t at, bool play) {
    SCOPED_TRACE("launch " + std::to_string(++launches_));
    et::HarnessOptions o = options("Android", device.folder.path.string());
    setBackend(o.settings, backend_.port());
    auto h = launched(std::move(o));
    h->app().social().setPromptAnswer("Pat", email);
    bool cut = false;
    const auto atEachFrame = [&](size_t from) {
      const size_t sent = h->app().http().log().size() - from;
      if (ending == Ending::killed && sent >= at) {
        // The backend gets the request; the game dies before its answer is handled.
        h->app().http().waitIdle(5000);
        return true;
      }
      if (ending == Ending::offline && !cut && sent + 1 >= at) {
        setBackend(h->app().settings(), closedPort_);
        cut = true;
      }
      // Now and then a run ends while the sync is on its way.
      if (play && serverInterface::sequenceRunning() && chance(0.3)) win(*h);
      return false;
    };
    for (int frame = 0; frame < 140; ++frame) {
      if (atEachFrame(0)) return check(device, *h);
      h->frames(1);
    }
    if (!prop::userToken().empty() || cut) {
      if (play) playSome(*h);
      return check(device, *h);
    }
    // Not signed in yet: the profile overlay's connect button, as the player does it.
    showModal(*h, sceneName::connectionPage);
    const size_t from = h->app().http().log().size();
    if (!h->press("FB_Login") || !h->alert("Connect")) {
      ADD_FAILURE() << "no sign-in offered";
      return;
    }
    for (int frame = 0; frame < 60; ++frame) {
      if (atEachFrame(from)) return check(device, *h);
      h->frames(1);
    }
    if (play) playSome(*h);
    check(device, *h);
  }

  // What the account holds now.
  json record() {
    const json login = backend_.socialPlayer("Pat", email);
    const json found = backend_.get("/data/data_tbl?props=objectId", login["user-token"]).body;
    if (!found.is_array() || found.empty()) return json();
    return backend_.get("/data/data_tbl/" + found[0]["objectId"].get<std::string>(), login["user-token"]).body;
  }

  long gained() const { return gained_; }
  const std::array<double, 11>& bestEver() const { return bestEver_; }
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  bool chance(double p) { return uniform() < p; }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

 private:
  static void setBackend(engine::Settings& settings, int port) {
    settings.set("backend", {{"baseUrl", "http://127.0.0.1:" + std::to_string(port) + "/"},
                             {"applicationId", backend_test::applicationId},
                             {"restKey", backend_test::restKey}});
  }

  // A finished run: its credits (through the one helper every reward uses) and a better
  // best on one level.
  void win(et::Harness&) {
    const long credits = long(1 + pick(40));
    if (prop::addCredits(credits)) gained_ += credits;
    const size_t level = pick(11);
    json& best = prop::game_data["distances_perc"][level];
    const double reached = double(pick(101));
    if (reached > best.get<double>()) {
      best = reached;
      prop::save(prop::Table::game_data);
    }
    bestEver_[level] = std::max(bestEver_[level], best.get<double>());
  }

  void playSome(et::Harness& h) {
    for (size_t runs = pick(3); runs > 0; --runs) win(h);
  }

  // After each launch: no best percentage went down, on the device or on the account.
  void check(Device& device, et::Harness& h) {
    const json bests = h.savedTable("game_data.json").value_or(json())["distances_perc"];
    ASSERT_TRUE(bests.is_array());
    for (size_t n = 0; n < 11; ++n) {
      EXPECT_GE(bests[n].get<double>(), device.shown[n]) << "the device's best of level " << n + 1 << " went down";
      device.shown[n] = bests[n].get<double>();
      bestEver_[n] = std::max(bestEver_[n], device.shown[n]);
    }
    const json now = record();
    if (now.is_object()) {
      for (size_t n = 0; n < 11; ++n) {
        const std::string level(prop::levelId(n + 1));
        EXPECT_GE(now[level].get<double>(), accountBest_[n]) << "the account's best of " << level << " went down";
        accountBest_[n] = now[level].get<double>();
      }
    }
  }

  std::mt19937 rng_;
  LocalBackend backend_;
  int closedPort_ = 0;
  int launches_ = 0;
  long gained_ = 0;
  std::array<double, 11> bestEver_{}, accountBest_{};
};

TEST(AccountProperty, NoCreditIsLostOrCountedTwiceAndNoBestGoesDown) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    World world(seed);
    std::array<Device, 2> devices;
    for (int step = 0; step < 14; ++step) {
      Device& device = devices[world.pick(2)];
      const double roll = world.uniform();
      const Ending ending = roll < 0.35 ? Ending::killed : roll < 0.5 ? Ending::offline : Ending::none;
      world.launch(device, ending, 1 + world.pick(6), true);
    }
    // Both devices sync in peace, twice each.
    for (int round = 0; round < 2; ++round)
      for (Device& device : devices) world.launch(device, Ending::none, 0, false);

    const json record = world.record();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["totalCredit"], world.gained()) << "credits lost or counted twice";
    for (size_t n = 0; n < 11; ++n) EXPECT_EQ(record[std::string(prop::levelId(n + 1))], world.bestEver()[n]);
    for (Device& device : devices) {
      const json purchase = json::parse(std::ifstream(device.folder.path / "User_Properties.json"));
      const json temp = json::parse(std::ifstream(device.folder.path / "SaveTempTbl.json"));
      EXPECT_EQ(purchase["totalCredit"], world.gained());
      EXPECT_EQ(temp["diffCredit"], 0);
    }
  }
}

// Two devices of one player, each a game of its own (the binary) on its own save folder,
// started together so that their syncs run at the same time, against the real backend
// behind a proxy that holds each answer a random while and drops connections now and then,
// before a request reaches the backend or after the backend acted on it, or delivers a
// request twice. Each launch may
// watch a rewarded video first (100 credits), and between launches a device may have
// raised the best of a level. After every round neither the devices' bests nor the
// account's go down; once both have synced in peace, the account and both devices hold
// every credit won exactly once and the highest best of each level.
//
// CI runs CATGAME_SYNC_ROUNDS rounds (default 200, 50 in the sanitizer build); CATGAME_SYNC_SEED repeats a run.
class TwoDevices {
 public:
  explicit TwoDevices(unsigned seed)
      : rng_(seed), proxy_(backend_.port(), [this](const std::string& line) { return fate(line); }) {
    std::string pattern = (std::filesystem::temp_directory_path() / "catgame-two-devices-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
    for (size_t n = 0; n < devices_.size(); ++n) std::filesystem::create_directory(folder(n));
    json config = json::parse(std::ifstream(std::filesystem::path(CATGAME_SOURCE_DIR) / "config.example.json"));
    config["backend"] = {{"baseUrl", "http://127.0.0.1:" + std::to_string(proxy_.port()) + "/"},
                         {"applicationId", backend_test::applicationId},
                         {"restKey", backend_test::restKey}};
    config["social"]["name"] = "Pat";
    config["social"]["email"] = email;
    std::ofstream(dir_ / "config.json") << config.dump();
    // The start-up sync runs while the splash shows; the video comes after it.
    const std::string video = "press Ads\nwait 500\npress Video\nwait 6500\nkey back\n";
    const std::string signIn = "press Setting\npress Profile\npress FB_Login\nalert Connect\nwait 1500\n";
    std::ofstream(dir_ / "sync.script") << "wait 4600\n";
    std::ofstream(dir_ / "sync-video.script") << "wait 4600\n" << video;
    std::ofstream(dir_ / "signin.script") << "wait 4600\n" << signIn;
    std::ofstream(dir_ / "signin-video.script") << "wait 4600\n" << video << signIn;
  }
  ~TwoDevices() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Both devices launched at once, each maybe with a video and a better best beforehand.
  void round(bool lossy) {
    lossy_ = lossy;
    std::array<pid_t, 2> pids{};
    std::array<bool, 2> video{};
    for (size_t n = 0; n < devices_.size(); ++n) {
      if (lossy) raiseABest(n);
      video[n] = lossy && chance(0.5);
    }
    const size_t first = pick(2);
    for (size_t k = 0; k < devices_.size(); ++k) {
      const size_t n = (first + k) % 2;
      if (k == 1) std::this_thread::sleep_for(std::chrono::microseconds(pick(3000)));
      pids[n] = launch(n, video[n]);
      ASSERT_GT(pids[n], 0);
    }
    for (size_t n = 0; n < devices_.size(); ++n) {
      int status = 0;
      waitpid(pids[n], &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "device " << n << "'s script failed";
      if (video[n]) gained_ += 100;
      checkBests(n);
    }
    const json now = record();
    if (now.is_object())
      for (size_t l = 0; l < 11; ++l) {
        const double best = now[std::string(prop::levelId(l + 1))].get<double>();
        EXPECT_GE(best, accountBest_[l]) << "the account's best of level " << l + 1 << " went down";
        accountBest_[l] = best;
      }
  }

  void checkTheEnd() {
    const json now = record();
    ASSERT_TRUE(now.is_object());
    EXPECT_EQ(now["totalCredit"], gained_) << "credits lost or counted twice on the account";
    for (size_t l = 0; l < 11; ++l) EXPECT_EQ(now[std::string(prop::levelId(l + 1))], bestEver_[l]);
    for (size_t n = 0; n < devices_.size(); ++n) {
      EXPECT_EQ(saved(n, "User_Properties.json")["totalCredit"], gained_) << "device " << n;
      EXPECT_EQ(saved(n, "SaveTempTbl.json")["diffCredit"], 0) << "device " << n;
      EXPECT_EQ(saved(n, "game_data.json")["distances_perc"], now.is_object() ? json(bestEver_) : json()) << "device " << n;
    }
  }

  long gained() const { return gained_; }
  // How often the devices met: updates refused as stale, creations refused as existing.
  std::string meetings() {
    int stale = 0, existing = 0;
    for (const std::string& line : backend_.log()) {
      stale += line.find("PUT /data/data_tbl/{objectId} 409") != std::string::npos;
      existing += line.find("POST /data/data_tbl 409") != std::string::npos;
    }
    return std::to_string(stale) + " stale updates, " + std::to_string(existing) + " creations of an existing record, " +
           std::to_string(lost_) + " requests or answers lost or doubled";
  }

 private:
  struct Device {
    std::array<double, 11> shown{};
  };

  std::filesystem::path folder(size_t n) const { return dir_ / ("device" + std::to_string(n)); }
  json saved(size_t n, const char* file) const {
    std::ifstream in(folder(n) / file);
    return in ? json::parse(in, nullptr, false) : json();
  }

  bool chance(double p) {
    std::lock_guard lock(rngMutex_);
    return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
  }
  size_t pick(size_t n) {
    std::lock_guard lock(rngMutex_);
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }

  // What the proxy does with a request: in a lossy round, a few are lost on their way, lose
  // their answer or arrive twice; every answer is held up to 6 ms, so the devices' steps
  // interleave.
  backend_test::FaultyProxy::Fate fate(const std::string&) {
    using Fault = backend_test::FaultyProxy::Fault;
    if (!lossy_) return {Fault::none, int(pick(3))};
    const size_t roll = pick(100);
    if (roll < 15) ++lost_;
    const Fault fault = roll < 4 ? Fault::loseRequest : roll < 12 ? Fault::loseAnswer : roll < 15 ? Fault::sendTwice : Fault::none;
    return {fault, int(pick(7))};
  }

  pid_t launch(size_t n, bool video) {
    const json login = saved(n, "login_details.json");
    const bool signedIn = login.is_object() && login.contains("user-token");
    const std::string script = (dir_ / (std::string(signedIn ? "sync" : "signin") + (video ? "-video" : "") + ".script")).string();
    const std::string config = (dir_ / "config.json").string(), saves = folder(n).string();
    return testsupport::spawnQuietly(binary_, {binary_, "--headless", "--save-dir", saves, "--config", config, "--script", script});
  }

  // A run finished on the device since its last launch raised the best of one level.
  void raiseABest(size_t n) {
    json data = saved(n, "game_data.json");
    if (!data.is_object() || !chance(0.5)) return;
    const size_t level = pick(11);
    json& best = data["distances_perc"][level];
    best = std::max(best.get<double>(), double(pick(101)));
    bestEver_[level] = std::max(bestEver_[level], best.get<double>());
    std::ofstream(folder(n) / "game_data.json") << data.dump();
  }

  void checkBests(size_t n) {
    const json bests = saved(n, "game_data.json")["distances_perc"];
    ASSERT_TRUE(bests.is_array()) << "device " << n;
    for (size_t l = 0; l < 11; ++l) {
      EXPECT_GE(bests[l].get<double>(), devices_[n].shown[l]) << "device " << n << "'s best of level " << l + 1 << " went down";
      devices_[n].shown[l] = bests[l].get<double>();
      bestEver_[l] = std::max(bestEver_[l], devices_[n].shown[l]);
    }
  }

  // The account's record, read past the proxy.
  json record() {
    if (token_.empty()) token_ = backend_.socialPlayer("Pat", email)["user-token"];
    const json found = backend_.get("/data/data_tbl?props=objectId", token_).body;
    if (!found.is_array() || found.empty()) return json();
    return backend_.get("/data/data_tbl/" + found[0]["objectId"].get<std::string>(), token_).body;
  }

  std::mutex rngMutex_;
  std::mt19937 rng_;
  LocalBackend backend_;
  backend_test::FaultyProxy proxy_;
  std::atomic<bool> lossy_ = true;
  std::atomic<int> lost_ = 0;
  std::string binary_ = testsupport::gameBinary();
  std::filesystem::path dir_;
  std::array<Device, 2> devices_;
  std::string token_;
  long gained_ = 0;
  std::array<double, 11> bestEver_{}, accountBest_{};
};

// The sanitized game runs several times slower; its run looks for memory faults, the default
// build's for interleavings.
#if defined(__SANITIZE_ADDRESS__)
constexpr int defaultRounds = 50;
#else
constexpr int defaultRounds = 200;
#endif

int envNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

TEST(AccountProperty, TwoDevicesSyncingAtOnceOverALossyNetworkLoseNothing) {
  if (testsupport::gameBinary().empty()) GTEST_SKIP() << "no game binary: set CATGAME_BINARY";
  const unsigned seed = unsigned(envNumber("CATGAME_SYNC_SEED", int(std::random_device()() % 100000)));
  const int rounds = envNumber("CATGAME_SYNC_ROUNDS", defaultRounds);
  std::cout << "two devices: seed " << seed << ", " << rounds << " rounds (CATGAME_SYNC_SEED repeats it)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  TwoDevices world(seed);
  for (int r = 0; r < rounds && !::testing::Test::HasFatalFailure(); ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    world.round(true);
  }
  // Both sync in peace, twice.
  for (int r = 0; r < 2; ++r) world.round(false);
  world.checkTheEnd();
  EXPECT_GT(world.gained(), 0);
  std::cout << "two devices: " << world.meetings() << "\n";
}

}  // namespace
