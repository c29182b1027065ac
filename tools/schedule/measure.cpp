#include "measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "engine/display/DisplayObject.h"
#include "game/levelModule.h"
#include "state/globals.h"
#include "state/names.h"

namespace schedule {
namespace {

// Every touch from `from` on goes down after the one before came up, and comes up after it
// went down.
bool wellFormed(const std::vector<Touch>& t, size_t from) {
  for (size_t i = from; i < t.size(); ++i) {
    if (t[i].ended <= t[i].began) return false;
    if (i > 0 && t[i].began <= t[i - 1].ended) return false;
  }
  return true;
}

// Plays `touches` on a copy of the run to the end of the course: finished?
bool finishes(Run& run, const std::vector<Touch>& touches) {
  return run.probe([&](Run& r) {
           r.play(touches);
           return r.outcome().finished ? 1 : 0;
         }) == 1;
}

// The touches with touch k played as `moved` and those after it re-planned so that the
// level is finished: kept as they are, all moved with it, or the next one moved by up to
// three frames. The run stands before touch k, its finger up.
std::optional<std::vector<Touch>> replanned(Run& run, const std::vector<Touch>& touches, size_t k, Touch moved) {
  const int by = moved.began - touches[k].began;
  auto variant = [&](int allBy, int nextBy) {
    std::vector<Touch> t = touches;
    t[k] = moved;
    for (size_t i = k + 1; i < t.size(); ++i) {
      const int shift = allBy + (i == k + 1 ? nextBy : 0);
      t[i].began += shift, t[i].ended += shift;
    }
    return t;
  };
  std::vector<std::pair<int, int>> tries = {{0, 0}};
  if (by != 0) tries.push_back({by, 0});
  if (k + 1 < touches.size())
    for (int e : {1, -1, 2, -2, 3, -3}) tries.push_back({0, e});
  for (const auto& [allBy, nextBy] : tries) {
    std::vector<Touch> t = variant(allBy, nextBy);
    if (t[k].began < run.frame() || !wellFormed(t, k ? k - 1 : 0)) continue;
    if (finishes(run, t)) return t;
  }
  return std::nullopt;
}

// The run played up to where touch k may first go down: after the touch before it came up,
// `limit` frames before its press.
void standBefore(Run& run, const std::vector<Touch>& touches, size_t k, int limit) {
  const int from = std::max(k ? touches[k - 1].ended + 1 : 0, touches[k].began - limit);
  run.play(touches, std::max(from, run.frame()));
}

std::string windowText(const Window& w) {
  return "[" + std::to_string(w.at.began) + ", " + std::to_string(w.at.ended) + "] -" + std::to_string(w.early) + "..+" +
         std::to_string(w.late);
}

Window windowOf(Run& run, const std::vector<Touch>& touches, size_t k, const WindowOptions& o) {
  Window w;
  w.touch = k;
  w.at = touches[k];
  w.catY = run.probe([&](Run& r) {
    r.play(touches, touches[k].began);
    return int(std::lround(r.cat().y));
  });
  const Touch t = touches[k];
  const int hold = t.ended - t.began;
  std::optional<Touch> firstFail;
  auto works = [&](Touch moved) {
    const bool ok = moved.began >= run.frame() && replanned(run, touches, k, moved).has_value();
    if (!ok && !firstFail && moved.began >= run.frame()) firstFail = moved;
    return ok;
  };
  while (w.late < o.limit && works({t.began + w.late + 1, t.ended + w.late + 1})) ++w.late;
  while (w.early < o.limit && works({t.began - w.early - 1, t.ended - w.early - 1})) ++w.early;
  w.holdMin = w.holdMax = hold;
  if (o.holds) {
    // Holds from the top of a full jump on are all one jump.
    const int cap = k + 1 < touches.size() ? touches[k + 1].began - 1 - t.began : fullHold + 9;
    if (hold >= fullHold) w.holdMin = fullHold, w.holdMax = std::max(cap, hold);
    while (w.holdMin > 1 && works({t.began, t.began + w.holdMin - 1})) --w.holdMin;
    if (hold < fullHold)
      while (w.holdMax < cap && works({t.began, t.began + w.holdMax + 1})) {
        ++w.holdMax;
        if (w.holdMax >= fullHold) {
          w.holdMax = cap;
          break;
        }
      }
  }
  if (firstFail) {
    // As played: the touches after it kept, or moved with it where they would overlap.
    const Touch f = *firstFail;
    std::vector<Touch> moved = touches;
    moved[k] = f;
    if (!wellFormed(moved, k ? k - 1 : 0))
      for (size_t i = k + 1; i < moved.size(); ++i) moved[i].began += f.began - t.began, moved[i].ended += f.began - t.began;
    w.where = "at [" + std::to_string(f.began) + ", " + std::to_string(f.ended) + "] " + run.probeText([&](Run& r) {
                r.play(moved);
                return whereItEnded(r);
              });
  }
  return w;
}

}  // namespace

std::string whereItEnded(Run& run) {
  std::ostringstream o;
  const Outcome out = run.outcome();
  const CatView cat = run.cat();
  o << "the run ends at frame " << out.endFrame << " (cat y " << std::lround(cat.y) << ", vy " << std::lround(cat.vy);
  if (out.finished) return o.str() + ", finished)";
  const LevelModule* l = run.module();
  if (!l) return o.str() + ")";
  const bool shown = run.harness().find("Cat") != nullptr;
  o << (!shown ? ", gone into the water" : cat.y < 0 ? ", above the screen" : "") << ")";
  // What stands around the cat (x = 100, half a cat either side): course metres are
  // totalDistance - 100 + x.
  const double shift = l->totalDistance - 100;
  auto near = [&](const engine::DisplayObject* d) {
    if (!d) return false;
    const engine::Box b = d->contentBounds();  // not x alone: that is where its anchor lies
    return b.xMin() < 100 + 35 && b.xMax() > 100 - 35;
  };
  // A piece's picture reaches down to the bottom band, so only an obstacle's top says where it stands.
  auto say = [&](const char* what, int k, const engine::DisplayObject* d, bool top = false) {
    const engine::Box b = d->contentBounds();
    o << "; " << what << " " << k << " at " << std::lround(b.xMin() + shift) << ".." << std::lround(b.xMax() + shift);
    if (top) o << " top " << std::lround(b.yMin());
  };
  for (const auto& [k, d] : l->p_left)
    if (near(d.get())) say("run left", k, d.get());
  for (const auto& [k, v] : l->p_mid)
    for (const auto& d : v)
      if (near(d.get())) say("run mid", k, d.get());
  for (const auto& [k, d] : l->p_right)
    if (near(d.get())) say("run right", k, d.get());
  for (size_t i = 0; i < l->top_p_left.size(); ++i)
    if (near(l->top_p_left[i].get())) say("upper", int(i + 1), l->top_p_left[i].get());
  for (size_t i = 0; i < l->obstacleTbl.size(); ++i)
    if (near(l->obstacleTbl[i].get())) say("obstacle", int(i + 1), l->obstacleTbl[i].get(), true);
  return o.str();
}

std::vector<Window> windows(const Schedule& s, const WindowOptions& o, const std::function<void(const Window&)>& each) {
  std::vector<Window> out;
  Run run(s.level, s.height);
  for (size_t k = 0; k < s.touches.size() && k < o.count && !run.over(); ++k) {
    standBefore(run, s.touches, k, o.limit);
    out.push_back(windowOf(run, s.touches, k, o));
    if (each) each(out.back());
  }
  return out;
}

Schedule centred(const Schedule& s, int gap, const std::function<void(const Window&)>& each) {
  Schedule c = s;
  constexpr int limit = 6;
  constexpr int wideEnough = 5;  // frames of the next touch's window that need no other hold
  Run run(s.level, s.height);
  if (!finishes(run, c.touches)) return {s.level, s.height, {}};
  auto& t = c.touches;
  // Touch k of `plan` held `hold` frames and moved to the middle of its press window, `r`
  // standing before it; with the window of the touch after it, whose room depends on where
  // this one lands.
  struct Choice {
    std::vector<Touch> plan;
    Window here, next;
    int score() const { return std::min(here.width(), plan.size() > here.touch + 1 ? next.width() : here.width()); }
  };
  auto choose = [&](Run& r, const std::vector<Touch>& from, size_t k, int hold) -> std::optional<Choice> {
    // Another hold may need another press: the nearest one from which it finishes.
    std::optional<std::vector<Touch>> plan;
    for (int at : {0, 1, -1, 2, -2, 3, -3, 4, -4})
      if ((plan = replanned(r, from, k, {from[k].began + at, from[k].began + at + hold}))) break;
    if (!plan) return std::nullopt;
    Choice ch{*plan, windowOf(r, *plan, k, {limit, false}), {}};
    const int by = (ch.here.late - ch.here.early) / 2;
    if (by != 0)
      if (auto moved = replanned(r, ch.plan, k, {ch.plan[k].began + by, ch.plan[k].ended + by})) {
        ch.plan = *moved;
        ch.here.early += by, ch.here.late -= by, ch.here.at = ch.plan[k];
      }
    if (k + 1 < ch.plan.size()) {
      const int packed = r.probe([&](Run& after) {
        standBefore(after, ch.plan, k + 1, limit);
        const Window w = windowOf(after, ch.plan, k + 1, {limit, false});
        return w.early * 100 + w.late;
      });
      ch.next.touch = k + 1;
      ch.next.early = packed >= 0 ? packed / 100 : 0;
      ch.next.late = packed >= 0 ? packed % 100 : -1;
    }
    return ch;
  };
  // The holds a player can learn: a full jump (held past its top) or a short click; else a
  // hold of about a third of a second, or the hold found.
  auto holdsOf = [&](const std::vector<Touch>& plan, size_t k) {
    const int hold = plan[k].ended - plan[k].began;
    const int room = k + 1 < plan.size() ? plan[k + 1].began - gap - plan[k].began : fullHold + 3;
    std::vector<int> holds;
    for (int h : {hold < fullHold ? hold : 0, std::clamp(room, fullHold, fullHold + 3), 5, 3, 9})
      if (h > 0 && std::find(holds.begin(), holds.end(), h) == holds.end()) holds.push_back(h);
    return holds;
  };
  // The room a choice for touch k leaves the two touches after it: the touch after it chosen
  // in turn among its holds, by its own room and that of the one after.
  auto roomAhead = [&](const Choice& ch, size_t k) {
    if (k + 1 >= ch.plan.size()) return ch.score();
    const int ahead = run.probe([&](Run& r) {
      standBefore(r, ch.plan, k + 1, limit);
      int most = 0;
      for (int h : holdsOf(ch.plan, k + 1)) {
        if (auto next = choose(r, ch.plan, k + 1, h)) most = std::max(most, next->score());
        if (most >= wideEnough) break;
      }
      return most;
    });
    return std::min(ch.here.width(), std::max(ahead, 0));
  };
  for (size_t k = 0; k < t.size(); ++k) {
    standBefore(run, t, k, limit);
    // The first hold that leaves this touch and the two after it room enough, else the one
    // that leaves them the most.
    std::optional<Choice> best;
    int bestRoom = -1;
    for (int h : holdsOf(t, k)) {
      auto ch = choose(run, t, k, h);
      const int room = ch ? roomAhead(*ch, k) : -1;
      if (std::getenv("CATGAME_CENTRE_DEBUG"))
        std::fprintf(stderr, "touch %zu hold %d: %s\n", k + 1, h,
                     ch ? (windowText(ch->here) + ", next " + windowText(ch->next) + ", room ahead " + std::to_string(room)).c_str()
                        : "does not finish");
      if (ch && room > bestRoom) best = ch, bestRoom = room;
      if (bestRoom >= wideEnough) break;
    }
    if (!best) return {s.level, s.height, {}};  // nothing finishes from here: cannot be
    t = best->plan;
    // Another hold or release for this touch, kept where it leaves the touches after it as
    // much room as the one chosen.
    auto keepIfRoomy = [&](const std::vector<Touch>& plan) {
      Choice other = *best;
      other.plan = plan;
      if (roomAhead(other, k) < bestRoom) return;
      t = plan, best->plan = plan, best->here.at = t[k];
    };
    // A short hold in the middle of the short holds that finish from its press.
    if (const int h = t[k].ended - t[k].began; h < fullHold) {
      auto finishesHeld = [&](int held) {
        return held >= 1 && (k + 1 == t.size() || t[k].began + held < t[k + 1].began) &&
               replanned(run, t, k, {t[k].began, t[k].began + held}).has_value();
      };
      int lo = h, hi = h;
      while (lo > 1 && finishesHeld(lo - 1)) --lo;
      while (hi < fullHold - 1 && finishesHeld(hi + 1)) ++hi;
      // Every hold from `lo` up to a full jump's: held as a full jump, the release is free.
      const int room = k + 1 < t.size() ? t[k + 1].began - gap - t[k].began : fullHold + 3;
      const int mid = hi >= fullHold - 1 && room >= fullHold ? std::min(room, fullHold + 3) : (lo + hi) / 2;
      if (mid != h)
        if (auto plan = replanned(run, t, k, {t[k].began, t[k].began + mid})) keepIfRoomy(*plan);
    }
    // A full jump lets go before the next press comes near.
    if (k + 1 < t.size() && t[k].ended - t[k].began > fullHold && t[k + 1].began - t[k].ended < gap) {
      std::vector<Touch> lifted = t;
      lifted[k].ended = std::max(t[k].began + fullHold, t[k + 1].began - gap);
      if (finishes(run, lifted)) keepIfRoomy(lifted);
    }
    if (each) each(best->here);
  }
  return c;
}

Schedule repaired(const Schedule& s) {
  int end = -1;
  {
    // Gone before the tries below boot runs of their own: one game per process.
    Run run(s.level, s.height);
    if (finishes(run, s.touches)) return s;
    end = run.probe([&](Run& r) {
      r.play(s.touches);
      return r.outcome().endFrame;
    });
  }
  for (size_t k = s.touches.size(); k-- > 0;) {
    const Touch t = s.touches[k];
    if (t.began > end) continue;
    if (t.began < end - 60) break;
    Run before(s.level, s.height);
    standBefore(before, s.touches, k, 4);
    const int hold = t.ended - t.began;
    for (int h : {hold, fullHold + 3, 9, 3})
      for (int by : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
        if (h == hold && by == 0) continue;
        if (auto plan = replanned(before, s.touches, k, {t.began + by, t.began + by + h})) return {s.level, s.height, *plan};
      }
  }
  return {s.level, s.height, {}};
}

namespace {

// The holds a person has: a full jump (held past its top), a short click, a few holds.
constexpr int personHolds[] = {fullHold + 3, 3, 5, 9};
// Frames the touch after it may move where the plan no longer goes on.
constexpr int nextShifts[] = {1, -1, 2, -2, 3, -3};
constexpr int wideEnough = 5;  // press frames that need no other hold

// How the touches after touch k go on when it is pressed `by` frames off the plan and held
// `hold`: as planned, all moved with it, or the next one moved and, looked at more closely,
// held otherwise.
struct Way {
  bool moveRest = false;
  int nextBy = 0, nextHold = 0;  // nextHold 0: as planned
};

void applyWay(std::vector<Touch>& to, size_t k, int by, int hold, const Way& w) {
  for (size_t i = k; i < to.size() && (i == k || w.moveRest); ++i) to[i].began += by, to[i].ended += by;
  to[k].ended = to[k].began + hold;
  if (k + 1 < to.size()) {
    to[k + 1].began += w.nextBy, to[k + 1].ended += w.nextBy;
    if (w.nextHold) to[k + 1].ended = to[k + 1].began + w.nextHold;
  }
}

// Where the noisy player may first press touch k: after the finger came up.
int pressFloor(const Run& run) { return std::max(run.frame(), run.down() ? run.releaseAt() + 1 : 0); }

// The run played up to where the player starts to look at touch k, the finger lifted where
// the touch before ends; touch k itself is not pressed there, even where its planned press
// has come before that.
void playUpTo(Run& run, const std::vector<Touch>& t, size_t k, const NoisyOptions& o) {
  run.play({t.begin(), t.begin() + std::ptrdiff_t(k)}, std::max(pressFloor(run), t[k].began - o.reach - o.error));
}

// What the plan's own run shows at each of its presses (read before the press goes in): how
// high the cat is, and whether it is in the air with the rainbow, a tap of a chain of endless
// jumps.
struct PressView {
  double y = 0;
  bool chain = false;
};

std::vector<PressView> pressViews(Run& run, const std::vector<Touch>& t) {
  std::istringstream in(run.probeText([&](Run& r) {
    std::ostringstream out;
    size_t next = 0;
    r.play(t, maxRunFrames, [&](int f) {
      for (; next < t.size() && t[next].began <= f; ++next) {
        const CatView c = r.cat();
        out << (t[next].began == f ? c.y : 0) << ' ' << (t[next].began == f && c.endless && !c.stands) << '\n';
      }
    });
    return out.str();
  }));
  std::vector<PressView> views(t.size());
  for (PressView& v : views) in >> v.y >> v.chain;
  return views;
}

// Touches from `from` on pushed later where they would go down before the one before came up.
void pushOverlaps(std::vector<Touch>& t, size_t from) {
  for (size_t i = std::max<size_t>(from, 1); i < t.size() && t[i].began <= t[i - 1].ended; ++i) {
    const int late = t[i - 1].ended + 1 - t[i].began;
    t[i].began += late, t[i].ended += late;
  }
}

// A tap of a chain of endless jumps, aimed as a person aims it: at the height from which the
// plan tapped, not at the plan's frame (a tap held a frame longer lifts the cat 15 to 30
// points, and taps at the planned frames would keep it that much higher). The first frame
// from the finger's lift on at which the cat, falling with the rainbow, has come down to
// that height, or the frame before where that was nearer, looked for up to four times
// `reach` past the plan (a cat still higher then is tapped there): by how many frames that is
// off the plan (0 where the cat lands before).
int heightAim(Run& run, const std::vector<Touch>& t, size_t k, const std::vector<PressView>& views, const NoisyOptions& o) {
  const int floor = pressFloor(run), last = t[k].began + 4 * o.reach;
  const double aim = views[k].y;
  const int at = run.probe([&](Run& r) {
    std::optional<double> before;  // the cat's height a frame earlier, where it could be pressed
    for (; !r.over() && r.frame() <= last; r.step()) {
      const CatView c = r.cat();
      if (c.stands) return -1;
      const bool pressable = c.endless && c.vy >= 0 && r.frame() >= floor;
      if (pressable && c.y >= aim) return before && aim - *before < c.y - aim ? r.frame() - 1 : r.frame();
      before = pressable ? std::optional(c.y) : std::nullopt;
    }
    return r.over() ? -1 : last;
  });
  return at < 0 ? 0 : at - t[k].began;
}

// The taps of the chain from touch k on moved by `by` frames, the touches after the chain
// only where they would overlap: the end of the chain's run of taps.
size_t shiftChain(std::vector<Touch>& t, size_t k, const std::vector<PressView>& views, int by) {
  size_t i = k;
  for (; i < t.size() && (i == k || views[i].chain); ++i) t[i].began += by, t[i].ended += by;
  pushOverlaps(t, i);
  return i;
}

// What the player means to do with touch k.
struct Plan {
  int by = 0, hold = 0;       // pressed `by` frames off the planned press, held `hold`
  std::optional<Way> way;     // how the touches after it go on
  int score = -1;             // of the press and release errors, how many go on
  int widest = 0;             // press frames in a row that go on with the hold that has most
  std::string windows;        // per hold tried, the presses within reach that go on
};

// Touch k planned from where `run` stands (before it, the finger up): the press frames
// within `reach` of the plan that keep the run going past the next `ahead` touches, for the
// touch held as planned, as a full jump, a click or a few holds; of those, the hold and
// press from which the most of the player's press and release errors go on. With
// `roomAhead`, of presses that tie, the one that leaves the touch after it the most room;
// without, only the widest stretch of presses is looked for (`widest`), the touch after it
// re-planned by moving it only. With `aimed`, the planned press is where the player aims (a
// tap at the height the plan tapped from) and wins a tie with the middle of its stretch.
Plan planTouch(Run& run, const std::vector<Touch>& t, size_t k, const NoisyOptions& o, bool roomAhead, bool aimed = false) {
  const int floor = pressFloor(run);
  auto goesOn = [&](int by, int hold, const Way& w) {
    std::vector<Touch> tried = t;
    applyWay(tried, k, by, hold, w);
    // A finger still down at the next press delays it, as in play.
    if (k + 1 < tried.size() && tried[k + 1].began <= tried[k].ended) {
      const int late = tried[k].ended + 1 - tried[k + 1].began;
      tried[k + 1].began += late, tried[k + 1].ended += late;
    }
    if (tried[k].began < floor || !wellFormed(tried, k)) return false;
    const size_t last = std::min(k + size_t(o.ahead), tried.size() - 1);
    // Past the next `ahead` touches, and at least `horizon` frames on: in a chain of taps two
    // touches are a third of a second, too soon to see a cat that lost its rainbow fall.
    const int until = last > k || k + 1 == tried.size()
                          ? (last + 1 == tried.size() ? maxRunFrames : std::max(tried[last].ended + 10, tried[k].began + o.horizon))
                          : maxRunFrames;
    return run.probe([&](Run& r) {
             r.play(tried, until);
             return r.outcome().finished || !r.over() ? 1 : 0;
           }) == 1;
  };
  struct Seen {
    std::optional<Way> way;
    bool quick = false, thorough = false;  // the ways tried so far
  };
  std::map<std::pair<int, int>, Seen> seen;
  auto wayOf = [&](int by, int hold, bool thorough) -> std::optional<Way> {
    hold = std::max(hold, 1);
    Seen& s = seen[{by, hold}];
    auto tryWays = [&](const std::vector<Way>& ways) {
      for (const Way& w : ways)
        if (goesOn(by, hold, w)) return s.way = w, true;
      return false;
    };
    if (s.way) return s.way;
    if (!s.quick) {
      s.quick = true;
      std::vector<Way> ways = {{}};
      if (by != 0) ways.push_back({true});
      if (k + 1 < t.size())
        for (int e : nextShifts) ways.push_back({false, e});
      if (tryWays(ways)) return s.way;
    }
    if (thorough && !s.thorough && k + 1 < t.size()) {
      s.thorough = true;
      std::vector<Way> ways;
      const int nextPlanned = t[k + 1].ended - t[k + 1].began;
      for (int h : personHolds)
        if (h != nextPlanned)
          for (int e : {0, 1, -1, 2, -2}) ways.push_back({false, e, h});
      if (tryWays(ways)) return s.way;
    }
    return std::nullopt;
  };
  // The press frames within `reach` that go on with a hold, and the widest stretch of them,
  // nearest the plan.
  struct Aim {
    std::vector<bool> ok;
    int from = 0, len = 0, hold = 0;
    int middle() const { return from + (len - 1) / 2; }
  };
  auto aimWith = [&](int hold, bool thorough) {
    Aim m;
    m.hold = hold;
    for (int by = -o.reach; by <= o.reach; ++by) m.ok.push_back(wayOf(by, hold, thorough).has_value());
    for (int i = 0; i < int(m.ok.size());) {
      if (!m.ok[size_t(i)]) {
        ++i;
        continue;
      }
      int j = i;
      while (j < int(m.ok.size()) && m.ok[size_t(j)]) ++j;
      if (j - i > m.len || (j - i == m.len && std::abs(i + j - 1 - 2 * o.reach) < std::abs(2 * m.from + m.len - 1 - 2 * o.reach)))
        m.from = i, m.len = j - i;
      i = j;
    }
    return m;
  };
  const int planned = t[k].ended - t[k].began;
  std::vector<int> choices = {planned};
  for (int h : personHolds)
    if (std::find(choices.begin(), choices.end(), h) == choices.end() && (k + 1 == t.size() || t[k].began + h < t[k + 1].began))
      choices.push_back(h);
  // Of the holds tried, the hold and press that go on for the most of the press and release
  // errors around them (a full jump's release does not matter), the widest first so that
  // the planned hold wins a tie.
  const int all = (2 * o.error + 1) * (2 * o.error + 1);
  std::vector<Aim> aims;
  bool thorough = false;
  Plan p;
  // Of the press and release errors around a press held `hold`, how many go on. As in play,
  // a press that would come before the finger is up comes as it is up, and a release that
  // would come before the press comes in the frame after it.
  auto score = [&](int hold, int by) {
    int n = 0;
    const int earliest = floor - t[k].began;
    for (int d = -o.error; d <= o.error; ++d) {
      const int pressed = std::max(by + d, earliest);
      if (hold - 2 * o.error >= fullHold - 2) {  // let go past the top whatever the error
        n += (2 * o.error + 1) * (wayOf(pressed, hold, thorough) ? 1 : 0);
        continue;
      }
      for (int e = -o.error; e <= o.error; ++e) n += wayOf(pressed, std::max(1, by + hold + e - pressed), thorough) ? 1 : 0;
    }
    return n;
  };
  auto choose = [&] {
    std::stable_sort(aims.begin(), aims.end(), [](const Aim& x, const Aim& y) { return x.len > y.len; });
    p.hold = aims.front().hold, p.by = aims.front().len ? aims.front().middle() - o.reach : 0, p.score = -1;
    p.widest = aims.front().len;
    for (const Aim& m : aims) {
      if (!m.len) continue;
      for (int at : {aimed ? o.reach : m.middle(), m.middle(), m.middle() + 1, m.middle() - 1}) {
        if (at < m.from || at >= m.from + m.len) continue;
        const int n = score(m.hold, at - o.reach);
        if (n > p.score) p.score = n, p.hold = m.hold, p.by = at - o.reach;
      }
      if (p.score == all) break;
    }
    return p.widest;
  };
  // The touch held as planned; where some errors would lose the run, as a full jump, a
  // click or another hold too; where none leaves `wideEnough` frames, the touch after it
  // re-planned with its own holds as well.
  aims.push_back(aimWith(planned, false));
  if (!roomAhead) {
    p.widest = aims.back().len;
    for (size_t i = 1; i < choices.size() && p.widest < wideEnough; ++i) p.widest = std::max(p.widest, aimWith(choices[i], false).len);
    return p;
  }
  if (choose() < wideEnough || p.score < all) {
    for (int h : choices)
      if (h != planned) aims.push_back(aimWith(h, false));
    if (choose() < wideEnough) {
      thorough = true;
      aims.clear();
      for (int h : choices) aims.push_back(aimWith(h, true));
      choose();
    }
  }
  // Of the presses that tie, the one after which the next touch has room for the errors: a
  // press that lands the cat late can leave it one frame.
  const int span = 2 * o.error + 1;
  if (o.error > 0 && k + 1 < t.size() && p.score > 0) {
    auto roomAfter = [&](int hold, int by) {
      const auto way = wayOf(by, hold, thorough);
      if (!way) return -1;
      return run.probe([&](Run& r) {
        std::vector<Touch> next = t;
        applyWay(next, k, by, hold, *way);
        r.play(next, next[k].began + 1);
        playUpTo(r, next, k + 1, o);
        if (r.over()) return 0;
        return planTouch(r, next, k + 1, o, false).widest;
      });
    };
    int room = roomAfter(p.hold, p.by);
    // Every press of the chosen hold's stretch, nearest its middle first; then, where that
    // leaves too little room, the other holds' (a lower jump lands sooner).
    const int chosenHold = p.hold, chosenBy = p.by;
    for (int pass = 0; pass < 2 && room < span; ++pass) {
      if (pass == 1)
        for (int h : choices)
          if (std::none_of(aims.begin(), aims.end(), [&](const Aim& x) { return x.hold == h; })) aims.push_back(aimWith(h, thorough));
      for (const Aim& m : aims) {
        if (!m.len || (pass == 0) != (m.hold == chosenHold)) continue;
        std::vector<int> presses;
        for (int at = m.from; at < m.from + m.len; ++at) presses.push_back(at - o.reach);
        std::stable_sort(presses.begin(), presses.end(), [&](int x, int y) { return std::abs(x - chosenBy) < std::abs(y - chosenBy); });
        for (int by : presses) {
          if (room >= span) break;
          if ((m.hold == chosenHold && by == chosenBy) || score(m.hold, by) < p.score) continue;
          if (const int r = roomAfter(m.hold, by); r > room) room = r, p.hold = m.hold, p.by = by;
        }
      }
    }
  }
  p.way = wayOf(p.by, p.hold, thorough);
  for (const Aim& m : aims) {
    p.windows += " " + std::to_string(m.hold) + ":";
    for (bool v : m.ok) p.windows += v ? '1' : '0';
  }
  return p;
}

}  // namespace

Attempt noisyAttempt(const Schedule& plan, const NoisyOptions& o) {
  std::mt19937_64 random(o.seed);
  std::uniform_int_distribution<int> error(-o.error, o.error);
  Run run(plan.level, plan.height);
  std::vector<Touch> t = plan.touches;
  std::vector<PressView> views = pressViews(run, t);
  Attempt a;
  int tapBefore = -1;  // where the plan put the tap before this one in a chain
  for (size_t k = 0; k < t.size() && !run.over(); ++k) {
    playUpTo(run, t, k, o);
    if (run.over()) break;
    // A tap of a chain aimed at its height. A person taps through the chain to where the plan
    // leaves it, not a count of taps: a tap that comes nearer the plan's next tap of the chain
    // takes that one's place (a late release lifts the cat further, an early one cannot be
    // shorter than a frame, so the taps fall behind the plan), and one that comes nearer the
    // tap before is one more at that one's height.
    int aimBy = 0;
    if (views[k].chain) {
      aimBy = heightAim(run, t, k, views, o);
      while (k + 1 < t.size() && views[k + 1].chain && 2 * (t[k].began + aimBy) > t[k].began + t[k + 1].began) {
        t.erase(t.begin() + std::ptrdiff_t(k)), views.erase(views.begin() + std::ptrdiff_t(k));
        aimBy = heightAim(run, t, k, views, o);
      }
      if (tapBefore >= 0 && 2 * (t[k].began + aimBy) < tapBefore + t[k].began) {
        const Touch again = t[k];
        const PressView before = views[k - 1];
        t.insert(t.begin() + std::ptrdiff_t(k), again), views.insert(views.begin() + std::ptrdiff_t(k), before);
        aimBy = heightAim(run, t, k, views, o);
      } else {
        tapBefore = t[k].began;
      }
    }
    if (!views[k].chain || k + 1 == t.size() || !views[k + 1].chain) tapBefore = -1;
    // The taps after it in the chain move with it while it is planned (they keep the plan's
    // rhythm after it), and back once it is pressed, each to be aimed at its own height.
    const size_t chainEnd = aimBy ? shiftChain(t, k, views, aimBy) : k + 1;
    const int aimedAt = t[k].began;
    const Plan p = planTouch(run, t, k, o, true, views[k].chain);
    if (p.way) applyWay(t, k, p.by, p.hold, *p.way);
    else t[k].ended = t[k].began + p.hold;
    // Pressed and let go, each with its own error, around the planned frames.
    const int press = t[k].began, hold = p.hold;
    t[k].began = std::max(pressFloor(run), press + error(random));
    t[k].ended = std::max(t[k].began + 1, press + hold + error(random));
    // The taps after it in the chain back at the plan's frames; a finger that comes up after
    // the next planned press delays that press.
    for (size_t i = k + 1; i < chainEnd; ++i) t[i].began -= aimBy, t[i].ended -= aimBy;
    pushOverlaps(t, k + 1);
    run.play(t, t[k].began);
    if (std::getenv("CATGAME_NOISY_DEBUG"))
      std::fprintf(stderr, "touch %zu: %s%d, aimed [%d, %d] (%d of %d errors go on), windows%s, pressed [%d, %d] at cat y %.1f\n",
                   k + 1, views[k].chain ? ("tap at height " + std::to_string(std::lround(views[k].y)) + " from ").c_str() : "from ",
                   aimedAt, press, press + hold, p.score, (2 * o.error + 1) * (2 * o.error + 1), p.windows.c_str(), t[k].began,
                   t[k].ended, run.cat().y);
    run.play(t, t[k].began + 1);
    ++a.touches;
    a.played.push_back(t[k]);
  }
  run.play(t);
  const Outcome out = run.outcome();
  a.finished = out.finished;
  a.endFrame = out.endFrame;
  const double length = shared::totalLevelDistance.get();
  a.share = length > 0 ? std::min(1.0, out.distance / length) : 0;
  return a;
}

}  // namespace schedule
