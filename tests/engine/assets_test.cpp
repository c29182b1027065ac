// The generated asset folder against the recipe tables that made it: every picture is there
// at a pixel size true to the shape the game draws it at, every sheet splits into whole frames
// of the declared frame shape, and every sound plays through the SDL audio backend.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/audio/Audio.h"
#include "engine/app/Launch.h"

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

void checkPicture(const fs::path& path, const json& row) {
  SDL_Surface* image = IMG_Load(path.string().c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  const int w = image->w, h = image->h;
  SDL_FreeSurface(image);
  const double width = row["size"][0], height = row["size"][1];
  if (!row.contains("frames")) return expectShape(width, height, w, h);
  const double frameWidth = row["frames"][0], frameHeight = row["frames"][1];
  const int columns = int(std::lround(width / frameWidth)), lines = int(std::lround(height / frameHeight));
  ASSERT_EQ(w % columns, 0) << w << " pixels across do not split into " << columns << " frames";
  ASSERT_EQ(h % lines, 0) << h << " pixels down do not split into " << lines << " frames";
  expectShape(frameWidth, frameHeight, w / columns, h / lines);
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

TEST(Assets, EverySoundPlaysThroughTheSdlBackendInItsOwnFormat) {
  engine::log::setQuiet(true);
  const fs::path folder = engine::defaultAssetDir();
  engine::AppConfig config;
  config.assetDir = folder.string();
  engine::App app(std::move(config));
  std::unique_ptr<engine::Audio> audio = engine::makeSdlAudio(app);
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
