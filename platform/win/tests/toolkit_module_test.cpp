// The dialogs' toolkit module is loaded on first use: a program starts without FLTK; its first
// dialog loads the module, which draws it on a display; without a display the program ends, saying
// so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/no_display.h"

namespace {

// Runs the probe program with the real backend and the given display (none when empty); its
// exit status, or -1 when it did not exit.
int RunProbe(const std::string& display) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::unsetenv("HAKO_BACKEND");
    ::unsetenv("WAYLAND_DISPLAY");
    if (display.empty()) {
      ::unsetenv("DISPLAY");
    } else {
      ::setenv("DISPLAY", display.c_str(), 1);
    }
    ::execl(HAKO_TOOLKIT_PROBE, "toolkit_probe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ToolkitModuleTest, WithoutADisplayTheProgramEnds) {
  EXPECT_EQ(RunProbe(""), hako::nodisplay::kExitCode);
}

TEST(ToolkitModuleTest, TheFirstDialogLoadsTheModuleAndIsDrawn) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  EXPECT_EQ(RunProbe(display), 1);
}

}  // namespace
