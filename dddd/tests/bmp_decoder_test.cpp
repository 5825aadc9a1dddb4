// BMP decoding of pictures with the old 12-byte core header (3-byte colour entries) in each of its
// depths, against the colours they were written with, and damaged core pictures refused.
#include "dddd/bmp_decoder.h"

#include <gtest/gtest.h>

#include <functional>

#include "standin/bytes.h"

namespace {

using hako::dddd::DecodeBmp;
using hako::dddd::DecodedBmp;
using hako::standin::Bytes;
using hako::standin::Put16;
using hako::standin::Put32;

// A w x h picture, bottom-up rows padded to 4 bytes, with a core header (3-byte colour entries)
// or a 40-byte information header (4-byte entries). `value` gives a pixel's table index, or its
// colour above 8 bits.
Bytes Encode(bool core, int w, int h, int bits, const std::vector<std::uint32_t>& table,
             const std::function<std::uint32_t(int, int)>& value) {
  const int header = core ? 12 : 40;
  const int entry = core ? 3 : 4;
  const int stride = (w * bits + 31) / 32 * 4;
  const int offBits = 14 + header + static_cast<int>(table.size()) * entry;
  Bytes b;
  Put16(b, 0x4D42);
  Put32(b, static_cast<std::uint32_t>(offBits + stride * h));
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(offBits));
  Put32(b, static_cast<std::uint32_t>(header));
  if (core) {
    Put16(b, static_cast<std::uint32_t>(w));
    Put16(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
  } else {
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
    for (int i = 0; i < 6; ++i) Put32(b, 0);
  }
  for (std::uint32_t c : table) {
    for (int i = 0; i < 3; ++i) b.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    if (!core) b.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = value(x, y);
      if (bits >= 16) {
        const int bytes = bits / 8;
        for (int i = 0; i < bytes; ++i) row[bytes * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
      } else {
        const int bit = x * bits;
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

std::vector<std::uint32_t> Table(int bits) {
  std::vector<std::uint32_t> t;
  if (bits <= 8)
    for (std::uint32_t i = 0; i < (1u << bits); ++i) t.push_back((i * 0x9E3779B1u + 0x123456u) & 0xFFFFFF);
  return t;
}

TEST(BmpDecoder, CoreHeaderPicturesDecodeInEveryDepth) {
  struct Case {
    int bits, w, h;
  };
  // Odd widths, so rows end inside a byte and carry padding.
  for (const Case& c : {Case{1, 13, 3}, Case{4, 5, 3}, Case{8, 3, 2}, Case{24, 5, 2}}) {
    SCOPED_TRACE(c.bits);
    const std::vector<std::uint32_t> table = Table(c.bits);
    auto value = [&](int x, int y) -> std::uint32_t {
      if (c.bits == 24) return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x050301 * y) & 0xFFFFFF;
      return static_cast<std::uint32_t>(3 * x + 5 * y) % (1u << c.bits);
    };
    const Bytes core = Encode(true, c.w, c.h, c.bits, table, value);
    DecodedBmp decoded;
    ASSERT_TRUE(DecodeBmp(core.data(), core.size(), &decoded));
    ASSERT_EQ(decoded.width, c.w);
    ASSERT_EQ(decoded.height, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const std::uint32_t want = c.bits == 24 ? value(x, y) : table[value(x, y)];
        EXPECT_EQ(decoded.pixels[static_cast<std::size_t>(y) * c.w + x], want) << x << "," << y;
      }
    // The same picture with the 40-byte header gives the same pixels.
    const Bytes info = Encode(false, c.w, c.h, c.bits, table, value);
    DecodedBmp same;
    ASSERT_TRUE(DecodeBmp(info.data(), info.size(), &same));
    EXPECT_EQ(same.pixels, decoded.pixels);
  }
}

TEST(BmpDecoder, DamagedCorePicturesAreRefused) {
  auto index = [](int x, int) { return static_cast<std::uint32_t>(x); };
  const Bytes good = Encode(true, 4, 2, 8, Table(8), index);
  DecodedBmp check;
  ASSERT_TRUE(DecodeBmp(good.data(), good.size(), &check));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"16 bits", Encode(true, 2, 2, 16, {}, index)},
      {"32 bits", Encode(true, 2, 2, 32, {}, index)},
      {"width 0", Encode(true, 0, 2, 24, {}, index)},
      {"height 0", Encode(true, 2, 0, 24, {}, index)},
      {"colour table cut", Bytes(good.begin(), good.begin() + 14 + 12 + 3 * 100)},
      {"rows cut", Bytes(good.begin(), good.end() - 1)},
      {"header only", Bytes(good.begin(), good.begin() + 14 + 12)},
  };
  Bytes far = good;
  far[10] = 0xFF;  // pixel data beyond the end
  cases.push_back({"pixels beyond the end", far});
  for (const Case& c : cases) {
    DecodedBmp decoded;
    EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), &decoded)) << c.what;
  }
}

}  // namespace
