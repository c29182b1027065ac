// The bad-input table: command lines and script lines a careless or hostile user may give
// the game's binary, each of which must end at once with a clear message and a non-zero
// exit code (1 a failed run, 2 a bad setup, other codes the command-line parser's own).
// None may hang, crash, fall through to a window or leave a half-written file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gameBinary.h"

namespace {

namespace fs = std::filesystem;

struct BadInput {
  const char* what;
  std::vector<std::string> args;
  std::optional<int> rc;          // nullopt: any failure (the command-line parser's own codes)
  std::vector<std::string> says;  // fragments the output must hold
  std::string script = "";        // when set, written to s.script and run with --script
  std::string leavesNo = "";      // a file that must not be there afterwards
  std::vector<std::string> env = {};  // arguments for env(1) before the binary
};

class BadInputTable : public binarytest::Binary {};

TEST_F(BadInputTable, EachEndsWithAClearMessage) {
  const std::string dir = tmp_.path.string();
  const std::string plain = tmp_.write("plain", "x").string();
  const std::string script = dir + "/s.script";
  const std::string shot = dir + "/shot.png";
  const std::string strip = tmp_.write("strip.json", R"({"device": {"pixels": [16384, 1]}})").string();
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // clang-format off
  const BadInput cases[] = {
      // --- screen sizes: a thin strip once made a canvas of gigabytes, or an empty PNG
      {"pixels of no shape", {"--headless", "--pixels", "wide"}, 2, {"--pixels 'wide': it must look like \"1136x640\""}},
      {"a strip 16384 wide", {"--pixels", "16384x1", "--screenshot", shot}, 2, {"no screen is 16384 x 1 pixels"},
       "", shot},
      {"a strip 16384 high", {"--pixels", "1x16384", "--screenshot", shot}, 2, {"no screen is 1 x 16384 pixels"},
       "", shot},
      {"a strip 4096 wide", {"--pixels", "4096x1", "--screenshot", shot}, 2, {"no screen is 4096 x 1 pixels"},
       "", shot},
      {"too thin for a screen", {"--headless", "--pixels", "4000x500"}, 2, {"at most 4 times the short one"}},
      {"a strip in the config", {"--headless", "--config", strip}, 2, {"config: device.pixels: no screen is 16384 x 1"}},
      {"control bytes in pixels", {"--headless", "--pixels", "\x1b[2J9x9"}, 2, {"--pixels '\\x1b[2J9x9'"}},
      // --- counts and durations
      {"frames for hours", {"--frames", "2147483647"}, std::nullopt, {"--frames", "18000"}},
      {"frames not a number", {"--frames", "many"}, std::nullopt, {"--frames"}},
      {"a seed not a number", {"--headless", "--seed", "x"}, std::nullopt, {"--seed"}},
      {"an unknown option", {"--no-such-option"}, std::nullopt, {"--no-such-option"}},
      {"control bytes in a number", {"--frames", "\x1b[2J"}, std::nullopt, {"--frames", "\\x1b[2J"}},
      {"a wait that never ends", {}, 1, {script + ":2: milliseconds must be from 0 to 600000, not '1e308'"},
       "frames 1\nwait 1e308\n"},
      {"frames for hours in a script", {}, 1, {script + ":1: frame count must be a whole number from 0 to 18000"},
       "frames 2147483647\n"},
      {"taps for hours", {}, 1, {script + ":1: tap count must be a whole number from 1 to 100"},
       "tap 10 10 2147483647\n"},
      {"a drag for years", {}, 1, {script + ":1: milliseconds must be from 0 to 600000, not '6e10'"},
       "drag 1 1 9 9 6e10\n"},
      // --- scripts and output files
      {"no config file", {"--headless", "--config", dir + "/none.json"}, 2, {"cannot read the config file"}},
      {"no script file", {"--script", dir + "/none.script"}, 1, {"cannot read the script"}},
      {"an empty script name", {"--script", ""}, 2, {"--script needs a file name"}},
      {"a folder as the script", {"--script", dir}, 2, {"--script '" + dir + "' is a folder, not a file"}},
      {"an empty dump name", {"--dump", ""}, 2, {"--dump needs a file name"}},
      {"a folder as the screenshot", {"--screenshot", dir}, 2, {"--screenshot '" + dir + "' is a folder"}},
      {"garbage bytes in a script", {}, 1, {script + ":1: unknown command '\\x01\\xfe\\x1b[2J'"},
       "\x01\xfe\x1b[2J 3\n"},
      // Outputs are regular files: a device or a FIFO is refused, never waited on.
      {"a shot to a device", {}, 1, {"screenshot '/dev/full' failed", "it is a character device, not a regular file"},
       "shot /dev/full\n"},
      {"a dump to a device", {}, 1, {"cannot write /dev/full: it is a character device, not a regular file"},
       "dump /dev/full\n"},
      {"--screenshot to a device", {"--screenshot", "/dev/full"}, 1, {"it is a character device, not a regular file"}},
      {"--dump to a device", {"--dump", "/dev/full"}, 1, {"it is a character device, not a regular file"}},
      {"a shot to a FIFO", {}, 1, {"cannot write " + fifo + ": it is a FIFO, not a regular file"}, "shot " + fifo + "\n"},
      {"a dump to a FIFO", {}, 1, {"cannot write " + fifo + ": it is a FIFO, not a regular file"}, "dump " + fifo + "\n"},
      {"--screenshot to a FIFO", {"--screenshot", fifo}, 1, {"cannot write " + fifo + ": it is a FIFO"}},
      {"--dump to a FIFO", {"--dump", fifo}, 1, {"cannot write " + fifo + ": it is a FIFO"}},
      // --- the save folder
      {"a save folder that is a file", {"--headless", "--save-dir", plain}, 2,
       {"progress cannot be saved: the save folder " + plain + " is not a folder"}},
      {"a save folder under a file", {"--headless", "--save-dir", plain + "/saves"}, 2,
       {"progress cannot be saved", "Not a directory"}},
      {"/dev/null as the save folder", {"--headless", "--save-dir", "/dev/null"}, 2, {"/dev/null is not a folder"}},
      {"a save folder's name too long", {"--headless", "--save-dir", dir + "/" + std::string(300, 'n')}, 2,
       {"is a path too long for the system"}},
      // --- a window where no display can be reached
      {"a window without a display", {"--save-dir", dir + "/saves"}, 1,
       {"no window can be opened", "video driver 'x11'", "--headless"},
       "", "", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}},
      // SDL falls back on its own to a driver that shows nothing; the game once ran on unseen.
      {"no display and no driver asked for", {"--save-dir", dir + "/saves"}, 1,
       {"no window can be opened", "video driver", "--headless"},
       "", "", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"}},
  };
  // clang-format on
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (!c.script.empty()) {
      tmp_.write("s.script", c.script);
      args.insert(args.end(), {"--script", script});
    }
    const binarytest::Outcome r = run(args, c.env);
    if (c.rc) {
      EXPECT_EQ(r.rc, *c.rc) << r.output;
    } else {
      EXPECT_GT(r.rc, 0) << r.output;
    }
    EXPECT_NE(r.rc, 124) << "the run did not end";
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "a raw control byte reached the console";
    for (const std::string& fragment : c.says) EXPECT_NE(r.output.find(fragment), std::string::npos) << r.output;
    if (!c.leavesNo.empty()) {
      EXPECT_FALSE(fs::exists(c.leavesNo)) << c.leavesNo;
    }
  }
}

}  // namespace
