#pragma once
// level07 (winter): the level's surface heights, the steps of its jump platform and the
// bodies of its platform pieces: the caps of tiles 1, 2, 4, 5 and 7 and the mids of 2, 4, 5
// and 7 (ice-brick boards, deep to the ground as drawn), the ground columns 1 to 4 and 8, the four-step jump
// platform, the overhead rows of art 8 and 11 (70-pixel boards whose heights are
// undersides), the hanging columns 5 and 6 and the short column 7, whose height 478 marks its
// underside: it hangs over run 20 and bridge 5 lies just under it.
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level07 {

// obstaclePointFromBottom, tile types 1 to 10 (11, an overhead art, has no entry) and columns.
inline const SurfaceHeights obstaclePointFromBottom = {
    {734, 423, 573, 723, 893, 0, 1203, 1387, 0, 980},
    {
        {"platform_column1", {422}},
        {"platform_column2", {893}},
        {"platform_column3", {1053}},
        {"platform_column4", {573}},
        {"platform_column5", {1266}},
        {"platform_column6", {1437}},
        {"platform_column7", {478}},
        {"platform_column8", {723}},
        {"platform_jump1", {423, 571, 721, 571}},
    },
};
inline const std::map<std::string, std::vector<double>, std::less<>> platform_jump_x_value = {
    {"platform_jump1", {0, 291, 604, 957, 1450}},
};
inline constexpr double groundColumnWidth = 0.13, jump1Width = 0.94;
// Columns 1 and 2 are drawn inside margins of their pictures and end where their traced
// outlines do, x art pixels about the art's centre; 3, 4 and 8 fill their pictures.
inline const AcrossTable columnEnds = {
    {"platform_column1", {-98, 97}},
    {"platform_column2", {-96, 97}},
};
// Drawn widths of the overhead columns, x _H (column 7 is drawn 0.204 once and 0.2 once).
inline constexpr double column5Width = 0.2, column6Width = 0.22, column7Width = 0.204;
// The overhead rows' undersides as drawn (tile 11 has no height in the tables).
inline constexpr double row8Underside = 1387, row11Underside = 1150;
inline constexpr double column7Thickness = 200, rowThickness = 70;

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level07
