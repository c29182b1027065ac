// catgame_artgen: draws the game's pictures and makes its sounds from the recipe tables.
//
//   catgame_artgen --out build/default/assets --fonts assets/fonts.json assets/recipes/*.json
//
// The build runs it once per table whose rows or generator changed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Canvas.h"
#include "Painters.h"
#include "Recipe.h"
#include "Sound.h"

namespace {

using namespace artgen;
namespace fs = std::filesystem;

// The game's three faces, looked up in the font map the game itself reads.
Fonts readFonts(const std::string& mapFile) {
  std::ifstream in(mapFile);
  if (!in) throw std::runtime_error("cannot read the font map " + mapFile);
  const nlohmann::json map = nlohmann::json::parse(in);
  auto file = [&](const char* name) {
    // A face the map doesn't name falls back to its "default" entry; only when that is absent too,
    // or the entry isn't text, does the run fail.
    const std::string key = map.contains(name) ? name : "default";
    if (!map.contains(key) || !map[key].is_string())
      throw std::runtime_error(mapFile + " has no font for " + name);
    fs::path path = map[key].get<std::string>();
    // Relative paths start from the map's own folder, so the result doesn't depend on where the
    // program is started.
    return (path.is_absolute() ? path : fs::path(mapFile).parent_path() / path).string();
  };
  // The order must match the members of Fonts, which are filled by position.
  return {file("BerlinSansFB-Reg"), file("BerlinSansFB-Bold"), file("BerlinSansFBDemi-Bold")};
}

// "margin": the share of a frame's width (and height) kept clear on each side, as one number
// or [x, y]: the room a picture leaves round its drawing, so that neighbours the game places
// close to it keep apart.
Point marginOf(const Row& row) {
  if (!row.has("margin")) return {0, 0};
  if (row.json()["margin"].is_number()) return {row.number("margin"), row.number("margin")};
  const std::vector<double> m = row.numbers("margin");
  if (m.size() != 2) throw std::runtime_error(row.file() + ": \"margin\" is one number or two");
  return {m[0], m[1]};
}

void drawImage(const Row& row, const Fonts& fonts, const fs::path& out) {
  const Layout layout = layoutOf(row);
  const Point margin = marginOf(row);
  const Painter painter = findPainter(row.text("paint"));
  if (!painter) throw std::runtime_error(row.file() + ": no painter \"" + row.text("paint") + "\"");
  for (bool pressed : {false, true}) {
    if (pressed && !row.flag("pressed")) break;
    Canvas canvas(layout.pixelWidth, layout.pixelHeight);
    auto points =
        canvas.push(Affine::scale(layout.pixelWidth / layout.size.x, layout.pixelHeight / layout.size.y));
    const Point frame = layout.frameSize();
    const int cellWidth = layout.pixelWidth / layout.columns, cellHeight = layout.pixelHeight / layout.rows;
    for (int i = 0; i < layout.frames; ++i) {
      const int column = i % layout.columns, line = i / layout.columns;
      // Each frame stays inside its own cell, so neighbours never bleed into it.
      canvas.limitTo(column * cellWidth, line * cellHeight, (column + 1) * cellWidth,
                     (line + 1) * cellHeight);
      const Box cell{column * frame.x, line * frame.y, (column + 1) * frame.x, (line + 1) * frame.y};
      painter(canvas, row, Picture{cell.inset(margin.x, margin.y), layout.sheet ? i + 1 : 0, pressed, fonts});
    }
    canvas.resetLimit();
    canvas.save((out / (pressed ? pressedName(row.file()) : row.file())).string(),
                row.colour("matte", "#ffffff"));
  }
}

void makeSound(const Row& row, const fs::path& out) {
  writeSound((out / row.file()).string(), synthesise(row));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Draws the game's pictures and makes its sounds from recipe tables."};
  std::string out, fontMap, only;
  std::vector<std::string> recipes;
  bool list = false;
  cli.add_option("--out", out, "Asset folder to write into")->required();
  cli.add_option("--fonts", fontMap, "The font map (fonts.json)")->required()->check(CLI::ExistingFile);
  cli.add_option("--only", only, "Make only the row of this file");
  cli.add_flag("--list", list, "Print the files the tables make, one a line, and stop");
  cli.add_option("recipes", recipes, "Recipe tables (JSON)")->required()->check(CLI::ExistingFile);
  CLI11_PARSE(cli, argc, argv);

  if (TTF_Init() != 0) {
    std::cerr << "catgame_artgen: " << TTF_GetError() << "\n";
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  int status = 0;
  // One try block spans all tables, so the first failure skips every row after it and sets the
  // exit status to 1. Files written before it stay, and the libraries are still shut down.
  try {
    // The fonts are looked up even for --list, which therefore needs a usable map as well.
    const Fonts fonts = readFonts(fontMap);
    for (const std::string& path : recipes) {
      const Recipes table = readRecipes(path);
      for (const Row& row : table.images) {
        if (list) {
          std::cout << row.file() << "\n";
          // This must follow the same flag and naming as drawImage, or the printed list would
          // differ from the files made.
          if (row.flag("pressed")) std::cout << pressedName(row.file()) << "\n";
        } else if (only.empty() || only == row.file()) {
          drawImage(row, fonts, out);
        }
      }
      for (const Row& row : table.sounds) {
        if (list)
          std::cout << row.file() << "\n";
        else if (only.empty() || only == row.file())
          makeSound(row, out);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "catgame_artgen: " << e.what() << "\n";
    status = 1;
  }
  IMG_Quit();
  TTF_Quit();
  return status;
}
