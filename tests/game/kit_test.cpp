// The shared kit as the screens use it: the message panel, the cat sprites and the sprite
// helpers, the loading splash and spinner, the relay scenes and the plain home room.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/native/Native.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"
#include "gameHarness.h"
#include "kit/createWidget.h"
#include "kit/spinner.h"
#include "kit/splash.h"
#include "kit/sprites.h"
#include "kit/warning_panel.h"
#include "pet/home.h"

namespace {

using namespace gametest;

// Drives the app's shared UI pieces through a test harness on the app's own clock: a test launches
// the app or goes to home, calls the same functions the screens call, moves time on with `wait` or
// `frames`, then checks geometry, visibility, sprite frames, scene names or the audio log. Much of
// what is checked sits in globals, such as the fields of `warning_panel`, `splashGroup` and
// `sprites::cat`, which follow the latest call, so the order of calls within a test matters. Time
// checks allow about a frame of slack.
constexpr double kFrame = engine::kFrameMs;

// Bounds in content coordinates, so an object nested in groups can be compared directly with `W_`
// and `H_`, which its own `x` and `y` could not.
engine::Box boundsOf(const engine::DisplayObject& o) { return o.contentBounds(); }

// --- message panel

TEST(WarningPanel, IsTheTextPlusEightyHighWithTextAndButtonCentred) {
  // The order matters: the first text is a single short line and gives `oneLine`, and the last
  // one, with four lines, is what the panel still holds after the loop.
  const char* texts[] = {
      "No Network Connection",
      "Complete previous level to unlock this one",
      "You can only play with cats that are not sick or sad",
      "One\nTwo\nThree\nFour",
  };
  auto h = launched();
  double oneLine = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    engine::Group& g = warning_panel::newGroup();
    // Hidden beforehand so that the next check proves `createPanel` itself shows the group.
    g.isVisible = false;
    warning_panel::createPanel(g, text);
    EXPECT_TRUE(g.isVisible);
    auto* label = static_cast<engine::Text*>(warning_panel::textGroup->child(0));
    ASSERT_EQ(label->kind(), engine::Kind::Text);
    EXPECT_EQ(label->text(), text);
    if (oneLine == 0) oneLine = label->height();

    engine::Image& panel = *warning_panel::panel;
    EXPECT_EQ(panel.file, "Images/panel.png");
    EXPECT_DOUBLE_EQ(panel.width(), 300);
    // The height follows the text: a label 20 high gives a panel 100 high. The width stays at 300
    // whatever the text.
    EXPECT_NEAR(panel.height(), label->height() + 80, 1e-9);
    EXPECT_DOUBLE_EQ(panel.x, W_ / 2);
    EXPECT_DOUBLE_EQ(panel.y, H_ / 2);

    const engine::Box t = boundsOf(*label), ok = boundsOf(*warning_panel::button1);
    const engine::Box both = boundsOf(*warning_panel::textGroup);
    EXPECT_NEAR(t.x + t.w / 2, W_ / 2, 1e-9);
    EXPECT_NEAR(ok.x + ok.w / 2, W_ / 2, 1e-9);
    // The gap of 15 and the button's 25 add 40 to the text, and the pair is centred in a panel of
    // text plus 80, which leaves 20 free above and below. With a label 20 high, text and button
    // take 60 of the 100.
    EXPECT_NEAR(ok.y - t.yMax(), 15, 1e-9);
    EXPECT_NEAR(ok.h, 25, 1e-9);
    EXPECT_NEAR(both.y + both.h / 2, H_ / 2, 1e-9);

    // The timed form hides "OK" but keeps the height, with the text 20 above the centre.
    warning_panel::timer_panel(1500, g);
    EXPECT_FALSE(warning_panel::button1->isVisible);
    EXPECT_NEAR(panel.height(), label->height() + 80, 1e-9);
    // This is the label's top edge, not its centre. With "OK" showing, a label 20 high starts 30
    // above the middle of the screen; the timed form moves it down to start at 20 above, whatever
    // its height.
    EXPECT_NEAR(boundsOf(*label).y, H_ / 2 - 20, 1e-9);
  }
  // No time has passed since the timers were set, so the last panel has not faded away and its
  // pointer can still be read.
  EXPECT_GT(warning_panel::panel->height(), oneLine * 3 + 80) << "four lines make the panel taller";
}

