/*
 * Creates level 8's bodies on the first call, from run tiles and overhead rows to columns and jump
 * platforms. Steps and heights come from the level's tables where these have them, otherwise from
 * the header's separate lists.
 */
#include "PlatformPhysics/level08.h"

#include "PlatformPhysics/tileBodies.h"

namespace PlatformPhysics::level08 {

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    // Run tiles in every slot, then the overhead rows (row 12 has no mid).
    static const std::vector<TileBody> runTiles = tileBodies({1, 2, 4, 6, 7}),
                                       overhead = tileBodies({8, 10, 12}, {12});
    std::vector<Piece> r;
    for (const TileBody& t : runTiles) r.push_back({t.body, Form::ground, tile, {s.tile(t.type)}});
    for (const TileBody& t : overhead)
      r.push_back({t.body, Form::ledgeUnderside, tile, {s.tile(t.type)}, 0, rowThickness});
    for (const char* c : {"platform_column3", "platform_column4", "platform_column5"})
      r.push_back({c, Form::ground, singleStep(groundColumnWidth), s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    // at() throws if a name has no steps. Each platform needs one boundary more than it has
    // heights: `platform_jump2` is 519 up to 393, 631 up to 885 and 379 up to 2013.
    for (const char* j : {"platform_jump2", "platform_jump4", "platform_jump5", "platform_jump7"})
      r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    for (const char* c : {"platform_column1", "platform_column2"})
      r.push_back({c, Form::hanging, singleStep(hangingColumnWidth), s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    // Platforms 1 and 3 have no entry in the height table, so s.piece() cannot serve them and
    // their own lists are passed. Platform 6 has heights there but no steps.
    r.push_back({"platform_jump1", Form::hanging, platform_jump1_steps, platform_jump1_heights});
    r.push_back({"platform_jump3", Form::hanging, platform_jump3_steps, platform_jump3_heights});
    r.push_back({"platform_jump6", Form::hanging, platform_jump6_steps, s.piece("platform_jump6")});
    r.push_back({"platform_jump8", Form::hanging, platform_jump_x_value.at("platform_jump8"), s.piece("platform_jump8")});
    return r;
  }();
  return rows;
}

}  // namespace PlatformPhysics::level08
