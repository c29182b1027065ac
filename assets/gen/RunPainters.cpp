// The platform run's own pieces: stars, the rainbow, the rocket and its cat, the best-run
// line, shadows, the results buttons and the level selection's cards and marks.
#include "RunPainters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "Cat.h"
#include "Pictograms.h"
#include "Scatter.h"

namespace artgen {

namespace {

Colour lighter(Colour c, float t) { return c.mixed(kWhite, t); }
Shape rect(double x0, double y0, double x1, double y1) { return roundRect({x0, y0, x1, y1}, 0); }
// Both ends of the gradient share x = 0, so the colour changes with y alone. The y values are in
// the coordinates the canvas uses at the time of the fill.
Paint vertical(Colour top, Colour bottom, double y0, double y1) {
  return Paint::linear(top, {0, y0}, bottom, {0, y1});
}

// Symbols on the unit square, drawn in ink inside an edge of the given width.
void drawSymbol(Canvas& canvas, const std::vector<Shape>& parts, Box box, Colour ink, Colour edge,
                double edgeWidth) {
  // The shorter side sets the size, so a symbol is centred and keeps its proportions: a 200 by 100
  // box at the origin gives a square of side 100 that starts at x = 50.
  const double side = std::min(box.width(), box.height());
  const Point c = box.centre();
  // From here the canvas works in unit coordinates, (0, 0) being the square's top-left corner and
  // (1, 1) its bottom-right. The result of push is kept in a named local so that it lasts until
  // the fills below are done.
  auto unit = canvas.push(Affine::translate(c.x - side / 2, c.y - side / 2) * Affine::scale(side, side));
  // edgeWidth comes in the caller's units and has to be divided by the side to fit the unit
  // square: 6 on a side of 120 becomes 0.05. The edges of the parts go down before the first ink,
  // so overlapping parts merge into one outline and no edge line crosses a neighbour's ink.
  for (const Shape& s : parts) canvas.fill(s.grown(edgeWidth / side), edge);
  for (const Shape& s : parts) canvas.fill(s, ink);
}

// Gives the parts of a symbol on the unit square, with y pointing down, for drawSymbol to scale
// into place. The parts share one ink, so they may overlap freely. A name outside the four throws.
std::vector<Shape> buttonSymbol(const std::string& name) {
  // The arc covers 280 of 360 degrees and leaves its gap at the upper left. The arrowhead sits on
  // the arc's -60 degree end, which lies at about (0.64, 0.28), so a change to the arc's centre,
  // radius or start angle means moving the triangle too.
  if (name == "restart")
    return {stroke(arcPoints({0.5, 0.52}, 0.28, -60, 220, 24), 0.075),
            polygon({{0.56, 0.1}, {0.82, 0.26}, {0.56, 0.42}}).grown(0.02)};
  if (name == "home")
    return {polygon({{0.5, 0.12}, {0.9, 0.48}, {0.1, 0.48}}).grown(0.03),
            roundRect({0.22, 0.44, 0.78, 0.86}, 0.04), rect(0.66, 0.16, 0.76, 0.36)};
  // The shaft ends at x = 0.36, inside the head whose base is at 0.46, so the two join without a
  // gap.
  if (name == "back")
    return {stroke({{0.82, 0.5}, {0.36, 0.5}}, 0.08),
            polygon({{0.14, 0.5}, {0.46, 0.2}, {0.46, 0.8}}).grown(0.03)};
  if (name == "next")
    return {polygon({{0.16, 0.22}, {0.5, 0.5}, {0.16, 0.78}}).grown(0.04),
            polygon({{0.5, 0.22}, {0.84, 0.5}, {0.5, 0.78}}).grown(0.04)};
  throw std::runtime_error("no button symbol \"" + name + "\"");
}

// ---------------------------------------------------------------- stars

// A star that rests on frame 1 and, over the other frames, swells, turns and bursts into
// sparkles as it fades.
void starBurst(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const int frames = int(row.number("count", 6));
  // Progress through the animation: 0 on frame 1, 1 on the last, and 3/5 = 0.6 on frame 4 of 6.
  // Frames count from 1, and "count" has to match the number of frames drawn for t to end at 1. A
  // count of 1 keeps t at 0 instead of dividing by zero.
  const double t = frames > 1 ? (picture.frame - 1) / double(frames - 1) : 0;
  const Point c = b.centre();
  // The star swells by up to 35 per cent: in a box 100 high the default radius goes from 40 to 54.
  const double r = b.height() * row.number("radius", 0.4) * (1 + 0.35 * t);
  const Colour fill = row.colour("fill", "#ffd23f"), edge = row.colour("edge", "#b8741a");
  const Colour glow = row.colour("glow", "#fff6b0");
  // The last frame keeps a faint trace, so every frame of the sheet shows something.
  const float alpha = float(1 - 0.85 * t * t);
  // Sparkles fly out once it has been taken.
  if (t > 0) {
    // The seed comes from the frame number alone, 69 for frame 2, so each frame gets its own
    // jitter and nothing else in the row affects it.
    Scatter s(uint32_t(picture.frame) * 31 + 7);
    for (int i = 0; i < 8; ++i) {
      // Eight sparkles stand 45 degrees apart. The jitter of 0.2 radians, about 11 degrees, is
      // under half that spacing, so neighbours cannot change places.
      const double a = i * std::numbers::pi / 4 + s.between(-0.2, 0.2);
      // The distance grows with t, from 0.24 of the box height at t = 0.2 to 0.48 at the end,
      // which keeps the sparkles' centres just inside the top and bottom of the box.
      const double d = b.height() * (0.18 + 0.3 * t);
      const Point p{c.x + std::cos(a) * d, c.y + std::sin(a) * d};
      canvas.fill(polygon(starPoints(p, b.height() * 0.07 * (1.2 - t), b.height() * 0.02, 4)),
                  glow.withAlpha(alpha));
    }
  }
  // The glow goes down before the turn and before the star, so it stays behind the star as a halo.
  canvas.fill(circle(c, r * 1.2), glow.withAlpha(0.35f * alpha));
  // A fifth of a full turn brings a five-pointed star back onto itself, so the last frame has the
  // outline upright again. The highlight and the mark are drawn under this transform as well and
  // turn with the star, while the sparkles and the glow above do not.
  auto turn = canvas.push(Affine::rotateAbout(c, 72 * t));
  const Shape star = polygon(starPoints(c, r, r * 0.5));
  canvas.fill(star.grown(r * 0.09), edge.withAlpha(alpha));
  canvas.fill(star, Paint::linear(lighter(fill, 0.45f).withAlpha(alpha), {c.x, c.y - r},
                                  fill.withAlpha(alpha), {c.x, c.y + r}));
  canvas.fill(polygon(starPoints({c.x - r * 0.12, c.y - r * 0.14}, r * 0.32, r * 0.16)),
              kWhite.withAlpha(0.55f * alpha));
  // Its mark: wings for the extra jump, a loop for endless jumps, a keyhole for a switch.
  const std::string mark = row.text("mark");
  // Both mark colours carry the star's alpha, so the mark fades out together with it.
  const Colour ink = kWhite.withAlpha(alpha), line = edge.withAlpha(alpha);
  if (mark == "wings") {
    // side mirrors the same outline to the left and right. The wing starts inside the star at 0.5
    // r and reaches 1.2 r, beyond the star's points, so it shows against the background as well.
    for (double side : {-1.0, 1.0}) {
      const Shape wing = polygon({{c.x + side * r * 0.5, c.y},
                                  {c.x + side * r * 1.2, c.y - r * 0.55},
                                  {c.x + side * r * 1.1, c.y - r * 0.1},
                                  {c.x + side * r * 0.95, c.y + r * 0.15}});
      canvas.fill(wing.grown(r * 0.07), line);
      canvas.fill(wing, ink);
    }
  } else if (mark == "loop") {
    std::vector<Point> lemniscate;
    for (int i = 0; i <= 48; ++i) {
      // A figure of eight lying on its side (the lemniscate of Bernoulli). At a = 0 the point is
      // at the right end, 0.42 r from the middle; at a quarter turn the cosine is 0 and the curve
      // crosses its centre. The loop runs to 48 inclusive, so the last point repeats the first and
      // closes the line.
      const double a = i * 2 * std::numbers::pi / 48, k = 1 + std::sin(a) * std::sin(a);
      lemniscate.push_back(
          {c.x + r * 0.42 * std::cos(a) / k, c.y + r * 0.08 + r * 0.42 * std::sin(a) * std::cos(a) / k});
    }
    canvas.fill(stroke(lemniscate, r * 0.13), line);
    canvas.fill(stroke(lemniscate, r * 0.07), ink);
  } else if (mark == "key") {
    const Shape hole = circle({c.x, c.y - r * 0.02}, r * 0.14);
    const Shape slot = polygon({{c.x - r * 0.06, c.y},
                                {c.x + r * 0.06, c.y},
                                {c.x + r * 0.12, c.y + r * 0.3},
                                {c.x - r * 0.12, c.y + r * 0.3}});
    // Both edges come before both inks: drawn one part at a time, the slot's edge would cut across
    // the hole's ink and split the keyhole.
    canvas.fill(hole.grown(r * 0.06), line);
    canvas.fill(slot.grown(r * 0.06), line);
    canvas.fill(hole, ink);
    canvas.fill(slot, ink);
  }
}

}  // namespace

void paintStarFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  starBurst(canvas, row, picture);
}

void paintRainbowFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  std::vector<Colour> bands = row.colours("colours");
  // The default list also keeps the band count above zero, which the division for the band height
  // below relies on.
  if (bands.empty())
    for (const char* c : {"#ff6b6b", "#ffa94d", "#ffe066", "#69db7c", "#4dabf7", "#b197fc"})
      bands.push_back(Colour::parse(c));
  // Each frame moves the wave on by a quarter turn, so the motion repeats after four frames: frame
  // 5 would look like frame 1.
  const double phase = (picture.frame - 1) * std::numbers::pi / 2;
  // The bands share the middle half of the height. With six bands in a box 120 high each gets 10,
  // and the first is centred 30 + 5 = 35 below the top.
  const double band = h * 0.5 / bands.size();
  for (size_t i = 0; i < bands.size(); ++i) {
    std::vector<Point> line;
    for (int k = 0; k <= 12; ++k) {
      const double x = b.x0 + w * k / 12.0;
      // The bands use the same sine, so they stay parallel as they wave. Thirteen points with
      // steps of 0.7 radians make about one and a third waves across the width.
      line.push_back({x, b.y0 + h * 0.25 + band * (i + 0.5) + std::sin(k * 0.7 + phase) * h * 0.06});
    }
    // Strongest at the cat's end (the right), fading out behind.
    canvas.fill(stroke(line, band * 0.56),
                Paint::linear(bands[i].withAlpha(0), {b.x0, 0}, bands[i], {b.x0 + w * 0.8, 0}));
  }
}

void paintRocketFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  // "feet" is a fraction of the height, and the room below it is kept for the flame. "window_up"
  // and "window" are instead measured on a picture 150 high, hence the h / 150: at a height of 300
  // the default 7 raises the window by 14.
  const double cx = b.x0 + w / 2, feet = b.y0 + h * row.number("feet", 125.0 / 150);
  const Point window{cx, b.y0 + h * 0.5 - row.number("window_up", 7) * h / 150};
  const double wr = row.number("window", 27) * h / 150;
  const Colour hull = row.colour("fill", "#f4f6fb"), trim = row.colour("trim", "#ff6b6b"),
               edge = row.colour("edge", "#39405a");
  const double e = h * 0.018;
  const int flame = picture.frame - 1;  // 0: standing; then the engine lights and roars
  // The jolt alternates from frame to frame, right on frame 2, left on frame 3, and is zero while
  // the rocket stands. It is pushed before the first fill, so flame, hull and window move as one.
  const double shake = flame > 0 ? (flame % 2 ? 1 : -1) * w * 0.006 : 0;
  auto jolt = canvas.push(Affine::translate(shake, 0));
  if (flame > 0) {
    // The flame grows by 0.035 h a frame. With the default feet about 0.167 h is free beneath the
    // rocket, and frame 4 already takes 0.165 h of it, so a longer animation needs slower growth
    // or higher feet.
    const double len = h * (0.06 + 0.035 * flame);
    // The three tongues go from the largest to the smallest, since each is painted over the one
    // before. k shrinks width and length together, and the row may replace each colour under its
    // own key.
    for (auto [k, key, fb] :
         {std::tuple{1.0, "flame", "#ff9f43"}, {0.65, "flame2", "#ffe066"}, {0.35, "flame3", "#ffffff"}}) {
      // The fire begins 0.06 h above the feet, where the nozzle, painted later and reaching down
      // to 0.04 h above them, hides its flat top.
      const Shape fire = polygon({{cx - w * 0.11 * k, feet - h * 0.06},
                                  {cx + w * 0.11 * k, feet - h * 0.06},
                                  {cx + w * 0.04 * k, feet + len * k * 0.7},
                                  {cx, feet + len * k},
                                  {cx - w * 0.04 * k, feet + len * k * 0.7}});
      canvas.fill(fire, row.colour(key, fb));
    }
  }
  // Fins, nozzle and hull, nose cone and window.
  for (double side : {-1.0, 1.0}) {
    // The inner edge of the fin lies within the hull's outline, and the hull is painted
    // afterwards, so the fins seem to come from behind it.
    const Shape fin = polygon({{cx + side * w * 0.2, b.y0 + h * 0.55},
                               {cx + side * w * 0.44, feet - h * 0.06},
                               {cx + side * w * 0.44, feet},
                               {cx + side * w * 0.2, feet - h * 0.1}});
    canvas.fill(fin.grown(e), edge);
    canvas.fill(fin, trim);
  }
  const Shape nozzle = polygon({{cx - w * 0.12, feet - h * 0.12},
                                {cx + w * 0.12, feet - h * 0.12},
                                {cx + w * 0.15, feet - h * 0.04},
                                {cx - w * 0.15, feet - h * 0.04}});
  canvas.fill(nozzle.grown(e), edge);
  canvas.fill(nozzle, row.colour("metal", "#9aa5b8"));
  const Shape body = polygon({{cx - w * 0.3, b.y0 + h * 0.4},
                              {cx - w * 0.2, b.y0 + h * 0.15},
                              {cx, b.y0 + h * 0.03},
                              {cx + w * 0.2, b.y0 + h * 0.15},
                              {cx + w * 0.3, b.y0 + h * 0.4},
                              {cx + w * 0.27, feet - h * 0.1},
                              {cx - w * 0.27, feet - h * 0.1}});
  canvas.fill(body.grown(e), edge);
  canvas.fill(body,
              Paint::linear(lighter(hull, 0.5f), {cx - w * 0.3, 0}, hull.scaled(0.86f), {cx + w * 0.3, 0}));
  const Shape nose = polygon({{cx - w * 0.2, b.y0 + h * 0.15},
                              {cx, b.y0 + h * 0.03},
                              {cx + w * 0.2, b.y0 + h * 0.15},
                              {cx + w * 0.24, b.y0 + h * 0.21},
                              {cx - w * 0.24, b.y0 + h * 0.21}});
  // The last argument holds the colour to the hull. It is needed here because the cone's lower
  // corners, 0.24 w from the middle, are wider than the hull at that height, about 0.22 w. The
  // stripe below relies on it even more, as its rectangle spans the whole box.
  canvas.fill(nose, trim, &body);
  canvas.fill(rect(b.x0, feet - h * 0.2, b.x1, feet - h * 0.16), trim, &body);
  // Three discs of falling radius leave two rings round the glass. At a height of 150, e is 2.7
  // and the radii are about 33, 30 and 27.
  canvas.fill(circle(window, wr + e * 2.2), edge);
  canvas.fill(circle(window, wr + e * 1.1), row.colour("metal", "#9aa5b8"));
  canvas.fill(circle(window, wr), Paint::linear(row.colour("glass", "#bfe6ff"), {0, window.y - wr},
                                                row.colour("glass2", "#6fb1f2"), {0, window.y + wr}));
  canvas.fill(ellipse({window.x - wr * 0.35, window.y - wr * 0.4}, wr * 0.3, wr * 0.16, -35),
              kWhite.withAlpha(0.7f));
}

