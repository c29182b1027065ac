#pragma once
// Draws a display tree onto one SDL renderer.
//
// An image, a sprite frame or a line of text that is not turned (flipped or not) is drawn
// from a texture prepared once at the whole-pixel size it takes on screen, by a plain copy:
// its edges are rounded to whole pixels, so pieces placed edge to edge share their edge
// pixel and nothing shows between them. Opaque images are copied without blending. What is
// turned, or changes its size from frame to frame (a growing button, a scale transition),
// is drawn as textured triangles (SDL_RenderGeometry) through its full transform, as are
// the shapes.
//
// One painter per SDL renderer: the textures it caches belong to that renderer. The
// prepared textures are held within a byte budget (kPreparedBudget): past it, those the
// frame did not draw go first; anything not drawn for a few seconds is let go and made
// again when next needed. Decoded image files are kept to prepare further sizes from, within
// their own budget (kDecodedBudget), reduced to the detail that the sizes drawn need.
#include <SDL.h>

#include <cstddef>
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
  // resolve: the game's file name to a path (AppConfig::assetPath); contentScale picks variants.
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

// What a painter's caches may hold: textures prepared at drawn size, and decoded files.
inline constexpr size_t kPreparedBudget = 16u << 20;
inline constexpr size_t kDecodedBudget = 12u << 20;

class Painter {
 public:
  Painter(SDL_Renderer& renderer, FontService& fonts, ImageFiles& images);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the target to black and draws the stage, content mapped through `view`.
  void paint(const Stage& stage, const Letterbox& view);

  // A frame that has spent this long reading image files reads no further one: what it
  // would show is left out until a later frame has read it. 0 (the default): every image
  // is read when first drawn, as screenshots and headless frames need.
  void setReadBudget(double ms);

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  // A texture at the pixel size it is drawn at, of a part of a source (a sprite frame).
  struct Prepared {
    SDL_Rect from;  // texels of the source
    int w = 0, h = 0;
    bool flipX = false, flipY = false;
    SDL_Rect shown{0, 0, 0, 0};  // the part with any coverage, within the w x h: what is copied
    bool opaque = false;         // every pixel of that part opaque: copied without blending
    TexturePtr texture;          // nullptr: nothing of it shows
    long long lastUsed = 0;
  };
  // An image file or a laid-out text block.
  struct Source {
    std::string file;         // the image file; "" for text, whose pixels stay
    SurfacePtr pixels;        // ARGB8888; let go while unused, decoded again when needed
    double pixelsScale = 1;   // pixels kept reduced to this share of the file's size
    double detail = 0;        // the largest share of the file's size prepared from these pixels
    TexturePtr whole;         // the whole source as a texture, made when needed
    int width = 0, height = 0;
    bool missing = false, opaque = false;
    long long lastUsed = 0, pixelsUsed = 0, wholeUsed = 0;
    long long madeAt = -10, madeBefore = -10;  // the last two frames that prepared a new size
    std::vector<Prepared> prepared;
  };
  struct Quad {
    Box box;  // local coordinates
    SDL_Rect from{0, 0, 0, 0};  // texels; w == 0: the whole source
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
  bool fillBox(const Box& box, const Affine& t, Color c, double alpha);
  void strokeShape(const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& t, Color c,
                   double alpha);
  void drawTextured(Source& source, const Quad& quad, const Affine& t, Color c, double alpha);
  bool drawPrepared(Source& source, const Quad& quad, const Affine& t, SDL_Color colour);
  void drawGeometry(Source& source, const Quad& quad, const Affine& t, SDL_Color colour);

  Source* imageSource(const std::string& file);
  Source& labelSource(const std::string& font, double size, const std::string& text, double wrap, TextAlign align);
  bool havePixels(Source& source, double detail);
  void reduce(Source& source);
  SDL_Texture* wholeTexture(Source& source);
  TexturePtr makeTexture(SDL_Surface& surface, bool opaque);
  void keepDecodedWithin(size_t budget, const Source* keep);
  void sweep();

  SDL_Renderer& renderer_;
  FontService& fonts_;
  ImageFiles& images_;
  double viewScale_ = 1;
  long long frame_ = 0;
  size_t madeBytes_ = 0;  // of textures made since the last sweep
  double readBudgetMs_ = 0, readMs_ = 0;
  std::unordered_map<std::string, Source> imageCache_;
  std::unordered_map<std::string, Source> textCache_;
  std::vector<SDL_Rect> clipStack_;
  SDL_Rect output_{0, 0, 0, 0};  // the render target's pixels
  // Whether pixels within the bounds of these points can show: inside the clip box, or the
  // target where nothing clips. What lies wholly outside is not drawn at all.
  bool mayShow(const SDL_FPoint* points, int count, size_t stride) const;
  bool mayShow(const Box& localBox, const Affine& t) const;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Point> outer_, inner_;
};

}  // namespace engine
