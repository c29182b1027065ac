// The cat page as a player meets it: the household in its cells, the list scrolled by the
// finger or by the scroll bar's pointer, the page locked and unlocked by its hook, and the
// way back to the room it was entered from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/tables.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/widget/Widgets.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "pet/catPage.h"

namespace {

namespace et = engine::testing;
using namespace gametest;
using engine::TouchPhase;

constexpr double tolerance = 1e-6;

// The page's layout on the screen, from the content size: the title 62 high centred at
// 0.12 H, the grid panel 0.7 H high 5 below it, the list and the bar 10 below the panel's
// top, the bar 0.9 of the panel high, the pointer 22.5 high.
double listTop() { return H_ * 0.12 + 31 + 5 + 10; }
double barHeight() { return H_ * 0.7 * 0.9; }
constexpr double pointerHalf = 22.5 / 2;

// Where cell (row, column), counted from 0, stands while the list is not scrolled.
engine::Point cellCentre(int row, int column) {
  return {30 + W_ / 2 - 175 + 70.0 * column, listTop() + 35 + 70.0 * row};
}

et::HarnessOptions on(const char* model, int pixelsW, int pixelsH) {
  et::HarnessOptions o = options();
  o.device.model = model;
  o.device.pixelWidth = pixelsW;
  o.device.pixelHeight = pixelsH;
  return o;
}

class CatPageTest : public ::testing::Test {
 protected:
  void open(et::HarnessOptions o = options()) {
    h = atHome(std::move(o));
    enter();
  }
  void enter() {
    ASSERT_TRUE(h->press("Cat"));
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), "catPage");
  }

  engine::ScrollView& list() const { return *dynamic_cast<engine::ScrollView*>(h->find("catPageList")); }
  double listOffset() const { return list().contentPosition().y; }
  engine::Box pointer() const { return h->find("scroll_bar_pointer")->contentBounds(); }
  engine::Box bar() const { return h->find("scroll_bar")->contentBounds(); }
  double pointerY() const { return pointer().y + pointerHalf; }
  double pointerStart() const { return listTop() + pointerHalf; }
  double factor() const { return barHeight() / (h->app().device().model.starts_with("iPad") ? 360 : 400); }

  // A finger on the list, from y to y + dy (the list follows it, within its ends).
  void swipeList(double y, double dy) {
    h->drag(W_ / 2, y, W_ / 2, y + dy, 300);
    h->frames(1);
  }
  void dragPointer(double toY) {
    h->drag(bar().x + bar().w / 2, pointerY(), bar().x + bar().w / 2, toY, 300);
    h->frames(1);
  }

  std::unique_ptr<et::Harness> h;
};

TEST_F(CatPageTest, EveryCellShowsItsCatOrItem) {
  h = atHome();
  // A cat that was busy when the page opened shows still all the same.
  sprites::cat["cat5"]->setSequence("Sleep");
  sprites::cat["cat5"]->play();
  enter();

  const std::vector<engine::DisplayObject*> frames = h->findAll("cellFrame");
  ASSERT_EQ(frames.size(), 36u);
  size_t n = 0;
  for (int row = 0; row < int(catPage::cells.size()); ++row) {
    for (int column = 0; column < catPage::cellsPerRow; ++column) {
      const std::string cell(catPage::cells[size_t(row)][size_t(column)]);
      if (cell.empty()) continue;
      SCOPED_TRACE(cell);
      const engine::Point at = cellCentre(row, column);
      const engine::Box frame = frames[n++]->contentBounds();
      EXPECT_NEAR(frame.x + 30, at.x, tolerance);
      EXPECT_NEAR(frame.y + 30, at.y, tolerance);
      EXPECT_NEAR(frame.w, 60, tolerance);

      if (cell.starts_with("cat")) {
        engine::Sprite& cat = *sprites::cat[cell];
        EXPECT_TRUE(cat.effectivelyVisible());
        EXPECT_EQ(cat.sequence(), "Sit");
        EXPECT_EQ(cat.sheetFrame(), 19);
        EXPECT_FALSE(cat.isPlaying());
        EXPECT_DOUBLE_EQ(cat.xScale, 0.7);
        EXPECT_DOUBLE_EQ(cat.yScale, 0.7);
        EXPECT_NEAR(centreOf(cat).x, at.x, tolerance);
        EXPECT_NEAR(centreOf(cat).y, at.y, tolerance);
        continue;
      }
      const catPage::ItemPicture* picture = nullptr;
      for (const catPage::ItemPicture& p : catPage::itemPictures)
        if (p.item == cell) picture = &p;
      ASSERT_NE(picture, nullptr);
      engine::DisplayObject* item = h->find(cell);
      ASSERT_NE(item, nullptr);
      EXPECT_NEAR(centreOf(*item).x, at.x, tolerance);
      EXPECT_NEAR(centreOf(*item).y, at.y, tolerance);
      EXPECT_NEAR(item->height(), picture->height, tolerance);
      EXPECT_NEAR(item->width(), picture->height * picture->widthFactor, tolerance);
      const std::string file = "Images/toys sprites/" + cell + ".png";
      if (auto* sheet = dynamic_cast<engine::Sprite*>(item)) {
        EXPECT_GT(picture->frames, 1);
        EXPECT_EQ(sheet->sheet().file(), file);
        EXPECT_EQ(sheet->sheet().frameCount(), picture->frames);
        EXPECT_EQ(sheet->sheetFrame(), 1);
        EXPECT_FALSE(sheet->isPlaying());
      } else {
        EXPECT_EQ(picture->frames, 1);
        auto* image = dynamic_cast<engine::Image*>(item);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->file, file);
      }
    }
  }
  EXPECT_EQ(n, 36u);
}

