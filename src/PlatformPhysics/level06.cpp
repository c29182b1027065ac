/*
 * Collects level 6's bodies in one vector on the first call: tiles, overhead rows, the column,
 * then the jump platforms, named by the keys of two step maps.
 */
#include "PlatformPhysics/level06.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level06 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    static const std::vector<TileBody> decks = tileBodies({1}), boards = tileBodies({2, 3}),
                                       overhead = tileBodies({9, 12});
    std::vector<Piece> r;
    for (const TileBody& t : decks) r.push_back({t.body, Form::ledgeTop, tile, {s.tile(t.type)}, 0, deckFloor});
    for (const TileBody& t : boards) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    // A type other than 9 gets row 12's underside, so a further row here needs its own case.
    for (const TileBody& t : overhead)
      r.push_back({t.body, Form::hanging, tile, {t.type == 9 ? row9Underside : row12Underside}});
    r.push_back({"platform_column", Form::block, singleStep(columnWidth), s.piece("platform_column"), columnBase, 0,
                 columnEnds});
    // `platform_jump11` has steps and heights in the tables but gets no body. A jump platform
    // added to this map gets a ground body without a change here, and needs heights under the same
    // name.
    for (const auto& [name, boundaries] : platform_jump_x_value)
      if (name != "platform_jump11") r.push_back({name, Form::ground, boundaries, s.piece(name)});
    for (const auto& [name, boundaries] : upperSteps) r.push_back({name, Form::hanging, boundaries, s.piece(name)});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level06