void paintCatGlass(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const Point c = b.centre();
  const double r = b.height() * 0.5;
  // The rocket's window with the cat looking out: tinted glass, the head, a glint.
  const Shape glass = circle(c, r * 0.98);
  canvas.fill(glass, Paint::linear(row.colour("glass", "#bfe6ff"), {0, c.y - r},
                                   row.colour("glass2", "#6fb1f2"), {0, c.y + r}));
  {
    const CatCoat coat = CatCoat::fromRow(row);
    // The head sits 0.22 r below the centre, which leaves glass above it. It is drawn between the
    // glass and the glint, so the reflection passes over the cat.
    drawCatPortrait(canvas, coat, {c.x, c.y + r * 0.22}, r * 0.5, Face::Happy);
  }
  canvas.fill(ellipse({c.x - r * 0.35, c.y - r * 0.42}, r * 0.3, r * 0.14, -35), kWhite.withAlpha(0.6f),
              &glass);
}

void paintDottedLine(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height(), cx = b.x0 + w / 2;
  const Colour ink = row.colour("fill", "#ffffff"), edge = row.colour("edge", "#3d5a80");
  const double dash = h * 0.035, gap = h * 0.025, half = w * 0.07;
  // A dash starts as long as more than half of it fits in the box. The steps are 0.06 h, so the
  // fifteenth and last begins at 0.98 h and runs slightly past the bottom. The first starts at
  // 0.14 h, just under the pole.
  for (double y = b.y0 + h * 0.14; y < b.y1 - dash * 0.5; y += dash + gap) {
    const Shape d = roundRect({cx - half, y, cx + half, y + dash}, half);
    canvas.fill(d.grown(w * 0.04), edge.withAlpha(0.7f));
    canvas.fill(d, ink);
  }
  // A small pennant on top marks it as the best run so far.
  const Shape pole = rect(cx - half * 0.6, b.y0 + h * 0.02, cx + half * 0.6, b.y0 + h * 0.13);
  // The tip stands 0.45 w from the middle and its edge adds 0.04 w, so the pennant stays just
  // within the half width of the box.
  const Shape flag = polygon({{cx + half * 0.6, b.y0 + h * 0.02},
                              {cx + w * 0.45, b.y0 + h * 0.045},
                              {cx + half * 0.6, b.y0 + h * 0.075}});
  // Pole and flag get their edges before either gets its ink, so no line separates them where they
  // touch.
  for (const Shape* s : {&pole, &flag}) canvas.fill(s->grown(w * 0.04), edge);
  canvas.fill(pole, ink);
  canvas.fill(flag, row.colour("flag", "#ffd23f"));
}

