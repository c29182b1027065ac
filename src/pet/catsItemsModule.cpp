#include "pet/catsItemsModule.h"

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "kit/sprites.h"

namespace catsItemsModule {

engine::DisplayObject* createItems(engine::Group& group, double frameW, double frameH, int frameCount,
                                   double sheetW, double sheetH, const std::string& fileBase,
                                   const std::string& id, std::vector<int> frames, double x, double y,
                                   const std::string& name) {
  engine::DisplayObject* item =
      frameCount > 1
          ? static_cast<engine::DisplayObject*>(sprites::createItemsSprite(group, frameW, frameH, frameCount, sheetW,
                                                                          sheetH, fileBase, id, std::move(frames)))
          : engine::newImage(group, sprites::itemFile(fileBase), 0, 0, frameW, frameH);
  item->setPosition(x, y);
  item->id = id;
  item->name = name;
  item->isVisible = true;
  return item;
}

}  // namespace catsItemsModule
