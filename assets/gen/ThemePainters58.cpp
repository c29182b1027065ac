// The scenery of the fairground, space, winter and trees levels and their obstacles, drawn in
// the look of the first levels' scenery: flat shapes with a darker edge, soft top light, a
// little scattered texture.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Decor.h"
#include "Pictograms.h"
#include "RunPainters.h"
#include "Scatter.h"

namespace artgen {

namespace {

// The union of a few shapes, so that their edge is drawn once round all of them.
Shape merged(std::vector<Shape> parts) {
  // The list must hold at least one shape, because front() of an empty vector is undefined. The
  // box starts as the first part's and is then widened to cover the others.
  Box bounds = parts.front().bounds;
  for (const Shape& p : parts)
    bounds = {std::min(bounds.x0, p.bounds.x0), std::min(bounds.y0, p.bounds.y0),
              std::max(bounds.x1, p.bounds.x1), std::max(bounds.y1, p.bounds.y1)};
  // The lambda holds its own copy of the parts, since the parameter is gone by the time the shape
  // is drawn.
  return Shape{[parts](Point q) {
                 // The smallest distance wins, and distances are negative inside a shape, so a
                 // point counts as inside when it is inside at least one part. A point 3 outside
                 // one part and 2 inside another gets -2, which is why inner borders vanish and
                 // only the outer one is left to draw. 1e30 merely stands above real distances.
                 double d = 1e30;
                 for (const Shape& p : parts) d = std::min(d, p.distance(q));
                 return d;
               },
               bounds};
}

// A copy of a row with some keys changed, to hand a picture to one of the shared painters.
Row withKeys(const Row& row, const nlohmann::json& keys) {
  // The changes go into a copy, so the caller's row keeps its own values and can still be read for
  // the scenery afterwards. A key that exists is replaced and one that does not is added.
  nlohmann::json data = row.json();
  for (const auto& [key, value] : keys.items()) data[key] = value;
  return Row(data);
}

// Rolling hills across a box: a skyline from `topY` (highest) down towards `baseY`.
Shape hills(Box b, double topY, double baseY, int bumps, uint32_t seed, double sharp = 0) {
  Scatter s(seed);
  // The first and last corners lie 2 units outside the box, at the sides and below it, so the
  // closing sides and the bottom line of the polygon stay out of sight.
  std::vector<Point> p{{b.x0 - 2, b.y1 + 2}};
  // Each bump is drawn with eight straight steps, so five bumps make 40 steps and 41 skyline
  // points.
  const int n = bumps * 8;
  std::vector<double> heights(size_t(bumps) + 1);
  for (double& h : heights) h = s.between(0, 1);
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n, at = t * bumps;
    // At the last step at equals bumps, which would start a bump too many, so k is held at the
    // last one. With five bumps and i = 40, at is 5, k becomes 4 and f is 1, where the sine is
    // back to about zero and the skyline meets baseY.
    const int k = std::min(int(at), bumps - 1);
    const double f = at - k, bump = std::sin(f * std::numbers::pi);
    // A positive sharp narrows the bump into a mountain: a quarter of the way along, the sine of
    // 0.71 becomes about 0.54 with sharp 0.8. The top stays at 1. The sine does not go below zero
    // for f from 0 to 1, which the fractional power needs.
    const double shape = sharp > 0 ? std::pow(bump, 1 + sharp) : bump;
    // Peaks come out between 0.4 and 1 of the full rise, so no hill is flat. With topY 55, baseY
    // 78 and a height of 0.5 the peak is 0.7 and the hilltop lies at 78 - 23 * 0.7 = 61.9.
    const double peak = heights[size_t(k)] * 0.6 + 0.4;
    p.push_back({b.x0 + b.width() * t, baseY - (baseY - topY) * peak * shape});
  }
  p.push_back({b.x1 + 2, b.y1 + 2});
  return polygon(p);
}

// ---------------------------------------------------------------- skies

void fairgroundSky(Canvas& canvas, const Row& row, Box b) {
  const double w = b.width(), h = b.height();
  // The scene is painted from back to front: far hills, tents, near hills, then the pennants over
  // everything. Changing the order changes what hides what.
  canvas.fill(hills(b, b.y0 + h * 0.55, b.y0 + h * 0.78, 5, 51), row.colour("far", "#f9c6d6"));
  // Tent tops peeping over the far hills.
  const Colour tent = row.colour("tent", "#f4a3b8"), stripe = row.colour("tent2", "#fde3ea");
  for (double x : {0.12, 0.46, 0.83}) {
    const double cx = b.x0 + w * x, top = b.y0 + h * 0.5, foot = b.y0 + h * 0.7, half = w * 0.05;
    const Shape cone = polygon({{cx, top}, {cx + half, foot}, {cx - half, foot}});
    canvas.fill(cone, tent);
    canvas.fill(polygon({{cx, top}, {cx + half * 0.35, foot}, {cx - half * 0.35, foot}}), stripe, &cone);
    canvas.fill(stroke({{cx, top}, {cx, top - h * 0.04}}, h * 0.003), tent.scaled(0.8f));
    canvas.fill(polygon({{cx, top - h * 0.04}, {cx + w * 0.015, top - h * 0.032}, {cx, top - h * 0.024}}),
                row.colour("flag", "#ffd36b"));
  }
  // Painted after the tents, so wherever these hills rise above the tents' feet they cover them
  // and the tents seem to stand behind.
  canvas.fill(hills(b, b.y0 + h * 0.66, b.y0 + h * 0.86, 4, 52), row.colour("near", "#f3b2c6"));
  // Strings of pennants swinging across the top of the sky.
  const std::vector<Colour> flags = {row.colour("c1", "#ff6b6b"), row.colour("c2", "#ffd36b"),
                                     row.colour("c3", "#6fc8ff"), row.colour("c4", "#8fd694")};
  // The two strings overlap in the middle and together run past both sides: the first goes from
  // -0.05 to 0.57 of the width, the second from 0.40 to 1.02 and a tenth of the height lower.
  for (int line = 0; line < 2; ++line) {
    const double y0 = b.y0 + h * (0.05 + 0.1 * line), sag = h * 0.08, x0 = b.x0 - w * 0.05 + line * w * 0.45,
                 x1 = x0 + w * 0.62;
    std::vector<Point> cord;
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0;
      // 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is the exact depth of the curve.
      // The first string hangs from 0.05 of the height down to 0.13.
      cord.push_back({x0 + (x1 - x0) * t, y0 + sag * 4 * t * (1 - t)});
    }
    canvas.fill(stroke(cord, h * 0.003), row.colour("cord", "#a0607a"));
    // Only odd points start a pennant, which leaves a gap of one cord piece between neighbours.
    // The last start is 19, so i + 1 reaches 20, the final one of the 21 points.
    for (int i = 1; i < 20; i += 2) {
      const Point a = cord[size_t(i)], c = cord[size_t(i + 1)];
      const Shape pennant = polygon({a, c, {(a.x + c.x) / 2, (a.y + c.y) / 2 + h * 0.05}});
      canvas.fill(pennant.grown(h * 0.003), row.colour("cord", "#a0607a"));
      // i / 2 counts the pennants from 0, and adding line shifts the colours by one on the second
      // string, so the two strings do not start with the same colour.
      canvas.fill(pennant, flags[size_t(i / 2 + line) % flags.size()]);
    }
  }
}

