// Blocks of their own mapping: zeroed, 64-aligned, writable end to end, and given back.
#include "platform/core/heap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(UntouchedBlocks, AreZeroedAlignedAndWritableToTheirLastByte) {
  // Sizes of one byte, one 4096-byte page, and 640*480*4 + 5120 = 1,233,920 bytes.
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{640} * 480 * 4 + 5120}) {
    auto* block = static_cast<unsigned char*>(hako::heap::AllocateUntouched(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;
    bool zero = true;
    // Sampling every 997th byte, plus the last, checks zeroing without reading the whole block.
    for (std::size_t i = 0; i < size; i += 997) zero = zero && block[i] == 0;
    EXPECT_TRUE(zero && block[size - 1] == 0) << size;
    block[0] = 1;
    EXPECT_EQ(block[0], 1);
    block[size - 1] = 2;
    EXPECT_EQ(block[size - 1], 2);
    hako::heap::FreeUntouched(block);
  }
  // Freeing null does nothing, and a SIZE_MAX request returns null instead of aborting.
  hako::heap::FreeUntouched(nullptr);
  EXPECT_EQ(hako::heap::AllocateUntouched(SIZE_MAX), nullptr);
}

}  // namespace
