/*
 * Composes tile body names from type, slot and digit style, and lists them for a set of types,
 * each paired with its type.
 */
#include "PlatformPhysics/tileBodies.h"

#include <algorithm>
#include <string_view>

namespace PlatformPhysics {

std::string tileBody(int type, Slot slot, Digits digits) {
  // Indexed by the numeric value of `Slot`, so the order here must stay that of the enum.
  static constexpr std::string_view slotNames[] = {"_left", "_mid", "_right"};
  const std::string_view prefix = digits == Digits::zeroAlways || type <= 9 ? "platform0" : "platform";
  return std::string(prefix) + std::to_string(type) + std::string(slotNames[int(slot)]);
}

std::vector<TileBody> tileBodies(std::initializer_list<int> types, std::initializer_list<int> withoutMid,
                                 Digits digits) {
  std::vector<TileBody> bodies;
  for (int type : types)
    for (Slot slot : {Slot::left, Slot::mid, Slot::right})
      if (slot != Slot::mid || std::find(withoutMid.begin(), withoutMid.end(), type) == withoutMid.end())
        bodies.push_back({tileBody(type, slot, digits), type});
  return bodies;
}

}  // namespace PlatformPhysics
