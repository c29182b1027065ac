#include "menus/adUnit.h"

#include <array>
#include <string_view>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Ads.h"

namespace adUnit {
namespace {

constexpr std::string_view banner = "banner";
constexpr std::string_view video = "rewardedVideo";
constexpr std::string_view anyKind = "";

// The settings that hold the identifiers, one row per platform that has adverts.
struct PlatformIds {
  std::string_view platform;
  const char* appIdKey;
  const char* bannerKey;
  const char* videoKey;
};
constexpr std::array<PlatformIds, 2> platformIds = {{
    {"Android", "ads.android.appId", "ads.android.bannerUnitId", "ads.android.rewardedVideoUnitId"},
    {"iPhone OS", "ads.ios.appId", "ads.ios.bannerUnitId", "ads.ios.rewardedVideoUnitId"},
}};

engine::Ads& service() { return engine::app().ads(); }

// Whether the room under the overlays is home (rather than bathroomScene).
bool roomIsHome() { return engine::app().scenes().currentName() == sceneName::home; }

const std::string& unitFor(std::string_view kind) { return kind == banner ? bannerAdId : rewardedVideoAd; }

// --- what the events do

void nothing(const engine::AdEvent&) {}

void loadBoth(const engine::AdEvent&) {
  adLoad(std::string(banner));
  adLoad(std::string(video));
}

void pauseHomeSound(const engine::AdEvent&) {
  if (roomIsHome()) resumeAudio("pause");
}

// The next advert of the kind that just went is fetched at once.
void reloadKind(const engine::AdEvent& e) { adLoad(e.type); }

// Whichever room the player is in, the sound that the video paused comes back once it has
// gone (closed, or failed to play), unless the player has switched sound off. Home resumes
// through its own hook; elsewhere the engine's audio resumes directly.
void resumeSoundAfterVideo(const engine::AdEvent&) {
  if (!state.pausedForVideo) return;
  state.pausedForVideo = false;
  if (!prop::game_data.value("soundOn", true)) return;
  if (roomIsHome()) resumeAudio("resume");
  else engine::app().audio().resume();
}

void afterVideo(const engine::AdEvent& e) {
  adShow(std::string(banner));
  resumeSoundAfterVideo(e);
}

void payReward(const engine::AdEvent& e) {
  prop::addCredits(videoReward);
  adLoad(e.type);
  adShow(std::string(banner));
  if (roomIsHome()) changeAfterOverlay();
}

struct EventRow {
  std::string_view phase;
  std::string_view kind;  // anyKind matches every kind
  void (*action)(const engine::AdEvent&);
};

// Every row that matches an event runs, in this order.
// clang-format off
constexpr std::array<EventRow, 9> eventRows = {{
    {"init",      anyKind, loadBoth},
    {"loaded",    anyKind, nothing},  // a banner that arrives later is not shown by itself
    {"displayed", video,   pauseHomeSound},
    {"closed",    anyKind, reloadKind},
    {"closed",    video,   afterVideo},
    {"reward",    video,   payReward},
    {"clicked",   anyKind, nothing},
    {"failed",    anyKind, nothing},
    {"failed",    video,   resumeSoundAfterVideo},
}};
// clang-format on

}  // namespace

void adInit() {
  state.reset();
  const engine::Settings& settings = engine::app().settings();
  for (const PlatformIds& row : platformIds) {
    if (row.platform != sysEnv) continue;
    appId = settings.str(row.appIdKey);
    bannerAdId = settings.str(row.bannerKey);
    rewardedVideoAd = settings.str(row.videoKey);
  }
  service().init(appId, false, adListener);
}

void adLoad(const std::string& kind) {
  if (kind != banner && kind != video) return;
  if (!service().isLoaded(kind)) service().load(kind, unitFor(kind));
}

void adShow(const std::string& kind) {
  if (kind != banner && kind != video) return;
  if (!service().isLoaded(kind)) {
    adLoad(kind);
    return;
  }
  if (kind == banner) {
    adShown = true;
  } else {
    engine::app().audio().pause();
    state.pausedForVideo = true;
  }
  service().show(kind);
}

void adHide() {
  if (!adShown) return;
  adShown = false;
  service().hide(std::string(banner));
}

void adListener(const engine::AdEvent& e) {
  engine::log::info("adUnit", engine::log::redact(e.phase + " " + e.type + ": " + e.response));
  for (const EventRow& row : eventRows)
    if (row.phase == e.phase && (row.kind == anyKind || row.kind == e.type)) row.action(e);
}

}  // namespace adUnit
