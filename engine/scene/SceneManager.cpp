/*
 * Switches between named scenes, with at most one overlay on top, by queueing requests and
 * carrying them out while no change is running. processPending first moves a running change on,
 * then takes requests in order until one starts a change that needs time. A request builds its
 * scene on first use, calls the Will phases and hands a Change to begin, which ends it at once or
 * leaves it to animate; finish puts the old view away and calls the Did phases. A scene's own
 * helpers record what it starts, so cancelOwned can stop it when the scene leaves.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <array>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/time/FrameListeners.h"

namespace engine {
namespace {

using Motion = SceneManager::Motion;
using Effect = SceneManager::Effect;

// A view moving from (x0, y0, alpha0) to (x1, y1, alpha1), x and y in content sizes.
constexpr Motion motion(double x0, double y0, double a0, double x1, double y1, double a1, double from = 0,
                      double to = 1) {
  // The last two values are the part of the change, from 0 to 1, in which the view moves. Fade
  // gives the leaving view 0 to 0.5 and the entering one 0.5 to 1, so one is gone before the other
  // appears.
  return {true, x0, y0, a0, x1, y1, a1, from, to};
}
// Inactive: place answers it by putting the view at rest, at (0, 0) with alpha 1.
constexpr Motion kStill{};

// One row per SceneEffect, in its order.
constexpr std::array kEffects{
    Effect{SceneEffect::none, "", kStill, kStill},
    Effect{SceneEffect::fade, "fade", motion(0, 0, 1, 0, 0, 0, 0, 0.5), motion(0, 0, 0, 0, 0, 1, 0.5, 1)},
    Effect{SceneEffect::crossFade, "crossFade", motion(0, 0, 1, 0, 0, 0), motion(0, 0, 0, 0, 0, 1)},
    Effect{SceneEffect::fromRight, "fromRight", kStill, motion(1, 0, 1, 0, 0, 1)},
    Effect{SceneEffect::fromLeft, "fromLeft", kStill, motion(-1, 0, 1, 0, 0, 1)},
    Effect{SceneEffect::fromTop, "fromTop", kStill, motion(0, -1, 1, 0, 0, 1)},
    Effect{SceneEffect::fromBottom, "fromBottom", kStill, motion(0, 1, 1, 0, 0, 1)},
    Effect{SceneEffect::slideLeft, "slideLeft", motion(0, 0, 1, -1, 0, 1), motion(1, 0, 1, 0, 0, 1)},
    Effect{SceneEffect::slideRight, "slideRight", motion(0, 0, 1, 1, 0, 1), motion(-1, 0, 1, 0, 0, 1)},
    Effect{SceneEffect::slideUp, "slideUp", motion(0, 0, 1, 0, -1, 1), motion(0, 1, 1, 0, 0, 1)},
    Effect{SceneEffect::slideDown, "slideDown", motion(0, 0, 1, 0, 1, 1), motion(0, -1, 1, 0, 0, 1)},
};

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kEffects.size(); ++i)
    if (size_t(kEffects[i].effect) != i) return false;
  return true;
}
static_assert(inEnumOrder(), "kEffects lists every SceneEffect in its order");

// Uses the enum value as the row index, which is right only while row i holds the effect of value
// i.
const Effect& effectOf(SceneEffect effect) { return kEffects[size_t(effect)]; }

// A motion that is the only one of its change takes the whole of the effect's time.
Motion alone(Motion m) {
  m.from = 0, m.to = 1;
  return m;
}

// Swaps the ends and mirrors the time window: a motion in 0.5 to 1 becomes one in 0 to 0.5.
Motion reversed(const Motion& m) {
  return {m.active, m.x1, m.y1, m.alpha1, m.x0, m.y0, m.alpha0, 1 - m.to, 1 - m.from};
}

// At most this many requests are carried out in one frame, so scenes that keep sending
// each other on cannot stall the frame; the rest waits for the next frame.
constexpr int kMaxRequestsPerFrame = 64;

}  // namespace

const char* phaseName(ScenePhase phase) { return phase == ScenePhase::Will ? "will" : "did"; }

const char* effectName(SceneEffect effect) { return effectOf(effect).name; }

// The match is exact, case included: "crossFade" is found, "crossfade" gives nullopt.
std::optional<SceneEffect> effectNamed(std::string_view name) {
  for (const Effect& e : kEffects)
    if (name == e.name) return e.effect;
  return std::nullopt;
}

// ---------------------------------------------------------------- Scene

Scene::~Scene() {
  // The manager cancels the rest; listeners on objects outside the view go here at the latest.
  for (Attached& a : attached_) remove(a);
}

// Passing this as the owner is what lets cancelOwned find the timer later. The helpers reach the
// engine through services_, which build sets after the factory returns, so a scene can use them
// from create() on but not in its constructor.
int Scene::timer(double ms, Timers::Callback fn, int iterations) {
  return services_->timers.performWithDelay(ms, std::move(fn), iterations, this);
}

int Scene::transition(DisplayObject* target, TweenProps props) {
  // Overwrites an owner set by the caller, so the tween ends with this scene.
  props.owner = this;
  return services_->transitions.to(target, std::move(props));
}

int Scene::onFrame(std::function<void()> fn) {
  int handle = services_->frames.add(std::move(fn));
  frameListeners_.push_back(handle);
  return handle;
}

void Scene::removeFrame(int handle) {
  services_->frames.remove(handle);
  std::erase(frameListeners_, handle);
}

// Hands out the scene's own handle numbers, because handles from different objects may be equal.
// detach takes this handle, not the object's.
int Scene::attach(DisplayObject* target, ListenerKind kind, int objectHandle) {
  attached_.push_back({nextAttached_, target, kind, objectHandle});
  return nextAttached_++;
}

int Scene::onTouch(DisplayObject& target, DisplayObject::TouchListener fn) {
  return attach(&target, ListenerKind::touch, target.addTouchListener(std::move(fn)));
}

int Scene::onTap(DisplayObject& target, DisplayObject::TapListener fn) {
  return attach(&target, ListenerKind::tap, target.addTapListener(std::move(fn)));
}

int Scene::onSprite(DisplayObject& target, DisplayObject::SpriteListener fn) {
  return attach(&target, ListenerKind::sprite, target.addSpriteListener(std::move(fn)));
}

int Scene::onCollision(DisplayObject& target, DisplayObject::CollisionListener fn) {
  return attach(&target, ListenerKind::collision, target.addCollisionListener(std::move(fn)));
}

int Scene::onStageTouch(DisplayObject::TouchListener fn) {
  // There is no target object here; remove sends this kind to the input service instead.
  return attach(nullptr, ListenerKind::stageTouch, services_->input.addStageTouchListener(std::move(fn)));
}

void Scene::remove(Attached& a) {
  if (a.kind == ListenerKind::stageTouch) {
    services_->input.removeStageTouchListener(a.objectHandle);
    return;
  }
  DisplayObject* target = a.target.get();
  if (!target) return;  // removed already, and its listeners with it
  switch (a.kind) {
    case ListenerKind::touch: target->removeTouchListener(a.objectHandle); break;
    case ListenerKind::tap: target->removeTapListener(a.objectHandle); break;
    case ListenerKind::sprite: target->removeSpriteListener(a.objectHandle); break;
    case ListenerKind::collision: target->removeCollisionListener(a.objectHandle); break;
    case ListenerKind::stageTouch: break;
  }
}

// A handle that is not in the list, such as one detached before, changes nothing.
void Scene::detach(int handle) {
  std::erase_if(attached_, [this, handle](Attached& a) {
    if (a.handle != handle) return false;
    remove(a);
    return true;
  });
}

// Ends what was started through the scene's helpers. It may run repeatedly, as the lists are
// emptied each time. It also runs at the end of each visit, so a scene that is kept has to set up
// its listeners, timers and frame callbacks again for the next one.
void Scene::cancelOwned() {
  for (Attached& a : attached_) remove(a);
  attached_.clear();
  // Without services the scene was not set up by build, and has no timers, transitions or frame
  // listeners to cancel.
  if (!services_) return;
  services_->timers.cancelOwnedBy(this);
  services_->transitions.cancelOwnedBy(this);
  for (int handle : frameListeners_) services_->frames.remove(handle);
  frameListeners_.clear();
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager(SceneServices services) : services_(services) {
  layer_ = services_.stage.make<Group>();
  layer_->name = "scenes";
  // Keeps the scenes beneath whatever else is on the stage at this point.
  layer_->toBack();
}

// A running change is dropped, not finished, and no hide or destroy is called on the scenes. Their
// listeners are taken off while the views still exist, before the layer goes.
SceneManager::~SceneManager() {
  change_.reset();
  pending_.clear();
  for (auto& [name, scene] : scenes_) scene->cancelOwned();
  layer_->removeSelf();
  scenes_.clear();
}

// Registering a name again replaces its factory, but a scene already built stays in use until it
// is removed, since build looks for it first.
void SceneManager::registerScene(const std::string& name, Factory factory) {
  factories_[name] = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

// Only queues: currentName() stays the same until processPending gets to the request. Asked for by
// a scene during that loop, it can still be carried out in the same frame.
void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  pending_.push_back({Request::Kind::Goto, name, std::move(options)});
}

void SceneManager::showOverlay(const std::string& name, SceneOptions options) {
  pending_.push_back({Request::Kind::ShowOverlay, name, std::move(options)});
}

void SceneManager::hideOverlay(SceneEffect effect, double time) {
  SceneOptions options;
  options.effect = effect;
  options.time = time;
  pending_.push_back({Request::Kind::HideOverlay, "", std::move(options)});
}

void SceneManager::removeScene(const std::string& name) {
  pending_.push_back({Request::Kind::Remove, name, {}});
}

// During a change this already names the entering scene in its show, but still the old one in the
// old scene's hide(Will).
std::string SceneManager::currentName() const { return current_ ? current_->name() : std::string(); }

std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name() : std::string(); }

// The pointer stays owned by scenes_ and ends with the scene's removal.
Scene* SceneManager::find(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- the queue

void SceneManager::processPending() {
  if (processing_) return;  // called from inside a scene: the running loop carries on
  processing_ = true;
  // Goes before the loop, so a change that ends in this frame makes way for the next request in
  // the same frame.
  if (change_) animate(services_.clock.now());
  int budget = kMaxRequestsPerFrame;
  // A running change holds back the rest of the queue, so begin never replaces an unfinished one.
  // The budget reaches -1 only when 64 requests ran and no change is running, which is how the
  // warning below tells that case apart.
  while (!change_ && !pending_.empty() && budget-- > 0) {
    // Taken out of the queue first, as scene code run by carryOut may add requests.
    Request r = std::move(pending_.front());
    pending_.pop_front();
    carryOut(r);
  }
  if (budget < 0 && !pending_.empty())
    log::warn("scene", "too many scene requests in one frame; the rest waits for the next frame");
  processing_ = false;
}

void SceneManager::carryOut(Request& r) {
  switch (r.kind) {
    case Request::Kind::Goto: changeScene(r.name, r.options); break;
    case Request::Kind::ShowOverlay: openOverlay(r.name, r.options); break;
    case Request::Kind::HideOverlay: closeOverlay(r.options.effect, r.options.time); break;
    case Request::Kind::Remove: destroyScene(r.name); break;
  }
}

// ---------------------------------------------------------------- changes

void SceneManager::changeScene(const std::string& name, const SceneOptions& options) {
  // Comes before the overlay is closed, so a request for the current scene leaves an open overlay
  // alone.
  if (current_ && current_->name() == name) return;
  if (!find(name) && !isRegistered(name)) {
    log::warn("scene", "no scene named \"" + name + "\"");
    return;
  }
  // With no effect and no time this finishes inside the call, leaving change_ empty for the scene
  // change below.
  if (overlay_) closeOverlay(SceneEffect::none, 0);
  // Built before the old scene is told to hide, so when the factory fails the current scene simply
  // stays.
  Scene* next = build(name, options.params);
  if (!next) return;
  Scene* old = current_;
  if (old) old->hide(ScenePhase::Will);
  if (old) previous_ = old->name();
  current_ = next;
  enter(changeTo(Change::Kind::Scene, old, *next, options));
}

// An overlay already open becomes the leaving side of the change, and the scene underneath gets no
// hide or show.
void SceneManager::openOverlay(const std::string& name, const SceneOptions& options) {
  if (overlay_ && overlay_->name() == name) return;
  if (current_ && current_->name() == name) {
    log::warn("scene", "\"" + name + "\" is the current scene and cannot be its own overlay");
    return;
  }
  if (!find(name) && !isRegistered(name)) {
    log::warn("scene", "no overlay named \"" + name + "\"");
    return;
  }
  Scene* next = build(name, options.params);
  if (!next) return;
  Scene* old = overlay_;
  if (old) old->hide(ScenePhase::Will);
  overlay_ = next;
  std::unique_ptr<Change> change = changeTo(Change::Kind::ShowOverlay, old, *next, options);
  // The blocker lies over the scene below and under the overlay's view.
  dropBlocker(modalBlocker_);
  if (options.isModal) modalBlocker_ = makeBlocker("modalBlocker");
  // Must follow makeBlocker: enter brings the overlay's view to the front, above the blocker just
  // made.
  enter(std::move(change));
}

std::unique_ptr<SceneManager::Change> SceneManager::changeTo(Change::Kind kind, Scene* leaving,
                                                             Scene& entering,
                                                             const SceneOptions& options) const {
  const Effect& effect = effectOf(options.effect);
  auto change = std::make_unique<Change>();
  change->kind = kind;
  change->leaving = leaving;
  change->entering = &entering;
  // With nothing leaving, the entering motion has the whole of the time to itself.
  change->leavingMotion = leaving ? effect.leaving : kStill;
  change->enteringMotion = leaving ? effect.entering : alone(effect.entering);
  change->start = services_.clock.now();
  change->time = options.time;
  change->params = options.params;
  return change;
}

void SceneManager::enter(std::unique_ptr<Change> change) {
  Scene& next = *change->entering;
  bringUp(next);
  // Both views are put at their starting positions before show(Will), so the scene does not appear
  // at rest first and then jump.
  if (change->leaving) place(*change->leaving, change->leavingMotion, 0);
  place(next, change->enteringMotion, 0);
  next.show(ScenePhase::Will, change->params);
  begin(std::move(change));
}

// The scene underneath is not an entering scene here, so it gets no show call when the overlay
// goes.
void SceneManager::closeOverlay(SceneEffect which, double time) {
  if (!overlay_) return;
  Scene* old = overlay_;
  old->hide(ScenePhase::Will);
  overlay_ = nullptr;
  dropBlocker(modalBlocker_);

  const Effect& effect = effectOf(which);
  auto change = std::make_unique<Change>();
  change->kind = Change::Kind::HideOverlay;
  change->leaving = old;
  // An effect that moves only the entering view is played backwards: fromRight goes from x 1 to 0
  // on the way in, so the overlay leaves from 0 to 1, out to the right. alone then stretches the
  // motion over the whole time.
  change->leavingMotion = alone(effect.leaving.active ? effect.leaving : reversed(effect.entering));
  change->start = services_.clock.now();
  change->time = time;
  place(*old, change->leavingMotion, 0);
  begin(std::move(change));
}

void SceneManager::destroyScene(const std::string& name) {
  Scene* scene = find(name);
  if (!scene) return;
  destroying_ = scene;  // hiding on the way out asks for no second removal
  if (scene == overlay_) closeOverlay(SceneEffect::none, 0);
  if (scene == current_) {
    // An overlay does not outlast the scene under it.
    if (overlay_) closeOverlay(SceneEffect::none, 0);
    scene->hide(ScenePhase::Will);
    current_ = nullptr;
    previous_ = name;
    // No Change is made for a current scene being destroyed, so the steps finish would take are
    // done here directly.
    putAway(*scene);
    scene->hide(ScenePhase::Did);
  }
  // Stops timers and listeners before destroy(), so they cannot outlive what it tears down.
  scene->cancelOwned();
  scene->destroy();
  scene->cancelOwned();  // whatever destroy() itself started
  scene->view_->removeSelf();
  destroying_ = nullptr;
  scenes_.erase(name);
}

void SceneManager::begin(std::unique_ptr<Change> change) {
  const bool moves = change->leavingMotion.active || change->enteringMotion.active;
  change_ = std::move(change);
  // An effect without motion ends at once whatever its time. It also keeps a time of zero from
  // reaching the division in animate.
  if (change_->time <= 0 || !moves) {
    finish();
    return;
  }
  // Made after the views were brought to the front, so it lies over both and takes touches until
  // finish drops it.
  effectBlocker_ = makeBlocker("effectBlocker");
}

void SceneManager::animate(double now) {
  // A hair of slack: the clock counts whole frames of 1000/30 ms.
  const double progress = std::clamp((now - change_->start) / change_->time, 0.0, 1.0);
  // A 500 ms effect lasts 15 frames; should rounding leave the clock just under 500 there, it
  // still ends on that frame and not the 16th.
  if (now + 1e-6 >= change_->start + change_->time) {
    finish();
    return;
  }
  if (change_->leaving) place(*change_->leaving, change_->leavingMotion, progress);
  if (change_->entering) place(*change_->entering, change_->enteringMotion, progress);
}

void SceneManager::finish() {
  // The change is over before its "did" phases run: what they ask for follows it.
  std::unique_ptr<Change> c = std::move(change_);
  dropBlocker(effectBlocker_);
  if (c->entering) place(*c->entering, kStill, 1);
  if (Scene* old = c->leaving) {
    putAway(*old);
    old->hide(ScenePhase::Did);
    // After hide(Did), so the scene can still use its timers and listeners there.
    old->cancelOwned();
    // Queued rather than done here, since finish can run in the middle of another request, as when
    // changeScene closes an overlay.
    if (old->life() == SceneLife::perVisit && old != destroying_) removeScene(old->name());
  }
  if (c->entering) c->entering->show(ScenePhase::Did, c->params);
}

// ---------------------------------------------------------------- views

Scene* SceneManager::build(const std::string& name, const SceneParams& params) {
  // A scene kept from an earlier visit is not created again, so new params reach it through show
  // alone.
  if (Scene* built = find(name)) return built;
  auto it = factories_.find(name);
  std::unique_ptr<Scene> scene = it == factories_.end() || !it->second ? nullptr : it->second();
  if (!scene) {
    log::warn("scene", "the factory of \"" + name + "\" made no scene");
    return nullptr;
  }
  scene->services_ = &services_;
  scene->name_ = name;
  scene->view_ = layer_->make<Group>();
  scene->view_->name = "scene:" + name;
  scene->view_->isVisible = false;
  Scene* raw = scene.get();
  // Stored before create() runs, so the scene can already be found by name from there.
  scenes_[name] = std::move(scene);
  raw->create(params);
  return raw;
}

void SceneManager::bringUp(Scene& scene) {
  scene.view().isVisible = true;
  scene.view().toFront();
}

// Resets the position and alpha too, so the next visit does not begin with what an effect left
// behind.
void SceneManager::putAway(Scene& scene) {
  place(scene, kStill, 1);
  scene.view().isVisible = false;
}

// Sets x, y and alpha outright, so what a scene does to its own view's position or alpha is lost
// at the next step of a change.
void SceneManager::place(Scene& scene, const Motion& m, double progress) {
  Group& view = scene.view();
  if (!m.active) {
    view.x = view.y = 0;
    view.alpha = 1;
    return;
  }
  const double span = m.to - m.from;
  // Outside its window a motion holds its nearer end: in fade, the entering view has t 0 up to
  // progress 0.5, then 0.5 at 0.75. An empty window would divide by zero, so it jumps at its end
  // instead.
  const double t = span <= 0 ? (progress >= m.to ? 1 : 0) : std::clamp((progress - m.from) / span, 0.0, 1.0);
  const ContentSize size = services_.content;
  // Offsets are in screens: entering by slideLeft at progress 0.25 on a content width of 320 gives
  // x = 0.75 * 320 = 240, while the leaving view is at -80.
  view.x = (m.x0 + (m.x1 - m.x0) * t) * size.width;
  view.y = (m.y0 + (m.y1 - m.y0) * t) * size.height;
  view.alpha = m.alpha0 + (m.alpha1 - m.alpha0) * t;
}

Rectangle* SceneManager::makeBlocker(const char* name) {
  // Three screens wide and high: it covers the letterbox margins too.
  const ContentSize size = services_.content;
  Rectangle* blocker = newRect(*layer_, size.width / 2, size.height / 2, size.width * 3, size.height * 3);
  blocker->name = name;
  blocker->isVisible = false;
  // Needed because the rectangle is invisible yet has to take touches; the listeners return true
  // to keep them from what lies below.
  blocker->isHitTestable = true;
  blocker->addTouchListener([](const TouchEvent&) { return true; });
  blocker->addTapListener([](const TapEvent&) { return true; });
  return blocker;
}

// Takes the pointer by reference so that the manager's own member is cleared and a second call
// does nothing.
void SceneManager::dropBlocker(Rectangle*& blocker) {
  if (blocker) blocker->removeSelf();
  blocker = nullptr;
}

}  // namespace engine
