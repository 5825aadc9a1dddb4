// Internal to the GDI family: what the display needs from the window family (client rectangles,
// the main window and its title, the desktop size), kept in one place.
#pragma once
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/gdi.h"

namespace hako::gdi::winlink {

// The window's client area in screen coordinates; false for a window that does not exist.
bool ClientOnScreen(win::HWND window, win::RECT* rect);
// The program's main window, null when there is none.
win::HWND MainWindow();
// The main window the display draws: windows the dialog toolkit shows itself are passed over;
// null when every window is one of those.
win::HWND PresentedWindow();
// The window's title (Shift-JIS).
std::string Title(win::HWND window);
// Tells the window family that the desktop changed size.
void DesktopResized(int width, int height);
// A modal window of the dialog toolkit is up over the real window.
bool ToolkitModal();
// A window drawn by the dialog toolkit: the 32-bit memory its device contexts paint into, with
// its client origin and clip; false for every other window.
bool ToolkitCanvas(win::HWND window, PixelTarget* target);
// A device context of such a window was released.
void ToolkitPainted(win::HWND window);
// Gives the window family the display's DCs for painting, the per-pass present and the pointer
// mapping of the real window (done once, on first use of the family and on test resets).
void InstallHooks();

}  // namespace hako::gdi::winlink