void spaceSky(Canvas& canvas, const Row& row, Box b) {
  const double w = b.width(), h = b.height();
  // The clouds and the stars draw from this one sequence. An extra draw among the clouds would
  // move every star after it.
  Scatter s(61);
  // Nebulae: soft overlapping clouds of faint colour.
  for (auto [x, y, r, key, fb] : {std::tuple{0.25, 0.35, 0.3, "nebula", "#7a4fb8"},
                                  {0.7, 0.25, 0.26, "nebula2", "#3f6fc0"},
                                  {0.55, 0.6, 0.22, "nebula", "#7a4fb8"}}) {
    const Colour c = row.colour(key, fb);
    // Six faint layers, each smaller by 12 percent of the full size, build a soft edge without a
    // blur. The last is 0.4 of the full size, and where all six overlap the cover adds up to about
    // 0.35 (1 - 0.93 to the sixth power).
    for (int i = 0; i < 6; ++i)
      canvas.fill(
          ellipse({b.x0 + w * x + s.between(-0.06, 0.06) * w, b.y0 + h * y + s.between(-0.05, 0.05) * h},
                  w * r * (1 - 0.12 * i), h * r * 0.6 * (1 - 0.12 * i), s.between(-20, 20)),
          c.withAlpha(0.07f));
  }
  // Bright stars with a four-point glint.
  for (int i = 0; i < 14; ++i) {
    // Stars keep to the upper three quarters of the box.
    const Point c{b.x0 + s.between(0, w), b.y0 + s.between(0, h * 0.75)};
    const double r = h * s.between(0.008, 0.018);
    canvas.fill(circle(c, r * 0.9), row.colour("stars", "#fff6c8").withAlpha(0.25f));
    canvas.fill(polygon(starPoints(c, r, r * 0.25, 4)), row.colour("stars", "#fff6c8"));
  }
  // A far planet with a ring.
  const Point p{b.x0 + w * 0.82, b.y0 + h * 0.22};
  const double pr = h * 0.07;
  // Draws part of the ring between two angles in degrees. It is called once for each half, so that
  // the planet can be painted between them.
  auto ring = [&](double from, double to) {
    std::vector<Point> points;
    for (int i = 0; i <= 16; ++i) {
      const double a = (from + (to - from) * i / 16) * std::numbers::pi / 180;
      // y grows downwards, so angles from 180 to 360 are the upper half of the ring. The last term
      // tilts it: the right end (angle 0) is lifted by 0.3 of the planet's radius and the left end
      // is lowered by as much.
      points.push_back({p.x + std::cos(a) * pr * 1.7, p.y + std::sin(a) * pr * 0.4 - std::cos(a) * pr * 0.3});
    }
    canvas.fill(stroke(points, pr * 0.07), row.colour("ring", "#ffd36b"));
  };
  // The upper half goes under the planet and the lower half, after the disc, over it. Without this
  // order the ring would not seem to go round the planet.
  ring(180, 360);
  canvas.fill(circle(p, pr), vertical(row.colour("planet", "#f2a6c8"), row.colour("planet2", "#b0608e"),
                                      p.y - pr, p.y + pr));
  ring(0, 180);
}

void winterSky(Canvas& canvas, const Row& row, Box b) {
  const double w = b.width(), h = b.height();
  const Shape far = hills(b, b.y0 + h * 0.32, b.y0 + h * 0.7, 5, 71, 0.8);
  canvas.fill(far, row.colour("far", "#d4e6f4"));
  canvas.fill(hills(b, b.y0 + h * 0.3, b.y0 + h * 0.45, 5, 71, 0.8), kWhite.withAlpha(0.8f), &far);
  canvas.fill(hills(b, b.y0 + h * 0.55, b.y0 + h * 0.82, 4, 72), row.colour("near", "#eef6fc"));
  Scatter s(73);
  // The flakes come last so that they fall in front of the hills as well as the sky, over the full
  // height of the box.
  for (int i = 0; i < 90; ++i) {
    const Point c{b.x0 + s.between(0, w), b.y0 + s.between(0, h)};
    canvas.fill(circle(c, h * s.between(0.003, 0.008)), kWhite.withAlpha(float(s.between(0.5, 0.95))));
  }
}

void forestSky(Canvas& canvas, const Row& row, Box b) {
  const double w = b.width(), h = b.height();
  canvas.fill(hills(b, b.y0 + h * 0.45, b.y0 + h * 0.72, 4, 81), row.colour("far", "#b8dcc0"));
  // A far line of treetops, round ones and pointed ones.
  Scatter s(82);
  const Colour treeline = row.colour("mid", "#94c89c");
  // A strip across the full width comes first, so the treetops grow out of one solid mass. It also
  // gives merged() its required first shape.
  std::vector<Shape> crowns{rect(b.x0 - 2, b.y0 + h * 0.72, b.x1 + 2, b.y1 + 2)};
  // The random step of 3 to 5 percent of the width makes the spacing uneven. The line starts
  // before the left side and ends past the right one, so no gap shows at the edges.
  for (double x = b.x0 - w * 0.02; x < b.x1 + w * 0.03; x += w * s.between(0.03, 0.05)) {
    const double top = b.y0 + h * s.between(0.56, 0.66);
    // About four trees in ten are pointed. Their base at 0.76 of the height lies below the strip's
    // top at 0.72, so they join it without a gap.
    if (s.next() < 0.4)
      crowns.push_back(
          polygon({{x, top - h * 0.04}, {x + w * 0.025, b.y0 + h * 0.76}, {x - w * 0.025, b.y0 + h * 0.76}}));
    else
      crowns.push_back(circle({x, top + h * 0.04}, h * s.between(0.05, 0.08)));
  }
  canvas.fill(merged(crowns), treeline);
  canvas.fill(hills(b, b.y0 + h * 0.7, b.y0 + h * 0.88, 3, 83), row.colour("near", "#7fbc6a"));
}

