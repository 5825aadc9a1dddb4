// Icons in the resource format: images with their masks, the group directory, the programs' icons.
#include "standin/icon_writer.h"

#include <array>

#include "standin/glyphs.h"

namespace hako::standin {

namespace {

// The 16 colours of a classic icon.
constexpr std::array<std::uint32_t, 16> kIconColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::uint8_t kBlack = 0, kWhite = 15;

// Each program's tile colour (an index of the 16 colours); others get grey.
std::uint8_t TileColour(std::string_view program) {
  struct Entry {
    std::string_view program;
    std::uint8_t colour;
  };
  static constexpr Entry kTiles[] = {{"vntr2", 12}, {"qormgame", 4}, {"zelkou", 10},  {"wispo", 13},
                                     {"zlmx", 9},   {"zofina", 11},  {"rollomon", 6}, {"klopin32", 1},
                                     {"pelune", 5}, {"setup", 2},    {"option", 3}};
  for (const Entry& e : kTiles)
    if (e.program == program) return e.colour;
  return 8;
}

IconImage Tile(std::string_view program, int side) {
  IconImage image;
  image.width = image.height = side;
  image.bits = 4;
  image.table.assign(kIconColours.begin(), kIconColours.end());
  const std::size_t n = static_cast<std::size_t>(side) * side;
  // The image starts all transparent and black; the loop below clears the transparent flag inside
  // the cut-corner outline.
  image.values.assign(n, kBlack);
  image.transparent.assign(n, 1);
  // Side 32 gives a corner of 4, and side 16 a corner of 2.
  const int corner = side / 8;  // the corners cut off the tile
  Picture8 letter(side, side);
  // The glyph is 15 x 21 at scale 3 on a 32 tile, and 5 x 7 at scale 1.
  const int scale = side >= 32 ? 3 : 1;
  const char initial = program.empty() ? '?' : program[0];
  // The letter is drawn in colour 1 into a scratch picture that serves only as a mask, centred; at
  // side 32 its top-left is (8, 5).
  DrawGlyph(letter, (side - 5 * scale) / 2, (side - 7 * scale) / 2, initial, 1, scale);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // dx and dy measure how far a pixel lies into a corner band. With corner 4, pixel (0, 0)
      // sums to 8 and is cut, while (2, 2) sums to 4 and lies on the black diagonal.
      const int dx = x < corner ? corner - x : x >= side - corner ? x - (side - 1 - corner) : 0;
      const int dy = y < corner ? corner - y : y >= side - corner ? y - (side - 1 - corner) : 0;
      if (dx + dy > corner) continue;  // outside the rounded tile
      const std::size_t at = static_cast<std::size_t>(y) * side + x;
      image.transparent[at] = 0;
      const bool edge = dx + dy == corner || x == 0 || y == 0 || x == side - 1 || y == side - 1;
      image.values[at] = edge ? kBlack : letter.At(x, y) ? kWhite : TileColour(program);
    }
  }
  return image;
}

}  // namespace

Bytes EncodeIconImage(const IconImage& image) {
  const int w = image.width, h = image.height, bits = image.bits;
  // Rows are padded to 4 bytes. A 32-wide 4-bit image has 16-byte colour rows and a 16-wide one
  // 8-byte colour rows; mask rows are 4 bytes at both sizes.
  const std::size_t colourStride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
  Bytes out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(2 * h));  // colour rows and mask rows
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>((colourStride + maskStride) * h));
  // The two resolutions, the colours used and the colours important are all written as 0.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  // Colours written little-endian as 0x00RRGGBB come out as blue, green, red, then zero.
  for (std::uint32_t c : image.table) Put32(out, c & 0xFFFFFF);
  // Rows go bottom first: all colour rows, then all mask rows.
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(colourStride, 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = image.values[static_cast<std::size_t>(y) * w + x];
      if (bits >= 24) {
        for (int i = 0; i < bits / 8; ++i)
          row[static_cast<std::size_t>(x) * (bits / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
      } else {
        const int bit = x * bits;
        // Pixels pack from the high bits: at 4 bits, x 0 fills the high nibble and x 1 the low
        // one.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < w; ++x)
      if (image.transparent[static_cast<std::size_t>(y) * w + x])
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes EncodeGroupIcon(const std::vector<IconImage>& images, int firstId) {
  Bytes out;
  // A reserved word, then the resource type, then the image count.
  Put16(out, 0);
  Put16(out, 1);  // icons (2 would be cursors)
  Put16(out, static_cast<std::uint32_t>(images.size()));
  int id = firstId;
  for (const IconImage& image : images) {
    out.push_back(static_cast<std::uint8_t>(image.width));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(image.height));
    // The colour count is 1 << bits below 8 bits (16 for 4 bits) and 0 otherwise.
    out.push_back(image.bits < 8 ? static_cast<std::uint8_t>(1u << image.bits) : 0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(image.bits));
    // The size comes from encoding the image again, so it matches what EncodeIconImage writes.
    Put32(out, static_cast<std::uint32_t>(EncodeIconImage(image).size()));
    Put16(out, static_cast<std::uint32_t>(id++));
  }
  return out;
}

std::vector<IconImage> ProgramIcon(std::string_view program) {
  return {Tile(program, 32), Tile(program, 16)};
}

bool WriteProgramIcon(std::string_view program, const std::string& dir) {
  const std::vector<IconImage> images = ProgramIcon(program);
  // Ids run on from 1, one per image, matching the icon_1 and icon_2 file numbers.
  bool ok = WriteBytes(dir + "/group_icon.bin", EncodeGroupIcon(images, 1));
  for (std::size_t i = 0; i < images.size(); ++i)
    ok = WriteBytes(dir + "/icon_" + std::to_string(i + 1) + ".bin", EncodeIconImage(images[i])) && ok;
  return ok;
}

}  // namespace hako::standin
