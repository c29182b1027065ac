/*
 * Builds the bathroom, puts the cats in it and runs washing and pill giving on top of the shared
 * rules in life_. Control enters through the scene callbacks, through touches on the tools
 * (onObjectTouchBathroom), through the seat questions catLife asks the room, and through
 * runTimeBathroom on every frame. Washing is a chain: catReleased seats a cat, rubSoap raises
 * bubbles, moveShower starts or resumes the wash timer, showerTick removes bubbles and washEnd
 * frees the seat. tubCat_, bubbles_ and washTimer_ tie these steps together, so whatever ends a
 * wash must reset them together. Tool images, layers and rest positions are made in create, the
 * cats and furniture later in show.
 */
#include "pet/bathroom.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "pet/bathroomHelp.h"
#include "pet/catLife.h"
#include "pet/catsItemsModule.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"

namespace bathroom {
namespace {

using catLife::Cat;
using catLife::playSound;
using catsItemsModule::Point;

// The id must be one of those listed in pieces: the search result is dereferenced as it stands.
// The reference points into the constant table, so callers may keep it.
const Piece& piece(std::string_view id) {
  return *std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.id == id; });
}

// With the sound off this returns before it touches the audio, so nothing is stopped or started.
void playMusic() {
  if (!catLife::soundOn()) return;
  engine::Audio& audio = engine::app().audio();
  audio.stop(0);
  audio.play(music, -1);
}

// The tub's outline and seat.
double tubX() { return W_ / 2 + 50; }
double tubTop() { return 0.36 * H_ + 20; }
double tubBottom() { return 0.61 * H_ + 20; }
double tubHalfWidth() { return 0.265 * H_; }
// Tests a single point, the position of the object, not its outline; the borders count as inside.
bool onTub(double x, double y) {
  return std::abs(x - tubX()) <= tubHalfWidth() && y >= tubTop() && y <= tubBottom();
}
// Ten points below tubTop(), on the tub's middle axis.
Point seat() { return {tubX(), 0.36 * H_ + 30}; }

// A random whole y in [from H rounded, H - 30] for what stands outside that band.
double intoBand(engine::Random& random, double y, double from) {
  // With H_ = 320 and from = 0.55 the band is 176 to 290: a y of 200 is kept as it is, a y of 150
  // is drawn anew.
  const int top = int(std::lround(from * H_)), bottom = int(std::trunc(H_ - 30));
  return y < top || y > bottom ? double(random.range(top, bottom)) : y;
}

// The scene is also the Room that catLife consults. While tubCat_ is 0 the seat is free and
// tubCat() gives null, which switches off rubbing and washing without further checks.
class BathroomScene : public engine::Scene, public catLife::Room {
 public:
  // life_ receives this object twice, as the scene it makes timers, transitions and listeners on
  // and as its Room. That happens before the members after life_ are initialised, which works
  // because the CatLife constructor just stores the references and reserves its vector.
  BathroomScene() : engine::Scene(engine::SceneLife::perVisit), life_(*this, catLife::bathroomPolicy, *this) {}

