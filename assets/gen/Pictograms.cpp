/*
 * Draws small named symbols in two colours, each built from hand-placed shapes on a unit square
 * whose y grows downward. A name is looked up in one table of builder functions, the chosen
 * builder returns a fresh set of body and detail shapes, and the drawing function fits the square
 * into the target box and paints it in up to three passes. The name test reads the same table, so
 * testing and drawing accept the same names.
 */
#include "Pictograms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace artgen {

namespace {

// A symbol on the unit square: the body in ink inside one shared edge, then details in the
// edge colour on top (holes, lines, faces).
struct Glyph {
  // Parts may overlap freely, since all of them are filled with the same ink after every edge is
  // down.
  std::vector<Shape> body;
  // Filled last and not clipped to the body, so a builder has to keep these shapes inside the ink
  // itself.
  std::vector<Shape> detail;
};

// Reflects about the vertical line x = 0.5: the scale negates x first, then the shift adds 1, so x
// = 0.2 becomes 0.8 while y stays.
Shape mirrored(const Shape& s) { return s.transformed(Affine::translate(1, 0) * Affine::scale(-1, 1)); }

Glyph gear() {
  Glyph g;
  // Eight teeth at 45 degrees close the full turn, so the count and the angle must change
  // together. Each tooth reaches in to 0.2 from the centre, well inside the disc's radius of 0.3,
  // which leaves no gap at its root.
  for (int k = 0; k < 8; ++k)
    g.body.push_back(
        roundRect({0.42, 0.06, 0.58, 0.3}, 0.04).transformed(Affine::rotateAbout({0.5, 0.5}, k * 45.0)));
  g.body.push_back(circle({0.5, 0.5}, 0.3));
  // The hole is paint in the edge colour, not a cut-out, so what lies behind the symbol does not
  // show through.
  g.detail.push_back(circle({0.5, 0.5}, 0.11));
  return g;
}

Glyph tv() {
  Glyph g;
  g.body = {roundRect({0.08, 0.28, 0.92, 0.82}, 0.1), stroke({{0.5, 0.28}, {0.32, 0.08}}, 0.035),
            stroke({{0.5, 0.28}, {0.68, 0.08}}, 0.035), stroke({{0.28, 0.82}, {0.22, 0.93}}, 0.04),
            stroke({{0.72, 0.82}, {0.78, 0.93}}, 0.04)};
  g.detail = {roundRect({0.16, 0.36, 0.7, 0.74}, 0.07), circle({0.81, 0.46}, 0.04),
              circle({0.81, 0.62}, 0.04)};
  return g;
}

Glyph bag() {
  Glyph g;
  g.body = {polygon({{0.18, 0.38}, {0.82, 0.38}, {0.87, 0.9}, {0.13, 0.9}}).grown(0.03),
            stroke(arcPoints({0.5, 0.4}, 0.17, 180, 360), 0.045)};
  g.detail = {polygon(starPoints({0.5, 0.65}, 0.15, 0.065))};
  return g;
}

Glyph bath() {
  Glyph g;
  g.body = {circle({0.44, 0.38}, 0.09),
            circle({0.6, 0.33}, 0.11),
            circle({0.75, 0.41}, 0.07),
            roundRect({0.14, 0.5, 0.86, 0.84}, 0.16),
            roundRect({0.06, 0.48, 0.94, 0.6}, 0.05),
            stroke({{0.24, 0.82}, {0.2, 0.93}}, 0.04),
            stroke({{0.76, 0.82}, {0.8, 0.93}}, 0.04),
            stroke({{0.16, 0.48}, {0.16, 0.2}, {0.3, 0.2}}, 0.04)};
  g.detail = {stroke({{0.22, 0.66}, {0.78, 0.66}}, 0.02)};
  return g;
}

Glyph catFace() {
  Glyph g;
  // Both base corners of the ear lie inside the head circle, so only the tip shows and the join is
  // hidden.
  const Shape ear = polygon({{0.2, 0.48}, {0.22, 0.1}, {0.47, 0.32}}).grown(0.02);
  g.body = {circle({0.5, 0.58}, 0.32), ear, mirrored(ear)};
  const Shape eye = ellipse({0.38, 0.56}, 0.045, 0.07);
  const Shape whiskerA = stroke({{0.3, 0.68}, {0.08, 0.64}}, 0.014);
  const Shape whiskerB = stroke({{0.3, 0.72}, {0.1, 0.78}}, 0.014);
  g.detail = {eye,
              mirrored(eye),
              polygon({{0.45, 0.65}, {0.55, 0.65}, {0.5, 0.71}}),
              whiskerA,
              whiskerB,
              mirrored(whiskerA),
              mirrored(whiskerB),
              stroke(arcPoints({0.46, 0.71}, 0.04, 0, 160, 6), 0.012),
              stroke(arcPoints({0.54, 0.71}, 0.04, 20, 180, 6), 0.012)};
  return g;
}

Glyph gamepad() {
  Glyph g;
  g.body = {roundRect({0.06, 0.3, 0.94, 0.68}, 0.16), circle({0.24, 0.66}, 0.16), circle({0.76, 0.66}, 0.16)};
  // Two bars with the same centre, (0.26, 0.49), form the cross of the direction pad.
  g.detail = {roundRect({0.15, 0.45, 0.37, 0.53}, 0.02), roundRect({0.22, 0.38, 0.3, 0.6}, 0.02),
              circle({0.68, 0.44}, 0.052), circle({0.79, 0.54}, 0.052)};
  return g;
}

Glyph info() {
  Glyph g;
  g.body = {circle({0.5, 0.2}, 0.1), stroke({{0.52, 0.42}, {0.52, 0.84}}, 0.09),
            stroke({{0.38, 0.42}, {0.52, 0.42}}, 0.06), stroke({{0.36, 0.86}, {0.66, 0.86}}, 0.06)};
  return g;
}

// Shared by speaker and mute, so the cone stays the same when a caller swaps one symbol for the
// other.
Shape speakerCone() {
  return polygon({{0.1, 0.38}, {0.28, 0.38}, {0.5, 0.18}, {0.5, 0.82}, {0.28, 0.62}, {0.1, 0.62}})
      .grown(0.02);
}

Glyph speaker() {
  Glyph g;
  g.body = {speakerCone(), stroke(arcPoints({0.52, 0.5}, 0.15, -45, 45, 10), 0.045),
            stroke(arcPoints({0.52, 0.5}, 0.3, -48, 48, 14), 0.045)};
  return g;
}

Glyph mute() {
  Glyph g;
  g.body = {speakerCone(), stroke({{0.62, 0.37}, {0.88, 0.63}}, 0.055),
            stroke({{0.62, 0.63}, {0.88, 0.37}}, 0.055)};
  return g;
}

Glyph person() {
  Glyph g;
  g.body = {circle({0.5, 0.32}, 0.18), roundRect({0.16, 0.58, 0.84, 0.92}, 0.22)};
  return g;
}

Glyph document() {
  Glyph g;
  g.body = {roundRect({0.2, 0.08, 0.8, 0.92}, 0.08)};
  for (double y : {0.26, 0.38, 0.5}) g.detail.push_back(stroke({{0.32, y}, {0.68, y}}, 0.028));
  g.detail.push_back(stroke({{0.34, 0.7}, {0.44, 0.79}, {0.64, 0.62}}, 0.04));
  return g;
}

Glyph cross() {
  Glyph g;
  g.body = {stroke({{0.24, 0.24}, {0.76, 0.76}}, 0.1), stroke({{0.24, 0.76}, {0.76, 0.24}}, 0.1)};
  return g;
}

Glyph play() {
  Glyph g;
  g.body = {polygon({{0.32, 0.22}, {0.8, 0.5}, {0.32, 0.78}}).grown(0.06)};
  return g;
}

Glyph star() {
  Glyph g;
  g.body = {polygon(starPoints({0.5, 0.54}, 0.44, 0.19)).grown(0.02)};
  return g;
}

Glyph heart() {
  Glyph g;
  g.body = {circle({0.33, 0.38}, 0.2), circle({0.67, 0.38}, 0.2),
            polygon({{0.15, 0.47}, {0.85, 0.47}, {0.5, 0.86}}).grown(0.03)};
  return g;
}

Glyph coin() {
  Glyph g;
  g.body = {circle({0.5, 0.5}, 0.44)};
  // The sweep from 0 to 360 closes the ring. Its radius of 0.33 leaves an ink rim outside it, up
  // to the coin's 0.44.
  g.detail = {stroke(arcPoints({0.5, 0.5}, 0.33, 0, 360, 40), 0.03),
              polygon(starPoints({0.5, 0.52}, 0.2, 0.085))};
  return g;
}

Glyph paw() {
  Glyph g;
  g.body = {ellipse({0.5, 0.66}, 0.21, 0.17), ellipse({0.24, 0.44}, 0.08, 0.11, -20),
            ellipse({0.4, 0.3}, 0.08, 0.11, -5), ellipse({0.6, 0.3}, 0.08, 0.11, 5),
            ellipse({0.76, 0.44}, 0.08, 0.11, 20)};
  return g;
}

Glyph bowl() {
  Glyph g;
  g.body = {circle({0.36, 0.5}, 0.11), circle({0.5, 0.45}, 0.12), circle({0.64, 0.5}, 0.11),
            polygon({{0.08, 0.54}, {0.92, 0.54}, {0.78, 0.86}, {0.22, 0.86}}).grown(0.03)};
  g.detail = {stroke({{0.2, 0.66}, {0.8, 0.66}}, 0.025)};
  return g;
}

Glyph pill() {
  Glyph g;
  g.body = {stroke({{0.28, 0.7}, {0.72, 0.3}}, 0.16)};
  g.detail = {stroke({{0.42, 0.38}, {0.58, 0.62}}, 0.025)};
  return g;
}

Glyph bubbles() {
  Glyph g;
  g.body = {circle({0.36, 0.6}, 0.23), circle({0.68, 0.36}, 0.16), circle({0.72, 0.74}, 0.1)};
  // Each highlight shares its bubble's centre and has a smaller radius, 0.15 in 0.23 and 0.1 in
  // 0.16; the smallest bubble has none.
  g.detail = {stroke(arcPoints({0.36, 0.6}, 0.15, 200, 250, 6), 0.025),
              stroke(arcPoints({0.68, 0.36}, 0.1, 200, 250, 6), 0.022)};
  return g;
}

Glyph ball() {
  Glyph g;
  g.body = {circle({0.5, 0.5}, 0.4)};
  // The seams are arcs of circles centred away from the ball. Their sweeps end short of its rim,
  // because nothing would trim a longer one.
  g.detail = {stroke(arcPoints({0.2, 0.9}, 0.5, -80, -10, 12), 0.025),
              stroke(arcPoints({0.2, 0.9}, 0.36, -85, -5, 12), 0.025),
              stroke(arcPoints({0.95, 0.2}, 0.42, 110, 170, 12), 0.025)};
  return g;
}

Glyph house() {
  Glyph g;
  // The roof slope runs from about y = 0.23 to 0.34 across the chimney's width, so the chimney's
  // foot at 0.36 is buried in the house.
  g.body = {polygon({{0.5, 0.1}, {0.92, 0.48}, {0.8, 0.48}, {0.8, 0.9}, {0.2, 0.9}, {0.2, 0.48}, {0.08, 0.48}})
                .grown(0.03),
            roundRect({0.64, 0.14, 0.76, 0.36}, 0.02)};
  g.detail = {roundRect({0.41, 0.6, 0.59, 0.9}, 0.05), circle({0.5, 0.38}, 0.06)};
  return g;
}

// A hand pointing up, its fingertip at (0.46, 0.16): the finger that touches the screen.
Glyph hand() {
  // Has no table entry of its own; it is drawn only as part of the tap and hold symbols.
  Glyph g;
  g.body = {roundRect({0.38, 0.14, 0.54, 0.62}, 0.08), roundRect({0.3, 0.46, 0.8, 0.92}, 0.14),
            roundRect({0.52, 0.44, 0.66, 0.6}, 0.07), roundRect({0.64, 0.48, 0.78, 0.64}, 0.07),
            roundRect({0.2, 0.56, 0.36, 0.76}, 0.08).transformed(Affine::rotateAbout({0.3, 0.66}, -30))};
  g.detail = {stroke({{0.54, 0.6}, {0.54, 0.7}}, 0.018), stroke({{0.66, 0.62}, {0.66, 0.72}}, 0.018)};
  return g;
}

// Rings of contact round the fingertip: one for a tap, three for a touch held on.
Glyph touching(int rings) {
  Glyph g = hand();
  // Radii grow by 0.08 a ring: 0.13, 0.21 and 0.29 for three. The centre repeats the fingertip
  // position used in hand, so moving the finger means moving it here too.
  for (int i = 0; i < rings; ++i) g.body.push_back(stroke(arcPoints({0.46, 0.16}, 0.13 + 0.08 * i, 200, 340, 10), 0.025));
  return g;
}
Glyph tap() { return touching(1); }
Glyph hold() { return touching(3); }

// A door frame open on its right and an arrow leaving through it: signing out.
Glyph logout() {
  Glyph g;
  // The frame's two ends stop at y = 0.32 and 0.68, which leaves the opening that the arrow's
  // shaft passes through at 0.5.
  g.body = {stroke({{0.52, 0.32}, {0.52, 0.12}, {0.14, 0.12}, {0.14, 0.88}, {0.52, 0.88}, {0.52, 0.68}}, 0.06),
            stroke({{0.34, 0.5}, {0.72, 0.5}}, 0.065), polygon({{0.66, 0.3}, {0.92, 0.5}, {0.66, 0.7}}).grown(0.02)};
  return g;
}

const std::map<std::string, std::function<Glyph()>>& glyphs() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. It stores functions rather than finished glyphs, so shapes are made only when a
  // symbol is drawn. A new builder can be reached only once it is listed here, and the key may
  // differ from the function name, as with "cat".
  static const std::map<std::string, std::function<Glyph()>> table = {
      {"house", house},
      {"gear", gear},         {"tv", tv},       {"bag", bag},         {"bath", bath}, {"cat", catFace},
      {"gamepad", gamepad},   {"info", info},   {"speaker", speaker}, {"mute", mute}, {"person", person},
      {"document", document}, {"cross", cross}, {"play", play},       {"star", star}, {"heart", heart},
      {"coin", coin},         {"paw", paw},     {"bowl", bowl},       {"pill", pill}, {"bubbles", bubbles},
      {"ball", ball},         {"tap", tap},     {"hold", hold},       {"logout", logout}};
  return table;
}

}  // namespace

