// Levels 5 to 8, each by its own rules: where each build places its pieces, gates, bridges
// and rows; the shadow rules over chosen frames, with each level's own exceptions; the
// portals' bodies; a run without its left piece; a ledge's shape; and a tour of the art of
// every course.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PlatformPhysics/PlatformPhysics.h"
#include "PlatformPhysics/outline.h"
#include "builtCourse.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/Jump.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "game/levelModule.h"
#include "game/obstaclePhysics.h"
#include "gameHarness.h"
#include "runSchedule.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/tables.h"

namespace {

using namespace gametest;

// --- each level's own build, through the game scene

TEST(LevelBuild, Level05PlacesItsGatesBridgesAndRowsByTheirExpressions) {
  for (auto [height, bridge2] : {std::pair{320, 43.0}, std::pair{360, 57.0}}) {
    SCOPED_TRACE(height);
    auto h = startRun(5, height);
    const LevelModule& l = *gamePlay::globals().level;
    const auto& p = l.portal_platform;
    EXPECT_NEAR(p[1]->width(), bridge2, 1e-9) << "0.352637 x _H - 70, rounded";
    const double w = height * 0.083;
    // Overhead row 1 ends where run 1 ends; row 6 where run 17 ends.
    EXPECT_NEAR(builtX(l, l.top_p_right[0]) + w, builtX(l, l.p_right.at(1)) + w, 1e-6);
    EXPECT_NEAR(builtX(l, l.top_p_right[4]), builtX(l, l.p_right.at(17)), 1e-6);
    // Bridge 3 spans gap 14 and reaches ratio x 18 over each side, level with step 2.
    const double gapStart = builtX(l, l.p_left.at(14)) + l.p_left.at(14)->width();
    EXPECT_NEAR(built(l, p[2]->x) - p[2]->width() / 2, gapStart - height / 1536.0 * 18, 1e-6);
    EXPECT_NEAR(p[2]->y, height - 764 * height / 1536.0, 1e-9);
    // Gates stand visible with bodies; nothing of level 5 carries the "display" effect.
    for (const KeptSprite& portal : p) {
      EXPECT_TRUE(portal->isVisible);
      EXPECT_TRUE(h->app().physics().hasBody(portal.get()));
    }
    EXPECT_NEAR(p[0]->height(), height * 0.56, 1e-9);
    EXPECT_EQ(l.star_activate_platform[2]->id, "3");
  }
}

TEST(LevelBuild, Level06StacksItsDecksAndLaysItsBridgesAndStarRows) {
  auto h = startRun(6, 320);
  const LevelModule& l = *gamePlay::globals().level;
  const double t = 320 * 0.083;
  EXPECT_NEAR(builtX(l, l.p_left.at(23)), 8256.96, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_left.at(22)), 8336.64, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_left.at(21)), 8416.32, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_right.at(23)) + t, 9292.80, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_right.at(22)) + t, 9213.12, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_right.at(21)) + t, 9133.44, 1e-6);
  EXPECT_NEAR(builtX(l, l.p_left.at(24)), 9372.80, 1e-6);
  // Raised decks: bottom edges at _H - 120 and _H - 60; their shadows stay on the line.
  EXPECT_NEAR(l.p_mid.at(21)[0]->y, 320 - 120, 1e-9);
  EXPECT_NEAR(l.p_mid.at(22)[0]->y, 320 - 60, 1e-9);
  EXPECT_NEAR(l.p_mid.at(23)[0]->y, 320, 1e-9);
  EXPECT_NEAR(l.p_mid_shadow.at(21)[0]->y, 320 - 0.11 * 320, 1e-9);
  const double widths[] = {134, 87.5, 87.5, 202.5, 202.5};
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(l.portal_platform[k]->width(), widths[k], 1e-9) << k + 1;
  EXPECT_NEAR(built(l, l.portal_platform[3]->x) - 101.25, 6851.86, 0.01);
  EXPECT_NEAR(built(l, l.portal_platform[4]->x) + 101.25, 7336.86, 0.01);
  EXPECT_NEAR(builtX(l, l.star_2nd_jump[9]), 6270, 1e-6);
  EXPECT_NEAR(builtX(l, l.star_2nd_jump[18]), 6540, 1e-6);
  // A row of stars shares its first star's id.
  EXPECT_EQ(l.star_2nd_jump[4]->id, "2");
  EXPECT_EQ(l.star_2nd_jump[18]->id, "10");
  EXPECT_EQ(l.star_2nd_jump[19]->id, "20");
  // Each floor's obstacles stand on that floor (deck 22's on its raise of 60).
  EXPECT_NEAR(l.obstacleTbl[27]->y, 320 - 733 * 320 / 1536.0 - 60, 1e-9);
}

