// The emulated 256-colour desktop (framebuffer of the display mode and hardware palette) and how
// its pictures reach the user: recorded headless, or shown in a real window scaled up sharply.
//
// When something is presented:
// - a DirectDraw Flip of the primary presents the whole screen at once, waiting for the vertical
//   blank (PresentScreen);
// - every other change of the desktop (blits or locks on the window-mode primary, GDI drawing on
//   window or desktop DCs, palette changes) only marks it changed; the changed desktop is presented
//   once, at the next pass of the message loop (PeekMessage/GetMessage call PresentPending) or at
//   the next WaitForVerticalBlank, whichever comes first. So a program that blits twice a frame and
//   takes one message per frame presents one frame per pass, the same in every run.
// What is presented: in exclusive (full-screen) mode the whole framebuffer; otherwise the main
// window's client rectangle of it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/frames.h"
#include "platform/core/wintypes.h"

namespace hako::display {

// The picture goes to the user: headless, it waits for the vertical blank when vsync is set and
// then reaches frames::OnPresented; with a real window it is shown (window made on first use) and also
// reaches frames::OnPresented.
void Present(const frames::Picture& picture, bool vsync);

// Display mode (default 640x480). SetMode clears the framebuffer to 0 and tells the window family
// the new desktop size.
int Width();
int Height();
void SetMode(int width, int height);
// Framebuffer: Width() x Height() bytes, pitch Width(), top row first. Its storage can be swapped
// with a back buffer's by a flip, so take the pointer anew after one.
std::uint8_t* Pixels();
std::vector<std::uint8_t>& Storage();

// The hardware palette (256 entries). Setting entries that differ marks the desktop changed.
const win::PALETTEENTRY* Palette();
void SetPalette(int first, int count, const win::PALETTEENTRY* entries);

// Exclusive full-screen mode (DirectDraw cooperative level); presents show the whole framebuffer.
// Leaving it ends the palette ownership below.
void SetExclusive(bool exclusive);
bool Exclusive();

// A DirectDraw palette owns the hardware palette (exclusive mode, a palette on the primary): GDI
// then draws with the entries as they are and changes none of them (no static colours, no
// realisation into the hardware palette).
void SetPaletteOwned(bool owned);
bool PaletteOwned();

// The desktop changed; it is presented at the next PresentPending.
void Invalidate();
bool Pending();
// Presents the desktop if it changed since the last present (called once per message-loop pass).
void PresentPending();
// Presents the desktop now (a flip); vsync waits for the vertical blank first.
void PresentScreen(bool vsync);

// The real window's conversion: expands the 8-bit picture through its palette into 32-bit
// 0xAARRGGBB pixels (alpha 255), outPitch pixels per row.
void Expand(const frames::Picture& picture, std::uint32_t* out, int outPitch);

// Closes the real window, if one was made.
void Shutdown();

// Tests: force the real screen whatever HAKO_BACKEND says (false: follow HAKO_BACKEND). Returns
// false when it cannot open a display.
bool UseSdlForTests(bool sdl);
// Tests: reads back the real window's last presented frame as 0xAARRGGBB; false without a window.
bool ReadBackForTests(std::vector<std::uint32_t>* pixels, int* width, int* height);
// Tests: 640x480, static-colour palette, not exclusive, nothing pending, real window closed.
void ResetForTests();

}  // namespace hako::display
