#pragma once
// Functions that a page defines for other modules to call back into it (the credit plate of
// home, the cat page's scrolling, the results overlay's buttons, ...). Calling a hook that
// no page answers does nothing, just as a page that is not on the screen has nothing to
// refresh.
//
// A page answers a hook through a binding it keeps as a member, so the hook answers for
// exactly as long as the page is built, however the page goes (removed, or freed with a
// closing app):
//
//   HookBinding credits_ = changeAfterOverlay.bind([this] { refreshCredits(); });
//
// A newer binding takes the hook over; the older one then lets go of nothing.
#include <functional>
#include <string>
#include <utility>

class HookBinding {
 public:
  HookBinding() = default;
  HookBinding(HookBinding&& other) noexcept { *this = std::move(other); }
  HookBinding& operator=(HookBinding&& other) noexcept {
    if (this != &other) {
      release();
      std::swap(release_, other.release_);
    }
    return *this;
  }
  ~HookBinding() { release(); }

  // Unsets the hook now, if this binding still holds it.
  void release() {
    if (release_) std::exchange(release_, nullptr)();
  }

 private:
  template <class... Args>
  friend class Hook;
  explicit HookBinding(std::function<void()> release) : release_(std::move(release)) {}
  std::function<void()> release_;
};

template <class... Args>
class Hook {
 public:
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  bool isSet() const { return bool(fn_); }

  [[nodiscard]] HookBinding bind(std::function<void(Args...)> fn) {
    fn_ = std::move(fn);
    const int binding = ++bindings_;
    return HookBinding([this, binding] {
      if (bindings_ == binding) fn_ = nullptr;
    });
  }

 private:
  std::function<void(Args...)> fn_;
  int bindings_ = 0;  // counts the bindings made, so an old one cannot unset a newer
};

// home: show the current totalCredit on the credit plate.
inline Hook<> changeAfterOverlay;
// home: "pause" or "resume" all sound.
inline Hook<const std::string&> resumeAudio;
// The rooms: stop all sound and play the room's track, when sound is on.
inline Hook<> startHomeBackgroundAudio;
inline Hook<> startBathroomBackgroundAudio;
// The cat page: true enables its scrolling and scroll-bar pointer, false disables them.
inline Hook<bool> changeEventInCatPage;
// The results overlay: true closes its how-to-play panel and enables its buttons.
inline Hook<bool> setBtnTouch;
// The legal overlay: the erase question (1) and the after-erase message (2).
inline Hook<bool> popUpVisibility1;
inline Hook<bool> popUpVisibility2;
