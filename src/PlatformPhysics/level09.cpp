#include "PlatformPhysics/level09.h"

#include <string>

namespace PlatformPhysics::level09 {
namespace {

// Ground tiles: the caps of types 1, 3, 5, 6 and 7, the mids of 1, 3, 6 and 7.
const std::vector<std::string>& tileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int type : {1, 3, 5, 6, 7}) {
      n.push_back("platform0" + std::to_string(type) + "_left");
      if (type != 5) n.push_back("platform0" + std::to_string(type) + "_mid");
      n.push_back("platform0" + std::to_string(type) + "_right");
    }
    return n;
  }();
  return names;
}

}  // namespace

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    std::vector<Piece> r;
    for (const std::string& name : tileNames())
      r.push_back({name, Form::ground, tile, {s.tile(name[9] - '0')}});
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

}  // namespace PlatformPhysics::level09
