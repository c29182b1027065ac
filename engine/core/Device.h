#pragma once
// Device facts and the content area chosen from them.
#include <string>

namespace engine {

struct DeviceProfile {
  std::string platform = "Android";  // as the device reports it: "Android", "iPhone OS", ...
  std::string model = "Desktop";
  int pixelWidth = 1136;  // the screen in pixels, landscape
  int pixelHeight = 640;
};

// The screens a profile may describe: each side from kMinScreenSide to kMaxScreenSide
// pixels, the long side at most kMaxScreenAspect times the short one (the widest monitors
// are 32:9). Anything else is no screen, and its content area would run to millions of
// points.
inline constexpr int kMinScreenSide = 120;
inline constexpr int kMaxScreenSide = 8192;
inline constexpr int kMaxScreenAspect = 4;

// Why a screen of `pixelWidth` x `pixelHeight` is refused, or "" when it is one of the above.
std::string checkScreen(int pixelWidth, int pixelHeight);

struct ContentSize {
  double width = 0, height = 0;
};

// The content area for a device, by the first matching row:
//   model begins "iPad"                                   480 x 360
//   model begins "iP" and the long side > 960 pixels      568 x 320
//   model begins "iP"                                     480 x 320
//   any other device        320 x long/short of the screen in pixels, by 320
ContentSize contentSizeFor(const DeviceProfile& device);

// The content scale (device pixels per content point) of a letterboxed content area, and the
// image suffix picked for it: "@4x" from 3, "@2x" from 1.5, otherwise none.
double contentScaleFor(const DeviceProfile& device, ContentSize content);
const char* imageSuffixFor(double contentScale);

}  // namespace engine
