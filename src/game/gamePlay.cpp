/*
 * Drives a run from contacts, touches and frames. A contact that begins on the cat becomes a
 * Contact, ruleFor picks one Action from it and the run flags, and act carries it out, largely by
 * setting flags that later contacts, touches and frames read. The shared globals are filled first,
 * then the course is built, then the finish and the cat are placed, and the frame and touch
 * listeners start last. Every ending passes through endSteps, which stops those two listeners, and
 * a timer then opens the results. Hiding clears the globals that point into the run and gives the
 * cat back.
 */
#include "game/gamePlay.h"

#include <array>
#include <memory>
#include <string>

#include "PlatformPhysics/PlatformPhysics.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"
#include "game/Jump.h"
#include "game/cat.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "game/levelModule.h"
#include "game/obstaclePhysics.h"
#include "kit/splash.h"
#include "kit/sprites.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace gamePlay {

const char* actionName(Action action) {
  // Indexed by the enum's value, so the names must stay in the order of Action and a new action
  // needs its name at the same place.
  static constexpr std::array<const char*, 12> names = {
      "none",       "teleport",     "obstacleEnding", "frontCrash", "bottomBand", "finish",
      "openPortal", "showBridge",   "extraJump",      "endlessJumps", "stand",    "standAndFirstLanding",
  };
  return names[size_t(action)];
}

// The order matters, because one contact gives one action. The water and standing rules leave out
// notOver on purpose of the flow in act: after a front crash the cat can still reach the bottom
// band, and the standing count must go on matching leavesStanding, which does not look at
// isRunOver either.
Action ruleFor(const Contact& c, const RunFlags& f) {
  const bool notOver = !f.isRunOver, notFinished = !f.isFinished;
  const bool front = c.fixture == "Front", bottom = c.fixture == "Bottom";
  const bool ground = c.otherId == "Platform" || c.otherId == "Portal";
  const bool activation = c.otherName == "activate_platform" && notOver && !f.isActivating && notFinished;
  if (c.otherName == "teleportation" && notFinished) return Action::teleport;
  if (c.otherId == "Obstacle" && notOver && notFinished) return Action::obstacleEnding;
  if (ground && front && notOver && notFinished) return Action::frontCrash;
  if (c.otherId == "Water" && !f.hasHitBottom && notFinished) return Action::bottomBand;
  if (c.otherId == "Finish" && notOver && notFinished) return Action::finish;
  if (activation && c.portalEffect != "display") return Action::openPortal;
  if (activation && c.portalEffect == "display") return Action::showBridge;
  if (c.otherName == "2nd_jump" && notOver && !f.hasSecondJump && notFinished) return Action::extraJump;
  if (c.otherName == "infinite_jump" && notOver && !f.hasInfiniteJump) return Action::endlessJumps;
  if (c.otherId == "Portal" && bottom && notFinished) return Action::stand;
  if (c.otherId == "Platform" && bottom && notFinished) return Action::standAndFirstLanding;
  return Action::none;
}

// The mirror of the two standing rules in ruleFor: the same fixture, ids and isFinished test. If
// one side changes alone, sensorOverlaps_ drifts, and the cat could jump in mid-air or not jump
// from the ground.
bool leavesStanding(const Contact& c, const RunFlags& f) {
  return c.fixture == "Bottom" && (c.otherId == "Portal" || c.otherId == "Platform") && !f.isFinished;
}

// Both ends of a row are included and ids compare as text, which works because the numbers have
// two digits: "level07" lies between "level04" and "level09" and gives -35. An id outside the rows
// also gives -35.
double finishOffset(std::string_view levelId) {
  struct Row {
    std::string_view from, to;
    double offset;
  };
  static constexpr std::array<Row, 6> rows = {{
      {"level01", "level01", -40},
      {"level02", "level02", -40},
      {"level03", "level03", -30},
      {"level04", "level09", -35},
      {"level10", "level10", -40},
      {"level11", "level11", -35},
  }};
  for (const Row& r : rows)
    if (levelId >= r.from && levelId <= r.to) return r.offset;
  return -35;
}

