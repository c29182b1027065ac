// The game's binary killed (SIGKILL) at random instants while it saves rewards, again and
// again on one save folder. After each kill, what the next launch finds must be whole: every
// saved table decodes and has its shape, nothing damaged was kept aside, nothing the killed
// run wrote is left lying about, and the two halves of the balance (totalCredit and
// diffCredit) are equal and never fall.
//
// A signal that ends a headless run leaves nothing behind either.
//
// CI runs the short form. By hand: CATGAME_KILLS=1000 for the long form, and
// CATGAME_KILL_SEED=N to repeat the instants of an earlier run (each run prints its seed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/TableStore.h"
#include "state/prop.h"
#include "tests/support/gameBinary.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kShortFormKills = 30;
constexpr int kRewardsPerRun = 10;

int envNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

class KillLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    binary_ = testsupport::gameBinary();
    if (binary_.empty()) GTEST_SKIP() << "no game binary: set CATGAME_BINARY";
    std::string pattern = (fs::temp_directory_path() / "catgame-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::ofstream script(dir_ / "rewards.script");
    script << "wait 4600\npress Ads\nwait 500\n";
    for (int i = 0; i < kRewardsPerRun; ++i) script << "press Video\nwait 6500\n";
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Starts the game on `saves`, its output thrown away.
  pid_t start(const fs::path& saves) const {
    const std::string script = (dir_ / "rewards.script").string(), folder = saves.string();
    return testsupport::spawnQuietly(binary_, {binary_, "--headless", "--save-dir", folder, "--script", script});
  }

  // What the next launch finds in `saves`; returns the balance (0 before the first save).
  long long checkFolder(const fs::path& saves) const {
    engine::TableStore store(saves.string());
    store.recover();  // what every launch does first
    for (const auto& entry : fs::directory_iterator(saves)) {
      const std::string name = entry.path().filename().string();
      EXPECT_NE(name.front(), '.') << name << " is left behind";
      EXPECT_EQ(name.find(".bad-"), std::string::npos) << "a damaged " << name;
    }
    long long credits[2] = {0, 0};
    for (const prop::SavedFile& r : prop::savedFiles) {
      const engine::LoadResult loaded = store.loadDetailed(std::string(r.file));
      EXPECT_NE(loaded.status, engine::LoadStatus::Corrupt) << loaded.error;
      if (loaded.status != engine::LoadStatus::Table) continue;
      EXPECT_TRUE(r.valid(loaded.table)) << r.file << ": " << loaded.table.dump();
      if (r.table == prop::Table::purchase) credits[0] = loaded.table.value("totalCredit", -1LL);
      if (r.table == prop::Table::saveTempTbl) credits[1] = loaded.table.value("diffCredit", -1LL);
    }
    EXPECT_EQ(credits[0], credits[1]) << "totalCredit and diffCredit split";
    return credits[0];
  }

  std::string binary_;
  fs::path dir_;
};

TEST_F(KillLoop, SavesNeverCorruptAndCreditsNeverSplit) {
  // One whole run first: it pays every reward, and tells how long a run takes.
  const Clock::time_point begin = Clock::now();
  const pid_t whole = start(dir_ / "whole");
  ASSERT_GT(whole, 0);
  int status = 0;
  waitpid(whole, &status, 0);
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(checkFolder(dir_ / "whole"), 100 * kRewardsPerRun);

  const int kills = envNumber("CATGAME_KILLS", kShortFormKills);
  const unsigned seed = unsigned(envNumber("CATGAME_KILL_SEED", int(std::random_device{}() & 0x7fffffff)));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> instant(0, runTime.count());
  const fs::path saves = dir_ / "saves";
  long long credits = 0;
  int done = 0;
  for (int kill = 1; kill <= kills && !HasFailure(); ++kill, ++done) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " of CATGAME_KILL_SEED=" + std::to_string(seed));
    const pid_t pid = start(saves);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(instant(random)));
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!fs::exists(saves)) continue;  // killed before the first save
    const long long now = checkFolder(saves);
    EXPECT_GE(now, credits) << "credits were lost";
    credits = now;
  }
  std::printf("%d kills (CATGAME_KILL_SEED=%u): %lld credits saved\n", done, seed, credits);
}

// Ctrl-C or SIGTERM ends a headless run at its next frame, with the shell's code for the
// signal, and the temporary save folder it made is gone.
TEST_F(KillLoop, ASignalEndsAHeadlessRunAndRemovesItsFolder) {
  std::ofstream long_(dir_ / "long.script");
  for (int i = 0; i < 2000; ++i) long_ << "wait 600000\n";
  long_.close();
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    const fs::path temporary = dir_ / ("tmp-" + std::to_string(signal));
    fs::create_directories(temporary);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back("TMPDIR=" + temporary.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string script = (dir_ / "long.script").string();
    const pid_t pid = testsupport::spawnQuietly(binary_, {binary_, "--script", script}, envp.data());
    ASSERT_NE(pid, -1);
    // Once its save folder is there the game runs its script.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (fs::is_empty(temporary) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(fs::is_empty(temporary)) << "no save folder was made";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the run did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(fs::is_empty(temporary)) << "the temporary save folder was left behind";
  }
}

}  // namespace
