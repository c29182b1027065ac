// home with its twenty cats, as a player meets it: the harness boots the game, and the
// tests tap, hold, drag and double-tap on what they see. Cats live by the seeded random
// source, so each scenario waits for what a player would wait for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Ref.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "gameHarness.h"
#include "petHarness.h"
#include "kit/sprites.h"
#include "pet/catsItemsModule.h"
#include "pet/home.h"
#include "pet/toys_and_hat.h"
#include "state/globalData.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using namespace pettest;
using engine::TouchPhase;

// --- the toolkit and the wearables table

TEST(CatsItemsModule, WeightedDrawsByTheTable) {
  // The draws sit on the edges of the rows: 15 is the last Walk and 16 the first Run, 107 the last
  // Sick and 108 the first Sad.
  struct Case {
    int r;
    const char* action;
  };
  for (Case c : {Case{1, "Walk"}, {15, "Walk"}, {16, "Run"}, {45, "Sleep"}, {90, "Litter"}, {105, "Hungry"},
                 {106, "Sick"}, {107, "Sick"}, {108, "Sad"}, {112, "Sad"}, {113, "Dirty"}, {117, "Dirty"}})
    EXPECT_EQ(catsItemsModule::actionForDraw(c.r), c.action) << c.r;
  int total = 0;
  for (const auto& row : catsItemsModule::actionTable) {
    // Both ends belong to a row, so 113 to 117 is a weight of 5. Changing a weight therefore means
    // moving the range, every range after it and the draw total together.
    EXPECT_EQ(row.to - row.from + 1, row.weight) << row.action;
    total += row.weight;
  }
  EXPECT_EQ(total, catsItemsModule::actionDrawTotal);
}

