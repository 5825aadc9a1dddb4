// Fuzz target: BMP pictures of any bytes (every depth, RLE4 and RLE8, bit fields, either row order)
// decode within their size into exactly width x height pixels, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dddd/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hako::dddd::DecodedBmp out;
  if (hako::dddd::DecodeBmp(data, size, &out)) {
    if (out.width <= 0 || out.height <= 0) std::abort();
    if (out.pixels.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height))
      std::abort();
  }
  return 0;
}
