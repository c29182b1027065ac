/*
 * Lays a level out as numbers first and only then makes display objects from them. planCourse
 * walks the layout tables into a CoursePlan, createLevel lets the level adjust it, and buildRun
 * turns each planned run into pieces, shadows and a gap rectangle. Those objects land in lists
 * keyed by run number, which startX reads to place later structures and runtime walks each frame
 * to scroll the course. The plan is kept after the build, because runtime takes surface heights
 * from it, so plan and lists must stay in step. Runs and pieces count from 1, vectors from 0.
 */
#include "levels/tileLevel.h"

#include <stdexcept>

#include "PlatformPhysics/PlatformPhysics.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "kit/sprites.h"
#include "state/globals.h"
#include "state/names.h"

namespace tileLevel {
namespace {

constexpr const char* shadowFolder = "Images/platform_shadow/";

// The image and the body are named separately: type 3 with slot "_left" draws platform03_left.png,
// while the shape name comes from tileBodyName. The surface height depends on the type alone, so
// the caps and mids of one type share a line.
PlannedPiece tilePiece(const LevelLayout& layout, std::string_view levelId, int type, const char* slot,
                       PlatformPhysics::Slot bodySlot, double x, double w) {
  PlannedPiece p;
  p.x = x, p.width = w;
  p.image = "platform0" + std::to_string(type) + slot + ".png";
  p.body = PlatformPhysics::tileBodyName(levelId, type, bodySlot);
  p.surface = layout.obstaclePointFromBottom->tile(type);
  return p;
}

// The width table holds fractions of the content height, so a share of 0.2 at h = 640 gives 128
// points. A name without an entry there makes at() throw. Having step boundaries is what marks a
// piece as stepped.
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

// A tile slot gets the common tile width; a special one takes its width from the layout table and
// ignores cap and bodySlot.
PlannedPiece slotPiece(const LevelLayout& layout, std::string_view levelId, const PieceSlot& slot, const char* cap,
                       PlatformPhysics::Slot bodySlot, double x, double h) {
  if (slot.special()) return specialPiece(layout, slot.piece, x, h);
  return tilePiece(layout, levelId, slot.tile, cap, bodySlot, x, h * tileShare);
}

}  // namespace

// Built once, on the first call, and handed out by reference, so callers share one constant set of
// arguments.
const levelCreate::SpriteArgs& secondJumpStar() {
  static const levelCreate::SpriteArgs args{60, 60, 6, 180, 120, "Images/stars/2nd_jump.png", "2nd_jump",
                                            {1, 2, 3, 4, 5, 6}, 200, 1, "bounce"};
  return args;
}

const levelCreate::SpriteArgs& infiniteJumpStar() {
  static const levelCreate::SpriteArgs args{60, 60, 6, 180, 120, "Images/stars/infinite_jump.png", "infinite_jump",
                                            {1, 2, 3, 4, 5, 6}, 200, 1, "forward"};
  return args;
}

// At h = 640 a tile is 53.12 wide. A first run of left cap, three mids and right cap puts them at
// 0, 53.12, 106.24, 159.36 and 212.48; its gap starts at 265.6 and, if 100 wide, the next run
// starts at 365.6.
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
    // Type 0 means the run has no mid pieces, whatever its count says.
    if (layout.mid(i) != 0) {
      for (int j = 1; j <= layout.midCount(i); ++j) {
        run.mids.push_back(tilePiece(layout, levelId, layout.mid(i), "_mid", PlatformPhysics::Slot::mid, x, w));
        x += w;
      }
      // Taken after the loop, since a push_back may reallocate the vector and leave an earlier
      // pointer dangling.
      if (!run.mids.empty()) last = &run.mids.back();
    }
    if (!layout.right(i).none()) {
      run.right = slotPiece(layout, levelId, layout.right(i), "_right", PlatformPhysics::Slot::right, x, h);
      x += run.right->width;
      last = &*run.right;
    }
    run.gapX = x;
    run.gapWidth = layout.gapAfter(i);
    // Read before the run is moved into the plan, because last points into it. A run without
    // pieces gets surface 0, the bottom of the screen.
    run.gapSurface = last ? last->surface : 0;
    x += run.gapWidth;
    plan.runs.push_back(std::move(run));
  }
  plan.length = x;
  return plan;
}

