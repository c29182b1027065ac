#pragma once
// Rigid-body physics on Box2D: bodies carried by display objects, contact events, pivot joints.
//
// Units. 30 content points make one physics unit. Gravity is in units/s², linear velocities
// are given and read in content points per second, impulses in unit·kg/s. Box2D works in the
// content frame itself (y down), so an angle that grows turns clockwise on screen, like a
// display object's rotation.
//
// Bodies. A body sits on the content-space centre of the display object that carries it
// (the middle of its own box, whatever its anchor; a group's origin) and turns with the
// object's rotation and its parents'. Fixture points are content points about that centre;
// the object's scale does not scale its body. Sleeping is off.
//
// The step (frame stage 6): display objects that were moved, or whose parents were, take
// their bodies along; one step of 1/30 s; dynamic and kinematic bodies that moved write their
// place back to their objects; then the contact events gathered since the last dispatch go
// out in order. Inside a collision listener, creating or destroying a body, changing a body's
// type and creating or removing a joint are deferred until the dispatch is over, and carried
// out in the order they were asked for; velocities and impulses apply at once (to a body made
// in the same dispatch, once it is made).
//
// Contacts. "began" when two fixtures start touching, "ended" when they stop, or when one of
// them goes (its body destroyed, its object removed from the stage, its type changed). The
// event goes to both objects' own listeners (target = the listener's object) and then to the
// stage-wide listeners (target = the pair's first object). Fixture numbers count from 1 in
// the order the fixtures were given. An "ended" caused outside a step is sent with the next
// step's events, never from inside the removal (which may be walking the display tree); if
// an object it names is freed before that step (removed after the step, in the frame's last
// stages, with its body or after it), it is not sent at all.
//
// Far static bodies. Static and kinematic bodies never touch each other, so a static body
// far from every dynamic body cannot take part in any contact. Such a body (unless a joint
// holds it) is kept out of Box2D's world, its broad phase included, and goes in before a
// step that could bring a dynamic body to it: each dynamic body's reach is bounded by what
// Box2D can do to it in one step, travel, position correction, the continuous step's
// push-out, turning and the pull of pivot joints. The contacts reported are the same as with
// every body in the world. Scrolling hundreds of far static bodies therefore costs only
// their bookkeeping.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

class b2World;
class b2Body;
struct b2AABB;

namespace engine {

class Stage;

inline constexpr double kPointsPerUnit = 30;

enum class BodyType { Static, Dynamic, Kinematic };

struct FixtureDef {
  double density = 1, friction = 0.3, bounce = 0;
  bool isSensor = false;
  std::uint16_t categoryBits = 1, maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;
  // A convex polygon of 3 to 8 points, content points about the object's centre, clockwise
  // on screen. Empty with radius > 0: a circle about the centre. Both empty: a box of the
  // object's width x height.
  std::vector<Point> shape;
  double radius = 0;
};

struct BodyOptions {
  bool isFixedRotation = false;
  bool isBullet = false;  // continuous collision against dynamic bodies too
  double linearDamping = 0, angularDamping = 0;
};

class Physics {
 public:
  explicit Physics(Stage& stage);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Stepping runs between start() and pause(); bodies can be made at any time. Contacts
  // ended by removals are still sent while paused.
  void start();
  void pause();
  bool running() const { return running_; }

  // units/s²; kept across pause and start. Default (0, 9.8).
  void setGravity(double gx, double gy);
  Point gravity() const;

