#pragma once
// The game's fixed vocabulary: every cat, item and level is known everywhere by its id, and
// these lists give each its number (position n holds number n, counted from 1).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prop {

inline constexpr std::array<std::string_view, 20> catTbl = {
    "cat1",  "cat2",  "cat3",  "cat4",  "cat5",  "cat6",  "cat7",  "cat8",  "cat9",  "cat10",
    "cat11", "cat12", "cat13", "cat14", "cat15", "cat16", "cat17", "cat18", "cat19", "cat20",
};

// Toys and wearables, in the order the store and the backend record list them.
inline constexpr std::array<std::string_view, 16> itemTbl = {
    "birthdayhat", "bowtie",     "bread",      "bunnyear",     "chefhat", "christmashat",
    "crown",       "monocle",    "scratcher",  "sombrero",     "tophat",  "witchhat",
    "wool_ball",   "shaft_ball", "laser_tool", "unicorn_horn",
};

inline constexpr std::array<std::string_view, 11> levelTbl = {
    "level01", "level02", "level03", "level04", "level05", "level06",
    "level07", "level08", "level09", "level10", "level11",
};

inline constexpr std::size_t catCount = catTbl.size();
inline constexpr std::size_t levelCount = levelTbl.size();

// The range of a credit value (`totalCredit`, `diffCredit`): from -creditLimit to
// creditLimit. The game keeps its credits within it, and the backend's records hold it whole.
inline constexpr std::int64_t creditLimit = 999'999'999;

// The id of cat or level number n (1-based), as the lists above give it.
constexpr std::string_view catId(std::size_t n) { return catTbl.at(n - 1); }
constexpr std::string_view levelId(std::size_t n) { return levelTbl.at(n - 1); }

}  // namespace prop