TEST(CatsItemsModule, NearestFirstKeepsEqualValuesInOrder) {
  // The result holds positions counted from 1, ordered by rising value: in {5, 3, 3} the second
  // and third entries tie at 3 and keep their order, then the first follows.
  EXPECT_EQ(catsItemsModule::getMinimumValue({5, 3, 3}), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(catsItemsModule::getMinimumValue({}), std::vector<int>{});
  EXPECT_EQ(catsItemsModule::getMinimumValue({1, 2, 0}), (std::vector<int>{3, 1, 2}));
}

TEST(CatsItemsModule, RandomPointsCoverTheFloorBandOfEachRoom) {
  auto h = launched();  // 480 x 320
  struct Case {
    const char* room;
    int yMin;
  };
  for (Case c : {Case{"", 134}, Case{"bathroom", 208}}) {
    SCOPED_TRACE(c.room);
    int xLo = 1000, xHi = 0, yLo = 1000, yHi = 0;
    // The checks below want the exact ends, not just values inside them. There are 371 whole x
    // values from 30 to 400, so 4,000 even draws all but surely hit both ends. The bathroom's
    // floor begins lower, at 208 instead of 134.
    for (int i = 0; i < 4000; ++i) {
      const catsItemsModule::Point p = catsItemsModule::randPointSelction(c.room);
      xLo = std::min(xLo, int(p.x)), xHi = std::max(xHi, int(p.x));
      yLo = std::min(yLo, int(p.y)), yHi = std::max(yHi, int(p.y));
    }
    EXPECT_EQ(xLo, 30);
    EXPECT_EQ(xHi, int(W_ - 80));
    EXPECT_EQ(yLo, c.yMin);
    EXPECT_EQ(yHi, 290);
  }
}

TEST(CatsItemsModule, TheLaserTurnsWithTheMoveAndStaysOnTheFloor) {
  auto h = launched();
  engine::Group& g = h->app().stage();
  engine::Sprite* laser = sprites::createItemsSprite(g, 49.6, 40, 3, 148.8, 40, "laser_tool", "laser_tool", {1, 2, 3});
  struct Case {
    double dx, dy;
    int frame;  // after the move, starting from frame 1
  };
  const Case cases[] = {{-5, 0, 2}, {5, 9, 3}, {0, 5, 1}, {10, 10, 1}, {1, 0, 1}, {-20, -20, 1}};
  for (const Case& c : cases) {
    // The turn is judged from the laser's present place to the new one, so both frame and place
    // are put back before each case. A move of 5 to the right with 9 down still turns it, while 10
    // by 10 or a single point sideways does not.
    laser->setFrame(1);
    laser->setPosition(200, 200);
    catsItemsModule::movelaserTool(*laser, 200 + c.dx, 200 + c.dy);
    EXPECT_EQ(laser->frame(), c.frame) << c.dx << ", " << c.dy;
  }
  laser->setFrame(1);
  laser->setPosition(200, 200);
  // Frame 3 is set up first because a start from frame 1 could not tell a kept frame from one
  // reset to 1. The jump that follows ends outside the floor on both axes and is held at x 400 and
  // y 134.4 on a 480 x 320 screen.
  catsItemsModule::movelaserTool(*laser, 200 + 3, 200);  // right: frame 3
  catsItemsModule::movelaserTool(*laser, 1000, -50);
  EXPECT_EQ(laser->frame(), 3) << "a diagonal move keeps the frame";
  EXPECT_DOUBLE_EQ(laser->x, W_ - 80);
  EXPECT_DOUBLE_EQ(laser->y, 0.42 * H_);
  engine::Rectangle* box = engine::newRect(g, 100, 200, 40, 30);
  // Items other than the laser have a drag band of their own: x from 20 to 80 short of the right
  // edge, y from 0.45 of the height to 15 above the bottom, which is 144 to 305 at a height of
  // 320.
  catsItemsModule::moveAreaOfCatItems(*box, -100, 0);
  EXPECT_DOUBLE_EQ(box->x, 20);
  EXPECT_DOUBLE_EQ(box->y, 0.45 * H_);
  catsItemsModule::moveAreaOfCatItems(*box, 2000, 2000);
  EXPECT_DOUBLE_EQ(box->x, W_ - 80);
  EXPECT_DOUBLE_EQ(box->y, H_ - 15);
}

TEST(ToysAndHat, OffsetsAndFrames) {
  ASSERT_TRUE(toys_and_hat::offset("Sit", "bowtie"));
  const toys_and_hat::Offset bowtie = *toys_and_hat::offset("Sit", "bowtie");
  // Offsets are stored unscaled and with y pointing up, so whoever places a wearable multiplies by
  // wearScale and turns the sign of y.
  EXPECT_NEAR(bowtie.x * toys_and_hat::wearScale, -3.69, 0.005);
  EXPECT_NEAR(-bowtie.y * toys_and_hat::wearScale, 20.31, 0.005);
  EXPECT_EQ(toys_and_hat::offset("Run", "bunnyear")->x, 0);
  EXPECT_EQ(toys_and_hat::offset("RunRight", "christmashat")->x, 20);
  EXPECT_EQ(toys_and_hat::offset("Pet", "bowtie")->x, -20);
  // A sequence or item outside the table gives an empty optional, so callers have to test the
  // result before reading it.
  for (const char* none : {"WalkInfinite", "Sleep", "Clean", "RunRightInfinite"})
    EXPECT_FALSE(toys_and_hat::offset(none, "tophat")) << none;
  EXPECT_FALSE(toys_and_hat::offset("Sit", "wool_ball"));
  struct Case {
    const char* sequence;
    int frames, frame;
  };
  // RunRight takes the last frame and Run the one before it; other sequences take frame 1. With
  // three frames that is 3, 2 and 1, with two frames 2, 1 and 1.
  for (Case c : {Case{"RunRight", 3, 3}, {"Run", 3, 2}, {"Sit", 3, 1}, {"RunRight", 2, 2}, {"Run", 2, 1},
                 {"RunRightInfinite", 3, 1}, {"RunRight", 1, 1}})
    EXPECT_EQ(toys_and_hat::frameFor(c.sequence, c.frames), c.frame) << c.sequence << " " << c.frames;
}

// --- the room

TEST(Home, MenuColumnStandsAtTheRightEdge) {
  auto h = atHome();
  for (size_t k = 0; k < home::menuColumn.size(); ++k) {
    const std::string id(home::menuColumn[k].id);
    SCOPED_TRACE(id);
    engine::DisplayObject* b = h->find(id);
    ASSERT_NE(b, nullptr);
    const engine::Point c = centreOf(*b);
    // Buttons are centred 27.5 from the right edge and spaced 50 apart. At a height of 320 the
    // first stands at 160 - 132.5 = 27.5, the same distance from the top.
    EXPECT_DOUBLE_EQ(c.x, W_ - 27.5);
    EXPECT_DOUBLE_EQ(c.y, H_ / 2 - 132.5 + 50.0 * double(k));
  }
}

TEST(Home, TwentyCatsLiveThereAndGoBackWhenItHides) {
  auto h = atHome();
  std::vector<engine::DisplayObject*> cats;  // the cat objects (the menu's "Cat" is a button)
  for (engine::DisplayObject* o : h->findAll("Cat"))
    if (o->kind() == engine::Kind::Group && o->name == "Cat") cats.push_back(o);
  ASSERT_EQ(cats.size(), prop::catCount);
  h->wait(5000);
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    EXPECT_TRUE(spriteOf(id).isVisible) << id;
    EXPECT_TRUE(spriteOf(id).isPlaying()) << id << " on " << sequenceOf(id);
  }
  // A screen that borrows no cats.
  h->app().scenes().registerScene("elsewhere", [] { return std::make_unique<StandIn>(); });
  goTo(*h, "elsewhere");
  for (auto& [id, sprite] : sprites::cat) {
    EXPECT_EQ(sprite->parent(), catGlobalGroup) << id;
    EXPECT_FALSE(sprite->isVisible) << id;
    EXPECT_FALSE(sprite->isPlaying()) << id;
    EXPECT_DOUBLE_EQ(sprite->xScale, 1) << id;
  }
}

