/*
 * Fills stored fixture tables and makes scaled copies of them for use at a given display size.
 * Building a ShapeSet copies each body's definitions and labels into two parallel lists, which
 * get() and getFixtureId() then read by body name.
 */
#include "PlatformPhysics/shapeSet.h"

#include <stdexcept>

namespace PlatformPhysics {

engine::FixtureDef storedFixture(std::vector<engine::Point> shape, double friction, bool isSensor) {
  engine::FixtureDef def;
  def.density = 2;
  def.friction = friction;
  def.bounce = 0;
  def.isSensor = isSensor;
  def.categoryBits = 1;
  def.maskBits = 65535;
  def.groupIndex = 0;
  def.shape = std::move(shape);
  return def;
}

void addFixture(Module& module, std::string_view body, int number, Fixture fixture) {
  auto& list = module[std::string(body)];
  // The next number is the list's size plus one, so a body's first fixture must be 1, and a
  // repeated or skipped number throws.
  if (number != int(list.size()) + 1)
    throw std::logic_error("fixture " + std::to_string(number) + " of " + std::string(body) + " out of turn");
  list.push_back(std::move(fixture));
}

ShapeSet::ShapeSet(const Module& stored, double scale) {
  for (const auto& [name, fixtures] : stored) {
    Body& body = data[name];
    body.fixtures.reserve(fixtures.size());
    body.ids.reserve(fixtures.size());
    for (const Fixture& f : fixtures) {
      // Scaling works on this copy, so the stored table can serve further builds at other scales.
      engine::FixtureDef def = f.def;
      for (engine::Point& p : def.shape) p = {p.x * scale, p.y * scale};
      def.radius *= scale;
      body.fixtures.push_back(std::move(def));
      body.ids.push_back(f.pe_fixture_id);
    }
  }
}

const std::vector<engine::FixtureDef>& ShapeSet::get(std::string_view body) const {
  // An unknown name needs something to refer to after the call returns, hence one shared static
  // empty list.
  static const std::vector<engine::FixtureDef> none;
  auto it = data.find(body);
  return it == data.end() ? none : it->second.fixtures;
}

// The view returned points into this set's own strings, so it must not outlive the set. Numbers
// count from 1 and are range-checked before being turned into an index.
std::optional<std::string_view> ShapeSet::getFixtureId(std::string_view body, int fixture) const {
  auto it = data.find(body);
  if (it == data.end() || fixture < 1 || fixture > int(it->second.ids.size())) return std::nullopt;
  return it->second.ids[fixture - 1];
}

}  // namespace PlatformPhysics
