// zofina: a one-screen jump-and-dodge game. The program shell, the title scene and the play scene
// with its flyer, bullet and item tables.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "gamelib/game_random.h"
#include "gamelib/qorm_dd.h"
#include "gamelib/simple_input.h"
#include "gamelib/sprite_table.h"
#include "gamelib/wave_data.h"
#include "platform/core/wintypes.h"
#include "platform/win/window.h"

class CZofinaTitleScene : public CSpriteTableMini {
 public:
  CZofinaTitleScene() : input(SimpleInputForm::Zofina) {}
  void Reset();
  int Frame();

  CWaveData* chime = nullptr;  // the title chime, owned by WinMain
  CSimpleInput input;
  int fadeLevel = 0;  // 0..255
  int phase = 0;      // 0 slide, 1 flash and picture, 2 still
  int slidePosition = 0;
};

struct Flyer {
  std::int32_t x, y, vx, vy;
  std::int32_t fireTimer;
  std::int32_t toggle;  // animation frame 0/1
  std::int32_t state;   // FLYER_FLYING or FLYER_FREE
};

struct Bullet {
  std::int32_t kind;          // 0 free, 1-4 flying, 5-7 splash
  std::int32_t x, y;          // pixels
  std::int32_t vx, vy;        // 1/4096 pixel per frame
  std::int32_t fineX, fineY;  // 1/4096 pixel
};

struct Item {
  std::int32_t x, y, counter, parameter;
  std::int32_t motion;   // 0-3 falling, ITEM_CAUGHT, ITEM_BURST, ITEM_FREE
  std::int32_t picture;  // 0-3 good, 4-7 bad, 8-11 burst
};

struct Player {
  std::int32_t x, y;  // top-left of the 48x64 character; y 400 stands on the ground
  std::int32_t vy;
  std::int32_t jumps;  // 0..2
  std::int32_t frame;  // 0..3, 24 while dying
  std::int32_t dying;
  std::int32_t stun;
  std::int32_t rising;
};

constexpr std::int32_t FLYER_FLYING = 1;
constexpr std::int32_t FLYER_FREE = 1999;
constexpr std::int32_t ITEM_CAUGHT = 44;
constexpr std::int32_t ITEM_BURST = 45;
constexpr std::int32_t ITEM_FREE = 1999;
constexpr std::int32_t GROUND_Y = 400;
// Scores stop here; ten digits on the score display always suffice.
constexpr std::int32_t kScoreCap = 2147483647;
// The play frame counter stops here; it only slows its own effects further.
constexpr std::int32_t kPlayFrameCap = 2147483647;

class CZofinaPlayScene : public CSpriteTableMini {
 public:
  static constexpr int kFlyers = 64;
  static constexpr int kBullets = 384;
  static constexpr int kItems = 64;

  explicit CZofinaPlayScene(win::HINSTANCE instance);
  void Init();
  int Frame();
  void SpawnItem();
  void UpdateItems();
  void SpawnBurst();
  void SpawnFlyer();
  void UpdateFlyers();
  void FireFan(int x, int y, int speed, int kind, int count, double spacing, double baseAngle);
  int UpdateBullets();
  void DrawNumber(std::int32_t value, int rightX, int y, int group, int step);
  void AddScore(std::int32_t points);

  CSimpleInput input;
  std::int32_t score = 0;
  std::int32_t hiScore = 0;
  std::int32_t playFrames = 0;
  std::int32_t flyerSpawnTimer = 0;
  std::array<Flyer, kFlyers> flyers{};
  std::array<Bullet, kBullets> bullets{};
  Player player{};
  std::array<Item, kItems> items{};
  std::int32_t itemSpawnTimer = 0;
  std::int32_t itemSpawnInterval = 0;
  std::int32_t gameOverCounter = 0;
  std::unique_ptr<CWaveData> hitSound;  // lives as long as the scene

 private:
  void Hide(int entry);
};

// atan2(y2 - y1, x2 - x1) in radians.
double AngleTo(int x1, int y1, int x2, int y2);

// The screen's habits in this program: "BM" pictures, its error texts, slots rebuilt after a loss.
QormDDOptions ZofinaScreenOptions();

// The program's one random generator (state 1 at each start of the program).
CGameRandom& ZofinaRandom();
int Random(int n);

win::ATOM RegisterMainClass(win::HINSTANCE instance);
win::HWND CreateMainWindow(win::HINSTANCE instance, int showCommand);
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
int PumpMessages();
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int showCommand);
