#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct Seen {
  long long frame;
  CollisionPhase phase;
  DisplayObject* self;
  DisplayObject* other;
  int selfElement, otherElement;
};

// A headless app with physics running and a 20 x 20 box above a 200 x 20 ground.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    log::setQuiet(true);
    physics.start();
  }

  Rectangle* rect(double x, double y, double w, double h) { return newRect(app.stage(), x, y, w, h); }
  Rectangle* body(BodyType type, double x, double y, double w, double h, const std::vector<FixtureDef>& f = {}) {
    Rectangle* r = rect(x, y, w, h);
    std::string error;
    EXPECT_TRUE(physics.addBody(r, type, f, {}, &error)) << error;
    return r;
  }
  // Records what the object's own listener hears.
  void listen(DisplayObject* o) {
    o->addCollisionListener([this](const CollisionEvent& e) {
      seen.push_back({app.clock().frame(), e.phase, e.target, e.other, e.selfElement, e.otherElement});
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step();
  }
  int count(CollisionPhase phase, const DisplayObject* self) const {
    return int(std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.phase == phase && s.self == self; }));
  }

  App app{AppConfig{}};
  Physics& physics = app.physics();
  std::vector<Seen> seen;
};

// ---------------------------------------------------------------- units and placement

TEST_F(PhysicsTest, JumpVelocityRisesAboutHundredPoints) {
  physics.setGravity(0, 50);
  Rectangle* cat = body(BodyType::Dynamic, 100, 200, 30, 30);
  physics.setFixedRotation(cat, true);
  physics.setLinearVelocity(cat, 0, -550);
  EXPECT_NEAR(physics.linearVelocity(cat).y, -550, 1e-3);  // points per second both ways
  double top = cat->y;
  for (int i = 0; i < 30; ++i) {
    app.step();
    top = std::min(top, cat->y);
  }
  EXPECT_GE(200 - top, 90);
  EXPECT_LE(200 - top, 101);
  EXPECT_EQ(physics.gravity(), (Point{0, 50}));
}

// Bodies sit on the centre of their object whatever its anchor, and write back to x, y
// through the same anchor.
TEST_F(PhysicsTest, BodiesAreCentredOnTheirObjectWhateverTheAnchor) {
  struct Case {
    double ax, ay;
  };
  for (Case c : {Case{0.5, 0.5}, Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.ax << "," << c.ay);
    App fresh{AppConfig{}};
    Physics& p = fresh.physics();
    p.start();
    p.setGravity(0, 50);
    Rectangle* ground = newRect(fresh.stage(), 0, 0, 200, 20);
    ground->anchorX = c.ax, ground->anchorY = c.ay;
    ground->setPosition(100 + (c.ax - 0.5) * 200, 200 + (c.ay - 0.5) * 20);  // centre (100, 200)
    Rectangle* box = newRect(fresh.stage(), 0, 0, 20, 20);
    box->anchorX = c.ax, box->anchorY = c.ay;
    box->setPosition(100 + (c.ax - 0.5) * 20, 100 + (c.ay - 0.5) * 20);  // centre (100, 100)
    ASSERT_TRUE(p.addBody(ground, BodyType::Static, {}));
    ASSERT_TRUE(p.addBody(box, BodyType::Dynamic, {}));
    for (int i = 0; i < 60; ++i) fresh.step();
    Box b = box->contentBounds();
    EXPECT_NEAR(b.x + b.w / 2, 100, 0.5);
    EXPECT_NEAR(b.yMax(), 190, 0.5);  // resting on the ground's top edge
  }
}

