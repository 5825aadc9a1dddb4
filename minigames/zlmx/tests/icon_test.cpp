// zlmx's icon, built in under the resource number its window class names.
#include <gtest/gtest.h>

#include "minigames/zlmx/zlmx_tables.h"
#include "platform/testing/program_icon.h"

TEST(ZlmxIcon, TheWindowClassIconIsBuiltIn) {
  hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(zlmx::ICON_PROGRAM));
}
