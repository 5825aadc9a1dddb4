// A program whose first form finds no display to show it on ends at once, saying so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/no_display.h"
#include "platform/forms/form_backend.h"

namespace {

TEST(FormsNoDisplay, AFormWithNoDisplayEndsTheProgramSayingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    ::unsetenv(name);
  }
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  EXPECT_EXIT(hako::formsimpl::Backend(), ::testing::ExitedWithCode(hako::nodisplay::kExitCode),
              "^hako: no display .*HAKO_BACKEND=headless\n$");
  for (const auto& [name, value] : kept) ::setenv(name.c_str(), value.c_str(), 1);
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

}  // namespace
