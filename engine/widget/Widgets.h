#pragma once
// Ready-made controls: image buttons, rectangle buttons and a scroll view.
//
// Buttons. A button is a group centred on its x, y: its look (images, or a rectangle) and
// its label are centred on the origin, and a hidden hit area of the button's size on top
// takes its touches. A finger that comes down on it holds the touch (focus) and shows the
// pressed look while it stays over the button; lifting it over the button releases the
// button. Handlers get a ButtonEvent for each phase:
//   onEvent    every phase: "began", "moved", then "ended" when the finger lifts over the
//              button, or "cancelled" when it lifts elsewhere or a scroll view takes the
//              touch. So a handler that acts on "ended" acts only on a real release.
//   onRelease  only the release ("ended" over the button).
// A disabled or hidden button takes no touches: they go on to what lies below it.
//
// Scroll view. A group that shows a window of width x height onto its content, clipped to
// that window. The content's origin is the window's top-left corner, and its position
// (contentPosition) is the offset of the content: (0, 0) unscrolled, negative once moved
// left or up, down to the window size less the scroll size. A touch inside the window
// reaches the content as usual (what no child takes, the view's background takes, so it
// never reaches what lies below the view or the stage-wide listeners). The view watches
// every touch taken inside it; once one has moved more than kScrollThreshold points along
// an axis that scrolls (and the view is not locked) the view takes it over: the child that
// held the touch gets "cancelled" and the content follows the finger within its limits.
// Children that hold touches through focus hand them over with offerDragToScrollView on
// "moved" (the buttons do), so that they do not act on a phase that scrolls. A touch held
// by something outside the view, or scrolled by a view inside it, is not taken. Taps are
// separate from touches and never scroll.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Events.h"
#include "engine/display/Shapes.h"

namespace engine {

class Button;
class Input;
class Transitions;

// What the widgets made by the functions below work with: the input, transitions and stage
// lent to them last (each App lends its own for its life); none while nothing is lent.
struct WidgetServices {
  Input& input;
  Transitions& transitions;
  Stage& stage;
};
std::optional<WidgetServices> widgetServices();

// Lends services to the widgets from its making to its end, when those lent before it (if
// any) are theirs again. Lendings end in the reverse order of their making.
class LentWidgetServices {
 public:
  explicit LentWidgetServices(WidgetServices services);
  ~LentWidgetServices();
  LentWidgetServices(const LentWidgetServices&) = delete;
  LentWidgetServices& operator=(const LentWidgetServices&) = delete;

 private:
  friend std::optional<WidgetServices> widgetServices();
  WidgetServices services_;
  LentWidgetServices* previous_;
};

// How far a touch may wander inside a scroll view before the view takes it over.
inline constexpr double kScrollThreshold = 10;

struct ButtonEvent {
  TouchPhase phase = TouchPhase::Began;
  DisplayObject* target = nullptr;  // the button
  std::string id;                   // its id
  double x = 0, y = 0;              // content points
};
using ButtonHandler = std::function<bool(const ButtonEvent&)>;

struct ImageButtonOptions {
  std::string defaultFile, overFile;  // overFile empty: the default image stays while pressed
  double width = 0, height = 0;
  std::string id, label, font;  // font empty: the system font
  double fontSize = 14;
  Color labelColor{1, 1, 1, 1}, labelOverColor{1, 1, 1, 1};
  ButtonHandler onEvent;    // every phase
  ButtonHandler onRelease;  // phase "ended" over the button
};

struct RectButtonOptions {
  double width = 0, height = 0, cornerRadius = 0;  // cornerRadius > 0: a rounded rectangle
  Color fill{1, 1, 1, 1}, fillOver{1, 1, 1, 1}, stroke{0, 0, 0, 0};
  double strokeWidth = 0;
  std::string id, label, font;
  double fontSize = 14;
  Color labelColor{1, 1, 1, 1}, labelOverColor{1, 1, 1, 1};
  ButtonHandler onEvent, onRelease;
};

// The font of labels made without one.
inline constexpr const char* kSystemFont = "native.systemFont";

class Button : public Group {
 public:
  // Use newImageButton / newRectButton.
  Button(Input& input, const std::string& id, ButtonHandler onEvent, ButtonHandler onRelease);
  ~Button() override;

  // A disabled button shows its default look and takes no touches; disabling it while it
  // is held lets the touch go.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isPressed() const { return pressed_; }
  // The button's id: its DisplayObject::id.
  const std::string& buttonId() const { return id; }

  void setLabel(const std::string& text);
  std::string label() const;
  Text* labelText() const { return label_; }

  // The release as a finger lifted on the button's centre would make it: onEvent gets
  // "ended", then onRelease. False (and nothing runs) when the button is disabled or
  // removed. Used by scripts ("press ID").
  bool simulateRelease();

  // --- set up by the factories
  void setImageLook(Image* normal, Image* over);
  void setRectLook(Rectangle* rect, Color fill, Color fillOver);
  void setLabelLook(const std::string& font, double size, Color color, Color overColor);
  void setHitArea(double w, double h);