TEST(LevelBuild, Level07PlacesItsGatesAndBridgesFromTheStarsBefore) {
  for (auto [height, bridge3] : {std::pair{320, 117.0}, std::pair{360, 120.0}}) {
    SCOPED_TRACE(height);
    auto h = startRun(7, height);
    const LevelModule& l = *gamePlay::globals().level;
    const auto& p = l.portal_platform;
    EXPECT_NEAR(p[2]->width(), bridge3, 1e-9);
    // Gate 4's right edge falls on the start of run 26.
    EXPECT_NEAR(built(l, p[3]->x) + 12.5, builtX(l, l.p_left.at(26)), 1e-6);
    // Bridge 5 ends at the left edge of run 29; row 9's 14 obstacles hang under it.
    EXPECT_NEAR(built(l, p[4]->x) + p[4]->width() / 2, builtX(l, l.p_left.at(29)), 1e-6);
    EXPECT_NEAR(l.obstacleTbl[17]->y, p[4]->y + 10 + 23, 1e-9);
    // Infinite-jump star 2 hangs 45 points under bridge 3, at its centre.
    EXPECT_NEAR(l.star_infinite_jump[1]->x, p[2]->x, 1e-9);
    EXPECT_NEAR(l.star_infinite_jump[1]->y, p[2]->y + 10 + 45, 1e-9);
    // Structure 2 starts 30 after structure 1's right cap.
    EXPECT_NEAR(l.top_p_left[1]->x, l.top_p_right[0]->x + l.top_p_right[0]->width() + 30, 1e-9);
  }
  auto h = startRun(7, 320);
  const LevelModule& l = *gamePlay::globals().level;
  EXPECT_NEAR(l.portal_platform[4]->width(), 372.5, 1e-9);
  EXPECT_NEAR(l.portal_platform[5]->width(), 157.5, 1e-9);
  EXPECT_NEAR(builtX(l, l.p_left.at(29)) + l.p_left.at(29)->width(), 8347.28, 1e-6);
}

