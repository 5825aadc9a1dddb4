// qormgame's icon, built in under the resource number its window class names.
#include <gtest/gtest.h>

#include "platform/testing/program_icon.h"
#include "qormgame/qormgame.h"

TEST(QormgameIcon, TheWindowClassIconIsBuiltIn) {
  hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(IDI_VANTOR));
}
