// The stored touch schedules of the eleven levels, replayed to the finish on a phone (content
// height 320) and on a tablet (360); and the search that found them.
//
// The search is a test of its own, off by default since it plays thousands of runs:
//   CATGAME_SCHEDULE_OUT=tests/fixtures/schedules ./catgame_tests
//     --gtest_also_run_disabled_tests --gtest_filter='ScheduleSearch.*'
// (CATGAME_SCHEDULE_LEVELS="2 4" limits it to some levels; CATGAME_SCHEDULE_KEEP=1 keeps
// the schedules stored and only measures their slack again; CATGAME_SCHEDULE_BUDGET sets how
// many runs it may play, and CATGAME_SCHEDULE_RESUME=n starts from a search's ".furthest"
// file without its last n touches; CATGAME_SCHEDULE_SEED makes it another search.) It is
// deterministic: the same course gives the same schedule. For each level it reports the slack
// of the tightest jump: how many frames its touch may come earlier or later, the rest of the
// schedule unchanged, and the level still be finished.
//
// Where it stalls, a hand-made ".furthest" file (a hop to a star it missed, say) and
// CATGAME_SCHEDULE_RESUME=0 go on from there; ScheduleTrace below prints a schedule frame by
// frame and, with CATGAME_TRACE_OBJECTS=1, where the course's pieces, stars, portals, pads and
// obstacles stand. Levels 8 and 11 were found that way, from their first few touches, and
// level 3 past the gap after run 31, where the cat drops from run 31 into its 2nd-jump star.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "runSchedule.h"
#include "state/names.h"

namespace {

using namespace gametest;

constexpr int maxRunFrames = 4000;  // every course is run in under 1,800 frames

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
  const Outcome o = playSchedule(*h, *s, maxRunFrames, true);
  EXPECT_TRUE(o.finished) << "the run ended at frame " << o.endFrame << ", distance " << o.distance;
  EXPECT_TRUE(o.overlay);
  EXPECT_EQ(o.screen, "Welldone");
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
      const LevelModule* l = gamePlay::globals().level;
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

// --- the search

// One trial: a fresh launch, the schedule played until the course stops.
struct Trial {
  Outcome out;
  std::vector<char> landed;    // per frame: the cat stood on something (not jumping, not falling)
  std::vector<char> endless;   // per frame: the rainbow showed (jumps without end)
  std::vector<Touch> touches;  // the touches played, those of a hover included
};

// While the cat may jump without end, taps that keep it near a height: from frame `from`
// on, a tap whenever the cat has sunk below `targetY` (screen y) and is not rising; until it
// lands.
struct Hover {
  int from = -1;
  double targetY = 0;
};

class Search {
 public:
  Search(int level, int height) : level_(level), height_(height), random_(unsigned(level * 1000 + height)) {}

  Trial play(const std::vector<Touch>& touches, Hover hover = {}, int until = maxRunFrames) {
    ++trials_;
    auto h = startRun(level_, height_);
    if (const LevelModule* l = gamePlay::globals().level) hasEndless_ = !l->star_infinite_jump.empty();
    // A cat that hovers over the finish would keep the course moving past its end: a run is
    // over a second after its course has all gone by.
    until = std::min(until, int(shared::totalLevelDistance.get() / 7) + 60);
    Trial t;
    Schedule s{level_, height_, touches};
    bool hovering = hover.from >= 0;
    engine::DisplayObject* cat = h->find("Cat");
    t.out = playSchedule(*h, s, until, false, [&](int f) {
      const auto& j = gamePlay::globals().isJump;
      const bool landed = (!j || !*j) && cat && std::abs(h->app().physics().linearVelocity(cat).y) < 1;
      const LevelModule* level = gamePlay::globals().level;
      const bool endless = level && level->createRainbow;
      t.landed.push_back(landed);
      t.endless.push_back(endless);
      if (!hovering || f < hover.from) return;
      if (!endless) {
        if (f > hover.from) hovering = false;  // landed: the hover is over
        return;
      }
      if (!cat || (!s.touches.empty() && s.touches.back().ended >= f)) return;
      // A tap, held longer the further below the height the cat is (a one-frame tap lifts
      // it about 15 points, a held one up to a full jump's 90).
      if (cat->y > hover.targetY && h->app().physics().linearVelocity(cat).y >= 0)
        s.touches.push_back({f, f + std::clamp(int((cat->y - hover.targetY) / 12), 1, 10)});
    });
    t.touches = s.touches;
    return t;
  }

