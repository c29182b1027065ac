// The game scene played as a player would: runs of small fixture levels and of level 1,
// through the harness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/widget/Widgets.h"
#include "game/gameGlobals.h"
#include "game/gamePlay.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "state/names.h"
#include "state/prop.h"
#include "game/levelCreate.h"
#include "kit/createWidget.h"
#include "state/globals.h"

namespace {

using namespace gametest;

// Starts a run of level n with cat1 straight from home, without its first-play page unless
// asked, and steps until the scene has shown.
void startLevel(et::Harness& h, int n, bool tutorial = false) {
  auto& fields = h.app().scenes().fields();
  fields["selectLevel"] = n;
  fields["selectCat"] = "cat1";
  prop::isPlayingFirstTime[std::string(prop::levelId(size_t(n)))] = tutorial;
  h.app().scenes().gotoScene("gamePlay");
  h.frames(2);
}

// What the results overlay shows of the run: its outcome by its title, and the distance it
// saved as the level's best (every test starts from a best of 0).
struct Results {
  std::string screen;  // "Welldone" or "GameOver"; "" while no results show
  double distance = 0;
};
Results results(et::Harness& h) {
  Results r;
  if (h.overlay() != "gameover") return r;
  r.screen = resultScreen(h);
  r.distance = prop::game_data["distances"][size_t(shared::selectLevel.get() - 1)].get<double>();
  return r;
}

LevelModule& level() { return *gamePlay::globals().level; }
engine::DisplayObject& cat(et::Harness& h) { return *h.findAll("Cat").front(); }

// The splashes on the screen: sprites playing the sequence "water".
int splashes(const engine::Group& g) {
  int n = 0;
  for (const auto& child : g.children()) {
    if (child->kind() == engine::Kind::Sprite && static_cast<const engine::Sprite&>(*child).sequence() == "water") ++n;
    if (child->kind() == engine::Kind::Group) n += splashes(static_cast<const engine::Group&>(*child));
  }
  return n;
}
int splashes(et::Harness& h) { return splashes(h.app().stage()); }

double standingYOf(double surface) { return H_ - surface * H_ / 1536 - 10.5 + 1; }

// Steps until the results overlay shows (or `ms` have passed).
void untilResults(et::Harness& h, double ms = 120000) {
  for (double t = 0; t < ms && h.overlay() != "gameover"; t += 1000.0 / 30) h.frames(1);
}

struct NoTouchRun {
  const char* model;
  int pixelWidth, pixelHeight;
  double distance;
};

class Level01WithoutATouch : public ::testing::TestWithParam<NoTouchRun> {};

// Obstacle row 1 stands at mid piece 20 of run 1 (x = 19 w: 504.6 at _H 320, 567.7 at 360):
// the cat's front meets it once the course has brought it to x = 100.
TEST_P(Level01WithoutATouch, TheCatRunsIntoTheFirstObstacles) {
  const NoTouchRun& r = GetParam();
  et::HarnessOptions o = options();
  o.device.model = r.model;
  o.device.pixelWidth = r.pixelWidth, o.device.pixelHeight = r.pixelHeight;
  auto h = atHome(std::move(o));
  startLevel(*h, 1);
  untilResults(*h);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(results(*h).screen, "GameOver");
  EXPECT_EQ(results(*h).distance, r.distance);
  EXPECT_EQ(splashes(*h), 0) << "an obstacle ending makes no splash";
  engine::Sprite& c = static_cast<engine::Sprite&>(cat(*h));
  EXPECT_TRUE(c.isVisible);
  EXPECT_EQ(c.sequence(), "SitSad");
  EXPECT_NEAR(c.x, 100, 7) << "shown where the obstacle stopped it";
  EXPECT_LT(c.y, standingYOf(573)) << "on run 1, not fallen through the course";
}

INSTANTIATE_TEST_SUITE_P(BothHeights, Level01WithoutATouch,
                         ::testing::Values(NoTouchRun{"Desktop", 1136, 640, 492}, NoTouchRun{"iPad", 2048, 1536, 555}));

// --- fixture levels through the scene

constexpr double frameMs = 1000.0 / 30;
double lineOf(double surface) { return H_ - surface * H_ / 1536; }
// The cat's centre while it stands on a surface.
double standingY(double surface) { return lineOf(surface) - 10.5; }

sprites::SpriteOptions starArt(const std::string& sequence) {
  return {60, 60, 4, 240, 60, "Images/stars/star_sprites.png", sequence, {1, 2, 3, 4}, 500, 1, "forward"};
}

sprites::SpriteOptions portalArt(double w, double h) {
  return {w, h, 2, 2 * w, h, "Images/stars/portal.png", "Portal", {2, 1}, 500, 1, "forward"};
}

engine::Sprite* addStar(FixtureLevel& l, engine::Group& g, const std::string& kind, double x, double y) {
  auto& list = kind == "2nd_jump" ? l.star_2nd_jump : kind == "infinite_jump" ? l.star_infinite_jump
                                                                                : l.star_activate_platform;
  list.push_back(levelCreate::createStar(g, starArt(kind), x, y, int(list.size()) + 1));
  return list.back().get();
}

int jumpsHeard(et::Harness& h) {
  int n = 0;
  for (const std::string& f : played(h)) n += f == "sounds/jump.aiff";
  return n;
}

template <class Done>
void until(et::Harness& h, Done done, int frames = 3000) {
  for (int f = 0; f < frames && !done(); ++f) h.frames(1);
}

void press(et::Harness& h) { h.touch(engine::TouchPhase::Began, 200, 200); }
void release(et::Harness& h) { h.touch(engine::TouchPhase::Ended, 200, 200); }

// Run 1 (ten mid pieces and a right cap of type 3) ends at 292.16 in a gap of 300.
const std::vector<FixtureRun> ledgeAndGap = {{3, false, 10, true, 300}, {3, true, 30, true}};

// The cat has left run 1's right cap and falls in the gap.
void offTheLedge(et::Harness& h) {
  until(h, [] { return level().p_right.at(1)->x + level().p_right.at(1)->width() < 80; });
}

TEST(Stars, ASecondJumpStarGrantsOneJumpInTheAir) {
  for (bool star : {false, true}) {
    SCOPED_TRACE(star ? "with the star" : "without");
    auto h = atHome();
    useFixtureLevel("level01", ledgeAndGap, [star](FixtureLevel& l, engine::Group& g) {
      // Over run 1's right cap, met once the cat already stands on the cap.
      if (star) addStar(l, g, "2nd_jump", l.p_right.at(1)->x + 45, standingY(573));
    });
    startLevel(*h, 1);
    offTheLedge(*h);
    press(*h);
    release(*h);
    EXPECT_EQ(jumpsHeard(*h), star ? 1 : 0);
    press(*h);
    EXPECT_EQ(jumpsHeard(*h), star ? 1 : 0) << "one jump only";
    if (star) {
      h->wait(600);
      engine::Sprite* s = level().star_2nd_jump.at(0).get();
      EXPECT_FALSE(s->isVisible) << "hidden once played";
      EXPECT_TRUE(h->app().physics().hasBody(s)) << "its body stays";
    }
  }
}

TEST(Stars, AnInfiniteJumpStarGrantsJumpsAndARainbowUntilTheCatLands) {
  auto h = atHome();
  useFixtureLevel("level01", ledgeAndGap, [](FixtureLevel& l, engine::Group& g) {
    addStar(l, g, "infinite_jump", l.p_right.at(1)->x + 45, standingY(573));
  });
  startLevel(*h, 1);
  offTheLedge(*h);
  ASSERT_NE(h->find("rainbow"), nullptr);
  EXPECT_NEAR(h->find("rainbow")->x, 75, 1e-9);
  for (int k = 1; k <= 3; ++k) {
    press(*h);
    h->frames(12);  // the fall has begun: the release leaves it
    release(*h);
    EXPECT_EQ(jumpsHeard(*h), k);
  }
  // Jumping on, it crosses the gap and lands on run 2: the rainbow goes.
  until(*h, [&] { return level().p_left.at(2)->x < 60 || h->overlay() == "gameover"; });
  EXPECT_EQ(h->overlay(), "");
  until(*h, [&] { return h->find("rainbow") == nullptr; }, 60);
  EXPECT_EQ(h->find("rainbow"), nullptr);
  EXPECT_EQ(h->overlay(), "");
}

TEST(BottomBand, AFallIntoAGapSplashesHidesTheCatAndShowsItWhereItWentIn) {
  auto h = atHome();
  useFixtureLevel("level01", ledgeAndGap);
  startLevel(*h, 1);
  until(*h, [&] { return splashes(*h) > 0; });
  ASSERT_EQ(splashes(*h), 1);
  engine::DisplayObject& c = cat(*h);
  EXPECT_FALSE(c.isVisible);
  const engine::Point wentIn{c.x, c.y};
  EXPECT_GT(wentIn.y, H_ * 0.87 - 15) << "at the band's top";
  untilResults(*h, 2000);
  EXPECT_EQ(results(*h).screen, "GameOver");
  EXPECT_TRUE(c.isVisible);
  EXPECT_NEAR(c.x, wentIn.x, 1e-9);
  EXPECT_NEAR(c.y, wentIn.y, 1e-9);
  EXPECT_EQ(splashes(*h), 0) << "the splash goes when it has played";
}

// A gate 20 x 100 standing on run 1 at 420; a star on the way at 300 opens it.
void gateLevel(bool star) {
  useFixtureLevel("level01", {{3, false, 40, true}}, [star](FixtureLevel& l, engine::Group& g) {
    engine::Sprite* gate = levelCreate::createPortal(g, portalArt(20, 100), 420, lineOf(573) - 50, "Portal", "gate");
    engine::app().physics().addBody(gate, engine::BodyType::Static, {});
    l.portal_platform.push_back(gate);
    if (star) addStar(l, g, "activate_platform", 300, standingY(573));
  });
}

TEST(Portals, AGateStopsTheCatUntilItsStarOpensIt) {
  auto h = atHome();
  gateLevel(false);
  startLevel(*h, 1);
  untilResults(*h, 20000);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(results(*h).screen, "GameOver") << "a front crash into the gate";
  EXPECT_LT(results(*h).distance, 420 - 10 + 7);
  // It fell through the course into the band (splash, hidden) and is shown where it crashed.
  engine::DisplayObject& crashed = cat(*h);
  EXPECT_TRUE(crashed.isVisible);
  EXPECT_NEAR(crashed.y, standingY(573), 1.5);

  h.reset();
  h = atHome();
  gateLevel(true);
  startLevel(*h, 1);
  engine::Sprite* gate = level().portal_platform.at(0).get();
  until(*h, [&] { return gate->x < 60; });
  EXPECT_EQ(h->overlay(), "") << "the run goes on past the open gate";
  EXPECT_FALSE(h->app().physics().hasBody(gate));
  EXPECT_FALSE(gate->isVisible) << "hidden once its animation ended";
  EXPECT_FALSE(level().star_activate_platform.at(0)->isVisible);
  EXPECT_FALSE(h->app().physics().hasBody(level().star_activate_platform.at(0).get())) << "each star acts once";
}

TEST(Portals, ABridgeAppearsOverTheGapWhenItsStarIsTouched) {
  auto h = atHome();
  useFixtureLevel("level01", ledgeAndGap, [](FixtureLevel& l, engine::Group& g) {
    const double gapX = l.sapceRect.at(1)->x;
    // Its centre line on the run's surface line, as wide as the gap.
    engine::Sprite* bridge =
        levelCreate::createPortal(g, portalArt(300, 20), gapX + 150, lineOf(573), "Portal", "bridge");
    bridge->data = PortalData{"display", "bridge"};
    bridge->isVisible = false;
    l.portal_platform.push_back(bridge);
    addStar(l, g, "activate_platform", 200, standingY(573));
  });
  startLevel(*h, 1);
  engine::Sprite* bridge = level().portal_platform.at(0).get();
  EXPECT_FALSE(h->app().physics().hasBody(bridge));
  until(*h, [&] { return bridge->isVisible; });
  h->frames(2);
  EXPECT_TRUE(h->app().physics().hasBody(bridge));
  // The cat runs over it to run 2.
  until(*h, [&] { return level().p_left.at(2)->x < 40 || h->overlay() == "gameover"; });
  EXPECT_EQ(h->overlay(), "");
  EXPECT_NEAR(cat(*h).y, standingY(573), 1.5);
  EXPECT_TRUE(bridge->isVisible) << "the bridge stays";
}

// A pair of pads at 400: the lower one standing in the cat's way on run 1 or under the course.
void padLevel(int padInTheWay) {
  useFixtureLevel("level01", {{3, false, 60, true}}, [padInTheWay](FixtureLevel& l, engine::Group& g) {
    sprites::SpriteOptions art = starArt("teleportation");
    art.frameWidth = 80, art.frameHeight = 20, art.sheetWidth = 80, art.sheetHeight = 60, art.numFrames = 3;
    art.frames = {1, 2, 3}, art.loopCount = 0;
    const double inTheWay = lineOf(573) - 10;
    const double lower = padInTheWay == 1 ? inTheWay : H_ * 0.85, upper = padInTheWay == 2 ? inTheWay : H_ * 0.14;
    l.teleportation_platform.push_back({levelCreate::createTelporatation(g, art, 400, lower, 1, 1, "teleportation"),
                                        levelCreate::createTelporatation(g, art, 400, upper, 1, 2, "teleportation")});
  });
}

TEST(TeleportPads, TheLowerPadPutsTheCatUnderTheUpperOneWithEndlessJumps) {
  auto h = atHome();
  padLevel(1);
  startLevel(*h, 1);
  until(*h, [&] { return h->find("rainbow") != nullptr; });
  ASSERT_NE(h->find("rainbow"), nullptr);
  h->frames(1);
  EXPECT_NEAR(cat(*h).y, H_ * 0.14 + 30, 2);
  EXPECT_EQ(h->overlay(), "");
  press(*h);
  EXPECT_EQ(jumpsHeard(*h), 1) << "jumps granted in the air";
}

TEST(TeleportPads, TheUpperPadPutsTheCatAboveTheLowerOneMovingUp) {
  auto h = atHome();
  padLevel(2);
  startLevel(*h, 1);
  until(*h, [&] { return h->find("rainbow") != nullptr; });
  h->frames(1);
  EXPECT_NEAR(cat(*h).y, H_ * 0.85 - 30, 8);
  EXPECT_LT(h->app().physics().linearVelocity(&cat(*h)).y, 0);
}

TEST(HeadBump, RisingAboveTheScreenUnderAnUpperStructuresFirstPieceEndsTheRun) {
  auto h = atHome();
  useFixtureLevel("level01", {{3, false, 80, true}}, [](FixtureLevel& l, engine::Group& g) {
    addStar(l, g, "infinite_jump", 250, standingY(573));
    l.buildUpperRun(g, 8, 3, 900);
  });
  startLevel(*h, 1);
  until(*h, [&] { return h->find("rainbow") != nullptr; });
  engine::DisplayObject& c = cat(*h);
  // Climb with full jumps until the structure's first piece reaches the cat.
  engine::DisplayObject* first = level().top_p_left.at(0).get();
  while (gamePlay::globals().catShadow && first->x > -100) {
    press(*h);
    h->frames(11);
    release(*h);
  }
  ASSERT_EQ(gamePlay::globals().catShadow, nullptr) << "the run ended";
  EXPECT_TRUE(levelCreate::spansCat(first->x, first->width())) << "the course stopped under the first piece";
  untilResults(*h, 2000);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(results(*h).screen, "GameOver");
  // Far above the screen it cannot reach the band in 1,000 ms: it is shown where it bumped.
  EXPECT_TRUE(c.isVisible);
  EXPECT_LT(c.y, 0);
  EXPECT_NEAR(c.x, 100, 1e-9);
}

TEST(Finish, TheRocketTakesTheCatAndTheOverlaySaysWelldone) {
  auto h = atHome();
  useFixtureLevel("level01", {{3, false, 20, true}});
  startLevel(*h, 1);
  untilResults(*h, 20000);
  ASSERT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(results(*h).screen, "Welldone");
  // The finish stands 40 left of the last right piece (20 w = 531.2 at _H 320), its sensor
  // 56.25 either side: the cat's front (11 right of x = 100) meets it 47 frames in.
  EXPECT_EQ(results(*h).distance, 100 + 47 * 7);
  EXPECT_FALSE(cat(*h).isVisible);
  EXPECT_EQ(h->findAll("rocket").size(), 0u) << "the rocket has flown off";
}

// A run on one long run of tile 3, the cat landed on it.
std::unique_ptr<et::Harness> landedOnALongRun() {
  auto h = atHome();
  useFixtureLevel("level01", {{3, false, 200, true}});
  startLevel(*h, 1);
  h->frames(30);
  return h;
}

TEST(Jump, AShortTapJumpsLowerThanAHeldFingerAndAnAirTouchWithoutAGrantDoesNothing) {
  auto h = landedOnALongRun();
  engine::DisplayObject& c = cat(*h);
  const double ground = c.y;
  auto apex = [&](int holdFrames) {
    double top = c.y;
    press(*h);
    for (int f = 0; f < holdFrames; ++f) h->frames(1), top = std::min(top, c.y);
    release(*h);
    for (int f = 0; f < 40; ++f) h->frames(1), top = std::min(top, c.y);
    return ground - top;
  };
  const double tap = apex(1), held = apex(14);
  EXPECT_LT(tap, 35);
  EXPECT_GT(held, 90) << "550 against 50 units/s^2 of gravity: about 92 points in 30 fps steps";
  EXPECT_EQ(jumpsHeard(*h), 2);
  press(*h);
  h->frames(3);
  release(*h);  // in the air now
  const int heard = jumpsHeard(*h);
  const double vy = h->app().physics().linearVelocity(&c).y;
  press(*h);
  EXPECT_EQ(jumpsHeard(*h), heard);
  release(*h);
  EXPECT_GT(h->app().physics().linearVelocity(&c).y, vy) << "the release of a touch that made no jump cuts nothing";
}

TEST(Jump, ASecondFingersReleaseLeavesTheFirstFingersJumpAlone) {
  auto h = landedOnALongRun();
  engine::DisplayObject& c = cat(*h);
  const double ground = c.y;
  auto finger = [&](engine::TouchPhase phase, int id) {
    h->app().input().queueTouch(phase, 200, 200, id);
    h->frames(1);
  };
  double top = c.y;
  finger(engine::TouchPhase::Began, 1);  // the jump's finger, held
  for (int f = 0; f < 3; ++f) h->frames(1), top = std::min(top, c.y);
  finger(engine::TouchPhase::Began, 2);  // a second finger taps while the cat rises
  finger(engine::TouchPhase::Ended, 2);
  EXPECT_LT(h->app().physics().linearVelocity(&c).y, 0) << "still rising";
  for (int f = 0; f < 14; ++f) h->frames(1), top = std::min(top, c.y);
  EXPECT_GT(ground - top, 90) << "the full jump";
  finger(engine::TouchPhase::Ended, 1);
  // The jump's own finger still cuts the rise.
  h->frames(40);
  finger(engine::TouchPhase::Began, 1);
  h->frames(2);
  finger(engine::TouchPhase::Ended, 1);
  EXPECT_GE(h->app().physics().linearVelocity(&c).y, 0) << "the rise stopped";
  EXPECT_EQ(jumpsHeard(*h), 2);
}

// --- the scene's life

TEST(GameScene, TheFirstRunOfLevel1ShowsItsPageThenNeverAgain) {
  auto h = atHome();
  startLevel(*h, 1, true);
  h->wait(500);
  ASSERT_NE(h->find("tutorialPage"), nullptr);
  EXPECT_EQ(level().totalDistance, 100) << "nothing scrolls";
  EXPECT_EQ(splashGroup, nullptr) << "the cat landed all the same";
  ASSERT_TRUE(h->press("tutorialExit"));
  h->frames(2);
  EXPECT_EQ(h->find("tutorialPage"), nullptr);
  EXPECT_EQ(h->savedTable("FirstTimePlay.json").value()["level01"], false);
  EXPECT_GT(level().totalDistance, 100);
  untilResults(*h);
  ASSERT_TRUE(h->press("Restart"));
  h->wait(settleMs + 200);
  EXPECT_EQ(h->scene(), "gamePlay");
  EXPECT_EQ(h->find("tutorialPage"), nullptr);
  EXPECT_GT(level().totalDistance, 100);
}

TEST(GameScene, TheBestRunLineStandsAtTheBestPercentageAboveOne) {
  for (double best : {1.0, 2.0}) {
    auto h = atHome();
    prop::game_data["distances_perc"][0] = best;
    startLevel(*h, 1);
    engine::DisplayObject* line = h->find("bestRunLine");
    if (best == 1) {
      EXPECT_EQ(line, nullptr);
      continue;
    }
    ASSERT_NE(line, nullptr);
    // Drawn at 2 % of 10,608 and moved 7 a frame since.
    EXPECT_NEAR(line->x + (level().totalDistance - 100), 0.02 * 10608, 1e-6);
    EXPECT_EQ(line->height(), H_);
  }
}

TEST(GameScene, ALevelWithoutAFirstPlayEntryStartsAtOnce) {
  auto h = atHome();
  prop::isPlayingFirstTime.erase("level01");
  h->app().scenes().fields()["selectLevel"] = 1;
  h->app().scenes().gotoScene("gamePlay");
  h->frames(5);
  EXPECT_EQ(h->find("tutorialPage"), nullptr);
  EXPECT_GT(level().totalDistance, 100);
}

TEST(GameScene, TheRunMusicStartsAtTheFirstLandingAndTheSplashGoes) {
  auto h = atHome();
  h->app().scenes().fields()["selectLevel"] = 1;
  h->app().scenes().fields()["selectCat"] = "cat3";
  prop::isPlayingFirstTime["level01"] = false;
  createWidget::startRun(*h->app().scenes().current(), [] { engine::app().scenes().gotoScene("gamePlay"); });
  h->wait(500);
  h->frames(2);
  ASSERT_EQ(h->scene(), "gamePlay");
  // Home's cats may still have made a sound while the splash stood; the music is home's.
  EXPECT_EQ(songsPlayed(*h).back(), "sounds/song1.mp3") << "nothing new before the landing";
  until(*h, [] { return splashGroup == nullptr; }, 30);
  EXPECT_EQ(splashGroup, nullptr);
  const std::string song = songsPlayed(*h).back();
  EXPECT_TRUE(song == "sounds/song3.mp3" || song == "sounds/song4.mp3") << song;
  EXPECT_EQ(sprites::cat.at("cat3")->id, "Cat");
}

TEST(GameScene, LeavingGivesTheCatBackHiddenAndTheNextRunStartsAfresh) {
  auto h = atHome();
  startLevel(*h, 1);
  untilResults(*h);
  const size_t obstacles = level().obstacleTbl.size();
  // The next run starts as the first: the jump flag unset until the cat lands.
  gamePlay::globals().isJump = true;
  ASSERT_TRUE(h->press("Restart"));
  until(*h, [] { return gamePlay::globals().level && gamePlay::globals().level->totalDistance == 100; }, 60);
  EXPECT_FALSE(gamePlay::globals().isJump.has_value());
  EXPECT_EQ(level().obstacleTbl.size(), obstacles) << "built from empty lists";
  untilResults(*h);
  ASSERT_TRUE(h->press("Back"));
  h->wait(settleMs + 500);
  EXPECT_EQ(h->scene(), "levelSelection");
  // Handed back on "Sit" without its body, the cat now sits in the level selection's bar.
  engine::Sprite* c = sprites::cat.at("cat1").get();
  EXPECT_EQ(c->parent(), &static_cast<engine::ScrollView*>(h->find("catBarScroll"))->content());
  EXPECT_EQ(c->xScale, 0.8) << "the bar's scale";
  EXPECT_EQ(c->sequence(), "Sit");
  EXPECT_FALSE(h->app().physics().hasBody(c));
  EXPECT_EQ(gamePlay::globals().level.get(), nullptr);
}

}  // namespace
