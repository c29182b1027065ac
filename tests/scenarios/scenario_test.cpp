// The scenario scripts beside this file, run against the game through the harness, and the
// game's binary run headless from its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Boot.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "gameBinary.h"

namespace {

namespace et = engine::testing;
namespace fs = std::filesystem;

// Tests the game at two levels. The harness half boots the game inside the test process and plays
// the scripts found in the source folder, one test per script, each with its own harness. The
// binary half starts the game as a separate process through the `Binary` fixture, then judges it
// by exit code, output and the files it leaves. Those tests write their scripts to the fixture's
// temporary folder, so they don't join the list that the harness half collects.
const fs::path kScenarioDir = fs::path(CATGAME_SOURCE_DIR) / "tests" / "scenarios";

// --- every script in the folder passes

std::vector<fs::path> scenarioScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(kScenarioDir))
    if (entry.path().extension() == ".script") scripts.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps the test order the same on every
  // machine.
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

class Scenario : public ::testing::TestWithParam<fs::path> {};

TEST_P(Scenario, Passes) {
  et::HarnessOptions options;
  options.boot = game::boot;
  et::Harness harness(std::move(options));
  // The runner works on the harness, so it is declared second and destroyed first.
  et::ScriptRunner runner(harness);
  EXPECT_EQ(runner.runFile(GetParam().string()), 0) << runner.error();
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioScripts()), [](const auto& info) {
  std::string name = info.param.stem().string();
  // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
  // scripts `a-b` and `a_b` would both become `a_b` and clash. The cast is needed because
  // `isalnum` is undefined for negative chars.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// --- the binary

using binarytest::Binary;
using binarytest::Outcome;

// The width and height in a PNG's header, or {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A missing file or one shorter than 24 bytes fails the read and also ends here.
  if (!in || !std::equal(std::begin(signature), std::end(signature), head.begin())) return {0, 0};
  // PNG stores numbers high byte first: bytes 0, 0, 2, 56 give 2 * 256 + 56 = 568. Width sits at
  // offset 16 and height at 20, after the signature and the first chunk's length and type.
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  return {be32(16), be32(20)};
}

TEST_F(Binary, ScriptRunLeavesDumpAndScreenshot) {
  fs::path script = tmp_.write("s.script", "wait 500\ntap 100 100\nkey back\nexpect overlay none\n");
  fs::path dump = tmp_.path / "dump.json", shot = tmp_.path / "shot.png";
  Outcome r = run({"--headless", "--seed", "3", "--script", script.string(), "--dump", dump.string(), "--screenshot",
               shot.string()});
  // Stops here on failure, since the checks below need the files a good run writes.
  ASSERT_EQ(r.rc, 0) << r.output;
  nlohmann::json d = readJson(dump);
  ASSERT_FALSE(d.is_discarded()) << "the dump is no JSON";
  for (const char* key : {"content", "device", "clock", "scene", "overlay", "alerts", "tree", "fields", "logs"})
    EXPECT_TRUE(d.contains(key)) << key;
  // 500 ms, then three frames for the tap and one for the key.
  EXPECT_EQ(d["clock"]["frame"], 15 + 3 + 1);
  // The default device is a 1136 x 640 phone: a 568 x 320 content area.
  EXPECT_EQ(pngSize(shot), std::make_pair(568, 320));
}

TEST_F(Binary, FailedScriptNamesTheLineAndStillDumps) {
  fs::path script = tmp_.write("bad.script", "frames 2\nbogus 1\nframes 5\n");
  fs::path dump = tmp_.path / "dump.json";
  Outcome r = run({"--headless", "--script", script.string(), "--dump", dump.string()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.output.find(script.string() + ":2: unknown command 'bogus'"), std::string::npos) << r.output;
  EXPECT_EQ(readJson(dump)["clock"]["frame"], 2);
}

TEST_F(Binary, OptionsReachTheApp) {
  fs::path config = tmp_.write("config.json", R"({"device": {"platform": "Android", "model": "iPad", "pixels": "1024x768"}})");
  fs::path dump = tmp_.path / "dump.json";
  // The command line wins over the config file: the platform and the pixels are replaced.
  Outcome r = run({"--config", config.string(), "--platform", "iPhone OS", "--pixels", "2048x1536", "--frames", "4",
               "--dump", dump.string()});
  ASSERT_EQ(r.rc, 0) << r.output;
  nlohmann::json d = readJson(dump);
  // The model appears only in the config file, so `iPad` here shows that the file was read and
  // merged, not dropped, when options are given too.
  EXPECT_EQ(d["device"], nlohmann::json({{"platform", "iPhone OS"}, {"model", "iPad"}, {"pixelWidth", 2048},
                                          {"pixelHeight", 1536}}));
  EXPECT_EQ(d["content"]["width"], 480);
  EXPECT_EQ(d["content"]["height"], 360);
  EXPECT_EQ(d["clock"]["frame"], 4);
}

TEST_F(Binary, SaveDirIsUsed) {
  fs::path saves = tmp_.path / "saves";
  fs::create_directories(saves);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts.
  std::ofstream(saves / "pre.json") << R"({"a": {"b": [1, 2]}})";
  // The path picks index 1 of `[1, 2]`, which is 2.
  fs::path script = tmp_.write("s.script", "expect file pre.json /a/b/1 2\n");
  Outcome r = run({"--headless", "--save-dir", saves.string(), "--script", script.string()});
  EXPECT_EQ(r.rc, 0) << r.output;
  EXPECT_TRUE(fs::exists(saves / "pre.json"));
}

TEST_F(Binary, HelpNamesTheOptions) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.rc, 0);
  // `EXPECT` lets the loop go on, so one run reports every option the help lacks.
  for (const char* option : {"--headless", "--seed", "--model", "--pixels", "--platform", "--save-dir", "--config",
                             "--script", "--dump", "--screenshot", "--frames", "--assets"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

}  // namespace
