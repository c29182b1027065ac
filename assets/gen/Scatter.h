#pragma once
// A small fixed random source, so that every build draws the same scatter.
#include <cstdint>

namespace artgen {

class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  double next() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / double(0x1000000);
  }
  double between(double a, double b) { return a + (b - a) * next(); }

 private:
  uint32_t state_;
};

}  // namespace artgen