  // Depth first: the run ends at frame D; a new touch before D that takes the run further
  // is kept and the search goes on from there; a touch that leads nowhere is undone.
  std::optional<std::vector<Touch>> find(std::vector<Touch> touches, const Trial& base, int depth = 0) {
    if (base.out.finished) return touches;
    if (trials_ > budget_ || depth > 120) return std::nullopt;
    const int end = base.out.endFrame;
    const int after = touches.empty() ? 0 : touches.back().ended + 1;
    // Endless jumps before the end: hover through them at a few heights first.
    int endlessFrom = -1;
    for (int f = std::max(after, end - 45); f <= end && size_t(f) < base.endless.size(); ++f)
      if (base.endless[size_t(f)]) {
        endlessFrom = f;
        break;
      }
    if (std::getenv("CATGAME_SCHEDULE_DEBUG"))
      std::fprintf(stderr, "depth %d end %d after %d endless from %d (%zu frames seen)\n", depth, end, after, endlessFrom,
                   base.endless.size());
    if (endlessFrom >= 0) {
      if (auto found = hover(touches, endlessFrom, {0.3, 0.2, 0.4, 0.15, 0.5, 0.25, 0.35}, end, depth, "hovering"))
        return found;
      if (trials_ > budget_) return std::nullopt;
    }
    // A hover that ran into something: hover again from a little before, at another height,
    // the taps from there on dropped and a jump held into the endless stretch let go where
    // it began (a climb or a dive under a ceiling takes a few frames).
    auto inEndless = [&](int f) { return f >= 0 && size_t(f) < base.endless.size() && base.endless[size_t(f)]; };
    std::vector<int> froms;
    for (int back : {15, 30, 45, 60, 75, 90}) froms.push_back(end - back);
    for (int f = std::max(0, end - 90); f < end; ++f)
      if (inEndless(f)) {
        froms.push_back(f + 1);
        break;
      }
    if (endlessFrom < 0 && !touches.empty())
      for (const int from : froms) {
        if (!inEndless(from)) continue;
        std::vector<Touch> prefix;
        bool dropsAJump = false;
        for (const Touch& t : touches)
          if (t.began < from) prefix.push_back({t.began, std::min(t.ended, from - 1)});
          else dropsAJump = dropsAJump || !inEndless(t.began);
        if (dropsAJump || (!prefix.empty() && prefix.back().ended <= prefix.back().began)) continue;
        // Low heights too: under a deck, along the pads near the bottom.
        if (auto found = hover(prefix, from, {0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.1, 0.6, 0.7, 0.75}, end, depth,
                               "hovering anew"))
          return found;
        if (trials_ > budget_) return std::nullopt;
      }
    // A touch that also works a frame earlier and a frame later is tried on at once; one
    // that works only on its frame waits until no such touch is left.
    std::vector<std::pair<std::vector<Touch>, Trial>> narrow;
    const std::vector<Touch> ranked = candidates(end, after, base.landed);
    // On a course with endless-jump stars, the first few touches are tried for a star
    // before anything else: one that takes it goes first.
    if (hasEndless_ && !endlessIn(base, after))
      for (size_t i = 0; i < ranked.size() && i < 6; ++i) {
        std::vector<Touch> next = touches;
        next.push_back(ranked[i]);
        const Trial t = play(next);
        if (t.out.finished) return next;
        if (!endlessIn(t, after)) continue;
        if (auto found = find(next, t, depth + 1)) return found;
        if (trials_ > budget_) return std::nullopt;
      }
    for (const Touch& c : ranked) {
      std::vector<Touch> next = touches;
      next.push_back(c);
      const Trial t = play(next);
      if (t.out.finished) return next;
      // A jump from the ground must carry the run past what ended it; a tap in the air (on
      // endless jumps) may win a few frames at a time.
      const bool fromGround = size_t(c.began) < base.landed.size() && base.landed[size_t(c.began)];
      const int gain = fromGround ? 6 : 2;
      // A touch that takes an endless-jump star wins nothing by itself: the hover after it
      // does.
      auto endlessAfter = [&](const Trial& x) { return endlessIn(x, after); };
      const bool takesStar = endlessAfter(t) && !endlessAfter(base);
      // So does one that reaches new ground before the end: a short hop onto a ledge that
      // the next touch leaves again.
      const bool newGround = lastLanded(t) > lastLanded(base) + 2 && t.out.endFrame >= end;
      if (t.out.endFrame <= end + gain && !takesStar && !newGround) continue;
      noteFurthest(next, t, "");
      bool wide = true;
      for (int by : {-1, 1}) {
        if (takesStar) break;  // tried on at once: what the star gives is found after it
        std::vector<Touch> moved = next;
        moved.back().began += by, moved.back().ended += by;
        if (moved.back().began < after) {
          wide = false;
          break;
        }
        const Trial m = play(moved);
        const bool movedNewGround = lastLanded(m) > lastLanded(base) + 2 && m.out.endFrame >= end;
        if (!m.out.finished && m.out.endFrame <= end + gain && !(takesStar && endlessAfter(m)) && !movedNewGround) {
          wide = false;
          break;
        }
      }
      if (!wide) {
        narrow.push_back({next, t});
        continue;
      }
      if (auto found = find(next, t, depth + 1)) return found;
      if (trials_ > budget_) return std::nullopt;
    }
    for (const auto& [next, t] : narrow) {
      if (auto found = find(next, t, depth + 1)) return found;
      if (trials_ > budget_) return std::nullopt;
    }
    // Stuck near the furthest end yet (or back where a single touch led only to a dead
    // end): two touches at once (a hop, say to a star, and the jump that needs it). The
    // first is let go early enough for a second before the end; the second follows it, in
    // the air or on the ground the first reached.
    if (end + 45 >= best_ && pairsTried_.insert({end, after}).second) {
      const std::vector<Touch> firsts = firstsOfPairs(end, after);
      if (std::getenv("CATGAME_SCHEDULE_DEBUG"))
        std::fprintf(stderr, "depth %d end %d: %zu first touches of pairs\n", depth, end, firsts.size());
      for (size_t i = 0; i < firsts.size(); ++i) {
        std::vector<Touch> first = touches;
        first.push_back(firsts[i]);
        const Trial t1 = play(first);
        if (t1.out.finished) return first;
        const std::vector<Touch> seconds = candidates(t1.out.endFrame, firsts[i].ended + 1, t1.landed);
        for (size_t k = 0; k < seconds.size() && k < 30; ++k) {
          std::vector<Touch> next = first;
          next.push_back(seconds[k]);
          const Trial t = play(next);
          if (t.out.finished) return next;
          if (t.out.endFrame <= end + 6) continue;
          noteFurthest(next, t, "two touches");
          if (auto found = find(next, t, depth + 1)) return found;
          if (trials_ > budget_) return std::nullopt;
        }
      }
    }
    return std::nullopt;
  }

