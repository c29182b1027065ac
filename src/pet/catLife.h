#pragma once
// catLife: the one rule set of a cat's life in a room, shared by home and the bathroom.
//
// A room scene owns one CatLife. It lends the shared cat sprites into cat objects, draws
// each cat's next action, walks and runs the cats, applies the arrival rules and the ends
// of sequences, gives and clears the moods (sad, sick, dirty; hunger through the room),
// handles the touches on cats (tap, pet, hold, drag, drop), calls a cat by a double tap on
// the floor, swings the ball on a string and keeps the cats' records and depth order each
// frame. What differs between the rooms is a RoomPolicy (plain values) and a Room (the few
// places where a room adds rules of its own: the bowl in home, the tub in the bathroom).
//
// A cat's next action is drawn in a loop: an action refused by its condition, or one that
// only puts a mark on the cat, is followed by another draw at once, never by a recursion
// through timers. Every random choice comes from the app's one seeded source.
//
// Lifetimes: the moves, the hold timer and the swing's timers are the scene's own (made
// through its helpers) and end when it hides; the sprite listeners put on the lent sprites
// are taken off again by giveBack(), which the room calls in its hide "will". Pointers to
// the room's furniture are valid while the scene is built; the cats and their marks are
// kept as checked references.
//
// Mood counters (sadCount, sickCount, dirtyCount, hungryCount on the scene manager) are
// written from the mood registries after every change, so each always equals the number
// of cats that carry that mood's mark; the one exception is the dust cloud home gives the
// cat of the platform game, which dirtyCount leaves out.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Ref.h"
#include "pet/catsItemsModule.h"
#include "state/globalData.h"
#include "state/perLaunch.h"

namespace engine {
class Scene;
class Sprite;
struct TouchEvent;
struct TapEvent;
}  // namespace engine

namespace catLife {

// The differences between the rooms' cat lives, as plain values.
struct RoomPolicy {
  std::string room;          // the floor of randPointSelction: "" home, "bathroom"
  double floorTop;           // moves end at or below floorTop x H
  bool hunger;               // "Hungry" may come (through Room::hungry); else it draws again
  bool bed;                  // a walk that ends in the bed zone puts an undressed cat to sleep
  bool dressing;             // worn items refuse "Sleep", "Jiggle", "Clean" and "Play"
  bool sadPoseForSad;        // "Sit" shows "SitSad" for a sad cat too, not only a sick one
  bool sadAlwaysSits;        // "Sad" sits sad even when no heart may come (else it draws again)
  bool firstActionBySequence;  // at each entry the sprite's sequence names the first action
  double catHoldMs = 500;    // a held cat becomes draggable after this
  std::optional<double> catDropLine;  // a released cat above line x H slides down to it
};

inline const RoomPolicy homePolicy{"", 0.42, true, true, true, true, false, false, 500, std::nullopt};
inline const RoomPolicy bathroomPolicy{"bathroom", 0.65, false, false, false, false, true, true, 500, 0.55};

inline constexpr double walkPace = 20, runPace = 15;  // ms per point of distance
inline constexpr double runBeyond = 150;               // a targeted walk longer than this is run

// One cat in the room.
struct Cat {
  engine::Ref<engine::Group> object;   // the cat object: name "Cat", id the cat id
  engine::Ref<engine::Sprite> sprite;  // the lent shared sprite, until it is given back
  std::string id;
  int index = 0;
  int petCount = 0;
  int pathCount = 0;
  bool wearItem = false, haveHat = false, haveBowtie = false, haveBunnyear = false, haveMonocle = false,
       haveBread = false;
  std::string prevSeq = "null";
  std::string afterWalkAnimation;
  globalData::CatRecord care;  // the four care flags as last read from the record
  int move = 0;                // the running move (a transition of the scene), 0 when none
  int spriteListener = 0;  // the scene's handle of its listener on the lent sprite
  // The marks this room made on the cat (inside its object), empty when none.
  engine::Ref<engine::DisplayObject> heart, sick, food, dirty;

