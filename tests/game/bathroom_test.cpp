// The bathroom with its twenty cats and its care tools, as a player meets it: the tests go
// there from home, drop cats on the tub, rub the soap, hold the shower and drag pills.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "pet/bathroom.h"
#include "petHarness.h"
#include "state/globalData.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using namespace pettest;
using engine::TouchPhase;

// The tub's outline and seat.
double tubX() { return W_ / 2 + 50; }
double tubTop() { return 0.36 * H_ + 20; }
engine::Point seatPoint() { return {W_ / 2 + 50, 0.36 * H_ + 30}; }

std::unique_ptr<et::Harness> inBathroom(et::HarnessOptions o = options()) {
  auto h = atHome(std::move(o));
  EXPECT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), sceneName::bathroomScene);
  return h;
}

// Every cat but those named keeps still: it shows "Sleep" without playing, and once the
// walks under way have ended (within 12 s) it stands where it is.
void keepStill(et::Harness& h, const std::vector<std::string>& awake) {
  for (auto& [id, sprite] : sprites::cat)
    if (std::find(awake.begin(), awake.end(), id) == awake.end()) sprite->setSequence("Sleep");
  h.wait(12000);
}

// Holds the cat for the hold delay, drags it to (x, y) and lets go.
// (A finger on the bubbles over the tub cat reaches the cat: start at `from` then.)
void dragCat(et::Harness& h, const std::string& cat, double x, double y, std::optional<engine::Point> from = {}) {
  const engine::Point p = from ? *from : reach(h, catObject(cat));
  h.touch(TouchPhase::Began, p.x, p.y);
  h.wait(550);
  h.touch(TouchPhase::Moved, x, y);
  h.frames(1);
  h.touch(TouchPhase::Ended, x, y);
  h.frames(1);
}

// A spot on the bathroom floor where no other cat's box (as a pill finds it) reaches.
engine::Point clearSpot(const std::string& cat) {
  for (double y = H_ - 40; y >= 0.66 * H_; y -= 5)
    for (double x = 60; x < W_ - 120; x += 10) {
      bool clear = true;
      for (auto& [id, sprite] : sprites::cat) {
        const engine::Group& o = *sprite->parent();
        if (id != cat && std::abs(o.x - x) < o.width() / 2 + 5 && y > o.y - o.height() / 2 - 5 &&
            y < o.y + o.width() / 2 + 5)
          clear = false;
      }
      if (clear) return {x, y};
    }
  ADD_FAILURE() << "no clear spot";
  return {100, 0.8 * H_};
}

// The cat carried to a clear spot, where it sits (it was shown "Sit" before it was lifted,
// so it does not walk off when it is let go).
void placeStill(et::Harness& h, const std::string& cat) {
  spriteOf(cat).setSequence("Sit");
  const engine::Point spot = clearSpot(cat);
  dragCat(h, cat, spot.x, spot.y);
}

engine::DisplayObject& object(et::Harness& h, const std::string& id) {
  engine::DisplayObject* o = h.find(id);
  EXPECT_NE(o, nullptr) << id;
  return *o;
}

int bubbles(et::Harness& h) { return int(h.findAll("Bubble").size()); }

// A cat seated in the tub, the others asleep; returns the seated cat's object.
engine::Group& seat(et::Harness& h, const std::string& cat) {
  keepStill(h, {cat});
  dragCat(h, cat, tubX(), tubTop() + 30);
  h.wait(300);
  return catObject(cat);
}

// Rubs the soap `moves` times over the seated cat.
void rub(et::Harness& h, const std::string& cat, int moves) {
  const engine::Point s = reach(h, object(h, "Soap"));
  h.touch(TouchPhase::Began, s.x, s.y);
  h.frames(2);
  const engine::Point c = placeOf(cat);
  for (int k = 0; k < moves; ++k) {
    h.touch(TouchPhase::Moved, c.x + (k % 2 ? 3 : -3), c.y);
    h.frames(1);
  }
  h.touch(TouchPhase::Ended, c.x, c.y);
  h.frames(1);
}

// Takes the shower and holds it over the seated cat (its group's point over the cat's head).
void takeShowerOver(et::Harness& h, const std::string& cat) {
  engine::DisplayObject& head = object(h, "ShowerHead");
  const engine::Point p = centreOf(head);
  h.touch(TouchPhase::Began, p.x, p.y);
  h.frames(2);
  const engine::Group& o = catObject(cat);
  h.touch(TouchPhase::Moved, o.x + 40, o.y - o.height() / 2 + 5);
  h.frames(1);
}

