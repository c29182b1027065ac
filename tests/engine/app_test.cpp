// The frame's fixed order, and the application events the app itself sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Timers.h"
#include "engine/time/Transitions.h"

using namespace engine;

namespace {

// The process id in the save folder's name keeps test processes that run at the same time out of
// each other's saves.
std::unique_ptr<App> headlessApp() {
  log::setQuiet(true);
  AppConfig config;
  config.saveDir = ::testing::TempDir() + "app_test_" + std::to_string(getpid());
  return std::make_unique<App>(std::move(config));
}

// Notes its entry only in the Will phase, so one scene change adds a single "scene" however many
// phases show() is called for. It writes to the test's own vector through a reference.
class Marker : public Scene {
 public:
  explicit Marker(std::vector<std::string>& seen) : seen_(seen) {}
  void show(ScenePhase phase, const nlohmann::json&) override {
    if (phase == ScenePhase::Will) seen_.push_back("scene");
  }

 private:
  std::vector<std::string>& seen_;
};

}  // namespace

// Everything below is set up before the first frame so that all of it falls due in that
// frame; the order in which it is heard is the frame's order.
TEST(Frame, StagesRunInTheirFixedOrder) {
  auto app = headlessApp();
  std::vector<std::string> seen;

  Rectangle* pad = newRect(app->stage(), 100, 100, 50, 50);
  // The listener records the touch and returns true through the comma operator, which claims the
  // touch.
  pad->addTouchListener([&](const TouchEvent&) { return seen.push_back("input"), true; });
  app->input().queueTouch(TouchPhase::Began, 100, 100);

  app->timers().performWithDelay(0, [&](const TimerEvent&) { seen.push_back("timer"); });

  TweenProps tween;
  tween.x = 10;
  // One millisecond is less than a frame, so the tween completes within the first step.
  tween.time = 1;
  tween.onComplete = [&](DisplayObject*) { seen.push_back("transition"); };
  app->transitions().to(newRect(app->stage(), 0, 0, 5, 5), tween);

  const ImageSheet& sheet = app->sprites().newImageSheet("sheet.png", {10, 10, 1, 10, 10});
  Sprite* sprite = app->sprites().newSprite(app->stage(), sheet, {{"once", 1, 1, {}, 10, 1}});
  // Other sprite phases are ignored, because only the end of the short sequence marks the sprite
  // stage.
  sprite->addSpriteListener([&](const SpriteEvent& e) {
    if (e.phase == SpritePhase::Ended) seen.push_back("sprite");
  });
  sprite->play();

  // Repeated "frame" entries in a row collapse into one, but a frame call after another stage
  // would still show up as a wrong order.
  app->addFrameListener([&] {
    if (seen.empty() || seen.back() != "frame") seen.push_back("frame");
  });

  app->physics().start();
  // Centres 10 apart with widths of 40 make the two bodies overlap from the start, so contact
  // begins in the first physics step without any movement.
  Rectangle* a = newRect(app->stage(), 300, 300, 40, 40);
  Rectangle* b = newRect(app->stage(), 310, 300, 40, 40);
  ASSERT_TRUE(app->physics().addBody(a, BodyType::Static, {FixtureDef{}}));
  ASSERT_TRUE(app->physics().addBody(b, BodyType::Dynamic, {FixtureDef{}}));
  app->physics().addCollisionListener([&](const CollisionEvent& e) {
    if (e.phase == CollisionPhase::Began) seen.push_back("physics");
  });

  app->scenes().registerScene("marker", [&] { return std::make_unique<Marker>(seen); });
  // The change is only requested here. "scene" comes last in the expected order, so the scene must
  // not be shown inside this call.
  app->scenes().gotoScene("marker");

  app->step();
  const std::vector<std::string> order{"input", "timer", "transition", "sprite", "frame", "physics", "scene"};
  EXPECT_EQ(seen, order);
}

TEST(Frame, TheAppSaysItStartsAndEnds) {
  auto app = headlessApp();
  std::vector<std::string> events;
  // Added before the first step, since that step is what sends applicationStart.
  app->input().addAppEventListener([&](const AppEvent& e) { events.push_back(e.type); });
  app->step();
  EXPECT_EQ(events, std::vector<std::string>{"applicationStart"});

  app->quit();
  app->quit();  // asked twice, said once
  // quit() only asks for the end. The next step delivers applicationExit, and finished() turns
  // true with it.
  EXPECT_FALSE(app->finished()) << "the exit is delivered in a frame of its own";
  app->step();
  EXPECT_EQ(events, (std::vector<std::string>{"applicationStart", "applicationExit"}));
  EXPECT_TRUE(app->finished());
}
