/*
 * Gathers what a start needs: the config file with its device entry, the folders to read from and
 * save in, and a notice when saving will fail. Both spellings of a pixel size end in setPixels(),
 * so checkScreen() judges them alike. Parsed values go into copies first and reach the caller's
 * objects once everything has passed.
 */
#include "engine/app/Launch.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/app/App.h"
#include "engine/native/Native.h"
#include "engine/storage/TableStore.h"

namespace engine {
namespace {

// Accepts the text only if the number uses all of it, so "640px", "+640" and an empty text fail,
// as does a value too big for int. `out` is written on success alone.
bool parseSide(std::string_view text, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return false;
  out = value;
  return true;
}

// Checks the range as long long before anyone reads the value as int, where a large one would be
// cut down. A number written 1136.0 is a float in JSON and is refused.
bool isSide(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= std::numeric_limits<int>::max();
}

// Sets the profile's pixel size when some screen has it; else gives why not.
std::string setPixels(int w, int h, DeviceProfile& device) {
  std::string why = checkScreen(w, h);
  if (why.empty()) device.pixelWidth = w, device.pixelHeight = h;
  return why;
}

// Applies a config's "device" object to `device`; on a wrong entry names it in *error and
// leaves `device` as it was.
bool applyDevice(const nlohmann::json& entry, DeviceProfile& device, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "config: device" + what;
    return false;
  };
  if (!entry.is_object()) return fail(" must be an object");
  // Edits go to a copy, so a good "model" followed by bad "pixels" changes nothing in `device`.
  DeviceProfile out = device;
  // Pairs each field name with the string it fills; an absent field keeps the profile's present
  // value.
  for (auto [field, into] : {std::pair{"platform", &out.platform}, std::pair{"model", &out.model}}) {
    if (!entry.contains(field)) continue;
    if (!entry[field].is_string()) return fail("." + std::string(field) + " must be a string");
    *into = entry[field].get<std::string>();
  }
  if (entry.contains("pixels")) {
    const auto& px = entry["pixels"];
    if (px.is_string()) {
      std::string why;
      if (!parsePixels(px.get<std::string>(), out, &why)) return fail(".pixels: " + why);
    } else if (px.is_array() && px.size() == 2 && isSide(px[0]) && isSide(px[1])) {
      if (std::string why = setPixels(px[0].get<int>(), px[1].get<int>(), out); !why.empty())
        return fail(".pixels: " + why);
    } else {
      return fail(".pixels must be \"WxH\" or [W, H]");
    }
  }
  device = out;
  return true;
}

}  // namespace

bool parsePixels(std::string_view text, DeviceProfile& device, std::string* error) {
  const size_t cut = text.find_first_of("xX");
  int w = 0, h = 0;
  // The missing separator is tested first because `cut` is only usable as a position after that.
  // Only the first x splits the text, so "1136x640x2" leaves "640x2" as the height and fails.
  if (cut == std::string_view::npos || !parseSide(text.substr(0, cut), w) || !parseSide(text.substr(cut + 1), h)) {
    if (error) *error = "it must look like \"1136x640\"";
    return false;
  }
  std::string why = setPixels(w, h, device);
  if (error) *error = why;
  return why.empty();
}

bool loadConfigFile(const std::string& path, Settings& settings, DeviceProfile& device, std::string* error) {
  // Loaded apart from `settings`, because a bad device entry can still refuse the file after it
  // has been read.
  Settings loaded;
  if (!loaded.loadFile(path, error)) return false;
  DeviceProfile profile = device;
  if (loaded.values().contains("device") && !applyDevice(loaded.values()["device"], profile, error)) return false;
  nlohmann::json merged = settings.values();
  // Nested objects merge key by key, while plain values and arrays from the file replace the old
  // ones. The "device" object stays in the merged settings too.
  merged.merge_patch(loaded.values());
  settings = Settings(std::move(merged));
  device = profile;
  return true;
}

namespace {
// A file or folder beside the running binary.
std::string besideBinary(const std::string& name) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the bare name is used, which means the working folder.
  if (ec) return name;
  return (exe.parent_path() / name).string();
}
}  // namespace

std::string defaultAssetDir() { return besideBinary("assets"); }

std::string defaultConfigFile() {
  std::string path = besideBinary("config.json");
  return std::filesystem::exists(path) ? path : "";
}

std::string defaultSaveDir(const std::string& gameName) {
  // A variable that is set but empty counts as unset. With only HOME=/home/u, a game "Foo" saves
  // in /home/u/.local/share/Foo.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + gameName;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + gameName;
  return "." + gameName;
}

// Needs a fully built App, as it uses its store and native services. It only reports: the caller
// decides whether to go on.
bool alertIfSavesFail(App& app) {
  std::string why;
  if (app.store().checkFolder(&why)) return true;
  app.native().showAlert("Progress cannot be saved",
                         why + ". Nothing of this game will be kept when it ends.",
                         {"OK"});
  return false;
}

}  // namespace engine
