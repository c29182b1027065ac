/*
 * Turns shapes and text into pixels in a float buffer and writes that buffer out as an image. The
 * shape builders return a distance closure with a bounding box; fill walks the box's pixels, maps
 * their centres back into local units and converts distance to coverage. Text takes its coverage
 * from glyphs rendered by SDL_ttf, and both routes end in blend, which lays new colour over what
 * is there, so drawing order decides what shows. The transform and the pixel limit in force at the
 * time of a call apply to it. save leaves the buffer unchanged, so drawing can go on afterwards.
 */
#include "Canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <stdexcept>

namespace artgen {

namespace {

double length(Point p) { return std::hypot(p.x, p.y); }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Needs at least one point: the box starts at the first, since starting at zero would always take
// in the origin.
Box boundsOf(const std::vector<Point>& points, double margin) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (Point p : points) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

// Maps all four corners because after a turn any of them may be the outermost. A unit square
// turned by 45 degrees gets a box about 1.41 wide.
Box transformedBox(const Box& box, const Affine& t) {
  return boundsOf({t.apply({box.x0, box.y0}), t.apply({box.x1, box.y0}), t.apply({box.x0, box.y1}),
                   t.apply({box.x1, box.y1})},
                  0);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Point lerp(Point a, Point b, double t) { return a + (b - a) * t; }

Box Box::inset(double fx, double fy) const {
  const double dx = width() * fx, dy = height() * fy;
  return {x0 + dx, y0 + dy, x1 - dx, y1 - dy};
}

// ---------------------------------------------------------------- colours

Colour Colour::parse(const std::string& text) {
  // The length check comes first, so text[0] exists and the digits after '#' always come in pairs
  // for the loop.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw std::invalid_argument("not a colour: \"" + text + "\"");
  // Alpha starts at 1, so the short form comes out opaque.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("not a colour: \"" + text + "\"");
    // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
    channels[k] = float(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// t is not limited here, so values outside 0..1 overshoot; Paint::at clamps before calling.
Colour Colour::mixed(Colour other, float t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

// ---------------------------------------------------------------- transforms

Affine Affine::rotate(double degrees) {
  // With y pointing down a positive angle turns clockwise: 90 degrees takes (1, 0) to (0, 1).
  const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
  return {c, s, -s, c, 0, 0};
}

// Read from right to left: the pivot moves to the origin, the turn happens there, and the pivot
// moves back.
Affine Affine::rotateAbout(Point pivot, double degrees) {
  return translate(pivot.x, pivot.y) * rotate(degrees) * translate(-pivot.x, -pivot.y);
}

// Needs a non-zero determinant, so neither axis may be scaled to 0. The offset is undone through
// the inverted matrix: scale 2 with e = 10 gives 0.5 and -5, taking 10 back to 0.
Affine Affine::inverse() const {
  const double det = a * d - b * c;
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// The root of the area factor: scale(2, 2) gives 2, while an uneven scale(2, 8) gives the mean 4,
// so distances are then approximate.
double Affine::lengthScale() const { return std::sqrt(std::abs(a * d - b * c)); }

// translate(10, 0) * scale(2, 2) takes x = 3 to 16; swapped, the offset is scaled too and the
// result is 26.
Affine operator*(const Affine& o, const Affine& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

// ---------------------------------------------------------------- shapes

Shape Shape::grown(double r) const {
  // Subtracting r moves the zero line outwards: a point 3 units outside reads -1 after growing by
  // 4.
  return {[d = distance, r](Point p) { return d(p) - r; },
          {bounds.x0 - r, bounds.y0 - r, bounds.x1 + r, bounds.y1 + r}};
}

// The point goes back to the old units to be measured, and k brings the answer into the new ones.
// For a unit circle scaled by 3, a point at 6 maps to 2, is 1 away, and reads 3.
Shape Shape::transformed(const Affine& t) const {
  const Affine back = t.inverse();
  const double k = t.lengthScale();
  return {[d = distance, back, k](Point p) { return d(back.apply(p)) * k; }, transformedBox(bounds, t)};
}

Shape circle(Point c, double r) {
  return {[c, r](Point p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Point c, double rx, double ry, double degrees) {
  const Affine toLocal = Affine::rotate(-degrees);
  auto distance = [c, rx, ry, toLocal](Point p) {
    const Point q = toLocal.apply(p - c);
    // A close estimate of the distance that is exact on the edge, which is all that
    // anti-aliasing needs.
    const double k0 = length({q.x / rx, q.y / ry});
    const double k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
    // k0 is 1 on the edge and smaller inside, which sets the sign. With radii 4 and 2, the point
    // (6, 0) gives 1.5 * 0.5 / 0.375 = 2. At the centre the quotient would be 0 / 0, so the
    // shorter radius stands in.
    return k1 == 0 ? -std::min(rx, ry) : k0 * (k0 - 1) / k1;
  };
  // The longer radius on both axes holds the ellipse at any angle.
  const double r = std::max(rx, ry);
  return {distance, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape roundRect(Box box, double radius) {
  // Limits the radius to half the shorter side, or `half` would go negative: a 10 x 4 box asked
  // for 9 gets 2.
  radius = std::min({radius, box.width() / 2, box.height() / 2});
  const Point c = box.centre();
  const Point half{box.width() / 2 - radius, box.height() / 2 - radius};
  auto distance = [c, half, radius](Point p) {
    const Point q{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y};
    const Point outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    // The first term measures from outside the inner core, the second from within it; at most one
    // is non-zero. Taking off the radius then rounds the corners.
    return length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
  };
  return {distance, box};
}

Shape polygon(std::vector<Point> v) {
  // Taken before v is moved into the closure; stroke keeps the same order.
  Box bounds = boundsOf(v, 0);
  auto distance = [v = std::move(v)](Point p) {
    double best = dot(p - v[0], p - v[0]);
    double sign = 1;
    // j trails i and starts at the last point, which closes the outline.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const Point e = v[j] - v[i], w = p - v[i];
      // The clamp keeps the nearest point on the edge itself rather than on the line running
      // through it.
      const Point b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
      best = std::min(best, dot(b, b));
      // Crossing count along +x decides inside or out, for either winding.
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
  return {distance, bounds};
}

Shape stroke(std::vector<Point> points, double r0, double r1) {
  // Doubling a lone point gives the loop one segment of zero length, which draws a dot of radius
  // r0.
  if (points.size() == 1) points.push_back(points[0]);
  std::vector<double> at(points.size(), 0);  // arc length up to each point
  for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + length(points[i] - points[i - 1]);
  // The floor keeps the division below defined when all points coincide.
  const double total = std::max(at.back(), 1e-9);
  Box bounds = boundsOf(points, std::max(r0, r1));
  auto distance = [points = std::move(points), at = std::move(at), total, r0, r1](Point p) {
    double best = 1e30;
    for (size_t i = 1; i < points.size(); ++i) {
      const Point e = points[i] - points[i - 1], w = p - points[i - 1];
      const double len2 = dot(e, e);
      const double t = len2 == 0 ? 0 : std::clamp(dot(w, e) / len2, 0.0, 1.0);
      // The taper follows length, not point count: through x = 0, 10 and 40 with half-widths 4 to
      // 2, the middle point has u = 0.25 and half-width 3.5.
      const double u = (at[i - 1] + t * (at[i] - at[i - 1])) / total;
      best = std::min(best, length(w - e * t) - (r0 + (r1 - r0) * u));
    }
    return best;
  };
  return {distance, bounds};
}

// Returns steps + 1 points with both ends included, so steps must be at least 1. A toDeg below
// fromDeg runs the arc backwards.
std::vector<Point> arcPoints(Point c, double r, double fromDeg, double toDeg, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double a = radians(fromDeg + (toDeg - fromDeg) * i / steps);
    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return points;
}

Paint Paint::linear(Colour a, Point p0, Colour b, Point p1) {
  Paint paint(a);
  // Setting `to` is what makes at() blend instead of returning `from`.
  paint.to = b;
  paint.p0 = p0;
  paint.p1 = p1;
  return paint;
}

Colour Paint::at(Point local) const {
  if (!to) return from;
  const Point axis = p1 - p0;
  // Projects the point onto the axis, so position across it has no effect: from (0, 0) to (0, 10),
  // the point (7, 4) gives 0.4. Beyond the ends the end colours hold, and coinciding ends give
  // `from`.
  const double t = std::clamp(dot(local - p0, axis) / std::max(dot(axis, axis), 1e-12), 0.0, 1.0);
  return from.mixed(*to, float(t));
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), limit_{0, 0, width, height}, pixels_(size_t(width) * height) {}

// The canvas owns its cached faces, so it must be destroyed before TTF_Quit.
Canvas::~Canvas() {
  for (auto& [key, face] : fonts_) TTF_CloseFont(face);
}

// Takes a straight colour and premultiplies it here. x and y are not checked, so callers must keep
// them inside the limit. White at alpha 0.5 over opaque black leaves 0.5 in the colours and 1 in
// alpha.
void Canvas::blend(int x, int y, Colour c, float coverage) {
  const float alpha = c.a * coverage;
  if (alpha <= 0) return;
  Pixel& p = pixels_[size_t(y) * width_ + x];
  const float keep = 1 - alpha;
  p.r = c.r * alpha + p.r * keep;
  p.g = c.g * alpha + p.g * keep;
  p.b = c.b * alpha + p.b * keep;
  p.a = alpha + p.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, const Shape* clip) {
  const Affine back = transform_.inverse();
  // Makes the fade one pixel wide at any scale: at 2 pixels per unit, 0.125 units outside the edge
  // is 0.25 pixels, so coverage is 0.25.
  const double pixelsPerUnit = transform_.lengthScale();
  const Box area = transformedBox(shape.bounds, transform_);
  // The extra pixel on each side leaves room for the fade, which reaches past the bounds.
  const int x0 = std::max(limit_.x0, int(std::floor(area.x0)) - 1);
  const int x1 = std::min(limit_.x1, int(std::ceil(area.x1)) + 1);
  const int y0 = std::max(limit_.y0, int(std::floor(area.y0)) - 1);
  const int y1 = std::min(limit_.y1, int(std::ceil(area.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Point local = back.apply({x + 0.5, y + 0.5});
      // Half a pixel either side of the edge fades from covered to clear.
      float coverage = float(std::clamp(0.5 - shape.distance(local) * pixelsPerUnit, 0.0, 1.0));
      if (coverage <= 0) continue;
      // The clip is measured at the same local point, so it must be in the same units as the
      // shape.
      if (clip) coverage *= float(std::clamp(0.5 - clip->distance(local) * pixelsPerUnit, 0.0, 1.0));
      blend(x, y, paint.at(local), coverage);
    }
  }
}

// Works on the whole buffer, whatever the current limit; fade does too.
void Canvas::darken(float k) {
  for (Pixel& p : pixels_) {
    p.r *= k;
    p.g *= k;
    p.b *= k;
  }
}

void Canvas::fade(float k) {
  for (Pixel& p : pixels_) {  // premultiplied, so every channel scales alike
    p.r *= k;
    p.g *= k;
    p.b *= k;
    p.a *= k;
  }
}

// Opens a face once per file and pixel size and hands out the same pointer afterwards, so a
// setting changed on it must be put back.
TTF_Font* Canvas::font(const std::string& file, int pixels) {
  auto key = std::make_pair(file, pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* face = TTF_OpenFont(file.c_str(), pixels);
  if (!face) throw std::runtime_error("cannot open the font " + file + ": " + TTF_GetError());
  fonts_.emplace(key, face);
  return face;
}

namespace {

// Empty text still gives one empty line, so callers can divide by the count. Blank lines are kept
// as rows.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

double Canvas::fittedSize(const std::string& text, Box box, const TextStyle& style) {
  const std::vector<std::string> lines = linesOf(text);
  const double rowHeight = box.height() / double(lines.size());
  // Every row gets the size of the tightest one, so a title's lines match.
  // A DejaVu line is about 1.17 em high, so 0.72 em leaves the row a little air.
  double size = rowHeight * 0.72;
  if (style.maxSize > 0) size = std::min(size, style.maxSize);
  const double k = transform_.lengthScale();
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // The size carries over from line to line and only shrinks, by 5% a step. It stops at about 2
    // pixels even if the line is still too wide.
    for (; size > 2 / k; size *= 0.95) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font(style.font, int(size * k)), line.c_str(), &w, &h);
      if (w + 2 * style.outlineWidth * k <= box.width() * k) break;
    }
  }
  return size;
}

void Canvas::text(const std::string& text, Box box, const TextStyle& style) {
  const std::vector<std::string> lines = linesOf(text);
  const double rowHeight = box.height() / double(lines.size());
  TextStyle fitted = style;
  // textLine takes maxSize as the size to draw at, so the fitted size must be stored here first.
  fitted.maxSize = fittedSize(text, box, style);
  for (size_t i = 0; i < lines.size(); ++i)
    textLine(lines[i], {box.x0, box.y0 + rowHeight * i, box.x1, box.y0 + rowHeight * (i + 1)}, fitted);
}

void Canvas::textLine(const std::string& line, Box box, const TextStyle& style) {
  if (line.empty()) return;
  const double k = transform_.lengthScale();
  const int pixels = std::max(4, int(style.maxSize * k));
  TTF_Font* face = font(style.font, pixels);
  // An outline that is set gets at least one pixel, however small the scale.
  const int outline = style.outline ? std::max(1, int(std::lround(style.outlineWidth * k))) : 0;
  // The outlined glyphs come out wider by the outline on every side; both are centred alike.
  auto draw = [&](int outlinePixels, Colour colour) {
    TTF_SetFontOutline(face, outlinePixels);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, line.c_str(), white);
    // The face is shared through the cache, so the outline is cleared before the check that may
    // throw.
    TTF_SetFontOutline(face, 0);
    if (!rendered) throw std::runtime_error(std::string("cannot draw text: ") + TTF_GetError());
    // Fixes the byte order so that s[3] below is alpha, the one channel used; the colour comes
    // from blend.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    // Only the box's centre goes through the transform, so the letters stay upright under a
    // rotation.
    const Point centre = transform_.apply(box.centre());
    const int left = int(std::lround(centre.x - rgba->w / 2.0));
    const int top = int(std::lround(centre.y - rgba->h / 2.0));
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        const int px = left + x, py = top + y;
        // blend does no range check, so glyph pixels outside the limit are dropped here.
        if (px < limit_.x0 || py < limit_.y0 || px >= limit_.x1 || py >= limit_.y1) continue;
        const uint8_t* s = bytes + y * rgba->pitch + x * 4;
        blend(px, py, colour, s[3] / 255.0f);
      }
    }
    SDL_FreeSurface(rgba);
  };
  // The outline goes down first, so the plain glyphs cover its middle.
  if (outline > 0) draw(outline, *style.outline);
  draw(0, style.colour);
}

void Canvas::save(const std::string& path, Colour matte) const {
  const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    Pixel p = pixels_[i];
    if (jpeg) {  // a JPEG has no alpha: lay the picture on its matte
      p = {p.r + matte.r * (1 - p.a), p.g + matte.g * (1 - p.a), p.b + matte.b * (1 - p.a), 1};
    }
    // The image files hold straight colour, so alpha is divided out: 0.25 at alpha 0.5 becomes 0.5
    // and is written as 128. Clear pixels stay black rather than dividing by 0.
    const float unmul = p.a > 0 ? 1 / p.a : 0;
    bytes[i * 4 + 0] = byte(p.r * unmul);
    bytes[i * 4 + 1] = byte(p.g * unmul);
    bytes[i * 4 + 2] = byte(p.b * unmul);
    bytes[i * 4 + 3] = byte(p.a);
  }
  // The surface borrows `bytes` instead of copying, so the vector must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string part = path + ".part";
  // The format comes from the function called, so the ".part" ending does not matter.
  const int failed = jpeg ? IMG_SaveJPG(surface, part.c_str(), 92) : IMG_SavePNG(surface, part.c_str());
  SDL_FreeSurface(surface);
  if (failed) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
  // Reached only after a complete write, so an earlier picture at the path survives a failed one.
  std::filesystem::rename(part, path);
}

}  // namespace artgen
