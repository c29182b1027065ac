#pragma once
// What an App is made with: the game's name, the device, the seed, the folders and the
// settings. The services below the App read it from here.
#include <cstdint>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Settings.h"

namespace engine {

struct AppConfig {
  // The game's name: the window's title (unless settings give "window.title") and, when
  // saveDir is empty, the folder under the user's data folder it saves in (see
  // defaultSaveDir). Without a name and a saveDir nothing can be saved.
  std::string name;
  bool headless = true;        // no window; null renderer and null audio unless asked
  bool softwareRender = false;  // headless but with the SDL software renderer (screenshots)
  std::uint64_t seed = 1;
  DeviceProfile device;
  std::string saveDir;   // empty: the user's data folder for `name`
  std::string assetDir;  // where Images/, sounds/ and fonts.json are found
  Settings settings;

  // Resolves a game path such as "Images/x.png" against the asset folder.
  std::string assetPath(const std::string& relative) const;
};

}  // namespace engine
