/*
 * Turns a table of star outlines into one physics module, built on the first request and kept for
 * the rest of the run. Each physicsData call pairs that same module with the caller's scale, so
 * the points here stay in art pixels.
 */
#include "game/Jump.h"

namespace Jump {
namespace {

struct Row {
  const char* body;
  int fixture;
  std::vector<engine::Point> points;
};

// Neighbouring pieces share corners: (28, -27) of activate_platform stands in fixtures 1, 2, 4 and
// 5, so moving it in one row alone opens a gap or an overlap.
const std::vector<Row> starRows = {
    {"2nd_jump", 1, {{-125, -125}, {125, -126}, {124, 125}, {-126, 125}}},
    {"activate_platform", 1, {{-44, 54}, {-44, 35}, {-41, 20}, {28, -27}, {45, 24}, {2, 52}, {-24, 66}, {-37, 66}}},
    {"activate_platform", 2, {{-56, -22}, {-26, -26}, {28, -27}, {-41, 20}, {-55, 9}, {-65, -16}}},
    {"activate_platform", 3, {{29, 65}, {2, 52}, {45, 24}, {46, 59}, {39, 65}}},
    {"activate_platform", 4, {{10, -57}, {28, -27}, {-26, -26}, {-6, -59}}},
    {"activate_platform", 5, {{69, -3}, {45, 24}, {28, -27}, {56, -22}, {68, -12}}},
    {"infinite_jump", 1, {{28, 66}, {0, 53}, {-41, 22}, {-26, -24}, {46, 22}, {47, 32}, {47, 56}, {41, 66}}},
    {"infinite_jump", 2, {{29, -26}, {46, 22}, {-26, -24}, {-11, -53}, {8, -60}}},
    {"infinite_jump", 3, {{70, -4}, {46, 22}, {29, -26}, {59, -21}, {68, -15}}},
    {"infinite_jump", 4, {{-44, 61}, {-41, 22}, {0, 53}, {-25, 67}, {-40, 67}}},
    {"infinite_jump", 5, {{-61, -19}, {-26, -24}, {-41, 22}, {-62, 3}, {-66, -14}}},
};

PlatformPhysics::Module makeStored() {
  PlatformPhysics::Module module;
  for (const Row& r : starRows)
    PlatformPhysics::addFixture(module, r.body, r.fixture, {"", PlatformPhysics::storedFixture(r.points, 0, true)});
  return module;
}

}  // namespace

const PlatformPhysics::Module& stored() {
  // Must first run after starRows is initialised, since the module is never rebuilt.
  static const PlatformPhysics::Module module = makeStored();
  return module;
}

PlatformPhysics::ShapeSet physicsData(double scale) { return {stored(), scale}; }

}  // namespace Jump
