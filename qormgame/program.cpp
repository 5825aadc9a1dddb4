// qormgame's program shell: single instance, the main window, the start dialog, the settings,
// the display and sound set-up, and the scene loop with its frame pacing and Esc rule.
#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/core/resources.h"
#include "platform/core/sync.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/qormgame.h"
#include "qormgame/scenes.h"
#include "qormgame/screen.h"
#include "qormgame/settings.h"
#include "qormgame/sound_effects.h"
#include "qormgame/stage_sheets.h"

// Built in WinMain and reset in Shutdown. The play scene reads the title's choices through these
// objects, and RunScene switches between them by g_Qorm.sceneCode.
std::optional<CTitleMenu> g_Title;
std::optional<CPlayScene> g_Play;
std::optional<CEndingShow> g_Ending;

namespace {

// Used both to register the window class and to look for an existing window of another copy with
// FindWindow.
constexpr const char* kClassName = "OurDemoClass";
// Another copy in another process is found through this name.
constexpr const char* kInstanceMutex = "qormgame OurDemoClass";

// The high bit of GetAsyncKeyState's result is set while the key is physically down at the moment
// of the call, so this reports the key's current state rather than a queued press.
bool KeyDown(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

// What ends every run: sheets, palette, display and sound released, the scenes destroyed.
int Shutdown(int code, win::HANDLE instanceMutex) {
  DeleteSheetPictures();
  CDib::ReleasePalette();
  ReleaseDirectDraw();
  ReleaseDirectSound();
  g_Ending.reset();
  g_Play.reset();
  g_Title.reset();
  if (instanceMutex) win::CloseHandle(instanceMutex);
  return code;
}

// A game from the title: the choices copied into the play scene, stage and round read again.
void StartGame() {
  // Both optionals must already hold objects, which WinMain guarantees by emplacing them before
  // the loop starts.
  CPlayScene& play = *g_Play;
  const CTitleMenu& title = *g_Title;
  play.shipType = title.characterChoice;
  play.controlMode = title.controlMode;
  play.bgMode = title.bgMode;
  play.level = title.level;
  play.lives = title.lives;
  // ReadStartStage keeps the stage within 1..5 and ReadStartRound keeps the round at least 1, so
  // the SCENE_LOADSTAGE step always finds a stage it can load.
  g_Qorm.currentStage = ReadStartStage();
  play.round = ReadStartRound();
  // Example: level 2 gives 2*2*20000 = 80000; from round 2 on, (2+1)*25000 = 75000 is added, for a
  // rank of 155000.
  play.rank = play.level * play.level * 20000;
  if (play.round > 1) play.rank += (play.level + 1) * 25000;
  play.score = 0;
  play.extendsGiven = 0;
  // The play scene is not entered directly: RunScene loads the stage's sheets on its next call and
  // only then switches to SCENE_PLAY.
  g_Qorm.sceneCode = SCENE_LOADSTAGE;
}

// The attract demo: stage 1 without music and without a ship, the ranking shown over it.
bool StartDemo() {
  CPlayScene& play = *g_Play;
  play.bgMode = g_Title->bgMode;
  g_Qorm.currentStage = 1;
  // On failure the display has already been released by LoadSheets, and RunScene passes the false
  // result on so the program ends.
  if (!LoadStageSheets(1)) return false;
  play.InitStage();
  if (play.stageMusic) play.stageMusic->Stop();
  play.round = 1;
  g_Qorm.sceneCode = SCENE_PLAY;
  // These demo values are written after InitStage, so they are what the first play frame of the
  // demo sees.
  play.playerState = SHIP_RANKING;
  play.playerTimer = 400;
  play.playerY = 999;
  return true;
}

// The title sheets are reloaded before Init because the play scene or the ending replaced them.
bool BackToTitle() {
  if (!LoadTitleSheets()) return false;
  g_Title->Init();
  return true;
}

// One frame of the current scene. False when a sheet set could not be loaded: the display is
// gone then and the program ends.
bool RunScene() {
  // Handled before the switch so the stage load and the first play frame happen in the same call.
  // A stage outside 1..5 loads nothing but still moves on to play.
  if (g_Qorm.sceneCode == SCENE_LOADSTAGE) {
    if (g_Qorm.currentStage >= 1 && g_Qorm.currentStage <= 5) {
      if (!LoadStageSheets(g_Qorm.currentStage)) return false;
      g_Play->InitStage();
    }
    g_Qorm.sceneCode = SCENE_PLAY;
  }
  switch (g_Qorm.sceneCode) {
    case SCENE_TITLE:
      // The scene's Frame result replaces the scene code, so each scene chooses its own successor.
      g_Qorm.sceneCode = g_Title->Frame();
      if (g_Qorm.sceneCode == SCENE_PLAY) {
        StartGame();
      } else if (g_Qorm.sceneCode == SCENE_DEMO) {
        if (!StartDemo()) return false;
      }
      break;
    case SCENE_PLAY:
      g_Qorm.sceneCode = g_Play->Frame();
      if (g_Qorm.sceneCode == SCENE_TITLE) {
        if (!BackToTitle()) return false;
      } else if (g_Qorm.sceneCode == SCENE_ENDING) {
        g_Ending->Start();
      }
      break;
    case SCENE_ENDING: {
      g_Qorm.sceneCode = g_Ending->Frame();
      if (g_Qorm.sceneCode == SCENE_TITLE && !BackToTitle()) return false;
      // The request is cleared before loading so each picture is loaded once. An index outside
      // 0..11 clears the request without loading anything.
      if (g_Ending->pictureRequest == 1) {
        g_Ending->pictureRequest = 0;
        if (g_Ending->pictureIndex >= 0 && g_Ending->pictureIndex <= 11 &&
            !LoadEndingPicture(g_Ending->pictureIndex)) {
          return false;
        }
      }
      break;
    }
    default:
      break;
  }
  // No frame is presented while a stage load is pending; the next call loads the sheets first and
  // then presents.
  if (g_Qorm.sceneCode != SCENE_LOADSTAGE) PresentFrame();
  return true;
}

}  // namespace

int LoadTitleSheets() {
  return LoadSheets(kTitleSheets.sprite, kTitleSheets.background, kTitleSheets.standard);
}

int LoadStageSheets(int stage) {
  if (stage < 1 || stage > 5) return 0;
  const SheetSet& s = kStageSheets[stage - 1];
  return LoadSheets(s.sprite, s.background, s.standard);
}

int LoadEndingPicture(int index) {
  if (index < 0 || index > 11) return 0;
  // The same picture serves as both the sprite sheet and the background sheet, while the default
  // sheet stays fixed. The range check repeats the one in RunScene.
  return LoadSheets(kEndingPictures[index], kEndingPictures[index], kEndingDefaultSheet);
}

int RegisterWindowClass(win::HINSTANCE instance) {
  win::WNDCLASS wc;
  wc.style = win::CS_OWNDC | win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = &WindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, win::MAKEINTRESOURCE(IDI_VANTOR));
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.hbrBackground = static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kClassName;
  return win::RegisterClass(&wc);
}

