// The stored touch schedules of the eleven levels, replayed to the finish on a phone (content
// height 320) and on a tablet (360), and the measures of the schedule tool that chooses them.
//
// The tool (catgame_schedule, tools/schedule) searches for schedules, traces them frame by
// frame, measures every touch's timing window, moves the touches to the middle of their
// windows and lets a noisy player try the levels; `catgame_schedule --help` says how. Where
// the search stalls, a hand-made ".furthest" file (a hop to a star it missed, say) and
// `search --resume 0` go on from there; `trace --objects` shows where the course's pieces,
// stars, portals, pads and obstacles stand. Levels 8 and 11 were found that way, from their
// first few touches, and level 3 past the gap after run 31, where the cat drops from run 31
// into its 2nd-jump star.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include <unistd.h>

#include "game/gamePlay.h"
#include "runSchedule.h"
#include "schedule/measure.h"
#include "state/names.h"

namespace {

using namespace gametest;

// Watches the jump flag frame by frame: a cat that rises faster than a pad lifts it has
// jumped by a touch (so the flag is up), and the flag comes down at a landing only, never
// while the cat still rises. Frames where either fails are kept.
struct JumpFlagWatch {
  std::optional<bool> last;
  std::vector<int> faults;
  void see(schedule::Run& run, int f) {
    const std::optional<bool> now = gamePlay::globals().isJump;
    const double vy = run.cat().vy;
    const bool jumped = vy < gamePlay::padVelocity && now != true;
    const bool droppedRising = last == true && now == false && vy < -gamePlay::risingSpeed;
    if (jumped || droppedRising) faults.push_back(f);
    last = now;
  }
};

struct Stored {
  int level, height;
};

class StoredSchedule : public ::testing::TestWithParam<Stored> {};

TEST_P(StoredSchedule, FinishesTheLevelAndTheOverlaySaysWelldone) {
  const Stored& p = GetParam();
  const auto path = scheduleDir() / scheduleName(p.level, p.height);
  const std::optional<Schedule> s = readSchedule(path);
  ASSERT_TRUE(s) << "no readable schedule at " << path;
  ASSERT_EQ(s->level, p.level);
  ASSERT_EQ(s->height, p.height);
  auto h = startRun(p.level, p.height);
  ASSERT_NEAR(H_, p.height, 1e-9);
  schedule::Run run(*h);
  JumpFlagWatch watch;
  run.play(s->touches, maxRunFrames, [&](int f) { watch.see(run, f); });
  run.toResults();
  const Outcome o = run.outcome();
  EXPECT_TRUE(o.finished) << "the run ended at frame " << o.endFrame << ", distance " << o.distance;
  EXPECT_TRUE(o.overlay);
  EXPECT_EQ(o.screen, "Welldone");
  EXPECT_EQ(watch.faults, std::vector<int>{}) << "frames where the jump flag was down while the cat rose";
}

// A take-off from each frame of level 1's first run: in some of them the step that lifts the
// cat also begins its contact with the next tile piece (contacts are found where the cat
// stood before the step). The flag stays up through every rise.
TEST(TakeOff, TheJumpFlagStaysUpWhileTheCatRisesFromAnyFrame) {
  schedule::Run run(1, 320);
  run.play({}, 25);  // landed on run 1
  for (int press = 25; press < 50; ++press) {
    const std::string faults = run.probeText([&](schedule::Run& copy) {
      JumpFlagWatch watch;
      copy.play({{press, press + 22}}, press + 12, [&](int f) { watch.see(copy, f); });
      std::string out;
      for (int f : watch.faults) out += " " + std::to_string(f);
      return out.empty() ? "none" : out;
    });
    EXPECT_EQ(faults, "none") << "a press at frame " << press;
    run.step();
  }
}

INSTANTIATE_TEST_SUITE_P(LevelsOneToFour, StoredSchedule,
                         ::testing::Values(Stored{1, 320}, Stored{1, 360}, Stored{2, 320}, Stored{2, 360},
                                           Stored{3, 320}, Stored{3, 360}, Stored{4, 320}, Stored{4, 360}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "at" + std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(LevelsFiveToEight, StoredSchedule,
                         ::testing::Values(Stored{5, 320}, Stored{5, 360}, Stored{6, 320}, Stored{6, 360},
                                           Stored{7, 320}, Stored{7, 360}, Stored{8, 320},
                                           Stored{8, 360}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "at" + std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(LevelsNineToEleven, StoredSchedule,
                         ::testing::Values(Stored{9, 320}, Stored{9, 360}, Stored{10, 320}, Stored{10, 360},
                                           Stored{11, 320}, Stored{11, 360}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "at" + std::to_string(info.param.height);
                         });

// A fresh save, level 1 started, then each level finished by its stored schedule and the
// next one reached by the results' "Next", up to level 11, whose results offer no "Next".
// Each run is played from the frame in which its course has come as far as a run started on
// its own (startRun) has at frame 0, so the schedules hold as stored.
TEST(StoredSchedule, EveryLevelInARowFromAFreshSaveByNext) {
  const int height = 320;
  auto h = startRun(1, height);
  const double startDistance = gamePlay::globals().level->totalDistance;
  for (int level = 1; level <= 11; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto s = readSchedule(scheduleDir() / scheduleName(level, height));
    ASSERT_TRUE(s);
    // After "Next": the first-play page of a level that has one, then the new course.
    bool started = level == 1;
    for (int f = 0; f < 600 && !started; ++f) {
      if (h->find("tutorialExit")) h->press("tutorialExit");
      const LevelModule* l = gamePlay::globals().level.get();
      started = h->scene() == "gamePlay" && h->overlay().empty() && l &&
                gamePlay::globals().levelNo == prop::levelId(size_t(level)) && l->totalDistance == startDistance;
      if (!started) h->frames(1);
    }
    ASSERT_TRUE(started) << "the run of level " << level << " did not start";
    EXPECT_EQ(h->app().scenes().fields()["selectLevel"], level);
    const Outcome o = playSchedule(*h, *s, maxRunFrames, true);
    ASSERT_EQ(o.screen, "Welldone") << "the run ended at frame " << o.endFrame << ", distance " << o.distance;
    if (level < 11) {
      EXPECT_EQ(prop::level_data["unlock"][std::string(prop::levelId(size_t(level + 1)))], true);
      ASSERT_TRUE(h->press("Next"));
    }
  }
  EXPECT_FALSE(h->press("Next")) << "a level after the last";
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "gameover");
  EXPECT_EQ(h->app().scenes().fields()["selectLevel"], 11);
}

std::vector<int> searchLevels() {
  std::vector<int> levels;
  if (const char* env = std::getenv("CATGAME_SCHEDULE_LEVELS")) {
    std::istringstream in(env);
    for (int n; in >> n;) levels.push_back(n);
  }
  if (levels.empty()) levels = {1, 2, 3, 4};
  return levels;
}

// --- the measures of the schedule tool, on level 1's stored schedule

Schedule storedLevel1() {
  const auto s = readSchedule(scheduleDir() / scheduleName(1, 320));
  return s ? *s : Schedule{};
}

// A copy of the run plays on in a process of its own: what it does (a touch the schedule
// does not have, a run that ends early) leaves the run where it was, and a copy that plays
// the schedule sees what the run itself then sees.
TEST(ScheduleTool, AProbePlaysACopyAndLeavesTheRunAsItWas) {
  const Schedule s = storedLevel1();
  ASSERT_FALSE(s.touches.empty());
  schedule::Run run(1, 320);
  run.play(s.touches, s.touches[3].began);
  const int early = run.probe([](schedule::Run& copy) {
    copy.play({});  // no more touches: the cat runs into the next gap
    return copy.outcome().endFrame;
  });
  const int whole = run.probe([&](schedule::Run& copy) {
    copy.play(s.touches);
    return copy.outcome().finished ? copy.outcome().endFrame : -2;
  });
  EXPECT_GT(early, s.touches[3].began);
  EXPECT_LT(early, s.touches[4].began);
  EXPECT_EQ(run.frame(), s.touches[3].began);
  run.play(s.touches);
  EXPECT_TRUE(run.outcome().finished);
  EXPECT_EQ(whole, run.outcome().endFrame);
  EXPECT_EQ(run.probe([](schedule::Run&) -> int { _exit(3); }), -1) << "a copy that dies gives no answer";
}

// The tool says where an object stands by its box, not by its anchor point: level 10's obstacle
// 6 stands flush with the end of run 16 (an obstacle's anchor is its bottom middle, so its x
// alone lies half an obstacle before that end), and a star's box lies around its centre.
TEST(ScheduleTool, AnObjectIsPlacedByItsBoxNotItsAnchor) {
  schedule::Run run(10, 320);
  const LevelModule* l = run.module();
  ASSERT_TRUE(l && l->obstacleTbl.size() >= 6 && l->p_right.count(16) && !l->star_2nd_jump.empty());
  const engine::DisplayObject& obstacle = *l->obstacleTbl[5];
  const engine::Box o = obstacle.contentBounds(), end = l->p_right.at(16)->contentBounds();
  EXPECT_NEAR(o.xMax(), end.xMax(), 0.1);
  EXPECT_NEAR(o.xMin(), obstacle.x - obstacle.width() / 2, 0.1);
  EXPECT_NEAR(o.yMax(), obstacle.y, 0.1) << "its top is a height above the line it stands on";
  const engine::DisplayObject& star = *l->star_2nd_jump[0];
  const engine::Box b = star.contentBounds();
  EXPECT_NEAR(b.xMin() + b.w / 2, star.x, 0.1);
  EXPECT_NEAR(b.yMin() + b.h / 2, star.y, 0.1);
}

// Every window holds the touch as stored, and a press just past a window's edge (the touches
// after it re-planned as the measure does) loses the run.
TEST(ScheduleTool, AWindowHoldsItsTouchAndEndsWhereTheLevelIsLost) {
  const Schedule s = storedLevel1();
  schedule::WindowOptions o;
  o.limit = 4;
  o.count = 5;
  const auto ws = schedule::windows(s, o);
  ASSERT_EQ(ws.size(), 5u);
  for (const schedule::Window& w : ws) {
    SCOPED_TRACE("touch " + std::to_string(w.touch + 1));
    EXPECT_EQ(w.at, s.touches[w.touch]);
    EXPECT_LE(w.holdMin, w.at.ended - w.at.began);
    EXPECT_GE(w.holdMax, w.at.ended - w.at.began);
    if (w.late < o.limit) {
      Schedule moved = s;
      for (size_t i = w.touch; i < moved.touches.size(); ++i)
        moved.touches[i].began += w.late + 1, moved.touches[i].ended += w.late + 1;
      EXPECT_FALSE(playSchedule(moved).finished);
      EXPECT_FALSE(w.where.empty());
    }
  }
}

// What a noisy attempt pressed is what it played: every press after the finger came up, and
// the touches played as a schedule end the run where the attempt ended.
void expectPlayedAsPressed(const Schedule& plan, const schedule::Attempt& a) {
  ASSERT_EQ(a.played.size(), a.touches);
  for (size_t i = 0; i < a.played.size(); ++i) {
    EXPECT_LT(a.played[i].began, a.played[i].ended) << "touch " << i + 1;
    if (i > 0) {
      EXPECT_GT(a.played[i].began, a.played[i - 1].ended) << "touch " << i + 1;
    }
  }
  EXPECT_EQ(playSchedule({plan.level, plan.height, a.played}).endFrame, a.endFrame);
}

// Without errors the noisy player aims at the middle of each window it finds ahead and so
// finishes; with errors its attempts differ by their seeds.
TEST(ScheduleTool, TheNoisyPlayerFinishesWithoutErrorsAndErrsBySeed) {
  const Schedule s = storedLevel1();
  schedule::NoisyOptions o;
  o.error = 0;
  const schedule::Attempt exact = schedule::noisyAttempt(s, o);
  EXPECT_TRUE(exact.finished);
  EXPECT_EQ(exact.touches, s.touches.size());
  o.error = 2;
  std::set<int> ends;
  // Two seeds whose attempts end early (at the slot drop, a frame apart): an attempt costs
  // the frames it plays, and this test also runs under the sanitizers.
  for (std::uint64_t seed : {4, 7}) {
    o.seed = seed;
    const schedule::Attempt a = schedule::noisyAttempt(s, o);
    ends.insert(a.endFrame);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectPlayedAsPressed(s, a);
  }
  EXPECT_EQ(ends.size(), 2u);
}

// Through a chain of endless-jump taps (level 4 from star 1 on, a tap every 4 to 5 frames)
// the player taps when the cat has come down to where the plan tapped: a tap held a frame or
// two too long lifts the cat, and taps kept at the planned frames would carry it above the
// screen into upper structure 1 at frame 230. The plan is the stored one cut after its 50th
// touch (frame 300), where its own run ends.
TEST(ScheduleTool, TheNoisyPlayerTapsAChainAtThePlansHeights) {
  const auto stored = readSchedule(scheduleDir() / scheduleName(4, 320));
  ASSERT_TRUE(stored && stored->touches.size() > 50);
  Schedule plan = *stored;
  plan.touches.resize(50);
  const int planEnd = playSchedule(plan).endFrame;
  schedule::NoisyOptions o;
  o.seed = 1;
  const schedule::Attempt a = schedule::noisyAttempt(plan, o);
  EXPECT_GE(a.endFrame, planEnd - 5);
  expectPlayedAsPressed(plan, a);
}

// Screenshots of each level at its start, in the middle of its course, at chosen frames and
// at its results, on both screens, played from the stored schedules (or without a touch):
//   CATGAME_SHOT_DIR=/tmp/shots ./catgame_tests --gtest_also_run_disabled_tests
//     --gtest_filter='RunScreens.*'
TEST(RunScreens, DISABLED_StartMiddleAndResultsOfEachLevel) {
  const char* dir = std::getenv("CATGAME_SHOT_DIR");
  ASSERT_NE(dir, nullptr);
  for (int level : searchLevels())
    for (int height : {320, 360}) {
      // CATGAME_SHOT_UNTOUCHED=1 plays the run without a touch.
      const auto s = std::getenv("CATGAME_SHOT_UNTOUCHED") ? std::nullopt
                                                            : readSchedule(scheduleDir() / scheduleName(level, height));
      const Schedule schedule = s ? *s : Schedule{level, height, {}};
      // CATGAME_SHOT_FRAMES="73 80" adds pictures at those frames.
      std::set<int> extra;
      if (const char* env = std::getenv("CATGAME_SHOT_FRAMES")) {
        std::istringstream in(env);
        for (int f; in >> f;) extra.insert(f);
      }
      const std::string name = scheduleName(level, height);
      const std::string base = std::string(dir) + "/" + name.substr(0, name.size() - std::string(".json").size());
      // How long the run is, then the same run again with a picture at its start and middle.
      int frames = 0;
      {
        auto h = startRun(level, height);
        frames = playSchedule(*h, schedule, maxRunFrames, false).endFrame;
      }
      auto h = startRun(level, height);
      const int middle = frames / 2;
      schedule::Run run(*h);
      run.play(schedule.touches, maxRunFrames, [&](int f) {
        if (f == 20) h->shot(base + "_start.png");
        if (f == middle) h->shot(base + "_middle.png");
        if (extra.count(f)) h->shot(base + "_frame" + std::to_string(f) + ".png");
      });
      run.toResults();
      h->shot(base + "_results.png");
    }
}

}  // namespace
