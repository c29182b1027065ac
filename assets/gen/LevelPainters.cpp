// The levels' scenery, platform pieces and obstacles: flat shapes with a darker edge, soft
// top light and a little scattered texture, in each level's own colours.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

#include "Decor.h"
#include "Pictograms.h"
#include "RunPainters.h"
#include "Scatter.h"

namespace artgen {

namespace {

// FNV-1a over the characters of the row's file, plus the row's "seed". The hash wraps at 32 bits
// by design. Rows in different files thus scatter differently without naming a seed, and renaming
// a file redraws its picture. The uint8_t cast keeps a negative char from spreading its sign into
// the upper bits.
uint32_t seedOf(const Row& row) {
  uint32_t h = 2166136261u;
  for (char c : row.file()) h = (h ^ uint8_t(c)) * 16777619u;
  return h + uint32_t(row.number("seed", 0));
}

// ---------------------------------------------------------------- skies

void kitchenWall(Canvas& canvas, const Inks& ink, Box b) {
  // Painted back to front: wall, stripes, grout, tiles, rail, then the window. Sizes come from the
  // box's own width and height, so the pattern scales with the picture.
  const double w = b.width(), h = b.height();
  canvas.fill(roundRect(b, 0), vertical(ink("top", "#fbe9d0"), ink("bottom", "#f3d2b0"), b.y0, b.y1));
  const Colour stripe = ink("stripe", "#f7dcc0");
  // Stripes are 0.02 of the width wide and start every 0.06, from 0.02 on. The last one starts at
  // 0.98 and so ends at the right edge.
  for (double x = b.x0 + w * 0.02; x < b.x1; x += w * 0.06)
    canvas.fill(rect(x, b.y0, x + w * 0.02, b.y0 + h * 0.5), stripe);
  // Tiles behind the worktops, a rail above them.
  const double tileTop = b.y0 + h * 0.5, side = h * 0.085;
  const Colour tile = ink("tile", "#e3f1f4"), grout = ink("grout", "#b9d3da");
  // The grout is one sheet under the tiles. Each tile covers 0.9 of its pitch, and the tenth left
  // over shows as the joint.
  canvas.fill(rect(b.x0, tileTop, b.x1, b.y1), grout);
  for (double y = tileTop + side * 0.06; y < b.y1; y += side)
    for (double x = b.x0 + side * 0.06; x < b.x1; x += side)
      canvas.fill(roundRect({x, y, x + side * 0.9, y + side * 0.9}, side * 0.12), tile);
  canvas.fill(rect(b.x0, tileTop - h * 0.025, b.x1, tileTop), ink("rail", "#d7a878"));
  // A window with a little sky, high on the wall.
  const Box win{b.x0 + w * 0.62, b.y0 + h * 0.08, b.x0 + w * 0.86, b.y0 + h * 0.4};
  // The frame is the window's own shape grown and filled first, so only a rim of it remains once
  // the sky is painted over.
  canvas.fill(roundRect(win, h * 0.02).grown(h * 0.014), ink("frame", "#ffffff"));
  canvas.fill(roundRect(win, h * 0.02),
              vertical(ink("sky", "#9fd8f7"), ink("sky2", "#d8f1ff"), win.y0, win.y1));
  // The cloud goes in before the two bars, which then cross in front of it.
  canvas.fill(ellipse({win.x0 + win.width() * 0.3, win.y0 + win.height() * 0.35}, win.width() * 0.18,
                      win.height() * 0.1),
              kWhite.withAlpha(0.85f));
  canvas.fill(rect(win.centre().x - h * 0.006, win.y0, win.centre().x + h * 0.006, win.y1),
              ink("frame", "#ffffff"));
  canvas.fill(rect(win.x0, win.centre().y - h * 0.006, win.x1, win.centre().y + h * 0.006),
              ink("frame", "#ffffff"));
}

// A range of soft peaks across the box, from `baseY` up to `topY` at the highest.
Shape range(Box b, double topY, double baseY, int peaks, uint32_t seed) {
  // y grows downwards, so topY is the smaller number. Each peak owns an equal slot: a summit in
  // the slot's middle part, then a valley at its right border. With topY 30 and baseY 70, summits
  // fall in 30 to 48 and valleys in 56 to 68, so a valley cannot rise above a summit.
  Scatter s(seed);
  std::vector<Point> p{{b.x0 - 2, b.y1 + 2}};
  const double step = b.width() / peaks;
  p.push_back({b.x0 - 2, baseY - (baseY - topY) * s.between(0.1, 0.4)});
  for (int i = 0; i < peaks; ++i) {
    const double x = b.x0 + step * (i + s.between(0.3, 0.7));
    // A braced list is evaluated left to right, and x was drawn in the statement before. The
    // sequence of draws is therefore fixed, and the same seed gives the same skyline.
    p.push_back({x, topY + (baseY - topY) * s.between(0, 0.45)});
    p.push_back({b.x0 + step * (i + 1), baseY - (baseY - topY) * s.between(0.05, 0.35)});
  }
  // The outline's lower corners lie two units outside the box, which keeps its sides and bottom
  // edge out of the picture.
  p.push_back({b.x1 + 2, b.y1 + 2});
  return polygon(p);
}

// Chooses a sky by `kind`. Kitchen leaves at once for its own wall; the others share the gradient
// below. An unknown or empty kind is no error: it gets the gradient and the sun, which is what the
// default scene "day" of drawSceneMotif relies on.
void paintSky(Canvas& canvas, const Inks& ink, const std::string& kind, Box b, uint32_t seed) {
  const double w = b.width(), h = b.height();
  if (kind == "kitchen") return kitchenWall(canvas, ink, b);
  canvas.fill(roundRect(b, 0), vertical(ink("top", "#7cc4f2"), ink("bottom", "#e2f4ff"), b.y0, b.y1));
  Scatter s(seed);
  if (kind == "night" || kind == "space") {
    // Stars fill the upper 0.7 of the sky, reaching behind the night ranges. Those are painted
    // afterwards and hide the ones they cover.
    for (int i = 0; i < 70; ++i) {
      const Point c{b.x0 + s.between(0, w), b.y0 + s.between(0, h * 0.7)};
      const double r = h * s.between(0.002, 0.006);
      canvas.fill(circle(c, r), ink("stars", "#fff6c8").withAlpha(float(s.between(0.4, 1))));
    }
    if (kind == "space") return;
    // The far range comes first and rises higher, so it shows above the near one. The near range
    // takes seed + 1, otherwise its random heights would start with the same sequence as the far
    // one's.
    canvas.fill(range(b, b.y0 + h * 0.55, b.y0 + h * 0.8, 5, seed), ink("far", "#3d3560"));
    canvas.fill(range(b, b.y0 + h * 0.68, b.y0 + h * 0.9, 7, seed + 1), ink("near", "#2c2748"));
    return;
  }
  // The sun's place is a number, so it is read from the row behind `ink`; calling `ink` itself
  // yields only colours.
  const Point sun{b.x0 + w * ink.row.number("sun_x", 0.78), b.y0 + h * 0.2};
  // A wide, faint disc under a smaller solid one gives the sun its glow.
  canvas.fill(circle(sun, h * 0.16), ink("sun", "#fff3b0").withAlpha(0.25f));
  canvas.fill(circle(sun, h * 0.09), ink("sun", "#fff3b0"));
  if (kind == "mountains") {
    canvas.fill(range(b, b.y0 + h * 0.3, b.y0 + h * 0.7, 6, seed), ink("far", "#c3d9ee"));
    canvas.fill(range(b, b.y0 + h * 0.45, b.y0 + h * 0.8, 8, seed + 1), ink("near", "#a9c6e2"));
    return;
  }
  if (kind != "farm") return;
  // Farmland: rolling hills striped with fields.
  for (int band = 0; band < 3; ++band) {
    // Band tops lie at 0.55, 0.65 and 0.75 of the height. Each hill reaches down to the bottom of
    // the box, and the next one covers its lower part, so the bands must be painted in this order.
    const double top = h * (0.55 + band * 0.1);
    std::vector<Point> hill{{b.x0 - 2, b.y1 + 2}};
    // The term band * 2.1 shifts each hill's wave, so that crests of neighbouring bands do not
    // line up. The small random phase makes the slopes uneven.
    for (int i = 0; i <= 24; ++i) {
      const double x = b.x0 + w * i / 24.0;
      hill.push_back({x, b.y0 + top + h * 0.04 * std::sin(i * 0.7 + band * 2.1 + s.between(0, 0.4))});
    }
    hill.push_back({b.x1 + 2, b.y1 + 2});
    const Colour c = ink(band == 0   ? "far"
                         : band == 1 ? "mid"
                                     : "near",
                         band == 0   ? "#b9dfa0"
                         : band == 1 ? "#9fd27f"
                                     : "#86c365");
    // Kept as a variable because the fields below are clipped to it.
    const Shape shape = polygon(hill);
    canvas.fill(shape, c);
    // Fields run down the slope, leaning away from the middle as they come nearer.
    for (double x = b.x0 + w * (0.05 + 0.07 * band); x < b.x1; x += w * 0.19) {
      // The lean is negative left of the centre and positive right of it. At 0.05 of the width it
      // is -0.45 * 0.4, or 0.18 of the height to the left.
      const double lean = (x - b.centre().x) / w * h * 0.4;
      canvas.fill(polygon({{x, b.y0 + top - h * 0.06},
                           {x + w * 0.06, b.y0 + top - h * 0.06},
                           {x + w * 0.08 + lean, b.y1},
                           {x + w * 0.02 + lean, b.y1}}),
                  c.mixed(ink("field", "#e8d77a"), 0.4f), &shape);
    }
  }
}

// ---------------------------------------------------------------- decor

void drawHood(Stage& st) {
  // As in the other decor painters, lengths are fractions of the stage's height `u`, sideways ones
  // too, measured from the centre line. A wider picture therefore adds room at the sides and does
  // not stretch the object.
  const Colour steel = st.ink("fill", "#cfd8e0"), edge = st.ink("edge", "#67788a");
  const double u = st.u, c = st.cx;
  // The duct starts one unit above the picture, so it seems to come down from beyond the top edge.
  st.out(rect(c - 0.07 * u, -1, c + 0.07 * u, 0.17 * u), vertical(steel, steel.scaled(0.85f), 0, 0.17 * u),
         edge);
  // The canopy begins at 0.16, above the duct's end at 0.17, and is painted later. This hides the
  // duct's lower outline.
  st.out(polygon({{c - 0.12 * u, 0.16 * u},
                  {c + 0.12 * u, 0.16 * u},
                  {c + 0.3 * u, 0.3 * u},
                  {c - 0.3 * u, 0.3 * u}}),
         vertical(lighter(steel, 0.3f), steel, 0.16 * u, 0.3 * u), edge);
  st.out(roundRect(st.box(-0.32, 0.3, 0.32, 0.335), 0.01 * u), steel.scaled(0.9f), edge);
  for (double dx : {-0.18, 0.0, 0.18})  // lamps under the lip
    st.canvas.fill(ellipse({c + dx * u, 0.345 * u}, 0.03 * u, 0.01 * u), st.ink("light", "#fff4b8"));
}

// The body reaches 0.95, just past the stage floor at 0.93, so that its foot has no visible gap
// above the bottom band. Most standing objects here use the same 0.95.
void drawOven(Stage& st) {
  const Colour body = st.ink("fill", "#f0f0f4"), edge = st.ink("edge", "#67788a");
  const double u = st.u, c = st.cx;
  st.out(roundRect(st.box(-0.27, 0.5, 0.27, 0.95), 0.02 * u),
         vertical(body, body.scaled(0.88f), 0.5 * u, 0.95 * u), edge);
  st.out(roundRect(st.box(-0.28, 0.47, 0.28, 0.51), 0.01 * u), st.ink("top", "#454c57"), edge);
  // One pass places a burner and the knob below it at the same offset. The burner is centred on
  // the worktop's upper edge at 0.47, so the worktop has to be painted already.
  for (double dx : {-0.17, -0.06, 0.06, 0.17}) {  // burners and knobs
    st.canvas.fill(ellipse({c + dx * u, 0.47 * u}, 0.04 * u, 0.008 * u),
                   st.ink("top", "#454c57").scaled(0.7f));
    st.out(circle({c + dx * u, 0.55 * u}, 0.016 * u), st.ink("knob", "#f28b82"), edge);
  }
  st.out(roundRect(st.box(-0.2, 0.62, 0.2, 0.86), 0.025 * u),
         vertical(st.ink("glass", "#39424e"), st.ink("glass2", "#5c6878"), 0.62 * u, 0.86 * u), edge);
  // A slanted, nearly clear white patch painted over the glass serves as its reflection.
  st.canvas.fill(polygon({{c - 0.16 * u, 0.66 * u},
                          {c - 0.08 * u, 0.66 * u},
                          {c - 0.14 * u, 0.82 * u},
                          {c - 0.19 * u, 0.82 * u}}),
                 kWhite.withAlpha(0.18f));
  st.out(roundRect(st.box(-0.15, 0.595, 0.15, 0.61), 0.007 * u), st.ink("handle", "#aab6c2"), edge);
}

void drawShelf(Stage& st) {
  const Colour wood = st.ink("fill", "#d39a63"), edge = st.ink("edge", "#7a4f2c");
  const double u = st.u, c = st.cx;
  // Colours are taken in turn from this list, starting at a random one for each board.
  const std::vector<Colour> jars = {st.ink("c1", "#f7a8c4"), st.ink("c2", "#9fd68a"), st.ink("c3", "#ffd36b"),
                                    st.ink("c4", "#7ec8e3")};
  for (double y : {0.28, 0.5}) {
    double x = c - 0.3 * u + st.scatter.between(0, 0.03) * u;
    int i = int(st.scatter.between(0, 4));
    // Every draw from the stage's scatter moves the sequence on. Adding, dropping or reordering
    // one changes the items that follow, on the lower board too.
    while (x < c + 0.26 * u) {  // jars, pots and cups of varied size along the board
      const double jw = st.scatter.between(0.05, 0.09) * u, jh = st.scatter.between(0.07, 0.13) * u;
      // The remainder keeps the index inside the list however many items the board takes.
      const Colour jar = jars[size_t(i++) % jars.size()];
      // About three items in ten are round. Their centre lies 0.55 of the height above the board
      // and their half height is also 0.55, so they touch the board exactly.
      if (st.scatter.next() < 0.3) {
        st.out(ellipse({x + jw / 2, y * u - jh * 0.55}, jw * 0.55, jh * 0.55), lighter(jar, 0.2f), edge);
        st.canvas.fill(circle({x + jw / 2, y * u - jh * 0.55}, jw * 0.25), lighter(jar, 0.6f));
      } else {
        st.out(roundRect({x, y * u - jh, x + jw, y * u}, jw * 0.2),
               vertical(lighter(jar, 0.3f), jar, y * u - jh, y * u), edge);
        // The lid overlaps the jar's top by 0.04 of its height and sticks out 0.06 of its width on
        // either side, which hides the jar's rounded upper corners.
        st.out(roundRect({x - jw * 0.06, y * u - jh - jh * 0.14, x + jw * 1.06, y * u - jh + jh * 0.04},
                         jw * 0.1),
               st.ink("lid", "#a46b43"), edge);
        st.canvas.fill(
            roundRect({x + jw * 0.2, y * u - jh * 0.7, x + jw * 0.8, y * u - jh * 0.35}, jw * 0.05),
            kWhite.withAlpha(0.7f));
      }
      x += jw + st.scatter.between(0.015, 0.04) * u;
    }
    // The board follows its jars, so it covers the outline that they grow below their base.
    st.out(roundRect(st.box(-0.33, y, 0.33, y + 0.025), 0.006 * u),
           vertical(lighter(wood, 0.2f), wood, y * u, (y + 0.025) * u), edge);
    for (double dx : {-0.26, 0.26})
      st.out(polygon({{c + dx * u - 0.012 * u, (y + 0.025) * u},
                      {c + dx * u + 0.012 * u, (y + 0.025) * u},
                      {c + dx * u, (y + 0.07) * u}}),
             wood.scaled(0.85f), edge);
  }
}

void drawFridge(Stage& st) {
  const Colour body = st.ink("fill", "#bfe6dc"), edge = st.ink("edge", "#4f7f78");
  const double u = st.u, c = st.cx;
  st.out(roundRect(st.box(-0.19, 0.12, 0.19, 0.95), 0.04 * u),
         vertical(lighter(body, 0.25f), body, 0.12 * u, 0.95 * u), edge);
  // The line at 0.4 splits the front into two doors. The handles run from 0.2 to 0.34 and from
  // 0.45 to 0.62, one on each side of it.
  st.canvas.fill(rect(c - 0.19 * u, 0.395 * u, c + 0.19 * u, 0.405 * u), edge);
  for (auto [y0, y1] : {std::pair{0.2, 0.34}, std::pair{0.45, 0.62}})
    st.out(roundRect(st.box(0.13, y0, 0.15, y1), 0.01 * u), st.ink("handle", "#f4f7f7"), edge);
  const std::vector<Colour> magnets = {st.ink("c1", "#f7a8c4"), st.ink("c2", "#ffd36b"),
                                       st.ink("c3", "#7ec8e3")};
  // The count must not exceed the size of `magnets`. The ranges keep the magnets on the lower door
  // and left of the handle: at most 0.06 plus a radius of 0.018, against 0.13.
  for (int i = 0; i < 3; ++i) {
    const Point p{c + st.scatter.between(-0.13, 0.06) * u, st.scatter.between(0.47, 0.75) * u};
    st.out(circle(p, 0.018 * u), magnets[size_t(i)], edge);
  }
  // Painted after the magnets, so it covers any that fall behind it.
  st.out(roundRect(st.box(-0.1, 0.5, 0.02, 0.62), 0.005 * u), kWhite, edge);  // a note
}

void drawTable(Stage& st) {
  const Colour wood = st.ink("fill", "#c98f57"), edge = st.ink("edge", "#6e4526");
  const double u = st.u, c = st.cx;
  // The legs start at 0.64, inside the tabletop's 0.61 to 0.65, and the top painted next hides
  // their upper ends.
  for (double dx : {-0.3, 0.27})
    st.out(rect(c + dx * u, 0.64 * u, c + (dx + 0.035) * u, 0.95 * u), wood.scaled(0.85f), edge);
  st.out(roundRect(st.box(-0.37, 0.61, 0.37, 0.65), 0.01 * u),
         vertical(lighter(wood, 0.25f), wood, 0.61 * u, 0.65 * u), edge);
  const Colour cloth = st.ink("cloth", "#ff9aa2");
  st.out(polygon({{c - 0.25 * u, 0.605 * u},
                  {c + 0.25 * u, 0.605 * u},
                  {c + 0.2 * u, 0.72 * u},
                  {c - 0.2 * u, 0.72 * u}}),
         cloth, edge);
  for (double dx = -0.2; dx < 0.2; dx += 0.08)
    st.canvas.fill(rect(c + dx * u, 0.605 * u, c + (dx + 0.035) * u, 0.72 * u), kWhite.withAlpha(0.45f));
  // A vase of flowers and a bowl of fruit.
  st.out(roundRect(st.box(-0.19, 0.49, -0.11, 0.6), 0.03 * u), st.ink("vase", "#7ec8e3"), edge);
  // The stems share one foot just below the vase's rim and fan out to -0.2, -0.15 and -0.1. The
  // middle flower hangs 0.02 lower and takes another colour.
  for (int i = 0; i < 3; ++i) {
    const Point tip{c + (-0.2 + 0.05 * i) * u, (0.38 + 0.02 * (i % 2)) * u};
    st.canvas.fill(stroke({{c - 0.15 * u, 0.5 * u}, tip}, 0.005 * u), st.ink("stem", "#5d9c4f"));
    st.out(circle(tip, 0.025 * u), st.ink(i == 1 ? "c3" : "c1", i == 1 ? "#ffd36b" : "#f7a8c4"), edge);
  }
  st.out(ellipse({c + 0.14 * u, 0.59 * u}, 0.1 * u, 0.03 * u), st.ink("bowl", "#f4f7f7"), edge);
  // A fruit's centre at 0.56 and radius of 0.03 put its underside at 0.59, the middle line of the
  // bowl, so the fruit sits in the bowl although it is painted over it.
  for (auto [dx, key, fb] :
       {std::tuple{0.09, "c2", "#9fd68a"}, {0.15, "c4", "#f28b82"}, {0.2, "c3", "#ffd36b"}})
    st.out(circle({c + dx * u, 0.56 * u}, 0.03 * u), st.ink(key, fb), edge);
}

void drawMountain(Stage& st) {
  const Colour rock = st.ink("fill", "#8d93ad"), edge = st.ink("edge", "#4c5170");
  const double u = st.u, c = st.cx;
  // The ranges keep the outline from folding. The peak is at most 0.25, so the next point on the
  // right is at most 0.38, while the right shoulder starts at 0.35 + 0.06 = 0.41. On the left,
  // 0.35 meets a shoulder of at least 0.35.
  const double half = st.scatter.between(0.55, 0.7) * u, peak = st.scatter.between(0.12, 0.25) * u;
  const double px = c + st.scatter.between(-0.12, 0.12) * u;
  const double shoulder = st.scatter.between(0.35, 0.5) * u;
  std::vector<Point> p{
      {c - half, st.floor}, {px - half * 0.45, shoulder},        {px - half * 0.2, peak + 0.1 * u},
      {px, peak},           {px + half * 0.25, peak + 0.13 * u}, {px + half * 0.55, shoulder + 0.06 * u},
      {c + half, st.floor}};
  const Shape hill = polygon(p);
  st.out(hill, vertical(lighter(rock, 0.15f), rock.scaled(0.9f), peak, st.floor), edge);
  // The shaded side, then snow on the top.
  st.canvas.fill(polygon({{px, peak},
                          {px + half * 0.25, peak + 0.13 * u},
                          {px + half * 0.55, shoulder + 0.06 * u},
                          {c + half, st.floor},
                          {px + half * 0.05, st.floor}}),
                 rock.scaled(0.82f), &hill);
  const Colour snow = st.ink("snow", "#ffffff");
  const double line = peak + 0.12 * u;
  std::vector<Point> cap{{px - half * 0.5, line - 0.1 * u}, {px + half * 0.5, line - 0.1 * u}};
  // The ragged lower edge is laid from right to left, because the two points before it ran left to
  // right; the other direction would make the polygon cross itself. Odd points hang lower than
  // even ones, which gives the teeth, and the clip trims the sides to the mountain.
  for (int i = 6; i >= 0; --i)
    cap.push_back({px - half * 0.5 + half * i / 6.0, line + (i % 2 ? 0.03 : -0.01) * u});
  st.canvas.fill(polygon(cap), snow, &hill);
  // A few pines at the foot.
  const Colour pine = st.ink("pine", "#4f9a6a");
  // Pines stand within 0.8 of the half width from the centre, and their feet are slightly above
  // the floor line.
  for (int i = 0; i < 5; ++i) {
    const double x = c + st.scatter.between(-0.5, 0.5) * half * 1.6, ph = st.scatter.between(0.08, 0.14) * u;
    const double y = st.floor - st.scatter.between(0.02, 0.06) * u;
    st.out(polygon({{x, y - ph}, {x + ph * 0.3, y}, {x - ph * 0.3, y}}), pine, edge);
  }
}

void drawGraves(Stage& st) {
  const Colour stone = st.ink("fill", "#9b9bb5"), edge = st.ink("edge", "#3f3957");
  const double u = st.u, c = st.cx;
  // Stones and crosses on a low hill, leaning as old ones do.
  const Shape hill = ellipse({c, 1.02 * u}, 0.62 * u, 0.4 * u);
  // Five markers 0.21 apart, each moved by up to 0.03. The hill was shaped above but is painted
  // after the loop, so that it buries their feet.
  for (int i = 0; i < 5; ++i) {
    const double x = c + (-0.42 + 0.21 * i + st.scatter.between(-0.03, 0.03)) * u;
    // The outer markers start up to 0.12 lower than the middle one, following the fall of the
    // hill.
    const double top = st.scatter.between(0.36, 0.5) * u + std::abs(i - 2) * 0.06 * u;
    const double half = st.scatter.between(0.045, 0.065) * u, foot = 0.8 * u;
    // Turning about the foot leaves the buried end in place while the top leans. `turn` belongs to
    // this pass of the loop, so the next marker gets an angle of its own and not the sum.
    auto turn = st.canvas.push(Affine::rotateAbout({x, foot}, st.scatter.between(-7, 7)));
    // Positions 1 and 4 are crosses; 0, 2 and 3 are rounded slabs.
    if (i % 3 == 1) {
      st.out(rect(x - half * 0.3, top - 0.05 * u, x + half * 0.3, foot), stone, edge);
      st.out(rect(x - half, top, x + half, top + 0.035 * u), stone, edge);
    } else {
      st.out(roundRect({x - half, top, x + half, foot}, half * 0.9),
             vertical(lighter(stone, 0.2f), stone, top, foot), edge);
      for (double dy : {0.05, 0.08})
        st.canvas.fill(rect(x - half * 0.5, top + dy * u, x + half * 0.5, top + (dy + 0.01) * u),
                       edge.withAlpha(0.6f));
    }
  }
  // The hill's top is at 1.02 - 0.4 = 0.62, well above the feet at 0.8.
  st.out(hill, vertical(st.ink("hill", "#4f4870"), st.ink("hill", "#4f4870").scaled(0.8f), 0.62 * u, u),
         edge);
}

void drawHauntedHouse(Stage& st) {
  const Colour wall = st.ink("fill", "#6c5a8f"), edge = st.ink("edge", "#2b2540"),
               roof = st.ink("roof", "#3f3460");
  const Colour lit = st.ink("light", "#ffd86b");
  const double u = st.u, c = st.cx;
  st.out(rect(c - 0.26 * u, 0.5 * u, c + 0.2 * u, 0.95 * u), wall, edge);
  st.out(polygon({{c - 0.31 * u, 0.52 * u}, {c - 0.03 * u, 0.3 * u}, {c + 0.25 * u, 0.52 * u}}), roof, edge);
  // The tower follows the main roof because it has to cover that roof's right end, from 0.12
  // outwards.
  st.out(rect(c + 0.12 * u, 0.3 * u, c + 0.3 * u, 0.95 * u), wall.scaled(0.9f), edge);  // the tower
  st.out(polygon({{c + 0.09 * u, 0.32 * u}, {c + 0.21 * u, 0.12 * u}, {c + 0.33 * u, 0.32 * u}}), roof, edge);
  // Upper left corners of the windows. The two at 0.17 belong to the tower, which spans 0.12 to
  // 0.3; the others are on the main wall.
  for (auto [x, y] : {std::pair{-0.2, 0.6}, {-0.08, 0.6}, {0.17, 0.4}, {0.17, 0.55}, {-0.2, 0.75}}) {
    const Box win = st.box(x, y, x + 0.07, y + 0.08);
    st.out(roundRect(win, 0.01 * u), lit, edge);
    st.canvas.fill(rect(win.centre().x - 0.004 * u, win.y0, win.centre().x + 0.004 * u, win.y1), edge);
  }
  st.out(roundRect(st.box(-0.05, 0.78, 0.04, 0.95), 0.04 * u), roof, edge);
  st.out(circle({c - 0.03 * u, 0.4 * u}, 0.03 * u), lit, edge);
}

void drawDeadTree(Stage& st) {
  const Colour bark = st.ink("fill", "#4a3d5c"), edge = st.ink("edge", "#241d30");
  const double u = st.u, c = st.cx;
  // The function calls itself by name, which a plain `auto` lambda cannot do, hence std::function.
  // The captured references stay valid because it is used only inside this call. Angles are in
  // degrees, and as y grows downwards, -90 points up.
  std::function<void(Point, double, double, double, int)> branch = [&](Point from, double angle, double len,
                                                                       double r, int depth) {
    const double a = angle * std::numbers::pi / 180;
    const Point to{from.x + std::cos(a) * len, from.y + std::sin(a) * len};
    // Moving the middle point sideways bends the limb a little, while both ends stay where the
    // neighbouring limbs expect them.
    const Point mid = lerp(from, to, 0.5) + Point{st.scatter.between(-0.02, 0.02) * u, 0};
    // The outline is the same stroke made wider by the edge width. A limb thins to 0.6 of its
    // radius, and its children start at that radius, so the joints match in thickness.
    st.canvas.fill(stroke({from, mid, to}, r + st.e, r * 0.6 + st.e), edge);
    st.canvas.fill(stroke({from, mid, to}, r, r * 0.6), bark);
    if (depth == 0) return;
    // Two children, one to each side, with uneven angles and lengths so that the crown is not
    // symmetric.
    for (double turn : {-28.0, 24.0})
      branch(to, angle + turn + st.scatter.between(-10, 10), len * st.scatter.between(0.55, 0.75), r * 0.6,
             depth - 1);
  };
  st.out(ellipse({c, 0.95 * u}, 0.25 * u, 0.06 * u), st.ink("hill", "#4f4870"), edge);
  // Depth 4 gives five generations of limbs: 1 + 2 + 4 + 8 + 16 = 31. One more level would about
  // double the strokes. The trunk starts inside the mound, which is painted before it.
  branch({c, 0.93 * u}, -90, 0.32 * u, 0.04 * u, 4);
}

void drawBarn(Stage& st) {
  const Colour wall = st.ink("fill", "#e0574f"), edge = st.ink("edge", "#6e2a2a"),
               trim = st.ink("trim", "#ffffff");
  const double u = st.u, c = st.cx;
  st.out(rect(c - 0.26 * u, 0.52 * u, c + 0.26 * u, 0.95 * u),
         vertical(lighter(wall, 0.1f), wall.scaled(0.9f), 0.52 * u, 0.95 * u), edge);
  // Thin, half clear lines divide the wall into boards. The roof and the door are painted over the
  // wall afterwards.
  for (double x = -0.24; x < 0.26; x += 0.06)
    st.canvas.fill(rect(c + x * u, 0.55 * u, c + (x + 0.004) * u, 0.95 * u), edge.withAlpha(0.35f));
  st.out(polygon({{c - 0.32 * u, 0.54 * u},
                  {c - 0.2 * u, 0.36 * u},
                  {c + 0.2 * u, 0.36 * u},
                  {c + 0.32 * u, 0.54 * u}}),
         st.ink("roof", "#8c5a3c"), edge);
  st.out(rect(c + 0.1 * u, 0.28 * u, c + 0.15 * u, 0.4 * u), st.ink("roof", "#8c5a3c"), edge);  // chimney
  const Box door = st.box(-0.09, 0.7, 0.09, 0.95);
  st.out(rect(door.x0, door.y0, door.x1, door.y1), trim, edge);
  // Wall colour laid over the trim, inset by 0.015 at the left, top and right but not at the
  // bottom. What remains of the trim reads as a door frame without a sill.
  st.canvas.fill(rect(door.x0 + 0.015 * u, door.y0 + 0.015 * u, door.x1 - 0.015 * u, door.y1),
                 wall.scaled(0.9f));
  st.canvas.fill(stroke({{door.x0, door.y0}, {door.x1, door.y1}}, 0.008 * u), trim);
  st.canvas.fill(stroke({{door.x1, door.y0}, {door.x0, door.y1}}, 0.008 * u), trim);
  st.out(roundRect(st.box(-0.05, 0.55, 0.05, 0.64), 0.01 * u), st.ink("light", "#ffe9a8"), edge);
  // A fence beside it.
  for (double x = 0.3; x < 0.55; x += 0.06)
    st.out(rect(c + x * u, 0.8 * u, c + (x + 0.02) * u, 0.95 * u), trim, edge);
  // The rail follows the posts, so it runs across their fronts.
  st.out(rect(c + 0.28 * u, 0.84 * u, c + 0.56 * u, 0.855 * u), trim, edge);
}

void drawWindmill(Stage& st) {
  const Colour wall = st.ink("fill", "#f4e2c4"), edge = st.ink("edge", "#6b4a32"),
               blade = st.ink("blade", "#fff8ec");
  const double u = st.u, c = st.cx;
  st.out(polygon({{c - 0.08 * u, 0.35 * u},
                  {c + 0.08 * u, 0.35 * u},
                  {c + 0.14 * u, 0.95 * u},
                  {c - 0.14 * u, 0.95 * u}}),
         vertical(lighter(wall, 0.2f), wall, 0.35 * u, 0.95 * u), edge);
  st.out(polygon({{c - 0.11 * u, 0.36 * u}, {c, 0.24 * u}, {c + 0.11 * u, 0.36 * u}}),
         st.ink("roof", "#c0674a"), edge);
  st.out(roundRect(st.box(-0.035, 0.78, 0.035, 0.95), 0.03 * u), st.ink("roof", "#c0674a"), edge);
  st.out(roundRect(st.box(-0.025, 0.5, 0.025, 0.57), 0.02 * u), st.ink("light", "#ffe9a8"), edge);
  const Point hub{c, 0.36 * u};
  // Degrees for the first sail; the others follow at 90 apart. With the default the sails stand at
  // 20, 110, 200 and 290. As the four are alike, adding 90 changes nothing but the order in which
  // they are painted.
  const double spin = st.ink.row.number("spin", 20);
  for (int i = 0; i < 4; ++i) {
    // Each sail is drawn as if it pointed straight up from the hub, and the transform turns it
    // into place. It is undone at the end of each pass, so the angles do not add up.
    auto turn = st.canvas.push(Affine::rotateAbout(hub, spin + 90 * i));
    st.out(rect(hub.x - 0.008 * u, hub.y - 0.3 * u, hub.x + 0.008 * u, hub.y), edge, edge);
    // The cloth lies on one side of the spar only, so the four sails look like a pinwheel and show
    // a direction of turn.
    const Shape sail = rect(hub.x + 0.008 * u, hub.y - 0.29 * u, hub.x + 0.07 * u, hub.y - 0.06 * u);
    st.out(sail, blade, edge);
    for (double y = -0.26; y < -0.07; y += 0.05)
      st.canvas.fill(rect(hub.x + 0.008 * u, hub.y + y * u, hub.x + 0.07 * u, hub.y + (y + 0.004) * u),
                     edge.withAlpha(0.6f));
  }
  // Painted last to hide the point where the four spars meet.
  st.out(circle(hub, 0.025 * u), st.ink("roof", "#c0674a"), edge);
}

// Small motifs of the later levels, for their cards.
void drawTent(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour a = st.ink("fill", "#ff7b7b"), b = st.ink("fill2", "#ffffff"),
               edge = st.ink("edge", "#7a2f3f");
  const Shape tent = polygon({{c - 0.35 * u, 0.93 * u}, {c, 0.35 * u}, {c + 0.35 * u, 0.93 * u}});
  st.out(tent, a, edge);
  // The base is split into six parts of about 0.117 each. Parts 0, 2 and 4 are painted in the
  // second colour and the rest keep the first. The clip holds the wedges to the tent's outline.
  for (int i = 0; i < 6; i += 2)
    st.canvas.fill(polygon({{c, 0.35 * u},
                            {c + (-0.35 + 0.117 * i) * u, 0.93 * u},
                            {c + (-0.35 + 0.117 * (i + 1)) * u, 0.93 * u}}),
                   b, &tent);
  st.out(stroke({{c, 0.36 * u}, {c, 0.22 * u}}, 0.008 * u), edge, edge);
  st.out(polygon({{c, 0.22 * u}, {c + 0.1 * u, 0.25 * u}, {c, 0.28 * u}}), st.ink("flag", "#ffd36b"), edge);
}

void drawPlanet(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour fill = st.ink("fill", "#b39ddb"), edge = st.ink("edge", "#3b2f6b");
  const Point p{c, 0.55 * u};
  // The tilted disc is painted before the ball and again after it, the second time clipped to
  // `front`. Both passes need the same centre, radii and tilt, or their edges would not line up.
  st.canvas.fill(ellipse(p, 0.42 * u, 0.08 * u, -15).grown(st.e), edge);
  st.canvas.fill(ellipse(p, 0.42 * u, 0.08 * u, -15), st.ink("ring", "#ffd36b"));
  const Shape ball = circle(p, 0.22 * u);
  st.out(ball, vertical(lighter(fill, 0.3f), fill, p.y - 0.22 * u, p.y + 0.22 * u), edge);
  // The upper side climbs 0.27 over a width of 1, about 15 degrees, which matches the tilt of the
  // disc.
  const Shape front = polygon(
      {{c - 0.5 * u, 0.6 * u}, {c + 0.5 * u, 0.33 * u}, {c + 0.5 * u, 0.5 * u}, {c - 0.5 * u, 0.8 * u}});
  st.canvas.fill(ellipse(p, 0.42 * u, 0.08 * u, -15).grown(st.e), edge, &front);
  st.canvas.fill(ellipse(p, 0.42 * u, 0.08 * u, -15), st.ink("ring", "#ffd36b"), &front);
}

void drawPine(Stage& st) {
  const double u = st.u, c = st.cx;
  // The fallback for snow equals the fallback for fill, so a row that sets neither shows no snow
  // caps. A row that changes only the fill gets caps in the default green.
  const Colour fill = st.ink("fill", "#4f9a6a"), edge = st.ink("edge", "#23472f"),
               snow = st.ink("snow", "#4f9a6a");
  st.out(rect(c - 0.03 * u, 0.78 * u, c + 0.03 * u, 0.95 * u), st.ink("trunk", "#8c5a3c"), edge);
  // Tiers start at 0.25, 0.42 and 0.59 and are each 0.25 tall, so a tier covers the lowest 0.08 of
  // the one above. They widen downwards, and the last one ends at 0.84, over the top of the trunk.
  for (int i = 0; i < 3; ++i) {
    const double top = (0.25 + 0.17 * i) * u, half = (0.16 + 0.07 * i) * u;
    const Shape tier = polygon({{c, top}, {c + half, top + 0.25 * u}, {c - half, top + 0.25 * u}});
    st.out(tier, fill, edge);
    // The cap is half as wide as the tier at 0.12 down, where the tier itself has reached only
    // 0.48. The clip cuts off that small excess, so the snow meets the sloping sides exactly.
    st.canvas.fill(polygon({{c, top}, {c + half * 0.5, top + 0.12 * u}, {c - half * 0.5, top + 0.12 * u}}),
                   snow, &tier);
  }
}

void drawGear(Stage& st) {
  const double u = st.u, c = st.cx;
  // The pictogram gets a square of 0.6 standing on 0.95, and an outline half as thick again as the
  // stage's.
  drawPictogram(st.canvas, "gear", {c - 0.3 * u, 0.35 * u, c + 0.3 * u, 0.95 * u}, st.ink("fill", "#b0bec5"),
                st.ink("edge", "#455a64"), st.e * 1.5);
}

void drawEgg(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour fill = st.ink("fill", "#fff3e0"), edge = st.ink("edge", "#8d6e63");
  const Shape egg = ellipse({c, 0.62 * u}, 0.2 * u, 0.27 * u);
  st.out(egg, vertical(kWhite, fill, 0.35 * u, 0.9 * u), edge);
  // The bands span the egg's greatest width and are cut to its curve by the clip.
  for (double y : {0.55, 0.7})
    st.canvas.fill(stroke({{c - 0.2 * u, y * u},
                           {c - 0.1 * u, (y - 0.04) * u},
                           {c, y * u},
                           {c + 0.1 * u, (y - 0.04) * u},
                           {c + 0.2 * u, y * u}},
                          0.018 * u),
                   st.ink("band", "#f7a8c4"), &egg);
}

void drawCastle(Stage& st) {
  const double u = st.u, c = st.cx;
  const Colour wall = st.ink("fill", "#c5cae9"), edge = st.ink("edge", "#3949ab");
  // The towers come before the wall, which overlaps each of them by 0.02 and so hides their inner
  // edges.
  for (double dx : {-0.28, 0.16}) {
    st.out(rect(c + dx * u, 0.4 * u, c + (dx + 0.12) * u, 0.95 * u), wall.scaled(0.92f), edge);
    st.out(polygon({{c + (dx - 0.02) * u, 0.41 * u},
                    {c + (dx + 0.06) * u, 0.26 * u},
                    {c + (dx + 0.14) * u, 0.41 * u}}),
           st.ink("roof", "#ef5350"), edge);
  }
  st.out(rect(c - 0.18 * u, 0.55 * u, c + 0.18 * u, 0.95 * u), wall, edge);
  // Battlements start at -0.18, -0.09, 0 and 0.09. Stopping at 0.17 and not at 0.18 keeps a
  // rounding error from letting a fifth one through at the wall's right end.
  for (double dx = -0.18; dx < 0.17; dx += 0.09)
    st.out(rect(c + dx * u, 0.5 * u, c + (dx + 0.05) * u, 0.56 * u), wall, edge);
  st.out(roundRect(st.box(-0.06, 0.75, 0.06, 0.95), 0.06 * u), st.ink("door", "#6d4c41"), edge);
}

// The one list of names for both the decor of a level and the motifs of the cards; a painter added
// here can be used by either. The table is built on the first call and lives until the program
// ends, so the returned reference stays valid.
const std::map<std::string, void (*)(Stage&)>& decorKinds() {
  static const std::map<std::string, void (*)(Stage&)> table = {
      {"hood", drawHood},     {"oven", drawOven},          {"shelf", drawShelf},
      {"fridge", drawFridge}, {"table", drawTable},        {"mountain", drawMountain},
      {"graves", drawGraves}, {"house", drawHauntedHouse}, {"tree", drawDeadTree},
      {"barn", drawBarn},     {"windmill", drawWindmill},  {"tent", drawTent},
      {"planet", drawPlanet}, {"pine", drawPine},          {"gear", drawGear},
      {"egg", drawEgg},       {"castle", drawCastle}};
  return table;
}

}  // namespace

void paintLevelSky(Canvas& canvas, const Row& row, const Picture& picture) {
  // A fade of 0 leaves the row's colours as they are, so the haze given here has no effect.
  paintSky(canvas, Inks{row, 0, kWhite}, row.text("kind"), picture.box, seedOf(row));
}

void paintDecor(Canvas& canvas, const Row& row, const Picture& picture) {
  const auto it = decorKinds().find(row.text("kind"));
  // A misspelt or absent kind stops with the row's file in the message. The check comes before any
  // drawing, and also keeps the end iterator from being followed below.
  if (it == decorKinds().end())
    throw std::runtime_error(row.file() + ": no decor of kind \"" + row.text("kind") + "\"");
  onStage(canvas, row, picture, it->second);
}

// ---------------------------------------------------------------- sky dwellers

void paintCloud(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  // The drawing is measured from 0, 0 and takes only its size from the box, so the picture is
  // expected to start at the origin. The bat and the ghost work the same way.
  Scatter s(seedOf(row));
  const Colour fill = row.colour("fill", "#ffffff"), shade = row.colour("shade", "#dbe9f5");
  const Colour edge = row.colour("edge", "#a9c3dc");
  std::vector<Shape> puffs{roundRect({w * 0.08, h * 0.55, w * 0.92, h * 0.9}, h * 0.17)};
  const int n = int(row.number("puffs", 4));
  // Puffs are spread from 0.2 to 0.8 of the width; four of them stand at 0.2, 0.4, 0.6 and 0.8,
  // and the third is a quarter larger. The std::max avoids a division by zero for a single puff,
  // which then stands at 0.2. With none, the flat base alone is drawn.
  for (int i = 0; i < n; ++i) {
    const double x = w * (0.2 + 0.6 * i / std::max(1, n - 1)),
                 r = h * s.between(0.22, 0.34) * (i == n / 2 ? 1.25 : 1);
    // Setting the centre one radius above 0.88 puts every puff on the same base line, whatever its
    // size.
    puffs.push_back(circle({x, h * 0.88 - r}, r));
  }
  const double e = h * 0.03;
  // Edges of all the puffs first, then all the fills. Outlining each puff in turn would leave
  // lines inside the cloud. The fills share one gradient range, so the shading runs on from puff
  // to puff.
  for (const Shape& p : puffs) canvas.fill(p.grown(e), edge);
  for (const Shape& p : puffs) canvas.fill(p, vertical(fill, shade, h * 0.2, h * 0.92));
  canvas.fill(roundRect({w * 0.12, h * 0.78, w * 0.88, h * 0.88}, h * 0.05), shade);
}

void paintBat(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double u = b.height(), c = b.centre().x;
  const Colour body = row.colour("fill", "#3b3153"), edge = row.colour("edge", "#1b1526");
  const double lift = row.number("wings", 0);  // -1 down .. 1 up
  const double e = u * 0.025;
  // One wing, mirrored by the sign of `side`. The points near the body do not depend on `lift`, so
  // the wing swings as if hinged: its tip goes from 0.6 of the height at -1 to 0.2 at 1.
  for (double side : {-1.0, 1.0}) {
    std::vector<Point> wing{{c + side * u * 0.08, u * 0.45},
                            {c + side * u * 0.28, u * (0.32 - 0.15 * lift)},
                            {c + side * u * 0.47, u * (0.4 - 0.2 * lift)},
                            {c + side * u * 0.4, u * (0.55 - 0.1 * lift)},
                            {c + side * u * 0.31, u * (0.5 - 0.05 * lift)},
                            {c + side * u * 0.22, u * 0.6},
                            {c + side * u * 0.1, u * 0.58}};
    outlined(canvas, polygon(wing), body, edge, e);
  }
  // The body follows the wings and covers their roots; the ears and the face then lie on top of
  // it.
  outlined(canvas, ellipse({c, u * 0.52}, u * 0.11, u * 0.15), body, edge, e);
  for (double side : {-1.0, 1.0})
    outlined(canvas,
             polygon({{c + side * u * 0.03, u * 0.4},
                      {c + side * u * 0.09, u * 0.28},
                      {c + side * u * 0.1, u * 0.42}}),
             body, edge, e);
  for (double side : {-1.0, 1.0}) {
    canvas.fill(circle({c + side * u * 0.045, u * 0.47}, u * 0.03), row.colour("eyes", "#ffd86b"));
    canvas.fill(circle({c + side * u * 0.045, u * 0.475}, u * 0.012), edge);
  }
  canvas.fill(polygon({{c - u * 0.03, u * 0.56}, {c - u * 0.015, u * 0.6}, {c, u * 0.56}}), kWhite);
}

void paintGhost(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const Colour fill = row.colour("fill", "#f4f0ff"), edge = row.colour("edge", "#8a7fb8");
  // The round head, the sides, and a hem of four waves.
  std::vector<Point> sheet = arcPoints({w * 0.5, h * 0.4}, w * 0.36, 180, 360, 16);
  // The arc ends at the right, at 0.5 + 0.36 = 0.86 of the width, so the hem starts there and runs
  // back to 0.14. Even points hang to 0.95 of the height and odd ones stop at 0.86.
  for (int i = 0; i <= 8; ++i) sheet.push_back({w * (0.86 - 0.72 * i / 8.0), h * (i % 2 ? 0.86 : 0.95)});
  const Shape body = polygon(sheet);
  canvas.fill(body.grown(w * 0.03), edge.withAlpha(0.8f));
  canvas.fill(body, vertical(fill, fill.mixed(edge, 0.25f), h * 0.1, h * 0.95));
  canvas.fill(ellipse({w * 0.38, h * 0.36}, w * 0.06, h * 0.07), row.colour("eyes", "#2b2540"));
  canvas.fill(ellipse({w * 0.62, h * 0.36}, w * 0.06, h * 0.07), row.colour("eyes", "#2b2540"));
  canvas.fill(ellipse({w * 0.5, h * 0.52}, w * 0.07, h * 0.06), row.colour("eyes", "#2b2540"));
  canvas.fill(ellipse({w * 0.3, h * 0.47}, w * 0.05, h * 0.025),
              row.colour("cheek", "#ffb3c7").withAlpha(0.7f));
  canvas.fill(ellipse({w * 0.7, h * 0.47}, w * 0.05, h * 0.025),
              row.colour("cheek", "#ffb3c7").withAlpha(0.7f));
}

void paintMoon(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const Point c = b.centre();
  const double r = b.height() * 0.36;
  const Colour fill = row.colour("fill", "#fff3c4");
  // Two translucent discs under the moon. Where they overlap the tint adds up, so the glow weakens
  // outwards in two steps.
  canvas.fill(circle(c, r * 1.35), fill.withAlpha(0.18f));
  canvas.fill(circle(c, r * 1.15), fill.withAlpha(0.25f));
  canvas.fill(circle(c, r), vertical(lighter(fill, 0.4f), fill.scaled(0.92f), c.y - r, c.y + r));
  // Offsets and sizes in moon radii. The farthest crater reaches about 0.59 of the radius, so they
  // need no clip.
  for (auto [dx, dy, k] :
       {std::tuple{-0.3, -0.2, 0.22}, {0.25, 0.1, 0.16}, {-0.05, 0.4, 0.12}, {0.35, -0.35, 0.09}})
    canvas.fill(circle({c.x + dx * r, c.y + dy * r}, k * r), fill.scaled(0.88f));
}

// ---------------------------------------------------------------- the bottom band
// A full-screen picture, clear above the band. The band's body starts at 0.87 of the
// screen's height; its drawn top ripples a little above that.

void paintBottomBand(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double top = h * row.number("top", 0.865);
  Scatter s(seedOf(row));
  // A row without a kind is water, and a kind other than "water" is painted as earth. The flag
  // also picks the fallback colours, which a row may override one by one.
  const bool water = row.text("kind", "water") == "water";
  const Colour fill = row.colour("fill", water ? "#6cc3ea" : "#6a4a3a");
  const Colour fill2 = row.colour("fill2", water ? "#2f86c4" : "#3e2a24");
  const Colour edge = row.colour("edge", water ? "#ffffff" : "#2a1c18");
  std::vector<Point> surface{{-1, h + 1}};
  const int n = 48;
  // The water's top is a regular wave of about seven crests over the 48 steps. The earth's is
  // random, and only then are numbers taken from the scatter.
  for (int i = 0; i <= n; ++i) {
    const double x = w * i / n;
    const double wave = water ? std::sin(i * 0.9) * h * 0.006 : s.between(-0.006, 0.004) * h;
    surface.push_back({x, top + wave});
  }
  surface.push_back({w + 1, h + 1});
  const Shape band = polygon(surface);
  // The band reaches one unit past the sides and bottom of the picture, so its grown edge shows
  // along the top only.
  canvas.fill(band.grown(h * 0.006), edge.withAlpha(water ? 0.9f : 1.0f));
  canvas.fill(band, vertical(fill, fill2, top, h));
  if (water) {
    const Colour foam = row.colour("foam", "#ffffff");
    // Four rows of foam, each fainter than the one above: 0.55, 0.45, 0.35 and 0.25. Strokes start
    // at least 0.12 of the width apart and are at most 0.07 long, so they do not run into each
    // other.
    for (int line = 0; line < 4; ++line) {
      const double y = top + h * (0.025 + line * 0.028);
      for (double x = s.between(0, w * 0.1); x < w; x += w * s.between(0.12, 0.2)) {
        const double len = w * s.between(0.03, 0.07);
        canvas.fill(stroke({{x, y}, {x + len * 0.5, y - h * 0.004}, {x + len, y}}, h * 0.0025),
                    foam.withAlpha(0.55f - 0.1f * line));
      }
    }
    return;
  }
  // Earth: stones, bones or roots, and tufts along the top.
  const Colour stone = row.colour("stone", "#8a7d8c"), tuft = row.colour("tuft", "#4f8a6b");
  // The pebbles are clipped to the band because the uneven surface may dip beneath the line they
  // are measured from.
  for (int i = 0; i < 40; ++i) {
    const Point c{s.between(0, w), s.between(top + h * 0.02, h * 0.99)};
    const double r = h * s.between(0.004, 0.01);
    canvas.fill(ellipse(c, r * 1.4, r, s.between(-20, 20)), stone.withAlpha(float(s.between(0.5, 0.9))),
                &band);
  }
  // Naming a "bone" colour is what turns the bones on; the fallback below is therefore only a
  // formality.
  if (row.has("bone")) {
    const Colour bone = row.colour("bone", "#e8e2d4");
    for (int i = 0; i < 6; ++i) {
      // Spread evenly from 0.08 to 0.88 of the width, so that bones do not pile up. The shift of
      // 10 is in picture units and does not grow with the picture.
      const Point c{w * (0.08 + 0.16 * i) + s.between(-10, 10), top + h * s.between(0.04, 0.1)};
      auto turn = canvas.push(Affine::rotateAbout(c, s.between(-30, 30)));
      canvas.fill(stroke({{c.x - h * 0.02, c.y}, {c.x + h * 0.02, c.y}}, h * 0.005), bone);
      // Two round knobs at each end of the shaft.
      for (double dx : {-0.02, 0.02})
        for (double dy : {-0.005, 0.005}) canvas.fill(circle({c.x + dx * h, c.y + dy * h}, h * 0.006), bone);
    }
  }
  // The spacing is in picture units, so a wider picture gets more tufts, not wider gaps. They are
  // not clipped, because the blades have to rise above the surface.
  for (double x = s.between(0, 8); x < w; x += s.between(6, 16)) {
    const double y = top + s.between(-0.002, 0.004) * h, t = h * s.between(0.012, 0.022);
    // Two blades with a notch between them, the left at full height and the right at 0.7 of it.
    // The foot goes below the surface line so that no gap shows under it.
    canvas.fill(polygon({{x - t * 0.4, y + t * 0.3},
                         {x - t * 0.15, y - t},
                         {x + t * 0.05, y + t * 0.1},
                         {x + t * 0.35, y - t * 0.7},
                         {x + t * 0.45, y + t * 0.3}}),
                tuft);
  }
}

// ---------------------------------------------------------------- splashes

void paintSplashFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const double t = (picture.frame - 1) / 3.0;  // 0 .. 1 over the four frames
  const Colour fill = row.colour("fill", "#bfe8ff"), edge = row.colour("edge", "#2f86c4");
  // A fixed seed, with the same draws in each frame: a dust puff or speck keeps its own random
  // share from frame to frame, and only `t` moves it. A seed that changed with the frame would
  // make the cloud flicker.
  Scatter s(11);
  auto local = canvas.push(Affine::translate(b.x0, b.y0));
  if (row.text("kind", "water") == "water") {
    // A crown of water rising from the middle of the bottom edge, then drops falling away.
    const double rise = std::sin(std::min(1.0, t * 1.4) * std::numbers::pi * 0.5);
    // Fades slowly at first: 1, 0.93, 0.73 and 0.4 over the four frames.
    const float alpha = float(1 - 0.6 * t * t);
    for (int i = 0; i < 7; ++i) {
      const double side = (i - 3) / 3.0;
      const Point base{w * (0.5 + side * 0.18), h};
      // The rise is fastest at the start, while the fall grows with the square of time. The middle
      // jet's tip is at 1.0, 0.49, 0.38 and 0.65 of the height in turn, so it is highest in the
      // third frame. Outer jets rise less and spread further.
      const Point tip{w * (0.5 + side * (0.25 + 0.25 * t)),
                      h * (1 - (0.85 - 0.25 * std::abs(side)) * rise) + h * 0.5 * t * t};
      const double r = h * (0.09 - 0.02 * std::abs(side));
      canvas.fill(stroke({base, tip}, r * 1.3, r * 0.8).grown(h * 0.04), edge.withAlpha(alpha));
      canvas.fill(stroke({base, tip}, r * 1.3, r * 0.8), fill.withAlpha(alpha));
      // Loose drops appear from the second frame on, where `t` is a third.
      if (t > 0.3) canvas.fill(circle({tip.x + side * w * 0.05, tip.y - h * 0.1}, r), fill.withAlpha(alpha));
    }
    canvas.fill(ellipse({w * 0.5, h * 0.97}, w * (0.2 + 0.25 * t), h * 0.12), kWhite.withAlpha(alpha));
    return;
  }
  // Dust: a cloud of puffs that swells and fades, with specks flung out. All the edges go
  // first, so the puffs merge into one cloud.
  const float alpha = float(0.95 - 0.75 * t);
  std::vector<Shape> puffs{circle({w * 0.5, h * 0.74}, w * (0.17 + 0.05 * t))};
  for (int i = 0; i < 6; ++i) {
    // The angles run from just past 180 to just short of 360 degrees. With y growing downwards,
    // that is a fan over the ground and not below it.
    const double a = std::numbers::pi * (1.05 + 0.9 * i / 5.0);
    const double d = w * (0.1 + 0.12 * t) * s.between(0.8, 1.2);
    puffs.push_back(circle({w * 0.5 + std::cos(a) * d * 1.3, h * 0.78 + std::sin(a) * d},
                           w * (0.12 + 0.05 * t) * s.between(0.8, 1.2)));
  }
  // A shape carries its bounds with it, so the joined cloud needs a box around all its puffs. The
  // first puff is in the list before the loop, so there is one to start from.
  Box bounds = puffs[0].bounds;
  for (const Shape& p : puffs)
    bounds = {std::min(bounds.x0, p.bounds.x0), std::min(bounds.y0, p.bounds.y0),
              std::max(bounds.x1, p.bounds.x1), std::max(bounds.y1, p.bounds.y1)};
  // The distance to a union is the smallest distance to its parts. As one shape the cloud is
  // blended once; separate translucent puffs would show darker where they overlap. The puffs are
  // captured by copy, so the shape does not depend on the local list.
  const Shape cloud{[puffs](Point q) {
                      double d = 1e30;
                      for (const Shape& p : puffs) d = std::min(d, p.distance(q));
                      return d;
                    },
                    bounds};
  canvas.fill(cloud.grown(w * 0.025), edge.withAlpha(alpha * 0.8f));
  canvas.fill(cloud, fill.withAlpha(alpha));
  for (int i = 0; i < 8; ++i) {
    // Specks fly out in the upper half circle, and the term in t * t pulls them down again in the
    // later frames.
    const double a = std::numbers::pi * (1.1 + 0.8 * s.next());
    const double d = w * (0.2 + 0.35 * t) * s.between(0.7, 1.1);
    canvas.fill(circle({w * 0.5 + std::cos(a) * d, h * 0.8 + std::sin(a) * d + h * 0.3 * t * t}, w * 0.025),
                edge.withAlpha(alpha));
  }
}

