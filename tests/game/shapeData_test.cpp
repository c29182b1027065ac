// Shape data of the platform run: the builder and its lookups, the traced bodies of the cat,
// the stars and the obstacles, the platform outline generator against the traced extents
// it replaces, and every set as the physics engine takes it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlatformPhysics/PlatformPhysics.h"
#include "PlatformPhysics/level04.h"
#include "PlatformPhysics/outline.h"
#include "engine/app/App.h"
#include "engine/app/Launch.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/physics/Outline.h"
#include "game/Jump.h"
#include "game/cat.h"
#include "game/obstaclePhysics.h"

namespace {

using engine::FixtureDef;
using PlatformPhysics::Form;
using PlatformPhysics::Piece;
using PlatformPhysics::ShapeSet;

struct Extent {
  double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
};

Extent extentOf(const std::vector<FixtureDef>& fixtures) {
  Extent e;
  for (const FixtureDef& f : fixtures)
    for (engine::Point p : f.shape) {
      e.xMin = std::min(e.xMin, p.x), e.xMax = std::max(e.xMax, p.x);
      e.yMin = std::min(e.yMin, p.y), e.yMax = std::max(e.yMax, p.y);
    }
  return e;
}

const char* const levelIds[] = {"level01", "level02", "level03", "level04", "level05", "level06",
                                "level07", "level08", "level09", "level10", "level11"};

// Every set the game scene builds, by name, from its builder.
using Builder = std::function<ShapeSet(double)>;
const std::vector<std::pair<std::string, Builder>>& everySet() {
  static const std::vector<std::pair<std::string, Builder>> sets = [] {
    std::vector<std::pair<std::string, Builder>> all = {
        {"cat", [](double s) { return cat::physicsData(s); }},
        {"Jump", [](double s) { return Jump::physicsData(s); }},
        {"obstaclePhysics", [](double s) { return obstaclePhysics::physicsData(s); }},
    };
    for (const char* level : levelIds) all.push_back({level, [level](double s) { return *PlatformPhysics::physicsData(level, s); }});
    return all;
  }();
  return sets;
}

// --- the builder

TEST(ShapeSet, ScalesEveryNumberOnceFromTheStoredValues) {
  for (const auto& [name, build] : everySet()) {
    SCOPED_TRACE(name);
    const ShapeSet stored = build(1);
    const ShapeSet half = build(0.5);
    const ShapeSet again = build(0.5);  // from the stored values again, not a quarter
    ASSERT_EQ(half.data.size(), stored.data.size());
    for (const auto& [body, unit] : stored.data) {
      for (const ShapeSet* set : {&half, &again}) {
        const auto& scaled = set->get(body);
        ASSERT_EQ(scaled.size(), unit.fixtures.size()) << body;
        for (size_t i = 0; i < scaled.size(); ++i) {
          const FixtureDef &u = unit.fixtures[i], &s = scaled[i];
          ASSERT_EQ(s.shape.size(), u.shape.size());
          for (size_t k = 0; k < s.shape.size(); ++k) EXPECT_EQ(s.shape[k], (engine::Point{u.shape[k].x / 2, u.shape[k].y / 2}));
          EXPECT_EQ(s.density, u.density);
          EXPECT_EQ(s.friction, u.friction);
          EXPECT_EQ(s.isSensor, u.isSensor);
        }
      }
    }
  }
  // Without a scale: the stored values themselves.
  EXPECT_EQ(cat::physicsData().get("cat")[0].shape[0], (engine::Point{22, -3}));
}

TEST(ShapeSet, ScalesARadiusAndCopiesEveryOtherField) {
  PlatformPhysics::Module module;
  FixtureDef circle;
  circle.radius = 10, circle.density = 3, circle.friction = 0.7, circle.bounce = 0.2, circle.isSensor = true;
  circle.categoryBits = 2, circle.maskBits = 4, circle.groupIndex = -1;
  PlatformPhysics::addFixture(module, "ball", 1, {"Round", circle});
  const ShapeSet set(module, 3);
  const FixtureDef& f = set.get("ball").at(0);
  EXPECT_EQ(f.radius, 30);
  EXPECT_TRUE(f.shape.empty());
  EXPECT_EQ(f.density, 3);
  EXPECT_EQ(f.friction, 0.7);
  EXPECT_EQ(f.bounce, 0.2);
  EXPECT_TRUE(f.isSensor);
  EXPECT_EQ(f.categoryBits, 2);
  EXPECT_EQ(f.maskBits, 4);
  EXPECT_EQ(f.groupIndex, -1);
  EXPECT_EQ(set.getFixtureId("ball", 1), "Round");
  EXPECT_EQ(module.at("ball")[0].def.radius, 10);  // the stored table is untouched
}

TEST(ShapeSet, RejectsATableRowOutOfTurn) {
  PlatformPhysics::Module module;
  PlatformPhysics::addFixture(module, "b", 1, {"", {}});
  EXPECT_THROW(PlatformPhysics::addFixture(module, "b", 3, {"", {}}), std::logic_error);
}

TEST(ShapeSet, SpansAtTheScalesOfTheGameScene) {
  struct Case {
    const char* body;
    ShapeSet set;
    Extent expected;
  };
  const Case cases[] = {
      // the cat sprite's 60 x 60 frame shown as 30 x 30 points
      {"cat", cat::physicsData(0.5), {-11.5, 11, -11.5, 10.5}},
      // 60 x 60 star frames: the 2nd-jump sensor fills the frame, the others only the star
      {"2nd_jump", Jump::physicsData(0.24), {-30.24, 30, -30.24, 30}},
      {"activate_platform", Jump::physicsData(0.24), {-15.6, 16.56, -14.16, 15.84}},
      {"infinite_jump", Jump::physicsData(0.24), {-15.84, 16.8, -14.4, 16.08}},
      // obstacle images obstacleWidth wide: 15 x 25.05, 20 x 20, 23 x 23
      {"level01", obstaclePhysics::physicsData(15.0 / 87), {-7.328, 7.328, -12.5, 12.5}},
      {"level02", obstaclePhysics::physicsData(20.0 / 164), {-9.634, 9.756, -10.732, 10.732}},
      {"level03", obstaclePhysics::physicsData(23.0 / 185), {-11.5, 11.127, -11.5, 11.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const Extent e = extentOf(c.set.get(c.body));
    EXPECT_NEAR(e.xMin, c.expected.xMin, 1e-3);
    EXPECT_NEAR(e.xMax, c.expected.xMax, 1e-3);
    EXPECT_NEAR(e.yMin, c.expected.yMin, 1e-3);
    EXPECT_NEAR(e.yMax, c.expected.yMax, 1e-3);
  }
  const engine::Point first = cat::physicsData(0.5).get("cat").at(0).shape.at(0);
  EXPECT_EQ(first, (engine::Point{11, -1.5}));
}

TEST(ShapeSet, GetFixtureIdAnswersByTheFixtureNumberOfACollision) {
  const ShapeSet cats = cat::physicsData(0.5), stars = Jump::physicsData(0.24);
  struct Case {
    const ShapeSet& set;
    const char* body;
    int fixture;
    std::optional<std::string_view> id;
  };
  const Case cases[] = {
      {cats, "cat", 1, "Front"},       // face
      {cats, "cat", 2, "Front"},       // chest
      {cats, "cat", 3, "Bottom"},      // the lower right corner below the chest
      {cats, "cat", 14, "Bottom"},     // the last
      {cats, "cat", 0, std::nullopt},  // numbers count from 1
      {cats, "cat", 15, std::nullopt},
      {cats, "dog", 1, std::nullopt},
      {stars, "2nd_jump", 1, ""},  // unlabelled, yet a fixture
      {stars, "2nd_jump", 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.set.getFixtureId(c.body, c.fixture), c.id) << c.body << " " << c.fixture;
  for (int i = 3; i <= 14; ++i) EXPECT_EQ(cats.getFixtureId("cat", i), "Bottom") << i;
  EXPECT_TRUE(cats.get("dog").empty());
  EXPECT_FALSE(cats.has("dog"));
  EXPECT_TRUE(cats.has("cat"));
}

TEST(ShapeSet, StoredFieldsOfTheTracedBodies) {
  const ShapeSet cats = cat::physicsData(), stars = Jump::physicsData(), obstacles = obstaclePhysics::physicsData();
  EXPECT_EQ(cats.get("cat").size(), 14u);
  for (const FixtureDef& f : cats.get("cat")) EXPECT_TRUE(f.friction == 0.5 && !f.isSensor && f.density == 2);
  for (const char* star : {"2nd_jump", "activate_platform", "infinite_jump"})
    for (const FixtureDef& f : stars.get(star)) EXPECT_TRUE(f.isSensor && f.friction == 0) << star;
  EXPECT_EQ(stars.get("activate_platform").size(), 5u);
  EXPECT_EQ(stars.get("infinite_jump").size(), 5u);
  const std::pair<const char*, double> frictions[] = {{"level01", 0}, {"level02", 0.3}, {"level03", 0}};
  for (auto [body, friction] : frictions)
    for (const FixtureDef& f : obstacles.get(body)) EXPECT_TRUE(f.friction == friction && !f.isSensor) << body;
}

// --- what the engine takes

// Convex, 3 to 8 points, clockwise on screen (y down: every turn has a positive cross product).
::testing::AssertionResult convexClockwise(const FixtureDef& f) {
  const auto& p = f.shape;
  if (p.size() < 3 || p.size() > 8) return ::testing::AssertionFailure() << p.size() << " points";
  for (size_t i = 0; i < p.size(); ++i) {
    engine::Point a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (turn <= 0) return ::testing::AssertionFailure() << "turn " << turn << " at point " << i + 2;
  }
  return engine::checkOutline(p, 0.01).ok() ? ::testing::AssertionSuccess()
                                            : ::testing::AssertionFailure() << engine::checkOutline(p, 0.01).error;
}

TEST(ShapeSet, EveryFixtureIsConvexClockwiseAndAtMostEightPoints) {
  for (const auto& [name, build] : everySet())
    for (const auto& [body, b] : build(1).data)
      for (size_t i = 0; i < b.fixtures.size(); ++i)
        EXPECT_TRUE(convexClockwise(b.fixtures[i])) << name << " " << body << " fixture " << i + 1;
}

class OnThePhysics : public ::testing::Test {
 protected:
  OnThePhysics() {
    engine::log::setQuiet(true);
    physics.start();
  }
  engine::App app{engine::AppConfig{}};
  engine::Physics& physics = app.physics();
};

TEST_F(OnThePhysics, EveryBodyIsTakenAtBothContentHeights) {
  for (double H : {320.0, 360.0})
    for (const char* level : levelIds) {
      const ShapeSet set = *PlatformPhysics::physicsData(level, H / 1536);
      for (const auto& [body, b] : set.data) {
        std::string error;
        engine::Rectangle* piece = engine::newRect(app.stage(), 0, H / 2, 30, H);
        EXPECT_TRUE(physics.addBody(piece, engine::BodyType::Static, b.fixtures, {}, &error)) << level << " " << body << ": " << error;
        piece->removeSelf();
      }
    }
}

// The cat dropped on a piece comes to rest with its feet on the piece's surface line
// _H - h * ratio, and what it stands on is one of its "Bottom" fixtures.
TEST_F(OnThePhysics, TheCatStandsOnTheSurfaceLineOfAPiece) {
  struct Case {
    const char* level;
    const char* body;
    double atX;  // art pixels from the piece's centre
    double height;
  };
  const Case cases[] = {
      {"level01", "platform03_mid", 0, 573},
      {"level02", "platform_big_right", -643, 1217},  // the middle of the first step
      {"level03", "platform_column1", 0, 722},
      {"level04", "platform_jump1", 76, 379},  // the middle of the low step
  };
  const ShapeSet cats = cat::physicsData(0.5);
  for (double H : {320.0, 360.0})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.level) + " " + c.body + " at " + std::to_string(H));
      const double ratio = H / 1536, surface = H - c.height * ratio;
      const ShapeSet set = *PlatformPhysics::physicsData(c.level, ratio);
      engine::Rectangle* piece = engine::newRect(app.stage(), 200, H / 2, 30, H);
      ASSERT_TRUE(physics.addBody(piece, engine::BodyType::Static, set.get(c.body)));
      engine::Rectangle* cat = engine::newRect(app.stage(), 200 + c.atX * ratio, surface - 40, 30, 30);
      ASSERT_TRUE(physics.addBody(cat, engine::BodyType::Dynamic, cats.get("cat"), {.isFixedRotation = true}));
      std::vector<std::string> touched;
      cat->addCollisionListener([&](const engine::CollisionEvent& e) {
        if (e.phase == engine::CollisionPhase::Began) touched.emplace_back(*cats.getFixtureId("cat", e.selfElement));
      });
      for (int i = 0; i < 60; ++i) app.step();
      EXPECT_NEAR(cat->y + 10.5, surface, 0.6);
      ASSERT_FALSE(touched.empty());
      EXPECT_EQ(touched.front(), "Bottom");
      cat->removeSelf();
      piece->removeSelf();
    }
}

// --- the outline generator

// What each level's set must hold: run tiles by their "_mid" body in every slot, the special
// pieces its runs name, and its upper pieces.
TEST(PlatformOutlines, EachLevelHoldsTheBodiesItNames) {
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"level01",
       {"platform01_mid", "platform02_mid", "platform03_mid", "platform04_mid", "platform05_mid", "platform01_left",
        "platform01_right", "platform08_left", "platform08_mid", "platform08_right"}},
      {"level02",
       {"platform01_mid", "platform02_mid", "platform03_mid", "platform04_mid", "platform05_mid", "platform_column1",
        "platform_column2", "platform_big_right", "platform08_left", "platform08_mid", "platform08_right"}},
      {"level03",
       {"platform02_mid", "platform03_mid", "platform04_mid", "platform05_mid", "platform07_mid", "platform_column1",
        "platform_big_left", "platform08_left", "platform08_mid", "platform08_right"}},
      {"level04",
       {"platform01_mid", "platform04_mid", "platform06_mid", "platform08_mid", "platform09_mid", "platform_column3",
        "platform_column4", "platform_jump1", "platform_jump2", "platform14_left", "platform14_mid", "platform14_right",
        "platform_column2"}},
  };
  for (const auto& [level, bodies] : cases) {
    std::set<std::string> held;
    for (const auto& [body, fixtures] : *PlatformPhysics::stored(level)) {
      held.insert(body);
      EXPECT_FALSE(fixtures.empty()) << level << " " << body;
    }
    EXPECT_EQ(held, bodies) << level;
  }
  EXPECT_EQ(PlatformPhysics::stored("level12"), nullptr);
  EXPECT_FALSE(PlatformPhysics::physicsData("level12", 1).has_value());
}

