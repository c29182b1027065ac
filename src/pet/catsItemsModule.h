#pragma once
// catsItemsModule: the kit the rooms and the cat page share to make cats, items and mood
// marks. It keeps no state of its own: every operation works on what it is given.
//
// For now it holds what the cat page needs: the maker of item pictures.
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
}  // namespace engine

namespace catsItemsModule {

// A toy's or wearable's picture from "Images/toys sprites/<fileBase>.png", centred on (x, y)
// at the top of `group`, visible, with `id` and `name`. With more than one frame it is a
// sprite (sprites::createItemsSprite) of frameW x frameH frames on a sheetW x sheetH sheet,
// whose one sequence, named by the id, lists `frames` over 1,000 ms without end; it is not
// started, so it shows its first frame until a frame is chosen. With one frame it is a plain
// image of frameW x frameH.
engine::DisplayObject* createItems(engine::Group& group, double frameW, double frameH, int frameCount,
                                   double sheetW, double sheetH, const std::string& fileBase,
                                   const std::string& id, std::vector<int> frames, double x, double y,
                                   const std::string& name);

}  // namespace catsItemsModule
