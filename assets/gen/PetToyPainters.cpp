// The things the cats play with, wear and show: toys, wearables, mood marks, and the
// bathroom's soap, shower, pills, foam and sparkle. Every piece stands in the same dark edge
// as the cats, so it reads as part of the same picture when it sits on one.
#include <cmath>
#include <map>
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
using pet::subtract;
using pet::unite;

// A four-pointed twinkle with a soft halo.
void twinkle(Canvas& canvas, Point c, double r, Colour colour, float alpha = 1) {
  // alpha scales the three layers together, so a fading twinkle keeps its look. The star's points
  // reach r, beyond the halo's 0.75 r, and its inner corners lie at 0.24 r, which makes the rays
  // thin.
  canvas.fill(circle(c, r * 0.75), colour.withAlpha(0.22f * alpha));
  canvas.fill(polygon(starPoints(c, r, r * 0.24, 4)), colour.withAlpha(alpha));
  canvas.fill(circle(c, r * 0.18), kWhite.withAlpha(alpha));
}

// A soap bubble: a clear disc with a light rim and a glint.
void bubble(Canvas& canvas, Point c, double r, Colour rim) {
  // The rim is a full disc under the clear one, so a bubble really takes up 1.12 r. Its colour
  // shows faintly through the clear disc, whose opacity goes from 0.95 to 0.9.
  canvas.fill(circle(c, r + r * 0.12), rim);
  canvas.fill(circle(c, r), Paint::linear(kWhite.withAlpha(0.95f), {c.x - r, c.y - r},
                                          Colour::parse("#dff4ff").withAlpha(0.9f), {c.x + r, c.y + r}));
  canvas.fill(stroke(arcPoints(c, r * 0.62, 200, 260, 6), r * 0.1), kWhite);
}

// ---------------------------------------------------------------- wearables
//
// Each is drawn into its w x h frame with the middle of the lower edge where it sits on the
// cat; the wearing table puts that point on the head (hats, ears), the chest (bow tie), the
// face (bread, monocle).

struct Wear {
  // paintWearable fills these three by position from a row's "fill", "trim" and "accent", so their
  // order matters.
  Colour main, trim, accent;
};
using WearDrawer = void (*)(Canvas&, double w, double h, const Wear&);

void birthdayHat(Canvas& c, double w, double h, const Wear& k) {
  const Shape cone = polygon({{w * 0.1, h * 0.88}, {w * 0.9, h * 0.88}, {w * 0.5, h * 0.16}});
  inked(c, cone, downward(k.main.mixed(kWhite, 0.3f), h * 0.2, k.main, h * 0.9));
  for (auto [x, y] : {std::pair{0.42, 0.44}, {0.6, 0.62}, {0.36, 0.74}, {0.55, 0.32}})
    c.fill(circle({w * x, h * y}, w * 0.07), k.accent, &cone);
  inked(c, roundRect({w * 0.05, h * 0.83, w * 0.95, h * 0.96}, h * 0.05), k.trim);
  // Six small rounds stand about the middle one at steps of 1.05 radians, close to a sixth of a
  // turn. They are united before inking so that the dark edge follows the outline and does not
  // cross the pompom.
  Shape puff = circle({w * 0.5, h * 0.11}, w * 0.13);
  for (int i = 0; i < 6; ++i)
    puff = unite(puff,
                 circle({w * 0.5 + std::cos(i * 1.05) * w * 0.12, h * 0.11 + std::sin(i * 1.05) * w * 0.12},
                        w * 0.08));
  inked(c, puff, k.trim);
}

void witchHat(Canvas& c, double w, double h, const Wear& k) {
  inked(c, ellipse({w * 0.5, h * 0.86}, w * 0.47, h * 0.1),
        downward(k.main.mixed(kWhite, 0.15f), h * 0.76, k.main.scaled(0.8f), h * 0.96));
  const Shape cone = polygon({{w * 0.27, h * 0.86},
                              {w * 0.35, h * 0.52},
                              {w * 0.47, h * 0.28},
                              {w * 0.74, h * 0.05},
                              {w * 0.62, h * 0.3},
                              {w * 0.66, h * 0.55},
                              {w * 0.73, h * 0.86}})
                         .grown(0.4);
  inked(c, cone,
        Paint::linear(k.main.mixed(kWhite, 0.2f), {w * 0.3, 0}, k.main.scaled(0.85f), {w * 0.75, 0}));
  // The band is a plain rectangle clipped to the cone, so it follows the slanted sides. The buckle
  // stands out 0.02 h above and below it, and a smaller patch in the band's colour turns the
  // buckle into a frame.
  c.fill(roundRect({0, h * 0.68, w, h * 0.8}, 0), k.trim, &cone);
  inked(c, roundRect({w * 0.44, h * 0.66, w * 0.56, h * 0.82}, 1), k.accent, 0.6);
  c.fill(roundRect({w * 0.475, h * 0.7, w * 0.525, h * 0.78}, 0.5), k.trim);
  c.fill(polygon(starPoints({w * 0.55, h * 0.42}, h * 0.07, h * 0.03)), k.accent);
}

void sombrero(Canvas& c, double w, double h, const Wear& k) {
  const Shape brim = ellipse({w * 0.5, h * 0.78}, w * 0.48, h * 0.17);
  inked(c, brim, downward(k.main.mixed(kWhite, 0.2f), h * 0.62, k.main.scaled(0.85f), h * 0.95));
  // The angle runs from 0.08 to 0.92 of half a turn, left to right along the front of the brim. i
  // = 0 gives 0.25 radians, so x = 0.5 - 0.969 * 0.45 = 0.064 of the width and y = 0.78 + 0.249 *
  // 0.14 = 0.815 of the height; i = 5 gives the lowest tassel, at 0.5 and 0.92.
  for (int i = 0; i < 11; ++i) {  // the trim of little tassels round the brim
    const double a = 3.1416 * (0.08 + 0.84 * i / 10.0);
    c.fill(circle({w * 0.5 - std::cos(a) * w * 0.45, h * 0.78 + std::sin(a) * h * 0.14}, h * 0.045),
           i % 2 ? k.trim : k.accent);
  }
  const Shape crown = unite(roundRect({w * 0.32, h * 0.28, w * 0.68, h * 0.8}, w * 0.06),
                            ellipse({w * 0.5, h * 0.3}, w * 0.18, h * 0.22));
  inked(c, crown, downward(k.main.mixed(kWhite, 0.3f), h * 0.1, k.main, h * 0.8));
  c.fill(roundRect({0, h * 0.56, w, h * 0.68}, 0), k.trim, &crown);
  for (int i = 0; i < 6; ++i) {
    const double x = w * (0.33 + i * 0.06);
    c.fill(polygon({{x, h * 0.68}, {x + w * 0.03, h * 0.57}, {x + w * 0.06, h * 0.68}}), k.accent, &crown);
  }
}

