// The rooms of the household and what stands in them: the bed, the food bowl and its food,
// the litter box, the windows, the shelf of wearables, the bathroom with its tub, sink,
// first-aid box and mat, and the bathroom's help picture.
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "Painters.h"
#include "PetShapes.h"
#include "Pictograms.h"

namespace artgen {

namespace {

using pet::downward;
using pet::frameUnits;
using pet::inked;
using pet::intersect;
using pet::kEdge;
using pet::lighter;
using pet::subtract;
using pet::unite;

// ---------------------------------------------------------------- home

// A round cushioned basket: its back rim, the cushion the cat sleeps on, the low front rim.
void paintBed(Canvas& canvas, const Row& row, const Picture& picture) {
  // The scope is kept in a variable because the shift to the frame's corner lasts as long as it
  // lives. Sizes below are fractions of w and h, so the drawing stretches with its box, while edge
  // widths such as 1.2 are plain points.
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour rim = row.colour("fill", "#8fb8de"), cushion = row.colour("cushion", "#fff1f5");
  canvas.fill(ellipse({w * 0.5, h * 0.9}, w * 0.46, h * 0.08), kEdge.withAlpha(0.18f));
  const Shape outer = ellipse({w * 0.5, h * 0.55}, w * 0.47, h * 0.4);
  inked(canvas, outer, downward(lighter(rim, 0.25f), h * 0.15, rim.scaled(0.9f), h * 0.95), 1.2);
  const Shape bed = ellipse({w * 0.5, h * 0.56}, w * 0.37, h * 0.25);
  inked(canvas, bed, downward(cushion.scaled(0.9f), h * 0.32, cushion, h * 0.8), 1);
  canvas.fill(ellipse({w * 0.5, h * 0.6}, w * 0.3, h * 0.16), lighter(cushion, 0.5f));
  // The front rim covers the cushion's lower edge; its own edge runs along the cushion.
  const Shape opening = ellipse({w * 0.5, h * 0.52}, w * 0.4, h * 0.24);
  // The lower half of the basket with the opening cut out, laid over the cushion. On the middle
  // line the cushion reaches 0.56 + 0.25 = 0.81 of the height and the opening ends at 0.52 + 0.24
  // = 0.76, so the rim hides the last 0.05. The same blend as the outer basket keeps a seam from
  // showing.
  const Shape front = subtract(intersect(outer, roundRect({0, h * 0.5, w, h}, 0)), opening);
  canvas.fill(front, downward(lighter(rim, 0.25f), h * 0.15, rim.scaled(0.9f), h * 0.95));
  // The points of a unit circle are stretched by the opening's radii, 0.4 w and 0.24 h, so these
  // numbers must change together with the opening. Stretching the points and not the finished
  // stroke keeps the line evenly thick.
  std::vector<Point> lip;
  for (Point p : arcPoints({0, 0}, 1, 10, 170, 24))
    lip.push_back({w * (0.5 + 0.4 * p.x), h * (0.52 + 0.24 * p.y)});
  canvas.fill(stroke(lip, 0.9), kEdge);
  const Colour print = lighter(rim, 0.55f);
  // Both half sizes come from h, so the paw's box stays square, 0.12 h each way, in a basket of
  // any width.
  for (double x : {0.3, 0.5, 0.7})
    drawPictogram(canvas, "paw", {w * x - h * 0.06, h * 0.8, w * x + h * 0.06, h * 0.92}, print, print, 0);
}

void paintBowl(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour bowl = row.colour("fill", "#ff9f68");
  canvas.fill(ellipse({w * 0.5, h * 0.93}, w * 0.42, h * 0.06), kEdge.withAlpha(0.2f));
  const Shape body =
      unite(polygon({{w * 0.04, h * 0.4}, {w * 0.96, h * 0.4}, {w * 0.82, h * 0.9}, {w * 0.18, h * 0.9}})
                .grown(h * 0.03),
            ellipse({w * 0.5, h * 0.88}, w * 0.33, h * 0.06));
  inked(canvas, body, downward(lighter(bowl, 0.2f), h * 0.4, bowl.scaled(0.85f), h * 0.92), 1);
  // A half width of 0.46 w about the middle spans 0.04 w to 0.96 w, just the top edge of the body,
  // so rim and body meet at the sides. The darker ellipse inside is the hollow.
  inked(canvas, ellipse({w * 0.5, h * 0.4}, w * 0.46, h * 0.14), lighter(bowl, 0.35f), 1);
  canvas.fill(ellipse({w * 0.5, h * 0.41}, w * 0.38, h * 0.09), bowl.scaled(0.7f));
  const Colour print = lighter(bowl, 0.6f);
  drawPictogram(canvas, "paw", {w * 0.4, h * 0.55, w * 0.6, h * 0.82}, print, print, 0);
}

// Kibble heaped in the bowl; "amount" 1 is the half-full heap, 2 the full one. Its lower
// edge follows the bowl's rim, and it stays low in its picture, below the feet of the cat
// that eats behind the bowl.
void paintFood(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour kibble = row.colour("fill", "#b8733a");
  const bool full = row.number("amount", 1) >= 2;
  // The lower ellipse is the same for both amounts; the upper one lifts the top of the heap from
  // 0.72 - 0.26 = 0.46 of the height to 0.64 - 0.32 = 0.32 when full.
  const Shape heap = unite(ellipse({w * 0.5, h * 0.76}, w * 0.48, h * 0.22),
                           ellipse({w * 0.5, h * (full ? 0.64 : 0.72)}, w * 0.36, h * (full ? 0.32 : 0.26)));
  inked(canvas, heap, downward(lighter(kibble, 0.15f), 0, kibble.scaled(0.8f), h), 0.8);
  // Kibble in a fixed scatter: little rounds and bones in two tones, each with its edge.
  uint32_t seed = full ? 11u : 5u;
  // Gives the next number of a repeatable series, from 0 up to but not including 1, so each run
  // scatters the kibble alike. The unsigned product may wrap round, which C++ defines, and the low
  // 8 bits are dropped. From seed 5 the first state is 1022226848, which shifts to 3993073 and
  // divides to 0.238.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  const Colour tones[] = {lighter(kibble, 0.3f), kibble.scaled(0.95f), Colour::parse("#d9a35c")};
  for (int i = 0; i < (full ? 26 : 16); ++i) {
    // Braces evaluate their entries left to right, so x takes the first number and y the second.
    // With 0.238 the first try in a half-full bowl has x at 0.12 + 0.76 * 0.238 = 0.301 of the
    // width.
    const Point p{w * (0.12 + 0.76 * next()), h * ((full ? 0.34 : 0.46) + 0.5 * next())};
    // Distances are negative inside a shape, so a bit is kept if its middle lies at least 0.06 h
    // within the heap. Skipped tries are not made up for: 26 and 16 are upper limits. A skipped
    // try uses two random numbers and a kept one three, so a changed heap also changes the
    // scatter.
    if (heap.distance(p) > -h * 0.06) continue;
    const double a = next() * 180;
    const Shape bit = i % 3 == 0 ? ellipse(p, h * 0.1, h * 0.065, a) : circle(p, h * 0.075);
    canvas.fill(bit.grown(0.45), kibble.scaled(0.6f));
    canvas.fill(bit, tones[i % 3]);
  }
}

void paintLitterBox(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour tray = row.colour("fill", "#7fc4a4"), sand = row.colour("sand", "#ecd9a8");
  // The tray is built from back to front: back wall, sand, grains, front wall. The front wall
  // starts at 0.42 h and covers the sand's lower edge at 0.56 h, so the sand seems to lie inside.
  inked(canvas, roundRect({w * 0.04, h * 0.08, w * 0.96, h * 0.5}, h * 0.12), tray.scaled(0.78f), 1);
  canvas.fill(roundRect({w * 0.07, h * 0.2, w * 0.93, h * 0.56}, h * 0.1),
              downward(sand.scaled(0.9f), h * 0.2, sand, h * 0.5));
  for (auto [x, y] : {std::pair{0.15, 0.3}, {0.3, 0.38}, {0.5, 0.28}, {0.64, 0.4}, {0.8, 0.3}, {0.42, 0.44}})
    canvas.fill(circle({w * x, h * y}, h * 0.03), sand.scaled(0.78f));
  const Shape wall = roundRect({w * 0.02, h * 0.42, w * 0.98, h * 0.97}, h * 0.16);
  inked(canvas, wall, downward(lighter(tray, 0.2f), h * 0.42, tray.scaled(0.88f), h), 1);
  canvas.fill(roundRect({w * 0.06, h * 0.5, w * 0.94, h * 0.58}, h * 0.04), lighter(tray, 0.45f));
  const Colour print = lighter(tray, 0.55f);
  drawPictogram(canvas, "paw", {w * 0.45, h * 0.6, w * 0.55, h * 0.92}, print, print, 0);
  // A little scoop leaning on the side.
  inked(canvas, stroke({{w * 0.86, h * 0.05}, {w * 0.92, h * 0.4}}, h * 0.04), Colour::parse("#f2a7b8"), 0.7);
}

// A window on the wall, open to the sky. "curtains": tied curtains each side (home);
// "frosted": the lower panes misted (the bathroom); "plant": a pot on the sill.
void paintWindow(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour frame = row.colour("fill", "#ffffff"), sky = row.colour("sky", "#a9dcf7");
  const bool curtains = row.flag("curtains");
  const double side = curtains ? w * 0.12 : w * 0.05;
  const Box pane{side, h * 0.02, w - side, h * 0.84};
  inked(canvas, roundRect(pane, h * 0.03), frame, 1);
  // The glass runs from 0.07 h to 0.79 h. The view outside is clipped to its shape, so clouds and
  // hills may be drawn larger than the window.
  const Box glass{pane.x0 + w * 0.04, pane.y0 + h * 0.05, pane.x1 - w * 0.04, pane.y1 - h * 0.05};
  const Shape glassShape = roundRect(glass, h * 0.015);
  canvas.fill(glassShape, downward(sky, glass.y0, lighter(sky, 0.55f), glass.y1));
  // Clouds and a far hill, cut to the glass.
  for (auto [x, y, r] : {std::tuple{0.32, 0.28, 0.07},
                         {0.39, 0.25, 0.09},
                         {0.46, 0.29, 0.06},
                         {0.68, 0.45, 0.05},
                         {0.73, 0.43, 0.07}})
    canvas.fill(circle({w * x, h * y}, h * r * 1.6), kWhite.withAlpha(0.9f), &glassShape);
  canvas.fill(ellipse({w * 0.35, glass.y1 + h * 0.1}, w * 0.45, h * 0.22), row.colour("hill", "#a6d98c"),
              &glassShape);
  canvas.fill(ellipse({w * 0.8, glass.y1 + h * 0.14}, w * 0.35, h * 0.2),
              row.colour("hill", "#a6d98c").scaled(0.9f), &glassShape);
  // The mist starts at 0.07 + 0.55 * 0.72 = 0.466 h, a little below the crossbar's middle at 0.43
  // h. It goes on after the view and before the bars, so it veils the view and leaves the bars
  // clear.
  if (row.flag("frosted"))
    canvas.fill(roundRect({0, glass.y0 + glass.height() * 0.55, w, h}, 0), kWhite.withAlpha(0.55f),
                &glassShape);
  // Half the bar's thickness, taken from w for both bars so that they come out equally thick.
  const double bar = w * 0.025;
  canvas.fill(roundRect({w / 2 - bar, glass.y0, w / 2 + bar, glass.y1}, 0), frame);
  canvas.fill(
      roundRect({glass.x0, (glass.y0 + glass.y1) / 2 - bar, glass.x1, (glass.y0 + glass.y1) / 2 + bar}, 0),
      frame);
  canvas.fill(stroke({{glass.x0 + w * 0.05, glass.y0 + h * 0.2}, {glass.x0 + w * 0.12, glass.y0 + h * 0.08}},
                     w * 0.01),
              kWhite.withAlpha(0.7f));
  // The sill.
  inked(canvas, roundRect({w * 0.02, h * 0.82, w * 0.98, h * 0.9}, h * 0.02), frame.scaled(0.93f), 1);
  if (curtains) {
    const Colour cloth = row.colour("curtain", "#f7a8c4");
    // Both drapes come from the same numbers: x0 is the side's edge and inward the direction to
    // the middle. The top corner at 0.22 lies at 0.22 w on the left and at w - 0.22 w = 0.78 w on
    // the right.
    for (double s : {-1.0, 1.0}) {
      const double x0 = s < 0 ? 0.0 : w, inward = s < 0 ? 1 : -1;
      const Shape drape = polygon({{x0, 0},
                                   {x0 + inward * w * 0.22, 0},
                                   {x0 + inward * w * 0.1, h * 0.45},
                                   {x0 + inward * w * 0.15, h * 0.8},
                                   {x0 + inward * w * 0.02, h * 0.8}});
      inked(canvas, drape.grown(0.5), downward(lighter(cloth, 0.2f), 0, cloth.scaled(0.9f), h * 0.8), 0.9);
      for (double f : {0.06, 0.12})
        canvas.fill(
            stroke({{x0 + inward * w * f, h * 0.02}, {x0 + inward * w * (f * 0.6), h * 0.74}}, w * 0.005),
            cloth.scaled(0.8f), &drape);
      inked(
          canvas,
          roundRect({x0 + inward * w * 0.13 - w * 0.02, h * 0.42, x0 + inward * w * 0.13 + w * 0.02, h * 0.5},
                    w * 0.01),
          row.colour("tie", "#ffd35c"), 0.7);
    }
    inked(canvas, roundRect({0, 0, w, h * 0.06}, h * 0.02), cloth.scaled(0.85f), 0.8);
  }
  if (row.flag("plant")) {
    const Colour leaf = row.colour("leaf", "#6cbf6a");
    // The leaves are one upright ellipse, turned about a point inside the pot. The scope ends with
    // each pass, so the angles do not add up. The pot is painted after them and hides their feet,
    // as its top at 0.72 h lies above the upright ellipse's end at 0.76 h.
    for (double a : {-40.0, -15.0, 10.0, 35.0}) {
      auto turn = canvas.push(Affine::rotateAbout({w * 0.8, h * 0.78}, a));
      inked(canvas, ellipse({w * 0.8, h * 0.64}, w * 0.025, h * 0.12), leaf, 0.6);
    }
    inked(canvas,
          polygon({{w * 0.74, h * 0.72}, {w * 0.86, h * 0.72}, {w * 0.84, h * 0.84}, {w * 0.76, h * 0.84}}),
          row.colour("pot", "#e0875a"), 0.7);
  }
}

// The wall shelf of the wearables: three boards under the three rows of the shelf spots.
void paintShelf(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour wood = row.colour("fill", "#c98f57"), back = row.colour("back", "#f3dcc3");
  const std::vector<double> boards = row.numbers("boards");  // the boards' tops, as fractions of the height
  inked(canvas, roundRect({w * 0.03, h * 0.02, w * 0.97, h * 0.98}, h * 0.04),
        downward(back, 0, back.scaled(0.94f), h), 1);
  for (double x : {0.03, 0.97 - 0.045})
    inked(canvas, roundRect({w * x, h * 0.02, w * (x + 0.045), h * 0.98}, h * 0.02),
          Paint::linear(lighter(wood, 0.15f), {w * x, 0}, wood.scaled(0.85f), {w * (x + 0.045), 0}), 1);
  inked(canvas, roundRect({0, 0, w, h * 0.05}, h * 0.02), downward(lighter(wood, 0.2f), 0, wood, h * 0.05),
        1);
  // A top of 0.3 puts the shadow at 0.25 to 0.3 of the height and the board at 0.3 to 0.355.
  // Boards come after the posts so that they run across them. An empty list leaves the shelf
  // without boards.
  for (double top : boards) {
    canvas.fill(roundRect({w * 0.07, h * top - h * 0.05, w * 0.93, h * top}, 0),
                back.scaled(0.86f).withAlpha(0.6f));
    inked(canvas, roundRect({w * 0.01, h * top, w * 0.99, h * top + h * 0.055}, h * 0.015),
          downward(lighter(wood, 0.2f), h * top, wood.scaled(0.85f), h * (top + 0.055)), 1);
  }
}

// ---------------------------------------------------------------- bathroom

// Tiled walls and a chequered floor from "floor_at" (of the height) down.
void paintBathroom(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const double floorTop = h * row.number("floor_at", 0.6);
  const Colour tile = row.colour("wall", "#d6f0f2"), grout = row.colour("grout", "#b5dde2");
  canvas.fill(roundRect({0, 0, w, floorTop}, 0), downward(lighter(tile, 0.3f), 0, tile, floorTop));
  // One tile's side, taken from h for both directions, so the tiles are square in a room of any
  // width.
  const double step = h * 0.075;
  for (double y = step; y < floorTop; y += step) canvas.fill(roundRect({0, y, w, y + h * 0.004}, 0), grout);
  for (double x = step; x < w; x += step) canvas.fill(roundRect({x, 0, x + h * 0.004, floorTop}, 0), grout);
  // A band of darker tiles at the height of the tub's rim.
  const Colour band = row.colour("band", "#7fc6d3");
  const double bandY = h * row.number("band_at", 0.42);
  canvas.fill(roundRect({0, bandY, w, bandY + step * 0.5}, 0), band);
  for (double x = 0; x < w; x += step * 0.5)
    canvas.fill(roundRect({x, bandY, x + h * 0.004, bandY + step * 0.5}, 0), band.scaled(0.85f));
  // A towel on its rail.
  const Colour towel = row.colour("towel", "#f7a8c4");
  const double tx = w * row.number("towel_at", 0.86);
  inked(canvas, roundRect({tx - w * 0.05, h * 0.2, tx + w * 0.05, h * 0.215}, h * 0.007),
        Colour::parse("#c9d2dc"), 0.8);
  inked(canvas, roundRect({tx - w * 0.04, h * 0.2, tx + w * 0.04, h * 0.46}, h * 0.02),
        downward(lighter(towel, 0.15f), h * 0.2, towel.scaled(0.92f), h * 0.46), 1);
  for (double y : {0.4, 0.42})
    canvas.fill(roundRect({tx - w * 0.04, h * y, tx + w * 0.04, h * y + h * 0.006}, 0), kWhite);
  // The floor: tiles that widen towards the viewer, one light, one dark.
  const Colour light = row.colour("floor", "#f4f1ea"), dark = row.colour("floor2", "#9fc3cf");
  canvas.fill(roundRect({0, floorTop, w, h}, 0), light);
  // Each row is 1.15 times as deep as the one before, which gives the floor its perspective. With
  // the floor at 0.6 the rows end at 0.66, 0.729, 0.808, 0.9 and 1.005 of the height, so five rows
  // fill it and the last runs a little over the edge.
  double y = floorTop, rowStep = h * 0.06;
  for (int line = 0; y < h; ++line) {
    const double size = rowStep * 1.6;
    // The row starts one tile to the left and goes on past w to leave spare tiles for the shift
    // and the slant. In C++ -1 % 2 is -1, so the test against 0 also sorts negative sums
    // correctly.
    for (int i = -1; i * size < w + size; ++i)
      if ((i + line) % 2 == 0) {
        const double x = i * size - size * 0.08 * line;
        canvas.fill(
            polygon({{x, y}, {x + size, y}, {x + size * 1.1, y + rowStep}, {x + size * 0.1, y + rowStep}}),
            dark.withAlpha(0.55f));
      }
    y += rowStep;
    rowStep *= 1.15;
  }
  canvas.fill(roundRect({0, floorTop - h * 0.02, w, floorTop + h * 0.004}, 0), grout.scaled(0.85f));
  canvas.fill(roundRect({0, floorTop - h * 0.02, w, floorTop - h * 0.008}, 0), kWhite);
}

// The first-aid cabinet: a door with the red cross on the left, an open shelf on the right
// where the pill lies (right of the middle), and a bottle at the far end.
void paintFirstAidBox(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour body = row.colour("fill", "#fdfbf7"), cross = row.colour("cross", "#ff5a5a");
  inked(canvas, roundRect({w * 0.02, h * 0.1, w * 0.98, h * 0.95}, h * 0.08),
        downward(body, h * 0.1, body.scaled(0.92f), h * 0.95), 1.2);
  inked(canvas, roundRect({w * 0.35, h * 0.02, w * 0.6, h * 0.12}, h * 0.04), body.scaled(0.85f), 1);
  // The shelf starts at 0.44 w, just right of the door's edge at 0.42 w. The bottle's foot shares
  // the top line of the board, 0.66 h, so the two must move together.
  const Box shelf{w * 0.44, h * 0.2, w * 0.94, h * 0.86};
  canvas.fill(roundRect(shelf, h * 0.05),
              downward(Colour::parse("#cfe7ee"), shelf.y0, Colour::parse("#e6f4f7"), shelf.y1));
  canvas.fill(roundRect({shelf.x0, h * 0.66, shelf.x1, h * 0.7}, 0), body.scaled(0.82f));
  // A bottle of medicine at the far end of the shelf.
  const Colour bottle = row.colour("bottle", "#f4a259");
  inked(canvas, roundRect({w * 0.82, h * 0.38, w * 0.91, h * 0.66}, h * 0.04), bottle, 0.8);
  inked(canvas, roundRect({w * 0.835, h * 0.3, w * 0.895, h * 0.38}, h * 0.02), kWhite, 0.8);
  canvas.fill(roundRect({w * 0.83, h * 0.46, w * 0.9, h * 0.56}, h * 0.01), kWhite);
  // The door and its cross.
  const Box door{w * 0.06, h * 0.18, w * 0.42, h * 0.88};
  inked(canvas, roundRect(door, h * 0.05),
        downward(lighter(body, 0.5f), door.y0, body.scaled(0.95f), door.y1), 1);
  const Point c{(door.x0 + door.x1) / 2, (door.y0 + door.y1) / 2};
  // Half the length and half the thickness of the bars, both from the door's height so that the
  // cross stays even-sided. The door is 0.7 h tall, which makes the cross 0.28 h across and its
  // bars 0.119 h thick. The bars are united before inking, or a dark line would cross the middle.
  const double arm = door.height() * 0.2, thick = door.height() * 0.085;
  const Shape plus = unite(roundRect({c.x - arm, c.y - thick, c.x + arm, c.y + thick}, thick * 0.3),
                           roundRect({c.x - thick, c.y - arm, c.x + thick, c.y + arm}, thick * 0.3));
  inked(canvas, plus, cross, 0.9);
  inked(canvas,
        roundRect({door.x1 - w * 0.045, c.y - h * 0.05, door.x1 - w * 0.025, c.y + h * 0.05}, w * 0.01),
        Colour::parse("#c9d2dc"), 0.7);
}

// A wall basin with its tap, on a pedestal.
void paintSink(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour china = row.colour("fill", "#ffffff"), metal = row.colour("metal", "#b9c4d0");
  // Painted from back to front: pedestal, tap and handles first, then the basin, which covers the
  // pedestal's top and the tap's foot.
  inked(canvas,
        polygon({{w * 0.38, h * 0.5}, {w * 0.62, h * 0.5}, {w * 0.58, h * 0.97}, {w * 0.42, h * 0.97}})
            .grown(1),
        Paint::linear(china, {w * 0.38, 0}, china.scaled(0.85f), {w * 0.62, 0}), 1);
  inked(canvas,
        stroke({{w * 0.5, h * 0.2}, {w * 0.5, h * 0.06}, {w * 0.6, h * 0.06}, {w * 0.6, h * 0.13}}, w * 0.03),
        metal, 0.9);
  for (double x : {0.36, 0.7})
    inked(canvas, roundRect({w * (x - 0.035), h * 0.12, w * (x + 0.035), h * 0.2}, w * 0.015), metal, 0.8);
  const Shape basin = unite(roundRect({w * 0.04, h * 0.2, w * 0.96, h * 0.34}, h * 0.06),
                            ellipse({w * 0.5, h * 0.32}, w * 0.44, h * 0.26));
  // The ellipse alone would rise to 0.32 - 0.26 = 0.06 h and hide the tap, so the region is cut
  // off above 0.18 h.
  inked(canvas, intersect(basin, roundRect({0, h * 0.18, w, h * 0.6}, 0)),
        downward(china, h * 0.2, china.scaled(0.88f), h * 0.58), 1.1);
  canvas.fill(ellipse({w * 0.5, h * 0.25}, w * 0.38, h * 0.045), Colour::parse("#d6eaf2"));
  canvas.fill(stroke({{w * 0.14, h * 0.38}, {w * 0.3, h * 0.5}}, h * 0.015), kWhite.withAlpha(0.8f));
}

// A clawfoot tub: the rim along the top (where the tub cat sits, 10 points below the top
// edge), foam showing over the back, and two feet.
void paintBathtub(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour china = row.colour("fill", "#ffffff"), feet = row.colour("feet", "#e8b83a");
  for (double x : {0.2, 0.8}) {
    const Shape foot = unite(ellipse({w * x, h * 0.92}, w * 0.045, h * 0.06),
                             roundRect({w * (x - 0.025), h * 0.76, w * (x + 0.025), h * 0.92}, 1));
    inked(canvas, foot, feet, 0.9);
  }
  const Shape body = unite(roundRect({w * 0.04, h * 0.12, w * 0.96, h * 0.5}, h * 0.1),
                           ellipse({w * 0.5, h * 0.5}, w * 0.44, h * 0.34));
  inked(canvas, intersect(body, roundRect({0, h * 0.1, w, h * 0.86}, 0)),
        downward(china, h * 0.12, china.scaled(0.86f), h * 0.86), 1.2);
  // Foam peeks over the rim.
  const Colour foam = row.colour("foam", "#e6f6ff");
  // (i * 7) % 3 runs 0, 1, 2 and round again, so the radii go 0.05, 0.075, 0.1 of the height. A
  // ball gets its edge and fill before the next, so later balls lie in front. The rim painted
  // after the loop covers 0.1 h to 0.2 h, and the foam seems to rise from behind it.
  for (int i = 0; i < 9; ++i) {
    const double x = w * (0.14 + i * 0.09), r = h * (0.05 + 0.025 * ((i * 7) % 3));
    canvas.fill(circle({x, h * 0.13}, r).grown(0.6), Colour::parse("#9fd3f2"));
    canvas.fill(circle({x, h * 0.13}, r), foam);
  }
  inked(canvas, roundRect({w * 0.02, h * 0.1, w * 0.98, h * 0.2}, h * 0.05),
        downward(china, h * 0.1, china.scaled(0.92f), h * 0.2), 1.1);
  canvas.fill(stroke({{w * 0.12, h * 0.3}, {w * 0.12, h * 0.55}}, h * 0.02), kWhite.withAlpha(0.9f));
  canvas.fill(stroke({{w * 0.18, h * 0.65}, {w * 0.4, h * 0.76}}, h * 0.012), china.scaled(0.8f));
  const Colour stripe = row.colour("stripe", "#7fc6d3");
  // Cut to the body, so its ends follow the tub's sides and stay inside the dark edge.
  canvas.fill(intersect(body, roundRect({0, h * 0.3, w, h * 0.36}, 0)), stripe);
}

// A soft bath mat with a fringe at both ends.
void paintFloorMat(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour mat = row.colour("fill", "#f7a8c4");
  // The fringe goes down before the rug, which covers the inner ends of the threads.
  for (double x = w * 0.1; x <= w * 0.9; x += w * 0.05) {
    canvas.fill(stroke({{x, h * 0.1}, {x - w * 0.005, h * 0.02}}, w * 0.01), mat.scaled(0.8f));
    canvas.fill(stroke({{x, h * 0.9}, {x + w * 0.005, h * 0.98}}, w * 0.01), mat.scaled(0.8f));
  }
  const Shape rug =
      polygon({{w * 0.1, h * 0.1}, {w * 0.9, h * 0.1}, {w * 0.97, h * 0.9}, {w * 0.03, h * 0.9}})
          .grown(h * 0.03);
  inked(canvas, rug, downward(lighter(mat, 0.2f), h * 0.1, mat, h * 0.9), 1);
  // The stripes cover 0.3 to 0.38 and 0.62 to 0.7 of the height, and the paw's box fills the gap
  // between them from 0.38 to 0.62.
  for (double t : {0.3, 0.62})
    canvas.fill(intersect(rug, roundRect({0, h * t, w, h * (t + 0.08)}, 0)), kWhite.withAlpha(0.7f));
  const Colour print = lighter(mat, 0.5f);
  drawPictogram(canvas, "paw", {w * 0.42, h * 0.38, w * 0.58, h * 0.62}, print, print, 0);
}

// The bathroom's instructions: a card with a title and the four steps of care, each a
// numbered picture over its caption. The top-left corner stays clear for the close button.
void paintBathHelp(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour card = row.colour("fill", "#fff7ec"), edge = row.colour("edge", "#3d7fb8");
  const Colour ink = row.colour("ink", "#35506b");
  inked(canvas, roundRect({w * 0.02, h * 0.02, w * 0.98, h * 0.98}, h * 0.06),
        downward(card, 0, card.scaled(0.95f), h), 3, edge);
  canvas.text(row.text("label", "Bath Time"), {w * 0.2, h * 0.04, w * 0.8, h * 0.17},
              titleStyle(picture, row.colour("title", "#7ec8e3"), edge, h * 0.008));
  const std::vector<std::string> steps = row.texts("steps");
  const std::vector<std::string> icons = row.texts("icons");
  const std::vector<Colour> colours = row.colours("colours");
  // The loops below index both lists from 0 to 3, so another length is an error in the row. The
  // colours may be fewer: a step without one gets a fallback.
  if (steps.size() != 4 || icons.size() != 4)
    throw std::runtime_error(row.file() + ": four \"steps\" and \"icons\"");
  // i % 2 is the column and i / 2 the row. The last step, i = 3, gets 0.51 to 0.95 of the width
  // and 0.59 to 0.97 of the height.
  auto cellOf = [&](int i) {
    return Box{w * (0.05 + (i % 2) * 0.46), h * (0.19 + (i / 2) * 0.4), w * (0.49 + (i % 2) * 0.46),
               h * (0.57 + (i / 2) * 0.4)};
  };
  // Each step's words under its picture, across the cell, all four at one size.
  auto wordsOf = [&](const Box& cell) {
    return Box{cell.x0 + cell.width() * 0.04, cell.y0 + cell.height() * 0.58, cell.x1 - cell.width() * 0.04,
               cell.y1 - cell.height() * 0.05};
  };
  TextStyle words;
  words.font = picture.fonts.bold;
  words.colour = ink;
  words.maxSize = cellOf(0).height() * 0.16;
  // Each pass hands on the size it got as the limit for the next caption, so the hardest one to
  // fit decides for the four. Painting waits for a second loop because the size is not final
  // before the last caption has been tried.
  for (int i = 0; i < 4; ++i) words.maxSize = canvas.fittedSize(steps[i], wordsOf(cellOf(i)), words);
  for (int i = 0; i < 4; ++i) {
    const Box cell = cellOf(i);
    inked(canvas, roundRect(cell, h * 0.04), Colour::parse("#e7f5fb"), 1, edge.withAlpha(0.6f));
    const double r = cell.height() * 0.24;
    const Point c{cell.x0 + cell.width() * 0.5, cell.y0 + cell.height() * 0.31};
    inked(canvas, circle(c, r), kWhite, 1.2, edge);
    // A square of half side 0.7 r has its corners 0.7 * 1.414 = 0.99 r from the middle, so it just
    // fits inside the circle.
    const Box icon{c.x - r * 0.7, c.y - r * 0.7, c.x + r * 0.7, c.y + r * 0.7};
    const Colour colour = i < int(colours.size()) ? colours[i] : Colour::parse("#f4a259");
    if (icons[i] == "shower")
      pet::drawShowerPictogram(canvas, icon, colour);
    else
      drawPictogram(canvas, icons[i], icon, colour, ink, r * 0.08);
    const double badge = cell.height() * 0.11;
    const Point at{cell.x0 + badge * 1.5, cell.y0 + badge * 1.5};
    inked(canvas, circle(at, badge), edge, 0.8, kWhite);
    canvas.text(std::to_string(i + 1), {at.x - badge * 0.8, at.y - badge * 0.8, at.x + badge * 0.8, at.y + badge * 0.8},
                titleStyle(picture, kWhite, edge, 0.3));
    canvas.text(steps[i], wordsOf(cell), words);
  }
}

// Nothing uses this object by name: its constructor adds the painters to the shared map, where
// findPainter looks for them. The names must differ from those of the other shelves and of
// findPainter's own table, or the program exits.
const PainterShelf kRoomPainters{
    {"bed", paintBed},
    {"bowl", paintBowl},
    {"food", paintFood},
    {"litter_box", paintLitterBox},
    {"window", paintWindow},
    {"shelf", paintShelf},
    {"bathroom", paintBathroom},
    {"firstaid_box", paintFirstAidBox},
    {"sink", paintSink},
    {"bathtub", paintBathtub},
    {"floor_mat", paintFloorMat},
    {"bath_help", paintBathHelp},
};

}  // namespace

}  // namespace artgen