void paintSoftShadow(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const Colour ink = row.colour("fill", "#1b2a3a");
  const float alpha = float(row.number("alpha", 0.6));
  const std::string ends = row.text("ends", "round");
  // Soft edges: nested shapes of faint ink, the inner ones darker.
  const int layers = 6;
  for (int i = 0; i < layers; ++i) {
    // The layers shrink from 1 to 0.4 of the full size in steps of 0.12. Each has a sixth of the
    // alpha, 0.1 by default. Where six such layers overlap, ordinary blending gives 1 - 0.9^6,
    // about 0.47, so the middle comes out somewhat lighter than "alpha" itself.
    const double k = 1 - 0.12 * i;
    Shape s = ellipse(b.centre(), w / 2 * k, h / 2 * k);
    if (ends != "round") {  // a strip under pieces laid edge to edge: open where it meets the next
      // "ends" names the side that stays rounded: "right" opens the left side, "left" opens the
      // right, and "none" opens both. An open side runs h beyond the box, which puts its rounding,
      // at most h / 2 long, outside the box. A rounded side moves inwards with each layer, so its
      // edge stays soft.
      const double r = h / 2 * k, x0 = ends == "right" || ends == "none" ? b.x0 - h : b.x0 + h / 2 * (1 - k);
      const double x1 = ends == "left" || ends == "none" ? b.x1 + h : b.x1 - h / 2 * (1 - k);
      s = roundRect({x0, b.centre().y - r, x1, b.centre().y + r}, r);
    }
    canvas.fill(s, ink.withAlpha(alpha / layers));
  }
}