void bread(Canvas& c, double w, double h, const Wear& k) {
  // A slice with a hole in it, the cat's face looking through.
  const Shape slice = unite({roundRect({w * 0.06, h * 0.28, w * 0.94, h * 0.97}, w * 0.1),
                             circle({w * 0.3, h * 0.3}, w * 0.25), circle({w * 0.7, h * 0.3}, w * 0.25)});
  const Shape hole = ellipse({w * 0.58, h * 0.44}, w * 0.25, h * 0.33);
  // Cutting the hole out of the shape leaves its inside unpainted, so what lies under the bread
  // stays visible there.
  const Shape crust = subtract(slice, hole);
  inked(c, crust, k.main);
  // The crumb is the slice drawn in by 0.055 w, with the hole widened by 0.03 w. What it leaves
  // uncovered of the first fill is the crust: 0.055 w along the outside and 0.03 w round the hole.
  const Shape crumb = subtract(slice.grown(-w * 0.055), hole.grown(w * 0.03));
  c.fill(crumb, downward(k.trim.mixed(kWhite, 0.25f), 0, k.trim, h));
  for (auto [x, y] : {std::pair{0.18, 0.5},
                      {0.22, 0.75},
                      {0.4, 0.86},
                      {0.78, 0.9},
                      {0.88, 0.62},
                      {0.3, 0.3},
                      {0.74, 0.18},
                      {0.15, 0.34}})
    c.fill(ellipse({w * x, h * y}, w * 0.025, h * 0.02), k.accent, &crumb);
}

void christmasHat(Canvas& c, double w, double h, const Wear& k) {
  const Shape cap = polygon({{w * 0.2, h * 0.82},
                             {w * 0.27, h * 0.4},
                             {w * 0.45, h * 0.12},
                             {w * 0.66, h * 0.12},
                             {w * 0.82, h * 0.34},
                             {w * 0.88, h * 0.56},
                             {w * 0.76, h * 0.44},
                             {w * 0.7, h * 0.4},
                             {w * 0.77, h * 0.82}})
                        .grown(0.6);
  inked(c, cap,
        Paint::linear(k.main.mixed(kWhite, 0.2f), {w * 0.25, h * 0.2}, k.main.scaled(0.82f),
                      {w * 0.8, h * 0.7}));
  Shape puff = circle({w * 0.86, h * 0.66}, h * 0.11);
  for (int i = 0; i < 6; ++i)
    puff = unite(
        puff,
        circle({w * 0.86 + std::cos(i * 1.05) * h * 0.1, h * 0.66 + std::sin(i * 1.05) * h * 0.1}, h * 0.06));
  inked(c, puff, k.trim);
  Shape fur = roundRect({w * 0.16, h * 0.72, w * 0.82, h * 0.96}, h * 0.12);
  for (int i = 0; i < 7; ++i) fur = unite(fur, circle({w * (0.19 + i * 0.1), h * 0.84}, h * 0.11));
  inked(c, fur, k.trim);
}

void bowTie(Canvas& c, double w, double h, const Wear& k) {
  // The halves meet at the middle, and the growth rounds their corners and makes them overlap
  // there. United, they take one edge and one blend; the knot then covers the join.
  const Shape left =
      polygon({{w * 0.5, h * 0.5}, {w * 0.09, h * 0.1}, {w * 0.04, h * 0.5}, {w * 0.09, h * 0.9}})
          .grown(h * 0.06);
  const Shape right =
      polygon({{w * 0.5, h * 0.5}, {w * 0.91, h * 0.1}, {w * 0.96, h * 0.5}, {w * 0.91, h * 0.9}})
          .grown(h * 0.06);
  const Shape wings = unite(left, right);
  inked(c, wings, downward(k.main.mixed(kWhite, 0.2f), 0, k.main.scaled(0.85f), h), 0.7);
  for (auto [x, y] :
       {std::pair{0.2, 0.35}, {0.16, 0.66}, {0.32, 0.52}, {0.8, 0.35}, {0.84, 0.66}, {0.68, 0.52}})
    c.fill(circle({w * x, h * y}, h * 0.08), k.trim, &wings);
  inked(c, roundRect({w * 0.41, h * 0.24, w * 0.59, h * 0.76}, h * 0.1), k.main.scaled(0.8f), 0.7);
}

void bunnyEars(Canvas& c, double w, double h, const Wear& k) {
  // -1 is the left ear and 1 the right, which sets both the place, 0.32 w or 0.68 w, and the sign
  // of the 14 degree tilt.
  for (double side : {-1.0, 1.0}) {
    const Point at{w * (0.5 + side * 0.18), h * 0.42};
    const double tilt = side * 14;
    inked(c, ellipse(at, w * 0.13, h * 0.38, tilt), downward(k.main, 0, k.main.scaled(0.9f), h));
    c.fill(ellipse({at.x, at.y + h * 0.04}, w * 0.065, h * 0.28, tilt), k.accent);
  }
  // The band is a shallow piece of a big circle whose middle lies below the frame. Its top is at
  // 1.45 - 0.68 = 0.77 h, and its ends, 34 degrees to each side, come down to 1.45 - 0.68 * 0.829
  // = 0.886 h.
  inked(c, stroke(arcPoints({w * 0.5, h * 1.45}, h * 0.68, 236, 304, 12), h * 0.07), k.trim);
}