// With a delay of 1,000 ms, a fade of 1,500 is half done at 1,750 and over at 2,500; a fade of
// 2,000 is half done at 2,000 and over at 3,000.
TEST(WarningPanel, TimedPanelFadesAfterOneSecondThenIsGone) {
  for (double fadeMs : {1500.0, 2000.0}) {
    SCOPED_TRACE(fadeMs);
    auto h = launched();
    engine::Group& g = warning_panel::newGroup();
    g.name = "message";
    warning_panel::createPanel(g, "Can't reach to the server.");
    // The returned handle names a transition that is registered at once, even though the group's
    // alpha does not change until the delay has passed.
    const int fade = warning_panel::timer_panel(fadeMs, g);
    EXPECT_TRUE(h->app().transitions().exists(fade));

    const double start = h->app().now();
    // Takes times counted from `start` and waits for what is left, so any overshoot in one wait is
    // not carried into the next.
    auto waitUntil = [&](double ms) { h->wait(start + ms - h->app().now()); };
    waitUntil(warning_panel::fadeDelayMs - kFrame);
    EXPECT_EQ(g.alpha, 1);
    waitUntil(warning_panel::fadeDelayMs + fadeMs / 2);
    // The tolerance covers reading alpha on a frame that does not fall exactly on the halfway
    // time.
    EXPECT_NEAR(g.alpha, 0.5, 0.03);
    waitUntil(warning_panel::fadeDelayMs + fadeMs - kFrame);
    EXPECT_EQ(h->findAll("message").size(), 1u);
    waitUntil(warning_panel::fadeDelayMs + fadeMs);
    EXPECT_TRUE(h->findAll("message").empty()) << "removed with its group at 1,000 ms + the fade";
    EXPECT_EQ(warning_panel::textGroup, nullptr);
  }
}

// The panels' lives overlap: the first runs from 0 to 2,500 ms and the second from 500 to 3,000.
// At 2,500 the first must go without taking the second along, although the fields of
// `warning_panel` by then describe the second.
TEST(WarningPanel, TwoTimedPanelsEachGoOnTheirOwn) {
  auto h = launched();
  auto timed = [](const char* name) {
    engine::Group& g = warning_panel::newGroup();
    g.name = name;
    warning_panel::createPanel(g, name);
    warning_panel::timer_panel(1500, g);
  };
  timed("first");
  h->wait(500);
  timed("second");
  h->wait(2000);
  EXPECT_TRUE(h->findAll("first").empty());
  EXPECT_EQ(h->findAll("second").size(), 1u);
  h->wait(500);
  EXPECT_TRUE(h->findAll("second").empty());
}

// An overlay may take a waiting panel away with its own group; a timed panel that fades
// out afterwards must not follow the fields of the panel that is gone.
TEST(WarningPanel, AFadeAfterTheLatestPanelsGroupWentAwayIsSafe) {
  auto h = launched();
  engine::Group& timed = warning_panel::newGroup();
  timed.name = "timedPanel";
  warning_panel::createPanel(timed, "No Network Connection");
  warning_panel::timer_panel(1500, timed);
  engine::Group& overlayGroup = warning_panel::newGroup();
  warning_panel::createPanel(overlayGroup, "Tobrel taking your public profile.", "enforceFbLogin");
  // Removes the group directly, without going through the panel's own functions, while the fields
  // of `warning_panel` still describe what was in it.
  overlayGroup.removeSelf();
  h->wait(3000);  // the first panel fades and goes; the freed fields are not touched
  EXPECT_TRUE(h->findAll("timedPanel").empty());
  engine::Group& next = warning_panel::newGroup();
  warning_panel::createPanel(next, "Can't reach to the server.");
  // A panel can still be made after both earlier ones are gone, and the fields follow it.
  EXPECT_EQ(warning_panel::panelGroup, &next);
}

TEST(WarningPanel, TimedPanelLetsTouchesThrough) {
  auto h = atHome();
  // Made before the message group, so it lies under the panel and covers the whole screen. A tap
  // that the panel lets through has to land on it.
  engine::Rectangle* below = engine::newRect(h->app().stage(), W_ / 2, H_ / 2, W_, H_);
  int taps = 0;
  // The comma expression counts the tap and then returns true to report it as handled.
  below->addTapListener([&](const engine::TapEvent&) { return ++taps, true; });
  engine::Group& g = warning_panel::newGroup();
  warning_panel::createPanel(g, "No Network Connection");
  warning_panel::timer_panel(1500, g);
  EXPECT_FALSE(h->press("OK")) << "a timed panel cannot be dismissed";
  // The centre of the screen is inside the panel, so this tap meets the panel first and the count
  // shows that it went on to the rectangle.
  h->tap(W_ / 2, H_ / 2);
  EXPECT_EQ(taps, 1);
}

