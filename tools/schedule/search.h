#pragma once
// The search for a touch schedule that finishes a level: depth first from the frame where
// the run ends, a new touch kept when it takes the run further; through endless jumps it
// hovers at a few heights. It is deterministic: the same course gives the same schedule.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/levelModule.h"
#include "run.h"
#include "state/names.h"

namespace schedule {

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
    Run run(level_, height_);
    if (const LevelModule* l = run.module()) hasEndless_ = !l->star_infinite_jump.empty();
    // A cat that hovers over the finish would keep the course moving past its end: a run is
    // over a second after its course has all gone by.
    until = std::min(until, int(shared::totalLevelDistance.get() / 7) + 60);
    Trial t;
    t.touches = touches;
    bool hovering = hover.from >= 0;
    size_t next = 0;
    while (!run.over() && run.frame() < until) {
      const int f = run.frame();
      const CatView cat = run.cat();
      t.landed.push_back(cat.stands);
      t.endless.push_back(cat.endless);
      if (hovering && f >= hover.from) {
        if (!cat.endless) {
          if (f > hover.from) hovering = false;  // landed: the hover is over
        } else if ((t.touches.empty() || t.touches.back().ended < f) && cat.y > hover.targetY && cat.vy >= 0) {
          // A tap, held longer the further below the height the cat is (a one-frame tap
          // lifts it about 15 points, a held one up to a full jump's 90).
          t.touches.push_back({f, f + std::clamp(int((cat.y - hover.targetY) / 12), 1, 10)});
        }
      }
      const bool press = next < t.touches.size() && t.touches[next].began == f && (!run.down() || run.releaseAt() == f);
      run.step(press, press ? t.touches[next].ended : 0);
      if (press) ++next;
    }
    t.out = run.outcome();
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
    if (debug_)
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
      if (debug_)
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

  // Hovers from frame `from` on at each height in turn (shares of the screen height from its
  // top); one that takes the run more than two frames past `end` is searched on from.
  std::optional<std::vector<Touch>> hover(const std::vector<Touch>& prefix, int from, std::initializer_list<double> shares,
                                          int end, int depth, const char* how) {
    for (double share : shares) {
      const Trial t = play(prefix, Hover{from, share * height_});
      if (debug_)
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
  std::string furthestFile_;        // where it is written as it changes ("" nowhere)
  bool debug_ = false;              // says on stderr what it tries
};

}  // namespace schedule
