#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/physics/Outline.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / kFramesPerSecond;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kToiPositionIterations = 20;  // Box2D's own, in the continuous step's sub-steps
constexpr double kDegPerRad = 180.0 / M_PI;
// Points closer than Box2D's slop are one point to it; so they are to the outline check.
constexpr double kSlopPoints = b2_linearSlop * kPointsPerUnit;

// The reach of a dynamic body: how far its fixtures may get in one step, so that a static body
// beyond it can be kept out of the world without changing a contact. In one step Box2D
//  - moves the centre of mass by at most b2_maxTranslation as it integrates velocities, and
//    once more in the continuous step's sub-step after a time of impact;
//  - corrects positions by up to b2_maxLinearCorrection an iteration, kPositionIterations
//    times in the step and kToiPositionIterations times in the continuous step, which
//    pushes a body that is embedded in another out of it;
//  - turns a body by up to a quarter turn a (sub-)step: a body that can turn is counted as
//    the box about its centre of mass that holds it at any angle;
//  - pulls the bodies of a pivot joint together by as much as its anchors are apart, which
//    has no limit (an axle moved away drags its wheel after it); see jointPull().
constexpr float kTravel =
    2 * b2_maxTranslation + (kPositionIterations + kToiPositionIterations) * b2_maxLinearCorrection;
// A static body that has come within reach leaves the world only once it is this much
// farther, so a body hovering at the edge does not go in and out every frame.
constexpr float kLeaveMargin = b2_maxTranslation + 2 * b2_aabbExtension;

b2BodyType toBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
  }
  return b2_staticBody;
}

b2Vec2 toUnits(double x, double y) { return {float(x / kPointsPerUnit), float(y / kPointsPerUnit)}; }
b2Vec2 toUnits(Point p) { return toUnits(p.x, p.y); }
float toRadians(double degrees) { return float(degrees / kDegPerRad); }

using Shape = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape>;

const b2Shape& shapeOf(const Shape& s) {
  return std::visit([](const auto& shape) -> const b2Shape& { return shape; }, s);
}

// A fixture checked and converted, waiting to be attached.
struct PreparedFixture {
  Shape shape;
  b2FixtureDef def;  // def.shape is set when it is attached
};

bool prepareShape(const FixtureDef& fd, const DisplayObject& obj, Shape* out, std::string* error) {
  if (!fd.shape.empty()) {
    Outline outline = checkOutline(fd.shape, kSlopPoints);
    if (!outline.ok()) {
      *error = outline.error;
      return false;
    }
    if (outline.points.size() == 2) {
      b2EdgeShape edge;
      edge.SetTwoSided(toUnits(outline.points[0]), toUnits(outline.points[1]));
      *out = edge;
      return true;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < outline.points.size(); ++i) v[i] = toUnits(outline.points[i]);
    b2PolygonShape polygon;
    polygon.Set(v, int32(outline.points.size()));
    *out = polygon;
    return true;
  }
  if (fd.radius != 0) {
    if (!(fd.radius > 0)) {
      *error = "a circle needs a radius above 0";
      return false;
    }
    b2CircleShape circle;
    circle.m_radius = float(fd.radius / kPointsPerUnit);
    *out = circle;
    return true;
  }
  double w = obj.width(), h = obj.height();
  if (!(w > 0 && h > 0)) {
    *error = "a box fixture needs an object with a width and a height";
    return false;
  }
  b2PolygonShape box;
  box.SetAsBox(float(w / 2 / kPointsPerUnit), float(h / 2 / kPointsPerUnit));
  *out = box;
  return true;
}

bool prepareFixture(const FixtureDef& fd, const DisplayObject& obj, PreparedFixture* out, std::string* error) {
  if (!prepareShape(fd, obj, &out->shape, error)) return false;
  b2FixtureDef& def = out->def;
  def.density = float(fd.density);
  def.friction = float(fd.friction);
  def.restitution = float(fd.bounce);
  def.isSensor = fd.isSensor;
  def.filter.categoryBits = fd.categoryBits;
  def.filter.maskBits = fd.maskBits;
  def.filter.groupIndex = fd.groupIndex;
  return true;
}