void chefHat(Canvas& c, double w, double h, const Wear& k) {
  const Shape puff = unite({circle({w * 0.27, h * 0.44}, w * 0.2), circle({w * 0.5, h * 0.31}, w * 0.24),
                            circle({w * 0.73, h * 0.44}, w * 0.2),
                            roundRect({w * 0.2, h * 0.4, w * 0.8, h * 0.74}, w * 0.05)});
  inked(c, puff, downward(kWhite, 0, k.main, h * 0.7));
  for (double x : {0.38, 0.62}) c.fill(stroke({{w * x, h * 0.5}, {w * x, h * 0.7}}, w * 0.015), k.trim);
  inked(c, roundRect({w * 0.18, h * 0.68, w * 0.82, h * 0.96}, h * 0.06), k.main);
  for (double x : {0.32, 0.5, 0.68})
    c.fill(stroke({{w * x, h * 0.72}, {w * x, h * 0.92}}, w * 0.014), k.trim);
}

void crown(Canvas& c, double w, double h, const Wear& k) {
  const Shape body = polygon({{w * 0.1, h * 0.94},
                              {w * 0.9, h * 0.94},
                              {w * 0.94, h * 0.28},
                              {w * 0.72, h * 0.56},
                              {w * 0.5, h * 0.14},
                              {w * 0.28, h * 0.56},
                              {w * 0.06, h * 0.28}})
                         .grown(0.5);
  inked(c, body, downward(k.main.mixed(kWhite, 0.35f), h * 0.1, k.main.scaled(0.85f), h));
  c.fill(roundRect({0, h * 0.72, w, h * 0.8}, 0), k.main.scaled(0.75f), &body);
  for (auto [x, y] : {std::pair{0.06, 0.26}, {0.5, 0.12}, {0.94, 0.26}})
    inked(c, circle({w * x, h * y}, h * 0.07), k.main, 0.6);
  inked(c, circle({w * 0.5, h * 0.62}, h * 0.09), k.accent, 0.6);
  inked(c, ellipse({w * 0.27, h * 0.66}, h * 0.06, h * 0.07), k.trim, 0.6);
  inked(c, ellipse({w * 0.73, h * 0.66}, h * 0.06, h * 0.07), k.trim, 0.6);
}

void monocle(Canvas& c, double w, double h, const Wear& k) {
  // The lens sits over the cat's right eye, its chain hanging down to the side.
  const Point lens{w * 0.57, h * 0.26};
  const double r = h * 0.2;
  // The chain leaves the lens 0.8 r across and 0.6 r down, a point on the circle of radius r. From
  // there x grows evenly while the sine lets the chain sag by 0.4 h near t = 0.6 and brings it
  // back to 0.52 * 0.4 = 0.21 h at its end.
  std::vector<Point> chain;
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    chain.push_back({lens.x + r * 0.8 + t * w * 0.16, lens.y + r * 0.6 + std::sin(t * 2.6) * h * 0.4});
  }
  c.fill(stroke(chain, h * 0.045), kEdge);
  c.fill(stroke(chain, h * 0.025), k.main);
  inked(c,
        roundRect({chain.back().x - h * 0.06, chain.back().y - h * 0.04, chain.back().x + h * 0.06,
                   chain.back().y + h * 0.12},
                  h * 0.03),
        k.main, 0.5);
  c.fill(circle(lens, r), k.accent.withAlpha(0.45f));
  c.fill(stroke(arcPoints(lens, r * 0.6, 200, 250, 6), r * 0.12), kWhite.withAlpha(0.9f));
  // The ring reaches from 0.17 h to 0.26 h around the middle while the glass ends at 0.2 h, so it
  // hides both the edge of the glass and the start of the chain.
  const Shape ring = subtract(circle(lens, r + h * 0.06), circle(lens, r - h * 0.03));
  inked(c, ring, downward(k.main.mixed(kWhite, 0.3f), lens.y - r, k.main.scaled(0.8f), lens.y + r), 0.5);
}

void topHat(Canvas& c, double w, double h, const Wear& k) {
  const Shape crown = roundRect({w * 0.2, h * 0.05, w * 0.8, h * 0.86}, w * 0.06);
  inked(c, crown, Paint::linear(k.main.mixed(kWhite, 0.25f), {w * 0.2, 0}, k.main, {w * 0.8, 0}));
  c.fill(roundRect({0, h * 0.62, w, h * 0.78}, 0), k.trim, &crown);
  c.fill(roundRect({w * 0.3, h * 0.1, w * 0.38, h * 0.58}, w * 0.04), kWhite.withAlpha(0.18f));
  // The brim follows the crown and hides its foot: it reaches up to 0.88 - 0.075 = 0.805 h, and
  // the crown goes down to 0.86 h.
  inked(c, ellipse({w * 0.5, h * 0.88}, w * 0.48, h * 0.075), k.main.mixed(kWhite, 0.15f));
  c.fill(polygon(starPoints({w * 0.62, h * 0.7}, h * 0.06, h * 0.025)), k.accent);
}

void unicornHorn(Canvas& c, double w, double h, const Wear& k) {
  const Shape horn = polygon({{w * 0.2, h * 0.84}, {w * 0.8, h * 0.84}, {w * 0.52, h * 0.04}}).grown(0.5);
  inked(c, horn, downward(k.main.mixed(kWhite, 0.4f), 0, k.main, h * 0.84));
  for (int i = 0; i < 4; ++i) {
    const double y = h * (0.26 + i * 0.15);
    c.fill(stroke({{0, y + h * 0.06}, {w, y - h * 0.04}}, h * 0.025), k.main.scaled(0.78f), &horn);
  }
  for (int i = 0; i < 3; ++i) {  // a ring of little flowers at the root
    const Point f{w * (0.22 + i * 0.28), h * 0.88};
    // Two passes: first the dark grown discs, then the coloured ones. In a single pass the dark
    // edge of one petal would be painted over its neighbour. A step of 1.26 radians is close to a
    // fifth of a turn.
    for (int p = 0; p < 5; ++p)
      c.fill(circle({f.x + std::cos(p * 1.26) * h * 0.04, f.y + std::sin(p * 1.26) * h * 0.04}, h * 0.04)
                 .grown(0.45),
             kEdge);
    for (int p = 0; p < 5; ++p)
      c.fill(circle({f.x + std::cos(p * 1.26) * h * 0.04, f.y + std::sin(p * 1.26) * h * 0.04}, h * 0.04),
             i == 1 ? k.accent : k.trim);
    c.fill(circle(f, h * 0.025), kWhite);
  }
}

