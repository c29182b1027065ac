// The per-cat records: where the cats start, and the care timers that clear the care flags.
#include "state/globalData.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "state/tables.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"

namespace {

using globalData::CareFlag;

// Two apps made with the same device and seed draw the same random values, so a test varies the
// seed to widen its sample or repeats it to compare runs.
std::unique_ptr<engine::App> makeApp(engine::DeviceProfile device = {}, std::uint64_t seed = 1) {
  engine::log::setQuiet(true);
  engine::AppConfig config;
  config.device = device;
  config.seed = seed;
  config.saveDir = "/nonexistent-globalData-test";  // nothing here saves
  return std::make_unique<engine::App>(std::move(config));
}

// The limits follow from the content size: x ends 80 short of the right edge, y runs from 0.42 of
// the height to 30 above the bottom, each cut down to a whole number. At 426.7 x 320 that gives
// 346, 134 (from 134.4) and 290; at 480 x 360 it gives 400, 151 (from 151.2) and 330.
TEST(GlobalDataTest, EveryCatStartsInsideTheRoomBounds) {
  struct Case {
    const char* model;
    int pixelWidth, pixelHeight;
    int xMax, yMin, yMax;
  };
  const Case cases[] = {
      {"Desktop", 1136, 640, 488, 134, 290},   // 568 x 320
      {"Desktop", 1280, 720, 488, 134, 290},   // 568.9 x 320: the fractional bound is cut down
      {"Desktop", 1024, 768, 346, 134, 290},   // 426.7 x 320
      {"iPad7,1", 2048, 1536, 400, 151, 330},  // 480 x 360
      {"iPhone3,1", 960, 640, 400, 134, 290},  // 480 x 320
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pixelWidth) + "x" +
                 std::to_string(c.pixelHeight));
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      // The app has to exist before load(), because the places drawn depend on its screen size and
      // its seed.
      auto app = makeApp({"Android", c.model, c.pixelWidth, c.pixelHeight}, seed);
      globalData::load();
      ASSERT_EQ(globalData::cats.size(), prop::catTbl.size());
      for (std::string_view id : prop::catTbl) {
        const globalData::CatRecord& cat = globalData::cats.at(std::string(id));
        EXPECT_EQ(cat.x, std::floor(cat.x));
        EXPECT_EQ(cat.y, std::floor(cat.y));
        EXPECT_GE(cat.x, 30);
        EXPECT_LE(cat.x, c.xMax);
        EXPECT_GE(cat.y, c.yMin);
        EXPECT_LE(cat.y, c.yMax);
        EXPECT_EQ(cat.petCount, 0);
        EXPECT_FALSE(cat.sadCatTimer || cat.sickCatTimer || cat.fedCatTimer || cat.dirtyCatTimer);
      }
    }
  }
}

TEST(GlobalDataTest, SameSeedSamePlaces) {
  auto first = makeApp({}, 7);
  globalData::load();
  // A copy, not a reference: the second load() fills the same global map, and a reference would
  // compare the new places with themselves.
  const auto cats = globalData::cats;
  first.reset();
  auto second = makeApp({}, 7);
  globalData::load();
  for (const auto& [id, cat] : cats) {
    EXPECT_EQ(globalData::cats.at(id).x, cat.x) << id;
    EXPECT_EQ(globalData::cats.at(id).y, cat.y) << id;
  }
}

// A scene that holds nothing: only where the player is matters.
class Room : public engine::Scene {};

// The TEST_P test runs once for each flag. The TEST_F tests share the fixture but have no
// parameter, so they must not call GetParam().
class CareTimerTest : public ::testing::TestWithParam<CareFlag> {
 protected:
  void SetUp() override {
    app_ = makeApp();
    globalData::load();
  }
  static bool isSet(const std::string& cat, CareFlag which) {
    return globalData::flag(globalData::cats.at(cat), which);
  }

  std::unique_ptr<engine::App> app_;
};

TEST_P(CareTimerTest, ClearsItsOwnFlagOfItsOwnCatAfter20000Ms) {
  const CareFlag which = GetParam();
  // Picks a flag that differs from the one under test: dirty when that is sad, otherwise sad.
  const CareFlag other = which == CareFlag::sadCatTimer ? CareFlag::dirtyCatTimer : CareFlag::sadCatTimer;
  app_->advance(1000);
  // Another cat with the same need met later, and another need of the same cat.
  globalData::startCareTimer("cat4", which);
  app_->advance(3000);
  globalData::startCareTimer("cat9", which);
  globalData::startCareTimer("cat4", other);

  // cat4's timer began at 1,000 ms and the clock now reads 4,000. This stops one frame short of
  // 21,000, so the single step below is the frame in which the flag must fall. The two timers
  // begun at 4,000 then have 3,000 ms left.
  app_->advance(globalData::careTimeMs - 3000 - engine::kFrameMs);
  EXPECT_TRUE(isSet("cat4", which));
  app_->step();
  EXPECT_FALSE(isSet("cat4", which));
  EXPECT_TRUE(isSet("cat9", which));
  EXPECT_TRUE(isSet("cat4", other));
  app_->advance(3000);
  EXPECT_FALSE(isSet("cat9", which));
  EXPECT_FALSE(isSet("cat4", other));
}