// Boundaries {0, 100, 200} drawn 100 wide have scale 0.5. At x = 70 the first step covers 70 to
// 120, giving 1; at x = 30 the second covers 80 to 130, giving 2; at x = 50 the inner boundary
// falls exactly on 100, giving none. The size test also keeps back() off an empty list.
std::optional<int> stepUnderCat(double x, double width, const std::vector<double>& b) {
  if (b.size() < 2 || !levelCreate::spansCat(x, width)) return std::nullopt;
  const double scale = width / b.back();
  for (size_t s = 1; s < b.size(); ++s)
    if (x + b[s - 1] * scale < 100 && 100 < x + b[s] * scale) return int(s);
  return std::nullopt;
}

// With inner boundaries {50, 100}, art 150 wide drawn at 75 and x = 60, the boundaries fall at 85
// and 110, so the answer is step 2. A boundary exactly at 100 counts as passed. Whether the stair
// reaches x = 100 is not tested here: one wholly to the right still answers 1.
int stairStepUnderCat(double x, double width, const std::vector<double>& inner, double artWidth) {
  const double scale = width / artWidth;
  size_t s = 0;
  while (s < inner.size() && !(x + inner[s] * scale > 100)) ++s;
  return int(s) + 1;
}

TileLevel::TileLevel(TileLevelArt art, LevelLayout layout) : art_(std::move(art)), layout_(std::move(layout)) {}

std::string TileLevel::folder() const { return art_.artRoot + art_.levelId + "/"; }
// y grows downwards, so a higher surface gives a smaller y: with H_ = 768 and ratio 0.5, surface
// 300 lies at 618.
double TileLevel::line(double surface) const { return H_ - surface * gamePlay::globals().ratio; }
// A level without an entry in the offset table gets its shadow right on the surface line.
double TileLevel::shadowOver(double surface) const {
  auto offset = catShadowOffsetY.find(art_.levelId);
  return line(surface) - (offset == catShadowOffsetY.end() ? 0 : offset->second);
}
double TileLevel::w() const { return H_ * tileShare; }

// Reads the live object, so once the course scrolls this is the moved x, not the planned one.
double TileLevel::midX(int run, int j) const { return p_mid.at(run).at(size_t(j - 1))->x; }

// For most starts the reference is a built object, so the piece, structure or star named must be
// made before the call.
double TileLevel::startX(const Start& s, int k, const std::vector<KeptSprite>* list) const {
  const engine::DisplayObject* ref = nullptr;
  switch (s.from) {
    case From::midPiece: ref = p_mid.at(s.run).at(size_t(s.piece - 1)).get(); break;
    case From::leftPiece: ref = p_left.at(s.run).get(); break;
    case From::rightPiece: ref = p_right.at(s.run).get(); break;
    // Answers from the plan and returns early, so only plus is applied here; the three shares have
    // no effect.
    case From::rightEdge: {
      const PlannedRun& r = planned(s.run);
      return r.gapX + s.plus;
    }
    // k counts from 1 and the list from 0: structure 3 looks at index 1, the right piece of
    // structure 2. With k = 1 or less there is no structure before, and at() throws.
    case From::previousRight: ref = top_p_right.at(size_t(k - 2)).get(); break;
    case From::upperLeft: ref = top_p_left.at(size_t(s.run - 1)).get(); break;
    case From::previousStar: ref = list && !list->empty() ? list->back().get() : nullptr; break;
  }
  if (!ref) throw std::logic_error("a start refers to a piece that was not built");
  return ref->x + s.wShare * w() + s.widthShare * ref->width() + s.ratioShare * gamePlay::globals().ratio + s.plus;
}

// raise lifts the bottom edge by lowering y. A piece whose shape has no fixtures is drawn but gets
// no body, so later code has to ask hasBody before removing one.
engine::Image* TileLevel::piece(engine::Group& group, const std::string& image, const std::string& body, double x,
                                double width, double raise) {
  engine::Image* p = levelCreate::createPlatform(group, folder() + "platforms/" + image, width, H_, x, H_ - raise);
  const std::vector<engine::FixtureDef>& fixtures = gamePlay::globals().physicsData.get(body);
  if (!fixtures.empty()) engine::app().physics().addBody(p, engine::BodyType::Static, fixtures);
  return p;
}

// The strip has a fixed size, 83.2 points wide at H_ = 640, and does not follow the piece's own
// width.
engine::Image* TileLevel::specialShadow(engine::Group& group, const PlannedPiece& p) {
  return levelCreate::createPlatformShadow(group, std::string(shadowFolder) + "platform_column.png", 0.13 * H_,
                                           0.13 * 0.212 * H_, p.x, H_ - 0.11 * H_);
}

