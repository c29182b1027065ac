#pragma once
// The application: owns every engine service and steps the frame.
//
// One thread. Each frame advances the virtual clock by exactly kFrameMs and then runs, in
// this order:
//   1. queued input (touches, taps, keys, application events), then finished HTTP answers;
//   2. due timers (due in the first frame whose time is at or past the due time; a timer of
//      0 ms fires in the next frame);
//   3. transitions advance; one that reaches its end is set exactly to its target, then
//      completes;
//   4. sprites advance; a finite sequence that ends sends "ended";
//   5. per-frame listeners;
//   6. one physics step of 1/30 s, then the contacts it gathered, in order; bodies created
//      or destroyed inside a collision listener are carried out after the dispatch;
//   7. pending scene changes;
//   8. render (the null renderer draws nothing);
// and last frees the display objects removed during the frame.
//
// The first frame delivers "applicationStart"; quit() queues "applicationExit".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/display/DisplayObject.h"
#include "engine/time/FrameListeners.h"

namespace engine {

class Input;
class Timers;
class Transitions;
class SpriteSystem;
class ImageSheet;
struct SheetOptions;
class Sprite;
struct SequenceData;
class Physics;
class SceneManager;
class Audio;
class Native;
class TableStore;
class Http;
class Ads;
class SocialSignIn;
class Renderer;
class Window;
class LentWidgetServices;

class App {
 public:
  // Throws std::invalid_argument for a device no screen is (see checkScreen).
  explicit App(AppConfig config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The App most recently constructed and not yet destroyed.
  static App& current();
  static bool exists();

  // --- one frame, in the documented order
  void step();
  // Steps frames until `ms` more milliseconds of clock have passed (at least one frame
  // when ms > 0).
  void advance(double ms);
  // Runs frames until quit(): in a window paced at 30 per second, headless as fast as they
  // go. Gives 0, or 1 at once when a window was asked for and none could be opened (see
  // windowError).
  int run();
  // Why no window could be opened when one was asked for, naming the video driver SDL
  // tried; "" with a window or headless.
  std::string windowError() const;
  // Asks the app to end: "applicationExit" is queued and run() ends after the frame that
  // delivers it. Asking again changes nothing.
  void quit();
  bool quitRequested() const { return quitRequested_; }
  // True once the frame that delivered "applicationExit" has run.
  bool finished() const { return quitRequested_ && clock_.frame() > exitFrame_; }

  // --- per-frame listeners (stage 5); the handle removes it. Listeners may add or remove
  // listeners while they run; a removed one is not called again.
  int addFrameListener(std::function<void()> fn);
  void removeFrameListener(int handle);

  // --- services
  const AppConfig& config() const { return config_; }
  const DeviceProfile& device() const { return config_.device; }
  ContentSize content() const { return content_; }
  double contentScale() const { return contentScale_; }
  // Where the screen's top-left corner lies in content points: left of or above (0, 0)
  // when the content area is letterboxed in a screen of another shape.
  Point screenOrigin() const;
  const Settings& settings() const { return config_.settings; }
  Settings& settings() { return config_.settings; }
  const Clock& clock() const { return clock_; }
  double now() const { return clock_.now(); }
  Random& random() { return random_; }
  Stage& stage() { return *stage_; }
  // Drawn above the stage and hit first: alerts, notices and advert stand-ins.
  Group& systemLayer() { return *systemLayer_; }
  // Resolves a game path such as "Images/x.png" against the asset folder.
  std::string assetPath(const std::string& relative) const;

  Input& input() { return *input_; }
  Timers& timers() { return *timers_; }
  Transitions& transitions() { return *transitions_; }
  SpriteSystem& sprites() { return *sprites_; }
  Physics& physics() { return *physics_; }
  SceneManager& scenes() { return *scenes_; }
  Audio& audio() { return *audio_; }
  Native& native() { return *native_; }
  TableStore& store() { return *store_; }
  Http& http() { return *http_; }
  Ads& ads() { return *ads_; }
  SocialSignIn& social() { return *social_; }
  Renderer& renderer() { return *renderer_; }

 private:
  AppConfig config_;
  ContentSize content_;
  double contentScale_ = 1;
  Clock clock_;
  Random random_;
  FrameListeners frameListeners_;  // before the services: scenes remove theirs as they go
  std::unique_ptr<Stage> stage_;
  Group* systemLayer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<LentWidgetServices> widgets_;  // this App's input, transitions and stage
  std::unique_ptr<SpriteSystem> sprites_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Native> native_;
  std::unique_ptr<TableStore> store_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<Ads> ads_;
  std::unique_ptr<SocialSignIn> social_;
  bool quitRequested_ = false;
  long long exitFrame_ = 0;  // the frame in which quit() was asked
  App* previous_ = nullptr;
};

// Shorthand for App::current().
inline App& app() { return App::current(); }

// Shorthands for app().sprites() (engine/display/Sprite.h).
const ImageSheet& newImageSheet(const std::string& file, SheetOptions options);
Sprite* newSprite(Group& parent, const ImageSheet& sheet, std::vector<SequenceData> sequences);

}  // namespace engine
