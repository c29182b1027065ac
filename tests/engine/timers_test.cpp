/*
 * Checks in which frame timers fire, by stepping an app one frame at a time and noting its clock's
 * frame number inside the callbacks. The fixture owns one app and works on that app's timers,
 * while the table test builds a new app for each case. Expected frames follow from a step of a
 * thirtieth of a second: a timer fires in the first later frame whose time has reached its due
 * time. The remaining tests cover order within a frame, pausing, cancelling, ownership and
 * attached data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {

class TimersTest : public ::testing::Test {
 protected:
  TimersTest() { log::setQuiet(true); }

  App app{AppConfig{}};
  // Refers into the app above, so it must stay declared after it.
  Timers& timers = app.timers();

  long long frame() const { return app.clock().frame(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step();
  }
};

struct FiringCase {
  const char* name;
  double delay;
  // Zero or less means endless.
  int iterations;
  int frames;
  std::vector<long long> firedIn;  // frames counted from the one it was made in
  int madeAt = 0;
};

// For the 50 ms repeat, the due times are 50, 100 and 150 ms and the frames come at 33.3, 66.7,
// 100, 133.3 and 166.7, which gives frames 2, 3 and 5. Counting each period from the actual firing
// would give 2, 4 and 6 instead.
TEST_F(TimersTest, FiresInTheFramesItIsDue) {
  // Frames are 33.33 ms apart. A repeating timer keeps its period off the frame grid, and
  // one shorter than a frame fires once a frame.
  const FiringCase cases[] = {
      {"zero delay fires next frame", 0, 1, 5, {1}},
      {"exactly on a frame", 100, 1, 5, {3}},
      {"one second", 1000, 1, 40, {30}},
      {"between frames rounds up", 40, 1, 5, {2}},
      {"repeat keeps its period", 50, 3, 10, {2, 3, 5}},
      {"shorter than a frame, endless", 10, 0, 6, {1, 2, 3, 4, 5, 6}},
      {"negative iterations are endless", 100, -1, 12, {3, 6, 9, 12}},
      {"negative delay is zero", -50, 2, 5, {1, 2}},
      // Frame times made late no longer subtract to whole frames exactly.
      {"exactly on a frame, made late", 100, 2, 8, {3, 6}, 15},
  };
  for (const FiringCase& c : cases) {
    SCOPED_TRACE(c.name);
    App local{AppConfig{}};
    for (int i = 0; i < c.madeAt; ++i) local.step();
    std::vector<long long> fired;
    std::vector<int> counts;
    const int id = local.timers().performWithDelay(c.delay, [&](const TimerEvent& e) {
      // Counted from the frame in which the timer was made, so late cases compare with the same
      // small numbers.
      fired.push_back(local.clock().frame() - c.madeAt);
      counts.push_back(e.count);
    }, c.iterations);
    EXPECT_GT(id, 0);
    for (int i = 0; i < c.frames; ++i) local.step();
    EXPECT_EQ(fired, c.firedIn);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], int(i) + 1);
    // A finished timer must be gone; an endless one still exists, so it is left out.
    if (c.iterations > 0) {
      EXPECT_FALSE(local.timers().exists(id));
    }
  }
}

// The inner timer has no delay either, yet it is made during frame 1 and so waits for frame 2.
// Without that rule, a callback that makes a zero-delay timer could loop within one update.
TEST_F(TimersTest, NeverFiresInTheFrameItWasMadeIn) {
  std::vector<std::string> seen;
  timers.performWithDelay(0, [&](const TimerEvent&) {
    seen.push_back("outer@" + std::to_string(frame()));
    timers.performWithDelay(0, [&](const TimerEvent&) {
      seen.push_back("inner@" + std::to_string(frame()));
    });
  });
  frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer@1", "inner@2"}));

  // Made earlier in a frame than the timer stage (input handlers, HTTP answers): the clock
  // already shows this frame's time, yet the timer waits for the next frame.
  bool fired = false;
  timers.performWithDelay(0, [&](const TimerEvent&) { fired = true; });
  // Runs the timers by hand at the unchanged clock time, standing in for the timer stage of the
  // frame in which the timer was made.
  timers.update(app.now());
  EXPECT_FALSE(fired);
  frames(1);
  EXPECT_TRUE(fired);
}

// All three are due by the first frame at 33.3 ms. The earlier due time goes first, and the two
// with equal due times keep the order in which they were made.
TEST_F(TimersTest, SameFrameTimersFireInDueOrder) {
  std::vector<int> order;
  timers.performWithDelay(30, [&](const TimerEvent&) { order.push_back(1); });
  timers.performWithDelay(10, [&](const TimerEvent&) { order.push_back(2); });
  timers.performWithDelay(10, [&](const TimerEvent&) { order.push_back(3); });
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST_F(TimersTest, PauseKeepsTimeLeftAndFiringsLeft) {
  std::vector<long long> fired;
  const int id = timers.performWithDelay(300, [&](const TimerEvent& e) {
    fired.push_back(frame());
    // The count carries on across the pause rather than starting again.
    EXPECT_EQ(e.count, int(fired.size()));
  }, 3);
  frames(12);  // 400 ms: fired at 300, next due at 600
  ASSERT_EQ(fired, (std::vector<long long>{9}));
  EXPECT_TRUE(timers.pause(id));
  EXPECT_FALSE(timers.pause(id));
  EXPECT_TRUE(timers.isPaused(id));
  frames(30);
  EXPECT_EQ(fired.size(), 1u);
  // Due at 600 ms and paused at 400, it keeps 200 ms however many frames pass.
  EXPECT_NEAR(timers.timeLeft(id), 200, 1e-9);
  EXPECT_TRUE(timers.exists(id));

  EXPECT_TRUE(timers.resume(id));  // at 1400 ms: due at 1600, then 1900
  EXPECT_FALSE(timers.resume(id));
  frames(30);
  // Frame 48 is 1600 ms and frame 57 is 1900 ms.
  EXPECT_EQ(fired, (std::vector<long long>{9, 48, 57}));
  EXPECT_FALSE(timers.exists(id));
}

TEST_F(TimersTest, PauseAndResumeOfUnknownOrFinishedTimers) {
  const int id = timers.performWithDelay(0, [](const TimerEvent&) {});
  frames(1);
  EXPECT_FALSE(timers.pause(id));
  EXPECT_FALSE(timers.resume(id));
  EXPECT_FALSE(timers.pause(12345));
  // A timer that no longer exists reports -1, which can't be mistaken for one due now.
  EXPECT_EQ(timers.timeLeft(id), -1);
}

TEST_F(TimersTest, CancelStopsItEvenFromItsOwnCallback) {
  int plain = 0, self = 0, victim = 0, owned = 0, free = 0;
  const int a = timers.performWithDelay(100, [&](const TimerEvent&) { ++plain; });
  // Declared first so that the callback can capture it by reference; its value is known only once
  // performWithDelay returns.
  int selfId = 0;
  selfId = timers.performWithDelay(10, [&](const TimerEvent& e) {
    ++self;
    EXPECT_TRUE(timers.cancel(e.id));
    EXPECT_FALSE(timers.exists(selfId));
  }, 0);
  // Due in the same frame, after the one that cancels it.
  int victimId = 0;
  // Due at 20 ms, ahead of the victim's 30, but both fall in frame 1. The cancel must therefore
  // take effect within the update that is already running.
  timers.performWithDelay(20, [&](const TimerEvent&) { timers.cancel(victimId); });
  victimId = timers.performWithDelay(30, [&](const TimerEvent&) { ++victim; });
  int scene = 0;
  timers.performWithDelay(50, [&](const TimerEvent&) { ++owned; }, 0, &scene);
  timers.performWithDelay(50, [&](const TimerEvent&) { ++owned; }, 0, &scene);
  timers.performWithDelay(50, [&](const TimerEvent&) { ++free; }, 0);

  EXPECT_TRUE(timers.cancel(a));
  EXPECT_FALSE(timers.cancel(a));
  EXPECT_FALSE(timers.cancel(999));  // unknown ids are ignored
  timers.cancelOwnedBy(&scene);
  // A null owner must not match timers made without one, or the free timer below would stop.
  timers.cancelOwnedBy(nullptr);
  frames(10);
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(victim, 0);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(free, 6);  // the unowned one still runs: due at 50, 100, ... 300 ms
  EXPECT_EQ(timers.count(), 1);
}

TEST_F(TimersTest, CallbackReadsWhichTimerAndItsData) {
  struct Care {
    std::string cat;
    int flag;
  };
  std::vector<std::string> seen;
  auto fn = [&](const TimerEvent& e) {
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type, which is the path timer b takes.
    const Care* c = std::any_cast<Care>(&e.data);
    seen.push_back(std::to_string(e.id) + ":" + (c ? c->cat + "/" + std::to_string(c->flag) : "none"));
  };
  const int a = timers.performWithDelay(10, fn);
  const int b = timers.performWithDelay(20, fn);
  timers.setData(a, Care{"cat3", 2});
  timers.setData(999, Care{"nobody", 0});  // ignored
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(a) + ":cat3/2", std::to_string(b) + ":none"}));
}

}  // namespace
