/*
 * Runs the cats of a room: what they do next, where they walk, how they answer touches and which
 * moods they show. The main loop goes from a drawn action through tryAction to a walk or a
 * sequence; a finished walk enters arrived and a finished sequence enters onSprite, and both can
 * draw again. The mood maps (heartMood, sickMood, dirtyMood, foodMood) decide whether a cat has a
 * mood, while the marks in Cat are the pictures for it in this room. A room lends the cats in
 * index order, starts them, syncs their records as it runs and calls giveBack before it goes.
 */
#include "pet/catLife.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "kit/sprites.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"

namespace catLife {

using catsItemsModule::Point;
using catsItemsModule::getDistanceBetPoints;

namespace {

// Applies to each mood separately and is checked in tryMood. Marks given directly, such as those
// from giveGameCatDustCloud, are not held to it.
constexpr int moodCap = 5;
constexpr double slideMs = 200;
constexpr double swingFlipMs = 500, swingMs = 3000;
constexpr double motorTorque = 100, motorSpeed = 50;
// Draws in a row before a cat is simply sent walking; "Walk" is never refused, so a run of
// refusals this long does not happen in practice.
constexpr int maxDraws = 1000;

// The sad cat's heart over its head, not started.
engine::Sprite* newHeart(engine::Group& cat) { return sprites::createMoodHeart(cat, -20, -35); }

}  // namespace

// A missing setting counts as sound on.
bool soundOn() { return prop::game_data.value("soundOn", true); }

// The audio call takes the repeats after the first playing: times = 5 passes 4. A count of 0 or
// less plays nothing.
void playSound(const char* file, int times) {
  if (soundOn() && times > 0) engine::app().audio().play(file, times - 1);
}

// Leaves out the clouds that giveGameCatDustCloud noted: with six clouds, two of them noted, the
// result is 4.
int countedClouds() {
  int counted = 0;
  for (const auto& [id, cloud] : dirtyMood) counted += state.uncountedClouds.count(id) == 0;
  return counted;
}

// Recomputed from the maps and not stepped up and down, so the counters cannot drift from them.
// Call it after a change to any of these maps.
void syncMoodCounters() {
  shared::sadCount.set(int(heartMood.size()));
  shared::sickCount.set(int(sickMood.size()));
  shared::dirtyCount.set(countedClouds());
  shared::hungryCount.set(int(foodMood.size()));
}

Point Cat::place() const { return {object->x, object->y}; }
std::string_view Cat::sequence() const { return sprite->sequence(); }

CatLife::CatLife(engine::Scene& scene, const RoomPolicy& policy, Room& room)
    : scene_(scene), policy_(policy), room_(room) {
  // Room for the whole household, so lending up to catCount cats does not move the ones already
  // there.
  cats_.reserve(prop::catCount);
}

Point CatLife::clampToFloor(const Cat& cat, Point p) const {
  // The position is the cat's centre, so half its size is kept free on the left and at the bottom.
  // The inner std::min keeps each lower limit at or below its upper one, as std::clamp requires.
  // With W_ = 480 a cat 60 wide may stand from x 30 to 400.
  const double w = cat.object->width(), h = cat.object->height();
  const double xMax = W_ - 80, yMin = policy_.floorTop * H_, yMax = H_ - h / 2;
  return {std::clamp(p.x, std::min(w / 2, xMax), xMax), std::clamp(p.y, std::min(yMin, yMax), yMax)};
}

Cat* CatLife::cat(int index) {
  // Indices start at 1; 0 and values out of range give null, so an index of 0 can stand for no
  // cat.
  return index >= 1 && index <= int(cats_.size()) ? &cats_[size_t(index - 1)] : nullptr;
}

Cat* CatLife::catNamed(const std::string& id) {
  auto it = std::find_if(cats_.begin(), cats_.end(), [&](const Cat& c) { return c.id == id; });
  return it == cats_.end() ? nullptr : &*it;
}

bool CatLife::isSad(const Cat& c) const { return heartMood.count(c.id) != 0; }
bool CatLife::isSick(const Cat& c) const { return sickMood.count(c.id) != 0; }
bool CatLife::isHungry(const Cat& c) const { return foodMood.count(c.id) != 0; }
bool CatLife::isDirty(const Cat& c) const { return dirtyMood.count(c.id) != 0; }

// The finite walks and runs, the ones after which arrivalRules acts. The endless walks are left
// out here and added by isMoving.
bool CatLife::isWalking(std::string_view s) {
  return s == "Walk" || s == "WalkRight" || s == "WalkSad" || s == "WalkSadRight" || s == "Run" || s == "RunRight";
}

bool CatLife::isMoving(std::string_view s) { return isWalking(s) || s == "WalkInfinite" || s == "WalkRightInfinite"; }

void CatLife::playSeq(Cat& cat, const std::string& seq) { catsItemsModule::playSequence(cat.sprite.get(), seq); }

// ------------------------------------------------------------------ the build

Cat& CatLife::lend(engine::Group& layer, const std::string& id, int index) {
  // The vector's elements are reached by index from the listeners, so growth is harmless.
  cats_.emplace_back();
  Cat& cat = cats_.back();
  cat.id = id;
  // Must equal the cat's position in cats_ plus one, since cat(index) relies on it.
  cat.index = index;
  cat.object = engine::newGroup(layer);
  cat.sprite = catsItemsModule::createCats(*cat.object, id, index);
  const globalData::CatRecord& record = globalData::cats.at(id);
  cat.care = record;
  cat.petCount = record.petCount;

  // The marks, drawn again from the registries; each registry entry then holds the new one.
  if (heartMood.count(id)) {
    auto* heart = newHeart(*cat.object);
    // The heart's frame shows the pets given so far: two pets give frame 3.
    heart->setFrame(std::clamp(cat.petCount + 1, 1, 5));
    cat.heart = heart, heartMood[id] = heart;
  }
  if (sickMood.count(id))
    cat.sick = sickMood[id] = engine::Ref<engine::DisplayObject>(
        catsItemsModule::createMoods(*cat.object, "Sick", "Images/moods/sick.png", 20, 18, 0, -35));
  if (dirtyMood.count(id)) giveDustCloud(cat);
  if (foodMood.count(id)) giveFoodMark(cat);

  cat.object->addTouchListener([this, index](const engine::TouchEvent& e) {
    Cat* c = this->cat(index);
    return c ? onCatTouch(*c, e) : false;
  });
  // The id is kept because the sprite outlives the scene and giveBack has to detach the listener
  // from it.
  cat.spriteListener = scene_.onSprite(*cat.sprite, [this, index](const engine::SpriteEvent& e) {
    Cat* c = this->cat(index);
    if (c && e.phase == engine::SpritePhase::Ended) onSprite(*c, c->sequence());
  });
  return cat;
}

void CatLife::giveDustCloud(Cat& cat) {
  // An earlier cloud is removed first, so a call for a dirty cat replaces its cloud and does not
  // add a second.
  if (cat.dirty) cat.dirty->removeSelf();
  auto* cloud = sprites::createSprite(*cat.object, {.frameWidth = 30, .frameHeight = 30, .numFrames = 2,
                                                    .sheetWidth = 60, .sheetHeight = 30,
                                                    .imagePath = "Images/moods/dust_clouds.png",
                                                    .sequenceName = "Dirty", .frames = {1, 2}, .time = 500});
  cloud->id = "Dirty";
  cloud->setPosition(0, 15);
  cloud->toFront();
  cloud->play();
  cat.dirty = cloud, dirtyMood[cat.id] = cloud;
  syncMoodCounters();
}

void CatLife::giveGameCatDustCloud(Cat& cat) {
  // A cat that already has a cloud keeps its counted state. The id goes in before giveDustCloud,
  // which recounts the clouds.
  if (!isDirty(cat)) state.uncountedClouds.insert(cat.id);
  giveDustCloud(cat);
}

void CatLife::giveFoodMark(Cat& cat) {
  if (cat.food) cat.food->removeSelf();
  cat.food = foodMood[cat.id] = engine::Ref<engine::DisplayObject>(
      catsItemsModule::createMoods(*cat.object, "Food", "Images/moods/food.png", 20, 18, 20, -35));
  syncMoodCounters();
}

void CatLife::removeFoodMark(Cat& cat) { removeMark(cat.food, foodMood, cat.id); }
void CatLife::removeSickMark(Cat& cat) { removeMark(cat.sick, sickMood, cat.id); }
void CatLife::removeDustCloud(Cat& cat) {
  // An id left behind would keep the cat's next ordinary cloud out of the count.
  state.uncountedClouds.erase(cat.id);
  removeMark(cat.dirty, dirtyMood, cat.id);
}

// Clears the picture, the cat's reference and the map entry together, so the three agree when the
// counters are recomputed. A mark that is already empty is fine.
void CatLife::removeMark(engine::Ref<engine::DisplayObject>& mark,
                         std::map<std::string, engine::Ref<engine::DisplayObject>>& registry, const std::string& id) {
  if (mark) mark->removeSelf();
  mark.reset();
  registry.erase(id);
  syncMoodCounters();
}

void CatLife::start(Cat& cat, bool bySequence) {
  // Every room hands the sprites back paused; a cat resumes before it acts, so one whose
  // first action leaves its sequence as it is ("Hungry" for a sleeping cat) lives on from it.
  cat.sprite->play();
  if (bySequence) {
    const std::string seq(cat.sequence());
    // The four walks lead to one action: tryAction chooses the sad or the plain form again from
    // the cat's present mood.
    if (seq == "Walk" || seq == "WalkSad" || seq == "WalkRight" || seq == "WalkSadRight") return playCatAction(cat, "Walk");
    if (seq == "Run" || seq == "RunRight") return playCatAction(cat, "Run");
    // These sequences carry the names of their actions. "Litter" and "Scratch" therefore send the
    // cat walking to the furniture again before it plays them.
    for (const char* same : {"Sleep", "Jiggle", "Clean", "Litter", "Scratch", "Sit"})
      if (seq == same) return playCatAction(cat, seq);
    // A finite sequence plays on and its end draws the next action; an endless one (a
    // chase walk left over) would never end, so the cat draws at once.
    const auto& table = sprites::catSequences;
    auto row = std::find_if(table.begin(), table.end(), [&](const sprites::CatSequence& s) { return s.name == seq; });
    // A loop count other than 0 marks a sequence that ends by itself, so onSprite will take over.
    if (row != table.end() && row->loops != 0) return;
  }
  createCatAction(cat);
}

void CatLife::giveBack() {
  // The sprites are shared between rooms, so each is detached, paused, hidden and put back to
  // scale 1 at the origin. Moving it to catGlobalGroup takes it out of this scene's groups.
  // Afterwards cat.sprite is null, so the action methods must not be called again; a second
  // giveBack skips such cats.
  for (Cat& cat : cats_) {
    engine::Sprite* s = cat.sprite.get();
    if (!s) continue;
    scene_.detach(cat.spriteListener);
    s->pause();
    s->isVisible = false;
    s->xScale = s->yScale = 1;
    s->setPosition(0, 0);
    if (catGlobalGroup) catGlobalGroup->insert(s);
    cat.sprite = nullptr;
  }
}

// ------------------------------------------------------------------ actions

void CatLife::createCatAction(Cat& cat) {
  // A refused draw can still leave something behind: "Sick" and "Dirty" may give the cat a mark
  // and then return false, so one call can add a mark and go on to an action.
  for (int draw = 0; draw < maxDraws; ++draw)
    if (tryAction(cat, catsItemsModule::randomActionSelection())) return;
  tryAction(cat, "Walk");
}

void CatLife::playCatAction(Cat& cat, std::string_view action) {
  if (!tryAction(cat, action)) createCatAction(cat);
}

// Carries out an action; false means the cat is to draw again.
bool CatLife::tryAction(Cat& cat, std::string_view action) {
  const bool sad = isSad(cat), sick = isSick(cat);
  // The worn item counts just in a room whose policy has dressing.
  const bool dressed = policy_.dressing && cat.wearItem;
  const bool sadWalk = sad || sick;
  if (action == "Walk") {
    createWalkAnimation(cat, walkPace, sadWalk ? "WalkSad" : "Walk", sadWalk ? "WalkSadRight" : "WalkRight");
    return true;
  }
  if (action == "Run") {
    // A sad or sick cat does not run; it draws again.
    if (sadWalk) return false;
    createWalkAnimation(cat, runPace, "Run", "RunRight");
    return true;
  }
  if (action == "Sleep") {
    if (dressed) return false;
    playSeq(cat, "Sleep");
    return true;
  }
  if (action == "Jiggle" || action == "Clean") {
    if (sick || dressed) return false;
    playSeq(cat, std::string(action));
    return true;
  }
  if (action == "Litter" || action == "Play" || action == "Scratch") {
    if (sick || (action == "Play" && dressed)) return false;
    std::optional<Point> spot = action == "Litter" ? litterSpot() : action == "Play" ? playSpot() : scratchSpot(cat);
    // There is no spot when the room lacks that piece of furniture.
    if (!spot) return false;
    // Notes what to do on arrival. arrivalRules reads and clears this marker when the walk ends.
    cat.afterWalkAnimation = action == "Litter" ? "Litter" : action == "Play" ? "shaft_ball" : "scratch";
    setSpriteSequence(getDistanceBetPoints(cat.place(), *spot), cat.index, *spot);
    return true;
  }
  if (action == "Sit") {
    playSeq(cat, sick || (policy_.sadPoseForSad && sad) ? "SitSad" : "Sit");
    return true;
  }
  return tryMood(cat, action);
}

// "Sick" and "Dirty" return false even after giving their mark, because a mark is no action and
// the cat still needs something to do.
bool CatLife::tryMood(Cat& cat, std::string_view action) {
  if (action == "Hungry") return policy_.hunger && room_.hungry(cat);
  if (action == "Sick") {
    // A new sickness needs a cat that is not sick yet, fewer than five sick cats and no care flag
    // set for this cat.
    if (!isSick(cat) && sickMood.size() < moodCap && !cat.care.sickCatTimer) {
      cat.sick = sickMood[cat.id] = engine::Ref<engine::DisplayObject>(
          catsItemsModule::createMoods(*cat.object, "Sick", "Images/moods/sick.png", 20, 18, 0, -35));
      syncMoodCounters();
    }
    return false;
  }
  if (action == "Sad") {
    if (isSick(cat)) return false;
    if (!isSad(cat) && heartMood.size() < moodCap && !cat.care.sadCatTimer) {
      auto* heart = newHeart(*cat.object);
      heart->setFrame(std::clamp(cat.petCount + 1, 1, 5));
      cat.heart = heart, heartMood[cat.id] = heart;
      syncMoodCounters();
    }
    // A sad cat sits sad again; one whose heart may not come draws anew (home) or sits
    // sad all the same (the bathroom).
    if (!isSad(cat) && !policy_.sadAlwaysSits) return false;
    playSeq(cat, "SitSad");
    return true;
  }
  if (action == "Dirty") {
    // Compares the counted clouds and not dirtyMood.size(), so clouds noted as uncounted do not
    // use up the limit.
    if (!isDirty(cat) && countedClouds() < moodCap && !cat.care.dirtyCatTimer) giveDustCloud(cat);
    return false;
  }
  return false;
}

void CatLife::createWalkAnimation(Cat& cat, double pace, const std::string& left, const std::string& right) {
  const Point p = catsItemsModule::randPointSelction(policy_.room);
  const double d = getDistanceBetPoints(cat.place(), p);
  playSeq(cat, p.x < cat.object->x ? left : right);
  // The time grows with the distance: at a pace of 20, a walk of 100 points takes 2000 ms. It is
  // taken from the drawn point, before createCatTransition clamps the target.
  createCatTransition(cat, p, d * pace);
}

void CatLife::setSpriteSequence(double distance, int catIndex, Point p) {
  Cat* c = cat(catIndex);
  if (!c) return;
  // The side is chosen by the target's x; a target straight above or below uses the right-hand
  // sequence. Sad and sick cats walk whatever the distance, others run beyond runBeyond.
  const bool left = p.x < c->object->x;
  double pace = walkPace;
  if (isSad(*c) || isSick(*c)) playSeq(*c, left ? "WalkSad" : "WalkSadRight");
  else if (distance > runBeyond) playSeq(*c, left ? "Run" : "RunRight"), pace = runPace;
  else playSeq(*c, left ? "Walk" : "WalkRight");
  createCatTransition(*c, p, distance * pace);
}

void CatLife::createCatTransition(Cat& cat, Point p, double time) {
  const Point target = clampToFloor(cat, p);
  // A cat has one move at a time, and cat.move holds its id.
  cancelMove(cat);
  engine::TweenProps props;
  props.x = target.x, props.y = target.y, props.time = time;
  const int index = cat.index;
  props.onComplete = [this, index](engine::DisplayObject*) {
    // The id is cleared before arrived() is called, because that may start the next move and store
    // its id in the same field.
    if (Cat* c = this->cat(index)) c->move = 0, arrived(*c);
  };
  cat.move = scene_.transition(cat.object.get(), std::move(props));
}

// Goes to the exact point without the floor limits and without the arrival rules; then, if given,
// runs at the end. It does not touch the sequence, so the caller sets the pose.
void CatLife::moveStraight(Cat& cat, Point p, double time, std::function<void(Cat&)> then) {
  cancelMove(cat);
  engine::TweenProps props;
  props.x = p.x, props.y = p.y, props.time = time;
  const int index = cat.index;
  props.onComplete = [this, index, then = std::move(then)](engine::DisplayObject*) {
    Cat* c = this->cat(index);
    if (!c) return;
    c->move = 0;
    if (then) then(*c);
  };
  cat.move = scene_.transition(cat.object.get(), std::move(props));
}

void CatLife::cancelMove(Cat& cat) {
  catsItemsModule::cancel_transition(cat.move);
  cat.move = 0;
}

// ------------------------------------------------------------------ arrivals

bool CatLife::crowdedAt(const Cat& cat) const {
  for (const Cat& o : cats_) {
    if (&o == &cat || !o.object) continue;
    // Both distances must be below 0.3 of the other cat's size. Beside one 60 wide and 50 high,
    // the limits are 18 and 15 points: offsets of 10 and 14 are crowded, 10 and 15 are not.
    const double w = o.object->width(), h = o.object->height();
    if (std::abs(cat.object->x - o.object->x) < 0.3 * w && std::abs(cat.object->y - o.object->y) < 0.3 * h) return true;
  }
  return false;
}

void CatLife::walkOn(Cat& cat) {
  // The new walk leads to a random point, so a marker for the old target must not take effect
  // there.
  cat.afterWalkAnimation.clear();
  const bool sadWalk = isSad(cat) || isSick(cat);
  createWalkAnimation(cat, walkPace, sadWalk ? "WalkSad" : "Walk", sadWalk ? "WalkSadRight" : "WalkRight");
}

// More than a test: a crowded cat is sent walking at once, and true tells the caller to leave it
// alone.
bool CatLife::crowding(Cat& cat) {
  if (!crowdedAt(cat)) return false;
  walkOn(cat);
  return true;
}

void CatLife::arrived(Cat& cat) {
  // Crowding goes before the arrival rules, so a cat that reaches a spot where another stands
  // moves on and does not share it.
  if (!crowding(cat)) arrivalRules(cat);
}

// An exact comparison. It fails when the furniture was moved during the walk or when the floor
// limits shifted the target, and the cat then draws another action.
bool CatLife::atSpot(const Cat& cat, Point spot) const { return cat.object->x == spot.x && cat.object->y == spot.y; }

std::optional<Point> CatLife::litterSpot() const {
  if (!furniture.litter) return std::nullopt;
  return Point{furniture.litter->x, furniture.litter->y - 20};
}

std::optional<Point> CatLife::playSpot() const {
  if (!furniture.ball) return std::nullopt;
  // The ball is anchored at its top, so y plus height is its lower end. With H_ = 320 the ball
  // hangs at (43, 219.4) and is 32.32 high, which gives the spot (73, 251).
  return Point{furniture.ball->x + 30, std::floor(furniture.ball->y + furniture.ball->height())};
}

std::optional<Point> CatLife::scratchSpot(const Cat& cat) const {
  const engine::DisplayObject* s = furniture.scratcher;
  if (!s) return std::nullopt;
  // Puts the cat's lower edge 10 points below the scratcher's top. With a scratcher 30 high at y
  // 200 and a cat 50 high, y becomes 200 - 15 - 25 + 10 = 170.
  return Point{s->x + 10, s->y - s->height() / 2 - cat.object->height() / 2 + 10};
}

bool CatLife::inLitterArea(const Cat& cat) const {
  const engine::DisplayObject* l = furniture.litter;
  if (!l) return false;
  // The area is 10 points narrower than the box on each side, so a cat at its rim does not count.
  return std::abs(cat.object->x - l->x) < l->width() / 2 - 10 && std::abs(cat.object->y - l->y) < l->height() / 2 - 10;
}

bool CatLife::inBedZone(const Cat& cat) const {
  const double x = cat.object->x, y = cat.object->y;
  // With W_ = 480 and H_ = 320 the zone runs from x 38.4 to 168 and from y 99.2 to 163.2, borders
  // excluded.
  return x > 0.08 * W_ && x < 0.35 * W_ && y > 0.31 * H_ && y < 0.51 * H_;
}

void CatLife::arrivalRules(Cat& cat) {
  // A cat that was given another pose during its move is left to that pose; the end of the
  // sequence decides what follows.
  if (!isWalking(cat.sequence())) return;
  if (room_.arrive(cat)) return;
  const bool dressed = policy_.dressing && cat.wearItem;
  if (policy_.bed && inBedZone(cat)) return catInBedArea(cat, dressed);
  // Read and cleared in one step before the actions below, since createCatAction may set a new
  // marker that must survive.
  const std::string marker = std::exchange(cat.afterWalkAnimation, "");
  if (marker == "Litter") {
    std::optional<Point> spot = litterSpot();
    if (spot && atSpot(cat, *spot)) playSeq(cat, "Litter");
    else createCatAction(cat);
    return;
  }
  // Comes before the ball and the scratcher, so a cat that ends its walk in the litter box uses
  // it, whatever those markers say.
  if (inLitterArea(cat)) return catInLitterArea(cat);
  if (marker == "shaft_ball") {
    std::optional<Point> spot = playSpot();
    if (spot && atSpot(cat, *spot)) {
      startPivotJoint();
      playSeq(cat, "PlayBallString");
    } else {
      createCatAction(cat);
    }
    return;
  }
  if (marker == "scratch") {
    std::optional<Point> spot = scratchSpot(cat);
    if (spot && atSpot(cat, *spot)) playSeq(cat, "Scratch");
    else createCatAction(cat);
    return;
  }
  createCatAction(cat);
}

void CatLife::catInBedArea(Cat& cat, bool dressed) {
  cat.afterWalkAnimation.clear();
  if (dressed) createCatAction(cat);
  else playSeq(cat, "Sleep");
}

void CatLife::catInLitterArea(Cat& cat) {
  cat.afterWalkAnimation.clear();
  // litterSpot() has a value here, because inLitterArea has already found the box. The slide goes
  // to the proper spot and keeps the walking sequence until it ends.
  moveStraight(cat, *litterSpot(), slideMs, [this](Cat& c) { playSeq(c, "Litter"); });
}

void CatLife::onSprite(Cat& cat, std::string_view ended) {
  // The order sets the priorities: waking comes first, then the room's own sequences, then
  // sadness, then the room's second say, and a new action last.
  if (ended == "Sleep") return playSeq(cat, "Wake_Up");
  if (room_.sequenceEndedBeforeSad(cat, ended)) return;
  if (isSad(cat)) return playSeq(cat, "SitSad");
  if (room_.sequenceEndedAfterSad(cat, ended)) return;
  createCatAction(cat);
}

// ------------------------------------------------------------------ the ball on a string

void CatLife::makeBallOnAString(engine::Group& itemsLayer, engine::Group& ballLayer) {
  auto* post = engine::newImage(ballLayer, "Images/toys sprites/shaft_ball/shaft.png", 10 + 20, 0.7 * H_, 40, 69.2);
  post->id = "Shaft";
  // The measures hang on each other: the hidden rectangle is placed from the top of the post, and
  // the ball hangs from the middle of the rectangle's lower edge.
  const double postTop = post->y - 69.2 / 2;
  auto* anchor = engine::newRect(itemsLayer, post->x + 13, postTop + 10, 24, 40);
  anchor->id = "shaft_rect";
  anchor->isVisible = false;
  const double pivotY = anchor->y + 20;
  auto* ball = engine::newImage(ballLayer, "Images/toys sprites/shaft_ball/ball.png", anchor->x, pivotY, 16, 32.32);
  // Makes y the top of the ball, the point it swings about.
  ball->anchorY = 0;
  ball->id = "shaft_ball";
  engine::Physics& physics = scene_.app().physics();
  engine::FixtureDef sensor;
  // Sensors register contacts without being pushed by them, so the ball and its anchor do not
  // collide.
  sensor.isSensor = true;
  physics.addBody(anchor, engine::BodyType::Static, {sensor});
  engine::FixtureDef weight = sensor;
  weight.density = 50, weight.friction = 1, weight.bounce = 1;
  // Static while at rest, so the ball does not fall before a joint holds it.
  physics.addBody(ball, engine::BodyType::Static, {weight});
  furniture.ball = ball;
  furniture.anchor = anchor;
}

void CatLife::startPivotJoint() {
  engine::DisplayObject* ball = furniture.ball;
  engine::DisplayObject* anchor = furniture.anchor;
  if (!ball || !anchor) return;
  engine::Physics& physics = scene_.app().physics();
  // Recorded at the first swing, when the ball still hangs at rest. A later start may catch it in
  // mid-swing, and that place must not become the rest position.
  if (!ballRest_) ballRest_ = Point{ball->x, ball->y};
  // A second cat may reach the ball during a swing. Ending that one first removes its joint and
  // timers and puts the ball back before a new joint is made.
  if (joint_) endSwing();
  physics.setBodyType(ball, engine::BodyType::Dynamic);
  // The middle of the anchor's lower edge, turned into content coordinates for the joint.
  const engine::Point pivot = anchor->localToContent({0, anchor->height() / 2});
  joint_ = physics.newPivotJoint(anchor, ball, pivot.x, pivot.y);
  // The parity of the count gives the direction: 0 turns at -50, 1 at 50. The count is not reset
  // between swings, so the next one may begin the other way.
  auto speed = [this] { return swingCount_ % 2 == 0 ? -motorSpeed : motorSpeed; };
  physics.setMotor(joint_, true, motorTorque, speed());
  swingTimer_ = scene_.timer(
      swingFlipMs,
      [this, speed](const engine::TimerEvent&) {
        ++swingCount_;
        if (joint_) scene_.app().physics().setMotor(joint_, true, motorTorque, speed());
      },
      0);
  swingEndTimer_ = scene_.timer(swingMs, [this](const engine::TimerEvent&) { endSwing(); });
}

// The ball stops swinging and hangs where it hung before the swing.
void CatLife::endSwing() {
  // Cancels both timers, since it is reached from the end timer as well as from an early restart.
  catsItemsModule::timer_cancel(swingTimer_);
  catsItemsModule::timer_cancel(swingEndTimer_);
  swingTimer_ = swingEndTimer_ = 0;
  engine::Physics& physics = scene_.app().physics();
  if (joint_) physics.removeJoint(joint_);
  joint_ = 0;
  engine::DisplayObject* ball = furniture.ball;
  if (!ball) return;
  ball->rotation = 0;
  if (ballRest_) ball->setPosition(ballRest_->x, ballRest_->y);
  physics.setBodyType(ball, engine::BodyType::Static);
  // Clears the speed left over from the swing.
  physics.setLinearVelocity(ball, 0, 0);
}

// ------------------------------------------------------------------ care

void CatLife::setCare(Cat& cat, globalData::CareFlag flag) {
  globalData::startCareTimer(cat.id, flag);
  // The cat's copy is otherwise refreshed by syncRecords. Setting it here lets tryMood see the
  // flag before that happens.
  globalData::flag(cat.care, flag) = true;
}

// onCatTouch raises petCount before the call. From 0, the first three pets keep the cat in
// "SitSad"; the fourth shows frame 5 of the heart, sets the care flag, resets the count and takes
// away both the heart and a sick mark.
void CatLife::petSadCat(Cat& cat) {
  playSound("sounds/petting.wav");
  // A cat may sit sad from sickness alone and have no heart.
  if (cat.heart) static_cast<engine::Sprite*>(cat.heart.get())->setFrame(std::clamp(cat.petCount + 1, 1, 5));
  if (cat.petCount < 4) return playSeq(cat, "SitSad");
  cancelMove(cat);
  setCare(cat, globalData::CareFlag::sadCatTimer);
  playSeq(cat, "Pet");
  cat.petCount = 0;
  if (isSad(cat)) removeMark(cat.heart, heartMood, cat.id);
  if (isSick(cat)) removeMark(cat.sick, sickMood, cat.id);
}

// ------------------------------------------------------------------ touches

void CatLife::beginHold(engine::DisplayObject& object, double delayMs) {
  // The hold timer is shared by cats and tools, so a new touch ends the wait of an earlier one.
  catsItemsModule::timer_cancel(holdTimer_);
  object.alpha = 1;
  // The object may be removed before the timer fires; the reference then reads as null.
  const engine::Ref<engine::DisplayObject> held(&object);
  holdTimer_ = scene_.timer(delayMs, [this, held](const engine::TimerEvent&) {
    holdTimer_ = 0;
    if (!held) return;
    held->alpha = 0.5;
    dragMode_ = true;
  });
}

void CatLife::releaseHold(engine::DisplayObject& object) {
  object.alpha = 1;
  // A release before the delay is over cancels the timer, so the touch stays a tap and drag mode
  // is not set.
  catsItemsModule::timer_cancel(holdTimer_);
  holdTimer_ = 0;
}

void CatLife::endTouch(int touchId) {
  dragMode_ = false;
  scene_.app().input().setFocus(nullptr, touchId);
}

bool CatLife::onCatTouch(Cat& cat, const engine::TouchEvent& e) {
  engine::Input& input = scene_.app().input();
  switch (e.phase) {
    case engine::TouchPhase::Began:
      floorTapGuard_ = true;
      beginHold(*cat.object, policy_.catHoldMs);
      // The cat stands still while it is held. The release decides how it goes on: through the
      // room, the drop line, dropCat or a tap.
      cat.sprite->pause();
      cat.object->toFront();
      cancelMove(cat);
      input.setFocus(cat.object.get(), e.touchId);
      return true;
    case engine::TouchPhase::Moved:
      if (input.focus(e.touchId) != cat.object.get() || !dragMode_) return true;
      room_.catDragged(cat);
      catsItemsModule::moveAreaOfCatItems(*cat.object, e.x, e.y);
      return true;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (input.focus(e.touchId) != cat.object.get()) return true;
      // Kept in a local variable because endTouch clears the drag mode and the tap rules still
      // need it.
      const bool dragged = dragMode_;
      if (!room_.catReleased(cat, dragged)) {
        // With a line at 0.6 and H_ = 320, a cat let go at y 150 slides straight down to 192 and
        // then plays on.
        if (policy_.catDropLine && cat.object->y < *policy_.catDropLine * H_) {
          moveStraight(cat, {cat.object->x, *policy_.catDropLine * H_}, slideMs, [](Cat& c) { c.sprite->play(); });
        } else if (dragged) {
          dropCat(cat);
        }
      }
      releaseHold(*cat.object);
      if (!dragged) {
        // A tap.
        if (cat.sequence() == "Sleep") {
          playSeq(cat, "Wake_Up");
        } else if (cat.sequence() == "SitSad" || isSad(cat)) {
          ++cat.petCount;
          petSadCat(cat);
        } else {
          cancelMove(cat);
          cat.afterWalkAnimation.clear();
          playSound("sounds/petting.wav", 5);
          playSeq(cat, "Pet");
        }
      }
      endTouch(e.touchId);
      return true;
    }
  }
  return true;
}

