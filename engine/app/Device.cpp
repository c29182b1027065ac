/*
 * Turns a device's model and pixel size, whichever way it is held, into a content size, a
 * pixels-per-point scale and an image suffix.
 */
#include "engine/app/Device.h"

#include <algorithm>

namespace engine {

ContentSize contentSizeFor(const DeviceProfile& device) {
  const std::string& m = device.model;
  double longSide = std::max(device.pixelWidth, device.pixelHeight);
  double shortSide = std::max(1, std::min(device.pixelWidth, device.pixelHeight));
  // Tested before "iP", which would match an iPad too.
  if (m.starts_with("iPad")) return {480, 360};
  if (m.starts_with("iP")) return longSide > 960 ? ContentSize{568, 320} : ContentSize{480, 320};
  // Height stays 320 and width follows the screen's shape: 1136 x 640 gives 568 x 320.
  return {320 * longSide / shortSide, 320};
}

double contentScaleFor(const DeviceProfile& device, ContentSize content) {
  double longSide = std::max(device.pixelWidth, device.pixelHeight);
  double shortSide = std::min(device.pixelWidth, device.pixelHeight);
  // A profile without a screen size gives no ratio to speak of; draw at one pixel a point.
  if (shortSide <= 0 || content.width <= 0 || content.height <= 0) return 1;
  // The smaller ratio keeps all the content on screen: 1334 x 750 over 568 x 320 gives 2.34, not
  // 2.35.
  return std::min(longSide / content.width, shortSide / content.height);
}

const char* imageSuffixFor(double contentScale) {
  if (contentScale >= 3) return "@4x";
  if (contentScale >= 1.5) return "@2x";
  return "";
}

}  // namespace engine
