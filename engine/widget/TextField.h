#pragma once
// A single-line text field, edited as on a phone: a tap on it brings the keyboard up for it.
//
// Keyboard. The field that holds the keyboard (Input::setKeyboard) gets the text typed or
// pasted and every key (see Input.h). A tap on a field gives it the keyboard, the cursor
// going to the character boundary nearest the finger; setKeyboardFocus does the same from
// code, the cursor at the end. Keys a field acts on (key down; the others are swallowed):
//   "backspace"                 erases the character before the cursor
//   "delete"                    erases the character after it
//   "left", "right"             move the cursor one character
//   "home", "end"               move it to the start or the end
//   "return", "keypad enter"    submit
//   "back"                      dismisses the keyboard (as a phone's back key does)
//
// Text. The text is UTF-8 and a character is one code point: the cursor stands between
// code points and backspace takes a whole one, however many bytes it has. What comes in
// (typed, pasted or set) is cleaned first: bytes that are not valid UTF-8 and control
// characters are dropped, and line breaks and tabs become one space each, so the text stays
// a line. Text past maxBytes is cut at a character boundary.
//
// Masked (isSecure). The field shows one "•" a character; the text itself is in no display
// object, so neither a drawn frame nor a dump of the display tree holds it.
//
// The field is a group centred on its x, y: a frame of width x height (optionally over a
// background), the text left-aligned inside, scrolled so the cursor stays in view, and the
// cursor while the field holds the keyboard.
//
// Events, to the field's listener:
//   began      the field took the keyboard
//   editing    the text changed (typed, pasted or erased; not setText)
//   submitted  "return" while it holds the keyboard
//   ended      it lost the keyboard: dismissed, or another field took it. When a listener
//              dismisses the keyboard on "submitted", "ended" follows at once.
// A listener may dismiss the keyboard or give it to another field on any event.
#include <functional>
#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"
#include "engine/input/Input.h"

namespace engine {

class Rectangle;
class Text;
class TextField;

enum class TextFieldPhase { began, editing, submitted, ended };
const char* phaseName(TextFieldPhase phase);

struct TextFieldEvent {
  TextFieldPhase phase = TextFieldPhase::began;
  TextField* target = nullptr;
};
using TextFieldListener = std::function<void(const TextFieldEvent&)>;

// The character a masked field shows for each of its own.
inline constexpr const char* kMaskCharacter = "\u2022";

struct TextFieldOptions {
  double width = 0, height = 0;
  std::string id;
  std::string font;  // empty: the system font
  double fontSize = 14;
  Color textColor{0, 0, 0, 1};
  bool isSecure = false;
  std::string placeholder;  // shown, greyed, while the text is empty
  Color placeholderColor{0.6f, 0.6f, 0.6f, 1};
  bool hasBackground = true;
  Color backgroundColor{1, 1, 1, 1};
  Color frameColor{0.55f, 0.55f, 0.55f, 1};
  double frameWidth = 1;  // 0: no frame
  double padding = 4;     // between the frame and the text
  size_t maxBytes = 4096;
  TextFieldListener listener;
};

class TextField : public Group, public KeyboardReceiver {
 public:
  // Use newTextField.
  TextField(Input& input, TextFieldOptions options);
  ~TextField() override;

  const std::string& text() const { return text_; }
  // Replaces the text (cleaned as typed text is), the cursor at its end; no event.
  void setText(const std::string& text);
  bool isSecure() const { return secure_; }
  // The cursor, in characters from the start.
  int cursor() const;
  void setCursor(int characters);
  bool hasKeyboard() const;

  // Where the cursor would go for a finger at a content point: the character boundary
  // nearest to it.
  int characterAt(Point content) const;

 private:
  const DisplayObject& keyboardOwner() const override { return *this; }
  void keyboardText(const std::string& text) override;
  void keyboardKey(const KeyEvent& e) override;
  void keyboardLost() override;

  friend void setKeyboardFocus(TextField* field);
  void takeKeyboard(size_t cursorByte);
  bool onTouch(const TouchEvent& e);
  void insert(const std::string& clean);
  void erase(size_t from, size_t to);
  void emit(TextFieldPhase phase);
  // The text as shown: the text, or its mask.
  std::string shown(size_t bytes) const;
  double widthOf(size_t bytes) const;
  void refresh();

  Input& input_;
  std::string text_;
  size_t cursor_ = 0;  // a byte offset on a character boundary
  double scroll_ = 0;  // how far the text is moved left to keep the cursor in view
  bool secure_;
  size_t maxBytes_;
  double innerLeft_, innerWidth_;
  std::string font_;
  double fontSize_;
  TextFieldListener listener_;
  Text* shownText_ = nullptr;
  Text* placeholder_ = nullptr;
  Rectangle* caret_ = nullptr;
  Rectangle* hitArea_ = nullptr;
  int touchId_ = -1;  // the touch that came down on the field, while it is down
};

// Puts a new field at the top of `parent`, at (0, 0); set x and y after.
TextField* newTextField(Group& parent, TextFieldOptions options);

// Gives the keyboard to `field`, the cursor at the end of its text; nullptr dismisses the
// keyboard. The field that held it gets "ended" first.
void setKeyboardFocus(TextField* field);
// The field that holds the keyboard, or nullptr.
TextField* keyboardFocus();

// `text` as a field keeps it: valid UTF-8 only, no control characters, line breaks and tabs
// as spaces, at most maxBytes bytes, cut at a character boundary.
std::string cleanLine(std::string_view text, size_t maxBytes);

}  // namespace engine
