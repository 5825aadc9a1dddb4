// wispo's program shell: one window, five sounds, one game object and a frame loop that takes
// one window message per frame and paces it to 25 ms.
#include "minigames/wispo/wispo_program.h"

#include <memory>

#include "gamelib/wave_data.h"
#include "minigames/wispo/ghost_game.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/core/resources.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace wispo {
namespace {

// Creates the window, loads five waves into the game's sound buffers and runs the game one frame
// per pass: an Escape check, one Frame, one dispatched message, a busy wait until 25 ms after the
// frame began, then a spin until the next message. A WM_QUIT is seen only in the pass after the
// one that fetched it.
constexpr int kWaveIds[] = {101, 102, 103, 106, 107};  // slots 0..4
constexpr int kIconId = 108;
constexpr int kScreenMode = RIME256_OLD_320x240;
constexpr win::DWORD kFramePeriod = 25;

win::HWND g_hWnd = nullptr;

}  // namespace

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_DESTROY:
      // WinMain hides the cursor for play; it is shown again as the window goes.
      win::ShowCursor(win::TRUE);
      win::PostQuitMessage(0);
      return 0;
    case win::WM_PAINT:
      return 0;  // left invalid, so a message is always waiting
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

int CreateMainWindow(win::HINSTANCE instance) {
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &WndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, win::MAKEINTRESOURCE(kIconId));
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "wispo";
  win::RegisterClass(&wc);
  g_hWnd = win::CreateWindow("wispo", "Wispoteer-Revolution",
                             win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_VISIBLE, 0, 0,
                             330, 240, nullptr, nullptr, instance, nullptr);
  // A 0 from here makes WinMain end with -1.
  if (!g_hWnd) return 0;
  win::ShowCursor(win::TRUE);
  return 1;
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int) {
  if (!CreateMainWindow(instance)) return hako::endline::EndWith(-1, "the main window could not be made");
  const win::HWND window = g_hWnd;

  CWaveData waves[8];
  // Only the first five of the eight wave objects are loaded, one per sound slot.
  for (int i = 0; i < 5; ++i) waves[i].LoadResource(static_cast<win::UINT>(kWaveIds[i]), instance);
  // The game lives as long as the loop; it goes with the waves when the program ends.
  auto game = std::make_unique<CGhostGame>(window, kScreenMode);
  for (int i = 0; i < 5; ++i) game->CreateBuffer(i, &waves[i]);
  win::ShowCursor(win::FALSE);

  win::MSG msg;
  // The first frame waits for a message, since each pass dispatches the one fetched at the end of
  // the pass before.
  while (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
  }
  for (;;) {
    // Sending WM_DESTROY posts the quit directly; a later PeekMessage picks it up.
    if (win::GetAsyncKeyState(win::VK_ESCAPE) & 0x8000) win::SendMessage(window, win::WM_DESTROY, 0, 0);
    const win::DWORD start = mm::timeGetTime();
    game->Frame();
    if (msg.message == win::WM_QUIT) {
      // The quit code is posted back into the queue before 0 is returned.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    // The unsigned subtraction keeps this wait correct across a timeGetTime wrap-around.
    while (mm::timeGetTime() - start < kFramePeriod) {
    }
    while (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
    }
  }
}

}  // namespace wispo
