#pragma once
// Display objects: the retained scene graph every screen is built from.
//
// Ownership: a group owns its children (std::unique_ptr). Creation functions put the new
// object into a parent group and hand back a plain pointer that stays valid until the
// object is removed. removeSelf() takes the object out of the tree at once (it is no longer
// drawn, hit or updated; observers such as transitions and physics drop it, every Ref to it
// is emptied) and frees it at the end of the frame, so pointers held by code still running
// in this frame stay valid. What is kept past the frame is kept as a Ref (Ref.h).
//
// Geometry: an object's x, y is where its anchor point lies in its parent's coordinates.
// The object turns (rotation, degrees clockwise on screen) and scales about that point.
// Groups have no extent of their own: their bounds are the union of their children's,
// hidden children included.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Events.h"
#include "engine/display/Geometry.h"
#include "engine/display/Ref.h"

namespace engine {

class Group;
class Stage;
class Physics;
struct PhysicsBody;  // defined by engine/physics

enum class Kind { Group, Image, Rect, RoundedRect, Circle, Text, Sprite, Line };
const char* kindName(Kind kind);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color&) const = default;
};

class DisplayObject {
 public:
  explicit DisplayObject(Kind kind) : kind_(kind) {}
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  // --- properties, read and written directly like the platform's fields
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise on screen
  double anchorX = 0.5, anchorY = 0.5;
  double alpha = 1;
  bool isVisible = true;
  // Takes touches even while hidden or transparent (a modal overlay's touch blocker).
  bool isHitTestable = false;
  std::string id;
  std::string name;
  std::any data;  // a slot for whatever the game keeps on the object

  // Declared size. Shapes and images have one of their own (settable); groups report the
  // size of their content bounds; text reports its measured size.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }
  void setSize(double w, double h) { setWidth(w), setHeight(h); }

  // Sets x and y in one call.
  void setPosition(double px, double py) { x = px, y = py; }
  void scale(double sx, double sy) { xScale *= sx, yScale *= sy; }
  void translate(double dx, double dy) { x += dx, y += dy; }

  // --- tree
  Group* parent() const { return parent_; }
  // Takes the object out of its group and frees it at the end of the frame.
  void removeSelf();
  // False once removeSelf() ran (on it or on an ancestor).
  bool alive() const { return alive_; }
  // Brings the object to the top of its group.
  void toFront();
  void toBack();
  // The stage this object hangs under, or nullptr when it is not in the tree.
  Stage* stage() const;

