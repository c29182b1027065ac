/*
 * Edits one line of UTF-8 text kept as bytes, with the cursor a byte offset that must stay on a
 * code point boundary. Incoming text passes through cleanLine before it reaches text_, so the
 * boundary helpers can step over continuation bytes without checking for malformed input. Touches
 * and keys change text_ or cursor_, refresh then brings the display in line, and events go out
 * last because a listener may remove the field. Taps, caret and scroll agree because they share
 * widthOf, which measures prefixes of the shown text.
 */
#include "engine/widget/TextField.h"

#include <algorithm>
#include <string_view>

#include "engine/display/Shapes.h"
#include "engine/widget/Widgets.h"

namespace engine {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at s[i] (no overlong forms, no surrogates,
// nothing past U+10FFFF), with its code point; 0 when the bytes there are not one.
size_t sequenceAt(std::string_view s, size_t i, char32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return codePoint = lead, 1;
  size_t n = 0;
  unsigned char least = 0x80, most = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3, least = lead == 0xE0 ? 0xA0 : 0x80, most = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4, least = lead == 0xF0 ? 0x90 : 0x80, most = lead == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  // The size test comes first, since byte(1) may lie past the end. The narrowed second-byte range
  // turns away E0 80 80 (overlong), ED A0 80 (a surrogate) and F4 90 80 80 (past the limit).
  if (i + n > s.size() || byte(1) < least || byte(1) > most) return 0;
  for (size_t k = 2; k < n; ++k)
    if (!continuation(byte(k))) return 0;
  // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82
  // AC gives 0x2, then 0x82, then 0x20AC.
  codePoint = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) codePoint = (codePoint << 6) | (byte(k) & 0x3F);
  return n;
}

bool isLineBreakOrTab(char32_t c) { return c == '\n' || c == '\r' || c == '\t' || c == 0x2028 || c == 0x2029; }
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Character boundaries of well-formed text.
size_t previousBoundary(const std::string& s, size_t at) {
  // Steps back one byte, then on until a byte that starts a character; 0 stays 0. In "a€" (61 E2
  // 82 AC) offset 4 goes to 1.
  while (at > 0 && continuation(static_cast<unsigned char>(s[--at]))) {
  }
  return at;
}
size_t nextBoundary(const std::string& s, size_t at) {
  if (at < s.size()) ++at;
  while (at < s.size() && continuation(static_cast<unsigned char>(s[at]))) ++at;
  return at;
}
int charactersIn(std::string_view s) {
  return int(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}
// The byte offset of the boundary `characters` in (clamped to the text).
size_t byteOfCharacter(const std::string& s, int characters) {
  size_t at = 0;
  for (int i = 0; i < characters && at < s.size(); ++i) at = nextBoundary(s, at);
  return at;
}

}  // namespace

const char* phaseName(TextFieldPhase phase) {
  switch (phase) {
    case TextFieldPhase::began: return "began";
    case TextFieldPhase::editing: return "editing";
    case TextFieldPhase::submitted: return "submitted";
    case TextFieldPhase::ended: return "ended";
  }
  return "";
}

std::string cleanLine(std::string_view in, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    char32_t c = 0;
    const size_t n = sequenceAt(in, i, c);
    if (n == 0) {  // not UTF-8: the byte goes
      ++i;
      continue;
    }
    std::string_view piece = in.substr(i, n);
    i += n;
    // Tested before isControl, which also matches line feed, carriage return and tab and would
    // drop them.
    if (isLineBreakOrTab(c)) {
      if (c == '\r' && i < in.size() && in[i] == '\n') ++i;  // CR LF is one break
      piece = " ";
    } else if (isControl(c)) {
      continue;
    }
    // Stops rather than skips, so the result is an unbroken start of the cleaned text: with
    // maxBytes 4, "ab€" (5 bytes) gives "ab".
    if (out.size() + piece.size() > maxBytes) break;
    out += piece;
  }
  return out;
}

