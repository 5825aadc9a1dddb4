// A scripted game of stage 2 headless, from its start through its formations and boss to the
// stage clear: player 1 flies in, fires throughout and cannot be hit. Reports the speed as a
// multiple of the game's 40 frames a second and the process's peak memory.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/testing/bench_support.h"
#include "platform/win/window.h"
#include "standin/vntr2_tree.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace {

using hako::testing::FeedKey;

void StartProgramOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  static hako::testing::BenchTree tree("/tmp/vntr2_bench_XXXXXX", hako::standin::WriteVntr2Tree);
  if (StartProgram(nullptr, win::SW_SHOWDEFAULT) != 0) std::abort();
}

// Stage 2 from its start to the frame its clear hands over to the end of the game.
long PlayStage2() {
  CGameScene* scene = g_pGameScene;
  g_GameState = STATE_PLAY;
  scene->Difficulty = 2;
  scene->StartLives = 3;
  scene->StartStage = 1;
  scene->StartGame(0);
  scene->Stage = 1;
  scene->LoadStage(1);
  scene->LoadBackground(1);
  scene->PlayPhase = PLAY_MAIN;
  scene->InitPlayer(0, 1, 0);
  scene->Players[0].Joined = 1;
  scene->Players[1].State = PLAYER_OUT;
  FeedKey('Z', true);
  long frames = 0;
  while (scene->PlayPhase != PLAY_GAMEOVER && frames < 30000) {
    scene->Players[0].Invulnerable = 8;
    benchmark::DoNotOptimize(scene->Frame(STATE_PLAY));
    ++frames;
  }
  FeedKey('Z', false);
  return frames;
}

void BM_Vntr2ScriptedStage2(benchmark::State& state) {
  StartProgramOnce();
  long frames = 0;
  for (auto _ : state) frames += PlayStage2();
  state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["x_realtime_40fps"] = hako::testing::RealtimeAt40(static_cast<double>(frames));
  state.counters["peak_rss_mb"] = hako::testing::PeakMegabytes();
}
BENCHMARK(BM_Vntr2ScriptedStage2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return hako::testing::RunBenchmarks(argc, argv, [] {
    if (g_pGameScene) EndProgram(0);
  });
}
