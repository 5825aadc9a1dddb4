// vntr2's program shell: single instance, the settings file, the window and its procedure, the
// start-up with its loading bar, the 12 ms input timer, the frame loop and the GameState machine.
#include <cstdio>
#include <cstring>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "gamelib/qorm_dd.h"
#include "gamelib/sound_player.h"
#include "gamelib/wave_data.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/end_line.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/sync.h"
#include "platform/gdi/gdi.h"
#include "platform/mm/mmtimer.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "vntr2/ending_scene.h"
#include "vntr2/game_scene.h"
#include "vntr2/ranking.h"
#include "vntr2/title_scene.h"
#include "vntr2/vntr2.h"

int g_GameState = 0;
int g_Active = 1;
win::HWND g_hWnd = nullptr;
QormDD* g_pScreen = nullptr;
CBgmPlayer* g_pBgm = nullptr;
CInputDevice* g_pInput = nullptr;
CGameScene* g_pGameScene = nullptr;
CTitleScene* g_pTitleScene = nullptr;
CEndingScene* g_pEndingScene = nullptr;
CRanking* g_pRanking = nullptr;

int g_Difficulty = 1;
int g_Rest = 2;
int g_StartStage = 0;
int g_BltWait = 0;
int g_Hardware = 1;
int g_SimpleBG = 0;
int g_UsePcm = 1;
int g_BgmLevel = 8;
int g_SeLevel = 8;
int g_FrameLate = 25;
int g_FullScreen = 1;
int g_LoadingStep = 0;
win::UINT g_TimerId = 0;
int g_CreditStock = 4;
int g_ExtraUnlock = 0;

