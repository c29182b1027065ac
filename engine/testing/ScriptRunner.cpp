/*
 * Turns script text into calls on a Harness, one line at a time. run() cuts out and trims each
 * line, runLine() looks its first word up in a static table, and the handler found there reads its
 * arguments from an Args cursor before acting on the harness. Whatever goes wrong on the way, from
 * a malformed number to a failed expectation, ends in fail(), whose exception unwinds to run() and
 * becomes the error text. Nothing is parsed ahead, so a bad line is noticed only after the lines
 * above it have taken effect.
 */
#include "engine/testing/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/TableStore.h"
#include "engine/testing/Harness.h"

namespace engine::testing {
namespace {

// A command that cannot be carried out; run() turns it into "NAME:LINE: message".
struct CommandError {
  std::string message;
};

// Being [[noreturn]], it may stand where a value is due, as at the end of savedTableFor().
// CommandError does not derive from std::exception, so the handlers for library and game
// exceptions let it through with its message intact.
[[noreturn]] void fail(std::string message) { throw CommandError{std::move(message)}; }

std::string inQuotes(std::string_view s) { return log::quoted(s); }

// Returns a view into `s`, so the text behind it must outlive the result. Stripping '\r' lets
// scripts with CRLF line ends work.
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The arguments of one command, taken from the left.
class Args {
 public:
  // rest_ has no blanks at either end, here and after each word(), so an empty rest_ means that no
  // argument is left.
  explicit Args(std::string_view rest) : rest_(trim(rest)) {}

  std::string_view word(const char* what) {
    if (rest_.empty()) fail(std::string("missing ") + what);
    size_t cut = rest_.find_first_of(" \t");
    std::string_view w = rest_.substr(0, cut);
    rest_ = cut == std::string_view::npos ? std::string_view() : trim(rest_.substr(cut));
    return w;
  }

  // A duration from 0 to kMaxScriptMs.
  double milliseconds() {
    // A look ahead that consumes nothing: number() takes the same word next, and the range message
    // can still quote it as written.
    std::string_view w = rest_.substr(0, rest_.find_first_of(" \t"));
    const double ms = number("milliseconds");
    if (ms < 0 || ms > kMaxScriptMs)
      fail("milliseconds must be from 0 to " + std::to_string(int(kMaxScriptMs)) + ", not " + inQuotes(w));
    return ms;
  }

  double number(const char* what) {
    std::string_view w = word(what);
    double value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be used up: "12px" stops at 'p' and is refused. from_chars also accepts
    // "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
      fail(std::string(what) + " must be a number, not " + inQuotes(w));
    return value;
  }

