#pragma once
// Where the tests find the game's binary, and how they start it in the background.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// CATGAME_BINARY, or the binary the build puts beside the test program; "" when neither.
inline std::string gameBinary() {
  namespace fs = std::filesystem;
  if (const char* path = std::getenv("CATGAME_BINARY"); path && *path) return path;
  std::error_code ec;
  fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "catgame";
  return !ec && fs::exists(beside) ? beside.string() : std::string();
}

// Starts `binary` with `args` (argv[0] included) and the environment `envp` (the test's own
// when null), its output thrown away; the child's pid, or -1 when it could not start.
inline pid_t spawnQuietly(const std::string& binary, std::vector<std::string> args, char* const* envp = nullptr) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp ? envp : environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace testsupport
