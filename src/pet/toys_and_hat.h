#pragma once
// toys_and_hat: where each wearable sits on a cat, per cat sequence, and which of its
// frames it shows while the cat runs.
//
// An offset is in design units of 12/65 of a content point: x to the right of the centre
// of the cat sprite, y upwards from it. It marks the middle of the item's bottom edge, so
// an item of height h worn for a sequence sits at (x k, -(y k) - h / 2) in the cat's group,
// with k = wearScale. Sequences without a row (the grooming, sleeping and playing ones and
// the endless chase and run copies) and items without a column (the toys) give nothing:
// a worn item then keeps its frame and place.
#include <array>
#include <optional>
#include <string_view>

namespace engine {
class DisplayObject;
}

namespace toys_and_hat {

inline constexpr double wearScale = 0.18461538461538463;  // 60 / 325

struct Offset {
  double x, y;
};

// The columns, in the order of the rows below.
inline constexpr std::array<std::string_view, 12> items = {
    "birthdayhat", "bunnyear", "chefhat", "crown",     "sombrero",     "tophat",
    "witchhat",    "unicorn_horn", "bowtie", "christmashat", "bread", "monocle",
};

struct Row {
  std::string_view sequence;
  std::array<Offset, 12> offsets;  // by the columns above
};

inline constexpr std::array<Row, 12> table = {{
    {"Eat", {{{-20, 30}, {-20, 30}, {-20, 30}, {-20, 30}, {-20, 11}, {-20, 5}, {-20, 6}, {-20, 30}, {-20, -154}, {2, 24}, {-20, -131}, {3, -118}}}},
    {"Litter", {{{-45, 74}, {-45, 74}, {-45, 74}, {-45, 74}, {-45, 55}, {-45, 54}, {-45, 50}, {-45, 74}, {-45, -110}, {-23, 68}, {-45, -87}, {-22, -74}}}},
    {"Pet", {{{-14, 66}, {-14, 66}, {-14, 66}, {-14, 66}, {-14, 47}, {-14, 46}, {-14, 42}, {-14, 66}, {-20, -110}, {2, 60}, {-14, -95}, {9, -82}}}},
    {"Scratch", {{{-41, -18}, {-41, -18}, {-41, -18}, {-41, -18}, {-41, -37}, {-41, -38}, {-41, -40}, {-41, -18}, {-41, -167}, {-19, -24}, {-41, -153}, {-41, -128}}}},
    {"Sit", {{{-20, 74}, {-20, 74}, {-20, 74}, {-20, 74}, {-20, 55}, {-20, 54}, {-20, 50}, {-20, 74}, {-20, -110}, {2, 68}, {-20, -87}, {3, -74}}}},
    {"SitSad", {{{-20, 74}, {-20, 74}, {-20, 74}, {-20, 74}, {-20, 55}, {-20, 54}, {-20, 50}, {-20, 74}, {-20, -110}, {2, 68}, {-20, -87}, {3, -74}}}},
    {"Walk", {{{-20, 74}, {-20, 74}, {-20, 74}, {-20, 74}, {-20, 55}, {-20, 54}, {-20, 50}, {-20, 74}, {-20, -110}, {2, 68}, {-20, -87}, {3, -74}}}},
    {"WalkSad", {{{-20, 74}, {-20, 74}, {-20, 74}, {-20, 74}, {-20, 55}, {-20, 54}, {-20, 50}, {-20, 74}, {-20, -110}, {2, 68}, {-20, -87}, {3, -74}}}},
    {"WalkRight", {{{20, 74}, {20, 74}, {20, 74}, {20, 74}, {20, 55}, {20, 54}, {20, 50}, {20, 74}, {20, -110}, {40, 68}, {20, -87}, {50, -74}}}},
    {"WalkSadRight", {{{20, 74}, {20, 74}, {20, 74}, {20, 74}, {20, 55}, {20, 54}, {20, 50}, {20, 74}, {20, -110}, {40, 68}, {20, -87}, {50, -74}}}},
    {"Run", {{{-64, 57}, {0, 57}, {-64, 57}, {-64, 57}, {-55, 57}, {-34, 37}, {-43, 60}, {-83, 60}, {-68, -96}, {-42, 53}, {-46, -88}, {-64, -52}}}},
    {"RunRight", {{{64, 57}, {0, 57}, {64, 57}, {64, 57}, {55, 57}, {34, 37}, {43, 60}, {83, 60}, {68, -96}, {20, 53}, {46, -88}, {64, -52}}}},
}};

// The offset of an item worn for a sequence, or nothing.
std::optional<Offset> offset(std::string_view sequence, std::string_view item);

// The frame a worn item of `frameCount` frames shows for a sequence: the last on
// "RunRight", the one before it on "Run" (for three frames), else the first.
int frameFor(std::string_view sequence, int frameCount);

// Sets that frame on the item's sprite; an item that is a plain image is left alone.
void getFrameNumber(std::string_view sequence, engine::DisplayObject& item);

}  // namespace toys_and_hat
