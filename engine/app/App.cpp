/*
 * Builds the engine's services around one clock and one stage, runs them once a frame in a fixed
 * order and takes them down again. The constructor hands services references to ones made earlier,
 * so its order follows their dependencies. step() does the whole work of a frame; advance() and
 * run() only repeat it until a time is reached or the app has finished. quit() stops nothing
 * itself: it notes the frame and queues an event for a later step() to deliver.
 */
#include "engine/app/App.h"

#include <cassert>
#include <stdexcept>

#include "engine/app/Launch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/input/Window.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Ads.h"
#include "engine/services/SocialSignIn.h"
#include "engine/storage/TableStore.h"
#include "engine/time/Timers.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"

namespace engine {
namespace {
// Head of a chain: each App keeps the one it displaced in previous_ and puts it back when
// destroyed, so nested Apps must go newest first.
App* currentApp = nullptr;

// The config as the app keeps it; refuses a device no screen is.
AppConfig checked(AppConfig config) {
  if (std::string why = checkScreen(config.device.pixelWidth, config.device.pixelHeight); !why.empty())
    throw std::invalid_argument("device: " + why);
  // A configured folder wins; the name only supplies a default.
  if (config.saveDir.empty() && !config.name.empty()) config.saveDir = defaultSaveDir(config.name);
  return config;
}
}  // namespace

App& App::current() {
  assert(currentApp && "no App exists");
  return *currentApp;
}

bool App::exists() { return currentApp != nullptr; }

// The check runs before the body, so a refused device throws while currentApp still points at the
// earlier App.
App::App(AppConfig config) : config_(checked(std::move(config))), random_(config_.seed) {
  previous_ = currentApp;
  currentApp = this;
  content_ = contentSizeFor(config_.device);
  contentScale_ = contentScaleFor(config_.device, content_);
  stage_ = std::make_unique<Stage>();
  systemLayer_ = stage_->make<Group>();
  systemLayer_->name = "systemLayer";
  renderer_ = makeRenderer({config_, content_, contentScale_, *stage_});
  input_ = std::make_unique<Input>(clock_, *stage_, *systemLayer_);
  window_ = makeWindow(config_, *renderer_, *input_, content_, [this] { quit(); });
  timers_ = std::make_unique<Timers>(clock_);
  transitions_ = std::make_unique<Transitions>(clock_, *stage_);
  widgets_ = std::make_unique<LentWidgetServices>(WidgetServices{*input_, *transitions_, *stage_});
  sprites_ = std::make_unique<SpriteSystem>(clock_);
  physics_ = std::make_unique<Physics>(*stage_);
  scenes_ = std::make_unique<SceneManager>(SceneServices{*this, clock_, content_, *stage_, *timers_, *transitions_, frameListeners_, *input_});
  audio_ = makeAudio(config_, clock_);
  native_ = std::make_unique<Native>(config_, content_, *systemLayer_, *transitions_, [this] { quit(); });
  store_ = std::make_unique<TableStore>(config_.saveDir);
  store_->recover();  // before anything loads a table: finishes what a crash interrupted
  http_ = std::make_unique<Http>(clock_);
  ads_ = std::make_unique<Ads>(Ads::Services{config_.settings, clock_, content_, *systemLayer_, *input_, *timers_});
  social_ = std::make_unique<SocialSignIn>(*http_, *native_);
  input_->queueAppEvent("applicationStart");
}

App::~App() {
  // Scenes first (they remove their objects), then every display object while the services
  // they point at still exist, then the services.
  scenes_.reset();
  stage_.reset();
  social_.reset();
  ads_.reset();
  http_.reset();
  native_.reset();
  audio_.reset();
  physics_.reset();
  sprites_.reset();
  widgets_.reset();
  transitions_.reset();
  timers_.reset();
  input_.reset();
  window_.reset();
  renderer_.reset();
  currentApp = previous_;
}

Point App::screenOrigin() const {
  return Letterbox::fit(config_.device.pixelWidth, config_.device.pixelHeight, content_).toContent({0, 0});
}

std::string App::windowError() const { return config_.headless ? "" : renderer_->windowError(); }

std::string App::assetPath(const std::string& relative) const { return config_.assetPath(relative); }

// Works on the newest App, whichever App's stage the caller has in mind.
const ImageSheet& newImageSheet(const std::string& file, SheetOptions options) {
  return app().sprites().newImageSheet(file, options);
}

Sprite* newSprite(Group& parent, const ImageSheet& sheet, std::vector<SequenceData> sequences) {
  return app().sprites().newSprite(parent, sheet, std::move(sequences));
}

int App::addFrameListener(std::function<void()> fn) { return frameListeners_.add(std::move(fn)); }

void App::removeFrameListener(int handle) { frameListeners_.remove(handle); }

void App::step() {
  clock_.advance();
  const double t = clock_.now();
  input_->dispatchQueued();
  http_->poll();
  timers_->update(t);
  transitions_->update(t);
  sprites_->update(t);
  frameListeners_.run();
  physics_->step();
  scenes_->processPending();
  // The layer is an ordinary child of the stage, so objects added after it would cover it; it is
  // raised again just before drawing.
  systemLayer_->toFront();
  renderer_->render(*stage_);
  // Comes last so that an object removed during the frame still exists for the stages that may
  // hold a pointer to it.
  stage_->collect();
}

void App::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  // Asked in frame 10, finished() stays false until the clock reaches frame 11, which leaves one
  // more step() to deliver the event.
  exitFrame_ = clock_.frame();
  input_->queueAppEvent("applicationExit");
}

void App::advance(double ms) {
  const double target = clock_.now() + ms;
  // The body runs before the test, so even 0 ms steps one frame. The 1e-9 absorbs rounding: a
  // clock at 99.9999999999 against a target of 100 does not run an extra frame.
  do {
    step();
  } while (clock_.now() + 1e-9 < target && !finished());
}

int App::run() {
  if (!windowError().empty()) return 1;
  while (!finished()) {
    // A false from pumpEvents() leaves at once, without another step, and run() still returns 0.
    if (window_ && !window_->pumpEvents()) break;
    step();
    if (window_) window_->pace();
  }
  return 0;
}

}  // namespace engine
