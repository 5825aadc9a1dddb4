// vntr2's program shell: the GameState codes, the program globals every scene reads, the shared
// random generator and the entry points of the shell (window, loading bar, input timer).
#pragma once
#include <cstdint>

#include "platform/core/wintypes.h"
#include "platform/mm/mmtypes.h"

class QormDD;
class CBgmPlayer;
class CInputDevice;
class CGameScene;
class CTitleScene;
class CEndingScene;
class CRanking;

// GameState: the state word of the frame loop and the result of every scene's per-frame routine.
constexpr int STATE_PLAY = 5601;
constexpr int STATE_TITLE = 5602;
constexpr int STATE_DEMO = 65536;
constexpr int STATE_ENDING = 464900;
constexpr int STATE_QUIT = 799999;  // a game abandoned from the pause screen: no ranking entry
constexpr int STATE_EXIT = 999999;

// Program globals: one instance each for the program's life.
extern int g_GameState;
extern int g_Active;
extern win::HWND g_hWnd;
extern QormDD* g_pScreen;
extern CBgmPlayer* g_pBgm;
extern CInputDevice* g_pInput;
extern CGameScene* g_pGameScene;
extern CTitleScene* g_pTitleScene;
extern CEndingScene* g_pEndingScene;
extern CRanking* g_pRanking;  // made by WinMain right after the single-instance check

// Settings read from ".\vntr2.ini".
extern int g_Difficulty;  // LEVEL, 0..3
extern int g_Rest;        // REST, 0..9
extern int g_StartStage;  // STAGE - 1, 0..5
extern int g_BltWait;     // wait argument of every ordinary present
extern int g_Hardware;
extern int g_SimpleBG;
extern int g_UsePcm;      // 1: music from the PCM stream, 0: MIDI sequencer
extern int g_BgmLevel;    // 0..8
extern int g_SeLevel;     // 0..8
extern int g_FrameLate;   // frame period in milliseconds
extern int g_FullScreen;  // 1 unless FULLSCREEN=OFF

extern int g_LoadingStep;  // loading bar length in steps, 0..40
extern win::UINT g_TimerId;

// The two values kept in the ranking file's hidden block.
extern int g_CreditStock;  // 4 at program start
extern int g_ExtraUnlock;  // 0 at program start

// The one random generator of all game code: state = state x 214013 + 2531011 (mod 2^32); each
// draw returns bits 16..30 of the new state. The state is 1 at program start.
int Rand();
void SRand(std::uint32_t seed);
std::uint32_t RandState();

// Shell entry points.
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
int CreateMainWindow(win::HINSTANCE instance, int show);
win::LRESULT MainWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
void InputTimerProc(mm::UINT id, mm::UINT message, mm::DWORD_PTR user, mm::DWORD_PTR dw1, mm::DWORD_PTR dw2);
int LoadingProgress();
// Reads the settings file into the globals above, writing the first-run keys when INITIALIZE is
// not "ON".
void ReadSettings();

// WinMain in three parts, so that tests can run frames one by one: the start-up (0 when the
// frame loop may begin, else WinMain's early result), the frame loop (0 at WM_QUIT), and the end,
// which releases what the process end would release and returns result.
int StartProgram(win::HINSTANCE instance, int show);
int RunProgramLoop();
int EndProgram(int result);
// One frame of the current GameState, as the frame loop runs it.
void RunFrame();