// A level's background: the sky of the first levels' painter (gradient, sun or stars) with
// the level's own far scenery over it.
void paintThemeSky(Canvas& canvas, const Row& row, const Picture& picture) {
  const std::string kind = row.text("kind");
  // The shared painter is handed only "space" or "day", whatever this level's kind is. It must run
  // before the scenery, which is painted over it. An unknown kind is noticed only further down, so
  // the plain sky is already on the canvas when the exception is thrown.
  paintLevelSky(canvas, withKeys(row, {{"kind", kind == "space" ? "space" : "day"}}), picture);
  const Box b = picture.box;
  if (kind == "fairground") return fairgroundSky(canvas, row, b);
  if (kind == "space") return spaceSky(canvas, row, b);
  if (kind == "winter") return winterSky(canvas, row, b);
  if (kind == "forest") return forestSky(canvas, row, b);
  throw std::runtime_error(row.file() + ": no sky of kind \"" + kind + "\"");
}

// ---------------------------------------------------------------- decor
// As the first levels' decor: each element stands about the middle of its picture on a floor
// near the bottom edge, under the level's band; the far twin is the same thing a little larger
// and faded into the row's "haze".

// The height fy of a decor picture, from its top.
double at(const Stage& st, double fy) { return fy * st.u; }

void drawFerrisWheel(Stage& st) {
  const Colour frame = st.ink("fill", "#ffffff"), edge = st.ink("edge", "#7a3b59");
  // With the hub at 0.4 and a radius of 0.31, the wheel reaches from 0.09 to 0.71 of the height. A
  // car on the lowest point would end at 0.795, still clear of the base at 0.88.
  const Point hub{st.x(0), at(st, 0.4)};
  const double r = 0.31 * st.u;
  // The A-frame legs, then the rim, spokes and cars.
  for (double side : {-1.0, 1.0})
    st.out(stroke({hub, {st.x(side * 0.2), at(st, 0.95)}}, 0.012 * st.u, 0.018 * st.u), frame, edge);
  // The distance is negative within t of the circle on either side, which makes a band 2t thick
  // with an open middle. The box must hold the whole band: it reaches 0.341 of st.u from the hub,
  // while the band ends at 0.322.
  const Shape rim = Shape{
      [hub, r, t = 0.012 * st.u](Point q) { return std::abs(std::hypot(q.x - hub.x, q.y - hub.y) - r) - t; },
      {hub.x - r * 1.1, hub.y - r * 1.1, hub.x + r * 1.1, hub.y + r * 1.1}};
  const int cars = 10;
  for (int i = 0; i < cars; ++i) {
    const double a = 2 * std::numbers::pi * i / cars;
    st.out(stroke({hub, {hub.x + std::cos(a) * r, hub.y + std::sin(a) * r}}, 0.005 * st.u), frame, edge);
  }
  st.out(rim, st.ink("rim", "#ff8fb1"), edge);
  const std::vector<Colour> colours = {st.ink("c1", "#ff6b6b"), st.ink("c2", "#ffd36b"),
                                       st.ink("c3", "#6fc8ff"), st.ink("c4", "#8fd694"),
                                       st.ink("c5", "#b9a0ee")};
  for (int i = 0; i < cars; ++i) {
    // A car is fixed about 29.5 degrees past a spoke (half a step of 18 degrees plus 0.2 radians),
    // so it does not cover the spoke's end. Its hanger and box are placed straight below that
    // point, so every car hangs upright wherever it is on the wheel.
    const double a = 2 * std::numbers::pi * (i + 0.5) / cars + 0.2;
    const Point p{hub.x + std::cos(a) * r, hub.y + std::sin(a) * r};
    st.out(stroke({p, {p.x, p.y + 0.03 * st.u}}, 0.004 * st.u), frame, edge);
    const Box car{p.x - 0.035 * st.u, p.y + 0.03 * st.u, p.x + 0.035 * st.u, p.y + 0.085 * st.u};
    // Ten cars share five colours, so cars i and i + 5, which face each other across the hub, have
    // the same one.
    st.out(roundRect(car, 0.015 * st.u), colours[size_t(i) % colours.size()], edge);
    st.canvas.fill(
        rect(car.x0 + 0.01 * st.u, car.y0 + 0.012 * st.u, car.x1 - 0.01 * st.u, car.y0 + 0.03 * st.u),
        kWhite.withAlpha(0.6f));
  }
  // The hub is drawn late to cover the place where spokes and legs meet, and the base after it
  // covers the feet of the legs.
  st.out(circle(hub, 0.035 * st.u), st.ink("hub", "#ffd36b"), edge);
  st.out(roundRect({st.x(-0.26), at(st, 0.88), st.x(0.26), at(st, 0.95)}, 0.01 * st.u),
         vertical(lighter(frame, 0.1f), st.ink("base", "#f4d0dc"), at(st, 0.88), at(st, 0.95)), edge);
}

