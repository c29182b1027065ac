#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/widget/Widgets.h"

using namespace engine;

namespace {

using Phases = std::vector<std::string>;

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() { log::setQuiet(true); }

  void touch(TouchPhase phase, double x, double y) {
    app.input().queueTouch(phase, x, y);
    app.step();
  }
  // A touch that goes through the given points and lifts at the last.
  void stroke(std::vector<Point> points) {
    touch(TouchPhase::Began, points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i) touch(TouchPhase::Moved, points[i].x, points[i].y);
    touch(TouchPhase::Ended, points.back().x, points.back().y);
  }

  // A 100 x 40 image button centred at (100, 100) that records what it hears.
  Button* imageButton(const std::string& id = "Play") {
    ImageButtonOptions o;
    o.defaultFile = "Images/btn.png";
    o.overFile = "Images/btn_pressed.png";
    o.width = 100, o.height = 40;
    o.id = id;
    o.label = "Play";
    o.labelColor = {1, 1, 1, 1};
    o.labelOverColor = {1, 1, 1, 0.5f};
    o.onEvent = [this](const ButtonEvent& e) {
      events.push_back(phaseName(e.phase));
      return true;
    };
    o.onRelease = [this](const ButtonEvent& e) {
      releases.push_back(e.id);
      return true;
    };
    Button* b = newImageButton(app.stage(), std::move(o));
    b->setPosition(100, 100);
    return b;
  }
  // Counts the touches that reach the stage's floor below everything.
  void addFloor() {
    Rectangle* floor = newRect(app.stage(), 284, 160, 568, 320);
    floor->toBack();
    floor->addTouchListener([this](const TouchEvent& e) {
      floorTouches.push_back(phaseName(e.phase));
      return true;
    });
  }
  static Image* imageNamed(Button& b, const std::string& file) {
    for (auto& c : b.children())
      if (auto* img = dynamic_cast<Image*>(c.get()); img && img->file == file) return img;
    return nullptr;
  }

  App app{AppConfig{}};
  Phases events, releases, floorTouches;
};

TEST_F(WidgetTest, ButtonReleasesOnlyWhenLiftedOverIt) {
  struct Case {
    const char* name;
    std::vector<Point> path;
    Phases events;
    size_t releases;
  };
  const Case cases[] = {
      {"tap", {{100, 100}}, {"began", "ended"}, 1},
      {"slide within", {{80, 95}, {140, 110}}, {"began", "moved", "ended"}, 1},
      {"lift outside", {{100, 100}, {300, 250}}, {"began", "moved", "cancelled"}, 0},
      {"out and back", {{100, 100}, {300, 250}, {110, 100}}, {"began", "moved", "moved", "ended"}, 1},
      {"began elsewhere", {{300, 250}, {100, 100}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button* b = imageButton();
    events.clear(), releases.clear();
    stroke(c.path);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(releases.size(), c.releases);
    EXPECT_FALSE(b->isPressed());
    b->removeSelf();
  }
}

// The pressed look shows while the finger is over the button, even after it strayed.
TEST_F(WidgetTest, PressedLookFollowsTheFinger) {
  Button* b = imageButton();
  Image* normal = imageNamed(*b, "Images/btn.png");
  Image* over = imageNamed(*b, "Images/btn_pressed.png");
  ASSERT_TRUE(normal && over);
  EXPECT_TRUE(normal->isVisible && !over->isVisible);

  touch(TouchPhase::Began, 100, 100);
  EXPECT_TRUE(!normal->isVisible && over->isVisible);
  EXPECT_FLOAT_EQ(b->labelText()->color.a, 0.5f);
  touch(TouchPhase::Moved, 300, 250);
  EXPECT_TRUE(normal->isVisible && !over->isVisible);
  touch(TouchPhase::Moved, 120, 100);
  EXPECT_TRUE(over->isVisible);
  touch(TouchPhase::Ended, 120, 100);
  EXPECT_TRUE(normal->isVisible && !over->isVisible);
  EXPECT_FLOAT_EQ(b->labelText()->color.a, 1);
}

// Disabled or hidden, a button takes nothing and the touch goes on to what lies below.
TEST_F(WidgetTest, DisabledOrHiddenButtonLetsTouchesThrough) {
  addFloor();
  Button* b = imageButton();
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "disabled" : "hidden");
    if (variant == 0) b->setEnabled(false);
    if (variant == 1) b->isVisible = false;
    floorTouches.clear();
    stroke({{100, 100}});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(releases.empty());
    EXPECT_EQ(floorTouches, (Phases{"began", "ended"}));
    EXPECT_EQ(b->simulateRelease(), variant == 1);  // a hidden button still answers scripts
    b->setEnabled(true);
    b->isVisible = true;
    releases.clear(), events.clear();
  }
  stroke({{100, 100}});
  EXPECT_EQ(releases.size(), 1u);
}

