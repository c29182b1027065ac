/*
 * Runs the home room as a scene and also as the Room that the shared cat rules in life_ call back
 * for hunger, arrivals and finished sequences. create lays out the art and the empty layers; show
 * reads where the player came from and then fills the layers with furniture, items and cats. After
 * that runTime reconciles the state each frame, while onObjectTouch turns touches into drags, bowl
 * fills, dressing, wool ball play and the laser chase. Furniture places are copied to globals so
 * that they survive the scene, which is rebuilt on each visit.
 */
#include "pet/home.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "kit/splash.h"
#include "kit/sprites.h"
#include "pet/catLife.h"
#include "pet/catsItemsModule.h"
#include "pet/toys_and_hat.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace home {
namespace {

using catLife::Cat;
using catsItemsModule::Point;

// Dark brown, to read on the cream plate.
constexpr engine::Color creditInk{0.36, 0.22, 0.1, 1};

// A missing total reads as 0.
std::string creditText() { return std::to_string(prop::purchase.value("totalCredit", 0)); }

using catLife::playSound;
using catLife::soundOn;

// The search result is dereferenced unchecked, so the id must have a row in itemTable.
const ItemRow& itemRow(std::string_view id) {
  return *std::find_if(itemTable.begin(), itemTable.end(), [&](const ItemRow& r) { return r.id == id; });
}

bool isHat(std::string_view id) { return std::find(hats.begin(), hats.end(), id) != hats.end(); }
// All hats share one slot, so a cat wears one hat at a time but can add a bowtie, a monocle, bunny
// ears and bread.
std::string slotOf(std::string_view id) { return isHat(id) ? "hat" : std::string(id); }

// Sequences during which worn items are not followed and no item is put on.
bool busyForDressing(std::string_view s) {
  return s == "Jiggle" || s == "Clean" || s == "Sleep" || s == "PlayWoolBall" || s == "PlayBallString" ||
         s == "Wake_Up";
}

void playMusic() {
  if (!soundOn()) return;
  engine::Audio& audio = engine::app().audio();
  audio.stop(0);
  audio.play(music, -1);
}

// Other mode strings do nothing.
void pauseOrResume(const std::string& mode) {
  if (mode == "pause") engine::app().audio().pause();
  else if (mode == "resume") engine::app().audio().resume();
}

// A wearable off the shelf and not worn, with the flight back it is on (0 while it is held).
struct Lifted {
  // The reference turns empty when the object goes; forgetLifted uses that to drop stale entries.
  engine::Ref<engine::DisplayObject> item;
  int flight = 0;
};

// life_ is given this object both as the scene and as the Room, so the rule set can call the
// overrides below.
class HomeScene : public engine::Scene, public catLife::Room {
 public:
  HomeScene() : engine::Scene(engine::SceneLife::perVisit), life_(*this, catLife::homePolicy, *this) {}

