/*
 * Sizes text, tests touches on circles and builds shapes inside a group. A Text is measured when
 * its size is read, not when it is set, and keeps the answer until its settings or the measurer
 * change. The current measurer is shared by every Text, with a fixed rule standing in while none
 * is installed.
 */
#include "engine/display/Shapes.h"

#include <algorithm>

namespace engine {
namespace {

// Without a font service (unit tests of layout), text is measured by a fixed rule:
// 0.55 of the size per character, 1.2 of the size per line.
class ApproximateMeasurer : public TextMeasurer {
 public:
  TextSize measure(const std::string&, double size, const std::string& text, double wrapWidth) override {
    double lineW = 0, maxW = 0;
    int lines = 1;
    const double charW = size * 0.55;
    for (char ch : text) {
      if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;  // UTF-8 continuation
      if (ch == '\n') {
        maxW = std::max(maxW, lineW), lineW = 0, ++lines;
        continue;
      }
      // Breaks before the character that would overflow, at any character rather than at spaces.
      // At size 10 each takes 5.5, so with wrapWidth 12 "abc" puts c on a second line and measures
      // 12 by 24.
      if (wrapWidth > 0 && lineW + charW > wrapWidth) maxW = std::max(maxW, lineW), lineW = 0, ++lines;
      lineW += charW;
    }
    maxW = std::max(maxW, lineW);
    return {wrapWidth > 0 ? wrapWidth : maxW, lines * size * 1.2};
  }
};

ApproximateMeasurer approximate;
TextMeasurer* installed = nullptr;

}  // namespace

// The pointer is kept, not owned; nullptr brings back the fixed rule.
void setTextMeasurer(TextMeasurer* measurer) { installed = measurer; }
TextMeasurer* textMeasurer() { return installed ? installed : &approximate; }
TextMeasurer& approximateTextMeasurer() { return approximate; }

const TextSize& Text::measured() const {
  TextMeasurer* m = textMeasurer();
  // Comparing the measurer's address makes a size cached under the fixed rule stale once another
  // measurer is installed.
  if (dirty_ || measuredBy_ != m) {
    size_ = m->measure(font_, fontSize_, text_, wrapWidth_);
    dirty_ = false;
    measuredBy_ = m;
  }
  return size_;
}

bool Circle::hitTest(Point content) const {
  Point p = contentToLocal(content);
  Box b = localBox();
  double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = radius();
  // Comparing squares avoids a root; a point exactly on the edge is a hit.
  return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
}

namespace {
template <class T>
T* place(T* o, double x, double y) {
  o->x = x, o->y = y;
  return o;
}
}  // namespace

Rectangle* newRect(Group& parent, double x, double y, double w, double h) {
  return place(parent.make<Rectangle>(w, h), x, y);
}
Rectangle* newRoundedRect(Group& parent, double x, double y, double w, double h, double radius) {
  return place(parent.make<Rectangle>(w, h, radius), x, y);
}
Circle* newCircle(Group& parent, double x, double y, double radius) {
  return place(parent.make<Circle>(radius), x, y);
}
Image* newImage(Group& parent, const std::string& file, double x, double y, double w, double h) {
  return place(parent.make<Image>(file, w, h), x, y);
}
Text* newText(Group& parent, const std::string& text, double x, double y, const std::string& font, double size,
              double wrapWidth, TextAlign align) {
  return place(parent.make<Text>(text, font, size, wrapWidth, align), x, y);
}
Group* newGroup(Group& parent) { return parent.make<Group>(); }

}  // namespace engine
