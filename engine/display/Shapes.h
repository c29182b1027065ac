#pragma once
// The leaf display objects: rectangles, rounded rectangles, circles, images and text.
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine {

// Fill and stroke shared by the vector shapes.
class Shape : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;
  void setFillColor(Color c) { fill = c; }
  void setStrokeColor(Color c) { stroke = c; }
};

class Rectangle : public Shape {
 public:
  // cornerRadius > 0 makes a rounded rectangle.
  Rectangle(double w, double h, double cornerRadius = 0)
      : Shape(cornerRadius > 0 ? Kind::RoundedRect : Kind::Rect), cornerRadius(cornerRadius) {
    width_ = w, height_ = h;
  }
  double cornerRadius;
};

class Circle : public Shape {
 public:
  explicit Circle(double radius) : Shape(Kind::Circle) { setRadius(radius); }
  double radius() const { return width_ / 2; }
  void setRadius(double r) { width_ = height_ = 2 * r; }
  bool hitTest(Point content) const override;
};

// An image file drawn at a declared size. The file is resolved and loaded by the renderer;
// a file that is missing draws as a tinted box of the declared size with its name.
class Image : public DisplayObject {
 public:
  Image(std::string file, double w, double h) : DisplayObject(Kind::Image), file(std::move(file)) {
    width_ = w, height_ = h;
  }
  std::string file;
  Color tint{1, 1, 1, 1};
  void setFillColor(Color c) { tint = c; }
};

enum class TextAlign { Left, Center, Right };

struct TextSize {
  double width = 0, height = 0;
};

// Measures laid-out text. The renderer installs one backed by the mapped font files, so
// metrics are the same with and without a window.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // wrapWidth 0 = no wrapping; "\n" always breaks a line.
  virtual TextSize measure(const std::string& font, double size, const std::string& text, double wrapWidth) = 0;
};
void setTextMeasurer(TextMeasurer* measurer);
TextMeasurer* textMeasurer();
// The fixed rule used while no measurer is installed (and by one whose font will not open).
TextMeasurer& approximateTextMeasurer();

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double fontSize, double wrapWidth = 0,
       TextAlign align = TextAlign::Left)
      : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), fontSize_(fontSize),
        wrapWidth_(wrapWidth) {
    this->align = align;
  }

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t), dirty_ = true; }
  const std::string& font() const { return font_; }
  void setFont(std::string f) { font_ = std::move(f), dirty_ = true; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double s) { fontSize_ = s, dirty_ = true; }
  double wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(double w) { wrapWidth_ = w, dirty_ = true; }

  Color color{1, 1, 1, 1};
  void setFillColor(Color c) { color = c; }
  TextAlign align = TextAlign::Left;

  // The measured size of the laid-out text (wrap width wide when wrapping).
  double width() const override { return measured().width; }
  double height() const override { return measured().height; }
  void setWidth(double) override {}
  void setHeight(double) override {}

 private:
  const TextSize& measured() const;
  std::string text_, font_;
  double fontSize_, wrapWidth_;
  mutable TextSize size_;
  mutable bool dirty_ = true;
  mutable const TextMeasurer* measuredBy_ = nullptr;
};

// Creation helpers: each puts the new object at the top of `parent`, at (x, y).
Rectangle* newRect(Group& parent, double x, double y, double w, double h);
Rectangle* newRoundedRect(Group& parent, double x, double y, double w, double h, double radius);
Circle* newCircle(Group& parent, double x, double y, double radius);
Image* newImage(Group& parent, const std::string& file, double x, double y, double w, double h);
Text* newText(Group& parent, const std::string& text, double x, double y, const std::string& font, double size,
              double wrapWidth = 0, TextAlign align = TextAlign::Left);
Group* newGroup(Group& parent);

}  // namespace engine
