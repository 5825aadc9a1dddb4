// CGameScene: construction, set-up, the start of a game or of the attract demo and the frame.
#include "vntr2/game_scene.h"

#include <cstring>

#include "vntr2/vntr2.h"

CGameScene::CGameScene() = default;

CGameScene::CGameScene(QormDD* screen) { Init(screen); }

CGameScene::~CGameScene() = default;

int CGameScene::Init(QormDD* screen) {
  Attach(screen);
  InputSnapshot = new std::int32_t[INPUT_SNAPSHOT_COUNT]();
  RankFraction = 0;
  FadeLevel = 0;
  FadeStep = 0;
  std::memset(TextSprites, 0, sizeof TextSprites);
  WarningTimer = 0;
  StartStage = 0;
  if (screen) {
    screen->LoadSlotFile("bm\\default.bmp", 0, 1, 1, 0, 256);
    screen->LoadSlotFile("bm\\default.bmp", 3, 0, 1, 0, 256);
    screen->LoadSlotFile("bm\\gamefont.bmp", 9, 0, 0, 0, 256);
  }
  return 1;
}

int CGameScene::StartGame(int mode) {
  TimeStop = 0;
  BulletClearTimer = 0;
  Credits = g_CreditStock;
  if (Credits > 9) Credits = Credits < 25 ? 9 : 200;
  std::memset(Circles, 0, sizeof Circles);
  std::memset(TextSprites, 0, sizeof TextSprites);
  std::memset(Players, 0, sizeof Players);
  SmallItemType = 1;
  LargeItemType = 8;
  KillCount = 0;
  DropCount = 0;
  WarningTimer = 0;
  FrameCounter = 0;
  PhaseCounter = 0;
  PlayPhase = mode == STATE_DEMO ? PLAY_MAIN : PLAY_SELECT;
  static constexpr int kStartRank[4] = {0, 16000, 40000, 80000};
  Rank = Difficulty >= 0 && Difficulty <= 3 ? kStartRank[Difficulty] : 0;
  return 1;
}

int CGameScene::Frame(int mode) {
  // Play is not built yet: a game ends at once, as after a game over, and the demo is over.
  return mode == STATE_DEMO ? 0 : STATE_TITLE;
}

void CGameScene::PutText(int, int, int, const char*, int) {}

void CGameScene::DrawText() {}

void CGameScene::FadeIn() {
  FadeLevel = 0;
  FadeStep = 1;
  FadeTick = 0;
}

void CGameScene::FadeOut() {
  FadeLevel = 6;
  FadeStep = -1;
  FadeTick = 0;
}