const std::map<std::string, WearDrawer>& wearables() {
  static const std::map<std::string, WearDrawer> table = {
      {"birthdayhat", birthdayHat},
      {"witchhat", witchHat},
      {"sombrero", sombrero},
      {"bread", bread},
      {"christmashat", christmasHat},
      {"bowtie", bowTie},
      {"bunnyear", bunnyEars},
      {"chefhat", chefHat},
      {"crown", crown},
      {"monocle", monocle},
      {"tophat", topHat},
      {"unicorn_horn", unicornHorn},
  };
  return table;
}

// A wearable; a sheet's later frames lean ("lean": degrees per frame) the way a running cat
// blows them, turned about the point where they sit, and "flip" lists frames drawn mirrored.
void paintWearable(Canvas& canvas, const Row& row, const Picture& picture) {
  const auto it = wearables().find(row.text("item"));
  if (it == wearables().end())
    throw std::runtime_error(row.file() + ": no wearable \"" + row.text("item") + "\"");
  const double w = picture.box.width(), h = picture.box.height();
  const std::vector<double> leans = row.numbers("lean");
  // Frames count from 1, so frame n takes entry n - 1: with leans of 0, 6 and -6, frame 2 leans 6
  // degrees. A single picture, frame 0, and frames past the end of the list stand upright.
  const double lean = picture.frame >= 1 && picture.frame <= int(leans.size()) ? leans[picture.frame - 1] : 0;
  bool flip = false;
  for (double f : row.numbers("flip")) flip = flip || int(f) == picture.frame;
  auto units = frameUnits(canvas, picture.box);
  // Turned about its middle, it shrinks a little so that its corners stay inside the frame.
  const double shrink =
      lean == 0 ? 1 : 1 - 0.55 * std::sin(std::abs(lean) * 3.14159 / 180) * std::max(w / h, h / w);
  // Read from right to left: the middle of the frame moves to the origin, the drawing is shrunk
  // and turned there, and moves back. In a square frame a lean of 10 degrees gives a scale of 1 -
  // 0.55 * 0.174 = 0.90; in one twice as wide as high, 0.81.
  auto pose = canvas.push(Affine::translate(w / 2, h / 2) * Affine::rotate(lean) *
                          Affine::scale(shrink, shrink) * Affine::translate(-w / 2, -h / 2));
  // Maps x to w - x, so the mirrored drawing stays in its frame. Pushed inside the pose, it acts
  // on the drawing first, and the lean keeps its direction on flipped frames.
  auto mirror = canvas.push(flip ? Affine::translate(w, 0) * Affine::scale(-1, 1) : Affine{});
  it->second(canvas, w, h,
             {row.colour("fill", "#7ec8e3"), row.colour("trim", "#ffffff"), row.colour("accent", "#ffd35c")});
}

// ---------------------------------------------------------------- toys

void paintWoolBall(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour yarn = row.colour("fill", "#f28db2");
  const Point c{w * 0.5, h * 0.42};
  const double r = std::min(w, h) * 0.42;
  // The loose end trails off to the floor.
  canvas.fill(
      stroke({{c.x + r * 0.5, c.y + r * 0.8}, {w * 0.82, h * 0.92}, {w * 0.6, h * 0.97}, {w * 0.3, h * 0.94}},
             w * 0.045),
      kEdge);
  // The same path in a thinner stroke, which leaves a dark edge along both sides; the two point
  // lists must stay equal. The path starts 0.94 r from the ball's middle, so the ball, painted
  // next, hides its beginning.
  canvas.fill(
      stroke({{c.x + r * 0.5, c.y + r * 0.8}, {w * 0.82, h * 0.92}, {w * 0.6, h * 0.97}, {w * 0.3, h * 0.94}},
             w * 0.022),
      yarn);
  const Shape ball = circle(c, r);
  inked(canvas, ball,
        Paint::linear(yarn.mixed(kWhite, 0.3f), {c.x - r, c.y - r}, yarn.scaled(0.85f), {c.x + r, c.y + r}));
  const Colour thread = yarn.scaled(0.72f);
  // An entry holds a circle's middle and radius, in units of r from the ball's middle, then the
  // arc's two angles in degrees. The first circle lies 1.27 r away with a radius of 1.25 r, so its
  // thread passes close to the ball's centre. The clip lets arcs run past the outline.
  for (auto [cx, cy, rr, a0, a1] : {std::tuple{-0.9, 0.9, 1.25, -80.0, -5.0},
                                    {-0.9, 0.9, 0.95, -85.0, 0.0},
                                    {1.0, -0.8, 1.2, 100.0, 175.0},
                                    {1.0, -0.8, 0.85, 95.0, 180.0},
                                    {0.2, 1.4, 1.0, 220.0, 320.0}})
    canvas.fill(stroke(arcPoints({c.x + cx * r, c.y + cy * r}, rr * r, a0, a1, 14), r * 0.05), thread, &ball);
  canvas.fill(stroke(arcPoints(c, r * 0.72, 200, 250, 8), r * 0.07), kWhite.withAlpha(0.6f));
}