void drawCarousel(Stage& st) {
  const Colour edge = st.ink("edge", "#7a3b59"), a = st.ink("fill", "#ff7b9c"),
               b = st.ink("fill2", "#ffffff"), gold = st.ink("trim", "#ffd36b");
  const double u = st.u;
  // Poles with horses, then the platform, then the roof over them.
  const std::vector<Colour> horses = {st.ink("c1", "#ffffff"), st.ink("c2", "#b9a0ee"),
                                      st.ink("c3", "#6fc8ff")};
  for (int i = 0; i < 5; ++i) {
    // Every second horse is lowered by 0.06 of st.u, as if caught at another point of its ride.
    const double dx = -0.26 + 0.13 * i, bob = (i % 2 ? 0.06 : 0) * u;
    st.out(rect(st.x(dx) - 0.006 * u, at(st, 0.5), st.x(dx) + 0.006 * u, at(st, 0.86)), gold, edge);
    const Point body{st.x(dx), at(st, 0.68) + bob};
    const Colour coat = horses[size_t(i) % horses.size()];
    const double dir = i < 2 ? -1 : 1;
    // Body, neck, head and legs are merged into one shape, so the edge runs round the whole horse
    // and not across its joints. dir turns the neck and head: the first two horses look left, the
    // others right.
    st.out(
        merged({ellipse(body, 0.045 * u, 0.025 * u),
                stroke({{body.x + dir * 0.03 * u, body.y}, {body.x + dir * 0.05 * u, body.y - 0.045 * u}},
                       0.012 * u),
                ellipse({body.x + dir * 0.062 * u, body.y - 0.05 * u}, 0.022 * u, 0.013 * u, dir * 20),
                stroke({{body.x - 0.03 * u, body.y}, {body.x - 0.035 * u, body.y + 0.05 * u}}, 0.006 * u),
                stroke({{body.x + 0.03 * u, body.y}, {body.x + 0.036 * u, body.y + 0.05 * u}}, 0.006 * u)}),
        coat, edge);
    st.canvas.fill(
        stroke({{body.x + dir * 0.04 * u, body.y - 0.05 * u}, {body.x + dir * 0.02 * u, body.y - 0.02 * u}},
               0.006 * u),
        st.ink("mane", "#ff6b6b"));
  }
  // Drawn after the poles, whose lower ends at 0.86 lie behind the platform's top at 0.84.
  st.out(roundRect({st.x(-0.34), at(st, 0.84), st.x(0.34), at(st, 0.95)}, 0.02 * u),
         vertical(lighter(a, 0.2f), a.scaled(0.85f), at(st, 0.84), at(st, 0.95)), edge);
  // The limit is a little above 0.3 because adding 0.1 again and again is not exact. With it the
  // seventh stud, at about 0.3, is still drawn and an eighth at 0.4 is not.
  for (double dx = -0.3; dx < 0.31; dx += 0.1)
    st.canvas.fill(circle({st.x(dx), at(st, 0.895)}, 0.01 * u), gold);
  // The roof: a striped cone with a scalloped valance and a flag on top.
  const Shape roof =
      polygon({{st.x(0), at(st, 0.22)}, {st.x(0.36), at(st, 0.44)}, {st.x(-0.36), at(st, 0.44)}});
  st.out(roof, a, edge);
  // The roof is 0.72 wide, eight sectors of 0.09. Only the even ones are painted, and the roof's
  // own colour shows between them.
  for (int i = 0; i < 8; i += 2)
    st.canvas.fill(polygon({{st.x(0), at(st, 0.22)},
                            {st.x(-0.36 + 0.09 * i), at(st, 0.44)},
                            {st.x(-0.36 + 0.09 * (i + 1)), at(st, 0.44)}}),
                   b, &roof);
  std::vector<Shape> valance{rect(st.x(-0.36), at(st, 0.43), st.x(0.36), at(st, 0.47))};
  // A scallop is centred under each sector: the first at -0.36 + 0.045 = -0.315. Changing the
  // number or width of the sectors means changing these figures and the studs below too.
  for (int i = 0; i < 8; ++i) valance.push_back(circle({st.x(-0.315 + 0.09 * i), at(st, 0.47)}, 0.045 * u));
  const Shape band = merged(valance);
  // The circles reach up to 0.425, above the band's top at 0.43. This clip cuts off their tops so
  // that they do not bulge onto the roof. The edge and the fill are painted separately because
  // both need the clip.
  const Shape clipBand = rect(st.x(-0.4), at(st, 0.43), st.x(0.4), at(st, 0.52));
  st.canvas.fill(band.grown(st.e), edge, &clipBand);
  st.canvas.fill(band, gold, &clipBand);
  for (int i = 0; i < 8; ++i) st.canvas.fill(circle({st.x(-0.315 + 0.09 * i), at(st, 0.46)}, 0.012 * u), b);
  st.out(stroke({{st.x(0), at(st, 0.23)}, {st.x(0), at(st, 0.13)}}, 0.006 * u), gold, edge);
  st.out(polygon({{st.x(0), at(st, 0.13)}, {st.x(0.08), at(st, 0.155)}, {st.x(0), at(st, 0.18)}}),
         st.ink("flag", "#6fc8ff"), edge);
  st.out(circle({st.x(0), at(st, 0.225)}, 0.015 * u), gold, edge);
}

// A snowy pine of height `size` (a share of the picture) standing at dx.
void snowPine(Stage& st, double dx, double size) {
  // All measures of the tree use u, which already holds its size, while foot is taken from the
  // picture. So pines of different sizes stand on the same floor.
  const double u = st.u * size, c = st.x(dx), foot = at(st, 0.95);
  const Colour fill = st.ink("fill", "#3f8f6a"), edge = st.ink("edge", "#1f4a3a"),
               snow = st.ink("snow", "#ffffff");
  st.out(rect(c - 0.03 * u, foot - 0.12 * u, c + 0.03 * u, foot), st.ink("trunk", "#8c5a3c"), edge);
  for (int i = 0; i < 4; ++i) {
    // A tier is 0.3 of u high but starts only 0.19 below the one before, so they overlap by 0.11.
    // Going from the top down, each wider tier is painted over the hem of the one above.
    const double top = foot - (0.92 - 0.19 * i) * u, half = (0.13 + 0.07 * i) * u, bottom = top + 0.3 * u;
    const Shape tier = polygon({{c, top}, {c + half, bottom}, {c - half, bottom}});
    st.out(tier, vertical(lighter(fill, 0.15f), fill, top, bottom), edge);
    // The snow starts 2 units above the tip and is clipped to the tier, so no green shows at the
    // point.
    std::vector<Point> cap{{c, top - 2}, {c + half * 0.55, top + 0.17 * u}};
    // The hem runs from right to left and jumps between 0.14 and 0.18 of u. For negative odd k the
    // remainder is -1, which still counts as true, so the zigzag is the same on both sides.
    for (int k = 4; k >= -4; --k) cap.push_back({c + half * 0.55 * k / 4, top + (k % 2 ? 0.14 : 0.18) * u});
    cap.push_back({c - half * 0.55, top + 0.17 * u});
    st.canvas.fill(polygon(cap), snow, &tier);
  }
}

void drawSnowPines(Stage& st) {
  // A row without "stand" gets the two large pines. Any value other than "big" gives the group of
  // three small ones.
  if (st.ink.row.text("stand", "big") == "big") {
    snowPine(st, -0.12, 0.8);
    snowPine(st, 0.2, 0.55);
  } else {
    snowPine(st, -0.15, 0.42);
    snowPine(st, 0.05, 0.5);
    snowPine(st, 0.25, 0.36);
  }
}