// ---------------------------------------------------------------- platform pieces
// Drawn in art pixels (x from the picture's left edge, y up from its bottom edge), so the
// heights of the level tables are used as they stand: the drawn top of a ground piece, or
// of a ledge, is its surface height; a hanging piece's drawn underside is its surface.

namespace {

// One level stretch of a piece, in art pixels. A list of them runs from left to right, each
// starting where the one before ends; paintPiece takes the first and last as the piece's ends.
struct Step {
  double x0, x1, height;
};

// The piece's colours, looked up once, so that piecePattern needs no row.
struct PieceInks {
  Colour fill, fill2, top, edge, mark;
};

// Textures one area of a piece, clipped to the whole `body`. y points up here, so area.y0 is the
// bottom. `topLine` is where the texture should stop below the walking face. A pattern name not
// handled by a branch gets the stones at the end. The scatter is shared, so successive areas
// differ.
void piecePattern(Canvas& canvas, const std::string& pattern, const Shape& body, Box area,
                  const PieceInks& ink, Scatter& s, double topLine) {
  const double e = 8;
  if (pattern == "cabinet") {  // a door per tile, with its knob
    const double x0 = area.x0 + 16, x1 = area.x1 - 16, y0 = area.y0 + 34, y1 = topLine - 34;
    // An area too small for a sensible door is left plain. A full tile of 127.5 leaves 95.5 for
    // the door after the margins.
    if (x1 - x0 < 40 || y1 - y0 < 60) return;
    const Shape door = roundRect({x0, y0, x1, y1}, 12);
    canvas.fill(door.grown(e * 0.6), ink.edge.withAlpha(0.55f), &body);
    canvas.fill(door, vertical(lighter(ink.fill, 0.18f), ink.fill, y1, y0), &body);
    canvas.fill(circle({x1 - 22, y1 - 40}, 9).grown(4), ink.edge, &body);
    canvas.fill(circle({x1 - 22, y1 - 40}, 9), ink.mark, &body);
    return;
  }
  if (pattern == "bricks") {
    // Two bricks of 63.75 make 127.5, the same tile width that paintPiece uses for cabinet doors.
    // Odd courses are shifted by half a brick.
    const double rowHeight = 64, brick = 63.75;
    int line = 0;
    for (double y = area.y0; y < topLine; y += rowHeight, ++line) {
      // The joints run past the sides of the area, and the clip to `body` ends them at the piece's
      // outline.
      canvas.fill(rect(area.x0 - 20, y - 3, area.x1 + 20, y + 3), ink.mark.withAlpha(0.55f), &body);
      for (double x = area.x0 + (line % 2 ? brick / 2 : 0); x < area.x1; x += brick)
        canvas.fill(rect(x - 3, y, x + 3, y + rowHeight), ink.mark.withAlpha(0.55f), &body);
    }
    return;
  }
  if (pattern == "wood") {  // planks along the long side
    // Boards follow the longer side: only an area more than one and a half times as tall as it is
    // wide gets upright ones. Both loops stop 10 short of the far side, which avoids a sliver of a
    // board there.
    const bool upright = area.height() > area.width() * 1.5;
    if (upright)
      for (double x = area.x0 + 45; x < area.x1 - 10; x += 45)
        canvas.fill(rect(x - 2.5, area.y0, x + 2.5, area.y1), ink.mark.withAlpha(0.6f), &body);
    else
      for (double y = area.y0 + 28; y < area.y1 - 10; y += 28)
        canvas.fill(rect(area.x0 - 20, y - 2.5, area.x1 + 20, y + 2.5), ink.mark.withAlpha(0.6f), &body);
    // About one knot per 9000 square art pixels and at least one: an area of 300 by 64 gets
    // int(2.13) + 1 = 3. They are stretched along the boards.
    for (int i = 0; i < int(area.width() * area.height() / 9000) + 1; ++i) {
      const Point c{s.between(area.x0 + 12, area.x1 - 12), s.between(area.y0 + 12, area.y1 - 12)};
      canvas.fill(ellipse(c, upright ? 3 : 14, upright ? 14 : 3), ink.mark.withAlpha(0.35f), &body);
    }
    return;
  }
  // Stones or soil: a scatter of pebbles kept clear of the piece's sides, so tiles repeat.
  const bool soil = pattern == "soil";
  // Soil is strewn more densely than stone. For an area 255 wide and 200 high, soil gets 9 + 1 =
  // 10 marks and stone 7 + 1 = 8.
  const int count = int(area.width() * (topLine - area.y0) / (soil ? 5200.0 : 7000.0)) + 1;
  for (int i = 0; i < count; ++i) {
    const double rx = s.between(soil ? 9 : 14, soil ? 18 : 26), ry = rx * s.between(0.55, 0.8);
    // The margins include the pebble's own radii, so a pebble keeps at least 6 from the sides, and
    // nothing is cut where two tiles meet.
    const Point c{s.between(area.x0 + rx + 6, area.x1 - rx - 6),
                  s.between(area.y0 + ry + 10, topLine - ry - 14)};
    const Colour tone = ink.mark.mixed(ink.fill, float(s.between(0, 0.5)));
    // About three in ten marks in soil are thin bent strokes. Stone skips the draw altogether, so
    // the two patterns diverge even with the same seed.
    if (soil && s.next() < 0.3) {
      canvas.fill(stroke({{c.x - rx, c.y}, {c.x, c.y - ry * 0.6}, {c.x + rx, c.y - ry * 0.2}}, 2.5), tone,
                  &body);
      continue;
    }
    canvas.fill(ellipse(c, rx, ry, s.between(-25, 25)), tone.withAlpha(0.8f), &body);
    // A highlight towards the upper left; plus is up in this space.
    canvas.fill(ellipse({c.x - rx * 0.2, c.y + ry * 0.25}, rx * 0.45, ry * 0.3),
                lighter(tone, 0.35f).withAlpha(0.6f), &body);
  }
}

}  // namespace