void TileLevel::buildRun(engine::Group& platformGroup, int run, const PlannedRun& plan) {
  engine::Group* runGroup = &platformGroup;
  if (art_.runGroups) {
    runGroup = engine::newGroup(platformGroup);
    groupTbl.push_back(runGroup);
  }
  const double shadowY = H_ - 0.11 * H_;
  // Level 1 draws each piece before its shadow; the others the shadow first.
  auto lay = [&](const PlannedPiece& p, const char* shadowImage, double shadowShare) {
    // The shadow goes into the same group as its piece, so the two stay together when a level
    // takes a special piece out of its run's group.
    engine::Group* group = p.special && outsideRunGroup(p) ? &platformGroup : runGroup;
    engine::DisplayObject* shadow = nullptr;
    engine::DisplayObject* made = nullptr;
    auto makeShadow = [&] {
      shadow = p.special ? specialShadow(*group, p)
                         : levelCreate::createPlatformShadow(*group, std::string(shadowFolder) + shadowImage, p.width,
                                                             shadowShare * p.width, p.x, shadowY);
    };
    // Exactly one of the two makeShadow calls runs. The returned pair is piece first, shadow
    // second in both cases, as the std::tie assignments below expect.
    if (art_.runGroups) makeShadow();
    made = piece(*group, p.image, p.body, p.x, p.width, p.raise);
    if (!art_.runGroups) makeShadow();
    return std::pair<Kept, Kept>{made, shadow};
  };
  // operator[] creates the key, so it is reached only when the piece is planned. hideRun and
  // runtime rely on this: a key that is found means the plan has that piece too.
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
  sapceRect[run] = levelCreate::createRectBetTwoPlatform(platformGroup, plan.gapX, line(plan.gapSurface),
                                                         plan.gapWidth, 10);
}

// The order matters: adjustPlan must finish before pieces are made, and buildUpper needs the runs
// in place for startX. The total distance comes from the adjusted plan, so an override that
// changes the course's extent also has to set length.
void TileLevel::createLevel(engine::Group& platformGroup) {
  plan_ = planCourse(layout_, art_.levelId, H_);
  adjustPlan(plan_);
  for (int i = 1; i <= layout_.runs(); ++i) buildRun(platformGroup, i, planned(i));
  buildUpper(platformGroup);
  shared::totalLevelDistance.set(plan_.length);
}

// With two mids and w = 50 from x = 1000, the pieces stand at 1000, 1050, 1100 and 1150. The mid
// list is appended even when empty, which keeps the three lists on the same index.
engine::DisplayObject* TileLevel::buildUpperRun(engine::Group& group, int type, int mids, double x) {
  const std::string base = (type < 10 ? "platform0" : "platform") + std::to_string(type);
  const double width = w();
  top_p_left.push_back(piece(group, base + "_left.png", base + "_left", x, width));
  std::vector<Kept> middle;
  for (int j = 1; j <= mids; ++j) middle.push_back(piece(group, base + "_mid.png", base + "_mid", x + j * width, width));
  top_p_mid.push_back(std::move(middle));
  top_p_right.push_back(piece(group, base + "_right.png", base + "_right", x + (mids + 1) * width, width));
  return top_p_right.back().get();
}

engine::Group& TileLevel::upperGroup(engine::Group& platformGroup) {
  engine::Group* g = engine::newGroup(platformGroup);
  topGroupTbl.push_back(g);
  return *g;
}

// Shadow strips come through here as well as pieces, hence the hasBody test; an empty handle is
// ignored.
void TileLevel::hidePiece(const Kept& k) {
  if (!k) return;
  k->isVisible = false;
  engine::Physics& physics = engine::app().physics();
  if (physics.hasBody(k.get())) physics.removeBody(k.get());
}

void TileLevel::hideRun(int run) {
  if (auto it = p_left.find(run); it != p_left.end()) hidePiece(it->second);
  if (auto it = p_mid.find(run); it != p_mid.end())
    for (const Kept& k : it->second) hidePiece(k);
  if (auto it = p_right.find(run); it != p_right.end()) hidePiece(it->second);
  if (auto it = p_left_shadow.find(run); it != p_left_shadow.end()) hidePiece(it->second);
  if (auto it = p_mid_shadow.find(run); it != p_mid_shadow.end())
    for (const Kept& k : it->second) hidePiece(k);
  if (auto it = p_right_shadow.find(run); it != p_right_shadow.end()) hidePiece(it->second);
}

