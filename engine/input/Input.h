#pragma once
// Input: touches (the mouse is the finger), taps, keys and application events.
//
// The window or a test queues raw events in content points; the frame loop dispatches them
// in stage 1, in arrival order, each stamped with the clock time of that frame. Events
// queued while dispatching wait for the next frame.
//
// Touches. A phase without focus goes to the objects under the finger, top-most first:
// the system layer first, then the stage's other children in reverse order, each group's
// children (in reverse order) before the group itself, until a listener returns true. Hidden
// objects and objects at alpha 0 take no touches unless isHitTestable; a clipping group
// hits only inside its clip box. Only a phase that no object handled goes on to the
// stage-wide listeners (all of them, oldest first), so a modal overlay's blocker or an open
// alert keeps touches from a screen-wide listener below it. Once an object has the focus of
// a touch (setFocus), every later phase of that touch goes to that object alone, whatever it
// returns; the focus ends with the touch ("ended" or "cancelled") or when the object leaves
// the display tree.
//
// Watchers. A control that follows the touches its children take (a scroll view waiting
// for a drag) watches its subtree. Once an object inside it handled a touch's "began", the
// watcher hears that phase and every later one of the touch, after the objects had it,
// wherever the finger goes and whoever takes it, until the touch ends. The event's target
// is the object that took the phase (the focused one, or the one that returned true), or
// nullptr when none did. A watch ends when its subtree leaves the display tree.
//
// Taps. A touch that ends within 10 points of where it began, never having strayed
// further, and within 350 ms is a tap. It goes to the tap listeners of the objects under
// the finger (same order, same rules) until one returns true, after the touch's "ended".
// A tap within 350 ms and 20 points of the previous tap raises numTaps.
//
// Keys go to key listeners, the most recently added first, until one returns true.
// Application events go to every application-event listener, oldest first.
//
// Keyboard. At most one receiver holds the keyboard at a time (a text field being edited,
// engine/widget/TextField.h). While one does, the text typed or pasted goes to it, and so
// does every key, both phases, before and instead of the key listeners: on a phone the keys
// belong to the keyboard that is up. Without a receiver, text is dropped. A receiver loses
// the keyboard when another takes it, when it is dismissed (setKeyboard(nullptr)), and
// without a word when its object leaves the display tree. The window shows the platform's
// text input (SDL's, with its input methods) exactly while a receiver holds the keyboard.
//
// Listeners and watchers may add and remove listeners while they run: one added during a
// dispatch sees the next event, one removed is not called again.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class Clock;

// What holds the keyboard: see Keyboard above.
class KeyboardReceiver {
 public:
  virtual ~KeyboardReceiver() = default;
  // The display object whose removal ends the hold.
  virtual const DisplayObject& keyboardOwner() const = 0;
  // Text as the platform gave it (UTF-8 as far as the platform is to be trusted).
  virtual void keyboardText(const std::string& text) = 0;
  virtual void keyboardKey(const KeyEvent& e) = 0;
  // Another receiver took the keyboard, or it was dismissed. The keyboard is free when
  // this runs, so a receiver may dismiss it again (nothing happens) or hand it on.
  virtual void keyboardLost() = 0;
};

// How far and how long a touch may go and still be a tap, and the reach of a multi-tap.
inline constexpr double kTapSlop = 10;         // points from where the touch began
inline constexpr double kTapMaxMs = 350;       // from began to ended
inline constexpr double kMultiTapSlop = 20;    // points from the previous tap
inline constexpr double kMultiTapGapMs = 350;  // from the previous tap

class Input {
 public:
  using KeyListener = std::function<bool(const KeyEvent&)>;
  using AppEventListener = std::function<void(const AppEvent&)>;
  using TouchWatcher = std::function<void(const TouchEvent&)>;

  // Watches the stage so that an object leaving it drops any focus it holds. The App frees
  // the stage before its Input, so the watch is never left dangling. The system layer is
  // the stage's child that is hit first.
  Input(const Clock& clock, Stage& stage, Group& systemLayer);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- queued by the window or the test harness; content points
  void queueTouch(TouchPhase phase, double x, double y, int touchId = 0);
  void queueKey(const std::string& keyName, KeyPhase phase);
  void queueAppEvent(const std::string& type);
  // Text typed or pasted, for the receiver that holds the keyboard when it is dispatched.
  void queueText(std::string text);
  // Frame stage 1: dispatches what was queued before the call.
  void dispatchQueued();

