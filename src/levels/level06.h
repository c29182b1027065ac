#pragma once
// level06 (space): 26 runs of tile decks, eleven ground jump platforms of nine kinds and one
// column over moon ground; runs 21 to 23 are three decks stacked over one stretch (raised by
// 120, 60 and 0 points), each nudging the cat once after its right end has passed. Seven
// overhead structures, 22 2nd-jump stars, five activation stars with five bridges (two of
// them shown by their stars) and 37 obstacles.
#include <array>
#include <memory>

#include "game/levelModule.h"
#include "levels/patternLevel.h"

namespace level06 {

class Course;
using Expr = double (*)(const Course&);

extern const std::array<patternLevel::RunRow, 26> runRows;

// A stacked deck: its run, how far its left piece is set in (tile widths) and its raise.
struct DeckRow {
  int run;
  double setIn;  // tile widths after the stack's start
  double raise;  // points
};
extern const std::array<DeckRow, 3> deckRows;

struct OverheadRow {
  int k;
  Expr startX;
  int art, mids;       // a row of tile art, or art 0: the single piece
  const char* piece;
  double widthShare;
};
extern const std::array<OverheadRow, 7> overheadRows;

// Stars `first` to `last`, the k-th (from 0) at x(k), all at y, sharing the id `id`.
struct StarRow {
  int first, last;
  double (*x)(const Course&, int k);
  Expr y;
  int id;
};
extern const std::array<StarRow, 10> secondJumpRows;
extern const std::array<StarRow, 5> activationRows;

struct BridgeRow {
  int k;
  Expr width;
  double (*x)(const Course&, double width);
  Expr y;
  bool display;
};
extern const std::array<BridgeRow, 5> bridgeRows;

// Obstacles `first` to `last`: `count` from x on y; rows that stand one obstacle on each of
// several mid pieces j of one deck list those j (0 ends the list) and read x(j).
struct ObstacleRow {
  int first, last;
  int count;
  std::array<int, 5> js;
  double (*x)(const Course&, int j);
  Expr y;
};
extern const std::array<ObstacleRow, 17> obstacleRows;

// What the rows read of the built course.
class Course : public patternLevel::PatternLevel {
 public:
  using PatternLevel::PatternLevel;
  // The right edge of run i: of its right cap, or of its only piece.
  double Rx(int run) const;
  // Boundary k (from 1) of the jump platform of run i, from the piece's left edge.
  double B(int run, int k) const;
  double W(int run) const;
};

std::unique_ptr<LevelModule> make();

}  // namespace level06
