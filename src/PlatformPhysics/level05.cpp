/*
 * Assembles level 5's bodies on the first call, looping over run tiles, overhead rows and columns,
 * then adding the jump platforms singly.
 */
#include "PlatformPhysics/level05.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level05 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    // This namespace's own columnWidth, 0.105, is found first and hides one of an enclosing
    // namespace.
    const auto tile = singleStep(tileWidth), column = singleStep(columnWidth);
    static const std::vector<TileBody> runTiles = tileBodies({2, 4, 6, 8, 9, 10}, {}, Digits::zeroAlways);
    static const std::vector<TileBody> overhead = tileBodies({12, 13, 14});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    for (const TileBody& t : overhead) {
      // Art 14 is a board 64 pixels thick stood on; 12 and 13 are 70 thick, hung under.
      const bool board = t.type == 14;
      // The form decides which face the height marks: art 14 has its top at 836 and reaches down
      // to 772, art 12 its underside at 991 and reaches up to 1061.
      const Form form = board ? Form::ledgeTop : Form::ledgeUnderside;
      r.push_back({t.body, form, tile, {s.tile(t.type)}, 0, board ? 64.0 : 70.0});
    }
    for (const char* c : {"platform_column1", "platform_column2", "platform_column3", "platform_column4"})
      r.push_back({c, Form::ground, column, s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    r.push_back({"platform_jump1", Form::ground, platform_jump_x_value, s.piece("platform_jump1")});
    // The left half ends at 1225 and the right half at 1336.
    r.push_back({"platform_jump2", Form::hanging, platform_jump2_steps, s.piece("platform_jump2")});
    r.push_back({"platform_jump3", Form::hanging, platform_jump3_steps, s.piece("platform_jump3")});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level05
