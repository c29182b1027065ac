#pragma once
// A level's table `obstaclePointFromBottom`: surface heights in art pixels above the screen's
// bottom edge (a height h is the screen line _H - h * ratio). Tile type n stands at position
// n (0 where the level has no such type); a special piece stands under its name, with one
// height for a column and one per step, leftmost first, for a stair or a jump platform.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace PlatformPhysics {

struct SurfaceHeights {
  std::vector<double> tiles;
  std::map<std::string, std::vector<double>, std::less<>> pieces;

  // Both throw std::out_of_range for a type or name the table does not hold.
  double tile(int n) const { return tiles.at(size_t(n - 1)); }
  const std::vector<double>& piece(std::string_view name) const {
    auto it = pieces.find(name);
    if (it == pieces.end()) throw std::out_of_range("no surface height for " + std::string(name));
    return it->second;
  }
};

}  // namespace PlatformPhysics