// Where a display object puts its body: the content-space centre of its own box (a group's
// origin) in points, and its angle in degrees, clockwise.
struct Placement {
  double x = NAN, y = NAN, angle = NAN;
  bool operator==(const Placement&) const = default;
};

Point centreOffset(const DisplayObject& o) {
  if (o.kind() == Kind::Group) return {};
  Box box = o.localBox();
  if (box.empty()) return {};
  return {box.x + box.w / 2, box.y + box.h / 2};
}

// The centre offset scaled and turned as the object's local transform does it.
Point turnedOffset(const DisplayObject& o) {
  Point c = centreOffset(o);
  double lx = c.x * o.xScale, ly = c.y * o.yScale;
  if (o.rotation == 0 || (lx == 0 && ly == 0)) return {lx, ly};
  double r = o.rotation / kDegPerRad, cs = std::cos(r), sn = std::sin(r);
  return {cs * lx - sn * ly, sn * lx + cs * ly};
}

b2AABB merged(const b2AABB& a, const b2AABB& b) {
  b2AABB out;
  out.Combine(a, b);
  return out;
}

bool near(const b2AABB& box, const std::vector<b2AABB>& others, float margin) {
  for (const b2AABB& o : others)
    if (box.lowerBound.x <= o.upperBound.x + margin && o.lowerBound.x - margin <= box.upperBound.x &&
        box.lowerBound.y <= o.upperBound.y + margin && o.lowerBound.y - margin <= box.upperBound.y)
      return true;
  return false;
}

b2AABB grown(b2AABB box, float by) {
  box.lowerBound -= b2Vec2(by, by);
  box.upperBound += b2Vec2(by, by);
  return box;
}

// Everything a pivot joint may add to the travel of a body it holds. Its correction moves
// the two bodies by no more than the anchors are apart at that moment: apart now, plus what
// each anchor can move in the step, the body's travel and its arm turning round (twice the
// arm). Corrections pass along a chain of joints, so a body on any joint takes the sum over
// all of them.
float jointPull(b2Joint& j) {
  const b2Vec2 a = j.GetAnchorA(), b = j.GetAnchorB();
  const float arms = (a - j.GetBodyA()->GetWorldCenter()).Length() + (b - j.GetBodyB()->GetWorldCenter()).Length();
  return (a - b).Length() + 2 * arms + 2 * kTravel;
}

}  // namespace

// Bodies of objects in one group share the group's transform; bodies are usually made in
// runs under one group, so remembering the last one saves walking up the tree per body.
struct Physics::ParentCache {
  const Group* parent = nullptr;
  Affine toContent, fromContent;
  double rotation = 0;  // the parents' rotations added up, degrees

  void use(const Group* p) {
    if (p == parent) return;
    parent = p;
    toContent = p->contentTransform();
    fromContent = toContent.inverse();
    rotation = 0;
    for (const DisplayObject* o = p; o; o = o->parent()) rotation += o->rotation;
  }

  Placement place(const DisplayObject& o) {
    use(o.parent());
    Point off = turnedOffset(o);
    Point c = toContent.apply({o.x + off.x, o.y + off.y});
    return {c.x, c.y, rotation + o.rotation};
  }
};

// A body as the service keeps it; the display object that carries it points here.
struct PhysicsBody {
  DisplayObject* object = nullptr;
  BodyType type = BodyType::Static;
  BodyOptions options;
  std::vector<PreparedFixture> fixtures;
  // False until a creation deferred by a dispatch is carried out.
  bool made = false;
  // In Box2D's world; null while a static body is kept out of it, far from dynamic ones.
  b2Body* body = nullptr;
  int joints = 0;
  // Where the display object last put the body; compared each frame to see it moved.
  Placement shown;
  // What Box2D held when we last placed the body or read it back: tells whether the step
  // moved it.
  b2Vec2 lastPosition{0, 0};
  float lastAngle = 0;
  b2AABB localBounds;  // of all fixtures, in the body's frame
  // At `shown`, whatever the type: a body that moves and is then made static is looked
  // for where it is.
  b2AABB worldBounds;