TEST_F(WidgetTest, DisablingWhileHeldCancelsTheRelease) {
  addFloor();
  Button* b = imageButton();
  touch(TouchPhase::Began, 100, 100);
  b->setEnabled(false);
  EXPECT_FALSE(b->isPressed());
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_TRUE(releases.empty());
  EXPECT_EQ(events, (Phases{"began"}));
}

TEST_F(WidgetTest, RectButtonLabelAndLook) {
  RectButtonOptions o;
  o.width = 50, o.height = 25;
  o.fill = {0, 0, 0, 0};
  o.fillOver = {1, 0, 0, 1};
  o.stroke = {0, 0, 0, 1};
  o.strokeWidth = 1;
  o.id = "OK";
  o.onRelease = [this](const ButtonEvent& e) {
    releases.push_back(e.id);
    return true;
  };
  Button* b = newRectButton(app.stage(), std::move(o));
  b->setPosition(200, 200);
  EXPECT_EQ(b->label(), "");
  b->setLabel("OK");
  EXPECT_EQ(b->label(), "OK");
  EXPECT_EQ(b->labelText()->font(), kSystemFont);

  auto* rect = dynamic_cast<Rectangle*>(b->child(0));
  ASSERT_NE(rect, nullptr);
  touch(TouchPhase::Began, 200, 200);
  EXPECT_EQ(rect->fill, (Color{1, 0, 0, 1}));
  touch(TouchPhase::Ended, 200, 200);
  EXPECT_EQ(rect->fill, (Color{0, 0, 0, 0}));
  EXPECT_EQ(releases, (Phases{"OK"}));
  b->setLabel("Done");
  EXPECT_EQ(b->label(), "Done");
}

TEST_F(WidgetTest, SimulatedReleaseAndTheButtonList) {
  Button* first = imageButton("first");
  Group* top = newGroup(app.stage());
  Button* second = imageButton("second");
  top->insert(second);
  EXPECT_TRUE(second->simulateRelease());
  EXPECT_EQ(events, (Phases{"ended"}));
  EXPECT_EQ(releases, (Phases{"second"}));

  EXPECT_EQ(liveButtons(), (std::vector<Button*>{first, second}));
  first->toFront();
  EXPECT_EQ(liveButtons(), (std::vector<Button*>{second, first}));
  first->removeSelf();
  EXPECT_FALSE(first->simulateRelease());
  EXPECT_EQ(liveButtons(), (std::vector<Button*>{second}));
}

// Widgets are made with the services of the App made last, and of the one before it again
// once that App has gone.
TEST_F(WidgetTest, WidgetsTakeTheServicesOfTheLatestApp) {
  Button* mine = imageButton("mine");
  {
    App second{AppConfig{}};
    RectButtonOptions o;
    o.width = o.height = 10;
    Button* theirs = newRectButton(second.stage(), std::move(o));
    EXPECT_EQ(liveButtons(), (std::vector<Button*>{theirs}));
  }
  EXPECT_EQ(liveButtons(), (std::vector<Button*>{mine}));
  Button* later = imageButton("later");  // over the first one: it takes the touch
  stroke({{100, 100}});
  EXPECT_EQ(releases, (Phases{"later"}));
  EXPECT_EQ(liveButtons(), (std::vector<Button*>{mine, later}));
}

// ---------------------------------------------------------------- scroll view

