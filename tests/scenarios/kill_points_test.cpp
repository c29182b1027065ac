// The game stopped dead at every step by which a change reaches the save folder (each
// fsync, rename and unlink of the table store), for each change that writes several
// tables: the erase, the results of a finished run, the store's "Like" and a video's
// reward. After each stop the game is launched again on the folder, twice: every table
// must then be as the change left it whole or as it found it, the same side for all of
// them, and stay so.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/TableStore.h"
#include "state/prop.h"
#include "tests/game/gameHarness.h"
#include "tests/game/runStandIn.h"

namespace {

namespace fs = std::filesystem;
namespace et = engine::testing;
using nlohmann::json;
using namespace gametest;

// Every saved table, as a launch loads it.
using Tables = std::vector<json>;

Tables loadedTables() {
  Tables tables;
  for (const prop::SavedFile& r : prop::savedFiles) tables.push_back(prop::table(r.table));
  return tables;
}

// A player well into the game, signed in, with credits not yet synced.
void wellIntoTheGame(et::Harness&) {
  prop::purchase["totalCredit"] = 810;
  prop::saveTempTbl["diffCredit"] = 810;
  for (int n = 1; n <= 4; ++n) {
    prop::level_data["unlock"][std::string(prop::levelId(size_t(n)))] = true;
    prop::save_complete_level[std::string(prop::levelId(size_t(n)))] = n < 4;
    prop::game_data["distances"][n - 1] = 1000 + n;
    prop::game_data["distances_perc"][n - 1] = n < 4 ? 100 : 40;
  }
  prop::game_data["soundOn"] = false;
  prop::personalDetailTbl["code"] = 12345678;
  prop::saveTblIdDetails["unlock_data_tbl"] = {{"objectId", "REC-1"}};
  prop::loginDetails = {{"user-token", "token-1"}, {"ownerId", "owner-1"}};
  for (const prop::SavedFile& r : prop::savedFiles) prop::save(r.table);
}

void press(et::Harness& h, const char* id) {
  ASSERT_TRUE(h.press(id)) << id;
  h.wait(settleMs);
}

void erase(et::Harness& h) {
  for (const char* id : {"Setting", "Legal", "Erase_All", "Erase"}) press(h, id);
}

// Level 4 finished: paid, its best raised, checked, and level 5 unlocked.
void finishLevel4(et::Harness& h) {
  static Runs runs;
  runs.install(h.app().scenes());
  h.app().scenes().fields()["selectLevel"] = 4;
  h.app().scenes().fields()["selectCat"] = "cat4";
  goTo(h, "gamePlay");
  showModal(h, "gameover", {{"screen", "Welldone"}, {"distance", 2950}});
}

void like(et::Harness& h) {
  for (const char* id : {"Store", "Like"}) press(h, id);
}

void watchVideo(et::Harness& h) {
  press(h, "Ads");
  press(h, "Video");
  h.wait(videoMs + 100);
}

struct Flow {
  const char* name;
  void (*act)(et::Harness&);
};

void PrintTo(const Flow& flow, std::ostream* os) { *os << flow.name; }

const Flow flows[] = {
    {"erase", erase},
    {"results of a finished run", finishLevel4},
    {"Like", like},
    {"a video's reward", watchVideo},
};

class KillPoints : public ::testing::TestWithParam<Flow> {
 protected:
  void TearDown() override { engine::storeSteps::stopAt(0); }

  // The player's state in a fresh folder, then `act` with the store told to stop at step
  // `stopAt` (0: never); gives the steps the store took or reached.
  std::uint64_t play(const Flow& flow, std::uint64_t stopAt) {
    fs::remove_all(folder_.path);
    fs::create_directories(folder_.path);
    auto h = atHome(advertOptions(folder_.path.string()));
    wellIntoTheGame(*h);
    engine::storeSteps::stopAt(stopAt);
    ::testing::internal::CaptureStderr();  // every save after the stop warns that it failed
    flow.act(*h);
    h.reset();  // the process is gone
    ::testing::internal::GetCapturedStderr();
    const std::uint64_t steps = engine::storeSteps::taken();
    engine::storeSteps::stopAt(0);
    return steps;
  }

  // What a launch on the folder loads, and that it leaves nothing lying about.
  Tables relaunch() {
    auto h = launched(advertOptions(folder_.path.string()));
    for (const auto& entry : fs::directory_iterator(folder_.path)) {
      const std::string file = entry.path().filename().string();
      EXPECT_NE(file.front(), '.') << file << " is left behind";
      EXPECT_EQ(file.find(".bad-"), std::string::npos) << file << " was damaged";
    }
    return loadedTables();
  }

  static et::HarnessOptions advertOptions(const std::string& dir) {
    et::HarnessOptions o = gametest::advertOptions();
    o.saveDir = dir;
    return o;
  }

  SaveFolder folder_;
};

TEST_P(KillPoints, AStopAtAnyStepLeavesTheChangeWholeOrNotAtAll) {
  const Flow& flow = GetParam();
  const std::uint64_t steps = play(flow, 0);
  const Tables after = relaunch();
  play(flow, 1);
  const Tables before = relaunch();
  ASSERT_NE(before, after) << "the change changes nothing";
  ASSERT_GT(steps, 2u);
  std::printf("%s: stopped at each of %llu steps\n", flow.name, static_cast<unsigned long long>(steps));
  for (std::uint64_t stop = 1; stop <= steps && !HasFailure(); ++stop) {
    SCOPED_TRACE(std::string(flow.name) + ", stopped at step " + std::to_string(stop) + " of " + std::to_string(steps));
    play(flow, stop);
    const Tables first = relaunch();
    EXPECT_TRUE(first == before || first == after) << "tables that disagree";
    for (size_t i = 0; i < first.size(); ++i)
      if (first[i] != before[i] && first[i] != after[i])
        ADD_FAILURE() << prop::savedFiles[i].file << ": " << first[i].dump();
    EXPECT_EQ(relaunch(), first) << "a later launch changed them";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, KillPoints, ::testing::ValuesIn(flows),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