  // A static body without joints only matters near dynamic bodies.
  bool mayBeKeptOut() const { return type == BodyType::Static && joints == 0; }

  // Where a dynamic body's fixtures may be by the end of the next step (see kTravel), given
  // what the world's joints may pull.
  b2AABB reach(float pull) const {
    const float travel = kTravel + (joints > 0 ? pull : 0);
    if (body->IsFixedRotation()) return grown(worldBounds, travel);
    // At any angle the fixtures stay within the farthest corner of their box from the centre
    // of mass.
    const b2Vec2 c = body->GetLocalCenter();
    const b2Vec2 corner(std::max(c.x - localBounds.lowerBound.x, localBounds.upperBound.x - c.x),
                        std::max(c.y - localBounds.lowerBound.y, localBounds.upperBound.y - c.y));
    const b2Vec2 at = body->GetWorldCenter();
    return grown({at, at}, corner.Length() + travel);
  }

  void recordBox2D() {
    lastPosition = body->GetPosition();
    lastAngle = body->GetAngle();
  }

  void show(const Placement& at) {
    shown = at;
    updateWorldBounds();
  }

  void updateWorldBounds() {
    b2Vec2 centre = localBounds.GetCenter(), half = localBounds.GetExtents();
    b2Vec2 at = toUnits(shown.x, shown.y);
    if (shown.angle != 0) {
      b2Rot q(toRadians(shown.angle));
      centre = b2Mul(q, centre);
      half = {std::abs(q.c) * half.x + std::abs(q.s) * half.y, std::abs(q.s) * half.x + std::abs(q.c) * half.y};
    }
    worldBounds.lowerBound = at + centre - half;
    worldBounds.upperBound = at + centre + half;
  }
};

struct Physics::Joint {
  int handle = 0;
  Body* a = nullptr;
  Body* b = nullptr;
  b2Vec2 anchor;
  b2RevoluteJoint* joint = nullptr;  // null until a deferred creation is carried out
  bool motor = false;
  float maxTorque = 0, speed = 0;  // speed in radians per second
};

struct Physics::PendingEvent {
  CollisionPhase phase;
  DisplayObject* a;
  DisplayObject* b;
  int fixtureA, fixtureB;
};

// Box2D reports contacts while it steps, when nothing may change the world: they are only
// written down here and sent once the step is over.
class Physics::ContactGatherer : public b2ContactListener {
 public:
  explicit ContactGatherer(Physics& physics) : physics_(physics) {}
  void BeginContact(b2Contact* contact) override { add(CollisionPhase::Began, contact); }
  void EndContact(b2Contact* contact) override { add(CollisionPhase::Ended, contact); }

 private:
  static DisplayObject* objectOf(b2Fixture* f) {
    return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer)->object;
  }
  static int numberOf(b2Fixture* f) { return int(f->GetUserData().pointer); }
  void add(CollisionPhase phase, b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    physics_.events_.push_back({phase, objectOf(fa), objectOf(fb), numberOf(fa), numberOf(fb)});
  }
  Physics& physics_;
};

// The stage frees removed objects at the end of the frame. This empty object is handed to it
// with them; when it is freed, so are they, and events that still name them must go.
class Physics::CollectWatch : public DisplayObject {
 public:
  explicit CollectWatch(Physics& physics) : DisplayObject(Kind::Rect), physics_(&physics) {}
  ~CollectWatch() override {
    if (physics_) physics_->onRemovedObjectsFreed();
  }
  Physics* physics_;
};

// ---------------------------------------------------------------- lifetime