 private:
  bool onTouch(const TouchEvent& e);
  void showPressed(bool pressed);
  void emit(TouchPhase phase, double x, double y);
  void letGo();

  Input& input_;
  ButtonHandler onEvent_, onRelease_;
  bool enabled_ = true;
  bool pressed_ = false;  // a touch holds the button
  bool lookPressed_ = false;
  int touchId_ = 0;
  Rectangle* hitArea_ = nullptr;
  Image* normalImage_ = nullptr;
  Image* overImage_ = nullptr;
  Rectangle* rect_ = nullptr;
  Color fill_, fillOver_;
  Text* label_ = nullptr;
  Color labelColor_, labelOverColor_;
  std::string font_ = kSystemFont;
  double fontSize_ = 14;
};

// Each puts the new button at the top of `parent`, at (0, 0); set x and y after.
Button* newImageButton(Group& parent, ImageButtonOptions options);
Button* newRectButton(Group& parent, RectButtonOptions options);

// Every button in the current app's display tree, bottom to top in drawing order (the
// last is drawn on top), hidden ones included.
std::vector<Button*> liveButtons();

struct ScrollViewOptions {
  // The window's centre, like any display object; or its top-left corner through left/top.
  double x = 0, y = 0;
  std::optional<double> left, top;
  double width = 0, height = 0;
  // The scrolled extent; 0 takes the far edge of the content (and never less than the
  // window).
  double scrollWidth = 0, scrollHeight = 0;
  bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
  bool hideBackground = false;
  Color backgroundColor{1, 1, 1, 1};
  // Hears the view's own touches (target: the view): those that began on its background,
  // and those it took over from a child, from then on.
  std::function<bool(const TouchEvent&)> listener;
};

class ScrollView : public Group {
 public:
  // Use newScrollView.
  ScrollView(const WidgetServices& services, ScrollViewOptions options);
  ~ScrollView() override;

  // Into the scrolled content (hides Group::insert: objects go into content()).
  void insert(DisplayObject* object) { content_->insert(object); }
  void insert(int index, DisplayObject* object) { content_->insert(index, object); }
  Group& content() { return *content_; }

  Point contentPosition() const;
  // Moves the content to an offset (kept within the limits), at once or over timeMs; a
  // touch that scrolls the view stops a move in progress (its onComplete is not called).
  void scrollToPosition(double x, double y, double timeMs = 0, std::function<void()> onComplete = {});
  void setScrollWidth(double w);
  void setScrollHeight(double h);
  // A locked view does not scroll under the finger (scrollToPosition still moves it).
  void setIsLocked(bool locked) { locked_ = locked; }
  bool isLocked() const { return locked_; }

  // The window's size, whatever the content.
  double width() const override { return width_; }
  double height() const override { return height_; }
  Box ownBounds() const override { return clipBox; }

  // For a child that holds a touch through focus, on "moved": hands the touch to the view
  // when it has moved far enough to scroll it. The holder then gets "cancelled" and should
  // do nothing more with the phase. True when taken (or taken before).
  bool offerDrag(DisplayObject& holder, const TouchEvent& e);

 private:
  // The touch the view follows, from its "began" to its end.
  struct Drag {
    int touchId = 0;
    Point start;                     // content point where the touch began
    Point startOffset;               // content position then
    DisplayObject* child = nullptr;  // the child that took the touch, until it leaves the tree
    bool ours = false;               // began on the background, or taken over
    bool scrolling = false;
  };
  struct Limits {
    double xMin, yMin;
  };

  bool onBackgroundTouch(const TouchEvent& e);
  void onWatchedTouch(const TouchEvent& e);
  bool following(const TouchEvent& e) const;
  bool pastThreshold(const TouchEvent& e) const;
  bool mayTake(const DisplayObject* holder, const TouchEvent& e) const;
  bool scrolls(const TouchEvent& e) const;
  void takeOver(const TouchEvent& e, DisplayObject* holder);
  bool contains(const DisplayObject* o) const;
  Limits limits() const;
  void moveContent(Point offset);
  void stopTween();
  void forward(const TouchEvent& e);

  Input& input_;
  Transitions& transitions_;
  Stage& stage_;  // kept: the view may be freed while the app takes its stage down
  double width_, height_;
  double scrollWidth_, scrollHeight_;
  bool horizontalOff_, verticalOff_;
  bool locked_ = false;
  Rectangle* background_ = nullptr;
  Group* content_ = nullptr;
  std::function<bool(const TouchEvent&)> listener_;
  std::optional<Drag> drag_;
  int watcher_ = 0;
  int removalObserver_ = 0;
  int tween_ = 0;
};

ScrollView* newScrollView(Group& parent, ScrollViewOptions options);

// The scroll view that holds `object`, the nearest, or nullptr.
ScrollView* enclosingScrollView(const DisplayObject& object);
// For touch listeners of objects inside a scroll view that take focus: call on "moved";
// true when the view took the touch (the listener gets "cancelled" and nothing more).
bool offerDragToScrollView(DisplayObject& holder, const TouchEvent& e);

}  // namespace engine