void drawCottage(Stage& st) {
  const Colour wall = st.ink("fill", "#e8a27a"), edge = st.ink("edge", "#5a3424"),
               roof = st.ink("roof", "#9a4f3c"), snow = st.ink("snow", "#ffffff"),
               lit = st.ink("light", "#ffe08a");
  // wide is half the width of the walls. Roof, snow, chimney and windows are placed from it, so
  // the house can be widened with one key, while the door stays the same size.
  const double u = st.u, wide = st.ink.row.number("wide", 0.28);
  // The chimney goes first because its foot at 0.55 lies below the slope of the roof. The roof,
  // painted later, hides it.
  st.out(rect(st.x(wide * 0.55), at(st, 0.36), st.x(wide * 0.55 + 0.07), at(st, 0.55)), roof.scaled(0.9f),
         edge);
  st.out(
      roundRect({st.x(wide * 0.55 - 0.01), at(st, 0.34), st.x(wide * 0.55 + 0.08), at(st, 0.38)}, 0.015 * u),
      snow,
      edge);  // the chimney's snow
  st.out(rect(st.x(-wide), at(st, 0.58), st.x(wide), at(st, 0.95)),
         vertical(lighter(wall, 0.1f), wall.scaled(0.92f), at(st, 0.58), at(st, 0.95)), edge);
  for (double yy = 0.63; yy < 0.94; yy += 0.06)
    st.canvas.fill(rect(st.x(-wide), at(st, yy), st.x(wide), at(st, yy) + 0.004 * u), edge.withAlpha(0.3f));
  const Shape roofShape =
      polygon({{st.x(-wide - 0.06), at(st, 0.6)}, {st.x(0), at(st, 0.3)}, {st.x(wide + 0.06), at(st, 0.6)}});
  st.out(roofShape, roof, edge);
  // Snow lying thick on the roof, hanging over its edge in lumps.
  std::vector<Shape> drift{polygon({{st.x(-wide - 0.07), at(st, 0.6)},
                                    {st.x(0), at(st, 0.285)},
                                    {st.x(wide + 0.07), at(st, 0.6)},
                                    {st.x(wide + 0.02), at(st, 0.6)},
                                    {st.x(0), at(st, 0.36)},
                                    {st.x(-wide - 0.02), at(st, 0.6)}})};
  // t is a share of the eaves' length, so the five icicles spread out with the house. With wide
  // 0.28 the first hangs at -0.32 + 0.64 * 0.1 = -0.256 and the last at 0.256.
  for (double t = 0.1; t < 0.95; t += 0.2)  // icicles along the eaves
    drift.push_back(polygon({{st.x(-wide - 0.04 + (2 * wide + 0.08) * t) - 0.012 * u, at(st, 0.6)},
                             {st.x(-wide - 0.04 + (2 * wide + 0.08) * t) + 0.012 * u, at(st, 0.6)},
                             {st.x(-wide - 0.04 + (2 * wide + 0.08) * t), at(st, 0.64)}}));
  st.out(merged(drift), snow, edge);
  for (double side : {-1.0, 1.0}) {
    const Box win{st.x(side * wide * 0.55 - 0.05), at(st, 0.66), st.x(side * wide * 0.55 + 0.05),
                  at(st, 0.76)};
    st.out(roundRect(win, 0.01 * u), lit, edge);
    st.canvas.fill(rect(win.centre().x - 0.004 * u, win.y0, win.centre().x + 0.004 * u, win.y1), edge);
    st.canvas.fill(rect(win.x0, win.centre().y - 0.004 * u, win.x1, win.centre().y + 0.004 * u), edge);
    st.out(roundRect({win.x0 - 0.01 * u, win.y0 - 0.012 * u, win.x1 + 0.01 * u, win.y0}, 0.005 * u), snow,
           edge);
  }
  st.out(roundRect({st.x(-0.045), at(st, 0.78), st.x(0.045), at(st, 0.95)}, 0.03 * u),
         st.ink("door", "#6b8fc0"), edge);
  st.canvas.fill(circle({st.x(0.025), at(st, 0.87)}, 0.007 * u), lit);
  st.out(circle({st.x(0), at(st, 0.45)}, 0.03 * u), lit, edge);  // a round attic window
}

void drawSnowman(Stage& st) {
  const Colour snow = st.ink("fill", "#ffffff"), shade = st.ink("shade", "#d6e8f5"),
               edge = st.ink("edge", "#4a6a8a");
  const double u = st.u;
  // The balls are painted from the ground up and overlap slightly: the lowest reaches up to 0.71
  // and the middle one down to 0.74. Each upper ball therefore seems to sit in front of the one
  // below.
  for (auto [y, r] : {std::pair{0.84, 0.13}, {0.64, 0.1}, {0.48, 0.075}}) {
    const Point c{st.x(0), at(st, y)};
    st.out(circle(c, r * u),
           Paint::linear(snow, {c.x - r * u, c.y - r * u}, shade, {c.x + r * u, c.y + r * u}), edge);
  }
  for (double side : {-1.0, 1.0})  // stick arms
    st.out(stroke({{st.x(side * 0.08), at(st, 0.62)},
                   {st.x(side * 0.16), at(st, 0.56)},
                   {st.x(side * 0.19), at(st, 0.52)}},
                  0.007 * u),
           st.ink("stick", "#7a4e2c"), edge);
  const Colour scarf = st.ink("scarf", "#e0574f");
  // The scarf lies over the joint of head and body, so it has to come after the balls.
  st.out(roundRect({st.x(-0.085), at(st, 0.545), st.x(0.085), at(st, 0.575)}, 0.012 * u), scarf, edge);
  st.out(polygon({{st.x(0.03), at(st, 0.56)},
                  {st.x(0.075), at(st, 0.56)},
                  {st.x(0.09), at(st, 0.66)},
                  {st.x(0.05), at(st, 0.66)}}),
         scarf, edge);
  const Colour hat = st.ink("hat", "#3d3b45");
  st.out(rect(st.x(-0.05), at(st, 0.33), st.x(0.05), at(st, 0.42)), hat, edge);
  st.out(roundRect({st.x(-0.08), at(st, 0.41), st.x(0.08), at(st, 0.43)}, 0.008 * u), hat, edge);
  st.canvas.fill(rect(st.x(-0.05), at(st, 0.39), st.x(0.05), at(st, 0.405)), scarf);
  for (double side : {-1.0, 1.0}) st.canvas.fill(circle({st.x(side * 0.025), at(st, 0.47)}, 0.009 * u), edge);
  st.out(polygon({{st.x(0), at(st, 0.49)}, {st.x(0.07), at(st, 0.505)}, {st.x(0), at(st, 0.51)}}),
         st.ink("carrot", "#f08c3c"), edge);
  for (double yy : {0.61, 0.66, 0.71}) st.canvas.fill(circle({st.x(0), at(st, yy)}, 0.01 * u), edge);
}

