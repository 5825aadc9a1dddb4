// Arithmetic of the play scene: the shared wrapping helpers, the remainder, the saturating sum and
// the angle helper.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "gamelib/wrap_math.h"

// The remainder of Div, with the sign of the dividend; 0 for a divisor of 0.
constexpr std::int32_t Mod(std::int32_t a, std::int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// A sum held at the int32 limits instead of wrapping (scores and counters that only grow).
constexpr std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(s);
}

// Direction from point 1 to point 2 in radians (-pi..pi); 0 points right, angles grow downward.
inline double GetPointAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return std::atan2(static_cast<double>(y2) - static_cast<double>(y1),
                    static_cast<double>(x2) - static_cast<double>(x1));
}