// Returns 2n corners that alternate between the outer and inner radius, starting at the top
// because the first angle is minus a quarter turn. With n = 5 that gives 10 points, 36 degrees
// apart. An n of zero or less gives an empty list.
std::vector<Point> starPoints(Point c, double outer, double inner, int n) {
  std::vector<Point> points;
  for (int i = 0; i < 2 * n; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / n;
    const double r = i % 2 == 0 ? outer : inner;
    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return points;
}

// The match is exact, including case. True means drawPictogram will not throw for an unknown name.
bool isPictogram(const std::string& name) { return glyphs().contains(name); }

void drawPictogram(Canvas& canvas, const std::string& name, Box box, Colour ink, Colour edge,
                   double edgeWidth) {
  const auto it = glyphs().find(name);
  // Thrown before the canvas is touched, so an unknown name leaves nothing half drawn.
  if (it == glyphs().end()) throw std::runtime_error("no pictogram named \"" + name + "\"");
  const Glyph glyph = it->second();
  // The shorter side sets the scale, so the symbol keeps its proportions and is centred along the
  // longer one. A box 200 wide and 100 high gives a side of 100, with 50 left free at both left
  // and right.
  const double side = std::min(box.width(), box.height());
  const Point c = box.centre();
  auto unit = canvas.push(Affine::translate(c.x - side / 2, c.y - side / 2) * Affine::scale(side, side));
  // The shapes are still in unit coordinates when they are grown, so the width is divided by the
  // scale that will multiply it again: 4 in a box of side 80 becomes 0.05. An edge width of zero
  // skips the pass below.
  const double edgeUnits = edgeWidth / side;
  if (edgeUnits > 0)
    for (const Shape& s : glyph.body) canvas.fill(s.grown(edgeUnits), edge);
  // Every edge is painted before any ink. With both done shape by shape, the edge of a later part
  // would cut across the ink of an earlier one, instead of forming one outline round the whole
  // body.
  for (const Shape& s : glyph.body) canvas.fill(s, ink);
  for (const Shape& s : glyph.detail) canvas.fill(s, edge);
}

}  // namespace artgen