Physics::Physics(Stage& stage)
    : stage_(stage), gatherer_(std::make_unique<ContactGatherer>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, 9.8f))) {
  world_->SetAllowSleeping(false);
  world_->SetContactListener(gatherer_.get());
  b2BodyDef marker;
  marker.type = b2_staticBody;
  lookAtStart_ = world_->CreateBody(&marker);  // no fixture: it never touches anything
  stage_.addRemovalObserver([this](DisplayObject& obj) { onObjectRemoved(obj); });
}

Physics::~Physics() {
  // The stage and its objects are gone by now (the app frees them first): touch neither.
  if (watch_) watch_->physics_ = nullptr;
  world_.reset();
}

void Physics::start() { running_ = true; }
void Physics::pause() { running_ = false; }

void Physics::setGravity(double gx, double gy) { world_->SetGravity(b2Vec2(float(gx), float(gy))); }

Point Physics::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

// ---------------------------------------------------------------- bodies

Physics::Body* Physics::bodyOf(const DisplayObject* obj) const {
  return obj ? obj->physicsBody_ : nullptr;
}

bool Physics::addBody(DisplayObject* obj, BodyType type, const std::vector<FixtureDef>& fixtures,
                      const BodyOptions& options, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error)
      *error = message;
    else
      log::warn("physics", "addBody: " + message);
    return false;
  };
  if (!obj) return fail("no object");
  if (!obj->alive() || !obj->parent() || obj->stage() != &stage_) return fail("the object is not on the stage");
  if (obj->physicsBody_) return fail("the object has a body already");

  auto body = std::make_unique<Body>();
  body->object = obj;
  body->type = type;
  body->options = options;
  const std::vector<FixtureDef> single(1);
  const std::vector<FixtureDef>& defs = fixtures.empty() ? single : fixtures;
  for (size_t i = 0; i < defs.size(); ++i) {
    PreparedFixture prepared;
    std::string why;
    if (!prepareFixture(defs[i], *obj, &prepared, &why)) return fail("fixture " + std::to_string(i + 1) + ": " + why);
    body->fixtures.push_back(prepared);
  }

  obj->physicsBody_ = body.get();
  bodies_.push_back(std::move(body));
  if (dispatching_)
    defer([this, obj] {
      if (Body* b = bodyOf(obj); b && !b->made) make(*b);
    });
  else
    make(*bodies_.back());
  return true;
}

void Physics::make(Body& b) {
  for (size_t i = 0; i < b.fixtures.size(); ++i) {
    b2AABB box;
    shapeOf(b.fixtures[i].shape).ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    b.localBounds = i == 0 ? box : merged(b.localBounds, box);
  }
  ParentCache cache;
  b.show(cache.place(*b.object));
  b.made = true;
  // A new static body waits outside; the next step brings it in if it is near.
  if (!keepFarBodiesOut_ || !b.mayBeKeptOut()) enterWorld(b);
}

void Physics::enterWorld(Body& b) {
  b2BodyDef def;
  def.type = toBox2D(b.type);
  def.position = toUnits(b.shown.x, b.shown.y);
  def.angle = toRadians(b.shown.angle);
  def.fixedRotation = b.options.isFixedRotation;
  def.bullet = b.options.isBullet;
  def.linearDamping = float(b.options.linearDamping);
  def.angularDamping = float(b.options.angularDamping);
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.body = world_->CreateBody(&def);
  for (size_t i = 0; i < b.fixtures.size(); ++i) {
    PreparedFixture& f = b.fixtures[i];
    f.def.shape = &shapeOf(f.shape);
    f.def.userData.pointer = i + 1;  // the fixture's number in events
    b.body->CreateFixture(&f.def);  // its contacts are found at the start of the next step
  }
  b.recordBox2D();
}

// Only for a body that touches nothing: destroying its contacts sends no event.
void Physics::leaveWorld(Body& b) {
  world_->DestroyBody(b.body);
  b.body = nullptr;
}

void Physics::removeBody(DisplayObject* obj) {
  Body* b = bodyOf(obj);
  if (!b) return;
  if (dispatching_) {
    defer([this, obj] { removeBody(obj); });
    return;
  }
  destroyBody(*b);
}