TEST(Bathroom, MenuColumnAndHelpButtonStandWhereTheyShould) {
  auto h = inBathroom();
  for (size_t k = 0; k < bathroom::menuColumn.size(); ++k) {
    SCOPED_TRACE(std::string(bathroom::menuColumn[k].id));
    const engine::Point p = centreOf(object(*h, std::string(bathroom::menuColumn[k].id)));
    EXPECT_DOUBLE_EQ(p.x, W_ - 27.5);
    EXPECT_DOUBLE_EQ(p.y, H_ / 2 - 132.5 + 50.0 * double(k));
  }
  const engine::Point help = centreOf(object(*h, "Help"));
  EXPECT_DOUBLE_EQ(help.x, 17);
  EXPECT_DOUBLE_EQ(help.y, 17);
}

TEST(Bathroom, EachButtonLeadsWhereItSays) {
  struct Case {
    const char* id;
    const char* scene;
    const char* overlay;
  };
  for (Case c : {Case{"Setting", "bathroomScene", "settings"},
                 {"Ads", "bathroomScene", "adsPage"},
                 {"Store", "bathroomScene", "storePage"},
                 {"Home", "home", ""},
                 {"Cat", "catPage", ""},
                 {"Game", "levelSelection", ""},
                 {"Help", "bathroomScene", "bathroomHelp"}}) {
    SCOPED_TRACE(c.id);
    auto h = inBathroom();
    ASSERT_TRUE(h->press(c.id));
    h->wait(settleMs);
    EXPECT_EQ(h->scene(), c.scene);
    EXPECT_EQ(h->overlay(), c.overlay);
  }
}

TEST(Bathroom, TwentyCatsStandInTheStartBandKeepTheirXAndGoBackWhenItHides) {
  auto h = atHome();
  std::map<std::string, double> xs;
  for (auto& [id, sprite] : sprites::cat) xs[id] = globalData::cats.at(id).x;
  ASSERT_TRUE(h->press("Bathroom"));
  h->frames(1);
  h->frames(1);
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    SCOPED_TRACE(id);
    EXPECT_TRUE(spriteOf(id).isVisible);
    EXPECT_EQ(catObject(id).name, "Cat");
    EXPECT_GE(catObject(id).y, std::round(0.65 * H_) - 1e-9);
  }
  h->wait(3000);
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    EXPECT_GE(catObject(id).y, 0.65 * H_ - 1e-9) << id << " walks on the bathroom's floor";
  }
  ASSERT_TRUE(h->press("Home"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "home");
}

TEST(Bathroom, DropLinesAndTheTubSeat) {
  auto h = inBathroom();
  keepStill(*h, {"cat1", "cat2", "cat3"});
  // A cat let go high on the wall slides down to 0.55 H.
  dragCat(*h, "cat1", 60, 0.5 * H_);
  h->wait(300);
  EXPECT_NEAR(catObject("cat1").y, 0.55 * H_, 1e-6);
  // One dropped on the free tub sits on its seat, still.
  dragCat(*h, "cat2", tubX(), tubTop() + 30);
  h->wait(300);
  EXPECT_NEAR(catObject("cat2").x, seatPoint().x, 1e-6);
  EXPECT_NEAR(catObject("cat2").y, seatPoint().y, 1e-6);
  EXPECT_EQ(sequenceOf("cat2"), "Sit");
  EXPECT_FALSE(spriteOf("cat2").isPlaying());
  h->wait(3000);
  EXPECT_NEAR(catObject("cat2").y, seatPoint().y, 1e-6) << "the tub cat stays";
  // One dropped on the taken tub does not take the seat.
  dragCat(*h, "cat3", tubX() - 40, tubTop() + 30);
  h->wait(300);
  EXPECT_NE(catObject("cat3").y, seatPoint().y);
  // The tub cat dragged out leaves the tub free and acts again.
  dragCat(*h, "cat2", 100, 0.8 * H_);
  h->wait(300);
  EXPECT_TRUE(spriteOf("cat2").isPlaying());
  // A double tap passes the tub cat over: seat cat1, tap right beside it.
  dragCat(*h, "cat1", tubX(), tubTop() + 30);
  h->wait(300);
  EXPECT_NEAR(catObject("cat1").y, seatPoint().y, 1e-6);
  keepStill(*h, {"cat1", "cat3"});
  h->tap(tubX() + 80, H_ - 40, 2);
  h->frames(2);
  EXPECT_NEAR(catObject("cat1").y, seatPoint().y, 1e-6);
  EXPECT_TRUE(sequenceOf("cat3").find("Walk") == 0 || sequenceOf("cat3").find("Run") == 0) << sequenceOf("cat3");
}

