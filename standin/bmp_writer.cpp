// Writer of 8-bit uncompressed BMP pictures ("BM" or type word 0xAB10).
#include "standin/bmp_writer.h"

#include <cstdio>
#include <filesystem>

#include "standin/bytes.h"

namespace hako::standin {

std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture, const Palette& palette,
                                     const BmpOptions& options) {
  // Counts outside 1..256 fall back to a full 256-entry table.
  const int colours = (options.coloursUsed > 0 && options.coloursUsed <= 256) ? options.coloursUsed : 256;
  // Each row is padded to a multiple of 4 bytes: width 10 gives a stride of 12.
  const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) + 3u) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
  const std::uint32_t headerSize = 40u + static_cast<std::uint32_t>(options.extraHeaderBytes);
  // Pixels start after the 14-byte file header, the information header and 4 bytes for each
  // colour: 14 + 40 + 1024 = 1078 for 256 colours and no extra bytes.
  const std::uint32_t pixelOffset = 14u + headerSize + 4u * colours;

  std::vector<std::uint8_t> out;
  out.reserve(pixelOffset + imageSize);
  Put16(out, options.typeWord);
  Put32(out, pixelOffset + imageSize);
  Put32(out, 0);
  Put32(out, pixelOffset);

  Put32(out, headerSize);
  Put32(out, static_cast<std::uint32_t>(picture.width));
  // A top-down picture stores its height negated; the cast keeps the two's-complement bits.
  Put32(out, static_cast<std::uint32_t>(options.topDown ? -picture.height : picture.height));
  Put16(out, 1);  // planes
  Put16(out, 8);  // bits per pixel
  Put32(out, 0);  // uncompressed
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  // A defaulted count writes 0 here, though all 256 entries are written.
  Put32(out, options.coloursUsed > 0 && options.coloursUsed <= 256 ? colours : 0);
  Put32(out, 0);
  out.insert(out.end(), static_cast<std::size_t>(options.extraHeaderBytes), 0);

  // Each entry goes out as blue, green, red, then a zero byte.
  for (int i = 0; i < colours; ++i) {
    out.push_back(palette[i].peBlue);
    out.push_back(palette[i].peGreen);
    out.push_back(palette[i].peRed);
    out.push_back(0);
  }
  for (int row = 0; row < picture.height; ++row) {
    // Bottom-up files start with the picture's last row.
    const int y = options.topDown ? row : picture.height - 1 - row;
    const auto* src = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    out.insert(out.end(), src, src + picture.width);
    out.insert(out.end(), stride - static_cast<std::uint32_t>(picture.width), 0);
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmpRaw(std::int32_t width, std::int32_t height, int bits,
                                       std::uint32_t compression, int colours,
                                       const std::vector<std::uint8_t>& pixels,
                                       const std::vector<std::uint32_t>& masks) {
  // The three masks and the colour entries take 4 bytes each ahead of the pixels, and the masks
  // come before the table.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(masks.size() + colours);
  Bytes out;
  Put16(out, kBmpTypeBM);
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, compression);
  Put32(out, static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(colours));
  Put32(out, 0);
  for (std::uint32_t m : masks) Put32(out, m);
  // The table entries are computed from the index, so a fixture gets distinct entries without a
  // palette.
  for (int i = 0; i < colours; ++i) Put32(out, 0x00102030u * static_cast<std::uint32_t>(i + 1));
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

bool WriteBmp8(const std::string& hostPath, const Picture8& picture, const Palette& palette,
               const BmpOptions& options) {
  const auto bytes = EncodeBmp8(picture, palette, options);
  // Writing to a temporary file and renaming it leaves the target as it was if writing, closing or
  // renaming fails; the temporary file is removed in each of these cases.
  const std::string temp = hostPath + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose can fail while flushing buffered data, so its result counts as well.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, hostPath, ec);
  if (ec) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace hako::standin
