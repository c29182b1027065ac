#include "engine/time/FrameListeners.h"

#include <utility>

namespace engine {

int FrameListeners::add(std::function<void()> fn) {
  listeners_.push_back({next_, std::move(fn)});
  return next_++;
}

void FrameListeners::remove(int handle) {
  for (auto& l : listeners_)
    if (l.handle == handle) l.fn = nullptr;
}

void FrameListeners::run() {
  // Listeners added during this stage run from the next frame on.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    auto fn = listeners_[i].fn;  // a copy: the listener may remove itself
    if (fn) fn();
  }
  std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

}  // namespace engine
