// CGameScene::LoadStage: empties the play state and loads a stage's (or the character select's)
// pictures, extra cells, voices and music, and resets the stage script.
#include <cstring>
#include <memory>

#include "gamelib/bgm_player.h"
#include "gamelib/wave_data.h"
#include "vntr2/game_scene.h"
#include "vntr2/stage_tables.h"
#include "vntr2/vntr2.h"

namespace {

constexpr int kWaveObjects = 20;
constexpr int kDefaultSound = 101;

void DefineRuns(CGameScene* scene, const StageCellRun* runs, int count) {
  for (int r = 0; r < count; ++r) {
    const StageCellRun& run = runs[r];
    for (int n = 0; n < run.Count; ++n)
      scene->SetCell(run.First + run.CellStep * n, run.X + run.DX * n, run.Y + run.DY * n, run.Width,
                     run.Height + run.DH * n, run.Slot);
  }
}

}  // namespace

void CGameScene::LoadStage(int stage) {
  // Every wave object starts with resource 101, so an object that no stage file overwrites still
  // holds that sound when it is handed to a buffer below.
  auto waves = std::make_unique<CWaveData[]>(kWaveObjects);
  for (int i = 0; i < kWaveObjects; ++i) waves[i].LoadResource(kDefaultSound);

  std::memset(StageEvents, 0, sizeof StageEvents);
  std::memset(BukiTable, 0, sizeof BukiTable);
  std::memset(Circles, 0, sizeof Circles);
  std::memset(EnemyBullets, 0, sizeof EnemyBullets);
  std::memset(Enemies, 0, sizeof Enemies);
  // Event is set to -1 after the zero fill. The placements pass the same value for an enemy
  // outside any event record.
  for (Enemy& e : Enemies) e.Event = -1;
  std::memset(TextSprites, 0, sizeof TextSprites);
  AllInvulnerable = 0;
  // Each stage starts the no-miss bonus at the difficulty. The clear sequence pays StageBonus *
  // 100000 and the status pass draws it.
  for (Player& p : Players) p.StageBonus = Difficulty;

  FadeIn();
  if (g_pBgm) g_pBgm->Stop();

  QormDD* screen = GetScreen();
  if (stage == STAGE_SELECT) {
    if (screen) screen->LoadSlotFile("bm\\charasel.bmp", 3, 1, 1, 0, 256);
    DefineRuns(this, kSelectCells, static_cast<int>(std::size(kSelectCells)));
    if (g_pBgm) g_pBgm->Play(22, 2);
  } else if (stage >= 0 && stage <= 5) {
    const StageLoad& load = kStageLoads[stage];
    if (screen) {
      screen->LoadSlotFile(load.EnemyPicture, 3, load.EnemyPaletteSet, 1, 0, 256);
      screen->LoadSlotFile(load.BossPicture, 10, 1, 0, 224, 16);
    }
    DefineRuns(this, load.Cells, load.CellRuns);
    for (int i = 0; i < load.SoundCount; ++i) waves[load.Sounds[i].Object].LoadFile(load.Sounds[i].File);
    if (g_pBgm) {
      // In stream mode the music is stopped again before the stream tune starts with its follower.
      if (g_pBgm->Mode() == BGM_STREAM) {
        g_pBgm->Stop();
        g_pBgm->Play(load.StreamTune, load.StreamFollower);
      } else {
        g_pBgm->Play(load.Tune, -1);
      }
    }
  }

  // Objects 0..9 go to buffers 40..49 and objects 15..19 to buffers 55..59.
  for (int i = 0; i < 10; ++i) CreateBuffer(40 + i, &waves[i]);
  for (int i = 15; i < 20; ++i) CreateBuffer(55 + i - 15, &waves[i]);
  // The walker starts again at entry 0, with no frames counted and no wait.
  ScriptIndex = ScriptFrames = ScriptWait = 0;
  BossGaugeOn = 0;
}
