#pragma once
// level06 (space): the level's surface heights, the steps and drawn widths of its jump
// platforms and the bodies of its platform pieces: every slot of tiles 1 to 3 (tile 1 the thin
// floor of the stacked decks, drawn and made a ledge, so that a cat runs on a lower deck
// beneath a higher one; tiles 2 and 3 boards deep to the ground), the nine ground jump
// platforms by their steps, the block `platform_column` (from 460 up to 655), and the overhead pieces, all hanging from the
// top edge: rows of art 9 and 12 and the four upper jump platforms.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level06 {

// obstaclePointFromBottom, tile types 1 to 12, the column and every jump platform.
inline const SurfaceHeights obstaclePointFromBottom = {
    {733, 383, 523, 0, 0, 0, 0, 0, 207, 0, 0, 836},
    {
        {"platform_column", {655}},
        {"platform_jump1", {1051, 633}},
        {"platform_jump2", {959, 838}},
        {"platform_jump3", {520, 760, 1050, 760, 520}},
        {"platform_jump4", {1055, 384, 1055}},
        {"platform_jump5", {837, 962}},
        {"platform_jump6", {633, 1052, 764, 524}},
        {"platform_jump7", {1207, 1090, 1207}},
        {"platform_jump8", {522, 383, 522}},
        {"platform_jump9", {1335, 1210, 1335, 1090, 838}},
        {"platform_jump10", {383, 633, 894, 633, 383}},
        {"platform_jump11", {381, 521}},
        {"platform_jump12", {762, 383, 892, 383, 762}},
        {"platform_jump13", {522, 383}},
        {"platform_jump14", {382, 524}},
    },
};
// platform_jump_x_value, art pixels from each ground jump platform's left edge.
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump1", {0, 1771, 1918}},
    {"platform_jump3", {0, 531, 914, 1392, 1775, 2305}},
    {"platform_jump4", {0, 495, 1136, 1502}},
    {"platform_jump6", {0, 143, 887, 1261, 1792}},
    {"platform_jump8", {0, 880, 1555, 2432}},
    {"platform_jump10", {0, 914, 1298, 1647, 2029, 3328}},
    {"platform_jump11", {0, 403, 768}},
    {"platform_jump12", {0, 237, 395, 614, 788, 1024}},
    {"platform_jump13", {0, 236, 640}},
    {"platform_jump14", {0, 403, 640}},
};
// jumpPlatformScale, x _H. The overhead ones (2, 5, 7, 9) are drawn at other widths.
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 1.25}, {"platform_jump2", 0.72},  {"platform_jump3", 1.5},   {"platform_jump4", 0.98},
    {"platform_jump5", 0.74}, {"platform_jump6", 1.17},  {"platform_jump7", 0.56},  {"platform_jump8", 1.58},
    {"platform_jump9", 3.55}, {"platform_jump10", 2.17}, {"platform_jump11", 0.5},  {"platform_jump12", 0.67},
    {"platform_jump13", 0.42}, {"platform_jump14", 0.42},
};
// The overhead rows' undersides, drawn to their art (the table's 207 for tile 9 is read by
// no rule of the level).
inline constexpr double row9Underside = 1090, row12Underside = 836;
// The upper jump platforms' steps as drawn: art pixels across the solid part, centred.
inline const std::map<std::string, std::vector<double>, std::less<>> upperSteps = {
    {"platform_jump2", {0, 555.5, 1111}},
    {"platform_jump5", {0, 568.32, 1136.64}},
    {"platform_jump7", {0, 286.72, 573.44, 860.16}},
    {"platform_jump9", {0, 1090.56, 2181.12, 3271.68, 4362.24, 5452.8}},
};
inline constexpr double columnWidth = 0.13, columnBase = 460, deckFloor = 48;
// The column's block is drawn inside its picture from its traced outline's left end to the
// picture's right edge (the tracing reaches 3.7 pixels past it), x about the art's centre.
inline constexpr Across columnEnds = {-84.5, 99.84};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level06