TextField::TextField(Input& input, TextFieldOptions o)
    : input_(input), secure_(o.isSecure), maxBytes_(o.maxBytes), font_(o.font.empty() ? kSystemFont : o.font),
      fontSize_(o.fontSize), listener_(std::move(o.listener)) {
  id = o.id;
  auto* frame = make<Rectangle>(o.width, o.height);
  frame->name = "frame";
  frame->fill = o.hasBackground ? o.backgroundColor : Color{0, 0, 0, 0};
  frame->stroke = o.frameColor;
  frame->strokeWidth = o.frameWidth;

  innerLeft_ = -o.width / 2 + o.padding;
  // Kept from going negative when the padding exceeds the width: refresh builds clamp bounds from
  // it, and the lower must not pass the upper.
  innerWidth_ = std::max(0.0, o.width - 2 * o.padding);
  auto* clip = make<Group>();
  clip->clips = true;
  clip->clipBox = {innerLeft_, -o.height / 2, innerWidth_, o.height};
  const auto line = [&](const std::string& s, Color color) {
    Text* t = clip->make<Text>(s, font_, fontSize_);
    t->anchorX = 0;
    t->x = innerLeft_;
    t->color = color;
    return t;
  };
  placeholder_ = line(o.placeholder, o.placeholderColor);
  placeholder_->name = "placeholder";
  shownText_ = line("", o.textColor);
  shownText_->name = "text";
  caret_ = clip->make<Rectangle>(1.5, fontSize_ * 1.2);
  caret_->name = "cursor";
  caret_->fill = o.textColor;

  // Made last so that it lies above the rest; though hidden, it takes touches over the full width
  // and height, padding included.
  hitArea_ = make<Rectangle>(o.width, o.height);
  hitArea_->name = "hitArea";
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  hitArea_->addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  refresh();
}

// The input may still point at this field as its receiver and must drop it before the memory goes.
TextField::~TextField() { input_.forgetKeyboard(*this); }

void TextField::setText(const std::string& text) {
  text_ = cleanLine(text, maxBytes_);
  cursor_ = text_.size();
  refresh();
}

int TextField::cursor() const { return charactersIn(std::string_view(text_).substr(0, cursor_)); }

void TextField::setCursor(int characters) {
  cursor_ = byteOfCharacter(text_, characters);
  refresh();
}

bool TextField::hasKeyboard() const { return input_.keyboard() == this; }

int TextField::characterAt(Point content) const {
  const double x = contentToLocal(content).x - (innerLeft_ - scroll_);
  // Prefix widths grow with the prefix: find the first boundary at or right of x, then take
  // it or the one before, whichever is nearer.
  const int count = charactersIn(text_);
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (widthOf(byteOfCharacter(text_, mid)) < x) lo = mid + 1;
    else hi = mid;
  }
  // With boundaries at 0, 8, 16 and 24 and x at 11, the search stops at 2; 11 - 8 is less than 16
  // - 11, so the result is 1. A tie keeps the right-hand one.
  if (lo > 0 && x - widthOf(byteOfCharacter(text_, lo - 1)) < widthOf(byteOfCharacter(text_, lo)) - x) --lo;
  return lo;
}

// ---------------------------------------------------------------- keyboard

void TextField::takeKeyboard(size_t cursorByte) {
  cursor_ = cursorByte;
  if (!hasKeyboard()) {
    input_.setKeyboard(this);
    refresh();
    // The old holder's listener may run on "ended" during setKeyboard and send the keyboard
    // elsewhere, so this field checks that it still has it.
    if (hasKeyboard()) emit(TextFieldPhase::began);
    return;
  }
  refresh();
}

// text_ is never longer than maxBytes_, so the subtraction cannot wrap; what exceeds the room left
// is cut.
void TextField::keyboardText(const std::string& text) { insert(cleanLine(text, maxBytes_ - text_.size())); }

