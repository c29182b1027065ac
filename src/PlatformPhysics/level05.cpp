#include "PlatformPhysics/level05.h"

#include <string>

namespace PlatformPhysics::level05 {
namespace {

// Bodies live as long as the module: their names are kept here.
const std::vector<std::string>& tileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int type : {2, 4, 6, 8, 9, 10})
      for (const char* slot : {"_left", "_mid", "_right"}) n.push_back("platform0" + std::to_string(type) + slot);
    for (int type : {12, 13, 14})
      for (const char* slot : {"_left", "_mid", "_right"}) n.push_back("platform" + std::to_string(type) + slot);
    return n;
  }();
  return names;
}

}  // namespace

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth), column = singleStep(columnWidth);
    std::vector<Piece> r;
    const auto& names = tileNames();
    size_t n = 0;
    for (int type : {2, 4, 6, 8, 9, 10})
      for (int slot = 0; slot < 3; ++slot) r.push_back({names[n++], Form::ground, tile, {s.tile(type)}});
    for (int type : {12, 13, 14}) {
      // Art 14 is a board 64 pixels thick stood on; 12 and 13 are 70 thick, hung under.
      const Form form = type == 14 ? Form::ledgeTop : Form::ledgeUnderside;
      const double thick = type == 14 ? 64 : 70;
      for (int slot = 0; slot < 3; ++slot) r.push_back({names[n++], form, tile, {s.tile(type)}, 0, thick});
    }
    for (const char* c : {"platform_column1", "platform_column2", "platform_column3", "platform_column4"})
      r.push_back({c, Form::ground, column, s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    r.push_back({"platform_jump1", Form::ground, platform_jump_x_value, s.piece("platform_jump1")});
    r.push_back({"platform_jump2", Form::hanging, platform_jump2_steps, s.piece("platform_jump2")});
    r.push_back({"platform_jump3", Form::hanging, platform_jump3_steps, s.piece("platform_jump3")});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level05
