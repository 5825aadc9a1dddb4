// qormgame: the scene codes, the program-wide values of the shell and the program entry.
#pragma once
#include <cstdint>

#include "gamelib/game_random.h"
#include "platform/core/wintypes.h"
#include "platform/win/controls.h"

// Scene codes: what a scene's Frame returns and the frame loop switches on.
constexpr int SCENE_TITLE = 5600;
constexpr int SCENE_PLAY = 5601;
constexpr int SCENE_ENDING = 6001;
constexpr int SCENE_DEMO = 8989;
constexpr int SCENE_LOADSTAGE = 9999;

// Exit codes of WinMain.
constexpr int EXIT_NORMAL = 0;
constexpr int EXIT_SETUP_FAILED = 1;  // window class, DirectDraw or DirectSound
constexpr int EXIT_NO_WINDOW = 2;     // the main window, or the start dialog closed by its close box

// Resource ids of the start dialog and its items, and of the icon.
constexpr int IDD_ACCEL = 269;
constexpr int IDC_ACCEL_USE = 1000;
constexpr int IDC_ACCEL_DONTUSE = 1001;
constexpr int IDC_ACCEL_START = 1003;
constexpr int IDI_VANTOR = 248;

// The program-wide values of the shell.
struct QormGlobals {
  win::HINSTANCE instance = nullptr;
  win::HWND mainWindow = nullptr;
  int useHardware = 1;  // DirectDraw with hardware acceleration (1) or emulation only (0)
  int startGame = 1;    // 0 when the start dialog was closed with its close box
  win::WPARAM appActive = 0;
  int sceneCode = SCENE_TITLE;
  int currentStage = 1;  // 1..5
  int frameLate = 25;    // frame period in milliseconds
  int escHoldFrames = 0;
  std::uint32_t frameStart = 0;
  CGameRandom random;  // the program's one generator
};
extern QormGlobals g_Qorm;

// The program's random generator (0..32767).
inline int Rand() { return g_Qorm.random.Rand(); }

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
int RegisterWindowClass(win::HINSTANCE instance);
win::HWND CreateMainWindow(win::HINSTANCE instance, int show);
win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::INT_PTR AccelDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// Registers the start dialog's template as the program's dialog resource 269.
void RegisterAccelDialog();
// 1 when the queue is empty, 0 after WM_QUIT (posted again).
int PumpWindowMessages();
// Loads the sheets of the title (134, 136, 142).
int LoadTitleSheets();
// Loads the sheets of stage 1..5; any other stage loads nothing (result 0).
int LoadStageSheets(int stage);
// Loads ending picture 0..11 as sprite and background sheet; any other index loads nothing.
int LoadEndingPicture(int index);
