// The sources import one way. In the game: state at the bottom, then the kit, then the
// screens and services, and start-up on top. In the engine: the base services (log, clock,
// random source, settings, device) at the bottom, the App that owns every service on top
// and the test harness above it. In the backend: the database and secrets at the bottom,
// the program on top. A file that includes from a unit above its own would make the arrows
// run both ways again, and so would a function a unit declares but a unit above it defines:
// the includes then run down while the link runs up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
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
// makes it (the widgets, made anywhere, by a lending the App holds for its life).
//
// The backend shares the game's table names and credit range (src/state/tables.h) and nothing
// else of it.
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

// The text of a source with its comments, preprocessor lines and the contents of its string
// and character literals blanked out, so that only code is left to read its braces in.
std::string codeOnly(const std::string& text) {
  std::string out(text.size(), ' ');
  size_t i = 0;
  auto copy = [&](size_t n) {
    for (size_t end = std::min(i + n, text.size()); i < end; ++i) out[i] = text[i];
  };
  bool lineStart = true;
  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest(text.data() + i, text.size() - i);
    if (c == '\n') {
      copy(1);
      lineStart = true;
      continue;
    }
    if (lineStart && c == '#') {  // to the end of the line, and of the lines it continues on
      while (i < text.size() && (text[i] != '\n' || text[i - 1] == '\\')) out[i] = text[i] == '\n' ? '\n' : ' ', ++i;
      continue;
    }
    if (c != ' ' && c != '\t') lineStart = false;
    if (rest.starts_with("//")) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (rest.starts_with("/*")) {
      const size_t end = text.find("*/", i + 2);
      for (const size_t stop = end == std::string::npos ? text.size() : end + 2; i < stop; ++i)
        if (text[i] == '\n') out[i] = '\n';
    } else if (rest.starts_with("R\"")) {
      const size_t open = text.find('(', i);
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open);
      copy(2);
      i = end == std::string::npos ? text.size() : end + close.size() - 1;
      copy(1);
    } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
      copy(1);  // the quote; a ' between digits separates them (999'999) and is skipped here
      while (i < text.size() && text[i] != c && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
      copy(1);
    } else {
      copy(1);
    }
  }
  return out;
}

// The functions a source declares or defines at namespace scope, outside unnamed namespaces,
// by their qualified names ("engine::newSprite"). Member functions are declared inside their
// class and defined under their class's name ("engine::App::current"), so they never meet a
// free function's name.
struct Functions {
  std::set<std::string> declared, defined;
};

// A parameter list as its types alone: "(const std::string& file, int n = 0)" gives
// "(conststd::string&,int)", so that overloads stay apart and a definition meets its
// declaration whatever it names its parameters.
std::string parameterTypes(const std::string& list) {
  std::vector<std::string> types(1);
  int nesting = 0;
  bool defaulted = false;
  for (const char c : list) {
    nesting += (c == '(' || c == '<' || c == '[' || c == '{') - (c == ')' || c == '>' || c == ']' || c == '}');
    if (nesting == 0 && c == ',') types.emplace_back(), defaulted = false;
    else if (nesting == 0 && c == '=') defaulted = true;
    else if (!defaulted) types.back() += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  }
  static const std::regex named(R"(^(.*[\w&*>\]])\s+[A-Za-z_]\w*\s*$)");
  std::string out;
  for (std::string& type : types) {
    std::smatch m;
    if (std::regex_match(type, m, named)) type = m[1].str();
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    out += (out.empty() ? "" : ",") + type;
  }
  return "(" + out + ")";
}

// The name and parameter types a namespace-scope statement declares a function by
// ("newSprite(Group&,...)"), or "" when it is no function (a type, a variable, an alias,
// an assertion) or one this file keeps to itself.
std::string functionName(std::string statement) {
  static const std::regex leading(R"(^\s*((template\s*<[^{;]*?>)|(\[\[[^\]]*\]\])|inline|constexpr|extern)\s*)");
  for (std::smatch m; std::regex_search(statement, m, leading);) statement = m.suffix();
  static const std::regex head(R"(^\s*([A-Za-z_][^=(]*?[\s&*>])([A-Za-z_][\w:]*)\s*\()");
  static const std::regex notFunction(R"(^\s*(static|struct|class|enum|union|using|typedef|friend|namespace)\b)");
  std::smatch m;
  if (std::regex_search(statement, notFunction) || !std::regex_search(statement, m, head)) return "";
  const size_t open = size_t(m.position(0) + m.length(0));
  size_t close = open;
  for (int nesting = 1; close < statement.size() && (nesting += (statement[close] == '(') - (statement[close] == ')')) > 0;)
    ++close;
  return m[2].str() + parameterTypes(statement.substr(open, close - open));
}