// A dynamic box lands on a static platform that is moved every frame, rests on it, takes
// part in every step and touches it once, without the contact ending. The platform rises,
// so a body left behind by its object would let the box sink into it.
TEST_F(PhysicsTest, BoxRestsOnPlatformMovedEveryFrame) {
  struct Case {
    const char* name;
    bool moveParent;
  };
  for (Case c : {Case{"object moved", false}, Case{"parent moved", true}}) {
    SCOPED_TRACE(c.name);
    seen.clear();
    Group* holder = newGroup(app.stage());
    Rectangle* platform = newRect(*holder, 100, 250, 200, 20);
    ASSERT_TRUE(physics.addBody(platform, BodyType::Static, {}));
    Rectangle* box = body(BodyType::Dynamic, 100, 200, 20, 20);
    physics.setGravity(0, 50);
    listen(platform);
    int mover = app.addFrameListener([&] { (c.moveParent ? static_cast<DisplayObject*>(holder) : platform)->y -= 1; });
    frames(120);
    app.removeFrameListener(mover);

    // Pushed up out of the platform each step, so it rides a little way into it.
    EXPECT_NEAR(box->contentBounds().yMax(), platform->contentBounds().yMin(), 1.5);
    EXPECT_TRUE(physics.isAwake(box));
    EXPECT_EQ(count(CollisionPhase::Began, platform), 1);
    EXPECT_EQ(count(CollisionPhase::Ended, platform), 0);
    holder->removeSelf();
    box->removeSelf();
    app.step();
  }
}

// ---------------------------------------------------------------- contact events

// Three fixtures side by side; a ball dropped over one of them reports that fixture's number
// on the platform's side and 1 on its own, to both objects and to the stage-wide listener.
TEST_F(PhysicsTest, ContactEventsNameBothFixtureNumbers) {
  const std::vector<FixtureDef> thirds = {
      {.shape = {{-60, -10}, {-20, -10}, {-20, 10}, {-60, 10}}},
      {.shape = {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}},
      {.shape = {{20, -10}, {60, -10}, {60, 10}, {20, 10}}},
  };
  for (int fixture = 1; fixture <= 3; ++fixture) {
    SCOPED_TRACE(fixture);
    seen.clear();
    Rectangle* platform = body(BodyType::Static, 100, 200, 120, 20, thirds);
    Circle* ball = newCircle(app.stage(), 100 + (fixture - 2) * 40, 150, 5);
    ASSERT_TRUE(physics.addBody(ball, BodyType::Dynamic, {{.shape = {}, .radius = 5}}));
    std::vector<CollisionEvent> stageWide;
    int handle = physics.addCollisionListener([&](const CollisionEvent& e) { stageWide.push_back(e); });
    listen(platform);
    listen(ball);
    frames(30);

    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, CollisionPhase::Began);
    for (const Seen& s : {seen[0], seen[1]}) {
      bool isPlatform = s.self == platform;
      EXPECT_EQ(s.other, isPlatform ? static_cast<DisplayObject*>(ball) : platform);
      EXPECT_EQ(s.selfElement, isPlatform ? fixture : 1);
      EXPECT_EQ(s.otherElement, isPlatform ? 1 : fixture);
    }
    ASSERT_EQ(stageWide.size(), 1u);
    EXPECT_TRUE(stageWide[0].target == platform || stageWide[0].target == ball);
    EXPECT_NE(stageWide[0].target, stageWide[0].other);
    physics.removeCollisionListener(handle);
    platform->removeSelf();
    ball->removeSelf();
    app.step();
  }
}

// Destroying a body while it touches ends the contact, on both sides, in the next step,
// whether the body is removed or its object leaves the stage.
TEST_F(PhysicsTest, DestroyingBodyMidContactSendsEnded) {
  struct Case {
    const char* name;
    bool removeObject;
  };
  for (Case c : {Case{"removeBody", false}, Case{"removeSelf", true}}) {
    SCOPED_TRACE(c.name);
    seen.clear();
    physics.setGravity(0, 50);
    Rectangle* ground = body(BodyType::Static, 100, 200, 200, 20);
    Rectangle* box = body(BodyType::Dynamic, 100, 180, 20, 20);
    listen(ground);
    listen(box);
    frames(5);
    ASSERT_EQ(count(CollisionPhase::Began, ground), 1);

    if (c.removeObject)
      box->removeSelf();
    else
      physics.removeBody(box);
    EXPECT_FALSE(physics.hasBody(box));
    app.step();
    EXPECT_EQ(count(CollisionPhase::Ended, ground), 1);
    EXPECT_EQ(count(CollisionPhase::Ended, box), 1);
    EXPECT_EQ(seen.back().frame, app.clock().frame());
    ground->removeSelf();
    if (!c.removeObject) box->removeSelf();
    app.step();
  }
}