// A leafy tree: a trunk and a crown of overlapping puffs.
void leafyTree(Stage& st, double dx, double size, int puffs) {
  const double u = st.u * size, c = st.x(dx), foot = at(st, 0.95);
  const Colour leaf = st.ink("fill", "#5fae4e"), edge = st.ink("edge", "#2b5a2a"),
               bark = st.ink("trunk", "#8c5a3c");
  st.out(polygon({{c - 0.06 * u, foot},
                  {c - 0.035 * u, foot - 0.5 * u},
                  {c + 0.035 * u, foot - 0.5 * u},
                  {c + 0.06 * u, foot}}),
         bark, edge);
  st.out(stroke({{c, foot - 0.4 * u}, {c + 0.12 * u, foot - 0.55 * u}}, 0.015 * u), bark, edge);
  std::vector<Shape> crown;
  // This is a reference to the stage's own sequence, not a copy. A second tree on the same stage
  // goes on where the first stopped and gets a different crown, and swapping the two calls would
  // change both.
  Scatter& s = st.scatter;
  for (int i = 0; i < puffs; ++i) {
    const double a = 2 * std::numbers::pi * i / puffs;
    crown.push_back(circle({c + std::cos(a) * 0.22 * u, foot - 0.68 * u + std::sin(a) * 0.14 * u},
                           u * s.between(0.13, 0.18)));
  }
  // The puffs stand in a ring, and this larger one fills its middle. It also covers the top of the
  // trunk, reaching down to 0.49 of u where the trunk ends at 0.5, and keeps the crown from being
  // empty when puffs is 0.
  crown.push_back(circle({c, foot - 0.7 * u}, 0.21 * u));
  const Shape all = merged(crown);
  st.out(all, vertical(lighter(leaf, 0.2f), leaf.scaled(0.85f), foot - 0.9 * u, foot - 0.5 * u), edge);
  // The light leaf marks are clipped to the crown, since their random places can fall beyond its
  // uneven outline.
  for (int i = 0; i < 6; ++i)
    st.canvas.fill(ellipse({c + s.between(-0.18, 0.18) * u, foot - s.between(0.58, 0.82) * u}, 0.04 * u,
                           0.02 * u, s.between(-30, 30)),
                   lighter(leaf, 0.35f), &all);
  // The key both switches the fruit on and gives its colour. Fruit is not clipped, so one may hang
  // over the crown's edge.
  if (st.ink.row.has("fruit"))
    for (int i = 0; i < 5; ++i)
      st.out(circle({c + s.between(-0.2, 0.2) * u, foot - s.between(0.55, 0.85) * u}, 0.018 * u),
             st.ink("fruit", "#e0574f"), edge);
}

void drawTrees(Stage& st) {
  const double size = st.ink.row.number("height", 0.8);
  leafyTree(st, -0.12, size, int(st.ink.row.number("puffs", 6)));
  // The second tree follows the first one's height: with the default of 0.8 it is 0.56 of the
  // picture, and it has five puffs whatever the row says.
  if (st.ink.row.flag("pair")) leafyTree(st, 0.2, size * 0.7, 5);
}

void drawTreehouse(Stage& st) {
  const Colour wood = st.ink("wood", "#c98f57"), edge = st.ink("edge", "#4a2e1a"),
               roof = st.ink("roof", "#e0574f"), lit = st.ink("light", "#ffe9a8");
  const double u = st.u;
  // The tree must be there first, as the house is painted over its crown. Both read "edge" from
  // the row but with different defaults, so the leaves get a green edge and the wood a brown one
  // when the key is left out.
  leafyTree(st, 0, 1.0, 7);
  // The house sits in the crown on a deck, with a ladder down the trunk.
  const double y0 = 0.42, y1 = 0.56;
  st.out(rect(st.x(-0.17), at(st, y1), st.x(0.17), at(st, y1 + 0.025)), wood.scaled(0.85f), edge);
  st.out(rect(st.x(-0.12), at(st, y0), st.x(0.12), at(st, y1)),
         vertical(lighter(wood, 0.2f), wood, at(st, y0), at(st, y1)), edge);
  for (double dx = -0.1; dx < 0.12; dx += 0.04)
    st.canvas.fill(rect(st.x(dx), at(st, y0), st.x(dx) + 0.003 * u, at(st, y1)), edge.withAlpha(0.35f));
  st.out(polygon({{st.x(-0.15), at(st, y0 + 0.01)}, {st.x(0), at(st, 0.3)}, {st.x(0.15), at(st, y0 + 0.01)}}),
         roof, edge);
  st.out(roundRect({st.x(-0.08), at(st, 0.455), st.x(-0.02), at(st, 0.51)}, 0.01 * u), lit, edge);
  st.out(roundRect({st.x(0.03), at(st, 0.46), st.x(0.08), at(st, y1)}, 0.01 * u), wood.scaled(0.7f), edge);
  // The ladder is centred on 0.035 with rails at 0.01 and 0.06, and the rungs below use those two
  // figures directly. Move them together.
  for (double side : {-1.0, 1.0})
    st.out(rect(st.x(0.035 + side * 0.025) - 0.004 * u, at(st, y1), st.x(0.035 + side * 0.025) + 0.004 * u,
                at(st, 0.95)),
           wood, edge);
  for (double yy = 0.62; yy < 0.94; yy += 0.05)
    st.out(rect(st.x(0.01), at(st, yy), st.x(0.06), at(st, yy) + 0.006 * u), wood, edge);
}

void paintThemeDecor(Canvas& canvas, const Row& row, const Picture& picture) {
  // The row's kind selects the function. A new decor needs a function that takes a Stage and an
  // entry in this table.
  onStageByKind(canvas, row, picture, "decor",
                {{"ferris", drawFerrisWheel},
                 {"carousel", drawCarousel},
                 {"cottage", drawCottage},
                 {"snowman", drawSnowman},
                 {"snow_pines", drawSnowPines},
                 {"trees", drawTrees},
                 {"treehouse", drawTreehouse}});
}