// The id must match exactly. The empty result makes show go straight to startRun, even when the
// level is marked as played for the first time.
std::string_view tutorialPage(std::string_view levelId) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> pages = {{
      {"level01", "pg1"},
      {"level03", "pg2"},
      {"level04", "pg3"},
      {"level05", "pg4"},
  }};
  for (const auto& [id, page] : pages)
    if (id == levelId) return page;
  return "";
}

namespace {

constexpr const char* tutorialFolder = "Images/settings/gameplay_page/";
constexpr std::array<const char*, 2> runMusic = {"sounds/song3.mp3", "sounds/song4.mp3"};
constexpr const char* jumpSound = "sounds/jump.aiff";
constexpr const char* gameOverSound = "sounds/game_over.wav";
constexpr double endDelayMs = 1000;
constexpr double flightMs = 500;

engine::Physics& physics() { return engine::app().physics(); }
bool soundOn() { return prop::game_data.value("soundOn", true); }

class GamePlay : public engine::Scene {
 public:
  GamePlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    setUp();
    for (engine::Group** layer : {&bgGroup_, &platformGroup_, &obstacleGroup_, &finishGroup_, &rainbowGroup_,
                                  &catGroup_, &waterSplashGroup_, &tutorialGroup_})
      *layer = engine::newGroup(view());
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase != engine::ScenePhase::Did) return;
    // setUp leaves level_ empty when no module was loaded. Nothing has been built at this point,
    // so the scene can leave at once, but the splash must go here because no landing will take it
    // away.
    if (!level_) {
      engine::log::warn("gamePlay", "no level module for " + globals().levelNo);
      removeSplash();
      app().scenes().gotoScene("levelSelection");
      return;
    }
    createGameScene();
    const nlohmann::json& first = prop::isPlayingFirstTime;
    // Only the frame and touch listeners wait for the tutorial. The cat's body and collision
    // listener exist already, so its first landing can be handled while the page is open.
    if (first.value(globals().levelNo, false) && !tutorialPage(globals().levelNo).empty()) showTutorial();
    else startRun();
  }

  void hide(engine::ScenePhase phase) override {
    if (phase == engine::ScenePhase::Did) return;
    // The flight's end handler uses level_ and the finish layer, so it is cancelled before either
    // is let go.
    if (flight_) app().transitions().cancel(flight_);
    flight_ = 0;
    stopListeners();
    app().audio().stop(0);
    if (level_) level_->removeScene();
    globals().level = nullptr;
    globals().catShadow = nullptr;
    // The listener set in setUp captures this scene, so it must not stay in the globals once the
    // scene goes.
    globals().onGameSprite = nullptr;
    giveCatBack();
  }

 private:
  Globals& g() { return globals(); }

  // --- set-up, once per run
  void setUp() {
    physics().start();
    physics().setGravity(0, 50);
    Globals& gl = g();
    gl.speedOfPlatform = 7;
    const int number = shared::selectLevel.get();
    // A number outside 1 to levelCount gives an empty id instead of a lookup out of range.
    gl.levelNo = number >= 1 && number <= int(prop::levelCount) ? std::string(prop::levelId(size_t(number))) : "";
    selectLevel_ = number;
    level_ = levels::load(gl.levelNo);
    gl.level = level_;
    gl.ratio = H_ / 1536;
    // A level without stored shapes gets an empty set, so later code always has a set to ask.
    gl.physicsData = PlatformPhysics::physicsData(gl.levelNo, gl.ratio).value_or(PlatformPhysics::ShapeSet{});
    gl.physicsDataCat = cat::physicsData(0.5);
    gl.physicsDataJump = Jump::physicsData(0.24);
    if (level_) {
      const LevelLayout& l = level_->layout();
      gl.obstaclePhysicsData = obstaclePhysics::physicsData(l.obstacleWidth / l.bigObstacleWidth);
    }
    // Every run starts as the first: not jumping, and not yet landed either.
    gl.isJump.reset();
    gl.onGameSprite = [this](const engine::SpriteEvent& e) { onGameSprite(e); };
    catId_ = shared::selectCat.get();
    if (catId_.empty()) catId_ = "cat1";
    flags_ = RunFlags{};
    if (level_) {
      // The module outlives a run, so its offsets are written anew each time. shadowOffset reads
      // them back when the cat is placed.
      level_->catShadowOffsetY.clear();
      for (std::string_view id : prop::levelTbl) level_->catShadowOffsetY[std::string(id)] = id == "level02" ? 2 : 3;
    }
  }

  // --- build
  void createGameScene() {
    level_->createBg(*bgGroup_);
    level_->bgElement(*bgGroup_);
    level_->createLevel(*platformGroup_);
    level_->createObstacles(*obstacleGroup_);
    // The finish stands by the last right piece of the course, so this comes after createLevel.
    placeFinish();
    placeCat();
    const nlohmann::json& perc = prop::game_data["distances_perc"];
    // Falls back to 0, which draws no line, when the list is missing or short or the entry is not
    // a number. A level number of 0 would turn into a huge index and fail the size test too.
    const double best = perc.is_array() && size_t(selectLevel_ - 1) < perc.size() && perc[size_t(selectLevel_ - 1)].is_number()
                            ? perc[size_t(selectLevel_ - 1)].get<double>()
                            : 0;
    if (best > 1) {
      const double length = shared::totalLevelDistance.get();
      // The stored best is a percentage of the course: 40 on a course of 5000 points puts the line
      // at x = 2000, from where runTime scrolls it left.
      bestRunLine_ = engine::newImage(view(), "Images/dotted_line.png", best * length / 100, H_ / 2, H_ * 0.098, H_);
      bestRunLine_->id = "bestRunLine";
    }
  }

  void placeFinish() {
    const LevelLayout& l = level_->layout();
    engine::Sprite* rocket = sprites::createSprite(*finishGroup_, {.frameWidth = 112.5, .frameHeight = 150,
                                                                   .numFrames = 7, .sheetWidth = 337.5,
                                                                   .sheetHeight = 450,
                                                                   .imagePath = "Images/stars/rocket_sprites.png",
                                                                   .sequenceName = "Rocket",
                                                                   .frames = {1, 2, 3, 4, 5, 6, 7}, .time = 300,
                                                                   .loopCount = 1});
    rocket->id = "rocket";
    level_->rocket = rocket;
    engine::Image* glass =
        engine::newImage(*finishGroup_, "Images/cat_glass for rocket/" + catId_ + ".png", 0, -7, 54, 54);
    glass->id = "cat_glass";
    glass->isVisible = false;
    level_->cat_glass = glass;
    // The right pieces are keyed by run number, so the number of runs finds the last one. Without
    // that piece the finish is placed from x = 0.
    auto last = level_->p_right.find(l.runs());
    const double lastX = last != level_->p_right.end() ? last->second->x : 0;
    finishGroup_->x = lastX + finishOffset(g().levelNo);
    // The centre goes half the rocket's height, 75, above the surface and then 25 back down. With
    // H_ 768, ratio 0.5 and a surface of 200, the surface line is at 668, the centre at 618 and
    // the lower edge at 693, so 25 points reach below the line.
    finishGroup_->y = H_ - l.finishSurface() * g().ratio - 150.0 / 2 + 25;
    finishGroup_->id = "Finish";
    engine::FixtureDef box;
    // A sensor reports the contact without stopping the cat.
    box.isSensor = true;
    box.shape = {{-56.25, -75}, {56.25, -75}, {56.25, 75}, {-56.25, 75}};
    // The body sits on the group, not on the rocket, so scrolling or flying the group takes the
    // rocket, the glass and the body along. The group's id "Finish" is what ruleFor matches.
    physics().addBody(finishGroup_, engine::BodyType::Static, {box});
  }

  void placeCat() {
    auto found = sprites::cat.find(catId_);
    cat_ = found != sprites::cat.end() ? found->second : nullptr;
    if (!cat_) {  // no shared sprites yet (a scene test going straight here)
      cat_ = sprites::createCatSprites(*catGroup_, 1);
      ownCat_ = true;
    }
    const double surface = level_->layout().startSurface();
    const double line = H_ - surface * g().ratio;
    engine::Image* shadow = engine::newImage(*catGroup_, "Images/shadow_under_cat.png", 100, line - shadowOffset(), 15, 15);
    shadow->id = "catShadow";
    g().catShadow = shadow;
    catGroup_->insert(cat_.get());
    cat_->xScale = cat_->yScale = 0.5;
    cat_->setSequence("RunRightInfinite");
    // The centre starts 47 points above the surface. At scale 0.5 the cat is 30 points high, so
    // the bottom of its frame is 32 above the line and the run opens with a short drop, whose
    // contact is the first landing.
    cat_->setPosition(100, line - catSize / 2 - 17);
    cat_->id = "Cat";
    cat_->isVisible = true;
    // The same shape set later turns the number of the touched fixture into "Front" or "Bottom" in
    // onCatCollision, so the body must be built from this set.
    physics().addBody(cat_.get(), engine::BodyType::Dynamic, g().physicsDataCat.get("cat"), {.isFixedRotation = true});
    collision_ = onCollision(*cat_, [this](const engine::CollisionEvent& e) { onCatCollision(e); });
    sensorOverlaps_ = 0;
    landingPending_ = false;
  }

  double shadowOffset() const {
    auto it = level_->catShadowOffsetY.find(globals().levelNo);
    return it == level_->catShadowOffsetY.end() ? 0 : it->second;
  }

  void showTutorial() {
    engine::Group& t = *tutorialGroup_;
    const double bw = W_ * 0.7, bh = H_ * 0.6;
    engine::newImage(t, std::string(tutorialFolder) + "blue_bg.png", W_ / 2, H_ / 2, bw, bh)->id = "tutorialBg";
    double pw = bw * 0.9, ph = pw * 0.56, px = W_ / 2, py = H_ / 2;
    // The pages after the first are drawn at twice the size and moved up and left. With W_ 1000
    // the first page is 630 by 352.8 points, the others 1260 by 705.6.
    if (g().levelNo != "level01") pw *= 2, ph *= 2, px -= 10, py -= H_ * 0.12;
    const std::string page = std::string(tutorialFolder) + std::string(tutorialPage(g().levelNo)) + ".png";
    engine::newImage(t, page, px, py, pw, ph)->id = "tutorialPage";
    engine::ImageButtonOptions o;
    o.defaultFile = "Images/settings/exit_button.png";
    o.overFile = "Images/settings/exit_button_pressed.png";
    o.width = o.height = 50;
    o.id = "tutorialExit";
    o.onRelease = [this](const engine::ButtonEvent&) {
      closeTutorial();
      return true;
    };
    engine::Button* close = engine::newImageButton(t, std::move(o));
    close->setPosition(W_ / 2 - bw / 2, H_ / 2 - bh / 2);
  }

  void closeTutorial() {
    // The group goes at the end of the frame, after the button's release has run.
    tutorialGroup_->removeSelf();
    tutorialGroup_ = nullptr;
    // Saved before the run starts, so leaving the run early does not bring the page back.
    prop::isPlayingFirstTime[g().levelNo] = false;
    prop::save(prop::Table::isPlayingFirstTime);
    startRun();
  }

  void startRun() {
    frame_ = onFrame([this] { runTime(); });
    touch_ = onStageTouch([this](const engine::TouchEvent& e) { return onTouch(e); });
    cat_->play();
  }

  // Clearing the handles lets this run twice: endSteps calls it at the end of a run and hide calls
  // it again.
  void stopListeners() {
    if (frame_) removeFrame(frame_);
    if (touch_) detach(touch_);
    frame_ = touch_ = 0;
  }

  void removeCollisionListener() {
    if (collision_) detach(collision_);
    collision_ = 0;
  }

  // --- every frame while the run goes on
  void runTime() {
    // Done before the level's own step, so that step already sees isJump as false in the frame of
    // a delayed landing.
    landIfPending();
    level_->runtime(*cat_, g().isJump);
    // This line and the finish use the literal 7, the value setUp gives speedOfPlatform, and do
    // not follow that field. They have to match the course's scroll, or the line and the finish
    // slide against it.
    if (bestRunLine_) bestRunLine_->x -= 7;
    if (finishGroup_->numChildren() > 0) finishGroup_->x -= 7;
    const double vy = physics().linearVelocity(cat_.get()).y;
    // Positive y is down, so the cat is past the top of its jump with the finger still on the
    // screen. Disarming the cut here keeps the later release in onTouch from stopping the fall.
    if (vy > 0 && flags_.isCutArmed && flags_.isJumpTouchDown) {
      flags_.isCutArmed = false;
    } else if (g().catShadow && g().catShadow->y == H_ - 50 && g().isJump == false && vy == 0) {
      physics().applyLinearImpulse(cat_.get(), 0, -1, cat_->x, cat_->y);
    }
    // Contacts can push the cat sideways. Putting it back each frame keeps it at the x that the
    // head bump test and the shadow count on.
    cat_->x = 100;
    if (g().catShadow) g().catShadow->x = cat_->x;
    if (level_->createRainbow) level_->createRainbow->setPosition(cat_->x - catSize / 2 + 5, cat_->y);
    if (cat_->y < 0)
      for (const Kept& p : level_->top_p_left)
        if (p && p->x < 100 && 100 < p->x + p->width()) {
          headBump();
          break;
        }
  }

  bool onTouch(const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
      // A jump needs a standing contact or one of the granted jumps. Without either the touch
      // changes nothing, not even the finger remembered for the current jump.
      if (sensorOverlaps_ > 0 || flags_.hasInfiniteJump || flags_.hasSecondJump || flags_.hasTeleportJump) {
        g().isJump = true;
        flags_.isTouchJump = flags_.isJumpTouchDown = true;
        flags_.jumpTouchId = e.touchId;
        physics().setLinearVelocity(cat_.get(), 0, jumpVelocity);
        if (soundOn()) app().audio().play(jumpSound);
        // Any jump uses up the single extra ones, also a jump made from the ground. The endless
        // one stays until land clears it.
        flags_.hasSecondJump = flags_.hasTeleportJump = false;
      }
    } else if (e.phase == engine::TouchPhase::Ended) {
      // Another finger's release leaves the jump of the finger that made it alone.
      if (flags_.isTouchJump && e.touchId != flags_.jumpTouchId) return true;
      flags_.isJumpTouchDown = false;
      // Letting go while still rising cuts the jump short: a cat at -300 is set to 0 and starts to
      // fall. If it was already falling, runTime has disarmed the cut and its speed is kept. The
      // cut is then armed again for the next jump.
      if (flags_.isCutArmed && flags_.isTouchJump) physics().setLinearVelocity(cat_.get(), 0, 0);
      flags_.isCutArmed = true;
      flags_.isTouchJump = false;
    }
    return true;
  }

  // --- collisions
  void onCatCollision(const engine::CollisionEvent& e) {
    engine::DisplayObject* other = e.other;
    if (!other) return;
    const std::string fixture(g().physicsDataCat.getFixtureId("cat", e.selfElement).value_or(""));
    engine::Sprite* portal = nullptr;
    std::string effect;
    if (other->name == "activate_platform") {
      // The portal is looked up before the rules run, because its effect decides between
      // openPortal and showBridge.
      portal = portalOf(*other);
      if (!portal) return;  // a star without its portal drives nothing
      effect = portalEffect(*portal);
    }
    // Contact holds views of the other object's strings and of the two local ones, so it must not
    // be kept beyond this call.
    const Contact c{other->id, other->name, effect, fixture};
    if (e.phase == engine::CollisionPhase::Ended) {
      if (leavesStanding(c, flags_)) --sensorOverlaps_;
      return;
    }
    act(ruleFor(c, flags_), *other, portal);
  }

  // The star's id is the portal's number counted from 1: "3" gives portals[2]. An id that is no
  // number, or lies outside the list, gives null.
  engine::Sprite* portalOf(const engine::DisplayObject& star) const {
    int k = 0;
    try {
      k = std::stoi(star.id);
    } catch (const std::exception&) {
      return nullptr;
    }
    const auto& portals = level_->portal_platform;
    return k >= 1 && size_t(k) <= portals.size() ? portals[size_t(k - 1)].get() : nullptr;
  }

  // Data of another type gives an empty effect, which ruleFor treats as a portal to open, not as a
  // bridge.
  static std::string portalEffect(const engine::DisplayObject& portal) {
    const auto* d = std::any_cast<PortalData>(&portal.data);
    return d ? d->effect : "";
  }

  void recordEnd() {
    endX_ = cat_->x;
    endY_ = cat_->y;
  }

  void act(Action action, engine::DisplayObject& other, engine::Sprite* portal) {
    switch (action) {
      case Action::none: return;
      case Action::teleport: {
        flags_.hasTeleportJump = true;
        startRainbow();
        flags_.hasInfiniteJump = true;
        flags_.hasSecondJump = false;
        const auto* pad = std::any_cast<PadData>(&other.data);
        if (!pad) return;
        // The two ids are copied into the timer, so it does not depend on the pad still existing
        // when it runs.
        timer(0, [this, main = pad->main_id, sub = pad->sub_id](const engine::TimerEvent&) { teleport(main, sub); });
        return;
      }
      case Action::obstacleEnding:
        recordEnd();
        timer(0, [this](const engine::TimerEvent&) {
          if (level_->waterImg && physics().hasBody(level_->waterImg.get())) physics().removeBody(level_->waterImg.get());
        });
        // With the listener gone no later contact can act, so this ending has no splash. A front
        // crash keeps the listener and can still be followed by the bottom band.
        removeCollisionListener();
        loseRun();
        flags_.isRunOver = true;
        return;
      case Action::frontCrash:
        recordEnd();
        loseRun();
        flags_.isFrontCrash = true;
        flags_.isRunOver = true;
        return;
      case Action::bottomBand:
        level_->createWaterSplash(*waterSplashGroup_, *cat_);
        cat_->isVisible = false;
        // After a front crash the cat is shown where it crashed; after a head bump, and
        // after a plain fall, where it went in.
        if (!flags_.isFrontCrash) recordEnd();
        // A front crash or head bump has already called loseRun. Calling it again would open the
        // results twice, so only a plain fall does it here.
        if (!flags_.isFrontCrash && !flags_.isHeadBump) {
          loseRun();
          flags_.isRunOver = true;
        }
        flags_.hasHitBottom = true;
        return;
      case Action::finish:
        finishRun();
        flags_.isRunOver = true;
        cat_->isVisible = false;
        if (level_->cat_glass) level_->cat_glass->isVisible = true;
        if (level_->rocket) level_->rocket->play();
        flags_.isFinished = true;
        flight();
        return;
      case Action::openPortal:
        flags_.isActivating = true;
        playSprite(other);
        // The portal cannot be null in this case or the next: both need an "activate_platform"
        // contact, and onCatCollision drops one whose portal is not found.
        portal->play();
        timer(0, [portal = engine::Ref(portal)](const engine::TimerEvent&) {
          if (portal && physics().hasBody(portal.get())) physics().removeBody(portal.get());
        });
        return;
      case Action::showBridge:
        flags_.isActivating = true;
        playSprite(other);
        portal->isVisible = true;
        timer(0, [portal = engine::Ref(portal)](const engine::TimerEvent&) {
          if (portal) levelCreate::addBridgeBody(*portal);
        });
        return;
      case Action::extraJump:
        playSprite(other);
        flags_.hasSecondJump = true;
        flags_.hasTeleportJump = false;
        return;
      case Action::endlessJumps:
        playSprite(other);
        startRainbow();
        flags_.hasInfiniteJump = true;
        flags_.hasTeleportJump = false;
        return;
      case Action::standAndFirstLanding:
        // The splash still being up is what marks the first landing. The music starts here,
        // looping, one of the two songs at random, and only with the sound on.
        if (splashGroup) {
          removeSplash();
          if (soundOn()) app().audio().play(runMusic[size_t(app().random().range(0, 1))], -1);
        }
        [[fallthrough]];
      case Action::stand:
        // Contacts are counted, not just noted, because they overlap: moving from one tile to the
        // next goes from 1 to 2 and back to 1, and the cat stands throughout.
        ++sensorOverlaps_;
        if (rising()) landingPending_ = true;
        else land();
        return;
    }
  }

  // Contacts are found where the bodies stood before the step moved them: a contact that
  // begins in the step of a take-off (the next tile piece coming under the cat as it leaves)
  // or against a ceiling comes while the cat rises. Such a touch counts as standing, but
  // the landing waits until the cat stops rising while it still touches.
  bool rising() const { return physics().linearVelocity(cat_.get()).y < -risingSpeed; }

  // Landing ends each kind of granted jump, so an extra jump that was not used is lost.
  void land() {
    landingPending_ = false;
    g().isJump = false;
    flags_.hasSecondJump = flags_.hasInfiniteJump = flags_.hasTeleportJump = false;
    removeRainbow();
  }

  void landIfPending() {
    if (!landingPending_) return;
    // The cat left the surface before it stopped rising, so there was no landing. A touch begun at
    // -550 that ends while the cat still rises goes this way and keeps the jump and its stars.
    if (sensorOverlaps_ <= 0) landingPending_ = false;
    else if (!rising()) land();
  }

  // The kind test is what makes the cast valid. Objects that are not sprites are passed over.
  static void playSprite(engine::DisplayObject& obj) {
    if (obj.kind() == engine::Kind::Sprite) static_cast<engine::Sprite&>(obj).play();
  }

  void teleport(int mainId, int subId) {
    const auto& pairs = level_->teleportation_platform;
    // Pads are numbered from 1, and a number without a pair leaves the cat where it is.
    if (mainId < 1 || size_t(mainId) > pairs.size()) return;
    const auto& pair = pairs[size_t(mainId - 1)];
    if (subId == 1) {
      // From the first pad the cat comes out 30 points below the second and keeps its speed. From
      // the other it comes out 30 above the first and is thrown upwards: a pad at y = 300 puts it
      // at 270 with a speed of -200.
      cat_->y = pair[1]->y + catSize / 2;
    } else {
      cat_->y = pair[0]->y - catSize / 2;
      physics().setLinearVelocity(cat_.get(), 0, padVelocity);
    }
  }

  void headBump() {
    // Where the cat was, until the bottom band tells where it goes in.
    recordEnd();
    loseRun();
    flags_.isHeadBump = true;
    flags_.isRunOver = true;
  }

  // --- the rainbow behind the cat while it may jump without end
  void startRainbow() {
    // The level holds a single rainbow, so the old one goes first. Otherwise a second pad or star
    // before landing would leave one behind that nothing moves or removes.
    removeRainbow();
    engine::Sprite* r = sprites::createSprite(*rainbowGroup_, {.frameWidth = 30, .frameHeight = 30, .numFrames = 4,
                                                               .sheetWidth = 60, .sheetHeight = 60,
                                                               .imagePath = "Images/stars/rainbow.png",
                                                               .sequenceName = "Rainbow", .frames = {1, 2, 3, 4},
                                                               .time = 500, .loopDirection = "bounce"});
    r->id = "rainbow";
    r->setPosition(cat_->x - catSize / 2 + 5, cat_->y);
    r->play();
    level_->createRainbow = r;
  }

  void removeRainbow() {
    if (!level_->createRainbow) return;
    level_->createRainbow->removeSelf();
    level_->createRainbow = nullptr;
  }

  void removeShadow() {
    if (!g().catShadow) return;
    g().catShadow->removeSelf();
    g().catShadow = nullptr;
  }

  // --- the ends of a run
  void flight() {
    engine::TweenProps p;
    p.y = 0;
    p.time = flightMs;
    p.onComplete = [this](engine::DisplayObject* group) {
      // The tween is over, so hide has nothing left to cancel.
      flight_ = 0;
      // The group stays (the scene's layer) but loses what it showed and its body.
      if (physics().hasBody(group)) physics().removeBody(group);
      engine::Group* finish = static_cast<engine::Group*>(group);
      while (finish->numChildren() > 0) finish->child(0)->removeSelf();
      // Both objects have just been removed, so the level must not keep pointing at them.
      level_->rocket = nullptr;
      level_->cat_glass = nullptr;
    };
    flight_ = transition(finishGroup_, std::move(p));
  }

  void endSteps() {
    removeRainbow();
    stopListeners();
    removeShadow();
    // The endings that come from contacts call this inside the collision event, so the bodies of
    // the course go in a timer.
    timer(0, [this](const engine::TimerEvent&) { level_->removeBodyOfPlatform(); });
  }

  void showResults(const char* screen) {
    engine::SceneOptions o;
    o.isModal = true;
    // The overlay takes "Welldone" as a finished run and any other value as a lost one. The
    // distance is read when the overlay opens, not when the run ended.
    o.params = {{"screen", screen}, {"distance", level_->totalDistance}};
    app().scenes().showOverlay("gameover", std::move(o));
  }

  void finishRun() {
    // Goes first, so no contact during the delay can turn a finished run into a lost one.
    removeCollisionListener();
    endSteps();
    timer(endDelayMs, [this](const engine::TimerEvent&) {
      app().audio().stop(0);
      if (physics().hasBody(cat_.get())) physics().removeBody(cat_.get());
      showResults("Welldone");
    });
  }

  void loseRun() {
    cat_->setSequence("SitSad");
    endSteps();
    // The end position is read when the timer fires, not now. This lets a splash during the delay
    // after a head bump still move the place where the cat is shown.
    timer(endDelayMs, [this](const engine::TimerEvent&) {
      app().audio().stop(0);
      if (soundOn()) app().audio().play(gameOverSound);
      // The body goes before the cat is placed, so physics cannot carry it away from that spot.
      // The cat is also made visible again, since the bottom band hides it.
      if (physics().hasBody(cat_.get())) physics().removeBody(cat_.get());
      cat_->isVisible = true;
      cat_->setPosition(endX_, endY_);
      showResults("GameOver");
    });
  }

  // --- sprite ends of stars, portals and splashes
  void onGameSprite(const engine::SpriteEvent& e) {
    if (e.phase != engine::SpritePhase::Ended || !e.target) return;
    engine::Sprite* s = e.target;
    const std::string& seq = s->sequence();
    if (s->name == "2nd_jump" || seq == "infinite_jump" || seq == "Portal") {
      s->isVisible = false;
    } else if (seq == "water") {
      s->removeSelf();
    } else if (seq == "activate_platform") {
      s->isVisible = false;
      // ruleFor ignores activation stars while this flag is set, so the next star works only once
      // this one has played to its end.
      flags_.isActivating = false;
      timer(0, [s = engine::Ref(s)](const engine::TimerEvent&) {
        if (s && physics().hasBody(s.get())) physics().removeBody(s.get());
      });
    }
  }

  // The lent sprite goes back as every scene gives it back: hidden, at scale 1, at (0, 0),
  // paused on "Sit", without its body or this scene's listener.
  void giveCatBack() {
    if (!cat_) return;
    removeCollisionListener();
    if (physics().hasBody(cat_.get())) physics().removeBody(cat_.get());
    // A cat the scene made for itself stays in its layer. The shared one must be moved out,
    // because this scene and its layers do not last beyond the visit.
    if (!ownCat_ && catGlobalGroup) {
      cat_->setSequence("Sit");
      cat_->pause();
      cat_->xScale = cat_->yScale = 1;
      cat_->setPosition(0, 0);
      cat_->isVisible = false;
      catGlobalGroup->insert(cat_.get());
    }
    cat_ = nullptr;
  }

  LevelRef level_;
  int selectLevel_ = 1;
  std::string catId_;
  RunFlags flags_;
  // The number of contacts between the cat's Bottom fixtures and platforms or portals. Above 0 the
  // cat may jump.
  int sensorOverlaps_ = 0;
  bool landingPending_ = false;  // a touch that began while rising, not landed on yet
  // Set by recordEnd and used by loseRun's timer to place the sad cat.
  double endX_ = 0, endY_ = 0;
  engine::Ref<engine::Sprite> cat_;  // the lent shared sprite (or one of the scene's own)
  bool ownCat_ = false;
  engine::Group *bgGroup_ = nullptr, *platformGroup_ = nullptr, *obstacleGroup_ = nullptr, *finishGroup_ = nullptr,
                *rainbowGroup_ = nullptr, *catGroup_ = nullptr, *waterSplashGroup_ = nullptr, *tutorialGroup_ = nullptr;
  engine::Image* bestRunLine_ = nullptr;
  // Handles of the running listeners and of the flight, with 0 for none.
  int frame_ = 0, touch_ = 0, collision_ = 0, flight_ = 0;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene("gamePlay", [] { return std::make_unique<GamePlay>(); });
}

}  // namespace gamePlay
