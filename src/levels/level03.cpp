#include "levels/level03.h"

#include "PlatformPhysics/level03.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "levels/course.h"
#include "state/globals.h"

namespace level03 {

using course::From;
using course::named;
using course::none;
using course::tile;

namespace {
constexpr std::string_view column1 = "platform_column1", stair = "platform_big_left";
constexpr double stairArtWidth = 1846;

// The sky: what it is, its list, image, size, x (times _W, plus points), y (0: random) and
// its drift per frame.
struct SkyRow {
  const char* object;
  const char* list;
  const char* image;
  double width, height;
  double xShare, xPlus;
  double y;  // 0: a whole number from 50 to 150 drawn at each build
  double drift;
};

// clang-format off
const std::array<course::RunRow, 33> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, gap after, surface height (0 for
    // the stair's run: steps 570, 720, 890, 1200)
    { 1, none,           5, 10, tile(5),       80,  890},
    { 2, tile(5),        5,  2, tile(5),       80,  890},
    { 3, tile(3),        3,  3, tile(3),      250,  570},
    { 4, tile(3),        3,  2, tile(3),       80,  570},
    { 5, tile(2),        2,  2, tile(2),      250,  420},
    { 6, tile(2),        2,  2, tile(2),       80,  420},
    { 7, tile(3),        3,  2, tile(3),      250,  570},
    { 8, tile(3),        3,  3, tile(3),       80,  570},
    { 9, tile(5),        5,  2, tile(5),       80,  890},
    {10, tile(7),        7,  2, tile(7),      250, 1200},
    {11, tile(3),        3,  3, tile(3),       80,  570},
    {12, tile(5),        5,  2, tile(5),       80,  890},
    {13, tile(7),        7,  2, tile(7),      210, 1200},
    {14, tile(4),        4,  2, tile(4),       50,  720},
    {15, none,           0,  0, named(stair), 350,    0},
    {16, tile(3),        3,  4, tile(3),       40,  570},
    {17, named(column1), 0,  0, none,          40,  722},
    {18, tile(3),        3,  4, tile(3),       80,  570},
    {19, tile(3),        3,  5, tile(3),      250,  570},
    {20, tile(3),        3,  5, tile(3),       80,  570},
    {21, tile(3),        3, 10, tile(3),       80,  570},
    {22, tile(4),        4,  2, tile(4),      250,  720},
    {23, tile(4),        4, 14, tile(4),      250,  720},
    {24, tile(4),        4,  2, tile(4),      250,  720},
    {25, tile(4),        4,  2, tile(4),       30,  720},
    {26, tile(4),        4,  2, tile(4),       30,  720},
    {27, tile(4),        4,  2, tile(4),       30,  720},
    {28, tile(4),        4,  2, tile(4),       30,  720},
    {29, tile(4),        4,  2, tile(4),       80,  720},
    {30, tile(4),        4,  2, tile(4),      200,  720},
    {31, tile(7),        7,  2, tile(7),      200, 1200},
    {32, tile(3),        3,  3, tile(3),       80,  570},
    {33, tile(2),        2,  4, tile(2),       50,  420},
}};

const std::array<course::UpperRow, 2> upperRows = {{
    // k, start x (from, run, piece, w share, plus), tile type, mid pieces
    {1, {From::midPiece, 21, 2, 0.5},  8,  5},  // over the middle of run 21, from 2.5 w to 9.5 w after its left edge
    {2, {From::leftPiece, 25, 0, 0, 60}, 8, 18},  // over runs 25 to 29 and the 30-point gaps between them
}};

const std::array<course::StarRow, 14> starRows = {{
    // id, x (from, run, piece, w share, plus, width share, ratio share), y (surface, plus)
    { 1, {From::rightEdge, 3, 0, 0, 125},              { 570, -20}},
    { 2, {From::rightEdge, 5, 0, 0, 125},              { 420, -20}},
    { 3, {From::rightEdge, 7, 0, 0, 125},              { 570, -20}},
    { 4, {From::rightEdge, 10, 0, 0, 125},             {1200, -20}},
    { 5, {From::rightEdge, 13, 0, 0, 105},             {1200, -20}},
    { 6, {From::rightEdge, 19, 0, 0, 125},             { 570, -20}},
    { 7, {From::rightEdge, 22, 0, 0, 125},             { 720, -20}},
    { 8, {From::rightEdge, 23, 0, 0, 125},             { 720, -20}},
    { 9, {From::rightEdge, 24, 0, 0, 125},             { 720, -20}},
    {10, {From::rightPiece, 15, 0, 0, 0, 0, 854},      { 720, -23 - 30}},
    {11, {From::rightEdge, 15, 0, 0, 350.0 / 3},       {1200, 20}},
    {12, {From::previousStar, 0, 0, 0, 350.0 / 3},     {1200, 70}},
    {13, {From::rightPiece, 30, 0, 0, 100},            { 720, -30 - 30}},
    {14, {From::rightPiece, 31, 0, 0, 100},            {1200, 30}},
}};

const std::array<course::ObstacleRow, 7> obstacleRows = {{
    // row, count, start x (from, run, piece, w share, plus, width share, ratio share), base line
    {1, 2, {From::rightPiece, 15, 0, 0, 11.5, 0, 854}, {720}},
    {2, 2, {From::rightEdge, 16, 0, 0, -34.5},        {570}},
    {3, 2, {From::leftPiece, 18, 0, 0, 11.5},         {570}},
    {4, 1, {From::midPiece, 21, 5, 1},                {570}},
    {5, 2, {From::midPiece, 23, 5},                   {720}},
    {6, 2, {From::midPiece, 23, 10},                  {720}},
    {7, 1, {From::leftPiece, 32, 0, 0, 11.5},         {570}},
}};

// x is worked out as xShare * _W + xPlus, so the moon is 70 short of the right edge, while a share
// of 1.25 starts an object a quarter of a screen beyond it. A y of 0 asks for a random height and
// so cannot be used as a real position.
const std::array<SkyRow, 9> skyRows = {{
    // object, list, image, width x height, x (share of _W, plus), y, drift
    {"cloud 1", "cloud", "cloud01.png", 336, 100, 0.25, 0, 0, 0.15},
    {"cloud 2", "cloud", "cloud02.png", 217, 100, 0.8,  0, 0, 0.15},
    {"cloud 3", "cloud", "cloud03.png", 260, 100, 1.25, 0, 0, 0.15},
    {"bat 1",   "bat",   "bat01.png",    50,  50, 0.25, 0, 0, 0.25},
    {"bat 2",   "bat",   "bat02.png",    50,  50, 0.8,  0, 0, 0.25},
    {"bat 3",   "bat",   "bat03.png",    50,  50, 1.25, 0, 0, 0.25},
    {"ghost 1", "ghost", "ghost01.png",  78, 100, 0.25, 0, 0, 0.2},
    {"ghost 2", "ghost", "ghost02.png",  78, 100, 1.25, 0, 0, 0.2},
    {"moon",    "moon",  "moon.png",     60,  60, 1,  -70, 40, 0},
}};

const std::vector<course::DecorRow> decor = {
    // list, image, x (share of _W, plus)
    {course::DecorRow::back,  "bg_elements/back/graves_back.png",   0.25, 40},
    {course::DecorRow::back,  "bg_elements/back/house_back.png",    0.75, 40},
    {course::DecorRow::back,  "bg_elements/back/tree_back.png",     1.25, 40},
    {course::DecorRow::front, "bg_elements/front/graves_front.png", 0.25, 0},
    {course::DecorRow::front, "bg_elements/front/house_front.png",  0.75, 0},
    {course::DecorRow::front, "bg_elements/front/tree_front.png",   1.25, 0},
};
// clang-format on

course::LevelDef graveyard() {
  course::Pieces pieces{.heights = &PlatformPhysics::level03::obstaclePointFromBottom};
  std::vector<double> steps = {0};
  for (double b : PlatformPhysics::level03::platform_big_right_x_value) steps.push_back(b);
  steps.push_back(stairArtWidth);
  pieces.stepBoundaries[std::string(stair)] = steps;
  pieces.widths = {{std::string(column1), 0.13}, {std::string(stair), 1.2}};
  return {
      .art = {.levelId = "level03",
              .decor = decor,
              .bottomImage = "ground.png",
              .splashSheet = "Images/lvl1-4/level03/leval 3-8-9 splash.png",
              .shadowByWidth = false},
      .runs = runRows,
      .pieces = std::move(pieces),
      .build = {course::upper(upperRows), course::secondJumps(starRows)},
      .obstacles = obstacleRows,
  };
}

// Its sky of clouds, bats, ghosts and the moon; the stair, made straight into the platform
// group with a shadow strip of its own; and the cat's shadow on the steps of the stair.
class Level03 : public course::Course {
 public:
  Level03() : Course(graveyard()) {}