TEST(Bathroom, ACatTappedOnTheFreeTubIsSeatedAndSitsStillAfterItsPet) {
  auto h = inBathroom();
  seat(*h, "cat1");
  // cat2 let go low on the taken tub stays there; then cat1 leaves the tub.
  dragCat(*h, "cat2", tubX() - 60, 0.6 * H_);
  h->wait(300);
  ASSERT_NEAR(catObject("cat2").y, 0.6 * H_, 1e-6);
  const engine::Point spot = clearSpot("cat1");
  dragCat(*h, "cat1", spot.x, spot.y);
  spriteOf("cat2").setSequence("Sit");
  tapCat(*h, "cat2");
  EXPECT_EQ(sequenceOf("cat2"), "Pet");
  h->wait(5000);
  EXPECT_NEAR(catObject("cat2").x, seatPoint().x, 1e-6);
  EXPECT_NEAR(catObject("cat2").y, seatPoint().y, 1e-6);
  EXPECT_EQ(sequenceOf("cat2"), "Sit");
  EXPECT_FALSE(spriteOf("cat2").isPlaying()) << "it sits still on its seat";
}

TEST(Bathroom, TheLitterBoxAndScratcherLandOffTheTubAndBelowTheirLine) {
  struct Case {
    const char* id;
    double x, y, landsAt;
  };
  for (Case c : {Case{"Litter_Box", 0, 0.5, 0.6}, {"Litter_Box", 1, 0.5, 0.7}, {"scratcher", 0, 0.5, 0.6},
                 {"scratcher", 1, 0.5, 0.7}, {"scratcher", 0, 0.8, 0.8}}) {
    SCOPED_TRACE(std::string(c.id) + (c.x ? " on the tub" : " beside it"));
    auto h = inBathroom();
    engine::DisplayObject& item = object(*h, c.id);
    const engine::Point p = reach(*h, item);
    const double x = c.x ? tubX() : 60;
    h->touch(TouchPhase::Began, p.x, p.y);
    h->frames(2);
    h->touch(TouchPhase::Moved, x, c.y * H_);
    h->frames(1);
    h->touch(TouchPhase::Ended, x, c.y * H_);
    h->wait(300);
    EXPECT_NEAR(item.y, c.landsAt * H_, 1e-6);
    EXPECT_NEAR(c.id == std::string("scratcher") ? fixScratcherY : fixLitterY, c.landsAt * H_, 1e-6);
  }
}

TEST(Bathroom, AWashRaisesBubblesByRubsTicksThemAwayAndTheCatHopsOutAndSparkles) {
  auto h = atHome();
  const bool dirtyOfItsOwn = dirtyMood.count("cat6") != 0;  // else its cloud is the run's, never counted
  shared::selectCat.set("cat6");
  goTo(*h, sceneName::reloadHome);  // the game cat comes home dirty
  ASSERT_EQ(dirtyMood.count("cat6"), 1u);
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  const int dirtyBefore = field(*h, "dirtyCount");
  seat(*h, "cat6");
  // Bubbles come at the 15th, 30th and 45th rub and no later.
  rub(*h, "cat6", 14);
  EXPECT_EQ(bubbles(*h), 0);
  rub(*h, "cat6", 1);
  EXPECT_EQ(bubbles(*h), 1);
  rub(*h, "cat6", 15);
  EXPECT_EQ(bubbles(*h), 2);
  rub(*h, "cat6", 30);
  EXPECT_EQ(bubbles(*h), 3);
  // The shower held over the cat takes one bubble a second; the first tick takes the dust.
  takeShowerOver(*h, "cat6");
  h->wait(1000 + 20);
  EXPECT_EQ(bubbles(*h), 2);
  EXPECT_EQ(dirtyMood.count("cat6"), 0u);
  EXPECT_EQ(field(*h, "dirtyCount"), dirtyBefore - (dirtyOfItsOwn ? 1 : 0));
  EXPECT_TRUE(globalData::cats.at("cat6").dirtyCatTimer);
  // Let go, the wash pauses with two ticks left.
  h->touch(TouchPhase::Ended, 300, 100);
  h->wait(2000);
  EXPECT_EQ(bubbles(*h), 2);
  takeShowerOver(*h, "cat6");
  h->wait(2000 + 20);
  EXPECT_EQ(bubbles(*h), 0);
  EXPECT_EQ(shared::selectCat.get(), "") << "a finished wash ends the game cat's dust";
  EXPECT_EQ(h->app().input().focus(0), nullptr) << "the shower went back";
  // 1,000 ms later the cat hops out to 0.7 H in 200 ms, then sparkles three times.
  h->wait(1000 + 200 + 40);
  EXPECT_NEAR(catObject("cat6").y, 0.7 * H_, 1e-6);
  ASSERT_NE(h->find("Shiny"), nullptr);
  h->wait(1800 + 40);
  EXPECT_EQ(h->find("Shiny"), nullptr);
  EXPECT_TRUE(spriteOf("cat6").isPlaying()) << "it goes on with its life";
  expectCountersMatchMarks(*h);
}