// The window size matches the 640x480 display mode that InitDirectDraw sets.
win::HWND CreateMainWindow(win::HINSTANCE instance, int) {
  return win::CreateWindow(kClassName, "Vantor star", win::WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                           instance, nullptr);
}

win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_CREATE:
      // The window stays hidden until WinMain restores it after the start dialog.
      win::ShowWindow(window, win::SW_HIDE);
      return 0;
    case win::WM_DESTROY:
      // Undoes the ShowCursor(FALSE) from WinMain.
      win::ShowCursor(win::TRUE);
      win::PostQuitMessage(0);
      return 0;
    case win::WM_SIZE:
      win::InvalidateRect(window, nullptr, win::TRUE);
      return 0;
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      // BeginPaint and EndPaint validate the update region, so WM_PAINT is not sent again and
      // again. The display itself is drawn only through DirectDraw.
      win::BeginPaint(window, &paint);
      win::EndPaint(window, &paint);
      return 0;
    }
    case win::WM_ACTIVATEAPP:
      // Nonzero while the program is active. Both RunScene and PresentFrame are skipped while it
      // is 0. The message then also goes on to DefWindowProc.
      g_Qorm.appActive = wParam;
      break;
    default:
      break;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

int PumpWindowMessages() {
  win::MSG msg;
  // The queue is drained fully, so one frame handles every message that arrived since the last
  // one.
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

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char*, int show) {
  // The globals are reset and the scenes rebuilt, so a second WinMain in the same process starts
  // from the same state as the first.
  g_Qorm = QormGlobals{};
  ResetRenderer();
  g_Title.emplace();
  g_Play.emplace();
  g_Ending.emplace();
  g_Qorm.instance = instance;
  // If registration fails but a window of the class already exists, the code goes on; the
  // FindWindow check below then ends the run normally.
  if (!previous && !RegisterWindowClass(instance) && !win::FindWindow(kClassName, nullptr)) {
    return Shutdown(hako::endline::EndWith(EXIT_SETUP_FAILED, "the window class could not be registered"),
                    nullptr);
  }
  win::HANDLE instanceMutex = win::CreateMutex(nullptr, win::FALSE, kInstanceMutex);
  // The handle is returned even when the mutex already exists, so it is still closed by Shutdown.
  const bool otherCopy = instanceMutex && win::GetLastError() == win::ERROR_ALREADY_EXISTS;
  if (otherCopy || win::FindWindow(kClassName, nullptr)) return Shutdown(EXIT_NORMAL, instanceMutex);

  g_Qorm.mainWindow = CreateMainWindow(instance, show);
  if (!g_Qorm.mainWindow)
    return Shutdown(hako::endline::EndWith(EXIT_NO_WINDOW, "the main window could not be made"),
                    instanceMutex);

  g_Qorm.useHardware = 1;
  g_Qorm.startGame = 1;
  RegisterAccelDialog();
  // The modal start dialog sets useHardware and startGame before the display is set up.
  win::DialogBox(instance, win::MAKEINTRESOURCE(IDD_ACCEL), g_Qorm.mainWindow, &AccelDialogProc);
  if (g_Qorm.startGame == 0)
    return Shutdown(hako::endline::EndWith(EXIT_NO_WINDOW, "the start dialog was closed"), instanceMutex);

  win::ShowCursor(win::FALSE);
  win::ShowWindow(g_Qorm.mainWindow, win::SW_RESTORE);

  const StartupSettings settings = ReadStartupSettings();
  g_Title->level = settings.level;
  g_Title->lives = settings.lives;
  g_Title->bgMode = settings.bgMode;
  // This value is not range-checked here. StartGame reads the stage again within 1..5 before any
  // stage is loaded.
  g_Qorm.currentStage = settings.stage;
  g_Qorm.frameLate = settings.frameLate;
  g_Title->controlMode = settings.controlMode;
  g_Qorm.sceneCode = SCENE_TITLE;

  // InitDirectDraw needs mainWindow and useHardware, both set above, and it loads the title sheets
  // itself.
  if (InitDirectDraw() != 1)
    return Shutdown(hako::endline::EndWith(EXIT_SETUP_FAILED, "the screen could not be set up"),
                    instanceMutex);
  if (InitDirectSound() != 1)
    return Shutdown(hako::endline::EndWith(EXIT_SETUP_FAILED, "the sound could not be set up"),
                    instanceMutex);

  int code = EXIT_NORMAL;
  for (;;) {
    g_Qorm.frameStart = mm::timeGetTime();
    // Example: at a 25 ms frame period, Esc must be held for 11 consecutive frames (about 275 ms)
    // before WM_CLOSE is posted. It is posted again on every further frame while the key stays
    // down.
    g_Qorm.escHoldFrames = KeyDown(win::VK_ESCAPE) ? g_Qorm.escHoldFrames + 1 : 0;
    if (g_Qorm.escHoldFrames > 10) win::PostMessage(g_Qorm.mainWindow, win::WM_CLOSE, 0, 0);
    // While the program is inactive no scene runs, but messages are still pumped and the frame
    // pacing still applies.
    if (g_Qorm.appActive != 0 && !RunScene()) {
      code = hako::endline::EndWith(EXIT_SETUP_FAILED, "the game's pictures could not be loaded");
      break;
    }
    // A looping tune whose last buffer has played starts again here, on the main thread.
    CMidiStreamPlayer::PollRestarts();
    // A normal end comes through here: DefWindowProc handles WM_CLOSE by destroying the window,
    // WM_DESTROY posts the quit, and the pump sees WM_QUIT.
    if (!PumpWindowMessages()) break;
    // The busy wait uses unsigned subtraction, so it survives timeGetTime wrapping. Example: with
    // frameStart 0xFFFFFFF0 and a current time of 0x00000009, the difference is 25.
    while (static_cast<std::uint32_t>(mm::timeGetTime() - g_Qorm.frameStart) <
           static_cast<std::uint32_t>(g_Qorm.frameLate)) {
    }
  }
  // On a normal end the window is already destroyed; it is destroyed here only on the error path.
  if (code != EXIT_NORMAL && g_Qorm.mainWindow) win::DestroyWindow(g_Qorm.mainWindow);
  return Shutdown(code, instanceMutex);
}
