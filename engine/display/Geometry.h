#pragma once
// Small value types for content-space geometry.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// An axis-aligned box; empty() when it holds nothing.
struct Box {
  double x = 0, y = 0, w = -1, h = -1;
  bool empty() const { return w < 0 || h < 0; }
  double xMin() const { return x; }
  double yMin() const { return y; }
  double xMax() const { return x + w; }
  double yMax() const { return y + h; }
  bool contains(Point p) const { return !empty() && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  void include(Point p) {
    if (empty()) {
      x = p.x, y = p.y, w = 0, h = 0;
      return;
    }
    double x1 = std::max(xMax(), p.x), y1 = std::max(yMax(), p.y);
    x = std::min(x, p.x), y = std::min(y, p.y);
    w = x1 - x, h = y1 - y;
  }
  void include(const Box& b) {
    if (b.empty()) return;
    include(Point{b.x, b.y});
    include(Point{b.xMax(), b.yMax()});
  }
};

// A 2D affine transform: [a c tx; b d ty].
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * other: apply other first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Translate, then rotate (degrees, clockwise on screen since y points down), then scale.
  static Affine make(double x, double y, double rotationDeg, double sx, double sy) {
    if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};  // most objects: no sine or cosine to take
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  // The bounds of a local box after the transform.
  Box map(const Box& box) const {
    Box out;
    if (box.empty()) return out;
    out.include(apply({box.x, box.y}));
    out.include(apply({box.xMax(), box.y}));
    out.include(apply({box.x, box.yMax()}));
    out.include(apply({box.xMax(), box.yMax()}));
    return out;
  }
};

}  // namespace engine
