// The SDL window as the X server shows it: full screen fills the display with the whole picture,
// its shape kept, also with no window manager to make the window full screen; a window uncovered
// shows its picture again by itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"
#include "platform/win/sdl_host.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The colour the X server shows at a point of the screen, as 0xRRGGBB.
struct ScreenPixels {
  Display* display = XOpenDisplay(nullptr);
  ~ScreenPixels() {
    if (display) XCloseDisplay(display);
  }
  int Width() const { return DisplayWidth(display, DefaultScreen(display)); }
  int Height() const { return DisplayHeight(display, DefaultScreen(display)); }
  unsigned long At(int x, int y) const {
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }
};

// Switches the display to SDL; false (and back) when SDL has no display or it is not this X server.
bool SdlOnX11(const ScreenPixels& screen) {
  if (!hako::display::UseSdlForTests(true)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11" && screen.display) return true;
  hako::display::UseSdlForTests(false);
  return false;
}

TEST(SdlScreen, FullScreenShowsTheWholePictureScaledToTheDisplay) {
  ScreenPixels screen;
  if (!SdlOnX11(screen)) GTEST_SKIP() << "needs an X server";
  ::unsetenv("HAKO_WINDOWED");
  hako::env::ResetForTests();
  hako::frames::ResetForTests();
  hako::display::SetExclusive(true);

  // Four quadrants: red, green / blue, white (static colours of the start palette).
  constexpr int kW = 640, kH = 480;
  std::vector<unsigned char> pixels(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      pixels[y * kW + x] = y < kH / 2 ? (x < kW / 2 ? 249 : 250) : (x < kW / 2 ? 252 : 255);
  const hako::frames::Picture picture{pixels.data(), kW, kH, kW, hako::display::Palette()};
  std::vector<std::uint32_t> shown;
  int w = 0, h = 0;
  // The window reaches its full-screen place asynchronously: present until the server shows it.
  const int sw = screen.Width(), sh = screen.Height();
  const int fitW = sw * kH > sh * kW ? sh * kW / kH : sw;
  const int fitH = sw * kH > sh * kW ? sh : sw * kH / kW;
  const int left = (sw - fitW) / 2, top = (sh - fitH) / 2;
  struct Probe {
    int x, y;
    unsigned long colour;
  };
  const Probe probes[] = {{left + fitW / 4, top + fitH / 4, 0xFF0000},
                          {left + fitW * 3 / 4, top + fitH / 4, 0x00FF00},
                          {left + fitW / 4, top + fitH * 3 / 4, 0x0000FF},
                          {left + fitW * 3 / 4, top + fitH * 3 / 4, 0xFFFFFF},
                          {left + 2, top + 2, 0xFF0000},
                          {left + fitW - 3, top + fitH - 3, 0xFFFFFF}};
  bool all = false;
  for (int attempt = 0; attempt < 200 && !all; ++attempt) {
    hako::display::Present(picture, false);
    hako::display::ReadBackForTests(&shown, &w, &h);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    all = true;
    for (const Probe& p : probes) all = all && screen.At(p.x, p.y) == p.colour;
  }
  for (const Probe& p : probes) EXPECT_EQ(screen.At(p.x, p.y), p.colour) << p.x << "," << p.y;
  hako::display::UseSdlForTests(false);
  hako::display::ResetForTests();
}

// A window that another covered and uncovered shows its picture again, though the program presents
// nothing new (a paused game, say).
TEST(SdlScreen, AnUncoveredWindowShowsItsPictureAgain) {
  ScreenPixels screen;
  if (!SdlOnX11(screen)) GTEST_SKIP() << "needs an X server";
  ::setenv("HAKO_WINDOWED", "1", 1);
  hako::env::ResetForTests();
  hako::frames::ResetForTests();
  constexpr int kW = 64, kH = 48;
  std::vector<unsigned char> pixels(kW * kH, 249);  // red
  const hako::frames::Picture picture{pixels.data(), kW, kH, kW, hako::display::Palette()};
  std::vector<std::uint32_t> shown;
  int w = 0, h = 0;
  hako::display::Present(picture, false);
  hako::display::ReadBackForTests(&shown, &w, &h);
  SDL_Window* window = hako::desktop::HostWindow();
  ASSERT_NE(window, nullptr);
  int x = 0, y = 0;
  bool red = false;
  // Other window tests share the display: now and then the window is raised over what they show.
  for (int attempt = 0; attempt < 200 && !red; ++attempt) {
    hako::sdlthread::Call([&] {
      if (attempt % 20 == 19) SDL_RaiseWindow(window);
      SDL_GetWindowPosition(window, &x, &y);
      SDL_GetWindowSize(window, &w, &h);
    });
    red = screen.At(x + w / 2, y + h / 2) == 0xFF0000;
    if (!red) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(red);
  // Another client's green window over it, then gone.
  const Window cover =
      XCreateSimpleWindow(screen.display, DefaultRootWindow(screen.display), x, y, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), 0, 0, 0x00FF00);
  XMapRaised(screen.display, cover);
  bool covered = false;
  for (int attempt = 0; attempt < 200 && !covered; ++attempt) {
    covered = screen.At(x + w / 2, y + h / 2) == 0x00FF00;
    if (!covered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(covered);
  XDestroyWindow(screen.display, cover);
  XSync(screen.display, False);
  // Only the window's events are looked at, as a program's message loop does; nothing is presented.
  red = false;
  for (int attempt = 0; attempt < 200 && !red; ++attempt) {
    hako::sdlthread::Call([&] {
      if (attempt % 20 == 19) SDL_RaiseWindow(window);  // raising uncovers it too
      SDL_PumpEvents();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    red = screen.At(x + w / 2, y + h / 2) == 0xFF0000;
  }
  EXPECT_TRUE(red);
  ::unsetenv("HAKO_WINDOWED");
  hako::env::ResetForTests();
  hako::display::UseSdlForTests(false);
  hako::display::ResetForTests();
}

}  // namespace