  // How many frames the press of touch i may come earlier and later (up to `limit`) with
  // the level still finished. The finger comes up when it did, unless the press moves past
  // it (then the touch keeps its length); a press moved into the touch before it cuts that
  // one short, as long as it was held past the top of its jump (12 frames: a later release
  // changes nothing).
  std::pair<int, int> slack(const std::vector<Touch>& touches, size_t i, int limit) {
    auto finishes = [&](int by) {
      std::vector<Touch> moved = touches;
      Touch& t = moved[i];
      const int hold = t.ended - t.began;
      t.began += by;
      if (t.began < 0) return false;
      if (t.ended <= t.began) t.ended = t.began + hold;
      if (i + 1 < moved.size() && t.ended >= moved[i + 1].began) return false;
      if (i > 0 && t.began <= moved[i - 1].ended) {
        Touch& before = moved[i - 1];
        before.ended = t.began - 1;
        if (before.ended - before.began < 12) return false;
      }
      return play(moved).out.finished;
    };
    int early = 0, late = 0;
    while (early < limit && finishes(-(early + 1))) ++early;
    while (late < limit && finishes(late + 1)) ++late;
    return {early, late};
  }

  // Hovers from frame `from` on at each height in turn (shares of the screen height from its
  // top); one that takes the run more than two frames past `end` is searched on from.
  std::optional<std::vector<Touch>> hover(const std::vector<Touch>& prefix, int from, std::initializer_list<double> shares,
                                          int end, int depth, const char* how) {
    for (double share : shares) {
      const Trial t = play(prefix, Hover{from, share * height_});
      if (std::getenv("CATGAME_SCHEDULE_DEBUG"))
        std::fprintf(stderr, "  hover at %.2f from %d: ends at %d\n", share, from, t.out.endFrame);
      if (t.out.finished) return t.touches;
      if (t.out.endFrame <= end + 2) continue;
      noteFurthest(t.touches, t, how);
      if (auto found = find(t.touches, t, depth + 1)) return found;
      if (trials_ > budget_) return std::nullopt;
    }
    return std::nullopt;
  }

