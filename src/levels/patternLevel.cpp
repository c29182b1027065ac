/*
 * Turns literal table rows into display objects and adds a shadow pass to the tile course
 * underneath. The free functions convert art and tables into the forms TileLevel takes; the
 * builders append what they make to TileLevel's lists, whose order is what TR and TL count by.
 * Expressions read objects already built, so a builder must run after the pieces its rows refer
 * to. Each frame TileLevel::runtime moves the course and then calls levelRules, which settles the
 * height of the cat's shadow.
 */
#include "levels/patternLevel.h"

#include <cmath>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "game/gameGlobals.h"
#include "state/globals.h"

namespace patternLevel {
namespace {

// Fills in what the whole family shares: every run gets its own group, one number sets both sides
// of the square splash frame, and removeBodyOfPlatform also takes the bodies of the 2nd-jump
// stars.
tileLevel::TileLevelArt tileArt(const PatternArt& a) {
  tileLevel::TileLevelArt t;
  t.levelId = a.levelId;
  t.artRoot = a.artRoot;
  t.runGroups = true;
  t.splashSheet = a.splashSheet;
  t.splashFrameW = t.splashFrameH = a.splashFrame;
  t.splashSheetW = a.splashSheetW, t.splashSheetH = a.splashSheetH;
  t.splashName = "splash";
  t.starBodiesGo = true;
  return t;
}

// Counts down from n to 1, so backwards(3) gives 3, 2, 1; zero or less gives an empty list.
std::vector<int> backwards(int n) {
  std::vector<int> frames;
  for (int f = n; f >= 1; --f) frames.push_back(f);
  return frames;
}

// Throws instead of returning, which lets the accessors below dereference right after their check.
// A b of 0 is left out of the message: run 3 reads as "3", mid 2 of run 3 as "3,2".
[[noreturn]] void missing(const char* what, int a, int b = 0) {
  throw std::logic_error(std::string("an expression reads ") + what + " " + std::to_string(a) +
                         (b ? "," + std::to_string(b) : "") + ", which was not built");
}

}  // namespace

// The step and width maps are moved into the layout, but the heights are kept as a pointer, so
// that table must outlive the layout and the level made from it.
LevelLayout layoutOf(std::span<const RunRow> runs, Tables tables) {
  LevelLayout l;
  tileLevel::appendRuns(l, runs);
  l.obstaclePointFromBottom = tables.heights;
  l.stepBoundaries = std::move(tables.stepBoundaries);
  l.specialWidth = std::move(tables.widths);
  l.obstacleWidth = 23, l.obstacleHeight = 23, l.bigObstacleWidth = 185;
  return l;
}

// Six 60 x 60 frames fill the 180 x 120 sheet as three columns by two rows. The static is built on
// the first call and shared by later ones, so the reference stays valid.
const levelCreate::SpriteArgs& activateStar() {
  static const levelCreate::SpriteArgs args{60, 60, 6, 180, 120, "Images/stars/activate_platform.png",
                                            "activate_platform", {1, 2, 3, 4, 5, 6}, 200, 1, "forward"};
  return args;
}

// The 21 frames stand side by side, each 25 wide, hence a sheet 525 wide; its height is given as h
// so that the frames take the gate's height.
levelCreate::SpriteArgs gateArgs(double h, double time) {
  return {25, h, 21, 525, h, "Images/portals/portal_vertical.png", "Portal", backwards(21), time, 1, "forward"};
}

// Here the 24 frames are stacked, so the sheet's height follows the thickness: t = 20 gives 480.
levelCreate::SpriteArgs bridgeArgs(double b, double t, double time) {
  return {b, t, 24, b, 24 * t, "Images/portals/portal_horizontal.png", "Portal", backwards(24), time, 1, "forward"};
}

// The art is also kept whole, because tileArt passes on only a part of it; clouds, decor, bottom
// image and portal time are read from art_ later.
PatternLevel::PatternLevel(const PatternArt& art, LevelLayout layout)
    : TileLevel(tileArt(art), std::move(layout)), art_(art) {}

double PatternLevel::ratio() const { return gamePlay::globals().ratio; }

// Looks up with find, so asking for a run without a left piece throws and leaves no empty entry in
// the map.
engine::DisplayObject& PatternLevel::L(int run) const {
  auto it = p_left.find(run);
  if (it == p_left.end() || !it->second) missing("the left piece of run", run);
  return *it->second;
}

// j < 1 has to be tested before the index is formed: 0 would pass the size test and then read in
// front of the list.
engine::DisplayObject& PatternLevel::M(int run, int j) const {
  auto it = p_mid.find(run);
  if (it == p_mid.end() || j < 1 || size_t(j) > it->second.size() || !it->second[size_t(j - 1)])
    missing("mid piece", run, j);
  return *it->second[size_t(j - 1)];
}

engine::DisplayObject& PatternLevel::R(int run) const {
  auto it = p_right.find(run);
  if (it == p_right.end() || !it->second) missing("the right cap of run", run);
  return *it->second;
}

// Counts only structures with a right cap. After a row, a hanging piece and another row, the last
// row is TL(3) but TR(2), because overheadPiece adds to top_p_left alone.
engine::DisplayObject& PatternLevel::TR(int m) const {
  if (m < 1 || size_t(m) > top_p_right.size() || !top_p_right[size_t(m - 1)]) missing("top_p_right", m);
  return *top_p_right[size_t(m - 1)];
}

engine::DisplayObject& PatternLevel::TL(int k) const {
  if (k < 1 || size_t(k) > top_p_left.size() || !top_p_left[size_t(k - 1)]) missing("top_p_left", k);
  return *top_p_left[size_t(k - 1)];
}

// Both helpers take x as the left edge, which holds for platform pieces. Portals are placed by
// their centre, so levelRules works out their edges itself.
double PatternLevel::rightEdge(const engine::DisplayObject& p) const { return p.x + p.width(); }
double PatternLevel::centre(const engine::DisplayObject& p) const { return p.x + p.width() / 2; }

void PatternLevel::createBg(engine::Group& bgGroup) {
  bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
  for (const tileLevel::CloudRow& c : art_.clouds) cloudRow(bgGroup, cloud, c);
}

void PatternLevel::bgElement(engine::Group& bgGroup) {
  for (const DecorRow& d : art_.decor) {
    const double width = d.fullScreen ? W_ : 1.47 * H_;
    auto& list = d.list == DecorRow::back ? bgElementBack : bgElementFront;
    list.push_back(
        levelCreate::createBgElement(bgGroup, folder() + d.image, width, H_, d.xShare * W_ + d.xPlus, H_ / 2));
  }
  waterImg = levelCreate::createbottomImg(bgGroup, folder() + art_.bottomImage);
}

void PatternLevel::createObstacles(engine::Group& obstacleGroup) { placeObstacles(obstacleGroup); }

// Popping the empty list means top_p_mid can be shorter than top_p_right, so the same index in
// both need not be the same structure.
engine::DisplayObject& PatternLevel::overheadRow(engine::Group& platformGroup, int art, int mids, double x) {
  engine::DisplayObject* right = buildUpperRun(upperGroup(platformGroup), art, mids, x);
  if (mids == 0) top_p_mid.pop_back();  // a row without mids has no list of them
  return *right;
}

// startX is evaluated just before its row is built, so a row may refer to structures from earlier
// rows but not later ones; reordering the table can make an expression throw.
void PatternLevel::overheads(engine::Group& platformGroup, std::span<const OverheadRow> rows) {
  for (const OverheadRow& o : rows) {
    const double x = o.startX(*this);
    if (o.art != 0) overheadRow(platformGroup, o.art, o.mids, x);
    else overheadPiece(platformGroup, o.piece, o.widthShare, x);
  }
}

// One name serves as both image file and physics body, so the two must match.
engine::DisplayObject& PatternLevel::overheadPiece(engine::Group& platformGroup, std::string_view name,
                                                   double widthShare, double x) {
  const std::string body(name);
  engine::Image* p = piece(upperGroup(platformGroup), body + ".png", body, x, widthShare * H_);
  top_p_left.push_back(p);
  return *p;
}

// An id of 0 asks for the next number: with three stars in the list the new one gets 4. A given id
// does not change the star's place in the list.
engine::Sprite& PatternLevel::secondJump(engine::Group& g, double x, double y, int id) {
  if (id == 0) id = int(star_2nd_jump.size()) + 1;
  star_2nd_jump.push_back(levelCreate::createStar(g, tileLevel::secondJumpStar(), x, y, id));
  return *star_2nd_jump.back();
}

engine::Sprite& PatternLevel::infiniteJump(engine::Group& g, double x, double y) {
  const int id = int(star_infinite_jump.size()) + 1;
  star_infinite_jump.push_back(levelCreate::createStar(g, tileLevel::infiniteJumpStar(), x, y, id));
  return *star_infinite_jump.back();
}

engine::Sprite& PatternLevel::activation(engine::Group& g, double x, double y) {
  const int id = int(star_activate_platform.size()) + 1;
  star_activate_platform.push_back(levelCreate::createStar(g, activateStar(), x, y, id));
  return *star_activate_platform.back();
}

void PatternLevel::secondJumps(engine::Group& g, std::span<const StarRow> rows) {
  for (const StarRow& s : rows) secondJump(g, s.x(*this), s.y(*this), s.id);
}

void PatternLevel::infiniteJumps(engine::Group& g, std::span<const StarRow> rows) {
  for (const StarRow& s : rows) infiniteJump(g, s.x(*this), s.y(*this));
}

void PatternLevel::activations(engine::Group& g, std::span<const StarRow> rows) {
  for (const StarRow& s : rows) activation(g, s.x(*this), s.y(*this));
}

engine::Sprite& PatternLevel::gate(engine::Group& g, double h, double x, double y, const std::string& process) {
  engine::Sprite* p = levelCreate::createPortal(g, gateArgs(h, art_.portalTime), x, y, "Portal", process);
  levelCreate::addGateBody(*p);
  portal_platform.push_back(p);
  return *p;
}

// A bridge for display starts without a body, so nothing can stand on it while it is hidden; its
// data records the process meant to show it.
engine::Sprite& PatternLevel::bridge(engine::Group& g, double b, double t, double x, double y,
                                     const std::string& process, bool display) {
  engine::Sprite* p = levelCreate::createPortal(g, bridgeArgs(b, t, art_.portalTime), x, y, "Portal", process);
  if (display) {
    p->data = PortalData{"display", process};
    p->isVisible = false;
  } else {
    levelCreate::addBridgeBody(*p);
  }
  portal_platform.push_back(p);
  return *p;
}

// Takes y as a screen coordinate, unlike TileLevel::obstacleRow, which converts a height. The
// pitch is the width 23 plus 3, so three obstacles leftwards from 500 stand at 500, 474 and 448.
void PatternLevel::obstacles(engine::Group& g, double start, int count, double y, double rotation, bool leftwards) {
  const LevelLayout& l = layout();
  const double pitch = l.obstacleWidth + 3;
  const std::string image = folder() + (art_.levelId == "level11" ? "obstacle.png" : "obstacles.png");
  for (int j = 0; j < count; ++j)
    obstacleTbl.push_back(levelCreate::createObstacle(g, image, leftwards ? start - j * pitch : start + j * pitch, y,
                                                      l.obstacleWidth, l.obstacleHeight, rotation));
}

// The strip keeps its proportions as the column widens: a column 200 wide gets a strip 42.4 high.
engine::Image* PatternLevel::specialShadow(engine::Group& group, const tileLevel::PlannedPiece& p) {
  // A jump platform's strip is a column's at 0.13 _H; a column's is as wide as the column.
  if (p.stepped) return TileLevel::specialShadow(group, p);
  return levelCreate::createPlatformShadow(group, "Images/platform_shadow/platform_column.png", p.width,
                                           0.212 * p.width, p.x, H_ - 0.11 * H_);
}

// Each rule overwrites shadow->y, so the order of the blocks is their priority. A bridge centred
// at 150 and 200 wide covers 50 to 250 and so takes the shadow.
void PatternLevel::levelRules(engine::DisplayObject& cat, std::optional<bool> isJump) {
  engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
  const double offset = catShadowOffsetY.contains(art_.levelId) ? catShadowOffsetY.at(art_.levelId) : 0;
  // A visible bridge (wider than high) whose centred frame spans x = 100 holds the shadow.
  if (shadow)
    for (const KeptSprite& p : portal_platform)
      if (p && p->isVisible && p->width() > p->height() && p->x - p->width() / 2 < 100 &&
          p->x + p->width() / 2 > 100)
        shadow->y = p->y - offset;
  // Called even when there is no shadow, since a level's own rules may do other work; the return
  // below skips just the step rule.
  ownRules(cat, isJump);
  if (!shadow) return;
  // The step of a ground jump platform under x = 100, last.
  for (const auto& [run, left] : p_left) {
    // The stepped flag is set from the presence of step boundaries for the piece's name, which is
    // why the find below is dereferenced without a check.
    if (!left || !planned(run).left || !planned(run).left->stepped) continue;
    const std::string_view name = layout().left(run).piece;
    const auto steps = tileLevel::stepUnderCat(left->x, left->width(), layout().stepBoundaries.find(name)->second);
    if (!steps) continue;
    // Steps count from 1 and the heights from 0. The piece needs a height for every step, or at()
    // throws.
    shadow->y = shadowOver(layout().obstaclePointFromBottom->piece(name).at(size_t(*steps - 1)));
    return;
  }
}

}  // namespace patternLevel
