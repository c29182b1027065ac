#pragma once
// level11 (castles): the level's surface heights, the steps and drawn widths of its jump
// platforms and the bodies of its platform pieces: every slot of tiles 1, 2, 5 and 6 and
// platform_column1 (the tiles ledges, the column down to the band; pads 3 and 4 stand
// under runs 13 and 15), the ground jump platforms 1 and 5, the overhead rows
// of arts 08 to 12, drawn from their underside up (their gates, spikes and pads hang from
// those lines), and the overhead jump platforms 2 and 4, hanging with each height a step's
// underside.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level11 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {733, 423, 0, 662, 782, 921, 0, 932, 1042, 1211, 1302, 1461},
    {
        {"platform_column1", {782}},
        {"platform_jump1", {783, 421}},
        {"platform_jump2", {1460, 1042}},
        {"platform_jump3", {523, 421, 662}},
        {"platform_jump4", {671, 1042}},
        {"platform_jump5", {424, 784}},
        {"platform_jump6", {1460, 1301}},
    },
};
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump1", {0, 1006, 2560}}, {"platform_jump2", {0, 263, 614}},
    {"platform_jump3", {0, 241, 401, 896}}, {"platform_jump4", {0, 221, 862}},
    {"platform_jump5", {0, 785, 1152}}, {"platform_jump6", {0, 285, 2429}},
};
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 1.67}, {"platform_jump2", 0.4}, {"platform_jump3", 0.58},
    {"platform_jump4", 0.56}, {"platform_jump5", 0.75}, {"platform_jump6", 1.58},
};
inline constexpr double groundColumnWidth = 0.13;
// The column is drawn inside margins of its picture and ends where its traced outline does,
// x art pixels about the art's centre.
inline constexpr Across column1Ends = {-87.5, 88.5};
inline constexpr double rowThickness = 70;  // art pixels of an overhead row, up from its underside
inline constexpr const char* groundJumps[] = {"platform_jump1", "platform_jump5"};
inline constexpr const char* overheadJumps[] = {"platform_jump2", "platform_jump4"};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level11