TEST(Home, TheBowlFillsByThreeTapsAndHungryCatsEmptyIt) {
  // The mood maps are global and outlive a harness, so marks left by an earlier test are dropped
  // before launching.
  foodMood.clear();
  auto h = launched();
  h->wait(deferredMs + 100);
  // A key in the map makes the cat hungry; the null value is a mark not yet drawn. Home draws and
  // counts the entries it finds when it is built, so they have to be in place before that.
  foodMood["cat2"] = nullptr, foodMood["cat9"] = nullptr;  // two cats come home hungry
  h->wait(bootMs - deferredMs);
  expectCountersMatchMarks(*h);
  // At least two, not exactly two: the other cats live by random draws and may have turned hungry
  // by now.
  EXPECT_GE(field(*h, "hungryCount"), 2) << "the food marks that stand are counted";
  auto& bowl = static_cast<engine::Group&>(*h->findAll("Food Bowl").front());
  // Children 1 and 2 of the bowl are its two portions, so their visibility tells how much food it
  // shows.
  auto shows = [&](int child) { return bowl.child(child)->isVisible; };
  EXPECT_FALSE(shows(1));
  EXPECT_FALSE(shows(2));
  for (int taps = 1; taps <= 3; ++taps) {
    const engine::Point p = reach(*h, bowl);
    h->tap(p.x, p.y);
    if (taps == 1) {
      EXPECT_TRUE(shows(1) && !shows(2)) << "one portion";
    }
    if (taps >= 2) {
      EXPECT_TRUE(shows(1) && shows(2)) << "two portions, and a third tap adds none";
    }
  }
  // Whoever is hungry eats: two meals, one portion each, and the bowl is empty again.
  std::vector<std::string> eaters;
  auto eating = [&] {
    for (auto& [id, sprite] : sprites::cat)
      if (sprite->sequence() == "Eat") return true;
    return false;
  };
  // Eaters are gathered by id as they are seen, so a cat polled many times during its meal counts
  // once. The wait also needs nobody to be eating, because a portion stays visible until its meal
  // is over.
  ASSERT_TRUE(waitFor(
      *h,
      [&] {
        for (auto& [id, sprite] : sprites::cat)
          if (sprite->sequence() == "Eat" && std::find(eaters.begin(), eaters.end(), id) == eaters.end())
            eaters.push_back(id);
        return eaters.size() == 2 && !eating();
      },
      120000));
  h->frames(2);
  EXPECT_FALSE(shows(1));
  EXPECT_FALSE(shows(2));
  for (const std::string& cat : eaters) {
    EXPECT_EQ(foodMood.count(cat), 0u) << cat << " is fed";
    EXPECT_TRUE(globalData::cats.at(cat).fedCatTimer) << cat;
  }
  expectCountersMatchMarks(*h);
  h->wait(30000);
  EXPECT_EQ(eaters.size(), 2u) << "no third meal from an empty bowl";
  expectCountersMatchMarks(*h);
  h->tap(reach(*h, bowl).x, reach(*h, bowl).y);
  EXPECT_TRUE(shows(1)) << "the empty bowl fills again";
  // The 30,000 ms waited above outlast the 20,000 ms care time that began with the meal.
  EXPECT_FALSE(globalData::cats.at(eaters.front()).fedCatTimer) << "the cooldown ended after 20,000 ms";
}

// Home built with `hungry` wearing food marks.
std::unique_ptr<et::Harness> homeWithHungry(const std::vector<std::string>& hungry) {
  // The marks go in partway through the boot, before home is built and reads them. The remaining
  // wait completes the boot time, so the caller gets a home that is already showing.
  auto h = launched();
  h->wait(deferredMs + 100);
  for (const std::string& cat : hungry) foodMood[cat] = nullptr;
  h->wait(bootMs - deferredMs);
  return h;
}

engine::Group& bowlOf(et::Harness& h) { return static_cast<engine::Group&>(*h.findAll("Food Bowl").front()); }

