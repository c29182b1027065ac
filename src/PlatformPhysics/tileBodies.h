#pragma once
// The names of tile bodies: "platform", the tile type, its slot ("platform04_left"). Levels
// 5 and 7 write the type of their run tiles with a 0 whatever it is ("platform010_left");
// every other name has the 0 only below 10 ("platform12_right").
#include <initializer_list>
#include <string>
#include <vector>

namespace PlatformPhysics {

enum class Slot { left, mid, right };
enum class Digits { zeroBelowTen, zeroAlways };

std::string tileBody(int type, Slot slot, Digits digits = Digits::zeroBelowTen);

// A tile body of a level's shape table and the tile type whose heights it takes.
struct TileBody {
  std::string body;
  int type;
};
// The bodies of `types`, one type after the other, each's left, mid and right, but no mid
// for the types in `withoutMid`. A level keeps the list as long as its pieces, which name
// their bodies by views of these names.
std::vector<TileBody> tileBodies(std::initializer_list<int> types, std::initializer_list<int> withoutMid = {},
                                 Digits digits = Digits::zeroBelowTen);

}  // namespace PlatformPhysics
