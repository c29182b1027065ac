/*
 * Drives text fields through a test harness with taps, typed text and named keys, then checks the
 * text, cursor, events and keyboard focus they leave. The fixture puts fields on the harness app's
 * stage, and their listeners append to one shared event list that the tests compare in order. Two
 * tables run as parameterised suites: one feeds scripts to the script runner, the other passes raw
 * bytes straight to the line cleaner. A field has to exist before a tap or script aims at it, and
 * needs the keyboard before it takes text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/widget/TextField.h"

using namespace engine;
namespace et = engine::testing;

namespace {

// A harness with text fields 200 x 30 on the stage, each noting its events as
// "<id> <phase>".
class TextFieldTest : public ::testing::Test {
 protected:
  TextFieldTest() { log::setQuiet(true); }

  // The defaults match the taps in the tests: a field left at y = 100 is hit by a tap at 200, 100.
  // The hook `also` lets a test react inside the event, for example by moving the focus.
  TextField* field(const std::string& id, double y = 100, bool secure = false,
                   std::function<void(const TextFieldEvent&)> also = {}) {
    TextFieldOptions o;
    o.width = 200, o.height = 30;
    o.id = id;
    o.fontSize = 15;
    o.isSecure = secure;
    // The id and the hook are captured by value because the listener outlives this call.
    o.listener = [this, id, also](const TextFieldEvent& e) {
      events.push_back(id + " " + phaseName(e.phase));
      // The event is recorded before the hook runs, so an event that the hook causes lands after
      // its cause in the list. An empty std::function throws when called, hence the check.
      if (also) also(e);
    };
    TextField* f = newTextField(h.app().stage(), std::move(o));
    f->setPosition(200, y);
    return f;
  }

  // Returns 0 when the whole script ran and 1 when a line failed. The runner is new on each call,
  // so error messages count lines from 1 again, while the harness keeps its fields and focus from
  // earlier calls.
  int run(const std::string& script) {
    et::ScriptRunner runner(h);
    const int code = runner.run(script);
    // Copied out because the runner ends with this call.
    error = runner.error();
    return code;
  }

  et::Harness h;
  std::vector<std::string> events;
  std::string error;
};

// --- editing, as a script drives it

struct EditCase {
  const char* name;
  const char* script;  // run after a tap on the field
  std::string text;
  int cursor;          // in characters
  int edits;           // "editing" events
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class TextFieldEditing : public TextFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextFieldEditing, LeavesTheTextAndTheCursor) {
  TextField* f = field("name");
  ASSERT_EQ(run(std::string("tap 200 100\n") + GetParam().script), 0) << error;
  EXPECT_EQ(f->text(), GetParam().text);
  EXPECT_EQ(f->cursor(), GetParam().cursor);
  EXPECT_EQ(std::count(events.begin(), events.end(), "name editing"), GetParam().edits);
}

// Edits count changes, not key presses. In "insertAtTheCursor" three letters give three events,
// two left moves give none and leave the cursor at 1, and the ž gives the fourth with the cursor
// at 2. A backspace at the start or a delete at the end adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextFieldEditing,
    ::testing::Values(
        EditCase{"typing", "type hello there", "hello there", 11, 11},
        // Two-, three- and four-byte characters are one character each.
        EditCase{"multiByte", "type žluť 猫🐈", "žluť 猫🐈", 7, 7},
        EditCase{"backspaceTakesAWholeCharacter", "type a猫🐈\nkey backspace", "a猫", 2, 4},
        EditCase{"backspaceTwiceOverMultiByte", "type a猫🐈\nkey backspace\nkey backspace", "a", 1, 5},
        EditCase{"backspaceAtTheStartDoesNothing", "key backspace\ntype x\nkey home\nkey backspace", "x", 0, 1},
        EditCase{"insertAtTheCursor", "type abc\nkey left\nkey left\ntype ž", "ažbc", 2, 4},
        EditCase{"homeAndEnd", "type bc\nkey home\ntype a\nkey end\ntype d", "abcd", 4, 4},
        EditCase{"deleteTakesTheNextCharacter", "type 🐈b\nkey home\nkey delete", "b", 0, 3},
        EditCase{"deleteAtTheEndDoesNothing", "type ab\nkey delete", "ab", 2, 2},
        EditCase{"cursorStopsAtTheEnds", "type ab\nkey right\nkey home\nkey left\ntype x", "xab", 1, 3},
        // A paste is one edit, cleaned as typing is.
        EditCase{"paste", "type <>\nkey left\npaste a b 猫", "<a b 猫>", 6, 3},
        EditCase{"otherKeysAreSwallowed", "type a\nkey space\nkey f1", "a", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what comes in is cleaned

struct CleanCase {
  const char* name;
  std::string in;
  // Counted in bytes, not characters: 猫 takes three, so "a猫" needs 4 and a limit of 3 leaves just
  // "a".
  size_t maxBytes;
  std::string out;
};

void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class CleanLine : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanLine, KeepsOneLineOfValidText) { EXPECT_EQ(cleanLine(GetParam().in, GetParam().maxBytes), GetParam().out); }

// Malformed sequences and control characters vanish without a substitute, while "\r\n" becomes a
// single space. The literals are split before letters such as "c" because a hex escape would
// otherwise take them in as further digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CleanLine,
    ::testing::Values(CleanCase{"plain", "abc", 100, "abc"},
                      CleanCase{"lineBreaksAndTabsAreSpaces", "one\r\ntwo\nthree\tfour\rfive", 100,
                                "one two three four five"},
                      CleanCase{"controlsGo", "a\x1b[2Jb\x7f\xc2\x85" "c", 100, "a[2Jbc"},
                      CleanCase{"loneLeadAndContinuation", "a\xc3 b\x80" "c", 100, "a bc"},
                      CleanCase{"overlongSlash", "a\xc0\xaf" "b\xe0\x80\xaf", 100, "ab"},
                      CleanCase{"surrogate", "a\xed\xa0\x80" "b", 100, "ab"},
                      CleanCase{"pastTheLastCodePoint", "a\xf4\x90\x80\x80" "b", 100, "ab"},
                      CleanCase{"cutShort", "a\xe7\x8c", 100, "a"},
                      CleanCase{"lastCodePoint", "\xf4\x8f\xbf\xbf", 100, "\xf4\x8f\xbf\xbf"},
                      // The limit never splits a character.
                      CleanCase{"cutAtABoundary", "a猫b", 3, "a"},
                      CleanCase{"cutExactly", "a猫b", 4, "a猫"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two one-byte letters and the three-byte 猫 fill the 5 bytes exactly, so "c" and "d" are dropped
// while type still reports success. The focus is set directly, so this field needs no position to
// be tapped at.
TEST_F(TextFieldTest, TypingStopsAtTheLimit) {
  TextFieldOptions o;
  o.width = 200, o.height = 30, o.maxBytes = 5;
  TextField* f = newTextField(h.app().stage(), o);
  setKeyboardFocus(f);
  ASSERT_TRUE(h.type("ab猫cd"));
  EXPECT_EQ(f->text(), "ab猫");
}

// --- the keyboard: events, dismissal, who gets the keys

TEST_F(TextFieldTest, EventsFromTapToSubmitAndDismissal) {
  // Dismissing on submitted raises ended from inside the first event, and ended asks for dismissal
  // again. The expected list holds a single "name ended", so the nested request must have no
  // effect.
  TextField* f = field("name", 100, false, [](const TextFieldEvent& e) {
    if (e.phase == TextFieldPhase::submitted || e.phase == TextFieldPhase::ended) setKeyboardFocus(nullptr);
  });
  h.tap(200, 100);
  EXPECT_TRUE(f->hasKeyboard());
  EXPECT_EQ(keyboardFocus(), f);
  ASSERT_TRUE(h.type("ab"));
  h.key("return");
  EXPECT_EQ(events, (std::vector<std::string>{"name began", "name editing", "name editing", "name submitted",
                                              "name ended"}));
  EXPECT_FALSE(f->hasKeyboard());
  EXPECT_EQ(f->text(), "ab");
  // A second tap brings it up again.
  h.tap(200, 100);
  EXPECT_TRUE(f->hasKeyboard());
  EXPECT_EQ(events.back(), "name began");
}

// While the keyboard passes from a to b, the listener of a clears the focus in the middle of the
// change. That must not undo the handover: b still begins and receives the text.
TEST_F(TextFieldTest, AnotherFieldTakesTheKeyboardEvenWhenTheFirstDismissesOnEnded) {
  const auto dismissOnEnd = [](const TextFieldEvent& e) {
    if (e.phase == TextFieldPhase::ended) setKeyboardFocus(nullptr);
  };
  TextField* a = field("a", 100, false, dismissOnEnd);
  TextField* b = field("b", 150, false, dismissOnEnd);
  h.tap(200, 100);
  h.tap(200, 150);
  EXPECT_EQ(events, (std::vector<std::string>{"a began", "a ended", "b began"}));
  EXPECT_FALSE(a->hasKeyboard());
  EXPECT_TRUE(b->hasKeyboard());
  ASSERT_TRUE(h.type("x"));
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(b->text(), "x");
}

TEST_F(TextFieldTest, KeysBelongToTheKeyboardWhileItIsUp) {
  std::vector<std::string> heard;
  h.app().input().addKeyListener([&](const KeyEvent& e) {
    // Only the down phase is noted, so one key press gives one entry.
    if (e.phase == KeyPhase::Down) heard.push_back(e.keyName);
    return true;
  });
  TextField* f = field("name");
  h.tap(200, 100);
  h.key("back");  // puts the keyboard away, as on a phone, and goes no further
  EXPECT_EQ(events, (std::vector<std::string>{"name began", "name ended"}));
  EXPECT_FALSE(f->hasKeyboard());
  EXPECT_TRUE(heard.empty());
  // With the keyboard away, keys reach the listeners and text goes nowhere.
  h.key("back");
  EXPECT_EQ(heard, std::vector<std::string>{"back"});
  EXPECT_FALSE(h.type("x"));
  // Queues text at the input directly, past the check that made type return false, to show that a
  // frame then leaves the field empty too.
  h.app().input().queueText("x");
  h.frames(1);
  EXPECT_EQ(f->text(), "");
}

// Removal frees the focus and hides the keyboard without an "ended" event, so a listener can't
// count on ended following every began.
TEST_F(TextFieldTest, ARemovedFieldLetsTheKeyboardGo) {
  TextField* f = field("name");
  h.tap(200, 100);
  f->removeSelf();
  h.frames(1);
  EXPECT_EQ(keyboardFocus(), nullptr);
  EXPECT_FALSE(h.app().input().keyboardShown());
  EXPECT_EQ(events, std::vector<std::string>{"name began"});
}

TEST_F(TextFieldTest, TypeWithoutAFieldFailsTheScript) {
  field("name");
  EXPECT_EQ(run("type hello"), 1);
  EXPECT_EQ(error, "script:1: no text field has the keyboard (tap one first)");
  EXPECT_EQ(run("paste hello"), 1);
  EXPECT_EQ(run("tap 200 100\ntype"), 1);
  EXPECT_EQ(error, "script:2: missing text");
}

// --- the look

TEST_F(TextFieldTest, AMaskedFieldShowsDotsAndKeepsTheTextOutOfTheTree) {
  TextField* f = field("password", 100, true);
  ASSERT_EQ(run("tap 200 100\ntype pässwörd"), 0) << error;
  EXPECT_EQ(f->text(), "pässwörd");
  // One dot for each character, not each byte: "pässwörd" has eight characters in ten bytes.
  EXPECT_EQ(h.textOf("password"), "••••••••");
  const std::string dump = h.dump().dump();
  EXPECT_EQ(dump.find("pässwörd"), std::string::npos);
  EXPECT_EQ(dump.find("p\\u00e4ss"), std::string::npos);
}

// Four equal letters put the boundaries at even quarters of the text's width. A point just right
// of the middle is therefore nearest to boundary 2, and one just inside the left edge is nearest
// to 0.
TEST_F(TextFieldTest, ATapPutsTheCursorAtTheNearestBoundary) {
  TextField* f = field("name");
  f->setText("mmmm");
  const Box text = h.find("text")->contentBounds();
  h.tap(text.x + 1, 100);
  EXPECT_EQ(f->cursor(), 0);
  h.tap(text.x + text.w * 0.5 + 1, 100);
  EXPECT_EQ(f->cursor(), 2);
  h.tap(290, 100);  // past the end, still on the field
  EXPECT_EQ(f->cursor(), 4);
  EXPECT_EQ(events, std::vector<std::string>{"name began"});  // one began: it kept the keyboard
}

TEST_F(TextFieldTest, TheCursorStaysInsideTheFrame) {
  TextField* f = field("name");
  h.tap(200, 100);
  const Box frame = h.find("frame")->contentBounds();
  const auto cursorInFrame = [&] {
    // The cursor's own origin is converted to content coordinates, the space in which the frame's
    // bounds are given.
    const double x = h.find("cursor")->localToContent({0, 0}).x;
    return x >= frame.x && x <= frame.x + frame.w;
  };
  ASSERT_TRUE(h.type(std::string(80, 'w')));
  EXPECT_TRUE(cursorInFrame());
  // Proves that the text really is wider than the frame; otherwise the cursor would stay inside
  // without any scrolling.
  EXPECT_GT(h.find("text")->contentBounds().w, frame.w);
  h.key("home");
  EXPECT_TRUE(cursorInFrame());
  EXPECT_EQ(f->cursor(), 0);
  // The placeholder shows only while the field is empty; the cursor only with the keyboard.
  setKeyboardFocus(nullptr);
  h.frames(1);
  EXPECT_EQ(h.find("cursor"), nullptr);
}

}  // namespace
