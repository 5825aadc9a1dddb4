// Test support: puts every platform family a program test may touch back to its start state.
// Used by the fixtures of gamelib (screen_fixture.h, sound_fixture.h through gamelib_reset.h),
// rime256, wispo, zelkou, pelune and dddd's display tests; it needs the whole hako_platform.
#pragma once
#include "platform/ddraw/ddraw.h"
#include "platform/dinput/dinput.h"
#include "platform/dsound/device.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/mm/mci.h"
#include "platform/testing/core_reset.h"
#include "platform/win/desktop.h"

namespace hako::testing {

// The screen: GDI objects, the display, DirectDraw's injected failures. Leaves the desktop's
// windows and classes alone.
inline void ResetScreen() {
  hako::gdi::ResetForTests();
  hako::display::ResetForTests();
  hako::ddraw_test::ResetForTests();
}

// Core, desktop, screen, input devices, MCI devices, then the mixer last: the devices above it
// may still hold its voices. Release what the program holds on the mixer (sound buffers) before.
inline void ResetPlatform() {
  ResetCore();
  hako::desktop::ResetForTests();
  ResetScreen();
  hako::dinput::ResetForTests();
  hako::mci::ResetForTests();
  hako::audio::ResetForTests();
}

}  // namespace hako::testing
