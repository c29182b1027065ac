#pragma once
// What the level painters share: outlined shapes, the faded inks of a decor element's far
// twin, and the stage a decor element is drawn on.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Painters.h"
#include "Scatter.h"

namespace artgen {

inline Colour lighter(Colour c, float t) { return c.mixed(kWhite, t); }

inline Shape rect(double x0, double y0, double x1, double y1) { return roundRect({x0, y0, x1, y1}, 0); }

inline Paint vertical(Colour top, Colour bottom, double y0, double y1) {
  return Paint::linear(top, {0, y0}, bottom, {0, y1});
}

// An outlined shape: the edge first, grown by half its width, then the fill.
inline void outlined(Canvas& canvas, const Shape& s, const Paint& fill, Colour edge, double width) {
  canvas.fill(s.grown(width), edge);
  canvas.fill(s, fill);
}

// Colours of a row, faded towards the row's "haze" for the far twin of a decor element.
struct Inks {
  const Row& row;
  float fade = 0;
  Colour haze = kWhite;
  Colour operator()(const std::string& key, const std::string& fallback) const {
    return row.colour(key, fallback).mixed(haze, fade);
  }
};

// A decor element is drawn about the middle of its picture on a floor near the bottom edge,
// which the level's bottom band covers; the far twin is the same thing faded into the haze.
struct Stage {
  Canvas& canvas;
  const Inks& ink;
  double cx, floor, u;  // centre x, floor line and the picture's height
  double e;             // outline width
  Scatter scatter;
  void out(const Shape& s, const Paint& fill, Colour edge) const { outlined(canvas, s, fill, edge, e); }
  Box box(double dx0, double y0, double dx1, double y1) const {
    return {cx + dx0 * u, y0 * u, cx + dx1 * u, y1 * u};
  }
  double x(double dx) const { return cx + dx * u; }
};

// Draws a decor row's element: the far twin ("far") stands a little larger and paler, so it
// shows round the near one as a second layer; both twins share the row's seed.
template <typename Draw>
void onStage(Canvas& canvas, const Row& row, const Picture& picture, Draw draw) {
  const Box b = picture.box;
  const bool far = row.flag("far");
  const Inks ink{row, far ? float(row.number("fade", 0.5)) : 0.0f, row.colour("haze", "#ffffff")};
  const double grow = far ? row.number("grow", 1.1) : 1.0;
  auto scale = canvas.push(Affine::translate(b.centre().x, b.y1) * Affine::scale(grow, grow) *
                           Affine::translate(-b.centre().x, -b.y1));
  Stage stage{canvas,
              ink,
              b.centre().x,
              b.y0 + b.height() * 0.93,
              b.height(),
              b.height() * 0.006,
              Scatter(uint32_t(row.number("seed", 1)))};
  draw(stage);
}

// A decor row drawn by the painter its "kind" names (`fallback` when the row gives none);
// a kind not in `kinds` stops the generator, naming the row's file and `what` it draws.
inline void onStageByKind(Canvas& canvas, const Row& row, const Picture& picture, const char* what,
                          std::initializer_list<std::pair<std::string_view, void (*)(Stage&)>> kinds,
                          const char* fallback = "") {
  const std::string kind = row.text("kind", fallback);
  for (const auto& [name, draw] : kinds)
    if (name == kind) return onStage(canvas, row, picture, draw);
  throw std::runtime_error(row.file() + ": no " + what + " of kind \"" + kind + "\"");
}

}  // namespace artgen
