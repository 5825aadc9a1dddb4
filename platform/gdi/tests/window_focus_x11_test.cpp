// The real window's keyboard focus on an X server without a window manager (needs a display, e.g.
// under xvfb-run; skipped without one or with a window manager): a window that lost the focus to
// another client takes it back when the user comes back to it, so the program is active again.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"
#include "platform/win/sdl_host.h"
#include "platform/win/tests/win_fixture.h"

// Last: the X11 headers define macros that clash with the ones above.
#include <SDL.h>
#include <X11/Xlib.h>

#include "platform/testing/window_manager.h"

namespace wintest {
namespace {

// Runs message-loop passes (which pump the SDL window's events) until `done` or `seconds` passed.
bool PumpUntil(const std::function<bool()>& done, double seconds = 4) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&msg);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Another client on the same display: a small window of its own in the screen's top-left corner.
struct OtherClient {
  Display* display = XOpenDisplay(nullptr);
  Window window = None;
  OtherClient() {
    if (!display) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    XMapRaised(display, window);
    XSync(display, False);
  }
  ~OtherClient() {
    if (!display) return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  // Takes the keyboard focus.
  void TakeFocus() {
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
  }
  void PointerTo(int x, int y) {
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
  }
  // A click where the pointer is, as the user's, through the server's test extension (loaded when
  // there is one); false without it.
  bool Click() {
    using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
    static void* library = dlopen("libXtst.so.6", RTLD_NOW);
    auto fake = library ? reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    if (!fake) return false;
    fake(display, Button1, True, CurrentTime);
    fake(display, Button1, False, CurrentTime);
    XSync(display, False);
    return true;
  }
};

TEST_F(WinTest, AWindowThatLostTheFocusToAnotherClientTakesItBackWhenTheUserComesBack) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  ::setenv("HAKO_WINDOWED", "1", 1);
  hako::env::ResetForTests();
  auto restore = [] {
    hako::display::UseSdlForTests(false);
    hako::display::ResetForTests();
    ::unsetenv("HAKO_WINDOWED");
    ::setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
  };
  OtherClient other;
  const char* driver = hako::display::UseSdlForTests(true) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || std::string(driver) != "x11" || !other.display ||
      hako::testing::HasWindowManager(other.display)) {
    restore();
    GTEST_SKIP() << "needs an X server without a window manager";
  }
  std::vector<unsigned char> pixels(64 * 48, 7);
  hako::display::Present(hako::frames::Picture{pixels.data(), 64, 48, 64, hako::display::Palette()}, false);
  SDL_Window* window = hako::desktop::HostWindow();
  ASSERT_NE(window, nullptr);
  int x = 0, y = 0, w = 0, h = 0;
  // Shown with the focus (SDL gives it to a new window when nobody else would).
  EXPECT_TRUE(PumpUntil([&] {
    Uint32 flags = 0;
    hako::sdlthread::Call([&] { flags = SDL_GetWindowFlags(window); });
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  }));
  hako::sdlthread::Call([&] {
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
  });

  // Another client takes the focus, the pointer over its window: the program is inactive. The
  // pointer comes back into the window.
  other.PointerTo(20, 20);
  other.TakeFocus();
  EXPECT_TRUE(PumpUntil([] { return !hako::desktop::HasFocus(); }));
  other.PointerTo(x + w / 2, y + h / 2);
  EXPECT_TRUE(PumpUntil([] { return hako::desktop::HasFocus(); })) << "the pointer came back";

  // Taken again while the pointer stays in the window: a click in it gives it back.
  other.TakeFocus();
  EXPECT_TRUE(PumpUntil([] { return !hako::desktop::HasFocus(); }));
  PumpUntil([] { return false; }, 0.2);  // SDL drops a click that comes right after a focus change
  if (other.Click()) {
    EXPECT_TRUE(PumpUntil([] { return hako::desktop::HasFocus(); })) << "a click in the window";
  }
  restore();
}

}  // namespace
}  // namespace wintest
