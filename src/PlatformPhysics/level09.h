#pragma once
// level09 (machines): the level's surface heights, the steps and drawn widths of its ten jump
// platforms and the bodies of its platform pieces: the caps of tiles 1, 3, 5, 6 and 7 and the
// mids of 1, 3, 6 and 7 (boards, deep to the ground as drawn), the seven ground jump platforms, whose heights
// are walking surfaces, and the three overhead ones (4, 8 and 10), hanging from the top edge
// with each height a step's underside.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level09 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {733, 0, 573, 0, 893, 1054, 1204},
    {
        {"platform_jump1", {893, 725, 574, 423, 893}},
        {"platform_jump2", {1203, 426}},
        {"platform_jump3", {893, 426, 893}},
        {"platform_jump4", {1436, 1276, 796, 1436}},
        {"platform_jump5", {1053, 425, 573, 425, 573}},
        {"platform_jump6", {426, 573, 726, 895}},
        {"platform_jump7", {726, 575, 726, 575, 726}},
        {"platform_jump8", {1437, 1275, 1136, 991, 837, 991, 1136, 1275, 1437}},
        {"platform_jump9", {426, 576, 727, 893, 1054, 1203}},
        {"platform_jump10", {1436, 1140, 1277, 1140, 1277, 1436}},
    },
};
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump1", {0, 1263, 1648, 1904, 2932, 3104}},
    {"platform_jump2", {0, 181, 1988}},
    {"platform_jump3", {0, 177, 1171, 1346}},
    {"platform_jump4", {0, 319, 575, 1312, 1557}},
    {"platform_jump5", {0, 1009, 2031, 2191, 3301, 3477}},
    {"platform_jump6", {0, 527, 1041, 1425, 1920}},
    {"platform_jump7", {0, 176, 654, 812, 1294, 1470}},
    {"platform_jump8", {0, 150, 276, 402, 660, 1908, 2402, 2913, 3295, 3776}},
    {"platform_jump9", {0, 656, 2193, 2707, 3214, 3727, 4352}},
    {"platform_jump10", {0, 1243, 2237, 3272, 3434, 4537, 8114}},
};
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 2.02}, {"platform_jump2", 1.29}, {"platform_jump3", 0.88}, {"platform_jump4", 1.01},
    {"platform_jump5", 2.26}, {"platform_jump6", 1.25}, {"platform_jump7", 0.96}, {"platform_jump8", 2.46},
    {"platform_jump9", 2.83}, {"platform_jump10", 5.28},
};
// The ground jump platforms (the runs' own) and the overhead ones.
inline constexpr const char* groundJumps[] = {"platform_jump1", "platform_jump2", "platform_jump3", "platform_jump5",
                                              "platform_jump6", "platform_jump7", "platform_jump9"};
inline constexpr const char* overheadJumps[] = {"platform_jump4", "platform_jump8", "platform_jump10"};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level09
