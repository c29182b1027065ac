#pragma once
// Where the tests find the game's binary.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// CATGAME_BINARY, or the binary the build puts beside the test program; "" when neither.
inline std::string gameBinary() {
  namespace fs = std::filesystem;
  if (const char* path = std::getenv("CATGAME_BINARY"); path && *path) return path;
  std::error_code ec;
  fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "catgame";
  return !ec && fs::exists(beside) ? beside.string() : std::string();
}

}  // namespace testsupport