  void create(const engine::SceneParams&) override {
    musicHook_ = startHomeBackgroundAudio.bind(playMusic);
    creditHook_ = changeAfterOverlay.bind([this] { refreshCredits(); });
    audioHook_ = resumeAudio.bind(pauseOrResume);
    engine::Group& v = view();
    engine::newImage(v, background, W_ / 2, H_ / 2, W_, H_)->id = "BG";
    catsItemsModule::createMenuColumn(v, menuColumn);
    const double windowW = 0.408 * H_, windowH = 0.3 * H_;
    engine::newImage(v, "Images/homepage/window.png", 20 + windowW / 2, windowH / 2, windowW, windowH)->id = "Window";
    const engine::DeviceProfile& device = app().device();
    const double screenLeft =
        engine::Letterbox::fit(device.pixelWidth, device.pixelHeight, app().content()).toContent({0, 0}).x;
    engine::newImage(v, "Images/homepage/shelf.png", 0.6 * W_ - screenLeft, 0.26 * H_, 228.8, 130)->id = "Shelf";
    engine::Image* plate =
        engine::newImage(v, creditPlate, plateWidth / 2, plateHeight / 2, plateWidth, plateHeight);
    plate->id = "creditPlate";
    credits_ = engine::newText(v, creditText(), plateWidth / 2 + 20, plateHeight / 2, newFont, 18);
    credits_->id = "totalCredit";
    credits_->color = creditInk;
    // The layers are created from back to front, the bed lowest and the ball highest. A new
    // layer's place in this list decides what it covers.
    bedLayer_ = layer("bedLayer");
    litterLayer_ = layer("litterLayer");
    bowlLayer_ = layer("bowlLayer");
    dotsLayer_ = layer("dotsLayer");
    itemsLayer_ = layer("itemsLayer");
    catsLayer_ = layer("catsLayer");
    ballLayer_ = layer("ballLayer");
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase == engine::ScenePhase::Will) {
      app().physics().start();
      // Read before the music and the cats, because startMusicOnEntry and createCats both branch
      // on it.
      previous_ = app().scenes().previousName();
      catLife::syncMoodCounters();
      startMusicOnEntry();
      return;
    }
    createCats();
    // Child 0 is the background, the first thing create inserts. Anything inserted before it would
    // receive the floor taps instead.
    onTap(*view().child(0), [this](const engine::TapEvent& e) { return life_.onObjectTap(e); });
    onFrame([this] { runTime(); });
    removeSplash();  // the splash drawn at start-up ends here
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will) return;
    cancelOwned();
    life_.giveBack();
    // The sprites are shared and outlive this scene, so one that is still playing is paused here.
    for (auto& [id, sprite] : sprites::cat)
      if (sprite && sprite->isPlaying()) sprite->pause();
  }

  // --- catLife::Room: what home adds to the rule set (the bowl, the wool ball)
  bool hungry(Cat& cat) override {
    if (cat.sequence() == "Sleep") return true;  // nothing at all happens
    // A cat gets no new food mark while it has one, while five marks are already out, or while its
    // fed flag is set.
    if (life_.isHungry(cat) || foodMood.size() >= 5 || cat.care.fedCatTimer) return false;
    playSound("sounds/hungry.m4a");
    life_.giveFoodMark(cat);
    // With an empty bowl the mark stays on, and fillBowl later calls the cat by it.
    if (bowlPortions_ == 0) return false;
    hungryCat(cat);
    return true;
  }

  bool arrive(Cat& cat) override {
    if (!life_.isHungry(cat) || bowlPortions_ == 0) return false;
    // The spot as a move can reach it: a bowl near the floor's edge is eaten from the
    // nearest place a cat may stand.
    const Point spot = life_.clampToFloor(cat, bowlSpot());
    // A hungry cat that stopped anywhere else, for example after a random walk, is sent to the
    // bowl instead of eating from a distance.
    if (cat.object->x == spot.x && cat.object->y == spot.y) checkAnyOtherCatHaveEatAction(cat);
    else hungryCat(cat);
    return true;
  }

  bool sequenceEndedBeforeSad(Cat& cat, std::string_view seq) override {
    if (seq != "Eat") return false;
    // The eater must leave the set before the refresh, since food() counts it and the bowl would
    // otherwise still show its portion.
    eaters_.erase(cat.index);
    refreshBowl();
    if (life_.isHungry(cat)) {
      life_.removeFoodMark(cat);
      playSound("sounds/eating.wav");
    }
    life_.playCatAction(cat, "Walk");
    return true;
  }

  bool sequenceEndedAfterSad(Cat& cat, std::string_view seq) override {
    if (seq == "PlayWoolBall") {
      // The ball reappears here, but the false result leaves the cat's next action to the rule
      // set.
      if (woolBall_) woolBall_->isVisible = true;
      return false;
    }
    // A cat that was asleep when the bowl was filled was not called then, so it sets off on waking
    // if a portion is left.
    if (seq == "Wake_Up" && life_.isHungry(cat) && bowlPortions_ > 0) {
      hungryCat(cat);
      return true;
    }
    return false;
  }

 private:
  engine::Group* layer(const char* id) {
    engine::Group* g = engine::newGroup(view());
    g->id = id;
    return g;
  }

  void refreshCredits() { credits_->setText(creditText()); }

  // The music goes on when home is only rebuilt through its relay (after the settings or
  // store overlay or the cat page), but the level selection stopped all sound.
  void startMusicOnEntry() {
    const bool rebuilt = previous_ == sceneName::reloadHome;
    // A return from an overlay leaves the music alone because the stored name is not the level
    // selection. After the level selection, or from any scene other than the relay, it starts
    // again.
    if (rebuilt && shared::tempSceneName.get() != sceneName::levelSelection) return;
    // Storing home's name keeps the next rebuild from restarting the music.
    shared::tempSceneName.set(sceneName::home);
    startHomeBackgroundAudio();
  }

  // ---------------------------------------------------------------- the build

  void createCats() {
    catsItemsModule::createBowl(*bowlLayer_);
    // The bowl is the whole layer group, so a drag moves the bowl and both food images together.
    bowl_ = bowlLayer_;
    watchTouches(*bowl_);
    catsItemsModule::createBed(*bedLayer_);
    catsItemsModule::createLitter(*litterLayer_);
    watchTouches(*litterLayer_);
    // The furniture pointers are set before the cats are started below; createItems adds the
    // scratcher.
    life_.furniture.litter = litterLayer_;
    createItems();
    const std::string chosen = shared::selectCat.get();
    // Coming from one of these three scenes gives each cat a random place on the floor. Otherwise
    // it stays where lend put it.
    const bool scatter = previous_ == sceneName::reloadHome || previous_ == sceneName::levelSelection ||
                         previous_ == sceneName::gamePlay;
    engine::Random& random = app().random();
    for (size_t n = 1; n <= prop::catCount; ++n) {
      const std::string id(prop::catId(n));
      Cat& cat = life_.lend(*catsLayer_, id, int(n));
      if (id == chosen) life_.giveGameCatDustCloud(cat);
      if (scatter)
        cat.object->setPosition(random.range(30, int(std::trunc(W_ - 80))),
                                random.range(int(std::lround(0.42 * H_)), int(std::trunc(H_ - 30))));
      life_.start(cat, previous_ == sceneName::gamePlay);
      life_.crowding(cat);
    }
    ballLayer_->toFront();
  }

  void createItems() {
    for (std::string_view item : prop::itemTbl) {
      // An item without an entry counts as owned; a stored false is what leaves it out.
      if (!prop::purchase.value(std::string(item), true)) continue;
      if (item == "laser_tool") {
        const ItemRow& r = itemRow(item);
        // The three frames are the directions movelaserTool picks: 1 for up or down, 2 for left, 3
        // for right.
        auto* laser = sprites::createItemsSprite(*itemsLayer_, r.width, r.height, r.frames, r.width * r.frames,
                                                 r.height, "laser_tool", "laser_tool", {1, 2, 3});
        laser->id = "laser_tool";
        laser->name = "Laser";
        laser->setPosition(fixLaserX, fixLaserY);
        laser_ = laser;
        watchTouches(*laser);
      } else if (item == "scratcher") {
        scratcher_ = engine::newImage(*itemsLayer_, "Images/toys sprites/scratcher.png", fixScratcherX, fixScratcherY, 78.9, 30);
        scratcher_->id = "scratcher";
        life_.furniture.scratcher = scratcher_;
        watchTouches(*scratcher_);
      } else if (item == "wool_ball") {
        woolBall_ = engine::newImage(*itemsLayer_, "Images/toys sprites/wool_ball.png", fixWoolBallX, fixWoolBallY, 30, 34.5);
        woolBall_->id = "Wool_ball";
        watchTouches(*woolBall_);
      } else if (item == "shaft_ball") {
        life_.makeBallOnAString(*itemsLayer_, *ballLayer_);
      } else {
        makeShelfItem(item, itemsLayer_);
      }
    }
  }

  Point shelfSpot(const ItemRow& r) const {
    // The top left corner of the shelf about its nominal centre, half of 228.8 x 130 away: W_ =
    // 480 and H_ = 320 give (173.6, 18.2).
    const double L = 0.6 * W_ - 114.4, T = 0.26 * H_ - 65;
    // dx is always counted from the shelf's left edge, while dy is either points below its top or,
    // with yOfScreen, a fraction of the screen height.
    return {L + r.dx, r.yOfScreen ? r.dy * H_ : T + r.dy};
  }

  engine::DisplayObject* makeShelfItem(std::string_view id, engine::Group* group) {
    const ItemRow& r = itemRow(id);
    std::vector<int> frames;
    for (int f = 1; f <= r.frames; ++f) frames.push_back(f);
    const Point spot = shelfSpot(r);
    engine::DisplayObject* item =
        catsItemsModule::createItems(*group, r.width, r.height, r.frames, r.width * r.frames, r.height,
                                     std::string(id), std::string(id), frames, spot.x, spot.y,
                                     isHat(id) ? "hat" : std::string(id));
    // The map names the copy now on the shelf. Replacing the entry is what makes onObjectTouch
    // stop treating an older, lifted copy as a shelf item.
    roomItems_[std::string(id)] = item;
    watchTouches(*item);
    return item;
  }

  void watchTouches(engine::DisplayObject& object) {
    engine::DisplayObject* o = &object;
    object.addTouchListener([this, o](const engine::TouchEvent& e) { return onObjectTouch(*o, e); });
  }

  // ---------------------------------------------------------------- per frame

  void runTime() {
    // This comes before the loop because it may change a cat's sequence, and worn items should
    // follow the new one in the same frame.
    faceTheLaser();
    for (Cat& cat : life_.cats()) {
      const std::string seq(cat.sequence());
      // prevSeq is not updated during a busy sequence. Going from "Sit" through "Sleep" to "Sit"
      // therefore causes no new placement, while ending in "Walk" does.
      if (cat.wearItem && seq != cat.prevSeq && !busyForDressing(seq)) {
        cat.prevSeq = seq;
        changeCatItemPos(cat, seq);
      }
    }
    life_.syncRecords();
    // A meal the cat left (a tap, a call, the laser) is over: the bowl shows what is left.
    for (auto it = eaters_.begin(); it != eaters_.end();) {
      Cat* c = life_.cat(*it);
      if (c && c->sequence() == "Eat") ++it;
      else it = eaters_.erase(it), refreshBowl();
    }
    // The wool ball comes back once no cat plays with it, also when a play was cut short.
    if (woolBall_ && !woolBall_->isVisible &&
        std::none_of(life_.cats().begin(), life_.cats().end(),
                     [](const Cat& c) { return c.sequence() == "PlayWoolBall"; }))
      woolBall_->isVisible = true;
    life_.setCharacteristics(*catsLayer_);
    // Touches put items at the top of the view, so the cats, and then the ball layer above them,
    // are raised again each frame.
    catsLayer_->toFront();
    ballLayer_->toFront();
    // The globals are refreshed each frame as well as at the end of a drag, so a rebuilt room
    // finds the furniture at its last place.
    if (litterLayer_) fixLitterX = litterLayer_->x, fixLitterY = litterLayer_->y;
    if (scratcher_) fixScratcherX = scratcher_->x, fixScratcherY = scratcher_->y;
  }

  // ---------------------------------------------------------------- the bowl

  Point bowlSpot() const { return {bowl_->x, bowl_->y - 40}; }
  // Food in the bowl: the portions left and those being eaten.
  int food() const { return bowlPortions_ + int(eaters_.size()); }

  // The bowl's images and whether it may be dragged follow its food.
  void refreshBowl() {
    // The two images stack: one portion shows the half-full image, two show both. One portion left
    // and one being eaten still count as two.
    bowl_->child(1)->isVisible = food() >= 1;
    bowl_->child(2)->isVisible = food() >= 2;
    bowlFilled_ = food() >= 1;
    bowlMovable_ = food() == 0;
  }

  void fillBowl() {
    // The first tap on an empty bowl adds a portion and calls every hungry cat that is awake. A
    // second tap tops it up without calling anyone, and with food() at 2 a tap changes nothing.
    if (!bowlFilled_) {
      bowlPortions_ = 1;
      refreshBowl();
      for (Cat& cat : life_.cats())
        if (cat.sequence() != "Sleep" && life_.isHungry(cat)) hungryCat(cat);
    } else if (food() == 1) {
      // When the single portion is already being eaten, bowlPortions_ goes from 0 to 1, so another
      // cat can eat beside the first.
      bowlPortions_ = std::min(2, bowlPortions_ + 1);
      refreshBowl();
    }
  }

  void hungryCat(Cat& cat) {
    const Point spot = bowlSpot();
    life_.setSpriteSequence(catsItemsModule::getDistanceBetPoints(cat.place(), spot), cat.index, spot);
  }

  void checkAnyOtherCatHaveEatAction(Cat& cat) {
    if (bowlPortions_ == 0) return life_.createCatAction(cat);
    // The portion moves from the count to the eaters, so food() stays the same: 2 + 0 becomes 1 +
    // 1. It drops when the eater is erased.
    --bowlPortions_;
    eaters_.insert(cat.index);
    refreshBowl();
    playSound("sounds/eating.wav");
    life_.playSeq(cat, "Eat");
    // While this flag is set, hungry gives the cat no new food mark.
    life_.setCare(cat, globalData::CareFlag::fedCatTimer);
  }

  // ---------------------------------------------------------------- touches on items

  bool onObjectTouch(engine::DisplayObject& object, const engine::TouchEvent& e) {
    engine::Input& input = app().input();
    // The count test comes first so that the lookup by [] cannot add an empty entry. Comparing the
    // pointers tells the shelf copy from a lifted item with the same id.
    const bool wearable = roomItems_.count(object.id) && &object == roomItems_[object.id] && object.id != "laser_tool";
    // This points into lifted_ and holds only until that vector changes. The branches that add or
    // remove entries do not use it afterwards.
    Lifted* const lifted = liftedOf(object);
    switch (e.phase) {
      case engine::TouchPhase::Began: {
        life_.floorTapGuard() = true;
        // The delay lets a short touch on the bowl end before dragging begins, which the end of
        // the touch then reads as a tap to fill it.
        life_.beginHold(object, &object == bowl_ ? 500 : 0);
        if (wearable || &object == scratcher_) object.toFront();
        // The ball leaves its layer while it is handled, so it draws above the other items.
        if (&object == woolBall_) view().insert(&object);
        if (wearable) {
          object.xScale = object.yScale = 1.2;
          takeFromShelf(object);
        } else if (lifted) {
          // Caught again on its way back to the shelf: it is held as when it was lifted.
          endFlight(lifted->flight);
          object.xScale = object.yScale = 1.2;
          object.toFront();
        }
        input.setFocus(&object, e.touchId);
        return true;
      }
      case engine::TouchPhase::Moved:
        // Moves count just for the object that took this touch's focus when it began.
        if (input.focus(e.touchId) != &object) return true;
        // The laser answers before the drag test, so it follows the finger without waiting for the
        // hold.
        if (&object == laser_) return moveLaser(e), true;
        if (!life_.dragMode()) return true;
        if (lifted) {
          object.xScale = object.yScale = 1;
          // A wearable goes exactly where the finger is, without the floor limits, because it must
          // reach a cat or the shelf.
          object.setPosition(e.x, e.y);
        } else if (&object != bowl_ || bowlMovable_) {
          catsItemsModule::moveAreaOfCatItems(object, e.x, e.y);
        }
        return true;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled: {
        if (input.focus(e.touchId) != &object) return true;
        // Read before the hold is released, because the bowl branch below needs to know how this
        // touch behaved.
        const bool dragged = life_.dragMode();
        life_.releaseHold(object);
        laserMoving_ = chaseStarted_ = false;
        if (&object == bowl_) foodBowlX = object.x, foodBowlY = object.y;
        if (&object == laser_) fixLaserX = object.x, fixLaserY = object.y;
        if (&object == litterLayer_) fixLitterX = object.x, fixLitterY = object.y;
        if (&object == scratcher_) fixScratcherX = object.x, fixScratcherY = object.y;
        if (&object == woolBall_) fixWoolBallX = object.x, fixWoolBallY = object.y;
        // A bowl that was held long enough to drag is not filled, even if it did not move.
        if (&object == bowl_ && !dragged) fillBowl();
        else if (lifted) dropWearable(object);
        else if (&object == laser_) endLaserChase();
        else if (&object == woolBall_) dropWoolBall();
        life_.endTouch(e.touchId);
        return true;
      }
    }
    return true;
  }

  // The lifted wearable goes to the top of the scene; a fresh copy takes its place on the shelf.
  void takeFromShelf(engine::DisplayObject& item) {
    const std::string id = item.id;
    view().insert(&item);
    // From here on liftedOf finds the item, so a later touch on it takes the lifted branch instead
    // of making another shelf copy.
    lifted_.push_back({&item});
    engine::DisplayObject* copy = makeShelfItem(id, itemsLayer_);
    copy->setPosition(shelfSpot(itemRow(id)).x, shelfSpot(itemRow(id)).y);
  }

  static bool inHitBox(const Cat& c, Point p) {
    const double w = c.object->width(), h = c.object->height();
    return p.x > c.object->x - w / 2 && p.x < c.object->x + w / 2 && p.y > c.object->y - h / 2 &&
           p.y < c.object->y + w / 2;
  }

  // The key joins the cat id and the slot, as in "cat3hat".
  bool slotTaken(const Cat& c, const std::string& slot) const { return wornItems_.count(c.id + slot) != 0; }

  void dropWearable(engine::DisplayObject& item) {
    const Point p{item.x, item.y};
    const std::string slot = slotOf(item.id);
    for (Cat& cat : life_.cats()) {
      // The first cat in list order that is under the item and has the slot free takes it.
      if (!inHitBox(cat, p) || slotTaken(cat, slot)) continue;
      const std::string_view seq = cat.sequence();
      // Sleep must be tested before busyForDressing, which also lists it: a sleeping cat is woken
      // and dressed, while other busy cats are passed over.
      if (seq == "Sleep") {
        life_.playSeq(cat, life_.isSick(cat) || life_.isSad(cat) ? "SitSad" : "Sit");
      } else if (busyForDressing(seq)) {
        continue;
      }
      return wear(cat, item, slot);
    }
    flyBack(item, nullptr);
  }

  // The item flies to its shelf spot and goes (a copy stands there already). The flight of
  // an item let go is its own: catching or wearing the item ends it.
  void flyBack(engine::DisplayObject& item, Cat* wearer) {
    Point spot = shelfSpot(itemRow(item.id));
    // A worn item is a child of the cat, so its target is relative to the cat: a spot at x = 250
    // with the cat at x = 200 becomes 50.
    if (wearer) spot.x -= wearer->object->x, spot.y -= wearer->object->y;
    engine::TweenProps props;
    props.x = spot.x, props.y = spot.y, props.time = flyBackMs;
    props.onComplete = [this](engine::DisplayObject* o) {
      forgetLifted(o);
      o->removeSelf();
    };
    const int id = transition(&item, std::move(props));
    // The flight id is kept just for lifted items. One coming off a cat has no entry and no
    // listeners, so it cannot be caught.
    if (Lifted* l = liftedOf(item)) l->flight = id;
  }

  Lifted* liftedOf(const engine::DisplayObject& item) {
    auto it = std::find_if(lifted_.begin(), lifted_.end(), [&](const Lifted& l) { return l.item == &item; });
    return it == lifted_.end() ? nullptr : &*it;
  }

  void forgetLifted(const engine::DisplayObject* item) {
    std::erase_if(lifted_, [&](const Lifted& l) { return !l.item || l.item == item; });
  }

  static void endFlight(int& flight) {
    catsItemsModule::cancel_transition(flight);
    flight = 0;
  }

  void placeWorn(engine::DisplayObject& item, std::string_view seq) {
    if (auto off = toys_and_hat::offset(seq, item.id)) {
      const double h = itemRow(item.id).height;
      // Offsets count upwards while screen y grows downwards, hence the minus. Taking off half the
      // height rests the item's bottom edge on the point.
      item.setPosition(off->x * toys_and_hat::wearScale, -off->y * toys_and_hat::wearScale - h / 2);
    }
  }

  void wear(Cat& cat, engine::DisplayObject& item, const std::string& slot) {
    const std::string seq(cat.sequence());
    if (Lifted* l = liftedOf(item)) {
      // A flight left running would remove the item from the cat when it completed.
      endFlight(l->flight);
      forgetLifted(&item);
    }
    item.data = catsItemsModule::CatIndex{cat.index};  // catNo
    wornItems_[cat.id + slot] = &item;
    item.xScale = item.yScale = 1;
    placeWorn(item, seq);
    cat.object->insert(&item);
    // Without listeners a worn item cannot be dragged off; it leaves when the timer below fires.
    item.removeAllListeners();
    cat.wearItem = true;
    changeCatItemPos(cat, seq);
    slotFlag(cat, slot) = true;
    const int index = cat.index;
    // The reference is empty if the item is gone by the time the timer fires, and the slot is
    // still cleared.
    const engine::Ref<engine::DisplayObject> worn(&item);
    timer(wornMs, [this, index, slot, worn](const engine::TimerEvent&) {
      Cat* c = life_.cat(index);
      if (!c) return;
      if (worn) flyBack(*worn, c);
      // The slot is freed as the flight begins, so the cat can be dressed again before the old
      // item has landed.
      wornItems_.erase(c->id + slot);
      slotFlag(*c, slot) = false;
      // Worked out from all five flags, so taking off a hat keeps a bowtie following the cat.
      c->wearItem = c->haveHat || c->haveBowtie || c->haveBunnyear || c->haveMonocle || c->haveBread;
    });
  }

  // Returns a reference so that the same lookup serves to set and to clear the flag. Any slot not
  // named here counts as the hat.
  static bool& slotFlag(Cat& c, const std::string& slot) {
    if (slot == "bunnyear") return c.haveBunnyear;
    if (slot == "bowtie") return c.haveBowtie;
    if (slot == "monocle") return c.haveMonocle;
    if (slot == "bread") return c.haveBread;
    return c.haveHat;
  }

  void changeCatItemPos(Cat& cat, std::string_view seq) {
    for (std::string_view slot : slots) {
      auto it = wornItems_.find(cat.id + std::string(slot));
      // An item with no offset for this sequence keeps its last frame and place.
      if (it == wornItems_.end() || !it->second || !toys_and_hat::offset(seq, it->second->id)) continue;
      toys_and_hat::getFrameNumber(seq, *it->second);
      placeWorn(*it->second, seq);
    }
  }

  void dropWoolBall() {
    const Point p{woolBall_->x, woolBall_->y};
    for (Cat& cat : life_.cats()) {
      const std::string_view seq = cat.sequence();
      if (!inHitBox(cat, p) || life_.isSick(cat) || life_.isSad(cat) || cat.wearItem || seq == "Sleep" || seq == "Eat")
        continue;
      cat.afterWalkAnimation.clear();
      // The running move and any animation waiting for its end are dropped first, so neither
      // interrupts the play.
      life_.cancelMove(cat);
      woolBall_->isVisible = false;
      // The touch moved the ball into the view itself; it returns to its own layer here.
      itemsLayer_->insert(woolBall_);
      life_.playSeq(cat, "PlayWoolBall");
    }
  }

  // ---------------------------------------------------------------- the laser chase

  void moveLaser(const engine::TouchEvent& e) {
    // The cast holds because laser_ is only ever set from createItemsSprite.
    auto* laser = static_cast<engine::Sprite*>(laser_);
    laserMoving_ = true;
    laser->alpha = 1;
    catsItemsModule::movelaserTool(*laser, e.x, e.y);
    // The stored point is the laser's place after clamping, not the finger's, so the cats follow
    // where the laser really went.
    laserPath_.push_back({laser->x, laser->y});
    if (laserPath_.size() % dotEvery == 0) {
      auto* dot = engine::newCircle(*dotsLayer_, laser->x, laser->y, 2);
      dot->fill = {1, 0, 0, 1};
      dot->id = "laserDot";
    }
    // The chase starts once per drag, after the first point is stored, because laserLogic reads
    // the front of the path.
    if (!chaseStarted_) {
      chaseStarted_ = true;
      laserLogic();
    }
  }

  struct ChaseWalk {
    std::string left, right;
  };
  ChaseWalk chaseWalk(const Cat& c) const {
    if (life_.isSick(c) && life_.isSad(c)) return {"WalkSadInfinite", "WalkSadRightInfinite"};
    return {"WalkInfinite", "WalkRightInfinite"};
  }

  void laserLogic() {
    for (Cat& cat : life_.cats()) {
      cat.pathCount = 0;
      const Point first = laserPath_.front();
      const ChaseWalk walk = chaseWalk(cat);
      life_.playSeq(cat, first.x < cat.object->x ? walk.left : walk.right);
      const double d = catsItemsModule::getDistanceBetPoints(cat.place(), first);
      // The time grows with the distance, so near and far cats run at the same pace. Each arrival
      // leads into nextLeg.
      life_.moveStraight(cat, first, d * chaseFirstPace, [this](Cat& c) { nextLeg(c); });
    }
  }

  void nextLeg(Cat& cat) {
    if (laserPath_.empty()) return;
    // If chaseLeg were 10 and the path held 25 points, a cat would aim at points 10, 20 and 25.
    // The last leg has no callback, so the cat stops there.
    const bool more = cat.pathCount + chaseLeg < int(laserPath_.size());
    cat.pathCount = more ? cat.pathCount + chaseLeg : int(laserPath_.size());
    // pathCount counts points from 1, hence the - 1. It is at least 1 here because an empty path
    // has already returned.
    const Point target = life_.clampToFloor(cat, laserPath_[size_t(cat.pathCount - 1)]);
    const double d = catsItemsModule::getDistanceBetPoints(cat.place(), target);
    life_.moveStraight(cat, target, d * chasePace, more ? std::function<void(Cat&)>([this](Cat& c) { nextLeg(c); }) : nullptr);
  }

  void faceTheLaser() {
    if (!chaseStarted_ || !laserMoving_ || !laser_) return;
    for (Cat& cat : life_.cats()) {
      const ChaseWalk walk = chaseWalk(cat);
      const std::string_view seq = cat.sequence();
      if (laser_->x < cat.object->x) {
        // The sequence is changed just when the cat faces the wrong way; playing it every frame
        // would keep restarting the animation.
        if (seq != "WalkInfinite" && seq != "WalkSadInfinite") life_.playSeq(cat, walk.left);
      } else if (seq != "WalkRightInfinite" && seq != "WalkSadRightInfinite") {
        life_.playSeq(cat, walk.right);
      }
    }
  }

  void endLaserChase() {
    for (Cat& cat : life_.cats()) {
      cat.pathCount = 0;
      // The chase's move is cancelled before a new action is chosen, so its arrival callback
      // cannot compete with that action.
      life_.cancelMove(cat);
      life_.createCatAction(cat);
      life_.crowding(cat);
    }
    while (dotsLayer_->numChildren() > 0) dotsLayer_->child(0)->removeSelf();
    // The next chase must start from its own first point, and a late nextLeg finds nothing to
    // follow.
    laserPath_.clear();
  }

  catLife::CatLife life_;
  std::string previous_;
  engine::Text* credits_ = nullptr;
  engine::Group *bedLayer_ = nullptr, *litterLayer_ = nullptr, *bowlLayer_ = nullptr, *dotsLayer_ = nullptr,
                *itemsLayer_ = nullptr, *catsLayer_ = nullptr, *ballLayer_ = nullptr;
  engine::Group* bowl_ = nullptr;
  engine::DisplayObject *laser_ = nullptr, *scratcher_ = nullptr, *woolBall_ = nullptr;
  std::map<std::string, engine::DisplayObject*> roomItems_;
  std::map<std::string, engine::Ref<engine::DisplayObject>> wornItems_;  // cat id + slot
  std::vector<Lifted> lifted_;  // wearables off the shelf and not worn
  std::vector<Point> laserPath_;
  // moveLaser sets both, and the end of a touch on any watched object clears both.
  bool laserMoving_ = false, chaseStarted_ = false;
  // Portions not yet started; those being eaten are counted through eaters_.
  int bowlPortions_ = 0;
  // Both are derived from food() in refreshBowl, so each change to the portions or the eaters must
  // be followed by that call. The initial values match an empty bowl.
  bool bowlFilled_ = false, bowlMovable_ = true;
  std::set<int> eaters_;  // cats eating a portion, by cat index
  // Home answers its hooks while it is built.
  HookBinding musicHook_, creditHook_, audioHook_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::home, [] { return std::make_unique<HomeScene>(); });
}

}  // namespace home