  // A run that got further than any before: kept, written to the ".furthest" file and said.
  void noteFurthest(const std::vector<Touch>& touches, const Trial& t, const char* how) {
    if (t.out.endFrame <= best_) return;
    best_ = t.out.endFrame;
    bestTouches_ = touches;
    if (!furthestFile_.empty()) std::ofstream(furthestFile_) << scheduleJson({level_, height_, touches});
    std::fprintf(stderr, "level %d at %d: %d runs, %s%sthe course now ends at frame %d\n", level_, height_, trials_, how,
                 *how ? ", " : "", best_);
  }

  int trials() const { return trials_; }
  void setBudget(int budget) { budget_ = budget; }
  void reseed(unsigned seed) { random_.seed(seed); }

  // The last frame the cat stood (a moment after landing), -1 for none.
  static int lastLanded(const Trial& t) {
    for (size_t f = t.landed.size(); f-- > 0;)
      if (t.landed[f]) return int(f);
    return -1;
  }

  static bool endlessIn(const Trial& t, int from) {
    for (size_t f = size_t(std::max(from, 0)); f < t.endless.size(); ++f)
      if (t.endless[f]) return true;
    return false;
  }

 private:
  // First touches of a pair: let go at least two frames before the end, so that a second
  // press fits; about twelve frames back first (a jump's rise), then further either side,
  // as far back as a jump over two stars (45 frames).
  std::vector<Touch> firstsOfPairs(int end, int after) {
    std::vector<std::pair<double, Touch>> ranked;
    for (int back = 3; back <= 45; ++back)
      for (const auto& [hold, cost] : std::array<std::pair<int, double>, 6>{{{9, 0}, {5, 1}, {12, 1}, {4, 2}, {6, 2}, {15, 3}}}) {
        const int began = end - back;
        if (began < after || began + hold >= end - 1) continue;
        const double rank = std::abs(back - 12) + cost + std::uniform_real_distribution<double>(0, 0.5)(random_);
        ranked.push_back({rank, Touch{began, began + hold}});
      }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Touch> out;
    for (const auto& [rank, t] : ranked) out.push_back(t);
    return out;
  }

