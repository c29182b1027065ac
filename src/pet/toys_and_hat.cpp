/*
 * Finds a worn item's place and frame from the constant tables; it keeps no state.
 */
#include "pet/toys_and_hat.h"

#include <algorithm>

#include "engine/display/Sprite.h"

namespace toys_and_hat {

std::optional<Offset> offset(std::string_view sequence, std::string_view item) {
  const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.sequence == sequence; });
  const auto column = std::find(items.begin(), items.end(), item);
  // Both lookups must succeed before the column indexes the row: "Eat" with "bread" takes column
  // 10, giving {-20, -131}.
  if (row == table.end() || column == items.end()) return std::nullopt;
  return row->offsets[size_t(column - items.begin())];
}

int frameFor(std::string_view sequence, int frameCount) {
  if (frameCount < 2) return 1;
  if (sequence == "RunRight") return frameCount;
  // A two-frame item falls through here: it shows 1 on "Run" and 2 on "RunRight".
  if (sequence == "Run" && frameCount == 3) return 2;
  return 1;
}

void getFrameNumber(std::string_view sequence, engine::DisplayObject& item) {
  if (item.kind() != engine::Kind::Sprite) return;
  auto& sprite = static_cast<engine::Sprite&>(item);
  sprite.setFrame(frameFor(sequence, sprite.numFrames()));
}

}  // namespace toys_and_hat
