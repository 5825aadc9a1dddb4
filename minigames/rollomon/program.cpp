// rollomon's program shell: the window and its procedure, the screen, the sounds and the game
// object, and the loop that runs one frame per removed message.
#include <memory>

#include "gamelib/wave_data.h"
#include "minigames/rollomon/rollomon.h"
#include "minigames/rollomon/rollomon_tables.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

using namespace rollomon;

RollomonGlobals g_Rollomon;

QormDDOptions RollomonScreenOptions() { return MiniGameScreenOptions("Can't Initialize DIB\n"); }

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
  g_Rollomon.window = win::CreateWindow(
      "sample", "rollomon", win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_VISIBLE, 0, 0,
      640, 480, nullptr, nullptr, instance, nullptr);
  if (!g_Rollomon.window) return 0;
  win::ShowCursor(win::FALSE);
  return 1;
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_DESTROY:
      win::ShowCursor(win::TRUE);
      win::PostQuitMessage(0);
      return 0;
    case win::WM_PAINT:  // not validated: paint messages keep the frame loop going
      return 0;
    case win::WM_ACTIVATEAPP:
      g_Rollomon.active = static_cast<int>(wParam);
      return 0;
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int) {
  g_Rollomon = RollomonGlobals{};
  if (!CreateMainWindow(instance)) return hako::endline::EndWith(-1, "the main window could not be made");

  auto waves = std::make_unique<CWaveData[]>(10);
  for (std::size_t i = 0; i < kWaveResources.size(); ++i)
    waves[i].LoadResource(static_cast<win::UINT>(kWaveResources[i]), instance);

  auto screen = std::make_unique<QormDD>(RollomonScreenOptions());
  g_Rollomon.screen = screen.get();
  const int screenReady = screen->Init(g_Rollomon.window, QORMDD_640x480_FULLSCREEN, 0);
  auto game = std::make_unique<CCatchGame>(screen.get());
  g_Rollomon.game = game.get();
  // Without a screen there is nothing to play on: the window closes after the library's message.
  if (!screenReady) win::DestroyWindow(g_Rollomon.window);
  if (screenReady && game->CSoundPlayer::Init(g_Rollomon.window) == 1) {
    for (int i = 0; i < static_cast<int>(kWaveResources.size()); ++i)
      game->CreateBuffer(i, &waves[static_cast<std::size_t>(i)]);
    game->Play(SOUND_TITLE_MUSIC, 1);
  }

  win::MSG msg;
  int result = 0;
  for (;;) {
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
    const win::DWORD start = mm::timeGetTime();
    if (msg.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      result = 0;
      break;
    }
    if (g_Rollomon.active == 1 && screenReady) {
      game->Frame();
      // One background per frame while the counter lasts: both buffers of the flip get the panels.
      if (g_Rollomon.redrawCounter > 0) {
        game->DrawBackground();
        --g_Rollomon.redrawCounter;
      }
    } else {
      g_Rollomon.redrawCounter = 2;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    while (mm::timeGetTime() - start < 1) {
    }
  }
  // The original left the game, the screen and the sound device to the end of the process;
  // releasing them here lets a run inside a test process leave nothing behind.
  delete game->input;
  game->Release();
  g_Rollomon = RollomonGlobals{};
  g_Rollomon.finalState = game->state;
  g_Rollomon.finalScore = game->score;
  g_Rollomon.finalCaught = game->caught;
  return result;
}
