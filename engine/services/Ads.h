#pragma once
// The advertising service: banner and rewarded-video adverts behind the calls and events a
// phone's advert network offers. A desktop has no advert network, so this is a stand-in
// that behaves like one, drawn in the app's system layer:
//
//   init(appId, testMode, listener)  starts the service; "init" follows in the next frame
//                                    ("failed" when appId is empty).
//   load(kind, unitId)               fetches one advert of that kind; "loaded" (or "failed")
//                                    comes after "ads.loadMs". A load while one of that kind
//                                    is loaded or on its way does nothing.
//   isLoaded(kind)                   an advert of that kind is ready to show.
//   show(kind)                       a banner: a strip across the bottom of the screen, which
//                                    stays loaded (hide it and show it again at will); a tap
//                                    on it sends "clicked". A rewarded video: a cover over the
//                                    whole screen with a countdown and a close button ("adClose");
//                                    it is used up by showing it. It sends "reward" when the
//                                    countdown runs out and then goes by itself; either way its
//                                    going sends "closed" (closing it early: "closed" alone).
//                                    "displayed" follows every show; showing a kind that is not
//                                    loaded sends "failed".
//   hide(kind)                       takes the banner away (nothing is sent). Other kinds: nothing.
//
// Kinds: "banner" and "rewardedVideo"; any other kind fails. Events reach the listener
// from the frame loop (timers and button releases), never from inside the call that caused
// them. hide(), and a show() of an advert already on screen, send nothing.
//
// Settings of the stand-in:
//   "ads.fail"      true: every load and every show fails ("failed"); read at each call, so a
//                   test may switch it while the game runs.
//   "ads.loadMs"    the time a load takes (default 500 ms).
//   "ads.videoMs"   the length of a rewarded video (default 5,000 ms).
#include <functional>
#include <map>
#include <string>

#include "engine/core/Device.h"

namespace engine {

class Clock;
class Group;
class Input;
class Settings;
class Timers;
class Group;
class Text;

struct AdEvent {
  std::string phase;     // "init", "loaded", "displayed", "closed", "reward", "clicked", "failed"
  std::string type;      // the advert kind ("" for "init" and a failed init)
  std::string response;  // a line for the console
  bool isError = false;  // true for "failed"
};
using AdListener = std::function<void(const AdEvent&)>;

class Ads {
 public:
  // Reads its timings and "ads.fail" from `settings` when it needs them; draws the stand-ins
  // in the system layer.
  struct Services {
    const Settings& settings;
    const Clock& clock;
    ContentSize content;
    Group& systemLayer;
    Input& input;
    Timers& timers;
  };
  explicit Ads(Services services);
  // Cancels what is pending; sends nothing more.
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  void init(const std::string& appId, bool testMode, AdListener listener);
  bool isLoaded(const std::string& kind) const;
  void load(const std::string& kind, const std::string& unitId);
  void show(const std::string& kind);
  void hide(const std::string& kind);

  // --- what the stand-in shows, for tests and dumps
  bool initialised() const { return initialised_; }
  bool testMode() const { return testMode_; }
  bool isShowing(const std::string& kind) const;
  // Seconds left on a playing video's countdown (0 when none plays).
  int secondsLeft() const;

  // A phone's standard banner: a centred strip at the bottom of the screen.
  static constexpr double kBannerWidth = 320;
  static constexpr double kBannerHeight = 50;
  static constexpr const char* kBannerId = "adBanner";
  static constexpr const char* kVideoId = "adVideo";
  static constexpr const char* kCloseId = "adClose";

 private:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    std::string unitId;
  };
  // A timer of the service's own (iterations as in Timers: 0 is endless), cancelled when the
  // service goes.
  int after(double ms, std::function<void()> fn, int iterations = 1);
  bool knownKind(const std::string& kind) const;
  bool failing() const;
  // Why a load cannot start, or nullptr when it can.
  const char* loadRefusal(const std::string& kind, const std::string& unitId) const;
  // Sends an event from the next frame on, so no listener runs inside the call that made it.
  void sendLater(AdEvent event);
  void send(const AdEvent& event);
  void finishLoad(const std::string& kind);
  void showBanner();
  void showVideo();
  // Shows the seconds left on the countdown.
  void tick();
  // Takes the video's cover away; `watched`: it ran to its end and pays its reward.
  void endVideo(bool watched);

  Services services_;
  AdListener listener_;
  bool initialised_ = false;
  bool testMode_ = false;
  std::map<std::string, Slot> slots_;
  Group* banner_ = nullptr;  // the strip while it shows
  Group* video_ = nullptr;   // the cover while a video plays
  Text* countdown_ = nullptr;
  int tickTimer_ = 0;
  int backKey_ = 0;  // the key listener while a video shows
  int endTimer_ = 0;
  double videoEndsAt_ = 0;
};

}  // namespace engine
