// Test hooks of the dialog toolkit: force the real toolkit under a headless run, and press,
// type and read pixels through the toolkit's own events.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"

namespace hako::dialogs {

// True: dialogs use the FLTK backend whatever HAKO_BACKEND says (false when there is no display);
// false: back to following HAKO_BACKEND.
bool UseToolkitForTests(bool toolkit);
// A left mouse press and release on the item's widget.
bool ClickForTests(win::HWND control);
// Keystrokes typing UTF-8 text into the edit field's widget.
bool TypeForTests(win::HWND edit, const char* utf8);
// The dialog window's pixels in a client rectangle, 0xRRGGBB, as drawn on the display.
bool ReadPixelsForTests(win::HWND dialog, const win::RECT& area, std::vector<std::uint32_t>* pixels);

}  // namespace hako::dialogs
