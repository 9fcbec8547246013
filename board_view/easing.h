// Easing curves of the board's motion: each takes the share of the time gone by,
// 0 to 1, and gives the share of the way, 0 at 0 and 1 at 1.
#pragma once

#include <cmath>
#include <numbers>

namespace easing {

// Fast at first, slowing into place.
inline double OutCubic(double t) {
  const double u = 1 - t;
  return 1 - u * u * u;
}

// Into place with a small overshoot and back, as a landing.
inline double OutBack(double t) {
  constexpr double kOvershoot = 1.7;
  const double u = t - 1;
  return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
}

// A spring let go at 1 that swings once past 0 and settles there: what is left
// of a squash or pop.
inline double SpringLeft(double t) {
  const double u = 1 - t;
  return std::cos(2 * std::numbers::pi * t) * u * u;
}

}  // namespace easing
