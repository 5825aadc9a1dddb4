// CGameScene's stage backgrounds: loading (the character-select backdrop and each stage's fill
// colour and pictures before its own steps), the per-frame step with the common movement of the
// background objects, and the foreground layer drawn over the sprites.
#include "vntr2/background_stages.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

using namespace vntr2_bg;

namespace {

// Pictures of a stage: the main one (slot 4, palette entries 128..223), the second (slot 5) and
// the third (slot 8, system memory for stages 1 and 2).
struct BackgroundLoad {
  int FillColor;
  const char* Main;
  const char* Second;
  const char* Third;
  int ThirdVideoMemory;
};

constexpr BackgroundLoad kBackgroundLoads[6] = {
    {100, "bm\\bg_st1.bmp", "bm\\bg_st1_b.bmp", "bm\\bg_st1_a.bmp", 0},
    {100, "bm\\bg_st2.bmp", "bm\\bg_st2_b.bmp", "bm\\bg_st2_a.bmp", 0},
    {231, "bm\\bg_st3.bmp", "bm\\bg_st3_b.bmp", nullptr, 1},
    {159, "bm\\bg_st4.bmp", "bm\\bg_st4_b.bmp", nullptr, 1},
    {101, "bm\\bg_st5.bmp", nullptr, nullptr, 1},
    {101, "bm\\bg_st6_b.bmp", "bm\\bg_st6_a.bmp", "bm\\bg_st6.bmp", 1},
};

using StageStep = void (*)(CGameScene&);
constexpr StageStep kLoadSteps[6] = {LoadStage1, LoadStage2, LoadStage3, LoadStage4, LoadStage5, LoadStage6};
constexpr StageStep kFrameSteps[6] = {StepStage1, StepStage2, StepStage3, StepStage4, StepStage5, StepStage6};

}  // namespace

void CGameScene::LoadBackground(int stage) {
  BgPhase = 0;
  BgCounter = 0;
  QormDD* screen = GetScreen();
  if (stage == STAGE_SELECT) {
    BgFillColor = 102;
    SetFillColor(102);
    if (screen) screen->LoadSlotFile("bm\\charasel.bmp", 3, 1, 1, 128, 96);
    for (int n = 0; n < 8; ++n)
      BgObjects[n] = BgObject{512000 * n, 65536 * n, -1200, 1536, BgObjects[n].A, BgObjects[n].B};
    return;
  }
  if (stage < 0 || stage > 5) return;
  const BackgroundLoad& load = kBackgroundLoads[stage];
  BgFillColor = load.FillColor;
  SetFillColor(load.FillColor);
  if (screen) {
    screen->LoadSlotFile(load.Main, 4, 1, 1, 128, 96);
    if (load.Second) screen->LoadSlotFile(load.Second, 5, 0, 1, 0, 256);
    if (load.Third) screen->LoadSlotFile(load.Third, 8, 0, load.ThirdVideoMemory, 0, 256);
  }
  kLoadSteps[stage](*this);
}

void CGameScene::BackgroundRutine() {
  Clear();
  if (Stage >= 0 && Stage <= 5) kFrameSteps[Stage](*this);
  // The background stands still (but is drawn) during the select, the pause and the continue.
  if (PlayPhase == PLAY_MAIN || PlayPhase == PLAY_GAMEOVER) {
    BgCounter += 1;
    for (BgObject& o : BgObjects) {
      o.X = Add(o.X, o.VX);
      o.Y = Add(o.Y, o.VY);
    }
  }
}

void CGameScene::DrawForeground() {
  switch (Stage) {
    case 0:
      if (BgPhase == 0) {
        PutAt(*this, 1018, BgObjects[8], true);
        Put(*this, 1018, Px(BgObjects[8].X) + 640, Px(BgObjects[8].Y), true);
      }
      break;
    case 1:
      if (BgPhase == 0) {
        const int x = Px(BgObjects[12].X), y = Px(BgObjects[12].Y);
        PutPart(*this, 4, 0, 160, 288, 192, x, y, true);
        PutPart(*this, 4, 288, 160, 96, 192, x, y + 192, true);
        PutPart(*this, 4, 400, 256, 128, 96, x, y + 384, true);
      }
      break;
    case 5:
      for (const Enemy& e : Enemies)
        if (e.Type == 260 && e.Timer == 7) Put(*this, 348, e.X / 1024 - 48, e.Y / 1024 - 8, true);
      break;
    default:
      break;
  }
}
