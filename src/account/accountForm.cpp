/*
 * Lays out the shared account form from the screen size and hands back pointers to its two inputs.
 * build() stacks the title and both rows downwards from 0.3 of the height and records where the
 * password row stands, so that a caller can place button() below it. The widgets are created in
 * the caller's group; Form only points to them.
 */
#include "account/accountForm.h"

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/native/Native.h"
#include "engine/widget/TextField.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "state/globals.h"

namespace accountForm {
namespace {

constexpr engine::Color black{0, 0, 0, 1};
constexpr double labelSize = 15, inputHeight = 30;
// The rows' inputs stand right of the centre so that label and input together are centred.
constexpr double inputShift = 40, labelGap = 8;

// Places one label and its input on a common line y. With W_ = 320 the input is 160 wide about x =
// 200, so it covers 120 to 280 and the label ends at 112.
engine::TextField* row(engine::Group& view, const std::string& label, const std::string& id, double y,
                       bool masked) {
  const double inputW = W_ * 0.5, inputX = W_ / 2 + inputShift;
  engine::Text* text = engine::newText(view, label, inputX - inputW / 2 - labelGap, y, newFont, labelSize);
  // Anchored by its right edge, so labels of different lengths all end at the same gap before the
  // input.
  text->anchorX = 1;
  text->color = black;

  engine::TextFieldOptions o;
  o.width = inputW;
  o.height = inputHeight;
  o.id = id;
  o.font = newFont;
  o.fontSize = labelSize;
  o.textColor = black;
  o.isSecure = masked;
  o.hasBackground = false;
  // Both phases are handled, so the keyboard goes away whether the player submits the text or
  // simply leaves the field.
  o.listener = [](const engine::TextFieldEvent& e) {
    if (e.phase == engine::TextFieldPhase::ended || e.phase == engine::TextFieldPhase::submitted)
      engine::setKeyboardFocus(nullptr);
  };
  engine::TextField* field = engine::newTextField(view, std::move(o));
  field->setPosition(inputX, y);
  return field;
}

}  // namespace

Form build(engine::Group& view, const std::string& title) {
  engine::newImage(view, "Images/bg.png", W_ / 2, H_ / 2, W_, H_);
  engine::Text* heading = engine::newText(view, title, W_ / 2, H_ * 0.3, newFont, 35);
  heading->color = black;
  heading->name = "title";

  Form form;
  const double userY = H_ * 0.3 + 48;
  form.userName = row(view, "User Name : ", "userName", userY, false);
  // The title's centre is at 0.3 of the height, the user name 48 below it and the password 40
  // below that.
  form.passwordY = userY + rowStep + 4;
  form.password = row(view, "Password   : ", "password", form.passwordY, true);
  return form;
}

// The label doubles as the button's id, so changing the wording changes the id as well.
engine::Button* button(engine::Group& view, const std::string& label, double y, std::function<void()> onRelease) {
  engine::RectButtonOptions o;
  o.width = 250;
  o.height = 30;
  o.cornerRadius = 8;
  o.fill = createWidget::buttonColorDefault;
  o.fillOver = createWidget::buttonColorOver;
  o.stroke = createWidget::buttonColorDefault;
  o.strokeWidth = 2;
  o.id = label;
  o.label = label;
  o.font = newFont;
  o.fontSize = 17;
  o.labelColor = {1, 1, 1, 1};
  o.labelOverColor = {1, 1, 1, 0.5f};
  // Wraps the plain callback in the engine's listener form: the event is dropped and true is
  // returned after each call. The callback is called without a check, so it must not be empty.
  o.onRelease = [onRelease = std::move(onRelease)](const engine::ButtonEvent&) {
    onRelease();
    return true;
  };
  engine::Button* b = engine::newRectButton(view, std::move(o));
  b->setPosition(W_ / 2, y);
  return b;
}

void message(const std::string& text) { engine::app().native().showAlert("Message", text, {"OK"}); }

}  // namespace accountForm