TEST(WarningPanel, OkTakesTheNextStep) {
  auto h = atHome();
  engine::Group& g = warning_panel::newGroup();
  warning_panel::createPanel(g, "Waiting for OK");
  // Leaving out the third argument must reset the next step to empty, and that is what makes the
  // following press of "OK" do nothing.
  EXPECT_EQ(warning_panel::nextScene, "");
  ASSERT_TRUE(h->press("OK"));
  EXPECT_TRUE(g.isVisible) << "with no next step OK does nothing";

  // Builds a second panel in the same group, so the fields and the button now belong to this one.
  warning_panel::createPanel(g, "Tobrel taking your public profile.", "enforceFbLogin");
  EXPECT_EQ(warning_panel::nextScene, "enforceFbLogin");
  ASSERT_TRUE(h->press("OK"));
  // The step hides the group but does not remove it, which is why `g` can be used again for the
  // next panel.
  EXPECT_FALSE(g.isVisible);
  // The next panel in the same group shows it again.
  warning_panel::createPanel(g, "Tobrel taking your public profile.", "enforceFbLogin");
  EXPECT_TRUE(g.isVisible);
  EXPECT_NE(h->find("OK"), nullptr);
}

// --- cat sprites and the sprite helpers

struct Ending {
  int ended = 0, loops = 0;
  double endedAt = -1;
};

// Plays a sequence from its start, frame by frame, until the first "ended" event or until
// `limitMs` has passed. The time returned is counted from the call to `play`. A sequence expected
// to be endless is tested by letting it reach the limit.
Ending playUntilEnded(et::Harness& h, engine::Sprite& s, const std::string& sequence, double limitMs) {
  Ending e;
  const int listener = s.addSpriteListener([&](const engine::SpriteEvent& ev) {
    if (ev.phase == engine::SpritePhase::Loop) ++e.loops;
    // The post-increment lets just the first "ended" event set the time, while later ones would
    // still raise the count.
    if (ev.phase == engine::SpritePhase::Ended && e.ended++ == 0) e.endedAt = h.app().now();
  });
  s.setSequence(sequence);
  s.play();
  const double start = h.app().now();
  while (e.ended == 0 && h.app().now() - start < limitMs) h.frames(1);
  // The listener holds a reference to the local `e`, so it has to be off the sprite before this
  // function returns; the sprite lives on and may be played again.
  s.removeSpriteListener(listener);
  e.endedAt -= start;
  return e;
}

TEST(Sprites, FiniteCatSequencesEndOnTime) {
  struct Case {
    const char* sequence;
    double endsAfterMs;
    int loops;  // "loop" events before the end
  };
  // A loop event comes between two runs, so the count is one less than the runs: "Sleep" with 9
  // plays ten times in 10,000 ms, and "Eat" with 1 plays twice in 1,000.
  const Case cases[] = {{"Sit", 3000, 0}, {"Wake_Up", 2000, 0}, {"Sleep", 10000, 9}, {"Eat", 1000, 1}};
  auto h = launched();
  // The cat tests let `deferredMs` pass after the launch before they touch `catGlobalGroup` or
  // `sprites::cat`.
  h->wait(deferredMs);
  // A copy: the shared sprites are lent to home, where the cats play them themselves.
  engine::Sprite& copy = *sprites::createCatSprites(*catGlobalGroup, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    Ending e = playUntilEnded(*h, copy, c.sequence, c.endsAfterMs + 1000);
    EXPECT_EQ(e.ended, 1);
    // The end is seen on the first frame at or after the nominal time: never early, apart from
    // rounding, and less than one frame late.
    EXPECT_GE(e.endedAt, c.endsAfterMs - 1e-6);
    EXPECT_LT(e.endedAt, c.endsAfterMs + kFrame);
    EXPECT_EQ(e.loops, c.loops);
  }
}