void paintGameButton(Canvas& canvas, const Row& row, const Picture& picture) {
  const ButtonFace face = paintButtonFace(canvas, row, picture);
  // The face has to come first: painting it yields the content box, the colours and the edge width
  // that the symbol takes over, so symbol and button match.
  drawSymbol(canvas, buttonSymbol(row.text("symbol")), face.content, face.ink, face.edge, face.edgeWidth);
}

void paintIcon(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  // The edge width follows the shorter side, as the pictogram's square does. An "icon" that
  // drawPictogram does not know ends in its exception.
  drawPictogram(canvas, row.text("icon"), b.inset(0.04, 0.04), row.colour("fill", "#ffc83d"),
                row.colour("edge", "#c98a12"), std::min(b.width(), b.height()) * 0.06);
}

void paintLevelCard(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const Colour fill = row.colour("card", "#fff6e6"), edge = row.colour("card_edge", "#d9a066");
  const Colour ink = row.colour("ink", "#ffffff"), inkEdge = row.colour("ink_edge", "#7a3b59");
  const Box card = b.inset(0.03, 0.015);
  const double radius = w * 0.12;
  // The edge reaches 0.025 w beyond the card, and the inset of 0.03 at the sides leaves just
  // enough room for it. A thicker edge needs a larger inset.
  canvas.fill(roundRect(card, radius).grown(w * 0.025), edge);
  canvas.fill(roundRect(card, radius), vertical(lighter(fill, 0.2f), fill.scaled(0.93f), card.y0, card.y1));
  // The title keeps to the right of the top strip: the level selection's close button stands
  // over the top-left corner of the card at the screen's left edge.
  canvas.text("Level " + row.text("number"),
              {b.x0 + w * 0.44, card.y0 + h * 0.03, card.x1 - w * 0.05, card.y0 + h * 0.135},
              titleStyle(picture, ink, inkEdge, h * 0.008));
  // The scene window; the card's cat stands on its floor, the check mark sits below it.
  const Box view{card.x0 + w * 0.07, b.y0 + h * row.number("view_top", 0.17), card.x1 - w * 0.07,
                 b.y0 + h * row.number("view_bottom", 0.71)};
  // limitTo takes whole pixels of the canvas, while view is in the painter's coordinates, so both
  // corners go through the current transform first. Rounding the start down and the end up keeps
  // partly covered pixels: 10.4 to 50.2 becomes 10 to 51.
  const Point p0 = canvas.transform().apply({view.x0, view.y0}),
              p1 = canvas.transform().apply({view.x1, view.y1});
  canvas.limitTo(int(std::floor(p0.x)), int(std::floor(p0.y)), int(std::ceil(p1.x)), int(std::ceil(p1.y)));
  drawSceneMotif(canvas, row, view);
  // The limit has to go before the ring is drawn, because the ring lies just outside the window
  // and would be cut away.
  canvas.resetLimit();
  {
    // A frame ring round the window.
    const Shape inner = roundRect(view, w * 0.03);
    // With d the distance from the window's border, positive outside, the value is negative for d
    // between 0 and e, so the band runs from the border outwards. The limit above is a plain
    // rectangle, and its corners stick out of the rounded window by about 0.012 w; the band is
    // 0.03 w wide and covers them. The bounds are grown by 0.04 w to take in the band with some
    // margin.
    const Shape ring{[inner, e = w * 0.03](Point q) { return std::abs(inner.distance(q) - e / 2) - e / 2; },
                     inner.grown(w * 0.04).bounds};
    canvas.fill(ring, edge);
  }
  // The lower part of the card is shared by height: the window ends at 0.71 h by default, the paws
  // are centred on 0.8 h, and the name starts at 0.9 h. Raising "view_bottom" in a row brings the
  // window closer to the paws.
  canvas.text(row.text("name"), {card.x0 + w * 0.08, b.y0 + h * 0.9, card.x1 - w * 0.08, b.y0 + h * 0.975},
              titleStyle(picture, row.colour("name_ink", "#7a5a3c"), kWhite, h * 0.004));
  // Paws under the window where the check mark does not cover them.
  const Colour paw = edge.withAlpha(0.35f);
  for (double x : {0.2, 0.8}) {
    const Point c{b.x0 + w * x, b.y0 + h * 0.8};
    drawPictogram(canvas, "paw", {c.x - w * 0.08, c.y - w * 0.08, c.x + w * 0.08, c.y + w * 0.08}, paw, paw,
                  0);
  }
}

