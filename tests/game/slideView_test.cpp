// The swipe pager, swiped by a finger on the instructions overlay.
#include "kit/slideView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/globals.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "gameHarness.h"

namespace {

using namespace gametest;
using engine::TouchPhase;

// Page positions are centre points. With W_ = 568 the slots are -304, 284 and 872, so neighbouring
// slots lie W_ + 20 apart and a 20-point gap separates pages as wide as the screen.
double leftSlot() { return -(W_ * 0.5 + 20); }
double centreSlot() { return W_ * 0.5; }
double rightSlot() { return W_ * 1.5 + 20; }

// Searches the direct children alone and gives the first pager by its runtime type, or null when
// the view holds none. The view keeps ownership.
slideView::Pager* pagerIn(engine::Group& view) {
  for (const auto& c : view.children())
    if (auto* p = dynamic_cast<slideView::Pager*>(c.get())) return p;
  return nullptr;
}

// The instructions overlay, opened from the settings overlay as a player opens it.
struct Instructions {
  std::unique_ptr<et::Harness> h = atHome();
  slideView::Pager* pager = nullptr;
  double y = 0;  // a height where the first page's picture takes the finger

  Instructions() {
    EXPECT_TRUE(h->press("Setting"));
    h->wait(settleMs);
    EXPECT_TRUE(h->press("Info"));
    h->wait(settleMs);
    pager = pagerIn(h->app().scenes().overlay()->view());
    // Taking the height from the picture itself keeps the swipes on the page wherever the layout
    // puts it.
    y = centreOf(*pager->images[0]->child(0)).y;
  }

  // A finger swiping dx points from the centre of the screen.
  void swipe(double dx) {
    h->drag(W_ / 2, y, W_ / 2 + dx, y, 200);
    h->wait(450);  // the 400 ms tweens are over
  }
  // Goes forward one page per swipe, since 100 points is past the turning distance. A page at or
  // below the current one needs no swipe, and the target must not exceed the last page, or the
  // loop would not end.
  void turnTo(int page) {
    while (pager->imgNum < page) swipe(-100);
  }
  // The current page in the centre, its neighbours in their slots. Pages further away are
  // out of sight and only put into a slot when they become a neighbour.
  void expectSettled() {
    const int now = pager->imgNum;
    // The range is clamped at both ends: page 1 checks pages 1 and 2, page 4 checks pages 3 and 4.
    for (int k = std::max(1, now - 1); k <= std::min(4, now + 1); ++k) {
      const double slot = k < now ? leftSlot() : k == now ? centreSlot() : rightSlot();
      EXPECT_EQ(pager->images[k - 1]->x, slot) << "page " << k << " with page " << now << " shown";
    }
  }
};

TEST(SlideView, OpensOnPageOneWithThePagesInTheirSlots) {
  Instructions s;
  ASSERT_NE(s.pager, nullptr);
  ASSERT_EQ(s.pager->images.size(), 4u);
  EXPECT_EQ(s.pager->imgNum, 1);
  EXPECT_EQ(s.pager->images[0]->x, centreSlot());
  // On opening, pages 3 and 4 wait in the right slot too, which expectSettled would not look at.
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(s.pager->images[k - 1]->x, rightSlot()) << "page " << k;
  EXPECT_EQ(s.pager->x, 0);
  EXPECT_EQ(s.pager->y, 0);
  // Children are drawn in order, so the last one is on top.
  ASSERT_EQ(slideView::dots.get(), s.pager->children().back().get()) << "the dots lie above the pages";
  EXPECT_EQ(slideView::dots->x, W_ / 2);
  EXPECT_EQ(slideView::dots->y, H_ / 2 + 100);
  EXPECT_EQ(slideView::dots->sheetFrame(), 1);
  EXPECT_FALSE(slideView::dots->isPlaying());
}

struct Swipe {
  int fromPage;
  double dx;
  int toPage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Swipe.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Swipe& s, std::ostream* os) {
  *os << "page " << s.fromPage << ", swipe " << s.dx << " -> page " << s.toPage;
}

class SwipeThreshold : public ::testing::TestWithParam<Swipe> {};

TEST_P(SwipeThreshold, TurnsOnlyPastSixtyPoints) {
  Instructions s;
  s.turnTo(GetParam().fromPage);
  s.swipe(GetParam().dx);
  EXPECT_EQ(s.pager->imgNum, GetParam().toPage);
  s.expectSettled();
}

// The limit is strict in both directions: 60 points stay on the page and 61 turn it. A negative dx
// goes to the next page, a positive one to the page before.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeThreshold,
                         ::testing::Values(Swipe{1, -60, 1}, Swipe{1, -61, 2}, Swipe{2, 60, 2},
                                           Swipe{2, 61, 1}, Swipe{2, -61, 3},
                                           // at the ends the pages snap back
                                           Swipe{1, 200, 1}, Swipe{4, -200, 4},
                                           // a short drag snaps back
                                           Swipe{3, -30, 3}, Swipe{3, 30, 3}));

TEST(SlideView, DotsShowTheCurrentPage) {
  Instructions s;
  // Indexed by page - 1. The sheet's frames are not in page order: page 3 shows frame 5 and page 4
  // frame 2.
  const std::vector<int> sheetFrameOfPage = {1, 3, 5, 2};
  for (int page = 1; page <= 4; ++page) {
    s.turnTo(page);
    EXPECT_EQ(slideView::dots->sheetFrame(), sheetFrameOfPage[page - 1]) << "page " << page;
  }
  // Coming back from page 4 must give page 3's frame again, so the frame depends on the page and
  // not on the number of turns made.
  s.swipe(100);
  EXPECT_EQ(slideView::dots->sheetFrame(), 5) << "back on page 3";
}

