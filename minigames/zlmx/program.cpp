// zlmx's program shell: the window and its procedure, the screen and sound set-up and the loop
// that runs one game frame per removed message, draws the background once and paces to 25 ms.
#include "gamelib/wave_data.h"
#include "minigames/zlmx/zlmx.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace zlmx;

namespace {

// Program-wide values. The screen and the game are never destroyed (they live until the process
// ends); a later run in the same process (the tests) releases the previous run's.
QormDD* g_Screen = nullptr;
CDefenceGame* g_Game = nullptr;
win::HWND g_Window = nullptr;
int g_ProgramState = 0;
int g_Active = 0;
int g_RedrawBackground = 1;

void ReleasePreviousRun() {
  if (g_Game) g_Game->CSoundPlayer::Release();
  delete g_Game;
  g_Game = nullptr;
  delete g_Screen;
  g_Screen = nullptr;
  Random() = CGameRandom{};
  g_Window = nullptr;
  g_ProgramState = 0;
  g_Active = 0;
  g_RedrawBackground = 1;
}

}  // namespace

CDefenceGame* ZlmxGame() { return g_Game; }

void DrawBackgroundIntoFlipChain(CDefenceGame& game) {
  // Drawn into each buffer of the flip chain: drawing once and flipping twice would leave one
  // buffer without it, and every other frame would show a bare frame.
  for (int buffer = 0; buffer < 2; ++buffer) {
    game.Clear();
    game.DrawBackground();
    game.Present();
  }
}

int CreateMainWindow(win::HINSTANCE instance) {
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, win::MAKEINTRESOURCE(ICON_PROGRAM));
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "sample";
  if (!win::RegisterClass(&wc)) return 0;
  g_Window = win::CreateWindow("sample", "sample program",
                               win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_VISIBLE, 0,
                               0, 330, 240, nullptr, nullptr, instance, nullptr);
  if (!g_Window) return 0;
  win::ShowCursor(win::FALSE);
  return 1;
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_CREATE:
    case win::WM_PAINT:  // not validated: a paint message is always waiting
      return 0;
    case win::WM_DESTROY:
      win::ShowCursor(win::TRUE);
      win::PostQuitMessage(0);
      return 0;
    case win::WM_ACTIVATEAPP:
      g_Active = static_cast<int>(wParam);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int) {
  ReleasePreviousRun();
  CWaveData waves[kWaveObjects];
  if (!CreateMainWindow(instance)) return hako::endline::EndWith(-1, "the main window could not be made");

  g_Screen = new QormDD(MiniGameScreenOptions("Can't Create DIB\n"));
  // After a failed screen the library's box has been shown; there is nothing to draw on.
  if (!g_Screen->Init(g_Window, QORMDD_640x480_FULLSCREEN, 0)) {
    win::DestroyWindow(g_Window);
    return 0;
  }
  for (int i = 0; i < kSoundCount; ++i) waves[i].LoadResource(static_cast<win::UINT>(kSlotWave[i]), instance);
  g_Game = new CDefenceGame(g_Screen);
  // Without a device every slot stays empty and playing one does nothing.
  g_Game->CSoundPlayer::Init(g_Window);
  for (int i = 0; i < kSoundCount; ++i) g_Game->CreateBuffer(i, &waves[i]);
  g_ProgramState = PROGRAM_RUNNING;
  g_RedrawBackground = 1;

  win::MSG msg;
  for (;;) {
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
    for (;;) {
      const win::DWORD start = mm::timeGetTime();
      if (g_ProgramState == PROGRAM_RUNNING) g_Game->Frame();
      if (g_RedrawBackground && g_Active) {
        DrawBackgroundIntoFlipChain(*g_Game);
        g_RedrawBackground = 0;
      }
      if (msg.message == win::WM_QUIT || (win::GetAsyncKeyState(win::VK_ESCAPE) & 0x8000)) {
        win::PostQuitMessage(static_cast<int>(msg.wParam));
        return 0;
      }
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
      while (mm::timeGetTime() - start < static_cast<win::DWORD>(kFramePeriodMs)) {
      }
      if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) break;
    }
  }
}