// The post of the ball on a string: a sisal-wrapped pole on a foot, its arm reaching right
// to where the string hangs (0.82 of the width, 0.43 of the height down).
void drawStringPost(Canvas& canvas, double w, double h, Colour wood, Colour rope, bool withBall,
                    Colour ball) {
  const Point hook{w * 0.82, h * 0.12};
  const Point pivot{hook.x, h * 0.43};
  // The string is drawn first, so that the arm covers its upper end at the hook. Without the ball
  // it ends bare at the pivot, to go with the swinging picture of paintStringBall.
  canvas.fill(stroke({hook, pivot}, w * 0.03), kEdge);
  inked(canvas, roundRect({w * 0.04, h * 0.9, w * 0.96, h * 0.99}, h * 0.03),
        downward(wood.mixed(kWhite, 0.2f), h * 0.9, wood.scaled(0.85f), h), 0.8);
  const Shape pole = roundRect({w * 0.2, h * 0.08, w * 0.42, h * 0.92}, w * 0.04);
  inked(canvas, pole,
        Paint::linear(rope.mixed(kWhite, 0.25f), {w * 0.2, 0}, rope.scaled(0.85f), {w * 0.42, 0}), 0.8);
  for (double y = h * 0.12; y < h * 0.9; y += h * 0.035)
    canvas.fill(stroke({{w * 0.2, y}, {w * 0.42, y + h * 0.012}}, h * 0.005), rope.scaled(0.7f), &pole);
  inked(canvas, stroke({{w * 0.31, h * 0.08}, {w * 0.55, h * 0.06}, hook}, w * 0.045), wood, 0.8);
  inked(canvas, ellipse({w * 0.31, h * 0.07}, w * 0.17, h * 0.035), wood.mixed(kWhite, 0.2f), 0.8);
  if (withBall) {
    // The ball's middle lies 0.1 w below the pivot with a radius of 0.12 w, so it reaches 0.02 w
    // above the string's end and hides it.
    inked(canvas, circle({pivot.x, pivot.y + w * 0.1}, w * 0.12), ball, 0.6);
    canvas.fill(circle({pivot.x - w * 0.04, pivot.y + w * 0.06}, w * 0.035), kWhite.withAlpha(0.7f));
  }
}

void paintStringPost(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  drawStringPost(canvas, picture.box.width(), picture.box.height(), row.colour("wood", "#c98f57"),
                 row.colour("rope", "#e8cf9c"), row.flag("ball"), row.colour("fill", "#ff7b7b"));
}

// The ball that swings: its string from the top edge (the pivot) and the ball below.
void paintStringBall(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour ball = row.colour("fill", "#ff7b7b");
  canvas.fill(stroke({{w / 2, 0}, {w / 2, h * 0.62}}, w * 0.05), kEdge);
  // The radius of 0.4 w leaves 0.05 w below the ball for its edge. The ball follows w while the
  // string's end follows h, so the string reaches the ball, whose top is at h - 0.85 w, as long as
  // w is at least about 0.45 h.
  const Point c{w / 2, h - w * 0.45};
  const Shape s = circle(c, w * 0.4);
  inked(canvas, s,
        Paint::linear(ball.mixed(kWhite, 0.35f), {c.x - w * 0.4, c.y - w * 0.4}, ball.scaled(0.8f),
                      {c.x + w * 0.4, c.y + w * 0.4}),
        0.8);
  canvas.fill(stroke({{0, c.y + w * 0.1}, {w, c.y - w * 0.1}}, w * 0.08), row.colour("trim", "#ffd35c"), &s);
  canvas.fill(circle({c.x - w * 0.14, c.y - w * 0.16}, w * 0.08), kWhite.withAlpha(0.75f));
}

void paintScratcher(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour wood = row.colour("wood", "#c98f57"), rope = row.colour("rope", "#e8cf9c");
  inked(canvas, roundRect({w * 0.02, h * 0.72, w * 0.98, h * 0.97}, h * 0.1),
        downward(wood.mixed(kWhite, 0.2f), h * 0.72, wood.scaled(0.85f), h));
  const Shape log = roundRect({w * 0.08, h * 0.08, w * 0.92, h * 0.78}, h * 0.33);
  inked(canvas, log, downward(rope.mixed(kWhite, 0.3f), h * 0.08, rope.scaled(0.82f), h * 0.78));
  // The windings run from 0.06 h to 0.8 h, beyond the log at both ends, and the clip cuts them to
  // its rounded shape.
  for (double x = w * 0.1; x < w * 0.92; x += w * 0.028)
    canvas.fill(stroke({{x, h * 0.06}, {x + w * 0.012, h * 0.8}}, w * 0.003), rope.scaled(0.68f), &log);
  for (double x : {0.12, 0.88}) inked(canvas, ellipse({w * x, h * 0.43}, w * 0.05, h * 0.33), wood, 0.8);
  canvas.fill(stroke({{w * 0.3, h * 0.4}, {w * 0.36, h * 0.32}}, h * 0.02), kEdge.withAlpha(0.35f));
  canvas.fill(stroke({{w * 0.62, h * 0.5}, {w * 0.7, h * 0.36}}, h * 0.02), kEdge.withAlpha(0.35f));
}

// The laser pointer: a pen whose lit tip points up (frame 1), left (2) or right (3).
void paintLaser(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour body = row.colour("fill", "#6d7bd9"), beam = row.colour("beam", "#ff2a2a");
  Point tip{w * 0.5, h * 0.22}, tail{w * 0.5, h * 0.9};
  // Frames other than 2 and 3 keep the upright pen. The comma joins the two assignments into one
  // statement, so both belong to the if.
  if (picture.frame == 2) tip = {w * 0.2, h * 0.55}, tail = {w * 0.88, h * 0.55};
  if (picture.frame == 3) tip = {w * 0.8, h * 0.55}, tail = {w * 0.12, h * 0.55};
  // The unit vector from tail to tip; for frame 3 it is (1, 0). The parts below are placed along
  // it in multiples of r, so one set of numbers serves the three directions. Tip and tail must
  // differ, as their distance is a divisor.
  const Point along = (tip - tail) * (1 / std::hypot(tip.x - tail.x, tip.y - tail.y));
  const double r = h * 0.12;
  inked(canvas, stroke({tail, tip}, r),
        Paint::linear(body.mixed(kWhite, 0.3f), tail, body.scaled(0.8f), tip));
  inked(canvas, stroke({tip - along * r * 1.6, tip}, r * 1.05), Colour::parse("#c9ced8"));
  inked(canvas, circle(tail + along * (r * 3.2), r * 0.5), beam, 0.6);  // the button
  canvas.fill(stroke({tail + along * (r * 5), tip - along * (r * 2.4)}, r * 0.2), kWhite.withAlpha(0.35f));
  // A faint glow, the beam's colour and a white core share one middle. The glow reaches 0.6 r +
  // 1.1 r = 1.7 r, or 0.204 h, past the tip, which just fits above the upright tip at 0.22 h.
  canvas.fill(circle(tip + along * (r * 0.6), r * 1.1), beam.withAlpha(0.25f));
  canvas.fill(circle(tip + along * (r * 0.6), r * 0.55), beam);
  canvas.fill(circle(tip + along * (r * 0.6), r * 0.22), kWhite);
}

