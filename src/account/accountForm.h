#pragma once
// accountForm: the layout the e-mail log-in and registration forms share (login,
// createAccount): the background, a title, the rows "User Name : " and "Password   : " with
// their single-line inputs (the password masked), and the rounded text button.
//
// Ending or submitting either input puts the keyboard away.
#include <functional>
#include <string>

namespace engine {
class Button;
class Group;
class TextField;
}  // namespace engine

namespace accountForm {

struct Form {
  engine::TextField* userName = nullptr;
  engine::TextField* password = nullptr;
  double passwordY = 0;  // the password row's centre, for what goes under it
};

// Draws the background, the title and both rows into `view`.
Form build(engine::Group& view, const std::string& title);

// The form's rounded button, 250 x 30, centred at (W_ / 2, y); `onRelease` runs when it is
// released over itself.
engine::Button* button(engine::Group& view, const std::string& label, double y, std::function<void()> onRelease);

// The native alert "Message" with `text` and "OK".
void message(const std::string& text);

// How far below the password row the next line of the form stands.
inline constexpr double rowStep = 36;

}  // namespace accountForm