  catsItemsModule::Point place() const;
  std::string_view sequence() const;
};

// The places where a room adds rules of its own; each returns true when it took the case.
class Room {
 public:
  virtual ~Room() = default;
  // "Hungry" drawn (only with RoomPolicy::hunger): false makes the cat draw again.
  virtual bool hungry(Cat&) { return false; }
  // The first arrival rule (home: a hungry cat and food in the bowl).
  virtual bool arrive(Cat&) { return false; }
  // A finite sequence ended: before the sad rule (home: the end of a meal) and after it.
  virtual bool sequenceEndedBeforeSad(Cat&, std::string_view) { return false; }
  virtual bool sequenceEndedAfterSad(Cat&, std::string_view) { return false; }
  // A cat released (dragged or tapped), before the drop line and the drop rules; true
  // leaves the cat where the room put it (the tub seat).
  virtual bool catReleased(Cat&, bool /*dragged*/) { return false; }
  // A cat dragged by the finger (the tub cat's wash is abandoned).
  virtual void catDragged(Cat&) {}
  // A double tap passes over this cat (the tub cat).
  virtual bool passOver(const Cat&) { return false; }
};

// The furniture the rule set walks cats to; any may be absent.
struct Furniture {
  engine::DisplayObject* litter = nullptr;
  engine::DisplayObject* scratcher = nullptr;
  engine::DisplayObject* ball = nullptr;    // the ball on a string, hanging from its top edge
  engine::DisplayObject* anchor = nullptr;  // its anchor; the pivot is the anchor's lower edge
};

class CatLife {
 public:
  CatLife(engine::Scene& scene, const RoomPolicy& policy, Room& room);
  CatLife(const CatLife&) = delete;
  CatLife& operator=(const CatLife&) = delete;

  const RoomPolicy& policy() const { return policy_; }
  std::vector<Cat>& cats() { return cats_; }
  Cat* cat(int index);  // 1-based; nullptr out of range
  Cat* catNamed(const std::string& id);
  Furniture furniture;

  // --- the build: lends cat `id`'s sprite into a new cat object in `layer`, reads its care
  // flags and petCount, draws its marks again from the registries and wires its touch and
  // sequence listeners. Returns the cat.
  Cat& lend(engine::Group& layer, const std::string& id, int index);
  // Gives the cat a fresh dust cloud in place of any it has.
  void giveDustCloud(Cat& cat);
  // The same for the cat of the platform game, at each build of home: the cloud keeps the
  // count as it was (a cloud of its own stays counted, a new one is not).
  void giveGameCatDustCloud(Cat& cat);
  // The first action of a cat at the build: its sprite resumes, then it draws a new
  // weighted action or (bySequence) takes the action its sprite's sequence names; a finite
  // sequence that names none plays on, an endless one draws anew, so no cat is left
  // standing still.
  void start(Cat& cat, bool bySequence);
  // The crowding rule at the cat's place; true when it walked on.
  bool crowding(Cat& cat);
  // Hide "will": every sprite back into catGlobalGroup (hidden, scale 1, at (0, 0), paused,
  // without this room's listener).
  void giveBack();

  // --- actions (the rooms' entry points keep these names)
  void createCatAction(Cat& cat);
  void playCatAction(Cat& cat, std::string_view action);
  void createWalkAnimation(Cat& cat, double pace, const std::string& left, const std::string& right);
  void setSpriteSequence(double distance, int catIndex, catsItemsModule::Point p);
  void createCatTransition(Cat& cat, catsItemsModule::Point p, double time);
  // A straight move, unclamped, without the crowding and arrival rules.
  void moveStraight(Cat& cat, catsItemsModule::Point p, double time, std::function<void(Cat&)> then);
  void cancelMove(Cat& cat);
  // Where a move to p ends: p held within x [width / 2, W - 80], y [floorTop H, H - height / 2].
  catsItemsModule::Point clampToFloor(const Cat& cat, catsItemsModule::Point p) const;
  void onSprite(Cat& cat, std::string_view endedSequence);
  void startPivotJoint();
  // The ball on a string: its post (id "Shaft", centred at (30, 0.7 H)) and ball
  // ("shaft_ball", hanging from its top edge) in ballLayer, the invisible anchor
  // ("shaft_rect", its lower edge the pivot) in itemsLayer, each with a static sensor body.
  void makeBallOnAString(engine::Group& itemsLayer, engine::Group& ballLayer);

