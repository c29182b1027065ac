#pragma once
// Checking a fixture's polygon before Box2D sees it. Box2D quietly builds the hull of any
// point list (and asserts on degenerate ones), so a dented outline would collide as if it
// were filled in: the check turns that into an error while letting harmless degeneracies
// (repeated points, points on a side, all points on a line) through as their hull.
#include <string>
#include <vector>

#include "engine/display/Geometry.h"

namespace engine {

struct Outline {
  // The hull to build, with a positive signed area in the content frame (clockwise on
  // screen, counter-clockwise for Box2D): 3 to 8 points, or 2 for a segment.
  std::vector<Point> points;
  std::string error;  // why the list cannot be built; empty when it can
  bool ok() const { return error.empty(); }
};

// `tolerance` is the distance under which two points count as one and a point counts as
// lying on a side. Lists of more than 8 or fewer than 3 points, lists whose points all
// coincide and lists that are not convex in the order given are errors.
Outline checkOutline(const std::vector<Point>& points, double tolerance);

}  // namespace engine
