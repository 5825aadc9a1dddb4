// Scripted games of each stage headless, from its start through its formations and boss to the
// stage clear: player 1 flies in, fires throughout and cannot be hit. Reports, per stage, the
// speed as a multiple of the game's 40 frames a second, the live objects per frame (how busy the
// stage is) and the process's peak memory.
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

struct StageRun {
  long frames = 0;
  long objects = 0;  // live enemies and enemy bullets, summed over the frames
};

// A stage from its start to the frame its clear hands over to the following stage (or, for the
// last, to the end of the game).
StageRun PlayStage(int stage) {
  CGameScene* scene = g_pGameScene;
  g_GameState = STATE_PLAY;
  scene->Difficulty = 2;
  scene->StartLives = 3;
  scene->StartStage = stage;
  scene->StartGame(0);
  scene->Stage = stage;
  scene->LoadStage(stage);
  scene->LoadBackground(stage);
  scene->PlayPhase = PLAY_MAIN;
  scene->InitPlayer(0, 1, 0);
  scene->Players[0].Joined = 1;
  scene->Players[1].State = PLAYER_OUT;
  FeedKey('Z', true);
  StageRun run;
  while (scene->Stage == stage && scene->PlayPhase != PLAY_GAMEOVER && run.frames < 60000) {
    scene->Players[0].Invulnerable = 8;
    benchmark::DoNotOptimize(scene->Frame(STATE_PLAY));
    ++run.frames;
    for (const Enemy& e : scene->Enemies) run.objects += e.Type != 0;
    for (const EnemyBullet& b : scene->EnemyBullets) run.objects += b.Type != 0;
  }
  FeedKey('Z', false);
  return run;
}

void BM_Vntr2ScriptedStage(benchmark::State& state) {
  StartProgramOnce();
  const int stage = static_cast<int>(state.range(0));
  StageRun total;
  for (auto _ : state) {
    const StageRun run = PlayStage(stage);
    total.frames += run.frames;
    total.objects += run.objects;
  }
  const auto frames = static_cast<double>(total.frames);
  state.counters["frames_per_run"] = frames / static_cast<double>(state.iterations());
  state.counters["objects_per_frame"] = static_cast<double>(total.objects) / frames;
  state.counters["x_realtime_40fps"] = hako::testing::RealtimeAt40(frames);
  state.counters["peak_rss_mb"] = hako::testing::PeakMegabytes();
}
BENCHMARK(BM_Vntr2ScriptedStage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return hako::testing::RunBenchmarks(argc, argv, [] {
    if (g_pGameScene) EndProgram(0);
  });
}