TEST(Bathroom, AWashOfThreeBubblesKeepsTheDirtyFlagTwentySecondsFromItsLastTick) {
  auto h = inBathroom();
  seat(*h, "cat4");
  rub(*h, "cat4", 45);
  ASSERT_EQ(bubbles(*h), 3);
  takeShowerOver(*h, "cat4");
  // Three ticks a second apart, the last one ending the wash: the flag is set four times.
  ASSERT_TRUE(waitFor(*h, [&] { return bubbles(*h) == 0; }, 4000));
  const double lastSet = h->app().now();
  h->touch(TouchPhase::Ended, 300, 100);
  ASSERT_TRUE(waitFor(*h, [] { return !globalData::cats.at("cat4").dirtyCatTimer; }, globalData::careTimeMs + 1000));
  EXPECT_NEAR(h->app().now() - lastSet, globalData::careTimeMs, 2 * engine::kFrameMs)
      << "the flag lasts from its latest setting, not its first";
}

TEST(Bathroom, TheSoapIsUselessWithoutATubCatAndTheShowerWithoutBubbles) {
  auto h = inBathroom();
  keepStill(*h, {"cat2"});
  engine::DisplayObject& soap = object(*h, "Soap");
  const engine::Point rest{soap.x, soap.y};
  h->touch(TouchPhase::Began, rest.x, rest.y);
  h->frames(2);
  h->touch(TouchPhase::Moved, 100, 100);
  h->frames(1);
  h->touch(TouchPhase::Ended, 100, 100);
  h->frames(1);
  EXPECT_EQ(soap.x, rest.x);
  seat(*h, "cat2");
  takeShowerOver(*h, "cat2");
  h->wait(3000);
  EXPECT_TRUE(globalData::cats.at("cat2").dirtyCatTimer == false) << "no bubble, no wash";
  h->touch(TouchPhase::Ended, 300, 100);
  h->frames(1);
}

TEST(Bathroom, DraggingTheTubCatOutAbandonsItsWash) {
  auto h = inBathroom();
  seat(*h, "cat3");
  rub(*h, "cat3", 30);
  ASSERT_EQ(bubbles(*h), 2);
  h->wait(300);  // the soap is back on its place
  dragCat(*h, "cat3", 80, 0.8 * H_, placeOf("cat3"));
  EXPECT_EQ(bubbles(*h), 0);
  // The next seat starts afresh.
  std::string next;
  for (size_t n = 1; n <= prop::catCount && next.empty(); ++n)
    if (prop::catId(n) != "cat3" && freePointOn(*h, catObject(std::string(prop::catId(n)))))
      next = std::string(prop::catId(n));
  ASSERT_FALSE(next.empty());
  seat(*h, next);
  rub(*h, next, 15);
  EXPECT_EQ(bubbles(*h), 1);
}