TEST(Sprites, EndlessCatSequencesNeverEnd) {
  auto h = launched();
  h->wait(deferredMs);
  for (const sprites::CatSequence& seq : sprites::catSequences) {
    // A `loops` of 0 marks a sequence as endless; the finite ones have their own test.
    if (seq.loops != 0) continue;
    Ending e = playUntilEnded(*h, *sprites::cat.at("cat2"), std::string(seq.name), 3000);
    EXPECT_EQ(e.ended, 0) << seq.name;
  }
}

TEST(Sprites, CatCopiesAreSeparateFromTheSharedOnes) {
  auto h = launched();
  h->wait(deferredMs);
  engine::Group* card = engine::newGroup(h->app().stage());
  engine::Sprite* copy = sprites::createCatSprites(*card, 5);
  EXPECT_NE(copy, sprites::cat.at("cat5"));
  EXPECT_EQ(copy->parent(), card);
  EXPECT_FALSE(copy->isVisible);
  // The copy keeps the number it was made with, which matches the key "cat5" of its shared
  // counterpart.
  EXPECT_EQ(sprites::index(*copy), 5);
  // Changes the copy and then reads the shared sprite: "Clean" there shows that the two do not
  // share their playing state.
  copy->setSequence("Sleep");
  EXPECT_EQ(sprites::cat.at("cat5")->sequence(), "Clean");
  EXPECT_EQ(sprites::cat.at("cat5")->parent(), catGlobalGroup);
}

TEST(Sprites, HelpersMakeTheSequenceTheirOptionsName) {
  auto h = launched();
  engine::Group* parent = engine::newGroup(h->app().stage());

  // createSprite: the direction "forward" by default. Three frames of 100 ms: at 350 ms a
  // forward run has ended on its last frame, a bouncing one is on its way back.
  const sprites::SpriteOptions dirty{.frameWidth = 20, .frameHeight = 20, .numFrames = 6, .sheetWidth = 60,
                                     .sheetHeight = 40, .imagePath = "Images/dirty.png", .sequenceName = "Dirty",
                                     .frames = {4, 5, 6}, .time = 300, .loopCount = 1};
  engine::Sprite* forward = sprites::createSprite(*parent, dirty);
  sprites::SpriteOptions bouncing = dirty;
  bouncing.loopDirection = "bounce";
  engine::Sprite* bounce = sprites::createSprite(*parent, bouncing);
  EXPECT_EQ(parent->child(0), forward);
  EXPECT_EQ(parent->child(1), bounce);
  EXPECT_EQ(forward->sheet().file(), "Images/dirty.png");
  EXPECT_EQ(forward->sequence(), "Dirty");
  EXPECT_FALSE(forward->isPlaying()) << "the caller starts the animation";
  // `sheetFrame` gives the number in the sheet, not the position in the sequence, so the first
  // frame shown is 4.
  EXPECT_EQ(forward->sheetFrame(), 4);
  forward->play();
  bounce->play();
  h->wait(350);
  EXPECT_EQ(forward->sheetFrame(), 6);
  EXPECT_FALSE(forward->isPlaying());
  // The bounce shows 4, 5, 6 and then 5 again from 300 to 400 ms, so 350 ms falls in the middle of
  // the step back.
  EXPECT_EQ(bounce->sheetFrame(), 5);

  // createSprites: placed at (x, y), played once forward whatever loop it is given.
  engine::Sprite* heart = sprites::createSprites(
      *parent, {.sprite = {.frameWidth = 30, .frameHeight = 30, .numFrames = 5, .sheetWidth = 150, .sheetHeight = 30,
                           .imagePath = "Images/heart.png", .sequenceName = "HeartPopUp", .frames = {1, 2, 3, 4, 5},
                           .time = 500, .loopCount = 0, .loopDirection = "bounce"},
                .x = 120,
                .y = 80});
  EXPECT_EQ(heart->sheet().file(), "Images/heart.png");
  EXPECT_DOUBLE_EQ(heart->x, 120);
  EXPECT_DOUBLE_EQ(heart->y, 80);
  // The options asked for an endless bounce, so an end after one pass of 500 ms, resting on frame
  // 5, proves that both settings were overridden.
  Ending once = playUntilEnded(*h, *heart, "HeartPopUp", 1500);
  EXPECT_NEAR(once.endedAt, 500, kFrame);
  EXPECT_EQ(heart->sheetFrame(), 5);

  // createItemsSprite: from "Images/toys sprites/", endless at 1,000 ms a cycle.
  engine::Sprite* laser =
      sprites::createItemsSprite(*parent, 49.6, 40, 3, 148.8, 40, "laser_tool", "Laser", {1, 2, 3});
  EXPECT_EQ(laser->sheet().file(), "Images/toys sprites/laser_tool.png");
  laser->play();
  h->wait(500);
  // Three frames share 1,000 ms, about 333 each, so 500 ms lies well inside the second one.
  EXPECT_EQ(laser->sheetFrame(), 2);
  EXPECT_EQ(playUntilEnded(*h, *laser, "Laser", 3000).ended, 0);
}

