// Tests of the 8-bit BMP writer: header fields, row order and padding, the 0xAB10 type word.
#include "standin/bmp_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hako::standin {
namespace {

// Little-endian read; the top byte is widened before the shift by 24 so a byte of 0x80 or more
// cannot overflow int.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

Palette TestPalette() {
  Palette p{};
  for (int i = 0; i < 256; ++i)
    p[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 0};
  return p;
}

Picture8 Gradient(int w, int h) {
  Picture8 pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pic.At(x, y) = static_cast<std::uint8_t>(y * 16 + x);
  return pic;
}

TEST(BmpWriterTest, BottomUpFileWithPaddedRows) {
  const auto bytes = EncodeBmp8(Gradient(5, 3), TestPalette());
  // 14-byte file header + 40-byte info header + 256*4 palette, then a 5-pixel row padded to stride
  // 8, times 3 rows.
  ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 8 * 3);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Read32(bytes, 2), bytes.size());
  EXPECT_EQ(Read32(bytes, 10), 14u + 40 + 1024);
  EXPECT_EQ(Read32(bytes, 14), 40u);
  EXPECT_EQ(Read32(bytes, 18), 5u);
  EXPECT_EQ(Read32(bytes, 22), 3u);   // positive: bottom-up
  EXPECT_EQ(bytes[28], 8);            // bits per pixel
  EXPECT_EQ(Read32(bytes, 30), 0u);   // uncompressed
  EXPECT_EQ(Read32(bytes, 34), 24u);  // stride 8 x 3 rows
  EXPECT_EQ(Read32(bytes, 46), 0u);   // colours used 0 means 256
  // Colour table entry 3 as blue, green, red, 0.
  EXPECT_EQ(bytes[54 + 12], 7);
  EXPECT_EQ(bytes[54 + 13], 252);
  EXPECT_EQ(bytes[54 + 14], 3);
  // First stored row is the picture's bottom row, then padding zeros.
  const std::size_t px = 14 + 40 + 1024;
  // Stored row 0 is y = 2 (32..36), and byte 5 is padding. Stored row 2, at offset 16, is the top
  // row, starting at 0.
  EXPECT_EQ(bytes[px], 32);
  EXPECT_EQ(bytes[px + 4], 36);
  EXPECT_EQ(bytes[px + 5], 0);
  EXPECT_EQ(bytes[px + 16], 0);  // top row, first pixel
  EXPECT_EQ(bytes[px + 20], 4);
}

TEST(BmpWriterTest, OptionsTypeWordTopDownColourCountAndLongHeader) {
  BmpOptions o;
  o.typeWord = kBmpTypeAB10;
  o.topDown = true;
  o.coloursUsed = 16;
  o.extraHeaderBytes = 84;  // a 124-byte header
  const auto bytes = EncodeBmp8(Gradient(4, 2), TestPalette(), o);
  // The type word 0xAB10 is written little-endian.
  EXPECT_EQ(bytes[0], 0x10);
  EXPECT_EQ(bytes[1], 0xAB);
  EXPECT_EQ(Read32(bytes, 14), 124u);
  EXPECT_EQ(static_cast<std::int32_t>(Read32(bytes, 22)), -2);
  EXPECT_EQ(Read32(bytes, 46), 16u);
  // With coloursUsed = 16 the colour table holds 16*4 = 64 bytes. Stride 4 times 2 rows gives the
  // last 8 bytes.
  const std::size_t px = 14 + 124 + 64;
  EXPECT_EQ(Read32(bytes, 10), px);
  ASSERT_EQ(bytes.size(), px + 8);
  EXPECT_EQ(bytes[px], 0);  // top row first
  EXPECT_EQ(bytes[px + 4], 16);
}

TEST(BmpWriterTest, WriteBmp8WritesTheEncodedBytesAndReportsFailure) {
  // A folder per process id keeps concurrent runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("bmpw_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "a.bmp").string();
  const auto pic = Gradient(3, 3);
  ASSERT_TRUE(WriteBmp8(path, pic, TestPalette()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, EncodeBmp8(pic, TestPalette()));
  // A successful write leaves no path + ".tmp" file behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // A missing parent folder makes the write fail, and it reports false.
  EXPECT_FALSE(WriteBmp8((dir / "missing" / "b.bmp").string(), pic, TestPalette()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hako::standin