TEST(LevelBuild, Level08HangsItsStructuresAndGatesWhereTheTablesSay) {
  auto h = startRun(8, 320);
  const LevelModule& l = *gamePlay::globals().level;
  const double spans[][2] = {{1190.6, 1241.8}, {1376.5, 1427.7}, {1721.8, 1881.1}, {2686.6, 2766.2}, {4582.3, 4635.4},
                             {5553.4, 5972.6}, {6049.4, 6283.0}, {9067.2, 9300.8}, {9420.8, 9593.6}};
  const double w = 320 * 0.083;
  const double rightEnds[] = {0, 0, 5 * w, 2 * w, w, 0, 0, 0, 0};  // rows end with their right caps
  for (size_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_NEAR(builtX(l, l.top_p_left[k]), spans[k][0], 0.06);
    EXPECT_NEAR(builtX(l, l.top_p_left[k]) + (rightEnds[k] > 0 ? rightEnds[k] + w : l.top_p_left[k]->width()),
                spans[k][1], 0.06);
  }
  const auto& p = l.portal_platform;
  EXPECT_NEAR(p[0]->y - p[0]->height() / 2, 0, 1e-9);
  EXPECT_NEAR(p[0]->y + p[0]->height() / 2, 188.75, 0.01);
  EXPECT_NEAR(p[1]->y - p[1]->height() / 2, 119.79, 0.01);
  EXPECT_NEAR(p[1]->y + p[1]->height() / 2, 240.42, 0.01);
  const std::pair<size_t, double> bridges[] = {{3, 57.5}, {4, 107.5}, {5, 57.5}, {6, 100}, {10, 74}};
  for (auto [k, width] : bridges) EXPECT_NEAR(p[k]->width(), width, 1e-9) << k + 1;
  EXPECT_NEAR(built(l, p[12]->x) - builtX(l, l.p_left.at(24)), 89.70, 0.01);
  // Structure 5 has no mids: top_p_mid holds rows 3 and 4 only, top_p_right all three.
  EXPECT_EQ(l.top_p_mid[1].size(), 1u);
  EXPECT_EQ(static_cast<const engine::Image&>(*l.top_p_mid[1][0]).file, "Images/lvl5-8/level08/platforms/platform10_mid.png");
  EXPECT_EQ(static_cast<const engine::Image&>(*l.top_p_right[2]).file, "Images/lvl5-8/level08/platforms/platform12_right.png");
  // Rows 2, 17, 18 and 19 hang upside down.
  int turned = 0;
  for (const Kept& o : l.obstacleTbl) turned += o->rotation == 180;
  EXPECT_EQ(turned, 3 + 2 + 3 + 3);
  EXPECT_FALSE(l.p_left.contains(1)) << "run 1 has no left piece";

  auto tablet = startRun(8, 360);
  const LevelModule& t = *gamePlay::globals().level;
  EXPECT_NEAR(t.portal_platform[10]->width(), 83, 1e-9);
  EXPECT_NEAR(built(t, t.portal_platform[12]->x) - builtX(t, t.p_left.at(24)), 107.16, 0.01);
}

// --- the shadow rules, on a level built straight into the stage, frame by frame

// The level is the launch's own module of its id, as a run would load it.
struct Stage {
  std::unique_ptr<et::Harness> h;
  LevelModule* level = nullptr;
  engine::DisplayObject* shadow = nullptr;
  engine::DisplayObject* cat = nullptr;

  Stage(const std::string& id, int height, bool software = false) {
    et::HarnessOptions o = deviceOf(height);
    o.softwareRender = software;
    h = launched(std::move(o));
    level = levels::load(id);
    gamePlay::Globals& g = gamePlay::globals();
    g.levelNo = id;
    g.level = level;
    g.ratio = H_ / 1536;
    g.physicsData = *PlatformPhysics::physicsData(id, g.ratio);
    g.obstaclePhysicsData = obstaclePhysics::physicsData(23.0 / 185);
    g.physicsDataJump = Jump::physicsData(0.24);
    level->catShadowOffsetY = {{id, 3}};
    engine::Group* group = engine::newGroup(h->app().stage());
    shadow = engine::newImage(*group, "Images/shadow_under_cat.png", 100, 0, 15, 15);
    g.catShadow = shadow;
    cat = engine::newRect(*group, 100, 100, 20, 20);
    h->app().physics().addBody(cat, engine::BodyType::Dynamic, {});
    level->bgElement(*group);
    level->createLevel(*group);
    level->createObstacles(*group);
  }
  ~Stage() { gamePlay::globals().reset(); }

  // Frames until course x `at` lies under the cat (x = 100).
  void until(double at, std::optional<bool> isJump = false) {
    while (level->totalDistance + 7 <= at) level->runtime(*cat, isJump);
  }
  double line(double surface) const { return H_ - surface * H_ / 1536; }
  // Course x of a display object's left edge, now.
  double courseX(const engine::DisplayObject& o) const { return o.x + (level->totalDistance - 100); }
};

