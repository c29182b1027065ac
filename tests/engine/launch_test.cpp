// The launch code the binary and the harness share: the config file, pixel sizes, and the
// save folder's check.
#include "engine/app/Launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/app/App.h"
#include "engine/native/Native.h"
#include "engine/testing/Harness.h"

namespace {

namespace et = engine::testing;
namespace fs = std::filesystem;

// --- the config file and pixel sizes

struct PixelsCase {
  const char* text;
  bool ok;
  // Compared when ok is true. A refused text is checked against the profile's earlier size
  // instead.
  int w, h;
  // Searched for inside the reported message, so a row may give just the start of it.
  const char* error = "";
};

// Three rules meet here: the text is two whole numbers around an x of either case, a side is from
// 120 to 8192, and the long side is at most 4 times the short one. 480x120 sits on two edges at
// once, with a side of 120 and a ratio of exactly 4. 4096x200 has both sides in range but a ratio
// of 20.48, so it reaches the last rule.
TEST(Launch, ParsePixels) {
  const PixelsCase cases[] = {
      {"1136x640", true, 1136, 640},
      {"2048X1536", true, 2048, 1536},
      {"7680x4320", true, 7680, 4320},
      {"480x120", true, 480, 120},
      {"1136", false, 0, 0, "it must look like \"1136x640\""},
      {"x640", false, 0, 0, "must look like"},
      {"1136x", false, 0, 0, "must look like"},
      {"0x640", false, 0, 0, "must look like"},
      {"-5x640", false, 0, 0, "must look like"},
      {"1136x640x2", false, 0, 0, "must look like"},
      {"11 36x640", false, 0, 0, "must look like"},
      {"", false, 0, 0, "must look like"},
      {"99999x640", false, 0, 0, "no screen is 99999 x 640 pixels: each side must be from 120 to 8192 pixels"},
      {"1x1", false, 0, 0, "no screen is 1 x 1 pixels"},
      // Thin strips made content areas of millions of points and gigabytes of canvas.
      {"16384x1", false, 0, 0, "no screen is 16384 x 1 pixels"},
      {"1x16384", false, 0, 0, "no screen is 1 x 16384 pixels"},
      {"4096x200", false, 0, 0, "no screen is 4096 x 200 pixels: the long side must be at most 4 times the short one"},
  };
  for (const auto& c : cases) {
    engine::DeviceProfile d;
    // No row uses 7 or 9, so a refused text that still wrote to the profile would show.
    d.pixelWidth = 7, d.pixelHeight = 9;
    std::string error;
    EXPECT_EQ(engine::parsePixels(c.text, d, &error), c.ok) << c.text;
    EXPECT_EQ(d.pixelWidth, c.ok ? c.w : 7) << c.text;
    EXPECT_EQ(d.pixelHeight, c.ok ? c.h : 9) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

// The size goes straight into the config here, past parsePixels, so the constructor has to check
// it by itself.
TEST(Launch, AppRefusesADeviceNoScreenIs) {
  engine::AppConfig config;
  config.device.pixelWidth = 16384, config.device.pixelHeight = 1;
  EXPECT_THROW(engine::App{config}, std::invalid_argument);
  // A constructor that throws must leave no app registered.
  EXPECT_FALSE(engine::App::exists());
}

// A file that fails at any of these points, from its syntax to a size out of range, must leave the
// settings and the device's model as they were.
TEST(Launch, BadConfigChangesNothing) {
  et::Harness scratch;
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2]", "is not a JSON object"},
      {"{not json", "is not a JSON object"},
      {R"({"device": 3})", "config: device must be an object"},
      {R"({"device": {"model": 3}})", "config: device.model must be a string"},
      {R"({"device": {"pixels": "big"}})", "config: device.pixels: it must look like \"1136x640\""},
      {R"({"device": {"pixels": [1136]}})", "config: device.pixels must be \"WxH\" or [W, H]"},
      {R"({"device": {"pixels": [1136, 0]}})", "config: device.pixels must be \"WxH\" or [W, H]"},
      {R"({"device": {"pixels": [16384, 1]}})", "config: device.pixels: no screen is 16384 x 1 pixels"},
      {R"({"device": {"pixels": "4096x1"}})", "config: device.pixels: no screen is 4096 x 1 pixels"},
  };
  for (const auto& [text, message] : cases) {
    fs::path file = fs::path(scratch.saveDir()) / "c.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(file, std::ios::trunc) << text;
    engine::Settings settings;
    // Comparing all the values with this single one catches both a lost key and one taken from the
    // bad file.
    settings.set("kept", 1);
    engine::DeviceProfile device;
    std::string error;
    EXPECT_FALSE(engine::loadConfigFile(file.string(), settings, device, &error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    EXPECT_EQ(settings.values(), nlohmann::json({{"kept", 1}})) << text;
    EXPECT_EQ(device.model, engine::DeviceProfile().model) << text;
  }
}

TEST(Launch, ExampleConfigLoads) {
  engine::Settings settings;
  engine::DeviceProfile device;
  std::string error;
  // The folder macro must be a string literal, since the compiler joins it to the file name.
  // ASSERT stops here because the checks below mean nothing after a failed load.
  ASSERT_TRUE(engine::loadConfigFile(CATGAME_SOURCE_DIR "/config.example.json", settings, device, &error)) << error;
  EXPECT_EQ(device.pixelWidth, 1136);
  for (const char* key : {"backend.baseUrl", "backend.applicationId", "backend.restKey", "social.pageUrl",
                          "store.appId", "ads.android.bannerUnitId", "ads.ios.rewardedVideoUnitId"})
    EXPECT_FALSE(settings.str(key).empty()) << key;
}

// --- the save folder

TEST(Launch, AWindowSaysWhenProgressCannotBeSaved) {
  // This harness lends its save folder for the plain file, and later serves as the case where
  // saving works.
  et::Harness scratch;
  const fs::path plain = fs::path(scratch.saveDir()) / "plain";
  std::ofstream(plain) << "x";
  {
    et::HarnessOptions o;
    // The path exists but names a file, so no save can be put under it.
    o.saveDir = plain.string();
    et::Harness h(std::move(o));
    // The result is true when saves work, so false goes together with one open alert that names
    // the path.
    EXPECT_FALSE(engine::alertIfSavesFail(h.app()));
    const auto alerts = h.app().native().openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Progress cannot be saved");
    EXPECT_NE(alerts[0].text.find(plain.string() + " is not a folder"), std::string::npos) << alerts[0].text;
  }
  EXPECT_TRUE(engine::alertIfSavesFail(scratch.app()));
  EXPECT_TRUE(scratch.app().native().openAlerts().empty());
}

}  // namespace
