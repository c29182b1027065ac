#pragma once
// What a start of the game needs besides the code: the config file, the device profile it
// may carry, where the generated assets lie and where the game saves. Shared by the
// binary and the harness.
#include <string>
#include <string_view>

#include "engine/core/Device.h"
#include "engine/core/Settings.h"

namespace engine {

class App;

// Reads a JSON config file into `settings` (merged over what is there). A "device" object in
// it sets the profile fields it names:
//   "device": { "platform": "Android", "model": "Desktop", "pixels": "1136x640" }
// ("pixels" may also be [1136, 640]). On a missing or bad file, or a device entry of the wrong
// type or a size no screen has (see checkScreen), returns false with *error set and changes
// nothing.
bool loadConfigFile(const std::string& path, Settings& settings, DeviceProfile& device, std::string* error);

// Parses "WxH" (two whole numbers, 'x' or 'X' between) into a profile's pixel size. A text
// of another shape, or a size no screen has (see checkScreen), gives false with *error
// saying why and leaves the profile unchanged.
bool parsePixels(std::string_view text, DeviceProfile& device, std::string* error = nullptr);

// The asset folder the build puts beside the binaries: "<folder of the running program>/assets".
std::string defaultAssetDir();
// config.json beside the running binary, or "" when there is none.
std::string defaultConfigFile();
// The save folder of a game called `gameName`: $XDG_DATA_HOME/NAME, else
// ~/.local/share/NAME, else .NAME in the working folder.
std::string defaultSaveDir(const std::string& gameName);

// For a start in a window: when the app's save folder cannot be used (see
// TableStore::checkFolder), shows an alert that says progress cannot be saved and why.
// Gives whether the folder can be used.
bool alertIfSavesFail(App& app);

}  // namespace engine
