// klopin32's icon, built in under the group icon number its window class names.
#include <gtest/gtest.h>

#include "platform/testing/program_icon.h"

TEST(Klopin32Icon, TheWindowClassIconIsBuiltIn) {
  hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(800));
}