  // --- coordinates
  // Local box of the object's own geometry (anchor applied); empty for groups.
  virtual Box localBox() const;
  // The transform from this object's local space to its parent's.
  Affine localTransform() const;
  // The transform from local space to content space.
  Affine contentTransform() const;
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }
  // Bounds in the object's own space: its local box, or for a group the union of its
  // children's bounds mapped into the group's space (hidden children included).
  virtual Box ownBounds() const { return localBox(); }
  // Axis-aligned bounds in content coordinates.
  Box contentBounds() const;
  // Hidden or fully transparent objects (or those with such an ancestor) are not drawn and
  // take no touches.
  bool effectivelyVisible() const;
  double effectiveAlpha() const;
  // True when the content point lies on the object's own geometry.
  virtual bool hitTest(Point content) const;

  // --- listeners. A listener returns true when it handled the event. Listeners may add and
  // remove listeners while they run: one removed during a dispatch (even the one running)
  // is not called again, one added waits for the next event.
  using TouchListener = std::function<bool(const TouchEvent&)>;
  using TapListener = std::function<bool(const TapEvent&)>;
  using SpriteListener = std::function<void(const SpriteEvent&)>;
  using CollisionListener = std::function<void(const CollisionEvent&)>;
  // Each add returns a handle for the matching remove.
  int addTouchListener(TouchListener fn);
  int addTapListener(TapListener fn);
  int addSpriteListener(SpriteListener fn);
  int addCollisionListener(CollisionListener fn);
  void removeTouchListener(int handle);
  void removeTapListener(int handle);
  void removeSpriteListener(int handle);
  void removeCollisionListener(int handle);
  void removeAllListeners();
  bool hasTouchListeners() const;
  bool hasTapListeners() const;
  // Dispatch helpers used by the input, sprite and physics services.
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchTap(const TapEvent& e);
  void dispatchSprite(const SpriteEvent& e);
  void dispatchCollision(const CollisionEvent& e);

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  friend class detail::RefLink;
  friend class Physics;
  template <class Fn>
  struct Slot {
    int handle;
    Fn fn;
    bool removed = false;  // during a dispatch; the slot goes when the dispatch ends
  };
  // Slots live on the heap so that a listener adding listeners while it runs does not move
  // the function being called.
  template <class Fn>
  using Slots = std::vector<std::unique_ptr<Slot<Fn>>>;

  template <class Fn>
  int addSlot(Slots<Fn>& slots, Fn fn);
  template <class Fn>
  void removeSlot(Slots<Fn>& slots, int handle);
  template <class Fn, class E>
  bool run(Slots<Fn>& slots, const E& e);
  void dropRemovedSlots();

  Kind kind_;
  Group* parent_ = nullptr;
  bool alive_ = true;
  int nextHandle_ = 1;
  int dispatching_ = 0;  // dispatches running over this object's listeners (they may nest)
  Slots<TouchListener> touch_;
  Slots<TapListener> tap_;
  Slots<SpriteListener> sprite_;
  Slots<CollisionListener> collision_;
  detail::RefLink* refs_ = nullptr;  // the Refs watching this object
  PhysicsBody* physicsBody_ = nullptr;  // the physics service's body of this object, if any
  void markRemoved();
  void emptyRefs();
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  ~Group() override;

  // Creates a child of type T at the top of this group.
  template <class T, class... Args>
  T* make(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    adopt(std::move(child), numChildren());
    return raw;
  }
  // Moves an object (from whatever group holds it) to the top of this group, or to
  // 0-based index.
  void insert(DisplayObject* child);
  void insert(int index, DisplayObject* child);
  // Takes ownership of a new object.
  DisplayObject* adopt(std::unique_ptr<DisplayObject> child, int index);

  int numChildren() const { return int(children_.size()); }
  // 0-based; nullptr out of range.
  DisplayObject* child(int index) const;
  int indexOf(const DisplayObject* child) const;
  const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

  double width() const override { return ownBounds().w; }
  double height() const override { return ownBounds().h; }
  void setWidth(double) override {}
  void setHeight(double) override {}
  Box ownBounds() const override;
  Box localBox() const override { return {}; }
  bool hitTest(Point) const override { return false; }

  // Clipping: when set, children draw and hit only inside this box (local coordinates).
  bool clips = false;
  Box clipBox;

 protected:
  // Frees every child at once, with no removal steps (for the stage as it goes).
  void freeChildren() { children_.clear(); }

 private:
  friend class DisplayObject;
  std::unique_ptr<DisplayObject> release(DisplayObject* child);
  std::vector<std::unique_ptr<DisplayObject>> children_;
};

// Called for an object (and then each of its descendants) as it leaves the tree, so
// services that point at display objects drop them.
using RemovalObserver = std::function<void(DisplayObject&)>;

// The root group. It owns the objects removed during the frame until collect() frees them.
class Stage : public Group {
 public:
  Stage() = default;
  ~Stage() override;
  // Observers may add and remove observers while they run, as listeners may: one removed
  // during a notification is not called again, one added hears the next removal.
  int addRemovalObserver(RemovalObserver fn);
  void removeRemovalObserver(int handle);
  // Frees what was removed this frame (the frame loop calls it last).
  void collect();
  // Used by DisplayObject::removeSelf.
  void retire(std::unique_ptr<DisplayObject> object);
  void notifyRemoved(DisplayObject& object);

 private:
  std::vector<std::unique_ptr<DisplayObject>> graveyard_;
  struct Observer {
    int handle;
    RemovalObserver fn;
    bool removed = false;
  };
  // On the heap, so that an observer added during a notification moves none being called.
  std::vector<std::unique_ptr<Observer>> observers_;
  int nextObserver_ = 1;
  int notifying_ = 0;
};

}  // namespace engine