namespace {

constexpr const char* kIniFile = ".\\vntr2.ini";
constexpr int kSlotCount = 80;
constexpr int kWaveResource = 101;
constexpr win::DWORD kWaitAbandoned = 0x80;
constexpr int kLoadingSlot = 8;

// The sound slots loaded from files of "waveres"; every other slot keeps the resource sound.
struct SlotFile {
  int slot;
  const char* file;
};
constexpr SlotFile kSlotFiles[] = {
    {1, "bigexplo.wav"},  {2, "damage.wav"},    {3, "sageshot.wav"},  {4, "papshot.wav"},
    {5, "altshot.wav"},   {6, "strshot.wav"},   {7, "sagesub.wav"},   {8, "papshot.wav"},
    {9, "alt_lock.wav"},  {10, "str_bld.wav"},  {11, "sageshot.wav"}, {12, "pap_bomb.wav"},
    {13, "alt_ms.wav"},   {14, "str_rail.wav"}, {20, "go.wav"},       {21, "zenmetsu.wav"},
    {22, "boost.wav"},    {23, "taberu.wav"},   {24, "oneup.wav"},    {26, "vulcan.wav"},
    {28, "lightbal.wav"}, {29, "mgun.wav"},     {30, "hassya.wav"},   {31, "zenmetsu.wav"},
    {32, "bossout.wav"},  {33, "takepon1.wav"}, {34, "onabeam.wav"},  {35, "enmshot.wav"},
    {37, "umu.wav"},      {38, "elaser.wav"},   {39, "etama.wav"},    {50, "select.wav"},
    {51, "kettei.wav"},   {52, "cancel.wav"},   {60, "gameover.wav"}, {61, "warning.wav"},
    {62, "stgclear.wav"}, {63, "velk2.wav"},    {64, "sag_go.wav"},   {65, "sag_yara.wav"},
    {66, "sag_rec.wav"},  {67, "sag_cle.wav"},  {68, "pap_go.wav"},   {69, "pap_yara.wav"},
    {70, "pap_rec.wav"},  {71, "pap_cle.wav"},  {72, "alt_go.wav"},   {73, "alt_yara.wav"},
    {74, "alt_rec.wav"},  {75, "alt_cle.wav"},  {76, "str_go.wav"},   {77, "str_yara.wav"},
    {78, "str_rec.wav"},  {79, "str_cle.wav"},
};

// The sound-slot wave objects of the run.
CWaveData* g_pSlotWaves = nullptr;
// The single-instance mutex; held for the program's life.
win::HANDLE g_hMutex = nullptr;
win::HINSTANCE g_hInstance = nullptr;

bool KeyDown(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

// First character of a profile string minus the digit zero.
int FirstDigit(const char* value) { return static_cast<int>(static_cast<unsigned char>(value[0])) - '0'; }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void ReadString(const char* section, const char* key, const char* fallback, char* value) {
  win::GetPrivateProfileString(section, key, fallback, value, 256, kIniFile);
}

// Every global of the shell back to its value at program start, so runs in one process start alike.
void ResetGlobals() {
  g_GameState = 0;
  g_Active = 1;
  g_hWnd = nullptr;
  g_pScreen = nullptr;
  g_pBgm = nullptr;
  g_pInput = nullptr;
  g_pGameScene = nullptr;
  g_pTitleScene = nullptr;
  g_pEndingScene = nullptr;
  g_pRanking = nullptr;
  g_LoadingStep = 0;
  g_TimerId = 0;
  g_CreditStock = 4;
  g_ExtraUnlock = 0;
  SRand(1);
}

// Deletes the game scene with its input copy, the title scene, the music player and the screen.
void DeleteSceneObjects() {
  if (g_pGameScene) {
    delete[] g_pGameScene->InputSnapshot;
    g_pGameScene->InputSnapshot = nullptr;
    delete g_pGameScene;
    g_pGameScene = nullptr;
  }
  delete g_pTitleScene;
  g_pTitleScene = nullptr;
  if (g_pBgm) {
    // Stops the stream thread and releases the sound device with its buffers.
    g_pBgm->Release();
    delete g_pBgm;
    g_pBgm = nullptr;
  }
  delete g_pScreen;
  g_pScreen = nullptr;
}

}  // namespace

// The end of the program: what the process end would release, so that a run inside one process
// leaves nothing behind for the following one.
int EndProgram(int result) {
  if (g_TimerId) mm::timeKillEvent(g_TimerId);
  g_TimerId = 0;
  DeleteSceneObjects();
  delete g_pEndingScene;
  g_pEndingScene = nullptr;
  delete g_pInput;
  g_pInput = nullptr;
  delete[] g_pSlotWaves;
  g_pSlotWaves = nullptr;
  delete g_pRanking;
  g_pRanking = nullptr;
  if (g_hWnd && win::IsWindow(g_hWnd)) win::DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
  win::UnregisterClass("vantorstar2", g_hInstance);
  if (g_hMutex) win::CloseHandle(g_hMutex);
  g_hMutex = nullptr;
  // The quit message posted again at the end goes with the process; here it is taken off the queue.
  win::MSG msg;
  while (win::PeekMessage(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
  }
  return result;
}

namespace {

// Hands a finished game's results to the title's ranking entry.
void EnterRankingFromGame() {
  const Player* p = g_pGameScene->Players;
  g_pTitleScene->EnterRanking(p[0].Score, p[0].Character, p[0].Type, p[1].Score, p[1].Character, p[1].Type,
                              g_pGameScene->Difficulty);
}

}  // namespace

void RunFrame() {
  if (!g_pTitleScene || !g_pGameScene || !g_pEndingScene) return;
  switch (g_GameState) {
    case STATE_TITLE: {
      const int result = g_pTitleScene->Frame();
      if (result == STATE_EXIT) {
        win::PostMessage(g_hWnd, win::WM_CLOSE, 0, 0);
      } else if (result == STATE_PLAY) {
        g_GameState = STATE_PLAY;
        g_pInput->StopRecording();
        g_pGameScene->Difficulty = g_pTitleScene->Difficulty;
        g_pGameScene->StartLives = g_pTitleScene->Lives;
        g_pGameScene->StartStage = g_pTitleScene->StartStage;
        g_pGameScene->StartGame(g_pTitleScene->StartPlayer);
      } else if (result == STATE_DEMO) {
        g_GameState = STATE_DEMO;
        g_pInput->StopRecording();
        g_pGameScene->Difficulty = 1;
        g_pGameScene->StartLives = 4;
        g_pGameScene->StartStage = g_pTitleScene->DemoStage;
        g_pGameScene->StartGame(STATE_DEMO);
      }
      break;
    }
    case STATE_PLAY: {
      const int result = g_pGameScene->Frame(STATE_PLAY);
      if (result == STATE_PLAY) break;
      if (result == STATE_ENDING) {
        g_pEndingScene->StartEnding(g_pGameScene);
        g_GameState = STATE_ENDING;
        break;
      }
      g_pTitleScene->EnterTitle();
      g_GameState = STATE_TITLE;
      if (result != STATE_QUIT) EnterRankingFromGame();
      break;
    }
    case STATE_DEMO:
      if (g_pGameScene->Frame(STATE_DEMO) != STATE_PLAY) {
        g_GameState = STATE_TITLE;
        g_pTitleScene->EnterTitle();
      }
      break;
    case STATE_ENDING:
      if (g_pEndingScene->Frame() != STATE_ENDING) {
        g_GameState = STATE_TITLE;
        g_pTitleScene->EnterTitle();
        EnterRankingFromGame();
      }
      break;
    default:
      break;
  }
}

void ReadSettings() {
  char value[256];
  ReadString("VANTORSTAR2", "INITIALIZE", "OFF", value);
  if (std::strcmp(value, "ON") != 0) {
    win::WritePrivateProfileString("VANTORSTAR2", "INITIALIZE", "ON", kIniFile);
    win::WritePrivateProfileString("DIFFICULTY", "LEVEL", "1", kIniFile);
    win::WritePrivateProfileString("PLAYERDATA", "REST", "2", kIniFile);
    win::WritePrivateProfileString("DISPLAY", "BLTWAIT", "OFF", kIniFile);
    win::WritePrivateProfileString("DISPLAY", "HARDWARE", "ON", kIniFile);
    win::WritePrivateProfileString("DISPLAY", "SIMPLEBG", "OFF", kIniFile);
    win::WritePrivateProfileString("SOUND", "BGMVOLUME", "8", kIniFile);
    win::WritePrivateProfileString("SOUND", "SEVOLUME", "8", kIniFile);
  }
  ReadString("DIFFICULTY", "LEVEL", "1", value);
  g_Difficulty = Clamp(FirstDigit(value), 0, 3);
  // REST is taken as read when it is a digit; anything else gives the default.
  ReadString("PLAYERDATA", "REST", "2", value);
  g_Rest = value[0] >= '0' && value[0] <= '9' ? FirstDigit(value) : 2;
  ReadString("DISPLAY", "FULLSCREEN", "ON", value);
  g_FullScreen = std::strcmp(value, "OFF") == 0 ? 0 : 1;
  ReadString("DISPLAY", "BLTWAIT", "OFF", value);
  g_BltWait = std::strcmp(value, "OFF") == 0 ? 0 : 1;
  ReadString("DISPLAY", "HARDWARE", "ON", value);
  g_Hardware = std::strcmp(value, "OFF") == 0 ? 0 : 1;
  ReadString("DISPLAY", "SIMPLEBG", "OFF", value);
  g_SimpleBG = std::strcmp(value, "OFF") == 0 ? 0 : 1;
  ReadString("SOUND", "MEDIA", "PCM", value);
  g_UsePcm = std::strcmp(value, "MIDI") == 0 ? 0 : 1;
  ReadString("SOUND", "BGMVOLUME", "8", value);
  g_BgmLevel = Clamp(FirstDigit(value), 0, 8);
  ReadString("SOUND", "SEVOLUME", "8", value);
  g_SeLevel = Clamp(FirstDigit(value), 0, 8);
  ReadString("PLAYERDATA", "STAGE", "1", value);
  g_StartStage = Clamp(FirstDigit(value), 1, 6) - 1;
  // A frame period outside 0..1000 ms gives the default.
  const int frameLate = static_cast<int>(win::GetPrivateProfileInt("DISPLAY", "FRAMELATE", 25, kIniFile));
  g_FrameLate = frameLate >= 0 && frameLate <= 1000 ? frameLate : 25;
}

int CreateMainWindow(win::HINSTANCE instance, int show) {
  (void)show;
  win::WNDCLASS wc;
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &MainWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, "IDI_ICON1");
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "vantorstar2";
  if (!win::RegisterClass(&wc)) return 0;
  g_hWnd = win::CreateWindow("vantorstar2", "Vantor Star 2", win::WS_MINIMIZE | win::WS_CAPTION, 0, 0, 640,
                             496, nullptr, nullptr, instance, nullptr);
  return g_hWnd ? 1 : 0;
}

win::LRESULT MainWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_DESTROY:
      DeleteSceneObjects();
      win::ShowCursor(win::TRUE);
      g_GameState = STATE_EXIT;
      win::PostQuitMessage(0);
      if (g_TimerId) mm::timeKillEvent(g_TimerId);
      g_TimerId = 0;
      return 0;
    case win::WM_PAINT:  // never validated: a paint message is always waiting for the frame loop
      return 0;
    case win::WM_ACTIVATEAPP:
      g_Active = static_cast<int>(wParam);
      if (g_pScreen) {
        if (wParam == 1)
          g_pScreen->Restore();
        else
          g_pScreen->Deactivate();
      }
      return 0;
    case win::WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == win::SC_KEYMENU) return 0;
      break;
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

