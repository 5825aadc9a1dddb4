// Arithmetic of the enemy code: wrapping 32-bit words, truncating division and remainder that never
// trap, checked conversions from double, and draws of the shared generator.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "vntr2/vntr2.h"

namespace vntr2_enemy {

// a + b, a - b and a x b with 32-bit wrap-around.
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Division truncating toward zero; 0 for a divisor 0, and the wrapped value for INT32_MIN / -1.
inline std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return Sub(0, a);
  return a / b;
}

// Remainder with the sign of the dividend; 0 for m <= 0.
inline std::int32_t Mod(std::int32_t a, std::int32_t m) { return m > 0 ? a % m : 0; }

// One draw of the shared generator taken modulo m; 0 (and no draw) for m <= 0.
inline std::int32_t R(std::int32_t m) { return m > 0 ? Rand() % m : 0; }

// A double truncated toward zero into a 32-bit word; held to the word's range, NaN gives 0.
inline std::int32_t Trunc(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// |a - b| without overflow.
inline std::int64_t Distance(std::int32_t a, std::int32_t b) {
  const std::int64_t d = static_cast<std::int64_t>(a) - b;
  return d < 0 ? -d : d;
}

}  // namespace vntr2_enemy