// A portion is spent once a cat has begun on it, even if the meal is cut short. Each case fills
// one portion, waits for a cat to eat, interrupts it in another way and then expects an empty bowl
// that can still be used.
TEST(Home, AnInterruptedMealLeavesTheBowlAsItsFoodIs) {
  struct Case {
    const char* by;
    std::function<void(et::Harness&, const std::string&)> interrupt;
  };
  const Case cases[] = {
      {"a tap on the eater", [](et::Harness& h, const std::string& cat) { tapCat(h, cat); }},
      {"a double tap calling it",
       [](et::Harness& h, const std::string& cat) {
         const std::optional<engine::Point> p = openFloorAt(h, cat, 120);
         // An ASSERT in a lambda returns from the lambda only, so the checks after the
         // interruption still run when no open floor was found.
         ASSERT_TRUE(p);
         h.tap(p->x, p->y, 2);
         h.frames(1);
       }},
      {"the laser",
       [](et::Harness& h, const std::string&) {
         const engine::Point p = reach(h, *h.find("laser_tool"));
         h.touch(TouchPhase::Began, p.x, p.y);
         h.frames(2);
         // The laser is moved in small steps, with a frame after each, so that it leaves a trail
         // for the cats to chase and the eater leaves its meal.
         for (int k = 1; k <= 20; ++k) h.touch(TouchPhase::Moved, p.x + 5 * k, p.y + 2 * k), h.frames(1);
         h.touch(TouchPhase::Ended, p.x + 100, p.y + 40);
         h.frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    auto h = homeWithHungry({"cat3"});
    engine::Group& bowl = bowlOf(*h);
    const engine::Point b = reach(*h, bowl);
    h->tap(b.x, b.y);  // one portion
    std::string eater;
    // The eater is recorded instead of assumed to be cat3, since another cat may have turned
    // hungry and got to the bowl first.
    auto someoneEats = [&] {
      for (auto& [id, sprite] : sprites::cat)
        if (sprite->sequence() == "Eat") eater = id;
      return !eater.empty();
    };
    ASSERT_TRUE(waitFor(*h, someoneEats, 60000));
    EXPECT_TRUE(bowl.child(1)->isVisible) << "the portion being eaten shows";
    lullAllBut(eater);
    c.interrupt(*h, eater);
    h->frames(2);
    ASSERT_NE(sequenceOf(eater), "Eat");
    EXPECT_FALSE(bowl.child(1)->isVisible) << "the bowl is empty";
    EXPECT_FALSE(bowl.child(2)->isVisible);
    // An empty bowl can be dragged and filled again.
    const engine::Point from = reach(*h, bowl);
    const double bowlX = bowl.x;
    // The finger rests for 600 ms before it moves, because a short touch fills the bowl and only a
    // held one drags it.
    h->touch(TouchPhase::Began, from.x, from.y);
    h->wait(600);
    h->touch(TouchPhase::Moved, from.x + 30, from.y + 10);
    h->touch(TouchPhase::Ended, from.x + 30, from.y + 10);
    h->frames(1);
    EXPECT_NE(bowl.x, bowlX) << "it moved";
    expectCountersMatchMarks(*h);
  }
}

TEST(Home, AHungryCatReachesABowlStandingAboveTheFloor) {
  auto h = homeWithHungry({"cat5"});
  lullAllBut("cat5");
  engine::Group& bowl = bowlOf(*h);
  // Up to the top of the drag band: the bowl spot, 40 points higher, is off the floor.
  const engine::Point from = reach(*h, bowl);
  h->touch(TouchPhase::Began, from.x, from.y);
  h->wait(600);
  // On a screen 320 high the bowl ends at y 144, the top of its drag band. The eating spot 40
  // above it is y 104, beyond the floor's top at 134.4, so the cat can only get there if the spot
  // is brought back onto the floor.
  h->touch(TouchPhase::Moved, W_ / 2, 0.45 * H_);
  h->touch(TouchPhase::Ended, W_ / 2, 0.45 * H_);
  h->frames(1);
  // Checks that the drag really made the hard case; with a lower bowl the rest would pass without
  // testing it.
  ASSERT_LT(bowl.y - 40, 0.42 * H_);
  const engine::Point tap = reach(*h, bowl);
  h->tap(tap.x, tap.y);
  EXPECT_TRUE(waitFor(*h, [] { return sequenceOf("cat5") == "Eat"; }, 30000)) << "it eats from the nearest place";
  EXPECT_TRUE(waitFor(*h, [] { return foodMood.count("cat5") == 0; }, 5000));
  expectCountersMatchMarks(*h);
}

TEST(Home, FoodMarksStandingAtEntryAreCountedAndNeverGoNegative) {
  auto h = homeWithHungry({"cat1", "cat2", "cat3"});
  expectCountersMatchMarks(*h);
  EXPECT_GE(field(*h, "hungryCount"), 3);
  // Several round trips are made because an error of one per entry adds up: marks counted twice
  // would push the counter above the registry, and marks taken off twice would drive it below
  // zero.
  for (int visit = 0; visit < 3; ++visit) {
    goTo(*h, sceneName::bathroomScene);
    expectCountersMatchMarks(*h);
    goTo(*h, sceneName::home);
    expectCountersMatchMarks(*h);
    EXPECT_GE(field(*h, "hungryCount"), 0);
  }
}

TEST(Home, FourPetsCheerASadCatUpForTwentySeconds) {
  heartMood.clear(), sickMood.clear();
  auto h = launched();
  h->wait(deferredMs + 100);
  // petCount is set along with the marks so that home builds the heart partway through. The
  // heart's frame is petCount + 1: one earlier pet shows frame 2, the second pet frame 3 and the
  // third frame 4.
  heartMood["cat4"] = nullptr, sickMood["cat4"] = nullptr;  // sad and sick
  globalData::cats.at("cat4").petCount = 1;
  h->wait(bootMs - deferredMs);
  expectCountersMatchMarks(*h);
  auto* heart = static_cast<engine::Sprite*>(heartMood.at("cat4").get());
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->frame(), 2) << "the heart shows the pets given before";
  // The fourth pet removes the heart, so its frame is read only after the second and third. The
  // loop also ends early if the mark has already gone, which keeps the pointer from being used
  // after that.
  for (int pets = 2; pets <= 4 && heartMood.count("cat4"); ++pets) {
    tapCat(*h, "cat4");
    if (pets < 4) {
      EXPECT_EQ(heart->frame(), pets + 1);
      EXPECT_EQ(sequenceOf("cat4"), "SitSad");
    }
    h->wait(100);
  }
  EXPECT_EQ(heartMood.count("cat4"), 0u);
  EXPECT_EQ(sickMood.count("cat4"), 0u) << "the fourth pet cures sickness too";
  EXPECT_EQ(sequenceOf("cat4"), "Pet");
  expectCountersMatchMarks(*h);
  EXPECT_TRUE(globalData::cats.at("cat4").sadCatTimer);
  // Here a wait that times out is the pass: for 19,500 ms no new heart may appear, although the
  // cat keeps drawing actions. The 600 ms after it carry the clock past the 20,000 at which the
  // flag falls.
  EXPECT_TRUE(waitFor(*h, [&] { return heartMood.count("cat4") != 0; }, globalData::careTimeMs - 500) == false)
      << "no sadness within the cooldown";
  h->wait(600);
  EXPECT_FALSE(globalData::cats.at("cat4").sadCatTimer);
}

TEST(Home, APetOfAHappyCatPlaysTheSoundFiveTimes) {
  auto h = atHome();
  const std::string cat = stillCat(*h);
  const auto& log = h->app().audio().log();
  // The search runs from the newest entry, because the log also holds sounds from before the pet
  // that stillCat has just given.
  auto it = std::find_if(log.rbegin(), log.rend(), [](const engine::AudioLogEntry& e) { return e.action == "play"; });
  ASSERT_NE(it, log.rend());
  EXPECT_EQ(it->file, "sounds/petting.wav");
  EXPECT_EQ(it->loops, 4) << "once and four more times";
  EXPECT_EQ(globalData::cats.at(cat).petCount, 0) << "only a sad cat counts pets";
}

TEST(Home, TheGameCatComesHomeWithOneDustCloudLeftOutOfTheCount) {
  struct Case {
    const char* what;
    bool dirtyBefore;  // the cat was dirty (and counted) before its run
  };
  for (Case c : {Case{"a clean cat", false}, Case{"a dirty cat", true}}) {
    SCOPED_TRACE(c.what);
    auto h = launched();
    h->wait(deferredMs + 100);
    dirtyMood.clear();
    if (c.dirtyBefore) dirtyMood["cat5"] = nullptr;
    h->wait(bootMs - deferredMs);
    // Other cats may turn dirty meanwhile; cat5 counts only with a cloud of its own.
    auto expected = [&] { return int(dirtyMood.size() - dirtyMood.count("cat5")) + (c.dirtyBefore ? 1 : 0); };
    EXPECT_EQ(field(*h, "dirtyCount"), expected());
    // selectCat names the cat that played, and it is this cat that gets a cloud on coming home.
    // The second visit shows that clouds neither pile up on the cat nor raise the count.
    h->app().scenes().fields()["selectCat"] = "cat5";
    for (int visit = 0; visit < 2; ++visit) {
      goTo(*h, "catPage");
      goTo(*h, "home");
      int clouds = 0;
      for (const auto& child : catObject("cat5").children()) clouds += child->id == "Dirty";
      EXPECT_EQ(clouds, 1) << "a fresh cloud replaces the one drawn from the registry";
      EXPECT_EQ(dirtyMood.count("cat5"), 1u);
      EXPECT_EQ(field(*h, "dirtyCount"), expected()) << "the game cat's cloud changes no count";
    }
    goTo(*h, sceneName::bathroomScene);
    EXPECT_EQ(field(*h, "dirtyCount"), expected()) << "nor in the bathroom";
  }
}

TEST(Home, ADoubleTapCallsACatWalkingUpToOneHundredAndFiftyPointsAndRunningBeyond) {
  struct Case {
    double distance;
    const char* gait;
    double pace;
  };
  // The pace is in milliseconds per point, so 149 points walked take 2,980 ms and 151 points run
  // take 2,265. The two distances lie on either side of the limit of 150.
  for (Case c : {Case{149, "Walk", 20}, Case{151, "Run", 15}}) {
    SCOPED_TRACE(c.gait);
    auto h = atHome();
    const std::string cat = stillCat(*h);
    const std::optional<engine::Point> open = openFloorAt(*h, cat, c.distance);
    ASSERT_TRUE(open);
    const engine::Point to = *open;
    const double start = h->app().now();
    h->tap(to.x, to.y, 2);
    const std::string gait = sequenceOf(cat);
    // The same gait has a second sequence for going right, and either will do because the open
    // spot may lie on either side of the cat.
    EXPECT_TRUE(gait == c.gait || gait == std::string(c.gait) + "Right") << gait;
    std::optional<double> arrived;
    waitFor(*h, [&] {
      // Only the first arrival is kept, and the wait ends there, before the cat can draw a new
      // action and walk off.
      if (placeOf(cat) == to) arrived = h->app().now() - start;
      return arrived.has_value();
    }, 5000);
    ASSERT_TRUE(arrived);
    // The taps take a few frames after `start`; the move runs distance x pace from the second.
    EXPECT_NEAR(*arrived, c.distance * c.pace + 150, 120);
  }
}

TEST(Home, RepeatedDoubleTapsNeverReachPastTheLastCat) {
  auto h = atHome();
  const std::string cat = stillCat(*h);
  const std::optional<engine::Point> open = openFloorAt(*h, cat, 140);
  ASSERT_TRUE(open);
  const engine::Point p = *open;
  // The taps come 100 ms apart, while a walk of 140 points takes 2,800 ms, so the cat is still on
  // its way each time. The same cat has to answer every call; the prefix test accepts both Walk
  // and WalkRight.
  for (int repeat = 1; repeat <= 3; ++repeat) {
    h->tap(p.x, p.y, 2);
    EXPECT_TRUE(sequenceOf(cat).rfind("Walk", 0) == 0) << "called again at repeat " << repeat;
    h->wait(100);
  }
}

TEST(Home, AWearableDroppedOnACatSitsByTheTableFollowsTheRunAndGoesBackAfterFifteenSeconds) {
  auto h = atHome();
  const std::string cat = stillCat(*h);
  engine::DisplayObject* hat = h->find("witchhat");
  ASSERT_NE(hat, nullptr);
  const engine::Point lift = reach(*h, *hat);
  h->touch(TouchPhase::Began, lift.x, lift.y);
  h->frames(2);
  // The cat's place is read just before the drop, as the item is worn only when it is let go on a
  // cat.
  const engine::Point onCat = placeOf(cat);
  h->touch(TouchPhase::Moved, onCat.x, onCat.y);
  h->touch(TouchPhase::Ended, onCat.x, onCat.y);
  h->frames(1);
  const double wornAt = h->app().now();
  engine::DisplayObject* worn = nullptr;
  for (const auto& child : catObject(cat).children())
    if (child->id == "witchhat") worn = child.get();
  ASSERT_NE(worn, nullptr) << "the cat wears the hat";
  const double k = toys_and_hat::wearScale, height = 50;
  // Mirrors the placing rule: the table's offset is scaled, y is negated, and half the hat's
  // height is taken off so that its lower edge, not its centre, sits at the offset. It has to hold
  // again each time the cat changes sequence.
  auto expectPlacedFor = [&](const std::string& seq) {
    const toys_and_hat::Offset off = *toys_and_hat::offset(seq, "witchhat");
    EXPECT_DOUBLE_EQ(worn->x, off.x * k) << seq;
    EXPECT_DOUBLE_EQ(worn->y, -off.y * k - height / 2) << seq;
  };
  expectPlacedFor("Pet");
  EXPECT_EQ(h->findAll("witchhat").size(), 2u) << "a fresh copy stands on the shelf";

  // Called from further than 150 points, the cat runs: the hat shows its running frame.
  const std::optional<engine::Point> far = openFloorAt(*h, cat, 200);
  ASSERT_TRUE(far);
  h->tap(far->x, far->y, 2);
  h->frames(1);
  const std::string run = sequenceOf(cat);
  ASSERT_TRUE(run == "Run" || run == "RunRight") << run;
  expectPlacedFor(run);
  EXPECT_EQ(static_cast<engine::Sprite*>(worn)->frame(), run == "Run" ? 2 : 3);

  // The reference turns empty when the object is destroyed, so it can be tested after the hat has
  // gone, when the plain pointer could not be used.
  const engine::Ref<engine::DisplayObject> wornRef(worn);
  // The time spent on the call and its checks is subtracted, so this ends 100 ms before the 15,000
  // counted from the drop. The next wait covers those 100 ms, the flight back and 200 ms to spare.
  h->wait(home::wornMs - (h->app().now() - wornAt) - 100);
  EXPECT_TRUE(wornRef) << "still worn just before 15,000 ms";
  h->wait(home::flyBackMs + 300);
  EXPECT_FALSE(wornRef) << "flown back and gone";
  EXPECT_EQ(h->findAll("witchhat").size(), 1u);
}

// The wearable `id` worn by the cat, or nothing.
engine::DisplayObject* wornBy(const std::string& cat, const std::string& id) {
  // Only the cat's own children are searched, so a copy on the shelf or in flight with the same id
  // is not taken for a worn one.
  for (const auto& child : catObject(cat).children())
    if (child->id == id) return child.get();
  return nullptr;
}

// A wearable taken from the shelf and let go at `to`.
void carryFromShelf(et::Harness& h, const std::string& id, engine::Point to) {
  engine::DisplayObject* item = nullptr;
  // Several objects can share the id, since a fresh copy is put out while another is worn or
  // flying. The one whose parent is the itemsLayer is the copy on the shelf.
  for (engine::DisplayObject* o : h.findAll(id))
    if (o->parent() && o->parent()->id == "itemsLayer") item = o;
  ASSERT_NE(item, nullptr) << id << " on the shelf";
  const engine::Point lift = reach(h, *item);
  h.touch(TouchPhase::Began, lift.x, lift.y);
  h.frames(2);
  h.touch(TouchPhase::Moved, to.x, to.y);
  h.touch(TouchPhase::Ended, to.x, to.y);
  h.frames(1);
}

TEST(Home, AWearableCaughtOnItsFlightBackAndDroppedOnACatIsWornForItsFifteenSeconds) {
  auto h = atHome();
  const std::string cat = stillCat(*h);
  // Let go on the wall, where no cat stands: the bread flies back to the shelf.
  carryFromShelf(*h, "bread", {0.3 * W_, 0.15 * H_});
  ASSERT_EQ(wornBy(cat, "bread"), nullptr);
  engine::DisplayObject* flying = nullptr;
  // In flight the bread hangs directly under the scene's view instead of the shelf's layer, which
  // tells it from the fresh copy.
  for (engine::DisplayObject* o : h->findAll("bread"))
    if (o->parent() == &h->app().scenes().current()->view()) flying = o;
  ASSERT_NE(flying, nullptr) << "the bread on its way back";
  // Caught again a frame later and flicked onto the cat (the finger's last move and its lift
  // come in one frame) before its flight would have ended.
  const engine::Point caught = centreOf(*flying);
  // The touch goes to whatever is frontmost, so the bread has to be the first hit at this point or
  // the grab would land on something else.
  ASSERT_EQ(h->app().input().hitList(caught.x, caught.y).front(), flying);
  h->touch(TouchPhase::Began, caught.x, caught.y);
  h->frames(1);
  const engine::Point onCat = placeOf(cat);
  h->app().input().queueTouch(TouchPhase::Moved, onCat.x, onCat.y);
  h->app().input().queueTouch(TouchPhase::Ended, onCat.x, onCat.y);
  h->frames(1);
  const double wornAt = h->app().now();
  const engine::Ref<engine::DisplayObject> bread(wornBy(cat, "bread"));
  ASSERT_TRUE(bread) << "the cat wears the bread";
  // This outlasts the flight that was interrupted. Had that flight not been cancelled by the
  // catch, its end would now take the bread off the cat.
  h->wait(home::flyBackMs + 200);
  EXPECT_TRUE(bread && bread->parent() == &catObject(cat)) << "it stays on the cat: catching it ended its flight";
  // The cat goes on living in it: called, it walks, and its bread follows.
  lullAllBut(cat);
  const std::optional<engine::Point> far = openFloorAt(*h, cat, 120);
  ASSERT_TRUE(far);
  h->tap(far->x, far->y, 2);
  h->frames(2);
  EXPECT_TRUE(sequenceOf(cat).rfind("Walk", 0) == 0) << sequenceOf(cat);
  h->frames(1);
  EXPECT_TRUE(bread && bread->parent() == &catObject(cat));
  h->wait(home::wornMs - (h->app().now() - wornAt) + home::flyBackMs + 100);
  EXPECT_FALSE(bread) << "back on the shelf after fifteen seconds";
  EXPECT_EQ(h->findAll("bread").size(), 1u);
  // Its slot is free again: the next bread is worn.
  lullAllBut(cat);
  tapCat(*h, cat);  // it stops to be petted (or counts a pet, if it turned sad meanwhile)
  ASSERT_TRUE(sequenceOf(cat) == "Pet" || sequenceOf(cat) == "SitSad") << sequenceOf(cat);
  carryFromShelf(*h, "bread", placeOf(cat));
  EXPECT_NE(wornBy(cat, "bread"), nullptr);
}

TEST(Home, TheLaserLeavesATrailEveryCatChasesAndTheReleaseEndsIt) {
  auto h = atHome();
  engine::DisplayObject* laser = h->find("laser_tool");
  ASSERT_NE(laser, nullptr);
  const engine::Point start = reach(*h, *laser);
  h->touch(TouchPhase::Began, start.x, start.y);
  // The trail is kept 25 points inside the floor at top and bottom, whatever height the laser was
  // lifted from.
  const double y = std::clamp(start.y, 0.42 * H_ + 25, H_ - 25);
  // The 45 moves put trail points at x 66 to 330, and dots at points 10, 20, 30 and 40 make four.
  for (int move = 1; move <= 45; ++move) h->touch(TouchPhase::Moved, 60 + move * 6, y);
  EXPECT_EQ(h->findAll("laserDot").size(), 4u) << "a dot every tenth point of the trail";
  // Chase sequences carry Infinite in their names, such as WalkInfinite or RunRightInfinite, so
  // one test covers both gaits and both directions.
  auto chasing = [](const std::string& seq) { return seq.find("Infinite") != std::string::npos; };
  for (size_t n = 1; n <= prop::catCount; ++n)
    EXPECT_TRUE(chasing(sequenceOf(std::string(prop::catId(n))))) << prop::catId(n);
  // Long enough for cats from anywhere in the room to reach the trail. They must go on chasing at
  // its end, since the finger is still down.
  h->wait(40000);
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    EXPECT_TRUE(chasing(sequenceOf(id))) << id << " still chases while the laser is held";
    // A cat comes to rest on the trail: at its end, or where the trail ended when its leg did.
    EXPECT_NEAR(placeOf(id).y, std::clamp(y, 0.42 * H_, H_ - catObject(id).height() / 2), 1e-9) << id;
    EXPECT_GE(placeOf(id).x, 66 - 1e-9) << id;
    EXPECT_LE(placeOf(id).x, 60 + 45 * 6 + 1e-9) << id;
  }
  h->touch(TouchPhase::Ended, 60 + 45 * 6, y);
  h->frames(1);
  EXPECT_TRUE(h->findAll("laserDot").empty());
  for (size_t n = 1; n <= prop::catCount; ++n)
    EXPECT_FALSE(chasing(sequenceOf(std::string(prop::catId(n))))) << prop::catId(n) << " went back to its life";
}

