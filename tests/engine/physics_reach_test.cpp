// Keeping far static bodies out of Box2D's world must never change a contact. Each seed builds
// a random scene twice: once as the engine runs it, once with every body always in the world.
// Both are driven alike frame by frame (a scrolling group, tiles that wrap round, teleports,
// type changes, pivot joints whose axle jumps, fast-spinning and embedded bodies, bullets,
// removals), and the contact events of every frame are compared as sets: Box2D's own order
// follows the order in which bodies entered its world.
//
// Box2D's results also depend on that order: in its last bits, and, where a body is pushed
// out of another by the continuous step, in which way it goes. Such a difference between
// the scenes is no fault of the rule, as long as every body it names was in the engine's
// world for that whole step too, and no contact begins differently with one that entered
// it by being retyped. So each seed is compared up to the first difference, which must
// name only bodies that were in the world, or up to the frame where a body's place first
// differs by more than a hair, from which on contacts may part without a fault. A contact
// missed or late because a body was kept out names that body in the frame it happens.
//
// The suite runs 300 seeds. For the long form set CATGAME_PHYSICS_SEEDS, and optionally
// CATGAME_PHYSICS_FIRST_SEED (default 1):
//   CATGAME_PHYSICS_SEEDS=20000 ./catgame_tests --gtest_filter='PhysicsReach.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kFrames = 120;
constexpr double kWidth = 12000, kHeight = 900, kFloor = 700;
// Places closer than this (points, degrees) count as the same.
constexpr double kHair = 0.5;

// phase, then the pair's object numbers and fixture numbers, lower object first
using Contact = std::tuple<int, int, int, int, int>;

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// One scene, built and driven from a seed. Every choice comes from the seed alone, never
// from where the simulation put a body, so two scenes of one seed get the same calls.
class Scene {
 public:
  Scene(unsigned seed, bool keepFarBodiesOut) : rng_(seed) {
    log::setQuiet(true);
    physics_.keepFarBodiesOut(keepFarBodiesOut);
    physics_.setGravity(uniform(-5, 5), uniform(0, 60));
    physics_.start();
    physics_.addCollisionListener([this](const CollisionEvent& e) {
      int a = number_.at(e.target), b = number_.at(e.other);
      int fa = e.selfElement, fb = e.otherElement;
      if (a > b) std::swap(a, b), std::swap(fa, fb);
      frameContacts_.emplace_back(int(e.phase), a, b, fa, fb);
    });
    scroller_ = newGroup(app_.stage());
    scrollSpeed_ = uniform(0, 12);
    for (int i = 0; i < 60; ++i) addStatic(i < 40 ? Point{i * kWidth / 40, kFloor + uniform(-40, 40)} : point());
    for (int i = 0; i < 6; ++i) addDynamic();
    embed();
    // Static bodies scattered round each dynamic one, some just beyond what it can reach in
    // a step and some just within.
    for (size_t i = 0, n = dynamic_.size(); i < n; ++i) {
      Box b = dynamic_[i]->contentBounds();
      for (int k = 0; k < 4; ++k) addStatic({b.x + b.w / 2 + uniform(-360, 360), b.y + b.h / 2 + uniform(-360, 360)});
    }
    for (int i = 0, n = int(uniform(0, 3)); i < n; ++i) addPendulum();
  }