// An object removed after the step and freed at the end of the frame is not named by an
// event the next step sends.
TEST_F(PhysicsTest, EndedForAnObjectFreedBeforeTheNextStepIsDropped) {
  physics.setGravity(0, 50);
  Rectangle* ground = body(BodyType::Static, 100, 200, 200, 20);
  Rectangle* box = body(BodyType::Dynamic, 100, 180, 20, 20);
  int heard = 0;
  ground->addCollisionListener([&](const CollisionEvent&) { ++heard; });
  frames(5);
  ASSERT_EQ(heard, 1);
  box->removeSelf();
  app.stage().collect();  // what the frame does last, after the scene changes
  app.step();
  EXPECT_EQ(heard, 1);
}

// The "ended" a destroyed body queues names its object until the next step. Whichever way
// the body and the object go after the step (body first or object first, in one stage or
// in two), the event reaches only objects that are still there: dropped when the object is
// freed at the end of the frame, sent when it is still held at the next step.
TEST_F(PhysicsTest, EndedNeverNamesAFreedObjectWhateverTheOrderOfRemoval) {
  using Op = std::function<void(Physics&, Group* holder, Rectangle* box)>;
  const Op removeBody = [](Physics& p, Group*, Rectangle* box) { p.removeBody(box); };
  const Op removeSelf = [](Physics&, Group*, Rectangle* box) { box->removeSelf(); };
  const Op retype = [](Physics& p, Group*, Rectangle* box) { p.setBodyType(box, BodyType::Kinematic); };
  struct Case {
    const char* name;
    std::vector<Op> afterStep;       // in the frame's last stages, before the stage frees what left it
    std::vector<Op> beforeNextStep;  // in the next frame's listeners
    int groundHears;                 // events, the "began" included
  };
  const std::vector<Case> cases = {
      {"removeBody, removeSelf", {removeBody, removeSelf}, {}, 1},
      {"removeSelf, removeBody", {removeSelf, removeBody}, {}, 1},
      {"removeBody, the holder's removeSelf",
       {removeBody, [](Physics&, Group* holder, Rectangle*) { holder->removeSelf(); }}, {}, 1},
      {"setBodyType, removeSelf", {retype, removeSelf}, {}, 1},
      {"removeBody, removeSelf in the next frame", {removeBody}, {removeSelf}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App fresh{AppConfig{}};
    Physics& p = fresh.physics();
    p.start();
    p.setGravity(0, 50);
    Rectangle* ground = newRect(fresh.stage(), 100, 200, 200, 20);
    Group* holder = newGroup(fresh.stage());
    Rectangle* box = newRect(*holder, 100, 180, 20, 20);
    ASSERT_TRUE(p.addBody(ground, BodyType::Static, {}));
    ASSERT_TRUE(p.addBody(box, BodyType::Dynamic, {}));
    int heard = 0;
    ground->addCollisionListener([&](const CollisionEvent&) { ++heard; });
    for (int i = 0; i < 5; ++i) fresh.step();
    ASSERT_EQ(heard, 1);

    for (const Op& op : c.afterStep) op(p, holder, box);
    fresh.stage().collect();  // what the frame does last
    int later = fresh.addFrameListener([&] {
      for (const Op& op : c.beforeNextStep) op(p, holder, box);
    });
    fresh.step();
    fresh.removeFrameListener(later);
    EXPECT_EQ(heard, c.groundHears);
  }
}

// Inside a listener, a new body and the destruction of the touching one wait until the
// dispatch is over; then both happen, nothing asked for is lost.
TEST_F(PhysicsTest, BodiesMadeOrDestroyedInsideACallbackAreDeferred) {
  physics.setGravity(0, 50);
  Rectangle* ground = body(BodyType::Static, 100, 200, 200, 20);
  Rectangle* box = body(BodyType::Dynamic, 100, 170, 20, 20);
  Rectangle* spawned = rect(150, 100, 10, 10);
  int inWorldDuringCallback = -1;
  listen(box);
  ground->addCollisionListener([&](const CollisionEvent& e) {
    if (e.phase != CollisionPhase::Began) return;
    ASSERT_TRUE(physics.addBody(spawned, BodyType::Dynamic, {}));
    physics.setLinearVelocity(spawned, 0, -300);
    physics.removeBody(box);
    inWorldDuringCallback = physics.bodiesInWorld();
  });
  while (seen.empty() && app.clock().frame() < 60) app.step();
  const long long frame = app.clock().frame();

  EXPECT_EQ(inWorldDuringCallback, 2);  // the ground and the box: the new body is not in yet
  EXPECT_EQ(physics.bodiesInWorld(), 2);  // the ground and the new body
  EXPECT_FALSE(physics.hasBody(box));
  ASSERT_EQ(seen.size(), 2u);  // the box's contact began and ended within the one dispatch
  EXPECT_EQ(seen[1].phase, CollisionPhase::Ended);
  EXPECT_EQ(seen[1].frame, frame);
  EXPECT_NEAR(physics.linearVelocity(spawned).y, -300, 1e-3);
  app.step();
  EXPECT_LT(spawned->y, 100);  // it moves from the next step on
}

// ---------------------------------------------------------------- shapes

TEST(PhysicsOutline, ChecksPolygons) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    size_t hullSize;    // 0: rejected
    const char* error;  // part of the message when rejected
  };
  const std::vector<Case> cases = {
      {"clockwise square", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, 4, ""},
      {"counter-clockwise square", {{-10, 10}, {10, 10}, {10, -10}, {-10, -10}}, 4, ""},
      {"cat front fixture", {{11, -1.5}, {10.5, 2.5}, {9, 4}, {7.5, 4.5}, {6.5, 4}, {6, 1.5}, {9, -6}}, 7, ""},
      {"point on a side", {{-10, -10}, {0, -10}, {10, -10}, {10, 10}, {-10, 10}}, 4, ""},
      {"repeated point", {{0, 0}, {10, 0}, {10, 0.01}, {0, 10}}, 3, ""},
      {"all on a line", {{0, 0}, {5, 5}, {10, 10}, {2, 2}}, 2, ""},
      {"nine points", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {-1, 1}}, 0, "3 to 8 points"},
      {"two points", {{0, 0}, {1, 0}}, 0, "3 to 8 points"},
      {"all coincide", {{1, 1}, {1, 1}, {1.05, 1}}, 0, "coincide"},
      {"dented", {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, 0, "point 4 (5, 3) lies inside"},
      {"crossed (bow tie)", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0, "do not go round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outline o = checkOutline(c.points, 0.15);
    if (c.hullSize == 0) {
      EXPECT_FALSE(o.ok());
      EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
      continue;
    }
    ASSERT_TRUE(o.ok()) << o.error;
    EXPECT_EQ(o.points.size(), c.hullSize);
    double twiceArea = 0;
    for (size_t i = 0; i < o.points.size(); ++i) {
      Point a = o.points[i], b = o.points[(i + 1) % o.points.size()];
      twiceArea += a.x * b.y - a.y * b.x;
    }
    EXPECT_GE(twiceArea, 0);  // the winding Box2D wants
  }
}

