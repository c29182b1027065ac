#include "PlatformPhysics/level06.h"

#include <string>

namespace PlatformPhysics::level06 {
namespace {

const std::vector<std::string>& tileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const char* base : {"platform01", "platform02", "platform03", "platform09", "platform12"})
      for (const char* slot : {"_left", "_mid", "_right"}) n.push_back(std::string(base) + slot);
    return n;
  }();
  return names;
}

}  // namespace

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> rows = [] {
    const SurfaceHeights& s = obstaclePointFromBottom;
    const auto tile = singleStep(tileWidth);
    const auto& names = tileNames();
    std::vector<Piece> r;
    for (int slot = 0; slot < 3; ++slot) r.push_back({names[size_t(slot)], Form::ledgeTop, tile, {s.tile(1)}, 0, deckFloor});
    for (int slot = 0; slot < 3; ++slot) r.push_back({names[size_t(3 + slot)], Form::ground, tile, {s.tile(2)}});
    for (int slot = 0; slot < 3; ++slot) r.push_back({names[size_t(6 + slot)], Form::ground, tile, {s.tile(3)}});
    for (int slot = 0; slot < 3; ++slot) r.push_back({names[size_t(9 + slot)], Form::hanging, tile, {row9Underside}});
    for (int slot = 0; slot < 3; ++slot) r.push_back({names[size_t(12 + slot)], Form::hanging, tile, {row12Underside}});
    r.push_back({"platform_column", Form::block, singleStep(columnWidth), s.piece("platform_column"), columnBase, 0,
                 columnEnds});
    for (const auto& [name, boundaries] : platform_jump_x_value)
      if (name != "platform_jump11") r.push_back({name, Form::ground, boundaries, s.piece(name)});
    for (const auto& [name, boundaries] : upperSteps) r.push_back({name, Form::hanging, boundaries, s.piece(name)});
    return r;
  }();
  return rows;
}

const Module& stored() {
  static const Module module = generate(pieces());
  return module;
}

}  // namespace PlatformPhysics::level06
