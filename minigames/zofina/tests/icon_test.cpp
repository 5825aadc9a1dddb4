// zofina's icon, built in under the resource number its window class names.
#include <gtest/gtest.h>

#include "minigames/zofina/zofina_tables.h"
#include "platform/testing/program_icon.h"

TEST(ZofinaIcon, TheWindowClassIconIsBuiltIn) {
  hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(zofina::ICON_PROGRAM));
}
