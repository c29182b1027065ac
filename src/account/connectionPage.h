#pragma once
// connectionPage: the profile overlay. It connects the social account ("FB_Login") or
// disconnects it ("LogOut"); "Sub_Exit" and the back key go back to the settings. Shown
// modal over a room, built afresh on each visit with the look of loginSuccess.
//
// The operations below act on the overlay while it is shown and change nothing otherwise,
// so the backend client and the sign-in work before, after and without it.
#include <string>

namespace connectionPage {

void registerScene();

// true: the signed-out look (connect button and its texts); false: the signed-in look.
void changeBtnVisibility(bool signedOut);
// true enables the close, connect and log-out buttons and gives the signed-in look; false
// disables them.
void enableDisableBtn_connectionPage(bool enable);
// A message panel with `text` and the OK step `next` in the overlay's own top group.
void displayWarningPanelIn_connectionPage(const std::string& text, const std::string& next);
// After a failed or cancelled step: the buttons enabled again, with the look of
// loginSuccess.
void restoreButtons();

// The two looks' texts.
inline constexpr const char* signedOutTop =
    "IF YOU WANT TO SAVE ALL YOUR DATA AND PURCHASES\nPLEASE CONNECT WITH FACEBOOK BY CLICKING\nTHE FACEBOOK BUTTON BELOW";
inline constexpr const char* signedOutBottom = "IT WILL ALSO ALLOW YOU TO PLAY ON MULTIPLE DEVICES";
inline constexpr const char* signedInTop = "IF YOU WANT TO CHANGE USER OF THE APP\nCLICK ON THE BUTTON BELOW";
// Signed in, the friend code follows this label.
inline constexpr const char* friendCodeLabel = "YOUR FRIEND CODE: ";
inline constexpr const char* signedInBottom =
    "PROGRESS OF THE GAME WILL BE LOST UNTILL YOU\nRECONNECT WITH YOUR FACEBOOK PROFILE.";

}  // namespace connectionPage
