// One frame of a scrolling scene as the platform run gives it to the engine: twenty animated
// 60 x 60 sprites, 400 static bodies whose objects move 7 points a frame (a strip of tiles
// that wraps round), and one dynamic body that stands and hops on them. Beside it the same
// bodies in a plain Box2D world that moves every static body with SetTransform each frame.
//
// Before timing anything the program runs both for a while and checks that they report the
// same contacts; it exits with 1 if they do not.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Launch.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kSprites = 20;
constexpr int kTiles = 400;
constexpr double kTileW = 40, kTileH = 20, kTileY = 250;
constexpr double kStrip = kTiles * kTileW;
constexpr double kSpeed = 7;  // points a frame
constexpr double kCatX = 150, kCatY = 215, kCatSize = 30;
constexpr double kGravity = 50;             // units/s²
constexpr double kHopSpeed = -300;          // points/s
constexpr int kHopEvery = 40;               // frames
constexpr double kUnit = kPointsPerUnit;

// frame, began, tile: what either scene reports of the dynamic body meeting a tile.
using Contact = std::tuple<int, bool, int>;

double wrapped(double x) { return x < -100 ? x + kStrip : x; }

FixtureDef solid(double friction) {
  FixtureDef f;
  f.density = 2;
  f.friction = friction;
  return f;
}

class EngineScene {
 public:
  explicit EngineScene(bool softwareRender) : app_(config(softwareRender)) {
    Physics& physics = app_.physics();
    physics.setGravity(0, kGravity);
    physics.start();
    for (int i = 0; i < kTiles; ++i) {
      Rectangle* tile = newRect(app_.stage(), i * kTileW, kTileY, kTileW, kTileH);
      tile->anchorX = 0;  // placed by the left edge, like the game's pieces
      tile->x -= kTileW / 2;
      physics.addBody(tile, BodyType::Static, {solid(0)});
      tile->addCollisionListener([this, i](const CollisionEvent& e) {
        contacts_.emplace_back(frame_, e.phase == CollisionPhase::Began, i);
      });
      tiles_.push_back(tile);
    }
    cat_ = newRect(app_.stage(), kCatX, kCatY, kCatSize, kCatSize);
    physics.addBody(cat_, BodyType::Dynamic, {solid(0.5)}, {.isFixedRotation = true});

    const ImageSheet& sheet = app_.sprites().newImageSheet(
        "Images/cat_sprites/cat1.png", {.width = 60, .height = 60, .numFrames = 33, .sheetContentWidth = 360, .sheetContentHeight = 360});
    for (int i = 0; i < kSprites; ++i) {
      Sprite* s = app_.sprites().newSprite(app_.stage(), sheet, {{.name = "walk", .start = 1, .count = 8, .frames = {}, .time = 800}});
      s->setPosition(30 + (i % 10) * 55, 60 + (i / 10) * 70);
      s->setSequence("walk");
      s->play();
    }
    app_.addFrameListener([this] { moveTiles(); });
  }

  // A whole frame: timers, sprites, the frame listener that scrolls, physics, render.
  void frame() { app_.step(); }
  // Only the work the physics replaces: scrolling the objects and the step.
  void update() {
    moveTiles();
    app_.physics().step();
  }
  const std::vector<Contact>& contacts() const { return contacts_; }
  int inWorld() { return app_.physics().bodiesInWorld(); }

 private:
  static AppConfig config(bool softwareRender) {
    AppConfig c;
    c.headless = true;
    c.softwareRender = softwareRender;
    c.device = {.platform = "Android", .model = "Bench", .pixelWidth = 568, .pixelHeight = 320};
    c.assetDir = defaultAssetDir();
    return c;
  }

  void moveTiles() {
    ++frame_;
    // x is the left edge; the strip wraps by the tiles' centres, as in the plain scene
    for (Rectangle* t : tiles_) t->x = wrapped(t->x + kTileW / 2 - kSpeed) - kTileW / 2;
    if (frame_ % kHopEvery == 0) app_.physics().setLinearVelocity(cat_, 0, kHopSpeed);
  }