// --- splash and spinner

TEST(Splash, CoversTheScreenWithTheLoadingAnimations) {
  auto h = launched();
  ASSERT_NE(splashGroup, nullptr);
  const engine::Group& g = *splashGroup;
  // Fatal on purpose: the casts below pick children by index without checking their kind, so a
  // different number or order of children would make them read the wrong type.
  ASSERT_EQ(g.numChildren(), 4);
  auto image = [&](int i) { return static_cast<const engine::Image*>(g.child(i)); };
  auto sprite = [&](int i) { return static_cast<const engine::Sprite*>(g.child(i)); };
  EXPECT_EQ(image(0)->file, "Images/splashscreen/splashscreen_back.jpg");
  EXPECT_NEAR(boundsOf(*image(0)).w, W_, 1e-9);
  EXPECT_NEAR(boundsOf(*image(0)).h, H_, 1e-9);
  EXPECT_EQ(image(1)->file, "Images/splashscreen/splashscreen_front.png");
  // The front picture is sized from the screen's height, unlike the back one, which is stretched
  // to the width and height.
  EXPECT_NEAR(image(1)->width(), H_ * 1.25, 1e-9);
  EXPECT_NEAR(image(1)->x, W_ / 2, 1e-9);
  EXPECT_EQ(sprite(2)->sequence(), "Loading");
  EXPECT_NEAR(boundsOf(*sprite(2)).yMax(), H_, 1e-9) << "its bottom on the screen's bottom edge";
  EXPECT_NEAR(sprite(2)->x, W_ / 2, 1e-9);
  EXPECT_TRUE(sprite(2)->isPlaying());
  EXPECT_EQ(sprite(3)->sheet().file(), "Images/splashscreen/glitter.png");
  EXPECT_EQ(sprite(3)->sequence(), "Star");
  EXPECT_EQ(sprite(3)->numFrames(), 3);
  // The glitter sheet is scaled from the screen's width, so its height is checked against `W_` and
  // not as a fixed number.
  EXPECT_NEAR(sprite(3)->sheet().options().height, W_ * 0.676, 1e-9);
  EXPECT_TRUE(sprite(3)->isPlaying());

  const std::string png = (std::filesystem::path(h->saveDir()) / "splash.png").string();
  // Gives the animations time to run, so that the picture is taken of a splash in motion. A failed
  // shot puts its reason in `error`.
  h->wait(1200);
  std::string error;
  EXPECT_TRUE(h->shot(png, &error)) << error;
}

TEST(Splash, ANewSplashReplacesTheOldOneAndLiesOverEverything) {
  auto h = atHome();
  // The overlay and the message are put up first, so that the splash has something to cover when
  // the stage order is compared.
  showModal(*h, "settings");
  engine::Group& message = warning_panel::newGroup();
  warning_panel::createPanel(message, "No Network Connection");

  splashScreen();
  // Kept for the comparison of addresses alone. The second `splashScreen` removes this group, so
  // the pointer must not be followed after that.
  engine::Group* first = splashGroup.get();
  splashScreen();
  EXPECT_NE(splashGroup, first);
  EXPECT_EQ(h->findAll("splashGroup").size(), 1u) << "one press, one splash";
  engine::Stage& stage = h->app().stage();
  // A higher index on the stage is drawn later and so lies on top. The scene layer, the message
  // and the spinner all have to come before the splash.
  EXPECT_GT(stage.indexOf(splashGroup.get()), stage.indexOf(&h->app().scenes().layer()));
  EXPECT_GT(stage.indexOf(splashGroup.get()), stage.indexOf(&message));
  EXPECT_GT(stage.indexOf(splashGroup.get()), stage.indexOf(loading_img.get()));

  removeSplash();
  EXPECT_EQ(splashGroup, nullptr);
  EXPECT_TRUE(h->findAll("splashGroup").empty());
  removeSplash();  // nothing left to remove
  h->frames(1);
  EXPECT_TRUE(h->findAll("splashGroup").empty());
}