void TileLevel::obstacleRow(engine::Group& group, const std::string& image, double start, int count, double pitch,
                            double baseHeight, double rotation) {
  const LevelLayout& l = layout_;
  for (int k = 0; k < count; ++k)
    obstacleTbl.push_back(levelCreate::createObstacle(group, image, start + k * pitch, line(baseHeight),
                                                      l.obstacleWidth, l.obstacleHeight, rotation));
}

// Two passes, so that every back image is added before the first front, including the backs of
// neighbours further right.
void TileLevel::decorPairs(engine::Group& bgGroup, std::span<const DecorPair> pairs, double widthShare) {
  const double width = widthShare * H_;
  for (const DecorPair& d : pairs)
    bgElementBack.push_back(levelCreate::createBgElement(bgGroup, folder() + "bg_elements/back/" + d.back, width, H_,
                                                         d.share * W_ + 40, H_ / 2));
  for (const DecorPair& d : pairs)
    bgElementFront.push_back(levelCreate::createBgElement(bgGroup, folder() + "bg_elements/front/" + d.front, width,
                                                          H_, d.share * W_, H_ / 2));
}

// Each call draws one number from the app's random source, so adding or reordering clouds changes
// what a given seed produces afterwards.
void TileLevel::cloudRow(engine::Group& group, std::vector<Kept>& list, const CloudRow& row) {
  const double y = engine::app().random().range(50, 150);
  list.push_back(levelCreate::createBgElement(group, folder() + row.image, row.width, row.height, row.xShare * W_, y));
}

// x is the centre here, so a cloud 100 wide wraps once its x is -50 or less, and its centre then
// returns at 1.25 W_.
void TileLevel::driftSlow(const std::vector<Kept>& list, double by) {
  for (const Kept& c : list) {
    if (!c) continue;
    c->x -= by;
    if (c->x + c->width() / 2 <= 0) c->x = W_ * 1.25;
  }
}

void TileLevel::moveSlowDecor() { driftSlow(cloud, 0.15); }

void TileLevel::removeBodyOfPlatform() {
  levelCreate::removeBody();
  if (!art_.starBodiesGo) return;
  engine::Physics& physics = engine::app().physics();
  for (const KeptSprite& star : star_2nd_jump)
    if (star && physics.hasBody(star.get())) physics.removeBody(star.get());
}

// The piece moves first, so the span test uses this frame's position. Stepped pieces only scroll,
// as one surface height cannot describe them. When no piece spans the cat, this rule leaves the
// shadow's y alone.
void TileLevel::pieceRule(engine::DisplayObject* p, double surface, bool stepped) {
  if (!p) return;
  const double speed = gamePlay::globals().speedOfPlatform;
  p->x -= speed;
  engine::DisplayObject* shadow = gamePlay::globals().catShadow.get();
  if (!stepped && shadow && levelCreate::spansCat(p->x, p->width())) shadow->y = shadowOver(surface);
}

// Runs are visited left to right, so if two pieces both span the cat the later one sets the
// shadow. levelRules comes last, which lets a level override that result with positions already
// scrolled.
void TileLevel::runtime(engine::DisplayObject& cat, std::optional<bool> isJump) {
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

engine::Sprite* TileLevel::createWaterSplash(engine::Group& waterSplashGroup, engine::DisplayObject& cat) {
  engine::Sprite* splash =
      sprites::createSprite(waterSplashGroup, {.frameWidth = art_.splashFrameW, .frameHeight = art_.splashFrameH,
                                               .numFrames = 4, .sheetWidth = art_.splashSheetW,
                                               .sheetHeight = art_.splashSheetH, .imagePath = art_.splashSheet,
                                               .sequenceName = "water", .frames = {1, 2, 3, 4}, .time = 500,
                                               .loopCount = 1});
  splash->setPosition(cat.x, cat.y);
  splash->name = art_.splashName;
  // The handler is looked up when the event fires, not captured, so one set or replaced after the
  // splash was made is the one called. The listener is attached before play() so that it is there
  // from the start.
  splash->addSpriteListener([](const engine::SpriteEvent& e) {
    if (gamePlay::globals().onGameSprite) gamePlay::globals().onGameSprite(e);
  });
  splash->play();
  return splash;
}

}  // namespace tileLevel
