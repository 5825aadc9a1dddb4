// Arithmetic of the enemy code: wrapping 32-bit words, truncating division and remainder that never
// trap, checked conversions from double, and draws of the shared generator.
#pragma once
#include <cstdint>

#include "gamelib/wrap_math.h"
#include "vntr2/vntr2.h"

namespace vntr2_enemy {

// The shared wrapping helpers under the enemy code's names.
inline std::int32_t Add(std::int32_t a, std::int32_t b) { return WrapAdd(a, b); }
inline std::int32_t Sub(std::int32_t a, std::int32_t b) { return WrapSub(a, b); }
inline std::int32_t Mul(std::int32_t a, std::int32_t b) { return WrapMul(a, b); }
inline std::int32_t Trunc(double v) { return TruncToInt(v); }
using ::Div;

// Remainder with the sign of the dividend; 0 for m <= 0.
inline std::int32_t Mod(std::int32_t a, std::int32_t m) { return m > 0 ? a % m : 0; }

// One draw of the shared generator taken modulo m; 0 (and no draw) for m <= 0.
inline std::int32_t R(std::int32_t m) { return m > 0 ? Rand() % m : 0; }

// |a - b| without overflow.
inline std::int64_t Distance(std::int32_t a, std::int32_t b) {
  const std::int64_t d = static_cast<std::int64_t>(a) - b;
  return d < 0 ? -d : d;
}

}  // namespace vntr2_enemy
