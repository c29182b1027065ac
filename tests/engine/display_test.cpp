#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"

using namespace engine;

TEST(Display, RemovedObjectLivesUntilCollect) {
  Stage stage;
  Group* g = newGroup(stage);
  Rectangle* r = newRect(*g, 10, 20, 30, 40);
  int seen = 0;
  stage.addRemovalObserver([&](DisplayObject&) { ++seen; });
  g->removeSelf();
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(r->alive());
  EXPECT_EQ(r->width(), 30);  // still readable this frame
  EXPECT_EQ(stage.numChildren(), 0);
  stage.collect();
}

TEST(Display, NothingMovesIntoARemovedGroup) {
  Stage stage;
  Group* gone = newGroup(stage);
  Rectangle* r = newRect(stage, 0, 0, 10, 10);
  gone->removeSelf();
  gone->insert(r);
  EXPECT_EQ(r->parent(), &stage) << "the object stays where it was";
  stage.collect();
  EXPECT_TRUE(r->alive());
}

TEST(Display, ARefIsEmptyOnceItsObjectIsRemovedOrFreed) {
  Stage stage;
  Group* g = newGroup(stage);
  Rectangle* r = newRect(*g, 0, 0, 10, 10);
  Ref<Rectangle> kept = r;
  Ref<DisplayObject> copy;
  copy = r;
  Ref<Group> group = g;
  Ref<Rectangle> moved = Ref<Rectangle>(kept);
  ASSERT_EQ(kept.get(), r);
  EXPECT_TRUE(copy == r);

  // Removing the group above it empties every Ref, while the object itself lives until the
  // frame's end.
  g->removeSelf();
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(group);
  EXPECT_FALSE(moved);
  EXPECT_EQ(r->width(), 10);
  kept = r;
  EXPECT_FALSE(kept) << "a removed object is not taken again";
  stage.collect();

  // Freed without a removal (the stage going): the Ref outlives it, empty.
  Ref<Rectangle> outlives;
  {
    Stage gone;
    outlives = newRect(gone, 0, 0, 10, 10);
    ASSERT_TRUE(outlives);
  }
  EXPECT_FALSE(outlives);

  // Pointed elsewhere, a Ref stops watching its old object.
  Rectangle* a = newRect(stage, 0, 0, 1, 1);
  Rectangle* b = newRect(stage, 0, 0, 1, 1);
  Ref<Rectangle> ref = a;
  ref = b;
  a->removeSelf();
  EXPECT_EQ(ref.get(), b);
  ref = nullptr;
  b->removeSelf();
  EXPECT_FALSE(ref);
  stage.collect();
}

TEST(Display, RemovalObserversMayComeAndGoWhileTheyRun) {
  Stage stage;
  std::vector<std::string> heard;
  int second = 0;
  const int first = stage.addRemovalObserver([&](DisplayObject&) {
    heard.push_back("first");
    stage.removeRemovalObserver(second);  // not called, though this notification had it
    // Ones added now hear the next removal only; the list grows under the running loop.
    for (int i = 0; i < 16; ++i) stage.addRemovalObserver([&](DisplayObject&) { heard.push_back("late"); });
  });
  second = stage.addRemovalObserver([&](DisplayObject&) { heard.push_back("second"); });
  newRect(stage, 0, 0, 1, 1)->removeSelf();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  stage.removeRemovalObserver(first);
  heard.clear();
  newRect(stage, 0, 0, 1, 1)->removeSelf();
  EXPECT_EQ(heard.size(), 16u);
  EXPECT_EQ(heard.front(), "late");
  stage.collect();
}
