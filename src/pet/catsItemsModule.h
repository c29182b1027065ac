#pragma once
// catsItemsModule: the shared kit of the two rooms and the cat page. It makes the room objects that stand
// for cats, items, mood marks, the bed, the food bowl, the litter box and the menu column,
// and holds the small pieces of cat logic that both rooms use: the weighted draw of a cat's
// next action, random points on the floor, distances, nearest-first ordering and the clamps
// that keep a dragged object on the floor. It keeps no state of its own; every random choice comes
// from the app's one seeded source.
//
// Positions and sizes are content points; a position inside a cat object is relative to
// its origin, the centre of the cat's sprite.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace catsItemsModule {

// --- the weighted actions: a draw r from 1 to 117 takes the row whose range holds it.
struct WeightedAction {
  int from, to;
  std::string_view action;
  int weight;
};
inline constexpr int actionDrawTotal = 117;
inline constexpr std::array<WeightedAction, 13> actionTable = {{
    {1, 15, "Walk", 15},
    {16, 30, "Run", 15},
    {31, 45, "Sleep", 15},
    {46, 55, "Jiggle", 10},
    {56, 65, "Clean", 10},
    {66, 75, "Play", 10},
    {76, 85, "Scratch", 10},
    {86, 90, "Litter", 5},
    {91, 100, "Sit", 10},
    {101, 105, "Hungry", 5},
    {106, 107, "Sick", 2},
    {108, 112, "Sad", 5},
    {113, 117, "Dirty", 5},
}};

// The action a draw r (1 to 117) names.
std::string_view actionForDraw(int r);
// One weighted draw.
std::string_view randomActionSelection();

// --- makers of room objects

// What a cat object (a group named "Cat" whose id is the cat id) and its lent sprite carry
// in `data`: the cat index.
struct CatIndex {
  int index;
};
int catIndexOf(const engine::DisplayObject& object);  // 0 for anything else

// Puts the shared sprite of `catId` into `catObject` at its origin, visible, and places the
// cat object at the cat's stored place (globalData). Returns the sprite.
engine::Sprite* createCats(engine::Group& catObject, const std::string& catId, int catIndex);

// A toy's or wearable's picture from "Images/toys sprites/<fileBase>.png", centred on (x, y)
// at the top of `group`, visible, with `id` and `name`. With more than one frame it is a
// sprite (sprites::createItemsSprite) of frameW x frameH frames on a sheetW x sheetH sheet,
// whose one sequence, named by the id, lists `frames` over 1,000 ms without end; it is not
// started, so it shows its first frame until a frame is chosen. With one frame it is a plain
// image of frameW x frameH. Home's shelf and worn items, and the cat page's items.
engine::DisplayObject* createItems(engine::Group& group, double frameW, double frameH, int frameCount,
                                   double sheetW, double sheetH, const std::string& fileBase,
                                   const std::string& id, std::vector<int> frames, double x, double y,
                                   const std::string& name);

// A mood mark: the image at w x h, at (x, y) in the cat object, with the id.
engine::Image* createMoods(engine::Group& catObject, const std::string& id, const std::string& image, double w,
                           double h, double x, double y);

// The bed in `group` (id "Bed"), 10 points from the left edge, at y = 0.45 H.
void createBed(engine::Group& group);
// The bowl and its half-full and full food (hidden) in `group` (id "Food Bowl") at the
// bowl's spot. The room shows children 2 and 3 (1-based) to show the food.
void createBowl(engine::Group& group);
// The litter box in `group` (id "Litter_Box") at its spot.
void createLitter(engine::Group& group);

// --- the rooms' menu column

// One button of a room's menu column: its id and its image; the pressed image adds
// "_pressed" before ".png".
struct MenuButton {
  std::string_view id;
  std::string_view image;
};
using MenuColumn = std::array<MenuButton, 6>;
inline constexpr double menuButtonSize = 45;

// A button's pressed image: `image` with "_pressed" before its ".png".
std::string pressedImage(std::string_view image);
// The column at the top of `group`, top to bottom: menuButtonSize square buttons of the
// button factory at x = W_ - 27.5, the k-th (from 1) centred at y = H_ / 2 - 132.5 + 50 (k - 1).
void createMenuColumn(engine::Group& group, const MenuColumn& column);

// --- sprites, timers and transitions

// Sets the named sequence and plays it from its start; nothing without a sprite.
void playSequence(engine::Sprite* sprite, const std::string& sequence);
// Cancel a timer or a transition when one is given (id 0 is none).
void timer_cancel(int timerId);
void cancel_transition(int transitionId);

// --- geometry and choice

struct Point {
  double x = 0, y = 0;
};
double getDistanceBetPoints(Point a, Point b);
// The 1-based positions of `values` by ascending value; equal values keep their order.
std::vector<int> getMinimumValue(const std::vector<double>& values);
// A random whole point of the room's floor: x from 30 to W - 80, y from 0.42 H (0.65 H
// when room is "bathroom") to H - 30; fractional bounds are cut towards zero.
Point randPointSelction(std::string_view room = "");
// The object follows the touch, held within x [width / 2, W - 80], y [0.45 H, H - height / 2].
void moveAreaOfCatItems(engine::DisplayObject& object, double touchX, double touchY);
// The laser's frame from the move (2 left, 3 right, 1 up or down, else unchanged), then its
// place from the touch, held within x [width / 2, W - 80], y [0.42 H, H - height / 2].
void movelaserTool(engine::Sprite& laser, double touchX, double touchY);

}  // namespace catsItemsModule
