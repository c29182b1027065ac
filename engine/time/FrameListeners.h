#pragma once
// The per-frame listeners (frame stage 5): functions called once a frame, oldest first.
#include <functional>
#include <vector>

namespace engine {

class FrameListeners {
 public:
  // The handle removes it. Listeners may add or remove listeners while they run; a removed
  // one is not called again, an added one runs from the next frame on.
  int add(std::function<void()> fn);
  void remove(int handle);
  void run();

 private:
  struct Listener {
    int handle;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int next_ = 1;
};

}  // namespace engine