void Physics::destroyBody(Body& b) {
  // Box2D would take the joints with the body; drop our handles to them first.
  for (size_t i = joints_.size(); i-- > 0;)
    if (joints_[i]->a == &b || joints_[i]->b == &b) destroyJoint(joints_[i]->handle);
  if (b.body) world_->DestroyBody(b.body);  // touching contacts end here, with events
  b.object->physicsBody_ = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == &b; });
  bodies_.erase(it);
}

bool Physics::hasBody(const DisplayObject* obj) const { return bodyOf(obj) != nullptr; }

BodyType Physics::bodyType(const DisplayObject* obj) const {
  Body* b = bodyOf(obj);
  return b ? b->type : BodyType::Static;
}

void Physics::setBodyType(DisplayObject* obj, BodyType type) {
  Body* b = bodyOf(obj);
  if (!b) return;
  if (dispatching_) {
    defer([this, obj, type] { setBodyType(obj, type); });
    return;
  }
  changeType(*b, type);
}

void Physics::changeType(Body& b, BodyType type) {
  if (b.type == type) return;
  b.type = type;
  if (!b.made) return;  // it is made with the new type
  if (!b.body)
    enterWorld(b);
  else
    b.body->SetType(toBox2D(type));  // its contacts end and are found again in the next step
}

void Physics::setFixedRotation(DisplayObject* obj, bool fixed) {
  Body* b = bodyOf(obj);
  if (!b) return;
  b->options.isFixedRotation = fixed;
  if (b->body) b->body->SetFixedRotation(fixed);
}

void Physics::setLinearVelocity(DisplayObject* obj, double vx, double vy) {
  Body* b = bodyOf(obj);
  if (!b) return;
  if (!b->made) {  // made inside this dispatch: it gets the velocity once it exists
    if (dispatching_) defer([this, obj, vx, vy] { setLinearVelocity(obj, vx, vy); });
    return;
  }
  if (b->body) b->body->SetLinearVelocity(toUnits(vx, vy));  // a static body has none
}

Point Physics::linearVelocity(const DisplayObject* obj) const {
  Body* b = bodyOf(obj);
  if (!b || !b->body) return {};
  b2Vec2 v = b->body->GetLinearVelocity();
  return {v.x * kPointsPerUnit, v.y * kPointsPerUnit};
}

void Physics::applyLinearImpulse(DisplayObject* obj, double ix, double iy, double px, double py) {
  Body* b = bodyOf(obj);
  if (!b) return;
  if (!b->made) {
    if (dispatching_) defer([=, this] { applyLinearImpulse(obj, ix, iy, px, py); });
    return;
  }
  if (b->body) b->body->ApplyLinearImpulse(b2Vec2(float(ix), float(iy)), toUnits(px, py), true);
}

bool Physics::isAwake(const DisplayObject* obj) const {
  Body* b = bodyOf(obj);
  return b && b->body && b->body->IsAwake();
}

bool Physics::inWorld(const DisplayObject* obj) const {
  Body* b = bodyOf(obj);
  return b && b->body;
}

int Physics::bodiesInWorld() const {
  return int(std::count_if(bodies_.begin(), bodies_.end(), [](auto& b) { return b->body != nullptr; }));
}

// ---------------------------------------------------------------- joints

int Physics::newPivotJoint(DisplayObject* a, DisplayObject* b, double anchorX, double anchorY) {
  Body* ba = bodyOf(a);
  Body* bb = bodyOf(b);
  if (!ba || !bb || ba == bb) {
    log::warn("physics", "newPivotJoint needs two objects with bodies");
    return 0;
  }
  auto j = std::make_unique<Joint>();
  j->handle = nextJoint_++;
  j->a = ba;
  j->b = bb;
  j->anchor = toUnits(anchorX, anchorY);
  // Counted at once, so neither body leaves the broad phase before the joint is made.
  ++ba->joints;
  ++bb->joints;
  const int handle = j->handle;
  joints_.push_back(std::move(j));
  if (dispatching_ || !ba->made || !bb->made)
    defer([this, handle] {
      for (auto& jt : joints_)
        if (jt->handle == handle && !jt->joint) createJoint(*jt);
    });
  else
    createJoint(*joints_.back());
  return handle;
}