  // Touches that end before the frame the run ended in: nearest first among the frames the
  // cat stands, each held long (a full jump), then short; a seeded shuffle breaks ties.
  std::vector<Touch> candidates(int end, int after, const std::vector<char>& landed) {
    // The last frame the cat stood before the end: presses a few frames before it leave
    // room on both sides, so they are tried first.
    int lastStand = -1;
    for (int f = std::min(end, int(landed.size()) - 1); f >= after && lastStand < 0; --f)
      if (landed[size_t(f)]) lastStand = f;
    std::vector<std::pair<double, Touch>> ranked;
    for (int back = 1; back <= 45; ++back) {
      const int began = end - back;
      if (began < after) break;
      const bool stands = size_t(began) < landed.size() && landed[size_t(began)];
      // A full jump first, then shorter hops (a release before the top stops the rise).
      constexpr std::array<std::pair<int, double>, 8> holds = {
          {{22, 0}, {9, 4}, {5, 5}, {3, 8}, {6, 8.5}, {4, 9}, {12, 9.5}, {1, 10}}};
      for (const auto& [hold, cost] : holds) {
        if (stands && hold == 1) continue;
        double rank = stands ? std::abs(began - (lastStand - 3)) : 30 + std::abs(back - 7);
        rank += cost;
        rank += std::uniform_real_distribution<double>(0, 0.5)(random_);
        ranked.push_back({rank, Touch{began, began + hold}});
      }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Touch> out;
    for (const auto& [rank, t] : ranked) out.push_back(t);
    return out;
  }

  int level_, height_;
  std::mt19937 random_;
  int trials_ = 0;
  int budget_ = 12000;
  int best_ = 0;
  bool hasEndless_ = false;
  std::set<std::pair<int, int>> pairsTried_;  // (end, first free frame) where two touches at once were tried

 public:
  std::vector<Touch> bestTouches_;  // of the run that got furthest
  std::string furthestFile_;        // where it is written as it changes ("" nowhere)
};

std::vector<int> searchLevels() {
  std::vector<int> levels;
  if (const char* env = std::getenv("CATGAME_SCHEDULE_LEVELS")) {
    std::istringstream in(env);
    for (int n; in >> n;) levels.push_back(n);
  }
  if (levels.empty()) levels = {1, 2, 3, 4};
  return levels;
}

std::vector<int> searchHeights() {
  if (const char* env = std::getenv("CATGAME_SCHEDULE_HEIGHTS")) return {std::atoi(env)};
  return {320, 360};
}

TEST(ScheduleSearch, DISABLED_FindsAndStoresASchedulePerLevelAndHeight) {
  const char* outDir = std::getenv("CATGAME_SCHEDULE_OUT");
  const std::filesystem::path dir = outDir ? outDir : scheduleDir().string();
  for (int level : searchLevels())
    for (int height : searchHeights()) {
      Search search(level, height);
      search.furthestFile_ = (dir / (scheduleName(level, height) + ".furthest")).string();
      std::optional<std::vector<Touch>> found;
      if (std::getenv("CATGAME_SCHEDULE_KEEP"))
        if (auto stored = readSchedule(dir / scheduleName(level, height))) found = stored->touches;
      if (const char* env = std::getenv("CATGAME_SCHEDULE_BUDGET")) search.setBudget(std::atoi(env));
      // Another seed orders the candidates of equal rank otherwise: another search.
      if (const char* env = std::getenv("CATGAME_SCHEDULE_SEED")) search.reseed(unsigned(std::atoi(env)));
      // CATGAME_SCHEDULE_RESUME=n goes on from the furthest run a search left behind, its
      // last n touches dropped.
      if (!found)
        if (const char* env = std::getenv("CATGAME_SCHEDULE_RESUME"))
          if (auto furthest = readSchedule(dir / (scheduleName(level, height) + ".furthest"))) {
            std::vector<Touch> prefix = furthest->touches;
            prefix.resize(prefix.size() - std::min(prefix.size(), size_t(std::max(0, std::atoi(env)))));
            found = search.find(prefix, search.play(prefix));
          }
      if (!found) found = search.find({}, search.play({}));
      ASSERT_TRUE(found) << "no schedule finishes level " << level << " at " << height << " after " << search.trials()
                         << " runs";
      int tightest = 1 << 20;
      size_t at = 0;
      nlohmann::json slacks = nlohmann::json::array();
      for (size_t i = 0; i < found->size(); ++i) {
        const auto [early, late] = search.slack(*found, i, 6);
        slacks.push_back({early, late});
        if (early + late < tightest) tightest = early + late, at = i;
      }
      const Schedule s{level, height, *found};
      nlohmann::json notes = {{"tightestJump", at + 1}, {"tightestSlack", slacks[at]}};
      std::ofstream(dir / scheduleName(level, height)) << scheduleJson(s, notes);
      std::printf("level %d at %d: %zu touches, %d runs searched; tightest jump %zu leaves %d early, %d late\n",
                  level, height, found->size(), search.trials(), at + 1, slacks[at][0].get<int>(),
                  slacks[at][1].get<int>());
    }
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
      playSchedule(*h, schedule, maxRunFrames, true, [&](int f) {
        if (f == 20) h->shot(base + "_start.png");
        if (f == middle) h->shot(base + "_middle.png");
        if (extra.count(f)) h->shot(base + "_frame" + std::to_string(f) + ".png");
      });
      h->shot(base + "_results.png");
    }
}

}  // namespace

