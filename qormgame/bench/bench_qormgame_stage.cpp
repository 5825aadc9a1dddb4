// One play frame of qormgame headless with a full object table: stage 1 with its sheets and tune,
// the ship weaving and firing, every free object slot refilled each frame and enemies firing fans,
// each frame drawn and presented (or the game's frame alone). Also the busiest stage as it plays:
// the last stage of the second round from its start, its timeline placing every enemy and boss. Reports
// frames per CPU second as a multiple of the 40 frames a second of the default frame period, and the peak
// memory of the process.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/testing/bench_support.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "qormgame/qormgame.h"
#include "qormgame/scenes.h"
#include "qormgame/screen.h"
#include "qormgame/sound_effects.h"
#include "standin/qormgame_tree.h"

namespace {

using hako::testing::FeedKey;

win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  return win::DefWindowProc(w, m, wp, lp);
}

struct Stage {
  hako::testing::BenchTree tree{"/tmp/qormgame_bench_XXXXXX", hako::standin::WriteQormgameTree};
  CPlayScene* play = nullptr;
  int frame = 0;
  int placed = 0;
  Stage() {
    g_Qorm = QormGlobals{};
    ResetRenderer();
    win::WNDCLASS wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "QormBench";
    win::RegisterClass(&wc);
    g_Qorm.mainWindow = win::CreateWindow("QormBench", "bench", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640,
                                          480, nullptr, nullptr, nullptr, nullptr);
    g_Qorm.appActive = 1;
    if (InitDirectDraw() != 1 || InitDirectSound() != 1 || !LoadStageSheets(1)) std::abort();
    g_Play.emplace();
    play = &*g_Play;
    play->shipType = 0;
    play->controlMode = 0;
    play->level = 3;
    play->lives = 7;
    play->round = 1;
    play->rank = 180000;
    g_Qorm.currentStage = 1;
    play->InitStage();
    FeedKey('Z', true);  // the stream runs throughout
  }
  ~Stage() {
    g_Play.reset();
    DeleteSheetPictures();
    ReleaseDirectSound();
    ReleaseDirectDraw();
  }
  // Every free slot gets an object on the right half: with the large mix one of the enemies of
  // kinds 5..15 (up to 144 x 128 pixels), with the small mix the 48-pixel enemies and the effects
  // that fill most slots in play. A few enemies fire a fan at the ship.
  void Refill(bool large) {
    static constexpr int kSmall[] = {5, 8, 11, 1, 2, 3, 4, 14};
    for (int slot = 0; slot < OBJECT_SLOTS; ++slot) {
      if (play->objects[slot].kind != 0) continue;
      placed += 1;
      const int kind = large ? 5 + placed % 11 : kSmall[placed % 8];
      play->SpawnObject(320 + (placed * 37) % 320, 40 + (placed * 53) % 400, kind, -1, 0);
    }
    if (frame % 4 == 0) play->FireBullets(600, 40 + (frame * 7) % 400, 16384, 5, 7, 0.3, AIM_AT_SHIP);
  }
  // Restarts play at the start of stage of round, with the rank a game of level 3 has there.
  void StartAt(int stageNumber, int roundNumber) {
    g_Qorm.currentStage = stageNumber;
    if (!LoadStageSheets(stageNumber)) std::abort();
    play->round = roundNumber;
    play->rank = play->level * play->level * 20000 + (roundNumber > 1 ? (play->level + 1) * 25000 : 0);
    play->InitStage();
    frame = 0;
  }
  // fill: refill the object table (with the large or the small mix) instead of leaving it to the
  // timeline.
  void Step(bool present, bool large, bool fill = true) {
    ++frame;
    if (frame % 60 == 1) {
      const bool up = (frame / 60) % 2 == 0;
      FeedKey(win::VK_UP, up);
      FeedKey(win::VK_DOWN, !up);
    }
    play->lives = 7;  // the game goes on however often the ship is hit
    if (fill) Refill(large);
    const int code = play->Frame();
    if (code == SCENE_LOADSTAGE) play->InitStage();
    if (present) PresentFrame();
  }
};

// The one stage set-up of the process, shared by the benchmarks.
Stage& TheStage() {
  static Stage stage;
  return stage;
}

// Arguments: 1 when each frame is drawn and presented (0: the game's frame alone); 1 for the large
// enemies, 0 for the small mix.
void BM_QormgameFrameFullObjectTable(benchmark::State& state) {
  Stage& stage = TheStage();
  const bool present = state.range(0) != 0;
  const bool large = state.range(1) != 0;
  for (auto _ : state) stage.Step(present, large);
  int busy = 0;
  for (const GameObject& o : stage.play->objects) busy += o.kind != 0;
  int bullets = 0;
  for (const BulletSlot& b : stage.play->bullets) bullets += b.kind != 0;
  state.counters["busy_slots_after"] = busy;
  state.counters["bullets_after"] = bullets;
  // 40 frames a second: FRAMELATE's default 25 ms.
  state.counters["x_realtime_40fps"] = hako::testing::RealtimeAt40(static_cast<double>(state.iterations()));
  state.counters["peak_MB"] = hako::testing::PeakMegabytes();
}
BENCHMARK(BM_QormgameFrameFullObjectTable)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(4000)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0});

// The busiest stage, the fifth of the second round, played from its start for 9000 frames (its
// timeline and last boss) with each frame drawn and presented (argument 1) or not (0).
void BM_QormgameBusiestStage(benchmark::State& state) {
  Stage& stage = TheStage();
  stage.StartAt(5, 2);
  const bool present = state.range(0) != 0;
  int busiest = 0;
  for (auto _ : state) {
    stage.Step(present, false, false);
    int busy = 0;
    for (const GameObject& o : stage.play->objects) busy += o.kind != 0;
    if (busy > busiest) busiest = busy;
  }
  state.counters["busiest_slots"] = busiest;
  state.counters["x_realtime_40fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 40.0, benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_QormgameBusiestStage)->Unit(benchmark::kMicrosecond)->Iterations(9000)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) { return hako::testing::RunBenchmarks(argc, argv); }
