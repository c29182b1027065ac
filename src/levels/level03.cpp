/*
 * Builds a graveyard course from tables of runs, upper structures, stars, obstacles and sky
 * objects, and keeps the cat's shadow on the steps of its one stair. layoutOf hands the runs to
 * the base TileLevel, which calls back into the overrides here for the parts that differ. Stars
 * and structures are placed by startX relative to runs, or to the star before, so table order and
 * run numbers both carry meaning. The sky objects are sorted into lists as they are created, and
 * moveSlowDecor later moves those lists, with the moon held apart from them.
 */
#include "levels/level03.h"

#include <string>

#include "PlatformPhysics/level03.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "state/globals.h"

namespace level03 {

namespace {
constexpr std::string_view column1 = "platform_column1", stair = "platform_big_left";
}  // namespace

// clang-format off
const std::array<RunRow, 33> runRows = {{
    // run, left slot, mid pieces (type, count), right slot, surface height, gap after
    { 1, none,           5, 10, cap(5),        890,  80},
    { 2, cap(5),         5,  2, cap(5),        890,  80},
    { 3, cap(3),         3,  3, cap(3),        570, 250},
    { 4, cap(3),         3,  2, cap(3),        570,  80},
    { 5, cap(2),         2,  2, cap(2),        420, 250},
    { 6, cap(2),         2,  2, cap(2),        420,  80},
    { 7, cap(3),         3,  2, cap(3),        570, 250},
    { 8, cap(3),         3,  3, cap(3),        570,  80},
    { 9, cap(5),         5,  2, cap(5),        890,  80},
    {10, cap(7),         7,  2, cap(7),       1200, 250},
    {11, cap(3),         3,  3, cap(3),        570,  80},
    {12, cap(5),         5,  2, cap(5),        890,  80},
    {13, cap(7),         7,  2, cap(7),       1200, 210},
    {14, cap(4),         4,  2, cap(4),        720,  50},
    {15, none,           0,  0, named(stair),    0, 350},
    {16, cap(3),         3,  4, cap(3),        570,  40},
    {17, named(column1), 0,  0, none,          722,  40},
    {18, cap(3),         3,  4, cap(3),        570,  80},
    {19, cap(3),         3,  5, cap(3),        570, 250},
    {20, cap(3),         3,  5, cap(3),        570,  80},
    {21, cap(3),         3, 10, cap(3),        570,  80},
    {22, cap(4),         4,  2, cap(4),        720, 250},
    {23, cap(4),         4, 14, cap(4),        720, 250},
    {24, cap(4),         4,  2, cap(4),        720, 250},
    {25, cap(4),         4,  2, cap(4),        720,  30},
    {26, cap(4),         4,  2, cap(4),        720,  30},
    {27, cap(4),         4,  2, cap(4),        720,  30},
    {28, cap(4),         4,  2, cap(4),        720,  30},
    {29, cap(4),         4,  2, cap(4),        720,  80},
    {30, cap(4),         4,  2, cap(4),        720, 200},
    {31, cap(7),         7,  2, cap(7),       1200, 200},
    {32, cap(3),         3,  3, cap(3),        570,  80},
    {33, cap(2),         2,  4, cap(2),        420,  50},
}};

// Both structures are centred. Run 21 has 10 mid pieces and two caps, 12 w, so 2.5 w to 9.5 w has
// its middle at 6 w. Runs 25 to 29 take 5 * 4 w plus four gaps of 30, or 20 w + 120; structure 2
// is 18 + 2 = 20 w wide, so a start at 60 leaves 60 at the far end.
const std::array<UpperRow, 2> upperRows = {{
    // k, mid pieces, start x, lies over
    {1,  5, {From::midPiece, 21, 2, 0.5},      "the middle of run 21, from 2.5 w to 9.5 w after its left edge"},
    {2, 18, {From::leftPiece, 25, 0, 0, 60},   "runs 25 to 29 and the 30-point gaps between them"},
}};

// Stars 1 to 9 hang halfway over the gap after their run: 125 for a gap of 250, and 105 for the
// 210 after run 13. The 350 after run 15 is split in thirds by stars 11 and 12, the second counted
// from the first, so star 12 has to stay right behind star 11. A changed gapAfter in runRows does
// not move the stars. In star 10 the 23 is the height of the obstacles in obstacle row 1, which
// start near it on the same 720 step.
const std::array<StarRow, 14> starRows = {{
    // star, x (from, run, piece, w share, plus, width share, ratio share), y (surface, plus)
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

// The 11.5 is half of obstacleWidth, and 34.5 is one and a half times it. Row 4 stands at 5 + 1 =
// 6 w, the middle of run 21 with its 12 w.
const std::array<ObstacleRow, 7> obstacleRows = {{
    // row, start x (from, run, piece, w share, plus, width share, ratio share), count, base line
    {1, {From::rightPiece, 15, 0, 0, 11.5, 0, 854},  2, 720},
    {2, {From::rightEdge, 16, 0, 0, -34.5},          2, 570},
    {3, {From::leftPiece, 18, 0, 0, 11.5},           2, 570},
    {4, {From::midPiece, 21, 5, 1},                  1, 570},
    {5, {From::midPiece, 23, 5},                     2, 720},
    {6, {From::midPiece, 23, 10},                    2, 720},
    {7, {From::leftPiece, 32, 0, 0, 11.5},           1, 570},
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
// clang-format on

namespace {

// The offsets 11.5 and 34.5 in obstacleRows and the 23 in starRows are literals taken from these
// sizes and have to be changed with them.
constexpr double obstacleWidth = 23, obstacleHeight = 23, bigObstacleWidth = 185;
constexpr double stairArtWidth = 1846;
constexpr int upperType = 8;

constexpr std::array<tileLevel::DecorPair, 3> decorRows = {{
    {"graves_back.png", "graves_front.png", 0.25},
    {"house_back.png", "house_front.png", 0.75},
    {"tree_back.png", "tree_front.png", 1.25},
}};

LevelLayout layoutOf() {
  LevelLayout l;
  tileLevel::appendRuns(l, runRows);
  // Passes the whole rows on, gapAfter included, because the gaps differ from run to run in this
  // level.
  l.obstaclePointFromBottom = &PlatformPhysics::level03::obstaclePointFromBottom;
  std::vector<double> steps = {0};
  // The stair is named platform_big_left, but its boundaries are in platform_big_right_x_value.
  // levelRules reads the same table, so the layout and the shadow agree on where a step ends.
  for (double b : PlatformPhysics::level03::platform_big_right_x_value) steps.push_back(b);
  steps.push_back(stairArtWidth);
  l.stepBoundaries[std::string(stair)] = steps;
  l.specialWidth = {{std::string(column1), 0.13}, {std::string(stair), 1.2}};
  l.obstacleWidth = obstacleWidth, l.obstacleHeight = obstacleHeight, l.bigObstacleWidth = bigObstacleWidth;
  return l;
}

tileLevel::TileLevelArt graveyardArt() {
  tileLevel::TileLevelArt a;
  a.levelId = "level03";
  a.runGroups = true;
  a.splashSheet = "Images/lvl1-4/level03/leval 3-8-9 splash.png";
  // Frames of 50 by 50 in a sheet of 100 by 100 make two rows of two, four frames.
  a.splashFrameW = 50, a.splashFrameH = 50, a.splashSheetW = 100, a.splashSheetH = 100;
  a.splashName = "splash";
  a.starBodiesGo = true;
  return a;
}

class Level03 : public tileLevel::TileLevel {
 public:
  Level03() : TileLevel(graveyardArt(), layoutOf()) {}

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

  void bgElement(engine::Group& bgGroup) override {
    decorPairs(bgGroup, decorRows, 1.47);
    waterImg = levelCreate::createbottomImg(bgGroup, folder() + "ground.png");
  }

  void createObstacles(engine::Group& obstacleGroup) override {
    for (const ObstacleRow& r : obstacleRows)
      obstacleRow(obstacleGroup, folder() + "obstacles.png", startX(r.start), r.count, obstacleWidth + 3,
                  r.baseHeight);
  }

  void removeScene() override {
    TileLevel::removeScene();
    // moon_ belongs to this class and the base cannot know of it, so it is let go here, after the
    // base has cleared the scene.
    moon_.reset();
  }

 protected:
  void buildUpper(engine::Group& platformGroup) override {
    for (const UpperRow& u : upperRows) {
      const double x = startX(u.start, u.k);
      buildUpperRun(upperGroup(platformGroup), upperType, u.midPieces, x);
    }
    // startX gets the list that is being filled, which is how From::previousStar finds the star
    // just pushed. Runs in table order for that reason.
    for (const StarRow& s : starRows)
      star_2nd_jump.push_back(levelCreate::createStar(platformGroup, tileLevel::secondJumpStar(),
                                                      startX(s.x, 0, &star_2nd_jump), lineY(s.y), s.star));
  }

  // graveyardArt turns runGroups on; the stair is the one body that this level exempts from its
  // run's group.
  bool outsideRunGroup(const tileLevel::PlannedPiece& p) const override { return p.body == stair; }

  engine::Image* specialShadow(engine::Group& group, const tileLevel::PlannedPiece& p) override {
    // Bodies other than the stair keep the base class's shadow. This one is 1.15 * H_ wide, a
    // little less than the stair's 1.2, and its height follows the piece width w().
    if (p.body != stair) return TileLevel::specialShadow(group, p);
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

  // The stair rule: the first inner boundary beyond x = 100 names the step under the cat;
  // past the last one the cat is over the top step.
  void levelRules(engine::DisplayObject&, std::optional<bool>) override {
    engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
    if (!shadow) return;
    // Run 15 has its stair in the right slot, so p_right is searched here and not p_left.
    for (const auto& [run, piece] : p_right) {
      if (!piece || layout().right(run).piece != stair) continue;
      if (!levelCreate::spansCat(piece->x, piece->width())) continue;
      const std::vector<double>& inner = PlatformPhysics::level03::platform_big_right_x_value;
      const std::vector<double>& steps = layout().obstaclePointFromBottom->piece(stair);
      // The step number starts at 1, the table at 0. With the four steps listed in the header, a
      // cat past the last boundary is on step 4, which reads entry 3, the surface at 1200.
      shadow->y = shadowOver(steps.at(size_t(tileLevel::stairStepUnderCat(piece->x, piece->width(), inner, stairArtWidth) - 1)));
    }
  }

 private:
  Kept moon_;
};

}  // namespace

std::unique_ptr<LevelModule> make() { return std::make_unique<Level03>(); }

}  // namespace level03