// ---------------------------------------------------------------- marks over the cats

Shape heartShape(double w, double h) {
  return unite({circle({w * 0.31, h * 0.36}, w * 0.22), circle({w * 0.69, h * 0.36}, w * 0.22),
                polygon({{w * 0.1, h * 0.46}, {w * 0.9, h * 0.46}, {w * 0.5, h * 0.93}}).grown(w * 0.02)});
}

// The heart of a sad cat: frame n shows it filled by n - 1 quarters, the first one cracked.
void paintHeartMark(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Shape heart =
      heartShape(w, h).transformed(Affine::translate(w * 0.06, h * 0.04) * Affine::scale(0.88, 0.9));
  inked(canvas, heart, row.colour("empty", "#f3dbe3"), 0.8);
  // Frames 1 to 5 give the levels 0, 0.25, 0.5, 0.75 and 1. The fill is the part of the heart
  // below top: at level 0.5 that line lies at 0.95 - 0.425 = 0.525 of the height, at level 1 at
  // 0.1.
  const double level = (picture.frame - 1) / 4.0;
  const double top = h * (0.95 - 0.85 * level);
  const Colour fill = row.colour("fill", "#ff5c8a");
  if (level > 0)
    canvas.fill(intersect(heart, roundRect({0, top, w, h}, 0)),
                downward(fill.mixed(kWhite, 0.25f), top, fill, h));
  if (picture.frame == 1)
    canvas.fill(stroke({{w * 0.5, h * 0.3}, {w * 0.42, h * 0.5}, {w * 0.56, h * 0.62}, {w * 0.47, h * 0.86}},
                       w * 0.035),
                kEdge);
  canvas.fill(ellipse({w * 0.32, h * 0.32}, w * 0.07, h * 0.06), kWhite.withAlpha(0.8f));
  if (picture.frame == 5) twinkle(canvas, {w * 0.86, h * 0.16}, w * 0.14, kWhite);
}

// A thought bubble over the cat with what it wants: "sign" "thermometer" (sick) or "fish"
// (hungry).
void paintMoodMark(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  // The tail starts 0.08 h inside the bubble and is united with it, so no line parts them.
  const Shape bubbleShape = unite(roundRect({w * 0.05, h * 0.04, w * 0.95, h * 0.74}, h * 0.26),
                                  polygon({{w * 0.32, h * 0.66}, {w * 0.6, h * 0.66}, {w * 0.36, h * 0.96}}));
  inked(canvas, bubbleShape, row.colour("fill", "#ffffff"), 0.8);
  const std::string sign = row.text("sign");
  if (sign == "thermometer") {
    const Colour red = row.colour("ink", "#ff5a5a");
    inked(canvas, stroke({{w * 0.34, h * 0.5}, {w * 0.72, h * 0.2}}, h * 0.09), kWhite, 0.6);
    inked(canvas, circle({w * 0.3, h * 0.53}, h * 0.13), red, 0.6);
    canvas.fill(stroke({{w * 0.34, h * 0.5}, {w * 0.55, h * 0.33}}, h * 0.045), red);
    // The marks start on the tube's own line: t = 0.6 gives 0.34 + 0.6 * 0.38 = 0.568 of the width
    // and 0.5 - 0.6 * 0.3 = 0.32 of the height. They must move when the tube's ends change.
    for (double t : {0.45, 0.6, 0.75})
      canvas.fill(stroke({{w * (0.34 + t * 0.38), h * (0.5 - t * 0.3)},
                          {w * (0.37 + t * 0.38), h * (0.54 - t * 0.3)}},
                         h * 0.015),
                  kEdge);
  } else if (sign == "fish") {
    const Colour fish = row.colour("ink", "#4fa3e0");
    const Shape body =
        unite(ellipse({w * 0.44, h * 0.39}, w * 0.24, h * 0.17),
              polygon({{w * 0.62, h * 0.39}, {w * 0.84, h * 0.2}, {w * 0.84, h * 0.58}}).grown(0.3));
    inked(canvas, body, downward(fish.mixed(kWhite, 0.35f), h * 0.2, fish, h * 0.6), 0.6);
    canvas.fill(circle({w * 0.32, h * 0.35}, h * 0.045), kEdge);
    canvas.fill(stroke(arcPoints({w * 0.34, h * 0.39}, h * 0.2, -40, 40, 6), h * 0.02), fish.scaled(0.7f));
  } else {
    throw std::runtime_error(row.file() + ": no sign \"" + sign + "\"");
  }
}

