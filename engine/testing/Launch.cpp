/*
 * Turns a JSON config into settings and a device profile, and finds what lies beside the running
 * program. loadConfigFile reads and checks everything on copies and writes to the caller's objects
 * only in its last steps, so a failure on the way leaves both as they were. Pixel sizes written as
 * text pass through parsePixels, whether they come from a config or straight from a caller.
 */
#include "engine/testing/Launch.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace engine::testing {
namespace {

constexpr int kMaxPixels = 16384;

// from_chars skips no spaces and takes no plus sign, and the end check refuses leftovers: "640"
// gives 640, while " 640", "640px" and "0" fail with `out` untouched.
bool parseSide(std::string_view text, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxPixels) return false;
  out = value;
  return true;
}

bool isSide(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= kMaxPixels;
}

// Applies a config's "device" object to `device`; on a wrong entry names it in *error and
// leaves `device` as it was.
bool applyDevice(const nlohmann::json& entry, DeviceProfile& device, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "config: device" + what;
    return false;
  };
  if (!entry.is_object()) return fail(" must be an object");
  DeviceProfile out = device;
  for (auto [field, into] : {std::pair{"platform", &out.platform}, std::pair{"model", &out.model}}) {
    if (!entry.contains(field)) continue;
    if (!entry[field].is_string()) return fail("." + std::string(field) + " must be a string");
    *into = entry[field].get<std::string>();
  }
  if (entry.contains("pixels")) {
    const auto& px = entry["pixels"];
    if (px.is_string()) {
      if (!parsePixels(px.get<std::string>(), out)) return fail(".pixels must look like \"1136x640\"");
    } else if (px.is_array() && px.size() == 2 && isSide(px[0]) && isSide(px[1])) {
      out.pixelWidth = px[0].get<int>();
      out.pixelHeight = px[1].get<int>();
    } else {
      return fail(".pixels must be \"WxH\" or [W, H]");
    }
  }
  device = out;
  return true;
}

}  // namespace

bool parsePixels(std::string_view text, DeviceProfile& device) {
  // Cuts at the first x: in "1136x640x2" the second side is "640x2", which parseSide refuses.
  size_t cut = text.find_first_of("xX");
  if (cut == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parseSide(text.substr(0, cut), w) || !parseSide(text.substr(cut + 1), h)) return false;
  device.pixelWidth = w;
  device.pixelHeight = h;
  return true;
}

bool loadConfigFile(const std::string& path, Settings& settings, DeviceProfile& device, std::string* error) {
  Settings loaded;
  if (!loaded.loadFile(path, error)) return false;
  DeviceProfile profile = device;
  if (loaded.values().contains("device") && !applyDevice(loaded.values()["device"], profile, error)) return false;
  nlohmann::json merged = settings.values();
  // A merge patch descends into nested objects, replaces arrays whole and removes a key that the
  // file sets to null.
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
  // Without a readable /proc/self/exe the bare name remains, which resolves against the working
  // folder.
  if (ec) return name;
  return (exe.parent_path() / name).string();
}
}  // namespace

std::string defaultAssetDir() { return besideBinary("assets"); }

std::string defaultConfigFile() {
  std::string path = besideBinary("config.json");
  return std::filesystem::exists(path) ? path : "";
}

}  // namespace engine::testing
