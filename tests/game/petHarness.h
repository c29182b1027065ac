#pragma once
// Reading and driving the rooms' cats in the game's tests (home and the bathroom).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "pet/catLife.h"
#include "state/globalData.h"
#include "state/globals.h"
#include "state/tables.h"

namespace pettest {

using namespace gametest;
using engine::TouchPhase;

// --- reading a room

inline engine::Sprite& spriteOf(const std::string& cat) { return *sprites::cat.at(cat); }
inline engine::Group& catObject(const std::string& cat) { return *spriteOf(cat).parent(); }
inline std::string sequenceOf(const std::string& cat) { return spriteOf(cat).sequence(); }
inline engine::Point placeOf(const std::string& cat) { return {catObject(cat).x, catObject(cat).y}; }

inline int field(et::Harness& h, const char* name) { return h.app().scenes().fields().value(name, -1); }

// Each counter equals the number of cats that carry its mark (the dust cloud home gives the
// cat of the platform game on a clean coat left out).
inline void expectCountersMatchMarks(et::Harness& h) {
  EXPECT_EQ(field(h, "sadCount"), int(heartMood.size()));
  EXPECT_EQ(field(h, "sickCount"), int(sickMood.size()));
  EXPECT_EQ(field(h, "hungryCount"), int(foodMood.size()));
  int uncounted = 0;
  for (const std::string& id : catLife::state.uncountedClouds) uncounted += int(dirtyMood.count(id));
  EXPECT_EQ(field(h, "dirtyCount"), int(dirtyMood.size()) - uncounted);
}

// The pills lying on the bathroom's first-aid box.
inline int pillsOnTheBox(et::Harness& h) {
  int n = 0;
  for (engine::DisplayObject* p : h.findAll("Pill")) n += p->parent() && p->parent()->id == "pillsLayer";
  return n;
}

inline bool within(const engine::DisplayObject& top, const engine::DisplayObject* o) {
  for (; o; o = o->parent())
    if (o == &top) return true;
  return false;
}

// A point where a finger on `object` reaches it first (no cat in front), or nothing.
inline std::optional<engine::Point> freePointOn(et::Harness& h, const engine::DisplayObject& object) {
  const engine::Box b = object.contentBounds();
  for (double fy = 0.5; fy < 1; fy += 0.2)
    for (double fx : {0.5, 0.3, 0.7, 0.15, 0.85})
      for (double sy : {1.0, -1.0}) {
        const engine::Point p{b.x + b.w * fx, b.y + b.h * (sy > 0 ? fy : 1 - fy)};
        const std::vector<engine::DisplayObject*> hits = h.app().input().hitList(p.x, p.y);
        if (!hits.empty() && within(object, hits.front())) return p;
      }
  return std::nullopt;
}

// Waits (up to limitMs) until the object can be touched, then returns where.
inline engine::Point reach(et::Harness& h, const engine::DisplayObject& object, double limitMs = 10000) {
  for (double waited = 0; waited < limitMs; waited += engine::kFrameMs) {
    if (auto p = freePointOn(h, object)) return *p;
    h.frames(1);
  }
  ADD_FAILURE() << "no free point on " << object.id;
  return {object.x, object.y};
}

inline bool waitFor(et::Harness& h, const std::function<bool()>& done, double limitMs) {
  for (double waited = 0; waited < limitMs; waited += engine::kFrameMs) {
    if (done()) return true;
    h.frames(1);
  }
  return done();
}

// A tap on the cat (it stops and is petted, or cheered up when sad).
inline void tapCat(et::Harness& h, const std::string& cat) {
  const engine::Point p = reach(h, catObject(cat));
  h.touch(TouchPhase::Began, p.x, p.y);
  h.touch(TouchPhase::Ended, p.x, p.y);
  h.frames(1);
}

// Every cat but `awake` shows "Sleep" without playing it, so a double tap passes them over
// and their moves end in no arrival rule: a still room around one cat.
inline void lullAllBut(const std::string& awake) {
  for (auto& [id, sprite] : sprites::cat)
    if (id != awake) sprite->setSequence("Sleep");
}

// A cat with no mood, standing still on "Pet" after a tap, in a room where the others
// show "Sleep"; it stands at least `room` points from the floor's left and right edges.
inline std::string stillCat(et::Harness& h) {
  for (size_t n = 1; n <= prop::catCount; ++n) {
    const std::string id(prop::catId(n));
    if (heartMood.count(id) || sickMood.count(id) || foodMood.count(id)) continue;
    lullAllBut(id);
    tapCat(h, id);
    if (sequenceOf(id) == "Pet") return id;
  }
  ADD_FAILURE() << "no cat without a mood";
  return "cat1";
}

// A point `distance` from the cat on the open floor (no cat under it, and inside the band
// where a move ends unclamped), or nothing.
inline std::optional<engine::Point> openFloorAt(et::Harness& h, const std::string& cat, double distance,
                                                double floorTop = 0.42) {
  const engine::Point from = placeOf(cat);
  const double half = catObject(cat).height() / 2;
  for (int step = 0; step < 72; ++step) {
    const double a = step * M_PI / 36;
    const engine::Point p{from.x + distance * std::cos(a), from.y + distance * std::sin(a)};
    if (p.x < 40 || p.x > W_ - 80 || p.y < floorTop * H_ || p.y > H_ - half) continue;
    const std::vector<engine::DisplayObject*> hits = h.app().input().hitList(p.x, p.y);
    if (!hits.empty() && hits.front()->id == "BG") return p;
  }
  return std::nullopt;
}

}  // namespace pettest