  // --- moods
  bool isSad(const Cat& c) const;
  bool isSick(const Cat& c) const;
  bool isHungry(const Cat& c) const;
  bool isDirty(const Cat& c) const;
  void setCare(Cat& cat, globalData::CareFlag flag);
  void petSadCat(Cat& cat);
  void giveFoodMark(Cat& cat);
  void removeFoodMark(Cat& cat);
  void removeSickMark(Cat& cat);
  void removeDustCloud(Cat& cat);

  // --- touches
  // The touch handler of every cat object.
  bool onCatTouch(Cat& cat, const engine::TouchEvent& e);
  // Hold: a touch began on an object; after delayMs it is draggable (alpha 0.5).
  void beginHold(engine::DisplayObject& object, double delayMs);
  // The end of any touch: alpha 1, the hold cancelled. Drag mode stays until endTouch.
  void releaseHold(engine::DisplayObject& object);
  void endTouch(int touchId);
  bool dragMode() const { return dragMode_; }
  bool& floorTapGuard() { return floorTapGuard_; }
  // The background's tap handler (double tap calls a cat).
  bool onObjectTap(const engine::TapEvent& e);

  // --- per frame: records, care flags, depth order of the cats in `layer`.
  void syncRecords();
  void setCharacteristics(engine::Group& layer);

  // Sequence sets.
  static bool isWalking(std::string_view seq);  // the walks and runs a move arrives in
  static bool isMoving(std::string_view seq);   // those and the chase walks, tested at a drop
  void playSeq(Cat& cat, const std::string& seq);

 private:
  bool tryAction(Cat& cat, std::string_view action);
  bool tryMood(Cat& cat, std::string_view action);
  void arrived(Cat& cat);
  void arrivalRules(Cat& cat);
  void catInBedArea(Cat& cat, bool dressed);
  void catInLitterArea(Cat& cat);
  void walkOn(Cat& cat);  // the crowding walk
  bool crowdedAt(const Cat& cat) const;
  bool atSpot(const Cat& cat, catsItemsModule::Point spot) const;
  std::optional<catsItemsModule::Point> litterSpot() const;
  std::optional<catsItemsModule::Point> playSpot() const;
  std::optional<catsItemsModule::Point> scratchSpot(const Cat& cat) const;
  bool inLitterArea(const Cat& cat) const;
  bool inBedZone(const Cat& cat) const;
  void removeMark(engine::Ref<engine::DisplayObject>& mark,
                  std::map<std::string, engine::Ref<engine::DisplayObject>>& registry, const std::string& id);
  void endSwing();
  void dropCat(Cat& cat);

  engine::Scene& scene_;
  const RoomPolicy& policy_;
  Room& room_;
  std::vector<Cat> cats_;
  bool dragMode_ = false;
  bool floorTapGuard_ = false;
  int holdTimer_ = 0;
  struct DoubleTap {
    double x = 0, y = 0;
    int count = 1;
    bool remembered = false;
  } lastDoubleTap_;
  int swingCount_ = 1;
  int joint_ = 0, swingTimer_ = 0, swingEndTimer_ = 0;
  std::optional<catsItemsModule::Point> ballRest_;  // where the ball hangs when still
};

// What lasts across the rooms' visits: the dust clouds given to the cat of the platform game
// on a clean coat, by cat id. They change nothing in the cats' life and no counter holds them.
struct State {
  std::set<std::string> uncountedClouds;
};
inline PerLaunch<State> state;

// The dust clouds that dirtyCount holds: all but the uncounted ones.
int countedClouds();

// Writes the four mood counters from the registries.
void syncMoodCounters();

// The rooms' sounds play only while soundOn of game_data is set; `times` in all.
bool soundOn();
void playSound(const char* file, int times = 1);

}  // namespace catLife