TEST(Home, TheWoolBallShowsAgainWhenItsPlayIsCutShort) {
  auto h = atHome();
  const std::string cat = stillCat(*h);
  engine::DisplayObject* ball = h->find("Wool_ball");
  ASSERT_NE(ball, nullptr);
  const engine::Point grab = reach(*h, *ball);
  h->touch(TouchPhase::Began, grab.x, grab.y);
  h->frames(2);
  const engine::Point onCat = placeOf(cat);
  h->touch(TouchPhase::Moved, onCat.x, onCat.y);
  h->touch(TouchPhase::Ended, onCat.x, onCat.y);
  h->frames(1);
  ASSERT_EQ(sequenceOf(cat), "PlayWoolBall");
  // The room's ball is hidden while the cat's own sequence shows one. Only the end of the play
  // brings it back, so a play cut short has to restore it as well.
  EXPECT_FALSE(ball->isVisible);
  tapCat(*h, cat);  // the play is cut short by a pet
  EXPECT_EQ(sequenceOf(cat), "Pet");
  h->frames(1);
  EXPECT_TRUE(ball->isVisible);
  EXPECT_DOUBLE_EQ(fixWoolBallX, ball->x) << "its release wrote its spot";
}

TEST(Home, AfterASwingTheBallHangsWhereItHung) {
  auto h = atHome();
  engine::DisplayObject* ball = h->findAll("shaft_ball").front();
  const engine::Point rest{ball->x, ball->y};
  bool swung = false;
  double lastPlay = -1;
  // No cat is made to play, so this waits up to ten minutes of game time for one to choose it. It
  // ends when more than 3,100 ms have passed since the last playing frame, which leaves the swing
  // time to come to rest. A lastPlay of -1 means that no play has been seen yet.
  const bool done = waitFor(*h, [&] {
    const bool playing = std::any_of(sprites::cat.begin(), sprites::cat.end(),
                                     [](const auto& c) { return c.second->sequence() == "PlayBallString"; });
    if (playing) lastPlay = h->app().now();
    swung = swung || ball->rotation != 0;
    return lastPlay >= 0 && !playing && h->app().now() - lastPlay > 3100;
  }, 10 * 60 * 1000);
  ASSERT_TRUE(done) << "no cat played with the ball on a string";
  EXPECT_TRUE(swung) << "the ball swung while a cat played";
  // Exact equality is meant: any small remainder left by a swing would add up over many plays.
  EXPECT_EQ(ball->rotation, 0);
  EXPECT_EQ(ball->x, rest.x);
  EXPECT_EQ(ball->y, rest.y);
}