  void create(const engine::SceneParams&) override {
    // Bound before show() fires the hook on entry, and held in a member so that the binding lasts
    // as long as the scene.
    musicHook_ = startBathroomBackgroundAudio.bind(playMusic);
    engine::Group& v = view();
    background_ = engine::newImage(v, background, W_ / 2, H_ / 2, W_, H_);
    background_->id = "BG";
    onTap(*background_, [this](const engine::TapEvent& e) { return onObjectTapBathroom(e); });

    const Piece& box = piece("FirstAid");
    // Images are placed by their centres, so half the size is added to get a left edge at 10 and a
    // top edge at 25. With H_ = 320 the box is 92.8 high and its centre lies at y 71.4.
    firstAid_ = image(v, box, 10 + box.w * H_ / 2, 25 + box.h * H_ / 2);
    const Piece& sink = piece("Sink");
    // The sink hangs under the box on the same axis, its top edge overlapping the box's bottom by
    // 5 points.
    image(v, sink, firstAid_->x, 25 + box.h * H_ - 5 + sink.h * H_ / 2);
    const Piece& window = piece("Window");
    image(v, window, tubX(), window.h * H_ / 2);
    const Piece& mat = piece("FloorMat");
    image(v, mat, tubX(), tubBottom() + mat.h * H_ / 2);

    catsItemsModule::createMenuColumn(v, menuColumn);
    createWidget::newBtn(v, {.width = 30, .height = 30, .image = helpButton,
                             .pressedImage = catsItemsModule::pressedImage(helpButton), .id = "Help", .x = 17,
                             .y = 17});

    // The shower at rest: 10 points left of the tub's right edge, on its top edge.
    shower_ = engine::newGroup(v);
    shower_->id = "Shower";
    showerRest_ = {tubX() + tubHalfWidth() - 10, tubTop()};
    shower_->setPosition(showerRest_.x, showerRest_.y);
    const Piece& head = piece("ShowerHead");
    // The head sits at the group's origin and the spray is offset from it, so placing the group
    // places both.
    head_ = image(*shower_, head, 0, 0);
    spray_ = sprites::createSprite(*shower_, {.frameWidth = 30, .frameHeight = 65.4, .numFrames = 5, .sheetWidth = 90,
                                              .sheetHeight = 130.8,
                                              .imagePath = "Images/bathroom/shower_anim/shower.png",
                                              .sequenceName = "Shower", .frames = {3, 4, 5}, .time = 1000});
    spray_->id = "Spray";
    spray_->setPosition(-10, 15);
    // Hidden and paused until takeShower() shows and plays it; putShowerBack() returns it to this
    // state.
    spray_->isVisible = false;
    spray_->pause();
    // The listener is on the group and not on the head, so shower_ stays the touched object while
    // its two children are lent to inUse_.
    watchTouches(*shower_);

    const Piece& tub = piece("Tub");
    // Made after the shower group, so the tub is drawn over the shower at rest.
    image(v, tub, tubX(), tubTop() + tub.h * H_ / 2);

    soapLayer_ = layer("soapLayer");
    soapRest_ = {tubX() + tubHalfWidth() - 20 - 0.012 * W_, tubTop() + 0.08 * H_};
    soap_ = engine::newImage(*soapLayer_, "Images/bathroom/soap.png", soapRest_.x, soapRest_.y, 40, 40);
    soap_->id = "Soap";
    watchTouches(*soap_);

    pillsLayer_ = layer("pillsLayer");
    // A tenth of the box's width to the right of its centre. newPill() reads both pillRest_ and
    // pillsLayer_, so they have to be set first.
    pillRest_ = {firstAid_->x + 0.1 * firstAid_->width(), firstAid_->y};
    newPill();

    litterLayer_ = layer("litterLayer");
    itemsLayer_ = layer("itemsLayer");
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase == engine::ScenePhase::Will) {
      // Physics runs before the later phase builds the room, because makeBallOnAString adds bodies
      // to it.
      app().physics().start();
      catLife::syncMoodCounters();
      if (app().scenes().previousName() != sceneName::reloadBathroom) startBathroomBackgroundAudio();
      return;
    }
    createCatsBathroom();
    // Both layers must exist before the frame handler is registered: runTimeBathroom uses them
    // without a null check.
    inUse_ = layer("showerInUse");
    sparkleLayer_ = layer("sparkleLayer");
    onFrame([this] { runTimeBathroom(); });
    bathroomHelp::showOnFirstVisit();
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will) return;
    // Pending timers and transitions go first. Their callbacks use cat.sprite, which giveBack()
    // sets to null.
    cancelOwned();
    // The shower sound loops without end, so leaving in the middle of a wash has to stop it here.
    stopShowerSound();
    life_.giveBack();
    for (auto& [id, sprite] : sprites::cat)
      if (sprite && sprite->isPlaying()) sprite->pause();
  }

  // --- catLife::Room: the tub seat

  bool catReleased(Cat& cat, bool dragged) override {
    // The answer true tells onCatTouch that the room has dealt with the release, so neither the
    // drop line nor dropCat applies. With the tub free the place alone decides, not whether the
    // cat was dragged.
    if (tubCat_ == 0) {
      if (!onTub(cat.object->x, cat.object->y)) return false;
      takeSeat(cat);
      return true;
    }
    // The seat is taken by another cat: this one falls under the ordinary drop rules, even when it
    // was let go over the tub.
    if (cat.index != tubCat_) return false;
    if (dragged) {
      // Out of the tub, wherever it was dropped (on the tub again, too).
      abandonWash();
      tubCat_ = 0;
      // takeSeat left the sprite paused. Once it plays and tubCat_ is 0, the end of its sequence
      // leads to a new action as for other cats.
      cat.sprite->play();
    }
    // A tap leaves the cat seated; onCatTouch goes on to pet it, and sequenceEndedAfterSad
    // restores the pose afterwards.
    return true;
  }

  // Called for each move event of a drag. Repeating it does no harm, since abandonWash then finds
  // no bubbles and no timer.
  void catDragged(Cat& cat) override {
    if (cat.index == tubCat_) abandonWash();
  }

  // Cat indices start at 1, so a free tub (0) passes over no cat.
  bool passOver(const Cat& cat) override { return cat.index == tubCat_; }

  // The tub cat draws no actions while it sits: the end of a pet (or of any pose it was
  // given meanwhile) brings it back to its still pose on the seat.
  bool sequenceEndedAfterSad(Cat& cat, std::string_view) override {
    // A sad tub cat does not get this far: onSprite has already put it back into "SitSad". The
    // true below keeps onSprite from drawing an action that could walk the cat off its seat.
    if (cat.index != tubCat_) return false;
    seatPose(cat);
    return true;
  }

 private:
  // Each new layer goes on top of what the view holds, so the order of the calls sets the depth
  // until toFront changes it.
  engine::Group* layer(const char* id) {
    engine::Group* g = engine::newGroup(view());
    g->id = id;
    return g;
  }

  // Width and height both scale with H_, so a piece keeps its proportions whatever W_ is.
  engine::Image* image(engine::Group& g, const Piece& p, double x, double y) {
    engine::Image* i = engine::newImage(g, std::string(p.image), x, y, p.w * H_, p.h * H_);
    i->id = std::string(p.id);
    return i;
  }

  // The listener keeps the object's address, which is also how onObjectTouchBathroom tells the
  // tools apart. The returned id is needed where the listener ends before its object, as for a
  // swallowed pill.
  int watchTouches(engine::DisplayObject& object) {
    return onTouch(object, [this, o = &object](const engine::TouchEvent& e) { return onObjectTouchBathroom(*o, e); });
  }

  // ---------------------------------------------------------------- the build

  void createCatsBathroom() {
    engine::Random& random = app().random();
    // Furniture comes before the cats: life_.start() may draw "Litter" or "Scratch" at once, and
    // these are refused while life_.furniture has no such piece.
    catsItemsModule::createLitter(*litterLayer_);
    litterLayer_->y = intoBand(random, litterLayer_->y, 0.55);
    life_.furniture.litter = litterLayer_;
    watchTouches(*litterLayer_);
    for (std::string_view item : prop::itemTbl) {
      // An item without an entry in purchase counts as owned.
      if (!prop::purchase.value(std::string(item), true)) continue;
      if (item == "scratcher") {
        scratcher_ = engine::newImage(*itemsLayer_, "Images/toys sprites/scratcher.png", fixScratcherX,
                                      intoBand(random, fixScratcherY, 0.55), 78.9, 30);
        scratcher_->id = "scratcher";
        life_.furniture.scratcher = scratcher_;
        watchTouches(*scratcher_);
      } else if (item == "shaft_ball") {
        ballLayer_ = layer("ballLayer");
        life_.makeBallOnAString(*itemsLayer_, *ballLayer_);
      }
    }
    catsLayer_ = layer("catsLayer");
    // The cats must be lent in rising order from 1, because life_.cat(index) looks up element
    // index - 1.
    for (size_t n = 1; n <= prop::catCount; ++n) {
      Cat& cat = life_.lend(*catsLayer_, std::string(prop::catId(n)), int(n));
      // Corrected before start(), which measures walking distances from the cat's current place.
      cat.object->y = intoBand(random, cat.object->y, 0.65);
      life_.start(cat, true);
      // Compares with the cats lent so far, so of two on the same place the later one walks away.
      // Its walk replaces the action that start() has just chosen.
      life_.crowding(cat);
    }
    // Without the ball the layer stays empty, but it has to exist because the frame code calls
    // toFront on it.
    if (!ballLayer_) ballLayer_ = layer("ballLayer");
    ballLayer_->toFront();
  }

  // ---------------------------------------------------------------- per frame

  void runTimeBathroom() {
    life_.syncRecords();
    ballLayer_->toFront();
    setCharacteristicsBathroom();
    // The places go to shared variables on every frame, so leaving the room at any moment keeps
    // them.
    fixLitterX = litterLayer_->x, fixLitterY = litterLayer_->y;
    if (scratcher_) fixScratcherX = scratcher_->x, fixScratcherY = scratcher_->y;
    // While the shower is held, its head and spray are children of inUse_ and moveShower moves
    // just shower_. This step is what makes the visible parts follow.
    inUse_->setPosition(shower_->x, shower_->y);
  }

  // The depth order: the cats by their top edges, then above them the ball, the bubbles, the
  // shower in use, the soap and the sparkles, and the ball once more on top.
  void setCharacteristicsBathroom() {
    // This sorts the cats inside their layer; the layer itself is then raised over the tub and the
    // furniture. As it runs on every frame, a toFront elsewhere that disagrees with this order is
    // undone at the next one.
    life_.setCharacteristics(*catsLayer_);
    catsLayer_->toFront();
    ballLayer_->toFront();
    for (engine::Image* b : bubbles_) b->toFront();
    inUse_->toFront();
    soap_->toFront();
    sparkleLayer_->toFront();
    ballLayer_->toFront();
  }

  // A double tap on the floor calls a cat (the rule set's), the tub cat passed over.
  bool onObjectTapBathroom(const engine::TapEvent& e) { return life_.onObjectTap(e); }

  // ---------------------------------------------------------------- the tub

  void takeSeat(Cat& cat) {
    // moveStraight is used because, unlike a walk, it neither clamps the target to the floor nor
    // applies the arrival rules. soapCount_ is already 0 here: both ways off the seat, abandonWash
    // and washEnd, reset it through putSoapAway.
    tubCat_ = cat.index;
    cat.sprite->setSequence("Sit");
    cat.sprite->pause();
    life_.moveStraight(cat, seat(), hopMs, nullptr);
    soapActive_ = true;
  }

  // The still pose of the tub cat, on its seat (a tap's pet may have cut the move there short).
  // The pose is "SitSad" for a sick cat unless one is given.
  void seatPose(Cat& cat, const char* pose = nullptr) {
    cat.sprite->setSequence(pose ? pose : life_.isSick(cat) ? "SitSad" : "Sit");
    cat.sprite->pause();
    // A move still running would overwrite the position set next, so it is cancelled first.
    life_.cancelMove(cat);
    cat.object->setPosition(seat().x, seat().y);
  }

  Cat* tubCat() { return life_.cat(tubCat_); }

  void putSoapAway() {
    soapActive_ = false;
    soapCount_ = 0;
  }

  // Clearing the id matters as much as cancelling: moveShower takes 0 to mean that a wash has to
  // be started and another value to mean that one may be resumed.
  void cancelWashTimer() {
    catsItemsModule::timer_cancel(washTimer_);
    washTimer_ = 0;
    showerRunning_ = false;
  }

  void cancelFades() {
    for (int& fade : fades_) catsItemsModule::cancel_transition(fade);
    fades_.clear();
  }

  // Drops the bubbles, the fades, the soap's count and the wash timer, but leaves tubCat_ alone.
  // During a drag the cat still counts as the tub cat, and catReleased frees the seat when it is
  // let go.
  void abandonWash() {
    for (engine::Image* b : bubbles_) b->removeSelf();
    bubbles_.clear();
    cancelFades();
    putSoapAway();
    cancelWashTimer();
  }

  // The number of bubbles present picks the next picture: with two there, the third is
  // bubbles03.png. The bubble copies the cat's place and size once and does not follow it later,
  // which is enough while the cat sits still.
  void addBubble() {
    Cat* cat = tubCat();
    if (!cat || bubbles_.size() >= bubbleAt.size()) return;
    const int n = int(bubbles_.size()) + 1;
    engine::Image* b = engine::newImage(view(), "Images/bathroom/bubbles/bubbles0" + std::to_string(n) + ".png",
                                        cat->object->x, cat->object->y, cat->object->width(), cat->object->height());
    b->id = std::to_string(n);
    b->name = "Bubble";
    b->toFront();
    bubbles_.push_back(b);
  }

  // ---------------------------------------------------------------- touches on the tools

  bool onObjectTouchBathroom(engine::DisplayObject& object, const engine::TouchEvent& e) {
    engine::Input& input = app().input();
    const bool isSoap = &object == soap_, isShower = &object == shower_;
    Pill* pill = pillOf(object);
    switch (e.phase) {
      case engine::TouchPhase::Began:
        // Makes onObjectTap ignore the next tap on the floor, so that handling a tool does not
        // call a cat.
        life_.floorTapGuard() = true;
        // No hold and no focus are given here, so the later moves and the release of this finger
        // do nothing.
        if (isSoap && !soapActive_) return true;
        // Even with a delay of 0 the drag mode is set by a timer, so moves that arrive before it
        // fires are ignored.
        life_.beginHold(object, 0);
        if (&object == litterLayer_ || &object == scratcher_) object.toFront();
        // Taken out of its own layer so that the depth order can raise it above the cats.
        // releaseSoap puts it back after the flight home.
        if (isSoap) view().insert(soap_);
        if (isShower) takeShower(e);
        if (pill) liftPill(*pill);
        input.setFocus(&object, e.touchId);
        return true;
      case engine::TouchPhase::Moved:
        if (input.focus(e.touchId) != &object || !life_.dragMode()) return true;
        if (isSoap) rubSoap(e.x, e.y);
        else if (isShower) moveShower(e.x, e.y);
        else if (pill) pill->sprite->setPosition(e.x, e.y);
        else catsItemsModule::moveAreaOfCatItems(object, e.x, e.y);
        return true;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled: {
        // The focus can be gone before the finger lifts, as when washEnd takes the shower away.
        // Such a release must not run the steps below.
        if (input.focus(e.touchId) != &object) return true;
        if (&object == litterLayer_ || &object == scratcher_) dropItem(object);
        life_.releaseHold(object);
        if (&object == litterLayer_) fixLitterX = object.x, fixLitterY = object.y;
        if (&object == scratcher_) fixScratcherX = object.x, fixScratcherY = object.y;
        if (isSoap) releaseSoap();
        if (isShower) releaseShower();
        if (pill) dropPill(*pill);
        // Comes last, since it clears the drag mode and the focus.
        life_.endTouch(e.touchId);
        return true;
      }
    }
    return true;
  }

  // A litter box or scratcher released on the tub lands in front of it, one released high
  // on the wall slides down to 0.6 H.
  void dropItem(engine::DisplayObject& item) {
    // The tub is tested first because its band overlaps the wall. With H_ = 320, y 150 goes to 224
    // on the tub and to 192 beside it, while y 250 stays where it is.
    std::optional<double> y;
    if (onTub(item.x, item.y)) y = 0.7 * H_;
    else if (item.y < 0.6 * H_) y = 0.6 * H_;
    if (!y) return;
    engine::TweenProps props;
    props.y = *y, props.time = hopMs;
    props.onComplete = [this](engine::DisplayObject* o) {
      if (o == litterLayer_) fixLitterX = o->x, fixLitterY = o->y;
      if (o == scratcher_) fixScratcherX = o->x, fixScratcherY = o->y;
    };
    transition(&item, std::move(props));
  }

  // --- the soap

  bool overTubCat(double x, double y) {
    Cat* cat = tubCat();
    if (!cat) return false;
    const engine::DisplayObject& o = *cat->object;
    return std::abs(x - o.x) <= o.width() / 2 && std::abs(y - o.y) <= o.height() / 2;
  }

  void rubSoap(double x, double y) {
    soap_->setPosition(x, y);
    if (!overTubCat(x, y)) return;
    // Counts move events over the cat, not the distance rubbed. The count does not fall when the
    // shower takes a bubble, so each threshold gives its bubble at most once per seat.
    ++soapCount_;
    if (std::find(bubbleAt.begin(), bubbleAt.end(), soapCount_) != bubbleAt.end()) addBubble();
  }

  void releaseSoap() {
    if (!soapActive_) return;
    engine::TweenProps props;
    props.x = soapRest_.x, props.y = soapRest_.y, props.time = flyBackMs;
    props.onComplete = [this](engine::DisplayObject* o) { soapLayer_->insert(o); };
    transition(soap_, std::move(props));
    // Decided on release and not during the rub: after 149 rubs the soap can be taken again, after
    // 150 it waits for the next cat on the seat.
    if (soapCount_ >= soapWornOut) soapActive_ = false;
  }

  // --- the shower

  void takeShower(const engine::TouchEvent& e) {
    // Remembered so that washEnd can end this very touch.
    showerTouch_ = e.touchId;
    // The group is held 40 points to the left of the finger: a touch at x 300 puts it at 260. Its
    // y changes with the first move.
    shower_->x = e.x - 40;
    inUse_->setPosition(shower_->x, shower_->y);
    inUse_->insert(head_);
    inUse_->insert(spray_);
    inUse_->toFront();
    head_->rotation = -30;
    // Stops a sound still running before its handle is overwritten, since an endless one could no
    // longer be stopped through showerSound_.
    stopShowerSound();
    if (catLife::soundOn()) showerSound_ = app().audio().play("sounds/shower.wav", -1);
    spray_->isVisible = true;
    catsItemsModule::playSequence(spray_, "Shower");
  }

  void moveShower(double x, double y) {
    shower_->setPosition(x - 40, y);
    // Undoes the half transparency that beginHold gives a held object.
    shower_->alpha = 1;
    Cat* cat = tubCat();
    if (!cat || bubbles_.empty()) return;
    const engine::DisplayObject& o = *cat->object;
    const double top = o.y - o.height() / 2, bottom = o.y + o.height() / 2;
    // The reach is measured from the shower's position, not from the finger. For a cat at y 150
    // that is 60 high, the shower's y must lie between 110 and 150.
    if (std::abs(shower_->x - o.x) > o.width() / 2 || shower_->y < top - 10 || shower_->y > bottom - 30) return;
    // The first hit starts the wash, and a later one resumes a wash paused by a release. Moving
    // off the cat does not pause it; letting go of the shower does.
    if (!washTimer_) startShower();
    else if (!showerRunning_ && app().timers().resume(washTimer_)) showerRunning_ = true;
  }

  void startShower() {
    for (size_t k = 0; k < bubbles_.size(); ++k) {
      engine::TweenProps fade;
      fade.alpha = 0.5, fade.time = double(k + 1) * 1000;
      fades_.push_back(transition(bubbles_[k], std::move(fade)));
    }
    // Three ticks are enough, because a seat yields at most three bubbles and each tick takes one.
    // washEnd cancels what is left when there were fewer.
    washTimer_ = timer(tickMs, [this](const engine::TimerEvent&) { showerTick(); }, int(bubbleAt.size()));
    showerRunning_ = true;
  }

  // With two bubbles the first tick takes one of them and the dust cloud, and the second takes the
  // last bubble and ends the wash. The care flag set here keeps tryMood from giving the cat a new
  // cloud.
  void showerTick() {
    Cat* cat = tubCat();
    if (!bubbles_.empty()) {
      bubbles_.back()->removeSelf();
      bubbles_.pop_back();
    }
    if (!cat) return;
    if (life_.isDirty(*cat)) life_.removeDustCloud(*cat);
    life_.setCare(*cat, globalData::CareFlag::dirtyCatTimer);
    if (bubbles_.empty()) washEnd(*cat);
  }

  // Runs inside a tick of the wash timer that it cancels. The seat and the tools are free at once,
  // while the cat stays on the tub until the delayed hop.
  void washEnd(Cat& cat) {
    life_.setCare(cat, globalData::CareFlag::dirtyCatTimer);
    shared::selectCat.erase();
    cancelWashTimer();
    cancelFades();
    // The callback keeps the index and looks the cat up when it fires, so it holds no reference
    // into life_.
    const int index = cat.index;
    timer(hopDelayMs, [this, index](const engine::TimerEvent&) {
      Cat* c = life_.cat(index);
      if (!c) return;
      life_.moveStraight(*c, {c->object->x, 0.7 * H_}, hopMs, [this](Cat& hopped) { sparkle(hopped); });
    });
    // The shower goes back at once and the finger holds nothing any more.
    if (app().input().focus(showerTouch_) == shower_) life_.endTouch(showerTouch_);
    putShowerBack();
    // Set directly and not by a flight. The touch has lost its focus, so lifting the finger later
    // will not run releaseShower.
    shower_->setPosition(showerRest_.x, showerRest_.y);
    shower_->alpha = 1;
    putSoapAway();
    tubCat_ = 0;
  }

  // Returns just the head, the spray and the sound. Placing the group is left to the caller:
  // releaseShower lets it fly, washEnd sets it.
  void putShowerBack() {
    head_->rotation = 0;
    stopShowerSound();
    shower_->insert(head_);
    shower_->insert(spray_);
    spray_->isVisible = false;
    spray_->pause();
  }

  void stopShowerSound() {
    if (showerSound_ > 0) app().audio().stop(showerSound_);
    showerSound_ = 0;
  }

  void releaseShower() {
    engine::TweenProps props;
    props.x = showerRest_.x, props.y = showerRest_.y, props.time = flyBackMs;
    transition(shower_, std::move(props));
    // Done right after the flight starts, so that the head is a child of shower_ again and travels
    // with it.
    putShowerBack();
    if (bubbles_.empty()) {
      cancelWashTimer();
    } else if (showerRunning_) {
      showerRunning_ = false;
      // The id is kept, so the next hit resumes the remaining ticks in place of a fresh set of
      // three.
      app().timers().pause(washTimer_);
    }
    cancelFades();
  }

  void sparkle(Cat& cat) {
    engine::Sprite* s = sprites::createSprite(*sparkleLayer_, {.frameWidth = 40, .frameHeight = 40, .numFrames = 3,
                                                               .sheetWidth = 80, .sheetHeight = 80,
                                                               .imagePath = "Images/bathroom/shiny/shiny.png",
                                                               .sequenceName = "Shiny", .frames = {1, 2, 3},
                                                               .time = 600, .loopCount = 3});
    s->id = "Shiny";
    s->setPosition(cat.object->x, cat.object->y);
    s->data = catsItemsModule::CatIndex{cat.index};  // catNum
    const int index = cat.index;
    onSprite(*s, [this, s, index](const engine::SpriteEvent& e) {
      // The cat's sprite has been paused since takeSeat and the hop does not start it; the end of
      // the sparkle is what sets it going again.
      if (e.phase != engine::SpritePhase::Ended) return;
      Cat* c = life_.cat(index);
      if (c && c->index != tubCat_) c->sprite->play();  // back on the seat meanwhile, it stays still
      s->removeSelf();
    });
    s->play();
    sparkleLayer_->toFront();
  }

  // --- the pills

  struct Pill {
    // The reference reads as null once the sprite has been removed, which forget() uses to drop
    // stale records.
    engine::Ref<engine::Sprite> sprite;
    int touch = 0;                    // its touch listener
    bool onBox = true;                // it lies on the first-aid box (only one ever does)
    int flight = 0;                   // its flight back to the box, ended when it is caught
    int eatTimer = 0, cureTimer = 0;  // its own, so two pills in a second both cure
  };

  Pill* pillOf(const engine::DisplayObject& object) {
    for (Pill& p : pills_)
      if (p.sprite.get() == &object) return &p;
    return nullptr;
  }

  void newPill() {
    engine::Sprite* s = sprites::createSprite(*pillsLayer_, {.frameWidth = 40, .frameHeight = 40, .numFrames = 4,
                                                             .sheetWidth = 80, .sheetHeight = 80,
                                                             .imagePath = "Images/bathroom/pill/pill.png",
                                                             .sequenceName = "Pill", .frames = {4, 3, 2, 1},
                                                             .time = 2000});
    s->id = "Pill";
    s->setPosition(pillRest_.x, pillRest_.y);
    s->play();
    pills_.push_back(Pill{s});
    pills_.back().touch = watchTouches(*s);
  }

  // Call it before the sprite is removed, as its record is found by the pointer.
  void forget(engine::Sprite* s) {
    pills_.remove_if([s](const Pill& p) { return p.sprite.get() == s || !p.sprite; });
  }

  // A pill taken from the box leaves a new one there; one caught on its way back is only
  // held again.
  void liftPill(Pill& pill) {
    engine::Sprite* s = pill.sprite.get();
    // Otherwise the flight would end in the player's hand and its completion would delete the
    // pill.
    catsItemsModule::cancel_transition(pill.flight);
    pill.flight = 0;
    view().insert(s);
    s->alpha = 1;
    s->pause();
    s->setFrame(4);
    // The exchange yields true for the first lift alone, so catching the same pill again adds none
    // to the box.
    if (std::exchange(pill.onBox, false)) newPill();
  }

  void dropPill(Pill& pill) {
    engine::Sprite* s = pill.sprite.get();
    Cat* patient = nullptr;
    for (Cat& cat : life_.cats()) {
      const engine::DisplayObject& o = *cat.object;
      if (std::abs(s->x - o.x) <= o.width() / 2 && s->y >= o.y - o.height() / 2 && s->y <= o.y + o.width() / 2) {
        // The first cat in index order whose box holds the pill is taken, whichever is drawn on
        // top.
        patient = &cat;
        break;
      }
    }
    if (!patient || !life_.isSick(*patient)) {
      engine::TweenProps props;
      props.x = pillRest_.x, props.y = pillRest_.y, props.time = pillBackMs;
      // The box got its replacement when this pill was lifted, so the returning one is removed on
      // arrival.
      props.onComplete = [this](engine::DisplayObject* o) {
        forget(static_cast<engine::Sprite*>(o));
        o->removeSelf();
      };
      pill.flight = transition(s, std::move(props));
      return;
    }
    // Without its listener the pill cannot be lifted again before cureTimer removes it.
    detach(pill.touch);  // swallowed: it lies where it was dropped until it is gone
    Cat& cat = *patient;
    cat.sprite->pause();
    life_.cancelMove(cat);
    life_.playSeq(cat, "Eat");
    // The care flag is set at once, though the sick mark stays for another second. It keeps
    // tryMood from making the cat sick again.
    life_.setCare(cat, globalData::CareFlag::sickCatTimer);
    playSound("sounds/pill.m4a");
    const int index = cat.index;
    pill.eatTimer = timer(pillEatMs, [this, index](const engine::TimerEvent&) {
      Cat* c = life_.cat(index);
      if (!c) return;
      if (c->index != tubCat_) return c->sprite->play();
      // After 500 ms the cat still carries its sick mark, which goes at 1000 ms. The pose is
      // therefore passed in, chosen by sadness, as the default would show it sick.
      seatPose(*c, life_.isSad(*c) ? "SitSad" : "Sit");
    });
    // Holds a reference to the sprite and not to the Pill record, since either may be gone when
    // the timer fires.
    pill.cureTimer = timer(pillCureMs, [this, index, swallowed = engine::Ref<engine::Sprite>(s)](const engine::TimerEvent&) {
      if (engine::Sprite* p = swallowed.get()) forget(p), p->removeSelf();
      Cat* c = life_.cat(index);
      // The mark may have gone already, for example through petSadCat, so it is checked once more.
      if (c && c->sick) life_.removeSickMark(*c);
    });
  }

  catLife::CatLife life_;
  engine::Image *background_ = nullptr, *firstAid_ = nullptr, *head_ = nullptr, *soap_ = nullptr,
                *scratcher_ = nullptr;
  engine::Sprite* spray_ = nullptr;
  engine::Group *shower_ = nullptr, *inUse_ = nullptr, *soapLayer_ = nullptr, *pillsLayer_ = nullptr,
                *litterLayer_ = nullptr, *itemsLayer_ = nullptr, *catsLayer_ = nullptr, *ballLayer_ = nullptr,
                *sparkleLayer_ = nullptr;
  Point showerRest_, soapRest_, pillRest_;
  int tubCat_ = 0;  // cat index, 0 for none
  bool soapActive_ = false;
  int soapCount_ = 0;
  // In order of appearance; showerTick takes them from the back.
  std::vector<engine::Image*> bubbles_;
  std::vector<int> fades_;
  // Zero means no wash. With an id set, showerRunning_ tells a running timer from a paused one.
  int washTimer_ = 0;
  bool showerRunning_ = false;
  int showerTouch_ = 0, showerSound_ = 0;
  // A list, because liftPill and newPill add a record while a reference to another one is in use,
  // and list elements do not move.
  std::list<Pill> pills_;
  HookBinding musicHook_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::bathroomScene, [] { return std::make_unique<BathroomScene>(); });
}

}  // namespace bathroom