INSTANTIATE_TEST_SUITE_P(EachFlag, CareTimerTest,
                         ::testing::Values(CareFlag::sadCatTimer, CareFlag::sickCatTimer,
                                           CareFlag::fedCatTimer, CareFlag::dirtyCatTimer));

TEST_F(CareTimerTest, RunsOnWhenTheRoomThatStartedItIsGone) {
  engine::SceneManager& scenes = app_->scenes();
  scenes.registerScene("home", [] { return std::make_unique<Room>(); });
  scenes.registerScene("levelSelection", [] { return std::make_unique<Room>(); });
  scenes.gotoScene("home");
  app_->step();
  ASSERT_EQ(scenes.currentName(), "home");
  globalData::startCareTimer("cat1", CareFlag::fedCatTimer);

  // The room that was current when the timer began is both left and removed, so a timer tied to
  // that scene would never fire and the flag would stay set.
  scenes.gotoScene("levelSelection");
  scenes.removeScene("home");
  app_->advance(globalData::careTimeMs);
  EXPECT_EQ(scenes.currentName(), "levelSelection");
  EXPECT_FALSE(isSet("cat1", CareFlag::fedCatTimer));
}

TEST_F(CareTimerTest, AFlagSetAgainLastsFromItsLatestSetting) {
  const int first = globalData::startCareTimer("cat2", CareFlag::dirtyCatTimer);
  app_->advance(5000);
  const int second = globalData::startCareTimer("cat2", CareFlag::dirtyCatTimer);
  globalData::startCareTimer("cat2", CareFlag::sadCatTimer);  // another flag keeps its own timer
  EXPECT_NE(first, second);
  EXPECT_FALSE(app_->timers().exists(first)) << "one timer per cat and flag";
  // Now at 20,000 ms, when the first timer would have fired had the second setting not replaced
  // it. The latest setting was at 5,000, so the flag has to last until 25,000; the next advance
  // stops one frame before that.
  app_->advance(15000);
  EXPECT_TRUE(isSet("cat2", CareFlag::dirtyCatTimer)) << "20,000 ms after the first setting";
  app_->advance(globalData::careTimeMs - 15000 - engine::kFrameMs);
  EXPECT_TRUE(isSet("cat2", CareFlag::dirtyCatTimer));
  EXPECT_TRUE(isSet("cat2", CareFlag::sadCatTimer));
  app_->step();
  EXPECT_FALSE(isSet("cat2", CareFlag::dirtyCatTimer)) << "20,000 ms after the latest";
  EXPECT_FALSE(isSet("cat2", CareFlag::sadCatTimer));
}

TEST_F(CareTimerTest, ATimerWithoutACatChangesNothing) {
  struct Case {
    const char* what;
    std::any data;
  };
  const Case cases[] = {
      {"no data", std::any()},
      {"data of another kind", std::any(std::string("cat3"))},
      {"an empty cat id", std::any(globalData::CareTimerData{"", CareFlag::sadCatTimer})},
      {"an unknown cat id", std::any(globalData::CareTimerData{"cat21", CareFlag::sadCatTimer})},
  };
  // The flag is raised on every cat first, so that a listener which cleared the wrong cat's flag
  // would be seen.
  for (auto& [id, cat] : globalData::cats) cat.sadCatTimer = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = app_->timers().performWithDelay(0, globalData::onTimer);
    // An empty case sets nothing, which leaves a timer without any data rather than one holding an
    // empty value.
    if (c.data.has_value()) app_->timers().setData(id, c.data);
    app_->step();
    // The size shows that looking up an unknown or empty id has not inserted a new record.
    EXPECT_EQ(globalData::cats.size(), prop::catTbl.size());
    for (const auto& [cat, record] : globalData::cats) EXPECT_TRUE(record.sadCatTimer) << cat;
  }
}

TEST_F(CareTimerTest, AnUnknownCatGetsNoTimer) {
  // 0 stands for no timer. The counts below check that the refused id left no entry in either map.
  EXPECT_EQ(globalData::startCareTimer("cat21", CareFlag::sadCatTimer), 0);
  EXPECT_EQ(globalData::cats.count("cat21"), 0u);
  EXPECT_EQ(globalData::timerTbl.count("cat21"), 0u);
}

}  // namespace
