/*
 * Builds level 11's list of platform pieces once, on first use, by joining each body name to its
 * form, step boundaries and surface height from the header's tables.
 */
#include "PlatformPhysics/level11.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level11 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    // Ground tiles 1, 2, 5 and 6 in every slot; the overhead arts 08 to 12 (08 has no mid).
    static const std::vector<TileBody> runTiles = tileBodies({1, 2, 5, 6}),
                                       overhead = tileBodies({8, 9, 10, 11, 12}, {8});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ledgeTop, tile, {s.tile(t.type)}});
    for (const TileBody& t : overhead)
      r.push_back({t.body, Form::ledgeUnderside, tile, {s.tile(t.type)}, 0, rowThickness});
    // The art is 0.13 * 1536 = 199.68 wide, its sides at x = -99.84 and 99.84, so `column1Ends`
    // stops the box inside them; height 782 puts its top at y = 768 - 782 = -14.
    r.push_back({"platform_column1", Form::ground, singleStep(groundColumnWidth), s.piece("platform_column1"), 0, 0,
                 column1Ends});
    for (const char* j : groundJumps) r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    for (const char* j : overheadJumps) r.push_back({j, Form::hanging, platform_jump_x_value.at(j), s.piece(j)});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level11