// The dust cloud round a dirty cat's feet, its puffs and specks astir from frame to frame.
void paintDustCloud(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  // Two poses take turns, one for odd and one for even frames. A sheet with an even number of
  // frames therefore loops without two like frames in a row.
  const bool alt = picture.frame % 2 == 0;
  const Colour dust = row.colour("fill", "#b9a898");
  std::vector<Shape> puffs;
  for (auto [x, y, r] : {std::tuple{0.24, 0.62, 0.17},
                         {0.45, 0.5, 0.2},
                         {0.68, 0.58, 0.18},
                         {0.36, 0.75, 0.15},
                         {0.6, 0.76, 0.16},
                         {0.8, 0.72, 0.12},
                         {0.14, 0.76, 0.1}})
    puffs.push_back(
        circle({w * (x + (alt ? 0.015 : -0.015)), h * (y + (alt ? -0.01 : 0.01))}, w * r * (alt ? 1.04 : 1)));
  // One region for the puffs matters because the paint is see-through: filled one by one, they
  // would darken where they overlap. The wider fill beneath shows as a darker edge and a little
  // through the cloud.
  const Shape cloud = unite(puffs);
  canvas.fill(cloud.grown(0.8), dust.scaled(0.72f).withAlpha(0.8f));
  canvas.fill(cloud,
              downward(dust.mixed(kWhite, 0.25f).withAlpha(0.85f), h * 0.3, dust.withAlpha(0.85f), h * 0.9));
  for (auto [x, y] : {std::pair{0.3, 0.55}, {0.55, 0.66}, {0.7, 0.5}, {0.42, 0.8}})
    canvas.fill(circle({w * (x + (alt ? 0.03 : 0)), h * y}, w * 0.02), dust.scaled(0.6f));
  // A fly doing its rounds.
  const Point fly = alt ? Point{w * 0.18, h * 0.28} : Point{w * 0.82, h * 0.24};
  canvas.fill(ellipse({fly.x - w * 0.03, fly.y - h * 0.04}, w * 0.035, h * 0.022, -30),
              kWhite.withAlpha(0.8f));
  canvas.fill(ellipse({fly.x + w * 0.03, fly.y - h * 0.04}, w * 0.035, h * 0.022, 30),
              kWhite.withAlpha(0.8f));
  canvas.fill(circle(fly, w * 0.03), Colour::parse("#2d2a30"));
  canvas.fill(stroke(arcPoints(alt ? Point{w * 0.26, h * 0.34} : Point{w * 0.74, h * 0.3}, w * 0.06,
                               alt ? 120 : -60, alt ? 300 : 120, 10),
                     w * 0.008),
              kEdge.withAlpha(0.5f));
}

// ---------------------------------------------------------------- bathroom tools

void paintSoap(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour soap = row.colour("fill", "#ffb3cf");
  inked(canvas, roundRect({w * 0.12, h * 0.38, w * 0.88, h * 0.82}, h * 0.14), soap.scaled(0.85f));
  // The lighter top face ends at 0.68 h, so the last 0.14 h of the darker block shows as the front
  // side of the bar.
  canvas.fill(roundRect({w * 0.14, h * 0.36, w * 0.86, h * 0.68}, h * 0.14),
              downward(soap.mixed(kWhite, 0.35f), h * 0.36, soap, h * 0.68));
  canvas.fill(ellipse({w * 0.5, h * 0.52}, w * 0.2, h * 0.07), soap.scaled(0.88f));
  // The light ellipse starts at 0.505 - 0.055 = 0.45 h, where the dark one does, but ends 0.03 h
  // sooner. The dark crescent left along the lower side makes it look hollow.
  canvas.fill(ellipse({w * 0.5, h * 0.505}, w * 0.18, h * 0.055), soap.mixed(kWhite, 0.15f));
  const Colour rim = row.colour("rim", "#8fc9ef");
  for (auto [x, y, r] :
       {std::tuple{0.24, 0.3, 0.1}, {0.4, 0.16, 0.07}, {0.72, 0.26, 0.11}, {0.58, 0.1, 0.05}})
    bubble(canvas, {w * x, h * y}, w * r, rim);
}

// The hand shower: its rose at the top left facing down, the grip running down right to a
// ringed end.
void drawShowerHead(Canvas& canvas, double w, double h, Colour metal) {
  const Colour dark = metal.scaled(0.75f);
  // The grip comes first, so the rose covers its upper end at 0.2 h. Sizes come from the w and h
  // given, not from a frame, because the same drawing serves the full picture and the small
  // pictogram.
  inked(canvas, stroke({{w * 0.36, h * 0.2}, {w * 0.72, h * 0.86}}, w * 0.09, w * 0.11),
        Paint::linear(metal.mixed(kWhite, 0.5f), {w * 0.3, 0}, dark, {w * 0.8, 0}));
  inked(canvas, stroke({{w * 0.7, h * 0.84}, {w * 0.76, h * 0.94}}, w * 0.13), dark);
  canvas.fill(stroke({{w * 0.68, h * 0.86}, {w * 0.79, h * 0.83}}, w * 0.02), metal.mixed(kWhite, 0.4f));
  const Shape rose = unite(ellipse({w * 0.3, h * 0.14}, w * 0.27, h * 0.1),
                           roundRect({w * 0.03, h * 0.14, w * 0.57, h * 0.22}, h * 0.03));
  inked(canvas, rose, downward(metal.mixed(kWhite, 0.55f), h * 0.04, metal, h * 0.22));
  canvas.fill(ellipse({w * 0.3, h * 0.225}, w * 0.25, h * 0.035), dark);
  for (double x : {0.14, 0.22, 0.3, 0.38, 0.46})
    canvas.fill(circle({w * x, h * 0.225}, w * 0.018), kWhite.withAlpha(0.7f));
  canvas.fill(ellipse({w * 0.22, h * 0.1}, w * 0.1, h * 0.025), kWhite.withAlpha(0.6f));
}

void paintShowerHead(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  drawShowerHead(canvas, picture.box.width(), picture.box.height(), row.colour("fill", "#b9c4d0"));
}

// Water falling from the rose and fanning out; the drops move down from frame to frame.
void paintSpray(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour water = row.colour("fill", "#7fcaf5");
  const int frames = int(row.number("count", 5));
  // Runs from 0 up to 1 - 1 / frames, so "count" must be the number of frames in the sheet, and
  // not 0.
  const double phase = double(picture.frame - 1) / frames;
  for (int s = 0; s < 6; ++s) {
    const double spread = (s - 2.5) / 2.5;
    const Point from{w * (0.5 + spread * 0.12), h * 0.02}, to{w * (0.5 + spread * 0.42), h * 0.98};
    canvas.fill(stroke({from, to}, w * 0.012), water.withAlpha(0.25f));
    for (int d = 0; d < 5; ++d) {
      // A stream carries five drops 1/5 apart, and a whole cycle of phase moves them by that same
      // 1/5, so the last frame leads back into the first. With five frames, drop 1 of stream 0
      // goes 0.2, 0.24, 0.28, 0.32, 0.36 and then stands where drop 2 began. fmod sends a drop
      // that passes the end back to the top.
      const double t = std::fmod(d / 5.0 + phase / 5.0 + s * 0.13, 1.0);
      const Point p = lerp(from, to, t);
      const Point dir = (to - from) * 0.04;
      canvas.fill(stroke({p - dir, p + dir}, w * (0.02 + 0.025 * t)), water.withAlpha(0.9f));
      canvas.fill(circle(p - dir * 0.5, w * 0.01), kWhite.withAlpha(0.8f));
    }
  }
}

