// rollomon's program shell: the program-wide values, the window and the frame loop.
#pragma once
#include <cstdint>

#include "gamelib/qorm_dd.h"
#include "minigames/rollomon/catch_game.h"
#include "platform/core/wintypes.h"

struct RollomonGlobals {
  win::HWND window = nullptr;
  QormDD* screen = nullptr;
  CCatchGame* game = nullptr;
  int active = 0;
  int redrawCounter = 2;
  // Where the game stood when the program ended (read by the tests).
  int finalState = 0;
  std::int32_t finalScore = 0;
  std::int32_t finalCaught = 0;
};
extern RollomonGlobals g_Rollomon;

// The screen's habits in this program: "BM" picture files, message boxes owned by the window,
// lost slots rebuilt from their resources or files.
QormDDOptions RollomonScreenOptions();
int CreateMainWindow(win::HINSTANCE instance);
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
