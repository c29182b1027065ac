/*
 * Puts together level 7's bodies on the first call, mixing heights from the level's table with
 * constants for the overhead rows. Ground pieces come first, overhead ones after.
 */
#include "PlatformPhysics/level07.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level07 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth), column = singleStep(groundColumnWidth);
    // The second list names the types without a mid body: type 1 has caps only.
    static const std::vector<TileBody> runTiles = tileBodies({1, 2, 4, 5, 7}, {1}, Digits::zeroAlways);
    static const std::vector<TileBody> overhead = tileBodies({8, 11});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    for (const char* c : {"platform_column1", "platform_column2", "platform_column3", "platform_column4",
                          "platform_column8"})
      r.push_back({c, Form::ground, column, s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    r.push_back({"platform_jump1", Form::ground, platform_jump_x_value.at("platform_jump1"), s.piece("platform_jump1")});
    // The tile heights stop at type 10, so row 11 takes its underside from a constant. Row 8, 70
    // thick, spans 1387 to 1457.
    for (const TileBody& t : overhead)
      r.push_back({t.body, Form::ledgeUnderside, tile, {t.type == 8 ? row8Underside : row11Underside}, 0,
                   rowThickness});
    r.push_back({"platform_column5", Form::hanging, singleStep(column5Width), s.piece("platform_column5")});
    r.push_back({"platform_column6", Form::hanging, singleStep(column6Width), s.piece("platform_column6")});
    // Unlike columns 5 and 6 this one does not reach the top edge: its underside is at 478 and its
    // thickness of 200 ends it at 678.
    r.push_back({"platform_column7", Form::ledgeUnderside, singleStep(column7Width), s.piece("platform_column7"), 0,
                 column7Thickness});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level07