// Foam over the tub cat: "bubbles" lists [x, y, r] as fractions of the picture.
void paintFoam(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const Colour rim = row.colour("rim", "#9fd3f2");
  const std::vector<double> triples = row.numbers("bubbles");
  if (triples.size() % 3 != 0) throw std::runtime_error(row.file() + ": \"bubbles\" must be [x, y, r] triples");
  // The test adds to i because size() is unsigned, and size() - 2 would wrap to a huge number for
  // an empty list. Such a list draws nothing. Radii are fractions of the width, and later bubbles
  // lie over earlier ones.
  for (size_t i = 0; i + 2 < triples.size(); i += 3)
    bubble(canvas, {w * triples[i], h * triples[i + 1]}, w * triples[i + 2], rim);
}

// A capsule pill on the box, bobbing gently across the frames.
void paintPill(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const double bob[] = {0, -0.04, -0.065, -0.04};
  // Frame 1 rests, frames 2 to 4 lift the pill by 0.04, 0.065 and 0.04 of the height, and frame 5
  // would rest again. Frames must count from 1, as the remainder is used as an index.
  const double lift = h * bob[(picture.frame - 1) % 4];
  // Painted before the turn below, so the shadow stays level. It narrows as the pill rises, from a
  // half width of 0.3 w at rest to 0.3 - 0.065 = 0.235 w at the top.
  canvas.fill(ellipse({w * 0.5, h * 0.8}, w * (0.3 + lift / h), h * 0.06), kEdge.withAlpha(0.18f));
  // The centre of the turn moves with the lift and stays the middle of the pill. Were it fixed,
  // the lift would run along the tilted axis and push the pill sideways as well.
  auto turn = canvas.push(Affine::rotateAbout({w * 0.5, h * 0.5 + lift}, -35));
  const Box body{w * 0.16, h * 0.36 + lift, w * 0.84, h * 0.64 + lift};
  const Shape capsule = roundRect(body, body.height() / 2);
  canvas.fill(capsule.grown(1), kEdge);
  const Colour shell = row.colour("fill", "#ff6b6b");
  canvas.fill(capsule, downward(shell.mixed(kWhite, 0.2f), body.y0, shell, body.y1));
  // The white half is a plain rectangle clipped to the capsule, so both halves share one outline.
  // The seam follows on their border at 0.5 w.
  canvas.fill(roundRect({w * 0.5, 0, w, h}, 0), downward(kWhite, body.y0, Colour::parse("#e6e9f0"), body.y1),
              &capsule);
  canvas.fill(stroke({{w * 0.5, body.y0}, {w * 0.5, body.y1}}, w * 0.012), kEdge.withAlpha(0.6f));
  canvas.fill(stroke({{w * 0.26, body.y0 + h * 0.07}, {w * 0.44, body.y0 + h * 0.07}}, h * 0.025),
              kWhite.withAlpha(0.8f));
  if (picture.frame == 2 || picture.frame == 3)
    twinkle(canvas, {w * (picture.frame == 2 ? 0.76 : 0.3), h * 0.3 + lift}, w * 0.09,
            row.colour("glint", "#fff3a8"));
}

// The sparkle of a washed cat: a twinkle that grows (1), bursts (2) and scatters (3).
void paintSparkle(Canvas& canvas, const Row& row, const Picture& picture) {
  auto units = frameUnits(canvas, picture.box);
  const double w = picture.box.width(), h = picture.box.height();
  const std::vector<Colour> colours = row.colours("colours");
  // The empty list is tested first because a remainder by 0 is undefined. Otherwise the index
  // wraps round, so a row may list fewer colours than there are twinkles.
  auto colour = [&](size_t i) {
    return colours.empty() ? Colour::parse("#fff3a8") : colours[i % colours.size()];
  };
  const Point c{w / 2, h / 2};
  const double spread[] = {0.12, 0.26, 0.4};
  const double size[] = {0.16, 0.24, 0.14};
  // Turns frames 1 to 3 into the indexes 0 to 2 of the two arrays; a frame outside that range is
  // pulled to the nearest end.
  const int f = std::clamp(picture.frame, 1, 3) - 1;
  if (f < 2) twinkle(canvas, c, w * size[f] * 1.6, colour(0));
  for (int i = 0; i < 6; ++i) {
    // The twinkles stand a sixth of a turn apart, and each frame turns the ring on by 0.35
    // radians, about 20 degrees, so they seem to swirl as they move out.
    const double a = i * 1.047 + f * 0.35;
    const Point p{c.x + std::cos(a) * w * spread[f], c.y + std::sin(a) * h * spread[f]};
    twinkle(canvas, p, w * size[f] * (i % 2 ? 0.7 : 1.0), colour(size_t(i) + 1), f == 2 ? 0.75f : 1.0f);
  }
}

// Adds the painters to the shared map at start-up; one without a line here stays unknown to
// findPainter.
const PainterShelf kToyPainters{
    {"wearable", paintWearable},
    {"wool_ball", paintWoolBall},
    {"string_post", paintStringPost},
    {"string_ball", paintStringBall},
    {"scratcher", paintScratcher},
    {"laser", paintLaser},
    {"heart_mark", paintHeartMark},
    {"mood_mark", paintMoodMark},
    {"dust_cloud", paintDustCloud},
    {"soap", paintSoap},
    {"shower_head", paintShowerHead},
    {"spray", paintSpray},
    {"foam", paintFoam},
    {"pill", paintPill},
    {"sparkle", paintSparkle},
};

}  // namespace

void pet::drawShowerPictogram(Canvas& canvas, Box box, Colour metal) {
  // The drawing gets 0.64 of the box's width, set in by 0.2. The shift adds to whatever scope the
  // caller has open, so the box is given in the caller's units.
  auto at = canvas.push(Affine::translate(box.x0 + box.width() * 0.2, box.y0));
  drawShowerHead(canvas, box.width() * 0.64, box.height(), metal);
}

}  // namespace artgen
