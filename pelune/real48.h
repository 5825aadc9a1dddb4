// The 6-byte real of the score file and name numbers: 48 bits little-endian, exponent byte of bias
// 129 (0 means zero), 39 fraction bits, the sign in the top bit of the last byte.
#pragma once
#include <array>
#include <cstdint>

using TReal48 = std::array<std::uint8_t, 6>;

// The nearest 6-byte value (ties to even); too large saturates, too small becomes 0, NaN is 0.
TReal48 ToReal48(long double value);
long double FromReal48(const TReal48& bits);
// The value rounded through the 6-byte format.
inline long double RoundReal48(long double value) { return FromReal48(ToReal48(value)); }
// The nearest integer (ties to even) to the 6-byte value times k, computed exactly; for products
// whose magnitude is below 2^62.
std::int64_t RoundedProduct(const TReal48& bits, int k);
