/*
 * Checks how tweens move display objects over time, by stepping an app frame by frame and
 * comparing properties with values worked out by hand. The easing curves are tested alone first,
 * then the transitions that use them: exact landing, delays, pausing, cancelling and removed
 * targets. The fixture shares one app, its transitions and a small box on the stage. At 30 frames
 * a second, three frames are 100 ms, which is why the frame counts so often come in threes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/time/Easing.h"
#include "engine/time/Transitions.h"

using namespace engine;

namespace {

class TransitionsTest : public ::testing::Test {
 protected:
  TransitionsTest() { log::setQuiet(true); }

  App app{AppConfig{}};
  // This and the box below are initialised from the app, so they must follow it in this order.
  Transitions& tr = app.transitions();
  Rectangle* box = newRect(app.stage(), 0, 0, 10, 10);

  long long frame() const { return app.clock().frame(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step();
  }
  // x runs 0 -> 300 over 300 ms, so x reads the milliseconds played.
  TweenProps linearX(double delay = 0) {
    // No easing is set, so the straight-line readings rely on the default being linear.
    TweenProps p;
    p.x = 300;
    p.time = 300;
    p.delay = delay;
    return p;
  }
};

// The ends are compared exactly because a tween should start and land without a rounding error. In
// between, equal neighbours pass but a fall does not, so a curve that overshoots and returns would
// not fit this table.
TEST(Easing, EndsExactlyAndRisesInBetween) {
  struct Case {
    const char* name;
    easing::Easing f;
  };
  const Case cases[] = {
      {"linear", easing::linear},       {"inQuad", easing::inQuad},       {"outQuad", easing::outQuad},
      {"inOutQuad", easing::inOutQuad}, {"inCubic", easing::inCubic},     {"outCubic", easing::outCubic},
      {"inOutCubic", easing::inOutCubic}, {"inSine", easing::inSine},   {"outSine", easing::outSine},
      {"inOutSine", easing::inOutSine}, {"inExpo", easing::inExpo},       {"outExpo", easing::outExpo},
      {"inOutExpo", easing::inOutExpo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.f(0), 0.0);
    EXPECT_EQ(c.f(1), 1.0);
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
      const double v = c.f(i / 100.0);
      EXPECT_GE(v, last) << "at " << i / 100.0;
      last = v;
    }
  }
  EXPECT_DOUBLE_EQ(easing::inOutQuad(0.5), 0.5);
  EXPECT_DOUBLE_EQ(easing::inQuad(0.5), 0.25);
  EXPECT_DOUBLE_EQ(easing::outQuad(0.5), 0.75);
}

// The run lasts until the first frame at or past the full time: 250 ms is 7.5 frames and so ends
// in the 8th, and 120 ms is 3.6 frames and ends in the 4th. A tween with no time still needs one
// frame.
TEST_F(TransitionsTest, EndsExactlyOnTargetThenCompletes) {
  struct Case {
    const char* name;
    double start, target, time;
    easing::Easing ease;
    int madeAt, endFrame;  // frames after which it is made, frames it runs
  };
  // Awkward values and times off the frame grid: the eased steps would not land on target.
  // Made late, the frame times no longer subtract to whole frames exactly.
  const Case cases[] = {
      {"tenths", 0.1, 0.7, 1000.0 / 3, easing::linear, 0, 10},
      {"tenths made late", 0.1, 0.7, 1000.0 / 3, easing::linear, 23, 10},
      {"alpha out", 1, 0, 500, easing::outQuad, 0, 15},
      {"alpha out made late", 1, 0, 500, easing::outQuad, 27, 15},
      {"turn", 0, 359.9, 250, easing::outExpo, 0, 8},
      {"in-out", -17.3, 1e6 / 7, 120, easing::inOutQuad, 0, 4},
      {"no time", 3, 9, 0, easing::linear, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App local{AppConfig{}};
    for (int i = 0; i < c.madeAt; ++i) local.step();
    Rectangle* r = newRect(local.stage(), 0, 0, 10, 10);
    // One start and one target serve four properties, so each awkward value is tried on all of
    // them.
    r->x = r->alpha = r->rotation = r->xScale = c.start;
    TweenProps p;
    p.x = p.alpha = p.rotation = p.xScale = c.target;
    p.time = c.time;
    p.easing = c.ease;
    std::vector<long long> completed;
    p.onComplete = [&](DisplayObject* o) {
      EXPECT_EQ(o, r);
      EXPECT_EQ(o->x, c.target);  // set before the callback
      completed.push_back(local.clock().frame() - c.madeAt);
    };
    local.transitions().to(r, p);
    // The five extra frames would show a second completion or a value that keeps moving.
    for (int i = 0; i < c.endFrame + 5; ++i) local.step();
    EXPECT_EQ(r->x, c.target);
    EXPECT_EQ(r->alpha, c.target);
    EXPECT_EQ(r->rotation, c.target);
    EXPECT_EQ(r->xScale, c.target);
    EXPECT_EQ(completed, (std::vector<long long>{c.endFrame}));
  }
}

// Properties left unset in the TweenProps must keep their values; here x and y stay while the size
// changes over three frames.
TEST_F(TransitionsTest, TouchesOnlyTheGivenPropertiesIncludingSize) {
  box->y = 5;
  TweenProps p;
  p.width = 110;
  p.height = 60;
  p.time = 100;
  tr.to(box, p);
  frames(3);
  EXPECT_EQ(box->width(), 110);
  EXPECT_EQ(box->height(), 60);
  EXPECT_EQ(box->y, 5);
  EXPECT_EQ(box->x, 0);
}

TEST_F(TransitionsTest, DelayWaitsAndStartsFromTheValueAtItsStart) {
  tr.to(box, linearX(200));
  frames(5);  // 166 ms: still waiting
  EXPECT_EQ(box->x, 0);
  box->x = 150;  // moved by something else during the delay
  frames(1);     // 200 ms: begins here
  EXPECT_NEAR(box->x, 150, 1e-9);
  frames(3);  // 300 ms: a third of the way
  // The start value is read when the delay ends, so it runs from 150 to 300, and a third of that
  // is 50.
  EXPECT_NEAR(box->x, 200, 1e-9);
  frames(6);
  EXPECT_EQ(box->x, 300);
}

// The given values become the start and the object's present ones the target. They are applied at
// once, even with a delay, so the object doesn't show its final state first and then jump.
TEST_F(TransitionsTest, FromShowsTheStartAtOnceAndEndsAtTheCurrentValues) {
  box->x = 40;
  box->alpha = 1;
  TweenProps p;
  p.x = 240;
  p.alpha = 0;
  p.time = 200;
  p.delay = 100;
  tr.from(box, p);
  EXPECT_EQ(box->x, 240);
  EXPECT_EQ(box->alpha, 0);
  frames(3);  // the delay: it holds the start
  EXPECT_EQ(box->x, 240);
  frames(3);
  // Six frames are 200 ms, of which 100 were delay, so it is halfway from 240 to 40.
  EXPECT_NEAR(box->x, 140, 1e-9);
  frames(3);
  EXPECT_EQ(box->x, 40);
  EXPECT_EQ(box->alpha, 1);
}

TEST_F(TransitionsTest, PauseKeepsTheTimeLeft) {
  const int id = tr.to(box, linearX());
  frames(3);
  EXPECT_NEAR(box->x, 100, 1e-9);
  EXPECT_TRUE(tr.pause(id));
  EXPECT_FALSE(tr.pause(id));
  frames(10);
  EXPECT_NEAR(box->x, 100, 1e-9);
  EXPECT_TRUE(tr.resume(id));
  EXPECT_FALSE(tr.resume(id));
  frames(3);
  EXPECT_NEAR(box->x, 200, 1e-9);
  frames(3);
  EXPECT_EQ(box->x, 300);
  EXPECT_FALSE(tr.exists(id));

  // Paused during its delay, it keeps the delay left.
  Rectangle* other = newRect(app.stage(), 0, 0, 10, 10);
  tr.to(other, linearX(100));
  // About 67 of the 100 ms delay have passed, so a single frame after the resume completes it.
  frames(2);
  tr.pauseAll();
  frames(10);
  tr.resumeAll();
  frames(1);  // 100 ms of delay played
  EXPECT_NEAR(other->x, 0, 1e-9);
  frames(3);
  EXPECT_NEAR(other->x, 100, 1e-9);
}

// Three tweens are stopped in three ways, by id, by target and by owner, and c runs on as the
// control. The stopped ones stay at the 100 they had reached after three frames, and the one
// completion counted is that of c.
TEST_F(TransitionsTest, CancelStopsWhereItIsWithoutCompleting) {
  int completed = 0;
  auto counting = [&](double delay) {
    TweenProps p = linearX(delay);
    p.onComplete = [&](DisplayObject*) { ++completed; };
    return p;
  };
  const int id = tr.to(box, counting(0));
  Rectangle* a = newRect(app.stage(), 0, 0, 10, 10);
  Rectangle* b = newRect(app.stage(), 0, 0, 10, 10);
  Rectangle* c = newRect(app.stage(), 0, 0, 10, 10);
  int scene = 0;
  tr.to(a, counting(0));
  TweenProps owned = counting(0);
  // The address alone identifies the owner, so any local variable will do.
  owned.owner = &scene;
  tr.to(b, owned);
  tr.to(c, counting(0));
  frames(3);
  EXPECT_TRUE(tr.cancel(id));
  EXPECT_FALSE(tr.cancel(id));
  EXPECT_FALSE(tr.cancel(4242));
  tr.cancelFor(a);
  tr.cancelOwnedBy(&scene);
  frames(10);
  EXPECT_NEAR(box->x, 100, 1e-9);
  EXPECT_NEAR(a->x, 100, 1e-9);
  EXPECT_NEAR(b->x, 100, 1e-9);
  EXPECT_EQ(c->x, 300);
  EXPECT_EQ(completed, 1);
}

// Targets disappear in three ways: directly, with their group, and from another tween's completion
// callback. None may complete, and the count must fall to zero.
TEST_F(TransitionsTest, RemovedTargetIsDroppedSilently) {
  Group* g = newGroup(app.stage());
  Rectangle* child = newRect(*g, 0, 0, 10, 10);
  Rectangle* byCallback = newRect(app.stage(), 0, 0, 10, 10);
  int completed = 0;
  TweenProps p = linearX();
  p.onComplete = [&](DisplayObject*) { ++completed; };
  // Ends first and removes another target whose transition ends in the same update.
  TweenProps remover;
  remover.time = 300;
  remover.alpha = 0.5;
  remover.onComplete = [&](DisplayObject*) { byCallback->removeSelf(); };
  Rectangle* first = newRect(app.stage(), 0, 0, 10, 10);
  // Started before the others so that it completes first. It and the tween on byCallback both end
  // at 300 ms, so the removal happens while that same update still has the second one to deal
  // with.
  tr.to(first, remover);
  tr.to(box, p);
  tr.to(child, p);
  tr.to(byCallback, p);
  frames(1);
  box->removeSelf();
  g->removeSelf();  // the child's transition goes with its group
  // Asked before the next step, while the removed object still exists. The 0 stands for no
  // transition.
  EXPECT_EQ(tr.to(box, p), 0);  // a removed object takes no new transitions
  frames(20);  // the objects are freed meanwhile; nothing may touch them
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tr.count(), 0);
}

TEST_F(TransitionsTest, OneMadeInACallbackStartsNextFrame) {
  std::vector<long long> completed;
  // Held in a named std::function and captured by reference so that the callback can pass itself
  // on to the next tween.
  std::function<void(DisplayObject*)> chain = [&](DisplayObject* o) {
    completed.push_back(frame());
    // Ends the chain after three completions, which take x to 1, 2 and 3. If a new tween ran in
    // the update that made it, all three would be recorded in frame 1.
    if (completed.size() < 3) {
      TweenProps p;
      p.x = o->x + 1;
      p.time = 0;
      p.onComplete = chain;
      tr.to(o, p);
    }
  };
  TweenProps p;
  p.x = 1;
  p.time = 0;
  p.onComplete = chain;
  tr.to(box, p);
  frames(5);
  EXPECT_EQ(completed, (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(box->x, 3);
}

}  // namespace
