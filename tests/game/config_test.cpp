// The example config holds every setting the game and the engine read, and nothing else:
// the settings record each key they are asked for, so the game is played on the example's
// values and what it asked for is compared with what the example holds.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Settings.h"
#include "gameHarness.h"
#include "state/names.h"
#include "tests/backend/backend_fixture.h"

namespace {

using namespace gametest;
using nlohmann::json;

const std::string examplePath = CATGAME_SOURCE_DIR "/config.example.json";

// The dotted keys of the example's values ("backend.baseUrl", ...).
void keysOf(const json& node, const std::string& prefix, std::set<std::string>& keys) {
  if (!node.is_object()) {
    keys.insert(prefix);
    return;
  }
  for (const auto& [name, value] : node.items()) keysOf(value, prefix.empty() ? name : prefix + "." + name, keys);
}

std::set<std::string> without(const std::set<std::string>& from, const std::set<std::string>& these) {
  std::set<std::string> out;
  for (const std::string& key : from)
    if (!these.count(key)) out.insert(key);
  return out;
}

TEST(ConfigExample, HoldsEverySettingTheGameReadsAndNoOther) {
  json example = json::parse(std::ifstream(examplePath));
  // The device is the launch's own: it is read from the file, not asked of the settings.
  ASSERT_TRUE(example.contains("device"));
  example.erase("device");

  std::set<std::string> asked;
  auto note = [&](const engine::Settings& s) { asked.insert(s.keysAsked().begin(), s.keysAsked().end()); };

  backend_test::LocalBackend backend;
  for (const char* platform : {"Android", "iPhone OS"}) {
    SCOPED_TRACE(platform);
    et::HarnessOptions o = options(platform);
    o.settings = engine::Settings(example);
    o.settings.set("backend.baseUrl", "http://127.0.0.1:" + std::to_string(backend.port()) + "/");
    o.settings.set("backend.applicationId", backend_test::applicationId);
    o.settings.set("backend.restKey", backend_test::restKey);
    auto h = atHome(std::move(o));
    // A rewarded video watched to its end.
    ASSERT_TRUE(h->press("Ads"));
    h->wait(settleMs);
    ASSERT_TRUE(h->press("Video"));
    h->wait(videoMs + settleMs);
    ASSERT_TRUE(h->press("Exit"));
    h->wait(settleMs);
    // The store's rating and its social page.
    ASSERT_TRUE(h->press("Store"));
    h->wait(settleMs);
    ASSERT_TRUE(h->press("Rate"));
    ASSERT_TRUE(h->press("Like"));
    ASSERT_TRUE(h->press("ExitFromStore"));
    h->wait(settleMs);
    // A sign-in, as the desktop user, against the backend.
    showModal(*h, sceneName::connectionPage);
    ASSERT_TRUE(h->press("FB_Login"));
    ASSERT_TRUE(h->alert("Connect"));
    h->wait(1500);
    EXPECT_TRUE(shared::loginSuccess.get());
    note(h->app().settings());
  }
  // What only a window reads: its title and the sound device's log.
  engine::AppConfig window;
  window.headless = false;
  window.settings = engine::Settings(example);
  {
    engine::App app(std::move(window));
    ASSERT_EQ(app.windowError(), "");
    note(app.settings());
  }

  std::set<std::string> held;
  keysOf(example, "", held);
  EXPECT_EQ(without(asked, held), std::set<std::string>{}) << "read by the code but missing from " << examplePath;
  EXPECT_EQ(without(held, asked), std::set<std::string>{}) << "in " << examplePath << " but read by nothing";
}

}  // namespace
