#pragma once
// level10 (eggs): the level's surface heights, the steps and drawn widths of its three jump
// platforms and the bodies of its platform pieces: the caps of tiles 1, 2, 3, 5, 6, 7 and 8
// and the mids of all but 6 (boards, deep to the ground as drawn), the jump platforms, and the overhead rows of
// arts 10, 11 and 12, ledges whose tops stand at their heights (art 13 is built hidden and
// needs no body).
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level10 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {733, 425, 573, 0, 761, 893, 1053, 1396, 0, 670, 832, 993, 1142},
    {
        {"platform_jump1", {893, 760, 574, 423}},
        {"platform_jump2", {423, 574, 760, 893}},
        {"platform_jump3", {1053, 423}},
    },
};
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump1", {0, 1779, 2160, 2416, 2816}},
    {"platform_jump2", {0, 395, 649, 1039, 2816}},
    {"platform_jump3", {0, 369, 1408}},
};
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 1.83}, {"platform_jump2", 1.83}, {"platform_jump3", 0.92}};
inline constexpr double rowThickness = 60;  // art pixels of an overhead row's ledge, as drawn

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level10
