/*
 * Makes level 9's bodies on the first call: run tiles by type, then jump platforms by name, with
 * steps and heights from the header's tables.
 */
#include "PlatformPhysics/level09.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level09 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    // Ground tiles: the caps of types 1, 3, 5, 6 and 7, the mids of 1, 3, 6 and 7.
    static const std::vector<TileBody> runTiles = tileBodies({1, 3, 5, 6, 7}, {5});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    // The two name lists alone decide which platforms get a body and whether it stands or hangs,
    // so a new one must be added to a list as well as to the tables.
    for (const char* j : groundJumps) r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    for (const char* j : overheadJumps) r.push_back({j, Form::hanging, platform_jump_x_value.at(j), s.piece(j)});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level09