  // One frame: the scripted changes, then the app's step. Returns the frame's contacts, sorted.
  std::vector<Contact> frame() {
    before_.resize(objects_.size());
    for (size_t n = 0; n < objects_.size(); ++n) before_[n] = inWorld(int(n));
    retypedOut_.clear();
    scroller_->x -= scrollSpeed_;
    for (DisplayObject* t : drifters_)
      if (alive(t)) t->x = t->x < -200 ? t->x + kWidth + 400 : t->x - 9;
    if (chance(0.03)) teleport(pick(dynamic_), point());
    if (chance(0.02)) teleport(pick(statics_), point());
    if (chance(0.02)) retype(pick(everyBody_));
    if (chance(0.04)) spin(pick(dynamic_));
    if (chance(0.03)) push(pick(dynamic_));
    if (chance(0.01)) embed();
    if (chance(0.04) && !axles_.empty()) {  // the axle jumps; the joint drags its body after it
      DisplayObject* axle = pick(axles_);
      teleport(axle, {axle->x + uniform(-400, 400), axle->y + uniform(-250, 250)});
    }
    if (chance(0.005)) remove(pick(everyBody_));
    frameContacts_.clear();
    app_.step();
    std::sort(frameContacts_.begin(), frameContacts_.end());
    return frameContacts_;
  }

