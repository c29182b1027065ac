// The game's binary: a window to play in, or the headless harness driven by a script.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Boot.h"
#include "engine/app/App.h"
#include "engine/app/Launch.h"
#include "engine/core/Log.h"
#include "engine/storage/TableStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace {

namespace et = engine::testing;

// Exit codes besides 0: a failed script, dump or screenshot; a bad command line or config.
constexpr int kFailed = 1;
constexpr int kBadSetup = 2;

struct CommandLine {
  bool headless = false;
  std::optional<std::uint64_t> seed;
  std::string model, platform, pixels;
  std::string saveDir, configFile, assetDir;
  std::optional<std::string> script, dumpFile, screenshotFile;
  std::optional<int> frames;

  bool headlessAsked() const { return headless || script || dumpFile || screenshotFile || frames; }
};

// Everything a start needs once the config file and the options are put together.
struct Setup {
  engine::DeviceProfile device;
  engine::Settings settings;
};

void describe(CLI::App& cli, CommandLine& cl) {
  cli.add_flag("--headless", cl.headless, "Run without a window or sound (implied by --script, --dump, "
                                          "--screenshot and --frames)");
  cli.add_option("--seed", cl.seed, "Seed of the random source (headless default 1; a window draws one)");
  cli.add_option("--model", cl.model, "Device model, e.g. iPhone, iPad, Desktop");
  cli.add_option("--pixels", cl.pixels, "Screen size in pixels, WxH, e.g. 1136x640");
  cli.add_option("--platform", cl.platform, "Platform name, e.g. Android, \"iPhone OS\"");
  cli.add_option("--save-dir", cl.saveDir,
                 "Folder of the saved tables (window default $XDG_DATA_HOME/catgame or "
                 "~/.local/share/catgame; headless default a temporary folder, removed at the end)");
  cli.add_option("--config", cl.configFile, "JSON config file (default: config.json beside the binary, a copy of config.example.json)");
  cli.add_option("--assets", cl.assetDir, "Folder of the generated assets (default: assets beside the binary)");
  cli.add_option("--script", cl.script, "Scenario script to run headless");
  cli.add_option("--dump", cl.dumpFile, "Write the state as JSON here at the end of a headless run");
  cli.add_option("--screenshot", cl.screenshotFile, "Write a PNG of the last frame here at the end of a headless run");
  cli.add_option("--frames", cl.frames,
                 "Frames to step headless before the script (default 30 without a script; at most " +
                     std::to_string(et::kMaxScriptFrames) + ", ten minutes of game time)")
      ->check(CLI::Range(0, et::kMaxScriptFrames));
}

// The config file first, then the options given on the command line over it.
bool resolve(const CommandLine& cl, Setup& setup, std::string& error) {
  const std::string configFile = cl.configFile.empty() ? engine::defaultConfigFile() : cl.configFile;
  if (!configFile.empty() && !engine::loadConfigFile(configFile, setup.settings, setup.device, &error))
    return false;
  if (!cl.platform.empty()) setup.device.platform = cl.platform;
  if (!cl.model.empty()) setup.device.model = cl.model;
  if (!cl.pixels.empty() && !engine::parsePixels(cl.pixels, setup.device, &error)) {
    error = "--pixels " + engine::log::quoted(cl.pixels) + ": " + error;
    return false;
  }
  // A script, dump or screenshot needs a file; an empty name would quietly do nothing.
  for (auto [option, file] : {std::pair{"--script", &cl.script}, std::pair{"--dump", &cl.dumpFile},
                              std::pair{"--screenshot", &cl.screenshotFile}}) {
    if (!*file) continue;
    if ((*file)->empty()) error = std::string(option) + " needs a file name";
    else if (std::error_code ec; std::filesystem::is_directory(**file, ec))
      error = std::string(option) + " " + engine::log::quoted(**file) + " is a folder, not a file";
    if (!error.empty()) return false;
  }
  return true;
}