// A galaxy drifting over the space level's sky: a spiral of faint stars with a bright core,
// and a ringed planet, on a clear picture.
void paintGalaxy(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  // The arms and the small stars below use different seeds made from the same key: seed 1 gives 20
  // here and 41 there. The fraction of a seed is dropped.
  Scatter s(uint32_t(row.number("seed", 1)) * 17 + 3);
  const Point c{b.x0 + w * row.number("x", 0.4), b.y0 + h * row.number("y", 0.35)};
  const double size = h * row.number("radius", 0.22), tilt = row.number("tilt", -20);
  const Colour arm = row.colour("fill", "#c9b6ff"), core = row.colour("core", "#fff3d6");
  // This turn stays in force to the end of the function. What must stand upright is drawn under a
  // second turn by -tilt about the same point, which cancels it.
  auto turn = canvas.push(Affine::rotateAbout(c, tilt));
  // Five faint ellipses shrink from 1.2 to 0.4 of the size. Together they cover about 0.47 at the
  // centre (1 - 0.88 to the fifth power) and fade outwards.
  for (int i = 0; i < 5; ++i)
    canvas.fill(ellipse(c, size * (1.2 - 0.2 * i), size * (0.5 - 0.08 * i)), arm.withAlpha(0.12f));
  for (int armIndex = 0; armIndex < 2; ++armIndex) {
    std::vector<Point> sweep;
    for (int i = 0; i <= 30; ++i) {
      // An arm sweeps 3.2 radians, a little over half a turn, while its radius grows from 0.12 to
      // 1.07 of the size. The second arm starts opposite the first. The stars below repeat this
      // formula, so a change here must be made there too or they leave their arm.
      const double t = i / 30.0, a = armIndex * std::numbers::pi + t * 3.2, r = size * (0.12 + 0.95 * t);
      sweep.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r * 0.42});
    }
    canvas.fill(stroke(sweep, size * 0.09, size * 0.02), arm.withAlpha(0.3f));
    for (int i = 0; i < 90; ++i) {
      const double t = i / 90.0, a = armIndex * std::numbers::pi + t * 3.2;
      const double r = size * (0.12 + 0.95 * t);
      const Point p{c.x + std::cos(a) * r + s.between(-0.06, 0.06) * size,
                    c.y + std::sin(a) * r * 0.42 + s.between(-0.03, 0.03) * size};
      // Stars get smaller and fainter towards the arm's tip: opacity falls from 0.85 to about
      // 0.35. Every third one is white.
      canvas.fill(circle(p, size * s.between(0.015, 0.04) * (1.2 - t)),
                  (i % 3 ? arm : kWhite).withAlpha(float(0.85 - 0.5 * t)));
    }
  }
  canvas.fill(ellipse(c, size * 0.22, size * 0.12), core.withAlpha(0.5f));
  canvas.fill(ellipse(c, size * 0.12, size * 0.07), core);
  if (row.has("planet")) {
    const Point p{b.x0 + w * row.number("planet_x", 0.8), b.y0 + h * row.number("planet_y", 0.55)};
    const double pr = h * row.number("planet_r", 0.08);
    const Colour pf = row.colour("planet", "#6fc8ff"), edge = row.colour("edge", "#1b1740");
    // Undoing the tilt here makes planet_x and planet_y plain shares of the picture and keeps the
    // planet's bands level.
    auto upright = canvas.push(Affine::rotateAbout(c, -tilt));
    const Shape ball = circle(p, pr);
    outlined(canvas, ball, vertical(lighter(pf, 0.3f), pf.scaled(0.8f), p.y - pr, p.y + pr), edge, h * 0.006);
    // The bands are as wide as the whole planet, but at 0.4 of the radius above and below the
    // middle the disc is narrower, so they are clipped to it.
    for (int k = 0; k < 3; ++k)
      canvas.fill(ellipse({p.x, p.y - pr * 0.4 + k * pr * 0.4}, pr, pr * 0.08), pf.scaled(0.85f), &ball);
    canvas.fill(ellipse({p.x - pr * 0.35, p.y - pr * 0.4}, pr * 0.3, pr * 0.15, -30), kWhite.withAlpha(0.4f),
                &ball);
  }
  // A sequence of its own keeps these stars in place when the number of draws for the arms
  // changes.
  Scatter twinkle(uint32_t(row.number("seed", 1)) + 40);
  auto upright = canvas.push(Affine::rotateAbout(c, -tilt));
  for (int i = 0; i < 10; ++i) {
    const Point p{b.x0 + twinkle.between(0.05, 0.95) * w, b.y0 + twinkle.between(0.05, 0.7) * h};
    const double r = h * twinkle.between(0.006, 0.014);
    canvas.fill(polygon(starPoints(p, r, r * 0.25, 4)), row.colour("stars", "#fff6c8"));
  }
}

// The moon's ground: the earth band of the first levels in moon greys, pitted with craters.
void paintMoonBand(Canvas& canvas, const Row& row, const Picture& picture) {
  paintBottomBand(canvas, withKeys(row, {{"kind", "ground"}}), picture);
  const Box b = picture.box;
  // top is a distance from the upper side of the box, not a canvas position, and b.y0 is added
  // where it is used. With the default, craters lie from 0.905 to 0.95 of the height. Values up to
  // 0.91 keep that range the right way round.
  const double w = b.width(), h = b.height(), top = h * row.number("top", 0.865);
  Scatter s(91);
  const Colour rim = row.colour("rim", "#c9c5d6"), pit = row.colour("pit", "#6e6a80");
  for (int i = 0; i < 9; ++i) {
    // Nine craters spread from 0.05 to 0.93 of the width. The shift of up to 8 is in canvas units
    // and does not grow with the picture.
    const Point c{b.x0 + w * (0.05 + 0.11 * i) + s.between(-8, 8),
                  b.y0 + s.between(top + h * 0.04, h * 0.95)};
    const double r = h * s.between(0.012, 0.025);
    canvas.fill(ellipse(c, r * 1.6, r * 0.7), rim);
    // The pit is smaller than the rim and set slightly lower, so the rim shows 0.28 r thick at the
    // back and 0.12 r at the front, as if seen from a low angle.
    canvas.fill(ellipse({c.x, c.y + r * 0.08}, r * 1.3, r * 0.5), pit);
  }
}

// ---------------------------------------------------------------- obstacles

void drawBall(Canvas& canvas, const Row& row, Box b, double e) {
  const double w = b.width(), h = b.height();
  const Point c = b.centre();
  // The edge is added outside the ball, so its width is taken off here. In a picture of 23, e is
  // 1.15 and r is 10.81 - 1.15 = 9.66. Grown by e the ball is 21.62 across, which is 0.94 of 23.
  const double r = std::min(w, h) * 0.47 - e;
  const Shape ball = circle(c, r);
  const Colour fill = row.colour("fill", "#ff6b6b"), edge = row.colour("edge", "#5a2424");
  canvas.fill(ball.grown(e), edge);
  canvas.fill(ball, vertical(lighter(fill, 0.2f), fill.scaled(0.85f), c.y - r, c.y + r));
  const Colour stripe = row.colour("stripe", "#ffffff"), star = row.colour("mark", "#ffd36b");
  // The stripes are longer than the ball, 1.2 r either way from the middle, and the clip ends them
  // exactly at its outline.
  for (double dx : {-0.55, 0.1})
    canvas.fill(ellipse({c.x + dx * r, c.y}, r * 0.22, r * 1.2, 20), stripe, &ball);
  canvas.fill(polygon(starPoints({c.x + r * 0.45, c.y + r * 0.05}, r * 0.32, r * 0.14)), star, &ball);
  canvas.fill(ellipse({c.x - r * 0.35, c.y - r * 0.45}, r * 0.3, r * 0.14, -30), kWhite.withAlpha(0.55f),
              &ball);
}