  // Largest difference of place or angle between the bodies of two scenes of one seed.
  double drift(const Scene& other) const {
    double most = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
      const DisplayObject* a = objects_[i];
      const DisplayObject* b = other.objects_[i];
      if (!alive(a)) continue;
      Box ba = a->contentBounds(), bb = b->contentBounds();
      most = std::max({most, std::abs(ba.x - bb.x), std::abs(ba.y - bb.y), std::abs(a->rotation - b->rotation)});
    }
    return most;
  }

  int bodiesInWorld() const { return physics_.bodiesInWorld(); }
  // Whether the body of object number n took part in the last step (a body since removed did).
  bool inWorld(int n) const { return !alive(objects_[n]) || physics_.inWorld(objects_[n]); }
  // Whether object number n may be named by a difference of Box2D's order in the frame just
  // stepped, with the phase of that contact. Its body must have taken part in the step. A
  // body kept out that entered the world because it was retyped must besides begin to
  // touch what it overlaps in the same step as the same body retyped in the world: a
  // "began" that differs may not name it (an "ended" may: its order in Box2D's lists is new,
  // and the continuous step's push-out depends on it).
  bool mayDifferByOrder(int n, int phase) const {
    if (!inWorld(n)) return false;
    const bool retypedOut = size_t(n) < before_.size() && !before_[size_t(n)] &&
                            std::find(retypedOut_.begin(), retypedOut_.end(), n) != retypedOut_.end();
    return !(retypedOut && phase == int(CollisionPhase::Began));
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  Point point() { return {uniform(0, kWidth), uniform(0, kHeight)}; }
  DisplayObject* pick(const std::vector<DisplayObject*>& from) {
    return from.empty() ? nullptr : from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
  }
  bool alive(const DisplayObject* o) const { return o && physics_.hasBody(o); }

  DisplayObject* keep(DisplayObject* o) {
    number_[o] = int(objects_.size());
    objects_.push_back(o);
    everyBody_.push_back(o);
    return o;
  }

  // A shape of one of four kinds: a box of the object's size, a circle, a triangle, a rod.
  DisplayObject* shaped(Group& parent, Point at, BodyType type, BodyOptions options = {}) {
    double w = uniform(8, 140), h = uniform(6, 50);
    std::vector<FixtureDef> fixtures(1);
    FixtureDef& f = fixtures[0];
    f.density = uniform(0.2, 5);
    f.friction = uniform(0, 1);
    f.bounce = chance(0.3) ? uniform(0, 1) : 0;
    f.isSensor = chance(0.05);
    switch (int(uniform(0, 4))) {
      case 0: break;
      case 1: f.radius = h / 2; break;
      case 2: f.shape = {{-w / 2, h / 2}, {0, -h / 2}, {w / 2, h / 2}}; break;
      default: h = 6, w = uniform(60, 160); break;  // a thin rod, the body that sweeps most when it spins
    }
    if (chance(0.2)) {  // a second fixture beside the first
      FixtureDef side;
      side.shape = {{w / 2, -h / 2}, {w / 2 + 20, -h / 2}, {w / 2 + 20, h / 2}, {w / 2, h / 2}};
      fixtures.push_back(side);
    }
    Rectangle* r = newRect(parent, at.x, at.y, w, h);
    r->rotation = chance(0.5) ? uniform(-180, 180) : 0;
    std::string error;
    EXPECT_TRUE(physics_.addBody(r, type, fixtures, options, &error)) << error;
    return keep(r);
  }

  // A piece of the floor, or a static body anywhere.
  void addStatic(Point at) {
    const double roll = uniform(0, 1);
    Group& parent = roll < 0.3 ? *scroller_ : app_.stage();
    DisplayObject* s = shaped(parent, at, BodyType::Static);
    statics_.push_back(s);
    if (roll > 0.8) drifters_.push_back(s);
  }

  void addDynamic() {
    BodyOptions options;
    options.isFixedRotation = chance(0.3);
    options.isBullet = chance(0.2);
    options.angularDamping = chance(0.2) ? uniform(0, 2) : 0;
    DisplayObject* d = shaped(app_.stage(), {uniform(0, kWidth), uniform(0, kFloor)}, BodyType::Dynamic, options);
    dynamic_.push_back(d);
    physics_.setLinearVelocity(d, uniform(-1500, 1500), uniform(-1500, 1500));
    if (chance(0.5)) spin(d);
  }

  // A dynamic body put right inside a static one, to be pushed out.
  void embed() {
    DisplayObject* host = pick(statics_);
    if (!alive(host)) return;
    Box b = host->contentBounds();
    DisplayObject* d = shaped(app_.stage(), {b.x + b.w / 2, b.y + b.h / 2}, BodyType::Dynamic);
    dynamic_.push_back(d);
    if (chance(0.7)) push(d);  // on into whatever lies beside it
  }

  // A rod hanging from a small static axle by a pivot joint, sometimes driven by a motor, or
  // a second rod hanging from the first.
  void addPendulum() {
    Point at = point();
    Rectangle* axle = newRect(app_.stage(), at.x, at.y, 4, 4);
    ASSERT_TRUE(physics_.addBody(axle, BodyType::Static, {}));
    keep(axle);
    axles_.push_back(axle);
    double length = uniform(40, 200);
    Rectangle* rod = newRect(app_.stage(), at.x + length / 2, at.y, length, 8);
    ASSERT_TRUE(physics_.addBody(rod, BodyType::Dynamic, {}));
    keep(rod);
    dynamic_.push_back(rod);
    int joint = physics_.newPivotJoint(axle, rod, at.x, at.y);
    if (chance(0.5)) physics_.setMotor(joint, true, uniform(10, 1000), uniform(-2000, 2000));
    if (chance(0.5)) {
      Rectangle* tail = newRect(app_.stage(), at.x + length + 40, at.y, 80, 8);
      ASSERT_TRUE(physics_.addBody(tail, BodyType::Dynamic, {}));
      keep(tail);
      dynamic_.push_back(tail);
      physics_.newPivotJoint(rod, tail, at.x + length, at.y);
    }
  }

  void teleport(DisplayObject* o, Point to) {
    if (!alive(o)) return;
    o->x = to.x;
    o->y = to.y;
  }

  void retype(DisplayObject* o) {
    if (!alive(o)) return;
    const BodyType type = BodyType(int(uniform(0, 3)));
    if (!physics_.inWorld(o)) retypedOut_.push_back(number_.at(o));
    physics_.setBodyType(o, type);
    if (type == BodyType::Kinematic) physics_.setLinearVelocity(o, uniform(-900, 900), uniform(-900, 900));
    if (type == BodyType::Dynamic && std::find(dynamic_.begin(), dynamic_.end(), o) == dynamic_.end())
      dynamic_.push_back(o);
  }

  // Opposite impulses at the two ends of a body: it turns, up to as fast as Box2D lets it.
  void spin(DisplayObject* o) {
    if (!alive(o)) return;
    Box b = o->contentBounds();
    double s = uniform(-60, 60);
    physics_.applyLinearImpulse(o, 0, s, b.x + b.w, b.y + b.h / 2);
    physics_.applyLinearImpulse(o, 0, -s, b.x, b.y + b.h / 2);
  }

  void push(DisplayObject* o) {
    if (alive(o)) physics_.setLinearVelocity(o, uniform(-1800, 1800), uniform(-1800, 1800));
  }

  void remove(DisplayObject* o) {
    if (!alive(o)) return;
    if (std::find(axles_.begin(), axles_.end(), o) != axles_.end()) return;  // keeps the joints
    physics_.removeBody(o);
  }

  App app_{AppConfig{}};
  Physics& physics_ = app_.physics();
  std::mt19937 rng_;
  Group* scroller_ = nullptr;
  double scrollSpeed_ = 0;
  std::vector<DisplayObject*> objects_, everyBody_, statics_, drifters_, dynamic_, axles_;
  std::unordered_map<const DisplayObject*, int> number_;
  std::vector<Contact> frameContacts_;
  std::vector<bool> before_;     // by object number: in the world before this frame
  std::vector<int> retypedOut_;  // retyped this frame while kept out
};

