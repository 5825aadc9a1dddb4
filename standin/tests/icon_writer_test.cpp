// The icon writer's bytes at their fixed places: the group directory's entries and an image's
// doubled height, colour rows and mask rows, bottom-up, most significant bit first.
#include "standin/icon_writer.h"

#include <gtest/gtest.h>

namespace {

using hako::standin::Bytes;

std::uint32_t Get(const Bytes& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

TEST(IconWriter, GroupEntriesAndImageLayout) {
  const std::vector<hako::standin::IconImage> images = hako::standin::ProgramIcon("zofina");
  ASSERT_EQ(images.size(), 2u);
  const Bytes group = hako::standin::EncodeGroupIcon(images, 1);
  ASSERT_EQ(group.size(), 6u + 2 * 14);
  EXPECT_EQ(Get(group, 0, 2), 0u);
  EXPECT_EQ(Get(group, 2, 2), 1u);
  EXPECT_EQ(Get(group, 4, 2), 2u);
  struct Entry {
    int side;
    std::uint32_t id;
  };
  for (std::size_t i = 0; i < 2; ++i) {
    const Entry want = i == 0 ? Entry{32, 1} : Entry{16, 2};
    const std::size_t e = 6 + 14 * i;
    EXPECT_EQ(group[e], want.side);
    EXPECT_EQ(group[e + 1], want.side);
    EXPECT_EQ(group[e + 2], 16);          // colours
    EXPECT_EQ(Get(group, e + 4, 2), 1u);  // planes
    EXPECT_EQ(Get(group, e + 6, 2), 4u);  // bits
    EXPECT_EQ(Get(group, e + 8, 4), hako::standin::EncodeIconImage(images[i]).size());
    EXPECT_EQ(Get(group, e + 12, 2), want.id);
  }
  // 32x32 at 4 bits: header, 16 colours, 32 rows of 16 bytes, 32 mask rows of 4 bytes.
  const Bytes image = hako::standin::EncodeIconImage(images[0]);
  ASSERT_EQ(image.size(), 40u + 16 * 4 + 32 * 16 + 32 * 4);
  EXPECT_EQ(Get(image, 4, 4), 32u);
  EXPECT_EQ(Get(image, 8, 4), 64u);
  EXPECT_EQ(Get(image, 14, 2), 4u);
  const std::size_t mask = 40 + 16 * 4 + 32 * 16;
  // The top row is the last mask row: its corners are cut off, its middle is the tile.
  const std::size_t top = mask + 31 * 4;
  EXPECT_EQ(image[top] & 0x80, 0x80);
  EXPECT_EQ(image[top + 2] & 0x80, 0);
  EXPECT_EQ(image[top + 3] & 0x01, 0x01);
  // The middle row of the tile is opaque from edge to edge.
  EXPECT_EQ(Get(image, mask + 16 * 4, 4), 0u);
}

}  // namespace
