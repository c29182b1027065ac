#pragma once
// The form every shape-data module shares: a stored table of named bodies, each an ordered
// list of fixture records whose points are pixels of that body's art about the art's
// centre (y down, as on screen), and the shape set that a module's builder `physicsData`
// returns: a copy of the table scaled to the size the art is shown at, with the lookups
// `get` and `getFixtureId`.
//
// A fixture record is the engine's fixture definition plus its label `pe_fixture_id`, so
// `get` hands over exactly what engine::Physics::addBody takes, fixtures in stored order:
// the fixture numbers that collision events report (from 1) are positions in that list,
// which is what `getFixtureId` answers for.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Physics.h"

namespace PlatformPhysics {

// One stored fixture, fields in the order of the data: the label, then density, friction,
// bounce, isSensor, the filter (categoryBits, maskBits, groupIndex), the polygon (or a
// radius for a circle).
struct Fixture {
  std::string pe_fixture_id;
  engine::FixtureDef def;
};

// A module's stored table: body name to its fixtures in order. The stored values never
// change; every build scales a copy.
using Module = std::map<std::string, std::vector<Fixture>, std::less<>>;

// A solid fixture as every stored body has it unless its row says otherwise: density 2,
// bounce 0, filter 1 / 65535 / 0 (every fixture meets every other: contacts are told apart
// by the objects' ids and names, never by filters).
engine::FixtureDef storedFixture(std::vector<engine::Point> shape, double friction = 0, bool isSensor = false);

// Appends fixture number `number` to `body`; the rows of a table must come in their order,
// so a number out of turn (a slip in the table) throws std::logic_error.
void addFixture(Module& module, std::string_view body, int number, Fixture fixture);

class ShapeSet {
 public:
  struct Body {
    std::vector<engine::FixtureDef> fixtures;  // what engine::Physics::addBody takes
    std::vector<std::string> ids;              // pe_fixture_id of each, same order
  };

  ShapeSet() = default;
  // Every polygon number (x and y alike) and every radius times `scale`; densities,
  // frictions, sensors and filters as stored.
  ShapeSet(const Module& stored, double scale);

  // The fixtures of `body`, in stored order, to be attached to one body in that order.
  // A name the set does not hold gives an empty list. (Note: addBody makes a box of the
  // object's size from an empty list, so a caller must not pass one on unchecked.)
  const std::vector<engine::FixtureDef>& get(std::string_view body) const;
  // The label of fixture `fixture` (from 1) of `body`; none for an unknown body or a
  // number outside its list. Unlabelled stored fixtures answer the empty text.
  std::optional<std::string_view> getFixtureId(std::string_view body, int fixture) const;
  bool has(std::string_view body) const { return data.find(body) != data.end(); }

  std::map<std::string, Body, std::less<>> data;
};

}  // namespace PlatformPhysics
