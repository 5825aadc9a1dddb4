// A program that needs a window or a dialog where there is no display (DISPLAY unset, as over ssh)
// ends at once with one line that says so and how to run without one, whichever it needs first.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/no_display.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"
#include "platform/testing/without_display.h"
#include "platform/win/dialog_internal.h"

namespace {

TEST(NoDisplay, AProgramThatNeedsAWindowOrDialogEndsSayingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<void()> needs;
  };
  static std::vector<unsigned char> pixels(64 * 48, 7);
  const Case cases[] = {
      {"the window's events", [] { hako::desktop::PumpEvents(); }},
      {"a presented picture",
       [] {
         hako::display::SetExclusive(true);
         hako::display::Present(hako::frames::Picture{pixels.data(), 64, 48, 64, hako::display::Palette()},
                                false);
       }},
      {"a dialog", [] { hako::winimpl::Dialogs(); }},
  };
  const hako::testing::WithoutDisplay withoutDisplay;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(c.needs(), ::testing::ExitedWithCode(hako::nodisplay::kExitCode),
                "^hako: no display .*HAKO_BACKEND=headless\n$");
  }
}

}  // namespace