// Starts are not counted: after two starts a single stop hides the spinner, and a further stop
// changes nothing. Being visible and playing go together in every case.
TEST(Spinner, StartAndStopRules) {
  struct Case {
    const char* what;
    std::vector<bool> starts;  // true start, false stop
    bool visible;
  };
  const Case cases[] = {
      {"made", {}, false},
      {"stopped while hidden", {false}, false},
      {"started", {true}, true},
      {"started twice, stopped once", {true, true, false}, false},
      {"stopped twice", {true, false, false}, false},
  };
  auto h = launched();
  ASSERT_NE(loading_img, nullptr);
  EXPECT_EQ(loading_img->sequence(), "Loading");
  EXPECT_DOUBLE_EQ(loading_img->x, W_ / 2);
  EXPECT_DOUBLE_EQ(loading_img->y, H_ / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new spinner per case, so no start or stop carries over from the case before.
    engine::Sprite* s = spinner::createSpinner();
    for (bool start : c.starts) start ? spinner::start(s) : spinner::stop(s);
    h->frames(3);
    EXPECT_EQ(s->isVisible, c.visible);
    EXPECT_EQ(s->isPlaying(), c.visible);
    EXPECT_EQ(s->parent(), &h->app().stage());
  }
  // Both calls accept a null spinner; the check is simply that they return.
  spinner::start(nullptr);
  spinner::stop(nullptr);
}

// --- relay scenes

TEST(Relay, GoesOnToItsTargetBuiltAfreshEveryTime) {
  struct Case {
    const char* from;
    const char* relay;
    const char* target;
  };
  const Case cases[] = {
      {"home", "reloadHome", "home"},
      {"bathroomScene", "reloadBathroom", "bathroomScene"},
      {"gamePlay", "reloadScene", "gamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relay);
    auto h = atHome();
    if (std::string(c.from) != "home") goTo(*h, c.from);
    // The second visit shows that the relay can be entered again after it has removed itself.
    for (int visit = 1; visit <= 2; ++visit) {
      // Leaves a marker in the view that is on screen. If the target were shown again from its old
      // view the marker would still be found; a fresh build drops it.
      engine::newGroup(h->app().scenes().current()->view())->name = "earlierBuild";
      goTo(*h, c.relay);
      EXPECT_EQ(h->scene(), c.target) << "visit " << visit;
      EXPECT_EQ(h->app().scenes().previousName(), c.relay);
      EXPECT_TRUE(h->findAll("earlierBuild").empty()) << "the target is built afresh";
      EXPECT_EQ(h->app().scenes().find(c.relay), nullptr) << "the relay removed itself";
    }
  }
}

// --- home

std::vector<std::string> imagesOf(const engine::DisplayObject& button) {
  std::vector<std::string> files;
  for (const auto& child : static_cast<const engine::Group&>(button).children())
    if (child->kind() == engine::Kind::Image) files.push_back(static_cast<const engine::Image&>(*child).file);
  return files;
}

TEST(Home, MenuColumnAndCreditPlate) {
  auto h = atHome();
  const std::string images[][2] = {
      {"Images/menu/settings_button.png", "Images/menu/settings_button_pressed.png"},
      {"Images/menu/tv_buttons.png", "Images/menu/tv_buttons_pressed.png"},
      {"Images/menu/store_button.png", "Images/menu/store_button_pressed.png"},
      {"Images/menu/bathroom_button.png", "Images/menu/bathroom_button_pressed.png"},
      {"Images/menu/cats_button.png", "Images/menu/cats_button_pressed.png"},
      {"Images/menu/game_button.png", "Images/menu/game_button_pressed.png"},
  };
  // Runs in step with `images`: the same index gives a button's id and its two pictures, and also
  // its place in the column from the top.
  const char* ids[] = {"Setting", "Ads", "Store", "Bathroom", "Cat", "Game"};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(ids[k]);
    engine::DisplayObject* b = h->find(ids[k]);
    ASSERT_NE(b, nullptr);
    const engine::Box box = boundsOf(*b);
    // A button 45 wide centred 27.5 from the right edge leaves a margin of 5.
    EXPECT_NEAR(box.x + box.w / 2, W_ - 27.5, 1e-9);
    // The centres are 50 apart, from 132.5 above the middle of the screen for "Setting" to 117.5
    // below it for "Game".
    EXPECT_NEAR(box.y + box.h / 2, H_ / 2 - 132.5 + 50 * k, 1e-9);
    EXPECT_NEAR(box.w, 45, 1e-9);
    EXPECT_EQ(imagesOf(*b), (std::vector<std::string>{images[k][0], images[k][1]}));
  }
  auto* bg = static_cast<engine::Image*>(h->find("BG"));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->file, "Images/homepage/home_bg.png");

  const engine::Box plate = boundsOf(*h->find("creditPlate"));
  EXPECT_NEAR(plate.x, 0, 1e-9);
  EXPECT_NEAR(plate.y, 0, 1e-9);
  EXPECT_NEAR(plate.w, 130, 1e-9);
  EXPECT_NEAR(plate.h, 50.7, 1e-9);
  auto* credits = static_cast<engine::Text*>(h->find("totalCredit"));
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->font(), newFont);
  EXPECT_EQ(credits->fontSize(), 18);
  // The text sits 20 to the right of the middle of the plate, which is 130 wide.
  EXPECT_NEAR(credits->x, 65 + 20, 1e-9);
  EXPECT_EQ(credits->text(), std::to_string(prop::purchase["totalCredit"].get<int>()));

  // A reward under an overlay shows on the plate.
  prop::purchase["totalCredit"] = 1234;
  changeAfterOverlay();
  EXPECT_EQ(h->textOf("totalCredit"), "1234");
  goTo(*h, "bathroomScene");
  EXPECT_EQ(h->app().scenes().find("home"), nullptr) << "home removes itself once hidden";
  changeAfterOverlay();  // home is not built: nothing to refresh
}