void InputTimerProc(mm::UINT, mm::UINT, mm::DWORD_PTR, mm::DWORD_PTR, mm::DWORD_PTR) {
  if (g_pInput) g_pInput->Sample();
}

int LoadingProgress() {
  if (!g_pScreen) return 0;
  win::MSG msg;
  if (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
    if (msg.message == win::WM_QUIT || KeyDown(win::VK_ESCAPE)) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  if (!g_pScreen) return 0;
  g_pScreen->SetFillColor(255);
  g_pScreen->Clear(0, 0, 640, 480, 255);
  dd::IDirectDrawSurface3* back = g_pScreen->GetBackBuffer();
  dd::IDirectDrawSurface3* picture = g_pScreen->GetSlotSurface(kLoadingSlot);
  if (back && picture) {
    win::RECT source{0, 0, 320, 400};
    back->BltFast(160, 0, picture, &source, dd::DDBLTFAST_NOCOLORKEY | dd::DDBLTFAST_WAIT);
    if (g_LoadingStep > 0) {
      win::RECT bar{160, 400, 160 + 8 * g_LoadingStep, 416};
      back->BltFast(160, 400, picture, &bar, dd::DDBLTFAST_NOCOLORKEY | dd::DDBLTFAST_WAIT);
    }
  }
  g_pScreen->Present(1);
  if (g_LoadingStep < 40) ++g_LoadingStep;
  return 1;
}

// Closed (or Escape pressed) before the game was ready.
int EndWhileLoading() { return EndProgram(hako::endline::EndWith(-1, "closed while loading")); }

int StartProgram(win::HINSTANCE instance, int show) {
  ResetGlobals();
  g_hInstance = instance;
  // 1. One copy at a time.
  g_hMutex = win::CreateMutex(nullptr, win::FALSE, "vn2mutex");
  const win::DWORD wait = win::WaitForSingleObject(g_hMutex, 0);
  if (wait != win::WAIT_OBJECT_0 && wait != kWaitAbandoned)
    return EndProgram(hako::endline::EndWith(-1, "vntr2 is already running; this copy ends"));
  // The ranking file is created or normalised only by the copy that runs.
  g_pRanking = new CRanking();

  // 2. The sound-slot wave objects.
  g_pSlotWaves = new CWaveData[kSlotCount];
  // 3. The window.
  if (!CreateMainWindow(instance, show))
    return EndProgram(hako::endline::EndWith(-1, "the main window could not be made"));
  // 4. The settings.
  ReadSettings();
  // 5.
  g_GameState = STATE_TITLE;
  win::ShowWindow(g_hWnd, show);
  win::UpdateWindow(g_hWnd);
  // 6. The screen.
  g_pScreen = new QormDD();
  if (g_pScreen->Init(g_hWnd, g_FullScreen ? QORMDD_640x480_FULLSCREEN : QORMDD_640x480_WINDOW, g_Hardware) !=
      1)
    return EndProgram(hako::endline::EndWith(2, "the screen could not be set up"));
  // 7. The loading picture.
  g_pScreen->LoadSlotFile("bm\\vn2catch.bmp", kLoadingSlot, 1, 0, 0, 256);
  if (!LoadingProgress()) return EndWhileLoading();
  // 8. The music player and the stream tunes.
  g_pBgm = new CBgmPlayer(g_hWnd);
  if (g_UsePcm) {
    g_pBgm->SetMode(BGM_STREAM);
    char name[] = "bgm\\vn2bgm02.wav";
    for (int tune = 0; tune < STREAM_TUNE_COUNT; ++tune) {
      name[10] = static_cast<char>('0' + tune / 10);
      name[11] = static_cast<char>('0' + tune % 10);
      g_pBgm->LoadStreamTune(tune, name);
      if (!LoadingProgress()) return EndWhileLoading();
    }
  } else {
    g_pBgm->SetMode(BGM_MIDI);
  }
  // 9. The sound slots: the resource sound everywhere, then the files.
  for (int slot = 0; slot < kSlotCount; ++slot) g_pSlotWaves[slot].LoadResource(kWaveResource, instance);
  for (const SlotFile& f : kSlotFiles) {
    char name[64];
    std::snprintf(name, sizeof name, "waveres\\%s", f.file);
    g_pSlotWaves[f.slot].LoadFile(name);
  }
  ++g_LoadingStep;
  if (!LoadingProgress()) return EndWhileLoading();
  // 10. Input (with the demo capture) and the first 24 stream tunes made ready.
  g_pInput = new CInputDevice();
  // The attract demo plays this capture: the game library passes over an absent one silently.
  if (win::GetFileAttributes("vntr2.cap") == win::INVALID_FILE_ATTRIBUTES)
    hako::files::ReportUnloadable("vntr2.cap", hako::files::OpenFailure());
  for (int tune = 0; tune < 24; ++tune) g_pBgm->PrepareStreamTune(tune);
  if (!LoadingProgress()) return EndWhileLoading();
  // 11. The scenes, each with its sound part set up.
  g_pGameScene = new CGameScene(g_pScreen);
  g_pGameScene->CSoundPlayer::Init(g_hWnd);
  g_pEndingScene = new CEndingScene(g_pScreen);
  g_pEndingScene->CSoundPlayer::Init(g_hWnd);
  g_pTitleScene = new CTitleScene(g_pScreen);
  g_pTitleScene->CSoundPlayer::Init(g_hWnd);
  // 12. Volumes in hundredths of a decibel: level 8 is 0, level 0 (-2000) is silent.
  g_MusicVolume = g_BgmLevel * 250 - 2000;
  g_EffectVolume = g_SeLevel * 250 - 2000;
  if (!LoadingProgress()) return EndWhileLoading();
  // 13. The static sound buffers, shared by every sound player.
  for (int slot = 0; slot < kSlotCount; ++slot) g_pGameScene->CreateBuffer(slot, &g_pSlotWaves[slot]);
  if (!LoadingProgress()) return EndWhileLoading();
  // 14. The settings the title hands on to each game.
  g_pTitleScene->Difficulty = g_Difficulty;
  g_pTitleScene->Lives = g_Rest;
  g_pTitleScene->StartStage = g_StartStage;
  g_LoadingStep = 40;
  if (!LoadingProgress()) return EndWhileLoading();
  // 15.
  g_pScreen->Clear(0, 0, 640, 480, g_pScreen->GetFillColor());
  g_pScreen->Present(1);
  win::ShowCursor(win::FALSE);
  g_TimerId = mm::timeSetEvent(12, 12, &InputTimerProc, 0, mm::TIME_PERIODIC);
  return 0;
}

int RunProgramLoop() {
  // The frame loop: one message and one frame per pass, paced to g_FrameLate.
  win::MSG msg;
  for (;;) {
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
    const win::DWORD t0 = mm::timeGetTime();
    if (g_Active) RunFrame();
    if (msg.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      delete[] g_pSlotWaves;
      g_pSlotWaves = nullptr;
      return 0;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    while (mm::timeGetTime() - t0 < static_cast<win::DWORD>(g_FrameLate)) {
    }
  }
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE, char*, int show) {
  const int early = StartProgram(instance, show);
  if (early != 0) return early;
  // 16. The frame loop.
  return EndProgram(RunProgramLoop());
}