// A 200 x 100 window at the top-left corner over 400 points of content that scrolls
// vertically; a 100 x 40 button in it at (100, 50) and a tap target at (100, 80).
class ScrollViewTest : public WidgetTest {
 protected:
  ScrollViewTest() {
    ScrollViewOptions o;
    o.left = 0, o.top = 0;
    o.width = 200, o.height = 100;
    o.scrollHeight = 400;
    o.horizontalScrollDisabled = true;
    o.listener = [this](const TouchEvent& e) {
      viewTouches.push_back(phaseName(e.phase));
      return false;
    };
    view = newScrollView(app.stage(), std::move(o));
    button = imageButton();
    view->insert(button);
    button->setPosition(100, 50);
    Rectangle* card = newRect(view->content(), 100, 80, 100, 10);
    card->addTapListener([this](const TapEvent&) {
      ++taps;
      return true;
    });
  }
  Point position() const { return view->contentPosition(); }

  ScrollView* view = nullptr;
  Button* button = nullptr;
  Phases viewTouches;
  int taps = 0;
};

TEST_F(ScrollViewTest, ShortTouchReachesTheChild) {
  stroke({{100, 50}, {104, 44}});  // within the threshold
  EXPECT_EQ(releases.size(), 1u);
  EXPECT_EQ(position(), (Point{0, 0}));
  stroke({{100, 80}});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(viewTouches, (Phases{"began", "ended"}));  // the button's touch was not the view's
}

// Past the threshold the view takes the touch: the button hears "cancelled" and the
// content follows the finger along the axis that scrolls.
TEST_F(ScrollViewTest, DragPastThresholdScrollsAndCancelsTheChild) {
  stroke({{100, 50}, {100, 45}, {130, 20}, {150, 10}});
  EXPECT_EQ(events, (Phases{"began", "moved", "cancelled"}));
  EXPECT_TRUE(releases.empty());
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(position(), (Point{0, -40}));
  EXPECT_EQ(taps, 0);

  // From an empty spot too, from where the content now stands.
  stroke({{20, 90}, {20, 60}, {20, 30}});
  EXPECT_EQ(position(), (Point{0, -100}));
}

TEST_F(ScrollViewTest, ChildHoldingTheTouchWithoutFocusIsCancelled) {
  Phases heard;
  Rectangle* knob = newRect(view->content(), 30, 60, 40, 40);
  knob->addTouchListener([&](const TouchEvent& e) {
    heard.push_back(phaseName(e.phase));
    return true;
  });
  stroke({{30, 60}, {30, 55}, {30, 30}, {30, 20}});
  EXPECT_EQ(heard, (Phases{"began", "moved", "cancelled"}));
  EXPECT_EQ(position(), (Point{0, -40}));
  EXPECT_EQ(viewTouches, (Phases{"moved", "moved", "ended"}));
}

// A child that took the touch is removed and freed while the finger is down; the drag that
// follows scrolls the view and cancels nothing.
TEST_F(ScrollViewTest, ChildFreedWhileHoldingTheTouchIsForgotten) {
  Phases heard;
  Rectangle* knob = newRect(view->content(), 30, 60, 40, 40);
  knob->addTouchListener([&](const TouchEvent& e) {
    heard.push_back(phaseName(e.phase));
    return true;
  });
  touch(TouchPhase::Began, 30, 60);
  knob->removeSelf();
  app.step();  // frees it
  touch(TouchPhase::Moved, 30, 30);
  touch(TouchPhase::Ended, 30, 20);
  EXPECT_EQ(heard, (Phases{"began"}));
  EXPECT_EQ(position(), (Point{0, -30}));
}

// What the view and its children take is theirs: a screen-wide listener hears only the
// touches outside it.
TEST_F(ScrollViewTest, StageListenersDoNotHearTheViewsTouches) {
  Phases stage;
  app.input().addStageTouchListener([&](const TouchEvent& e) {
    stage.push_back(phaseName(e.phase));
    return false;
  });
  stroke({{100, 50}, {100, 45}, {100, 10}});  // the button's, taken over by the view
  stroke({{100, 15}});                         // the button, scrolled up, released
  stroke({{20, 90}, {20, 60}, {20, 30}});      // the view's own
  EXPECT_TRUE(stage.empty());
  EXPECT_EQ(position(), (Point{0, -100}));
  EXPECT_EQ(releases.size(), 1u);
  stroke({{400, 200}});
  EXPECT_EQ(stage, (Phases{"began", "ended"}));
}

