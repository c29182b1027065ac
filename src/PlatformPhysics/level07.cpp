#include "PlatformPhysics/level07.h"

#include <string>

namespace PlatformPhysics::level07 {
namespace {

struct TileBody {
  std::string name;
  double height;
};

const std::vector<TileBody>& tileBodies() {
  static const std::vector<TileBody> bodies = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    std::vector<TileBody> b;
    for (int type : {1, 2, 4, 5, 7})
      for (const char* slot : {"_left", "_mid", "_right"})
        if (type != 1 || std::string(slot) != "_mid") b.push_back({"platform0" + std::to_string(type) + slot, s.tile(type)});
    return b;
  }();
  return bodies;
}

}  // namespace

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth), column = singleStep(groundColumnWidth);
    std::vector<Piece> r;
    for (const TileBody& b : tileBodies()) r.push_back({b.name, Form::ground, tile, {b.height}});
    for (const char* c : {"platform_column1", "platform_column2", "platform_column3", "platform_column4",
                          "platform_column8"})
      r.push_back({c, Form::ground, column, s.piece(c), 0, 0, acrossOf(columnEnds, c)});
    r.push_back({"platform_jump1", Form::ground, platform_jump_x_value.at("platform_jump1"), s.piece("platform_jump1")});
    for (const char* b : {"platform08_left", "platform08_mid", "platform08_right"})
      r.push_back({b, Form::ledgeUnderside, tile, {row8Underside}, 0, rowThickness});
    for (const char* b : {"platform11_left", "platform11_mid", "platform11_right"})
      r.push_back({b, Form::ledgeUnderside, tile, {row11Underside}, 0, rowThickness});
    r.push_back({"platform_column5", Form::hanging, singleStep(column5Width), s.piece("platform_column5")});
    r.push_back({"platform_column6", Form::hanging, singleStep(column6Width), s.piece("platform_column6")});
    r.push_back({"platform_column7", Form::ledgeUnderside, singleStep(column7Width), s.piece("platform_column7"), 0,
                 column7Thickness});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level07
