// zofina's program shell: the window and its procedure, the screen set-up and the frame loop that
// runs one title or play frame per turn, handles every waiting message and paces to 25 ms.
#include "minigames/zofina/zofina.h"
#include "minigames/zofina/zofina_tables.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/gdi/gdi.h"
#include "platform/mm/playsound.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace zofina;

namespace {

// Program-wide values; WinMain sets them afresh at each entry so runs inside one process start
// alike.
QormDD* g_Screen = nullptr;
// Set from WM_ACTIVATEAPP. While 0, the loop runs no scene frame but still pumps messages and
// keeps the pace.
int g_Active = 1;
// The scene that runs on the next loop turn.
int g_SceneCode = SCENE_TITLE;
win::HINSTANCE g_Instance = nullptr;
// The one generator behind Random and ZofinaRandom. Resetting it in WinMain makes two runs give
// the same trace.
CGameRandom g_Random;

}  // namespace

QormDDOptions ZofinaScreenOptions() { return MiniGameScreenOptions("Can't Create DIB\n"); }

// Returned by reference so tests can restart the generator.
CGameRandom& ZofinaRandom() { return g_Random; }

// n must be nonzero; the result is Rand() taken modulo n.
int Random(int n) { return g_Random.Rand() % n; }

win::ATOM RegisterMainClass(win::HINSTANCE instance) {
  g_Instance = instance;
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
  wc.lpszClassName = "ZFClass";
  return win::RegisterClass(&wc);
}

win::HWND CreateMainWindow(win::HINSTANCE instance, int showCommand) {
  // The show command travels through the create parameter so WM_CREATE can show the window with
  // it.
  return win::CreateWindow("ZFClass", "Zofina", win::WS_VISIBLE | win::WS_SYSMENU | win::WS_POPUP, 0, 0, 640,
                           480, nullptr, nullptr, instance,
                           reinterpret_cast<void*>(static_cast<win::LPARAM>(showCommand)));
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_CREATE: {
      const auto* create = reinterpret_cast<const win::CREATESTRUCT*>(lParam);
      win::ShowWindow(window, static_cast<int>(reinterpret_cast<win::LPARAM>(create->lpCreateParams)));
      return 0;
    }
    case win::WM_DESTROY:
      win::PostQuitMessage(0);
      return 0;
    case win::WM_SIZE:
      win::InvalidateRect(window, nullptr, win::TRUE);
      return 0;
    case win::WM_MOVE:
      if (g_Screen) g_Screen->UpdateWindowRect(window);
      break;
    // The new active flag is stored, then falls into the paint handling so the screen presents
    // again.
    case win::WM_ACTIVATEAPP:
      g_Active = static_cast<int>(wParam);
      [[fallthrough]];
    case win::WM_PAINT: {
      win::LRESULT result = 0;
      // Default processing runs when there is no screen or ValidatePaint refuses; the screen still
      // presents whenever it exists.
      if (!g_Screen || !g_Screen->ValidatePaint(window))
        result = win::DefWindowProc(window, message, wParam, lParam);
      if (g_Screen) g_Screen->Present(1);
      return result;
    }
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

// Handles every waiting message. On WM_QUIT it posts the quit again and returns 0, which ends the
// frame loop.
int PumpMessages() {
  win::MSG msg;
  while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
    if (msg.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  return 1;
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char*, int showCommand) {
  g_Screen = nullptr;
  g_Active = 1;
  g_SceneCode = SCENE_TITLE;
  g_Random = CGameRandom{};
  g_Instance = instance;

  // Registration is skipped when a previous instance is given. Failure ends with code 1; the tests
  // force this by registering ZFClass first.
  if (!previous && !RegisterMainClass(instance))
    return hako::endline::EndWith(1, "the window class could not be registered");
  win::HWND window = CreateMainWindow(instance, showCommand);
  if (!window) return 0;

  g_Screen = new QormDD(ZofinaScreenOptions());
  // A failed Init frees the screen and destroys the window before ending with -11.
  if (g_Screen->Init(window, QORMDD_640x480_FULLSCREEN, 0) != 1) {
    delete g_Screen;
    g_Screen = nullptr;
    win::DestroyWindow(window);
    return hako::endline::EndWith(-11, "the screen could not be set up");
  }
  g_Screen->LoadSlotResource(BITMAP_SHEET, 0, 1, 1);
  g_Screen->LoadSlotResource(BITMAP_GROUND, 1, 1, 1);
  g_Screen->SetFillColor(FILL_SKY);

  auto* title = new CZofinaTitleScene;
  title->Reset();
  title->Attach(g_Screen);
  auto* chime = new CWaveData(WAVE_CHIME, instance);
  title->chime = chime;
  auto* play = new CZofinaPlayScene(instance);
  play->Attach(g_Screen);
  auto* music = new CWaveData(WAVE_MUSIC, instance);

  for (;;) {
    const win::DWORD start = mm::timeGetTime();
    if (g_Active) {
      if (g_SceneCode == SCENE_TITLE) {
        g_SceneCode = title->Frame();
        // Init and the music start only on the switch into play, so each game begins fresh.
        if (g_SceneCode == SCENE_PLAY) {
          play->Init();
          music->Play(1, 1);
        }
      } else if (g_SceneCode == SCENE_PLAY) {
        g_SceneCode = play->Frame();
        if (g_SceneCode == SCENE_TITLE) title->Reset();
      }
    }
    // Escape posts WM_CLOSE. The default procedure then destroys the window, WM_DESTROY posts the
    // quit, and PumpMessages ends the loop with exit code 0.
    if (win::GetAsyncKeyState(win::VK_ESCAPE) & 0x8000) win::PostMessage(window, win::WM_CLOSE, 0, 0);
    if (!PumpMessages()) break;
    // Busy-waits until 25 ms after the frame began. The unsigned subtraction stays correct across
    // a timer wrap.
    while (mm::timeGetTime() - start < static_cast<win::DWORD>(FRAME_PERIOD_MS)) {
    }
  }

  // The sound player may still read an image; stop it before the images go.
  mm::PlaySoundImage(nullptr, 0, 0);
  // The scenes and sounds are deleted only after sound playback has been stopped.
  delete g_Screen;
  g_Screen = nullptr;
  delete title;
  delete play;
  delete music;
  delete chime;
  return 0;
}
