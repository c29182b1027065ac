#pragma once
// Running the game's binary from a test: CATGAME_BINARY, or the binary the build puts
// beside the test program, run in a private scratch folder with its output collected.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/gameBinary.h"

namespace binarytest {

namespace fs = std::filesystem;

// A private scratch folder, removed at the end.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "catgame-binary-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return path / name;
  }
};

struct Outcome {
  int rc = -1;         // the exit code; -1 when killed by a signal
  std::string output;  // stdout and stderr
};

inline std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Binary : public ::testing::Test {
 protected:
  // No run may hang the suite: one that takes longer is stopped (exit code 124).
  static constexpr int kTimeoutSeconds = 60;

  void SetUp() override {
    binary_ = testsupport::gameBinary();
    if (binary_.empty()) GTEST_SKIP() << "no game binary: set CATGAME_BINARY";
    ASSERT_FALSE(tmp_.path.empty());
  }

  // Runs the binary with `args`; `env` are arguments for env(1) before it, such as
  // {"-u", "DISPLAY", "SDL_VIDEODRIVER=x11"}.
  Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
    std::string command = "timeout " + std::to_string(kTimeoutSeconds) + " env";
    for (const auto& e : env) command += " " + shellQuoted(e);
    command += " " + shellQuoted(binary_);
    for (const auto& a : args) command += " " + shellQuoted(a);
    command += " 2>&1";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  nlohmann::json readJson(const fs::path& file) const {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::string binary_;
  TempDir tmp_;
};

}  // namespace binarytest
