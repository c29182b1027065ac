/*
 * Reads recipe tables from JSON and answers queries about their rows with checked types.
 * readRecipes wraps each entry in a Row, painters then query it by key, and layoutOf turns an
 * image row into its pixel size and frame grid. The optional getters share one rule: an absent key
 * gives the fallback or an empty result, while a present value of the wrong type, null included,
 * throws an error that starts with the row's output file.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace artgen {

// The contains test must come before the lookup, since operator[] on a non-const JSON object would
// add a missing key as null. With no file name to quote yet, the error prints the whole row.
Row::Row(nlohmann::json data) : data_(std::move(data)) {
  if (!data_.is_object() || !data_.contains("file") || !data_["file"].is_string())
    throw std::runtime_error("a recipe row without a \"file\": " + data_.dump());
  file_ = data_["file"].get<std::string>();
}

void Row::fail(const std::string& key, const std::string& why) const {
  throw std::runtime_error(file_ + ": \"" + key + "\" " + why);
}

std::string Row::text(const std::string& key, const std::string& fallback) const {
  // The const operator[] must not be used with an absent key, so the getters test has() first.
  if (!has(key)) return fallback;
  if (!data_[key].is_string()) fail(key, "must be a string");
  return data_[key].get<std::string>();
}

double Row::number(const std::string& key, double fallback) const {
  if (!has(key)) return fallback;
  if (!data_[key].is_number()) fail(key, "must be a number");
  return data_[key].get<double>();
}

double Row::number(const std::string& key) const {
  if (!has(key)) fail(key, "is missing");
  return number(key, 0);
}

// The fallback goes through the same parser. Only the parser's invalid_argument is given the key
// here; the runtime_error from text() already names it and passes through. fail() does not return,
// which is why no return follows the catch.
Colour Row::colour(const std::string& key, const std::string& fallback) const {
  try {
    return Colour::parse(text(key, fallback));
  } catch (const std::invalid_argument& e) {
    fail(key, e.what());
  }
}

bool Row::flag(const std::string& key) const {
  if (!has(key)) return false;
  if (!data_[key].is_boolean()) fail(key, "must be true or false");
  return data_[key].get<bool>();
}

std::vector<double> Row::numbers(const std::string& key) const {
  if (!has(key)) return {};
  const auto& value = data_[key];
  if (!value.is_array()) fail(key, "must be a list of numbers");
  std::vector<double> out;
  for (const auto& v : value) {
    if (!v.is_number()) fail(key, "must be a list of numbers");
    out.push_back(v.get<double>());
  }
  return out;
}

std::vector<std::string> Row::texts(const std::string& key) const {
  if (!has(key)) return {};
  const auto& value = data_[key];
  if (!value.is_array()) fail(key, "must be a list of strings");
  std::vector<std::string> out;
  for (const auto& v : value) {
    if (!v.is_string()) fail(key, "must be a list of strings");
    out.push_back(v.get<std::string>());
  }
  return out;
}

std::vector<Colour> Row::colours(const std::string& key) const {
  std::vector<Colour> out;
  for (const std::string& text : texts(key)) {
    try {
      out.push_back(Colour::parse(text));
    } catch (const std::invalid_argument& e) {
      fail(key, e.what());
    }
  }
  return out;
}

std::vector<Row> Row::children(const std::string& key) const {
  if (!has(key) || !data_[key].is_array() || data_[key].empty()) fail(key, "must be a list of rows");
  std::vector<Row> out;
  for (const auto& item : data_[key]) {
    // Adding a key to a number or a string would throw without naming the row, hence this check
    // first. The parent's file then replaces the child's own, which satisfies the Row constructor.
    if (!item.is_object()) fail(key, "must be a list of rows");
    nlohmann::json child = item;
    child["file"] = file_;
    out.emplace_back(std::move(child));
  }
  return out;
}

std::optional<Point> Row::pair(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  const std::vector<double> v = numbers(key);
  if (v.size() != 2 || v[0] <= 0 || v[1] <= 0) fail(key, "must be two numbers above 0");
  return Point{v[0], v[1]};
}

Recipes readRecipes(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  nlohmann::json table;
  try {
    table = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  Recipes recipes;
  for (auto [key, target] : {std::pair{"images", &recipes.images}, std::pair{"sounds", &recipes.sounds}}) {
    if (!table.contains(key)) continue;
    if (!table[key].is_array()) throw std::runtime_error(path + ": \"" + key + "\" must be a list of rows");
    for (const auto& row : table[key]) target->emplace_back(row);
  }
  return recipes;
}

Layout layoutOf(const Row& row) {
  auto fail = [&](const std::string& why) { throw std::runtime_error(row.file() + ": " + why); };
  const std::optional<Point> size = row.pair("size");
  if (!size) fail("an image needs its declared \"size\"");
  Layout layout;
  layout.size = *size;
  const std::optional<Point> pixels = row.pair("pixels");
  // Without "pixels" the density applies: a size of 60 by 40 becomes 120 by 80.
  layout.pixelWidth = int(std::lround(pixels ? pixels->x : size->x * kDensity));
  layout.pixelHeight = int(std::lround(pixels ? pixels->y : size->y * kDensity));
  if (const std::optional<Point> frame = row.pair("frames")) {
    layout.sheet = true;
    layout.columns = int(std::lround(size->x / frame->x));
    layout.rows = int(std::lround(size->y / frame->y));
    // Rounding hides a bad fit, so the grid is multiplied back: a width of 300 with frames of 90
    // rounds to 3 columns, but 3 * 90 is 270 and fails. The tolerance is relative, 0.0003 at a
    // width of 300, and leaves room for fractional frame sizes. Zero columns or rows are refused
    // before they become divisors below.
    if (layout.columns < 1 || layout.rows < 1 ||
        std::abs(layout.columns * frame->x - size->x) > 1e-6 * size->x ||
        std::abs(layout.rows * frame->y - size->y) > 1e-6 * size->y)
      fail("the sheet is not a whole number of frames");
    // Frames are cut in proportion, so each must be a whole number of pixels.
    if (layout.pixelWidth % layout.columns != 0 || layout.pixelHeight % layout.rows != 0)
      fail("the pixel size does not split into whole frames; give \"pixels\"");
    layout.frames = int(row.number("count", layout.columns * layout.rows));
    if (layout.frames < 1 || layout.frames > layout.columns * layout.rows)
      fail("\"count\" does not fit the sheet");
  }
  return layout;
}

std::string pressedName(const std::string& file) {
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file + "_pressed" : file.substr(0, dot) + "_pressed" + file.substr(dot);
}

}  // namespace artgen
