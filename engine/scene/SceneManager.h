#pragma once
// Scenes: named screens built by registered factories, one current scene and at most one
// overlay above it.
//
// Life of a scene: its factory makes it the first time it is gone to; the manager gives it
// a view (a group in the scene layer) and calls create(params) once. Each time it comes on
// screen it gets show(Will) and show(Did), each time it leaves hide(Will) and hide(Did).
// It stays built, hidden, until removeScene destroys it (destroy(), then its view and the
// object go); the next visit builds it afresh. A scene made with SceneLife::perVisit is
// removed so by itself once it has hidden: every visit builds it afresh.
//
// A scene change, in this order: the new scene's create (when it is not built), the old
// scene's hide(Will), the new scene's show(Will), the effect, the old scene's hide(Did),
// the new scene's show(Did). Going to the current scene does nothing. A scene change first
// hides an open overlay (hide Will and Did at once, without an effect). Showing an overlay
// hides the one shown, in the same order as a scene change; showing the overlay already
// shown does nothing. A modal overlay lies over a hidden, hit-testable blocker that takes
// every touch and tap meant for the screen below, while the scene below keeps running.
// While an effect plays, a blocker keeps touches from both views.
//
// Requests (go, show and hide overlay, remove) are queued and carried out in frame stage 7,
// in the order made; requests made while one is carried out, or while an effect plays,
// follow once it is done. So a scene may go on from its own show(Did) (the relay scenes)
// and remove itself from its own hide(Did): no scene is destroyed while one of its methods
// runs.
//
// A scene owns what it starts through its helpers: its timers, transitions, frame functions
// and the listeners it attaches to any object (its own or not: a lent sprite, the stage).
// All of them end when it has hidden (after hide(Did)) or is destroyed, so a kept scene
// starts them again in its show(Will).
//
// The views live in the group "scenes", at the bottom of the stage: everything made on the
// stage itself (the loading splash, the shared spinner) lies above every scene, and the
// system layer above all.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/display/DisplayObject.h"
#include "engine/time/Timers.h"
#include "engine/time/Transitions.h"

namespace engine {

class App;
class Clock;
class FrameListeners;
class Input;
class SceneManager;
class Rectangle;

// What the scenes run on. The App is handed to each scene as it is (Scene::app) but not
// used here.
struct SceneServices {
  App& app;
  const Clock& clock;
  ContentSize content;
  Stage& stage;
  Timers& timers;
  Transitions& transitions;
  FrameListeners& frames;
  Input& input;  // for the stage touch listeners scenes own
};

using SceneParams = nlohmann::json;  // an object

enum class ScenePhase { Will, Did };
const char* phaseName(ScenePhase phase);

// kept: built once, it stays built (hidden when off screen) until removeScene.
// perVisit: removed once it has hidden, so each visit builds it afresh.
enum class SceneLife { kept, perVisit };

// A screen; derive and override what the screen needs.
class Scene {
 public:
  explicit Scene(SceneLife life = SceneLife::kept) : life_(life) {}
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Valid from create() on (the manager sets them up before it calls create).
  Group& view() { return *view_; }
  const std::string& name() const { return name_; }
  App& app() { return services_->app; }

  virtual void create(const SceneParams& /*params*/) {}
  virtual void show(ScenePhase /*phase*/, const SceneParams& /*params*/) {}
  virtual void hide(ScenePhase /*phase*/) {}
  virtual void destroy() {}

  // --- helpers owned by the scene: each ends when the scene has hidden or is destroyed.
  // A timer (Timers::performWithDelay); the id works with app().timers().
  int timer(double ms, Timers::Callback fn, int iterations = 1);
  // A transition of one of the scene's objects (Transitions::to); the id works with
  // app().transitions().
  int transition(DisplayObject* target, TweenProps props);
  // A per-frame function (frame stage 5); the handle stops it earlier.
  int onFrame(std::function<void()> fn);
  void removeFrame(int handle);
  // A listener on any object, the scene's own or one lent to it (a shared cat sprite, the
  // stage). The scene's handle stops it earlier with detach(); an object removed first
  // takes its listeners with it.
  int onTouch(DisplayObject& target, DisplayObject::TouchListener fn);
  int onTap(DisplayObject& target, DisplayObject::TapListener fn);
  int onSprite(DisplayObject& target, DisplayObject::SpriteListener fn);
  int onCollision(DisplayObject& target, DisplayObject::CollisionListener fn);
  // A listener on the stage's touches (Input::addStageTouchListener); detach() stops it
  // earlier.
  int onStageTouch(DisplayObject::TouchListener fn);
  void detach(int handle);
  // Ends every timer, transition, frame function and attached listener the scene made
  // through its helpers.
  void cancelOwned();

  SceneLife life() const { return life_; }

 private:
  friend class SceneManager;
  enum class ListenerKind { touch, tap, sprite, collision, stageTouch };
  struct Attached {
    int handle;
    Ref<DisplayObject> target;  // empty for stageTouch
    ListenerKind kind;
    int objectHandle;  // the handle the object (or the input service) gave
  };
  int attach(DisplayObject* target, ListenerKind kind, int objectHandle);
  void remove(Attached& a);