TEST_F(PhysicsTest, RejectedFixtureMakesNoBody) {
  Rectangle* r = rect(100, 100, 20, 20);
  std::string error;
  const std::vector<FixtureDef> fixtures = {{}, {.shape = {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}}};
  EXPECT_FALSE(physics.addBody(r, BodyType::Static, fixtures, {}, &error));
  EXPECT_NE(error.find("fixture 2: the polygon is not convex"), std::string::npos) << error;
  EXPECT_FALSE(physics.hasBody(r));
  EXPECT_EQ(physics.bodyCount(), 0);

  Rectangle* flat = rect(100, 100, 0, 20);
  EXPECT_FALSE(physics.addBody(flat, BodyType::Static, {}, {}, &error));
  EXPECT_NE(error.find("width and a height"), std::string::npos) << error;
}

// ---------------------------------------------------------------- types and joints

TEST_F(PhysicsTest, BodyTypeChangesAtRunTime) {
  physics.setGravity(0, 50);
  Rectangle* box = body(BodyType::Static, 100, 100, 20, 20);
  frames(10);
  EXPECT_EQ(box->y, 100);

  physics.setBodyType(box, BodyType::Dynamic);
  EXPECT_EQ(physics.bodyType(box), BodyType::Dynamic);
  frames(10);
  EXPECT_GT(box->y, 110);  // falls

  physics.setBodyType(box, BodyType::Kinematic);
  physics.setLinearVelocity(box, 60, 0);
  const double y = box->y, x = box->x;
  frames(15);
  EXPECT_NEAR(box->y, y, 1e-3);  // no gravity on a kinematic body
  EXPECT_NEAR(box->x, x + 30, 0.01);

  physics.setBodyType(box, BodyType::Static);
  frames(5);
  EXPECT_NEAR(box->x, x + 30, 0.01);
  EXPECT_EQ(physics.linearVelocity(box), (Point{0, 0}));
}

