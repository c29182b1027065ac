/*
 * Holds the cat's outline as fourteen polygons of one body. The first request for the module adds
 * them all and keeps the result; physicsData then joins that shared module to the scale the caller
 * asks for.
 */
#include "game/cat.h"

namespace cat {
namespace {

// The two Front pieces lie at x 12 to 22, the right-hand side of the outline; the other twelve are
// Bottom. Pieces share corners, (-6, 4) being in fixtures 4, 6, 8 and 11, so a change to it must
// reach all four rows.
struct Row {
  int fixture;
  const char* pe_fixture_id;
  std::vector<engine::Point> points;
};

// The body `cat`; the index of a fixture is its row number.
const std::vector<Row> catRows = {
    {1, "Front", {{22, -3}, {21, 5}, {18, 8}, {15, 9}, {13, 8}, {12, 3}, {18, -12}}},
    {2, "Front", {{18, 15}, {16, 18}, {12, 14}, {13, 10}}},
    {3, "Bottom", {{5, 21}, {12, 17}, {14, 21}}},
    {4, "Bottom", {{12, -16}, {12, 6}, {-6, 4}, {3, -17}, {7, -20}, {11, -20}}},
    {5, "Bottom", {{-15, -21}, {-12, -16}, {-11, -10}, {-20, -11}, {-23, -13}, {-22, -20}}},
    {6, "Bottom", {{2, -22}, {3, -17}, {-6, 4}, {-7, -11}, {-1, -23}}},
    {7, "Bottom", {{12, 3}, {12, -16}, {18, -12}}},
    {8, "Bottom", {{-18, 12}, {-6, 4}, {12, 6}, {11, 14}, {0, 21}, {-16, 21}, {-19, 19}}},
    {9, "Bottom", {{5, 21}, {0, 21}, {11, 14}, {12, 17}}},
    {10, "Bottom", {{11, 14}, {12, 6}, {13, 10}}},
    {11, "Bottom", {{-6, 4}, {-18, 12}, {-16, 7}, {-14, 4}}},
    {12, "Bottom", {{-20, -4}, {-13, -3}, {-15.5, 2}, {-20, 10}, {-22, 5}}},
    {13, "Bottom", {{-20, 10}, {-15.5, 2}, {-16, 7}, {-18, 12}}},
    {14, "Bottom", {{-20, -11}, {-11, -10}, {-13, -3}, {-20, -4}}},
};

PlatformPhysics::Module makeStored() {
  PlatformPhysics::Module module;
  for (const Row& r : catRows)
    PlatformPhysics::addFixture(module, "cat", r.fixture, {r.pe_fixture_id, PlatformPhysics::storedFixture(r.points, 0.5)});
  return module;
}

}  // namespace

// The reference stays valid until the program's statics are destroyed.
const PlatformPhysics::Module& stored() {
  static const PlatformPhysics::Module module = makeStored();
  return module;
}

PlatformPhysics::ShapeSet physicsData(double scale) { return {stored(), scale}; }

}  // namespace cat
