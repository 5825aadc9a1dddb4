// Mouse cursor: the display counter of ShowCursor, cursor handles, the position (icons: icon.h).
#pragma once
#include "platform/core/resources.h"
#include "platform/core/wintypes.h"
#include "platform/win/icon.h"

namespace win {

inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);

// Adds 1 (show) or subtracts 1 (hide) from the display counter and returns the new count; the
// cursor shows while the count is 0 or more. It starts at 0.
int ShowCursor(BOOL show);
// Handles are never null for any name or id (the pictures themselves are not kept); the same
// name or id gives the same handle.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);  // returns the previous cursor
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);  // screen coordinates of the emulated desktop
BOOL SetCursorPos(int x, int y);

}  // namespace win
