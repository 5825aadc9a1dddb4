// Per-frame display costs: expanding a 640x480 frame to 32-bit pixels, a full-screen colour fill,
// 400 32x32 sprites drawn with BltFast, keyed and plain, and a keyed 256-wide band drawn across
// the whole screen (a scrolling background layer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/core/env.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"

namespace {

// One headless DirectDraw object with a 640x480 back surface and a 256x256 sprite sheet, shared by
// every surface benchmark.
struct Scene {
  dd::IDirectDraw* ddraw = nullptr;
  dd::IDirectDrawSurface* back = nullptr;
  dd::IDirectDrawSurface* sprites = nullptr;
  Scene() {
    // Set before DirectDrawCreate, with the environment reset, so the object is made on the
    // headless backend.
    setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
    dd::DirectDrawCreate(nullptr, &ddraw, nullptr);
    ddraw->SetCooperativeLevel(nullptr, dd::DDSCL_NORMAL);
    dd::DDSURFACEDESC d;
    d.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
    d.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN;
    d.dwWidth = 640;
    d.dwHeight = 480;
    ddraw->CreateSurface(&d, &back, nullptr);
    d.dwWidth = 256;
    d.dwHeight = 256;
    ddraw->CreateSurface(&d, &sprites, nullptr);
    dd::DDSURFACEDESC lock;
    // The sheet is written through lPitch because rows may be wider than 256; pixels with
    // (x+y)%3==0, and those with x==y (x^y is 0), hold index 0.
    sprites->Lock(nullptr, &lock, dd::DDLOCK_WAIT, nullptr);
    auto* p = static_cast<unsigned char*>(lock.lpSurface);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        p[y * lock.lPitch + x] = ((x + y) % 3 == 0) ? 0 : static_cast<unsigned char>(x ^ y);
    sprites->Unlock(nullptr);
    // The key is value-initialised to 0..0, so index 0 is the transparent colour for keyed copies
    // from the sheet.
    dd::DDCOLORKEY key;
    sprites->SetColorKey(dd::DDCKEY_SRCBLT, &key);
  }
};

Scene& TheScene() {
  // Built on first use, which falls before the timed loop of whichever benchmark runs first, so
  // setup is never measured.
  static Scene scene;
  return scene;
}

void BM_ExpandFrame(benchmark::State& state) {
  // Index i*7 spreads the frame over all 256 palette entries, and entry i maps to red i, blue
  // 255-i.
  std::vector<unsigned char> pixels(640 * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  win::PALETTEENTRY palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), 0, static_cast<win::BYTE>(255 - i), 0};
  hako::frames::Picture picture{pixels.data(), 640, 480, 640, palette};
  std::vector<std::uint32_t> out(640 * 480);
  for (auto _ : state) {
    hako::display::Expand(picture, out.data(), 640);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ExpandFrame);

void BM_ColourFill(benchmark::State& state) {
  Scene& s = TheScene();
  dd::DDBLTFX fx;
  fx.dwFillColor = 3;
  for (auto _ : state) s.back->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
}
BENCHMARK(BM_ColourFill);

// 400 32x32 sprites; keyed (the games' sprites) or plain copies of the same rows, the floor a keyed
// copy is measured against.
void DrawSprites400(benchmark::State& state, win::DWORD trans) {
  Scene& s = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < 400; ++i) {
      // Sprite i comes from an 8x8 grid of 32x32 cells, column i%8 and row i/8%8: i=9 gives
      // (32,32)-(64,64).
      win::RECT r{(i % 8) * 32, (i / 8 % 8) * 32, 0, 0};
      r.right = r.left + 32;
      r.bottom = r.top + 32;
      // The modulos keep every sprite inside 640x480: the largest x is 599 and y 439, so the
      // sprite ends at 631 and 471.
      s.back->BltFast(static_cast<win::DWORD>((i * 37) % 600), static_cast<win::DWORD>((i * 53) % 440),
                      s.sprites, &r, trans | dd::DDBLTFAST_WAIT);
    }
  }
}
void BM_KeyedSprites400(benchmark::State& state) { DrawSprites400(state, dd::DDBLTFAST_SRCCOLORKEY); }
BENCHMARK(BM_KeyedSprites400);
void BM_PlainSprites400(benchmark::State& state) { DrawSprites400(state, dd::DDBLTFAST_NOCOLORKEY); }
BENCHMARK(BM_PlainSprites400);

void BM_KeyedBandFullScreen(benchmark::State& state) {
  Scene& s = TheScene();
  // The band is the sheet's top 256x240 block, drawn five times stepping 128 across and 60 down,
  // from (0,0) to (512,240).
  win::RECT r{0, 0, 256, 240};
  for (auto _ : state)
    for (int i = 0; i < 5; ++i)
      s.back->BltFast(static_cast<win::DWORD>(i * 128), static_cast<win::DWORD>(i * 60), s.sprites, &r,
                      dd::DDBLTFAST_SRCCOLORKEY | dd::DDBLTFAST_WAIT);
}
BENCHMARK(BM_KeyedBandFullScreen);

}  // namespace

BENCHMARK_MAIN();
