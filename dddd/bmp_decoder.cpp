// BMP decoding for the generic picture path.
#include "dddd/bmp_decoder.h"

#include <algorithm>
#include <bit>

namespace hako::dddd {

namespace {

// Little-endian reads. DecodeBmp checks sizes first, so each fixed offset, table entry and row
// lies inside the data.
std::uint32_t Get16(const std::uint8_t* p) { return p[0] | static_cast<std::uint32_t>(p[1]) << 8; }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

constexpr int kMaxSide = 16384;
constexpr std::uint32_t kCoreHeaderSize = 12;
// Most pixels a picture may have (64 MB decoded). A run-length picture may leave any part of
// itself unwritten, so its data size does not bound its picture size.
constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

// One channel scaled from its mask to 8 bits.
std::uint32_t Channel(std::uint32_t v, std::uint32_t mask) {
  // Scales the masked field to 0..255. Mask 0x03E0 gives shift 5 and max 31, so a field of 31
  // becomes 255 and 16 becomes 131. A zero mask gives 0.
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t bits = (v & mask) >> shift;
  const std::uint32_t max = mask >> shift;
  return max ? bits * 255u / max : 0;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedBmp* out) {
  // At least the 14-byte file header and a 12-byte core header must be present.
  if (size < 14 + kCoreHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t offBits = Get32(data + 10);
  const std::uint8_t* info = data + 14;
  const std::uint32_t headerSize = Get32(info);
  const bool core = headerSize == kCoreHeaderSize;
  // Any header other than the core header must be at least the 40-byte information header, and no
  // header may reach past the data.
  if ((!core && headerSize < 40) || headerSize > size - 14) return false;
  // The old core header: 16-bit sides (always bottom-up), no compression, no colour count, and
  // a colour table of 3-byte entries.
  const std::int32_t width = static_cast<std::int32_t>(core ? Get16(info + 4) : Get32(info + 4));
  const std::int32_t rawHeight = static_cast<std::int32_t>(core ? Get16(info + 6) : Get32(info + 8));
  const int bits = static_cast<int>(Get16(info + (core ? 10 : 14)));
  const std::uint32_t compression = core ? 0 : Get32(info + 16);
  std::uint32_t used = core ? 0 : Get32(info + 32);
  const std::size_t entrySize = core ? 3 : 4;
  if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide)
    return false;
  if (core && bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  // A negative height marks rows stored top row first.
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels) return false;
  // Colour table: after the header (and the three masks of a 40-byte bit-field header).
  std::size_t tableAt = 14 + headerSize;
  // Defaults without bit fields: 5-5-5 for 16 bits, 8-8-8 for 24 and 32.
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32 || bits == 24) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == 3) {  // BI_BITFIELDS
    if (bits != 16 && bits != 32) return false;
    // A 40-byte header keeps its three masks after itself, in front of the colour table. A longer
    // header holds them at offset 40 inside itself.
    const std::size_t at = headerSize == 40 ? tableAt : 14 + 40;
    if (at + 12 > size) return false;
    for (int i = 0; i < 3; ++i) masks[i] = Get32(data + at + 4 * i);
    if (headerSize == 40) tableAt += 12;
  } else if (compression == 1 ? bits != 8 : compression == 2 ? bits != 4 : compression != 0) {
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  std::vector<std::uint32_t> table;
  if (bits <= 8) {
    const std::uint32_t max = 1u << bits;
    if (used == 0 || used > max) used = max;
    if (tableAt + static_cast<std::size_t>(used) * entrySize > size) return false;
    // The table always has 2^bits entries, so every index read from pixel data lies inside it.
    // Entries past the colour count stay 0.
    table.assign(max, 0);
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::uint8_t* e = data + tableAt + i * entrySize;
      // Entries are stored blue, green, red; this packs them as 0x00RRGGBB.
      table[i] = e[0] | e[1] << 8 | static_cast<std::uint32_t>(e[2]) << 16;
    }
  }
  if (offBits >= size) return false;
  const std::uint8_t* px = data + offBits;
  const std::size_t avail = size - offBits;
  // Uncompressed rows must all be there before the picture is made.
  const bool runLength = compression == 1 || compression == 2;
  // Rows are padded to whole 4-byte words: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16
  // bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (!runLength && stride * height > avail) return false;

  out->width = width;
  out->height = height;
  out->bits = bits;
  out->table = table;
  out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  // Drops writes outside the picture, so runs and deltas may overshoot. It also flips bottom-up
  // rows: file row 0 of a 10-row picture lands in row 9.
  auto put = [&](int x, int fileRow, std::uint32_t colour) {
    if (x < 0 || x >= width || fileRow < 0 || fileRow >= height) return;
    const int row = topDown ? fileRow : height - 1 - fileRow;
    out->pixels[static_cast<std::size_t>(row) * width + x] = colour;
  };

  if (runLength) {
    // Run-length data is only accepted bottom-up.
    if (topDown) return false;
    // Run-length pictures: runs and escapes (end of line, end of picture, delta, absolute runs).
    const bool four = compression == 2;
    std::size_t p = 0;
    int x = 0, y = 0;
    while (p + 1 < avail) {
      const int n = px[p], v = px[p + 1];
      p += 2;
      if (n > 0) {
        // A run repeats one index. For RLE4 the byte's two nibbles alternate, high nibble first.
        for (int i = 0; i < n; ++i) put(x++, y, table[four ? ((i & 1) ? v & 15 : v >> 4) : v]);
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        if (p + 1 >= avail) return false;
        // A delta moves right and down by the next two bytes.
        x += px[p];
        y += px[p + 1];
        p += 2;
      } else {
        const std::size_t bytes = four ? (static_cast<std::size_t>(v) + 1) / 2 : static_cast<std::size_t>(v);
        if (p + bytes > avail) return false;
        for (int i = 0; i < v; ++i) {
          const int b = four ? ((i & 1) ? px[p + i / 2] & 15 : px[p + i / 2] >> 4) : px[p + i];
          put(x++, y, table[b]);
        }
        // Absolute data is padded to an even byte count: 3 bytes advance p by 4.
        p += (bytes + 1) & ~std::size_t{1};
      }
      // Running out of data, or moving past the last row, also ends the picture; unwritten pixels
      // stay 0.
      if (y >= height) break;
    }
    return true;
  }

  for (int r = 0; r < height; ++r) {
    const std::uint8_t* row = px + stride * r;
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = 0;
      switch (bits) {
        case 1:
          // The leftmost pixel is in the byte's top bit.
          c = table[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          c = table[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          c = table[row[x]];
          break;
        case 16: {
          const std::uint32_t v = Get16(row + 2 * x);
          c = Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
          break;
        }
        case 24:
          c = row[3 * x] | row[3 * x + 1] << 8 | static_cast<std::uint32_t>(row[3 * x + 2]) << 16;
          break;
        case 32: {
          const std::uint32_t v = Get32(row + 4 * x);
          c = Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
          break;
        }
      }
      put(x, r, c);
    }
  }
  return true;
}

}  // namespace hako::dddd
