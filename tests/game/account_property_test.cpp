// Two save folders signed in to one account against the real local backend, played and
// synced in random order, with the game killed at any step of a sync (its answer lost after
// the backend stored the request), the network gone in the middle of a sync, and credits
// won while a sync is on its way. Whatever happens, once both devices have synced in peace
// the account holds every credit won exactly once, and no best percentage ever went down.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>

#include "account/serverInterface.h"
#include "engine/net/Http.h"
#include "engine/services/SocialSignIn.h"
#include "gameHarness.h"
#include "state/names.h"
#include "state/prop.h"
#include "tests/backend/backend_fixture.h"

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

}  // namespace
