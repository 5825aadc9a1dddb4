// Test support: a program's built-in icon as its window class asks for it by name.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "platform/win/icon.h"

namespace hako::testing {

// LoadIcon of the program's group icon `name` gives a 32x32 picture: the stand-in's tile, opaque
// in the middle, with its corners cut off by the mask.
inline void ExpectProgramIcon(const char* name) {
  const win::HICON icon = win::LoadIcon(win::GetModuleHandle(nullptr), name);
  ASSERT_NE(icon, nullptr);
  const hako::icons::IconPicture* picture = hako::icons::PictureOf(icon);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, 32);
  ASSERT_EQ(picture->height, 32);
  EXPECT_EQ(picture->argb.front(), 0u);
  EXPECT_EQ(picture->argb[16 * 32 + 2] >> 24, 0xFFu);
}

}  // namespace hako::testing