// Counts the endless plays of the home music in the whole audio log, so the result is a total
// since the launch and tests compare it before and after a step.
int songPlays(et::Harness& h) {
  int n = 0;
  for (const engine::AudioLogEntry& e : h.app().audio().log())
    if (e.action == "play" && e.file == home::music && e.loops == -1) ++n;
  return n;
}

// Coming back from the settings overlay or the cat page leaves the count at 1, while a return from
// the level selection or the bathroom starts the song again and makes it 2.
TEST(Home, MusicStartsOnEntryButNotOnARebuild) {
  struct Case {
    const char* what;
    std::function<void(et::Harness&)> route;  // from home, back to home
    bool restarts;
  };
  const Case cases[] = {
      {"the settings overlay, closed",
       [](et::Harness& h) {
         showModal(h, "settings");
         // A failed assert here leaves the lambda and not the test, so the checks after the route
         // still run.
         ASSERT_TRUE(h.press("ExitFromSettings"));
       },
       false},
      {"the cat page, left by its exit",
       [](et::Harness& h) {
         goTo(h, "catPage");
         createWidget::dispatch("CatPageExit");
       },
       false},
      {"the level selection",
       [](et::Harness& h) {
         createWidget::dispatch("Game");
         // The level selection needs time to come up before its exit is sent.
         h.wait(settleMs);
         createWidget::dispatch("levelSelPageExit");
       },
       true},
      {"the bathroom",
       [](et::Harness& h) {
         goTo(h, "bathroomScene");
         createWidget::dispatch("Home");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new app for each case, so the log starts with the one play of the first entry.
    auto h = atHome();
    EXPECT_EQ(songPlays(*h), 1) << "the first entry starts the music";
    c.route(*h);
    // Some routes end on a bare dispatch that does not wait, so the change of scene gets time to
    // finish before the scene is read.
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), "home");
    EXPECT_EQ(songPlays(*h), c.restarts ? 2 : 1);
    EXPECT_EQ(h->app().scenes().fields()["tempSceneName"], "home");
  }
}

TEST(Home, NoMusicWhileSoundIsOff) {
  // Declared outside the inner block so that the folder outlives the first app and the second one
  // starts from the same saves.
  SaveFolder saves;
  {
    // The first app exists to write the setting. It is gone at the end of the block, before the
    // second app loads the saved table.
    auto h = launched(options("Android", saves.path.string()));
    prop::game_data["soundOn"] = false;
    prop::save(prop::Table::game_data);
  }
  auto h = atHome(options("Android", saves.path.string()));
  EXPECT_EQ(songPlays(*h), 0);
  // Calling the start function directly must stay silent too, so the sound setting holds beyond
  // the scene's own entry.
  startHomeBackgroundAudio();
  EXPECT_EQ(songPlays(*h), 0);
}

}  // namespace
