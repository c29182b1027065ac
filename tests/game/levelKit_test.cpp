// The level-building kit and the per-frame step of the level family, on small fixture
// levels built straight into the stage, frame by frame; and level 1's own rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlatformPhysics/PlatformPhysics.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/Jump.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "game/obstaclePhysics.h"
#include "gameHarness.h"
#include "levels/level01.h"
#include "levels/level02.h"
#include "levels/level03.h"
#include "levels/level04.h"

namespace {

using namespace gametest;

// A level built into a group of the stage with the game scene's globals set as a run sets
// them; the cat a plain box with a dynamic body at x = 100.
struct Built {
  std::unique_ptr<et::Harness> h = launched();
  std::unique_ptr<LevelModule> level;
  engine::Group* group = nullptr;
  engine::DisplayObject* shadow = nullptr;
  engine::DisplayObject* cat = nullptr;

  explicit Built(std::unique_ptr<LevelModule> module, const std::string& id = "level01") : level(std::move(module)) {
    gamePlay::Globals& g = gamePlay::globals();
    g.levelNo = id;
    g.level = level.get();
    g.ratio = H_ / 1536;
    g.physicsData = *PlatformPhysics::physicsData(id, g.ratio);
    g.obstaclePhysicsData = obstaclePhysics::physicsData(15.0 / 87);
    g.physicsDataJump = Jump::physicsData(0.24);
    level->catShadowOffsetY = {{id, 3}};
    group = engine::newGroup(h->app().stage());
    shadow = engine::newImage(*group, "Images/shadow_under_cat.png", 100, 0, 15, 15);
    g.catShadow = shadow;
    cat = engine::newRect(*group, 100, 0, 20, 20);
    h->app().physics().addBody(cat, engine::BodyType::Dynamic, {});
    level->createBg(*group);
    level->bgElement(*group);
    level->createLevel(*group);
    level->createObstacles(*group);
  }
  ~Built() { gamePlay::globals().reset(); }

