// The pictures that the fairground, space, winter and trees levels load, by the names their
// builds form: every piece a level asks for (tile pieces by slot, with each level's own way of
// writing tile numbers above 9; columns, jump platforms and overhead pieces by name) and its
// scenery must be in the asset folder, or the level shows a hole where the piece stands.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Launch.h"

namespace fs = std::filesystem;

namespace {

struct LevelArt {
  std::string folder;
  std::vector<std::string> scenery;  // beside the folder's platforms/
  std::vector<int> tiles;            // left, mid and right pieces
  std::vector<int> capsOnly;         // left and right pieces only
  bool zeroAbove9;                   // "platform010" rather than "platform10"
  std::vector<std::string> pieces;   // special and overhead pieces by name
};

std::string tileName(int n, bool zeroAbove9) {
  return (n > 9 && !zeroAbove9 ? "platform" : "platform0") + std::to_string(n);
}

const std::vector<LevelArt> kLevels = {
    {"Images/lvl5-8/level05",
     {"bg.jpg", "cloud01.png", "cloud02.png", "bg_elements/back/ferish_back.png",
      "bg_elements/back/carousel_back.png", "bg_elements/front/ferish_front.png",
      "bg_elements/front/carousel_front.png", "water.png", "water-splash-sprite.png", "obstacles.png"},
     {2, 4, 6, 8, 9, 10},
     {},
     true,
     {"platform_column1", "platform_column2", "platform_column3", "platform_column4", "platform_jump1",
      "platform12_left", "platform12_mid", "platform12_right", "platform13_left", "platform13_mid",
      "platform13_right", "platform14_left", "platform14_mid", "platform14_right", "platform_jump2",
      "platform_jump3"}},
    {"Images/lvl5-8/level06",
     {"bg.jpg", "galaxy01.png", "galaxy02.png", "moon_ground.png", "splash.png", "obstacles.png"},
     {1, 2, 3, 9, 12},
     {},
     false,
     {"platform_jump1", "platform_jump3", "platform_jump4", "platform_jump6", "platform_jump8",
      "platform_jump10", "platform_jump12", "platform_jump13", "platform_jump14", "platform_column",
      "platform_jump2", "platform_jump5", "platform_jump7", "platform_jump9"}},
    {"Images/lvl5-8/level07",
     {"bg.jpg", "bg_elements/back/house1_back.png", "bg_elements/back/house2_back.png",
      "bg_elements/back/snowman_back.png", "bg_elements/back/tree_big_back.png",
      "bg_elements/back/tree_small_back.png", "bg_elements/front/house1_front.png",
      "bg_elements/front/house2_front.png", "bg_elements/front/snowman_front.png",
      "bg_elements/front/tree_big_front.png", "bg_elements/front/tree_small_front.png", "water.png",
      "sprites.png", "obstacles.png"},
     {2, 4, 5, 7, 8, 11},
     {1},
     false,
     {"platform_column1", "platform_column2", "platform_column3", "platform_column4", "platform_column8",
      "platform_jump1", "platform_column5", "platform_column6", "platform_column7"}},
    {"Images/lvl5-8/level08",
     {"bg.jpg", "cloud01.png", "cloud02.png", "bg_elements/back/treehouse_back.png",
      "bg_elements/back/tree01_back.png", "bg_elements/back/tree02_back.png",
      "bg_elements/back/tree03_back.png", "bg_elements/front/treehouse_front.png",
      "bg_elements/front/tree01_front.png", "bg_elements/front/tree02_front.png",
      "bg_elements/front/tree03_front.png", "ground.png", "obstacles.png"},
     {1, 2, 4, 6, 7, 8, 10},
     {12},
     false,
     {"platform_column3", "platform_column4", "platform_column5", "platform_jump2", "platform_jump4",
      "platform_jump5", "platform_jump7", "platform_column1", "platform_column2", "platform_jump1",
      "platform_jump3", "platform_jump6", "platform_jump8"}},
};

// Shared with other levels: the portal sheets, and the splash level 8 borrows from level 3.
const std::vector<std::string> kShared = {"Images/portals/portal_vertical.png",
                                          "Images/portals/portal_horizontal.png",
                                          "Images/lvl1-4/level03/leval 3-8-9 splash.png"};

void expectPicture(const fs::path& path) {
  SDL_Surface* image = IMG_Load(path.string().c_str());
  EXPECT_NE(image, nullptr) << path.string() << ": " << IMG_GetError();
  if (image) SDL_FreeSurface(image);
}

}  // namespace

TEST(LevelArt, EveryPictureTheLaterLevelsLoadIsThere) {
  const fs::path assets = engine::defaultAssetDir();
  for (const std::string& file : kShared) expectPicture(assets / file);
  for (const LevelArt& level : kLevels) {
    SCOPED_TRACE(level.folder);
    const fs::path folder = assets / level.folder;
    for (const std::string& file : level.scenery) expectPicture(folder / file);
    for (int n : level.tiles)
      for (const char* slot : {"_left", "_mid", "_right"})
        expectPicture(folder / "platforms" / (tileName(n, level.zeroAbove9) + slot + ".png"));
    for (int n : level.capsOnly)
      for (const char* slot : {"_left", "_right"})
        expectPicture(folder / "platforms" / (tileName(n, level.zeroAbove9) + slot + ".png"));
    for (const std::string& piece : level.pieces) expectPicture(folder / "platforms" / (piece + ".png"));
  }
}
