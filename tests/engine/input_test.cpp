/*
 * Drives an App frame by frame with queued touches, keys and application events, and checks which
 * listeners hear them, in what order and with what values. Input is only queued at first;
 * app.step() delivers it, so the helpers pair each queued touch with one step and a gesture takes
 * as many frames as it has phases. Listeners write to a shared log or to local counters, which the
 * tests compare with the whole expected sequence. Tests that loop over cases keep one App
 * throughout, so they reset their records, remove objects or let time pass before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() { log::setQuiet(true); }

  App app{AppConfig{}};
  // Bound to the app declared above it. Members are initialised in declaration order, so these two
  // lines cannot be swapped.
  Input& input = app.input();
  std::vector<std::string> seen;

  // A 100 x 100 square centred on (cx, cy) that logs "name:phase" and returns `handles`.
  Rectangle* square(Group& parent, const std::string& name, double cx = 100, double cy = 100,
                    bool handles = false) {
    // The position is the centre, so the default square covers 50 to 150 on both axes and a touch
    // at (100, 100) lands in its middle.
    Rectangle* r = newRect(parent, cx, cy, 100, 100);
    r->name = name;
    // The listener keeps its own copy of `handles`, while the name is read at each event.
    // Returning true takes the touch; false lets it go on to what lies below.
    r->addTouchListener([this, r, handles](const TouchEvent& e) {
      seen.push_back(r->name + ":" + phaseName(e.phase));
      return handles;
    });
    return r;
  }
  // Queues one phase and runs the frame that delivers it, so the listeners have run when this
  // returns. Code placed between two calls, such as setFocus(), therefore acts between two phases.
  void touch(TouchPhase phase, double x, double y, int id = 0) {
    input.queueTouch(phase, x, y, id);
    app.step();
  }
  // A touch that stays down for `frames` frames, moving from (x0, y0) to (x1, y1).
  void press(double x0, double y0, double x1, double y1, int frames) {
    touch(TouchPhase::Began, x0, y0);
    // Began and ended are `frames` steps apart, with frames - 1 moves between them. From x 100 to
    // 110 in 2 frames gives began at 100, moved at 105 and ended at 110; with 1 frame there is no
    // move. By the labels of the tap cases a frame lasts a thirtieth of a second, so 10 frames
    // make 333 ms.
    for (int i = 1; i < frames; ++i) touch(TouchPhase::Moved, x0 + (x1 - x0) * i / frames, y0 + (y1 - y0) * i / frames);
    touch(TouchPhase::Ended, x1, y1);
  }
};

TEST_F(InputTest, EventsWaitForTheFrameAndKeepArrivalOrder) {
  square(app.stage(), "box");
  input.addKeyListener([&](const KeyEvent& e) {
    seen.push_back("key:" + e.keyName);
    // This listener also hears the late key and queues another one. If such events joined the
    // running frame, the step would never end.
    input.queueKey("late", KeyPhase::Down);  // belongs to the next frame
    return false;
  });
  input.addAppEventListener([&](const AppEvent& e) {
    if (e.type != "applicationStart") seen.push_back(e.type);  // the launch's own event
  });
  // Starts at a value that is no frame time, so the check below also proves that the listener ran.
  // The box declines the touch, which is why the stage gets to hear it.
  double touchTime = -1;
  input.addStageTouchListener([&](const TouchEvent& e) {
    touchTime = e.time;
    return false;
  });

  input.queueKey("back", KeyPhase::Down);
  input.queueTouch(TouchPhase::Began, 100, 100);
  input.queueAppEvent("applicationSuspend");
  EXPECT_TRUE(seen.empty());
  app.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"key:back", "box:began", "applicationSuspend"}));
  EXPECT_DOUBLE_EQ(touchTime, app.now());
  app.step();
  EXPECT_EQ(seen.back(), "key:late");
}

TEST_F(InputTest, TouchGoesFromTheTopDownwardsGroupsAfterTheirChildren) {
  square(app.stage(), "bottom");
  Group* g = newGroup(app.stage());
  g->name = "group";
  g->addTouchListener([&](const TouchEvent&) {
    seen.push_back("group");
    return false;
  });
  square(*g, "low");
  square(*g, "high");
  // Covers x 350 to 450, so the touch at 100 misses it and its name must not appear in the log.
  square(app.stage(), "elsewhere", 400, 100);
  square(app.systemLayer(), "system");  // made first, yet the system layer is hit first
  DisplayObject* stageTarget = nullptr;
  input.addStageTouchListener([&](const TouchEvent& e) {
    seen.push_back("stage");
    stageTarget = e.target;
    return true;
  });

  touch(TouchPhase::Began, 100, 100);
  // Each object declines, so the touch visits all that lie under it. Within a parent the newest
  // child comes first, hence high before low, and the group follows its own children.
  EXPECT_EQ(seen, (std::vector<std::string>{"system:began", "high:began", "low:began", "group", "bottom:began",
                                            "stage"}));
  // A stage-wide listener gets the stage as the target, not the last object that declined.
  EXPECT_EQ(stageTarget, &app.stage());
}

// Stage-wide listeners hear only what no object handled: a modal overlay's hidden blocker
// keeps the touches from a screen-wide listener of the game below.
TEST_F(InputTest, AHandledTouchStopsThereAndStageListenersHearOnlyTheRest) {
  struct Case {
    // Name of the square that takes the touch, or empty when all three decline.
    std::string handler;
    bool blocker;  // a hidden, hit-testable blocker on top that takes every touch
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"", false, {"c:began", "b:began", "a:began", "stage"}},
      {"c", false, {"c:began"}},
      {"b", false, {"c:began", "b:began"}},
      {"", true, {}},
  };
  input.addStageTouchListener([&](const TouchEvent&) {
    seen.push_back("stage");
    return false;
  });
  for (const Case& c : cases) {
    Group* g = newGroup(app.stage());
    // Later children lie on top, so c is asked first and a last. With handler b, c declines and b
    // takes the touch, and neither a nor the stage hears of it.
    for (std::string name : {"a", "b", "c"}) square(*g, name, 100, 100, name == c.handler);
    if (c.blocker) {
      // Centred on (284, 160), it covers x 0 to 568 and y 0 to 320, which includes the touch. Made
      // after the squares, it lies above them, and it logs nothing, so the expected list is empty.
      Rectangle* blocker = newRect(*g, 284, 160, 568, 320);
      blocker->isVisible = false;
      blocker->isHitTestable = true;
      blocker->addTouchListener([](const TouchEvent&) { return true; });
    }
    seen.clear();
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(seen, c.expected) << "handled by '" << c.handler << "'" << (c.blocker ? ", blocker" : "");
    // The stage listener serves all the cases, but the squares must go, or a later touch that is
    // declined would reach these as well.
    g->removeSelf();
  }
}

TEST_F(InputTest, WhatTakesTouches) {
  struct Case {
    const char* what;
    std::function<void(Group& parent, Rectangle& box)> setup;
    bool hit;
  };
  const std::vector<Case> cases{
      {"visible", [](Group&, Rectangle&) {}, true},
      {"hidden", [](Group&, Rectangle& b) { b.isVisible = false; }, false},
      {"alpha 0", [](Group&, Rectangle& b) { b.alpha = 0; }, false},
      {"faint", [](Group&, Rectangle& b) { b.alpha = 0.01; }, true},
      {"hidden but hit-testable",
       [](Group&, Rectangle& b) {
         b.isVisible = false;
         b.isHitTestable = true;
       },
       true},
      {"alpha 0 but hit-testable",
       [](Group&, Rectangle& b) {
         b.alpha = 0;
         b.isHitTestable = true;
       },
       true},
      {"in a hidden group", [](Group& g, Rectangle&) { g.isVisible = false; }, false},
      {"in a group at alpha 0", [](Group& g, Rectangle&) { g.alpha = 0; }, false},
      {"hit-testable in a hidden group",
       [](Group& g, Rectangle& b) {
         // The flag makes up only for the object's own visibility or alpha. A hidden group still
         // shuts out everything inside it.
         g.isVisible = false;
         b.isHitTestable = true;
       },
       false},
      {"clipped away",
       [](Group& g, Rectangle&) {
         g.clips = true;
         // The box still covers (100, 100) but the clip does not, and what is clipped off cannot
         // be hit.
         g.clipBox = {0, 0, 50, 50};
       },
       false},
      {"inside the clip",
       [](Group& g, Rectangle&) {
         g.clips = true;
         g.clipBox = {50, 50, 100, 100};
       },
       true},
      {"moved away", [](Group& g, Rectangle&) { g.x = 200; }, false},
  };
  for (const Case& c : cases) {
    Group* g = newGroup(app.stage());
    Rectangle* box = square(*g, "box");
    // Each case changes a fresh group and box, so nothing has to be undone. In the last one, a
    // group x of 200 puts the box at 250 to 350, away from the touch.
    c.setup(*g, *box);
    seen.clear();
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(!seen.empty(), c.hit) << c.what;
    g->removeSelf();
  }
}

TEST_F(InputTest, WithoutFocusEachPhaseGoesToWhatIsUnderTheFinger) {
  square(app.stage(), "left", 100, 100);
  square(app.stage(), "right", 300, 100);
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Moved, 300, 100);
  touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"left:began", "right:moved", "right:ended"}));
}

TEST_F(InputTest, FocusKeepsTheTouchOnOneObjectUntilItEnds) {
  Rectangle* left = square(app.stage(), "left", 100, 100);
  square(app.stage(), "right", 300, 100);
  int stageCalls = 0;
  input.addStageTouchListener([&](const TouchEvent&) {
    ++stageCalls;
    return false;
  });
  double xStart = 0;
  left->addTouchListener([&](const TouchEvent& e) {
    // Set from inside the began, the focus holds from the next phase on: the move to x 300 is over
    // right but still goes to left.
    if (e.phase == TouchPhase::Began) input.setFocus(left);
    xStart = e.xStart;
    return e.phase == TouchPhase::Began;  // declining a focused phase does not pass it on
  });

  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Moved, 300, 100);
  touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"left:began", "left:moved", "left:ended"}));
  EXPECT_EQ(stageCalls, 0);  // left handled the began; focused phases go to the object alone
  // The last write came from the ended at x 300, so xStart keeps the place where the touch began.
  EXPECT_EQ(xStart, 100);
  EXPECT_EQ(input.focus(), nullptr);

  // The focus ended with the touch: a new touch goes by what is under it.
  seen.clear();
  touch(TouchPhase::Began, 300, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"right:began"}));
}

TEST_F(InputTest, FocusIsPerTouch) {
  Rectangle* left = square(app.stage(), "left", 100, 100);
  square(app.stage(), "right", 300, 100);
  touch(TouchPhase::Began, 100, 100, 1);
  // Binds touch 1 only. Touch 2 still goes by position, while touch 1 reaches left even at x 310,
  // over right.
  input.setFocus(left, 1);
  touch(TouchPhase::Began, 300, 100, 2);
  touch(TouchPhase::Moved, 310, 100, 2);
  touch(TouchPhase::Moved, 310, 100, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"left:began", "right:began", "right:moved", "left:moved"}));
}

TEST_F(InputTest, AnObjectThatLeavesTheTreeDropsItsFocus) {
  Group* g = newGroup(app.stage());
  Rectangle* held = square(*g, "held", 100, 100);
  square(app.stage(), "under", 300, 100);
  touch(TouchPhase::Began, 100, 100);
  input.setFocus(held);
  g->removeSelf();  // the focused object goes with its group
  // Checked before the next step: the removal itself drops the focus, not the freeing that
  // follows.
  EXPECT_EQ(input.focus(), nullptr);
  app.step();  // frees it
  // Without a focus the rest of the touch goes by position and lands on under. `held` points to a
  // freed object by now and must not be used.
  touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"held:began", "under:ended"}));
}

TEST_F(InputTest, ObjectRemovedByAListenerAboveItGetsNothing) {
  Rectangle* low = square(app.stage(), "low");
  Rectangle* high = square(app.stage(), "high");
  // It declines, so the touch would go on to low at the same point; only the removal keeps low
  // silent.
  high->addTouchListener([&](const TouchEvent&) {
    low->removeSelf();
    return false;
  });
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"high:began"}));
}

// A watcher on a group follows a touch that something inside the group took on its
// "began", after the objects had each phase, wherever the finger goes and whoever takes it.
TEST_F(InputTest, WatchersFollowTheTouchesTheirObjectsTook) {
  Group* g = newGroup(app.stage());
  g->name = "group";
  Rectangle* inside = square(*g, "inside", 100, 100, true);
  square(app.stage(), "outside", 300, 100, true);
  input.addStageTouchListener([&](const TouchEvent&) {
    seen.push_back("stage");
    return false;
  });
  // The target is the object that took this phase. It may lie outside the watched group, and it is
  // null when no object took the phase.
  input.addTouchWatcher(*g, [&](const TouchEvent& e) {
    seen.push_back(std::string("watch:") + phaseName(e.phase) + ":" + (e.target ? e.target->name : "none"));
  });

  touch(TouchPhase::Began, 300, 100);  // taken outside: not watched
  touch(TouchPhase::Moved, 100, 100);
  touch(TouchPhase::Ended, 100, 100);
  // inside takes the later phases, yet no watch entry appears: the began alone decides whether a
  // touch is watched.
  EXPECT_EQ(seen, (std::vector<std::string>{"outside:began", "inside:moved", "inside:ended"}));

  seen.clear();
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Moved, 300, 100);
  touch(TouchPhase::Moved, 500, 300);  // nothing there
  // Nothing lies at (500, 300), so it is the focus that brings the ended to inside, and the
  // watcher hears it with that target.
  input.setFocus(inside);
  touch(TouchPhase::Ended, 500, 300);
  EXPECT_EQ(seen, (std::vector<std::string>{"inside:began", "watch:began:inside", "outside:moved",
                                            "watch:moved:outside", "stage", "watch:moved:none",
                                            "inside:ended", "watch:ended:inside"}));

  // A watch ends when its group leaves the tree, even in the middle of a touch.
  seen.clear();
  touch(TouchPhase::Began, 100, 100);
  g->removeSelf();
  app.step();  // frees it
  touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"inside:began", "watch:began:inside", "outside:ended"}));
}

// One object's listeners: a listener removed by an earlier one (itself included) during a
// dispatch is not called, and one added during a dispatch waits for the next event.
TEST_F(InputTest, ListenersOfAnObjectRemovedOrAddedDuringItsDispatch) {
  // The four kinds of listener differ in event type and return value. These wrappers give them one
  // shape, so one test body serves them all. dispatch calls the object directly, without queue,
  // hit test or frame.
  struct Case {
    const char* kind;
    std::function<int(DisplayObject&, std::function<void()>)> add;
    std::function<void(DisplayObject&, int)> remove;
    std::function<void(DisplayObject&)> dispatch;
  };
  const std::vector<Case> cases{
      {"touch",
       [](DisplayObject& o, auto fn) { return o.addTouchListener([fn](auto&) { return fn(), false; }); },
       [](DisplayObject& o, int h) { o.removeTouchListener(h); },
       [](DisplayObject& o) { o.dispatchTouch({}); }},
      {"tap",
       [](DisplayObject& o, auto fn) { return o.addTapListener([fn](auto&) { return fn(), false; }); },
       [](DisplayObject& o, int h) { o.removeTapListener(h); },
       [](DisplayObject& o) { o.dispatchTap({}); }},
      {"sprite", [](DisplayObject& o, auto fn) { return o.addSpriteListener([fn](auto&) { fn(); }); },
       [](DisplayObject& o, int h) { o.removeSpriteListener(h); },
       [](DisplayObject& o) { o.dispatchSprite({}); }},
      {"collision", [](DisplayObject& o, auto fn) { return o.addCollisionListener([fn](auto&) { fn(); }); },
       [](DisplayObject& o, int h) { o.removeCollisionListener(h); },
       [](DisplayObject& o) { o.dispatchCollision({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Rectangle* box = newRect(app.stage(), 100, 100, 10, 10);
    std::string calls;
    // Captured by reference, because a handle is known only once add() has returned and the first
    // listener needs both when it runs.
    int first = 0, second = 0;
    first = c.add(*box, [&] {
      calls += "1";
      c.remove(*box, first);  // itself, while it runs
      c.remove(*box, second);
      c.add(*box, [&] { calls += "3"; });
    });
    second = c.add(*box, [&] { calls += "2"; });
    // Traced: the first dispatch logs 1, since 2 is removed before its turn and 3 has to wait. The
    // second logs 3, and just once, because listener 1 is gone and cannot add another.
    c.dispatch(*box);
    EXPECT_EQ(calls, "1");
    c.dispatch(*box);
    EXPECT_EQ(calls, "13");
    box->removeSelf();
  }
}

// ---------------------------------------------------------------- taps

TEST_F(InputTest, WhatMakesATap) {
  // The cases sit on both sides of each limit: 10 points of movement still make a tap and 11 do
  // not, and 10 frames down still do and 11 do not.
  struct Case {
    const char* what;
    std::function<void()> gesture;
    bool tap;
  };
  const std::vector<Case> cases{
      {"quick and still", [this] { press(100, 100, 100, 100, 1); }, true},
      {"moved 10 points", [this] { press(100, 100, 110, 100, 2); }, true},
      {"moved 11 points", [this] { press(100, 100, 111, 100, 2); }, false},
      {"strayed and came back",
       [this] {
         touch(TouchPhase::Began, 100, 100);
         touch(TouchPhase::Moved, 130, 100);
         // Ends where it began, so comparing start and end alone would show no movement. At x 130
         // the finger was still on the box, so the distance of 30 rules the tap out, not leaving
         // the object.
         touch(TouchPhase::Ended, 100, 100);
       },
       false},
      {"held 333 ms", [this] { press(100, 100, 100, 100, 10); }, true},
      {"held 367 ms", [this] { press(100, 100, 100, 100, 11); }, false},
      {"cancelled",
       [this] {
         touch(TouchPhase::Began, 100, 100);
         touch(TouchPhase::Cancelled, 100, 100);
       },
       false},
      {"ended without a began", [this] { touch(TouchPhase::Ended, 100, 100); }, false},
  };
  Rectangle* box = newRect(app.stage(), 100, 100, 100, 100);
  int taps = 0;
  box->addTapListener([&](const TapEvent&) {
    ++taps;
    return true;
  });
  for (const Case& c : cases) {
    taps = 0;
    c.gesture();
    EXPECT_EQ(taps, c.tap ? 1 : 0) << c.what;
    app.advance(1000);  // no multi-tap across cases
  }
}

TEST_F(InputTest, TapsGoToTapListenersSeparatelyFromTouches) {
  Rectangle* low = newRect(app.stage(), 100, 100, 100, 100);
  Rectangle* plain = newRect(app.stage(), 100, 100, 100, 100);  // neither touch nor tap listeners
  Rectangle* high = square(app.stage(), "high", 100, 100, true);  // handles every touch
  (void)plain;
  TapEvent got;
  // high takes the touches but has no tap listener, and plain has no listeners at all, so the tap
  // passes both and reaches low.
  low->addTapListener([&](const TapEvent& e) {
    got = e;
    return true;
  });
  press(100, 100, 104, 100, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"high:began", "high:ended"}));
  EXPECT_EQ(got.target, low);
  EXPECT_EQ(got.numTaps, 1);
  // The tap reports where the finger was lifted, 4 points from where it went down.
  EXPECT_EQ(got.x, 104);

  // A tap listener that declines passes the tap down.
  high->addTapListener([&](const TapEvent&) { return false; });
  // Cleared, so that the target checked below can only come from the second press.
  got = {};
  app.advance(1000);
  press(100, 100, 100, 100, 1);
  EXPECT_EQ(got.target, low);
}

TEST_F(InputTest, TapCount) {
  struct Case {
    const char* what;
    double gapMs;  // from the end of one tap to the start of the next
    double dx;     // where the next tap lands, from the previous one
    std::vector<int> counts;
  };
  const std::vector<Case> cases{
      {"three quick taps", 0, 0, {1, 2, 3}},
      {"19 points apart", 0, 19, {1, 2, 3}},
      {"25 points apart", 0, 25, {1, 1, 1}},
      {"slow taps", 400, 0, {1, 1, 1}},
  };
  Rectangle* box = newRect(app.stage(), 200, 100, 400, 100);
  std::vector<int> counts;
  box->addTapListener([&](const TapEvent& e) {
    counts.push_back(e.numTaps);
    return true;
  });
  for (const Case& c : cases) {
    counts.clear();
    for (int i = 0; i < 3; ++i) {
      // The taps land at 50, 50 + dx and 50 + 2 * dx, all on the box, which covers x 0 to 400.
      // With dx 19 the third is 38 points from the first and still counts as 3, so the distance is
      // taken from the previous tap. Even with no gap, the next began comes a frame after the last
      // ended.
      press(50 + c.dx * i, 100, 50 + c.dx * i, 100, 1);
      if (c.gapMs > 0) app.advance(c.gapMs);
    }
    EXPECT_EQ(counts, c.counts) << c.what;
    app.advance(1000);
  }
}

// ---------------------------------------------------------------- keys and application events

TEST_F(InputTest, KeyListenersNewestFirstUntilOneHandles) {
  input.addKeyListener([&](const KeyEvent& e) {
    seen.push_back(std::string("old:") + e.keyName + (e.phase == KeyPhase::Down ? " down" : " up"));
    return false;
  });
  input.addKeyListener([&](const KeyEvent& e) {
    seen.push_back("new:" + e.keyName);
    // Taking "back" keeps it from the older listener, while "a" is declined and goes on to it.
    return e.keyName == "back";
  });
  input.queueKey("back", KeyPhase::Down);
  input.queueKey("a", KeyPhase::Up);
  app.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"new:back", "new:a", "old:a up"}));
}

TEST_F(InputTest, ListenersRemovedDuringADispatchAreNotCalled) {
  int oldKey = 0, secondApp = 0;
  int oldHandle = input.addKeyListener([&](const KeyEvent&) {
    ++oldKey;
    return false;
  });
  int newHandle = 0;
  // The newest key listener runs first, so it removes the older one before its turn. It removes
  // itself too, and the second "back" of the same frame finds neither.
  newHandle = input.addKeyListener([&](const KeyEvent&) {
    input.removeKeyListener(oldHandle);
    input.removeKeyListener(newHandle);
    return false;
  });
  int second = 0;
  // Application events go to the oldest listener first, the reverse of keys, so here the one added
  // first does the removing.
  input.addAppEventListener([&](const AppEvent&) { input.removeAppEventListener(second); });
  second = input.addAppEventListener([&](const AppEvent&) { ++secondApp; });
  input.queueKey("back", KeyPhase::Down);
  input.queueKey("back", KeyPhase::Down);
  input.queueAppEvent("applicationResume");
  app.step();
  EXPECT_EQ(oldKey, 0);
  EXPECT_EQ(secondApp, 0);
}

TEST_F(InputTest, AppEventsReachEveryListenerInOrder) {
  auto record = [&](const char* who) {
    // Copies `this` and `who`, because the listener outlives the call to record() and a reference
    // to its parameter would dangle.
    return [this, who](const AppEvent& e) {
      if (e.type != "applicationStart") seen.push_back(who + e.type);  // the launch's own event
    };
  };
  // These listeners return nothing, so unlike a key listener none can keep an event from the next
  // one.
  input.addAppEventListener(record("1:"));
  int h = input.addAppEventListener(record("2:"));
  input.queueAppEvent("applicationSuspend");
  app.step();
  input.removeAppEventListener(h);
  input.queueAppEvent("applicationResume");
  app.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"1:applicationSuspend", "2:applicationSuspend", "1:applicationResume"}));
}

}  // namespace