  int whole(const char* what, int least, int most) {
    std::string_view w = word(what);
    int value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // "2.5" is refused because parsing stops at the '.', and a value too large for int because
    // from_chars reports it in `ec`.
    if (ec != std::errc() || end != w.data() + w.size() || value < least || value > most)
      fail(std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not " + inQuotes(w));
    return value;
  }

  bool more() const { return !rest_.empty(); }

  // Everything left on the line.
  std::string rest(const char* what) {
    if (rest_.empty()) fail(std::string("missing ") + what);
    // Leaves rest_ empty, so a handler that ends with rest() has no need of end().
    return std::string(std::exchange(rest_, {}));
  }

  // Handlers with a fixed number of arguments call this before they touch the harness, so a line
  // with a surplus word fails without any input reaching the game.
  void end() {
    if (!rest_.empty()) fail("unexpected " + inQuotes(rest_));
  }

 private:
  std::string_view rest_;
};

TouchPhase touchPhase(std::string_view w) {
  static const std::map<std::string_view, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                                  {"moved", TouchPhase::Moved},
                                                                  {"ended", TouchPhase::Ended},
                                                                  {"cancelled", TouchPhase::Cancelled}};
  auto it = phases.find(w);
  if (it == phases.end()) fail("touch phase must be began, moved, ended or cancelled, not " + inQuotes(w));
  return it->second;
}

void expectScene(Harness& h, Args& a) {
  std::string want = a.rest("scene name");
  std::string is = h.scene();
  if (is != want) fail("expected scene " + inQuotes(want) + ", the scene is " + (is.empty() ? "none" : inQuotes(is)));
}

void expectOverlay(Harness& h, Args& a) {
  std::string want = a.rest("overlay name or none");
  std::string is = h.overlay();
  // The word "none" is taken for the absence of an overlay, so an overlay of that very name cannot
  // be expected.
  if (want == "none") {
    if (!is.empty()) fail("expected no overlay, " + inQuotes(is) + " is shown");
  } else if (is != want) {
    fail("expected overlay " + inQuotes(want) + ", " + (is.empty() ? "none is shown" : inQuotes(is) + " is shown"));
  }
}

// Goes to the store directly instead of through Harness::savedTable(), which gives the same empty
// answer for an absent table and for one saved as nothing; here each case gets its own message.
nlohmann::json savedTableFor(Harness& h, const std::string& name) {
  LoadResult r = h.app().store().loadDetailed(name);
  switch (r.status) {
    case LoadStatus::Table: return std::move(r.table);
    case LoadStatus::Absent: fail("the saved table " + inQuotes(name) + " is absent");
    case LoadStatus::Nothing: fail("the saved table " + inQuotes(name) + " was saved with nothing");
    case LoadStatus::Corrupt: fail("the saved table " + inQuotes(name) + " is corrupt: " + r.error);
  }
  fail("the saved table " + inQuotes(name) + " cannot be read");
}

void expectFile(Harness& h, Args& a) {
  std::string name(a.word("file name"));
  std::string pointerText(a.word("JSON pointer"));
  std::string valueText = a.rest("JSON value");
  std::string why;
  // The value is JSON, so text has to be written as "Bob" with its quotes; a bare Bob is refused
  // before the table is loaded.
  std::optional<nlohmann::json> parsed = json::decode(valueText, &why);
  if (!parsed) fail("the value " + inQuotes(valueText) + " " + why + " (a string needs quotes)");
  const nlohmann::json& want = *parsed;
  nlohmann::json table = savedTableFor(h, name);
  try {
    nlohmann::json::json_pointer pointer(pointerText);
    // Tested first so that a missing entry gets a plain message. The handler below is left for
    // what the JSON library throws, such as a pointer that does not start with '/'.
    if (!table.contains(pointer)) fail(inQuotes(name) + " has nothing at " + pointerText);
    const nlohmann::json& is = table.at(pointer);
    if (is != want) fail(inQuotes(name) + " has " + is.dump() + " at " + pointerText + ", expected " + want.dump());
  } catch (const nlohmann::json::exception& e) {
    fail("bad JSON pointer " + inQuotes(pointerText) + ": " + e.what());
  }
}

void expectObject(Harness& h, Args& a) {
  std::string rest = a.rest("object id and visible or hidden");
  // Splits at the last blank, so "ok button visible" gives the id "ok button" and the state
  // "visible".
  size_t cut = rest.find_last_of(" \t");
  if (cut == std::string::npos) fail("missing visible or hidden");
  std::string id(trim(std::string_view(rest).substr(0, cut)));
  std::string state = rest.substr(cut + 1);
  if (state != "visible" && state != "hidden") fail("expected visible or hidden, not " + inQuotes(state));
  // Without this check a misspelt id would pass as "hidden", since find() returns nullptr for it
  // too.
  if (h.findAll(id).empty()) fail("no object with id or name " + inQuotes(id));
  bool visible = h.find(id) != nullptr;
  if (state == "visible" && !visible) fail("object " + inQuotes(id) + " is hidden");
  if (state == "hidden" && visible) fail("object " + inQuotes(id) + " is visible");
}

void expect(Harness& h, Args& a) {
  using Check = void (*)(Harness&, Args&);
  static const std::map<std::string_view, Check> checks = {
      {"scene", expectScene}, {"overlay", expectOverlay}, {"file", expectFile}, {"object", expectObject}};
  std::string_view what = a.word("what to expect (scene, overlay, file or object)");
  auto it = checks.find(what);
  if (it == checks.end()) fail("cannot expect " + inQuotes(what) + " (scene, overlay, file or object)");
  // The check gets the same cursor, which now stands just after the word that chose it.
  it->second(h, a);
}

using Command = void (*)(Harness&, Args&);

const std::map<std::string_view, Command>& commands() {
  static const std::map<std::string_view, Command> table = {
      {"wait",
       [](Harness& h, Args& a) {
         double ms = a.milliseconds();
         a.end();
         h.wait(ms);
       }},
      {"frames",
       [](Harness& h, Args& a) {
         int n = a.whole("frame count", 0, kMaxScriptFrames);
         a.end();
         h.frames(n);
       }},
      {"tap",
       [](Harness& h, Args& a) {
         // Separate declarators are initialised from left to right. Reading the numbers inside the
         // call to tap() would leave their order unspecified and could swap x and y.
         double x = a.number("x"), y = a.number("y");
         int count = a.more() ? a.whole("tap count", 1, kMaxTaps) : 1;
         a.end();
         h.tap(x, y, count);
       }},
      {"touch",
       [](Harness& h, Args& a) {
         TouchPhase phase = touchPhase(a.word("touch phase"));
         double x = a.number("x"), y = a.number("y");
         a.end();
         h.touch(phase, x, y);
       }},
      {"drag",
       [](Harness& h, Args& a) {
         double x1 = a.number("x1"), y1 = a.number("y1"), x2 = a.number("x2"), y2 = a.number("y2");
         double ms = a.milliseconds();
         a.end();
         h.drag(x1, y1, x2, y2, ms);
       }},
      {"press",
       [](Harness& h, Args& a) {
         std::string id = a.rest("button id");
         if (!h.press(id)) fail("no visible, enabled button within reach with id " + inQuotes(id));
       }},
      {"key",
       [](Harness& h, Args& a) {
         std::string name(a.word("key name"));
         a.end();
         h.key(name);
       }},
      {"type",
       [](Harness& h, Args& a) {
         if (!h.type(a.rest("text"))) fail("no text field has the keyboard (tap one first)");
       }},
      {"paste",
       [](Harness& h, Args& a) {
         if (!h.paste(a.rest("text"))) fail("no text field has the keyboard (tap one first)");
       }},
      {"app",
       [](Harness& h, Args& a) {
         std::string type(a.word("application event"));
         a.end();
         h.appEvent(type);
       }},
      {"alert",
       [](Harness& h, Args& a) {
         std::string label = a.rest("button label");
         if (!h.alert(label)) fail("no open alert has a button " + inQuotes(label));
       }},
      {"shot",
       [](Harness& h, Args& a) {
         std::string file = a.rest("file name");
         std::string error;
         if (!h.shot(file, &error)) fail("screenshot " + inQuotes(file) + " failed: " + error);
       }},
      {"dump",
       [](Harness& h, Args& a) {
         std::string file = a.rest("file name");
         std::string error;
         if (!h.writeDump(file, &error)) fail(error);
       }},
      {"expect", expect},
  };
  return table;
}

}  // namespace

// Expects a trimmed line that is not empty, as run() passes it. Names are matched exactly, case
// included.
void ScriptRunner::runLine(std::string_view line) {
  size_t cut = line.find_first_of(" \t");
  std::string_view name = line.substr(0, cut);
  auto it = commands().find(name);
  if (it == commands().end()) fail("unknown command " + inQuotes(name));
  Args args(cut == std::string_view::npos ? std::string_view() : line.substr(cut));
  it->second(harness_, args);
}

// error_ starts afresh on each call, while commandsRun_ keeps adding up over the runner's life.
// Interrupted matches neither handler below, so a signal leaves run() as an exception and not as a
// result of 1.
int ScriptRunner::run(std::string_view script, const std::string& scriptName) {
  error_.clear();
  int number = 0;
  while (!script.empty()) {
    size_t eol = script.find('\n');
    std::string_view line = trim(script.substr(0, eol));
    script = eol == std::string_view::npos ? std::string_view() : script.substr(eol + 1);
    // Counts blank and comment lines as well, so a failing command on the third line after two
    // comments is reported as "script:3: ".
    ++number;
    if (line.empty() || line.front() == '#') continue;
    ++commandsRun_;
    std::string where = scriptName + ":" + std::to_string(number) + ": ";
    try {
      runLine(line);
    } catch (const CommandError& e) {
      error_ = where + e.message;
      return 1;
    } catch (const std::exception& e) {
      // The game threw while the command ran: report it where it happened.
      error_ = where + "the game threw: " + e.what();
      return 1;
    }
  }
  return 0;
}

int ScriptRunner::runFile(const std::string& path) {
  const files::ReadResult file = files::readRegularFile(path);
  if (file.status != files::ReadStatus::Read) {
    error_ = log::quoted(path) + ": cannot read the script: it " + file.error;
    return 1;
  }
  // `file` stays alive until run() returns, which matters because run() and the Args cursors hold
  // only views into its text.
  return run(file.text, path);
}

}  // namespace engine::testing
