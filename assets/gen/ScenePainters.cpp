// Full-screen pictures and the splash's animations.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Cat.h"
#include "Painters.h"
#include "Pictograms.h"
#include "Scatter.h"

namespace artgen {

namespace {

// Painted from the back to the front: a faint disc, then the four-pointed star, then a white core
// of 0.16 r. The core has to come last, or the star would cover it.
void sparkle(Canvas& canvas, Point c, double r, Colour colour) {
  canvas.fill(circle(c, r * 0.9), colour.withAlpha(0.18f));
  canvas.fill(polygon(starPoints(c, r, r * 0.22, 4)), colour);
  canvas.fill(circle(c, r * 0.16), kWhite);
}

}  // namespace

// Everything is placed from 0, 0 by width and height alone, so the box is taken to start at the
// origin. Later fills cover earlier ones: sky, lights, hills, paw prints.
void paintSplashBack(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  canvas.fill(roundRect(b, 0),
              Paint::linear(row.colour("top", "#ffd9e4"), {0, 0}, row.colour("bottom", "#fff0d4"), {0, h}));
  // The constant seed fixes the lights. One more draw before or inside the loop would shift every
  // light that follows it.
  Scatter scatter(7);
  const Colour glow = row.colour("glow", "#ffffff");
  for (int i = 0; i < 14; ++i) {  // soft out-of-focus lights
    const Point c{scatter.between(0, w), scatter.between(0, h * 0.75)};
    canvas.fill(circle(c, scatter.between(h * 0.04, h * 0.12)),
                glow.withAlpha(float(scatter.between(0.12, 0.3))));
  }
  const Colour far = row.colour("hill_far", "#f7c6d9"), near = row.colour("hill", "#f4a9c4");
  // The centres lie below the bottom edge, so only the caps of the ellipses show. The far hills
  // reach up to about 0.74 h, and the near one, painted over them, to 1.12 h - 0.3 h = 0.82 h.
  canvas.fill(ellipse({w * 0.2, h * 1.02}, w * 0.45, h * 0.28), far);
  canvas.fill(ellipse({w * 0.85, h * 1.05}, w * 0.5, h * 0.3), far);
  canvas.fill(ellipse({w * 0.5, h * 1.12}, w * 0.7, h * 0.3), near);
  const Colour print = row.colour("paws", "#ffffff").withAlpha(0.45f);
  for (int i = 0; i < 7; ++i) {  // a trail of paw prints over the hills
    // The seven prints run from 0.08 w to 0.92 w. Odd ones sit 0.035 h higher, which gives the
    // left and right feet of the trail; the sine adds a slight wave.
    const double x = w * (0.08 + i * 0.14), y = h * (0.9 - 0.03 * std::sin(i * 1.3)) - (i % 2) * h * 0.035;
    // The turn is about the print's own centre, so the print stays at x, y.
    auto turn = canvas.push(Affine::rotateAbout({x, y}, 70));
    drawPictogram(canvas, "paw", {x - h * 0.03, y - h * 0.03, x + h * 0.03, y + h * 0.03}, print, print, 0);
  }
}

void paintSplashTitle(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const CatCoat coat = CatCoat::fromRow(row);
  const Point face{w * 0.5, h * 0.58};
  const double r = h * 0.19;
  // Hearts drift up beside the cat.
  const Colour heart = row.colour("heart", "#ff7a9c");
  // dx is a share of the width from the middle; dy and s are shares of the height. The first heart
  // is centred at 0.2 w, 0.46 h in a square of side 0.14 h. Naming std::tuple once gives the plain
  // braced entries their type.
  for (auto [dx, dy, s] :
       {std::tuple{-0.3, 0.46, 0.07}, {0.29, 0.42, 0.06}, {-0.22, 0.33, 0.04}, {0.34, 0.56, 0.045}}) {
    const Point c{w * (0.5 + dx), h * dy};
    drawPictogram(canvas, "heart", {c.x - h * s, c.y - h * s, c.x + h * s, c.y + h * s}, heart,
                  heart.scaled(0.7f), h * 0.008);
  }
  drawCatPortrait(canvas, coat, face, r, Face::Happy);
  // Two forepaws resting on the lower edge of the head, as if peeking over a ledge.
  for (double side : {-1.0, 1.0}) {
    const Point p{face.x + side * r * 0.45, face.y + r * 0.95};
    // The outline is the same ellipse grown by 0.08 r and filled first, so a rim of that width
    // remains around the paw.
    canvas.fill(ellipse(p, r * 0.26, r * 0.19).grown(r * 0.08), coat.outline);
    canvas.fill(ellipse(p, r * 0.26, r * 0.19), coat.coat.mixed(kWhite, 0.15f));
  }
  canvas.text(row.text("label", "Cat Home"), {w * 0.04, h * 0.05, w * 0.96, h * 0.3},
              titleStyle(picture, row.colour("ink", "#ff8fb1"), row.colour("edge", "#7a3b59"), h * 0.018));
}

// Paints from the back to the front, so the order of the fills is what hides the joins: wall,
// stripes, rail, floor, boards, skirting board, rug. Coordinates start at 0, 0, and all sizes are
// shares of the width or height.
void paintHomeRoom(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double floorTop = h * row.number("floor_at", 0.6);
  const Colour wall = row.colour("wall", "#fde8d7"), wall2 = row.colour("wall2", "#f8d9c2");
  canvas.fill(roundRect({0, 0, w, floorTop}, 0), Paint::linear(wall, {0, 0}, wall2, {0, floorTop}));
  const Colour stripe = row.colour("stripe", "#f6cdb3").withAlpha(0.45f);
  for (double x = w * 0.03; x < w; x += w * 0.07)
    canvas.fill(roundRect({x, 0, x + w * 0.022, floorTop}, 0), stripe);
  // A rail across the wall, and the skirting board where the floor begins.
  const Colour trim = row.colour("trim", "#ffffff"), trimEdge = row.colour("trim_edge", "#e3b896");
  // The darker strip is 0.006 h deeper than the light one painted over it, and what is left shows
  // as a shadow line below the rail.
  canvas.fill(roundRect({0, floorTop * 0.7, w, floorTop * 0.7 + h * 0.018}, 0), trimEdge);
  canvas.fill(roundRect({0, floorTop * 0.7, w, floorTop * 0.7 + h * 0.012}, 0), trim);
  const Colour floor = row.colour("floor", "#deae78"), floor2 = row.colour("floor2", "#c98f57");
  canvas.fill(roundRect({0, floorTop, w, h}, 0), Paint::linear(floor, {0, floorTop}, floor2, {0, h}));
  // Boards widen towards the viewer, their joints staggered row by row.
  const Colour seam = row.colour("seam", "#b57c47");
  // With the floor at 0.6 h the seams fall at 0.6, 0.65, 0.709, 0.779, 0.861 and 0.958 h. The
  // growth factor below also ends the loop: with one well under 1 the steps could add up to less
  // than the floor's height.
  double y = floorTop, step = h * 0.05;
  for (int line = 0; y < h; ++line) {
    canvas.fill(roundRect({0, y, w, y + h * 0.004}, 0), seam);
    // Both rows space their joints 0.36 w apart but start 0.18 w apart, half of that, so joints in
    // neighbouring rows never line up.
    for (double x = (line % 2 ? 0.13 : 0.31) * w; x < w; x += w * 0.36)
      canvas.fill(roundRect({x, y, x + h * 0.004, y + step}, 0), seam.withAlpha(0.7f));
    y += step;
    step *= 1.18;
  }
  // Comes after the boards because it reaches 0.004 h into the floor, just enough to cover the
  // first seam.
  canvas.fill(roundRect({0, floorTop - h * 0.035, w, floorTop + h * 0.004}, 0), trimEdge);
  canvas.fill(roundRect({0, floorTop - h * 0.035, w, floorTop - h * 0.006}, 0), trim);
  const Colour rug = row.colour("rug", "#9fd6c2");
  canvas.fill(ellipse({w * 0.44, h * 0.84}, w * 0.3, h * 0.1), rug.scaled(0.85f));
  canvas.fill(ellipse({w * 0.44, h * 0.84}, w * 0.28, h * 0.085), rug);
  canvas.fill(ellipse({w * 0.44, h * 0.84}, w * 0.22, h * 0.064), rug.mixed(kWhite, 0.5f));
  canvas.fill(ellipse({w * 0.44, h * 0.84}, w * 0.214, h * 0.058), rug);
}

// The label takes the left 64 percent of the pill and the three prints share the rest, short of
// the rounded end.
void paintLoadingFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double h = b.height();
  const Colour fill = row.colour("fill", "#ffffffd9"), edge = row.colour("edge", "#e58aa8");
  const Box pill = b.inset(0.06, 0.12);
  const Shape s = roundRect(pill, pill.height() / 2);
  canvas.fill(s.grown(h * 0.035), edge);
  canvas.fill(s, fill);
  const double split = pill.x0 + pill.width() * 0.64;
  canvas.text(row.text("label", "Loading"), {pill.x0 + pill.height() * 0.4, pill.y0, split, pill.y1},
              titleStyle(picture, row.colour("ink", "#e0608a"), kWhite, h * 0.02));
  // One more paw print on each frame.
  const double slot = (pill.x1 - pill.height() * 0.35 - split) / 3;
  for (int i = 0; i < 3; ++i) {
    const Point c{split + slot * (i + 0.5), pill.centre().y};
    // Frame 0 has no full print, frame 2 has the first two and frame 3 has all. Prints still to
    // come are drawn faintly, so nothing moves between frames.
    const Colour ink = i < picture.frame ? edge : edge.withAlpha(0.2f);
    drawPictogram(canvas, "paw", {c.x - slot * 0.42, c.y - slot * 0.42, c.x + slot * 0.42, c.y + slot * 0.42},
                  ink, ink, 0);
  }
}

void paintGlitterFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  // Each frame gets its own seed, 100 for frame 1 and 197 for frame 2, so the glitter jumps from
  // frame to frame yet is the same on each build.
  Scatter scatter(uint32_t(picture.frame) * 97 + 3);
  const std::vector<Colour> colours = row.colours("colours");
  const int count = int(row.number("count_per_frame", 22));
  // Only sparkles that are drawn count, so the clear middle does not thin out the frame.
  for (int placed = 0; placed < count;) {
    const Point p{scatter.between(0.03, 0.97), scatter.between(0.04, 0.96)};
    // Keep the middle clear for the title and the cat.
    const double dx = (p.x - 0.5) / 0.3, dy = (p.y - 0.5) / 0.38;
    const double size = scatter.between(0.012, 0.035) * w;
    const Colour c =
        colours.empty() ? kWhite : colours[size_t(scatter.next() * colours.size()) % colours.size()];
    // Inside this ellipse the point is dropped: at 0.7, 0.5 the sum is 0.44, while at 0.9, 0.5 it
    // is 1.78 and the sparkle stays. Size and colour are already drawn by then, so dropped points
    // use up random numbers too.
    if (dx * dx + dy * dy < 1) continue;
    sparkle(canvas, {b.x0 + p.x * w, b.y0 + p.y * h}, size, c);
    ++placed;
  }
}

// Frames count from 1 here, since the frame less one is the index into the marks. A frame past the
// end of the list lights no dot.
void paintDotsFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const std::vector<double> marks = row.numbers("highlight");  // the lit dot of each frame, 0: none
  const int lit = picture.frame <= int(marks.size()) ? int(marks[picture.frame - 1]) : 0;
  const int dots = int(row.number("dots", 4));
  const double r = b.height() * 0.17, gap = b.height() * 0.62;
  const Colour on = row.colour("on", "#ffffff"), off = row.colour("off", "#ffffff80"),
               edge = row.colour("edge", "#3d5a80");
  const Point c = b.centre();
  for (int i = 0; i < dots; ++i) {
    // Centres the row for odd and even counts alike: four dots sit at -1.5, -0.5, 0.5 and 1.5 gaps
    // from the middle.
    const Point p{c.x + (i - (dots - 1) / 2.0) * gap, c.y};
    const bool current = i + 1 == lit;
    const double size = current ? r * 1.25 : r;
    canvas.fill(circle(p, size + r * 0.18), edge.withAlpha(current ? 1.0f : 0.5f));
    canvas.fill(circle(p, size), current ? on : off);
  }
}

}  // namespace artgen
