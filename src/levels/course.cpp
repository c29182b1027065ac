/*
 * Turns a level's tables into a scrolling course. planCourse first works out where each ground
 * piece goes, without drawing anything; createLevel then builds pictures, bodies and shadows from
 * that plan, and after them the upper rows, stars, portals and pads in the order of the
 * definition's steps. That order matters, because places are often worked out from pieces that
 * already stand. The plan is kept afterwards: each runtime call moves the ground pieces left and
 * reads their surfaces from it to set the height of the cat's shadow.
 */
#include "levels/course.h"

#include <stdexcept>

#include "PlatformPhysics/PlatformPhysics.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "state/globals.h"
#include "state/names.h"

namespace course {
namespace {

constexpr const char* shadowFolder = "Images/platform_shadow/";

// The picture is "platform0" plus type plus slot, so type 3 with "_left" gives
// "platform03_left.png"; the fixed zero suits one-digit types. The body name is asked for
// separately because it also depends on the level.
PlannedPiece tilePiece(const LevelLayout& layout, std::string_view levelId, int type, const char* slot,
                       PlatformPhysics::Slot bodySlot, double x, double w) {
  PlannedPiece p;
  p.x = x, p.width = w;
  p.image = "platform0" + std::to_string(type) + slot + ".png";
  p.body = PlatformPhysics::tileBodyName(levelId, type, bodySlot);
  p.surface = layout.obstaclePointFromBottom->tile(type);
  return p;
}

// The width is a share of the height h: a share of 0.5 at h = 320 gives 160. A name without a
// width makes at() throw. A piece with step boundaries gets its first step's height as surface and
// is marked stepped, which makes pieceRule leave the shadow to levelRules.
PlannedPiece specialPiece(const LevelLayout& layout, std::string_view name, double x, double h) {
  PlannedPiece p;
  p.x = x;
  p.width = layout.specialWidth.at(std::string(name)) * h;
  p.image = std::string(name) + ".png";
  p.body = std::string(name);
  p.surface = layout.obstaclePointFromBottom->piece(name).front();
  p.stepped = layout.stepBoundaries.contains(name);
  p.special = true;
  return p;
}

PlannedPiece slotPiece(const LevelLayout& layout, std::string_view levelId, const PieceSlot& slot, const char* cap,
                       PlatformPhysics::Slot bodySlot, double x, double h) {
  if (slot.special()) return specialPiece(layout, slot.piece, x, h);
  return tilePiece(layout, levelId, slot.tile, cap, bodySlot, x, h * tileShare);
}

// backwards(3) gives {3, 2, 1}. Gates and bridges play their sheets in this order, from the last
// frame to the first.
std::vector<int> backwards(int n) {
  std::vector<int> frames;
  for (int f = n; f >= 1; --f) frames.push_back(f);
  return frames;
}

// With b = 0 the second index is left out of the message, so one helper serves both the one-index
// and the two-index accessors.
[[noreturn]] void missing(const char* what, int a, int b = 0) {
  throw std::logic_error(std::string("an expression reads ") + what + " " + std::to_string(a) +
                         (b ? "," + std::to_string(b) : "") + ", which was not built");
}

}  // namespace

// What arg means depends on the kind: a size for sized, a whole number for indexed. Only start
// uses k and list. An empty place leaves the switch and throws, so a row that lacks a needed place
// fails while the level is built.
double Place::operator()(const Course& c, double arg, int k, const std::vector<KeptSprite>* list) const {
  switch (kind_) {
    case Kind::start: return c.startX(start_, k, list);
    case Kind::line: return c.line(height_) + plus_;
    case Kind::expr: return expr_(c);
    case Kind::sized: return sized_(c, arg);
    case Kind::indexed: return indexed_(c, int(arg));
    case Kind::none: break;
  }
  throw std::logic_error("a row reads a place it does not give");
}

// Splits the run rows into parallel columns, so run i sits at the same position in each of them,
// and copies the piece tables beside them.
LevelLayout layoutOf(const LevelDef& def) {
  LevelLayout l;
  for (const RunRow& r : def.runs) {
    l.leftPlatformName.push_back(r.left);
    l.midPlatformName.push_back(r.midType);
    l.totalMidPlatform.push_back(r.midCount);
    l.rightPlatformName.push_back(r.right);
    l.spaceBetPlatformTbl.push_back(r.gapAfter);
  }
  const Pieces& p = def.pieces;
  l.obstaclePointFromBottom = p.heights;
  l.stepBoundaries = p.stepBoundaries;
  l.specialWidth = p.widths;
  l.obstacleWidth = p.obstacleWidth, l.obstacleHeight = p.obstacleHeight, l.bigObstacleWidth = p.bigObstacleWidth;
  // A surface the run table states must be the one its first piece has in the piece table.
  for (const RunRow& r : def.runs) {
    // A surface of 0 means the row states none, so there is nothing to compare.
    if (r.surface == 0) continue;
    // The first piece is the left one, else the mid type, else the right one.
    const double first = !r.left.none() ? l.surface(r.left)
                         : r.midType != 0 ? p.heights->tile(r.midType)
                                          : l.surface(r.right);
    // The comparison is exact, so the two tables must hold the very same number; a rounded value
    // throws.
    if (first != r.surface)
      throw std::logic_error(def.art.levelId + " run " + std::to_string(r.run) + " states the surface " +
                             std::to_string(r.surface) + ", its first piece has " + std::to_string(first));
  }
  return l;
}

const sprites::SpriteOptions& secondJumpStar() {
  // Static, so the returned reference stays valid; stars() keeps its address while it builds a
  // row. The six 60 x 60 frames fill a 180 x 120 sheet, three across and two down.
  static const sprites::SpriteOptions args{60, 60, 6, 180, 120, "Images/stars/2nd_jump.png", "2nd_jump",
                                           {1, 2, 3, 4, 5, 6}, 200, 1, "bounce"};
  return args;
}

const sprites::SpriteOptions& infiniteJumpStar() {
  static const sprites::SpriteOptions args{60, 60, 6, 180, 120, "Images/stars/infinite_jump.png", "infinite_jump",
                                           {1, 2, 3, 4, 5, 6}, 200, 1, "forward"};
  return args;
}

const sprites::SpriteOptions& activateStar() {
  static const sprites::SpriteOptions args{60, 60, 6, 180, 120, "Images/stars/activate_platform.png",
                                           "activate_platform", {1, 2, 3, 4, 5, 6}, 200, 1, "forward"};
  return args;
}

sprites::SpriteOptions gateArgs(double h, double time) {
  // The 21 frames lie side by side, 21 * 25 = 525 wide, and the sheet is as high as the gate, so
  // any gate height still cuts whole frames.
  return {25, h, 21, 525, h, "Images/portals/portal_vertical.png", "Portal", backwards(21), time, 1, "forward"};
}

sprites::SpriteOptions bridgeArgs(double b, double t, double time) {
  // Here the 24 frames are stacked: a thickness of 10 gives a sheet 240 high and as wide as the
  // bridge.
  return {b, t, 24, b, 24 * t, "Images/portals/portal_horizontal.png", "Portal", backwards(24), time, 1, "forward"};
}

sprites::SpriteOptions padArgs(double w, double h) {
  // The loop count of 0 keeps a pad's three frames repeating, unlike the gates and bridges, which
  // play once.
  return {w, h, 3, w, 3 * h, "Images/portals/teleportation_portal/tp4.png", "teleportation", {1, 2, 3}, 500, 0,
          "forward"};
}

// x is the left edge of the next piece and runs on through the whole level. With tiles 50 wide, a
// run of left cap, two mids and right cap has its pieces at 0, 50, 100 and 150 and its gap at 200;
// a gap of 80 starts the next run at 280.
CoursePlan planCourse(const LevelLayout& layout, std::string_view levelId, double h) {
  CoursePlan plan;
  const double w = h * tileShare;
  double x = 0;
  for (int i = 1; i <= layout.runs(); ++i) {
    PlannedRun run;
    const PlannedPiece* last = nullptr;
    if (!layout.left(i).none()) {
      run.left = slotPiece(layout, levelId, layout.left(i), "_left", PlatformPhysics::Slot::left, x, h);
      x += run.left->width;
      last = &*run.left;
    }
    if (layout.mid(i) != 0) {
      for (int j = 1; j <= layout.midCount(i); ++j) {
        run.mids.push_back(tilePiece(layout, levelId, layout.mid(i), "_mid", PlatformPhysics::Slot::mid, x, w));
        x += w;
      }
      // Taken after the loop, since push_back may move the mids in memory. A mid type with a count
      // of 0 leaves the left piece as the last one.
      if (!run.mids.empty()) last = &run.mids.back();
    }
    if (!layout.right(i).none()) {
      run.right = slotPiece(layout, levelId, layout.right(i), "_right", PlatformPhysics::Slot::right, x, h);
      x += run.right->width;
      last = &*run.right;
    }
    run.gapX = x;
    run.gapWidth = layout.gapAfter(i);
    // The gap takes over the surface of the run's last piece, or 0 when the run has none. It must
    // be read before the run is moved into the plan, because last points into run.
    run.gapSurface = last ? last->surface : 0;
    x += run.gapWidth;
    plan.runs.push_back(std::move(run));
  }
  // The length includes the gap after the last run.
  plan.length = x;
  return plan;
}

// Finds the 1-based step under x = 100. The boundaries b are in the picture's own units, with the
// last one its full width. For b = {0, 50, 100}, x = 20 and width 200 the scale is 2, step 1
// covers 20 to 120, and the answer is 1. Both comparisons are strict, so a boundary exactly at 100
// gives no step.
std::optional<int> stepUnderCat(double x, double width, const std::vector<double>& b) {
  if (b.size() < 2 || !levelCreate::spansCat(x, width)) return std::nullopt;
  const double scale = width / b.back();
  for (size_t s = 1; s < b.size(); ++s)
    if (x + b[s - 1] * scale < 100 && 100 < x + b[s] * scale) return int(s);
  return std::nullopt;
}

// Takes only the inner boundaries and counts those at or left of x = 100. For inner = {40, 80},
// artWidth 120, x = 0 and width 240 they fall at 80 and 160, so one is passed and the answer is 2.
// The result runs from 1 to inner.size() + 1, so the matching list of heights needs one entry more
// than inner.
int stairStepUnderCat(double x, double width, const std::vector<double>& inner, double artWidth) {
  const double scale = width / artWidth;
  size_t s = 0;
  while (s < inner.size() && !(x + inner[s] * scale > 100)) ++s;
  return int(s) + 1;
}

// layoutOf reads def_ after the parameter has been moved into it, so def_ must be declared before
// layout_ in the class.
Course::Course(LevelDef def) : def_(std::move(def)), layout_(layoutOf(def_)) {}

// The layout comes ready-made, so the surface check of layoutOf is not run, and only the art of
// def_ is filled in.
Course::Course(Art art, LevelLayout layout) : layout_(std::move(layout)) {
  def_.art = std::move(art);
}

std::string Course::folder() const { return art().artRoot + art().levelId + "/"; }
// Turns a height above the screen's bottom into a screen y, which grows downwards: surface 50 at
// ratio 2 with H_ = 320 gives 220.
double Course::line(double surface) const { return H_ - surface * gamePlay::globals().ratio; }
double Course::shadowOver(double surface) const {
  return line(surface) - shadowOffset();
}
double Course::shadowOffset() const {
  // A level without an entry in the table has its shadow exactly on the surface line.
  auto offset = catShadowOffsetY.find(art().levelId);
  return offset == catShadowOffsetY.end() ? 0 : offset->second;
}
double Course::w() const { return H_ * tileShare; }
double Course::ratio() const { return gamePlay::globals().ratio; }

// Starts from the x of a built piece or star and adds shares of the tile width, of that object's
// own width and of the ratio, then a fixed distance. A reference at x = 200, 50 wide, with
// widthShare 0.5 and plus 10 gives 235.
double Course::startX(const Start& s, int k, const std::vector<KeptSprite>* list) const {
  const engine::DisplayObject* ref = nullptr;
  switch (s.from) {
    case From::midPiece: ref = p_mid.at(s.run).at(size_t(s.piece - 1)).get(); break;
    case From::leftPiece: ref = p_left.at(s.run).get(); break;
    case From::rightPiece: ref = p_right.at(s.run).get(); break;
    // Reads the plan rather than a built object and returns at once, so of the offsets only plus
    // applies.
    case From::rightEdge: {
      const PlannedRun& r = planned(s.run);
      return r.gapX + s.plus;
    }
    // k counts rows from 1, so row 3 reads index 1, the second right cap. For k = 1 the cast wraps
    // round and at() throws.
    case From::previousRight: ref = top_p_right.at(size_t(k - 2)).get(); break;
    case From::upperLeft: ref = top_p_left.at(size_t(s.run - 1)).get(); break;
    // The list is the one being filled, so its back is the star made just before; the first star
    // of a list has none and ends in the throw below.
    case From::previousStar: ref = list && !list->empty() ? list->back().get() : nullptr; break;
  }
  if (!ref) throw std::logic_error("a start refers to a piece that was not built");
  return ref->x + s.wShare * w() + s.widthShare * ref->width() + s.ratioShare * gamePlay::globals().ratio + s.plus;
}

engine::DisplayObject& Course::L(int run) const {
  // Looked up with find, not [], because an entry in the map means that the run has this piece,
  // and Rx relies on that.
  auto it = p_left.find(run);
  if (it == p_left.end() || !it->second) missing("the left piece of run", run);
  return *it->second;
}

engine::DisplayObject& Course::M(int run, int j) const {
  auto it = p_mid.find(run);
  if (it == p_mid.end() || j < 1 || size_t(j) > it->second.size() || !it->second[size_t(j - 1)])
    missing("mid piece", run, j);
  return *it->second[size_t(j - 1)];
}

engine::DisplayObject& Course::R(int run) const {
  auto it = p_right.find(run);
  if (it == p_right.end() || !it->second) missing("the right cap of run", run);
  return *it->second;
}

engine::DisplayObject& Course::TR(int m) const {
  if (m < 1 || size_t(m) > top_p_right.size() || !top_p_right[size_t(m - 1)]) missing("top_p_right", m);
  return *top_p_right[size_t(m - 1)];
}

// Counts from 1 in building order. A row of one special piece adds to top_p_left only, so TL(k)
// and TR(k) need not belong to the same row.
engine::DisplayObject& Course::TL(int k) const {
  if (k < 1 || size_t(k) > top_p_left.size() || !top_p_left[size_t(k - 1)]) missing("top_p_left", k);
  return *top_p_left[size_t(k - 1)];
}

double Course::rightEdge(const engine::DisplayObject& p) const { return p.x + p.width(); }
double Course::centre(const engine::DisplayObject& p) const { return p.x + p.width() / 2; }

// Without a right cap the run is taken to end with its left piece; mids are not looked at, so the
// run must have one of the two.
double Course::Rx(int run) const { return p_right.contains(run) ? rightEdge(R(run)) : rightEdge(L(run)); }

double Course::W(int run) const { return L(run).width(); }

// The distance from the left piece's own left edge to its k-th step boundary, scaled to the width
// it is drawn at: boundaries {0, 30, 60} on a piece 120 wide give 60 for k = 2.
double Course::B(int run, int k) const {
  const std::vector<double>& b = layout().stepBoundaries.at(std::string(layout().left(run).piece));
  return b.at(size_t(k - 1)) * L(run).width() / b.back();
}

engine::Image* Course::piece(engine::Group& group, const std::string& image, const std::string& body, double x,
                             double width, double raise) {
  engine::Image* p = levelCreate::createPlatform(group, folder() + "platforms/" + image, width, H_, x, H_ - raise);
  const std::vector<engine::FixtureDef>& fixtures = gamePlay::globals().physicsData.get(body);
  // A name with no fixtures gives a picture without a body, so code that removes bodies has to ask
  // hasBody first.
  if (!fixtures.empty()) engine::app().physics().addBody(p, engine::BodyType::Static, fixtures);
  return p;
}

// A stepped piece always gets the narrow column strip, whatever its width: at H_ = 320 that is
// 41.6 wide and about 8.8 high. Other special pieces get a strip as wide as themselves if the
// level's art asks for it.
engine::Image* Course::specialShadow(engine::Group& group, const PlannedPiece& p) {
  const std::string strip = std::string(shadowFolder) + "platform_column.png";
  if (art().shadowByWidth && !p.stepped)
    return levelCreate::createPlatformShadow(group, strip, p.width, 0.212 * p.width, p.x, H_ - 0.11 * H_);
  return levelCreate::createPlatformShadow(group, strip, 0.13 * H_, 0.13 * 0.212 * H_, p.x, H_ - 0.11 * H_);
}

void Course::createBg(engine::Group& bgGroup) {
  bg.push_back(levelCreate::createBg(bgGroup, folder() + "bg.jpg", W_ / 2, H_ / 2));
  for (const CloudRow& c : art().clouds) {
    const double y = engine::app().random().range(50, 150);
    cloud.push_back(levelCreate::createBgElement(bgGroup, folder() + c.image, c.width, c.height, c.xShare * W_, y));
  }
}

void Course::bgElement(engine::Group& bgGroup) {
  for (const DecorRow& d : art().decor) {
    const double width = d.fullScreen ? W_ : art().decorWidth * H_;
    auto& list = d.list == DecorRow::back ? bgElementBack : bgElementFront;
    list.push_back(
        levelCreate::createBgElement(bgGroup, folder() + d.image, width, H_, d.xShare * W_ + d.xPlus, H_ / 2));
  }
  // A level may use another level's bottom picture; an empty bottomLevel means its own folder.
  const std::string bottomFolder = art().bottomLevel.empty() ? folder() : art().artRoot + art().bottomLevel + "/";
  waterImg = levelCreate::createbottomImg(bgGroup, bottomFolder + art().bottomImage);
}

// Builds one planned run and files its pieces under the run number. Map entries are made only for
// pieces the plan holds, which lets runtime read the plan's left or right piece without a check
// once it has found an entry.
void Course::buildRun(engine::Group& platformGroup, int run, const PlannedRun& plan) {
  engine::Group* runGroup = &platformGroup;
  if (art().runGroups) {
    runGroup = engine::newGroup(platformGroup);
    groupTbl.push_back(runGroup);
  }
  const double shadowY = H_ - 0.11 * H_;
  // Level 1 draws each piece before its shadow; the others the shadow first.
  auto lay = [&](const PlannedPiece& p, const char* shadowImage, double shadowShare) {
    // outsideRunGroup can keep a special piece out of its run's group; its shadow then goes with
    // it into platformGroup.
    engine::Group* group = p.special && outsideRunGroup(p) ? &platformGroup : runGroup;
    engine::DisplayObject* shadow = nullptr;
    engine::DisplayObject* made = nullptr;
    auto makeShadow = [&] {
      shadow = p.special ? specialShadow(*group, p)
                         : levelCreate::createPlatformShadow(*group, std::string(shadowFolder) + shadowImage, p.width,
                                                             shadowShare * p.width, p.x, shadowY);
    };
    if (art().runGroups) makeShadow();
    made = piece(*group, p.image, p.body, p.x, p.width, p.raise);
    if (!art().runGroups) makeShadow();
    return std::pair<Kept, Kept>{made, shadow};
  };
  if (plan.left) std::tie(p_left[run], p_left_shadow[run]) = lay(*plan.left, "platform_shadow_left.png", 0.42);
  if (!plan.mids.empty()) {
    auto& pieces = p_mid[run];
    auto& shadows = p_mid_shadow[run];
    for (const PlannedPiece& m : plan.mids) {
      auto [p, s] = lay(m, "platform_shadow_middle.png", 0.37);
      pieces.push_back(p);
      shadows.push_back(s);
    }
  }
  if (plan.right) std::tie(p_right[run], p_right_shadow[run]) = lay(*plan.right, "platform_shadow_right.png", 0.42);
  // Made for every run, even one with a gap of width 0, and put into platformGroup rather than the
  // run's own group.
  sapceRect[run] = levelCreate::createRectBetTwoPlatform(platformGroup, plan.gapX, line(plan.gapSurface),
                                                         plan.gapWidth, 10);
}

// adjustPlan must come before the building, so that its changes reach both the pictures and the
// surfaces runtime reads later. The upper parts follow the ground because their places may refer
// to its pieces.
void Course::createLevel(engine::Group& platformGroup) {
  plan_ = planCourse(layout_, art().levelId, H_);
  adjustPlan(plan_);
  for (int i = 1; i <= layout_.runs(); ++i) buildRun(platformGroup, i, planned(i));
  buildUpper(platformGroup);
  shared::totalLevelDistance.set(plan_.length);
}

// Works through the steps strictly in table order, since a later step may take its place from
// something an earlier one made. Hiding a run leaves its pieces in the maps, so later places can
// still read them.
void Course::buildUpper(engine::Group& g) {
  for (const Step& step : def_.build) {
    switch (step.what) {
      case Build::upper:
        for (const UpperRow& u : step.upper) upperRow(g, u);
        break;
      case Build::secondJumps:
      case Build::infiniteJumps:
      case Build::activations: stars(g, step); break;
      case Build::portals:
        for (const PortalRow& p : step.portals) portal(g, p);
        break;
      case Build::pads: pads(g, step.pads); break;
      case Build::hideRun: hideRun(step.run); break;
    }
  }
}

// Lays a cap, the mids and a cap edge to edge: x = 100, tiles 50 wide and two mids give 100, 150,
// 200 and 250. Types below 10 are padded, so 7 reads "platform07" and 12 reads "platform12". The
// body has the picture's name, without the level's part in it that ground tiles may have.
engine::DisplayObject* Course::buildUpperRun(engine::Group& group, int type, int mids, double x) {
  const std::string base = (type < 10 ? "platform0" : "platform") + std::to_string(type);
  const double width = w();
  top_p_left.push_back(piece(group, base + "_left.png", base + "_left", x, width));
  std::vector<Kept> middle;
  for (int j = 1; j <= mids; ++j) middle.push_back(piece(group, base + "_mid.png", base + "_mid", x + j * width, width));
  top_p_mid.push_back(std::move(middle));
  top_p_right.push_back(piece(group, base + "_right.png", base + "_right", x + (mids + 1) * width, width));
  return top_p_right.back().get();
}

// With run groups on, every call makes and records a new group, so it is called once per row.
engine::Group& Course::upperGroup(engine::Group& platformGroup) {
  if (!art().runGroups) return platformGroup;
  engine::Group* g = engine::newGroup(platformGroup);
  topGroupTbl.push_back(g);
  return *g;
}

void Course::upperRow(engine::Group& platformGroup, const UpperRow& u) {
  const double x = u.x(*this, 0, u.k);
  // An art of 0 marks a single special piece, sized as a share of the screen height; it adds no
  // mids and no right cap.
  if (u.art == 0) {
    const std::string body(u.piece);
    top_p_left.push_back(piece(upperGroup(platformGroup), body + ".png", body, x, u.widthShare * H_));
    return;
  }
  buildUpperRun(upperGroup(platformGroup), u.art, u.mids, x);
  if (u.mids == 0) top_p_mid.pop_back();  // a row without mids has no list of them
  if (!u.hidden) return;
  // The mids below are hidden only if the row has some: its empty list was dropped above, so
  // back() would be an earlier row's mids.
  hidePiece(top_p_left.back());
  if (u.mids > 0)
    for (const Kept& m : top_p_mid.back()) hidePiece(m);
  hidePiece(top_p_right.back());
}

void Course::stars(engine::Group& g, const Step& step) {
  auto [list, kind] = step.what == Build::secondJumps     ? std::pair{&star_2nd_jump, &secondJumpStar()}
                      : step.what == Build::infiniteJumps ? std::pair{&star_infinite_jump, &infiniteJumpStar()}
                                                          : std::pair{&star_activate_platform, &activateStar()};
  // A row with last set repeats: id 4 and last 6 give n = 0, 1, 2, three stars. Each is added to
  // the list before the next is placed, so a start at the previous star chains them along.
  for (const StarRow& s : step.stars)
    for (int n = 0; n <= (s.last ? s.last - s.id : 0); ++n)
      list->push_back(levelCreate::createStar(g, *kind, s.x(*this, n, 0, list), s.y(*this, n), s.id));
}

void Course::portal(engine::Group& g, const PortalRow& r) {
  // The size comes first because both places may depend on it. It is the height of a gate but the
  // length of a bridge.
  const double size = r.size(*this);
  const double x = r.x(*this, size), y = r.y(*this, size);
  if (r.gate) {
    engine::Sprite* p = levelCreate::createPortal(g, gateArgs(size, art().portalTime), x, y, "Portal", r.process);
    levelCreate::addGateBody(*p);
    portal_platform.push_back(p);
    return;
  }
  engine::Sprite* p =
      levelCreate::createPortal(g, bridgeArgs(size, r.thickness, art().portalTime), x, y, "Portal", r.process);
  if (r.display) {
    // A display bridge starts hidden and without a body, and carries its process in data. While it
    // is hidden, levelRules does not let it hold the shadow.
    p->data = PortalData{"display", r.process};
    p->isVisible = false;
  } else {
    levelCreate::addBridgeBody(*p);
  }
  portal_platform.push_back(p);
}

// Each pair: the lower pad first, both made at (0, 0) and then put in their places.
void Course::pads(engine::Group& g, std::span<const PadRow> rows) {
  // ys is indexed from 0 and sub counts from 1, so sub 1 is the lower pad and sub 2 the upper one;
  // the pair is stored in that order.
  for (const PadRow& r : rows) {
    const double w = r.w(*this), h = w * r.heightShare, x = r.x(*this);
    std::array<KeptSprite, 2> pair;
    const double ys[] = {r.lowerY(*this), r.upperY(*this)};
    for (int sub = 1; sub <= 2; ++sub) {
      engine::Sprite* pad = levelCreate::createTelporatation(g, padArgs(w, h), 0, 0, r.pair, sub, "teleportation");
      pad->setPosition(x, ys[sub - 1]);
      pair[size_t(sub - 1)] = pad;
    }
    teleportation_platform.push_back(pair);
  }
}

// Keeps the object itself, so it goes on moving with the course and its x stays readable. An
// emptied reference is skipped.
void Course::hidePiece(const Kept& k) {
  if (!k) return;
  k->isVisible = false;
  engine::Physics& physics = engine::app().physics();
  if (physics.hasBody(k.get())) physics.removeBody(k.get());
}

// Uses find throughout, so a run that lacks a piece gains no empty entry in the maps.
void Course::hideRun(int run) {
  if (auto it = p_left.find(run); it != p_left.end()) hidePiece(it->second);
  if (auto it = p_mid.find(run); it != p_mid.end())
    for (const Kept& k : it->second) hidePiece(k);
  if (auto it = p_right.find(run); it != p_right.end()) hidePiece(it->second);
  if (auto it = p_left_shadow.find(run); it != p_left_shadow.end()) hidePiece(it->second);
  if (auto it = p_mid_shadow.find(run); it != p_mid_shadow.end())
    for (const Kept& k : it->second) hidePiece(k);
  if (auto it = p_right_shadow.find(run); it != p_right_shadow.end()) hidePiece(it->second);
}

void Course::createObstacles(engine::Group& g) {
  for (const ObstacleRow& r : def_.obstacles) {
    // A first mid number of 0 means a plain row of count obstacles from one start. Otherwise one
    // obstacle goes on each mid listed and zeros are skipped: {2, 4, 0} gives two.
    if (r.onMids[0] == 0) {
      obstacles(g, r, r.x(*this), r.count);
      continue;
    }
    for (int j : r.onMids)
      if (j != 0) obstacles(g, r, r.x(*this, j), 1);
  }
}

void Course::obstacles(engine::Group& g, const ObstacleRow& r, double start, int count) {
  const LevelLayout& l = layout();
  const double y = r.y(*this);
  // Without a pitch of its own a row leaves 3 points between obstacles: 30 wide from 500 they
  // stand at 500, 533 and 566, or leftwards at 500, 467 and 434.
  const double pitch = r.pitch ? *r.pitch : l.obstacleWidth + 3;
  for (int j = 0; j < count; ++j) {
    std::string image = folder() + art().obstacleImage;
    // The picture is drawn afresh for each obstacle, so one row can mix variants.
    if (art().obstacleVariants > 0)
      image = folder() + "obstacles/" + std::to_string(engine::app().random().range(1, art().obstacleVariants)) + ".png";
    obstacleTbl.push_back(levelCreate::createObstacle(g, image, r.leftwards ? start - j * pitch : start + j * pitch, y,
                                                      l.obstacleWidth, l.obstacleHeight, r.rotation));
  }
}

void Course::driftSlow(const std::vector<Kept>& list, double by) {
  for (const Kept& c : list) {
    if (!c) continue;
    c->x -= by;
    // x is the cloud's centre, so the test is true once its right edge reaches the screen's left
    // side. It then starts again at 1.25 screen widths, which is 600 for W_ = 480.
    if (c->x + c->width() / 2 <= 0) c->x = W_ * 1.25;
  }
}

void Course::moveSlowDecor() { driftSlow(cloud, 0.15); }

void Course::removeBodyOfPlatform() {
  levelCreate::removeBody();
  // Only the second-jump stars are handled here, and only in levels whose art asks for it; the
  // stars stay in their list and on the screen.
  if (!art().starBodiesGo) return;
  engine::Physics& physics = engine::app().physics();
  for (const KeptSprite& star : star_2nd_jump)
    if (star && physics.hasBody(star.get())) physics.removeBody(star.get());
}

// Moves the piece first and tests afterwards, so the shadow follows the new position. A stepped
// piece has no single surface and is left to levelRules.
void Course::pieceRule(engine::DisplayObject* p, double surface, bool stepped) {
  if (!p) return;
  const double speed = gamePlay::globals().speedOfPlatform;
  p->x -= speed;
  engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
  if (!stepped && shadow && levelCreate::spansCat(p->x, p->width())) shadow->y = shadowOver(surface);
}

// When several rules apply to the shadow, the last one to write its y wins: runs in rising order,
// left, mids and right within each, then levelRules.
void Course::runtime(engine::DisplayObject& cat, std::optional<bool> isJump) {
  levelCreate::runTimeMove();
  moveSlowDecor();
  for (int i = 1; i <= layout_.runs(); ++i) {
    const PlannedRun& plan = planned(i);
    if (auto it = p_left.find(i); it != p_left.end())
      pieceRule(it->second.get(), plan.left->surface, plan.left->stepped);
    if (auto it = p_mid.find(i); it != p_mid.end())
      for (size_t j = 0; j < it->second.size(); ++j) pieceRule(it->second[j].get(), plan.mids[j].surface, false);
    if (auto it = p_right.find(i); it != p_right.end())
      pieceRule(it->second.get(), plan.right->surface, plan.right->stepped);
  }
  const double speed = gamePlay::globals().speedOfPlatform;
  for (auto* sprites : {&star_2nd_jump, &star_infinite_jump, &star_activate_platform, &portal_platform})
    for (const KeptSprite& s : *sprites)
      if (s) s->x -= speed;
  for (const auto& pair : teleportation_platform)
    for (const KeptSprite& pad : pair)
      if (pad) pad->x -= speed;
  levelRules(cat, isJump);
}

// Goes from weakest to strongest: a bridge, then the level's ownRules, then the steps of a ground
// platform. ownRules is called even when there is no shadow.
void Course::levelRules(engine::DisplayObject& cat, std::optional<bool> isJump) {
  engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
  const double offset = shadowOffset();
  // A visible bridge (wider than high) whose centred frame spans x = 100 holds the shadow.
  if (shadow)
    for (const KeptSprite& p : portal_platform)
      if (p && p->isVisible && p->width() > p->height() && p->x - p->width() / 2 < 100 &&
          p->x + p->width() / 2 > 100)
        shadow->y = p->y - offset;
  ownRules(cat, isJump);
  if (!shadow) return;
  // The step of a ground jump platform under x = 100, last.
  for (const auto& [run, left] : p_left) {
    if (!left || !planned(run).left || !planned(run).left->stepped) continue;
    const std::string_view name = layout().left(run).piece;
    // stepped was set because stepBoundaries holds this name, so the lookup is used without a
    // check. No step under the cat leaves the shadow as the earlier rules set it.
    const auto steps = stepUnderCat(left->x, left->width(), layout().stepBoundaries.find(name)->second);
    if (!steps) continue;
    // Steps count from 1 and the heights from 0, so step 1 reads the first height. The first run
    // that gives a step ends the search.
    shadow->y = shadowOver(layout().obstaclePointFromBottom->piece(name).at(size_t(*steps - 1)));
    return;
  }
}

// Sets the shadow for pieces of one name in the chosen slot. Unlike the search in levelRules it
// does not stop at a match, so with two matching runs the later one counts.
void Course::stairShadow(bool leftSlot, std::string_view name, const std::vector<double>& inner, double artWidth) {
  engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
  if (!shadow) return;
  const std::vector<double>& steps = layout().obstaclePointFromBottom->piece(name);
  for (const auto& [run, p] : leftSlot ? p_left : p_right) {
    const PieceSlot& slot = leftSlot ? layout().left(run) : layout().right(run);
    if (!p || slot.piece != name) continue;
    if (!levelCreate::spansCat(p->x, p->width())) continue;
    shadow->y = shadowOver(steps.at(size_t(stairStepUnderCat(p->x, p->width(), inner, artWidth) - 1)));
  }
}

engine::Sprite* Course::createWaterSplash(engine::Group& waterSplashGroup, engine::DisplayObject& cat) {
  const Art& a = art();
  engine::Sprite* splash =
      sprites::createSprite(waterSplashGroup, {.frameWidth = a.splashFrameW, .frameHeight = a.splashFrameH,
                                               .numFrames = 4, .sheetWidth = a.splashSheetW,
                                               .sheetHeight = a.splashSheetH, .imagePath = a.splashSheet,
                                               .sequenceName = "water", .frames = {1, 2, 3, 4}, .time = 500,
                                               .loopCount = 1});
  splash->setPosition(cat.x, cat.y);
  splash->name = a.splashName;
  // The global handler is read at each event rather than captured, so one set or cleared after the
  // splash was made still counts.
  splash->addSpriteListener([](const engine::SpriteEvent& e) {
    if (gamePlay::globals().onGameSprite) gamePlay::globals().onGameSprite(e);
  });
  splash->play();
  return splash;
}

}  // namespace course