void paintPiece(Canvas& canvas, const Row& row, const Picture& picture) {
  // Works in stages: collect the steps, trace one outline around them, fill the edge and body,
  // texture each step, then lay the walking face over the texture. The later stages are clipped to
  // the body, so they may overshoot it freely.
  const ArtSpace art(picture.box);
  const double width = art.width(), e = 8;
  // y up from the bottom edge, in art pixels.
  auto space = canvas.push(Affine::translate(picture.box.x0, picture.box.y1) * Affine::scale(art.k, -art.k));
  std::vector<Step> steps;
  const std::vector<double> span = row.numbers("span");
  const double left = span.size() == 2 ? span[0] : 0, right = span.size() == 2 ? span[1] : width;
  // "steps" replaces both "span" and "surface". Each entry is left, right and surface height. The
  // list needs at least one entry, from left to right, since front() and back() are read without a
  // check.
  if (row.has("steps")) {
    for (const auto& step : row.json()["steps"]) steps.push_back({step[0], step[1], step[2]});
  } else {
    steps.push_back({left, right, row.number("surface")});
  }
  // "ends" names the sides that are finished; "left" means that the right side is open to a
  // neighbour.
  const std::string ends = row.text("ends", "both"), kind = row.text("kind", "ground");
  const bool openLeft = ends == "right" || ends == "none", openRight = ends == "left" || ends == "none";
  // A finished side is drawn in by 8, so that the edge grown later lands exactly on the step's
  // end. An open side runs 24 past it, which puts its edge outside the picture. A piece from 0 to
  // 127.5 with only its left end finished spans 8 to 151.5.
  const double x0 = openLeft ? steps.front().x0 - 3 * e : steps.front().x0 + e;
  const double x1 = openRight ? steps.back().x1 + 3 * e : steps.back().x1 - e;
  const double chamfer = row.number("chamfer", 22);
  const double thick = row.number("thick", 64);
  // Where the solid lies, one step at a time: its top line and its bottom line.
  auto topOf = [&](const Step& s) {
    // Carried past the art's full height, so a hanging piece shows no upper edge.
    if (kind == "hanging") return kLevelArtHeight + 3 * e;
    // The edge adds 8 all round, so the solid is made smaller by that much. An "under" piece at
    // height 300 with a thickness of 64 has its solid from 308 to 356 and is drawn from 300 to
    // 364.
    if (kind == "under") return s.height + thick - e;
    return s.height - e;
  };
  auto bottomOf = [&](const Step& s) {
    if (kind == "hanging" || kind == "under") return s.height + e;
    // A ledge hangs down from its surface: at height 300 and thickness 64 the solid spans 244 to
    // 292, and 236 to 300 with its edge.
    if (kind == "ledge") return s.height - thick + e;
    return row.number("base", 190.0);
  };
  std::vector<Point> outline;
  // Drops a point that repeats the one before. This happens at open ends, where a chamfer of 0
  // merges three points into one, and between steps of equal height. Sides of no length thus stay
  // out of the polygon.
  auto add = [&outline](Point p) {
    if (outline.empty() || std::hypot(p.x - outline.back().x, p.y - outline.back().y) > 1e-6)
      outline.push_back(p);
  };
  // Up the left side, along each top, down the right side, then back along the bottoms.
  const double cl = openLeft ? 0 : chamfer, cr = openRight ? 0 : chamfer;
  const bool ground = kind == "ground";
  // Ground has square lower corners; the other kinds are chamfered there as well.
  add({x0, bottomOf(steps.front()) + (ground ? 0 : cl)});
  add({x0, topOf(steps.front()) - cl});
  add({x0 + cl, topOf(steps.front())});
  // Each riser takes two points, the end of one top and the start of the next. Steps of height 200
  // and 260 that meet at x = 100 add (100, 192) and (100, 252).
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) add({steps[i].x0, topOf(steps[i])});
    if (i + 1 < steps.size()) add({steps[i].x1, topOf(steps[i])});
  }
  add({x1 - cr, topOf(steps.back())});
  add({x1, topOf(steps.back()) - cr});
  add({x1, bottomOf(steps.back()) + (ground ? 0 : cr)});
  // Ground pieces share one base line, so the polygon closes straight across. The others have an
  // underside that follows the steps and has to be traced back from right to left.
  if (!ground) {
    add({x1 - cr, bottomOf(steps.back())});
    // The test comes before the decrement takes effect in the body, so the unsigned index ends at
    // 0 and does not wrap.
    for (size_t i = steps.size(); i-- > 0;) {
      if (i + 1 < steps.size()) add({steps[i].x1, bottomOf(steps[i])});
      if (i > 0) add({steps[i].x0, bottomOf(steps[i])});
    }
    add({x0 + cl, bottomOf(steps.front())});
  }
  const Shape body = polygon(outline);
  const PieceInks ink{row.colour("fill", "#9b8f86"), row.colour("fill2", "#7d716a"),
                      row.colour("top", "#7cc36b"), row.colour("edge", "#3f352f"),
                      row.colour("mark", "#6b5f58")};
  // The gradient spans the visible solid. The top is capped at the art's height, otherwise the
  // part of a hanging piece beyond it would shift the colours.
  double lowest = kLevelArtHeight, highest = 0;
  for (const Step& s : steps) {
    lowest = std::min(lowest, bottomOf(s));
    highest = std::max(highest, std::min(topOf(s), kLevelArtHeight));
  }
  canvas.fill(body.grown(e), ink.edge);
  canvas.fill(body, vertical(ink.fill, ink.fill2, highest, lowest));
  // The seed does not depend on the file, so pieces with equal measures, pattern and seed get the
  // same texture.
  Scatter scatter(uint32_t(row.number("seed", 3)));
  const std::string pattern = row.text("pattern", "stone");
  // Each step keeps its own texture, the cabinet doors one per tile width.
  for (const Step& s : steps) {
    // Other patterns take the step as a single area. For cabinets a step of 255 gives areas at 0
    // and 127.5, so two doors.
    const double tileWidth = pattern == "cabinet" ? 127.5 : s.x1 - s.x0;
    // The margin of 1 keeps a rounding error from adding a sliver of an area at the step's end.
    for (double x = s.x0; x < s.x1 - 1; x += tileWidth)
      piecePattern(canvas, pattern, body,
                   {std::max(x, x0), bottomOf(s), std::min(x + tileWidth, x1), topOf(s)}, ink, scatter,
                   topOf(s) - (kind == "hanging" ? 0 : row.number("top_depth", 70)));
  }
  // The walking face: a band of the top colour with a light edge and a soft lip under it;
  // a hanging piece shows its band along the underside instead.
  const double depth = row.number("top_depth", 70);
  // The loop must go by reference, because the first and last steps are recognised by their
  // address. Their band goes 32 past the end, more than the 24 by which an open side overruns.
  for (const Step& s : steps) {
    // Past the piece's own ends, but not past a riser into the next step.
    const double a = &s == &steps.front() ? s.x0 - 4 * e : s.x0,
                 b = &s == &steps.back() ? s.x1 + 4 * e : s.x1;
    if (kind == "hanging") {
      const double y = bottomOf(s);
      canvas.fill(rect(a, y - e, b, y + depth * 0.6),
                  vertical(ink.top, ink.top.scaled(0.8f), y + depth * 0.6, y), &body);
      continue;
    }
    const double y = topOf(s);
    // Bottom to top for a surface at 300: a faint shadow from 212 to 222, the band from 222 up,
    // and the light strip from 276. The last two go 8 beyond the solid's top at 292, and the clip
    // trims them.
    canvas.fill(rect(a, y - depth - 10, b, y - depth), ink.edge.withAlpha(0.25f), &body);
    canvas.fill(rect(a, y - depth, b, y + e),
                vertical(lighter(ink.top, 0.1f), ink.top.scaled(0.88f), y, y - depth), &body);
    canvas.fill(rect(a, y - 16, b, y + e), lighter(ink.top, 0.35f), &body);
    // Grass hangs over the band's lower edge in tufts, clear of the piece's sides so that
    // pieces laid side by side still meet cleanly.
    if (row.flag("drips"))
      for (double x = s.x0 + 22; x < s.x1 - 30; x += 26) {
        // The length varies between 6 and 26 with a sine of x instead of a random draw, so tufts
        // at the same x are alike in every piece. The loop's limits keep them 22 from the left end
        // and at least 14 from the right.
        const double d = 16 + 10 * std::sin(x * 0.37), line = y - depth;
        canvas.fill(polygon({{x, line + 2}, {x + 16, line + 2}, {x + 8, line - d}}), ink.top.scaled(0.88f),
                    &body);
      }
  }
}