std::string describe(const std::vector<Contact>& contacts) {
  std::ostringstream out;
  for (auto [phase, a, b, fa, fb] : contacts)
    out << (phase == int(CollisionPhase::Began) ? " began " : " ended ") << a << "." << fa << "-" << b << "." << fb;
  return out.str();
}

// What one multiset of contacts holds that the other does not.
std::vector<Contact> without(const std::vector<Contact>& from, const std::vector<Contact>& taken) {
  std::vector<Contact> out;
  std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::back_inserter(out));
  return out;
}

TEST(PhysicsReach, FarStaticBodiesNeverChangeAContact) {
  const int first = envInt("CATGAME_PHYSICS_FIRST_SEED", 1);
  const int seeds = envInt("CATGAME_PHYSICS_SEEDS", 300);
  int framesCompared = 0, framesWithContacts = 0, partedByOrder = 0;
  long long inWorld = 0, inReference = 0;
  for (int seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Scene engine(unsigned(seed), true), reference(unsigned(seed), false);
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (engine.drift(reference) > kHair) break;  // apart by Box2D's own rounding: stop here
      const std::vector<Contact> got = engine.frame(), want = reference.frame();
      if (got != want) {
        std::vector<Contact> missed = without(want, got), extra = without(got, want);
        for (const std::vector<Contact>* differing : {&missed, &extra})
          for (const Contact& c : *differing)
            for (int object : {std::get<1>(c), std::get<2>(c)})
              ASSERT_TRUE(engine.mayDifferByOrder(object, std::get<0>(c)))
                  << "frame " << frame << ": object " << object << " was kept out of the world for the step\n missed:"
                  << describe(missed) << "\n extra: " << describe(extra);
        ++partedByOrder;
        break;
      }
      ++framesCompared;
      framesWithContacts += !got.empty();
      inWorld += engine.bodiesInWorld();
      inReference += reference.bodiesInWorld();
    }
  }
  // The comparison has teeth: most frames are compared, contacts happen, and the engine kept
  // most static bodies out.
  EXPECT_GT(framesCompared, seeds * kFrames / 3);
  EXPECT_GT(framesWithContacts, framesCompared / 10);
  EXPECT_LT(inWorld, inReference / 2);
  std::printf("%d seeds: %d frames compared, %d with contacts, %d seeds parted by Box2D's order; bodies in the world %.1f of %.1f a frame\n",
              seeds, framesCompared, framesWithContacts, partedByOrder, double(inWorld) / framesCompared,
              double(inReference) / framesCompared);
}

