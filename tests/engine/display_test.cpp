#include <gtest/gtest.h>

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
