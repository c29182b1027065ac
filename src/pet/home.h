#pragma once
// home: the main room and the first scene after start-up.
//
// For now a plain room: the background, the menu column of six buttons (handled by the
// app-wide dispatch of createWidget) and the credit plate showing totalCredit, so that every
// overlay of the app frame can be reached and a reward can be seen. The cats, items and toys
// come with the room itself.
//
// Built afresh on each visit (SceneLife::perVisit). It removes the loading
// splash once it has shown. Its music (sounds/song1.mp3, without end) starts at each entry
// except when it is rebuilt through its relay "reloadHome" from anything but the level
// selection (tempSceneName "levelSelection").
//
// While it is built it answers the hooks startHomeBackgroundAudio, changeAfterOverlay and
// resumeAudio (state/hooks.h).
#include <array>
#include <string_view>

namespace home {

inline constexpr const char* background = "Images/homepage/home_bg.png";
inline constexpr const char* music = "sounds/song1.mp3";

// The menu column, top to bottom: 45 x 45 buttons at x = W_ - 27.5, the k-th centred at
// y = H_ / 2 - 132.5 + 50 (k - 1). The pressed image adds "_pressed" before ".png".
struct MenuButton {
  std::string_view id;
  std::string_view image;
};
inline constexpr std::array<MenuButton, 6> menuColumn = {{
    {"Setting", "Images/menu/settings_button.png"},
    {"Ads", "Images/menu/tv_buttons.png"},
    {"Store", "Images/menu/store_button.png"},
    {"Bathroom", "Images/menu/bathroom_button.png"},
    {"Cat", "Images/menu/cats_button.png"},
    {"Game", "Images/menu/game_button.png"},
}};
inline constexpr double menuButtonSize = 45;

// The credit plate, 130 x 50.7 in the top-left corner; the number in newFont 18, 20 points
// right of the plate's centre, with the id "totalCredit".
inline constexpr const char* creditPlate = "Images/homepage/credits.png";
inline constexpr double plateWidth = 130, plateHeight = 50.7;

// Registers the scene under "home".
void registerScene();

}  // namespace home
