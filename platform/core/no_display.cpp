// Ending a program that has no display for its windows or dialogs.
#include "platform/core/no_display.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace hako::nodisplay {

namespace {
// The check SetCheck installs, null when none; atomic so CheckFirst may read it on another thread.
std::atomic<void (*)()> g_check{nullptr};
}  // namespace

void SetCheck(void (*check)()) { g_check = check; }

void CheckFirst() {
  // One load, so the pointer tested is the one called even if SetCheck runs meanwhile.
  if (void (*check)() = g_check.load()) check();
}

bool NoneToOpen() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return value != nullptr && *value != '\0';
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

bool Invisible(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view d(driver);
  if (d != "offscreen" && d != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");  // as SDL itself reads it
  // With driver "dummy" and SDL_VIDEODRIVER=dummy it was asked for, so false; with SDL_VIDEODRIVER
  // unset, true.
  return asked == nullptr || d != asked;
}

void End() {
  std::fprintf(stderr,
               "hako: no display to show the program's windows on (no X display could be opened); "
               "set DISPLAY, or run it without one with HAKO_BACKEND=headless\n");
  // _exit skips the stream flushing exit would do, so every stream is flushed first.
  std::fflush(nullptr);
  _exit(kExitCode);
}

}  // namespace hako::nodisplay
