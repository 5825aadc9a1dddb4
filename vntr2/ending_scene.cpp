// CEndingScene: construction, set-up, the start of an ending and the frame.
#include "vntr2/ending_scene.h"

#include "vntr2/vntr2.h"

CEndingScene::CEndingScene() = default;

CEndingScene::CEndingScene(QormDD* screen) { Init(screen); }

CEndingScene::~CEndingScene() = default;

int CEndingScene::Init(QormDD* screen) {
  Attach(screen);
  if (screen) {
    screen->LoadSlotFile("bm\\default.bmp", 0, 1, 1, 0, 255);
    screen->LoadSlotFile("bm\\endfont.bmp", 3, 1, 1, 128, 96);
  }
  return 1;
}

int CEndingScene::StartEnding(CGameScene* game) {
  Game = game;
  TableIndex = 0;
  ScrollLine = 0;
  RollEnd = 0;
  Phase = ENDING_DONE;
  return 1;
}

int CEndingScene::Frame() {
  // The staff roll is not built yet: the ending is over at once.
  return STATE_TITLE;
}

int CEndingScene::StaffRoll() { return ENDING_DONE; }

int CEndingScene::ExtraEnding() { return ENDING_DONE; }
