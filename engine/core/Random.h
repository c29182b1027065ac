#pragma once
// The one random source of the game. Seeded at start; the same seed and the same inputs
// give the same frames.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A whole number uniformly in [lo, hi] (bounds swapped when given backwards).
  int range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
  }
  // A whole number uniformly in [1, n].
  int upTo(int n) { return range(1, n); }
  // A real number in [0, 1).
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
