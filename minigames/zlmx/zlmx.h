// zlmx: the defence game object on the game library's sprite table and sound player, and the
// program shell that runs it.
#pragma once
#include <cstdint>
#include <memory>

#include "gamelib/game_random.h"
#include "gamelib/qorm_dd.h"
#include "gamelib/simple_input.h"
#include "gamelib/sound_player.h"
#include "gamelib/sprite_table.h"
#include "minigames/zlmx/zlmx_tables.h"
#include "platform/core/wintypes.h"

namespace zlmx {

struct Shot {
  std::int32_t active;
  std::int32_t x, y;  // 1/1024 pixel
  std::int32_t vx, vy;
};

struct Object {
  std::int32_t kind;  // 0 = free slot
  std::int32_t x, y;  // 1/1024 pixel
  std::int32_t vx, vy;
  std::int32_t animation;
  std::int32_t fireTimer;
  std::int32_t objectClass;
};

struct Star {
  std::int32_t x, y, speed;  // whole pixels
};

// The program's one random generator.
CGameRandom& Random();
int RandomRange(int low, int high);  // a fresh draw modulo (high - low + 1) plus low

// Direction from point 1 to point 2 in radians.
double AngleTo(double x1, double y1, double x2, double y2);

class CDefenceGame : public CSpriteTableMini, public CSoundPlayer {
 public:
  explicit CDefenceGame(QormDD* screen);

  int Init(QormDD* screen);
  int ResetPlay();
  int Frame();
  int MovePlayer();
  int FireShots();
  int MoveShots();
  int Spawn(int kind, int x, int y);
  int UpdateObjects();
  int DrawBackground();

  // Player, 1/1024 pixel (centre).
  std::int32_t playerX = 0, playerY = 0, playerVX = 0, playerVY = 0;
  std::int32_t lives = 0;
  Shot shots[kShots] = {};
  Object objects[kObjects] = {};
  Star stars[kStars] = {};
  std::unique_ptr<CSimpleInput> input;
  std::int32_t timer = 0;
  std::int32_t kills = 0;
  std::int32_t liveCount = 0;
  std::array<StageDef, kStages> stages{};
  std::int32_t score = 0;
  std::int32_t hiScore = 0;
  std::int32_t stage = 0;
  std::int32_t loop = 1;
  std::int32_t state = STATE_TITLE;
  // Held wider than the score, which saturates, so the extra lives stop instead of repeating.
  std::int64_t nextExtraLife = kFirstExtraLife;

 private:
  void StepState();
  void ClearTables();
  void ShowLifeIcons();
  void HideEntry(int entry) { SetSprite(entry, 0, 0, 0, 0, 0); }
  void ShowBanner(int cell, int x, int y) { SetSprite(ENTRY_BANNER, x, y, cell, 1, 0); }
  void ObjectBehaviour(Object& o);
  void HitEnemy(Object& enemy, Shot& shot);
  void AddScore(int points);
  void SpawnVolley(int kind, int count, const Object& from);
};

}  // namespace zlmx

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
int CreateMainWindow(win::HINSTANCE instance);
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int showCommand);
// The background drawn once into both buffers of the flip chain (with a present after each).
void DrawBackgroundIntoFlipChain(zlmx::CDefenceGame& game);
// The game of the last run (tests look at it after the program returns).
zlmx::CDefenceGame* ZlmxGame();
