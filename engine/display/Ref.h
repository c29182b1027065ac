#pragma once
// Ref<T>: a checked reference to a display object, for anything kept past the frame it was
// read in (a module's panel, a registry of mood marks, the shared cat sprites).
//
// A Ref is empty (get() gives nullptr) from the moment its object is removed (removeSelf on
// it or on a group above it) or freed, whichever comes first; it never dangles. It owns
// nothing: the object's group does. Pointing a Ref at an object that is already removed
// leaves it empty. Refs copy and move freely; each copy watches the object on its own.
//
// The object keeps the list of Refs that watch it, so emptying them costs nothing per
// object that no Ref watches, and a Ref outliving the whole App is simply empty. One
// thread only, like the rest of the display list.
#include <cstddef>
#include <type_traits>

namespace engine {

class DisplayObject;

namespace detail {

// The untyped part: one link in the list of watchers of an object.
class RefLink {
 protected:
  RefLink() = default;
  explicit RefLink(DisplayObject* object) { attach(object); }
  RefLink(const RefLink& other) { attach(other.object_); }
  RefLink& operator=(const RefLink& other) {
    if (this != &other) attach(other.object_);
    return *this;
  }
  ~RefLink() { detach(); }

  // Watches `object` (nullptr, or an object already removed: nothing).
  void attach(DisplayObject* object);
  void detach();
  DisplayObject* object_ = nullptr;

 private:
  friend class engine::DisplayObject;
  RefLink* prev_ = nullptr;
  RefLink* next_ = nullptr;
};

}  // namespace detail

template <class T>
class Ref : detail::RefLink {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Implicit, so a Ref is set like the pointer it replaces: `panel = newImage(...)`.
  Ref(T* object) : RefLink(upcast(object)), typed_(object) {}
  Ref(const Ref& other) : RefLink(other), typed_(other.typed_) {}
  Ref& operator=(const Ref& other) {
    RefLink::operator=(other);
    typed_ = other.typed_;
    return *this;
  }
  Ref& operator=(T* object) {
    attach(upcast(object));
    typed_ = object;
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // The object while it is in the tree, nullptr once it has gone. (Kept typed, so reading
  // a Ref needs no complete type.)
  T* get() const { return object_ ? typed_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    detach();
    typed_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  static DisplayObject* upcast(T* object) {
    static_assert(std::is_base_of_v<DisplayObject, T>, "a Ref refers to a display object");
    return object;
  }
  T* typed_ = nullptr;
};

}  // namespace engine
