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

extern char** environ;

namespace {

bool HasWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                        &type, &format, &count, &after, &data) == Success &&
                     data != nullptr && count == 1;
  if (data) XFree(data);
  return found;
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return false;
}

// Starts `argv` with the environment changed by `set` (NAME=VALUE) and `unset` (NAME); 0 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& set,
            const std::vector<std::string>& unset, bool quiet) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& s : set) replaced = replaced || s.substr(0, s.find('=')) == name;
    for (const std::string& u : unset) replaced = replaced || u == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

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

// An X server of the test's own, so the window manager started on it meets no other test's windows.
struct OwnServer {
  pid_t server = 0;
  pid_t manager = 0;
  std::string display;
  OwnServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    server = Spawn({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1024x768x24", "-nolisten",
                    "tcp"},
                   {}, {}, true);
    close(ends[1]);
    char number[16] = {};
    std::size_t got = 0;
    while (server && got < sizeof number - 1) {
      const ssize_t n = read(ends[0], number + got, 1);
      if (n <= 0 || number[got] == '\n') break;
      got += static_cast<std::size_t>(n);
    }
    close(ends[0]);
    if (got > 0) display = std::string(":") + std::string(number, got);
  }
  ~OwnServer() {
    for (pid_t pid : {manager, server}) {
      if (!pid) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // Starts openbox on the server; true once it manages the screen.
  bool StartWindowManager() {
    Display* x = display.empty() ? nullptr : XOpenDisplay(display.c_str());
    if (!x) return false;
    manager = Spawn({"openbox"}, {"DISPLAY=" + display}, {}, true);
    for (int i = 0; i < 200 && manager && !HasWindowManager(x); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool managed = HasWindowManager(x);
    XCloseDisplay(x);
    return managed;
  }
};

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
