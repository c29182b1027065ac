/*
 * Runs the engine's App under a test harness and steers it with short text scripts, then checks
 * what reached the game, what the runner reported and what the harness can show of the App's
 * state. Most tests build a Fixture, whose boot function fills the stage and whose listeners
 * append each event to one list in order of arrival. The harness keeps a virtual clock of 30
 * frames a second, so waits, drags and animation have exact results. The Fixture has to be
 * declared before its Harness, because the listeners inside the App point back to it. Later tests
 * cover finding and pressing objects, set-up options and HTTP answers.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Ads.h"
#include "engine/storage/TableStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/widget/Widgets.h"

namespace {

namespace et = engine::testing;
namespace fs = std::filesystem;
using engine::App;
using engine::TouchPhase;

// Stream output writes 150.0 as "150", where std::to_string would write "150.000000", so the
// expected lines stay short.
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A small screen that writes down everything that reaches it:
//   "pad"    a 100 x 100 rectangle centred on (150, 150) taking touches and taps
//   "ghost"  a hidden rectangle
//   "title"  a text in the group "panel"; "logo" an image; "cat" a sprite
//   buttons "play_btn"; "off_btn" (disabled); "hidden_btn" (hidden); two "dup", one above
//           the other
// and a scene "menu" that is current, with an overlay "help" that scripts may open.
struct Fixture {
  // Every listener writes to this one list, so a test can check the order between different kinds
  // of event as well as the events themselves.
  std::vector<std::string> seen;

  et::HarnessOptions options() {
    et::HarnessOptions o;
    // The lambda keeps a pointer to this Fixture, which must therefore stay in place and outlive
    // the App built with it.
    o.boot = [this](App& app) { build(app); };
    return o;
  }

  void build(App& app) {
    auto* pad = engine::newRect(app.stage(), 150, 150, 100, 100);
    pad->id = "pad";
    pad->addTouchListener([this](const engine::TouchEvent& e) {
      seen.push_back(std::string("touch ") + engine::phaseName(e.phase) + " " + fmt(e.x) + " " + fmt(e.y));
      return true;
    });
    // A tap is reported after the touches that make it up, even though the touch listener above
    // has already returned true for them.
    pad->addTapListener([this](const engine::TapEvent& e) {
      seen.push_back("tap " + std::to_string(e.numTaps));
      return true;
    });
    auto* ghost = engine::newRect(app.stage(), 400, 50, 20, 20);
    ghost->id = "ghost";
    ghost->isVisible = false;
    auto* panel = engine::newGroup(app.stage());
    // The group gets a name and no id, which lets the tests show that lookups match either one.
    panel->name = "panel";
    engine::newText(*panel, "Hello", 300, 40, "default", 16)->id = "title";
    engine::newImage(app.stage(), "Images/logo.png", 40, 280, 64, 32)->id = "logo";
    const auto& sheet = app.sprites().newImageSheet("Images/cat.png", {.width = 60, .height = 60, .numFrames = 4});
    engine::SequenceData walk;
    // Four frames in 400 ms make 100 ms for each, or three clock frames at 30 a second.
    walk.name = "Walk", walk.count = 4, walk.time = 400;
    auto* cat = app.sprites().newSprite(app.stage(), sheet, {walk});
    cat->id = "cat";
    cat->setPosition(500, 250);
    cat->play();
    button(app, "play_btn", 60);
    button(app, "off_btn", 100)->setEnabled(false);
    button(app, "hidden_btn", 140)->isVisible = false;
    button(app, "dup", 180, "dup below");
    // Added last at the same place, this button lies above its twin. Only the note tells which of
    // the two was pressed.
    button(app, "dup", 180, "dup above");
    app.input().addKeyListener([this, &app](const engine::KeyEvent& e) {
      // The frame number is recorded so that a test can tell whether a key's down and up came in
      // the same frame.
      seen.push_back("key " + e.keyName + (e.phase == engine::KeyPhase::Down ? " down" : " up") + " @" +
                     std::to_string(app.clock().frame()));
      return true;
    });
    // The launch's own "applicationStart" is not what a script sent.
    app.input().addAppEventListener([this](const engine::AppEvent& e) {
      if (e.type != "applicationStart") seen.push_back("app " + e.type);
    });
    app.scenes().registerScene("menu", [] { return std::make_unique<engine::Scene>(); });
    app.scenes().registerScene("help", [] { return std::make_unique<engine::Scene>(); });
    app.scenes().gotoScene("menu");
  }

  // Makes a button that appends its note to seen when released. Buttons share one column and are
  // 30 high, so the callers' steps of 40 in y keep them from covering each other, except where two
  // are given the same y on purpose.
  engine::Button* button(App& app, const std::string& id, double y, std::string note = "") {
    engine::RectButtonOptions o;
    o.width = 80, o.height = 30, o.id = id, o.label = id;
    if (note.empty()) note = "press " + id;
    o.onRelease = [this, note](const engine::ButtonEvent&) {
      seen.push_back(note);
      return true;
    };
    auto* b = engine::newRectButton(app.stage(), o);
    b->setPosition(520, y);
    return b;
  }
};

// --- commands that drive the game: what reaches it, in order

struct DriveCase {
  const char* name;
  const char* script;
  // The exact list expected in Fixture::seen, so an extra event fails the case just as a missing
  // one does.
  std::vector<std::string> seen;
};

// GoogleTest finds this by argument type and prints the case's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class ScriptDrive : public ::testing::TestWithParam<DriveCase> {};

// Each case gets a new Fixture, App and runner, so no touch, tap count or clock time carries over
// from another case.
TEST_P(ScriptDrive, ReachesTheGame) {
  Fixture f;
  et::Harness h(f.options());
  et::ScriptRunner runner(h);
  ASSERT_EQ(runner.run(GetParam().script), 0) << runner.error();
  EXPECT_EQ(f.seen, GetParam().seen);
}

// The drag lasts 100 ms, which is three frames, so its 60 units are covered in steps of 20: 130,
// 150, 170, and the finger lifts where the last move ended. The key case has already run two
// frames, so its press is seen in frame 3. The names in the last lambda become part of the test
// names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptDrive,
    ::testing::Values(
        DriveCase{"tap", "tap 150 150", {"touch began 150 150", "touch ended 150 150", "tap 1"}},
        DriveCase{"doubleTap",
                  "tap 150 150 2",
                  {"touch began 150 150", "touch ended 150 150", "tap 1", "touch began 150 150",
                   "touch ended 150 150", "tap 2"}},
        DriveCase{"tapMisses", "tap 10 10", {}},
        DriveCase{"touchPhases",
                  "touch began 120 130\ntouch moved 125 130\ntouch cancelled 125 130",
                  {"touch began 120 130", "touch moved 125 130", "touch cancelled 125 130"}},
        DriveCase{"drag",
                  "drag 110 150 170 150 100",
                  {"touch began 110 150", "touch moved 130 150", "touch moved 150 150", "touch moved 170 150",
                   "touch ended 170 150"}},
        // One press of a key is a down and an up in the same frame.
        DriveCase{"key", "frames 2\nkey back", {"key back down @3", "key back up @3"}},
        DriveCase{"app", "app applicationSuspend\napp applicationResume",
                  {"app applicationSuspend", "app applicationResume"}},
        DriveCase{"press", "press play_btn", {"press play_btn"}},
        // The top-most of two visible buttons with one id is the one a finger reaches.
        DriveCase{"pressTopMost", "press dup", {"dup above"}},
        DriveCase{"commentsAndBlankLines", "# a comment\n\n   # another\r\ntap 150 150\r\n",
                  {"touch began 150 150", "touch ended 150 150", "tap 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptAlert, PressesTheButtonByLabel) {
  Fixture f;
  et::Harness h(f.options());
  // The callback receives the button's place counted from 1, so "No" arrives as 2.
  h.app().native().showAlert("Warning", "Are you sure want to exit?", {"Yes", "No"},
                             [&](int index) { f.seen.push_back("alert " + std::to_string(index)); });
  h.frames(1);
  nlohmann::json open = h.dump()["alerts"];
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]["title"], "Warning");
  EXPECT_EQ(open[0]["text"], "Are you sure want to exit?");
  EXPECT_EQ(open[0]["buttons"], nlohmann::json({"Yes", "No"}));

  et::ScriptRunner runner(h);
  // A label that matches no button fails the command and leaves the alert open, so the next run
  // can still answer it.
  EXPECT_EQ(runner.run("alert Maybe"), 1);
  EXPECT_EQ(runner.error(), "script:1: no open alert has a button 'Maybe'");
  ASSERT_EQ(runner.run("alert No"), 0) << runner.error();
  EXPECT_EQ(f.seen, std::vector<std::string>{"alert 2"});
  // "alerts" lists those still open and is empty after the answer, while the log keeps a record of
  // each alert shown.
  EXPECT_TRUE(h.dump()["alerts"].empty());
  EXPECT_EQ(h.dump()["logs"]["alerts"].size(), 1u);
}

TEST(ScriptShot, WritesAPng) {
  et::Harness h;
  fs::path file = fs::path(h.saveDir()) / "s.png";
  et::ScriptRunner runner(h);
  ASSERT_EQ(runner.run("frames 1\nshot " + file.string()), 0) << runner.error();
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  // A PNG file begins with the byte 0x89 and then the letters "PNG", hence the comparison from the
  // second byte on.
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  EXPECT_EQ(runner.run("shot /nonexistent/folder/s.png"), 1);
  // rfind with position 0 matches only at the start of the text, so this checks the beginning of
  // the message and leaves the reason after it open.
  EXPECT_EQ(runner.error().rfind("script:1: screenshot '/nonexistent/folder/s.png' failed: ", 0), 0u) << runner.error();
}

TEST(ScriptClock, WaitAndFramesMoveTheClock) {
  et::Harness h;
  et::ScriptRunner runner(h);
  ASSERT_EQ(runner.run("wait 4500\nframes 3\nwait 0"), 0) << runner.error();
  // 4500 ms is exactly 135 frames; "wait 0" steps none.
  EXPECT_EQ(h.app().clock().frame(), 138);
}

// --- checks that pass

TEST(ScriptExpect, PassingChecks) {
  Fixture f;
  et::Harness h(f.options());
  ASSERT_TRUE(h.app().store().save("t.json", {{"a", 1}, {"list", {"x", "b c"}}, {"on", true}}));
  et::ScriptRunner runner(h);
  // The part after "file" is a table name, a JSON pointer into it and a JSON value running to the
  // end of the line. Values are compared as JSON, so the stored 1 equals 1.0, and a string needs
  // its quotes.
  const char* script = R"(frames 1
expect scene menu
expect overlay none
expect object pad visible
expect object ghost hidden
expect object panel visible
expect file t.json /a 1
expect file t.json /a 1.0
expect file t.json /list/1 "b c"
expect file t.json /list ["x", "b c"]
expect file t.json /on true
)";
  EXPECT_EQ(runner.run(script), 0) << runner.error();
  // The count covers every command that ran: one "frames" and ten "expect" lines.
  EXPECT_EQ(runner.commandsRun(), 11);
}

TEST(ScriptExpect, OverlayByName) {
  Fixture f;
  et::Harness h(f.options());
  engine::SceneOptions modal;
  modal.isModal = true;
  h.app().scenes().showOverlay("help", modal);
  et::ScriptRunner runner(h);
  EXPECT_EQ(runner.run("frames 1\nexpect overlay help\nexpect scene menu"), 0) << runner.error();
  // Each call of run counts its lines from 1 again, and a script run without a name is called
  // "script" in messages.
  EXPECT_EQ(runner.run("expect overlay none"), 1);
  EXPECT_EQ(runner.error(), "script:1: expected no overlay, 'help' is shown");
}

// --- failures: a non-zero result and a message naming the line; nothing after it runs

struct FailCase {
  const char* name;
  const char* script;
  const char* error;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ScriptFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(ScriptFailure, NamesTheLine) {
  Fixture f;
  et::Harness h(f.options());
  ASSERT_TRUE(h.app().store().save("t.json", {{"a", 1}}));
  // A table saved with nothing is distinct from one never saved, and the two give different
  // messages.
  ASSERT_TRUE(h.app().store().saveNothing("empty.json"));
  et::ScriptRunner runner(h);
  EXPECT_EQ(runner.run(std::string("frames 1\n") + GetParam().script + "\ntap 150 150", "case.script"), 1);
  EXPECT_EQ(runner.error(), std::string("case.script:2: ") + GetParam().error);
  EXPECT_TRUE(f.seen.empty()) << "the line after the failure ran";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptFailure,
    ::testing::Values(
        FailCase{"unknownCommand", "jump 3", "unknown command 'jump'"},
        FailCase{"pressWithoutButton", "press stop_btn",
                 "no visible, enabled button within reach with id 'stop_btn'"},
        FailCase{"pressDisabled", "press off_btn", "no visible, enabled button within reach with id 'off_btn'"},
        FailCase{"pressHidden", "press hidden_btn",
                 "no visible, enabled button within reach with id 'hidden_btn'"},
        FailCase{"alertWithoutAlert", "alert OK", "no open alert has a button 'OK'"},
        FailCase{"wrongScene", "expect scene home", "expected scene 'home', the scene is 'menu'"},
        FailCase{"wrongOverlay", "expect overlay settings", "expected overlay 'settings', none is shown"},
        FailCase{"hiddenObject", "expect object ghost visible", "object 'ghost' is hidden"},
        FailCase{"visibleObject", "expect object pad hidden", "object 'pad' is visible"},
        FailCase{"absentObject", "expect object nothing visible", "no object with id or name 'nothing'"},
        FailCase{"objectState", "expect object pad shown", "expected visible or hidden, not 'shown'"},
        FailCase{"fileValue", "expect file t.json /a 2", "'t.json' has 1 at /a, expected 2"},
        FailCase{"fileMissingKey", "expect file t.json /b 1", "'t.json' has nothing at /b"},
        FailCase{"fileAbsent", "expect file none.json /a 1", "the saved table 'none.json' is absent"},
        FailCase{"fileNothing", "expect file empty.json /a 1", "the saved table 'empty.json' was saved with nothing"},
        FailCase{"fileBareWord", "expect file t.json /a one", "the value 'one' is not valid JSON (a string needs quotes)"},
        FailCase{"expectWhat", "expect colour red", "cannot expect 'colour' (scene, overlay, file or object)"},
        FailCase{"missingArgument", "tap 10", "missing y"},
        FailCase{"notANumber", "tap ten 10", "x must be a number, not 'ten'"},
        FailCase{"extraArgument", "frames 2 3", "unexpected '3'"},
        FailCase{"negativeFrames", "frames -1", "frame count must be a whole number from 0 to 18000, not '-1'"},
        FailCase{"zeroTaps", "tap 1 1 0", "tap count must be a whole number from 1 to 100, not '0'"},
        FailCase{"negativeWait", "wait -5", "milliseconds must be from 0 to 600000, not '-5'"},
        // Counts and durations past their bounds would keep the run going for hours.
        FailCase{"endlessWait", "wait 1e308", "milliseconds must be from 0 to 600000, not '1e308'"},
        FailCase{"tooManyFrames", "frames 2147483647",
                 "frame count must be a whole number from 0 to 18000, not '2147483647'"},
        FailCase{"tooManyTaps", "tap 1 1 2147483647",
                 "tap count must be a whole number from 1 to 100, not '2147483647'"},
        FailCase{"endlessDrag", "drag 1 1 2 2 6e10", "milliseconds must be from 0 to 600000, not '6e10'"},
        // Bytes from the script that are not printable reach the message escaped.
        FailCase{"garbageLine", "\x01\xff\x1b[2J", "unknown command '\\x01\\xff\\x1b[2J'"},
        FailCase{"touchPhase", "touch pressed 1 1", "touch phase must be began, moved, ended or cancelled, not 'pressed'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFile, UnreadableScriptFails) {
  et::Harness h;
  et::ScriptRunner runner(h);
  EXPECT_EQ(runner.runFile("/nonexistent/x.script"), 1);
  EXPECT_EQ(runner.error(), "'/nonexistent/x.script': cannot read the script: it does not exist");
  // A name given on the command line reaches the message escaped, like a script's lines.
  EXPECT_EQ(runner.runFile("/nonexistent/\x1b[2J.script"), 1);
  // The doubled backslash stands for one backslash in the message: the escape byte appears as the
  // four characters \x1b.
  EXPECT_EQ(runner.error(), "'/nonexistent/\\x1b[2J.script': cannot read the script: it does not exist");
}

TEST(ScriptFile, MessagesNameTheFile) {
  et::Harness h;
  fs::path file = fs::path(h.saveDir()) / "s.script";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // runner opens the file.
  std::ofstream(file) << "frames 1\nexpect scene home\n";
  et::ScriptRunner runner(h);
  EXPECT_EQ(runner.runFile(file.string()), 1);
  // No boot function was given, so no scene was ever entered and the message says "none".
  EXPECT_EQ(runner.error(), file.string() + ":2: expected scene 'home', the scene is none");
}

// --- the dump

TEST(HarnessDump, HoldsTheFields) {
  Fixture f;
  et::HarnessOptions o = f.options();
  o.device = {"iPhone OS", "iPhone", 1136, 640};
  et::Harness h(std::move(o));
  h.frames(2);
  nlohmann::json d = h.dump();
  for (const char* key : {"content", "device", "clock", "scene", "previousScene", "overlay", "alerts", "tree", "fields",
                          "logs"})
    EXPECT_TRUE(d.contains(key)) << key;
  // Content units keep the shape of the screen: 1136 x 640 pixels at two pixels a unit give 568 x
  // 320.
  EXPECT_EQ(d["content"]["width"], 568);
  EXPECT_EQ(d["content"]["height"], 320);
  EXPECT_EQ(d["device"]["platform"], "iPhone OS");
  EXPECT_EQ(d["device"]["pixelWidth"], 1136);
  EXPECT_EQ(d["clock"]["frame"], 2);
  EXPECT_EQ(d["scene"], "menu");
  EXPECT_TRUE(d["overlay"].is_null());
  for (const char* log : {"audio", "http", "alerts", "openedURLs"}) EXPECT_TRUE(d["logs"][log].is_array()) << log;

  // Every object with its properties, found by walking the tree.
  std::map<std::string, nlohmann::json> byId;
  // A std::function is used because the lambda has to call itself for the children of each object.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const char* key : {"kind", "id", "name", "x", "y", "width", "height", "visible", "alpha"})
      EXPECT_TRUE(o.contains(key)) << key << " missing in " << o.dump();
    // Objects without an id are checked for their fields but not kept. Where two share an id, as
    // the "dup" buttons do, the one met later replaces the earlier.
    if (auto id = o["id"].get<std::string>(); !id.empty()) byId[id] = o;
    // An object may have no "children" entry at all, so an empty array stands in for it.
    for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
  };
  walk(d["tree"]);
  EXPECT_EQ(d["tree"]["kind"], "group");
  EXPECT_EQ(byId["pad"]["kind"], "rect");
  EXPECT_EQ(byId["pad"]["x"], 150);
  EXPECT_EQ(byId["pad"]["width"], 100);
  EXPECT_EQ(byId["ghost"]["visible"], false);
  EXPECT_EQ(byId["title"]["text"], "Hello");
  EXPECT_EQ(byId["logo"]["file"], "Images/logo.png");
  // Two frames into a 400 ms walk of four frames: still its first frame.
  EXPECT_EQ(byId["cat"]["kind"], "sprite");
  EXPECT_EQ(byId["cat"]["file"], "Images/cat.png");
  EXPECT_EQ(byId["cat"]["sequence"], "Walk");
  EXPECT_EQ(byId["cat"]["frame"], 1);
}

TEST(HarnessDump, HoldsTheLogs) {
  et::Harness h;
  h.frames(3);
  h.app().audio().play("sounds/song1.mp3", -1);
  h.app().native().showAlert("Message", "Saved", {"OK"});
  h.app().native().openURL("https://example.org/cats");
  nlohmann::json logs = h.dump()["logs"];
  ASSERT_EQ(logs["audio"].size(), 1u);
  EXPECT_EQ(logs["audio"][0]["action"], "play");
  EXPECT_EQ(logs["audio"][0]["file"], "sounds/song1.mp3");
  EXPECT_EQ(logs["audio"][0]["loops"], -1);
  // Three frames at 30 a second have passed, so the entry carries 100 ms of virtual time.
  EXPECT_EQ(logs["audio"][0]["time"], 100);
  ASSERT_EQ(logs["alerts"].size(), 1u);
  EXPECT_EQ(logs["alerts"][0]["title"], "Message");
  EXPECT_EQ(logs["openedURLs"], nlohmann::json({"https://example.org/cats"}));
}

TEST(HarnessDump, ScriptWritesIt) {
  Fixture f;
  et::Harness h(f.options());
  fs::path file = fs::path(h.saveDir()) / "out dir" / "d.json";
  fs::create_directories(file.parent_path());
  et::ScriptRunner runner(h);
  // The path has a space in it and is written without quotes, so this also shows that dump takes
  // the rest of the line as its path.
  ASSERT_EQ(runner.run("wait 100\ndump " + file.string()), 0) << runner.error();
  std::ifstream in(file);
  // With the last argument false, bad JSON gives a discarded value and not an exception, so the
  // test can fail on the assertion below.
  nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["clock"]["frame"], 3);
  EXPECT_EQ(d["scene"], "menu");
}

TEST(HarnessDump, UnwritableDumpFails) {
  et::Harness h;
  et::ScriptRunner runner(h);
  EXPECT_EQ(runner.run("dump /nonexistent/folder/d.json"), 1);
  EXPECT_EQ(runner.error(), "script:1: cannot write /nonexistent/folder/d.json: No such file or directory");
}

// --- press: only a button a finger could reach

// What may lie over a button "target" of the current scene, at (300, 200).
struct Cover {
  const char* name;
  std::function<void(et::Harness&, engine::Group& scene)> lay;
  bool reachable;
};

void PrintTo(const Cover& c, std::ostream* os) { *os << c.name; }

engine::Button* rectButton(engine::Group& parent, const std::string& id,
                           std::function<void()> onRelease = {}) {
  engine::RectButtonOptions o;
  o.width = 80, o.height = 30, o.id = id;
  o.onRelease = [onRelease](const engine::ButtonEvent&) {
    // The callback is optional, and calling an empty std::function would throw.
    if (onRelease) onRelease();
    return true;
  };
  engine::Button* b = engine::newRectButton(parent, std::move(o));
  // Every button made here sits at the same point, so a second one covers the first completely.
  b->setPosition(300, 200);
  return b;
}

// At 100 x 100 around the same point, the square covers the whole 80 x 30 button. It lies on top
// because it is added later.
engine::Rectangle* squareOver(engine::Group& parent) { return engine::newRect(parent, 300, 200, 100, 100); }

class HarnessPress : public ::testing::TestWithParam<Cover> {};

TEST_P(HarnessPress, OnlyWhatAFingerCanReach) {
  Fixture f;
  et::Harness h(f.options());
  h.frames(1);
  ASSERT_EQ(h.scene(), "menu");
  engine::Group& scene = h.app().scenes().current()->view();
  int released = 0;
  rectButton(scene, "target", [&] { ++released; });
  GetParam().lay(h, scene);
  EXPECT_EQ(h.press("target"), GetParam().reachable);
  // The count is checked beside the result of press, so a refused press must also leave the
  // button's callback uncalled.
  EXPECT_EQ(released, GetParam().reachable ? 1 : 0);
}

// What blocks a press is whatever would take the touch itself: an enabled button, a touch
// listener, a modal overlay, an alert or an advert. Plain shapes, tap listeners, disabled buttons
// and overlays that are not modal let it through to the target.
INSTANTIATE_TEST_SUITE_P(
    Covers, HarnessPress,
    ::testing::Values(
        Cover{"nothing", [](et::Harness&, engine::Group&) {}, true},
        // Touches pass through what does not listen to them.
        Cover{"aPlainRectangle", [](et::Harness&, engine::Group& scene) { squareOver(scene); }, true},
        Cover{"aTapListener",
              [](et::Harness&, engine::Group& scene) {
                squareOver(scene)->addTapListener([](const engine::TapEvent&) { return true; });
              },
              true},
        Cover{"aDisabledButton",
              [](et::Harness&, engine::Group& scene) { rectButton(scene, "other")->setEnabled(false); },
              true},
        Cover{"anOverlayThatIsNotModal",
              [](et::Harness& h, engine::Group&) {
                h.app().scenes().showOverlay("help");
                h.frames(1);
              },
              true},
        Cover{"anEnabledButton", [](et::Harness&, engine::Group& scene) { rectButton(scene, "other"); },
              false},
        Cover{"aTouchListener",
              [](et::Harness&, engine::Group& scene) {
                squareOver(scene)->addTouchListener([](const engine::TouchEvent&) { return true; });
              },
              false},
        Cover{"aModalOverlay",
              [](et::Harness& h, engine::Group&) {
                engine::SceneOptions o;
                o.isModal = true;
                h.app().scenes().showOverlay("help", std::move(o));
                h.frames(1);
                // This makes sure the overlay is really up, since a press that fails for another
                // reason would otherwise pass the case. ASSERT_EQ returns from the lambda, which
                // is why the lambda must return void.
                ASSERT_EQ(h.overlay(), "help");
              },
              false},
        Cover{"anOpenAlert",
              [](et::Harness& h, engine::Group&) {
                h.app().native().showAlert("Warning", "Sure?", {"Yes", "No"});
                h.frames(1);
              },
              false},
        Cover{"theAdvertCover",
              [](et::Harness& h, engine::Group&) {
                engine::Ads& ads = h.app().ads();
                ads.init("test-app", true, [](const engine::AdEvent&) {});
                h.frames(1);
                ads.load("rewardedVideo", "test-video");
                // Loading takes time on the virtual clock, so the video gets 1000 ms, or 30
                // frames, before it is shown.
                h.wait(1000);
                ads.show("rewardedVideo");
                h.frames(1);
                ASSERT_TRUE(ads.isShowing("rewardedVideo"));
              },
              false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- finding things on the screen

TEST(HarnessFind, VisibleFirstAndByName) {
  Fixture f;
  et::Harness h(f.options());
  // find gives the first visible match, while findAll also lists hidden ones. For a single visible
  // object the two agree.
  EXPECT_EQ(h.find("pad"), h.findAll("pad").at(0));
  EXPECT_EQ(h.find("ghost"), nullptr);
  EXPECT_EQ(h.findAll("ghost").size(), 1u);
  EXPECT_NE(h.find("panel"), nullptr);  // by name
  EXPECT_TRUE(h.findAll("nothing").empty());

  // A hidden match comes first in the tree; find skips it.
  auto* twin = engine::newRect(h.app().stage(), 0, 0, 5, 5);
  twin->id = "ghost";
  EXPECT_EQ(h.find("ghost"), twin);
  EXPECT_EQ(h.findAll("ghost").size(), 2u);
}

TEST(HarnessFind, TextOfAnObjectOrItsChildren) {
  Fixture f;
  et::Harness h(f.options());
  EXPECT_EQ(h.textOf("title"), "Hello");
  EXPECT_EQ(h.textOf("panel"), "Hello");
  EXPECT_EQ(h.textOf("pad"), "");
  EXPECT_EQ(h.textOf("nothing"), "");
  // A group's text comes from its visible children only, so hiding the title leaves the panel with
  // none.
  h.find("title")->isVisible = false;
  EXPECT_EQ(h.textOf("panel"), "");
}

// --- set-up

TEST(HarnessSetup, TemporarySaveFolderIsPrivateAndRemoved) {
  std::string dir;
  {
    et::Harness h;
    dir = h.saveDir();
    ASSERT_TRUE(fs::is_directory(dir));
    // The mask drops special bits such as setgid, which a folder may inherit, and leaves the nine
    // access bits: all for the owner and none for others.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(h.app().store().save("x.json", {{"a", 1}}));
    // The nested braces make a JSON object with the key "a", because nlohmann::json reads a list
    // of pairs that begin with strings as an object.
    EXPECT_EQ(h.savedTable("x.json"), nlohmann::json({{"a", 1}}));
  }
  // The inner block has ended, so the Harness has been destroyed and has taken its own temporary
  // folder with it.
  EXPECT_FALSE(fs::exists(dir));
}

TEST(HarnessSetup, GivenSaveFolderIsKept) {
  fs::path dir;
  {
    et::Harness scratch;  // only for a folder that outlives the next harness
    // The folder does not exist yet when its path is handed over. It lies inside the scratch
    // folder, so it is cleaned up with that one at the end.
    dir = fs::path(scratch.saveDir()) / "kept";
    {
      et::HarnessOptions o;
      o.saveDir = dir.string();
      et::Harness h(std::move(o));
      ASSERT_TRUE(h.app().store().save("x.json", {{"a", 1}}));
    }
    EXPECT_TRUE(fs::exists(dir / "x.json"));
  }
}

TEST(HarnessSetup, ConfigFileSetsDeviceAndSettings) {
  et::Harness scratch;
  fs::path config = fs::path(scratch.saveDir()) / "config.json";
  std::ofstream(config) << R"({"device": {"model": "iPad", "pixels": [2048, 1536]},
                              "backend": {"baseUrl": "http://127.0.0.1:1/", "restKey": "from-file"}})";
  et::HarnessOptions o;
  o.configFile = config.string();
  o.device.platform = "iPhone OS";
  // The same key is also in the file, and the value set in the options wins. Nested names in the
  // file are reached with dots, as in "backend.baseUrl".
  o.settings.set("backend.restKey", "from-options");
  et::Harness h(std::move(o));
  EXPECT_EQ(h.app().device().model, "iPad");
  EXPECT_EQ(h.app().device().platform, "iPhone OS");  // the file leaves it alone
  EXPECT_EQ(h.app().device().pixelWidth, 2048);
  // 2048 x 1536 is a 4:3 screen, and the content keeps that shape at 480 x 360.
  EXPECT_EQ(h.app().content().width, 480);
  EXPECT_EQ(h.app().content().height, 360);
  EXPECT_EQ(h.app().settings().str("backend.baseUrl"), "http://127.0.0.1:1/");
  EXPECT_EQ(h.app().settings().str("backend.restKey"), "from-options");
}

TEST(HarnessSetup, BadConfigFileThrows) {
  et::HarnessOptions o;
  o.configFile = "/nonexistent/config.json";
  // The failure comes out of the constructor, so no half-built Harness is left to use.
  EXPECT_THROW(et::Harness h(std::move(o)), std::runtime_error);
}

TEST(HarnessSetup, SameSeedSameDraws) {
  auto draws = [](std::uint64_t seed) {
    et::HarnessOptions o;
    o.seed = seed;
    et::Harness h(std::move(o));
    std::vector<int> v;
    // Eight draws from a wide range make it very unlikely that two different seeds give equal
    // lists by chance.
    for (int i = 0; i < 8; ++i) v.push_back(h.app().random().range(1, 1000));
    return v;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
}

// An answer lands in the frame after its request, however slow the server is next to the
// virtual clock.
TEST(HarnessHttp, AnswerArrivesInTheNextFrame) {
  httplib::Server server;
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    res.set_content("pong", "text/plain");
  });
  // The port is bound before the thread starts, so its number is known by the time the boot
  // function builds the URL.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
  std::thread serving([&] { server.listen_after_bind(); });

  // Declared outside the block so that it outlives the Harness whose callback writes to it.
  std::string answer;
  {
    et::HarnessOptions o;
    o.boot = [&](App& app) {
      engine::HttpRequest request;
      request.url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
      app.http().request(request, [&](const engine::HttpResponse& r) { answer = r.response; });
    };
    et::Harness h(std::move(o));
    // The server sleeps for 100 ms of real time while a frame is about 33 ms of virtual time, so
    // the frame has to hold until the answer is in.
    h.frames(1);
    EXPECT_EQ(answer, "pong");
    const nlohmann::json log = h.dump()["logs"]["http"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "GET");
    EXPECT_EQ(log[0]["status"], 200);
  }
  server.stop();
  // stop makes the listening call return, and the join must follow it, because destroying a thread
  // that is still joinable ends the program.
  serving.join();
}

}  // namespace
