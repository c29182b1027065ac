#include "PlatformPhysics/level08.h"

#include <string>

namespace PlatformPhysics::level08 {
namespace {

struct Named {
  std::string name;
  double height;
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
      else r.push_back({t.name, Form::ground, tile, {t.height}});
    }
    for (const char* c : {"platform_column3", "platform_column4", "platform_column5"})
      r.push_back({c, Form::ground, singleStep(groundColumnWidth), s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    for (const char* j : {"platform_jump2", "platform_jump4", "platform_jump5", "platform_jump7"})
      r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    for (const char* c : {"platform_column1", "platform_column2"})
      r.push_back({c, Form::hanging, singleStep(hangingColumnWidth), s.piece(c), 0, 0, acrossOf(columnEnds, c)});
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
