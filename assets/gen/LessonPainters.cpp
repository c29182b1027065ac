// The how-to-play pages of the run: each lesson is a row of small scenes drawn with the run's
// own pictures (the cats, the stars, the gates and bridges) over a caption of a few words.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Painters.h"
#include "Pictograms.h"

namespace artgen {
namespace {

Box within(Box outer, const std::vector<double>& share) {
  if (share.size() != 4) return outer;
  return {outer.x0 + outer.width() * share[0], outer.y0 + outer.height() * share[1],
          outer.x0 + outer.width() * share[2], outer.y0 + outer.height() * share[3]};
}

// Where a part stands in its scene: "at" [x0, y0, x1, y1] in shares of the scene, or a
// picture that keeps its shape, [centre x, bottom, height] in shares and "aspect" (width over
// height, 1 by default).
Box placed(const Row& part, Box scene) {
  const std::vector<double> at = part.numbers("at");
  if (at.size() == 4) return within(scene, at);
  if (at.size() != 3) throw std::runtime_error(part.file() + ": a part's \"at\" has three or four numbers");
  const double h = scene.height() * at[2], w = h * part.number("aspect", 1);
  const double cx = scene.x0 + scene.width() * at[0], bottom = scene.y0 + scene.height() * at[1];
  return {cx - w / 2, bottom - h, cx + w / 2, bottom};
}

// A piece of a scene: any painter's row, drawn into its place at its "frame" of a sheet.
void drawPart(Canvas& canvas, const Row& part, const Picture& page, Box scene) {
  const Painter painter = findPainter(part.text("paint"));
  if (!painter) throw std::runtime_error(part.file() + ": no painter \"" + part.text("paint") + "\"");
  const Box at = placed(part, scene);
  auto local = canvas.push(Affine::translate(at.x0, at.y0));
  painter(canvas, part, Picture{{0, 0, at.width(), at.height()}, int(part.number("frame", 0)), false, page.fonts});
}

// The scenes side by side across the content, each a window over its caption.
void paintLesson(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box content = within(picture.box, row.numbers("content"));
  const std::vector<Row> scenes = row.children("scenes");
  const Colour edge = row.colour("edge", "#3d5a80");
  const double gap = content.width() * 0.04;
  const double slot = (content.width() - gap * double(scenes.size() - 1)) / double(std::max<size_t>(scenes.size(), 1));
  const double split = content.y0 + content.height() * row.number("split", 0.66);
  const double line = std::max(0.6, content.height() * 0.012);
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Row& scene = scenes[i];
    const double x0 = content.x0 + (slot + gap) * double(i);
    const Box window{x0, content.y0, x0 + slot, split - content.height() * 0.03};
    const double radius = std::min(window.width(), window.height()) * 0.1;
    canvas.fill(roundRect(window, radius).grown(line * 2.5), edge);
    canvas.fill(roundRect(window, radius),
                Paint::linear(scene.colour("sky", "#bfe6ff"), {0, window.y0}, scene.colour("sky2", "#f2fbff"),
                              {0, window.y1}));
    // The parts stay inside the window; its frame, drawn last, rounds their corners off.
    const Point p0 = canvas.transform().apply({window.x0, window.y0}),
                p1 = canvas.transform().apply({window.x1, window.y1});
    canvas.limitTo(int(std::floor(p0.x)), int(std::floor(p0.y)), int(std::ceil(p1.x)), int(std::ceil(p1.y)));
    for (const Row& part : scene.children("parts")) drawPart(canvas, part, picture, window);
    canvas.resetLimit();
    const Shape inner = roundRect(window, radius);
    const Shape ring{[inner, e = line * 2.5](Point q) { return std::abs(inner.distance(q) - e / 2) - e / 2; },
                     inner.grown(line * 3).bounds};
    canvas.fill(ring, edge);
    TextStyle words = titleStyle(picture, kWhite, edge, line * 1.6);
    words.maxSize = row.number("caption_size", 0);
    canvas.text(scene.text("caption"), {x0 - gap * 0.45, split, x0 + slot + gap * 0.45, content.y1}, words);
  }
}

// A jump's path across its box: white dots from "start" (a share of the height, 1 the bottom
// edge) up to the top at "peak" (a share of the width) and down to "land" on the right, with
// an arrowhead where it lands.
void paintJumpPath(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double start = row.number("start", 1), land = row.number("land", 1), peak = row.number("peak", 0.5);
  const Colour fill = row.colour("fill", "#ffffff"), edge = row.colour("edge", "#3d5a80");
  const double r = row.number("dot", 1.4);
  auto at = [&](double t) {
    const double y = t < peak ? start * std::pow(1 - t / peak, 2) : land * std::pow((t - peak) / (1 - peak), 2);
    return Point{b.x0 + b.width() * t, b.y0 + b.height() * y};
  };
  const int dots = int(row.number("dots", 11));
  for (int i = 0; i < dots - 1; ++i) {
    const Point p = at((i + 0.5) / dots);
    canvas.fill(circle(p, r * 1.45), edge);
    canvas.fill(circle(p, r), fill);
  }
  // The arrowhead, turned along the path's last step.
  const Point tip = at(1), back = at(1 - 0.8 / dots);
  const double angle = std::atan2(tip.y - back.y, tip.x - back.x) * 180 / 3.14159265358979;
  auto turn = canvas.push(Affine::translate(tip.x, tip.y) * Affine::rotate(angle));
  const Shape head = polygon({{0, 0}, {-r * 4, -r * 2.6}, {-r * 4, r * 2.6}});
  canvas.fill(head.grown(r * 0.45), edge);
  canvas.fill(head, fill);
}

// A platform as the scenes show it: a board with a grassy or coloured top filling its box.
void paintPlank(Canvas& canvas, const Row& row, const Picture& picture) {
  const Box b = picture.box;
  const double h = b.height(), e = std::max(0.8, std::min(b.width(), h) * 0.06);
  const Colour fill = row.colour("fill", "#c98f57"), top = row.colour("top", "#8fd694"),
               edge = row.colour("edge", "#5a3d26");
  const Box board{b.x0 + e, b.y0 + e, b.x1 - e, b.y1 + h};  // runs on below the box
  const double radius = std::min(h * 0.3, b.width() * 0.2);
  canvas.fill(roundRect(board, radius).grown(e), edge);
  canvas.fill(roundRect(board, radius),
              Paint::linear(fill.mixed(kWhite, 0.15f), {0, board.y0}, fill.scaled(0.85f), {0, b.y1}));
  canvas.fill(roundRect({board.x0, board.y0, board.x1, board.y0 + std::min(h * 0.3, 10.0)}, radius), top);
}

const PainterShelf shelf{{"lesson", paintLesson}, {"jump_path", paintJumpPath}, {"plank", paintPlank}};

}  // namespace
}  // namespace artgen