void Physics::createJoint(Joint& j) {
  for (Body* b : {j.a, j.b})
    if (!b->body) enterWorld(*b);
  b2RevoluteJointDef def;
  def.Initialize(j.a->body, j.b->body, j.anchor);
  def.enableMotor = j.motor;
  def.maxMotorTorque = j.maxTorque;
  def.motorSpeed = j.speed;
  j.joint = static_cast<b2RevoluteJoint*>(world_->CreateJoint(&def));
}

void Physics::setMotor(int handle, bool enabled, double maxTorque, double speedDegPerSec) {
  for (auto& j : joints_) {
    if (j->handle != handle) continue;
    j->motor = enabled;
    j->maxTorque = float(maxTorque);
    j->speed = toRadians(speedDegPerSec);
    if (j->joint) {
      j->joint->EnableMotor(j->motor);
      j->joint->SetMaxMotorTorque(j->maxTorque);
      j->joint->SetMotorSpeed(j->speed);
    }
  }
}

double Physics::jointAngle(int handle) const {
  for (auto& j : joints_)
    if (j->handle == handle && j->joint) return j->joint->GetJointAngle() * kDegPerRad;
  return 0;
}

void Physics::removeJoint(int handle) {
  if (dispatching_) {
    defer([this, handle] { removeJoint(handle); });
    return;
  }
  destroyJoint(handle);
}

void Physics::destroyJoint(int handle) {
  auto it = std::find_if(joints_.begin(), joints_.end(), [&](auto& j) { return j->handle == handle; });
  if (it == joints_.end()) return;
  Joint& j = **it;
  if (j.joint) world_->DestroyJoint(j.joint);
  --j.a->joints;
  --j.b->joints;
  joints_.erase(it);
}

// ---------------------------------------------------------------- listeners

int Physics::addCollisionListener(DisplayObject::CollisionListener fn) {
  listeners_.push_back({nextListener_, std::move(fn)});
  return nextListener_++;
}

void Physics::removeCollisionListener(int handle) {
  for (auto& l : listeners_)
    if (l.handle == handle) l.fn = nullptr;
  if (!dispatching_) std::erase_if(listeners_, [](const StageListener& l) { return !l.fn; });
}

// ---------------------------------------------------------------- the step

void Physics::step() {
  if (running_) {
    syncFromDisplay();
    keepFarStaticBodiesOut();
    // Box2D pairs the proxies touched since its last step at the start of the next one only
    // when a fixture was made or a body placed since; else at that step's end. A body that
    // was retyped and nothing else would meet what it overlaps a step later than one that
    // entered the world at the change (kept out until then). Placing a body without
    // fixtures has every step pair them at its start, whichever bodies are in the world.
    lookAtStart_->SetTransform(b2Vec2_zero, 0);
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
    writeBack();
  }
  dispatchEvents();
}

void Physics::syncFromDisplay() {
  ParentCache cache;
  for (auto& owned : bodies_) {
    Body& b = *owned;
    if (!b.made) continue;
    Placement now = cache.place(*b.object);
    if (now == b.shown) continue;
    b.show(now);
    if (!b.body) continue;  // a body kept out takes its place when it comes in
    b.body->SetTransform(toUnits(now.x, now.y), toRadians(now.angle));
    b.recordBox2D();
  }
}

void Physics::keepFarStaticBodiesOut() {
  float pull = 0;
  for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext()) pull += jointPull(*j);
  std::vector<b2AABB>& reaches = reaches_;
  reaches.clear();
  for (auto& b : bodies_)
    if (b->body && b->type == BodyType::Dynamic) reaches.push_back(b->reach(pull));
  for (auto& owned : bodies_) {
    Body& b = *owned;
    if (!b.made || !b.mayBeKeptOut()) continue;
    if (!b.body) {
      if (near(b.worldBounds, reaches, b2_linearSlop)) enterWorld(b);  // the slop for rounding
    } else if (keepFarBodiesOut_ && !near(b.worldBounds, reaches, kLeaveMargin) && touchesNothing(b)) {
      leaveWorld(b);
    }
  }
}