int runWindow(const CommandLine& cl, Setup setup) {
  engine::AppConfig config;
  config.name = game::name;
  config.headless = false;
  // Play draws a fresh seed so each launch differs; --seed repeats one.
  config.seed = cl.seed ? *cl.seed : std::random_device{}();
  config.device = setup.device;
  config.saveDir = cl.saveDir;
  config.assetDir = cl.assetDir.empty() ? engine::defaultAssetDir() : cl.assetDir;
  config.settings = std::move(setup.settings);
  engine::App app(std::move(config));
  if (const std::string why = app.windowError(); !why.empty()) {
    std::fprintf(stderr, "catgame: %s; --headless runs the game without a window\n", why.c_str());
    return kFailed;
  }
  game::boot(app);
  // The player can still play, but is told at once that nothing will be kept.
  engine::alertIfSavesFail(app);
  return app.run();
}

int runHeadless(const CommandLine& cl, Setup setup) {
  et::HarnessOptions options;
  options.seed = cl.seed.value_or(1);
  options.device = setup.device;
  options.saveDir = cl.saveDir;
  options.assetDir = cl.assetDir;
  options.settings = std::move(setup.settings);
  options.boot = game::boot;
  // Checked before the game starts and loads its tables (without --save-dir the harness
  // makes a fresh folder).
  if (std::string why; !cl.saveDir.empty() && !engine::TableStore(cl.saveDir).checkFolder(&why)) {
    std::fprintf(stderr, "catgame: progress cannot be saved: %s\n", why.c_str());
    return kBadSetup;
  }
  // Ctrl-C or SIGTERM ends the run at its next frame, its temporary folder removed.
  et::endOnSignals();
  et::Harness harness(std::move(options));

  int rc = 0;
  harness.frames(cl.frames.value_or(cl.script ? 0 : 30));
  if (cl.script) {
    et::ScriptRunner runner(harness);
    if (runner.runFile(*cl.script) != 0) {
      std::fprintf(stderr, "catgame: %s\n", runner.error().c_str());
      rc = kFailed;
    }
  }
  // The dump and the screenshot are written after a failed script too: they show where it
  // stopped.
  std::string error;
  if (cl.dumpFile && !harness.writeDump(*cl.dumpFile, &error)) {
    std::fprintf(stderr, "catgame: %s\n", error.c_str());
    rc = kFailed;
  }
  if (cl.screenshotFile && !harness.shot(*cl.screenshotFile, &error)) {
    std::fprintf(stderr, "catgame: screenshot %s failed: %s\n", engine::log::quoted(*cl.screenshotFile).c_str(),
                 error.c_str());
    rc = kFailed;
  }
  return rc;
}

// A headless run ended by a signal; its code is the shell's for it.
int interrupted(int signal) {
  std::fprintf(stderr, "catgame: ended by %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
  return 128 + signal;
}

// The parser's messages (and --help) as it prints them, but with the bytes of the
// arguments it quotes made printable.
int parseFailed(const CLI::App& cli, const CLI::ParseError& e) {
  std::ostringstream out, err;
  const int rc = cli.exit(e, out, err);
  for (auto [stream, text] : {std::pair{stdout, out.str()}, std::pair{stderr, err.str()}}) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      std::fprintf(stream, "%s\n", engine::log::printable(line).c_str());
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"A cat-keeping game with a platform run. Plays in a window; --headless runs it without one."};
  CommandLine cl;
  describe(cli, cl);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return parseFailed(cli, e);
  }

  Setup setup;
  std::string error;
  if (!resolve(cl, setup, error)) {
    std::fprintf(stderr, "catgame: %s\n", error.c_str());
    return kBadSetup;
  }
  try {
    if (!cl.headlessAsked()) return runWindow(cl, std::move(setup));
    const int rc = runHeadless(cl, std::move(setup));
    return et::interruptedBy() ? interrupted(et::interruptedBy()) : rc;
  } catch (const et::Interrupted& e) {
    return interrupted(e.signal);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "catgame: %s\n", e.what());
    return kFailed;
  }
}
