#include "PlatformPhysics/level10.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level10 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    // Ground caps of 1, 2, 3, 5, 6, 7 and 8 with the mids of all but 6, boards down to the
    // ground; the overhead arts 10 to 12, ledges.
    static const std::vector<TileBody> runTiles = tileBodies({1, 2, 3, 5, 6, 7, 8}, {6}),
                                       overhead = tileBodies({10, 11, 12});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    for (const TileBody& t : overhead) r.push_back({t.body, Form::ledgeTop, tile, {s.tile(t.type)}, 0, rowThickness});
    for (const auto& [name, steps] : platform_jump_x_value) r.push_back({name, Form::ground, steps, s.piece(name)});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level10