  void frame(std::optional<bool> isJump = false) { level->runtime(*cat, isJump); }
  double line(double surface) const { return H_ - surface * H_ / 1536; }
};

std::unique_ptr<LevelModule> twoRuns() {
  return std::make_unique<FixtureLevel>("level01", std::vector<FixtureRun>{{3, false, 4, true}, {2, true, 3, true}});
}

// Run 1: four mid pieces of type 3 (0 to 106.24) and its right cap (to 132.8), the gap (to
// 212.8), run 2 from its left cap of type 2. After f frames the course has moved 7 f.
TEST(ShadowRule, FollowsThePiecesAndTheGapFrameByFrame) {
  Built b(twoRuns());
  const double type3 = b.line(573) - 3, gap = H_ - 50, type2 = b.line(424) - 3;
  struct Row {
    int frame;
    double y;
  } rows[] = {
      {1, type3},   // the right cap spans 99.24 .. 125.8
      {4, type3},   // still the right cap: 78.24 .. 104.8
      {5, gap},     // the gap marker: 97.8 .. 177.8
      {16, gap},    // 20.8 .. 100.8
      {17, type2},  // run 2's left cap: 93.8 .. 120.36
      {20, type2},  // its first mid piece
  };
  int f = 0;
  for (const Row& r : rows) {
    while (f < r.frame) b.frame(), ++f;
    EXPECT_NEAR(b.shadow->y, r.y, 1e-9) << "frame " << r.frame;
  }
  EXPECT_EQ(b.level->totalDistance, 100 + 20 * 7);
}

TEST(Kit, DecorDriftsAndComesBackOnceOffTheScreen) {
  Built b(twoRuns());
  engine::Rectangle* back = engine::newRect(*b.group, 10, 0, 30, 10);
  engine::Rectangle* leaving = engine::newRect(*b.group, -14.8, 0, 30, 10);
  engine::Rectangle* front = engine::newRect(*b.group, -14.6, 0, 30, 10);
  b.level->bgElementBack = {back, leaving};
  b.level->bgElementFront = {front};
  levelCreate::runTimeMove();
  EXPECT_NEAR(back->x, 9.7, 1e-9);
  EXPECT_EQ(leaving->x, W_ * 1.75) << "-15.1 + 15 <= 0: back in the same frame";
  EXPECT_EQ(front->x, W_ * 1.75) << "the front layer moves 0.5";
}

TEST(Kit, AGapMarkerWhoseEdgeIsExactlyAtTheCatDoesNotMarkTheGap) {
  Built b(std::make_unique<FixtureLevel>("level01", std::vector<FixtureRun>{{3, false, 1, false}}));
  engine::DisplayObject* marker = b.level->sapceRect.at(1).get();
  for (double x : {107.0, 27.0}) {  // 80 wide: left edge, then right edge at 100 after the move
    b.shadow->y = 1;
    marker->x = x;
    levelCreate::runTimeMove();
    EXPECT_EQ(b.shadow->y, 1) << x;
  }
  marker->x = 90;
  levelCreate::runTimeMove();
  EXPECT_EQ(b.shadow->y, H_ - 50);
  // Once the run is over there is no shadow; the scroll goes on without one.
  gamePlay::globals().catShadow = nullptr;
  const double before = b.level->totalDistance;
  marker->x = 90;
  levelCreate::runTimeMove();
  EXPECT_EQ(b.level->totalDistance, before + 7);
}

TEST(Kit, BuildersGiveTheCollisionIdentities) {
  Built b(twoRuns());
  engine::Physics& physics = b.h->app().physics();
  EXPECT_EQ(b.level->waterImg->id, "Water");
  EXPECT_TRUE(physics.hasBody(b.level->waterImg.get()));
  EXPECT_EQ(b.level->p_mid.at(1).front()->id, "Platform");
  EXPECT_EQ(b.level->sapceRect.at(1)->id, "Rect");
  EXPECT_FALSE(physics.hasBody(b.level->sapceRect.at(1).get()));
  EXPECT_FALSE(b.level->sapceRect.at(1)->isVisible);
  EXPECT_NEAR(b.level->sapceRect.at(1)->y, b.line(573) + 10, 1e-9);
  engine::Image* obstacle = levelCreate::createObstacle(*b.group, "Images/x.png", 50, 200, 15, 25.05, 180);
  EXPECT_EQ(obstacle->id, "Obstacle");
  EXPECT_TRUE(physics.hasBody(obstacle));
  EXPECT_EQ(obstacle->rotation, 180);
  const sprites::SpriteOptions star{60, 60, 1, 60, 60, "Images/stars/star.png", "2nd_jump", {1}, 500, 1, "forward"};
  gamePlay::globals().physicsDataJump = Jump::physicsData(0.24);
  engine::Sprite* s = levelCreate::createStar(*b.group, star, 300, 100, 4);
  EXPECT_EQ(s->id, "4");
  EXPECT_EQ(s->name, "2nd_jump");
  EXPECT_TRUE(physics.hasBody(s));
  EXPECT_FALSE(s->isPlaying());
  sprites::SpriteOptions padArt = star;
  padArt.sequenceName = "teleportation", padArt.frameWidth = 120, padArt.frameHeight = 20;
  engine::Sprite* pad = levelCreate::createTelporatation(*b.group, padArt, 300, 250, 2, 1, "teleportation");
  EXPECT_EQ(pad->name, "teleportation");
  EXPECT_EQ(std::any_cast<PadData>(pad->data).main_id, 2);
  EXPECT_TRUE(pad->isPlaying());
  EXPECT_TRUE(physics.hasBody(pad));
}

TEST(Kit, RemoveBodyTakesEveryCourseBodyButStarsAndTheBand) {
  Built b(twoRuns());
  engine::Physics& physics = b.h->app().physics();
  gamePlay::globals().physicsDataJump = Jump::physicsData(0.24);
  const sprites::SpriteOptions art{60, 60, 1, 60, 60, "Images/x.png", "Portal", {1}, 500, 1, "forward"};
  engine::Sprite* gate = levelCreate::createPortal(*b.group, art, 300, 100, "Portal", "");
  physics.addBody(gate, engine::BodyType::Static, {});
  engine::Sprite* bridge = levelCreate::createPortal(*b.group, art, 400, 100, "Portal", "");
  b.level->portal_platform = {gate, bridge};  // the bridge was never shown: no body
  sprites::SpriteOptions padArt = art;
  padArt.sequenceName = "teleportation";
  b.level->teleportation_platform.push_back(
      {levelCreate::createTelporatation(*b.group, padArt, 500, 250, 1, 1, "teleportation"),
       levelCreate::createTelporatation(*b.group, padArt, 500, 30, 1, 2, "teleportation")});
  engine::Sprite* star = levelCreate::createStar(*b.group, {60, 60, 1, 60, 60, "Images/x.png", "2nd_jump", {1}, 500, 1, "forward"}, 200, 100, 1);
  b.level->star_2nd_jump = {star};
  b.level->obstacleTbl.push_back(levelCreate::createObstacle(*b.group, "Images/x.png", 50, 200, 15, 25.05));
  b.level->removeBodyOfPlatform();
  for (const auto& [run, p] : b.level->p_left) EXPECT_FALSE(physics.hasBody(p.get()));
  for (const auto& [run, pieces] : b.level->p_mid)
    for (const auto& p : pieces) EXPECT_FALSE(physics.hasBody(p.get()));
  for (const auto& [run, p] : b.level->p_right) EXPECT_FALSE(physics.hasBody(p.get()));
  EXPECT_FALSE(physics.hasBody(gate));
  EXPECT_FALSE(physics.hasBody(b.level->teleportation_platform[0][0].get()));
  EXPECT_FALSE(physics.hasBody(b.level->teleportation_platform[0][1].get()));
  EXPECT_FALSE(physics.hasBody(b.level->obstacleTbl[0].get()));
  EXPECT_TRUE(physics.hasBody(star));
  EXPECT_TRUE(physics.hasBody(b.level->waterImg.get()));
}

TEST(Kit, ALevelWithoutPortalsOrPadsAndWithHolesInItsRunListsIsWalkedWhole) {
  // Runs 1 and 3 have no left cap, run 2 no mid pieces: the lists have holes.
  Built b(std::make_unique<FixtureLevel>(
      "level01", std::vector<FixtureRun>{{3, false, 2, true}, {3, true, 0, true}, {2, false, 2, true}}));
  EXPECT_EQ(b.level->p_left.size(), 1u);
  EXPECT_EQ(b.level->p_mid.size(), 2u);
  const double lastRight = b.level->p_right.at(3)->x;
  b.frame();
  EXPECT_NEAR(b.level->p_right.at(3)->x, lastRight - 7, 1e-9) << "pieces after a hole move too";
  EXPECT_NEAR(b.level->p_right_shadow.at(3)->x, lastRight - 7, 1e-9);
  b.level->removeBodyOfPlatform();
  EXPECT_FALSE(b.h->app().physics().hasBody(b.level->p_right.at(3).get()));
  b.level->removeScene();
  EXPECT_TRUE(b.level->p_right.empty());
  EXPECT_EQ(b.level->totalDistance, 100);
}

// --- level 1's own rules

struct Kitchen : Built {
  Kitchen() : Built(level01::make()) {}
  // Frames until the piece's x satisfies `done`.
  template <class Done>
  void until(Done done, std::optional<bool> isJump = false) {
    for (int f = 0; f < 5000 && !done(); ++f) frame(isJump);
  }
  double vy() const { return h->app().physics().linearVelocity(cat).y; }
  void still() { h->app().physics().setLinearVelocity(cat, 0, 0); }
};

TEST(Level01, TheShadowLiesOnAnUpperStructureOnlyWhileTheCatIsAboveItsLine) {
  Kitchen k;
  engine::DisplayObject* left = k.level->top_p_left[0].get();
  k.until([&] { return levelCreate::spansCat(left->x, left->width()); });
  k.cat->y = k.line(734) + 5;  // running on run 12 beneath it
  k.frame();
  EXPECT_NEAR(k.shadow->y, k.line(424) - 3, 1e-9);
  k.cat->y = k.line(734) - 5;  // above its line
  k.frame();
  EXPECT_NEAR(k.shadow->y, k.line(734) - 3, 1e-9);
  k.cat->y = k.line(734) + 1;  // back below: the run beneath again at once
  k.frame();
  EXPECT_NEAR(k.shadow->y, k.line(424) - 3, 1e-9);
}

TEST(Level01, TheUpperStructureNudgeComesOncePerStructureAndNeverWhileJumpingOrBeforeALanding) {
  for (std::optional<bool> isJump : {std::optional<bool>(true), std::optional<bool>()}) {
    Kitchen k;
    engine::DisplayObject* right = k.level->top_p_right[0].get();
    k.cat->y = k.line(424) - 20;
    k.still();
    k.until([&] { return right->x + right->width() < 80; }, isJump);
    EXPECT_EQ(k.vy(), 0) << (isJump ? "jumping" : "not landed yet");
  }
  Kitchen k;
  engine::DisplayObject* right = k.level->top_p_right[0].get();
  k.cat->y = k.line(424) - 20;
  k.still();
  k.until([&] { return right->x + right->width() < 100; });
  EXPECT_LT(k.vy(), 0) << "the nudge in the frame the right piece has passed";
  k.still();
  k.frame();
  EXPECT_EQ(k.vy(), 0) << "once only";
  // Structure 5 carries no flag.
  engine::DisplayObject* fifth = k.level->top_p_right[4].get();
  k.until([&] { return k.level->top_p_right[3]->x + k.level->top_p_right[3]->width() < 100; });
  k.still();
  k.until([&] { return fifth->x + fifth->width() < 50; });
  EXPECT_EQ(k.vy(), 0);
}

TEST(Level01, TheCourseHasItsPiecesStructuresAndObstacles) {
  Kitchen k;
  int pieces = int(k.level->p_left.size() + k.level->p_right.size());
  for (const auto& [run, mids] : k.level->p_mid) pieces += int(mids.size());
  EXPECT_EQ(pieces, 300);
  EXPECT_EQ(k.level->top_p_left.size(), 7u);
  EXPECT_EQ(k.level->obstacleTbl.size(), 67u);
  EXPECT_EQ(k.level->sapceRect.size(), 33u);
  EXPECT_EQ(k.level->bgElementBack.size(), 7u);
  EXPECT_NEAR(k.h->app().scenes().fields()["totalLevelDistance"].get<double>(), 10608, 1e-6);
  // Structures 1 to 4 stand 80 points from one's right piece to the next one's left piece.
  for (size_t s = 1; s < 4; ++s)
    EXPECT_NEAR(k.level->top_p_left[s]->x, k.level->top_p_right[s - 1]->x + 80, 1e-9);
  // Rows 11 and 12 hang from the type-8 line.
  EXPECT_EQ(k.level->obstacleTbl[67 - 14]->rotation, 180);
  EXPECT_NEAR(k.level->obstacleTbl[67 - 14]->y, k.line(990), 1e-9);
}

// --- the stepped pieces of levels 2 to 4: the step under the cat by where x = 100 falls

struct StepCase {
  const char* level;
  std::unique_ptr<LevelModule> (*make)();
  int run;
  bool rightSlot;         // the stepped piece stands in the run's right slot
  double at;              // x = 100 lies this share of the piece's width from its left edge
  double shadowSurface;
  double offset;          // catShadowOffsetY of the level
};

class SteppedPieces : public ::testing::TestWithParam<StepCase> {};

TEST_P(SteppedPieces, PutTheShadowOnTheStepUnderTheCat) {
  const StepCase& c = GetParam();
  Built b(c.make(), c.level);
  b.level->catShadowOffsetY = {{c.level, c.offset}};
  engine::DisplayObject* piece = (c.rightSlot ? b.level->p_right : b.level->p_left).at(c.run).get();
  // One frame moves the course 7 points left: set the piece so that it ends where asked.
  piece->x = 100 - c.at * piece->width() + 7;
  b.frame();
  ASSERT_NEAR(100 - piece->x, c.at * piece->width(), 1e-9);
  EXPECT_NEAR(b.shadow->y, b.line(c.shadowSurface) - c.offset, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Levels2To4, SteppedPieces, ::testing::Values(
    // The mountains' stair falls in six steps: 1217 over its first 560 of 1846 art pixels,
    // step 3 (890) at its middle, 420 over its last step.
    StepCase{"level02", level02::make, 5, false, 0.05, 1217, 2},
    StepCase{"level02", level02::make, 5, false, 0.5, 890, 2},
    StepCase{"level02", level02::make, 5, false, 560.0 / 1846, 1051, 2},
    StepCase{"level02", level02::make, 37, false, 0.98, 420, 2},
    // The graveyard's stair climbs in four: 570, 720, 890, then 1200 to its right edge.
    StepCase{"level03", level03::make, 15, true, 0.2, 570, 3},
    StepCase{"level03", level03::make, 15, true, 1000.0 / 1846, 720, 3},
    StepCase{"level03", level03::make, 15, true, 1300.0 / 1846, 890, 3},
    StepCase{"level03", level03::make, 15, true, 0.95, 1200, 3},
    // The farm's jump platforms: a short high step and a long low one, and the reverse. On
    // a boundary neither step holds the cat and the rule leaves the shadow alone: it stays
    // where the piece rule put it (run 1 still spans x = 100 here, 725).
    StepCase{"level04", level04::make, 11, false, 0.1, 632, 3},
    StepCase{"level04", level04::make, 11, false, 0.6, 379, 3},
    StepCase{"level04", level04::make, 11, false, 152.0 / 665, 725, 3},
    StepCase{"level04", level04::make, 12, false, 0.5, 381, 3},
    StepCase{"level04", level04::make, 12, false, 0.9, 521, 3}));

// What each level builds, and that a second build after removeScene builds it again whole.
struct Contents {
  const char* level;
  std::unique_ptr<LevelModule> (*make)();
  size_t upper, uppersWithMids, obstacles, secondJump, infiniteJump, clouds, bats, ghosts, runGroups;
};

class LevelContents : public ::testing::TestWithParam<Contents> {};

TEST_P(LevelContents, AreBuiltAgainWholeAfterRemoveScene) {
  const Contents& c = GetParam();
  Built b(c.make(), c.level);
  for (int build = 1; build <= 2; ++build) {
    SCOPED_TRACE(build);
    if (build == 2) {
      b.level->removeScene();
      b.level->createBg(*b.group);
      b.level->bgElement(*b.group);
      b.level->createLevel(*b.group);
      b.level->createObstacles(*b.group);
    }
    EXPECT_EQ(b.level->top_p_left.size(), c.upper);
    EXPECT_EQ(b.level->top_p_mid.size(), c.uppersWithMids);
    EXPECT_EQ(b.level->topGroupTbl.size(), c.upper);
    EXPECT_EQ(b.level->obstacleTbl.size(), c.obstacles);
    EXPECT_EQ(b.level->star_2nd_jump.size(), c.secondJump);
    EXPECT_EQ(b.level->star_infinite_jump.size(), c.infiniteJump);
    EXPECT_EQ(b.level->groupTbl.size(), c.runGroups);
    for (const auto& cloud : b.level->cloud) {
      EXPECT_GE(cloud->y, 50);
      EXPECT_LE(cloud->y, 150);
    }
    EXPECT_EQ(b.level->cloud.size(), c.clouds);
    EXPECT_EQ(b.level->bat.size(), c.bats);
    EXPECT_EQ(b.level->ghost.size(), c.ghosts);
    for (size_t i = 0; i < b.level->star_2nd_jump.size(); ++i)
      EXPECT_EQ(b.level->star_2nd_jump[i]->id, std::to_string(i + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels2To4, LevelContents, ::testing::Values(
    Contents{"level02", level02::make, 4, 4, 33, 0, 0, 3, 0, 0, 41},
    Contents{"level03", level03::make, 2, 2, 12, 14, 0, 3, 3, 2, 33},
    Contents{"level04", level04::make, 7, 2, 26, 3, 4, 2, 0, 0, 39}));

TEST(Level03, TheStairStandsOutsideItsRunsGroupAndTheSkyDriftsAtItsOwnSpeeds) {
  Built b(level03::make(), "level03");
  EXPECT_EQ(b.level->p_right.at(15)->parent(), b.group) << "the stair goes into the platform group itself";
  EXPECT_EQ(b.level->p_right.at(14)->parent(), b.level->groupTbl.at(13).get());
  const double cloud = b.level->cloud[0]->x, bat = b.level->bat[0]->x, ghost = b.level->ghost[0]->x;
  b.frame();
  EXPECT_NEAR(b.level->cloud[0]->x, cloud - 0.15, 1e-9);
  EXPECT_NEAR(b.level->bat[0]->x, bat - 0.25, 1e-9);
  EXPECT_NEAR(b.level->ghost[0]->x, ghost - 0.2, 1e-9);
  // Stars 11 and 12 at the thirds of the 350-point gap after the stair.
  const double edge = b.level->p_right.at(15)->x + b.level->p_right.at(15)->width();
  EXPECT_NEAR(b.level->star_2nd_jump[10]->x, edge + 350.0 / 3, 1e-9);
  EXPECT_NEAR(b.level->star_2nd_jump[11]->x, edge + 700.0 / 3, 1e-9);
}

TEST(Level04, RunFourteenIsHiddenButScrollsAndTheEndTakesOnlyTheSecondJumpStarsBodies) {
  Built b(level04::make(), "level04");
  engine::Physics& physics = b.h->app().physics();
  std::vector<engine::DisplayObject*> hidden = {b.level->p_left.at(14).get(), b.level->p_right.at(14).get(),
                                                b.level->p_left_shadow.at(14).get()};
  for (const auto& p : b.level->p_mid.at(14)) hidden.push_back(p.get());
  for (engine::DisplayObject* p : hidden) {
    EXPECT_FALSE(p->isVisible);
    EXPECT_FALSE(physics.hasBody(p) && p->id == "Platform");
  }
  EXPECT_TRUE(physics.hasBody(b.level->p_left.at(13).get()));
  const double x = b.level->p_left.at(14)->x;
  b.shadow->y = 0;
  b.level->p_left.at(14)->x = 100 - 10 + 7;
  b.frame();
  EXPECT_NEAR(b.shadow->y, b.line(725) - 3, 1e-9) << "the shadow lies on the hidden run";
  EXPECT_NE(b.level->p_left.at(14)->x, x);
  // Hanging columns over ground columns, drawn wider.
  EXPECT_NEAR(b.level->top_p_left[0]->x, b.level->p_left.at(5)->x, 1e-9);
  EXPECT_NEAR(b.level->top_p_left[0]->width(), 0.152 * H_, 1e-9);
  b.level->removeBodyOfPlatform();
  for (const auto& s : b.level->star_2nd_jump) EXPECT_FALSE(physics.hasBody(s.get()));
  for (const auto& s : b.level->star_infinite_jump) EXPECT_TRUE(physics.hasBody(s.get()));
}

}  // namespace