// A view inside a view: each scrolls the drags along its own axis, and a drag both could
// take scrolls only one of them.
TEST_F(ScrollViewTest, NestedViewsShareDragsByAxis) {
  ScrollViewOptions o;
  o.left = 0, o.top = 0;
  o.width = 200, o.height = 50;
  o.scrollWidth = 600;
  o.verticalScrollDisabled = true;
  ScrollView* inner = newScrollView(view->content(), std::move(o));
  stroke({{150, 40}, {120, 40}, {100, 40}});
  EXPECT_EQ(inner->contentPosition(), (Point{-50, 0}));
  EXPECT_EQ(position(), (Point{0, 0}));
  stroke({{150, 40}, {150, 20}});
  EXPECT_EQ(inner->contentPosition(), (Point{-50, 0}));
  EXPECT_EQ(position(), (Point{0, -20}));

  view->scrollToPosition(0, 0);
  stroke({{150, 40}, {120, 10}});
  const bool innerMoved = inner->contentPosition() != Point{-50, 0}, outerMoved = position() != Point{0, 0};
  EXPECT_NE(innerMoved, outerMoved);
}

TEST_F(ScrollViewTest, DragsStayWithinTheLimits) {
  stroke({{20, 90}, {20, 70}, {-500, -900}});
  EXPECT_EQ(position(), (Point{0, -300}));  // the window less the scroll height
  stroke({{20, 10}, {20, 30}, {20, 2000}});
  EXPECT_EQ(position(), (Point{0, 0}));

  // A shorter scroll height set later pulls the content back within the new limits.
  view->scrollToPosition(0, -300);
  view->setScrollHeight(250);
  EXPECT_EQ(position(), (Point{0, -150}));
}

TEST_F(ScrollViewTest, LockedViewDoesNotScroll) {
  view->setIsLocked(true);
  stroke({{20, 90}, {20, 60}, {20, 10}});
  EXPECT_EQ(position(), (Point{0, 0}));
  stroke({{100, 50}, {100, 10}, {100, 50}});
  EXPECT_EQ(releases.size(), 1u);  // the button kept its touch
  view->setIsLocked(false);
  stroke({{20, 90}, {20, 60}, {20, 10}});
  EXPECT_EQ(position(), (Point{0, -80}));
}

TEST_F(ScrollViewTest, TouchOnSomethingAboveTheViewDoesNotScroll) {
  Rectangle* cover = newRect(app.stage(), 100, 50, 200, 100);
  cover->addTouchListener([](const TouchEvent&) { return true; });
  stroke({{20, 90}, {20, 60}, {20, 10}});
  EXPECT_EQ(position(), (Point{0, 0}));
}

TEST_F(ScrollViewTest, ContentIsClippedToTheWindow) {
  Phases heard;
  Rectangle* below = newRect(view->content(), 100, 150, 200, 40);  // under the window's edge
  below->addTouchListener([&](const TouchEvent& e) {
    heard.push_back(phaseName(e.phase));
    return true;
  });
  stroke({{100, 150}});
  EXPECT_TRUE(heard.empty());
  view->scrollToPosition(0, -100);
  stroke({{100, 50}});
  EXPECT_EQ(heard, (Phases{"began", "ended"}));
  EXPECT_DOUBLE_EQ(view->width(), 200);
  EXPECT_DOUBLE_EQ(view->contentBounds().h, 100);
}

TEST_F(ScrollViewTest, ScrollToPositionOverTime) {
  int completed = 0;
  view->scrollToPosition(0, -1000, 300, [&] { ++completed; });
  app.advance(150);
  EXPECT_GT(position().y, -300);
  EXPECT_LT(position().y, 0);
  app.advance(200);
  EXPECT_EQ(position(), (Point{0, -300}));
  EXPECT_EQ(completed, 1);

  // A drag stops a move in progress; its onComplete never comes.
  view->scrollToPosition(0, 0, 300, [&] { ++completed; });
  app.step();
  touch(TouchPhase::Began, 20, 50);
  touch(TouchPhase::Moved, 20, 80);
  const Point held = position();
  app.advance(400);
  EXPECT_EQ(position(), held);
  touch(TouchPhase::Ended, 20, 80);
  EXPECT_EQ(completed, 1);
}

}  // namespace