void drawMeteor(Canvas& canvas, const Row& row, Box b, double e) {
  const double w = b.width(), h = b.height();
  const Point c = b.centre();
  const double r = std::min(w, h) * 0.47 - e;
  std::vector<Point> outline;
  Scatter s(7);
  for (int i = 0; i < 12; ++i) {
    // A corner is pulled in by up to 14 percent and not pushed out, so the rock stays within r.
    // The fixed seed gives every meteor the same outline.
    const double a = 2 * std::numbers::pi * i / 12, k = s.between(0.86, 1.0);
    outline.push_back({c.x + std::cos(a) * r * k, c.y + std::sin(a) * r * k});
  }
  const Shape rock = polygon(outline);
  const Colour fill = row.colour("fill", "#a08c8c"), edge = row.colour("edge", "#3a2a3a"),
               glow = row.colour("glow", "#ff9f43");
  // The glow must be painted before the dark edge, which covers its inner part and leaves 1.2 e of
  // it showing outside.
  canvas.fill(rock.grown(e * 2.2), glow.withAlpha(0.6f));
  canvas.fill(rock.grown(e), edge);
  canvas.fill(rock, vertical(lighter(fill, 0.2f), fill.scaled(0.8f), c.y - r, c.y + r));
  for (auto [dx, dy, k] : {std::tuple{-0.3, -0.2, 0.28}, {0.35, 0.15, 0.22}, {-0.1, 0.45, 0.16}}) {
    const Point p{c.x + dx * r, c.y + dy * r};
    canvas.fill(circle(p, k * r), fill.scaled(0.65f), &rock);
    // The lighter floor is smaller and moved down and right by a fifth of the crater's radius,
    // leaving a dark crescent at the upper left as the shadow inside.
    canvas.fill(circle({p.x + k * r * 0.2, p.y + k * r * 0.2}, k * r * 0.75), fill.scaled(0.85f), &rock);
  }
  canvas.fill(ellipse({c.x - r * 0.35, c.y - r * 0.5}, r * 0.3, r * 0.12, -30), kWhite.withAlpha(0.4f),
              &rock);
}

void drawIceBlock(Canvas& canvas, const Row& row, Box b, double e) {
  const double w = b.width(), h = b.height();
  // The block is drawn in by e so that the edge added outside ends at 0.05 from each side. For a
  // picture of 23 the block starts at 2.3 and its edge at 1.15, which makes 20.7 across.
  const Box block{b.x0 + w * 0.05 + e, b.y0 + h * 0.05 + e, b.x1 - w * 0.05 - e, b.y1 - h * 0.05 - e};
  const Shape ice = roundRect(block, w * 0.12);
  const Colour fill = row.colour("fill", "#bfe6ff"), edge = row.colour("edge", "#2a6fa8"),
               snow = row.colour("snow", "#ffffff");
  canvas.fill(ice.grown(e), edge);
  canvas.fill(ice, Paint::linear(lighter(fill, 0.5f), {block.x0, block.y0}, fill.scaled(0.85f),
                                 {block.x1, block.y1}));
  canvas.fill(polygon({{block.x0 + w * 0.12, block.y0 + h * 0.2},
                       {block.x0 + w * 0.3, block.y0 + h * 0.2},
                       {block.x0 + w * 0.12, block.y0 + h * 0.55}}),
              kWhite.withAlpha(0.6f), &ice);
  canvas.fill(stroke({{block.x1 - w * 0.15, block.y1 - h * 0.1},
                      {block.x1 - w * 0.3, block.y1 - h * 0.3},
                      {block.x1 - w * 0.24, block.y1 - h * 0.45}},
                     e * 0.4),
              edge.withAlpha(0.7f), &ice);
  std::vector<Shape> cap{rect(block.x0, block.y0, block.x1, block.y0 + h * 0.14)};
  for (double x = 0.15; x < 0.9; x += 0.22)
    cap.push_back(circle({block.x0 + w * x, block.y0 + h * 0.15}, w * 0.07));
  // Clipping to the ice gives the snow the block's rounded corners and cuts off the lump that
  // sticks out at the right.
  canvas.fill(merged(cap), snow, &ice);
}

void drawBurr(Canvas& canvas, const Row& row, Box b, double e) {
  const double w = b.width(), h = b.height();
  const Point c = b.centre();
  const double r = std::min(w, h) * 0.32;
  const Colour fill = row.colour("fill", "#8fc24a"), edge = row.colour("edge", "#2f4a1a"),
               spike = row.colour("spike", "#c8e07a"), nut = row.colour("mark", "#8c5a3c");
  std::vector<Shape> spikes;
  for (int i = 0; i < 16; ++i) {
    const double a = 2 * std::numbers::pi * i / 16;
    // A spike starts at 0.8 of the hull's radius, inside it, so that the hull painted later hides
    // the roots. It ends e short of 0.47 of the picture to leave room for its own thickness and
    // edge.
    spikes.push_back(stroke(
        {{c.x + std::cos(a) * r * 0.8, c.y + std::sin(a) * r * 0.8},
         {c.x + std::cos(a) * (std::min(w, h) * 0.47 - e), c.y + std::sin(a) * (std::min(w, h) * 0.47 - e)}},
        e * 0.9, e * 0.25));
  }
  const Shape all = merged(spikes);
  // One edge goes round all the merged spikes before they are filled, so no spike's edge is drawn
  // across its neighbour.
  canvas.fill(all.grown(e * 0.6), edge);
  canvas.fill(all, spike);
  const Shape hull = circle(c, r);
  canvas.fill(hull.grown(e), edge);
  canvas.fill(hull, vertical(lighter(fill, 0.2f), fill.scaled(0.85f), c.y - r, c.y + r));
  const Shape shell = ellipse({c.x, c.y + r * 0.1}, r * 0.5, r * 0.45);
  canvas.fill(shell.grown(e * 0.7), edge, &hull);
  canvas.fill(shell, vertical(lighter(nut, 0.25f), nut, c.y - r * 0.4, c.y + r * 0.6), &hull);
  canvas.fill(ellipse({c.x - r * 0.15, c.y - r * 0.05}, r * 0.15, r * 0.08, -20), kWhite.withAlpha(0.5f),
              &hull);
}

// An obstacle that fills its 23 x 23 picture: round ones a disc 0.94 of the picture across
// (the burr's spikes included), the ice block a rounded square 0.9 of it.
void paintThemeObstacle(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  // The edge width follows the shorter side, and all four obstacles take their insets from it.
  // Changing it makes the edge thicker inwards but leaves the outer size of the ball and the ice
  // block as it is.
  const double e = std::min(b.width(), b.height()) * 0.05;
  const std::string kind = row.text("kind");
  if (kind == "ball") return drawBall(canvas, row, b, e);
  if (kind == "meteor") return drawMeteor(canvas, row, b, e);
  if (kind == "ice") return drawIceBlock(canvas, row, b, e);
  if (kind == "burr") return drawBurr(canvas, row, b, e);
  throw std::runtime_error(row.file() + ": no obstacle of kind \"" + kind + "\"");
}

// Pairs the names with their painters. Nothing else here mentions these functions, so a painter
// left out of this table cannot be reached by name.
const PainterShelf kThemePainters{
    {"theme_sky", paintThemeSky}, {"theme_decor", paintThemeDecor},       {"galaxy", paintGalaxy},
    {"moon_band", paintMoonBand}, {"theme_obstacle", paintThemeObstacle},
};

}  // namespace

}  // namespace artgen
