/*
 * Checks how image sheets are cut into frames and how sprites play sequences of those frames, by
 * stepping an app one clock frame at a time and comparing what is shown and which events arrive.
 * Sprite positions within a sequence and sheet frames both count from 1, and the two are checked
 * separately. Listeners record phases with the clock frame at which they fire, so the expected
 * strings fix the timing as well as the order. Playback moves only when the app steps or a sprite
 * system is updated; play() by itself sends no event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"

using namespace engine;

namespace {

// A time of 0 gives each frame one app step, while a positive time covers one pass over the
// frames: 400 ms over 4 frames is 100 ms each. A loop count of 0 repeats without end.
SequenceData run(std::string name, int start, int count, double time = 0, int loops = 0,
                 LoopDirection dir = LoopDirection::Forward) {
  SequenceData d;
  d.name = std::move(name);
  d.start = start;
  d.count = count;
  d.time = time;
  d.loopCount = loops;
  d.loopDirection = dir;
  return d;
}

SequenceData list(std::string name, std::vector<int> frames, int loops = 0,
                  LoopDirection dir = LoopDirection::Forward) {
  // The start and count of 1 are only fillers, since a sequence with a frame list takes its length
  // and order from the list.
  SequenceData d = run(std::move(name), 1, 1, 0, loops, dir);
  d.frames = std::move(frames);
  return d;
}

class SpriteTest : public ::testing::Test {
 protected:
  SpriteTest() { log::setQuiet(true); }

  App app{AppConfig{}};
  // 4 x 2 frames of 64 x 64.
  const ImageSheet& sheet = newImageSheet("Images/cat.png", {64, 64, 0, 256, 128});
  // Shared by the sprites that make() builds in a test, so entries of several sprites would mix
  // here.
  std::vector<std::string> events;

  long long frame() const { return app.clock().frame(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step();
  }
  Sprite* make(std::vector<SequenceData> seqs) {
    Sprite* s = newSprite(app.stage(), sheet, std::move(seqs));
    // The stamp is the app clock's absolute frame, not the time since play(). The listener holds
    // the fixture's address, which stays valid because the app and its stage are fixture members.
    s->addSpriteListener([this](const SpriteEvent& e) {
      events.push_back(std::string(phaseName(e.phase)) + "@" + std::to_string(frame()));
    });
    return s;
  }
};

TEST_F(SpriteTest, SheetsCutFramesRowByRowOverTheDeclaredSize) {
  struct Case {
    const char* name;
    SheetOptions options;
    int frameCount;
    int n;
    Box box;
  };
  // Three columns of 256/3 fill the width exactly, so truncating the frame size or rounding the
  // column count down to 2 would show up in this case.
  const double third = 256.0 / 3;
  // Options are frame width, frame height, frame count, sheet width and sheet height; a count of 0
  // means as many as fit. In the first case 256/64 by 128/64 gives 4 columns and 2 rows, so frame
  // 6 is the second of row two, at (64, 64).
  const Case cases[] = {
      {"grid", {64, 64, 0, 256, 128}, 8, 6, {64, 64, 64, 64}},
      {"fractional frames", {third, 40, 0, 256, 80}, 6, 5, {third, 40, third, 40}},
      {"fractional sheet", {21.5, 10.25, 5, 64.5, 20.5}, 5, 4, {0, 10.25, 21.5, 10.25}},
      {"rounded frame width", {85.33, 64, 0, 256, 64}, 3, 3, {170.66, 0, 85.33, 64}},
      {"more declared than it holds", {64, 64, 10, 128, 64}, 2, 2, {64, 0, 64, 64}},
      {"no sheet size: one row", {32, 32, 4, 0, 0}, 4, 4, {96, 0, 32, 32}},
      {"no frame size", {0, 0, 4, 256, 64}, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageSheet s("Images/x.png", c.options);
    EXPECT_EQ(s.frameCount(), c.frameCount);
    const Box b = s.frame(c.n);
    EXPECT_EQ(b.empty(), c.box.empty());
    if (!c.box.empty()) {
      EXPECT_DOUBLE_EQ(b.x, c.box.x);
      EXPECT_DOUBLE_EQ(b.y, c.box.y);
      EXPECT_DOUBLE_EQ(b.w, c.box.w);
      EXPECT_DOUBLE_EQ(b.h, c.box.h);
    }
    EXPECT_TRUE(s.frame(0).empty());
    EXPECT_TRUE(s.frame(c.frameCount + 1).empty());
  }
}

TEST_F(SpriteTest, SheetsAreSharedByFileAndOptions) {
  EXPECT_EQ(&newImageSheet("Images/cat.png", {64, 64, 0, 256, 128}), &sheet);
  EXPECT_NE(&newImageSheet("Images/cat.png", {64, 64, 4, 256, 128}), &sheet);
  EXPECT_NE(&newImageSheet("Images/dog.png", {64, 64, 0, 256, 128}), &sheet);
}

TEST_F(SpriteTest, SequencesPlayTheirFramesAndSendEvents) {
  struct Case {
    const char* name;
    SequenceData seq;
    std::vector<int> shown;  // sheet frame after play(), then after each frame stepped
    std::vector<std::string> events;
  };
  using LD = LoopDirection;
  // A bounce shows its end frames once per turn, so a pass over n frames takes 2(n - 1) steps:
  // with 3 frames the loop comes at step 4. A final bounce adds one step to show the first frame
  // again, so two passes end at 2 * 4 + 1 = 9.
  const Case cases[] = {
      {"start and count, endless", run("a", 2, 3), {2, 3, 4, 2, 3, 4, 2, 3}, {"began@1", "loop@3", "loop@6"}},
      {"list that skips and runs back", list("a", {5, 3, 1, 8}, 1), {5, 3, 1, 8, 8, 8, 8},
       {"began@1", "ended@4"}},
      {"bounce, endless", list("a", {1, 2, 3}, 0, LD::Bounce), {1, 2, 3, 2, 1, 2, 3, 2, 1},
       {"began@1", "loop@4", "loop@8"}},
      {"bounce once ends where it began", list("a", {1, 2, 3}, 1, LD::Bounce), {1, 2, 3, 2, 1, 1, 1},
       {"began@1", "ended@5"}},
      {"bounce twice", list("a", {1, 2, 3}, 2, LD::Bounce), {1, 2, 3, 2, 1, 2, 3, 2, 1, 1, 1},
       {"began@1", "loop@4", "ended@9"}},
      {"forward twice stays on the last", list("a", {1, 2}, 2), {1, 2, 1, 2, 2, 2},
       {"began@1", "loop@2", "ended@4"}},
      {"one frame bouncing", list("a", {6}, 2, LD::Bounce), {6, 6, 6, 6}, {"began@1", "loop@1", "ended@2"}},
      {"timed: 100 ms a frame", run("a", 1, 4, 400, 1), {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4},
       {"began@1", "ended@12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Sprite* s = make({c.seq});
    s->play();
    std::vector<int> shown{s->sheetFrame()};
    for (size_t i = 1; i < c.shown.size(); ++i) {
      app.step();
      shown.push_back(s->sheetFrame());
    }
    EXPECT_EQ(shown, c.shown);
    // Events are stamped with the frame counted from play().
    const long long base = frame() - static_cast<long long>(c.shown.size() - 1);
    std::vector<std::string> rel;
    for (const std::string& e : events) {
      auto at = e.find('@');
      rel.push_back(e.substr(0, at + 1) + std::to_string(std::stoll(e.substr(at + 1)) - base));
    }
    EXPECT_EQ(rel, c.events);
    const bool finite = c.seq.loopCount > 0;
    // A finite case must list enough entries in shown to step up to its ended event, or the sprite
    // would still be playing here.
    EXPECT_EQ(s->isPlaying(), !finite);
    // An endless sprite left on the stage would keep adding events to the following cases.
    s->removeSelf();
  }
}

TEST_F(SpriteTest, SetButNotPlayedShowsTheFirstFrame) {
  Sprite* s = make({run("idle", 5, 2), list("walk", {7, 6, 2})});
  EXPECT_EQ(s->sequence(), "idle");
  EXPECT_EQ(s->sheetFrame(), 5);
  EXPECT_EQ(s->width(), 64);
  EXPECT_EQ(s->height(), 64);
  s->setSequence("walk");
  frames(10);
  EXPECT_EQ(s->sequence(), "walk");
  EXPECT_EQ(s->numFrames(), 3);
  EXPECT_EQ(s->frame(), 1);
  EXPECT_EQ(s->sheetFrame(), 7);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(events.empty());

  s->play();
  frames(1);
  s->setSequence("walk");  // the current one again: back to its first frame, stopped
  frames(3);
  EXPECT_EQ(s->sheetFrame(), 7);
  EXPECT_FALSE(s->isPlaying());
  s->setSequence("run");  // unknown: nothing changes
  EXPECT_EQ(s->sequence(), "walk");
}

// Three steps make 100 ms. If pause() dropped the 66 ms already played, the single step after
// resuming would leave the sprite on frame 1.
TEST_F(SpriteTest, PauseKeepsTheTimeIntoTheFrame) {
  Sprite* s = make({run("a", 1, 4, 400)});  // 100 ms a frame
  s->play();
  frames(2);  // 66 ms into frame 1
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  frames(10);
  EXPECT_EQ(s->frame(), 1);
  s->play();
  frames(1);  // 100 ms played
  EXPECT_EQ(s->frame(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"began@1"}));  // resuming is not beginning
}

TEST_F(SpriteTest, PlayAfterEndedStartsAgainAndSetFrameMovesWithinTheSequence) {
  Sprite* s = make({list("once", {3, 4}, 1), run("loop", 1, 4)});
  s->play();
  frames(4);
  EXPECT_EQ(s->sheetFrame(), 4);
  s->play();
  EXPECT_EQ(s->frame(), 1);
  frames(1);
  // The sequence ends at step 2 and the clock runs on to 4, so the restart is announced in step 5.
  EXPECT_EQ(events, (std::vector<std::string>{"began@1", "ended@2", "began@5"}));

  s->setSequence("loop");
  s->play();
  frames(1);
  s->setFrame(3);
  EXPECT_EQ(s->frame(), 3);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_EQ(s->frame(), 4);
  s->setFrame(99);  // clamped
  EXPECT_EQ(s->frame(), 4);
  s->setFrame(0);
  EXPECT_EQ(s->frame(), 1);
}

TEST_F(SpriteTest, FramesOutsideTheSheetAreClamped) {
  // The sheet has 8 frames, so 9 and 10 show as 8 but still take up their own steps; in the list,
  // 0 shows as 1 and 42 as 8.
  Sprite* s = make({run("a", 7, 4), list("b", {0, 3, 42})});
  s->play();
  std::vector<int> shown{s->sheetFrame()};
  for (int i = 0; i < 3; ++i) {
    frames(1);
    shown.push_back(s->sheetFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{7, 8, 8, 8}));
  s->setSequence("b");
  s->setFrame(3);
  EXPECT_EQ(s->sheetFrame(), 8);
  s->setFrame(1);
  EXPECT_EQ(s->sheetFrame(), 1);
}

TEST_F(SpriteTest, ListenersMayRemoveAndMakeSprites) {
  Sprite* doomed = make({run("a", 1, 2)});
  Sprite* born = nullptr;
  doomed->addSpriteListener([&](const SpriteEvent& e) {
    // The began event also arrives here and must not trigger the removal.
    if (e.phase != SpritePhase::Loop) return;
    doomed->removeSelf();
    born = newSprite(app.stage(), sheet, {run("b", 5, 3)});
    born->play();
  });
  doomed->play();
  frames(2);  // loops at frame 2
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->sheetFrame(), 5);  // made during the update: advances from the next one
  frames(1);
  EXPECT_EQ(born->sheetFrame(), 6);
  frames(5);  // doomed is freed at the end of frame 2 and sends nothing more
  EXPECT_EQ(events, (std::vector<std::string>{"began@1", "loop@2"}));
}

TEST_F(SpriteTest, SpritesAndTheSystemMayGoInEitherOrder) {
  // A sprite outside the stage outlives its system.
  auto system = std::make_unique<SpriteSystem>(app.clock());
  Group loose;
  Sprite* s = system->newSprite(loose, sheet, {run("a", 1, 3)});
  s->play();
  // Here the argument is milliseconds, and an untimed frame lasts a thirtieth of a second: 70 ms
  // holds two whole frames, moving from 1 to 3.
  system->update(70);  // two frames in
  EXPECT_EQ(s->frame(), 3);
  system.reset();
  // The sprite still belongs to the loose group, so these calls must work without reaching into
  // the destroyed system.
  s->pause();
  s->setSequence("a");
  EXPECT_EQ(s->frame(), 1);

  // A sprite freed before the system's next update (a group off the stage frees at once).
  auto second = std::make_unique<SpriteSystem>(app.clock());
  Group* holder = newGroup(loose);
  Sprite* gone = second->newSprite(*holder, sheet, {run("a", 1, 3)});
  gone->play();
  // From here the pointer to the sprite dangles; the update below must pass without touching the
  // freed sprite, although it was playing.
  holder->removeSelf();
  second->update(50);
}

}  // namespace
