#pragma once
// Draws a display tree onto one SDL renderer. Everything is drawn as triangles
// (SDL_RenderGeometry) through the object's full transform, so rotation, scale and flips
// of any object, nested at any depth, come out exactly.
//
// One painter per SDL renderer: the textures it caches belong to that renderer. A texture
// not drawn for a few seconds is let go and made again when next needed.
#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"

namespace engine {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Finds and loads image files for the game's file names, and reports each missing one once.
// Shared by every painter of a renderer.
class ImageFiles {
 public:
  // resolve: the game's file name to a path (App::assetPath); contentScale picks variants.
  ImageFiles(std::function<std::string(const std::string&)> resolve, double contentScale);
  // The loaded image, or nullptr (reported the first time) when the file is missing or
  // does not decode.
  SurfacePtr load(const std::string& file);
  const std::set<std::string>& missing() const { return missing_; }

 private:
  std::function<std::string(const std::string&)> resolve_;
  double contentScale_;
  std::set<std::string> missing_;
};

class Painter {
 public:
  Painter(SDL_Renderer& renderer, FontService& fonts, ImageFiles& images);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the target to black and draws the stage, content mapped through `view`.
  void paint(const Stage& stage, const Letterbox& view);

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct CachedTexture {
    TexturePtr texture;  // nullptr: the file is missing
    int width = 0, height = 0;
    long long lastUsed = 0;
  };
  struct Quad {
    Box box;  // local coordinates
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };

  void drawObject(const DisplayObject& object, const Affine& parent, double parentAlpha);
  void drawGroup(const Group& group, const Affine& t, double alpha);
  void drawRect(const Rectangle& rect, const Affine& t, double alpha);
  void drawCircle(const Circle& circle, const Affine& t, double alpha);
  void drawImage(const Image& image, const Affine& t, double alpha);
  void drawSprite(const Sprite& sprite, const Affine& t, double alpha);
  void drawText(const Text& text, const Affine& t, double alpha);
  void drawMissing(const std::string& file, const Box& box, const Affine& t, double alpha);
  void drawLabel(const std::string& text, double size, const Box& box, const Affine& t, double alpha);

  void fillShape(const std::vector<Point>& outline, const Affine& t, Color c, double alpha);
  void strokeShape(const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& t, Color c,
                   double alpha);
  void drawTextured(SDL_Texture* texture, const Quad& quad, const Affine& t, Color c, double alpha);

  CachedTexture& imageTexture(const std::string& file);
  CachedTexture& labelTexture(const std::string& font, double size, const std::string& text, double wrap,
                              TextAlign align);
  void sweep();

  SDL_Renderer& renderer_;
  FontService& fonts_;
  ImageFiles& images_;
  double viewScale_ = 1;
  long long frame_ = 0;
  std::unordered_map<std::string, CachedTexture> imageCache_;
  std::unordered_map<std::string, CachedTexture> textCache_;
  std::vector<SDL_Rect> clipStack_;
  SDL_Rect output_{0, 0, 0, 0};  // the render target's pixels
  // Whether pixels within the bounds of these points can show: inside the clip box, or the
  // target where nothing clips. What lies wholly outside is not drawn at all.
  bool mayShow(const SDL_FPoint* points, int count, size_t stride) const;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Point> outer_, inner_;
};

}  // namespace engine
