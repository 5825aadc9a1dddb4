// zelkou: the program-wide values, the program entry and window, and the game states.
#pragma once
#include <cstdint>

#include "gamelib/game_random.h"
#include "gamelib/sound_player.h"
#include "minigames/rime256/rime256.h"
#include "minigames/rime256/twin_stick_input.h"
#include "minigames/zelkou/zelkou_tables.h"
#include "platform/core/wintypes.h"

class CGameObject;
class CPlayer;

struct ZelkouGlobals {
  win::HWND window = nullptr;
  Rime256* screen = nullptr;
  CSoundPlayer* sound = nullptr;
  CTwinStickInput* input = nullptr;
  int displayMode = 0;                               // 0..2, changed by F4
  int buildBlendTables = 1;                          // 0 in the low-spec setting
  std::uint32_t glowFlags = FLAGS_ADDITIVE_CENTRED;  // glowing shots
  int state = STATE_TITLE;
  int T = 0;  // frames in the title and game over, the difficulty in play
  int spawn = 0;
  std::int32_t score = 0;
  std::int32_t highScore = 0;
  std::int32_t rate = 1;
  CPlayer* player = nullptr;
  CGameObject* objects[OBJECT_SLOTS] = {};
  CGameRandom random;
};
extern ZelkouGlobals g_Zelkou;

// The program's random generator (0..32767).
inline int Rand() { return g_Zelkou.random.Rand(); }

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
int CreateMainWindow(win::HINSTANCE instance);
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// Reads .\zelkou.ini (writing the defaults first unless INITIALIZE is "ON") into the globals.
void ReadSettings();

void InitGame();
void StartGame();
void StepGame();
void StepTitle();
void StepPlay();
void StepGameOver();
// Frees the player and every object (the program's end).
void DeleteObjects();

void SpawnBullet(std::int32_t x, std::int32_t y, std::int32_t speed, double angle, int variant);
void SpawnEnemy(std::int32_t x, std::int32_t y, int type);
void SpawnItem(std::int32_t x, std::int32_t y, int value);
void StepObjects();
void DrawObjects();
