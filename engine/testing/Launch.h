#pragma once
// What a start of the game needs besides the code: the config file, the device profile it
// may carry, and where the generated assets lie. Shared by the binary and the harness.
#include <string>
#include <string_view>

#include "engine/app/Device.h"
#include "engine/app/Settings.h"

namespace engine::testing {

// Reads a JSON config file into `settings` (merged over what is there). A "device" object in
// it sets the profile fields it names:
//   "device": { "platform": "Android", "model": "Desktop", "pixels": "1136x640" }
// ("pixels" may also be [1136, 640]). On a missing or bad file, or a device entry of the wrong
// type, returns false with *error set and changes nothing.
bool loadConfigFile(const std::string& path, Settings& settings, DeviceProfile& device, std::string* error);

// Parses "WxH" (two whole numbers from 1 to 16384, 'x' or 'X' between) into a profile's
// pixel size; false leaves the profile unchanged.
bool parsePixels(std::string_view text, DeviceProfile& device);

// The asset folder the build puts beside the binaries: "<folder of the running program>/assets".
// config.json beside the running binary, or "" when there is none.
std::string defaultConfigFile();
std::string defaultAssetDir();

}  // namespace engine::testing
