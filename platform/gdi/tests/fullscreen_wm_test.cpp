// A program started full screen under a window manager, again and again with each renderer: the
// window manager resizes the window while the program presents and pumps its events, and the
// window, its renderer and its events stay on one thread (on an X server of its own with openbox;
// skipped without Xvfb or openbox).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

#include "platform/testing/x_server.h"

namespace {

using hako::testing::OnPath;
using hako::testing::OwnServer;
using hako::testing::Spawn;

// The child: starts full screen as a game does and plays a second and a half of frames, pumping
// the window's events between them.
TEST(FullScreenChild, DISABLED_PresentsWhileTheWindowManagerPlacesTheWindow) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  ::unsetenv("HAKO_WINDOWED");
  hako::env::ResetForTests();
  hako::frames::ResetForTests();
  hako::display::ResetForTests();
  hako::display::SetExclusive(true);
  constexpr int kW = 640, kH = 480;
  std::vector<unsigned char> pixels(kW * kH);
  for (int frame = 0; frame < 90; ++frame) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels[y * kW + x] = static_cast<unsigned char>((x + y + frame * 4) / 32);
    hako::display::Present(hako::frames::Picture{pixels.data(), kW, kH, kW, hako::display::Palette()}, false);
    hako::desktop::PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  hako::display::ResetForTests();
  hako::desktop::ResetForTests();
}

TEST(SdlScreen, StartsFullScreenUnderAWindowManagerWithEachRendererWithoutACrash) {
  if (!OnPath("Xvfb") || !OnPath("openbox")) GTEST_SKIP() << "needs Xvfb and openbox";
  OwnServer x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::vector<std::string> argv = {self, "--gtest_also_run_disabled_tests",
                                         "--gtest_filter=FullScreenChild.*"};
  struct Renderer {
    const char* name;
    std::vector<std::string> set, unset;
  };
  const Renderer renderers[] = {{"software", {"DISPLAY=" + x.display, "SDL_RENDER_DRIVER=software"}, {}},
                                {"chosen by SDL", {"DISPLAY=" + x.display}, {"SDL_RENDER_DRIVER"}}};
  for (const Renderer& r : renderers) {
    for (int run = 0; run < 3; ++run) {
      const pid_t child = Spawn(argv, r.set, r.unset, true);
      ASSERT_NE(child, 0);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << r.name << " renderer, run " << run + 1 << ": "
          << (WIFSIGNALED(status) ? std::string("killed by ") + strsignal(WTERMSIG(status))
                                  : "exit code " + std::to_string(WEXITSTATUS(status)));
    }
  }
}

}  // namespace
