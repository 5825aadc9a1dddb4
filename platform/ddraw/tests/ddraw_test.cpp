// DirectDraw surfaces over the emulated display: set-up, refused rectangles, keys, mirrors,
// stretches, fills, locks, lost surfaces, failure injection, surface DCs and flips.
#include "platform/ddraw/ddraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"

namespace {

using namespace dd;

class DDraw : public ::testing::Test {
 protected:
  IDirectDraw* ddraw = nullptr;
  void SetUp() override {
    hako::display::ResetForTests();
    hako::frames::ResetForTests();
    hako::ddraw_test::ResetForTests();
    ASSERT_EQ(DirectDrawCreate(DDCREATE_EMULATIONONLY, &ddraw, nullptr), DD_OK);
    ASSERT_EQ(ddraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }
  void TearDown() override {
    if (ddraw) ddraw->Release();
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
  }
  IDirectDrawSurface* Plain(int w, int h) {
    DDSURFACEDESC d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(ddraw->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
  // The primary surface with one back buffer (exclusive full screen) and its back buffer.
  void FlipChain(IDirectDrawSurface** primary, IDirectDrawSurface** back) {
    DDSURFACEDESC d;
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
    ASSERT_EQ(ddraw->CreateSurface(&d, primary, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ((*primary)->GetAttachedSurface(&caps, back), DD_OK);
  }
  // Writes value(x, y) into every pixel, following the pitch.
  template <class F>
  static void Paint(IDirectDrawSurface* s, F value) {
    DDSURFACEDESC d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    auto* p = static_cast<unsigned char*>(d.lpSurface);
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x) p[y * d.lPitch + x] = static_cast<unsigned char>(value(x, y));
    s->Unlock(nullptr);
  }
  static int At(IDirectDrawSurface* s, int x, int y) {
    DDSURFACEDESC d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    int v = static_cast<unsigned char*>(d.lpSurface)[y * d.lPitch + x];
    s->Unlock(nullptr);
    return v;
  }
};

TEST_F(DDraw, LockGivesAPitchWiderThanTheRow) {
  IDirectDrawSurface* s = Plain(30, 4);
  DDSURFACEDESC d;
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_GT(d.lPitch, 30);
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  s->Unlock(nullptr);
  Paint(s, [](DWORD x, DWORD y) { return x + 30 * y; });
  EXPECT_EQ(At(s, 29, 3), 29 + 90);
  win::RECT r{10, 2, 20, 3};
  ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(static_cast<unsigned char*>(d.lpSurface)[0], 10 + 60);
  s->Unlock(nullptr);
  win::RECT outside{25, 0, 31, 1};
  EXPECT_EQ(s->Lock(&outside, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  s->Release();
}

TEST_F(DDraw, BlitsLeavingTheirSurfacesAreRefusedWhole) {
  IDirectDrawSurface* dst = Plain(64, 48);
  IDirectDrawSurface* src = Plain(16, 16);
  Paint(src, [](DWORD, DWORD) { return 7; });
  struct Case {
    const char* name;
    win::RECT d;
    win::RECT s;
  } cases[] = {
      {"dest off left", {-1, 0, 15, 16}, {0, 0, 16, 16}},
      {"dest off top", {0, -1, 16, 15}, {0, 0, 16, 16}},
      {"dest off right", {50, 0, 66, 16}, {0, 0, 16, 16}},
      {"dest off bottom", {0, 40, 16, 56}, {0, 0, 16, 16}},
      {"dest empty", {5, 5, 5, 10}, {0, 0, 16, 16}},
      {"dest inverted", {10, 10, 5, 20}, {0, 0, 16, 16}},
      {"source off right", {0, 0, 16, 16}, {1, 0, 17, 16}},
      {"source off top", {0, 0, 16, 16}, {0, -2, 16, 14}},
      {"source empty", {0, 0, 16, 16}, {3, 3, 3, 9}},
      {"source inverted", {0, 0, 16, 16}, {9, 0, 3, 16}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(dst->Blt(&c.d, src, &c.s, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << c.name;
  }
  // BltFast: the rectangle at x, y must fit; an empty source is refused too.
  win::RECT whole{0, 0, 16, 16}, empty{4, 4, 4, 4};
  EXPECT_EQ(dst->BltFast(49, 0, src, &whole, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(dst->BltFast(0, 33, src, &whole, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(dst->BltFast(0xFFFFFFF0u, 0, src, &whole, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(dst->BltFast(0, 0, src, &empty, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  // Nothing was written anywhere.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(dst, x, y), 0);
  EXPECT_EQ(dst->BltFast(48, 32, src, &whole, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(At(dst, 63, 47), 7);
  src->Release();
  dst->Release();
}

TEST_F(DDraw, ColourKeyMirrorAndStretch) {
  IDirectDrawSurface* dst = Plain(8, 8);
  IDirectDrawSurface* src = Plain(4, 2);
  // Source row 0: 1 2 0 3; row 1: 4 5 6 0 (0 is the key).
  const int px[2][4] = {{1, 2, 0, 3}, {4, 5, 6, 0}};
  Paint(src, [&](DWORD x, DWORD y) { return px[y][x]; });
  DDCOLORKEY key;
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  DDBLTFX fill;
  fill.dwFillColor = 9;
  ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
  EXPECT_EQ(At(dst, 7, 7), 9);

  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(At(dst, 2, 0), 9);  // keyed out
  EXPECT_EQ(At(dst, 3, 0), 3);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(At(dst, 2, 0), 0);

  DDBLTFX fx;
  fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
  win::RECT d{0, 2, 4, 4};
  ASSERT_EQ(dst->Blt(&d, src, nullptr, DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(At(dst, 0, 2), 9);  // source (3,1) = key
  EXPECT_EQ(At(dst, 1, 2), 6);
  EXPECT_EQ(At(dst, 3, 3), 1);  // source (0,0)
  fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
  ASSERT_EQ(dst->Blt(&d, src, nullptr, DDBLT_DDFX | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(At(dst, 0, 2), 3);
  EXPECT_EQ(At(dst, 0, 3), 0);

  win::RECT big{0, 4, 8, 8};  // 4x2 -> 8x4: every pixel doubled
  ASSERT_EQ(dst->Blt(&big, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(At(dst, 0, 4), 1);
  EXPECT_EQ(At(dst, 1, 5), 1);
  EXPECT_EQ(At(dst, 2, 4), 2);
  EXPECT_EQ(At(dst, 7, 7), 0);
  EXPECT_EQ(At(dst, 4, 6), 6);
  src->Release();
  dst->Release();
}

// Overlapping rectangles of one surface copy as if through a temporary, whichever way they move,
// through Blt and BltFast, keyed or not. Key 0 is absent from the picture except at one spot, so a
// keyed copy must move every other pixel unchanged.
TEST_F(DDraw, OverlappingBlitsWithinOneSurfaceReadTheSourceAsItWas) {
  struct Case {
    int dx, dy;
  };
  for (int way = 0; way < 4; ++way) {  // Blt, Blt keyed, BltFast, BltFast keyed
    const bool keyed = way == 1 || way == 3, fast = way >= 2;
    for (Case c : {Case{0, 3}, Case{0, -3}, Case{9, 0}, Case{-9, 0}, Case{3, 2}, Case{-2, -1}}) {
      IDirectDrawSurface* s = Plain(48, 24);
      DDCOLORKEY key{0, 0};
      ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      auto value = [](int x, int y) { return (x == 12 && y == 6) ? 0 : 1 + ((x * 7 + y * 13) % 250); };
      Paint(s, [&](DWORD x, DWORD y) { return value(static_cast<int>(x), static_cast<int>(y)); });
      RECT src{10, 4, 30, 16};
      const int x = 10 + c.dx, y = 4 + c.dy;
      if (fast) {
        ASSERT_EQ(s->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), s, &src,
                             keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY),
                  DD_OK);
      } else {
        RECT dst{x, y, x + 20, y + 12};
        ASSERT_EQ(s->Blt(&dst, s, &src, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
      }
      for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 20; ++i) {
          const int want = value(10 + i, 4 + j);
          if (keyed && want == 0) continue;  // the keyed spot keeps whatever the destination held
          ASSERT_EQ(At(s, x + i, y + j), want) << "way " << way << " move " << c.dx << "," << c.dy;
        }
      s->Release();
    }
  }
  // A mirrored, stretched copy onto itself reads the source as it was too.
  IDirectDrawSurface* s = Plain(16, 16);
  Paint(s, [](DWORD x, DWORD y) { return 1 + x + 16 * y; });
  RECT src{0, 0, 8, 8}, dst{2, 2, 10, 10};
  DDBLTFX fx;
  fx.dwDDFX = DDBLTFX_MIRRORUPDOWN;
  ASSERT_EQ(s->Blt(&dst, s, &src, DDBLT_WAIT | DDBLT_DDFX, &fx), DD_OK);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) ASSERT_EQ(At(s, 2 + i, 2 + j), 1 + i + 16 * (7 - j)) << i << "," << j;
  s->Release();
}

TEST_F(DDraw, LostSurfacesRefuseWorkUntilRestored) {
  IDirectDrawSurface* s = Plain(8, 8);
  IDirectDrawSurface* t = Plain(8, 8);
  hako::ddraw_test::LoseSurfaces(s);
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC d;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(t->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(t->IsLost(), DD_OK);
  EXPECT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(t->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT), DD_OK);
  s->Release();
  t->Release();
}

// Nothing here takes the display from a full-screen program (its "full screen" is the desktop's own
// mode), so losing the focus loses no surface: a program that never restores its surfaces (or only
// on a repaint) goes on presenting when it is switched back to, with its pictures intact.
TEST_F(DDraw, LosingTheFocusInFullScreenLosesNoSurface) {
  hako::input::ResetForTests();
  hako::desktop::ResetForTests();
  auto focus = [](bool gained) {
    hako::input::Event e;
    e.kind = gained ? hako::input::Event::Kind::FocusGained : hako::input::Event::Kind::FocusLost;
    hako::input::Feed(e);
    hako::desktop::PumpEvents();
  };
  win::HWND fakeWindow = reinterpret_cast<win::HWND>(0x10);
  ASSERT_EQ(ddraw->SetCooperativeLevel(fakeWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  IDirectDrawSurface *primary = nullptr, *back = nullptr;
  ASSERT_NO_FATAL_FAILURE(FlipChain(&primary, &back));
  IDirectDrawSurface* plain = Plain(8, 8);
  DDBLTFX fx;
  fx.dwFillColor = 42;
  ASSERT_EQ(plain->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);

  focus(false);
  for (IDirectDrawSurface* s : {primary, back, plain}) EXPECT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(back->BltFast(0, 0, plain, nullptr, DDBLTFAST_WAIT), DD_OK);
  focus(true);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  DDSURFACEDESC d;
  ASSERT_EQ(plain->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(static_cast<const unsigned char*>(d.lpSurface)[0], 42);  // the picture is kept
  plain->Unlock(nullptr);
  back->Release();
  primary->Release();
  plain->Release();
  hako::desktop::ResetForTests();
}

TEST_F(DDraw, InjectedFailuresHitTheNamedCallOnce) {
  hako::ddraw_test::FailNext("CreateSurface");
  DDSURFACEDESC d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  d.dwWidth = d.dwHeight = 8;
  IDirectDrawSurface* s = nullptr;
  EXPECT_EQ(ddraw->CreateSurface(&d, &s, nullptr), DDERR_GENERIC);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(ddraw->CreateSurface(&d, &s, nullptr), DD_OK);
  s->Release();
  hako::ddraw_test::FailNext("DirectDrawCreate", DDERR_OUTOFMEMORY);
  IDirectDraw* other = nullptr;
  EXPECT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DDERR_OUTOFMEMORY);
  hako::ddraw_test::FailNext("SetDisplayMode");
  EXPECT_EQ(ddraw->SetDisplayMode(640, 480, 8), DDERR_GENERIC);
  EXPECT_EQ(ddraw->SetDisplayMode(800, 600, 8), DDERR_INVALIDMODE);
  EXPECT_EQ(ddraw->SetDisplayMode(320, 240, 16), DDERR_INVALIDMODE);
}

TEST_F(DDraw, SurfaceDcDrawsThroughTheSurfacePalette) {
  IDirectDrawSurface* s = Plain(40, 40);
  PALETTEENTRY entries[256] = {};
  entries[77] = PALETTEENTRY{0xF0, 0xF0, 0xF0, 0};
  IDirectDrawPalette* pal = nullptr;
  ASSERT_EQ(ddraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &pal, nullptr), DD_OK);
  ASSERT_EQ(s->SetPalette(pal), DD_OK);
  HDC dc = nullptr;
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  DDSURFACEDESC d;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, win::RGB(0xEF, 0xEF, 0xEF));
  gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
  gdi::Arc(dc, 10, 10, 31, 31, 0, 0, 0, 0);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(pen);
  ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(At(s, 20, 10), 77);
  EXPECT_EQ(At(s, 20, 20), 0);
  pal->Release();
  s->Release();
}

TEST_F(DDraw, FullScreenFlipPresentsTheBackBufferWithItsPalette) {
  win::HWND fakeWindow = reinterpret_cast<win::HWND>(0x10);
  ASSERT_EQ(ddraw->SetCooperativeLevel(fakeWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX),
            DD_OK);
  ASSERT_EQ(ddraw->SetDisplayMode(320, 240, 8), DD_OK);
  IDirectDrawSurface *primary = nullptr, *back = nullptr;
  ASSERT_NO_FATAL_FAILURE(FlipChain(&primary, &back));
  PALETTEENTRY entries[256] = {};
  entries[5] = PALETTEENTRY{1, 2, 3, 0};
  IDirectDrawPalette* pal = nullptr;
  ASSERT_EQ(ddraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, &pal, nullptr), DD_OK);
  ASSERT_EQ(primary->SetPalette(pal), DD_OK);
  EXPECT_EQ(hako::display::Palette()[5].peBlue, 3);  // full screen: all 256 entries are the game's
  DDBLTFX fx;
  fx.dwFillColor = 5;
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(hako::frames::Presented(), 1);
  EXPECT_EQ(hako::display::Pixels()[320 * 240 - 1], 5);
  // The same frame gives the same hash run after run.
  hako::frames::Picture p{hako::display::Pixels(), 320, 240, 320, hako::display::Palette()};
  EXPECT_EQ(hako::frames::Hash(p), hako::frames::Hash(p));
  pal->Release();
  back->Release();
  primary->Release();
  EXPECT_EQ(ddraw->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(hako::display::Width(), 640);
}

// A flip is queued for the next vertical blank (the 60 Hz blanks fall at 16, 33, 50 ms): the call
// presents and returns at once; drawing into the flipping chain, or flipping again, waits for that
// blank; drawing into other surfaces does not.
TEST_F(DDraw, AFlipIsQueuedAndDrawingIntoTheChainWaitsForItsBlank) {
  hako::clock::ResetForTests();
  win::HWND fakeWindow = reinterpret_cast<win::HWND>(0x10);
  ASSERT_EQ(ddraw->SetCooperativeLevel(fakeWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  IDirectDrawSurface *primary = nullptr, *back = nullptr;
  ASSERT_NO_FATAL_FAILURE(FlipChain(&primary, &back));
  IDirectDrawSurface* plain = Plain(8, 8);
  DDBLTFX fx;
  fx.dwFillColor = 1;
  hako::clock::Advance(5);

  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(hako::frames::Presented(), 1);
  EXPECT_EQ(hako::clock::Peek(), 5u);
  ASSERT_EQ(plain->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(hako::clock::Peek(), 5u);
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(hako::clock::Peek(), 16u);

  // A flip after its blank has passed does not wait; one right after it waits for that blank.
  hako::clock::Advance(20);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(hako::clock::Peek(), 36u);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(hako::clock::Peek(), 50u);
  EXPECT_EQ(hako::frames::Presented(), 3);
  DDSURFACEDESC d;
  ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(hako::clock::Peek(), 66u);
  ASSERT_EQ(back->Unlock(nullptr), DD_OK);

  plain->Release();
  back->Release();
  primary->Release();
}

// The game's palette owns the full-screen display: the first GDI calls (which set up the GDI side)
// and later text, shapes and realisations draw with its entries and change none of them.
TEST_F(DDraw, GdiLeavesTheFullScreenPaletteAlone) {
  win::HWND fakeWindow = reinterpret_cast<win::HWND>(0x10);
  ASSERT_EQ(ddraw->SetCooperativeLevel(fakeWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  IDirectDrawSurface *primary = nullptr, *back = nullptr;
  ASSERT_NO_FATAL_FAILURE(FlipChain(&primary, &back));
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i)
    entries[i] = PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(255 - i),
                              static_cast<win::BYTE>(i ^ 0x5A), 0};
  IDirectDrawPalette* pal = nullptr;
  ASSERT_EQ(ddraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &pal, nullptr), DD_OK);
  ASSERT_EQ(primary->SetPalette(pal), DD_OK);
  auto unchanged = [&] {
    const PALETTEENTRY* hw = hako::display::Palette();
    for (int i = 0; i < 256; ++i)
      if (hw[i].peRed != entries[i].peRed || hw[i].peGreen != entries[i].peGreen ||
          hw[i].peBlue != entries[i].peBlue)
        return i;
    return -1;
  };
  HDC dc = nullptr;
  ASSERT_EQ(back->GetDC(&dc), DD_OK);
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, win::RGB(200, 55, 200 ^ 0x5A));
  gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
  gdi::Arc(dc, 10, 10, 31, 31, 0, 0, 0, 0);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(pen);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, win::RGB(255, 255, 255));
  gdi::TextOut(dc, 40, 40, "Score", 5);
  ASSERT_EQ(back->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(unchanged(), -1);
  EXPECT_EQ(At(back, 20, 10), 200);  // the game's own entry for the pen's colour
  // A screen DC realising a logical palette maps onto the entries as they are.
  gdi::HDC screen = gdi::GetDC(nullptr);
  gdi::LOGPALETTE logical;
  logical.palNumEntries = 1;
  logical.palPalEntry[0] = PALETTEENTRY{3, 252, 3 ^ 0x5A, 0};
  gdi::HPALETTE hpal = gdi::CreatePalette(&logical);
  gdi::SelectPalette(screen, hpal, win::FALSE);
  EXPECT_EQ(gdi::RealizePalette(screen), 0u);
  gdi::SetPixel(screen, 0, 0, win::PALETTEINDEX(0));
  EXPECT_EQ(hako::display::Pixels()[0], 3);
  gdi::SelectPalette(screen, static_cast<gdi::HPALETTE>(gdi::GetStockObject(gdi::DEFAULT_PALETTE)),
                     win::FALSE);
  gdi::DeleteObject(hpal);
  gdi::ReleaseDC(nullptr, screen);
  EXPECT_EQ(unchanged(), -1);
  // The presented frame carries the game's palette.
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(unchanged(), -1);
  pal->Release();
  back->Release();
  primary->Release();
  // Out of exclusive mode the GDI side owns the static colours again.
  ASSERT_EQ(ddraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  EXPECT_FALSE(hako::display::PaletteOwned());
}

TEST_F(DDraw, WindowModePrimaryIsTheDesktopAndPresentsOncePerPass) {
  DDSURFACEDESC d;
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(ddraw->CreateSurface(&d, &primary, nullptr), DD_OK);
  IDirectDrawSurface* back = Plain(640, 480);
  Paint(back, [](DWORD x, DWORD) { return x & 0xFF; });
  EXPECT_EQ(primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(hako::display::Pixels()[100], 100);
  EXPECT_EQ(hako::frames::Presented(), 0);
  hako::display::PresentPending();
  hako::display::PresentPending();
  EXPECT_EQ(hako::frames::Presented(), 1);
  // A clipper without a window has no clip list.
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(ddraw->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
  EXPECT_EQ(primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr), DDERR_NOCLIPLIST);
  clipper->Release();
  back->Release();
  primary->Release();
}

}  // namespace
