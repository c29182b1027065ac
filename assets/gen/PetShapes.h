#pragma once
// Small pieces shared by the painters of the rooms, their furniture and their toys
// (PetRoomPainters.cpp, PetToyPainters.cpp): regions combined from simpler ones, and parts
// drawn inside a dark edge the way the cats are.
#include <algorithm>
#include <vector>

#include "Canvas.h"

namespace artgen::pet {

// The dark edge every piece of furniture, toy and wearable stands in, as the cats do.
inline const Colour kEdge = Colour::parse("#4a3328");

// Where either region covers.
inline Shape unite(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](Point p) { return std::min(da(p), db(p)); },
          {std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
           std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)}};
}
inline Shape unite(const std::vector<Shape>& parts) {
  Shape all = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) all = unite(all, parts[i]);
  return all;
}
// Where both cover.
inline Shape intersect(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](Point p) { return std::max(da(p), db(p)); }, a.bounds};
}
// The first region with the second cut out of it.
inline Shape subtract(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](Point p) { return std::max(da(p), -db(p)); }, a.bounds};
}

// A part inside its edge: the region grown by `edge` in the edge colour, then the region.
inline void inked(Canvas& canvas, const Shape& s, const Paint& paint, double edge = 0.9,
                  Colour edgeColour = kEdge) {
  canvas.fill(s.grown(edge), edgeColour);
  canvas.fill(s, paint);
}

// The picture's own units: points from the frame's top-left corner.
inline Canvas::Scope frameUnits(Canvas& canvas, const Box& frame) {
  return canvas.push(Affine::translate(frame.x0, frame.y0));
}

inline Colour lighter(Colour c, float t) { return c.mixed(kWhite, t); }

// A top-to-bottom blend.
inline Paint downward(Colour top, double y0, Colour bottom, double y1) {
  return Paint::linear(top, {0, y0}, bottom, {0, y1});
}

// The hand shower of the bathroom, drawn into a box (PetToyPainters.cpp).
void drawShowerPictogram(Canvas& canvas, Box box, Colour metal);

}  // namespace artgen::pet
