// Internal to the display families (gdi, ddraw): presenting with a choice of vsync, the pointer
// mapping of the real window and the one-time hook installation.
#pragma once
#include "platform/core/wintypes.h"

namespace hako::display {

// Presents the desktop if it changed; returns true when it did. vsync waits for the blank first.
bool PresentPendingWith(bool vsync);
// A position in the real window to desktop coordinates; false outside the picture.
bool MapPointer(int x, int y, win::POINT* screen);
// The other way: a desktop position to real window coordinates; false when the picture does not show it.
bool MapToWindow(win::POINT screen, win::POINT* inWindow);
// Installs the window family's hooks once (cheap after the first call).
void EnsureHooks();

}  // namespace hako::display
