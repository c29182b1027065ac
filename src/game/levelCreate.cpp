/*
 * Places images, sprites and markers in a group, gives some of them identities and physics bodies,
 * and hands raw pointers back for the level to keep. A body that cannot be made is only logged, so
 * the object still appears but collides with nothing. The builders for obstacles and stars read
 * their shapes from gamePlay::globals(), which must be filled first. The two per-run services
 * instead walk the lists of the level held there, and do nothing when there is none.
 */
#include "game/levelCreate.h"

#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "kit/sprites.h"
#include "state/globals.h"

namespace levelCreate {
namespace {

engine::Physics& physics() { return engine::app().physics(); }

// A static body from a shape set, or none (and a warning) when the set lacks the body: an
// empty list would make a box of the object's size instead.
void addStaticBody(engine::DisplayObject& obj, const PlatformPhysics::ShapeSet& set, std::string_view body) {
  const std::vector<engine::FixtureDef>& fixtures = set.get(body);
  std::string error;
  if (fixtures.empty()) error = "no shape";
  else if (physics().addBody(&obj, engine::BodyType::Static, fixtures, {}, &error)) return;
  engine::log::warn("levelCreate", "no body for " + std::string(body) + ": " + error);
}

// A solid box of w x h about the object's centre.
engine::FixtureDef box(double left, double top, double right, double bottom, bool isSensor) {
  // The first four arguments are edges measured from the object's centre, not sizes, so a box can
  // sit off centre: the bottom band, gates and bridges rely on that.
  engine::FixtureDef f;
  f.density = 2, f.friction = 0, f.bounce = 0;
  f.isSensor = isSensor;
  f.shape = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return f;
}

// The handler is looked up when an event arrives, not when the sprite is built, so onGameSprite
// may be set or replaced later; while it is empty, events are dropped.
void listen(engine::Sprite& s) {
  s.addSpriteListener([](const engine::SpriteEvent& e) {
    if (gamePlay::globals().onGameSprite) gamePlay::globals().onGameSprite(e);
  });
}

// Skips empty references and objects without a body, so the lists may have holes and a second pass
// does no harm.
void strip(engine::DisplayObject* obj) {
  if (obj && physics().hasBody(obj)) physics().removeBody(obj);
}

template <class List>
void stripAll(const List& list) {
  for (const auto& obj : list) strip(obj.get());
}

template <class Map>
void stripRuns(const Map& byRun) {
  for (const auto& [run, obj] : byRun) strip(obj.get());
}

template <class List>
void scrollAll(const List& list, double by) {
  for (const auto& obj : list)
    if (obj) obj->x -= by;
}

template <class Map>
void scrollRuns(const Map& byRun, double by) {
  for (const auto& [run, obj] : byRun)
    if (obj) obj->x -= by;
}

// Decor that has left the screen (its right edge at 0 or less) comes back at 1.75 _W.
void drift(const std::vector<Kept>& decor, double by) {
  for (const Kept& e : decor) {
    if (!e) continue;
    e->x -= by;
    // The position is set, not shifted, so any overshoot is dropped. A piece 200 wide wraps once
    // its centre reaches -100.
    if (e->x + e->width() / 2 <= 0) e->x = W_ * 0.75 + W_;
  }
}

}  // namespace

double gapShadowY() { return H_ - 50; }

engine::Image* createBg(engine::Group& group, const std::string& imagePath, double x, double y) {
  return engine::newImage(group, imagePath, x, y, W_, H_);
}

engine::Image* createBgElement(engine::Group& group, const std::string& imagePath, double width, double height,
                               double x, double y) {
  return engine::newImage(group, imagePath, x, y, width, height);
}

engine::Image* createbottomImg(engine::Group& group, const std::string& imagePath) {
  engine::Image* band = engine::newImage(group, imagePath, W_ / 2, H_ / 2, W_, H_);
  band->id = "Water";
  std::string error;
  // Offsets count from the band's centre at 0.5 H_, so 0.37 H_ puts the top at 0.87 H_. With H_ at
  // 1000, the sensor runs from 870 to 1500, reaching well below the screen.
  if (!physics().addBody(band, engine::BodyType::Static, {box(-W_ / 2, H_ * 0.37, W_ / 2, H_, true)}, {}, &error))
    engine::log::warn("levelCreate", "no body for the bottom band: " + error);
  return band;
}

engine::Image* createPlatform(engine::Group& group, const std::string& imagePath, double width, double height,
                              double x, double y) {
  engine::Image* piece = engine::newImage(group, imagePath, x, y, width, height);
  piece->anchorX = 0, piece->anchorY = 1;
  piece->id = "Platform";
  return piece;
}

engine::Image* createPlatformShadow(engine::Group& group, const std::string& imagePath, double width,
                                    double height, double x, double y) {
  engine::Image* shadow = engine::newImage(group, imagePath, x, y, width, height);
  shadow->anchorX = 0, shadow->anchorY = 1;
  shadow->alpha = 0.5;
  return shadow;
}

engine::Image* createObstacle(engine::Group& group, const std::string& imagePath, double x, double y,
                              double width, double height, double rotation) {
  engine::Image* obstacle = engine::newImage(group, imagePath, x, y, width, height);
  obstacle->anchorX = 0.5, obstacle->anchorY = 1;
  obstacle->rotation = rotation;
  obstacle->id = "Obstacle";
  const gamePlay::Globals& g = gamePlay::globals();
  // Looks the shape up under the current levelNo, so both globals must belong to this level before
  // its obstacles are built.
  addStaticBody(*obstacle, g.obstaclePhysicsData, g.levelNo);
  return obstacle;
}

engine::Rectangle* createRectBetTwoPlatform(engine::Group& group, double x, double y, double width,
                                            double height) {
  engine::Rectangle* marker = engine::newRect(group, x, y + 10, width, height);
  // With the left edge as anchor, x is the marker's left edge, which is what spansCat expects in
  // runTimeMove.
  marker->anchorX = 0, marker->anchorY = 0;
  marker->isVisible = false;
  marker->id = "Rect";
  return marker;
}

engine::Sprite* createStar(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y, int id) {
  engine::Sprite* star = sprites::createSprite(group, sprite);
  star->setPosition(x, y);
  star->isVisible = true;
  star->id = std::to_string(id);
  star->name = sprite.sequenceName;
  listen(*star);
  // The sequence name doubles as the key of the star's shape, so a sequence without a shape of the
  // same name gives a star that has no body.
  addStaticBody(*star, gamePlay::globals().physicsDataJump, sprite.sequenceName);
  return star;
}

engine::Sprite* createPortal(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y,
                             const std::string& id, const std::string& process) {
  engine::Sprite* portal = sprites::createSprite(group, sprite);
  portal->setPosition(x, y);
  portal->id = id;
  portal->name = sprite.sequenceName;
  // The effect starts empty; a level that wants a bridge sets it after this call.
  portal->data = PortalData{"", process};
  listen(*portal);
  return portal;
}

engine::Sprite* createTelporatation(engine::Group& group, const sprites::SpriteOptions& sprite, double x, double y,
                                    int main_id, int sub_id, const std::string& name) {
  engine::Sprite* pad = sprites::createSprite(group, sprite);
  pad->setPosition(x, y);
  pad->data = PadData{main_id, sub_id};
  pad->name = name;
  // Half sizes come from the sprite options: a frame of 100 x 60 gives a box from -50 to 50 across
  // and -30 to 30 down.
  const double w = sprite.frameWidth / 2, h = sprite.frameHeight / 2;
  std::string error;
  if (!physics().addBody(pad, engine::BodyType::Static, {box(-w, -h, w, h, false)}, {}, &error))
    engine::log::warn("levelCreate", "no body for a teleport pad: " + error);
  pad->play();
  return pad;
}

namespace {
// True only when this call added the body. A dead sprite, an existing body and a failed add all
// give false, so false does not mean the portal has none.
bool addPortalBody(engine::Sprite& portal, const engine::FixtureDef& fixture) {
  if (!portal.alive() || physics().hasBody(&portal)) return false;
  std::string error;
  if (physics().addBody(&portal, engine::BodyType::Static, {fixture}, {}, &error)) return true;
  engine::log::warn("levelCreate", "no body for a portal: " + error);
  return false;
}
}  // namespace

engine::FixtureDef gateFixture(double h) { return box(0, -h / 2, 12.5, h / 2, false); }
// For a bridge of 300 x 40 the box spans -150 to 150 across and 0 to 20 down from the centre line.
engine::FixtureDef bridgeFixture(double w, double h) { return box(-w / 2, 0, w / 2, h / 2, false); }

bool addGateBody(engine::Sprite& gate) { return addPortalBody(gate, gateFixture(gate.height())); }
bool addBridgeBody(engine::Sprite& bridge) { return addPortalBody(bridge, bridgeFixture(bridge.width(), bridge.height())); }

// Only bodies go; the objects stay in their lists and on screen. Shadows are not visited, as their
// builder gives them no body.
void removeBody() {
  LevelModule* level = gamePlay::globals().level.get();
  if (!level) return;
  stripRuns(level->p_left);
  for (const auto& [run, pieces] : level->p_mid) stripAll(pieces);
  stripRuns(level->p_right);
  stripAll(level->top_p_left);
  for (const auto& pieces : level->top_p_mid) stripAll(pieces);
  stripAll(level->top_p_right);
  stripAll(level->obstacleTbl);
  stripAll(level->portal_platform);
  stripRuns(level->sapceRect);
  for (const auto& pair : level->teleportation_platform) stripAll(pair);
}

// The main pieces (p_left, p_mid, p_right), stars, portals and pads are not moved here. The level
// must move them by the same speed in the same frame, or they drift away from their shadows and
// obstacles.
void runTimeMove() {
  gamePlay::Globals& g = gamePlay::globals();
  LevelModule* level = g.level.get();
  if (!level) return;
  const double speed = g.speedOfPlatform;
  drift(level->bgElementBack, 0.3);
  drift(level->bgElementFront, 0.5);
  // Shadows move with their pieces: every entry, whatever holes the run lists have.
  scrollRuns(level->p_left_shadow, speed);
  for (const auto& [run, shadows] : level->p_mid_shadow) scrollAll(shadows, speed);
  scrollRuns(level->p_right_shadow, speed);
  scrollAll(level->top_p_left, speed);
  for (const auto& pieces : level->top_p_mid) scrollAll(pieces, speed);
  scrollAll(level->top_p_right, speed);
  scrollAll(level->obstacleTbl, speed);
  for (const auto& [run, marker] : level->sapceRect) {
    if (!marker) continue;
    marker->x -= speed;
    // Tested after the marker has moved. A marker at 60, 80 wide, covers 60 to 140 and so spans
    // 100; one starting exactly at 100 does not. Nothing here moves the shadow back once the gap
    // has passed.
    if (g.catShadow && spansCat(marker->x, marker->width())) g.catShadow->y = gapShadowY();
  }
  // Call this once a frame: ten calls at speed 7 take the distance from 100 to 170.
  level->totalDistance += speed;
}

}  // namespace levelCreate
