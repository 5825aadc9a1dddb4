// Writer of icons in the resource format of the originals: a group icon directory (RT_GROUP_ICON)
// whose entries name icon images (RT_ICON), each a DIB of doubled height with colour and mask rows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standin/bytes.h"

namespace hako::standin {

// One icon image. Values and mask are top row first; a value is a table index at 1, 4 and 8 bits
// and 0xAARRGGBB at 24 and 32 bits (alpha written at 32 bits only).
struct IconImage {
  int width = 0, height = 0, bits = 4;
  std::vector<std::uint32_t> table;       // 0x00RRGGBB; 2^bits entries at 1 to 8 bits
  std::vector<std::uint32_t> values;      // width x height
  std::vector<std::uint8_t> transparent;  // width x height, 1 where the mask shows the background
};

// The image as an RT_ICON resource.
Bytes EncodeIconImage(const IconImage& image);
// The RT_GROUP_ICON directory of `images`, whose RT_ICON resources are numbered firstId, firstId + 1, ...
Bytes EncodeGroupIcon(const std::vector<IconImage>& images, int firstId);

// The stand-in icon of a program (its images 32x32 and 16x16, 16 colours): a rounded tile in the
// program's colour with its initial.
std::vector<IconImage> ProgramIcon(std::string_view program);
// Writes DIR/group_icon.bin and DIR/icon_N.bin (N = 1, 2, the image ids the group names); false on
// failure.
bool WriteProgramIcon(std::string_view program, const std::string& dir);

}  // namespace hako::standin
