/*
 * Sorts the level's tiles into ledges and overhead boards, adds the columns and jump platforms,
 * and generates one module from the rows on first use. Tile names, heights and the overhead flag
 * are settled together in one static list, which the row builder reads in order. Ground and
 * hanging pieces follow with steps and heights from the tables, or from constants where the tables
 * have none.
 */
#include "PlatformPhysics/level08.h"

#include <string>

namespace PlatformPhysics::level08 {
namespace {

struct Named {
  std::string name;
  double height;
  // Chooses the form in pieces(): when true, height is the board's underside; when false, it is
  // the ledge's top.
  bool overhead;
};

// Run tiles in every slot, then the overhead rows (row 12 has no mid).
const std::vector<Named>& tiles() {
  static const std::vector<Named> t = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    std::vector<Named> n;
    for (int type : {1, 2, 4, 6, 7, 8, 10, 12})
      for (const char* slot : {"_left", "_mid", "_right"}) {
        if (type == 12 && std::string(slot) == "_mid") continue;
        // The name needs a padding zero below 10, while the overhead flag starts at 8: type 8 is
        // platform08 and overhead, type 10 is platform10 and overhead.
        n.push_back({(type <= 9 ? "platform0" : "platform") + std::to_string(type) + slot, s.tile(type), type >= 8});
      }
    return n;
  }();
  return t;
}

}  // namespace

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    std::vector<Piece> r;
    for (const Named& t : tiles()) {
      if (t.overhead) r.push_back({t.name, Form::ledgeUnderside, tile, {t.height}, 0, rowThickness});
      else r.push_back({t.name, Form::ledgeTop, tile, {t.height}});
    }
    // The two numbers are the edges of a single step in art pixels, so the body covers the solid
    // 154 and not the drawn width.
    r.push_back({"platform_column3", Form::ground, {0, column3Body}, s.piece("platform_column3")});
    r.push_back({"platform_column4", Form::ground, {0, column4Body}, s.piece("platform_column4")});
    r.push_back({"platform_column5", Form::ground, singleStep(groundColumnWidth), s.piece("platform_column5")});
    // Named one by one because the step map also holds platform_jump8, which hangs; a loop over
    // the whole map would make it a ground body.
    for (const char* j : {"platform_jump2", "platform_jump4", "platform_jump5", "platform_jump7"})
      r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    r.push_back({"platform_column1", Form::hanging, {0, hangingColumnBody}, s.piece("platform_column1")});
    r.push_back({"platform_column2", Form::hanging, {0, hangingColumnBody}, s.piece("platform_column2")});
    // Platforms 1 and 3 have no entry in the height table, so their heights come from lists beside
    // their steps.
    r.push_back({"platform_jump1", Form::hanging, platform_jump1_steps, platform_jump1_heights});
    r.push_back({"platform_jump3", Form::hanging, platform_jump3_steps, platform_jump3_heights});
    r.push_back({"platform_jump6", Form::hanging, platform_jump6_steps, s.piece("platform_jump6")});
    r.push_back({"platform_jump8", Form::hanging, platform_jump_x_value.at("platform_jump8"), s.piece("platform_jump8")});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level08
