#pragma once
// adUnit: the game's one gate to the advertising service. It starts the service, keeps a
// banner and a rewarded video loaded, shows and hides them, and turns a watched video into
// credits.
//
// The identifiers come from the settings, by platform (sysEnv):
//   "Android"    ads.android.appId, ads.android.bannerUnitId, ads.android.rewardedVideoUnitId
//   "iPhone OS"  ads.ios.appId,     ads.ios.bannerUnitId,     ads.ios.rewardedVideoUnitId
// On any other platform none is set and the service stays off.
#include <string>

#include "state/perLaunch.h"

namespace engine {
struct AdEvent;
}

namespace adUnit {

struct State {
  // Unit identifiers of the banner and of the rewarded video, and the service's application
  // identifier, for the running platform (set by adInit).
  std::string bannerAdId, rewardedVideoAd, appId;
  // True while a banner shown by adShow has not been hidden by adHide.
  bool adShown = false;
  // Set while the sound is paused for a rewarded video, until the video has gone.
  bool pausedForVideo = false;
};
inline PerLaunch<State> state;
inline std::string& bannerAdId = state.bannerAdId;
inline std::string& rewardedVideoAd = state.rewardedVideoAd;
inline std::string& appId = state.appId;
inline bool& adShown = state.adShown;

// Credits paid for a rewarded video watched to its end.
inline constexpr int videoReward = 100;

// Picks the identifiers for sysEnv and starts the service (test mode off) with adListener
// as its one listener; its "init" loads the first banner and video. Start-up runs it once.
void adInit();
// "banner" or "rewardedVideo": asks for one of that kind unless one is loaded. Other kinds:
// nothing.
void adLoad(const std::string& kind);
// "banner": shows the loaded banner at the bottom (adShown true), or asks for one and shows
// nothing now. "rewardedVideo": pauses all sound and plays the loaded video, or asks for one
// and shows nothing now.
void adShow(const std::string& kind);
// Hides the banner if adShow showed it; otherwise nothing.
void adHide();
// The service's events: loads after "init" and "closed", pays the reward, brings the
// banner back after a video and resumes the sound a video paused.
void adListener(const engine::AdEvent& event);

}  // namespace adUnit
