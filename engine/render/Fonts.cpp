/*
 * Maps font names to files, opens SDL_ttf faces and breaks text into measured lines. A request for
 * text goes from layout() through face(), which resolves the name and rounds the size, to open(),
 * which caches faces by file and quarter-point size. With a face in hand, layout() splits the text
 * at newlines, wraps each paragraph if asked, and measures the resulting lines. measure() is built
 * on that same layout, so its size agrees with the lines the painter draws.
 */
#include "engine/render/Fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A face opened at ptsize quarters with 18 dpi has an em of ptsize * 18 / 72 = ptsize / 4
// pixels: quarter-point sizes without a face per fractional size the game never uses.
constexpr int kQuarterDpi = 18;

// Rounds to the nearest quarter and never goes below 1, so a zero or negative size still asks for
// a face. For example 13.3 gives 53, a face of 13.25 pixels.
int quarterPoints(double size) { return std::max(1, int(std::lround(size * 4))); }

int widthOf(TTF_Font* face, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(face, text.c_str(), &w, &h);
  return w;
}

// Byte length of the first `chars` UTF-8 characters of s.
size_t utf8Prefix(const std::string& s, int chars) {
  size_t i = 0;
  while (i < s.size() && chars > 0) {
    // Steps over the lead byte, then over its continuation bytes (10xxxxxx), so a cut never lands
    // inside a character: a two-byte "é" moves i from 0 to 2.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --chars;
  }
  return i;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline yields nothing for empty text or after a final separator. Adding the empty part here
  // keeps a trailing blank line ("a\n" gives "a" and "") and means there is at least one part.
  if (text.empty() || text.back() == sep) parts.emplace_back();
  return parts;
}

// Pushes lines of `word` that fit `wrap` (each at least one character) and leaves the rest,
// which fits, in `word`.
void breakLongWord(TTF_Font* face, std::string& word, int wrap, std::vector<std::string>& lines) {
  while (widthOf(face, word) > wrap) {
    int extent = 0, count = 0;
    TTF_MeasureUTF8(face, word.c_str(), wrap, &extent, &count);
    // At least one character is taken even when none fits, otherwise the loop would never end.
    size_t cut = utf8Prefix(word, std::max(1, count));
    // A last single character wider than the wrap stays in `word` rather than leaving an empty
    // remainder.
    if (cut >= word.size()) break;
    lines.push_back(word.substr(0, cut));
    word.erase(0, cut);
  }
}

// Greedy word wrap of one paragraph (no "\n" in it). Words are separated by single spaces;
// runs of spaces survive inside a line.
void wrapParagraph(TTF_Font* face, const std::string& paragraph, int wrap, std::vector<std::string>& lines) {
  std::string line;
  // Tells a line holding an empty first word from one not begun, so leading spaces survive: " a"
  // splits into "" and "a" and joins back to " a".
  bool lineStarted = false;
  for (std::string word : split(paragraph, ' ')) {
    std::string candidate = lineStarted ? line + " " + word : word;
    if (widthOf(face, candidate) <= wrap) {
      line = std::move(candidate);
      lineStarted = true;
      continue;
    }
    if (lineStarted) lines.push_back(line);
    breakLongWord(face, word, wrap, lines);
    // The remainder opens the next line, so following words can still join it.
    line = std::move(word);
    lineStarted = true;
  }
  // Runs for an empty paragraph too, which therefore takes up one blank line.
  lines.push_back(line);
}

}  // namespace

// ---------------------------------------------------------------- FontMap

bool FontMap::load(const std::string& folder, std::string* error) {
  const std::filesystem::path file = std::filesystem::path(folder) / "fonts.json";
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "no font map at " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = "the font map " + file.string() + " is not a JSON object";
    return false;
  }
  // Filled apart from files_ and moved in only once every entry has passed, so a bad entry cannot
  // leave a half-replaced map.
  std::map<std::string, std::string> files;
  for (const auto& [name, value] : parsed.items()) {
    if (!value.is_string()) {
      if (error) *error = "the font map " + file.string() + " gives no file name for " + name;
      return false;
    }
    std::filesystem::path path = value.get<std::string>();
    files[name] = (path.is_absolute() ? path : std::filesystem::path(folder) / path).string();
  }
  files_ = std::move(files);
  return true;
}

std::string FontMap::fileFor(const std::string& name) const {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  if (auto it = files_.find("default"); it != files_.end()) return it->second;
  // open() turns an empty file name into nullptr without logging.
  return "";
}

// ---------------------------------------------------------------- FontService

FontService::FontService(FontMap map) : map_(std::move(map)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log::warn("render", std::string("the font library did not start: ") + TTF_GetError());
}

FontService::~FontService() {
  faces_.clear();  // before TTF_Quit
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontService::open(const std::string& file, int quarters) {
  auto key = std::make_pair(file, quarters);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  // Failure is remembered per file, not per size, so a bad file is not tried again at other sizes.
  if (!ttfReady_ || file.empty() || failed_.contains(file)) return nullptr;
  FacePtr face(TTF_OpenFontDPI(file.c_str(), quarters, kQuarterDpi, kQuarterDpi));
  if (!face) {
    failed_.insert(file);
    log::warn("render", "cannot open the font " + file + ": " + TTF_GetError());
    return nullptr;
  }
  // The cache keeps ownership; the raw pointer stays valid until the service is destroyed, as no
  // face is dropped earlier.
  return faces_.emplace(key, std::move(face)).first->second.get();
}

TTF_Font* FontService::face(const std::string& font, double size) {
  return open(map_.fileFor(font), quarterPoints(size));
}

TextLayout FontService::layout(const std::string& font, double size, const std::string& text, double wrapWidth) {
  TextLayout out;
  TTF_Font* f = face(font, size);
  if (!f) return out;
  // 0 stands for no wrapping, so a positive width under one point becomes 1 instead.
  const int wrap = wrapWidth > 0 ? std::max(1, int(std::floor(wrapWidth))) : 0;
  for (const std::string& paragraph : split(text, '\n')) {
    if (wrap > 0)
      wrapParagraph(f, paragraph, wrap, out.lines);
    else
      out.lines.push_back(paragraph);
  }
  double widest = 0;
  for (const std::string& line : out.lines) {
    out.lineWidths.push_back(widthOf(f, line));
    widest = std::max(widest, out.lineWidths.back());
  }
  out.lineHeight = TTF_FontLineSkip(f);
  // The width is the caller's unrounded wrap width, even if lines are narrower: 100.5 breaks at
  // 100 but reports 100.5.
  out.size = {wrapWidth > 0 ? wrapWidth : widest, out.lineHeight * double(out.lines.size())};
  return out;
}

TextSize FontService::measure(const std::string& font, double size, const std::string& text, double wrapWidth) {
  TextLayout l = layout(font, size, text, wrapWidth);
  // Even empty text lays out as one line, so no lines can only mean that no face opened.
  if (l.lines.empty()) return approximateTextMeasurer().measure(font, size, text, wrapWidth);
  return l.size;
}

}  // namespace engine