TEST(PlatformOutlines, TileBodyNamesByLevel) {
  using PlatformPhysics::Slot;
  struct Case {
    const char* level;
    int n;
    Slot slot;
    const char* body;
  };
  const Case cases[] = {
      {"level01", 1, Slot::left, "platform01_mid"},  // levels 1 to 4: the mid body in every slot
      {"level04", 9, Slot::right, "platform09_mid"},
      {"level05", 8, Slot::left, "platform08_left"},
      {"level05", 10, Slot::left, "platform010_left"},  // the 0 stays in levels 5 and 7
      {"level07", 10, Slot::mid, "platform010_mid"},
      {"level06", 12, Slot::right, "platform12_right"},  // and goes above 9 elsewhere
      {"level11", 9, Slot::mid, "platform09_mid"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlatformPhysics::tileBodyName(c.level, c.n, c.slot), c.body) << c.level << " " << c.n;
}

enum class Kind { ground, hanging, block };

// The traced extents of the bodies these outlines replace, in art pixels about the art's
// centre, against the bodies the game builds from each level's own tables. Three traced
// bodies have no row: level01 `platform_big_left` and level03 `platform_column2` are pieces
// their levels never name and have no heights or steps for, and level06's hanging
// `platform_jump2` has no step boundaries in its level's tables.
struct Traced {
  const char* level;
  const char* body;
  int fixtures;  // of the tracing; the generator makes one box per step
  Extent extent;
  Kind kind;
  int steps;
  double artHalf = 0;  // where the tracing reaches past its art: the art's half width
};

const Traced traced[] = {
    {"level02", "platform_big_right", 8, {-910, 925, -427, 581}, Kind::ground, 6, 923},
    {"level02", "platform_column1", 4, {-95, 98, -112, 582}, Kind::ground, 1},
    {"level03", "platform_big_left", 5, {-856, 854, -436, 579}, Kind::ground, 4},
    {"level03", "platform_column1", 3, {-91, 93, 44, 580}, Kind::ground, 1},
    {"level04", "platform_column2", 2, {-63.5, 66.5, -768, -570}, Kind::hanging, 1},
    {"level04", "platform_column3", 2, {-81.5, 81.5, 252, 581}, Kind::ground, 1},
    {"level04", "platform_column4", 4, {-82.5, 81.5, -120, 580}, Kind::ground, 1},
    {"level04", "platform_jump1", 4, {-332.5, 332.5, 137, 580}, Kind::ground, 2},
    {"level05", "platform_column1", 4, {-79.5, 80.5, 244, 580}, Kind::ground, 1},
    {"level05", "platform_column2", 5, {-79.5, 80.5, 134, 580}, Kind::ground, 1},
    {"level06", "platform_column", 3, {-84.5, 103.5, 113, 308}, Kind::block, 1, 99.84},
    {"level06", "platform_jump1", 5, {-959, 959, -285, 580}, Kind::ground, 2},
    {"level07", "platform_column1", 4, {-98, 97, 346, 581}, Kind::ground, 1},
    {"level07", "platform_column2", 5, {-96, 97, -125, 580}, Kind::ground, 1},
    {"level08", "platform_column1", 2, {-65, 65, -768, -193}, Kind::hanging, 1},
    {"level08", "platform_column2", 3, {-63, 65, -768, 62}, Kind::hanging, 1},
    {"level08", "platform_column3", 2, {-78, 76, -130, 581}, Kind::ground, 1},
    {"level08", "platform_column4", 3, {-82, 83, 389, 581}, Kind::ground, 1},
    {"level09", "platform_jump1", 9, {-1552, 1552, -127, 580}, Kind::ground, 5},
    {"level10", "platform_jump1", 6, {-1410, 1416, -123, 580}, Kind::ground, 4, 1408},
    {"level10", "platform_jump2", 5, {-1412, 1408, -121, 580}, Kind::ground, 4, 1408},
    {"level11", "platform_column1", 5, {-87.5, 88.5, -15, 580}, Kind::ground, 1},
    {"level11", "platform_jump1", 5, {-1280, 1279, -16, 580}, Kind::ground, 2},
};

// Both sides of a body lie where the tracing's do, to a pixel, but inside the art where the
// tracing reaches past it (level10 `platform_jump1` reaches 1416 of 1408); the traced tops
// lie at the surface heights within 40 art pixels (most within 6), ground pieces reach down
// to y = 579 to 582 and hanging ones up to the top edge.
TEST(PlatformOutlines, AgreeWithTheTracedExtents) {
  for (const Traced& t : traced) {
    SCOPED_TRACE(std::string(t.level) + " " + t.body);
    const ShapeSet set = *PlatformPhysics::physicsData(t.level);
    const std::vector<FixtureDef>& fixtures = set.get(t.body);
    ASSERT_FALSE(fixtures.empty());
    const Extent g = extentOf(fixtures), s = t.extent;
    const double half = t.artHalf > 0 ? t.artHalf : INFINITY;
    EXPECT_NEAR(g.xMin, std::max(s.xMin, -half), 1) << "the left side";
    EXPECT_NEAR(g.xMax, std::min(s.xMax, half), 1) << "the right side";
    EXPECT_EQ(int(fixtures.size()), t.steps);  // one box per step
    switch (t.kind) {
      case Kind::ground:
        EXPECT_NEAR(g.yMin, s.yMin, 40);
        EXPECT_TRUE(g.yMax >= 579 && g.yMax <= 582) << g.yMax;
        break;
      case Kind::hanging:
        EXPECT_EQ(g.yMin, -768);
        EXPECT_NEAR(g.yMax, s.yMax, 40);
        break;
      case Kind::block:
        EXPECT_NEAR(g.yMin, s.yMin, 40);
        EXPECT_NEAR(g.yMax, s.yMax, 40);
        break;
    }
  }
}

// The top of the fixture of `fixtures` that covers x (art pixels about the centre).
std::optional<double> topAt(const std::vector<FixtureDef>& fixtures, double x) {
  for (const FixtureDef& f : fixtures)
    if (f.shape[0].x < x && x < f.shape[1].x) return f.shape[0].y;
  return std::nullopt;
}

TEST(PlatformOutlines, JumpPlatformKeepsItsArtWidthUnderAWiderImage) {
  const auto& jump1 = PlatformPhysics::level04::stored().at("platform_jump1");
  std::vector<FixtureDef> fixtures;
  for (const auto& f : jump1) fixtures.push_back(f.def);
  const Extent e = extentOf(fixtures);
  EXPECT_EQ(e.xMin, -332.5);
  EXPECT_EQ(e.xMax, 332.5);
  // From the art's left edge: 0 to 152 the high step (632), 152 to 665 the low one (379).
  EXPECT_EQ(topAt(fixtures, -332.5 + 151), 768 - 632);
  EXPECT_EQ(topAt(fixtures, -332.5 + 153), 768 - 379);
  EXPECT_EQ(topAt(fixtures, 332), 768 - 379);
  // Drawn 0.45 x _H = 691.2 art pixels, so the body stops 13.1 short of the image each side.
  const double drawn = PlatformPhysics::artWidth(PlatformPhysics::level04::jumpPlatformScale.at("platform_jump1"));
  EXPECT_NEAR((drawn - (e.xMax - e.xMin)) / 2, 13.1, 1e-9);
}

TEST(PlatformOutlines, StairStepsAtTheLevelsBoundaries) {
  // level03's stair, drawn 1.2 x 1536 wide with its left edge at -921.6: its boundaries 854,
  // 1165 and 1468 fall at about -67.6, 243.4 and 546.4, where the tops step up to 720, 890
  // and 1200 (from 570).
  const ShapeSet set = *PlatformPhysics::physicsData("level03");
  const auto& stair = set.get("platform_big_left");
  ASSERT_EQ(stair.size(), 4u);
  EXPECT_EQ(topAt(stair, -800), 768 - 570);
  const std::pair<double, double> steps[] = {{-67.6, 720}, {243.4, 890}, {546.4, 1200}};
  for (size_t i = 0; i < 3; ++i) {
    const auto [x, height] = steps[i];
    EXPECT_NEAR(stair[i + 1].shape[0].x, x, 20);
    EXPECT_EQ(topAt(stair, x + 20), 768 - height);
  }
}

TEST(PlatformOutlines, FormsOfTheUpperPieces) {
  // level01's type 1 is stood on (top at 734); obstacles hang under type 8 (underside at 990);
  // level04's hanging column reaches from the top edge to 1339.
  const auto top = [](const char* level, const char* body) { return extentOf(PlatformPhysics::physicsData(level)->get(body)); };
  EXPECT_EQ(top("level01", "platform01_left").yMin, 768 - 734);
  EXPECT_EQ(top("level01", "platform01_mid").yMin, 768 - 734);
  EXPECT_EQ(top("level01", "platform08_right").yMax, 768 - 990);
  EXPECT_EQ(top("level04", "platform_column2").yMax, 768 - 1339);
  // A height h of the table is y = 768 - h: level05's column of 524 has its top at 244.
  EXPECT_EQ(PlatformPhysics::outline({"platform_column1", Form::ground, PlatformPhysics::singleStep(0.105), {524}})[0].shape[0].y, 244);
  // A ledge leaves room beneath it: the cat runs on run 12 (424) under level01's type 1.
  EXPECT_GT(top("level01", "platform01_mid").yMax, 768 - 734);
  EXPECT_LT(top("level01", "platform01_mid").yMax, 768 - 424 - 200);
}

TEST(PlatformOutlines, SameHeightNeighboursMakeOneBox) {
  const auto f = PlatformPhysics::outline({"flat", Form::ground, {0, 100, 200, 300}, {500, 500, 600}});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].shape[1].x, 50);  // the first box reaches over both equal steps
  EXPECT_EQ(f[1].shape[0].x, 50);
}

