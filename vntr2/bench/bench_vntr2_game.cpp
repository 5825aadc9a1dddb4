// One game frame of vntr2 headless with a full enemy pool: both players in play and firing, every
// free enemy slot refilled each frame with a firing enemy, the whole program started in the
// stand-in data tree.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/testing/bench_support.h"
#include "platform/win/window.h"
#include "standin/vntr2_tree.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace {

using hako::testing::FeedKey;

struct Game {
  hako::testing::BenchTree tree{"/tmp/vntr2_bench_XXXXXX", hako::standin::WriteVntr2Tree};
  CGameScene* scene = nullptr;
  int placed = 0;
  Game() {
    if (StartProgram(nullptr, win::SW_SHOWDEFAULT) != 0) std::abort();
    scene = g_pGameScene;
    g_GameState = STATE_PLAY;
    scene->Difficulty = 3;
    scene->StartLives = 4;
    scene->StartStage = 0;
    scene->StartGame(0);
    scene->Stage = 0;
    scene->LoadStage(0);
    scene->LoadBackground(0);
    scene->PlayPhase = PLAY_MAIN;
    scene->InitPlayer(0, 0, 0);
    scene->InitPlayer(1, 3, 0);
    scene->Players[0].Joined = scene->Players[1].Joined = 1;
    FeedKey('Z', true);  // player 1 fires throughout
  }
  // Every free slot gets a firing enemy somewhere on the right of the screen.
  void Refill() {
    for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
      if (scene->Enemies[slot].Type != 0) continue;
      placed += 1;
      const int x = (200 + (placed * 37) % 420) * 1024;
      const int y = (40 + (placed * 53) % 400) * 1024;
      scene->CreateEnemy(x, y, 85, 1 + placed % 2, 0, -1, -1);
    }
  }
};

void BM_Vntr2GameFrameFullEnemyPool(benchmark::State& state) {
  static Game game;
  for (auto _ : state) {
    game.scene->AllInvulnerable = 1;  // keep both players in play
    game.Refill();
    benchmark::DoNotOptimize(game.scene->Frame(STATE_PLAY));
  }
  int busy = 0;
  for (const Enemy& e : game.scene->Enemies) busy += e.Type != 0;
  state.counters["busy_slots_after"] = busy;
  state.counters["x_realtime_40fps"] = hako::testing::RealtimeAt40(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Vntr2GameFrameFullEnemyPool)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return hako::testing::RunBenchmarks(argc, argv, [] {
    if (g_pGameScene) EndProgram(0);
  });
}
