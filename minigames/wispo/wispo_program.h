// wispo's program shell: the window, its procedure and the frame loop that runs the game.
#pragma once
#include "platform/core/wintypes.h"

namespace wispo {

// Program entry: -1 when the window cannot be made, else 0 when WM_QUIT arrives.
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
int CreateMainWindow(win::HINSTANCE instance);
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

}  // namespace wispo
