// Blits against a one-pixel-at-a-time reference: every row width around the block sizes of the fast
// paths, 8, 16, 24 and 32-bit pixels, keys and key ranges, mirrors, stretches, clipping at each edge
// of a clipper and copies within one surface. The whole destination memory (padding included) must
// match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/frames.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace {

using namespace dd;

win::LRESULT Proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  return win::DefWindowProc(h, m, w, l);
}

struct Memory {
  std::vector<std::uint8_t> bytes;
  int pitch = 0;
};

enum class Key { None, Single, Range, Override };

struct Blit {
  int bpp = 8;
  RECT source{};
  RECT dest{};  // BltFast: only left and top are used
  bool fast = true;
  Key key = Key::None;
  bool mirrorX = false, mirrorY = false;
  bool clipped = false;  // the destination has a clipper on the test window
  bool sameSurface = false;
};

std::string Describe(const Blit& b) {
  return std::to_string(b.bpp) + "bpp src " + std::to_string(b.source.left) + "," +
         std::to_string(b.source.top) + "-" + std::to_string(b.source.right) + "," +
         std::to_string(b.source.bottom) + " dst " + std::to_string(b.dest.left) + "," +
         std::to_string(b.dest.top) + "-" + std::to_string(b.dest.right) + "," +
         std::to_string(b.dest.bottom) + (b.fast ? " fast" : " blt") + " key " +
         std::to_string(static_cast<int>(b.key)) + (b.mirrorX ? " mx" : "") + (b.mirrorY ? " my" : "") +
         (b.clipped ? " clipped" : "") + (b.sameSurface ? " same" : "");
}

constexpr int kSurfaceW = 96, kSurfaceH = 40;
constexpr DWORD kKey = 0x5A;  // also the low byte of wider keys, so a truncated compare shows

// The colour key of a case's pixel size: the low value, and the high one (a range for Key::Range).
DWORD KeyLow(int bpp) { return bpp == 8 ? kKey : bpp == 16 ? 0x035A : bpp == 24 ? 0x01025A : 0x0102035A; }
DWORD KeyHigh(int bpp, Key key) { return key == Key::Range ? KeyLow(bpp) + 3 : KeyLow(bpp); }

// Source pixels: every third-ish pixel is the key, some lie in the key range, the rest vary in every byte.
DWORD SourcePixel(int bpp, int x, int y) {
  const std::uint32_t mask = bpp == 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
  const std::uint32_t h =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  switch ((x * 5 + y * 3) % 7) {
    case 0:
    case 3:
      return KeyLow(bpp);
    case 5:
      return KeyLow(bpp) + 2;  // inside a range key only
    case 6:
      return (KeyLow(bpp) & 0xFF) | ((h << 8) & mask);  // the key's low byte with other high bytes
    default:
      return (h * 2654435761u) & mask;
  }
}