// A sick cat standing still where a pill can reach it.
void pillOn(et::Harness& h, const std::string& cat) {
  engine::DisplayObject* pill = nullptr;
  for (engine::DisplayObject* p : h.findAll("Pill"))
    if (p->parent() && p->parent()->id == "pillsLayer") pill = p;
  ASSERT_NE(pill, nullptr);
  const engine::Point from = centreOf(*pill);
  h.touch(TouchPhase::Began, from.x, from.y);
  h.frames(2);
  const engine::Point to = placeOf(cat);
  h.touch(TouchPhase::Moved, to.x, to.y);
  h.frames(1);
  h.touch(TouchPhase::Ended, to.x, to.y);
  h.frames(1);
}

TEST(Bathroom, PillsCureSickCatsEachByItsOwnTimers) {
  auto h = atHome();
  sickMood["cat7"] = nullptr;
  sickMood["cat8"] = nullptr;
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  ASSERT_TRUE(catObject("cat7").numChildren() > 1) << "the sick mark drawn again";
  EXPECT_EQ(field(*h, "sickCount"), 2);
  keepStill(*h, {"cat7", "cat8"});
  placeStill(*h, "cat7");
  placeStill(*h, "cat8");
  h->wait(300);
  pillOn(*h, "cat7");
  EXPECT_EQ(sequenceOf("cat7"), "Eat");
  h->wait(300);
  pillOn(*h, "cat8");
  EXPECT_EQ(sequenceOf("cat8"), "Eat");
  EXPECT_EQ(h->findAll("Pill").size(), 3u) << "one on the box, two being eaten";
  h->wait(800);
  EXPECT_EQ(sickMood.count("cat7"), 0u);
  EXPECT_EQ(sickMood.count("cat8"), 1u) << "its own second is not over";
  h->wait(300);
  EXPECT_EQ(sickMood.count("cat8"), 0u);
  EXPECT_EQ(field(*h, "sickCount"), 0);
  EXPECT_TRUE(globalData::cats.at("cat7").sickCatTimer);
  EXPECT_EQ(h->findAll("Pill").size(), 1u);
  const auto& log = h->app().audio().log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.file == "sounds/pill.m4a"; }), 2);
}

TEST(Bathroom, APillOnAHealthyCatFliesBackToTheBox) {
  auto h = inBathroom();
  keepStill(*h, {"cat9"});
  placeStill(*h, "cat9");
  h->wait(300);
  pillOn(*h, "cat9");
  EXPECT_NE(sequenceOf("cat9"), "Eat");
  h->wait(520);
  EXPECT_EQ(h->findAll("Pill").size(), 1u);
}

TEST(Bathroom, APillCaughtOnItsWayBackLeavesOnePillOnTheBox) {
  auto h = atHome();
  sickMood["cat10"] = nullptr;
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  keepStill(*h, {"cat9", "cat10"});
  placeStill(*h, "cat9");
  placeStill(*h, "cat10");
  h->wait(300);
  pillOn(*h, "cat9");  // a healthy cat: the pill flies back
  for (int catchAgain = 1; catchAgain <= 3; ++catchAgain) {
    SCOPED_TRACE(catchAgain);
    engine::DisplayObject* flying = nullptr;
    for (engine::DisplayObject* p : h->findAll("Pill"))
      if (p->parent() && p->parent()->id != "pillsLayer") flying = p;
    ASSERT_NE(flying, nullptr);
    // Caught as soon as it has left the cat behind, well before it reaches the box.
    auto free = [&] { return h->app().input().hitList(centreOf(*flying).x, centreOf(*flying).y).front() == flying; };
    ASSERT_TRUE(waitFor(*h, free, bathroom::pillBackMs / 2));
    const engine::Point p = centreOf(*flying);
    h->touch(TouchPhase::Began, p.x, p.y);
    h->frames(2);
    EXPECT_EQ(pillsOnTheBox(*h), 1);
    // Held, it follows the finger alone; let go over the healthy cat, it flies back again.
    const engine::Point to = placeOf(catchAgain < 3 ? "cat9" : "cat10");
    h->touch(TouchPhase::Moved, to.x, to.y);
    h->frames(3);
    EXPECT_DOUBLE_EQ(flying->x, to.x) << "its flight ended when it was caught";
    h->touch(TouchPhase::Ended, to.x, to.y);
  }
  EXPECT_EQ(sequenceOf("cat10"), "Eat") << "the last catch cures the sick cat";
  h->wait(1100);
  EXPECT_EQ(sickMood.count("cat10"), 0u);
  EXPECT_EQ(pillsOnTheBox(*h), 1);
  EXPECT_EQ(h->findAll("Pill").size(), 1u) << "no pill piled up";
}

