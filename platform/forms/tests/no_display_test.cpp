// A program whose first form finds no display to show it on ends at once, saying so.
#include <gtest/gtest.h>

#include "platform/core/env.h"
#include "platform/core/no_display.h"
#include "platform/forms/form_backend.h"
#include "platform/testing/without_display.h"

namespace {

TEST(FormsNoDisplay, AFormWithNoDisplayEndsTheProgramSayingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const hako::testing::WithoutDisplay withoutDisplay;
  EXPECT_EXIT(hako::formsimpl::Backend(), ::testing::ExitedWithCode(hako::nodisplay::kExitCode),
              "^hako: no display .*HAKO_BACKEND=headless\n$");
}

}  // namespace