TEST(PlatformOutlines, RejectsTablesThatCannotMakeABody) {
  const Piece bad[] = {
      {"fewer heights", Form::ground, {0, 100, 200}, {500}},
      {"no steps", Form::ground, {0}, {}},
      {"not from 0", Form::ground, {10, 200}, {500}},
      {"falling boundaries", Form::ground, {0, 300, 200}, {500, 600}},
      {"empty step", Form::ground, {0, 100, 100}, {500, 600}},
      {"top below the ground's depth", Form::ground, {0, 100}, {150}},
      {"underside above the top edge", Form::hanging, {0, 100}, {1536}},
      {"base above the block", Form::block, {0, 100}, {400}, 500},
      {"ledge over the top edge", Form::ledgeUnderside, {0, 100}, {1520}},
      {"ends outside the art", Form::ground, {0, 100}, {500}, 0, 0, PlatformPhysics::Across{-60, 50}},
      {"ends before the last step", Form::ground, {0, 100, 200}, {500, 600}, 0, 0, PlatformPhysics::Across{-100, -20}},
  };
  for (const Piece& p : bad) EXPECT_THROW(PlatformPhysics::outline(p), std::invalid_argument) << p.body;
  EXPECT_THROW(PlatformPhysics::generate({{"twice", Form::ground, {0, 10}, {500}}, {"twice", Form::ground, {0, 10}, {600}}}),
               std::invalid_argument);
}