// ---------------------------------------------------------------- obstacles
// Each fills its picture as the level's obstacle body outlines it.

void paintObstacle(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  // The edge is 0.05 of the shorter side, so it keeps its proportion in small and large obstacles.
  const double w = b.width(), h = b.height(), e = std::min(w, h) * 0.05;
  const std::string kind = row.text("kind");
  const Colour fill = row.colour("fill", "#e0574f"), edge = row.colour("edge", "#5a2424"),
               mark = row.colour("mark", "#ffffff");
  // The points of an outline given in art pixels about the art's centre, onto the picture.
  auto fitted = [&](std::vector<Point> points, double artWidth, double artHeight) {
    // Art coordinates run from minus half to plus half of the art's size, and adding 0.5 moves
    // them to 0 to 1 across the picture. The shape is then shrunk by `e`; callers grow it by `e`
    // for the edge, which brings the drawn outline back to the given points.
    for (Point& p : points) p = {b.x0 + (p.x / artWidth + 0.5) * w, b.y0 + (p.y / artHeight + 0.5) * h};
    return polygon(points).grown(-e);
  };
  if (kind == "jar" || kind == "bottle") {
    // The level01 body: a wide jar under a narrower neck, 87 x 145 art pixels.
    const double ah = 87 * h / w;
    const Shape jar = fitted(
        {{-41.5, 72.5}, {-42.5, -16.5}, {-24.5, -31.5}, {24.5, -30.5}, {42.5, -15.5}, {42.5, 72.5}}, 87, ah);
    const Shape neck = fitted({{24.5, -30.5}, {-24.5, -31.5}, {-23.5, -71.5}, {24.5, -72.5}}, 87, ah);
    // Both edges come before either fill, so no line is left where neck and jar meet.
    canvas.fill(jar.grown(e), edge);
    canvas.fill(neck.grown(e), edge);
    canvas.fill(jar, vertical(lighter(fill, 0.25f), fill, b.y0 + h * 0.3, b.y1));
    const Colour cap = row.colour("cap", "#ffffff");
    canvas.fill(neck, kind == "bottle" ? cap : vertical(cap, cap.scaled(0.85f), b.y0, b.y0 + h * 0.3));
    if (kind == "jar")  // a gingham lid
      for (double x = 0.25; x < 0.75; x += 0.14)
        canvas.fill(rect(b.x0 + w * x, b.y0 + e, b.x0 + w * (x + 0.07), b.y0 + h * 0.28),
                    row.colour("check", "#e0574f").withAlpha(0.6f), &neck);
    canvas.fill(roundRect({b.x0 + w * 0.16, b.y0 + h * 0.5, b.x0 + w * 0.84, b.y0 + h * 0.78}, w * 0.08),
                mark);
    canvas.fill(polygon(starPoints({b.x0 + w * 0.5, b.y0 + h * 0.64}, w * 0.16, w * 0.07)), fill);
    canvas.fill(roundRect({b.x0 + w * 0.14, b.y0 + h * 0.42, b.x0 + w * 0.26, b.y0 + h * 0.9}, w * 0.05),
                kWhite.withAlpha(0.35f));
    return;
  }
  if (kind == "rock") {
    // The level02 body: a boulder, 164 art pixels across.
    const Shape rock = fitted(
        {{-79, 34}, {-35, -78}, {-3, -88}, {30, -83}, {80, 39}, {64, 80}, {31, 88}, {-29, 88}, {-69, 74}},
        164, 164);
    // The shade, the crack and the highlight that follow are clipped to the rock without its edge,
    // so the outline stays whole.
    canvas.fill(rock.grown(e), edge);
    canvas.fill(rock, vertical(lighter(fill, 0.2f), fill.scaled(0.85f), b.y0, b.y1));
    canvas.fill(polygon({{b.x0 + w * 0.55, b.y0 + h * 0.1},
                         {b.x0 + w * 0.95, b.y0 + h * 0.75},
                         {b.x0 + w * 0.6, b.y1},
                         {b.x0 + w * 0.7, b.y0 + h * 0.55}}),
                fill.scaled(0.78f), &rock);
    canvas.fill(stroke({{b.x0 + w * 0.3, b.y0 + h * 0.3},
                        {b.x0 + w * 0.42, b.y0 + h * 0.5},
                        {b.x0 + w * 0.36, b.y0 + h * 0.7}},
                       e * 0.5),
                edge, &rock);
    canvas.fill(ellipse({b.x0 + w * 0.32, b.y0 + h * 0.22}, w * 0.12, h * 0.06, -30), kWhite.withAlpha(0.35f),
                &rock);
    return;
  }
  if (kind == "pumpkin") {
    const Point c{b.x0 + w * 0.5, b.y0 + h * 0.56};
    // The same stroke twice, first wider by `e` in the edge colour, then in its own width. The
    // stem precedes the lobes, which cover its foot.
    canvas.fill(
        stroke({{c.x, b.y0 + h * 0.2}, {c.x + w * 0.06, b.y0 + h * 0.1}, {c.x + w * 0.16, b.y0 + h * 0.04}},
               w * 0.05 + e),
        edge);
    canvas.fill(
        stroke({{c.x, b.y0 + h * 0.2}, {c.x + w * 0.06, b.y0 + h * 0.1}, {c.x + w * 0.16, b.y0 + h * 0.04}},
               w * 0.05),
        row.colour("stem", "#5d8c3a"));
    canvas.fill(ellipse({c.x - w * 0.26, b.y0 + h * 0.09}, w * 0.12, h * 0.05, 20).grown(e), edge);
    canvas.fill(ellipse({c.x - w * 0.26, b.y0 + h * 0.09}, w * 0.12, h * 0.05, 20),
                row.colour("stem", "#5d8c3a"));
    // The middle lobe comes last and is a little wider, so it overlaps the other two. Each lobe is
    // outlined just before its fill, unlike the jar's parts, because the edges left between them
    // are the pumpkin's grooves.
    for (double dx : {-0.22, 0.22, 0.0}) {
      const Shape lobe = ellipse({c.x + w * dx, c.y}, w * (dx == 0 ? 0.27 : 0.25), h * 0.38);
      canvas.fill(lobe.grown(e), edge);
      canvas.fill(lobe, vertical(lighter(fill, 0.2f), fill.scaled(0.85f), b.y0 + h * 0.2, b.y1));
    }
    const Colour glow = row.colour("glow", "#ffe36b");
    for (double side : {-1.0, 1.0})
      canvas.fill(polygon({{c.x + side * w * 0.08, c.y - h * 0.05},
                           {c.x + side * w * 0.25, c.y - h * 0.06},
                           {c.x + side * w * 0.17, c.y - h * 0.2}}),
                  glow);
    std::vector<Point> grin;
    // The upper lip goes left to right, with every other point lower for the teeth. The lower lip
    // then returns right to left, so the polygon does not cross itself. Both sag by a sine at the
    // middle, and the upper one stays above the lower at each point.
    for (int i = 0; i <= 8; ++i) {
      const double t = i / 8.0;
      grin.push_back({c.x + w * (-0.27 + 0.54 * t),
                      c.y + h * (0.08 + (i % 2 ? 0.06 : 0.02) + 0.06 * std::sin(t * std::numbers::pi))});
    }
    for (int i = 8; i >= 0; --i)
      grin.push_back({c.x + w * (-0.27 + 0.54 * i / 8.0),
                      c.y + h * (0.2 + 0.08 * std::sin(i / 8.0 * std::numbers::pi))});
    canvas.fill(polygon(grin), glow);
    return;
  }
  if (kind == "haybale") {
    // A round bale seen end on, flattened where it rests; it fills its picture.
    const Shape bale = circle({b.x0 + w * 0.5, b.y0 + h * 0.5}, w * 0.47 - e);
    const Shape ground = rect(b.x0, b.y0, b.x1, b.y0 + h * 0.95 - e);
    // Edge and fill share the clip that flattens the bale, so the underside is a straight cut
    // without an outline.
    canvas.fill(bale.grown(e), edge, &ground);
    canvas.fill(bale, vertical(lighter(fill, 0.2f), fill.scaled(0.88f), b.y0, b.y1), &ground);
    std::vector<Point> coil;
    // A spiral of 61 points, 0.36 radians apart, makes almost three and a half turns while its
    // radius grows from 0.05 to 0.39 of the width.
    for (int i = 0; i <= 60; ++i) {
      const double a = i * 0.36, r = w * 0.05 + w * 0.34 * i / 60.0;
      coil.push_back({b.x0 + w * 0.5 + std::cos(a) * r, b.y0 + h * 0.5 + std::sin(a) * r});
    }
    // "mark" is read again because the straw needs another fallback than the white one above.
    canvas.fill(stroke(coil, e * 0.45), row.colour("mark", "#b88a3a"), &bale);
    for (double x : {0.3, 0.7})
      canvas.fill(rect(b.x0 + w * (x - 0.035), b.y0, b.x0 + w * (x + 0.035), b.y1),
                  row.colour("twine", "#c0674a"), &bale);
    return;
  }
  // Each known kind has returned by now, so only a name without a branch gets here.
  throw std::runtime_error(row.file() + ": no obstacle of kind \"" + kind + "\"");
}

