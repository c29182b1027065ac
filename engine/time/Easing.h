#pragma once
// Easing curves for transitions: each maps progress t on [0, 1] to eased progress, with
// f(0) == 0 and f(1) == 1 exactly (the exponential curves are pinned at their ends, since
// their formulas only approach 0 and 1). In between a curve may leave [0, 1] (none of these
// do). Transitions set the target value exactly at the end whatever the curve gives.
#include <cmath>

namespace engine::easing {

using Easing = double (*)(double t);

inline double linear(double t) { return t; }

inline double inQuad(double t) { return t * t; }
inline double outQuad(double t) { return t * (2 - t); }
inline double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

inline double inCubic(double t) { return t * t * t; }
inline double outCubic(double t) {
  const double u = 1 - t;
  return 1 - u * u * u;
}
inline double inOutCubic(double t) {
  const double u = 1 - t;
  return t < 0.5 ? 4 * t * t * t : 1 - 4 * u * u * u;
}

inline double inSine(double t) { return t >= 1 ? 1 : 1 - std::cos(t * M_PI / 2); }
inline double outSine(double t) { return t >= 1 ? 1 : std::sin(t * M_PI / 2); }
inline double inOutSine(double t) { return t >= 1 ? 1 : (1 - std::cos(t * M_PI)) / 2; }

inline double inExpo(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : std::pow(2.0, 10 * (t - 1)); }
inline double outExpo(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t); }
inline double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : 1 - std::pow(2.0, 10 - 20 * t) / 2;
}

}  // namespace engine::easing