void paintLock(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double s = std::min(b.width(), b.height());
  const Point c = b.centre();
  const Colour fill = row.colour("fill", "#ffc83d"), edge = row.colour("edge", "#8a5a12"),
               metal = row.colour("metal", "#cfd8e0");
  const double e = s * 0.04;
  // The arc from 180 to 360 degrees is the upper half, since y points down. It ends 0.08 s above
  // the centre, and the straight legs start at 0.09 s, so they overlap and leave no seam. Arc and
  // legs get their edges before any metal, which keeps edge lines out of the joints.
  const Shape shackle = stroke(arcPoints({c.x, c.y - s * 0.08}, s * 0.2, 180, 360, 16), s * 0.055);
  canvas.fill(shackle.grown(e), edge);
  canvas.fill(stroke({{c.x - s * 0.2, c.y - s * 0.09}, {c.x - s * 0.2, c.y}}, s * 0.055).grown(e), edge);
  canvas.fill(stroke({{c.x + s * 0.2, c.y - s * 0.09}, {c.x + s * 0.2, c.y}}, s * 0.055).grown(e), edge);
  canvas.fill(shackle, metal);
  canvas.fill(stroke({{c.x - s * 0.2, c.y - s * 0.09}, {c.x - s * 0.2, c.y}}, s * 0.055), metal);
  canvas.fill(stroke({{c.x + s * 0.2, c.y - s * 0.09}, {c.x + s * 0.2, c.y}}, s * 0.055), metal);
  // The body starts 0.04 s above the centre while the legs run down to the centre, so painting it
  // after the shackle hides the legs' ends.
  const Shape body = roundRect({c.x - s * 0.32, c.y - s * 0.04, c.x + s * 0.32, c.y + s * 0.4}, s * 0.08);
  canvas.fill(body.grown(e), edge);
  canvas.fill(body, vertical(lighter(fill, 0.35f), fill.scaled(0.9f), c.y - s * 0.04, c.y + s * 0.4));
  canvas.fill(roundRect({c.x - s * 0.26, c.y, c.x + s * 0.26, c.y + s * 0.08}, s * 0.04),
              kWhite.withAlpha(0.3f));
  canvas.fill(circle({c.x, c.y + s * 0.15}, s * 0.06), edge);
  // The slot begins at 0.16 s, inside the disc centred on 0.15 s, so the two read as one keyhole.
  canvas.fill(polygon({{c.x - s * 0.035, c.y + s * 0.16},
                       {c.x + s * 0.035, c.y + s * 0.16},
                       {c.x + s * 0.05, c.y + s * 0.3},
                       {c.x - s * 0.05, c.y + s * 0.3}}),
              edge);
}

void paintCheckMark(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double s = std::min(b.width(), b.height());
  const Point c = b.centre();
  const Colour fill = row.colour("fill", "#5cc26e"), edge = row.colour("edge", "#2d6e3a");
  // The coloured disc on top has a radius of 0.4 s, so 0.06 s of this one remains as the rim.
  canvas.fill(circle(c, s * 0.46), edge);
  canvas.fill(circle(c, s * 0.4), vertical(lighter(fill, 0.3f), fill, c.y - s * 0.4, c.y + s * 0.4));
  const std::vector<Point> tick{
      {c.x - s * 0.2, c.y + s * 0.01}, {c.x - s * 0.05, c.y + s * 0.16}, {c.x + s * 0.22, c.y - s * 0.15}};
  canvas.fill(stroke(tick, s * 0.1), edge);
  canvas.fill(stroke(tick, s * 0.065), kWhite);
}

void paintSelectionFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double s = std::min(b.width(), b.height());
  const Colour fill = row.colour("fill", "#ffd23f"), edge = row.colour("edge", "#b8741a");
  const Shape inner = roundRect(b.inset(0.1, 0.1), s * 0.18);
  // Builds a band round the inner rectangle, from and to being distances from its border, negative
  // ones inside it. The value is below zero just where d lies between the two. The shape holds its
  // own copies of inner, from and to, so it does not depend on this call's locals.
  auto ring = [&inner](double from, double to) {
    return Shape{[inner, from, to](Point q) {
                   const double d = inner.distance(q);
                   return std::max(from - d, d - to);
                 },
                 inner.grown(to).bounds};
  };
  // The bands go from the widest to the narrowest, each leaving a margin of the last. With s = 100
  // the halo covers 8 inside to 9 outside, the edge 4.5 to 5.5 and the fill 2.5 to 3.5. In a
  // square box the inset leaves 10 outside, so the halo fits.
  canvas.fill(ring(-s * 0.08, s * 0.09), kWhite.withAlpha(0.35f));
  canvas.fill(ring(-s * 0.045, s * 0.055), edge);
  canvas.fill(ring(-s * 0.025, s * 0.035), fill);
  for (double x : {0.0, 1.0})
    for (double y : {0.0, 1.0}) {
      // The sparkles are centred at 0.13 and 0.87 of each side. Their points and edge reach 0.115
      // s, so they stay within the box.
      const Point c{b.x0 + b.width() * (0.13 + 0.74 * x), b.y0 + b.height() * (0.13 + 0.74 * y)};
      canvas.fill(polygon(starPoints(c, s * 0.1, s * 0.04, 4)).grown(s * 0.015), edge);
      canvas.fill(polygon(starPoints(c, s * 0.1, s * 0.04, 4)), kWhite);
    }
}

void paintCatShade(Canvas& canvas, const Row& row, const Picture& picture) {
  // The sad sitting cat in one flat tone, laid over the cat in the bar.
  const Colour tone = row.colour("fill", "#2b2a3a");
  CatCoat coat;
  // One tone for the coat's colours turns the drawing into a silhouette, with eyes, nose and
  // outline merging into the body.
  coat.coat = coat.shade = coat.belly = coat.eyes = coat.nose = coat.outline = coat.patch = tone;
  // The cat's frame is drawn in coordinates of 60 by 60. Width and height are scaled separately,
  // so a box of 90 by 60 stretches the cat by half across.
  auto unit = canvas.push(Affine::translate(picture.box.x0, picture.box.y0) *
                          Affine::scale(picture.box.width() / 60, picture.box.height() / 60));
  drawCatFrame(canvas, coat, int(row.number("pose", 21)));
  // The fading waits until the cat is complete. Painted in a translucent tone from the start, its
  // overlapping parts would show as darker patches.
  canvas.fade(float(row.number("alpha", 0.6)));
}

// Links the word in a row's "paint" to the function that draws it. The keys are what the recipe
// tables write, so renaming one means changing the rows that use it.
const PainterShelf kRunPainters{
    {"level_sky", paintLevelSky},
    {"decor", paintDecor},
    {"cloud", paintCloud},
    {"bat", paintBat},
    {"ghost", paintGhost},
    {"moon", paintMoon},
    {"bottom_band", paintBottomBand},
    {"splash", paintSplashFrame},
    {"piece", paintPiece},
    {"obstacle", paintObstacle},
    {"star", paintStarFrame},
    {"rainbow", paintRainbowFrame},
    {"rocket", paintRocketFrame},
    {"cat_glass", paintCatGlass},
    {"dotted_line", paintDottedLine},
    {"soft_shadow", paintSoftShadow},
    {"game_button", paintGameButton},
    {"icon", paintIcon},
    {"level_card", paintLevelCard},
    {"lock", paintLock},
    {"check_mark", paintCheckMark},
    {"selection_frame", paintSelectionFrame},
    {"cat_shade", paintCatShade},
};

}  // namespace artgen
