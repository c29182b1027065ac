#pragma once
// Fonts: the font map (the game's font names onto font files), the opened faces, and the one
// line layout that both text metrics and text drawing use, so that what is measured is what
// is drawn, with or without a window.
//
// Sizes are in content points. A face is opened at the size itself (one point, one pixel),
// in quarter-point steps, so metrics do not depend on the screen.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Shapes.h"

namespace engine {

// Font names to font files. Read from "fonts.json" (an object of name: file) in a folder;
// a relative file is taken relative to that folder. A name that the map does not hold uses
// its "default" entry.
class FontMap {
 public:
  FontMap() = default;
  // Reads <folder>/fonts.json, replacing what the map held. A missing or malformed file gives
  // false and an error message, and leaves the map as it was.
  bool load(const std::string& folder, std::string* error);
  void set(const std::string& name, std::string file) { files_[name] = std::move(file); }
  // The file for a font name, else the default's, else "".
  std::string fileFor(const std::string& name) const;

 private:
  std::map<std::string, std::string> files_;
};

// Text broken into lines: at every "\n", and where a wrap width is set, before the word
// that would pass it (a word longer than the width is broken between characters). The space
// at a wrap is dropped.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<double> lineWidths;
  double lineHeight = 0;  // the font's line skip
  TextSize size;          // wrap width (or the widest line) x lines * lineHeight
};

class FontService : public TextMeasurer {
 public:
  explicit FontService(FontMap map);
  ~FontService() override;
  FontService(const FontService&) = delete;
  FontService& operator=(const FontService&) = delete;

  // Text metrics for Text objects. A font that cannot be opened is reported once and
  // measured by the approximate rule instead, so layout still works.
  TextSize measure(const std::string& font, double size, const std::string& text, double wrapWidth) override;
  // The lines of a text as drawn; no lines when the font cannot be opened.
  TextLayout layout(const std::string& font, double size, const std::string& text, double wrapWidth);
  // The face for a font name at a size in points (rounded to a quarter point), or nullptr
  // when no file opens. Owned by the service.
  TTF_Font* face(const std::string& font, double size);

 private:
  struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  using FacePtr = std::unique_ptr<TTF_Font, CloseFont>;
  TTF_Font* open(const std::string& file, int quarterPoints);

  FontMap map_;
  bool ttfReady_ = false;
  std::map<std::pair<std::string, int>, FacePtr> faces_;  // (file, size in quarter points)
  std::set<std::string> failed_;                          // files that did not open, reported once
};

}  // namespace engine