  // Gives the object a body made of the fixtures, in order (an empty list: one box fixture
  // of the object's size). The object must hang under the app's stage and have no body yet.
  // Fails, with a message in *error and nothing made, for a polygon of more than 8 or fewer
  // than 3 points, one that is not convex (points out of turn or dented inwards), points that
  // all coincide, or a box or circle of no size. Points closer than Box2D's slop count as one
  // and points on a side are dropped, so a polygon that is degenerate but convex is built as
  // its hull; one whose points all lie on a line is built as that segment.
  bool addBody(DisplayObject* obj, BodyType type, const std::vector<FixtureDef>& fixtures,
               const BodyOptions& options = {}, std::string* error = nullptr);
  // Destroys the object's body (its contacts end with "ended"). An object removed from the
  // stage loses its body the same way.
  void removeBody(DisplayObject* obj);
  bool hasBody(const DisplayObject* obj) const;
  BodyType bodyType(const DisplayObject* obj) const;
  void setBodyType(DisplayObject* obj, BodyType type);
  void setFixedRotation(DisplayObject* obj, bool fixed);
  // Content points per second.
  void setLinearVelocity(DisplayObject* obj, double vx, double vy);
  Point linearVelocity(const DisplayObject* obj) const;
  // Impulse in unit·kg/s at a content point.
  void applyLinearImpulse(DisplayObject* obj, double ix, double iy, double px, double py);
  // True while the body takes part in the simulation (always, as sleeping is off).
  bool isAwake(const DisplayObject* obj) const;

  // Stage-wide collision listeners; the handle removes one. A listener removed during a
  // dispatch is not called again.
  int addCollisionListener(DisplayObject::CollisionListener fn);
  void removeCollisionListener(int handle);

  // A pivot joint between two bodies at a content point; 0 when either object has no body.
  int newPivotJoint(DisplayObject* a, DisplayObject* b, double anchorX, double anchorY);
  // speed in degrees per second, positive clockwise on screen.
  void setMotor(int joint, bool enabled, double maxTorque, double speedDegPerSec);
  // Relative turn of b against a since the joint was made, in degrees.
  double jointAngle(int joint) const;
  void removeJoint(int joint);

  void step();

  // --- for tests and benchmarks
  int bodyCount() const { return int(bodies_.size()); }
  // Bodies now in Box2D's world (far static bodies are kept out).
  int bodiesInWorld() const;
  bool inWorld(const DisplayObject* obj) const;
  // Off: every body stays in Box2D's world, the reference the far-body rule is checked
  // against. Set before any body is made.
  void keepFarBodiesOut(bool on) { keepFarBodiesOut_ = on; }

 private:
  using Body = PhysicsBody;
  struct Joint;
  struct PendingEvent;
  class ContactGatherer;
  class CollectWatch;
  struct ParentCache;

  Body* bodyOf(const DisplayObject* obj) const;
  void make(Body& body);
  void enterWorld(Body& body);
  void leaveWorld(Body& body);
  void destroyBody(Body& body);
  void changeType(Body& body, BodyType type);
  void createJoint(Joint& joint);
  void destroyJoint(int handle);
  bool touchesNothing(const Body& body) const;

  void syncFromDisplay();
  void keepFarStaticBodiesOut();
  void writeBack();
  void dispatchEvents();
  void deliver(const PendingEvent& e);
  void defer(std::function<void()> op);
  void onObjectRemoved(DisplayObject& obj);
  bool namedByEvents(const DisplayObject& obj) const;
  void onRemovedObjectsFreed();

  Stage& stage_;
  std::unique_ptr<ContactGatherer> gatherer_;
  std::unique_ptr<b2World> world_;
  b2Body* lookAtStart_ = nullptr;  // see step()
  bool running_ = false;
  bool keepFarBodiesOut_ = true;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<b2AABB> reaches_;  // scratch for keepFarStaticBodiesOut: where dynamic bodies may get
  std::vector<std::unique_ptr<Joint>> joints_;
  int nextJoint_ = 1;
  std::vector<PendingEvent> events_;
  std::vector<std::function<void()>> deferred_;
  bool dispatching_ = false;
  struct StageListener {
    int handle;
    DisplayObject::CollisionListener fn;
  };
  std::vector<StageListener> listeners_;
  int nextListener_ = 1;
  // Objects removed from the stage that queued events still name, and the watch that tells
  // when the stage frees them.
  std::vector<const DisplayObject*> removed_;
  CollectWatch* watch_ = nullptr;
};

}  // namespace engine
