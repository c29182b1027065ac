#pragma once
// level04 (farm): the level's surface heights, the steps and drawn widths of its jump
// platforms and the bodies of its platform pieces: the "_mid" bodies of run types 1, 4, 6, 8
// and 9 (soil deep to the ground), the ground columns `platform_column3` and
// `platform_column4`, the jump platforms `platform_jump1` and `platform_jump2` (two steps
// each), the three bodies of upper type 14 (a ledge stood on: its height is the top) and the
// hanging column `platform_column2`, from the top edge down to its underside; the columns
// end where their traced outlines do, inside the margins of their pictures.
//
// A jump platform's art is as wide as its last step boundary and its body is that wide,
// centred, whatever `jumpPlatformScale` draws it at (`platform_jump1`: 665 art pixels under
// an image 0.45 x 1536 = 691.2 wide).
#include "PlatformPhysics/outline.h"
#include "PlatformPhysics/surfaceHeights.h"

namespace PlatformPhysics::level04 {

inline const SurfaceHeights obstaclePointFromBottom = {
    {725, 0, 0, 521, 0, 624, 0, 754, 887, 0, 0, 990, 1338, 837},
    {
        {"platform_column2", {1339}},
        {"platform_column3", {522}},
        {"platform_column4", {892}},
        {"platform_jump1", {632, 379}},
        {"platform_jump2", {381, 521}},
    },
};
// Step boundaries, art pixels from the left edge, 0 first and the art width last.
inline const std::vector<double> platform_jump1_x_value = {0, 152, 665};
inline const std::vector<double> platform_jump2_x_value = {0, 387, 536};
// Drawn widths of the jump platforms, x _H.
inline const std::map<std::string, double, std::less<>> jumpPlatformScale = {
    {"platform_jump1", 0.45},
    {"platform_jump2", 0.35},
};
// The hanging columns are drawn 0.152 x _H wide, over the 0.13 x _H ground columns.
inline constexpr double hangingColumnWidth = 0.152;

const std::vector<Piece>& pieces();
inline const Module& stored() { return generated<pieces>(); }
inline ShapeSet physicsData(double scale = 1) { return {stored(), scale}; }

}  // namespace PlatformPhysics::level04
