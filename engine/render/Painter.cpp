/*
 * Draws a frame by walking the display tree depth first, combining transforms and alphas on the
 * way down and sending triangles to SDL. Shapes pass through outline, vertex and index buffers
 * that are reused from call to call; images, sprite frames and text pass through textures cached
 * by file name or by a text key. paint sets the frame number, view scale, output size and empty
 * clip stack that the drawing methods read, so they run only beneath it. Each cache lookup stamps
 * its entry with the frame number, and a periodic sweep drops entries with old stamps.
 */
#include "engine/render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/Log.h"

namespace engine {
namespace {

constexpr long long kKeepFrames = 150;  // a texture unused this long is let go
constexpr long long kSweepEvery = 30;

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
    : renderer_(renderer), fonts_(fonts), images_(images) {}

// The cached textures are destroyed here, so a painter must go before its SDL renderer, which
// frees its textures when it is destroyed.
Painter::~Painter() = default;

void Painter::paint(const Stage& stage, const Letterbox& view) {
  ++frame_;
  viewScale_ = view.scale;
  // The stack and SDL's own clip are reset together, because mayShow judges by the stack while SDL
  // cuts by its clip.
  clipStack_.clear();
  SDL_RenderSetClipRect(&renderer_, nullptr);
  // Read again each frame so that culling follows a resized target.
  SDL_GetRendererOutputSize(&renderer_, &output_.w, &output_.h);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderClear(&renderer_);
  // This mode governs the untextured shapes; textures carry their own blend mode, set when they
  // are created.
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  drawObject(stage, view.transform(), 1);
  // Sweeping follows the drawing, so entries used in this frame already carry its number and no
  // reference to an entry is still in use.
  if (frame_ % kSweepEvery == 0) sweep();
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
  // Half the shorter side is the limit, beyond which opposite corners would cross: a 100 by 20 box
  // with radius 30 uses 10.
  const double r = std::clamp(rect.cornerRadius, 0.0, std::min(box.w, box.h) / 2);
  const double halfStroke = rect.strokeWidth / 2;
  // Counted at the stroke's outer radius, the largest curve drawn, and shared by the fill and both
  // stroke outlines so that their points pair up.
  const int segments = r > 0 ? cornerSegments((r + halfStroke) * pixelScale(t)) : 0;
  roundedOutline(box, r, segments, outer_);
  // The fill goes first because the inner half of the stroke covers its edge, and because outer_
  // is reused for the stroke below.
  fillShape(outer_, t, rect.fill, alpha);
  if (rect.strokeWidth <= 0 || rect.stroke.a <= 0) return;
  // The stroke lies across the edge, half inside and half outside.
  roundedOutline(grown(box, halfStroke), r > 0 ? r + halfStroke : 0, segments, outer_);
  // A stroke wider than twice the radius leaves a square inner edge: radius 2 with stroke 6 gives
  // max(0, -1) = 0. The corner's points then coincide, but their number still matches the outer
  // ring.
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
  CachedTexture& tex = imageTexture(image.file);
  // No texture means that the file did not load or that SDL could not make a texture from it; both
  // are drawn as the labelled box.
  if (!tex.texture) return drawMissing(image.file, image.localBox(), t, alpha);
  drawTextured(tex.texture.get(), {image.localBox()}, t, image.tint, alpha);
}

// The frame's box is in the sheet's declared units, which cover the texture whatever its
// real pixel size (a denser variant, a sheet drawn at another size). A sheet size left
// undeclared is the one the frames fill: one row, as many rows as needed.
void Painter::drawSprite(const Sprite& sprite, const Affine& t, double alpha) {
  const ImageSheet& sheet = sprite.sheet();
  CachedTexture& tex = imageTexture(sheet.file());
  if (!tex.texture) return drawMissing(sheet.file(), sprite.localBox(), t, alpha);
  const Box frame = sheet.frame(sprite.sheetFrame());
  if (frame.empty()) return;
  const SheetOptions& o = sheet.options();
  // Rows are rounded up: 10 frames in 4 columns give (10 + 3) / 4 = 3.
  const int columns = std::max(1, sheet.columns()), rows = (sheet.frameCount() + columns - 1) / columns;
  double sheetW = o.sheetContentWidth > 0 ? o.sheetContentWidth : columns * o.width;
  double sheetH = o.sheetContentHeight > 0 ? o.sheetContentHeight : rows * o.height;
  // With no usable size from the options, both sides fall back to the texture's pixels, so the
  // frame box is then read in pixels.
  if (sheetW <= 0 || sheetH <= 0) sheetW = tex.width, sheetH = tex.height;
  // Dividing by the sheet size gives texture coordinates that do not depend on pixel density: x 64
  // and width 32 on a sheet 256 wide span 0.25 to 0.375, whether the image has 256 or 512 pixels
  // across.
  const Quad quad{sprite.localBox(), float(frame.x / sheetW), float(frame.y / sheetH), float(frame.xMax() / sheetW),
                  float(frame.yMax() / sheetH)};
  drawTextured(tex.texture.get(), quad, t, kWhite, alpha);
}

void Painter::drawText(const Text& text, const Affine& t, double alpha) {
  if (text.text().empty()) return;
  CachedTexture& tex = labelTexture(text.font(), text.fontSize(), text.text(), text.wrapWidth(), text.align);
  // The label texture is white and takes its colour here. It is stretched over the text's local
  // box, which brings its screen pixels back to content units. Text whose font does not open is
  // left out, with no placeholder.
  if (tex.texture) drawTextured(tex.texture.get(), {text.localBox()}, t, text.color, alpha);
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
  CachedTexture& tex = labelTexture("default", size, text, 0, TextAlign::Center);
  if (!tex.texture) return;
  // Centred on the measured size, so a label taller than its box spills equally above and below.
  const Box at{box.x + (box.w - s.width) / 2, box.y + (box.h - s.height) / 2, s.width, s.height};
  drawTextured(tex.texture.get(), {at}, t, kWhite, alpha);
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

void Painter::drawTextured(SDL_Texture* texture, const Quad& quad, const Affine& t, Color c, double alpha) {
  const SDL_Color colour = sdlColor(c, alpha);
  const Box& b = quad.box;
  const Point corners[4] = {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
  // In the same order as corners, since the two arrays are paired by index. SDL multiplies each
  // texel by the vertex colour, so white leaves the image as it is.
  const SDL_FPoint uv[4] = {{quad.u0, quad.v0}, {quad.u1, quad.v0}, {quad.u1, quad.v1}, {quad.u0, quad.v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Point q = t.apply(corners[i]);
    v[i] = {{float(q.x), float(q.y)}, colour, uv[i]};
  }
  // The texture was looked up before this test, so an object outside the view still keeps its
  // cache entry fresh.
  if (!mayShow(&v[0].position, 4, sizeof(SDL_Vertex))) return;
  static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer_, texture, v, 4, kQuadIndices, 6);
}

// ---------------------------------------------------------------- textures

Painter::CachedTexture& Painter::imageTexture(const std::string& file) {
  // The entry is made before loading and stays even when loading fails, so a missing file is not
  // tried again every frame. The returned reference survives later insertions, as unordered_map
  // does not move its elements; only an erase ends it.
  auto [it, fresh] = imageCache_.try_emplace(file);
  CachedTexture& entry = it->second;
  entry.lastUsed = frame_;
  if (!fresh) return entry;
  if (SurfacePtr surface = images_.load(file)) {
    entry.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    entry.width = surface->w, entry.height = surface->h;
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    }
  }
  return entry;
}

// The lines are broken as the text was measured (at its size in points); they are drawn at
// the size in pixels the view gives them, so text stays sharp in a large window.
Painter::CachedTexture& Painter::labelTexture(const std::string& font, double size, const std::string& text,
                                              double wrap, TextAlign align) {
  const double pixelSize = size * viewScale_;
  // The key holds what shapes the pixels. Colour is left out because it is applied when drawing,
  // so one texture serves every colour. The text comes last, after the separated fields.
  std::string key = font;
  key.append("\x1f").append(std::to_string(pixelSize)).append("\x1f").append(std::to_string(wrap));
  key.append("\x1f").append(std::to_string(int(align))).append("\x1f").append(text);
  auto [it, fresh] = textCache_.try_emplace(std::move(key));
  CachedTexture& entry = it->second;
  entry.lastUsed = frame_;
  if (!fresh) return entry;

  const TextLayout layout = fonts_.layout(font, size, text, wrap);
  TTF_Font* face = fonts_.face(font, pixelSize);
  // The empty entry stays cached, so a font that does not open costs no new layout while the text
  // is in use.
  if (layout.lines.empty() || !face) return entry;
  const int lineSkip = TTF_FontLineSkip(face);
  int width = wrap > 0 ? int(std::ceil(wrap * viewScale_)) : 0;
  std::vector<SurfacePtr> lines;
  for (const std::string& line : layout.lines) {
    // An empty line keeps a null slot, so the index still gives its vertical position.
    lines.emplace_back(line.empty() ? nullptr : TTF_RenderUTF8_Blended(face, line.c_str(), {255, 255, 255, 255}));
    // Glyphs at the pixel size need not be exactly viewScale_ times their width in points, so the
    // block widens to the longest rendered line instead of cutting it.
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
  // The texture gets its own copy of the pixels; the block and line surfaces are freed on return.
  entry.texture.reset(SDL_CreateTextureFromSurface(&renderer_, block.get()));
  entry.width = width, entry.height = height;
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  }
  return entry;
}

void Painter::sweep() {
  // Negative in the first frames, so nothing is dropped then. An entry last used in frame 1
  // survives the sweep at 150 (oldest 0) and goes at 180 (oldest 30).
  const long long oldest = frame_ - kKeepFrames;
  for (auto* cache : {&imageCache_, &textCache_})
    std::erase_if(*cache, [&](const auto& item) { return item.second.lastUsed < oldest; });
}

}  // namespace engine
