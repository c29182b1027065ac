#pragma once
// The game booted at home, with an advertising service that has its identifiers, for the
// tests of the legal, adverts and store overlays.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/services/Ads.h"
#include "menuHarness.h"
#include "menus/legal.h"

namespace overlaytest {

namespace et = engine::testing;
using menutest::bootMs;
using menutest::settleMs;

// How long the stand-in takes to load an advert, and a video's length.
inline constexpr double adLoadMs = 500;
inline constexpr double videoMs = 5000;

inline et::HarnessOptions options() {
  et::HarnessOptions o = menutest::options();
  o.settings.set("ads", {{"android",
                          {{"appId", "test-android-app"},
                           {"bannerUnitId", "test-android-banner"},
                           {"rewardedVideoUnitId", "test-android-video"}}},
                         {"ios",
                          {{"appId", "test-ios-app"},
                           {"bannerUnitId", "test-ios-banner"},
                           {"rewardedVideoUnitId", "test-ios-video"}}},
                         {"loadMs", adLoadMs},
                         {"videoMs", videoMs}});
  return o;
}

inline std::unique_ptr<et::Harness> atHome(et::HarnessOptions o = options()) {
  return menutest::atHome(std::move(o));
}

// A whole file ("" when absent).
inline std::string readAsset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A whole file as it lies in the save folder ("" when absent).
inline std::string fileBytes(const et::Harness& h, const std::string& file) {
  return readAsset(h.saveDir() + "/" + file);
}

// The audio actions logged from `from` on ("play", "pause", "resume", "stopAll", ...).
inline std::vector<std::string> audioActionsSince(et::Harness& h, size_t from) {
  std::vector<std::string> actions;
  const auto& log = h.app().audio().log();
  for (size_t i = from; i < log.size(); ++i) actions.push_back(log[i].action);
  return actions;
}

inline bool bannerShows(et::Harness& h) { return h.find(engine::Ads::kBannerId) != nullptr; }
inline bool videoShows(et::Harness& h) { return h.find(engine::Ads::kVideoId) != nullptr; }

}  // namespace overlaytest