  void createBg(engine::Group& bgGroup) override {
    bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
    for (const SkyRow& s : skyRows) {
      // Drawn anew at each build for the eight rows with y 0; the moon's 40 skips the draw.
      const double y = s.y != 0 ? s.y : engine::app().random().range(50, 150);
      engine::Image* e =
          levelCreate::createBgElement(bgGroup, folder() + s.image, s.width, s.height, s.xShare * W_ + s.xPlus, y);
      // Wrapped in a string_view so that == compares the text; on two const char* it would compare
      // addresses. A list name other than the three tested ends up in moon_, which holds a single
      // object.
      const std::string_view list = s.list;
      if (list == "cloud") cloud.push_back(e);
      else if (list == "bat") bat.push_back(e);
      else if (list == "ghost") ghost.push_back(e);
      else moon_ = e;
    }
  }

  void removeScene() override {
    Course::removeScene();
    moon_.reset();
  }

 protected:
  bool outsideRunGroup(const course::PlannedPiece& p) const override { return p.body == stair; }

  engine::Image* specialShadow(engine::Group& group, const course::PlannedPiece& p) override {
    if (p.body != stair) return Course::specialShadow(group, p);
    return levelCreate::createPlatformShadow(group, "Images/platform_shadow/platform_shadow_left.png", 1.15 * H_,
                                             0.42 * w(), p.x, H_ - 0.11 * H_);
  }

  // One speed per list, equal to the drift column of skyRows: 0.15, 0.25 and 0.2. The moon is in
  // none of these lists and therefore stays put.
  void moveSlowDecor() override {
    driftSlow(cloud, 0.15);
    driftSlow(bat, 0.25);
    driftSlow(ghost, 0.2);
  }

  // Past the last inner boundary the cat is over the top step.
  void levelRules(engine::DisplayObject&, std::optional<bool>) override {
    stairShadow(false, stair, PlatformPhysics::level03::platform_big_right_x_value, stairArtWidth);
  }

 private:
  Kept moon_;
};

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Level03>(); }

}  // namespace level03