// ---------------------------------------------------------------- card motifs

void drawSceneMotif(Canvas& canvas, const Row& row, Box box) {
  const Inks ink{row, 0, kWhite};
  // The origin moves to the card's corner, because the decor painters measure heights from 0. The
  // box below is the same card seen from there.
  auto local = canvas.push(Affine::translate(box.x0, box.y0));
  const Box b{0, 0, box.width(), box.height()};
  paintSky(canvas, ink, row.text("scene", "day"), b, seedOf(row));
  // The motif is optional, and without one the card shows only sky and ground. A name that is
  // given but unknown stops the generator.
  if (row.has("motif")) {
    const auto it = decorKinds().find(row.text("motif"));
    if (it == decorKinds().end())
      throw std::runtime_error(row.file() + ": no motif \"" + row.text("motif") + "\"");
    // The stage is set up by hand, so there is no far twin. The motif is scaled to 0.92 of the
    // card's height and its outline is thicker than in a level, 0.01 against 0.006. The fixed seed
    // gives the same motif the same form on every card.
    Stage stage{canvas,    ink, b.width() / 2, b.height() * 0.9, b.height() * 0.92, b.height() * 0.01,
                Scatter(5)};
    it->second(stage);
  }
  // The ground is painted after the motif to cover its foot: objects standing on 0.95 of the stage
  // end at 0.95 * 0.92 = 0.874 of the card, just below the default line of 0.86. A row that sets a
  // lower floor may leave a gap under them.
  const double floor = b.height() * row.number("floor", 0.86);
  canvas.fill(rect(-1, floor, b.x1 + 1, b.y1 + 1),
              vertical(ink("ground", "#86c365"), ink("ground2", "#5e9c46"), floor, b.y1));
  canvas.fill(rect(-1, floor, b.x1 + 1, floor + b.height() * 0.02), lighter(ink("ground", "#86c365"), 0.3f));
}

}  // namespace artgen