Functions functionsOf(const std::string& source) {
  const std::string code = codeOnly(source);
  Functions out;
  struct Open {
    std::string name;  // "" for an unnamed namespace
    int depth;         // the brace depth inside it
  };
  std::vector<Open> namespaces;
  auto scope = [&] {
    std::string s;
    for (const Open& n : namespaces) s += n.name + "::";
    return s;
  };
  auto local = [&] {
    for (const Open& n : namespaces)
      if (n.name.empty()) return true;
    return false;
  };
  static const std::regex namespaceHead(R"(^\s*(inline\s+)?namespace\s*([\w:]*)\s*$)");
  int depth = 0;
  std::string statement;  // the namespace-scope statement being read
  for (const char c : code) {
    if (c == '}') {
      --depth;
      if (!namespaces.empty() && depth < namespaces.back().depth) namespaces.pop_back(), statement.clear();
      continue;
    }
    if (depth != (namespaces.empty() ? 0 : namespaces.back().depth)) {
      depth += c == '{';
      continue;
    }
    if (c == '{') {
      ++depth;
      std::smatch m;
      if (std::regex_search(statement, m, namespaceHead)) {
        namespaces.push_back({m[2].str(), depth});
      } else if (const std::string name = functionName(statement); !name.empty()) {
        if (!local()) out.defined.insert(scope() + name);
      } else if (statement.find('=') != std::string::npos) {
        continue;  // an initializer: the ';' after its braces ends the statement
      }
      statement.clear();
    } else if (c == ';') {
      if (const std::string name = functionName(statement); !name.empty() && !local())
        out.declared.insert(scope() + name);
      statement.clear();
    } else {
      statement += c;
    }
  }
  return out;
}

TEST(LayersReader, FindsTheFunctionsOfNamespaceScope) {
  const Functions f = functionsOf(R"src(
#include "x.h"
#define TWICE(x) \
  (x) * 2
namespace engine {
class Sprite;
namespace {
int helper(int n) { return n; }
}  // namespace
// const char* commented(int);
const ImageSheet& newImageSheet(const std::string& file, SheetOptions options);
template <class T>
std::vector<T> all(const T& one) {
  if (one) { return {one}; }
  return {};
}
inline App& app() { return App::current(); }
App& App::current() { return *currentApp; }
App::App(AppConfig config) : config_(config) {}
struct Options {
  int count(int n) const;
  std::function<void()> onEvent;
};
static int counted(int n) { return n; }
const std::array<int, 2> table = {{1, 2}};
constexpr std::int64_t limit = 999'999'999;
const char* quoted = "{ not a brace (int)";
std::optional<WidgetServices> widgetServices();
namespace inner::deeper {
void deep();
}  // namespace inner::deeper
void afterwards(int a,
                int b = std::max(1, 2));
const char* phaseName(TouchPhase phase);
const char* phaseName(ScenePhase p) { return "will"; }
}  // namespace engine
)src");
  EXPECT_EQ(f.declared, (std::set<std::string>{"engine::newImageSheet(conststd::string&,SheetOptions)",
                                               "engine::widgetServices()", "engine::inner::deeper::deep()",
                                               "engine::afterwards(int,int)", "engine::phaseName(TouchPhase)"}));
  EXPECT_EQ(f.defined, (std::set<std::string>{"engine::all(constT&)", "engine::app()", "engine::App::current()",
                                              "engine::phaseName(ScenePhase)"}));
}

TEST_P(Layers, NoUnitDefinesAFunctionThatALowerUnitDeclares) {
  const Tree& tree = GetParam();
  const fs::path root = fs::path(CATGAME_SOURCE_DIR) / tree.root;
  std::map<std::string, std::set<std::string>> declaredIn;             // function -> units
  std::vector<std::tuple<std::string, std::string, std::string>> defs;  // function, unit, file
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), root);
    const bool atTop = std::next(relative.begin()) == relative.end();
    if (atTop != tree.flat) continue;
    const std::string unit = tree.flat ? relative.stem().string() : relative.begin()->string();
    std::stringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    const Functions f = functionsOf(text.str());
    if (extension == ".h")
      for (const std::string& name : f.declared) declaredIn[name].insert(unit);
    for (const std::string& name : f.defined) defs.emplace_back(name, unit, tree.root + "/" + relative.string());
  }
  ASSERT_FALSE(declaredIn.empty()) << "no declarations read in " << tree.root;
  for (const auto& [name, unit, file] : defs) {
    auto declared = declaredIn.find(name);
    if (declared == declaredIn.end() || !tree.layers.contains(unit)) continue;
    // As with the includes: a unit's declarations are defined by the unit itself, or by one
    // below it, never by one beside it or above it.
    for (const std::string& declaring : declared->second)
      if (declaring != unit && tree.layers.contains(declaring)) {
        EXPECT_GT(tree.layers.at(declaring), tree.layers.at(unit))
            << name << " is declared in " << tree.root << "/" << declaring << " and defined in " << file;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, Layers, testing::ValuesIn(trees),
                         [](const testing::TestParamInfo<Tree>& info) { return info.param.root; });

}  // namespace
