// Writer of 8-bit uncompressed BMP pictures: plain "BM" files and the variant whose file header
// starts with the type word 0xAB10; and raw pictures of any depth for decoder fixtures.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace hako::standin {

constexpr std::uint16_t kBmpTypeBM = 0x4D42;    // bytes 'B', 'M'
constexpr std::uint16_t kBmpTypeAB10 = 0xAB10;  // bytes 0x10, 0xAB

// 256 colours, red/green/blue (the flags byte is ignored).
using Palette = std::array<win::PALETTEENTRY, 256>;

// An 8-bit picture held top row first, one byte a pixel, no padding.
struct Picture8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height, all 0 (transparent) when made

  Picture8() = default;
  Picture8(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct BmpOptions {
  std::uint16_t typeWord = kBmpTypeBM;
  bool topDown = false;      // negative height, rows stored top first
  int coloursUsed = 0;       // colour table entries written; 0 writes 256 and stores 0 in the header
  int extraHeaderBytes = 0;  // bytes appended to the 40-byte information header (its size grows)
};

// The whole file image: 14-byte file header, information header, colour table, rows padded to 4.
std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture, const Palette& palette,
                                     const BmpOptions& options = {});
// A picture of any depth and compression as given, for decoder fixtures: file header, 40-byte
// information header (width, height and image size as given), the three masks of a bit-field
// picture, `colours` table entries (recorded as colours used), then the pixel bytes unchanged.
std::vector<std::uint8_t> EncodeBmpRaw(std::int32_t width, std::int32_t height, int bits,
                                       std::uint32_t compression, int colours,
                                       const std::vector<std::uint8_t>& pixels,
                                       const std::vector<std::uint32_t>& masks = {});
// Writes the file at a host path (through a temporary file and a rename); false on failure.
bool WriteBmp8(const std::string& hostPath, const Picture8& picture, const Palette& palette,
               const BmpOptions& options = {});

}  // namespace hako::standin
