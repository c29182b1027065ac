// Controls, panels and titles: rounded flat shapes with a soft top light, a darker
// edge, and white symbols or words edged in the same dark tone so they read on any fill.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Painters.h"
#include "Pictograms.h"

namespace artgen {

TextStyle titleStyle(const Picture& picture, Colour ink, Colour edge, double edgeWidth) {
  TextStyle style;
  style.font = picture.fonts.title;
  style.colour = ink;
  style.outline = edge;
  style.outlineWidth = edgeWidth;
  return style;
}

namespace {

Colour lighter(Colour c, float t) { return c.mixed(kWhite, t); }

// Draws a symbol and/or a word into a box: the symbol left of the word on a wide box,
// above it on a squarish one.
void drawContent(Canvas& canvas, const Picture& picture, Box box, const std::string& icon,
                 const std::string& label, Colour ink, Colour edge, double edgeWidth) {
  // Checked first, so an unknown name throws even when there is a label to draw; main catches it
  // outside its loops and makes nothing further.
  if (!icon.empty() && !isPictogram(icon)) throw std::runtime_error("no pictogram named \"" + icon + "\"");
  if (icon.empty() && label.empty()) return;
  if (label.empty()) return drawPictogram(canvas, icon, box, ink, edge, edgeWidth);
  const TextStyle words = titleStyle(picture, ink, edge, edgeWidth);
  if (icon.empty()) return canvas.text(label, box, words);
  // A box of 200 by 100 has a ratio of 2: the symbol gets the left 100 by 100 and the word starts
  // at 110, leaving it 90.
  if (box.width() >= 1.8 * box.height()) {
    const double side = box.height();
    drawPictogram(canvas, icon, {box.x0, box.y0, box.x0 + side, box.y1}, ink, edge, edgeWidth);
    canvas.text(label, {box.x0 + side * 1.1, box.y0, box.x1, box.y1}, words);
    return;
  }
  const double split = box.y0 + box.height() * 0.7;
  drawPictogram(canvas, icon, {box.x0, box.y0, box.x1, split}, ink, edge, edgeWidth);
  canvas.text(label, {box.x0, split, box.x1, box.y1}, words);
}

Box shifted(Box b, double dy) { return {b.x0, b.y0 + dy, b.x1, b.y1 + dy}; }

}  // namespace

ButtonFace paintButtonFace(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double side = std::min(b.width(), b.height());
  const double radius = row.number("radius", 0.28) * side;
  const double lift = side * 0.045;
  const double edgeWidth = side * 0.055;
  Colour fill = row.colour("fill", "#7ec8e3");
  // Darkened before the edge is worked out, so a derived edge darkens too, while one named in the
  // row stays the same in both states.
  if (picture.pressed) fill = fill.scaled(0.8f);
  const Colour edge = row.has("edge") ? row.colour("edge", "") : fill.scaled(0.62f);
  const Colour ink = row.colour("ink", "#ffffff");
  // The button stands on its shadow; pressed, it sinks onto it.
  const Box rest = b.inset(0.05 * side / b.width(), 0.05 * side / b.height());
  // Only the face moves; the shadow stays a full lift below rest. With a side of 100 the face sits
  // 6.75 above the shadow, or 2.25 when pressed.
  const Box face = picture.pressed ? shifted(rest, lift * 0.5) : shifted(rest, -lift * 0.5);
  canvas.fill(roundRect(shifted(rest, lift), radius).grown(edgeWidth * 0.5),
              edge.scaled(0.8f).withAlpha(0.45f));
  // The edge is two fills, not a stroke: this one reaches half an edge width beyond the face, and
  // the next covers all but the rim.
  canvas.fill(roundRect(face, radius).grown(edgeWidth * 0.5), edge);
  canvas.fill(roundRect(face, radius - edgeWidth * 0.5).grown(-edgeWidth * 0.5),
              Paint::linear(lighter(fill, 0.35f), {0, face.y0}, fill, {0, face.y0 + face.height() * 0.75}));
  if (!picture.pressed) {
    const Box gloss{face.x0 + edgeWidth * 1.6, face.y0 + edgeWidth * 1.2, face.x1 - edgeWidth * 1.6,
                    face.y0 + face.height() * 0.42};
    // The floor is for nearly square corners: a side of 100 and a row radius of 0.05 would give 5
    // - 7.7.
    canvas.fill(roundRect(gloss, std::max(0.0, radius - edgeWidth * 1.4)), kWhite.withAlpha(0.22f));
  }
  const double pad = row.number("padding", 0.16);
  // Padding is a share of the shorter side, divided by each dimension because inset takes shares;
  // a side of 100 leaves 16 clear all round by default.
  return {face.inset(pad * side / face.width(), pad * side / face.height()), ink, edge, edgeWidth * 0.7};
}

void paintButton(Canvas& canvas, const Row& row, const Picture& picture) {
  const ButtonFace face = paintButtonFace(canvas, row, picture);
  drawContent(canvas, picture, face.content, row.text("icon"), row.text("label"), face.ink, face.edge,
              face.edgeWidth);
}

void paintPanel(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double side = std::min(b.width(), b.height());
  const double radius = row.number("radius", 0.08) * side;
  // A plain length, unlike the radius, so the border does not grow with the panel.
  const double border = row.number("border", 3);
  const Colour fill = row.colour("fill", "#fff6e6");
  const Colour fill2 = row.has("fill2") ? row.colour("fill2", "") : fill.scaled(0.94f);
  const Colour edge = row.colour("edge", "#d9a066");
  canvas.fill(roundRect(b, radius), edge);
  const Box inner = b.inset(border / b.width(), border / b.height());
  // Taking the border off the radius keeps the band even round the corners. A shorter side of 30
  // gives a default radius of 2.4, less than the border of 3, hence the floor.
  canvas.fill(roundRect(inner, std::max(0.0, radius - border)),
              Paint::linear(fill, {0, inner.y0}, fill2, {0, inner.y1}));
  if (row.flag("frame")) {  // a thin line inside the edge, like a card's print border
    const Box line = b.inset(border * 2.2 / b.width(), border * 2.2 / b.height());
    const Shape ring = roundRect(line, std::max(0.0, radius - border * 2.2));
    canvas.fill(ring.grown(border * 0.3), edge.withAlpha(0.5f));
    canvas.fill(ring.grown(-border * 0.3), Paint::linear(fill, {0, inner.y0}, fill2, {0, inner.y1}));
  }
  if (row.text("pattern") == "paws") {
    const Colour print = edge.withAlpha(0.13f);
    const double step = side * row.number("pattern_step", 0.32);
    int line = 0;
    // Odd rows start half a step further in, which staggers the prints. A print reaches about 0.25
    // of a step from its centre at its turned corners, so stopping 0.3 short keeps it inside the
    // border.
    for (double y = inner.y0 + step * 0.5; y < inner.y1 - step * 0.3; y += step * 0.8, ++line) {
      for (double x = inner.x0 + step * (line % 2 ? 0.9 : 0.4); x < inner.x1 - step * 0.3; x += step) {
        auto turn = canvas.push(Affine::rotateAbout({x, y}, line % 2 ? 18 : -14));
        drawPictogram(canvas, "paw", {x - step * 0.18, y - step * 0.18, x + step * 0.18, y + step * 0.18},
                      print, print, 0);
      }
    }
  }
}

// A row without a style gets the ribbon; any other style name gets the words alone, with a wider
// outline.
void paintBanner(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double w = b.width(), h = b.height();
  const Colour fill = row.colour("fill", "#f6a5c0");
  const Colour edge = row.has("edge") ? row.colour("edge", "") : fill.scaled(0.6f);
  const Colour ink = row.colour("ink", "#ffffff");
  const double edgeWidth = h * 0.06;
  if (row.text("style", "ribbon") == "ribbon") {
    auto at = canvas.push(Affine::translate(b.x0, b.y0));
    // Folded tails behind the band, one each side.
    const double tail = std::min(w * 0.14, h * 0.9);
    const Colour back = fill.scaled(0.8f);
    for (int side : {0, 1}) {
      // The last corner is the notch. The inner ends run to 1.3 tails while the band starts at
      // 0.8, so the band, drawn later, hides them.
      std::vector<Point> corners = {{0, h * 0.32},
                                    {tail * 1.3, h * 0.32},
                                    {tail * 1.3, h * 0.98},
                                    {0, h * 0.98},
                                    {tail * 0.45, h * 0.65}};
      if (side == 1)
        for (Point& p : corners) p.x = w - p.x;
      const Shape s = polygon(corners);
      canvas.fill(s.grown(edgeWidth * 0.5), edge);
      canvas.fill(s.grown(-edgeWidth * 0.5), back);
    }
    const Box band{tail * 0.8, h * 0.06, w - tail * 0.8, h * 0.8};
    const Shape s = roundRect(band, h * 0.18);
    canvas.fill(s.grown(edgeWidth * 0.5), edge);
    canvas.fill(s.grown(-edgeWidth * 0.5),
                Paint::linear(lighter(fill, 0.3f), {0, band.y0}, fill, {0, band.y1}));
    canvas.text(row.text("label"), band.inset(0.07, 0.14), titleStyle(picture, ink, edge, edgeWidth));
    return;
  }
  canvas.text(row.text("label"), b.inset(0.03, 0.06), titleStyle(picture, ink, edge, edgeWidth * 1.3));
}

void paintCreditPlate(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double h = b.height();
  const Colour fill = row.colour("fill", "#fff3d6");
  const Colour edge = row.colour("edge", "#c98b3c");
  // For a height of 100 the plate starts at 22 and the coin spans 4 to 96, so it stands out past
  // the plate's end and must be drawn last.
  const Box plate{h * 0.22, h * 0.16, b.x1 - h * 0.06, b.y1 - h * 0.16};
  const Shape s = roundRect(plate, plate.height() / 2);
  canvas.fill(s.grown(h * 0.05), edge);
  canvas.fill(s, Paint::linear(fill, {0, plate.y0}, fill.scaled(0.92f), {0, plate.y1}));
  // The coin overlaps the plate's left end; the balance is drawn right of the middle.
  const double coin = h * 0.46;
  const Point c{h * 0.5, h * 0.5};
  drawPictogram(canvas, "coin", {c.x - coin, c.y - coin, c.x + coin, c.y + coin},
                row.colour("coin", "#ffc83d"), row.colour("coin_edge", "#c98a12"), h * 0.05);
}

}  // namespace artgen
