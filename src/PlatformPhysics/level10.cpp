#include "PlatformPhysics/level10.h"

#include <string>

namespace PlatformPhysics::level10 {
namespace {

struct Named {
  std::string name;
  int type;
};

// Ground caps of 1, 2, 3, 5, 6, 7 and 8 with the mids of all but 6; the overhead arts 10 to 12.
const std::vector<Named>& tiles() {
  static const std::vector<Named> t = [] {
    std::vector<Named> n;
    for (int type : {1, 2, 3, 5, 6, 7, 8, 10, 11, 12})
      for (const char* slot : {"_left", "_mid", "_right"}) {
        if (type == 6 && std::string(slot) == "_mid") continue;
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
    // The run tiles boards down to the ground, the overhead rows ledges.
    for (const Named& t : tiles()) {
      if (t.type >= 10) r.push_back({t.name, Form::ledgeTop, tile, {s.tile(t.type)}, 0, rowThickness});
      else r.push_back({t.name, Form::ground, tile, {s.tile(t.type)}});
    }
    for (const auto& [name, steps] : platform_jump_x_value) r.push_back({name, Form::ground, steps, s.piece(name)});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level10
