// 32-bit machine arithmetic shared by the games: wrapping sums, differences and products, sums held
// at the limits, a division that never traps, and doubles truncated into 32 bits.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// a + b, a - b, a * b and -a as 32-bit machine arithmetic (wrapping).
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

// a + b held at the 32-bit limits instead of wrapping: a score that reaches 2147483647 stays there.
constexpr std::int32_t AddHeld(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  if (b > kMax - a) return static_cast<std::int32_t>(kMax);
  if (b < kMin - a) return static_cast<std::int32_t>(kMin);
  return static_cast<std::int32_t>(a + b);
}

// a / b truncated toward zero; a divisor of 0 gives 0 and the one overflowing quotient wraps.
constexpr std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapNeg(a);
  return a / b;
}

// A double truncated toward zero into 32 bits; out-of-range values saturate, NaN gives 0.
inline std::int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