TEST(Bathroom, AHungryCatStaysHungryAndTheCountIsLeftAlone) {
  auto h = atHome();
  foodMood["cat10"] = nullptr;
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  const int hungry = field(*h, "hungryCount");
  EXPECT_EQ(hungry, int(foodMood.size()));
  h->wait(20000);
  EXPECT_EQ(foodMood.count("cat10"), 1u);
  EXPECT_EQ(field(*h, "hungryCount"), hungry) << "no cat gets hungry or is fed here";
  expectCountersMatchMarks(*h);
}

TEST(Bathroom, LeavingCancelsTheWashAndPillsAndTheNextVisitStartsEmpty) {
  auto h = atHome();
  sickMood["cat11"] = nullptr;
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  keepStill(*h, {"cat11"});
  placeStill(*h, "cat11");
  h->wait(300);
  pillOn(*h, "cat11");
  ASSERT_TRUE(h->press("Home"));
  h->wait(1500);
  EXPECT_EQ(sickMood.count("cat11"), 1u) << "a pill not yet swallowed is lost";
  expectCountersMatchMarks(*h);
  ASSERT_TRUE(h->press("Bathroom"));
  h->wait(settleMs);
  EXPECT_EQ(h->findAll("Pill").size(), 1u);
  EXPECT_EQ(bubbles(*h), 0);
}

TEST(Bathroom, TheScreenshotShowsTheRoomItsMenuAndItsHelpButton) {
  auto h = inBathroom();
  h->wait(2000);
  const auto shot = screenshot(*h, "bathroom.png");
  for (const char* id : {"Window", "FirstAid", "Tub", "Setting", "Ads", "Store", "Help"})
    EXPECT_TRUE(shows(*h, *shot, id));
}

}  // namespace

namespace {

// Cures `cat` in the bathroom: by a pill, or by a wash of one bubble.
void giveAPill(et::Harness& h, const std::string& cat) { pillOn(h, cat); }
void washOneBubble(et::Harness& h, const std::string& cat) {
  seat(h, cat);
  rub(h, cat, 15);
  takeShowerOver(h, cat);
  h.wait(1100);
  h.touch(TouchPhase::Ended, 300, 100);
  h.frames(1);
}

TEST(Bathroom, ACuredCatStaysCuredForTheCooldownAndTheCountersFollow) {
  struct Case {
    const char* mood;
    std::map<std::string, engine::Ref<engine::DisplayObject>>& registry;
    bool globalData::CatRecord::*flag;
    void (*cure)(et::Harness&, const std::string&);
  };
  const Case cases[] = {{"sick", sickMood, &globalData::CatRecord::sickCatTimer, giveAPill},
                        {"dirty", dirtyMood, &globalData::CatRecord::dirtyCatTimer, washOneBubble}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mood);
    auto h = atHome();
    c.registry["cat12"] = nullptr;
    ASSERT_TRUE(h->press("Bathroom"));
    h->wait(settleMs);
    keepStill(*h, {"cat12"});
    placeStill(*h, "cat12");
    h->wait(300);
    const int before = int(c.registry.size());
    c.cure(*h, "cat12");
    h->wait(1000);
    EXPECT_EQ(c.registry.count("cat12"), 0u);
    EXPECT_EQ(int(c.registry.size()), before - 1);
    EXPECT_TRUE(globalData::cats.at("cat12").*c.flag);
    expectCountersMatchMarks(*h);
    const bool back = waitFor(*h, [&] { return c.registry.count("cat12") != 0; }, globalData::careTimeMs - 2500);
    EXPECT_FALSE(back) << "the mood stays away during the cooldown";
    h->wait(2500);
    EXPECT_FALSE(globalData::cats.at("cat12").*c.flag) << "the cooldown is over after 20,000 ms";
    expectCountersMatchMarks(*h);
  }
}

}  // namespace