// A dragged cat let go: it walks on when crowded, draws anew when it was moving, or plays
// on from where it was paused.
void CatLife::dropCat(Cat& cat) {
  if (crowding(cat)) return;
  // Its walk was cancelled when the touch began. Playing the sequence on would have it tread on
  // the spot, so it draws a new action.
  if (isMoving(cat.sequence())) {
    cat.afterWalkAnimation.clear();
    createCatAction(cat);
  } else {
    cat.sprite->play();
  }
}

bool CatLife::onObjectTap(const engine::TapEvent& e) {
  // The guard swallows one tap and is cleared by it. Touches on cats and tools set it.
  if (std::exchange(floorTapGuard_, false)) return false;
  // A single tap is taken but calls no cat.
  if (e.numTaps < 2) return true;
  std::vector<double> distances;
  for (const Cat& c : cats_) distances.push_back(getDistanceBetPoints(c.place(), {e.x, e.y}));
  // The cats that may be called, nearest first: awake, and not passed over by the room.
  std::vector<Cat*> callable;
  // The indices come back in order of distance and count from 1, as cat() expects.
  for (int index : catsItemsModule::getMinimumValue(distances)) {
    Cat* c = this->cat(index);
    if (c->sequence() != "Sleep" && !room_.passOver(*c)) callable.push_back(c);
  }
  if (callable.empty()) return true;
  // A repeat needs exactly the same coordinates. With three cats to call, the count runs 1, 2, 3,
  // 1. The remainder also keeps it in range when fewer cats can be called than last time.
  if (lastDoubleTap_.remembered && lastDoubleTap_.x == e.x && lastDoubleTap_.y == e.y) {
    // The next nearest at each repeat; past the last cat it starts again with the nearest.
    lastDoubleTap_.count = lastDoubleTap_.count % int(callable.size()) + 1;
  } else {
    lastDoubleTap_.count = 1;
  }
  Cat& called = *callable[size_t(lastDoubleTap_.count - 1)];
  // A cat on its way to the litter box or the ball gives up that errand, so its marker must not
  // act at the tapped point.
  called.afterWalkAnimation.clear();
  setSpriteSequence(getDistanceBetPoints(called.place(), {e.x, e.y}), called.index, {e.x, e.y});
  lastDoubleTap_.x = e.x, lastDoubleTap_.y = e.y, lastDoubleTap_.remembered = true;
  return true;
}

