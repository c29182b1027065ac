#pragma once
// level08 (trees): the level's surface heights, the steps and drawn widths of its jump
// platforms and the bodies of its platform pieces: every slot of tiles 1, 2, 4, 6 and 7
// (log boards, deep to the ground as drawn), the ground columns 3 to 5, the four ground jump platforms,
// and the overhead pieces, whose heights are their lower edges: the two hanging columns (from
// the top edge down), the rows of art 8, 10 and 12 (70-pixel boards) and the four upper jump
// platforms, hanging from the top edge by their steps.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level08 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {733, 382, 0, 630, 0, 892, 1049, 707, 0, 1083, 1211, 1337},
    {
        {"platform_column1", {961}},
        {"platform_column2", {706}},
        {"platform_column3", {888}},
        {"platform_column4", {376}},
        {"platform_column5", {626}},
        {"platform_jump2", {519, 631, 379}},
        {"platform_jump4", {634, 381, 758}},
        {"platform_jump5", {522, 379}},
        {"platform_jump6", {1338, 1212}},
        {"platform_jump7", {381, 523, 631}},
        {"platform_jump8", {1212, 1436}},
    },
};
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump2", {0, 393, 885, 2013}},
    {"platform_jump4", {0, 368, 725, 1098}},
    {"platform_jump5", {0, 369, 733}},
    {"platform_jump7", {0, 521, 906, 1408}},
    {"platform_jump8", {0, 478, 827}},
};
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 1.31}, {"platform_jump2", 1.31}, {"platform_jump3", 0.73}, {"platform_jump4", 0.71},
    {"platform_jump5", 0.48}, {"platform_jump6", 0.73}, {"platform_jump7", 0.92}, {"platform_jump8", 0.54},
};
inline constexpr double groundColumnWidth = 0.13, hangingColumnWidth = 0.16, rowThickness = 70;
// The columns drawn inside margins of their pictures end where their traced outlines do,
// x art pixels about the art's centre; column 5 fills its picture.
inline const AcrossTable columnEnds = {
    {"platform_column1", {-65, 65}},
    {"platform_column2", {-63, 65}},
    {"platform_column3", {-78, 76}},
    {"platform_column4", {-82, 83}},
};
// What the tables leave open, drawn to the art: the steps of the upper jump platforms 1, 3
// and 6.
inline const std::vector<double> platform_jump1_steps = {0, 392.58, 884.58, 2012.16};
inline const std::vector<double> platform_jump1_heights = {1150, 1250, 1100};
inline const std::vector<double> platform_jump3_steps = {0, 736.64, 1121.28};
inline const std::vector<double> platform_jump3_heights = {1290, 1400};
inline const std::vector<double> platform_jump6_steps = {0, 560.64, 1121.28};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level08
