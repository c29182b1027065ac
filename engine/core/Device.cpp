/*
 * Checks a screen's size and derives from a device profile the content area, its scale and the
 * image suffix. The three derivations chain: the default 1136 x 640 profile gives 568 x 320
 * points, scale 2 and "@2x". Sides are compared as long and short, so orientation does not matter.
 */
#include "engine/core/Device.h"

#include <algorithm>

namespace engine {

std::string checkScreen(int pixelWidth, int pixelHeight) {
  const std::string size = std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) + " pixels";
  const int longSide = std::max(pixelWidth, pixelHeight), shortSide = std::min(pixelWidth, pixelHeight);
  if (shortSide < kMinScreenSide || longSide > kMaxScreenSide)
    return "no screen is " + size + ": each side must be from " + std::to_string(kMinScreenSide) + " to " +
           std::to_string(kMaxScreenSide) + " pixels";
  // The range check above bounds both sides, so this product cannot overflow. 1280 x 320 passes,
  // 1281 x 320 does not.
  if (longSide > kMaxScreenAspect * shortSide)
    return "no screen is " + size + ": the long side must be at most " + std::to_string(kMaxScreenAspect) +
           " times the short one";
  return "";
}

ContentSize contentSizeFor(const DeviceProfile& device) {
  const std::string& m = device.model;
  double longSide = std::max(device.pixelWidth, device.pixelHeight);
  // At least 1, so that a profile without a size does not divide by zero below.
  double shortSide = std::max(1, std::min(device.pixelWidth, device.pixelHeight));
  if (m.starts_with("iPad")) return {480, 360};
  if (m.starts_with("iP")) return longSide > 960 ? ContentSize{568, 320} : ContentSize{480, 320};
  return {320 * longSide / shortSide, 320};
}

double contentScaleFor(const DeviceProfile& device, ContentSize content) {
  double longSide = std::max(device.pixelWidth, device.pixelHeight);
  double shortSide = std::min(device.pixelWidth, device.pixelHeight);
  // A profile without a screen size gives no ratio to speak of; draw at one pixel a point.
  if (shortSide <= 0 || content.width <= 0 || content.height <= 0) return 1;
  // The smaller ratio lets the whole area fit: 1136 x 640 with 480 x 320 points gives min(2.37, 2)
  // = 2.
  return std::min(longSide / content.width, shortSide / content.height);
}

const char* imageSuffixFor(double contentScale) {
  if (contentScale >= 3) return "@4x";
  if (contentScale >= 1.5) return "@2x";
  return "";
}

}  // namespace engine