bool Physics::touchesNothing(const Body& b) const {
  for (const b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next)
    if (ce->contact->IsTouching()) return false;
  return true;
}

void Physics::writeBack() {
  ParentCache cache;
  for (auto& owned : bodies_) {
    Body& b = *owned;
    if (!b.body || b.type == BodyType::Static) continue;
    b2Vec2 p = b.body->GetPosition();
    float angle = b.body->GetAngle();
    if (p == b.lastPosition && angle == b.lastAngle) continue;
    DisplayObject& o = *b.object;
    cache.use(o.parent());
    // An angle Box2D left alone keeps the rotation the game gave, unrounded.
    if (angle != b.lastAngle) o.rotation = angle * kDegPerRad - cache.rotation;
    Point inParent = cache.fromContent.apply({p.x * kPointsPerUnit, p.y * kPointsPerUnit});
    Point off = turnedOffset(o);
    o.x = inParent.x - off.x;
    o.y = inParent.y - off.y;
    b.recordBox2D();
    b.show(cache.place(o));
    if (o.kind() == Kind::Group) cache = {};  // it may be the parent of bodies still to come
  }
}

// ---------------------------------------------------------------- events

void Physics::defer(std::function<void()> op) { deferred_.push_back(std::move(op)); }

void Physics::dispatchEvents() {
  // Changes asked for by listeners wait until the events in hand are out; what they do
  // (a destroyed body ending its contacts) is sent in the next round.
  while (!events_.empty() || !deferred_.empty()) {
    dispatching_ = true;
    std::vector<PendingEvent> batch;
    batch.swap(events_);
    for (const PendingEvent& e : batch) deliver(e);
    dispatching_ = false;
    std::erase_if(listeners_, [](const StageListener& l) { return !l.fn; });
    std::vector<std::function<void()>> ops;
    ops.swap(deferred_);
    for (auto& op : ops) op();
  }
  removed_.clear();  // no event names them any more
}

void Physics::deliver(const PendingEvent& e) {
  const CollisionEvent forA{e.phase, e.a, e.b, e.fixtureA, e.fixtureB};
  const CollisionEvent forB{e.phase, e.b, e.a, e.fixtureB, e.fixtureA};
  e.a->dispatchCollision(forA);
  e.b->dispatchCollision(forB);
  // Listeners added now hear from the next event on.
  for (size_t i = 0, n = listeners_.size(); i < n && i < listeners_.size(); ++i) {
    auto fn = listeners_[i].fn;  // a copy: the listener may remove itself
    if (fn) fn(forA);
  }
}

void Physics::onObjectRemoved(DisplayObject& obj) {
  // Destroying its body queues the "ended" of its contacts. Events queued earlier may name
  // it too, though it has no body any more (destroyed or retyped after the step), and
  // inside a dispatch the body goes later: the stage may free it before any of them is out.
  removeBody(&obj);
  if (!obj.physicsBody_ && !namedByEvents(obj)) return;
  removed_.push_back(&obj);
  if (!watch_) {
    auto watch = std::make_unique<CollectWatch>(*this);
    watch_ = watch.get();
    stage_.retire(std::move(watch));
  }
}

bool Physics::namedByEvents(const DisplayObject& obj) const {
  return std::any_of(events_.begin(), events_.end(),
                     [&](const PendingEvent& e) { return e.a == &obj || e.b == &obj; });
}

void Physics::onRemovedObjectsFreed() {
  watch_ = nullptr;
  auto names = [&](const DisplayObject* o) { return std::find(removed_.begin(), removed_.end(), o) != removed_.end(); };
  std::erase_if(events_, [&](const PendingEvent& e) { return names(e.a) || names(e.b); });
  removed_.clear();
}

}  // namespace engine