// Each motion that takes a body farther in one step than its speed allows, on its own: the
// static body it meets lies beyond that travel, so the engine starts with it out of the
// world, and the contact must begin in the same frame as with every body in the world. And
// a body that enters the world by being retyped.
TEST(PhysicsReach, MotionsBeyondTravelMeetTheFarBodyInTheSameFrame) {
  struct Built {
    DisplayObject* mover;
    DisplayObject* target;
    std::function<void()> afterFirstStep = nullptr;
  };
  using Build = std::function<Built(App&, Physics&)>;
  auto box = [](App& app, Physics& p, BodyType type, double x, double y, double w, double h) {
    Rectangle* r = newRect(app.stage(), x, y, w, h);
    EXPECT_TRUE(p.addBody(r, type, {}));
    return r;
  };
  struct Case {
    const char* name;
    Build build;
  };
  const std::vector<Case> cases = {
      // A rod 200 long turning a quarter turn in the step: its end sweeps 100 points above
      // its centre, the target's lower edge is 90 above.
      {"fast-spinning rod",
       [&](App& app, Physics& p) {
         Rectangle* rod = box(app, p, BodyType::Dynamic, 1000, 500, 200, 6);
         p.applyLinearImpulse(rod, 0, -60, 1100, 500);
         p.applyLinearImpulse(rod, 0, 60, 900, 500);
         return Built{rod, box(app, p, BodyType::Static, 1000, 400, 100, 20)};
       }},
      // The axle of a pendulum jumps 550 points: the joint drags the rod onto the target.
      {"pivot joint whose axle moved",
       [&](App& app, Physics& p) {
         Rectangle* axle = box(app, p, BodyType::Static, 1000, 500, 4, 4);
         Rectangle* rod = box(app, p, BodyType::Dynamic, 1050, 500, 100, 8);
         p.newPivotJoint(axle, rod, 1000, 500);
         axle->x += 550;
         return Built{rod, box(app, p, BodyType::Static, 1620, 500, 40, 40)};
       }},
      // A box 130 points deep in a block runs into a bar inside it; the continuous step's
      // push-out lifts it out of the block's top, 140 points, just under a ledge.
      {"embedded body pushed out",
       [&](App& app, Physics& p) {
         box(app, p, BodyType::Static, 1000, 500, 600, 300);
         box(app, p, BodyType::Static, 1040, 500, 6, 200);
         Rectangle* embedded = box(app, p, BodyType::Dynamic, 1000, 480, 20, 20);
         p.setFixedRotation(embedded, true);
         p.setLinearVelocity(embedded, 1800, -600);
         return Built{embedded, box(app, p, BodyType::Static, 1026, 324, 100, 10)};
       }},
      // A static body lying in a static sensor, kept out as nothing moves near it, turns
      // dynamic: it enters the world then, and meets the sensor in the same step as the
      // same body retyped in the world.
      {"static body retyped in a sensor",
       [&](App& app, Physics& p) {
         Rectangle* sensor = newRect(app.stage(), 1000, 500, 100, 100);
         FixtureDef f;
         f.isSensor = true;
         EXPECT_TRUE(p.addBody(sensor, BodyType::Static, {f}));
         Rectangle* retyped = box(app, p, BodyType::Static, 1010, 500, 20, 20);
         return Built{retyped, sensor, [&p, retyped] { p.setBodyType(retyped, BodyType::Dynamic); }};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long long> began[2];
    for (bool keepOut : {true, false}) {
      App app{AppConfig{}};
      Physics& p = app.physics();
      p.keepFarBodiesOut(keepOut);
      p.setGravity(0, 0);
      p.start();
      Built built = c.build(app, p);
      built.target->addCollisionListener([&](const CollisionEvent& e) {
        if (e.phase == CollisionPhase::Began && e.other == built.mover) began[keepOut].push_back(app.clock().frame());
      });
      for (int i = 0; i < 10; ++i) {
        app.step();
        if (i == 0 && built.afterFirstStep) built.afterFirstStep();
      }
    }
    ASSERT_FALSE(began[false].empty());
    EXPECT_EQ(began[true], began[false]);
  }
}

}  // namespace