// --- bodies and pictures

// The piece pictures of a level's art recipe.
std::vector<nlohmann::json> pieceRows(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  std::ifstream in(std::filesystem::path(CATGAME_SOURCE_DIR) / "assets" / "recipes" / name);
  const nlohmann::json table = nlohmann::json::parse(in);
  std::vector<nlohmann::json> rows;
  for (const auto& row : table["images"])
    if (row.value("paint", "") == "piece") rows.push_back(row);
  return rows;
}

// What one column of a picture shows solid: from the first opaque pixel down to the end of
// that solid run, as heights in art pixels above the bottom edge.
struct Drawn {
  double top = 0, bottom = 0;
};
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
std::optional<Drawn> drawnAt(const SDL_Surface& image, int x) {
  auto opaque = [&](int y) { return static_cast<const uint8_t*>(image.pixels)[y * image.pitch + x * 4 + 3] >= 128; };
  int y = 0;
  while (y < image.h && !opaque(y)) ++y;
  if (y == image.h) return std::nullopt;
  const int top = y;
  while (y < image.h && opaque(y)) ++y;
  const double perArtPixel = image.h / 1536.0;
  return Drawn{1536 - top / perArtPixel, 1536 - y / perArtPixel};
}

// Every piece picture against the body the game gives that piece, step by step: at the
// middle of each step the drawn solid and the body begin and end at the same heights (to
// two pixels of the picture), a bottom inside the deadly band counting as the band and a top
// at the top edge as the top edge; so a board drawn down to the band has a deep body and a
// ledge a ledge's. A picture drawn narrower than its art (a column inside margins) ends
// where its body does, on both sides.
TEST(PlatformOutlines, EveryPieceIsDrawnAsItsBodyIs) {
  const std::filesystem::path assets = engine::defaultAssetDir();
  constexpr double band = 200;
  int checked = 0;
  for (int level = 1; level <= 11; ++level) {
    const char* id = levelIds[level - 1];
    const ShapeSet set = *PlatformPhysics::physicsData(id);
    for (const nlohmann::json& row : pieceRows(level)) {
      const std::string file = row["file"];
      std::string body = std::filesystem::path(file).stem().string();
      // Levels 1 to 4 give every slot of a run its type's "_mid" body.
      if (!set.has(body) && level <= 4) body = body.substr(0, body.find('_', 8)) + "_mid";
      if (!set.has(body)) continue;  // a picture built without a body (level 10's hidden row)
      SCOPED_TRACE(file + " as " + body);
      const Surface loaded(IMG_Load((assets / file).string().c_str()), SDL_FreeSurface);
      ASSERT_TRUE(loaded) << IMG_GetError();
      const Surface image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
      const double perArtPixel = image->h / 1536.0, tolerance = 2 / perArtPixel;
      const double artWidth = double(row["size"][0]) / double(row["size"][1]) * 1536;
      std::vector<std::pair<double, double>> steps;  // from, to: art pixels from the picture's left
      if (row.contains("steps")) {
        for (const auto& step : row["steps"]) steps.emplace_back(step[0], step[1]);
      } else if (row.contains("span")) {
        steps.emplace_back(row["span"][0], row["span"][1]);
      } else {
        steps.emplace_back(0, artWidth);
      }
      const auto& fixtures = set.get(body);
      for (const auto& [from, to] : steps) {
        const double middle = (from + to) / 2, x = middle - artWidth / 2;  // about the centre
        const auto drawn = drawnAt(*image, std::clamp(int(middle * perArtPixel), 0, image->w - 1));
        ASSERT_TRUE(drawn) << "nothing drawn at " << middle;
        const FixtureDef* under = nullptr;
        for (const FixtureDef& f : fixtures)
          if (f.shape[0].x <= x && x <= f.shape[1].x) under = &f;
        ASSERT_NE(under, nullptr) << "no body at " << x;
        const double top = 768 - under->shape[0].y, bottom = 768 - under->shape[2].y;
        if (!(top >= 1536 && drawn->top >= 1536 - tolerance)) {
          EXPECT_NEAR(drawn->top, top, tolerance) << "the top at " << middle;
        }
        if (!(bottom <= band && drawn->bottom <= band)) {
          EXPECT_NEAR(drawn->bottom, bottom, tolerance) << "the bottom at " << middle;
        }
        ++checked;
      }
      if (row.contains("span")) {
        // Across the middle of the solid: the first and last opaque pixels.
        const Extent e = extentOf(fixtures);
        const int y = int((1536 - (std::min(768 - e.yMin, 1536.0) + std::max(768 - e.yMax, band)) / 2) * perArtPixel);
        const auto* line = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        int left = 0, right = image->w - 1;
        while (left < image->w && line[left * 4 + 3] < 128) ++left;
        while (right > 0 && line[right * 4 + 3] < 128) --right;
        EXPECT_NEAR(left / perArtPixel - artWidth / 2, e.xMin, tolerance) << "the left end";
        EXPECT_NEAR((right + 1) / perArtPixel - artWidth / 2, e.xMax, tolerance) << "the right end";
      }
    }
  }
  EXPECT_GT(checked, 300);
}

// Every body a level's set holds is the body of one of its piece pictures: a table holds no
// body that nothing of the level is drawn as.
TEST(PlatformOutlines, EveryBodyIsOneAPictureOfItsLevelIsDrawnAs) {
  for (int level = 1; level <= 11; ++level) {
    const char* id = levelIds[level - 1];
    std::set<std::string> drawn;
    for (const nlohmann::json& row : pieceRows(level)) {
      std::string body = std::filesystem::path(std::string(row["file"])).stem().string();
      drawn.insert(body);
      // Levels 1 to 4 give every slot of a run its type's "_mid" body.
      if (level <= 4) drawn.insert(body.substr(0, body.find('_', 8)) + "_mid");
    }
    for (const auto& [body, fixtures] : *PlatformPhysics::stored(id))
      EXPECT_TRUE(drawn.contains(body)) << id << " " << body;
  }
}

}  // namespace