TEST_F(CatPageTest, TheArtHoldsEveryPictureItDraws) {
  open();
  EXPECT_EQ(missingImages(*h, h->app().scenes().find("catPage")->view()), std::vector<std::string>{});
}

TEST_F(CatPageTest, CellsTakeNoTaps) {
  open();
  for (const engine::Point at : {cellCentre(0, 0), cellCentre(0, 4), cellCentre(2, 2)}) {
    h->tap(at.x, at.y);
    h->tap(at.x, at.y, 2);
  }
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), "catPage");
  EXPECT_EQ(h->overlay(), "");
  for (std::string_view id : prop::catTbl) {
    EXPECT_EQ(sprites::cat[std::string(id)]->sequence(), "Sit") << id;
    EXPECT_FALSE(sprites::cat[std::string(id)]->isPlaying()) << id;
  }
  EXPECT_DOUBLE_EQ(listOffset(), 0);
}

struct Screen {
  const char* model;
  int pixelsW, pixelsH;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.model; }

class CatPageScreens : public CatPageTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { open(on(GetParam().model, GetParam().pixelsW, GetParam().pixelsH)); }
};

TEST_P(CatPageScreens, ThePointerFollowsTheList) {
  // At the top of the bar to begin with.
  EXPECT_NEAR(pointer().y, bar().y, tolerance);
  EXPECT_NEAR(bar().h, barHeight(), tolerance);

  swipeList(listTop() + 150, -100);
  ASSERT_NEAR(listOffset(), -100, tolerance);
  EXPECT_NEAR(pointerY(), pointerStart() + 100 * factor(), tolerance);

  // Scrolled to the end: the last row shows and the pointer sits on the bar's bottom.
  swipeList(listTop() + 150, -600);
  EXPECT_NEAR(listOffset(), (H_ * 0.7 - 20) - 560, tolerance);
  EXPECT_NEAR(pointer().yMax(), bar().yMax(), tolerance);

  swipeList(listTop() + 10, 600);
  EXPECT_NEAR(listOffset(), 0, tolerance);
  EXPECT_NEAR(pointer().y, bar().y, tolerance);
}

