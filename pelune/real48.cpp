// Conversion between the 6-byte real and the extended type, done on the bits of both: the
// extended type's 64-bit significand is cut to the 39 fraction bits with rounding to nearest, ties
// to even, so no conversion depends on the floating-point rounding mode or its slow instructions.
#include "pelune/real48.h"

#include <cfloat>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "the extended type is the 80-bit format");

namespace {

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
constexpr int kExtendedBias = 16383;
constexpr int kBias = 129;

// The extended type's significand (explicit leading bit) and its sign-and-exponent word.
struct Extended {
  std::uint64_t significand;
  std::uint16_t signExponent;
};

Extended Split(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  Extended x;
  std::memcpy(&x.significand, bytes, 8);
  std::memcpy(&x.signExponent, bytes + 8, 2);
  return x;
}

long double Join(std::uint64_t significand, std::uint16_t signExponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

TReal48 Pack(int e, std::uint64_t f, bool negative) {
  TReal48 out{};
  out[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) out[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
  out[5] = static_cast<std::uint8_t>((out[5] & 0x7F) | (negative ? 0x80 : 0));
  return out;
}

std::uint64_t Fraction(const TReal48& bits) {
  std::uint64_t f = 0;
  for (int i = 1; i <= 5; ++i) f |= std::uint64_t{bits[i]} << (8 * (i - 1));
  return f & kFractionMask;
}

}  // namespace

TReal48 ToReal48(long double value) {
  const Extended x = Split(value);
  const bool negative = (x.signExponent & 0x8000) != 0;
  const int field = x.signExponent & 0x7FFF;
  // Zero, and the extended type's denormals, lie far below the smallest 6-byte value.
  if (field == 0 || (x.significand >> 63) == 0) return TReal48{};
  if (field == 0x7FFF) {
    if ((x.significand << 1) != 0) return TReal48{};  // NaN
    return Pack(255, kFractionMask, negative);        // infinity saturates
  }
  // value = significand / 2^63 x 2^(field - bias): 63 fraction bits, of which 39 are kept.
  int e = field - kExtendedBias + kBias;
  std::uint64_t f = (x.significand >> 24) & kFractionMask;
  const std::uint64_t rest = x.significand & 0xFFFFFF;
  if (rest > 0x800000 || (rest == 0x800000 && (f & 1) != 0)) ++f;
  if (f > kFractionMask) {
    f = 0;
    ++e;
  }
  if (e < 1) return TReal48{};
  if (e > 255) return Pack(255, kFractionMask, negative);
  return Pack(e, f, negative);
}

long double FromReal48(const TReal48& bits) {
  if (bits[0] == 0) return 0;
  const std::uint64_t significand = (std::uint64_t{1} << 63) | (Fraction(bits) << 24);
  const int field = bits[0] - kBias + kExtendedBias;
  const std::uint16_t sign = (bits[5] & 0x80) ? 0x8000 : 0;
  return Join(significand, static_cast<std::uint16_t>(sign | field));
}

std::int64_t RoundedProduct(const TReal48& bits, int k) {
  if (bits[0] == 0 || k == 0) return 0;
  // |value x k| = (2^39 + f) x |k| / 2^(168 - e); 2^39 + f has 40 bits, so with |k| below 2^23
  // the product fits in 63 bits.
  const bool negative = ((bits[5] & 0x80) != 0) != (k < 0);
  const std::uint64_t m = (std::uint64_t{1} << 39) | Fraction(bits);
  const std::uint64_t product = m * static_cast<std::uint64_t>(k < 0 ? -k : k);
  const int shift = 168 - bits[0];
  std::uint64_t n;
  if (shift <= 0) {
    n = product << -shift;
  } else if (shift >= 64) {
    n = 0;  // below one half
  } else {
    n = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  }
  const auto magnitude = static_cast<std::int64_t>(n);
  return negative ? -magnitude : magnitude;
}
