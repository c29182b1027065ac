#pragma once
// The virtual clock. It moves only when a frame is stepped: by exactly kFrameMs a frame,
// whether a window paces the frames or a test steps them as fast as it likes.

namespace engine {

inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

class Clock {
 public:
  double now() const { return nowMs_; }       // milliseconds since launch
  long long frame() const { return frame_; }  // frames stepped since launch
  void advance() {
    ++frame_;
    nowMs_ = frame_ * kFrameMs;
  }

 private:
  double nowMs_ = 0;
  long long frame_ = 0;
};

}  // namespace engine
