// A monkey in each room: random taps, double taps, drags and holds anywhere on the room
// (the menu column aside) for half an hour of game time on several seeds. No crash, the
// mood counters never negative, never above five and always equal to the marks, one pill on
// the bathroom's first-aid box, and at the end every cat still acting (the one on the tub
// seat sits still, as it should).
//
// CATGAME_MONKEY_MINUTES sets the game time per run (default 30) and CATGAME_MONKEY_SEEDS
// the number of seeds (default 3) for longer runs by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "gameHarness.h"
#include "petHarness.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/tables.h"

namespace {

using namespace gametest;
using namespace pettest;

int fromEnv(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  const int n = std::atoi(v);
  return n > 0 ? n : fallback;
}

std::vector<std::uint64_t> seeds() {
  std::vector<std::uint64_t> out;
  const int n = fromEnv("CATGAME_MONKEY_SEEDS", 3);
  for (int k = 0; k < n; ++k) out.push_back(7 + 1009 * std::uint64_t(k));
  return out;
}

class Monkey : public ::testing::TestWithParam<std::tuple<const char*, std::uint64_t>> {};

TEST_P(Monkey, RandomTouchesLeaveEveryCatActingAndTheCountersTrue) {
  const std::string room = std::get<0>(GetParam());
  et::HarnessOptions o = options();
  o.seed = std::get<1>(GetParam());
  auto h = atHome(std::move(o));
  if (room == sceneName::bathroomScene) goTo(*h, room);
  engine::Random& random = h->app().random();
  auto point = [&] {
    return engine::Point{double(random.range(10, int(W_) - 60)), double(random.range(40, int(H_) - 5))};
  };
  const double minutes = fromEnv("CATGAME_MONKEY_MINUTES", 30);
  const double end = h->app().now() + minutes * 60 * 1000;
  while (h->app().now() < end) {
    const engine::Point a = point(), b = point();
    switch (random.range(1, 5)) {
      case 1: h->tap(a.x, a.y); break;
      case 2: h->tap(a.x, a.y, 2); break;
      case 3: h->drag(a.x, a.y, b.x, b.y, random.range(100, 1500)); break;
      case 4: {  // a hold on whatever is there
        h->touch(engine::TouchPhase::Began, a.x, a.y);
        h->wait(random.range(100, 900));
        h->touch(engine::TouchPhase::Ended, a.x, a.y);
        break;
      }
      default: h->wait(random.range(200, 4000)); break;
    }
    ASSERT_EQ(h->scene(), room) << "nothing in the room leaves it";
    for (const auto* counter : shared::moodCounters) {
      ASSERT_GE(counter->get(), 0) << counter->name();
      ASSERT_LE(counter->get(), 5) << counter->name();
    }
    expectCountersMatchMarks(*h);
    if (room == sceneName::bathroomScene) {
      ASSERT_EQ(pillsOnTheBox(*h), 1) << "one pill on the box at any time";
    }
  }
  h->wait(1000);
  const engine::Point seat{W_ / 2 + 50, 0.36 * H_ + 30};
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    const bool seated = room == sceneName::bathroomScene && placeOf(id).x == seat.x && placeOf(id).y == seat.y;
    EXPECT_TRUE(spriteOf(id).isPlaying() || seated) << id << " stands still on " << sequenceOf(id);
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, Monkey,
                         ::testing::Combine(::testing::Values(sceneName::home, sceneName::bathroomScene),
                                            ::testing::ValuesIn(seeds())));

}  // namespace