// ------------------------------------------------------------------ per frame

void CatLife::syncRecords() {
  for (Cat& cat : cats_) {
    // Data flows both ways: position and pet count go from the cat to its record, the care flags
    // from the record to the cat. A flag cleared in the record thus reaches the cat at the next
    // sync.
    globalData::CatRecord& record = globalData::cats.at(cat.id);
    record.x = cat.object->x, record.y = cat.object->y, record.petCount = cat.petCount;
    cat.care.sadCatTimer = record.sadCatTimer;
    cat.care.sickCatTimer = record.sickCatTimer;
    cat.care.fedCatTimer = record.fedCatTimer;
    cat.care.dirtyCatTimer = record.dirtyCatTimer;
  }
}

void CatLife::setCharacteristics(engine::Group& layer) {
  std::vector<std::pair<double, int>> tops;
  tops.reserve(cats_.size());
  // Sorts pairs of top edge and index, so cats_ keeps the order that cat(index) depends on.
  for (const Cat& c : cats_) tops.emplace_back(c.object->y - c.object->height() / 2, c.index);
  // A stable sort keeps cats with equal tops in index order, so they do not swap places from frame
  // to frame.
  std::stable_sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Inserting again moves a cat to the end of the layer, in front of the ones before it. Tops of
  // 100, 80 and 120 for cats 1, 2 and 3 give the order 2, 1, 3.
  for (const auto& [top, index] : tops) layer.insert(cats_[size_t(index - 1)].object.get());
}

}  // namespace catLife