TEST(SlideView, PagesFollowTheFingerAndSnapBackOverFourHundredMs) {
  Instructions s;
  s.turnTo(2);
  s.h->touch(TouchPhase::Began, 300, s.y);
  s.h->touch(TouchPhase::Moved, 270, s.y + 25);  // vertical movement is ignored
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.pager->images[k - 1]->y, 0);
  // The finger has gone from 300 to 270, so the current page and both neighbours are each 30
  // points left of their slots.
  EXPECT_EQ(s.pager->images[0]->x, leftSlot() - 30);
  EXPECT_EQ(s.pager->images[1]->x, centreSlot() - 30);
  EXPECT_EQ(s.pager->images[2]->x, rightSlot() - 30);
  EXPECT_EQ(s.pager->images[3]->x, rightSlot()) << "only the neighbours move";

  s.h->touch(TouchPhase::Ended, 270, s.y + 25);
  // 300 ms falls inside the 400 ms tween; the further 120 ms below makes 420, just past its end.
  s.h->wait(300);
  EXPECT_NE(s.pager->images[1]->x, centreSlot()) << "still on its way";
  s.h->wait(120);
  s.expectSettled();
}

TEST(SlideView, ACancelledTouchAfterALongSwipeStillTurns) {
  Instructions s;
  s.h->touch(TouchPhase::Began, 300, s.y);
  // Two moves of 50 points each stay under the limit singly, but together they make 100. The turn
  // therefore rests on the distance from where the touch began.
  s.h->touch(TouchPhase::Moved, 250, s.y);
  s.h->touch(TouchPhase::Moved, 200, s.y);
  s.h->touch(TouchPhase::Cancelled, 200, s.y);
  // Checked before any waiting: the page number changes as the touch ends, while the pages are
  // still sliding.
  EXPECT_EQ(s.pager->imgNum, 2);
  s.h->wait(450);
  s.expectSettled();
  EXPECT_EQ(slideView::dots->sheetFrame(), 3);
}

TEST(SlideView, ANewDragStopsTheIncomingPage) {
  Instructions s;
  // No wait follows, so page 2 is still sliding in when the next touch begins.
  s.h->drag(300, s.y, 200, s.y, 100);
  ASSERT_EQ(s.pager->imgNum, 2);
  s.h->touch(TouchPhase::Began, 300, s.y);
  s.h->touch(TouchPhase::Moved, 290, s.y);
  const double held = s.pager->images[1]->x;
  // Longer than the whole tween: had it survived the new touch, it would have carried the page on
  // to the centre by now.
  s.h->wait(450);
  EXPECT_EQ(s.pager->images[1]->x, held) << "the page stays under the finger";
  // Shows that the page was caught on its way; a page already at rest in the centre would have
  // made the check above meaningless.
  EXPECT_NE(held, centreSlot());
  s.h->touch(TouchPhase::Ended, 290, s.y);
  s.h->wait(450);
  EXPECT_EQ(s.pager->imgNum, 2);
  s.expectSettled();
}

TEST(SlideView, AFingerFromOutsideMovesNoPage) {
  Instructions s;
  engine::DisplayObject* close = s.h->find("Sub_Exit");
  ASSERT_NE(close, nullptr);
  const engine::Point at = centreOf(*close);
  s.h->touch(TouchPhase::Began, at.x, at.y);
  // Both moves are at the height of the pictures, and they lie 200 points apart. A pager that
  // started following at the first move it saw would turn the page.
  s.h->touch(TouchPhase::Moved, at.x + 150, s.y);
  s.h->touch(TouchPhase::Moved, at.x - 50, s.y);
  EXPECT_EQ(s.pager->images[0]->x, centreSlot());
  s.h->touch(TouchPhase::Ended, at.x - 50, s.y);
  s.h->wait(450);
  EXPECT_EQ(s.pager->imgNum, 1);
  // The finger is lifted 50 points to the side of the button it pressed, and the overlay stays
  // open.
  EXPECT_EQ(s.h->overlay(), "info");
}

TEST(SlideView, OnePageNeverTurns) {
  auto h = atHome();
  engine::Group& screen = *engine::newGroup(h->app().stage());
  engine::Group* page = engine::newGroup(screen);
  engine::newImage(*page, "Images/settings/gameplay_page/pg1.png", 0, 160, 300, 168);
  slideView::Pager* pager = slideView::new_(*h->app().scenes().current(), screen, {page});
  // The page was made in screen, so new_ has moved it into the pager.
  ASSERT_EQ(page->parent(), pager);
  // Both drags are well past 60 points, one each way, because a single page is the first and the
  // last at once.
  h->drag(W_ / 2, 160, W_ / 2 - 150, 160, 200);
  h->drag(W_ / 2, 160, W_ / 2 + 150, 160, 200);
  h->wait(450);
  EXPECT_EQ(pager->imgNum, 1);
  EXPECT_EQ(page->x, centreSlot());
}

// The pager stands at the screen's top edge: above the content area when the letterbox
// leaves a band there.
TEST(SlideView, StandsAtTheScreensTopEdge) {
  auto o = options();
  o.device.model = "iPhone";
  o.device.pixelWidth = 1024;
  o.device.pixelHeight = 768;  // 568 x 320 in a 568 x 426 screen
  auto h = atHome(std::move(o));
  engine::Group& screen = *engine::newGroup(h->app().stage());
  slideView::Pager* pager = slideView::new_(*h->app().scenes().current(), screen, {engine::newGroup(screen)});
  // The band is shared equally above and below the content: (426 - 320) / 2 = 53.
  EXPECT_NEAR(pager->y, -53, 1e-9);
}

}  // namespace