  SceneLife life_;
  const SceneServices* services_ = nullptr;
  std::string name_;
  Group* view_ = nullptr;
  std::vector<int> frameListeners_;
  std::vector<Attached> attached_;
  int nextAttached_ = 1;
};

// How views move when scenes change: "fade" (the old view fades out, then the new one in),
// "crossFade" (both at once), "fromRight", "fromLeft", "fromTop", "fromBottom" (the new view
// slides in over the old), "slideLeft", "slideRight", "slideUp", "slideDown" (both move).
enum class SceneEffect {
  none,
  fade,
  crossFade,
  fromRight,
  fromLeft,
  fromTop,
  fromBottom,
  slideLeft,
  slideRight,
  slideUp,
  slideDown,
};
// The effect's name as above ("" for none).
const char* effectName(SceneEffect effect);
// For what reads names (scripts, settings): "" is none; an unknown name gives nothing.
std::optional<SceneEffect> effectNamed(std::string_view name);

struct SceneOptions {
  SceneEffect effect = SceneEffect::none;
  double time = 0;  // ms; 0 changes at once
  SceneParams params = SceneParams::object();
  bool isModal = false;  // overlays only
};

class SceneManager {
 public:
  explicit SceneManager(SceneServices services);
  // Frees every scene without its destroy() (the app is closing; the manager is going).
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  using Factory = std::function<std::unique_ptr<Scene>()>;
  // Registering a name again replaces its factory for the next build.
  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const;

  // --- queued requests (see the top of this file). A name that is not registered is
  // logged and ignored.
  void gotoScene(const std::string& name, SceneOptions options = {});
  void showOverlay(const std::string& name, SceneOptions options = {});
  // The overlay leaves with the effect's leaving motion, or its entering one reversed
  // ("fromRight" slides it back out to the right).
  void hideOverlay(SceneEffect effect = SceneEffect::none, double time = 0);
  // Destroys a built scene; one on screen (current or overlay) is hidden first, leaving
  // no current scene or overlay. A name that is not built is ignored.
  void removeScene(const std::string& name);

  // --- state. The current scene is the one gone to last (already during its effect);
  // the previous one the scene it replaced; the overlay is the one shown and not hiding.
  std::string currentName() const;
  std::string previousName() const { return previous_; }
  std::string overlayName() const;
  Scene* current() const { return current_; }
  Scene* overlay() const { return overlay_; }
  Scene* find(const std::string& name) const;  // a built scene, or nullptr
  // True while an effect plays or requests wait.
  bool busy() const { return change_ != nullptr || !pending_.empty(); }

  // Fields shared by every scene (a JSON object; the harness dumps it).
  nlohmann::json& fields() { return fields_; }
  const nlohmann::json& fields() const { return fields_; }

  // The group that holds the scene views.
  Group& layer() { return *layer_; }

  // Frame stage 7: moves a playing effect on (finishing it when its time is up) and then
  // carries out waiting requests.
  void processPending();

  // Effects, one entry each: how the leaving and the entering view move.
  struct Motion {
    bool active = false;
    double x0 = 0, y0 = 0, alpha0 = 1;  // start; x, y in content widths and heights
    double x1 = 0, y1 = 0, alpha1 = 1;  // end
    double from = 0, to = 1;            // the part of the effect's time it takes
  };
  struct Effect {
    SceneEffect effect;
    const char* name;
    Motion leaving, entering;
  };

 private:
  struct Request {
    enum class Kind { Goto, ShowOverlay, HideOverlay, Remove } kind;
    std::string name;
    SceneOptions options;
  };
  // A scene change or an overlay coming or going whose "did" phases wait for its effect.
  struct Change {
    enum class Kind { Scene, ShowOverlay, HideOverlay } kind;
    Scene* leaving = nullptr;
    Scene* entering = nullptr;
    Motion leavingMotion, enteringMotion;
    double start = 0, time = 0;
    SceneParams params;
  };

  void carryOut(Request& r);
  void changeScene(const std::string& name, const SceneOptions& options);
  void openOverlay(const std::string& name, const SceneOptions& options);
  void closeOverlay(SceneEffect effect, double time);
  void destroyScene(const std::string& name);
  // A change that brings `entering` in, replacing `leaving` (nullptr: nothing leaves), with
  // the options' effect, time and parameters.
  std::unique_ptr<Change> changeTo(Change::Kind kind, Scene* leaving, Scene& entering,
                                   const SceneOptions& options) const;
  // Puts both views where the change starts them, tells the entering scene "will" and
  // plays the change.
  void enter(std::unique_ptr<Change> change);
  void begin(std::unique_ptr<Change> change);
  void animate(double now);
  void finish();

  Scene* build(const std::string& name, const SceneParams& params);
  void bringUp(Scene& scene);
  void putAway(Scene& scene);
  void place(Scene& scene, const Motion& motion, double progress);
  Rectangle* makeBlocker(const char* name);
  void dropBlocker(Rectangle*& blocker);

  SceneServices services_;
  Group* layer_ = nullptr;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  Scene* current_ = nullptr;
  Scene* overlay_ = nullptr;
  std::string previous_;
  nlohmann::json fields_ = nlohmann::json::object();
  std::deque<Request> pending_;
  std::unique_ptr<Change> change_;
  Rectangle* modalBlocker_ = nullptr;   // under a modal overlay's view
  Rectangle* effectBlocker_ = nullptr;  // over both views while an effect plays
  bool processing_ = false;
  Scene* destroying_ = nullptr;  // the scene destroyScene is taking down
};

}  // namespace engine