namespace {

// A frame-by-frame trace of a schedule file, for finding what ends a run:
//   CATGAME_TRACE_FILE=level02_320.json CATGAME_TRACE_FROM=700 CATGAME_TRACE_TO=740
//     ./catgame_tests --gtest_also_run_disabled_tests --gtest_filter='ScheduleTrace.*'
TEST(ScheduleTrace, DISABLED_PrintsTheCatFrameByFrame) {
  const char* file = std::getenv("CATGAME_TRACE_FILE");
  ASSERT_NE(file, nullptr);
  const auto s = readSchedule(file);
  ASSERT_TRUE(s);
  const int from = std::atoi(std::getenv("CATGAME_TRACE_FROM") ? std::getenv("CATGAME_TRACE_FROM") : "0");
  const int to = std::atoi(std::getenv("CATGAME_TRACE_TO") ? std::getenv("CATGAME_TRACE_TO") : "100000");
  auto h = startRun(s->level, s->height);
  if (std::getenv("CATGAME_TRACE_OBJECTS")) {
    const LevelModule* l = gamePlay::globals().level;
    const double shift = l->totalDistance - 100;
    auto show = [&](const char* what, const engine::DisplayObject* o, int k) {
      if (o)
        std::printf("%-10s %2d  x %8.1f .. %8.1f  y %6.1f .. %6.1f%s\n", what, k, o->x + shift, o->x + shift + o->width(),
                    o->y, o->y + o->height(), o->isVisible ? "" : "  hidden");
    };
    for (const auto& [k, o] : l->p_left) show("left", o.get(), k);
    for (const auto& [k, o] : l->p_right) show("right", o.get(), k);
    for (size_t i = 0; i < l->top_p_left.size(); ++i) show("top", l->top_p_left[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_2nd_jump.size(); ++i) show("2nd", l->star_2nd_jump[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_activate_platform.size(); ++i) show("activate", l->star_activate_platform[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_infinite_jump.size(); ++i) show("infinite", l->star_infinite_jump[i].get(), int(i + 1));
    for (size_t i = 0; i < l->portal_platform.size(); ++i) show("portal", l->portal_platform[i].get(), int(i + 1));
    for (size_t i = 0; i < l->teleportation_platform.size(); ++i) {
      show("padLow", l->teleportation_platform[i][0].get(), int(i + 1));
      show("padHigh", l->teleportation_platform[i][1].get(), int(i + 1));
    }
    for (size_t i = 0; i < l->obstacleTbl.size(); ++i) show("obstacle", l->obstacleTbl[i].get(), int(i + 1));
  }
  const Outcome o = playSchedule(*h, *s, maxRunFrames, false, [&](int f) {
    engine::DisplayObject* cat = h->find("Cat");
    if (f < from || f > to || !cat) return;
    const auto& g = gamePlay::globals();
    bool touch = false;
    for (const Touch& t : s->touches) touch = touch || (t.began <= f && f < t.ended);
    std::printf("frame %4d  course %7.1f  cat y %6.1f vy %7.1f  jump %2d  shadow %6.1f  %s%s\n", f,
                g.level->totalDistance, cat->y, h->app().physics().linearVelocity(cat).y,
                g.isJump ? int(*g.isJump) : -1, g.catShadow ? g.catShadow->y : -1, touch ? "finger down" : "",
                h->find("rainbow") ? " rainbow" : "");
  });
  std::printf("ends at frame %d, distance %.1f, %s\n", o.endFrame, o.distance, o.finished ? "finished" : "not finished");
}

}  // namespace
