// zelkou's icon, built in under the name its window class asks for.
#include <gtest/gtest.h>

#include "platform/testing/program_icon.h"

TEST(ZelkouIcon, TheWindowClassIconIsBuiltIn) { hako::testing::ExpectProgramIcon("IDI_ICON1"); }
