#pragma once
// bathroomScene: the second room of the household.
//
// The tub, the shower head, the soap, the first-aid box with its pill, the sink, the window
// and the mat, the litter box, the scratcher, the ball on a string and all twenty cats,
// which live there by the rule set of pet/catLife.h with the bathroom's policy (a lower
// floor, no hunger, no bed or dressing, the tub seat and the drop lines). The care tools
// are the room's own: a cat dropped on the free tub takes its seat; the soap rubbed over it
// raises up to three bubbles; the shower held over it washes one away each second and
// takes the dust cloud; when the last bubble goes the cat hops out and sparkles. A pill
// dragged from the first-aid box onto a sick cat cures it.
//
// Built afresh on each visit (SceneLife::perVisit); the tub is empty at every entry. Its
// music (sounds/song2.mp3, without end) starts at each entry except when it is rebuilt
// through its relay "reloadBathroom". It opens the help overlay by itself while
// bathroomHelpFirst of save_data is false. While it is built it answers the hook
// startBathroomBackgroundAudio.
#include <array>
#include <string_view>

#include "pet/catsItemsModule.h"

namespace bathroom {

inline constexpr const char* background = "Images/bathroom/bathroom _bg.png";
inline constexpr const char* music = "sounds/song2.mp3";

// The menu column, top to bottom (catsItemsModule::createMenuColumn places it).
inline constexpr catsItemsModule::MenuColumn menuColumn = {{
    {"Setting", "Images/menu/settings_button.png"},
    {"Ads", "Images/menu/tv_buttons.png"},
    {"Store", "Images/menu/store_button.png"},
    {"Home", "Images/menu/home_button.png"},
    {"Cat", "Images/menu/cats_button.png"},
    {"Game", "Images/menu/game_button.png"},
}};
inline constexpr const char* helpButton = "Images/bathroom/help_button/help.png";

// The room's fixed pieces: image, size as fractions of H_ (w, h).
struct Piece {
  std::string_view id;
  std::string_view image;
  double w, h;
};
inline constexpr std::array<Piece, 6> pieces = {{
    {"FirstAid", "Images/bathroom/firstaid_box.png", 0.4727, 0.29},
    {"Sink", "Images/bathroom/sink.png", 0.324, 0.24},
    {"Window", "Images/bathroom/window.png", 0.5076, 0.36},
    {"Tub", "Images/bathroom/bathtub.png", 0.53, 0.25},
    {"FloorMat", "Images/bathroom/floormat.png", 0.2445, 0.15},
    {"ShowerHead", "Images/bathroom/showerhead.png", 0.128, 0.2},
}};

// Washing: bubbles at these rub counts; a release after soapWornOut rubs puts the soap
// away until the next seat; the shower ticks once a second, at most three times.
inline constexpr std::array<int, 3> bubbleAt = {15, 30, 45};
inline constexpr int soapWornOut = 150;
inline constexpr double tickMs = 1000, hopDelayMs = 1000, hopMs = 200, flyBackMs = 200;
inline constexpr double pillBackMs = 500, pillEatMs = 500, pillCureMs = 1000;

// Registers the scene under "bathroomScene".
void registerScene();

}  // namespace bathroom
