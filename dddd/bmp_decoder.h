// Decoder of Windows BMP pictures in every common layout (the old 12-byte core header and the
// information headers; 1, 4, 8 bits with colour table, RLE4, RLE8, 16, 24 and 32 bits, bit fields,
// bottom-up and top-down) into 32-bit top-down pixels, checked against the data's size.
#pragma once
#include <cstdint>
#include <vector>

namespace hako::dddd {

struct DecodedBmp {
  int width = 0, height = 0;
  int bits = 0;                       // bits per pixel of the file
  std::vector<std::uint32_t> table;   // the colour table, 0x00RRGGBB, 2^bits entries up to 8 bits
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// False for anything that is not a well-formed BMP (wrong type, sizes out of range, colour table
// or rows beyond the data, unknown compression).
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedBmp* out);

}  // namespace hako::dddd
