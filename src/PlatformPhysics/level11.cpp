#include "PlatformPhysics/level11.h"

#include <string>

namespace PlatformPhysics::level11 {
namespace {

struct Named {
  std::string name;
  int type;
};

// Ground tiles 1, 2, 5 and 6 in every slot; the overhead arts 08 to 12 (08 has no mid).
const std::vector<Named>& tiles() {
  static const std::vector<Named> t = [] {
    std::vector<Named> n;
    for (int type : {1, 2, 5, 6, 8, 9, 10, 11, 12})
      for (const char* slot : {"_left", "_mid", "_right"}) {
        if (type == 8 && std::string(slot) == "_mid") continue;
        n.push_back({(type <= 9 ? "platform0" : "platform") + std::to_string(type) + slot, type});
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
      if (t.type >= 8) r.push_back({t.name, Form::ledgeUnderside, tile, {s.tile(t.type)}, 0, rowThickness});
      else r.push_back({t.name, Form::ledgeTop, tile, {s.tile(t.type)}});
    }
    r.push_back({"platform_column1", Form::ground, singleStep(groundColumnWidth), s.piece("platform_column1"), 0, 0,
                 column1Ends});
    for (const char* j : groundJumps) r.push_back({j, Form::ground, platform_jump_x_value.at(j), s.piece(j)});
    for (const char* j : overheadJumps) r.push_back({j, Form::hanging, platform_jump_x_value.at(j), s.piece(j)});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level11
