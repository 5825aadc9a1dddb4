// wispo's icon, built in under the resource number its window class names.
#include <gtest/gtest.h>

#include "platform/testing/program_icon.h"

TEST(WispoIcon, TheWindowClassIconIsBuiltIn) { hako::testing::ExpectProgramIcon(win::MAKEINTRESOURCE(108)); }