TEST_P(CatPageScreens, DraggingThePointerScrollsTheList) {
  const double start = pointerStart();
  dragPointer(start + 60);
  EXPECT_NEAR(pointerY(), start + 60, tolerance);
  EXPECT_NEAR(listOffset(), -60 / factor(), tolerance);

  // Beyond either end it stays on the bar, and the list where the pointer's place puts it.
  dragPointer(H_ + 40);
  EXPECT_NEAR(pointer().yMax(), bar().yMax(), tolerance);
  EXPECT_NEAR(listOffset(), (start - pointerY()) / factor(), tolerance);
  dragPointer(-40);
  EXPECT_NEAR(pointer().y, bar().y, tolerance);
  EXPECT_NEAR(listOffset(), 0, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Phones, CatPageScreens,
                         ::testing::Values(Screen{"Desktop", 1136, 640}, Screen{"iPad", 2048, 1536}),
                         [](const auto& info) { return std::string(info.param.model); });

TEST_F(CatPageTest, AHeldPointerStaysUntilLetGo) {
  open();
  const double x = bar().x + bar().w / 2;
  h->touch(TouchPhase::Began, x, pointerY());
  h->touch(TouchPhase::Moved, x, pointerY() + 30);
  const double held = pointerY();
  ASSERT_NEAR(held, pointerStart() + 30, tolerance);

  // A second finger scrolls the list meanwhile; the held pointer stays where it is.
  engine::Input& input = h->app().input();
  input.queueTouch(TouchPhase::Began, W_ / 2, listTop() + 150, 1);
  h->frames(1);
  for (int dy = 10; dy <= 120; dy += 10) {
    input.queueTouch(TouchPhase::Moved, W_ / 2, listTop() + 150 - dy, 1);
    h->frames(1);
  }
  input.queueTouch(TouchPhase::Ended, W_ / 2, listTop() + 30, 1);
  h->frames(2);
  const double scrolled = listOffset();
  ASSERT_LT(scrolled, -100);
  EXPECT_NEAR(pointerY(), held, tolerance);

  // Let go, pointer and list agree again.
  h->touch(TouchPhase::Ended, x, held);
  h->frames(1);
  EXPECT_NEAR(pointerY(), pointerStart() - listOffset() * factor(), tolerance);
}

TEST_F(CatPageTest, TheHookLocksAndUnlocksThePage) {
  open();
  changeEventInCatPage(false);
  swipeList(listTop() + 150, -100);
  EXPECT_DOUBLE_EQ(listOffset(), 0) << "a locked list does not scroll";
  dragPointer(pointerStart() + 60);
  EXPECT_NEAR(pointer().y, bar().y, tolerance) << "nor does the pointer move";
  EXPECT_DOUBLE_EQ(listOffset(), 0);

  changeEventInCatPage(true);
  swipeList(listTop() + 150, -100);
  EXPECT_NEAR(listOffset(), -100, tolerance);
  EXPECT_NEAR(pointerY(), pointerStart() + 100 * factor(), tolerance);
  dragPointer(pointerStart());
  EXPECT_NEAR(listOffset(), 0, tolerance);
}

TEST_F(CatPageTest, APointerHeldAsThePageLocksIsLetGo) {
  open();
  const double x = bar().x + bar().w / 2;
  h->touch(TouchPhase::Began, x, pointerY());
  changeEventInCatPage(false);
  h->touch(TouchPhase::Moved, x, pointerY() + 50);
  EXPECT_NEAR(pointer().y, bar().y, tolerance) << "frozen while locked";
  h->touch(TouchPhase::Ended, x, pointerY() + 50);
  changeEventInCatPage(true);
  swipeList(listTop() + 150, -100);
  EXPECT_NEAR(pointerY(), pointerStart() + 100 * factor(), tolerance) << "free again: it follows the list";
}

// The way out, by the close button or the back key, from either room.
struct Way {
  std::string room;  // where the page was entered from
  bool backKey;
  std::string relay;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.room << (w.backKey ? " by back" : " by close"); }

class CatPageExit : public CatPageTest, public ::testing::WithParamInterface<Way> {};

TEST_P(CatPageExit, GoesBackToTheRoomRebuiltAndGivesTheCatsBack) {
  const Way& way = GetParam();
  h = atHome();
  if (way.room != "home") goTo(*h, way.room);
  enter();
  swipeList(listTop() + 150, -100);

  if (way.backKey) h->key("back");
  else ASSERT_TRUE(h->press("CatPageExit"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), way.room);
  EXPECT_EQ(h->app().scenes().previousName(), way.relay);
  EXPECT_EQ(h->app().scenes().find("catPage"), nullptr) << "removed once hidden";
  // The page gave every cat back, and the rebuilt room has lent each into its cat object.
  for (std::string_view id : prop::catTbl) {
    SCOPED_TRACE(id);
    engine::Sprite& cat = *sprites::cat[std::string(id)];
    ASSERT_NE(cat.parent(), nullptr);
    EXPECT_EQ(cat.parent()->name, "Cat");
    EXPECT_EQ(cat.parent()->id, id);
    EXPECT_TRUE(cat.isVisible);
    EXPECT_DOUBLE_EQ(cat.xScale, 1);
    EXPECT_DOUBLE_EQ(cat.yScale, 1);
    EXPECT_DOUBLE_EQ(cat.x, 0);
    EXPECT_DOUBLE_EQ(cat.y, 0);
  }
  // Nothing answers the hook once the page has gone.
  changeEventInCatPage(false);

  // Built afresh: unscrolled, enabled, the cats on "Sit" again.
  enter();
  EXPECT_DOUBLE_EQ(listOffset(), 0);
  EXPECT_EQ(sprites::cat["cat20"]->sequence(), "Sit");
  swipeList(listTop() + 150, -100);
  EXPECT_NEAR(listOffset(), -100, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Rooms, CatPageExit,
                         ::testing::Values(Way{"home", false, "reloadHome"}, Way{"home", true, "reloadHome"},
                                           Way{"bathroomScene", false, "reloadBathroom"},
                                           Way{"bathroomScene", true, "reloadBathroom"}));

TEST_F(CatPageTest, TheRoomsMusicPlaysOnThroughThePage) {
  h = atHome();
  std::vector<std::string> music;
  for (const std::string& file : played(*h))
    if (file.rfind("sounds/song", 0) == 0) music.push_back(file);  // not the cats' own sounds
  ASSERT_EQ(music, (std::vector<std::string>{"sounds/song1.mp3"}));
  const size_t before = h->app().audio().log().size();
  enter();
  swipeList(listTop() + 150, -100);
  ASSERT_TRUE(h->press("CatPageExit"));
  h->wait(settleMs);
  ASSERT_EQ(h->scene(), "home");
  EXPECT_EQ(audioActionsSince(*h, before), std::vector<std::string>{});
}

}  // namespace
