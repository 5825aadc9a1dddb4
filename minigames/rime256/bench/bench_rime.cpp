// One full frame of the layered screen: 800 queued 32x32 colour-keyed sprites with half blending,
// sorted and drawn onto layer 0, then Flip into a 640x480 full-screen surface (headless); and the
// palette set-up that builds both blend tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "minigames/rime256/rime256.h"
#include "platform/core/env.h"
#include "platform/win/window.h"

namespace {

win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  return win::DefWindowProc(w, m, wp, lp);
}

struct Scene {
  std::unique_ptr<Rime256> screen;
  Scene() {
    setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
    win::WNDCLASS wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "BenchRime";
    win::RegisterClass(&wc);
    win::HWND window = win::CreateWindow("BenchRime", "bench", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640,
                                         480, nullptr, nullptr, nullptr, nullptr);
    screen = std::make_unique<Rime256>(Rime256Edition::Current, window, RIME256_640x480);
    Rime256& s = *screen;
    for (int i = 0; i < 256; ++i)
      s.Palette()[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                        static_cast<std::uint8_t>(255 - i), 0};
    s.SetupPalette(1);
    // Sprite sheet: 16 x 8 cells of 32x32 on layer 1, about a third of each cell transparent.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 512; ++x)
        s.LayerRow(1, y)[x] = ((x + y) % 3 == 0) ? 0 : static_cast<std::uint8_t>(x ^ y);
    for (int i = 0; i < 128; ++i) s.ShapeSize(i, (i % 16) * 32, (i / 16) * 32, 32, 32, 1);
  }
};

// One screen for all benchmarks: a program opens one.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_RimeFrame800HalfBlendSprites(benchmark::State& state) {
  Scene& scene = TheScene();
  Rime256& s = *scene.screen;
  for (auto _ : state) {
    s.FillLayer(0, 0);
    for (int i = 0; i < 800; ++i)
      s.RequestDraw(i % 7, (i * 37) % 640 - 16, (i * 53) % 480 - 16, i % 128,
                    BLT_KEY_ON | BLT_BLEND_HALF | (i & 1 ? std::uint32_t{BLT_MIRROR_LR} : 0u));
    s.FlushDrawList();
    s.Flip(nullptr, 0);
    benchmark::ClobberMemory();
  }
  state.counters["frame_ratio_16ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.016,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RimeFrame800HalfBlendSprites)->Unit(benchmark::kMicrosecond);

void BM_RimeBlendTables(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.screen->SetupPalette(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RimeBlendTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
