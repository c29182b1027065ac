#include "engine/physics/Outline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr size_t kMaxPoints = 8;

Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point a) { return std::hypot(a.x, a.y); }

std::string describe(size_t index, Point p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "point %zu (%g, %g)", index + 1, p.x, p.y);
  return buf;
}

// The list without repeats: a point within `tolerance` of an earlier one is dropped.
std::vector<Point> weld(const std::vector<Point>& points, double tolerance) {
  std::vector<Point> out;
  for (Point p : points) {
    bool repeat = std::any_of(out.begin(), out.end(), [&](Point q) { return length(sub(p, q)) < tolerance; });
    if (!repeat) out.push_back(p);
  }
  return out;
}

// Andrew's monotone chain. A point within `tolerance` of the line through its neighbours
// is not a corner and is left out.
std::vector<Point> hull(std::vector<Point> pts, double tolerance) {
  std::sort(pts.begin(), pts.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto corner = [&](Point o, Point a, Point b) { return cross(sub(a, o), sub(b, o)) > tolerance * length(sub(b, o)); };
  std::vector<Point> h;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = h.size();
    for (Point p : pts) {
      while (h.size() >= base + 2 && !corner(h[h.size() - 2], h.back(), p)) h.pop_back();
      h.push_back(p);
    }
    h.pop_back();  // the last point starts the other chain
    std::reverse(pts.begin(), pts.end());
  }
  return h;
}

double area(const std::vector<Point>& poly) {
  double twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) twice += cross(poly[i], poly[(i + 1) % poly.size()]);
  return twice / 2;
}

// The two points furthest apart: the segment that a list of points on one line spans.
std::vector<Point> span(const std::vector<Point>& pts) {
  std::vector<Point> best{pts[0], pts[1]};
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      if (length(sub(pts[i], pts[j])) > length(sub(best[0], best[1]))) best = {pts[i], pts[j]};
  return best;
}

struct OnBoundary {
  double distance;  // from the hull's boundary
  double along;     // place along the boundary, from the first hull point
};

OnBoundary locate(Point p, const std::vector<Point>& h) {
  OnBoundary best{INFINITY, 0};
  double start = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    Point a = h[i], edge = sub(h[(i + 1) % h.size()], a);
    double len = length(edge);
    double t = std::clamp(dot(sub(p, a), edge) / len, 0.0, len);
    double d = length(sub(p, {a.x + edge.x * t / len, a.y + edge.y * t / len}));
    if (d < best.distance) best = {d, start + t};
    start += len;
  }
  return best;
}

// A convex polygon lists its points once round its hull, in one direction: walking the
// list forwards covers the perimeter once, or (the other way round) all but once.
bool goesRoundOnce(const std::vector<double>& along, double perimeter) {
  double forward = 0;
  for (size_t i = 0; i < along.size(); ++i) {
    double gap = along[(i + 1) % along.size()] - along[i];
    forward += gap < 0 ? gap + perimeter : gap;
  }
  long laps = std::lround(forward / perimeter);
  return laps == 1 || laps == long(along.size()) - 1;
}

}  // namespace

Outline checkOutline(const std::vector<Point>& points, double tolerance) {
  Outline out;
  if (points.size() > kMaxPoints || points.size() < 3) {
    out.error = "a polygon has 3 to 8 points; this one has " + std::to_string(points.size());
    return out;
  }
  std::vector<Point> distinct = weld(points, tolerance);
  if (distinct.size() < 2) {
    out.error = "the polygon's points all coincide";
    return out;
  }
  std::vector<Point> h = distinct.size() >= 3 ? hull(distinct, tolerance) : distinct;
  // A hull thinner than the tolerance is a line: the list is built as the segment it spans.
  if (h.size() < 3 || std::abs(area(h)) < tolerance * tolerance) {
    out.points = span(distinct);
    return out;
  }

  std::vector<double> along;
  double perimeter = 0;
  for (size_t i = 0; i < h.size(); ++i) perimeter += length(sub(h[(i + 1) % h.size()], h[i]));
  for (Point p : distinct) {
    OnBoundary b = locate(p, h);
    if (b.distance > tolerance) {
      size_t index = size_t(std::find(points.begin(), points.end(), p) - points.begin());
      out.error = "the polygon is not convex: " + describe(index, p) + " lies inside the outline";
      return out;
    }
    along.push_back(b.along);
  }
  if (!goesRoundOnce(along, perimeter)) {
    out.error = "the polygon is not convex: its points do not go round it in order";
    return out;
  }
  out.points = std::move(h);
  return out;
}

}  // namespace engine
