#include "engine/render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr long long kKeepFrames = 150;        // a texture unused this long is let go
constexpr long long kSweepEvery = 30;
constexpr size_t kSweepAfterBytes = 4u << 20;  // or when textures of this size were made

// A missing image: a see-through magenta box with a darker edge and the file's name.
constexpr Color kMissingFill{0.85f, 0.3f, 0.7f, 0.55f};
constexpr Color kMissingEdge{0.5f, 0.1f, 0.4f, 0.9f};
constexpr Color kWhite{1, 1, 1, 1};

// The error_code overload turns a filesystem error into false instead of an exception. A directory
// also counts as no file.
bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

Uint8 channel(double v) { return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Alpha goes into the alpha channel alone; the colour stays unmultiplied because SDL's blend mode
// does that multiplication when drawing.
SDL_Color sdlColor(Color c, double alpha) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

// Pixels per local unit of a transform (the square root of its area scale).
double pixelScale(const Affine& t) { return std::sqrt(std::abs(t.a * t.d - t.b * t.c)); }

// A negative amount shrinks the box about its centre, and a side stops at 0 instead of turning
// inside out: a width of 4 shrunk by 3 becomes 0 at the middle.
Box grown(const Box& b, double by) {
  const double w = std::max(0.0, b.w + 2 * by), h = std::max(0.0, b.h + 2 * by);
  return {b.x + b.w / 2 - w / 2, b.y + b.h / 2 - h / 2, w, h};
}

// Takes a radius in screen pixels, so curves gain points as they are scaled up: 10 pixels give 5
// segments per corner, and anything above 46 gives the full 24.
int cornerSegments(double radiusPixels) { return std::clamp(int(std::ceil(radiusPixels * 0.5)), 1, 24); }
// This count is for the whole turn: a radius of 11 pixels gives ceil(23.1) = 24, and a tiny circle
// still gets 12.
int circleSegments(double radiusPixels) { return std::clamp(int(std::ceil(radiusPixels * 2.1)), 12, 128); }

// The outline of a box with rounded corners, clockwise on screen from the top-right corner,
// `segments` + 1 points per corner (so outlines of the same segments pair up point by point
// for strokes, even where a radius is 0).
void roundedOutline(const Box& b, double r, int segments, std::vector<Point>& out) {
  out.clear();
  const Point centres[4] = {{b.xMax() - r, b.y + r}, {b.xMax() - r, b.yMax() - r}, {b.x + r, b.yMax() - r},
                            {b.x + r, b.y + r}};
  for (int corner = 0; corner < 4; ++corner) {
    const double start = (corner - 1) * M_PI / 2;  // -90 degrees: straight up
    for (int i = 0; i <= segments; ++i) {
      // With 0 segments the loop runs once at the start angle, and max keeps the division valid.
      // Each corner then gives a single point, which is the box's own corner when r is 0.
      const double a = start + (M_PI / 2) * i / std::max(1, segments);
      out.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
    }
  }
}

void circleOutline(Point c, double r, int segments, std::vector<Point>& out) {
  out.clear();
  // The first point is not repeated at the end; the fan and the stroke ring close the outline
  // themselves.
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * M_PI * i / segments;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

// An edge in pixels: the same point always rounds to the same pixel edge, so a piece that
// ends where the next begins leaves no gap and no overlap.
int pixelEdge(double v) { return int(std::floor(v + 0.5)); }

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool isOpaque(const SDL_Surface& s) {
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + size_t(y) * s.pitch);
    for (int x = 0; x < s.w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// The smallest box of an ARGB8888 surface outside which every pixel is clear; w == 0 when
// all of it is.
SDL_Rect coverage(const SDL_Surface& s) {
  int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + size_t(y) * s.pitch);
    int first = 0;
    while (first < s.w && (row[first] >> 24) == 0) ++first;
    if (first == s.w) continue;
    int last = s.w - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Turns an ARGB8888 surface over in place.
void mirror(SDL_Surface& s, bool flipX, bool flipY) {
  auto row = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + size_t(y) * s.pitch); };
  if (flipX)
    for (int y = 0; y < s.h; ++y) std::reverse(row(y), row(y) + s.w);
  if (flipY)
    for (int y = 0; y < s.h / 2; ++y) std::swap_ranges(row(y), row(y) + s.w, row(s.h - 1 - y));
}

std::string baseName(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

// ---------------------------------------------------------------- ImageFiles

ImageFiles::ImageFiles(std::function<std::string(const std::string&)> resolve, double contentScale)
    : resolve_(std::move(resolve)), contentScale_(contentScale) {}

SurfacePtr ImageFiles::load(const std::string& file) {
  const std::string path = imageVariant(resolve_(file), contentScale_, fileExists);
  SurfacePtr surface(fileExists(path) ? IMG_Load(path.c_str()) : nullptr);
  // insert reports true only for a name not seen before, which limits the warning to one per file
  // name however often load is called.
  if (!surface && missing_.insert(file).second) {
    // The decoder's message is used only when the file was there to decode. Otherwise IMG_Load was
    // not called and IMG_GetError could hold the text of an earlier failure.
    const std::string why = fileExists(path) ? std::string(" (") + IMG_GetError() + ")" : "";
    log::warn("render", "missing image " + file + why + ", drawn as a box");
  }
  return surface;
}

// ---------------------------------------------------------------- Painter

Painter::Painter(SDL_Renderer& renderer, FontService& fonts, ImageFiles& images)
    : renderer_(renderer),
      fonts_(fonts),
      images_(images) {}

// The cached textures are destroyed here, so a painter must go before its SDL renderer, which
// frees its textures when it is destroyed.
Painter::~Painter() = default;

void Painter::paint(const Stage& stage, const Letterbox& view) {
  ++frame_;
  readMs_ = 0;
  viewScale_ = view.scale;
  clipStack_.clear();
  SDL_RenderSetClipRect(&renderer_, nullptr);
  SDL_GetRendererOutputSize(&renderer_, &output_.w, &output_.h);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderClear(&renderer_);
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  drawObject(stage, view.transform(), 1);
  // A new screen brings many textures at once: the last one's go at the end of its first frame.
  if (frame_ % kSweepEvery == 0 || madeBytes_ > kSweepAfterBytes) sweep();
}

// A hidden or fully transparent object ends the walk here, its children included. Alphas multiply
// downwards, so 0.5 inside 0.5 draws at 0.25, and a value above 1 counts as 1. Each child is
// blended on its own, so overlapping children of a faded group show through one another.
void Painter::drawObject(const DisplayObject& object, const Affine& parent, double parentAlpha) {
  if (!object.isVisible || object.alpha <= 0) return;
  const Affine t = parent * object.localTransform();
  const double alpha = parentAlpha * std::min(object.alpha, 1.0);
  // The first matching cast wins, so a class derived from one of these types is drawn as that type
  // unless its own test comes earlier. An object that matches none draws nothing.
  if (auto* group = dynamic_cast<const Group*>(&object)) return drawGroup(*group, t, alpha);
  if (auto* rect = dynamic_cast<const Rectangle*>(&object)) return drawRect(*rect, t, alpha);
  if (auto* circle = dynamic_cast<const Circle*>(&object)) return drawCircle(*circle, t, alpha);
  if (auto* image = dynamic_cast<const Image*>(&object)) return drawImage(*image, t, alpha);
  if (auto* text = dynamic_cast<const Text*>(&object)) return drawText(*text, t, alpha);
  if (auto* sprite = dynamic_cast<const Sprite*>(&object)) return drawSprite(*sprite, t, alpha);
}

void Painter::drawGroup(const Group& group, const Affine& t, double alpha) {
  if (!group.clips) {
    // Later children are drawn over earlier ones.
    for (const auto& child : group.children()) drawObject(*child, t, alpha);
    return;
  }
  // Clipping is by the clip box's bounds on screen (scroll views are not turned).
  const Box b = t.map(group.clipBox);
  if (b.empty()) return;
  // The edges round outwards so that partly covered pixels stay inside: 10.3 to 20.2 becomes 10 to
  // 21, a width of 11.
  const int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
  SDL_Rect clip{x0, y0, int(std::ceil(b.xMax())) - x0, int(std::ceil(b.yMax())) - y0};
  // The box is cut down to the enclosing clip before it is pushed, so the top of the stack is the
  // whole effective clip and nested groups cannot draw outside their parents. With no overlap the
  // subtree is skipped. The early returns all come before the push, which keeps pushes and pops in
  // balance.
  if (!clipStack_.empty() && !SDL_IntersectRect(&clip, &clipStack_.back(), &clip)) return;
  if (clip.w <= 0 || clip.h <= 0) return;
  clipStack_.push_back(clip);
  SDL_RenderSetClipRect(&renderer_, &clip);
  for (const auto& child : group.children()) drawObject(*child, t, alpha);
  clipStack_.pop_back();
  // The outer clip must be put back, or the siblings drawn next would be cut by this group's box.
  SDL_RenderSetClipRect(&renderer_, clipStack_.empty() ? nullptr : &clipStack_.back());
}

void Painter::drawRect(const Rectangle& rect, const Affine& t, double alpha) {
  const Box box = rect.localBox();
  const double r = std::clamp(rect.cornerRadius, 0.0, std::min(box.w, box.h) / 2);
  const double halfStroke = rect.strokeWidth / 2;
  const int segments = r > 0 ? cornerSegments((r + halfStroke) * pixelScale(t)) : 0;
  if (r > 0 || !fillBox(box, t, rect.fill, alpha)) {
    roundedOutline(box, r, segments, outer_);
    fillShape(outer_, t, rect.fill, alpha);
  }
  if (rect.strokeWidth <= 0 || rect.stroke.a <= 0) return;
  // The stroke lies across the edge, half inside and half outside.
  roundedOutline(grown(box, halfStroke), r > 0 ? r + halfStroke : 0, segments, outer_);
  roundedOutline(grown(box, -halfStroke), std::max(0.0, r - halfStroke), segments, inner_);
  strokeShape(outer_, inner_, t, rect.stroke, alpha);
}

void Painter::drawCircle(const Circle& circle, const Affine& t, double alpha) {
  const Box box = circle.localBox();
  const Point centre{box.x + box.w / 2, box.y + box.h / 2};
  const double r = circle.radius(), halfStroke = circle.strokeWidth / 2;
  const int segments = circleSegments((r + halfStroke) * pixelScale(t));
  circleOutline(centre, r, segments, outer_);
  fillShape(outer_, t, circle.fill, alpha);
  if (circle.strokeWidth <= 0 || circle.stroke.a <= 0) return;
  circleOutline(centre, r + halfStroke, segments, outer_);
  // A stroke wider than the circle closes the hole: radius 5 with stroke 12 has an outer radius of
  // 11 and an inner ring collapsed onto the centre.
  circleOutline(centre, std::max(0.0, r - halfStroke), segments, inner_);
  strokeShape(outer_, inner_, t, circle.stroke, alpha);
}

void Painter::drawImage(const Image& image, const Affine& t, double alpha) {
  if (!mayShow(image.localBox(), t)) return;  // its file is not even read
  Source* found = imageSource(image.file);
  if (!found) return;  // read in a later frame
  Source& source = *found;
  if (source.missing) return drawMissing(image.file, image.localBox(), t, alpha);
  drawTextured(source, {image.localBox()}, t, image.tint, alpha);
}

// The frame's box is in the sheet's declared units, which cover the texture whatever its
// real pixel size (a denser variant, a sheet drawn at another size). A sheet size left
// undeclared is the one the frames fill: one row, as many rows as needed.
void Painter::drawSprite(const Sprite& sprite, const Affine& t, double alpha) {
  if (!mayShow(sprite.localBox(), t)) return;
  const ImageSheet& sheet = sprite.sheet();
  Source* found = imageSource(sheet.file());
  if (!found) return;
  Source& source = *found;
  if (source.missing) return drawMissing(sheet.file(), sprite.localBox(), t, alpha);
  const Box frame = sheet.frame(sprite.sheetFrame());
  if (frame.empty()) return;
  const SheetOptions& o = sheet.options();
  const int columns = std::max(1, sheet.columns()), rows = (sheet.frameCount() + columns - 1) / columns;
  double sheetW = o.sheetContentWidth > 0 ? o.sheetContentWidth : columns * o.width;
  double sheetH = o.sheetContentHeight > 0 ? o.sheetContentHeight : rows * o.height;
  if (sheetW <= 0 || sheetH <= 0) sheetW = source.width, sheetH = source.height;
  // The frame's texels: its edges in the texture, rounded to whole texels.
  const double sx = source.width / sheetW, sy = source.height / sheetH;
  const int x0 = std::clamp(int(std::lround(frame.x * sx)), 0, source.width);
  const int y0 = std::clamp(int(std::lround(frame.y * sy)), 0, source.height);
  const int x1 = std::clamp(int(std::lround(frame.xMax() * sx)), 0, source.width);
  const int y1 = std::clamp(int(std::lround(frame.yMax() * sy)), 0, source.height);
  if (x1 <= x0 || y1 <= y0) return;
  drawTextured(source, {sprite.localBox(), {x0, y0, x1 - x0, y1 - y0}}, t, kWhite, alpha);
}

void Painter::drawText(const Text& text, const Affine& t, double alpha) {
  if (text.text().empty()) return;
  Source& source = labelSource(text.font(), text.fontSize(), text.text(), text.wrapWidth(), text.align);
  if (!source.missing) drawTextured(source, {text.localBox()}, t, text.color, alpha);
}

void Painter::drawMissing(const std::string& file, const Box& box, const Affine& t, double alpha) {
  roundedOutline(box, 0, 0, outer_);
  fillShape(outer_, t, kMissingFill, alpha);
  // The edge is one local unit wide and lies inside the box, so the placeholder does not grow past
  // the image's own bounds.
  roundedOutline(grown(box, -1), 0, 0, inner_);
  strokeShape(outer_, inner_, t, kMissingEdge, alpha);
  // The name, as large as fits (up to 12 points); none when even 4 points do not fit.
  const std::string name = baseName(file);
  double size = std::clamp(box.h * 0.3, 4.0, 12.0);
  const double width = fonts_.measure("default", size, name, 0).width;
  // Text width is taken as proportional to size: a name 120 wide at 12 points in a box 60 wide
  // gets 12 * 54 / 120 = 5.4 points.
  if (width > box.w * 0.9) size *= box.w * 0.9 / width;
  if (size >= 4) drawLabel(name, size, box, t, alpha);
}

void Painter::drawLabel(const std::string& text, double size, const Box& box, const Affine& t, double alpha) {
  const TextSize s = fonts_.measure("default", size, text, 0);
  Source& source = labelSource("default", size, text, 0, TextAlign::Center);
  if (source.missing) return;
  const Box at{box.x + (box.w - s.width) / 2, box.y + (box.h - s.height) / 2, s.width, s.height};
  drawTextured(source, {at}, t, kWhite, alpha);
}

// ---------------------------------------------------------------- triangles

bool Painter::mayShow(const SDL_FPoint* points, int count, size_t stride) const {
  // The top of the stack is already intersected with the clips around it, so testing it alone is
  // enough.
  const SDL_Rect& area = clipStack_.empty() ? output_ : clipStack_.back();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  const auto* at = reinterpret_cast<const unsigned char*>(points);
  // The stride is in bytes, which lets the positions be read in place from an array of SDL_Vertex.
  for (int i = 0; i < count; ++i, at += stride) {
    const auto* p = reinterpret_cast<const SDL_FPoint*>(at);
    x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
    y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
  }
  // A pixel is drawn where its centre lies inside a triangle; a margin of a pixel keeps
  // anything that might touch the area.
  return x1 >= area.x - 1 && y1 >= area.y - 1 && x0 <= area.x + area.w + 1 && y0 <= area.y + area.h + 1;
}

// An unturned box is filled as whole pixels, its edges rounded as an image's are.
bool Painter::fillBox(const Box& box, const Affine& t, Color c, double alpha) {
  if (t.b != 0 || t.c != 0) return false;
  if (c.a <= 0) return true;
  const Point p0 = t.apply({box.x, box.y}), p1 = t.apply({box.xMax(), box.yMax()});
  constexpr double kFar = 1 << 20;
  if (!(std::abs(p0.x) < kFar && std::abs(p0.y) < kFar && std::abs(p1.x) < kFar && std::abs(p1.y) < kFar))
    return false;
  const int x0 = pixelEdge(std::min(p0.x, p1.x)), x1 = pixelEdge(std::max(p0.x, p1.x));
  const int y0 = pixelEdge(std::min(p0.y, p1.y)), y1 = pixelEdge(std::max(p0.y, p1.y));
  if (x1 <= x0 || y1 <= y0) return true;
  const SDL_Color colour = sdlColor(c, alpha);
  if (colour.a == 0) return true;
  const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
  SDL_SetRenderDrawColor(&renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_SetRenderDrawBlendMode(&renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderFillRect(&renderer_, &to);
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

bool Painter::mayShow(const Box& box, const Affine& t) const {
  const Point corners[4] = {t.apply({box.x, box.y}), t.apply({box.xMax(), box.y}), t.apply({box.xMax(), box.yMax()}),
                            t.apply({box.x, box.yMax()})};
  SDL_FPoint points[4];
  for (int i = 0; i < 4; ++i) points[i] = {float(corners[i].x), float(corners[i].y)};
  return mayShow(points, 4, sizeof(SDL_FPoint));
}

void Painter::fillShape(const std::vector<Point>& outline, const Affine& t, Color c, double alpha) {
  if (outline.size() < 3 || c.a <= 0) return;
  const SDL_Color colour = sdlColor(c, alpha);
  // Clearing keeps the buffer's capacity, so later shapes seldom allocate.
  vertices_.clear();
  indices_.clear();
  for (Point p : outline) {
    const Point q = t.apply(p);
    vertices_.push_back({{float(q.x), float(q.y)}, colour, {0, 0}});
  }
  // The shapes are convex: a fan from the first point.
  if (!mayShow(&vertices_[0].position, int(vertices_.size()), sizeof(SDL_Vertex))) return;
  // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < int(outline.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

void Painter::strokeShape(const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& t,
                          Color c, double alpha) {
  const int n = int(outer.size());
  // Rings are joined point by point, so outlines of different lengths draw nothing.
  if (n < 3 || int(inner.size()) != n) return;
  const SDL_Color colour = sdlColor(c, alpha);
  vertices_.clear();
  indices_.clear();
  // The outer ring takes indices 0 to n - 1 and the inner ring n to 2n - 1, which the triangles
  // below rely on.
  for (const auto* ring : {&outer, &inner})
    for (Point p : *ring) {
      const Point q = t.apply(p);
      vertices_.push_back({{float(q.x), float(q.y)}, colour, {0, 0}});
    }
  if (!mayShow(&vertices_[0].position, int(vertices_.size()), sizeof(SDL_Vertex))) return;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // Two triangles fill the strip between neighbouring points, and the modulo joins the last
    // point to the first: with n = 4 and i = 3 they are 3 0 4 and 3 4 7.
    indices_.insert(indices_.end(), {i, j, n + j, i, n + j, n + i});
  }
  SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

void Painter::drawTextured(Source& source, const Quad& quad, const Affine& t, Color c, double alpha) {
  source.lastUsed = frame_;
  const SDL_Color colour = sdlColor(c, alpha);
  if (colour.a == 0) return;
  if (t.b == 0 && t.c == 0 && drawPrepared(source, quad, t, colour)) return;
  drawGeometry(source, quad, t, colour);
}

bool Painter::drawPrepared(Source& source, const Quad& quad, const Affine& t, SDL_Color colour) {
  const Point p0 = t.apply({quad.box.x, quad.box.y}), p1 = t.apply({quad.box.xMax(), quad.box.yMax()});
  // Far beyond any canvas: not worth rounding, nothing of it is a whole pixel of the target.
  constexpr double kFar = 1 << 20;
  if (!(std::abs(p0.x) < kFar && std::abs(p0.y) < kFar && std::abs(p1.x) < kFar && std::abs(p1.y) < kFar))
    return false;
  const int x0 = pixelEdge(std::min(p0.x, p1.x)), x1 = pixelEdge(std::max(p0.x, p1.x));
  const int y0 = pixelEdge(std::min(p0.y, p1.y)), y1 = pixelEdge(std::max(p0.y, p1.y));
  if (x1 <= x0 || y1 <= y0) return true;  // less than half a pixel: nothing to draw
  const SDL_Rect& area = clipStack_.empty() ? output_ : clipStack_.back();
  SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
  if (x1 <= area.x || y1 <= area.y || x0 >= area.x + area.w || y0 >= area.y + area.h) return true;
  const SDL_Rect from = quad.from.w > 0 ? quad.from : SDL_Rect{0, 0, source.width, source.height};
  const bool flipX = p1.x < p0.x, flipY = p1.y < p0.y;

  SDL_Texture* texture = nullptr;
  bool opaque = source.opaque;
  const bool whole = from.x == 0 && from.y == 0 && from.w == source.width && from.h == source.height;
  if (whole && !flipX && !flipY && to.w == source.width && to.h == source.height) {
    texture = wholeTexture(source);  // drawn at its own size: the image itself
  } else {
    auto same = [&](const Prepared& p) {
      return p.w == to.w && p.h == to.h && p.flipX == flipX && p.flipY == flipY && p.from.x == from.x &&
             p.from.y == from.y && p.from.w == from.w && p.from.h == from.h;
    };
    auto it = std::find_if(source.prepared.begin(), source.prepared.end(), same);
    if (it == source.prepared.end()) {
      // A source that needed a new size in each of the last two frames is changing size:
      // drawn as triangles until it settles. So is a piece far larger than the target.
      if (source.madeAt == frame_ - 1 && source.madeBefore == frame_ - 2) return false;
      if (double(to.w) * to.h > 4.0 * std::max(1, output_.w) * std::max(1, output_.h)) return false;
      const double detail = std::max(double(to.w) / from.w, double(to.h) / from.h);
      if (!havePixels(source, detail)) return false;
      SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 32, SDL_PIXELFORMAT_ARGB8888));
      if (!sized) return false;
      // The part in the kept pixels, which may be a reduction of the file.
      const double kx = double(source.pixels->w) / source.width, ky = double(source.pixels->h) / source.height;
      const int px0 = int(std::lround(from.x * kx)), py0 = int(std::lround(from.y * ky));
      SDL_Rect src{px0, py0, std::max(1, int(std::lround((from.x + from.w) * kx)) - px0),
                   std::max(1, int(std::lround((from.y + from.h) * ky)) - py0)};
      if (src.w == to.w && src.h == to.h) {
        SDL_SetSurfaceBlendMode(source.pixels.get(), SDL_BLENDMODE_NONE);  // copied as it is
        SDL_BlitSurface(source.pixels.get(), &src, sized.get(), nullptr);
      }
      else if (SDL_SoftStretchLinear(source.pixels.get(), &src, sized.get(), nullptr) != 0)
        return false;
      if (flipX || flipY) mirror(*sized, flipX, flipY);
      source.detail = std::max(source.detail, detail);
      reduce(source);
      if (source.madeAt != frame_) source.madeBefore = source.madeAt, source.madeAt = frame_;
      Prepared made{from, to.w, to.h, flipX, flipY, coverage(*sized), false, nullptr, frame_};
      if (made.shown.w > 0) {
        // Only the part that shows is kept and copied: art often has clear margins.
        if (made.shown.w != to.w || made.shown.h != to.h) {
          SurfacePtr part(SDL_CreateRGBSurfaceWithFormat(0, made.shown.w, made.shown.h, 32, SDL_PIXELFORMAT_ARGB8888));
          if (!part) return false;
          SDL_SetSurfaceBlendMode(sized.get(), SDL_BLENDMODE_NONE);
          SDL_BlitSurface(sized.get(), &made.shown, part.get(), nullptr);
          sized = std::move(part);
        }
        made.opaque = isOpaque(*sized);
        made.texture = makeTexture(*sized, made.opaque);
        if (!made.texture) return false;
      }
      source.prepared.push_back(std::move(made));
      it = source.prepared.end() - 1;
    }
    it->lastUsed = frame_;
    if (!it->texture) return true;
    texture = it->texture.get();
    opaque = it->opaque;
    to = {to.x + it->shown.x, to.y + it->shown.y, it->shown.w, it->shown.h};
  }
  if (!texture) return false;
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  SDL_SetTextureBlendMode(texture, opaque && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(&renderer_, texture, nullptr, &to);
  return true;
}

void Painter::drawGeometry(Source& source, const Quad& quad, const Affine& t, SDL_Color colour) {
  const Box& b = quad.box;
  const Point corners[4] = {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Point q = t.apply(corners[i]);
    v[i].position = {float(q.x), float(q.y)};
    v[i].color = colour;
  }
  if (!mayShow(&v[0].position, 4, sizeof(SDL_Vertex))) return;
  SDL_Texture* texture = wholeTexture(source);
  if (!texture) return;
  const SDL_Rect from = quad.from.w > 0 ? quad.from : SDL_Rect{0, 0, source.width, source.height};
  const float u0 = float(from.x) / source.width, u1 = float(from.x + from.w) / source.width;
  const float v0 = float(from.y) / source.height, v1 = float(from.y + from.h) / source.height;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) v[i].tex_coord = uv[i];
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer_, texture, v, 4, kQuadIndices, 6);
}

// ---------------------------------------------------------------- textures

Painter::TexturePtr Painter::makeTexture(SDL_Surface& surface, bool opaque) {
  TexturePtr texture(SDL_CreateTextureFromSurface(&renderer_, &surface));
  madeBytes_ += size_t(surface.w) * surface.h * 4;
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  }
  return texture;
}

SDL_Texture* Painter::wholeTexture(Source& source) {
  source.wholeUsed = frame_;
  if (!source.whole && havePixels(source, 1)) {
    source.whole = makeTexture(*source.pixels, source.opaque);
    // The texture holds the image at its own size: a file's pixels are decoded again only
    // should another size be needed.
    if (source.whole && !source.file.empty()) source.pixels.reset();
  }
  return source.whole.get();
}

// The decoded pixels of an image with at least `detail` of the file's size, loaded again if
// they were let go or reduced below it. Text keeps its own.
bool Painter::havePixels(Source& source, double detail) {
  source.pixelsUsed = frame_;
  if (source.pixels && (detail <= source.pixelsScale || source.pixelsScale >= 1)) return true;
  if (source.file.empty() || source.missing) return false;
  SurfacePtr loaded = images_.load(source.file);
  if (loaded && loaded->format->format != SDL_PIXELFORMAT_ARGB8888)
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!loaded) {
    source.missing = source.width == 0;  // a file that went away after its first load keeps its textures
    return false;
  }
  const size_t bytes = size_t(loaded->w) * size_t(loaded->h) * 4;
  keepDecodedWithin(kDecodedBudget > bytes ? kDecodedBudget - bytes : 0, &source);
  if (source.width == 0) {
    source.width = loaded->w, source.height = loaded->h;
    source.opaque = isOpaque(*loaded);
  }
  source.pixels = std::move(loaded);
  source.pixelsScale = 1, source.detail = 0;
  return true;
}

// Art is made for the densest screens: what is drawn smaller keeps its decoded pixels at
// the smallest halving (down to a quarter) that still holds every size prepared from them.
void Painter::reduce(Source& source) {
  if (!source.pixels || source.file.empty()) return;
  double scale = source.pixelsScale;
  while (scale > 0.25 && scale / 2 >= source.detail) scale /= 2;
  if (scale >= source.pixelsScale) return;
  const int w = std::max(1, int(std::lround(source.width * scale)));
  const int h = std::max(1, int(std::lround(source.height * scale)));
  SurfacePtr smaller(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!smaller || SDL_SoftStretchLinear(source.pixels.get(), nullptr, smaller.get(), nullptr) != 0) return;
  source.pixels = std::move(smaller);
  source.pixelsScale = scale;
}

// Lets go of the decoded files used longest ago until those kept fit the budget.
void Painter::keepDecodedWithin(size_t budget, const Source* keep) {
  std::vector<Source*> held;
  size_t total = 0;
  for (auto& [key, source] : imageCache_)
    if (source.pixels && &source != keep) {
      held.push_back(&source);
      total += size_t(source.pixels->w) * size_t(source.pixels->h) * 4;
    }
  if (total <= budget) return;
  std::sort(held.begin(), held.end(), [](const Source* a, const Source* b) { return a->pixelsUsed < b->pixelsUsed; });
  for (Source* s : held) {
    if (total <= budget) break;
    total -= size_t(s->pixels->w) * size_t(s->pixels->h) * 4;
    s->pixels.reset();
  }
}

Painter::Source* Painter::imageSource(const std::string& file) {
  // Marked as used at each lookup, so that a missing file's entry is not swept and looked
  // for on disk again while it is still on the stage.
  if (auto it = imageCache_.find(file); it != imageCache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (readBudgetMs_ > 0 && readMs_ >= readBudgetMs_) return nullptr;
  const Uint64 start = SDL_GetPerformanceCounter();
  Source& source = imageCache_[file];
  source.file = file;
  source.lastUsed = frame_;
  if (!havePixels(source, 1)) source.missing = true;
  readMs_ += double(SDL_GetPerformanceCounter() - start) * 1000 / double(SDL_GetPerformanceFrequency());
  return &source;
}

void Painter::setReadBudget(double ms) { readBudgetMs_ = ms; }

// The lines are broken as the text was measured (at its size in points); they are drawn at
// the size in pixels the view gives them, so text stays sharp in a large window.
Painter::Source& Painter::labelSource(const std::string& font, double size, const std::string& text, double wrap,
                                      TextAlign align) {
  const double pixelSize = size * viewScale_;
  std::string key = font;
  key.append("\x1f").append(std::to_string(pixelSize)).append("\x1f").append(std::to_string(wrap));
  key.append("\x1f").append(std::to_string(int(align))).append("\x1f").append(text);
  auto [it, fresh] = textCache_.try_emplace(std::move(key));
  Source& entry = it->second;
  entry.lastUsed = frame_;
  if (!fresh) return entry;
  entry.missing = true;  // until the block is made

  const TextLayout layout = fonts_.layout(font, size, text, wrap);
  TTF_Font* face = fonts_.face(font, pixelSize);
  if (layout.lines.empty() || !face) return entry;
  const int lineSkip = TTF_FontLineSkip(face);
  int width = wrap > 0 ? int(std::ceil(wrap * viewScale_)) : 0;
  std::vector<SurfacePtr> lines;
  for (const std::string& line : layout.lines) {
    lines.emplace_back(line.empty() ? nullptr : TTF_RenderUTF8_Blended(face, line.c_str(), {255, 255, 255, 255}));
    if (lines.back()) width = std::max(width, lines.back()->w);
  }
  const int height = lineSkip * int(lines.size());
  if (width <= 0 || height <= 0) return entry;
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return entry;
  for (size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* line = lines[i].get();
    if (!line) continue;
    const int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - line->w) / 2 : width - line->w;
    SDL_Rect at{x, int(i) * lineSkip, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy coverage as it is onto the clear block
    SDL_BlitSurface(line, nullptr, block.get(), &at);
  }
  entry.pixels = std::move(block);
  entry.width = width, entry.height = height;
  entry.missing = false;
  return entry;
}

// Every `kSweepEvery` frames: what was not drawn for `kKeepFrames` goes, and past the budget
// the prepared textures this frame did not draw go, those drawn longest ago first.
void Painter::sweep() {
  madeBytes_ = 0;
  const long long oldest = frame_ - kKeepFrames;
  for (auto* cache : {&imageCache_, &textCache_})
    std::erase_if(*cache, [&](const auto& item) { return item.second.lastUsed < oldest; });
  // Past the budget, what this frame did not draw goes, what was drawn longest ago first:
  // prepared textures (i < prepared.size()) and whole images (i == prepared.size()).
  struct Held {
    long long used;
    Source* source;
    size_t i;
    size_t bytes;
  };
  std::vector<Held> held;
  size_t total = 0;
  for (auto* cache : {&imageCache_, &textCache_})
    for (auto& [key, source] : *cache) {
      std::erase_if(source.prepared, [&](const Prepared& p) { return p.lastUsed < oldest; });
      if (source.whole && source.wholeUsed < oldest) source.whole.reset();
      for (size_t i = 0; i <= source.prepared.size(); ++i) {
        const bool whole = i == source.prepared.size();
        if (whole && !source.whole) continue;
        const size_t bytes = whole ? size_t(source.width) * source.height * 4
                                   : size_t(source.prepared[i].shown.w) * source.prepared[i].shown.h * 4;
        const long long used = whole ? source.wholeUsed : source.prepared[i].lastUsed;
        total += bytes;
        if (used < frame_) held.push_back({used, &source, i, bytes});
      }
    }
  if (total <= kPreparedBudget) return;
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.used < b.used; });
  for (const Held& h : held) {
    if (total <= kPreparedBudget) break;
    total -= h.bytes;
    if (h.i == h.source->prepared.size()) h.source->whole.reset();
    else h.source->prepared[h.i].texture.reset(), h.source->prepared[h.i].lastUsed = -1;
  }
  for (auto* cache : {&imageCache_, &textCache_})
    for (auto& [key, source] : *cache)
      std::erase_if(source.prepared, [](const Prepared& p) { return p.lastUsed < 0; });
}

}  // namespace engine