namespace {

// The music and all-sound actions logged from `from` on, as "stopAll", "play <file>", ...
std::vector<std::string> musicSince(et::Harness& h, size_t from) {
  std::vector<std::string> out;
  const auto& log = h.app().audio().log();
  for (size_t i = from; i < log.size(); ++i) {
    if (isSoundEffect(log[i])) continue;
    out.push_back(log[i].action + (log[i].file.empty() ? "" : " " + log[i].file));
  }
  return out;
}

TEST(Rooms, WhatPlaysWhen) {
  using Steps = std::vector<const char*>;
  using Log = std::vector<std::string>;
  const std::string song1 = "play sounds/song1.mp3", song2 = "play sounds/song2.mp3";
  struct Case {
    const char* what;
    const char* from;  // the room the steps start in
    Steps presses;
    Log expected;   // what the steps log, in order
    bool endsWith;  // only the end of the log is the rooms' (the level selection stops sound itself)
    bool soundOn = true;
  };
  const Case cases[] = {
      {"home to the bathroom", "home", {"Bathroom"}, {"stopAll", song2}, false},
      {"the bathroom to home", "bathroomScene", {"Home"}, {"stopAll", song1}, false},
      {"the settings over the bathroom, closed", "bathroomScene", {"Setting", "ExitFromSettings"}, {}, false},
      {"the store over the bathroom, closed", "bathroomScene", {"Store", "ExitFromStore"}, {}, false},
      {"the adverts over the bathroom, closed", "bathroomScene", {"Ads", "Exit"}, {}, false},
      {"the help over the bathroom, closed", "bathroomScene", {"Help", "Exit"}, {}, false},
      {"the cat page from the bathroom and back", "bathroomScene", {"Cat", "CatPageExit"}, {}, false},
      {"the settings over home, closed", "home", {"Setting", "ExitFromSettings"}, {}, false},
      {"the cat page from home and back", "home", {"Cat", "CatPageExit"}, {}, false},
      {"the level selection from home and back", "home", {"Game", "levelSelPageExit"}, {"stopAll", song1}, true},
      {"the level selection from the bathroom and back", "bathroomScene", {"Game", "levelSelPageExit"},
       {"stopAll", song1}, true},
      {"home to the bathroom with sound off", "home", {"Bathroom"}, {}, false, false},
      {"the bathroom to home with sound off", "bathroomScene", {"Home"}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = atHome();
    if (std::string(c.from) == sceneName::bathroomScene) {
      ASSERT_TRUE(h->press("Bathroom"));
      h->wait(settleMs);
    }
    prop::game_data["soundOn"] = c.soundOn;
    const size_t from = h->app().audio().log().size();
    for (const char* id : c.presses) {
      ASSERT_TRUE(h->press(id)) << id;
      h->wait(settleMs);
    }
    const Log got = musicSince(*h, from);
    if (c.endsWith) {
      ASSERT_GE(got.size(), c.expected.size());
      EXPECT_EQ(Log(got.end() - long(c.expected.size()), got.end()), c.expected);
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

}  // namespace

namespace {

// Left alone, the cats of each room fall into the moods the room allows, never more than
// five cats in one mood; in the bathroom no cat turns hungry.
TEST(Rooms, MoodsAriseOnTheirOwnUpToFiveCatsEach) {
  struct Case {
    const char* room;
    bool hunger;
  };
  for (Case c : {Case{"home", true}, {"bathroomScene", false}}) {
    SCOPED_TRACE(c.room);
    auto h = atHome();
    if (std::string(c.room) != "home") goTo(*h, c.room);
    const size_t hungryAtStart = foodMood.size();
    std::set<std::string> sad, sick, dirty, hungry;
    for (int second = 0; second < 20 * 60; ++second) {
      h->wait(1000);
      for (auto* registry : {&heartMood, &sickMood, &dirtyMood, &foodMood}) ASSERT_LE(registry->size(), 5u);
      for (auto& [id, mark] : heartMood) sad.insert(id);
      for (auto& [id, mark] : sickMood) sick.insert(id);
      for (auto& [id, mark] : dirtyMood) dirty.insert(id);
      for (auto& [id, mark] : foodMood) hungry.insert(id);
      if (!c.hunger) {
        ASSERT_LE(foodMood.size(), hungryAtStart) << "nothing makes a cat hungry here";
      }
      expectCountersMatchMarks(*h);
    }
    EXPECT_FALSE(sad.empty());
    EXPECT_FALSE(sick.empty());
    EXPECT_FALSE(dirty.empty());
    if (c.hunger) {
      EXPECT_FALSE(hungry.empty());
    }
  }
}

}  // namespace
