// Conversion between the 6-byte real and the extended type.
#include "pelune/real48.h"

#include <cmath>

namespace {
constexpr long double kFractionScale = 549755813888.0L;  // 2^39
}  // namespace

TReal48 ToReal48(long double value) {
  TReal48 out{};
  if (value == 0 || std::isnan(value)) return out;
  bool negative = std::signbit(value);
  long double a = std::fabs(value);
  int k = 0;
  long double m = std::frexp(a, &k);  // a = m x 2^k, m in [0.5, 1)
  int e = k + 128;
  std::uint64_t f = 0;
  if (std::isinf(a)) {
    e = 256;
  } else {
    // The extended type holds 64 bits of mantissa, so this product is exact before rounding.
    f = static_cast<std::uint64_t>(std::nearbyint((2 * m - 1) * kFractionScale));
    if (f == (std::uint64_t{1} << 39)) {
      f = 0;
      ++e;
    }
  }
  if (e < 1) return out;
  if (e > 255) {
    e = 255;
    f = (std::uint64_t{1} << 39) - 1;
  }
  out[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) out[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
  out[5] = static_cast<std::uint8_t>((out[5] & 0x7F) | (negative ? 0x80 : 0));
  return out;
}

long double FromReal48(const TReal48& bits) {
  if (bits[0] == 0) return 0;
  std::uint64_t f = 0;
  for (int i = 1; i <= 5; ++i) f |= std::uint64_t{bits[i]} << (8 * (i - 1));
  f &= (std::uint64_t{1} << 39) - 1;
  long double v = std::ldexp(1 + static_cast<long double>(f) / kFractionScale, bits[0] - 129);
  return (bits[5] & 0x80) ? -v : v;
}