void TextField::keyboardKey(const KeyEvent& e) {
  if (e.phase != KeyPhase::Down) return;
  const std::string& k = e.keyName;
  if (k == "backspace") {
    if (cursor_ > 0) erase(previousBoundary(text_, cursor_), cursor_);
  } else if (k == "delete") {
    if (cursor_ < text_.size()) erase(cursor_, nextBoundary(text_, cursor_));
  } else if (k == "left" || k == "right" || k == "home" || k == "end") {
    cursor_ = k == "left"    ? previousBoundary(text_, cursor_)
              : k == "right" ? nextBoundary(text_, cursor_)
              : k == "home"  ? 0
                             : text_.size();
    refresh();
  } else if (k == "return" || k == "keypad enter") {
    emit(TextFieldPhase::submitted);
  } else if (k == "back") {
    setKeyboardFocus(nullptr);
  }
}

void TextField::keyboardLost() {
  refresh();
  emit(TextFieldPhase::ended);
}

// ---------------------------------------------------------------- editing

void TextField::insert(const std::string& clean) {
  // Input that was cleaned away to nothing, or that met a full field, makes no event.
  if (clean.empty()) return;
  text_.insert(cursor_, clean);
  cursor_ += clean.size();
  refresh();
  emit(TextFieldPhase::editing);
}

void TextField::erase(size_t from, size_t to) {
  text_.erase(from, to - from);
  // Fits both keys: backspace passes the boundary before the cursor as from, delete passes the
  // cursor itself.
  cursor_ = from;
  refresh();
  emit(TextFieldPhase::editing);
}

void TextField::emit(TextFieldPhase phase) {
  // A copy: the listener may replace itself or remove the field while it runs.
  if (TextFieldListener fn = listener_) fn({phase, this});
}

bool TextField::onTouch(const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      if (!effectivelyVisible()) return false;
      touchId_ = e.touchId;
      input_.setFocus(hitArea_, e.touchId);
      return true;
    case TouchPhase::Moved:
      return e.touchId == touchId_;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (e.touchId != touchId_) return false;
      // Cleared before takeKeyboard, which can run listeners, so they find the touch already over.
      touchId_ = -1;
      // A finger lifted on the field: a tap, which brings the keyboard up.
      if (e.phase == TouchPhase::Ended && hitArea_->hitTest({e.x, e.y}))
        takeKeyboard(byteOfCharacter(text_, characterAt({e.x, e.y})));
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- look

std::string TextField::shown(size_t bytes) const {
  const std::string_view part = std::string_view(text_).substr(0, bytes);
  if (!secure_) return std::string(part);
  std::string mask;
  // One mask for each code point, not each byte: "a€" is 4 bytes and shows two.
  for (int i = charactersIn(part); i > 0; --i) mask += kMaskCharacter;
  return mask;
}

double TextField::widthOf(size_t bytes) const {
  if (bytes == 0) return 0;
  TextMeasurer* m = textMeasurer();
  return (m ? *m : approximateTextMeasurer()).measure(font_, fontSize_, shown(bytes), 0).width;
}

void TextField::refresh() {
  shownText_->setText(shown(text_.size()));
  placeholder_->isVisible = text_.empty();
  caret_->isVisible = hasKeyboard();
  // Keep the cursor in view, and no blank past the end of a long text.
  const double at = widthOf(cursor_), whole = widthOf(text_.size());
  // With innerWidth_ 100, a text 250 wide and the cursor at 180, a scroll_ of 0 becomes 80. If the
  // text then shrinks to 120 with the cursor at its end, the second clamp brings 80 down to 20.
  scroll_ = std::clamp(scroll_, at - innerWidth_, at);
  scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, whole - innerWidth_));
  shownText_->x = innerLeft_ - scroll_;
  caret_->x = innerLeft_ + at - scroll_;
}

TextField* newTextField(Group& parent, TextFieldOptions options) {
  // Services must be lent by now. The field keeps a reference to that input and uses it in its
  // destructor, so the input has to outlive it.
  return parent.make<TextField>(widgetServices()->input, std::move(options));
}

void setKeyboardFocus(TextField* field) {
  if (!field) return widgetServices()->input.setKeyboard(nullptr);
  field->takeKeyboard(field->text().size());
}

TextField* keyboardFocus() {
  const std::optional<WidgetServices> services = widgetServices();
  if (!services) return nullptr;
  // Also nullptr when the keyboard belongs to a receiver that is not a TextField.
  return dynamic_cast<TextField*>(services->input.keyboard());
}

}  // namespace engine
