// Decoder of Windows BMP pictures in every common layout (1, 4, 8 bits with colour table, RLE4,
// RLE8, 16, 24 and 32 bits, bit fields, bottom-up and top-down) into 32-bit top-down pixels, for
// the generic picture path of the surfaces. Everything is checked against the data's size.
#pragma once
#include <cstdint>
#include <vector>

namespace hako::dddd {

struct DecodedBmp {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// False for anything that is not a well-formed BMP (wrong type, sizes out of range, colour table
// or rows beyond the data, unknown compression).
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedBmp* out);

}  // namespace hako::dddd
