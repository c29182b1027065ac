#pragma once
// catPage: the whole household at a glance. The twenty cats and the sixteen toys and
// wearables, each in a framed cell of a grid that scrolls vertically, with a scroll bar of
// its own whose pointer follows the list and can be dragged to scroll it.
//
// A scene, entered by the "Cat" button of either room and left by its close button
// "CatPageExit" or the back key, through the relay of the room it came from. Every cat and
// item belongs to the player, so every cell simply shows its cat or item; the cells take no
// taps. Built afresh on each visit: it removes itself once it has hidden.
//
// The page borrows the twenty shared cat sprites from its show "did" to its hide "will",
// showing each still on the first frame of "Sit" at 0.7 scale; it gives all twenty back
// (kit/sprites.h) when it leaves.
//
// While it is built it answers changeEventInCatPage (state/hooks.h): false locks the
// list and freezes the pointer, true unlocks both. The page starts enabled and never
// disables itself.
#include <array>
#include <string_view>

namespace catPage {

inline constexpr const char* background = "Images/cat_page/gameplay_bg.png";
inline constexpr const char* title = "Images/cat_page/catpage_title.png";
inline constexpr const char* gridPanel = "Images/cat_page/blue_bg.png";
inline constexpr const char* cellFrame = "Images/cat_page/frames.png";
inline constexpr const char* scrollBar = "Images/cat_page/scroll_bar.png";
inline constexpr const char* scrollBarPointer = "Images/cat_page/scroll_bar_pointer.png";

// The cells, row by row, five to a row; the cats take the first cells of rows 1 to 7, the
// items fill the rest in itemTbl order. Row 8 holds one cell.
inline constexpr int cellsPerRow = 5;
inline constexpr std::array<std::array<std::string_view, cellsPerRow>, 8> cells = {{
    {"cat1", "cat2", "cat3", "birthdayhat", "bowtie"},
    {"cat4", "cat5", "cat6", "bread", "bunnyear"},
    {"cat7", "cat8", "cat9", "chefhat", "christmashat"},
    {"cat10", "cat11", "cat12", "crown", "monocle"},
    {"cat13", "cat14", "cat15", "scratcher", "sombrero"},
    {"cat16", "cat17", "cat18", "tophat", "witchhat"},
    {"cat19", "cat20", "wool_ball", "shaft_ball", "laser_tool"},
    {"unicorn_horn"},
}};

// Each item cell shows the item's picture (kit/sprites.h itemFile) `height` points high
// and height x widthFactor wide; a sheet of more than one frame shows its frame 1.
struct ItemPicture {
  std::string_view item;
  double height;
  double widthFactor;
  int frames;
};
inline constexpr std::array<ItemPicture, 16> itemPictures = {{
    {"birthdayhat", 35, 0.66, 3},
    {"bowtie", 15, 1.95, 3},
    {"bread", 45, 1.18, 3},
    {"bunnyear", 30, 1.167, 3},
    {"chefhat", 30, 1.25, 1},
    {"christmashat", 30, 1.5, 2},
    {"crown", 30, 1.38, 1},
    {"monocle", 30, 1.96, 3},
    {"scratcher", 20, 2.63, 1},
    {"sombrero", 30, 1.77, 1},
    {"tophat", 40, 0.73, 2},
    {"witchhat", 40, 1.15, 3},
    {"wool_ball", 40, 0.86, 1},
    {"shaft_ball", 35, 0.57, 1},
    {"laser_tool", 40, 1.24, 3},
    {"unicorn_horn", 30, 0.56, 3},
}};

// The grid, in content points of the scroll view's content: 60 x 60 frames whose centres
// lie 70 apart, the first row's at y = 35, the first column's at x = 0 of the two layers
// (frames below, cells above), which stand at x = W_ / 2 - 175.
inline constexpr double frameSize = 60, cellPitch = 70, firstRowY = 35, gridLeftFromCentre = 175;
inline constexpr double scrollHeight = cells.size() * cellPitch;  // 560
inline constexpr double catScale = 0.7;

// How far the pointer moves per point the list scrolls: the bar's height over 360 on a
// device whose model begins "iPad", over 400 elsewhere.
double scrollFactor(double barHeight);

// Registers the scene under "catPage".
void registerScene();

}  // namespace catPage
