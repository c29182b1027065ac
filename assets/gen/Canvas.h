#pragma once
// A small anti-aliased drawing surface for the asset generator.
//
// Shapes are signed distance functions in the painter's own units (for a picture, its
// declared points); the canvas maps them to pixels through its current transform and
// covers each pixel by how far its centre lies inside the edge, which gives smooth edges
// at any scale without supersampling. Colours are kept premultiplied in floats, so
// layered translucent parts blend exactly.
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct Point {
  double x = 0, y = 0;
};
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
Point lerp(Point a, Point b, double t);

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
  Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  // The box shrunk by a fraction of each side (0.1: a tenth off every edge).
  Box inset(double fx, double fy) const;
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
  // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
  static Colour parse(const std::string& text);
  Colour scaled(float k) const { return {r * k, g * k, b * k, a}; }  // darker below 1
  Colour mixed(Colour other, float t) const;                         // towards other by t
  Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
};
inline const Colour kWhite{1, 1, 1, 1};

// Local units to pixels: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(double degrees);
  // Rotation about a point, as parts of a figure turn about their joint.
  static Affine rotateAbout(Point pivot, double degrees);
  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine inverse() const;
  double lengthScale() const;  // pixels per local unit (uniform scale, mirrors allowed)
};
Affine operator*(const Affine& outer, const Affine& inner);  // inner first, then outer

// A region: its signed distance (negative inside) and a box that holds it.
struct Shape {
  std::function<double(Point)> distance;
  Box bounds;
  // The same region grown (r > 0) or shrunk by r units; corners come out rounded.
  Shape grown(double r) const;
  // The same region seen through a transform (the shape's units stay the caller's).
  Shape transformed(const Affine& t) const;
};

Shape circle(Point c, double r);
// An ellipse, turned by `degrees` about its centre.
Shape ellipse(Point c, double rx, double ry, double degrees = 0);
Shape roundRect(Box box, double radius);
// A closed polygon (any winding).
Shape polygon(std::vector<Point> points);
// A thick polyline whose half-width runs from r0 at the first point to r1 at the last:
// legs, tails, strokes of letters and pictograms.
Shape stroke(std::vector<Point> points, double r0, double r1);
inline Shape stroke(std::vector<Point> points, double r) { return stroke(std::move(points), r, r); }
// Points along a circular arc, for strokes (degrees clockwise from +x, y down).
std::vector<Point> arcPoints(Point c, double r, double fromDeg, double toDeg, int steps = 16);

// What a shape is filled with: one colour, or a linear blend between two points.
struct Paint {
  Colour from;
  std::optional<Colour> to;
  Point p0, p1;
  Paint(Colour c) : from(c) {}  // NOLINT: a colour is a paint
  static Paint linear(Colour a, Point p0, Colour b, Point p1);
  Colour at(Point local) const;
};

struct TextStyle {
  std::string font;  // a font file
  Colour colour = kWhite;
  std::optional<Colour> outline;
  double outlineWidth = 0;  // in local units
  double maxSize = 0;       // largest em size in local units; 0: as the box's rows allow
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Sets the transform for the following drawing until the guard ends.
  class Scope {
   public:
    Scope(Canvas& canvas, const Affine& t) : canvas_(canvas), saved_(canvas.transform_) {
      canvas.transform_ = canvas.transform_ * t;
    }
    ~Scope() { canvas_.transform_ = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Canvas& canvas_;
    Affine saved_;
  };
  Scope push(const Affine& t) { return Scope(*this, t); }
  const Affine& transform() const { return transform_; }

  // Keeps all drawing inside a box of pixels (one frame of a sheet) until reset.
  void limitTo(int x0, int y0, int x1, int y1) { limit_ = {x0, y0, x1, y1}; }
  void resetLimit() { limit_ = {0, 0, width_, height_}; }

  // Covers the shape with the paint, optionally only where `clip` also covers.
  void fill(const Shape& shape, const Paint& paint, const Shape* clip = nullptr);
  // Text fitted into a box (centred both ways), one box row per line of the text.
  void text(const std::string& text, Box box, const TextStyle& style);
  // The em size text() gives that text in that box: several texts drawn at the smallest of
  // their sizes (as maxSize) match.
  double fittedSize(const std::string& text, Box box, const TextStyle& style);
  // Multiplies every pixel's colour (not alpha) by k: the pressed twin of a picture.
  void darken(float k);
  // Multiplies every pixel's opacity by k, so the whole picture shows through as one.
  void fade(float k);

  // Writes a PNG, or a JPEG when the file name ends in ".jpg" (flattened on `matte`).
  // Writes beside the target and renames, so a failed run leaves no half file behind.
  // Throws std::runtime_error on failure.
  void save(const std::string& path, Colour matte = kWhite) const;

 private:
  struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  };
  void blend(int x, int y, Colour c, float coverage);
  void textLine(const std::string& line, Box box, const TextStyle& style);
  TTF_Font* font(const std::string& file, int pixels);

  struct PixelBox {
    int x0, y0, x1, y1;
  };
  int width_, height_;
  PixelBox limit_;
  std::vector<Pixel> pixels_;
  Affine transform_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace artgen
