// The sources import one way. In the game: state at the bottom, then the kit, then the
// screens and services, and start-up on top. In the engine: the base services (log, clock,
// random source, settings, device) at the bottom, the App that owns every service on top
// and the test harness above it. In the backend: the database and secrets at the bottom,
// the program on top. A file that includes from a unit above its own would make the arrows
// run both ways again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One tree of sources: the layer of each of its units (a folder, or a file's stem where the
// tree is flat), how its includes of its own units begin, and which includes from outside
// it may use. A file may include from its own unit and from any unit of a lower layer.
struct Tree {
  std::string root;
  std::string prefix;  // "" for the game, whose includes start with the folder
  bool flat = false;   // units are the files of the root folder
  std::map<std::string, int> layers;
  std::vector<std::string> outside;    // include paths starting so are another tree's
  std::vector<std::string> forbidden;  // ... except these
};

// The game: the screens and services of one layer do not include each other: what one
// needs of another goes through the state (hooks, names) or through start-up. The platform
// shapes are data beside the kit; the level modules build on the game scene's kit and are
// registered by start-up. The harness is for the binary's headless mode (src/main.cpp),
// not for the game's folders.
//
// The engine: storage, the display list, audio and HTTP stand on the base services; the
// timers and transitions, physics and rendering on the display list; input (the window
// hands its events to it and presents through the renderer) and the scenes above those;
// the widgets take their touches from input; the native alerts are drawn with widgets and
// the services use both. What a lower folder needs of the App it is handed when the App
// makes it.
//
// The backend shares the game's table names and nothing else of it.
const std::vector<Tree> trees = {
    {.root = "src",
     .layers = {{"state", 0}, {"kit", 1}, {"PlatformPhysics", 1}, {"menus", 2}, {"account", 2},
                {"pet", 2}, {"game", 2}, {"levels", 3}, {"app", 4}},
     .outside = {"engine/"},
     .forbidden = {"engine/testing/"}},
    {.root = "engine",
     .prefix = "engine/",
     .layers = {{"core", 0}, {"storage", 1}, {"display", 1}, {"audio", 1}, {"net", 1}, {"time", 2},
                {"physics", 2}, {"render", 2}, {"input", 3}, {"scene", 4}, {"widget", 4}, {"native", 5},
                {"services", 6}, {"app", 7}, {"testing", 8}}},
    {.root = "backend",
     .prefix = "backend/",
     .flat = true,
     .layers = {{"Database", 0}, {"Secrets", 0}, {"Config", 0}, {"Records", 0}, {"ConnectionLoop", 0},
                {"Store", 1}, {"Service", 2}, {"HttpServer", 3}, {"main", 4}},
     .outside = {"src/state/"}},
};

void PrintTo(const Tree& tree, std::ostream* os) { *os << tree.root << "/"; }

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
  for (const std::string& p : prefixes)
    if (startsWith(s, p)) return true;
  return false;
}

// The unit an include path of the tree's own names, or "" when it names none.
std::string unitOf(const Tree& tree, const std::string& path) {
  if (!startsWith(path, tree.prefix)) return "";
  const std::string rest = path.substr(tree.prefix.size());
  if (tree.flat) return rest.find('/') == std::string::npos ? fs::path(rest).stem().string() : "";
  const size_t slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

class Layers : public testing::TestWithParam<Tree> {};

TEST_P(Layers, NoUnitIncludesFromAUnitAboveIt) {
  const Tree& tree = GetParam();
  const fs::path root = fs::path(CATGAME_SOURCE_DIR) / tree.root;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    const fs::path relative = fs::relative(entry.path(), root);
    const bool atTop = std::next(relative.begin()) == relative.end();
    if (atTop != tree.flat) continue;  // the game's main and the engine's loose files stand outside
    const std::string unit = tree.flat ? relative.stem().string() : relative.begin()->string();
    ASSERT_TRUE(tree.layers.contains(unit)) << tree.root << "/" << unit << " needs its place in the layers";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string path = m[1].str();
      const std::string where = tree.root + "/" + relative.string() + ":" + std::to_string(n) + ": " + line;
      if (startsWithAny(path, tree.outside)) {
        EXPECT_FALSE(startsWithAny(path, tree.forbidden)) << where;
        continue;
      }
      if (path.find('/') == std::string::npos && !tree.flat) continue;  // a file beside it
      const std::string target = unitOf(tree, path);
      auto layer = tree.layers.find(target);
      if (layer == tree.layers.end()) {
        ADD_FAILURE() << where << " (from outside the tree's layers)";
        continue;
      }
      if (target == unit) continue;
      EXPECT_LT(layer->second, tree.layers.at(unit)) << where;
    }
  }
  EXPECT_GT(files, 0) << "the sources of " << tree.root << " were not found";
}

INSTANTIATE_TEST_SUITE_P(Trees, Layers, testing::ValuesIn(trees),
                         [](const testing::TestParamInfo<Tree>& info) { return info.param.root; });

}  // namespace
