// The real window losing the focus under the SDL backend (dummy video driver, no display needed)
// loses no surface of a full-screen DirectDraw: nothing takes the display from the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"

namespace {

using namespace dd;

TEST(SdlFocus, WindowLosingTheFocusKeepsTheFullScreenSurfaces) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  hako::env::ResetForTests();
  hako::input::ResetForTests();
  hako::desktop::ResetForTests();
  hako::display::ResetForTests();
  hako::desktop::PumpEvents();  // starts SDL

  IDirectDraw* ddraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &ddraw, nullptr), DD_OK);
  ASSERT_EQ(ddraw->SetCooperativeLevel(reinterpret_cast<win::HWND>(0x10), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
            DD_OK);
  DDSURFACEDESC d;
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(ddraw->CreateSurface(&d, &primary, nullptr), DD_OK);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  // SDL's events reach the message thread from the SDL thread: passes until the event has come.
  auto pumpUntilFocus = [](bool focus) {
    for (int i = 0; i < 400 && hako::desktop::HasFocus() != focus; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      hako::desktop::PumpEvents();
    }
  };
  pumpUntilFocus(false);
  EXPECT_FALSE(hako::desktop::HasFocus());
  EXPECT_EQ(primary->IsLost(), DD_OK);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  pumpUntilFocus(true);
  EXPECT_TRUE(hako::desktop::HasFocus());
  EXPECT_EQ(primary->IsLost(), DD_OK);

  primary->Release();
  ddraw->Release();
  hako::desktop::ResetForTests();
  hako::display::ResetForTests();
  ::unsetenv("SDL_VIDEODRIVER");
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

}  // namespace
