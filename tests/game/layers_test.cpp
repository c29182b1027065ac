// The game's folders import one way: state at the bottom, then the kit, then the screens
// and services, and start-up on top. A file that includes from a folder above its own
// would make the arrows run both ways again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The layer of each folder of src/; a file may include from its own folder and from any
// folder of a lower layer. The screens and services of one layer do not include each other:
// what one needs of another goes through the state (hooks, names) or through start-up. The
// platform shapes are data beside the kit; the level modules build on the game scene's kit
// and are registered by start-up.
const std::map<std::string, int> layers = {
    {"state", 0}, {"kit", 1},  {"PlatformPhysics", 1}, {"menus", 2}, {"account", 2},
    {"pet", 2},   {"game", 2}, {"levels", 3},          {"app", 4},
};

TEST(Layers, NoFolderIncludesFromAFolderAboveIt) {
  const fs::path src = fs::path(CATGAME_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/)re");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
    const std::string folder = relative.begin()->string();
    ASSERT_TRUE(layers.contains(folder)) << "src/" << folder << " needs its place in the layers";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      auto target = layers.find(m[1].str());
      if (target == layers.end() || target->first == folder) continue;  // the engine, its own folder
      EXPECT_LT(target->second, layers.at(folder)) << "src/" << relative.string() << ":" << n << ": " << line;
    }
  }
  EXPECT_GT(files, 0) << "the sources were not found";
}

}  // namespace
