#pragma once
// home: the main room and the first scene after start-up.
//
// The room with its furniture, the shelf of wearables, the toys, the food bowl, the litter
// box and all twenty cats living there (their life is the rule set of pet/catLife.h with
// home's policy; the bowl, the dressing, the wool ball and the laser chase are home's own),
// the menu column of six buttons (handled by the app-wide dispatch of createWidget) and the
// credit plate showing totalCredit.
//
// Built afresh on each visit (SceneLife::perVisit). It removes the loading splash once it
// has shown. Its music (sounds/song1.mp3, without end) starts at each entry except when it
// is rebuilt through its relay "reloadHome" from anything but the level selection
// (tempSceneName "levelSelection").
//
// While it is built it answers the hooks startHomeBackgroundAudio, changeAfterOverlay and
// resumeAudio (state/hooks.h).
#include <array>
#include <string_view>

#include "pet/catsItemsModule.h"

namespace home {

inline constexpr const char* background = "Images/homepage/home_bg.png";
inline constexpr const char* music = "sounds/song1.mp3";

// The menu column, top to bottom (catsItemsModule::createMenuColumn places it).
inline constexpr catsItemsModule::MenuColumn menuColumn = {{
    {"Setting", "Images/menu/settings_button.png"},
    {"Ads", "Images/menu/tv_buttons.png"},
    {"Store", "Images/menu/store_button.png"},
    {"Bathroom", "Images/menu/bathroom_button.png"},
    {"Cat", "Images/menu/cats_button.png"},
    {"Game", "Images/menu/game_button.png"},
}};

// The credit plate, 130 x 50.7 in the top-left corner; the number in newFont 18, 20 points
// right of the plate's centre, with the id "totalCredit".
inline constexpr const char* creditPlate = "Images/homepage/credits.png";
inline constexpr double plateWidth = 130, plateHeight = 50.7;

// The room's items: height, width (the height times an aspect factor), frame count and the
// shelf spot, from the shelf's left edge L = 0.6 W - 114.4 and top edge T = 0.26 H - 65
// (the unicorn horn stands at y = 0.27 H). A many-frame item's sheet is one row of frames.
struct ItemRow {
  std::string_view id;
  double height, width;
  int frames;
  double dx, dy;          // shelf spot: (L + dx, T + dy)
  bool yOfScreen = false; // dy is a fraction of H instead
  bool onShelf = true;
};
inline constexpr std::array<ItemRow, 13> itemTable = {{
    {"birthdayhat", 35, 23.1, 3, 45, 105},
    {"witchhat", 50, 57.25, 3, 55, 22},
    {"sombrero", 30, 53.1, 1, 120, 26},
    {"bread", 40, 47.2, 3, 180, 22},
    {"christmashat", 30, 44.1, 2, 45, 70},
    {"bowtie", 12, 23.04, 3, 85, 65},
    {"bunnyear", 30, 35.25, 3, 185, 107},
    {"chefhat", 30, 37.5, 1, 135, 107},
    {"crown", 30, 41.4, 1, 85, 107},
    {"monocle", 25, 49, 3, 125, 65},
    {"tophat", 40, 29.2, 2, 165, 65},
    {"unicorn_horn", 30, 17.1, 3, 200, 0.27, true},
    {"laser_tool", 40, 49.6, 3, 0, 0, false, false},
}};
// The eight hats share the slot "hat"; the others have a slot of their own.
inline constexpr std::array<std::string_view, 8> hats = {"birthdayhat", "crown",    "chefhat",      "tophat",
                                                         "witchhat",    "sombrero", "christmashat", "unicorn_horn"};
// The order in which a dressed cat's worn items are placed.
inline constexpr std::array<std::string_view, 5> slots = {"bunnyear", "bowtie", "monocle", "bread", "hat"};
inline constexpr double wornMs = 15000, flyBackMs = 200;
inline constexpr double chaseFirstPace = 30, chasePace = 40;  // ms per point
inline constexpr int chaseLeg = 30, dotEvery = 10;

// Registers the scene under "home" and sets its hooks.
void registerScene();

}  // namespace home
