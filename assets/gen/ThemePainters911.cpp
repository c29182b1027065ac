// The scenery of the last three courses of the platform run: the machine hall, the egg
// meadow and the castles. Backdrops, the decor that scrolls in front of them, the machine
// hall's scrap band, the spikes of all three, the teleport pads of the castles, and the gates
// and bridges that the activation stars of levels 5 to 11 open and drop. They keep the look
// of the first four courses: flat shapes with a darker edge, soft top light, a
// little scattered texture, far twins faded into the level's haze.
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

constexpr double kPi = std::numbers::pi;

// A cog of `teeth` teeth about c, outer radius r, turned by `turn` degrees.
Shape cog(Point c, double r, int teeth, double turn) {
  std::vector<Point> p;
  const int n = teeth * 4;
  for (int i = 0; i < n; ++i) {
    const double a = (turn / 180 + 2.0 * i / n) * kPi;
    const double rr = (i % 4 < 2) ? r : r * 0.8;
    p.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  return polygon(p);
}

void drawCog(const Stage& st, Point c, double r, int teeth, double turn, Colour fill, Colour edge) {
  st.out(cog(c, r, teeth, turn), vertical(lighter(fill, 0.25f), fill.scaled(0.85f), c.y - r, c.y + r), edge);
  st.canvas.fill(circle(c, r * 0.55).grown(st.e * 0.6), edge.withAlpha(0.6f));
  st.canvas.fill(circle(c, r * 0.55), fill.scaled(0.92f));
  for (int k = 0; k < 4; ++k) {  // spokes
    const double a = (turn / 180 + k * 0.5) * kPi;
    st.canvas.fill(stroke({c, {c.x + std::cos(a) * r * 0.5, c.y + std::sin(a) * r * 0.5}}, r * 0.07),
                   edge.withAlpha(0.7f));
  }
  st.out(circle(c, r * 0.16), lighter(fill, 0.4f), edge);
}

// A round gauge with its needle.
void drawGauge(const Stage& st, Point c, double r, double needle, Colour rim, Colour edge) {
  st.out(circle(c, r), rim, edge);
  st.canvas.fill(circle(c, r * 0.78), st.ink("dial", "#fdfbf4"));
  for (int k = 0; k <= 6; ++k) {
    const double a = (0.75 + 1.5 * k / 6.0) * kPi;
    st.canvas.fill(stroke({{c.x + std::cos(a) * r * 0.55, c.y + std::sin(a) * r * 0.55},
                           {c.x + std::cos(a) * r * 0.7, c.y + std::sin(a) * r * 0.7}},
                          r * 0.04),
                   edge);
  }
  const double a = (0.75 + 1.5 * needle) * kPi;
  st.canvas.fill(
      stroke({c, {c.x + std::cos(a) * r * 0.62, c.y + std::sin(a) * r * 0.62}}, r * 0.08, r * 0.03),
      st.ink("needle", "#e0574f"));
  st.canvas.fill(circle(c, r * 0.1), edge);
}

// A puff of smoke or steam: a few round puffs.
void drawPuff(const Stage& st, Point c, double r, Colour fill) {
  for (auto [dx, dy, k] : {std::tuple{0.0, 0.0, 1.0}, {-0.8, 0.35, 0.7}, {0.85, 0.3, 0.75}, {0.2, -0.7, 0.7}})
    st.canvas.fill(circle({c.x + dx * r, c.y + dy * r}, r * k), fill);
}

// A pipe along the points, with a light stripe and collars at its bends.
void drawPipe(const Stage& st, const std::vector<Point>& path, double r, Colour fill, Colour edge) {
  st.canvas.fill(stroke(path, r + st.e), edge);
  st.canvas.fill(stroke(path, r), fill);
  std::vector<Point> shine;
  for (const Point& p : path) shine.push_back({p.x - r * 0.35, p.y - r * 0.35});
  st.canvas.fill(stroke(shine, r * 0.22), lighter(fill, 0.45f).withAlpha(0.8f));
  for (size_t i = 1; i + 1 < path.size(); ++i) st.out(circle(path[i], r * 1.25), fill.scaled(0.9f), edge);
}

void drawRivets(const Stage& st, Box b, double r, Colour fill, Colour edge) {
  for (double x : {b.x0 + r * 2.5, b.x1 - r * 2.5})
    for (double y : {b.y0 + r * 2.5, b.y1 - r * 2.5}) st.out(circle({x, y}, r), lighter(fill, 0.3f), edge);
}

// ---------------------------------------------------------------- the machine hall

// A wide machine: a riveted cabinet of dials and lamps, a big cog at its side turning a
// smaller one, a chimney pipe letting off steam.
void drawMachineOne(Stage& st) {
  const double u = st.u;
  const Colour body = st.ink("fill", "#90a4ae"), edge = st.ink("edge", "#37474f");
  const Colour trim = st.ink("trim", "#ffca28"), metal = st.ink("metal", "#cfd8dc");
  const Colour pipe = st.ink("pipe", "#b0785a"), lamp = st.ink("light", "#8ee07a");
  // Steam from the chimney, behind everything.
  for (int i = 0; i < 3; ++i)
    drawPuff(st, {st.x(0.21 + 0.07 * i), (0.18 - 0.035 * i) * u}, (0.03 + 0.01 * i) * u,
             st.ink("steam", "#ffffff").withAlpha(0.75f - 0.18f * float(i)));
  drawPipe(st, {{st.x(0.18), 0.5 * u}, {st.x(0.18), 0.24 * u}}, 0.028 * u, pipe, edge);
  st.out(roundRect(st.box(0.145, 0.2, 0.215, 0.24), 0.008 * u), pipe.scaled(0.85f), edge);
  // The cogs behind the cabinet's left side.
  drawCog(st, {st.x(-0.3), 0.5 * u}, 0.16 * u, 12, 8, metal, edge);
  drawCog(st, {st.x(-0.42), 0.73 * u}, 0.09 * u, 8, 20, trim, edge);
  // The cabinet on its plinth.
  const Box cab = st.box(-0.22, 0.42, 0.3, 0.88);
  st.out(roundRect(cab, 0.02 * u), vertical(lighter(body, 0.2f), body.scaled(0.88f), cab.y0, cab.y1), edge);
  st.out(roundRect(st.box(-0.25, 0.86, 0.33, 0.95), 0.01 * u), body.scaled(0.7f), edge);
  for (double dx = -0.22; dx < 0.33; dx += 0.08)  // hazard stripes on the plinth
    st.canvas.fill(polygon({{st.x(dx), 0.95 * u},
                            {st.x(dx + 0.03), 0.86 * u},
                            {st.x(dx + 0.06), 0.86 * u},
                            {st.x(dx + 0.03), 0.95 * u}}),
                   trim, nullptr);
  drawRivets(st, cab, 0.007 * u, body, edge);
  // A panel of two gauges and a row of lamps, a lever at the right.
  const Box panel = st.box(-0.17, 0.47, 0.2, 0.66);
  st.out(roundRect(panel, 0.015 * u), body.scaled(0.75f), edge);
  drawGauge(st, {st.x(-0.08), 0.555 * u}, 0.055 * u, 0.3, metal, edge);
  drawGauge(st, {st.x(0.08), 0.555 * u}, 0.055 * u, 0.75, metal, edge);
  for (int i = 0; i < 4; ++i)
    st.out(circle({st.x(-0.12 + 0.08 * i), 0.71 * u}, 0.018 * u), i == 2 ? st.ink("light2", "#ff8a65") : lamp,
           edge);
  st.out(roundRect(st.box(-0.15, 0.76, 0.2, 0.82), 0.01 * u), body.scaled(0.8f), edge);  // a slot
  for (double dx = -0.13; dx < 0.19; dx += 0.045)
    st.canvas.fill(rect(st.x(dx), 0.77 * u, st.x(dx + 0.02), 0.81 * u), edge.withAlpha(0.45f));
  st.canvas.fill(stroke({{st.x(0.26), 0.62 * u}, {st.x(0.33), 0.5 * u}}, 0.012 * u + st.e), edge);
  st.canvas.fill(stroke({{st.x(0.26), 0.62 * u}, {st.x(0.33), 0.5 * u}}, 0.012 * u), metal);
  st.out(circle({st.x(0.33), 0.5 * u}, 0.024 * u), st.ink("knob", "#e0574f"), edge);
  st.out(circle({st.x(0.26), 0.62 * u}, 0.018 * u), metal, edge);
}

// A tall press: a frame of two pillars and a beam, a piston coming down on an anvil, two
// cogs on the beam and a pipe winding out of its side.
void drawMachineTwo(Stage& st) {
  const double u = st.u;
  const Colour body = st.ink("fill", "#78909c"), edge = st.ink("edge", "#37474f");
  const Colour trim = st.ink("trim", "#ffca28"), metal = st.ink("metal", "#cfd8dc");
  const Colour pipe = st.ink("pipe", "#b0785a");
  drawPipe(st, {{st.x(0.2), 0.8 * u}, {st.x(0.36), 0.8 * u}, {st.x(0.36), 0.4 * u}, {st.x(0.44), 0.4 * u}},
           0.022 * u, pipe, edge);
  drawCog(st, {st.x(-0.1), 0.22 * u}, 0.1 * u, 10, 0, trim, edge);
  drawCog(st, {st.x(0.08), 0.2 * u}, 0.075 * u, 8, 22, metal, edge);
  for (double dx : {-0.25, 0.17}) {
    const Box pillar = st.box(dx, 0.3, dx + 0.08, 0.93);
    st.out(roundRect(pillar, 0.01 * u),
           vertical(lighter(body, 0.25f), body.scaled(0.85f), pillar.y0, pillar.y1), edge);
    for (double y = 0.36; y < 0.9; y += 0.09)
      st.out(circle({pillar.centre().x, y * u}, 0.008 * u), metal, edge);
  }
  const Box beam = st.box(-0.29, 0.28, 0.29, 0.38);
  st.out(roundRect(beam, 0.015 * u), vertical(lighter(body, 0.3f), body, beam.y0, beam.y1), edge);
  drawRivets(st, beam, 0.008 * u, body, edge);
  // The piston and its head, half way down.
  st.out(rect(st.x(-0.035), 0.38 * u, st.x(0.035), 0.6 * u),
         Paint::linear(lighter(metal, 0.4f), {st.x(-0.035), 0}, metal.scaled(0.8f), {st.x(0.035), 0}), edge);
  st.out(roundRect(st.box(-0.12, 0.6, 0.12, 0.66), 0.01 * u), body.scaled(0.8f), edge);
  for (double dx = -0.11; dx < 0.12; dx += 0.06)
    st.canvas.fill(polygon({{st.x(dx), 0.66 * u},
                            {st.x(dx + 0.02), 0.6 * u},
                            {st.x(dx + 0.04), 0.6 * u},
                            {st.x(dx + 0.02), 0.66 * u}}),
                   trim);
  // The anvil, with a box on it waiting to be pressed.
  st.out(polygon({{st.x(-0.14), 0.8 * u},
                  {st.x(0.14), 0.8 * u},
                  {st.x(0.09), 0.86 * u},
                  {st.x(0.09), 0.93 * u},
                  {st.x(-0.09), 0.93 * u},
                  {st.x(-0.09), 0.86 * u}}),
         body.scaled(0.7f), edge);
  const Box parcel = st.box(-0.07, 0.72, 0.07, 0.8);
  st.out(roundRect(parcel, 0.006 * u), st.ink("parcel", "#d9a066"), edge);
  st.canvas.fill(rect(parcel.centre().x - 0.008 * u, parcel.y0, parcel.centre().x + 0.008 * u, parcel.y1),
                 st.ink("tape", "#b97c45"));
  drawGauge(st, {st.x(-0.21), 0.5 * u}, 0.04 * u, 0.6, metal, edge);
}

void paintMachine(Canvas& canvas, const Row& row, const Picture& picture) {
  onStageByKind(canvas, row, picture, "machine", {{"cabinet", drawMachineOne}, {"press", drawMachineTwo}}, "press");
}

// A hall behind glass: a pale sky over far works with saw-tooth roofs and smoking stacks.
void paintFactorySky(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  Scatter s(uint32_t(row.number("seed", 9)));
  canvas.fill(rect(b.x0, b.y0, b.x1, b.y1),
              vertical(row.colour("top", "#a9bccb"), row.colour("bottom", "#eef2f4"), b.y0, b.y1));
  const Point sun{b.x0 + w * row.number("sun_x", 0.7), b.y0 + h * 0.2};
  canvas.fill(circle(sun, h * 0.15), row.colour("sun", "#fff6d0").withAlpha(0.3f));
  canvas.fill(circle(sun, h * 0.085), row.colour("sun", "#fff6d0"));
  for (int layer = 0; layer < 2; ++layer) {
    const Colour tone = row.colour(layer == 0 ? "far" : "near", layer == 0 ? "#c3cfd8" : "#a4b3bf");
    const double base = h * (layer == 0 ? 0.62 : 0.72);
    // Stacks, each with a plume of smoke drifting right.
    for (double x = b.x0 + w * s.between(0.02, 0.1); x < b.x1; x += w * s.between(0.22, 0.34)) {
      const double top = base - h * s.between(0.22, 0.32), half = h * 0.018;
      for (int i = 0; i < 4; ++i)
        canvas.fill(circle({x + h * (0.02 + 0.05 * i), top - h * (0.03 + 0.02 * i)}, h * (0.025 + 0.012 * i)),
                    row.colour("smoke", "#ffffff").withAlpha(0.45f - 0.08f * float(i)));
      canvas.fill(rect(x - half, top, x + half, base + 1), tone);
      canvas.fill(rect(x - half * 1.3, top, x + half * 1.3, top + h * 0.012), tone.scaled(0.93f));
    }
    // Halls with saw-tooth roofs.
    std::vector<Point> roof{{b.x0 - 2, b.y1 + 2}, {b.x0 - 2, base}};
    for (double x = b.x0; x < b.x1 + h * 0.12; x += h * 0.12) {
      roof.push_back({x, base - h * 0.07});
      roof.push_back({x + h * 0.1, base - h * 0.02});
      roof.push_back({x + h * 0.1, base - h * 0.07});
    }
    roof.push_back({b.x1 + 2, b.y1 + 2});
    canvas.fill(polygon(roof), tone);
    // Lit windows in rows.
    for (double x = b.x0 + h * 0.03; x < b.x1; x += h * 0.06)
      canvas.fill(rect(x, base + h * 0.02, x + h * 0.03, base + h * 0.045),
                  row.colour("window", "#fff3c4").withAlpha(layer == 0 ? 0.5f : 0.7f));
  }
}

// The machine hall's deadly floor: an oily pit behind a hazard edge, littered with bolts,
// nuts and broken cogs.
void paintScrapBand(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double top = h * row.number("top", 0.865);
  Scatter s(uint32_t(row.number("seed", 5)));
  const Colour fill = row.colour("fill", "#4e545c"), fill2 = row.colour("fill2", "#2c3035");
  const Colour edge = row.colour("edge", "#1c1f23"), stripe = row.colour("stripe", "#ffca28");
  const Colour metal = row.colour("metal", "#90a4ae"), rust = row.colour("rust", "#b0785a");
  const Shape band = rect(-1, top, w + 1, h + 1);
  canvas.fill(band.grown(h * 0.006), edge);
  canvas.fill(band, vertical(fill, fill2, top, h));
  // The hazard edge along the top.
  const Shape edgeBand = rect(-1, top, w + 1, top + h * 0.022);
  canvas.fill(edgeBand, edge);
  for (double x = -h * 0.04; x < w + h * 0.04; x += h * 0.05)
    canvas.fill(polygon({{x, top + h * 0.022},
                         {x + h * 0.022, top},
                         {x + h * 0.047, top},
                         {x + h * 0.025, top + h * 0.022}}),
                stripe, &edgeBand);
  // Oil sheen.
  for (int i = 0; i < 8; ++i) {
    const Point c{s.between(0, w), s.between(top + h * 0.06, h * 0.97)};
    canvas.fill(ellipse(c, h * s.between(0.03, 0.06), h * 0.008),
                row.colour("sheen", "#7e8ea0").withAlpha(0.35f), &band);
  }
  // Bolts, nuts and bits of cog.
  for (int i = 0; i < 34; ++i) {
    const Point c{s.between(0, w), s.between(top + h * 0.04, h * 0.985)};
    const double r = h * s.between(0.005, 0.011);
    const Colour tone = (i % 3 == 0 ? rust : metal).mixed(fill2, float(s.between(0, 0.4)));
    const int pick = i % 4;
    if (pick == 0) {
      std::vector<Point> hex;
      for (int k = 0; k < 6; ++k)
        hex.push_back({c.x + std::cos(k * kPi / 3) * r, c.y + std::sin(k * kPi / 3) * r});
      canvas.fill(polygon(hex).grown(h * 0.0015), edge, &band);
      canvas.fill(polygon(hex), tone, &band);
      canvas.fill(circle(c, r * 0.4), fill2, &band);
    } else if (pick == 1) {
      auto turn = canvas.push(Affine::rotateAbout(c, s.between(-60, 60)));
      canvas.fill(stroke({{c.x - r * 2, c.y}, {c.x + r * 1.2, c.y}}, r * 0.35).grown(h * 0.0015), edge,
                  &band);
      canvas.fill(stroke({{c.x - r * 2, c.y}, {c.x + r * 1.2, c.y}}, r * 0.35), tone, &band);
      canvas.fill(rect(c.x + r * 0.9, c.y - r * 0.7, c.x + r * 1.5, c.y + r * 0.7), tone, &band);
    } else if (pick == 2) {
      canvas.fill(cog(c, r * 1.4, 8, s.between(0, 45)).grown(h * 0.0015), edge, &band);
      canvas.fill(cog(c, r * 1.4, 8, s.between(0, 45)), tone, &band);
      canvas.fill(circle(c, r * 0.5), fill2, &band);
    } else {
      canvas.fill(ellipse(c, r * 1.3, r * 0.8, s.between(-20, 20)), tone.withAlpha(0.8f), &band);
    }
  }
}

// ---------------------------------------------------------------- the egg meadow

// A painted egg, taller than a cat's house, standing in a tuft of grass with flowers.
void drawBigEgg(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour fill = st.ink("fill", "#fff3e0"), edge = st.ink("edge", "#8d6e63");
  const Colour band1 = st.ink("band", "#f48fb1"), band2 = st.ink("band2", "#81d4fa"),
               dots = st.ink("dots", "#fff59d");
  const std::string pattern = st.ink.row.text("pattern", "zigzag");
  const double tilt = st.ink.row.number("tilt", 0);
  {
    auto lean = st.canvas.push(Affine::rotateAbout({c, 0.9 * u}, tilt));
    const Point mid{c, 0.6 * u};
    const double rx = 0.2 * u, ry = 0.28 * u;
    // An egg: rounder below, narrower above.
    std::vector<Point> outline;
    for (int i = 0; i < 48; ++i) {
      const double a = 2 * kPi * i / 48, sy = std::sin(a);
      const double k = sy < 0 ? 1 + 0.12 * sy : 1;  // narrower at the top (y up is sin < 0)
      outline.push_back({mid.x + std::cos(a) * rx * k, mid.y + sy * ry});
    }
    const Shape egg = polygon(outline);
    st.out(egg, vertical(lighter(fill, 0.5f), fill, mid.y - ry, mid.y + ry), edge);
    auto wave = [&](double y, double amp, int n) {
      std::vector<Point> p;
      for (int i = 0; i <= n * 2; ++i)
        p.push_back({mid.x - rx * 1.1 + rx * 2.2 * i / (n * 2.0), y + (i % 2 ? -amp : amp)});
      return p;
    };
    if (pattern == "zigzag") {
      for (auto [y, ink] : {std::pair{0.46, band1}, std::pair{0.6, band2}, std::pair{0.74, band1}})
        st.canvas.fill(stroke(wave(y * u, 0.025 * u, 5), 0.014 * u), ink, &egg);
    } else if (pattern == "stripes") {
      for (auto [y, ink] :
           {std::pair{0.45, band2}, std::pair{0.56, band1}, std::pair{0.67, band2}, std::pair{0.78, band1}})
        st.canvas.fill(rect(mid.x - rx * 1.2, y * u - 0.02 * u, mid.x + rx * 1.2, y * u + 0.02 * u), ink,
                       &egg);
    } else {  // spots
      st.canvas.fill(rect(mid.x - rx * 1.2, 0.58 * u, mid.x + rx * 1.2, 0.64 * u), band2, &egg);
      for (int i = 0; i < 14; ++i) {
        const Point p{mid.x + st.scatter.between(-1, 1) * rx, mid.y + st.scatter.between(-0.9, 0.9) * ry};
        if (std::abs(p.y - 0.61 * u) < 0.05 * u) continue;
        st.canvas.fill(circle(p, st.scatter.between(0.012, 0.022) * u), i % 2 ? band1 : dots, &egg);
      }
    }
    for (double dx = -0.15; dx < 0.16; dx += 0.06)  // little dots along the waist
      st.canvas.fill(circle({c + dx * u, 0.53 * u}, 0.008 * u), dots, &egg);
    st.canvas.fill(ellipse({mid.x - rx * 0.45, mid.y - ry * 0.5}, rx * 0.16, ry * 0.22, -20),
                   kWhite.withAlpha(0.55f), &egg);
  }
  // Grass and flowers round its foot.
  const Colour grass = st.ink("grass", "#8bc34a");
  for (double dx = -0.3; dx < 0.31; dx += 0.025) {
    const double tip = st.scatter.between(0.8, 0.85) * u;
    st.canvas.fill(polygon({{c + dx * u - 0.012 * u, 0.93 * u},
                            {c + dx * u + 0.004 * u, tip},
                            {c + dx * u + 0.014 * u, 0.93 * u}}),
                   grass.scaled(float(st.scatter.between(0.8, 1.0))));
  }
  for (int i = 0; i < 5; ++i) {
    const Point f{c + st.scatter.between(-0.28, 0.28) * u, st.scatter.between(0.83, 0.88) * u};
    const Colour petal = i % 2 ? st.ink("flower", "#ffffff") : st.ink("flower2", "#f48fb1");
    for (int k = 0; k < 5; ++k)
      st.canvas.fill(
          circle({f.x + std::cos(k * 1.2566) * 0.011 * u, f.y + std::sin(k * 1.2566) * 0.011 * u}, 0.009 * u),
          petal);
    st.canvas.fill(circle(f, 0.007 * u), st.ink("dots", "#fff59d"));
  }
}

// A big rabbit sitting up, seen from the front, with long ears and a basket at its feet.
void drawRabbit(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour fur = st.ink("fill", "#f5f0ea"), edge = st.ink("edge", "#7d6b62");
  const Colour inner = st.ink("inner", "#f8bbd0"), shade = fur.mixed(edge, 0.18f);
  // Drawn at four fifths, standing on the floor, so it stays behind the course like the eggs.
  auto smaller = st.canvas.push(Affine::translate(c, 0.93 * u) * Affine::scale(0.8, 0.8) *
                                Affine::translate(-c, -0.93 * u));
  for (double side : {-1.0, 1.0}) {  // ears
    auto turn = st.canvas.push(Affine::rotateAbout({c + side * 0.05 * u, 0.36 * u}, side * 12));
    const Shape ear = ellipse({c + side * 0.05 * u, 0.24 * u}, 0.045 * u, 0.14 * u);
    st.out(ear, fur, edge);
    st.canvas.fill(ellipse({c + side * 0.05 * u, 0.25 * u}, 0.022 * u, 0.11 * u), inner, &ear);
  }
  const Shape body = ellipse({c, 0.72 * u}, 0.19 * u, 0.21 * u);
  st.out(body, vertical(fur, shade, 0.5 * u, 0.93 * u), edge);
  st.canvas.fill(ellipse({c, 0.76 * u}, 0.11 * u, 0.14 * u), lighter(fur, 0.6f), &body);
  for (double side : {-1.0, 1.0}) {  // feet and paws
    st.out(ellipse({c + side * 0.12 * u, 0.9 * u}, 0.08 * u, 0.04 * u), fur, edge);
    st.out(ellipse({c + side * 0.07 * u, 0.66 * u}, 0.035 * u, 0.05 * u), fur, edge);
  }
  const Shape head = ellipse({c, 0.44 * u}, 0.13 * u, 0.115 * u);
  st.out(head, vertical(lighter(fur, 0.4f), fur, 0.33 * u, 0.55 * u), edge);
  for (double side : {-1.0, 1.0}) {
    st.canvas.fill(ellipse({c + side * 0.05 * u, 0.42 * u}, 0.018 * u, 0.024 * u), st.ink("eyes", "#4e342e"));
    st.canvas.fill(circle({c + side * 0.05 * u - 0.006 * u, 0.412 * u}, 0.006 * u), kWhite);
    st.canvas.fill(ellipse({c + side * 0.085 * u, 0.475 * u}, 0.025 * u, 0.013 * u), inner.withAlpha(0.8f));
    for (double dy : {-0.01, 0.01})  // whiskers
      st.canvas.fill(
          stroke({{c + side * 0.03 * u, 0.48 * u}, {c + side * 0.16 * u, (0.47 + dy * 2) * u}}, 0.0025 * u),
          edge.withAlpha(0.7f));
  }
  st.canvas.fill(polygon({{c - 0.018 * u, 0.465 * u}, {c + 0.018 * u, 0.465 * u}, {c, 0.485 * u}}),
                 inner.scaled(0.9f));
  st.canvas.fill(stroke({{c - 0.022 * u, 0.492 * u}, {c, 0.505 * u}, {c + 0.022 * u, 0.492 * u}}, 0.004 * u),
                 edge);
  // A basket of little eggs beside it.
  const Colour basket = st.ink("basket", "#c98f57");
  const Box bx = st.box(0.17, 0.8, 0.37, 0.93);
  for (int i = 0; i < 3; ++i)
    st.out(ellipse({bx.x0 + bx.width() * (0.25 + 0.25 * i), bx.y0 - 0.005 * u}, 0.028 * u, 0.036 * u),
           i == 1 ? st.ink("band2", "#81d4fa") : st.ink("band", "#f48fb1"), edge);
  st.out(stroke(arcPoints({bx.centre().x, bx.y0 + 0.01 * u}, bx.width() * 0.42, 180, 360, 16), 0.008 * u),
         basket.scaled(0.85f), edge);
  const Shape b = roundRect(bx, 0.02 * u);
  st.out(b, vertical(lighter(basket, 0.2f), basket, bx.y0, bx.y1), edge);
  for (double y = bx.y0 + 0.03 * u; y < bx.y1; y += 0.03 * u)
    st.canvas.fill(rect(bx.x0, y, bx.x1, y + 0.005 * u), edge.withAlpha(0.4f), &b);
}

void paintEasterDecor(Canvas& canvas, const Row& row, const Picture& picture) {
  onStageByKind(canvas, row, picture, "meadow decor", {{"egg", drawBigEgg}, {"rabbit", drawRabbit}}, "egg");
}

// A spring sky over rolling hills dotted with flowers.
void paintMeadowSky(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  Scatter s(uint32_t(row.number("seed", 10)));
  canvas.fill(rect(b.x0, b.y0, b.x1, b.y1),
              vertical(row.colour("top", "#8fd3f5"), row.colour("bottom", "#fff6dc"), b.y0, b.y1));
  const Point sun{b.x0 + w * row.number("sun_x", 0.8), b.y0 + h * 0.2};
  for (int k = 0; k < 12; ++k) {  // rays
    const double a = k * kPi / 6;
    canvas.fill(polygon({sun,
                         {sun.x + std::cos(a - 0.08) * h * 0.3, sun.y + std::sin(a - 0.08) * h * 0.3},
                         {sun.x + std::cos(a + 0.08) * h * 0.3, sun.y + std::sin(a + 0.08) * h * 0.3}}),
                row.colour("sun", "#fff3b0").withAlpha(0.25f));
  }
  canvas.fill(circle(sun, h * 0.09), row.colour("sun", "#fff3b0"));
  for (int band = 0; band < 3; ++band) {
    const double top = h * (0.52 + band * 0.11);
    std::vector<Point> hill{{b.x0 - 2, b.y1 + 2}};
    for (int i = 0; i <= 30; ++i)
      hill.push_back({b.x0 + w * i / 30.0, b.y0 + top + h * 0.045 * std::sin(i * 0.5 + band * 1.7)});
    hill.push_back({b.x1 + 2, b.y1 + 2});
    const Colour c = row.colour(band == 0   ? "far"
                                : band == 1 ? "mid"
                                            : "near",
                                band == 0   ? "#c5e6a6"
                                : band == 1 ? "#a8d88a"
                                            : "#8cc96e");
    const Shape shape = polygon(hill);
    canvas.fill(shape, c);
    for (int i = 0; i < 26 + band * 14; ++i) {  // flowers, larger nearer
      const Point p{b.x0 + s.between(0, w), b.y0 + top + h * s.between(0.04, 0.14)};
      const double r = h * (0.003 + band * 0.0018);
      const Colour f = i % 3 == 0   ? row.colour("flower", "#ffffff")
                       : i % 3 == 1 ? row.colour("flower2", "#f8bbd0")
                                    : row.colour("flower3", "#fff59d");
      canvas.fill(circle(p, r), f, &shape);
    }
  }
}

// ---------------------------------------------------------------- the castles

// Battlements along the top of a wall from x0 to x1 at y.
void drawMerlons(const Stage& st, double x0, double x1, double y, double size, const Paint& fill,
                 Colour edge) {
  const int n = std::max(2, int((x1 - x0) / (size * 1.8)));
  const double step = (x1 - x0) / (n - 0.5);
  for (int i = 0; i < n; ++i)
    st.out(rect(x0 + i * step, y - size, x0 + i * step + step * 0.5, y + 1), fill, edge);
}

// A round tower with a pointed roof and a pennant.
void drawTower(const Stage& st, double x, double half, double top, double bottom, bool roofed) {
  const double u = st.u;
  const Colour wall = st.ink("fill", "#d1d5e8"), edge = st.ink("edge", "#3f4a7a");
  const Colour roof = st.ink("roof", "#ef5350"), flag = st.ink("flag", "#ffd54f");
  const Paint stone = Paint::linear(lighter(wall, 0.25f), {x - half, 0}, wall.scaled(0.86f), {x + half, 0});
  st.out(rect(x - half, top, x + half, bottom), stone, edge);
  for (double y = top + 0.04 * u; y < bottom; y += 0.045 * u)  // courses of stone
    st.canvas.fill(rect(x - half, y, x + half, y + 0.003 * u), edge.withAlpha(0.25f));
  st.out(roundRect({x - half * 0.3, top + 0.06 * u, x + half * 0.3, top + 0.12 * u}, half * 0.3),
         st.ink("window", "#ffe082"), edge);
  if (!roofed) {
    drawMerlons(st, x - half * 1.1, x + half * 1.1, top, 0.025 * u, stone, edge);
    return;
  }
  st.out(
      polygon({{x - half * 1.25, top + 0.01 * u}, {x, top - half * 2.6}, {x + half * 1.25, top + 0.01 * u}}),
      vertical(lighter(roof, 0.2f), roof.scaled(0.85f), top - half * 2.6, top), edge);
  const double pole = top - half * 2.6;
  st.canvas.fill(stroke({{x, pole}, {x, pole - 0.07 * u}}, 0.003 * u + st.e * 0.5), edge);
  st.out(polygon({{x, pole - 0.07 * u}, {x + 0.06 * u, pole - 0.055 * u}, {x, pole - 0.04 * u}}), flag, edge);
}

// The wide castle: a curtain wall with a gate between two roofed towers, a keep behind.
void drawCastleOne(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour wall = st.ink("fill", "#d1d5e8"), edge = st.ink("edge", "#3f4a7a");
  const Paint stone = vertical(lighter(wall, 0.2f), wall.scaled(0.9f), 0.4 * u, 0.95 * u);
  // The keep.
  st.out(rect(c - 0.12 * u, 0.32 * u, c + 0.12 * u, 0.7 * u), stone, edge);
  drawMerlons(st, c - 0.13 * u, c + 0.13 * u, 0.32 * u, 0.03 * u, stone, edge);
  for (double dx : {-0.06, 0.06})
    st.out(roundRect(st.box(dx - 0.02, 0.4, dx + 0.02, 0.48), 0.02 * u), st.ink("window", "#ffe082"), edge);
  // The curtain wall with its gate.
  const Box curtain = st.box(-0.3, 0.58, 0.3, 0.95);
  st.out(rect(curtain.x0, curtain.y0, curtain.x1, curtain.y1), stone, edge);
  for (double y = curtain.y0 + 0.05 * u; y < curtain.y1; y += 0.05 * u)
    for (double x = curtain.x0 + ((int((y - curtain.y0) / (0.05 * u)) % 2) ? 0.04 : 0.0) * u; x < curtain.x1;
         x += 0.08 * u)
      st.canvas.fill(rect(x, y - 0.05 * u, x + 0.003 * u, y), edge.withAlpha(0.2f));
  for (double y = curtain.y0 + 0.05 * u; y < curtain.y1; y += 0.05 * u)
    st.canvas.fill(rect(curtain.x0, y, curtain.x1, y + 0.003 * u), edge.withAlpha(0.22f));
  drawMerlons(st, curtain.x0, curtain.x1, curtain.y0, 0.03 * u, stone, edge);
  const Box gate = st.box(-0.07, 0.76, 0.07, 0.95);
  std::vector<Point> arch{{gate.x0, gate.y1}};
  for (const Point& p :
       arcPoints({gate.centre().x, gate.y0 + gate.width() * 0.5}, gate.width() * 0.5, 180, 360, 16))
    arch.push_back(p);
  arch.push_back({gate.x1, gate.y1});
  const Shape door = polygon(arch);
  st.out(door, st.ink("door", "#6d4c41"), edge);
  for (double x = gate.x0 + 0.02 * u; x < gate.x1; x += 0.025 * u)  // the portcullis
    st.canvas.fill(rect(x, gate.y0, x + 0.005 * u, gate.y1), edge.withAlpha(0.7f), &door);
  for (double y = gate.y0 + 0.06 * u; y < gate.y1; y += 0.04 * u)
    st.canvas.fill(rect(gate.x0, y, gate.x1, y + 0.005 * u), edge.withAlpha(0.7f), &door);
  for (double dx : {-0.36, 0.36}) drawTower(st, c + dx * u, 0.07 * u, 0.45 * u, 0.95 * u, true);
  // Banners on the wall.
  for (double dx : {-0.18, 0.18}) {
    const Box ban = st.box(dx - 0.03, 0.64, dx + 0.03, 0.76);
    st.out(polygon({{ban.x0, ban.y0},
                    {ban.x1, ban.y0},
                    {ban.x1, ban.y1},
                    {ban.centre().x, ban.y1 - 0.025 * u},
                    {ban.x0, ban.y1}}),
           st.ink("banner", "#5c6bc0"), edge);
    st.canvas.fill(polygon(starPoints({ban.centre().x, ban.y0 + 0.04 * u}, 0.018 * u, 0.008 * u)),
                   st.ink("flag", "#ffd54f"));
  }
}

// The tall castle: one high tower on a rocky knoll, a lower tower and a bridge wall.
void drawCastleTwo(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour wall = st.ink("fill", "#d1d5e8"), edge = st.ink("edge", "#3f4a7a");
  const Colour rock = st.ink("rock", "#9e9e9e");
  const Paint stone = vertical(lighter(wall, 0.2f), wall.scaled(0.9f), 0.3 * u, 0.95 * u);
  const Shape knoll = polygon({{c - 0.4 * u, 0.95 * u},
                               {c - 0.28 * u, 0.8 * u},
                               {c - 0.1 * u, 0.74 * u},
                               {c + 0.15 * u, 0.76 * u},
                               {c + 0.32 * u, 0.84 * u},
                               {c + 0.42 * u, 0.95 * u}});
  st.out(knoll, vertical(lighter(rock, 0.2f), rock.scaled(0.85f), 0.74 * u, 0.95 * u), edge);
  for (int i = 0; i < 7; ++i) {
    const Point p{c + st.scatter.between(-0.3, 0.3) * u, st.scatter.between(0.8, 0.92) * u};
    st.canvas.fill(stroke({p, {p.x + 0.03 * u, p.y - 0.01 * u}}, 0.003 * u), edge.withAlpha(0.5f), &knoll);
  }
  st.out(rect(c - 0.26 * u, 0.6 * u, c + 0.26 * u, 0.8 * u), stone, edge);  // the bridge wall
  drawMerlons(st, c - 0.26 * u, c + 0.26 * u, 0.6 * u, 0.025 * u, stone, edge);
  for (double dx = -0.2; dx < 0.22; dx += 0.1)
    st.out(roundRect(st.box(dx - 0.02, 0.68, dx + 0.02, 0.8), 0.02 * u), st.ink("door", "#6d4c41"), edge);
  drawTower(st, c - 0.2 * u, 0.06 * u, 0.48 * u, 0.8 * u, false);
  drawTower(st, c + 0.08 * u, 0.075 * u, 0.36 * u, 0.8 * u, true);
  for (double y : {0.54, 0.66})
    st.out(roundRect(st.box(0.06, y, 0.1, y + 0.06), 0.02 * u), st.ink("window", "#ffe082"), edge);
  // Ivy up the tall tower.
  const Colour ivy = st.ink("ivy", "#689f38");
  for (int i = 0; i < 10; ++i)
    st.canvas.fill(circle({c + (0.01 + st.scatter.between(-0.02, 0.02)) * u, (0.78 - 0.03 * i) * u},
                          st.scatter.between(0.01, 0.018) * u),
                   ivy);
}

void paintCastleDecor(Canvas& canvas, const Row& row, const Picture& picture) {
  onStageByKind(canvas, row, picture, "castle", {{"wide", drawCastleOne}, {"tall", drawCastleTwo}}, "wide");
}

// A dusk sky over blue hills with a far town of towers on them.
void paintCastleSky(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  Scatter s(uint32_t(row.number("seed", 11)));
  canvas.fill(rect(b.x0, b.y0, b.x1, b.y1),
              vertical(row.colour("top", "#8f9bd6"), row.colour("bottom", "#ffe7d6"), b.y0, b.y1));
  const Point sun{b.x0 + w * row.number("sun_x", 0.25), b.y0 + h * 0.42};
  canvas.fill(circle(sun, h * 0.2), row.colour("sun", "#ffd9a0").withAlpha(0.25f));
  canvas.fill(circle(sun, h * 0.1), row.colour("sun", "#ffd9a0"));
  for (int i = 0; i < 24; ++i)  // the first stars
    canvas.fill(circle({b.x0 + s.between(0, w), b.y0 + s.between(0, h * 0.25)}, h * s.between(0.002, 0.004)),
                kWhite.withAlpha(float(s.between(0.3, 0.8))));
  const Colour far = row.colour("far", "#a9b0dd"), near = row.colour("near", "#8d96cc");
  // Far towers on the first range.
  for (double x = b.x0 + w * 0.08; x < b.x1; x += w * s.between(0.18, 0.3)) {
    const double top = h * s.between(0.4, 0.5), half = h * s.between(0.018, 0.028);
    canvas.fill(rect(x - half, b.y0 + top, x + half, b.y0 + h * 0.7), far.scaled(0.96f));
    canvas.fill(
        polygon({{x - half * 1.3, b.y0 + top}, {x, b.y0 + top - half * 2.8}, {x + half * 1.3, b.y0 + top}}),
        far.scaled(0.9f));
  }
  std::vector<Point> hills{{b.x0 - 2, b.y1 + 2}};
  for (int i = 0; i <= 30; ++i)
    hills.push_back({b.x0 + w * i / 30.0, b.y0 + h * (0.6 + 0.04 * std::sin(i * 0.45))});
  hills.push_back({b.x1 + 2, b.y1 + 2});
  canvas.fill(polygon(hills), far);
  std::vector<Point> nearer{{b.x0 - 2, b.y1 + 2}};
  for (int i = 0; i <= 30; ++i)
    nearer.push_back({b.x0 + w * i / 30.0, b.y0 + h * (0.72 + 0.035 * std::sin(i * 0.6 + 2))});
  nearer.push_back({b.x1 + 2, b.y1 + 2});
  canvas.fill(polygon(nearer), near);
}

// ---------------------------------------------------------------- spikes and pads

// A cluster of spikes on a plate, filling its picture; rows of them stand on walkways and
// hang, turned over, under the overhead pieces.
void paintSpikes(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height(), e = std::min(w, h) * 0.05;
  const Colour fill = row.colour("fill", "#b0bec5"), edge = row.colour("edge", "#37474f");
  const Colour plate = row.colour("plate", "#607d8b"), shine = row.colour("shine", "#ffffff");
  const int count = int(row.number("count", 3));
  const double plateTop = b.y0 + h * 0.74;
  const double step = (w - 2 * e) / count;
  for (int i = 0; i < count; ++i) {
    const double x0 = b.x0 + e + step * i, x1 = x0 + step;
    const bool middle = count % 2 == 1 && i == count / 2;
    const double tip = b.y0 + e + (middle ? 0 : h * 0.12);
    const Shape spike = polygon({{x0, plateTop + 1}, {(x0 + x1) / 2, tip}, {x1, plateTop + 1}});
    canvas.fill(spike.grown(e * 0.8), edge);
    canvas.fill(spike, Paint::linear(lighter(fill, 0.35f), {x0, 0}, fill.scaled(0.75f), {x1, 0}));
    canvas.fill(
        polygon(
            {{x0 + step * 0.28, plateTop}, {(x0 + x1) / 2, tip + h * 0.08}, {x0 + step * 0.45, plateTop}}),
        shine.withAlpha(0.55f));
  }
  const Shape base = roundRect({b.x0 + e, plateTop, b.x1 - e, b.y1 - e}, h * 0.05);
  canvas.fill(base.grown(e), edge);
  canvas.fill(base, vertical(lighter(plate, 0.25f), plate.scaled(0.85f), plateTop, b.y1));
  for (double x : {0.25, 0.5, 0.75})
    canvas.fill(circle({b.x0 + w * x, (plateTop + b.y1 - e) / 2}, h * 0.035), row.colour("bolt", "#eceff1"));
}

// A teleport pad: a flat plate with a glowing slot along it, the light running along the
// slot over the three frames, sparks rising off it.
void paintTeleportPad(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double h = b.height();
  const double t = (picture.frame - 1) / 3.0;  // 0, 1/3, 2/3: the loop closes on frame 1
  const Colour rim = row.colour("rim", "#7e57c2"), edge = row.colour("edge", "#3a2266");
  const Colour glow = row.colour("glow", "#ff8ad8"), core = row.colour("core", "#ffffff");
  const Colour spark = row.colour("spark", "#fff59d");
  const double e = h * 0.09;
  const Shape plate = roundRect({b.x0 + e, b.y0 + h * 0.12, b.x1 - e, b.y1 - h * 0.12}, h * 0.38);
  canvas.fill(plate.grown(e), edge);
  canvas.fill(plate, vertical(lighter(rim, 0.35f), rim.scaled(0.8f), b.y0, b.y1));
  const Shape slot = roundRect({b.x0 + h * 0.6, b.y0 + h * 0.34, b.x1 - h * 0.6, b.y1 - h * 0.34}, h * 0.16);
  canvas.fill(slot.grown(h * 0.06), glow.withAlpha(0.6f));
  canvas.fill(slot, glow);
  // Bright runs along the slot, moving one third of a period each frame.
  const double period = h * 6;
  for (double x = b.x0 - period + t * period; x < b.x1 + period; x += period)
    canvas.fill(ellipse({x, b.centre().y}, period * 0.22, h * 0.16), core.withAlpha(0.85f), &slot);
  // Studs at the ends, and sparks on the plate that blink in turn.
  for (double x : {b.x0 + h * 0.35, b.x1 - h * 0.35})
    canvas.fill(circle({x, b.centre().y}, h * 0.13), lighter(rim, 0.6f));
  Scatter s(17);
  for (double x = b.x0 + h * 1.2; x < b.x1 - h * 1.2; x += h * 2.3) {
    const int phase = int(s.between(0, 3));
    if (phase != picture.frame - 1) continue;
    canvas.fill(polygon(starPoints({x + s.between(-0.3, 0.3) * h, b.centre().y}, h * 0.3, h * 0.09, 4)),
                spark.mixed(core, 0.3f), &plate);
  }
}

// ---------------------------------------------------------------- gates and bridges
// The portals of levels 5 to 11 play their sheets from the last frame to the first: the last
// frame is the portal standing (a gate closed, a bridge whole), the first all but gone.
// One sheet serves every size a level shows it at, so the parts keep to fractions of a frame.

// How far frame `frame` of `frames` has gone from standing (0) to gone (1).
double portalGone(const Picture& picture, int frames) {
  return frames > 1 ? double(frames - picture.frame) / (frames - 1) : 0;
}

// A gate: a barrier of light between two caps, solid over the right half of the frame where
// its body is. Opening, the barrier draws back into the caps and fades.
void paintGate(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double gone = portalGone(picture, int(row.number("count", 21)));
  const Colour frame = row.colour("fill", "#4f9fe0"), edge = row.colour("edge", "#1f4f86");
  const Colour glow = row.colour("glow", "#8fdcff"), core = row.colour("core", "#ffffff");
  const double cap = std::min(h * 0.08, w * 0.9), e = w * 0.06;
  const double x0 = b.x0 + w * 0.5, x1 = b.x1 - e;  // the solid half
  const float fade = float(1 - gone * 0.85);
  // The barrier: what is left of it reaches from each cap towards the middle.
  const double reach = (h / 2 - cap) * (1 - gone) + (gone == 0 ? h * 0.02 : 0);  // closed, they meet
  for (const auto& [from, to] :
       {std::pair{b.y0 + cap, b.y0 + cap + reach}, {b.y1 - cap - reach, b.y1 - cap}}) {
    if (to - from < 0.5) continue;
    canvas.fill(roundRect({b.x0 + w * 0.2, from, b.x1, to}, w * 0.15), glow.withAlpha(0.35f * fade));
    const Shape bar = rect(x0, from, x1, to);
    canvas.fill(
        bar, Paint::linear(glow.withAlpha(fade), {x0, 0}, glow.mixed(frame, 0.35f).withAlpha(fade), {x1, 0}));
    // Light runs down the bar in bands, shifting frame by frame.
    const double band = w * 1.2, shift = band * 0.37 * picture.frame;
    for (double y = b.y0 - band + std::fmod(shift, band); y < b.y1; y += band)
      canvas.fill(rect(x0, y, x1, y + band * 0.3), core.withAlpha(0.55f * fade), &bar);
    canvas.fill(rect(x0 + (x1 - x0) * 0.15, from, x0 + (x1 - x0) * 0.3, to), core.withAlpha(0.7f * fade));
  }
  // The caps stay until the end, fading last.
  for (const auto& [y0, y1] : {std::pair{b.y0 + e, b.y0 + cap}, {b.y1 - cap, b.y1 - e}}) {
    const Shape block = roundRect({b.x0 + w * 0.25, y0, x1, y1}, w * 0.12);
    canvas.fill(block.grown(e), edge.withAlpha(float(1 - gone * 0.6)));
    canvas.fill(block, vertical(lighter(frame, 0.3f), frame.scaled(0.8f), y0, y1));
    canvas.fill(circle({(b.x0 + w * 0.25 + x1) / 2, (y0 + y1) / 2}, std::min(w, cap) * 0.16),
                core.withAlpha(float(1 - gone * 0.6)));
  }
}

// A bridge: a deck of glowing planks in the lower half of the frame, its top on the frame's
// middle line where the cat walks. Falling away, the planks drop and fade, the middle first.
void paintBridge(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double gone = portalGone(picture, int(row.number("count", 24)));
  const Colour plank = row.colour("fill", "#4f9fe0"), edge = row.colour("edge", "#1f4f86");
  const Colour glow = row.colour("glow", "#8fdcff"), core = row.colour("core", "#ffffff");
  const double top = b.y0 + h * 0.5, bottom = b.y1 - h * 0.1, e = h * 0.06;
  const int planks = std::max(3, int(w / (h * 1.4)));
  const double pitch = (w - 2 * e) / planks;
  for (int i = 0; i < planks; ++i) {
    // Planks nearer the middle go first; each falls over a third of the animation.
    const double fromMiddle = std::abs((i + 0.5) / planks - 0.5) * 2;  // 0 middle .. 1 ends
    const double fall = std::clamp((gone - fromMiddle * 0.6) / 0.4, 0.0, 1.0);
    const double drop = fall * fall * h * 0.35;
    const float alpha = float(1 - 0.85 * fall);  // a trace stays, so every frame shows something
    const double x0 = b.x0 + e + pitch * i + pitch * 0.06, x1 = x0 + pitch * 0.88;
    auto tilt = canvas.push(Affine::rotateAbout({(x0 + x1) / 2, top + drop}, (i % 2 ? 1 : -1) * 25 * fall));
    const Shape board = roundRect({x0, top + drop, x1, bottom + drop}, h * 0.08);
    canvas.fill(board.grown(e), edge.withAlpha(alpha));
    canvas.fill(board, vertical(glow.mixed(plank, 0.25f).withAlpha(alpha), plank.withAlpha(alpha), top + drop,
                                bottom + drop));
    canvas.fill(rect(x0, top + drop, x1, top + drop + h * 0.08), core.withAlpha(0.8f * alpha), &board);
  }
  // A thin rail of light along the deck's top while it stands.
  const float rail = float(std::max(0.0, 1 - gone * 2.5));
  if (rail > 0) canvas.fill(rect(b.x0 + e, top - h * 0.06, b.x1 - e, top), glow.withAlpha(0.5f * rail));
}

const PainterShelf kLatePainters{
    {"factory_sky", paintFactorySky},   {"machine", paintMachine},
    {"scrap_band", paintScrapBand},     {"meadow_sky", paintMeadowSky},
    {"easter_decor", paintEasterDecor}, {"castle_sky", paintCastleSky},
    {"castle_decor", paintCastleDecor}, {"spike_plate", paintSpikes},
    {"teleport_pad", paintTeleportPad}, {"portal_gate", paintGate},
    {"portal_bridge", paintBridge},
};

}  // namespace

}  // namespace artgen