// A platform that moved as a dynamic or kinematic body and was then made static is where
// it went: once it has left the world for want of anything near, a box dropped on it
// brings it back in and lands.
TEST_F(PhysicsTest, BodyMadeStaticAfterMovingIsMetWhereItIs) {
  struct Case {
    const char* name;
    BodyType madeAs, movedAs;
  };
  for (Case c : {Case{"made dynamic", BodyType::Dynamic, BodyType::Dynamic},
                 Case{"made kinematic", BodyType::Kinematic, BodyType::Kinematic},
                 Case{"made static, set kinematic", BodyType::Static, BodyType::Kinematic}}) {
    SCOPED_TRACE(c.name);
    App fresh{AppConfig{}};
    Physics& p = fresh.physics();
    p.start();
    p.setGravity(0, 0);
    Rectangle* platform = newRect(fresh.stage(), 100, 300, 200, 20);
    ASSERT_TRUE(p.addBody(platform, c.madeAs, {}));
    p.setBodyType(platform, c.movedAs);
    p.setLinearVelocity(platform, 600, 0);
    for (int i = 0; i < 30; ++i) fresh.step();
    ASSERT_NEAR(platform->x, 700, 0.5);
    p.setBodyType(platform, BodyType::Static);
    fresh.step();
    ASSERT_EQ(p.bodiesInWorld(), 0);  // nothing dynamic anywhere near it

    p.setGravity(0, 50);
    Rectangle* box = newRect(fresh.stage(), 700, 250, 20, 20);
    ASSERT_TRUE(p.addBody(box, BodyType::Dynamic, {}));
    int began = 0;
    platform->addCollisionListener([&](const CollisionEvent& e) {
      if (e.phase == CollisionPhase::Began) ++began;
    });
    for (int i = 0; i < 30; ++i) fresh.step();
    EXPECT_EQ(began, 1);
    EXPECT_NEAR(box->contentBounds().yMax(), platform->contentBounds().yMin(), 1);
  }
}

TEST_F(PhysicsTest, PivotJointMotorTurnsTheWheel) {
  physics.setGravity(0, 0);
  Rectangle* axle = body(BodyType::Static, 100, 100, 4, 4);
  Circle* wheel = newCircle(app.stage(), 100, 100, 20);
  ASSERT_TRUE(physics.addBody(wheel, BodyType::Dynamic, {{.shape = {}, .radius = 20}}));
  int joint = physics.newPivotJoint(axle, wheel, 100, 100);
  ASSERT_GT(joint, 0);
  physics.setMotor(joint, true, 1000, 90);
  frames(30);
  EXPECT_NEAR(wheel->rotation, 90, 4);  // clockwise on screen, a quarter turn in a second
  EXPECT_NEAR(physics.jointAngle(joint), wheel->rotation, 0.01);
  EXPECT_NEAR(wheel->x, 100, 0.01);

  physics.setMotor(joint, true, 1000, -90);
  frames(30);
  EXPECT_NEAR(wheel->rotation, 0, 8);

  physics.removeJoint(joint);
  EXPECT_EQ(physics.jointAngle(joint), 0);
  EXPECT_EQ(physics.newPivotJoint(axle, rect(0, 0, 5, 5), 0, 0), 0);  // no body on the second
}

