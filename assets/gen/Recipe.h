#pragma once
// Rows of the recipe tables (assets/recipes/*.json) and the pictures they describe.
//
// A recipe file is {"images": [row, ...]} and/or {"sounds": [row, ...]}. Every row names its
// output "file" (relative to the asset folder); an image row gives its declared "size" in
// points, a sheet also its "frames" (the size of one frame), and "paint", the painter that
// draws it. The other keys are the painter's: colours as "#rrggbb", labels, pictograms.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Pixels per declared point: pictures are drawn denser than they are shown, for crispness.
inline constexpr double kDensity = 2;

// One row of a table, with getters that name the row and key in their errors.
class Row {
 public:
  explicit Row(nlohmann::json data);
  const std::string& file() const { return file_; }
  bool has(const std::string& key) const { return data_.contains(key); }
  std::string text(const std::string& key, const std::string& fallback = "") const;
  double number(const std::string& key, double fallback) const;
  double number(const std::string& key) const;
  Colour colour(const std::string& key, const std::string& fallback) const;
  bool flag(const std::string& key) const;
  // A pair such as "size": [w, h].
  std::optional<Point> pair(const std::string& key) const;
  std::vector<double> numbers(const std::string& key) const;
  std::vector<std::string> texts(const std::string& key) const;
  std::vector<Colour> colours(const std::string& key) const;
  const nlohmann::json& json() const { return data_; }
  // The rows nested in a list under `key` (a tune's voices, a sweep's steps), each named
  // after this row in its errors.
  std::vector<Row> children(const std::string& key) const;

 private:
  [[noreturn]] void fail(const std::string& key, const std::string& why) const;
  nlohmann::json data_;
  std::string file_;
};

// Reads one table; throws std::runtime_error with the file name when it does not parse.
struct Recipes {
  std::vector<Row> images, sounds;
};
Recipes readRecipes(const std::string& path);

// The geometry of an image row: declared size, pixel size and frame grid.
struct Layout {
  Point size;  // declared, in points
  int pixelWidth = 0, pixelHeight = 0;
  int columns = 1, rows = 1;
  int frames = 1;  // frames drawn; a sheet may leave its last cells empty
  bool sheet = false;
  Point frameSize() const { return {size.x / columns, size.y / rows}; }
};
// Throws std::runtime_error when the sizes do not make a whole grid of whole pixels.
Layout layoutOf(const Row& row);

// The file of a picture's pressed twin: "a/b.png" -> "a/b_pressed.png".
std::string pressedName(const std::string& file);

}  // namespace artgen
