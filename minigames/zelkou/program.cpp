// zelkou's program shell: the settings file, the window and its procedure, the set-up of screen,
// sound and input, and the frame loop.
#include <cstring>
#include <optional>

#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/core/profile.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kIniFile = ".\\zelkou.ini";
constexpr const char* kSection = "ZELKOU";

// The input object of the run; the original made it before the entry ran, this program makes it
// afresh at each entry so that runs inside one process start alike.
std::optional<CTwinStickInput> g_Input;

// The high bit of GetAsyncKeyState is set while the key is down at the moment of the call.
bool KeyDown(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

void ReadSettings() {
  char value[256];
  win::GetPrivateProfileString(kSection, "INITIALIZE", "OFF", value, sizeof value, kIniFile);
  // The compare is case-sensitive: "on" counts as not set and rewrites the defaults, replacing any
  // DISPLAYMODE and LOWSPECMODE already in the file.
  if (std::strcmp(value, "ON") != 0) {
    win::WritePrivateProfileString(kSection, "INITIALIZE", "ON", kIniFile);
    win::WritePrivateProfileString(kSection, "DISPLAYMODE", "0", kIniFile);
    win::WritePrivateProfileString(kSection, "LOWSPECMODE", "OFF", kIniFile);
  }
  win::GetPrivateProfileString(kSection, "DISPLAYMODE", "0", value, sizeof value, kIniFile);
  // Only the first character decides: "2x" gives 2, while "7" or an empty value gives 0.
  g_Zelkou.displayMode = value[0] == '1' ? 1 : value[0] == '2' ? 2 : 0;
  win::GetPrivateProfileString(kSection, "LOWSPECMODE", "OFF", value, sizeof value, kIniFile);
  const bool lowSpec = std::strcmp(value, "ON") == 0;
  // Low spec skips building the blend tables and draws glowing shots colour-keyed instead of
  // additive.
  g_Zelkou.buildBlendTables = lowSpec ? 0 : 1;
  g_Zelkou.glowFlags = lowSpec ? FLAGS_KEYED_CENTRED : FLAGS_ADDITIVE_CENTRED;
}

int CreateMainWindow(win::HINSTANCE instance) {
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, "IDI_ICON1");
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "sample";
  // A failure here returns 0, on which WinMain ends with -1.
  if (!win::RegisterClass(&wc)) return 0;
  g_Zelkou.window = win::CreateWindow(
      "sample", "ZELKOU", win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_VISIBLE, 0, 0,
      320, 240, nullptr, nullptr, instance, nullptr);
  return g_Zelkou.window ? 1 : 0;
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_DESTROY:
      win::PostQuitMessage(0);
      return 0;
    case win::WM_MOVE:
    case win::WM_SIZE:
    case win::WM_PAINT:  // not validated: paint messages keep the frame loop going
      return 0;
    case win::WM_KEYDOWN:
      // The screen check covers key messages that come before WinMain makes the screen. F4 steps
      // 0, 1, 2, 0 from the mode read at start-up, the settings file is not written back, and the
      // message still reaches DefWindowProc.
      if (wParam == static_cast<win::WPARAM>(win::VK_F4) && g_Zelkou.screen) {
        g_Zelkou.displayMode = (g_Zelkou.displayMode + 1) % 3;
        g_Zelkou.screen->ChangeMode(kDisplayModes[g_Zelkou.displayMode]);
      }
      break;
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int) {
  // Every global, the random generator among them, goes back to its defaults so a second run in
  // one process repeats the first.
  g_Zelkou = ZelkouGlobals{};
  g_Input.emplace();
  g_Zelkou.input = &*g_Input;
  if (!CreateMainWindow(instance)) return hako::endline::EndWith(-1, "the main window could not be made");
  // Read before the screen is made, since its constructor takes the display mode.
  ReadSettings();

  g_Zelkou.screen =
      new Rime256(Rime256Edition::Current, g_Zelkou.window, kDisplayModes[g_Zelkou.displayMode]);
  Rime256& screen = *g_Zelkou.screen;
  screen.InitDIB("zelkou_default.bmp", 1, 0, 255);
  screen.SetupPalette(g_Zelkou.buildBlendTables);
  screen.SetFont(1, 0, 0, 8, 8);
  win::ShowCursor(win::FALSE);
  g_Zelkou.input->SetFirstStickPlayer(1);

  CWaveData* waves = new CWaveData[8];
  for (int i = 0; i < 6; ++i) waves[i].LoadResource(kWaveResources[i], instance);
  waves[6].LoadFile("bgm.wav");
  g_Zelkou.sound = new CSoundPlayer(g_Zelkou.window);
  // Slots 0 to SOUND_BGM get the six resources and bgm.wav, seven buffers in all.
  for (int i = 0; i <= SOUND_BGM; ++i) g_Zelkou.sound->CreateBuffer(i, &waves[i]);

  InitGame();
  win::MSG msg;
  for (;;) {
    // A frame runs only when a message was removed; with none the loop spins without stepping.
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
    // Escape goes straight to WM_DESTROY, whose quit message ends the loop on a later pass.
    if (KeyDown(win::VK_ESCAPE)) win::SendMessage(g_Zelkou.window, win::WM_DESTROY, 0, 0);
    // The clock starts before input and stepping, so the wait at the end pads the whole frame to
    // FRAME_PERIOD_MS; unsigned subtraction stays right across a wrap of timeGetTime.
    const win::DWORD start = mm::timeGetTime();
    g_Zelkou.input->Poll();
    StepGame();
    screen.Flip(nullptr, KeyDown(win::VK_TAB) ? 1 : 0);
    // The quit message's own frame has already been stepped and shown by this point.
    if (msg.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      delete[] waves;
      break;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    while (mm::timeGetTime() - start < static_cast<win::DWORD>(FRAME_PERIOD_MS)) {
    }
  }
  // The original left these to the end of the process; releasing them here lets a run inside a
  // test process leave nothing behind.
  DeleteObjects();
  // The sound player is released before it is deleted, and the pointers are cleared so WndProc's
  // screen check sees no screen.
  g_Zelkou.sound->Release();
  delete g_Zelkou.sound;
  delete g_Zelkou.screen;
  g_Zelkou.sound = nullptr;
  g_Zelkou.screen = nullptr;
  g_Zelkou.input = nullptr;
  g_Input.reset();
  return 0;
}
