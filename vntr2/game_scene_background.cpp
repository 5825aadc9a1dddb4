// CGameScene's stage backgrounds: loading (the character-select backdrop and the stages' fill
// colours, pictures and start layout), the per-frame step and the foreground layer.
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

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
  if (stage == 0) {
    // Stage 1 always starts with the same layout: the one seeding of the generator.
    SRand(560);
    for (int n = 0; n < 8; ++n) {
      BgObject& o = BgObjects[n];
      o.X = (Rand() % 1024 - 192) * 1024;
      o.Y = (Rand() % 800 - 192) * 1024;
      o.VX = 1024 * n - 24000;
      o.VY = 768 * n - 20480;
    }
    BgObjects[8] = BgObject{320 * 1024, 840 * 1024, -16384, -16384, BgObjects[8].A, BgObjects[8].B};
    BgObjects[9] = BgObject{320 * 1024, 860 * 1024, -14384, -14384, BgObjects[9].A, BgObjects[9].B};
  }
}

void CGameScene::BackgroundRutine() {
  Clear();
  if (PlayPhase == PLAY_MAIN || PlayPhase == PLAY_GAMEOVER) {
    BgCounter += 1;
    for (BgObject& o : BgObjects) {
      o.X = static_cast<int>(static_cast<std::uint32_t>(o.X) + static_cast<std::uint32_t>(o.VX));
      o.Y = static_cast<int>(static_cast<std::uint32_t>(o.Y) + static_cast<std::uint32_t>(o.VY));
    }
  }
}

void CGameScene::DrawForeground() {}