TEST(ShadowRules, Level05StepsOfTheJumpPlatformWinOverBridgeTwoAndBridgeThreeHoldsTheGap) {
  Stage s("level05", 320);
  engine::DisplayObject& jump = *s.level->p_left.at(14);
  const double x = s.courseX(jump), w = jump.width();
  s.until(x + 0.5 * 1054.0 / 1678 * w);
  EXPECT_NEAR(s.shadow->y, s.line(384) - 3, 1e-9) << "step 1, under overhead row 4 and bridge 2";
  s.until(x + 0.9 * w);
  EXPECT_NEAR(s.shadow->y, s.line(763) - 3, 1e-9) << "step 2";
  s.until(x + w + 60);
  EXPECT_NEAR(s.shadow->y, s.line(764) - 3, 1e-9) << "bridge 3 over gap 14";
  s.level->portal_platform[2]->isVisible = false;
  s.until(x + w + 80);
  EXPECT_NEAR(s.shadow->y, H_ - 50, 1e-9) << "the bridge gone, the gap mark";
}

TEST(ShadowRules, Level06DecksLieOnTheGroundLineAndEachNudgesOnceWhenNotInAJump) {
  Stage s("level06", 320);
  s.level->runtime(*s.cat, false);
  EXPECT_NEAR(s.shadow->y, s.line(1051) - 3, 1e-9) << "run 1's first step";
  s.until(8416.32 + 100);
  EXPECT_NEAR(s.shadow->y, s.line(733) - 3, 1e-9) << "over the stack, the tile-1 line whatever the deck";
  auto& physics = s.h->app().physics();
  // Deck 21's right cap ends at 9133.44: while the cat is in a jump the nudge waits.
  s.until(9133.44 + 30, true);
  physics.setLinearVelocity(s.cat, 0, 0);
  s.level->runtime(*s.cat, std::nullopt);
  EXPECT_EQ(physics.linearVelocity(s.cat).y, 0) << "no landing yet: no nudge";
  s.level->runtime(*s.cat, false);
  const double nudged = physics.linearVelocity(s.cat).y;
  EXPECT_LT(nudged, 0) << "upwards, once";
  physics.setLinearVelocity(s.cat, 0, 0);
  s.level->runtime(*s.cat, false);
  EXPECT_EQ(physics.linearVelocity(s.cat).y, 0) << "never twice for one deck";
}

TEST(ShadowRules, Level07FollowsTheFourStepsOfItsJumpPlatform) {
  Stage s("level07", 320);
  engine::DisplayObject& jump = *s.level->p_left.at(24);
  const double x = s.courseX(jump), w = jump.width();
  const double middles[] = {145.5, 447.5, 780.5, 1203.5};
  const double heights[] = {423, 571, 721, 571};
  for (int k = 0; k < 4; ++k) {
    s.until(x + middles[k] / 1450 * w);
    EXPECT_NEAR(s.shadow->y, s.line(heights[k]) - 3, 1e-9) << "step " << k + 1;
  }
}

TEST(ShadowRules, Level08OverBridgeElevenTheStepBelowWins) {
  Stage s("level08", 320);
  engine::DisplayObject& jump = *s.level->p_left.at(19);
  const double x = s.courseX(jump), w = jump.width();
  ASSERT_TRUE(s.level->portal_platform[10]->isVisible);
  s.until(x + 546.0 / 1098 * w);
  EXPECT_NEAR(s.shadow->y, s.line(381) - 3, 1e-9);
  s.until(x + 900.0 / 1098 * w);
  EXPECT_NEAR(s.shadow->y, s.line(758) - 3, 1e-9);
}

// --- portals: their bodies and the faults they once had

TEST(Portals, BodiesAreInThePlatformsMaterialAndNeverDoubled) {
  for (const engine::FixtureDef& f : {levelCreate::gateFixture(179.2), levelCreate::bridgeFixture(134, 25)}) {
    EXPECT_EQ(f.density, 2);
    EXPECT_EQ(f.friction, 0);
    EXPECT_EQ(f.bounce, 0);
    EXPECT_FALSE(f.isSensor);
  }
  const engine::FixtureDef bridge = levelCreate::bridgeFixture(134, 25);
  EXPECT_EQ(bridge.shape.front().y, 0) << "a bridge's walking surface is its centre line";
  EXPECT_EQ(bridge.shape[2].y, 12.5);
  EXPECT_EQ(levelCreate::gateFixture(100).shape[1].x, 12.5);

  Stage s("level06", 320);
  auto& physics = s.h->app().physics();
  engine::Sprite& shown = *s.level->portal_platform[3];
  EXPECT_FALSE(physics.hasBody(&shown));
  const int before = physics.bodyCount();
  EXPECT_TRUE(levelCreate::addBridgeBody(shown));
  EXPECT_FALSE(levelCreate::addBridgeBody(shown)) << "a second showing adds nothing";
  EXPECT_EQ(physics.bodyCount(), before + 1);
  EXPECT_FALSE(levelCreate::addGateBody(*s.level->portal_platform[0])) << "built with its body";
}