// Every way back into a room hands the cats back paused; one asleep must wake into its life
// whatever it draws first ("Hungry" for a sleeping cat does nothing by itself).
TEST(Rooms, CatsHandedBackAsleepActAtEveryEntry) {
  struct Case {
    const char* what;
    const char* from;
    std::vector<const char*> presses;  // the last one hands the cats back
    const char* room;
  };
  const Case cases[] = {
      {"the bathroom to home", sceneName::bathroomScene, {"Home"}, sceneName::home},
      {"the settings over home, closed", sceneName::home, {"Setting", "ExitFromSettings"}, sceneName::home},
      {"the store over home, closed", sceneName::home, {"Store", "ExitFromStore"}, sceneName::home},
      {"the cat page from home and back", sceneName::home, {"Cat", "CatPageExit"}, sceneName::home},
      {"the level selection from home and back", sceneName::home, {"Game", "levelSelPageExit"}, sceneName::home},
      {"a run back to home", sceneName::gamePlay, {}, sceneName::home},
      {"home to the bathroom", sceneName::home, {"Bathroom"}, sceneName::bathroomScene},
      {"the settings over the bathroom, closed", sceneName::bathroomScene, {"Setting", "ExitFromSettings"},
       sceneName::bathroomScene},
      {"the cat page from the bathroom and back", sceneName::bathroomScene, {"Cat", "CatPageExit"},
       sceneName::bathroomScene},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = atHome();
    if (std::string(c.from) != sceneName::home) goTo(*h, c.from);
    // What a cat draws on waking is random, so three entries give each route several chances to
    // meet a draw that does nothing for a sleeping cat.
    for (int visit = 1; visit <= 3; ++visit) {
      SCOPED_TRACE(visit);
      // Presses every button but the last. Writing k + 1 < size also copes with an empty list,
      // where size() - 1 would wrap round to a huge unsigned number.
      for (size_t k = 0; k + 1 < c.presses.size(); ++k) {
        ASSERT_TRUE(h->press(c.presses[k])) << c.presses[k];
        h->wait(settleMs);
      }
      // The cats are put to sleep just before the step that hands them back; done earlier, they
      // could wake by themselves and the entry would prove nothing.
      for (auto& [id, sprite] : sprites::cat) catsItemsModule::playSequence(sprite.get(), "Sleep");
      if (c.presses.empty()) {
        goTo(*h, c.room);
      } else {
        ASSERT_TRUE(h->press(c.presses.back()));
        h->wait(settleMs);
      }
      ASSERT_EQ(h->scene(), c.room);
      for (auto& [id, sprite] : sprites::cat) EXPECT_TRUE(sprite->isPlaying()) << id << " on " << sprite->sequence();
      // Routes that end in another room go back to their start for the next visit. Pages closed
      // over the same room are there already.
      if (std::string(c.room) != c.from) goTo(*h, c.from);
    }
  }
}

TEST(Home, CatsHandedBackAfterARunActAtOnce) {
  auto h = atHome();
  goTo(*h, "gamePlay");
  // What a run leaves: paused sprites on sequences that name no action, a chase walk too.
  spriteOf("cat1").setSequence("WalkInfinite");
  spriteOf("cat2").setSequence("Eat");
  spriteOf("cat3").setSequence("SitSad");
  goTo(*h, "home");
  // Three seconds let every cat leave the sequence it was handed back on; one still paused after
  // that was never woken by home's entry.
  h->wait(3000);
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    EXPECT_TRUE(spriteOf(id).isPlaying()) << id << " on " << sequenceOf(id);
  }
}

// --- a monkey at home


}  // namespace
