// rollomon's icon, built in under the resource number its window class names.
#include <gtest/gtest.h>

#include "minigames/rollomon/rollomon_tables.h"
#include "platform/testing/program_icon.h"

TEST(RollomonIcon, TheWindowClassIconIsBuiltIn) {
  hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(rollomon::ICON_PROGRAM));
}
