/*
 * Stands in for an advert network with timers and drawn shapes. load() marks a kind's slot as
 * loading and a timer settles it later; show() needs that slot loaded and draws the advert in the
 * system layer. banner_ and video_ are non-null just while their advert is on screen, and a video
 * ends through its timer, its close button or the back key, which all meet in endVideo(). Events
 * raised inside a public call go through a zero-delay timer, while those raised by timers, buttons
 * and keys are sent straight away.
 */
#include "engine/services/Ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/time/Timers.h"
#include "engine/widget/Widgets.h"

namespace engine {
namespace {

// These names are also the keys of slots_ and the type field of the events sent for each kind.
constexpr const char* kBanner = "banner";
constexpr const char* kVideo = "rewardedVideo";

constexpr double kDefaultLoadMs = 500;
constexpr double kDefaultVideoMs = 5000;
constexpr double kCloseSize = 40;

const Color kBannerFill = Color::rgb(250, 214, 72);
const Color kBannerFillOver = Color::rgb(230, 190, 50);
const Color kBannerInk = Color::rgb(40, 40, 40);
const Color kCoverFill = Color::rgb(16, 16, 24);
const Color kCloseFill = Color::rgb(70, 70, 80);
const Color kCloseFillOver = Color::rgb(110, 110, 120);

// The whole screen's touches and taps stop at `o`.
void swallowTouches(DisplayObject& o) {
  o.isHitTestable = true;
  o.addTouchListener([](const TouchEvent&) { return true; });
  o.addTapListener([](const TapEvent&) { return true; });
}

}  // namespace

Ads::Ads(Services services) : services_(services) {}

Ads::~Ads() {
  // Timers made by after() hold this in their callbacks, so they must be gone before the object
  // is. The key listener holds it too, but is no timer and needs its own removal.
  services_.timers.cancelOwnedBy(this);
  if (backKey_) services_.input.removeKeyListener(backKey_);
}

bool Ads::knownKind(const std::string& kind) const { return kind == kBanner || kind == kVideo; }

bool Ads::failing() const { return services_.settings.flag("ads.fail"); }

void Ads::init(const std::string& appId, bool testMode, AdListener listener) {
  // The listener is stored before the application id is checked, so a failed init is reported to
  // the new listener.
  listener_ = std::move(listener);
  testMode_ = testMode;
  if (appId.empty()) {
    initialised_ = false;
    sendLater({"failed", "", "no application id: adverts are off", true});
    return;
  }
  initialised_ = true;
  sendLater({"init", "", std::string("initialised") + (testMode ? " in test mode" : ""), false});
}

bool Ads::isLoaded(const std::string& kind) const {
  // find() rather than [], so asking about a kind never loaded adds no slot for it.
  auto it = slots_.find(kind);
  return it != slots_.end() && it->second.loaded;
}

bool Ads::isShowing(const std::string& kind) const {
  if (kind == kBanner) return banner_ != nullptr;
  if (kind == kVideo) return video_ != nullptr;
  return false;
}

int Ads::secondsLeft() const {
  if (!video_) return 0;
  // Rounds up, so 3,200 ms left reads 4 and the countdown reaches 0 only at the end. The small
  // subtraction absorbs floating-point noise: 4.0000000001 s reads 4, not 5. Past the end the
  // result stays 0.
  return std::max(0, int(std::ceil((videoEndsAt_ - services_.clock.now()) / 1000 - 1e-9)));
}

const char* Ads::loadRefusal(const std::string& kind, const std::string& unitId) const {
  if (!initialised_) return "not initialised";
  if (!knownKind(kind)) return "unknown advert kind";
  if (unitId.empty()) return "no unit id";
  return nullptr;
}

void Ads::load(const std::string& kind, const std::string& unitId) {
  if (const char* why = loadRefusal(kind, unitId)) {
    sendLater({"failed", kind, std::string("load failed: ") + why, true});
    return;
  }
  Slot& slot = slots_[kind];
  // One load at a time for each kind: a repeat while loading or loaded sends no event and keeps
  // the unit id of the first.
  if (slot.loaded || slot.loading) return;
  slot.loading = true;
  slot.unitId = unitId;
  after(services_.settings.num("ads.loadMs", kDefaultLoadMs), [this, kind] { finishLoad(kind); });
}

void Ads::finishLoad(const std::string& kind) {
  // load() has already made this slot and set its unit id. Clearing loading before the outcome is
  // known lets a failed kind be loaded again, even from the listener that hears of the failure.
  Slot& slot = slots_[kind];
  slot.loading = false;
  // The failure setting is read when the load ends, so switching it during the wait still decides
  // the outcome.
  if (failing()) {
    send({"failed", kind, "load failed: no fill for unit " + slot.unitId, true});
    return;
  }
  slot.loaded = true;
  send({"loaded", kind, "loaded unit " + slot.unitId, false});
}

void Ads::show(const std::string& kind) {
  // This test has to come before the one for a loaded advert: a playing video has already used up
  // its slot, and a second show would otherwise send "failed".
  if (isShowing(kind)) return;
  if (!isLoaded(kind)) {
    sendLater({"failed", kind, "show failed: nothing loaded", true});
    return;
  }
  if (failing()) {
    // A real network may fail to present an advert it has loaded; the advert is spent.
    slots_[kind].loaded = false;
    sendLater({"failed", kind, "show failed: the advert could not be presented", true});
    return;
  }
  if (kind == kBanner) showBanner();
  else showVideo();
  sendLater({"displayed", kind, "displayed unit " + slots_[kind].unitId, false});
}

void Ads::hide(const std::string& kind) {
  // The slot's loaded flag is left alone, so the same banner can be shown again without another
  // load.
  if (kind != kBanner || !banner_) return;
  banner_->removeSelf();
  banner_ = nullptr;
}

void Ads::showBanner() {
  const ContentSize screen = services_.content;
  banner_ = newGroup(services_.systemLayer);
  banner_->name = kBannerId;
  RectButtonOptions o;
  o.width = kBannerWidth;
  o.height = kBannerHeight;
  o.fill = kBannerFill;
  o.fillOver = kBannerFillOver;
  o.id = kBannerId;
  o.label = testMode_ ? "Test advert" : "Advert";
  o.fontSize = 16;
  o.labelColor = o.labelOverColor = kBannerInk;
  o.onRelease = [this](const ButtonEvent&) {
    send({"clicked", kBanner, "banner clicked", false});
    return true;
  };
  Button* strip = newRectButton(*banner_, std::move(o));
  // The position is the strip's centre: on a screen 320 high it lies at 295 and covers 270 to 320.
  strip->setPosition(screen.width / 2, screen.height - kBannerHeight / 2);
}

void Ads::showVideo() {
  slots_[kVideo].loaded = false;  // a video plays once
  const ContentSize screen = services_.content;
  video_ = newGroup(services_.systemLayer);
  video_->name = kVideoId;
  // The cover is made before the texts and the close button, so they lie above it and the button
  // can still be pressed.
  Rectangle* cover = newRect(*video_, screen.width / 2, screen.height / 2, screen.width, screen.height);
  cover->id = kVideoId;
  cover->fill = kCoverFill;
  swallowTouches(*cover);

  Text* title = newText(*video_, testMode_ ? "Test video advert" : "Video advert", screen.width / 2,
                        screen.height * 0.4, kSystemFont, 22, 0, TextAlign::Center);
  title->name = "adTitle";
  countdown_ =
      newText(*video_, "", screen.width / 2, screen.height * 0.55, kSystemFont, 16, 0, TextAlign::Center);
  countdown_->name = "adCountdown";

  RectButtonOptions o;
  o.width = o.height = kCloseSize;
  o.cornerRadius = 6;
  o.fill = kCloseFill;
  o.fillOver = kCloseFillOver;
  o.id = kCloseId;
  o.label = "X";
  o.fontSize = 18;
  o.onRelease = [this](const ButtonEvent&) {
    endVideo(false);
    return true;
  };
  Button* close = newRectButton(*video_, std::move(o));
  // The centre lies one button size in from the right and top edges, which leaves a gap of half a
  // button, 20 units, on both sides.
  close->setPosition(screen.width - kCloseSize, kCloseSize);

  const double length = services_.settings.num("ads.videoMs", kDefaultVideoMs);
  // The end time must be set before the first tick(), which works out the seconds from it. With
  // 5,000 ms the text starts at 5 and the repeating timer then renews it every second until
  // endVideo() cancels it.
  videoEndsAt_ = services_.clock.now() + length;
  tick();
  tickTimer_ = after(1000, [this] { tick(); }, 0);
  // While the video shows, the back key closes it as its close button does and reaches
  // nothing beneath. A press is a down and an up event: the up closes, so the game never
  // hears half a press.
  backKey_ = services_.input.addKeyListener([this](const KeyEvent& e) {
    if (e.keyName != "back") return false;
    if (e.phase == KeyPhase::Up) endVideo(false);
    return true;
  });
  endTimer_ = after(length, [this] { endVideo(true); });
}

void Ads::tick() {
  if (countdown_) countdown_->setText("Reward in " + std::to_string(secondsLeft()) + " s");
}

// Everything is taken down before any event is sent, so a listener finds no video showing and may
// load or show the next one. Closing early cancels the end timer, so no reward can follow; after a
// full run "reward" comes before "closed". A call with no video playing does nothing.
void Ads::endVideo(bool watched) {
  if (!video_) return;
  services_.timers.cancel(tickTimer_);
  services_.timers.cancel(endTimer_);
  tickTimer_ = endTimer_ = 0;
  services_.input.removeKeyListener(backKey_);
  backKey_ = 0;
  video_->removeSelf();
  video_ = nullptr;
  countdown_ = nullptr;
  if (watched) send({"reward", kVideo, "video watched to its end", false});
  send({"closed", kVideo, watched ? "video closed after its reward" : "video closed early", false});
}

// Passing this as the timer's owner is what lets the destructor cancel it along with the rest.
int Ads::after(double ms, std::function<void()> fn, int iterations) {
  auto run = [fn = std::move(fn)](const TimerEvent&) { fn(); };
  return services_.timers.performWithDelay(ms, std::move(run), iterations, this);
}

// The event is kept by value until the timer fires and then goes to whichever listener is set at
// that moment, which may be a newer one than when it was made.
void Ads::sendLater(AdEvent event) {
  after(0, [this, event = std::move(event)] { send(event); });
}

// The listener prints what it wants of the event; the service itself stays quiet, so each
// event shows once on the console.
void Ads::send(const AdEvent& event) {
  // A copy: the listener may call init() and replace itself.
  AdListener listener = listener_;
  // Without a listener the event is dropped.
  if (listener) listener(event);
}

}  // namespace engine