  App app_;
  std::vector<Rectangle*> tiles_;
  Rectangle* cat_ = nullptr;
  int frame_ = 0;
  std::vector<Contact> contacts_;
};

class PlainScene : public b2ContactListener {
 public:
  PlainScene() : world_(b2Vec2(0, float(kGravity))) {
    world_.SetAllowSleeping(false);
    world_.SetContactListener(this);
    for (int i = 0; i < kTiles; ++i) {
      x_.push_back(i * kTileW);
      tiles_.push_back(box(b2_staticBody, x_.back(), kTileY, kTileW, kTileH, 0));
      tiles_.back()->GetUserData().pointer = uintptr_t(i + 1);
    }
    cat_ = box(b2_dynamicBody, kCatX, kCatY, kCatSize, kCatSize, 0.5f);
  }

  void update() {
    ++frame_;
    for (int i = 0; i < kTiles; ++i) {
      x_[i] = wrapped(x_[i] - kSpeed);
      tiles_[i]->SetTransform(b2Vec2(float(x_[i] / kUnit), float(kTileY / kUnit)), 0);
    }
    if (frame_ % kHopEvery == 0) cat_->SetLinearVelocity(b2Vec2(0, float(kHopSpeed / kUnit)));
    world_.Step(1.0f / 30, 8, 3);
  }
  const std::vector<Contact>& contacts() const { return contacts_; }

 private:
  b2Body* box(b2BodyType type, double x, double y, double w, double h, float friction) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(float(x / kUnit), float(y / kUnit));
    def.fixedRotation = type == b2_dynamicBody;
    b2Body* b = world_.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(float(w / 2 / kUnit), float(h / 2 / kUnit));
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 2;
    fd.friction = friction;
    b->CreateFixture(&fd);
    return b;
  }
  void record(b2Contact* c, bool began) {
    for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()})
      if (uintptr_t tile = b->GetUserData().pointer) contacts_.emplace_back(frame_, began, int(tile - 1));
  }
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }

  b2World world_;
  std::vector<double> x_;
  std::vector<b2Body*> tiles_;
  b2Body* cat_ = nullptr;
  int frame_ = 0;
  std::vector<Contact> contacts_;
};

std::vector<Contact> sorted(std::vector<Contact> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Both scenes for 30 s of play: the same contacts, in the same frames.
bool sameContacts() {
  constexpr int kFrames = 900;
  EngineScene engine(false);
  PlainScene plain;
  for (int i = 0; i < kFrames; ++i) {
    engine.update();
    plain.update();
  }
  const bool same = sorted(engine.contacts()) == sorted(plain.contacts());
  std::printf("contacts over %d frames: engine %zu, plain Box2D %zu, %s\n", kFrames, engine.contacts().size(),
              plain.contacts().size(), same ? "identical" : "DIFFERENT");
  return same && !plain.contacts().empty();
}

void BM_PhysicsUpdate_Engine(benchmark::State& state) {
  EngineScene scene(false);
  for (auto _ : state) scene.update();
  state.counters["inWorld"] = scene.inWorld();  // bodies Box2D holds at the end, of 401
  state.counters["contacts"] = benchmark::Counter(double(scene.contacts().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsUpdate_Engine);

void BM_PhysicsUpdate_PlainBox2D(benchmark::State& state) {
  PlainScene scene;
  for (auto _ : state) scene.update();
  state.counters["contacts"] = benchmark::Counter(double(scene.contacts().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsUpdate_PlainBox2D);

void BM_Frame(benchmark::State& state) {
  const bool software = state.range(0) != 0;
  EngineScene scene(software);
  for (auto _ : state) scene.frame();
  state.SetLabel(software ? "software render 568x320" : "null render");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  log::setQuiet(true);
  if (!sameContacts()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