class BlitReference : public ::testing::Test {
 protected:
  IDirectDraw* ddraw = nullptr;
  win::HWND window = nullptr;
  void SetUp() override {
    hako::display::ResetForTests();
    hako::frames::ResetForTests();
    hako::ddraw_test::ResetForTests();
    hako::desktop::ResetForTests();
    ASSERT_EQ(DirectDrawCreate(DDCREATE_EMULATIONONLY, &ddraw, nullptr), DD_OK);
    ASSERT_EQ(ddraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    win::WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BlitReference";
    win::RegisterClass(&wc);
    // The clip rectangle is the client area in screen coordinates: 10,6 to 70,30.
    window = win::CreateWindow("BlitReference", "t", win::WS_POPUP | win::WS_VISIBLE, 10, 6, 60, 24, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    win::DestroyWindow(window);
    if (ddraw) ddraw->Release();
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
    hako::desktop::ResetForTests();
  }

  IDirectDrawSurface* Make(int bpp) {
    DDSURFACEDESC d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = kSurfaceW;
    d.dwHeight = kSurfaceH;
    d.ddpfPixelFormat.dwFlags = bpp == 8 ? DDPF_PALETTEINDEXED8 | DDPF_RGB : DDPF_RGB;
    d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bpp);
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(ddraw->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
  // The whole pixel memory, row padding included.
  static Memory Read(IDirectDrawSurface* s) {
    DDSURFACEDESC d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    Memory m;
    m.pitch = d.lPitch;
    const auto* p = static_cast<const std::uint8_t*>(d.lpSurface);
    m.bytes.assign(p, p + static_cast<std::size_t>(d.lPitch) * d.dwHeight);
    s->Unlock(nullptr);
    return m;
  }
  // Pixel (x, y) of every surface is value(x, y); padding bytes get their own pattern.
  template <class F>
  static void Paint(IDirectDrawSurface* s, int bpp, F value) {
    DDSURFACEDESC d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    auto* p = static_cast<std::uint8_t*>(d.lpSurface);
    const int bytes = bpp / 8;
    for (DWORD y = 0; y < d.dwHeight; ++y) {
      for (int i = 0; i < d.lPitch; ++i) p[y * d.lPitch + i] = static_cast<std::uint8_t>(0xE0 + i % 16);
      for (DWORD x = 0; x < d.dwWidth; ++x) {
        const DWORD v = value(static_cast<int>(x), static_cast<int>(y));
        std::memcpy(p + y * d.lPitch + x * bytes, &v, static_cast<std::size_t>(bytes));
      }
    }
    s->Unlock(nullptr);
  }
};

// The blit done one pixel at a time from the memory as it was before.
Memory Reference(const Blit& b, Memory dst, const Memory& src, const RECT& clip) {
  const int bytes = b.bpp / 8;
  const RECT& s = b.source;
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  RECT d = b.dest;
  if (b.fast) d = RECT{d.left, d.top, d.left + sw, d.top + sh};
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const bool keyed = b.key != Key::None;
  const DWORD lo = KeyLow(b.bpp), hi = KeyHigh(b.bpp, b.key);
  for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y)
    for (int x = std::max(d.left, clip.left); x < std::min(d.right, clip.right); ++x) {
      const int i = (x - d.left) * sw / dw, j = (y - d.top) * sh / dh;
      const int sx = s.left + (b.mirrorX ? sw - 1 - i : i), sy = s.top + (b.mirrorY ? sh - 1 - j : j);
      DWORD v = 0;
      std::memcpy(&v, &src.bytes[static_cast<std::size_t>(sy) * src.pitch + sx * bytes],
                  static_cast<std::size_t>(bytes));
      if (!keyed || v < lo || v > hi)
        std::memcpy(&dst.bytes[static_cast<std::size_t>(y) * dst.pitch + x * bytes], &v,
                    static_cast<std::size_t>(bytes));
    }
  return dst;
}

TEST_F(BlitReference, EveryPathMatchesThePixelByPixelCopy) {
  std::vector<Blit> cases;
  // Same-size rows of every width around the 8, 16, 32 and 64-byte blocks, at odd offsets, keyed or
  // not, upright or upside down, through BltFast and Blt.
  for (int bpp : {8, 16, 24, 32})
    for (int w : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 63, 64, 65, 80, 92})
      for (Key key : {Key::None, Key::Single})
        for (bool fast : {true, false})
          for (bool my : {false, true}) {
            if (fast && my) continue;
            Blit b;
            b.bpp = bpp;
            b.source = {3, 2, 3 + w, 2 + 5};
            b.dest = {kSurfaceW - w - 1, 7, kSurfaceW - 1, 12};
            b.fast = fast;
            b.key = key;
            b.mirrorY = my;
            cases.push_back(b);
          }
  // Key ranges and the override key of Blt, mirrors and stretches.
  for (int bpp : {8, 16, 24, 32}) {
    for (Key key : {Key::Range, Key::Override}) {
      Blit b;
      b.bpp = bpp;
      b.source = {0, 0, 40, 9};
      b.dest = {5, 20, 45, 29};
      b.fast = false;
      b.key = key;
      cases.push_back(b);
    }
    Blit range;
    range.bpp = bpp;
    range.source = {1, 1, 34, 8};
    range.dest = {2, 30, 0, 0};
    range.key = Key::Range;
    cases.push_back(range);
    for (RECT d : {RECT{0, 0, 19, 9}, RECT{10, 10, 90, 30}, RECT{4, 4, 41, 13}})
      for (int mirror = 0; mirror < 4; ++mirror) {
        Blit b;
        b.bpp = bpp;
        b.source = {2, 3, 39, 12};
        b.dest = d;
        b.fast = false;
        b.key = mirror % 2 ? Key::Single : Key::None;
        b.mirrorX = mirror >= 2;
        b.mirrorY = mirror == 1 || mirror == 3;
        cases.push_back(b);
      }
  }
  // Clipped by the window at each edge, at all of them, and wholly outside; same size and stretched.
  for (int bpp : {8, 16})
    for (RECT d : {RECT{2, 8, 42, 18}, RECT{40, 8, 80, 18}, RECT{20, 1, 60, 11}, RECT{20, 25, 60, 35},
                   RECT{-4, -2, 90, 38}, RECT{72, 8, 90, 18}})
      for (int variant = 0; variant < 4; ++variant) {
        Blit b;
        b.bpp = bpp;
        b.fast = false;
        b.clipped = true;
        b.key = variant % 2 ? Key::Single : Key::None;
        b.mirrorX = variant == 3;
        b.mirrorY = variant >= 2;
        b.dest = d;
        // Same size where the source surface allows it (the widest cases stretch a little).
        const int w = d.right - d.left, h = d.bottom - d.top;
        b.source = variant < 2 ? RECT{1, 1, std::min(1 + w, kSurfaceW), std::min(1 + h, kSurfaceH)}
                               : RECT{0, 0, w / 2 + 1, h / 2 + 1};
        cases.push_back(b);
      }
  // Within one surface: overlapping moves in every direction and apart.
  for (int bpp : {8, 32})
    for (win::POINT to : {win::POINT{12, 8}, win::POINT{5, 3}, win::POINT{3, 6}, win::POINT{0, 2},
                          win::POINT{20, 0}, win::POINT{60, 20}})
      for (int way = 0; way < 4; ++way) {
        Blit b;
        b.bpp = bpp;
        b.sameSurface = true;
        b.source = {5, 3, 35, 18};
        b.fast = way < 2;
        b.key = way % 2 ? Key::Single : Key::None;
        b.dest = {to.x, to.y, to.x + 30, to.y + 15};
        cases.push_back(b);
      }

  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(ddraw->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
  RECT windowClip;
  ASSERT_EQ(clipper->GetClipRect(&windowClip), DD_OK);
  ASSERT_EQ(windowClip.left, 10);
  ASSERT_EQ(windowClip.top, 6);
  ASSERT_EQ(windowClip.right, 70);
  ASSERT_EQ(windowClip.bottom, 30);
  for (const Blit& b : cases) {
    SCOPED_TRACE(Describe(b));
    IDirectDrawSurface* dst = Make(b.bpp);
    IDirectDrawSurface* src = b.sameSurface ? dst : Make(b.bpp);
    Paint(src, b.bpp, [&](int x, int y) { return SourcePixel(b.bpp, x, y); });
    if (!b.sameSurface) Paint(dst, b.bpp, [](int x, int y) { return static_cast<DWORD>(x * 3 + y * 7 + 1); });
    DDCOLORKEY key{KeyLow(b.bpp), KeyHigh(b.bpp, b.key)};
    DDBLTFX fx;
    if (b.key == Key::Override) {
      fx.ddckSrcColorkey = key;
    } else {
      ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    }
    RECT clip{0, 0, kSurfaceW, kSurfaceH};
    if (b.clipped) {
      ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
      clip = windowClip;
    }
    const Memory before = Read(dst);
    const Memory want = Reference(b, before, b.sameSurface ? before : Read(src), clip);
    RECT s = b.source, d = b.dest;
    if (b.fast) {
      ASSERT_EQ(dst->BltFast(static_cast<DWORD>(d.left), static_cast<DWORD>(d.top), src, &s,
                             b.key == Key::None ? DDBLTFAST_NOCOLORKEY : DDBLTFAST_SRCCOLORKEY),
                DD_OK);
    } else {
      DWORD flags = DDBLT_WAIT;
      if (b.key == Key::Single || b.key == Key::Range) flags |= DDBLT_KEYSRC;
      if (b.key == Key::Override) flags |= DDBLT_KEYSRCOVERRIDE;
      if (b.mirrorX || b.mirrorY) {
        flags |= DDBLT_DDFX;
        fx.dwDDFX = (b.mirrorX ? DDBLTFX_MIRRORLEFTRIGHT : 0) | (b.mirrorY ? DDBLTFX_MIRRORUPDOWN : 0);
      }
      ASSERT_EQ(dst->Blt(&d, src, &s, flags, &fx), DD_OK);
    }
    const Memory got = Read(dst);
    ASSERT_EQ(got.pitch, want.pitch);
    for (std::size_t i = 0; i < got.bytes.size(); ++i)
      ASSERT_EQ(got.bytes[i], want.bytes[i]) << "byte " << i % got.pitch << " of row " << i / got.pitch;
    if (!b.sameSurface) src->Release();
    dst->Release();
  }
  clipper->Release();
}

}  // namespace