// ---------------------------------------------------------------- broad phase

// A scrolling strip of static tiles with a box hopping on it: only the tiles near the box
// take part in the broad phase, and the contacts are exactly those of a plain Box2D world
// that holds every tile and moves each one every frame.
TEST_F(PhysicsTest, FarStaticBodiesStayOutOfTheBroadPhaseWithTheSameContacts) {
  constexpr int kTiles = 60, kFrames = 300;
  constexpr double kTileW = 40, kStrip = kTiles * kTileW;
  physics.setGravity(0, 50);
  std::vector<Rectangle*> tiles;
  for (int i = 0; i < kTiles; ++i) tiles.push_back(body(BodyType::Static, i * kTileW, 250, kTileW, 20));
  Rectangle* box = body(BodyType::Dynamic, 150, 200, 20, 20);
  physics.setFixedRotation(box, true);

  b2World plain(b2Vec2(0, 50));
  plain.SetAllowSleeping(false);
  std::vector<b2Body*> plainTiles;
  auto makeBox = [&](b2BodyType type, double x, double y, double w, double h) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(float(x / 30), float(y / 30));
    def.fixedRotation = true;
    b2Body* b = plain.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(float(w / 60), float(h / 60));
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.3f;
    b->CreateFixture(&fd);
    return b;
  };
  for (int i = 0; i < kTiles; ++i) plainTiles.push_back(makeBox(b2_staticBody, i * kTileW, 250, kTileW, 20));
  b2Body* plainBox = makeBox(b2_dynamicBody, 150, 200, 20, 20);

  using Record = std::tuple<int, bool, int>;  // frame, began, tile
  std::vector<Record> engineEvents, plainEvents;
  struct Listener : b2ContactListener {
    std::vector<Record>* out;
    std::vector<b2Body*>* tiles;
    int frame = 0;
    void add(b2Contact* c, bool began) {
      for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
        auto it = std::find(tiles->begin(), tiles->end(), b);
        if (it != tiles->end()) out->emplace_back(frame, began, int(it - tiles->begin()));
      }
    }
    void BeginContact(b2Contact* c) override { add(c, true); }
    void EndContact(b2Contact* c) override { add(c, false); }
  } listener;
  listener.out = &plainEvents;
  listener.tiles = &plainTiles;
  plain.SetContactListener(&listener);
  for (int i = 0; i < kTiles; ++i)
    tiles[i]->addCollisionListener([&, i](const CollisionEvent& e) {
      engineEvents.emplace_back(int(app.clock().frame()), e.phase == CollisionPhase::Began, i);
    });

  int mostInWorld = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    for (int i = 0; i < kTiles; ++i) {
      double x = tiles[i]->x - 7;
      if (x < -100) x += kStrip;  // the strip wraps round
      tiles[i]->x = x;
      plainTiles[i]->SetTransform(b2Vec2(float(x / 30), float(250.0 / 30)), 0);
    }
    if (frame % 40 == 0) {
      physics.setLinearVelocity(box, 0, -300);
      plainBox->SetLinearVelocity(b2Vec2(0, -10));
    }
    app.step();
    listener.frame = frame;
    plain.Step(1.0f / 30, 8, 3);
    mostInWorld = std::max(mostInWorld, physics.bodiesInWorld());
  }

  EXPECT_LE(mostInWorld, 20);  // the box and the tiles within a step's reach of it, of 61
  EXPECT_NEAR(box->y, plainBox->GetPosition().y * 30, 1e-3);
  ASSERT_GT(plainEvents.size(), 20u);
  auto sorted = [](std::vector<Record> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(engineEvents), sorted(plainEvents));
}

}  // namespace