// Run 1 of level 8 has no left piece: the kit and the level walk over the hole.
TEST(Holes, ARunWithoutItsLeftPieceScrollsAndLosesItsBodiesLikeAnyOther) {
  Stage s("level08", 320);
  const LevelModule& l = *s.level;
  ASSERT_FALSE(l.p_left.contains(1));
  ASSERT_FALSE(l.p_left_shadow.contains(1));
  const double mid = l.p_mid.at(1)[0]->x, shadow = l.p_mid_shadow.at(1)[0]->x, second = l.p_left.at(2)->x;
  for (int f = 0; f < 10; ++f) s.level->runtime(*s.cat, false);
  EXPECT_NEAR(l.p_mid.at(1)[0]->x, mid - 70, 1e-9);
  EXPECT_NEAR(l.p_mid_shadow.at(1)[0]->x, shadow - 70, 1e-9);
  EXPECT_NEAR(l.p_left.at(2)->x, second - 70, 1e-9);
  s.level->removeBodyOfPlatform();
  auto& physics = s.h->app().physics();
  EXPECT_FALSE(physics.hasBody(l.p_mid.at(1)[0].get()));
  EXPECT_FALSE(physics.hasBody(l.p_right.at(25).get())) << "the walk goes on past the hole";
  EXPECT_FALSE(physics.hasBody(l.star_2nd_jump.back().get()));
  EXPECT_TRUE(physics.hasBody(l.star_activate_platform.back().get()));
}

// --- the shapes: each agrees with its level's tables

TEST(ShapeData, ALedgeOfItsOwnThicknessAndAColumnMarkedByItsUnderside) {
  PlatformPhysics::Piece deck{"deck", PlatformPhysics::Form::ledgeTop, {0, 127.5}, {733}, 0, 48};
  const auto d = PlatformPhysics::outline(deck);
  EXPECT_EQ(d[0].shape[0].y, 768 - 733);
  EXPECT_EQ(d[0].shape[2].y, 768 - 733 + 48);
  const auto set = PlatformPhysics::physicsData("level07");
  const auto& column7 = set->get("platform_column7");
  ASSERT_EQ(column7.size(), 1u);
  EXPECT_EQ(column7[0].shape[2].y, 768 - 478) << "its height is its underside";
  EXPECT_EQ(column7[0].shape[0].y, 768 - 478 - 200);
}

// --- the art: a tour of each course, drawn every 60 frames, finds every picture it loads

TEST(Art, ATourOfEachCourseDrawsNoMissingImage) {
  for (std::string_view id : prop::levelTbl) {
    SCOPED_TRACE(id);
    Stage s(std::string(id), 320, true);
    s.level->createBg(s.h->app().stage());
    testing::internal::CaptureStderr();
    int shots = 0;
    for (double at = 100; at < shared::totalLevelDistance.get() + 400; at += 420) {
      s.until(at);
      for (const KeptSprite& p : s.level->portal_platform) p->isVisible = true;  // the shown bridges too
      s.h->app().renderer().render(s.h->app().stage());
      ++shots;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(shots, 20);
    EXPECT_EQ(log.find("missing image"), std::string::npos) << log.substr(0, 600);
  }
  // The tour would see one: a picture nobody drew is logged as it is drawn.
  Stage s("level05", 320, true);
  engine::newImage(s.h->app().stage(), "Images/lvl5-8/level05/no_such_picture.png", 100, 100, 20, 20);
  testing::internal::CaptureStderr();
  s.h->app().renderer().render(s.h->app().stage());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing image"), std::string::npos);
}

}  // namespace
