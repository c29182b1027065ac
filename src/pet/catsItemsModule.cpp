/*
 * Builds the display objects that the rooms and the cat page share, and supplies stateless helpers
 * for choosing actions, picking points and limiting drags. The makers put their result into a
 * group passed by the caller and give it the ids, names and child order that callers later use to
 * recognise it. Places that must outlast a room are read from globals or from the cat records, so
 * a rebuilt room finds its furniture and cats where they were stored.
 */
#include "pet/catsItemsModule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/time/Timers.h"
#include "engine/time/Transitions.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "state/globalData.h"
#include "state/globals.h"

namespace catsItemsModule {

// Both ends of a range count: 45 gives "Sleep" and 46 gives "Jiggle". A number outside 1 to 117
// matches no row and falls back to the first, "Walk".
std::string_view actionForDraw(int r) {
  for (const WeightedAction& row : actionTable)
    if (r >= row.from && r <= row.to) return row.action;
  return actionTable.front().action;
}

std::string_view randomActionSelection() { return actionForDraw(engine::app().random().upTo(actionDrawTotal)); }

int catIndexOf(const engine::DisplayObject& object) {
  // The pointer form of any_cast yields null instead of throwing when data is empty or holds
  // another type.
  const auto* d = std::any_cast<CatIndex>(&object.data);
  return d ? d->index : 0;
}

engine::Sprite* createCats(engine::Group& catObject, const std::string& catId, int catIndex) {
  // The map keeps ownership and the group merely shows the sprite. An unknown id makes at() throw,
  // and the entry must hold a sprite.
  engine::Sprite* sprite = sprites::cat.at(catId).get();
  catObject.insert(sprite);
  sprite->setPosition(0, 0);
  sprite->isVisible = true;
  sprite->id = catId;
  catObject.id = catId;
  catObject.name = "Cat";
  catObject.data = CatIndex{catIndex};
  const globalData::CatRecord& record = globalData::cats.at(catId);
  catObject.setPosition(record.x, record.y);
  return sprite;
}

engine::DisplayObject* createItems(engine::Group& group, double frameW, double frameH, int frameCount,
                                   double sheetW, double sheetH, const std::string& fileBase,
                                   const std::string& id, std::vector<int> frames, double x, double y,
                                   const std::string& name) {
  engine::DisplayObject* item = nullptr;
  // A one-frame item ignores the sheet size and the frame list.
  if (frameCount > 1)
    item = sprites::createItemsSprite(group, frameW, frameH, frameCount, sheetW, sheetH, fileBase, id, std::move(frames));
  else
    item = engine::newImage(group, sprites::itemFile(fileBase), 0, 0, frameW, frameH);
  item->setPosition(x, y);
  item->id = id;
  item->name = name;
  item->isVisible = true;
  return item;
}

engine::Image* createMoods(engine::Group& catObject, const std::string& id, const std::string& image, double w,
                           double h, double x, double y) {
  engine::Image* mark = engine::newImage(catObject, image, x, y, w, h);
  mark->id = id;
  return mark;
}

void createBed(engine::Group& group) {
  // Sizes follow the screen height: at H_ = 320 the bed is 96 high and 142.08 wide, and its centre
  // at x = 81.04 leaves 10 points on the left.
  const double w = H_ * 0.3 * 1.48, h = H_ * 0.3;
  engine::newImage(group, "Images/homepage/bed.png", 0, 0, w, h);
  group.id = "Bed";
  group.setPosition(w / 2 + 10, 0.45 * H_);
}

void createBowl(engine::Group& group) {
  // The order of these three images matters: home's refreshBowl reaches the half-full food as
  // child(1) and the full food as child(2).
  engine::newImage(group, "Images/homepage/bowl.png", 0, 0, 60, 42.6);
  engine::newImage(group, "Images/homepage/food_halffull.png", 0, -7, 35, 19.6)->isVisible = false;
  engine::newImage(group, "Images/homepage/food_full.png", 0, -10, 40, 25.6)->isVisible = false;
  group.id = "Food Bowl";
  group.setPosition(foodBowlX, foodBowlY);
}

void createLitter(engine::Group& group) {
  engine::newImage(group, "Images/homepage/litter_box.png", 0, 0, 95.7, 30);
  group.id = "Litter_Box";
  group.setPosition(fixLitterX, fixLitterY);
}

std::string pressedImage(std::string_view image) {
  std::string file(image);
  // The name must end in a four-character suffix: "bed.png" becomes "bed_pressed.png". With fewer
  // than four characters the position wraps round and insert throws.
  file.insert(file.size() - std::string_view(".png").size(), "_pressed");
  return file;
}

void createMenuColumn(engine::Group& group, const MenuColumn& column) {
  for (size_t k = 0; k < column.size(); ++k) {
    const MenuButton& b = column[k];
    createWidget::newBtn(group, {.width = menuButtonSize, .height = menuButtonSize, .image = std::string(b.image),
                                 .pressedImage = pressedImage(b.image), .id = std::string(b.id), .x = W_ - 27.5,
                                 .y = H_ / 2 - 132.5 + 50.0 * double(k)});
  }
}

void playSequence(engine::Sprite* sprite, const std::string& sequence) {
  if (!sprite) return;
  sprite->setSequence(sequence);
  // Setting a sequence leaves the sprite stopped, so play has to follow.
  sprite->play();
}

void timer_cancel(int timerId) {
  if (timerId) engine::app().timers().cancel(timerId);
}

void cancel_transition(int transitionId) {
  if (transitionId) engine::app().transitions().cancel(transitionId);
}

double getDistanceBetPoints(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::vector<int> getMinimumValue(const std::vector<double>& values) {
  // The numbers 1 to n are sorted by the value each one points at: {5, 2, 5} gives {2, 1, 3}.
  std::vector<int> order(values.size());
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[size_t(a - 1)] < values[size_t(b - 1)]; });
  return order;
}

Point randPointSelction(std::string_view room) {
  engine::Random& random = engine::app().random();
  const double top = room == "bathroom" ? 0.65 : 0.42;
  const int x = random.range(30, int(std::trunc(W_ - 80)));
  const int y = random.range(int(std::trunc(top * H_)), int(std::trunc(H_ - 30)));
  return {double(x), double(y)};
}

void moveAreaOfCatItems(engine::DisplayObject& object, double touchX, double touchY) {
  // The max keeps the upper bound from falling below the lower one for a very wide object, since
  // std::clamp is undefined for crossed bounds. The y line does the same for a tall one.
  object.x = std::clamp(touchX, object.width() / 2, std::max(object.width() / 2, W_ - 80));
  object.y = std::clamp(touchY, 0.45 * H_, std::max(0.45 * H_, H_ - object.height() / 2));
}

void movelaserTool(engine::Sprite& laser, double touchX, double touchY) {
  // The move is measured against the old place, so the frame must be chosen before x and y change.
  const double dx = touchX - laser.x, dy = touchY - laser.y;
  // A nearly level move wins over a nearly upright one: (-5, 3) gives frame 2 and (3, 20) gives
  // frame 1, while (12, 12) keeps the frame.
  if (std::abs(dy) < 10 && std::abs(dx) > 1) laser.setFrame(dx < 0 ? 2 : 3);
  else if (std::abs(dx) < 10 && std::abs(dy) > 1) laser.setFrame(1);
  laser.x = std::clamp(touchX, laser.width() / 2, std::max(laser.width() / 2, W_ - 80));
  laser.y = std::clamp(touchY, 0.42 * H_, std::max(0.42 * H_, H_ - laser.height() / 2));
}

}  // namespace catsItemsModule