  // --- focus: every later phase of the touch goes to `object` alone; nullptr clears. Only
  // a touch that is down (between its "began" and its end) can be focused.
  void setFocus(DisplayObject* object, int touchId = 0);
  DisplayObject* focus(int touchId = 0) const;

  // --- keyboard (see Keyboard above). Handing it to a receiver takes it from the one that
  // held it, which hears keyboardLost() first; nullptr dismisses it.
  void setKeyboard(KeyboardReceiver* receiver);
  KeyboardReceiver* keyboard() const { return keyboard_; }
  bool keyboardShown() const { return keyboard_ != nullptr; }
  // Drops the hold of a receiver that is going, without a word to it.
  void forgetKeyboard(const KeyboardReceiver& receiver) {
    if (keyboard_ == &receiver) keyboard_ = nullptr;
  }

  // --- listeners; each add returns a handle for the matching remove
  int addStageTouchListener(DisplayObject::TouchListener fn);
  void removeStageTouchListener(int handle);
  int addKeyListener(KeyListener fn);
  void removeKeyListener(int handle);
  // Follows the touches taken inside `root` (root included); see Watchers above. The
  // watcher goes when root leaves the display tree, or with removeTouchWatcher.
  int addTouchWatcher(DisplayObject& root, TouchWatcher fn);
  void removeTouchWatcher(int handle);
  int addAppEventListener(AppEventListener fn);
  void removeAppEventListener(int handle);

  // The objects that would take a touch at a content point, in the order they are offered
  // it (top-most first, groups after their children).
  std::vector<DisplayObject*> hitList(double x, double y) const;

 private:
  struct QueuedTouch {
    TouchPhase phase;
    double x, y;
    int touchId;
  };
  struct QueuedKey {
    KeyEvent event;
  };
  struct QueuedAppEvent {
    AppEvent event;
  };
  struct QueuedText {
    std::string text;
  };
  using Queued = std::variant<QueuedTouch, QueuedKey, QueuedAppEvent, QueuedText>;

  // What is known of a touch between its "began" and its end.
  struct Touch {
    double xStart = 0, yStart = 0;
    double startTime = 0;
    bool strayed = false;  // went further than kTapSlop at some point, or never began
    DisplayObject* focus = nullptr;
    std::vector<int> watchers;  // handles of the watchers following it
  };
  struct LastTap {
    double x = 0, y = 0, time = 0;
    int numTaps = 0;
  };
  template <class Fn>
  struct Slot {
    int handle;
    Fn fn;
  };
  struct Watcher {
    int handle;
    DisplayObject* root;
    TouchWatcher fn;
  };

  void dispatchTouch(const QueuedTouch& t);
  DisplayObject* offerToObjects(TouchEvent& e);
  void offerToStage(TouchEvent& e);
  void startWatches(int touchId, DisplayObject& taker);
  void tellWatchers(int touchId, TouchEvent e, DisplayObject* taker);
  void dispatchTap(double x, double y, double time);
  void dispatchKey(const KeyEvent& e);
  void dispatchAppEvent(const AppEvent& e);
  void collectHits(DisplayObject& object, Point p, std::vector<DisplayObject*>& out) const;
  void forgetObject(DisplayObject& object);

  const Clock& clock_;
  Stage& stage_;
  Group& systemLayer_;
  int removalObserver_ = 0;
  std::vector<Queued> queue_;
  std::map<int, Touch> touches_;
  LastTap lastTap_;
  int nextHandle_ = 1;
  std::vector<Slot<DisplayObject::TouchListener>> stageTouch_;
  std::vector<Watcher> watchers_;
  std::vector<Slot<KeyListener>> key_;
  std::vector<Slot<AppEventListener>> appEvent_;
  KeyboardReceiver* keyboard_ = nullptr;
};

}  // namespace engine
