// Arithmetic of the play scene: 32-bit integers that wrap instead of overflowing, divisions that
// truncate toward zero and never trap, doubles truncated into 32 bits, and the angle helper.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

constexpr double kPi = 3.1415926535;

// a + b, a - b and a * b as 32-bit machine arithmetic (wrapping).
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapNeg(std::int32_t a) { return WrapSub(0, a); }

// a / b truncated toward zero; a divisor of 0 gives 0 and the one overflowing quotient wraps.
constexpr std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapNeg(a);
  return a / b;
}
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

// A double truncated toward zero into 32 bits; out-of-range values saturate, NaN gives 0.
inline std::int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Direction from point 1 to point 2 in radians (-pi..pi); 0 points right, angles grow downward.
inline double GetPointAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return std::atan2(static_cast<double>(y2) - static_cast<double>(y1),
                    static_cast<double>(x2) - static_cast<double>(x1));
}
