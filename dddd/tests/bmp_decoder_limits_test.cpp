// Tests of the generic BMP decoder's limits: pictures whose size the data cannot back, and
// run-length pictures larger than any sheet, are refused before any picture is made.
#include "dddd/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "standin/bmp_writer.h"

namespace {

using hako::standin::EncodeBmpRaw;

TEST(BmpDecoderTest, PicturesBeyondTheirDataOrTheSizeLimitAreRefused) {
  // A run-length picture need not write all of itself: an end of picture right away is valid.
  const std::vector<std::uint8_t> endAtOnce = {0, 1};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    bool decodes;
  };
  const Case cases[] = {
      {"RLE8 at the pixel limit", EncodeBmpRaw(4096, 4096, 8, 1, 4, endAtOnce), true},
      {"RLE8 one row beyond the limit", EncodeBmpRaw(4096, 4097, 8, 1, 4, endAtOnce), false},
      {"RLE4 of 9734 x 14596", EncodeBmpRaw(9734, 14596, 4, 2, 16, endAtOnce), false},
      {"RLE8 of 16384 x 16384", EncodeBmpRaw(16384, 16384, 8, 1, 4, endAtOnce), false},
      {"8-bit rows all there", EncodeBmpRaw(3, 2, 8, 0, 4, std::vector<std::uint8_t>(8, 1)), true},
      {"8-bit one byte short", EncodeBmpRaw(3, 2, 8, 0, 4, std::vector<std::uint8_t>(7, 1)), false},
      {"8-bit of 16384 x 16384 with one row",
       EncodeBmpRaw(16384, 16384, 8, 0, 4, std::vector<std::uint8_t>(16384)), false},
  };
  for (const Case& c : cases) {
    hako::dddd::DecodedBmp out;
    EXPECT_EQ(hako::dddd::DecodeBmp(c.file.data(), c.file.size(), &out), c.decodes) << c.what;
    if (c.decodes) {
      EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * out.height) << c.what;
    } else {
      EXPECT_TRUE(out.pixels.empty()) << c.what;  // refused before the picture was made
    }
  }
}

}  // namespace
