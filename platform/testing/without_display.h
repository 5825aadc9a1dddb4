// Test support: the run looks like one from a terminal with no display (no X or Wayland display, no
// video driver asked for) and with the real backend, until the scope ends.
#pragma once
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/env.h"

namespace hako::testing {

class WithoutDisplay {
 public:
  WithoutDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      if (const char* value = std::getenv(name)) kept_.emplace_back(name, value);
      ::unsetenv(name);
    }
    ::setenv("HAKO_BACKEND", "sdl", 1);
    hako::env::ResetForTests();
  }
  ~WithoutDisplay() {
    for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
    ::setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
  }
  WithoutDisplay(const WithoutDisplay&) = delete;
  WithoutDisplay& operator=(const WithoutDisplay&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> kept_;
};

}  // namespace hako::testing
