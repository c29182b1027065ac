#pragma once
// LevelRef: a checked reference to a level module, for whatever holds one for a whole run
// (the game scene, the globals the kit reads).
//
// A LevelRef is empty (get() gives nullptr) from the moment its module is freed (the
// registry forgets it, a new launch resets the registry, or the test that made it lets it
// go), or once it is set to nullptr; it never dangles. It owns nothing: the registry does.
// Refs copy freely; each watches the module on its own.
#include <cstddef>
#include <memory>

class LevelModule;

class LevelRef {
 public:
  LevelRef() = default;
  LevelRef(std::nullptr_t) {}
  // Implicit, so a LevelRef is set like the pointer it replaces: `level = levels::load(id)`.
  LevelRef(LevelModule* module);

  // The module while it lives, nullptr once it has gone.
  LevelModule* get() const { return life_.expired() ? nullptr : module_; }
  LevelModule* operator->() const { return get(); }
  LevelModule& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const LevelRef& a, const LevelModule* b) { return a.get() == b; }

 private:
  LevelModule* module_ = nullptr;
  std::weak_ptr<const void> life_;
};
