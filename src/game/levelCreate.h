#pragma once
// levelCreate: the level-building kit. Every level module makes the objects of its course
// with these builders, which give each object the collision identity the game scene's rules
// test, and calls the two per-run services that work on the current level as a whole
// (gamePlay::globals().level): the common scroll runTimeMove and removeBody.
//
// The kit keeps no state: each builder draws into the group it is given (first argument)
// and returns what it made; the level keeps it in its lists.
//
// | builder                  | id               | name          | body                              |
// |--------------------------|------------------|---------------|-----------------------------------|
// | createbottomImg          | "Water"          |               | static sensor                     |
// | createPlatform           | "Platform"       |               | none (the level adds one)         |
// | createObstacle           | "Obstacle"       |               | static, the level's obstacle body |
// | createRectBetTwoPlatform | "Rect"           |               | none                              |
// | createStar               | its index        | sequence name | static sensor, star body          |
// | createPortal             | the given id     | sequence name | none (the level adds one)         |
// | createTelporatation      |                  | the given name| static solid box of the frame     |
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Physics.h"
#include "kit/sprites.h"

namespace engine {
class DisplayObject;
class Group;
class Image;
class Rectangle;
class Sprite;
}  // namespace engine

namespace levelCreate {

// An image _W x _H centred at (x, y).
engine::Image* createBg(engine::Group& group, const std::string& imagePath, double x, double y);
// An image width x height centred at (x, y).
engine::Image* createBgElement(engine::Group& group, const std::string& imagePath, double width,
                               double height, double x, double y);
// The deadly bottom band: an image _W x _H centred on the screen, id "Water", with a static
// sensor body covering the full width from 0.87 _H down (to 1.5 _H).
engine::Image* createbottomImg(engine::Group& group, const std::string& imagePath);
// An image anchored at its bottom-left corner at (x, y), id "Platform", no body.
engine::Image* createPlatform(engine::Group& group, const std::string& imagePath, double width, double height,
                              double x, double y);
// An image anchored at its bottom-left corner at (x, y), at alpha 0.5.
engine::Image* createPlatformShadow(engine::Group& group, const std::string& imagePath, double width,
                                    double height, double x, double y);
// An image anchored at the middle of its bottom edge at (x, y), turned by `rotation` about
// that point (180 hangs it from the line), id "Obstacle", with a static body of the level's
// obstacle shape (obstaclePhysicsData under levelNo), which turns with it.
engine::Image* createObstacle(engine::Group& group, const std::string& imagePath, double x, double y,
                              double width, double height, double rotation = 0);
// The gap marker: an invisible rectangle whose top-left corner is at (x, y + 10), id "Rect",
// no body.
engine::Rectangle* createRectBetTwoPlatform(engine::Group& group, double x, double y, double width,
                                            double height);
// A star at (x, y), visible, not playing, id = its index in its list, name = the sequence
// name, listened to by onGameSprite, with a static sensor body of the star shape named by
// the sequence name.
engine::Sprite* createStar(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y, int id);
// A portal at (x, y), visible, not playing, id `id` ("Portal"), name = the sequence name,
// `process` kept in its PortalData (its `effect` is the level's to set), listened to by
// onGameSprite; no body.
engine::Sprite* createPortal(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y,
                             const std::string& id, const std::string& process);
// A teleport pad at (x, y), playing at once, with main_id and sub_id in its PadData and
// `name`; a static solid box of the frame's size centred on it; no id, no listener.
engine::Sprite* createTelporatation(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y,
                                    int main_id, int sub_id, const std::string& name);

// The bodies of the two kinds of portal, in the material of every platform (density 2,
// friction 0, bounce 0); neither adds a second body to a portal that has one. A gate's body
// covers the right half of its frame (x 0 to 12.5 about its centre, its full height); a
// bridge's the lower half (its full width, from its centre line down), so the walking
// surface of a bridge is its centre line.
bool addGateBody(engine::Sprite& gate);
bool addBridgeBody(engine::Sprite& bridge);
// The one fixture of each, for a frame w x h.
engine::FixtureDef gateFixture(double h);
engine::FixtureDef bridgeFixture(double w, double h);

// The end of a run (through the level's removeBodyOfPlatform, in a timer of 0 ms): every
// piece, upper piece, obstacle, portal, gap marker and pad of the current level that has a
// body loses it. Stars and the bottom band are left alone.
void removeBody();

// The kit's share of the per-frame scroll of the current level: decor (back 0.3, front 0.5,
// wrapping to 1.75 _W once off the screen), every shadow, upper piece, obstacle and gap
// marker by speedOfPlatform, the gap mark on the cat's shadow, and totalDistance.
void runTimeMove();

// The cat's shadow y that tells the game scene the cat is over a gap.
double gapShadowY();
// True when the thing with left edge x and that width spans x = 100 (both strict).
inline bool spansCat(double x, double width) { return x < 100 && x + width > 100; }

}  // namespace levelCreate
