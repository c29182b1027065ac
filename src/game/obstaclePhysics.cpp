#include "game/obstaclePhysics.h"

namespace obstaclePhysics {
namespace {

struct Row {
  const char* body;
  int fixture;
  double friction;
  std::vector<engine::Point> points;
};

const std::vector<Row> obstacleRows = {
    {"level01", 1, 0, {{-41.5, 72.5}, {-42.5, -16.5}, {-24.5, -31.5}, {24.5, -30.5}, {42.5, -15.5}, {42.5, 72.5}}},
    {"level01", 2, 0, {{24.5, -30.5}, {-24.5, -31.5}, {-23.5, -71.5}, {24.5, -72.5}}},
    {"level02", 1, 0.3, {{-79, 34}, {-35, -78}, {-3, -88}, {30, -83}, {80, 39}, {31, 88}, {-29, 88}, {-69, 74}}},
    {"level02", 2, 0.3, {{31, 88}, {80, 39}, {64, 80}}},
    {"level03", 1, 0, {{-21.5, -80.5}, {22.5, -92.5}, {34.5, -80.5}}},
    {"level03", 2, 0, {{-46.5, -91.5}, {-21.5, -80.5}, {-61.5, -62.5}, {-71.5, -76.5}}},
    {"level03", 3, 0, {{-21.5, -80.5}, {13.5, -72.5}, {86.5, -3.5}, {89.5, 28.5}, {-27.5, 92.5}, {-92.5, 27.5}, {-87.5, -17.5}, {-61.5, -62.5}}},
    {"level03", 4, 0, {{73.5, -37.5}, {86.5, -3.5}, {13.5, -72.5}, {49.5, -61.5}}},
    {"level03", 5, 0, {{13.5, -72.5}, {-21.5, -80.5}, {10.5, -80.5}}},
    {"level03", 6, 0, {{73.5, 74.5}, {24.5, 92.5}, {-27.5, 92.5}, {89.5, 28.5}, {86.5, 54.5}}},
    {"level03", 7, 0, {{-82.5, 65.5}, {-92.5, 27.5}, {-27.5, 92.5}, {-64.5, 83.5}}},
    // The farm's hay bale, a disc filling its art: an octagon 4 pixels inside its edge.
    {"level04", 1, 0, {{-88.5, 0}, {-62.5, -62.5}, {0, -88.5}, {62.5, -62.5}, {88.5, 0}, {62.5, 62.5}, {0, 88.5}, {-62.5, 62.5}}},
    // Drawn to the art of levels 5 to 8 (185-pixel art): the striped ball, the meteor and the
    // chestnut burr are round, the ice block square with cut corners.
    {"level05", 1, 0, {{-88.5, 0}, {-62.5, -62.5}, {0, -88.5}, {62.5, -62.5}, {88.5, 0}, {62.5, 62.5}, {0, 88.5}, {-62.5, 62.5}}},
    {"level06", 1, 0, {{-86, 0}, {-61, -61}, {0, -86}, {61, -61}, {86, 0}, {61, 61}, {0, 86}, {-61, 61}}},
    {"level07", 1, 0, {{-88, -70}, {-70, -88}, {70, -88}, {88, -70}, {88, 88}, {-88, 88}}},
    {"level08", 1, 0, {{-86, 0}, {-61, -61}, {0, -86}, {61, -61}, {86, 0}, {61, 61}, {0, 86}, {-61, 61}}},
    // The spike plates of levels 9 to 11: three spikes on a plate, the middle one tallest.
    {"level09", 1, 0, {{-83, 83}, {-83, 44}, {-55.5, -61}, {0, -83}, {55.5, -61}, {83, 44}, {83, 83}}},
    {"level10", 1, 0, {{-83, 83}, {-83, 44}, {-55.5, -61}, {0, -83}, {55.5, -61}, {83, 44}, {83, 83}}},
    {"level11", 1, 0, {{-83, 83}, {-83, 44}, {-55.5, -61}, {0, -83}, {55.5, -61}, {83, 44}, {83, 83}}},
};

PlatformPhysics::Module makeStored() {
  PlatformPhysics::Module module;
  for (const Row& r : obstacleRows)
    PlatformPhysics::addFixture(module, r.body, r.fixture, {"", PlatformPhysics::storedFixture(r.points, r.friction)});
  return module;
}

}  // namespace

const PlatformPhysics::Module& stored() {
  static const PlatformPhysics::Module module = makeStored();
  return module;
}

PlatformPhysics::ShapeSet physicsData(double scale) { return {stored(), scale}; }

}  // namespace obstaclePhysics
