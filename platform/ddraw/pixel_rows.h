// Row loops of same-size blits: plain copies and source-colour-keyed copies of a block of rows,
// with the key test done many pixels at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace hako::ddraw {

// Copies rows of rowBytes bytes; a negative sourcePitch walks the source upwards (vertical mirror).
// Source and destination rows must not overlap.
void CopyRows(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src, std::ptrdiff_t sourcePitch,
              int rowBytes, int rows);

// Copies rows of width pixels of bytesPerPixel bytes (1 to 4, little-endian), leaving the destination
// pixel where the source pixel lies in [lo, hi]. Source and destination rows must not overlap.
void KeyedRows(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
               std::ptrdiff_t sourcePitch, int width, int rows, int bytesPerPixel, std::uint32_t lo,
               std::uint32_t hi);

}  // namespace hako::ddraw
