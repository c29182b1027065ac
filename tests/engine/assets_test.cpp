// The generated asset folder against the recipe tables that made it: every picture is there
// at a pixel size true to the shape the game draws it at, every sheet splits into whole frames
// of the declared frame shape with each frame drawn in its cell, and every sound plays
// through the SDL audio backend.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Launch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The rows of one section ("images" or "sounds") of every recipe table.
std::vector<json> recipeRows(const std::string& section) {
  std::vector<json> rows;
  for (const auto& entry : fs::directory_iterator(fs::path(CATGAME_SOURCE_DIR) / "assets" / "recipes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const json table = json::parse(in);
    if (table.contains(section))
      for (const json& row : table[section]) rows.push_back(row);
  }
  return rows;
}

std::string pressedTwin(const std::string& file) {
  const size_t dot = file.rfind('.');
  return file.substr(0, dot) + "_pressed" + file.substr(dot);
}

// Checks that w x h pixels keep the shape of a declared width x height, allowing what
// rounding each side to whole pixels may cost.
void expectShape(double width, double height, int w, int h) {
  const double declared = width / height, drawn = double(w) / h;
  EXPECT_NEAR(drawn, declared, declared * (0.5 / w + 0.5 / h) + 1e-9)
      << w << " x " << h << " pixels for " << width << " x " << height << " points";
}

// True when some pixel of the cell (x, y, w, h) is not fully transparent.
bool cellShowsSomething(const SDL_Surface* image, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    const auto* pixel = static_cast<const Uint8*>(image->pixels) + row * image->pitch + x * 4;
    for (int column = 0; column < w; ++column, pixel += 4)
      if (pixel[3] != 0) return true;
  }
  return false;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture as RGBA pixels, or null.
Surface loadRgba(const fs::path& path) {
  const Surface loaded(IMG_Load(path.string().c_str()), SDL_FreeSurface);
  if (!loaded) return {nullptr, SDL_FreeSurface};
  return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

void checkPicture(const fs::path& path, const json& row) {
  const Surface image = loadRgba(path);
  ASSERT_NE(image, nullptr) << IMG_GetError();
  const int w = image->w, h = image->h;
  const double width = row["size"][0], height = row["size"][1];
  if (!row.contains("frames")) return expectShape(width, height, w, h);
  const double frameWidth = row["frames"][0], frameHeight = row["frames"][1];
  const int columns = int(std::lround(width / frameWidth)), lines = int(std::lround(height / frameHeight));
  ASSERT_EQ(w % columns, 0) << w << " pixels across do not split into " << columns << " frames";
  ASSERT_EQ(h % lines, 0) << h << " pixels down do not split into " << lines << " frames";
  expectShape(frameWidth, frameHeight, w / columns, h / lines);
  // Each frame the sheet counts is drawn inside its own cell, and the cells past them stay
  // empty: a frame drawn into the wrong cell shows as a blank frame when the game plays it.
  const int count = row.value("count", columns * lines);
  for (int i = 0; i < columns * lines; ++i) {
    const int cw = w / columns, ch = h / lines;
    EXPECT_EQ(cellShowsSomething(image.get(), (i % columns) * cw, (i / columns) * ch, cw, ch), i < count)
        << "frame " << i + 1 << " of " << count;
  }
}

// True when a music file starts as MP3 data does (an ID3 tag or a frame's sync bits). The
// mixer's MP3 decoder hunts for frames in anything, so other data under an .mp3 name
// "plays" as noise rather than failing.
bool looksLikeMp3(const fs::path& path) {
  unsigned char head[3] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), 3);
  return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
         (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
}

}  // namespace

TEST(Assets, EveryPictureIsThereInItsDeclaredShape) {
  const fs::path folder = engine::defaultAssetDir();
  const std::vector<json> rows = recipeRows("images");
  ASSERT_FALSE(rows.empty());
  for (const json& row : rows) {
    const std::string file = row["file"];
    SCOPED_TRACE(file);
    checkPicture(folder / file, row);
    if (row.value("pressed", false)) checkPicture(folder / pressedTwin(file), row);
  }
}

// Platform pieces are drawn in the 1536-pixel-high art of the level tables: where the
// cat lands on a piece's picture must be where its body's top is, at the surface height of
// each step (the underside, for pieces that hang or a ledge that things hang from).
TEST(Assets, PlatformPiecesShowTheirSurfacesAtTheirHeights) {
  const fs::path folder = engine::defaultAssetDir();
  int checked = 0;
  for (const json& row : recipeRows("images")) {
    if (row.value("paint", "") != "piece") continue;
    const std::string file = row["file"];
    SCOPED_TRACE(file);
    SDL_Surface* loaded = IMG_Load((folder / file).string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    const double artWidth = double(row["size"][0]) / double(row["size"][1]) * 1536;
    const double perArtPixel = image->h / 1536.0;
    std::vector<std::array<double, 3>> steps;  // from, to (art pixels from the left), height
    if (row.contains("steps")) {
      for (const json& step : row["steps"]) steps.push_back({step[0], step[1], step[2]});
    } else {
      const double from = row.contains("span") ? double(row["span"][0]) : 0.0;
      const double to = row.contains("span") ? double(row["span"][1]) : artWidth;
      steps.push_back({from, to, row["surface"]});
    }
    const std::string kind = row.value("kind", "ground");
    const bool underside = kind == "hanging" || kind == "under";
    auto opaque = [&](int x, int y) {
      return static_cast<const uint8_t*>(image->pixels)[y * image->pitch + x * 4 + 3] >= 128;
    };
    for (const auto& [from, to, height] : steps) {
      const int x = int((from + to) / 2 * perArtPixel);
      // From the top down to the first solid pixel, or from the bottom up for an underside.
      int y = underside ? image->h - 1 : 0;
      while (y >= 0 && y < image->h && !opaque(x, y)) y += underside ? -1 : 1;
      const double edge = underside ? y + 1 : y;
      EXPECT_NEAR(edge, (1536 - height) * perArtPixel, 1.5) << "the step at " << height << " art pixels";
      ++checked;
    }
    SDL_FreeSurface(image);
  }
  EXPECT_GT(checked, 0);
}

TEST(Assets, EverySoundPlaysThroughTheSdlBackendInItsOwnFormat) {
  engine::log::setQuiet(true);
  const fs::path folder = engine::defaultAssetDir();
  engine::AppConfig config;
  config.assetDir = folder.string();
  engine::App app(std::move(config));
  std::unique_ptr<engine::Audio> audio = engine::makeSdlAudio(app.config(), app.clock());
  if (!audio) GTEST_SKIP() << "no SDL audio driver";
  const std::vector<json> rows = recipeRows("sounds");
  ASSERT_FALSE(rows.empty());
  for (const json& row : rows) {
    const std::string file = row["file"];
    // Music opens by its file name's kind and sounds by their content; either way a file
    // that does not decode plays on no channel.
    EXPECT_GT(audio->play(file), 0) << file << " does not play";
    audio->stop(0);
    if (fs::path(file).extension() == ".mp3") {
      EXPECT_TRUE(looksLikeMp3(folder / file)) << file << " does not hold MP3 data";
    }
  }
}
