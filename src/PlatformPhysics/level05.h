#pragma once
// level05 (fairground): the level's surface heights, the steps of its ground jump platform
// and the bodies of its platform pieces: every slot of run tiles 2, 4, 6, 8, 9 and 10 (boards, deep
// to the ground as they are drawn), the four ground columns, the jump platform `platform_jump1`
// (two steps), the overhead rows of art 12 and 13 (their heights are undersides: the gate of
// run 1 reaches up to row 13) and of art 14 (a ledge whose top the bridge beside it
// continues), and the two upper jump platforms, hanging from the top edge down to their
// undersides.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level05 {

// obstaclePointFromBottom, tile types 1 to 14 (1, 3, 5, 7 and 11 place nothing).
inline const SurfaceHeights obstaclePointFromBottom = {
    {734, 384, 0, 524, 0, 634, 0, 764, 894, 1054, 0, 991, 1336, 836},
    {
        {"platform_column1", {524}},
        {"platform_column2", {634}},
        {"platform_column3", {764}},
        {"platform_column4", {894}},
        {"platform_jump1", {384, 763}},
        {"platform_jump2", {1225, 1336}},
        {"platform_jump3", {1230, 836}},
    },
};
// platform_jump_x_value: the one list of the ground jump platform `platform_jump1`.
inline const std::vector<double> platform_jump_x_value = {0, 1054, 1678};
// The drawn widths of the columns and jump platforms, x _H (fixed factors of the level).
inline constexpr double columnWidth = 0.105;
// Columns 1 and 2 are drawn inside margins of their pictures and end where their traced
// outlines do, x art pixels about the art's centre; 3 and 4 fill their pictures.
inline const AcrossTable columnEnds = {
    {"platform_column1", {-79.5, 80.5}},
    {"platform_column2", {-79.5, 80.5}},
};
inline constexpr double jump1Width = 1.09, jump2Width = 1.29, jump3Width = 0.88;
// The upper jump platforms' art changes step halfway across.
inline const std::vector<double> platform_jump2_steps = {0, artWidth(jump2Width) / 2, artWidth(jump2Width)};
inline const std::vector<double> platform_jump3_steps = {0, artWidth(jump3Width) / 2, artWidth(jump3Width)};

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level05
