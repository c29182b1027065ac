// The pure rules of the platform run: the run builder's cursor, piece widths and course
// lengths at both content heights, the step under the cat, the collision rules as a table,
// and the per-level constants of the game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamePlay.h"
#include "game/levelCreate.h"
#include "game/levelModule.h"
#include "levels/level01.h"
#include "levels/level02.h"
#include "levels/level03.h"
#include "levels/level04.h"
#include "levels/course.h"

namespace {

using gamePlay::Action;
using gamePlay::Contact;
using gamePlay::RunFlags;
using course::planCourse;

// Built once on first use and kept until the program ends, so the reference handed out stays valid
// across tests. The tests only read the layout, which is why they can share one module.
const LevelLayout& kitchen() {
  static const std::unique_ptr<LevelModule> level = level01::make();
  return level->layout();
}

// --- the run builder

struct CourseCase {
  // Content height. Tiles scale with it: 0.083 of the height gives 26.56 at 320 and 29.88 at 360.
  double h;
  double tileWidth;
  // Whole course with its gaps, the last one included. At 320 that is 300 tiles * 26.56 = 7968,
  // plus 33 gaps * 80 = 2640, so 10608.
  double length;
};

class KitchenCourse : public ::testing::TestWithParam<CourseCase> {};

TEST_P(KitchenCourse, LaysEveryPieceEdgeToEdgeWithItsGap) {
  const CourseCase& c = GetParam();
  const course::CoursePlan plan = planCourse(kitchen(), "level01", c.h);
  // An assertion rather than an expectation, so that a wrong run count stops here instead of
  // producing a long trail of position failures below.
  ASSERT_EQ(plan.runs.size(), 33u);
  EXPECT_NEAR(plan.length, c.length, 1e-6);

  // The cursor: every piece starts where the one before it ended, every gap is 80 wide.
  double x = 0;
  int pieces = 0;
  for (const course::PlannedRun& run : plan.runs) {
    // Flattens the run into course order: left cap if there is one, then the mid pieces, then the
    // right cap if there is one. An absent cap adds no entry and so must take up no width.
    std::vector<course::PlannedPiece> laid;
    if (run.left) laid.push_back(*run.left);
    laid.insert(laid.end(), run.mids.begin(), run.mids.end());
    if (run.right) laid.push_back(*run.right);
    for (const course::PlannedPiece& p : laid) {
      EXPECT_NEAR(p.x, x, 1e-6);
      EXPECT_NEAR(p.width, c.tileWidth, 1e-9);
      x += p.width;
      ++pieces;
    }
    // Compared before the gap is added to x: the gap begins at the right edge of the run's last
    // piece, and the next run begins where the gap ends.
    EXPECT_NEAR(run.gapX, x, 1e-6);
    // Gaps keep their width at both heights, so the course does not simply grow by 360/320 on the
    // taller screen.
    EXPECT_EQ(run.gapWidth, 80);
    x += run.gapWidth;
  }
  // The loop would also pass for runs with no pieces in them, so the total is checked separately.
  EXPECT_EQ(pieces, 300);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, KitchenCourse,
                         ::testing::Values(CourseCase{320, 26.56, 10608}, CourseCase{360, 29.88, 11604}));

// Every level of the family: its course length at both heights, its tile and special
// pieces, and the gaps in all.
struct LevelCourse {
  const char* id;
  // A plain function pointer, so that a case holds no module and the test builds a new one for
  // itself.
  std::unique_ptr<LevelModule> (*make)();
  // Tiles are the pieces of ordinary tile width; specials are the caps with widths of their own.
  // Both counts cover the whole course.
  int runs, tiles, specials;
  double gaps;
  // Pieces scale with the height and gaps do not. For level02 at 320: 222 tiles * 26.56 = 5896.32,
  // gaps 41 * 80 = 3280, and the nine specials share the remaining 1059.2, which makes 10235.52.
  double at320, at360;
};

class LevelCourses : public ::testing::TestWithParam<LevelCourse> {};

TEST_P(LevelCourses, HaveTheirLengthAtBothHeights) {
  const LevelCourse& c = GetParam();
  const std::unique_ptr<LevelModule> level = c.make();
  // Two heights tell the scaling part from the fixed part: a piece width wrongly left constant, or
  // a gap wrongly scaled, could match at one height but not at both.
  for (auto [h, length] : {std::pair{320.0, c.at320}, std::pair{360.0, c.at360}}) {
    const course::CoursePlan plan = planCourse(level->layout(), c.id, h);
    ASSERT_EQ(int(plan.runs.size()), c.runs);
    EXPECT_NEAR(plan.length, length, 1e-6) << c.id << " at " << h;
    int tiles = 0, specials = 0;
    double gaps = 0;
    for (const course::PlannedRun& run : plan.runs) {
      // Only the caps are asked whether they are special; mid pieces are counted as tiles without
      // a look. The loop takes pointers to the slots so that an empty one can be skipped.
      for (const auto* slot : {&run.left, &run.right})
        if (*slot) ++((*slot)->special ? specials : tiles);
      tiles += int(run.mids.size());
      gaps += run.gapWidth;
    }
    EXPECT_EQ(tiles, c.tiles) << c.id;
    EXPECT_EQ(specials, c.specials) << c.id;
    EXPECT_NEAR(gaps, c.gaps, 1e-9) << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(OneToFour, LevelCourses, ::testing::Values(
    LevelCourse{"level01", level01::make, 33, 300, 0, 33 * 80, 10608, 11604},
    LevelCourse{"level02", level02::make, 41, 222, 9, 41 * 80, 10235.52, 11104.96},
    LevelCourse{"level03", level03::make, 33, 167, 2, 4300, 9161.12, 9768.76},
    LevelCourse{"level04", level04::make, 39, 199, 9, 4140, 9972.64, 10701.72}));

TEST(RunBuilder, TheGraveyardStairEndsAtItsCursorAndGapsTakeTheirPieceSurfaces) {
  const std::unique_ptr<LevelModule> graveyard = level03::make();
  for (double h : {320.0, 360.0}) {
    const course::CoursePlan plan = planCourse(graveyard->layout(), "level03", h);
    // Indices count from 0 while runs are numbered from 1, so this is run 15.
    const course::PlannedRun& stairRun = plan.runs[14];
    // 1900 is the fixed part, the gaps before this point; 6.678 * h is the part made by the
    // pieces. At 320 the gap starts at 2136.96 + 1900 = 4036.96, at 360 at 4304.08.
    EXPECT_NEAR(stairRun.gapX, 6.678 * h + 1900, 1e-6);
    EXPECT_TRUE(stairRun.right->stepped);
    EXPECT_EQ(stairRun.gapSurface, 570) << "a stair gives its first step";
    EXPECT_EQ(plan.runs[16].gapSurface, 722) << "a column its own surface";
  }
  const std::unique_ptr<LevelModule> farm = level04::make();
  const course::CoursePlan plan = planCourse(farm->layout(), "level04", 320);
  EXPECT_EQ(plan.runs[10].gapSurface, 632);
  EXPECT_EQ(plan.runs[11].gapSurface, 381);
  // Special widths are shares of the height too: 144 is 0.45 * 320, and the 112 below is 0.35 *
  // 320.
  EXPECT_NEAR(plan.runs[10].left->width, 144, 1e-9);
  EXPECT_NEAR(plan.runs[11].left->width, 112, 1e-9);
  const std::unique_ptr<LevelModule> mountains = level02::make();
  const course::CoursePlan m = planCourse(mountains->layout(), "level02", 320);
  EXPECT_EQ(m.runs[37].gapSurface, 733) << "run 38 has no right cap";
  // 1.2 * 320: a single cap more than fourteen tiles wide, so the cursor must use the piece's own
  // width and not the tile's.
  EXPECT_NEAR(m.runs[4].left->width, 384, 1e-9);
}

TEST(RunBuilder, SlotsThatAreEmptyLeaveNoPieceAndTheGapTakesTheLastPiecesSurface) {
  const course::CoursePlan plan = planCourse(kitchen(), "level01", 320);
  // Run 1 has no left cap: its first mid piece stands at the cursor, 0.
  EXPECT_FALSE(plan.runs[0].left);
  EXPECT_EQ(plan.runs[0].mids.front().x, 0);
  // Run 3 has no right cap: it ends with its last mid piece, whose surface the gap takes.
  EXPECT_FALSE(plan.runs[2].right);
  EXPECT_EQ(plan.runs[2].gapSurface, 724);
  // With no right cap, the gap starts one tile width (26.56 at height 320) after the left edge of
  // the last mid piece.
  EXPECT_NEAR(plan.runs[2].gapX, plan.runs[2].mids.back().x + 26.56, 1e-6);
  // Run 16 has no mid pieces: its two caps alone.
  EXPECT_TRUE(plan.runs[15].mids.empty());
  EXPECT_NEAR(plan.runs[15].right->x, plan.runs[15].left->x + 26.56, 1e-6);
  // Images by slot, every slot with the type's "_mid" body.
  EXPECT_EQ(plan.runs[1].left->image, "platform03_left.png");
  EXPECT_EQ(plan.runs[1].mids[0].image, "platform03_mid.png");
  EXPECT_EQ(plan.runs[1].right->image, "platform03_right.png");
  for (const auto* p : {&*plan.runs[1].left, &plan.runs[1].mids[0], &*plan.runs[1].right})
    EXPECT_EQ(p->body, "platform03_mid");
}

TEST(RunBuilder, SpecialPiecesTakeTheirOwnWidthsAndGaps) {
  // Surfaces come in two tables: a list for the numbered tile types and, by name, a list for each
  // special piece. The jump piece has two entries because it has two steps.
  const PlatformPhysics::SurfaceHeights heights = {{734, 424}, {{"platform_column1", {903}}, {"platform_jump1", {632, 379}}}};
  LevelLayout l;
  // A slot is a tile type and a name. Here type 0 goes with a named special piece, while the right
  // slot of run 2 below has type 2 and no name, an ordinary tile.
  l.leftPlatformName = {{0, "platform_jump1"}, {0, "platform_column1"}};
  l.midPlatformName = {0, 2};
  l.rightPlatformName = {{0, {}}, {2, {}}};
  l.totalMidPlatform = {0, 3};
  l.spaceBetPlatformTbl = {120, 60};
  // The layout keeps only a pointer, so the height table must outlive it.
  l.obstaclePointFromBottom = &heights;
  // The jump piece is listed here and the column is not, in line with the stepped flags expected
  // below.
  l.stepBoundaries = {{"platform_jump1", {0, 152, 665}}};
  l.specialWidth = {{"platform_jump1", 0.45}, {"platform_column1", 0.13}};
  const course::CoursePlan plan = planCourse(l, "level04", 320);
  const auto& jump = *plan.runs[0].left;
  EXPECT_NEAR(jump.width, 144, 1e-9);
  EXPECT_TRUE(jump.stepped);
  EXPECT_EQ(jump.surface, 632);
  // A special piece's image is its bare name, without the slot suffix that tiles carry, and its
  // body has that same name.
  EXPECT_EQ(jump.image, "platform_jump1.png");
  EXPECT_EQ(jump.body, "platform_jump1");
  EXPECT_EQ(plan.runs[0].gapSurface, 632) << "a stepped piece gives its first step";
  EXPECT_NEAR(plan.runs[1].left->x, 144 + 120, 1e-9);
  EXPECT_FALSE(plan.runs[1].left->stepped);
  // Run 1 is the jump piece (144) and its gap of 120. Run 2 is the column (0.13 * 320 = 41.6),
  // three mid tiles and a right tile (4 * 26.56), then its gap of 60. Together 471.84.
  EXPECT_NEAR(plan.length, 144 + 120 + 41.6 + 4 * 26.56 + 60, 1e-9);
}

TEST(RunBuilder, TheCatStartsOnRunOneAndTheFinishStandsOnTheLastRun) {
  // Run 1 of this level has no left cap, so the start surface has to come from another piece of
  // the run.
  EXPECT_EQ(kitchen().startSurface(), 573);
  EXPECT_EQ(kitchen().finishSurface(), 573);
  const PlatformPhysics::SurfaceHeights heights = {{734}, {{"platform_jump1", {893, 600}}}};
  LevelLayout l;
  l.leftPlatformName = {{0, "platform_jump1"}};
  l.midPlatformName = {0};
  l.obstaclePointFromBottom = &heights;
  EXPECT_EQ(l.startSurface(), 893) << "no mid type: the special left piece's first step";
}

// A run table states each run's surface; the definition is refused where its first piece
// (left slot, else the mid type, else the right slot) stands elsewhere in the piece table.
TEST(RunTable, AStatedSurfaceMustBeTheFirstPiecesOwn) {
  // Tile types count from 1 in the first list: type 1 stands at 734, type 2 at 424, type 3 at 573.
  const PlatformPhysics::SurfaceHeights heights = {{734, 424, 573}, {{"platform_column1", {903}}}};
  struct Case {
    // In the rows below the fields after the left slot are the mid type, the number of mid pieces,
    // the right slot, the gap and the stated surface.
    course::RunRow row;
    bool accepted;
  } cases[] = {
      {{1, course::tile(3), 3, 2, course::tile(3), 80, 573}, true},
      {{1, course::tile(3), 3, 2, course::tile(3), 80, 574}, false},
      {{1, course::none, 2, 4, course::tile(2), 80, 424}, true},        // no left slot: the mid type
      {{1, course::none, 2, 4, course::tile(3), 80, 573}, false},       // not the right cap
      {{1, course::named("platform_column1"), 0, 0, course::none, 80, 903}, true},
      {{1, course::tile(3), 3, 2, course::tile(3), 80, 0}, true},       // 0: stated as steps, not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.surface);
    // The definition refers to the row as a pointer and a count of one, and to the height table by
    // pointer, so both must live until layoutOf has run.
    const course::LevelDef def{.art = {.levelId = "level01"}, .runs = {&c.row, 1}, .pieces = {.heights = &heights}};
    if (c.accepted) EXPECT_NO_THROW(course::layoutOf(def));
    else EXPECT_THROW(course::layoutOf(def), std::logic_error);
  }
}

// --- the step under the cat: a piece at x, 100 wide, boundaries 0, 25, 50, 100 of art 100
TEST(StepUnderCat, FindsTheFirstStepThatHoldsXHundredStrictly) {
  // Step n lies between boundary n-1 and boundary n. With the piece at 60, step 2 runs from 60 +
  // 25 = 85 to 60 + 50 = 110 and holds 100.
  const std::vector<double> b = {0, 25, 50, 100};
  struct Case {
    double x;
    // No value means that no step holds 100, either because the piece lies beside it or because
    // 100 falls exactly on a boundary.
    std::optional<int> step;
  } cases[] = {
      {99, 1},              // 99 .. 124: step 1
      {60, 2},              // step 2 runs 85 .. 110
      {75, std::nullopt},   // on the boundary between steps 1 and 2
      {20, 3},              // 70 .. 120
      {0, std::nullopt},    // the right edge exactly at 100: the piece does not span it
      {100, std::nullopt},  // the left edge exactly at 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(course::stepUnderCat(c.x, 100, b), c.step);
  }
  // Drawn 200 wide against an art width of 100, the boundaries double: step 2 runs from 20 + 50 =
  // 70 to 20 + 100 = 120. Unscaled, the answer would be step 3, as in the table.
  EXPECT_EQ(course::stepUnderCat(20, 200, b), 2) << "boundaries scale by drawn over art width";
}

// --- the collision rules

struct RuleCase {
  // Label printed when the case fails; it takes no part in the check.
  const char* what;
  Contact contact;
  RunFlags flags;
  Action action;
};

// Starts from the default flags and changes only what the setter names. The lambdas below capture
// nothing, which is what lets them convert to this function pointer.
RunFlags with(void (*set)(RunFlags&)) {
  RunFlags f;
  set(f);
  return f;
}
const RunFlags fresh;
// A run that is over with no cause recorded, kept apart from the finished, crashed and bottom-hit
// states because the rules answer them differently: a pad still teleports here but not after the
// finish.
const RunFlags over = with([](RunFlags& f) { f.isRunOver = true; });
const RunFlags finished = with([](RunFlags& f) { f.isRunOver = f.isFinished = true; });
// The run is already over here, yet the table still expects the bottom band to act; only an
// earlier band hit or the finish silences it.
const RunFlags crashed = with([](RunFlags& f) { f.isRunOver = f.isFrontCrash = true; });
const RunFlags bottomHit = with([](RunFlags& f) { f.isRunOver = f.hasHitBottom = true; });
// The last three states leave the run going. Each blocks only the pickup or activation it belongs
// to in the table.
const RunFlags activating = with([](RunFlags& f) { f.isActivating = true; });
const RunFlags secondHeld = with([](RunFlags& f) { f.hasSecondJump = true; });
const RunFlags endless = with([](RunFlags& f) { f.hasInfiniteJump = true; });

class CollisionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CollisionRules, TheFirstRuleThatHoldsActs) {
  const RuleCase& c = GetParam();
  // Compared by name so that a failure prints readable actions instead of bare enum values.
  EXPECT_STREQ(gamePlay::actionName(gamePlay::ruleFor(c.contact, c.flags)), gamePlay::actionName(c.action)) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CollisionRules, ::testing::Values(
    // other object {id, name, portal effect, cat fixture}, state, action
    RuleCase{"pad",                        {"", "teleportation", "", "Bottom"}, fresh, Action::teleport},
    RuleCase{"pad after a game over",      {"", "teleportation", "", "Front"}, over, Action::teleport},
    RuleCase{"pad after the finish",       {"", "teleportation", "", "Bottom"}, finished, Action::none},
    RuleCase{"obstacle",                   {"Obstacle", "", "", "Bottom"}, fresh, Action::obstacleEnding},
    RuleCase{"obstacle head-on",           {"Obstacle", "", "", "Front"}, fresh, Action::obstacleEnding},
    RuleCase{"obstacle after the end",     {"Obstacle", "", "", "Bottom"}, over, Action::none},
    RuleCase{"platform head-on",           {"Platform", "", "", "Front"}, fresh, Action::frontCrash},
    RuleCase{"portal head-on",             {"Portal", "Portal", "", "Front"}, fresh, Action::frontCrash},
    RuleCase{"head-on after the end",      {"Platform", "", "", "Front"}, over, Action::none},
    RuleCase{"band",                       {"Water", "", "", "Bottom"}, fresh, Action::bottomBand},
    RuleCase{"band after a front crash",   {"Water", "", "", "Front"}, crashed, Action::bottomBand},
    RuleCase{"band a second time",         {"Water", "", "", "Bottom"}, bottomHit, Action::none},
    RuleCase{"band after the finish",      {"Water", "", "", "Bottom"}, finished, Action::none},
    RuleCase{"finish",                     {"Finish", "", "", "Front"}, fresh, Action::finish},
    RuleCase{"finish after a game over",   {"Finish", "", "", "Front"}, over, Action::none},
    RuleCase{"activation, gate",           {"1", "activate_platform", "", "Bottom"}, fresh, Action::openPortal},
    RuleCase{"activation, bridge",         {"1", "activate_platform", "display", "Front"}, fresh, Action::showBridge},
    RuleCase{"activation while one plays", {"2", "activate_platform", "", "Bottom"}, activating, Action::none},
    RuleCase{"activation after the end",   {"1", "activate_platform", "display", "Bottom"}, over, Action::none},
    RuleCase{"2nd jump",                   {"1", "2nd_jump", "", "Front"}, fresh, Action::extraJump},
    RuleCase{"2nd jump while one is held", {"1", "2nd_jump", "", "Bottom"}, secondHeld, Action::none},
    RuleCase{"2nd jump after the end",     {"1", "2nd_jump", "", "Bottom"}, over, Action::none},
    RuleCase{"infinite jump",              {"1", "infinite_jump", "", "Bottom"}, fresh, Action::endlessJumps},
    RuleCase{"infinite jump while endless",{"1", "infinite_jump", "", "Bottom"}, endless, Action::none},
    RuleCase{"standing on a portal",       {"Portal", "Portal", "", "Bottom"}, fresh, Action::stand},
    RuleCase{"a portal after the end",     {"Portal", "Portal", "", "Bottom"}, over, Action::stand},
    RuleCase{"standing on a platform",     {"Platform", "", "", "Bottom"}, fresh, Action::standAndFirstLanding},
    RuleCase{"a platform after the end",   {"Platform", "", "", "Bottom"}, over, Action::standAndFirstLanding},
    RuleCase{"a platform after the finish",{"Platform", "", "", "Bottom"}, finished, Action::none},
    RuleCase{"a gap marker has no body",   {"Rect", "", "", "Bottom"}, fresh, Action::none}));
// clang-format on

TEST(CollisionRules, OnlyTheBottomLeavingGroundCountsDown) {
  // Counterpart of the standing actions in the table: a contact that makes the cat stand when it
  // begins must count down when it ends, under the same flags. If the two disagreed, the count of
  // grounds under the cat would drift.
  EXPECT_TRUE(gamePlay::leavesStanding({"Platform", "", "", "Bottom"}, fresh));
  // Still counted after a game over, as standing on a portal still acts then; the finished state
  // below stops both.
  EXPECT_TRUE(gamePlay::leavesStanding({"Portal", "Portal", "", "Bottom"}, over));
  EXPECT_FALSE(gamePlay::leavesStanding({"Platform", "", "", "Front"}, fresh));
  EXPECT_FALSE(gamePlay::leavesStanding({"", "teleportation", "", "Bottom"}, fresh));
  EXPECT_FALSE(gamePlay::leavesStanding({"Platform", "", "", "Bottom"}, finished));
}

TEST(GameScene, FinishOffsetsAndTutorialPagesByLevel) {
  const std::pair<const char*, double> offsets[] = {
      {"level01", -40}, {"level02", -40}, {"level03", -30}, {"level04", -35}, {"level07", -35},
      {"level09", -35}, {"level10", -40}, {"level11", -35},
  };
  for (const auto& [id, offset] : offsets) EXPECT_EQ(gamePlay::finishOffset(id), offset) << id;
  // Page numbers do not follow level numbers: level03 shows the second page and level04 the third,
  // so the page cannot be worked out from the id.
  EXPECT_EQ(gamePlay::tutorialPage("level01"), "pg1");
  EXPECT_EQ(gamePlay::tutorialPage("level03"), "pg2");
  EXPECT_EQ(gamePlay::tutorialPage("level04"), "pg3");
  EXPECT_EQ(gamePlay::tutorialPage("level05"), "pg4");
  EXPECT_EQ(gamePlay::tutorialPage("level02"), "");
}

// The cat stands at x = 100, and a piece spans it when x < 100 < x + width. A piece at 70 that is
// 30 wide ends exactly at 100 and does not count; moved to 70.5 it ends at 100.5 and does.
TEST(Kit, SpansCatIsStrictOnBothEdges) {
  EXPECT_TRUE(levelCreate::spansCat(99.9, 1));
  EXPECT_FALSE(levelCreate::spansCat(100, 30));
  EXPECT_FALSE(levelCreate::spansCat(70, 30));
  EXPECT_TRUE(levelCreate::spansCat(70.5, 30));
}

}  // namespace
