/*
 * Checks how the scene manager orders scene events, moves views during effects, shows overlays and
 * cleans up after scenes. Scenes built by the fixture write each event into one shared list, and
 * the tests compare that list with the exact order expected. Requests such as gotoScene are
 * followed by app.step() or app.advance(), which carry them out, so expectations come after a
 * step. Tests clear the list just before the action under test, so that earlier visits do not show
 * up in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// A scene that writes "name:event" for each of its events and runs what a test hooks on.
class LogScene : public Scene {
 public:
  // Keeps a reference, so the list must outlive the scene.
  explicit LogScene(Lines& log) : log_(log) {}
  // Set by the setup function before the manager calls create. An empty hook is skipped.
  std::function<void(LogScene&)> onCreate, onShowDid, onHideDid;
  SceneParams createParams, showParams;

  void create(const SceneParams& params) override {
    // Kept as copies so that a test can tell what the first build received from what the latest
    // show received.
    createParams = params;
    // The hook runs before the line is written, so whatever it logs itself comes ahead of
    // "create".
    if (onCreate) onCreate(*this);
    write("create");
  }
  void show(ScenePhase phase, const SceneParams& params) override {
    showParams = params;
    if (phase == ScenePhase::Did && onShowDid) onShowDid(*this);
    write(std::string("show ") + phaseName(phase));
  }
  // The hooks run first and the scene writes afterwards: a scene that removes itself from
  // its own hide "did" still uses its members after asking.
  void hide(ScenePhase phase) override {
    if (phase == ScenePhase::Did && onHideDid) onHideDid(*this);
    write(std::string("hide ") + phaseName(phase));
  }
  void destroy() override { write("destroy"); }

 private:
  void write(const std::string& event) { log_.push_back(name() + ":" + event); }
  Lines& log_;
};

class SceneTest : public ::testing::Test {
 protected:
  // Before "::" only namespaces and types are looked up, so this names the engine's log even
  // though the fixture has a member of the same name.
  SceneTest() { log::setQuiet(true); }

  App app{AppConfig{}};
  SceneManager& scenes = app.scenes();
  Lines log;

  void add(const std::string& name, std::function<void(LogScene&)> setup = {}) {
    // The factory runs each time the scene is built, long after add has returned, so it holds its
    // own copy of setup.
    scenes.registerScene(name, [this, setup] {
      auto scene = std::make_unique<LogScene>(log);
      if (setup) setup(*scene);
      return scene;
    });
  }
  // The pattern of every scene of the game: it removes itself once hidden.
  static void removesItself(LogScene& s) {
    // The request comes from inside the scene's own event; the tests show destroy arriving after
    // that event is over.
    s.onHideDid = [](LogScene& self) { self.app().scenes().removeScene(self.name()); };
  }
  // A relay: goes on to `target` as soon as it has shown, and removes itself once hidden.
  static std::function<void(LogScene&)> relayTo(std::string target) {
    // Both lambdas copy the name, because they run after relayTo has returned.
    return [target](LogScene& s) {
      removesItself(s);
      s.onShowDid = [target](LogScene& self) { self.app().scenes().gotoScene(target); };
    };
  }
  // The scene must be built at the moment and come from add: find gives null for one that is not,
  // and the cast is unchecked.
  LogScene& scene(const std::string& name) { return static_cast<LogScene&>(*scenes.find(name)); }
  void go(const std::string& name, SceneOptions options = {}) {
    // With an effect, the step below only starts it: the views are still at their starting places
    // when go returns.
    scenes.gotoScene(name, std::move(options));
    app.step();
  }
  void overlay(const std::string& name, bool modal = true) {
    SceneOptions options;
    options.isModal = modal;
    scenes.showOverlay(name, options);
    app.step();
  }
  // A 60 x 60 square in a scene's view that logs the touches and taps it gets.
  Rectangle* button(Scene& s, const std::string& name, double x, double y) {
    Rectangle* r = newRect(s.view(), x, y, 60, 60);
    r->addTouchListener([this, name](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return true;
    });
    r->addTapListener([this, name](const TapEvent&) {
      log.push_back(name + ":tap");
      return true;
    });
    return r;
  }
  // Press and release go into separate frames. A button hit this way logs began, ended and tap, in
  // that order.
  void tap(double x, double y) {
    app.input().queueTouch(TouchPhase::Began, x, y);
    app.step();
    app.input().queueTouch(TouchPhase::Ended, x, y);
    app.step();
  }
};

TEST_F(SceneTest, ARelaySceneRebuildsItsTargetEveryTime) {
  add("home", removesItself);
  add("reloadHome", relayTo("home"));
  go("home");
  EXPECT_EQ(log, (Lines{"home:create", "home:show will", "home:show did"}));

  for (int round = 0; round < 2; ++round) {
    log.clear();
    go("reloadHome");  // all within one frame
    // The target is asked for during "reloadHome:show did" but is built only once that change has
    // ended. The old home, which asked for its removal in hide "did", is destroyed in between, so
    // home has to be created anew rather than shown again.
    EXPECT_EQ(log, (Lines{"reloadHome:create", "home:hide will", "reloadHome:show will", "home:hide did",
                          "reloadHome:show did", "home:destroy", "home:create", "reloadHome:hide will",
                          "home:show will", "reloadHome:hide did", "home:show did", "reloadHome:destroy"}))
        << "round " << round;
    EXPECT_EQ(scenes.currentName(), "home");
    // The relay counts as the previous scene even though it is already destroyed.
    EXPECT_EQ(scenes.previousName(), "reloadHome");
    EXPECT_EQ(scenes.find("reloadHome"), nullptr);
    ASSERT_EQ(scenes.layer().numChildren(), 1);  // the relay's view went with it
    EXPECT_EQ(scenes.layer().child(0), &scenes.current()->view());
    EXPECT_TRUE(scenes.current()->view().isVisible);
    EXPECT_FALSE(scenes.busy());
  }
}

TEST_F(SceneTest, GoingToTheCurrentSceneDoesNothing) {
  add("home", removesItself);
  go("home");
  log.clear();
  go("home");
  EXPECT_TRUE(log.empty());
  // No change took place, so no previous scene is recorded either.
  EXPECT_EQ(scenes.previousName(), "");
}

TEST_F(SceneTest, UnknownScenesAreIgnored) {
  add("home");
  go("home");
  log.clear();
  go("nowhere");
  // An unknown overlay name must be as harmless as an unknown scene name.
  scenes.showOverlay("nothing");
  app.step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scenes.currentName(), "home");
  EXPECT_EQ(scenes.overlayName(), "");
}

TEST_F(SceneTest, ParamsReachCreateAndShow) {
  add("gamePlay");
  add("home");
  add("results");
  SceneOptions options;
  options.params = {{"level", 3}};
  go("gamePlay", options);
  EXPECT_EQ(scene("gamePlay").createParams, options.params);
  EXPECT_EQ(scene("gamePlay").showParams, options.params);

  // A scene still built is shown again with the new params, without a new create.
  go("home");
  options.params = {{"level", 4}};
  log.clear();
  go("gamePlay", options);
  EXPECT_EQ(scene("gamePlay").createParams["level"], 3);
  EXPECT_EQ(scene("gamePlay").showParams["level"], 4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "gamePlay:create"), 0);

  options.params = {{"percent", 42}};
  scenes.showOverlay("results", options);
  app.step();
  EXPECT_EQ(scene("results").createParams["percent"], 42);
  EXPECT_EQ(scene("results").showParams["percent"], 42);
}

TEST_F(SceneTest, EffectsMoveBothViewsAndDelayTheDidPhases) {
  struct Case {
    SceneEffect effect;
    // Expected at a share p of the effect's time: old view x (in widths) and alpha, new
    // view x and alpha.
    std::function<std::array<double, 4>(double p)> at;
  };
  const std::vector<Case> cases{
      {SceneEffect::fromRight, [](double p) { return std::array{0.0, 1.0, 1 - p, 1.0}; }},
      {SceneEffect::slideLeft, [](double p) { return std::array{-p, 1.0, 1 - p, 1.0}; }},
      {SceneEffect::crossFade, [](double p) { return std::array{0.0, 1 - p, 0.0, p}; }},
      {SceneEffect::fade, [](double p) { return std::array{0.0, 1 - std::min(1.0, 2 * p), 0.0, std::max(0.0, 2 * p - 1)}; }},
  };
  const double width = app.content().width;
  for (const Case& c : cases) {
    SCOPED_TRACE(effectName(c.effect));
    add("a");
    add("b");
    go("a");
    log.clear();
    SceneOptions options;
    options.effect = c.effect;
    options.time = 300;  // 9 frames
    go("b", options);
    // Only the "will" phases have come; both "did" phases wait for the effect to end.
    EXPECT_EQ(log, (Lines{"b:create", "a:hide will", "b:show will"}));
    EXPECT_EQ(scenes.currentName(), "b");  // already, while the effect plays
    Group& oldView = scenes.find("a")->view();
    Group& newView = scenes.find("b")->view();
    // go has already used the step that starts the effect, so the first step here is at 1/9 of its
    // time. For fromRight the new view is then 8/9 of a width to the right.
    for (int frame = 1; frame < 9; ++frame) {
      app.step();
      const auto want = c.at(frame / 9.0);
      EXPECT_NEAR(oldView.x, want[0] * width, 1e-6) << "frame " << frame;
      EXPECT_NEAR(oldView.alpha, want[1], 1e-6) << "frame " << frame;
      EXPECT_NEAR(newView.x, want[2] * width, 1e-6) << "frame " << frame;
      EXPECT_NEAR(newView.alpha, want[3], 1e-6) << "frame " << frame;
    }
    EXPECT_EQ(log.size(), 3u);
    app.step();
    EXPECT_EQ(log, (Lines{"b:create", "a:hide will", "b:show will", "a:hide did", "b:show did"}));
    EXPECT_EQ(newView.x, 0);
    EXPECT_EQ(newView.alpha, 1);
    EXPECT_TRUE(newView.isVisible);
    // The old view is hidden but put back to x 0 and alpha 1, otherwise it would reappear shifted
    // or transparent on a later visit.
    EXPECT_FALSE(oldView.isVisible);
    EXPECT_EQ(oldView.x, 0);
    EXPECT_EQ(oldView.alpha, 1);
    // Both are removed so that the next case creates them again and sees the same events.
    scenes.removeScene("a");
    scenes.removeScene("b");
    app.step();
  }
}

TEST(SceneEffects, NamesReadBackAsTheirEffects) {
  // Relies on none and slideDown being the ends of an unbroken run of enum values.
  for (int e = int(SceneEffect::none); e <= int(SceneEffect::slideDown); ++e) {
    const auto effect = SceneEffect(e);
    EXPECT_EQ(effectNamed(effectName(effect)), effect) << effectName(effect);
  }
  EXPECT_EQ(effectNamed(""), SceneEffect::none);
  // An unknown name gives nullopt, which is distinct from the empty name that stands for no
  // effect.
  EXPECT_EQ(effectNamed("fromright"), std::nullopt) << "names are read exactly";
}

TEST_F(SceneTest, WhileAnEffectPlaysTouchesAndRequestsWait) {
  add("a");
  add("b", [this](LogScene& s) { s.onCreate = [this](LogScene& self) { button(self, "bButton", 100, 100); }; });
  add("c");
  go("a");
  SceneOptions options;
  options.effect = SceneEffect::crossFade;
  options.time = 300;
  go("b", options);
  // Asked for during the effect, so it has to wait its turn instead of cutting b short.
  scenes.gotoScene("c");
  log.clear();
  // The tap takes two of the nine frames, so the effect is still playing when the checks below
  // run.
  tap(100, 100);  // on b's button, which is fading in
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scenes.currentName(), "b");
  EXPECT_TRUE(scenes.busy());
  app.advance(300);
  // The effect ends, then the waiting request is carried out in the same frame.
  EXPECT_EQ(log, (Lines{"a:hide did", "b:show did", "c:create", "b:hide will", "c:show will", "b:hide did",
                        "c:show did"}));
  EXPECT_FALSE(scenes.busy());
}

// ---------------------------------------------------------------- overlays

TEST_F(SceneTest, ASceneChangeHidesTheOverlay) {
  add("home", removesItself);
  add("bathroomScene", removesItself);
  add("settings", removesItself);
  go("home");
  overlay("settings");
  EXPECT_EQ(scenes.overlayName(), "settings");
  log.clear();
  go("bathroomScene");
  // The overlay is fully hidden before the new scene is even created. Its destruction, asked for
  // in hide "did", waits until the scene change is complete.
  EXPECT_EQ(log, (Lines{"settings:hide will", "settings:hide did", "bathroomScene:create", "home:hide will",
                        "bathroomScene:show will", "home:hide did", "bathroomScene:show did", "settings:destroy",
                        "home:destroy"}));
  EXPECT_EQ(scenes.overlayName(), "");
  EXPECT_EQ(scenes.overlay(), nullptr);
  EXPECT_EQ(scenes.currentName(), "bathroomScene");
}

TEST_F(SceneTest, OneOverlayAtATime) {
  add("home");
  add("settings", removesItself);
  add("info", removesItself);
  go("home");
  overlay("settings");
  log.clear();
  overlay("info");
  // When one overlay replaces another, the new one is created before the old one starts to hide,
  // in the same order as between two scenes.
  EXPECT_EQ(log, (Lines{"info:create", "settings:hide will", "info:show will", "settings:hide did", "info:show did",
                        "settings:destroy"}));
  EXPECT_EQ(scenes.overlayName(), "info");

  log.clear();
  overlay("info");  // already shown
  EXPECT_TRUE(log.empty());

  scenes.hideOverlay();
  app.step();
  EXPECT_EQ(log, (Lines{"info:hide will", "info:hide did", "info:destroy"}));
  EXPECT_EQ(scenes.overlayName(), "");
  EXPECT_EQ(scenes.currentName(), "home");  // the scene below stays, without events
}

TEST_F(SceneTest, AModalOverlaySwallowsTouchesWhileTheSceneBelowRuns) {
  int fired = 0, frames = 0;
  add("home", [&](LogScene& s) {
    s.onCreate = [&](LogScene& self) {
      button(self, "homeButton", 300, 200);
      // A count of 0 repeats the timer without end.
      self.timer(100, [&](const TimerEvent&) { ++fired; }, 0);
      self.onFrame([&] { ++frames; });
    };
  });
  add("menu", [&](LogScene& s) { s.onCreate = [&](LogScene& self) { button(self, "menuButton", 100, 100); }; });
  add("banner");
  go("home");
  overlay("menu", true);
  log.clear();
  // Read after the overlay has come up, so that only what happens beneath it is counted.
  const int firedBefore = fired, framesBefore = frames;
  tap(100, 100);  // on the overlay's button
  tap(300, 200);  // on the scene below, under the blocker
  EXPECT_EQ(log, (Lines{"menuButton:began", "menuButton:ended", "menuButton:tap"}));
  app.advance(1000);
  // At least 1000 / 100 = 10 firings and, at 30 frames a second, 30 frames; the taps above only
  // add to that.
  EXPECT_GE(fired - firedBefore, 10);
  EXPECT_GE(frames - framesBefore, 30);

  scenes.hideOverlay();
  app.step();
  log.clear();
  tap(300, 200);
  EXPECT_EQ(log, (Lines{"homeButton:began", "homeButton:ended", "homeButton:tap"}));

  // A plain overlay lets touches through where it has nothing.
  overlay("banner", false);
  log.clear();
  tap(300, 200);
  EXPECT_EQ(log, (Lines{"homeButton:began", "homeButton:ended", "homeButton:tap"}));
}

TEST_F(SceneTest, OverlayEffectsComeAndGo) {
  add("home");
  add("store");
  go("home");
  SceneOptions options;
  options.effect = SceneEffect::fromRight;
  options.time = 300;
  options.isModal = true;
  scenes.showOverlay("store", options);
  app.step();
  // The reference stays good to the end because this scene is hidden but never removed.
  Group& view = scenes.find("store")->view();
  EXPECT_GT(view.x, 0);
  app.advance(300);
  EXPECT_EQ(view.x, 0);
  EXPECT_EQ(log.back(), "store:show did");

  scenes.hideOverlay(SceneEffect::fromRight, 300);  // slides back out to the right
  app.step();
  EXPECT_EQ(log.back(), "store:hide will");
  // The overlay stops being the current one as soon as it starts to leave, while its view is still
  // sliding.
  EXPECT_EQ(scenes.overlayName(), "");
  app.advance(150);
  EXPECT_GT(view.x, 0);
  app.advance(150);
  EXPECT_EQ(log.back(), "store:hide did");
  EXPECT_FALSE(view.isVisible);
}

// ---------------------------------------------------------------- helpers and removal

TEST_F(SceneTest, AScenesTimersTransitionsAndFrameFunctionsEndWhenItHides) {
  int fired = 0, frames = 0;
  Rectangle* box = nullptr;
  // The scene does not remove itself, so box still exists after hiding and its position can be
  // read.
  add("home", [&](LogScene& s) {
    s.onCreate = [&](LogScene& self) {
      box = newRect(self.view(), 0, 0, 10, 10);
      self.timer(50, [&](const TimerEvent&) { ++fired; }, 0);
      self.onFrame([&] { ++frames; });
      TweenProps props;
      // Far longer than the 200 ms the scene is shown, so the transition is cut off halfway and
      // any later movement would be noticed.
      props.x = 1000;
      props.time = 1000;
      self.transition(box, props);
    };
  });
  add("other");
  go("home");
  app.advance(200);
  go("other");
  // Taken after the change, since the frame that performs it may still count.
  const int firedThen = fired, framesThen = frames;
  const double xThen = box->x;
  EXPECT_GT(xThen, 0);
  app.advance(1000);
  EXPECT_EQ(fired, firedThen);
  EXPECT_EQ(frames, framesThen);
  EXPECT_EQ(box->x, xThen);
}

TEST_F(SceneTest, ListenersAttachedToObjectsOutsideTheViewEndWithTheScene) {
  // A sprite lent to scenes for the whole run, as the shared cat sprites are, and the stage.
  Rectangle* lent = newRect(app.stage(), 0, 0, 10, 10);
  Lines heard;
  auto attach = [&](LogScene& s) {
    s.onShowDid = [&](LogScene& self) {
      // Each listener copies the scene's name, so the list shows which visit it came from.
      self.onSprite(*lent, [&, name = self.name()](const SpriteEvent&) { heard.push_back(name + " sprite"); });
      self.onTap(*lent, [&, name = self.name()](const TapEvent&) {
        heard.push_back(name + " tap");
        // Returning false leaves the event to others.
        return false;
      });
      self.onStageTouch([&, name = self.name()](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) heard.push_back(name + " stage");
        return false;
      });
    };
  };
  // Reaches all three kinds of listener: sprite and tap events are sent straight to the object,
  // while the stage touch goes through the input queue at a point away from it.
  auto poke = [&] {
    lent->dispatchSprite(SpriteEvent{SpritePhase::Ended});
    lent->dispatchTap(TapEvent{});
    app.input().queueTouch(TouchPhase::Began, 200, 200);
    app.input().queueTouch(TouchPhase::Ended, 200, 200);
    app.step();
  };
  add("home", attach);
  add("bathroomScene", [&](LogScene& s) {
    attach(s);
    removesItself(s);
  });
  go("home");
  poke();
  EXPECT_EQ(heard, (Lines{"home sprite", "home tap", "home stage"}));

  // Hidden (still built): its listeners are gone; the next scene's hear.
  heard.clear();
  go("bathroomScene");
  poke();
  EXPECT_EQ(heard, (Lines{"bathroomScene sprite", "bathroomScene tap", "bathroomScene stage"}));

  // Destroyed while on screen.
  heard.clear();
  scenes.removeScene("bathroomScene");
  app.step();
  poke();
  EXPECT_TRUE(heard.empty());
  // The listener is really detached, not merely silent.
  EXPECT_FALSE(lent->hasTapListeners());

  // detach() ends one earlier; a target removed first is no trouble for the scene.
  Rectangle* gone = newRect(app.stage(), 0, 0, 10, 10);
  add("cats", [&](LogScene& s) {
    s.onShowDid = [&](LogScene& self) {
      const int handle = self.onTap(*lent, [&](const TapEvent&) { return true; });
      self.detach(handle);
      self.detach(self.onStageTouch([&](const TouchEvent&) {
        heard.push_back("cats stage");
        return false;
      }));
      // Left attached on purpose: its target is removed below while the scene still holds the
      // record.
      self.onTap(*gone, [&](const TapEvent&) { return true; });
    };
  });
  go("cats");
  EXPECT_FALSE(lent->hasTapListeners());
  poke();
  EXPECT_TRUE(heard.empty());
  gone->removeSelf();
  app.step();
  // Hides "cats", whose clean-up now meets a target that is gone. Nothing is compared afterwards;
  // getting through is the test.
  go("home");
}

TEST_F(SceneTest, APerVisitSceneIsRemovedOnceItHasHidden) {
  class Visit : public Scene {
   public:
    // Asks for nothing itself: with perVisit the removal after hiding comes from the engine, and
    // only destroy is logged.
    explicit Visit(Lines& log) : Scene(SceneLife::perVisit), log_(log) {}
    void destroy() override { log_.push_back(name() + ":destroy"); }

   private:
    Lines& log_;
  };
  scenes.registerScene("settings", [this] { return std::make_unique<Visit>(log); });
  add("home");
  go("home");
  scenes.showOverlay("settings");
  app.step();
  scenes.hideOverlay();
  app.step();
  EXPECT_EQ(scenes.find("settings"), nullptr);
  EXPECT_EQ(log.back(), "settings:destroy");
  // Removed through removeScene while shown, it is destroyed once.
  scenes.showOverlay("settings");
  app.step();
  log.clear();
  scenes.removeScene("settings");
  // Two reasons to remove it meet here, the request and the end of the visit. The extra time would
  // let a second destroy show up.
  app.advance(100);
  EXPECT_EQ(log, (Lines{"settings:destroy"}));
}

TEST_F(SceneTest, RemoveSceneDestroysItAndTheNextVisitBuildsItAfresh) {
  add("home");
  add("bathroomScene");
  go("home");
  // Used after the removal only as a value to search for; it must not be dereferenced then.
  Group* homeView = &scenes.current()->view();
  go("bathroomScene");
  log.clear();
  scenes.removeScene("home");
  // A name that was never registered or built is passed over without an event.
  scenes.removeScene("neverBuilt");
  app.step();
  EXPECT_EQ(log, (Lines{"home:destroy"}));
  EXPECT_EQ(scenes.find("home"), nullptr);
  EXPECT_EQ(scenes.layer().indexOf(homeView), -1);

  log.clear();
  go("home");
  EXPECT_EQ(log.front(), "home:create");

  // The scene on screen is hidden first; nothing is current afterwards.
  log.clear();
  // Unlike the hidden scene above, this one is on screen, so it gets both hide phases before
  // destroy.
  scenes.removeScene("home");
  app.step();
  EXPECT_EQ(log, (Lines{"home:hide will", "home:hide did", "home:destroy"}));
  EXPECT_EQ(scenes.currentName(), "");
  EXPECT_EQ(scenes.previousName(), "home");
}

TEST_F(SceneTest, ScenesLieUnderWhatIsMadeOnTheStage) {
  add("home", [&](LogScene& s) { s.onCreate = [&](LogScene& self) { button(self, "homeButton", 100, 100); }; });
  // Covers the same spot as homeButton. Scenes live in a layer of their own beneath such objects,
  // so the splash is hit first although it is the older of the two.
  Rectangle* splash = newRect(app.stage(), 100, 100, 60, 60);  // made before the scene
  splash->addTouchListener([&](const TouchEvent&) {
    // Claims the touch, so the button underneath hears nothing.
    log.push_back("splash");
    return true;
  });
  go("home");
  log.clear();
  app.input().queueTouch(TouchPhase::Began, 100, 100);
  app.step();
  EXPECT_EQ(log, (Lines{"splash"}));
}

}  // namespace
