// Palettes, DIB sections, blits, shapes, text and presenting of the emulated palette display.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"

namespace {

class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::display::ResetForTests();
    hako::gdi::ResetForTests();
    hako::frames::ResetForTests();
  }
  void TearDown() override {
    hako::gdi::ResetForTests();
    EXPECT_EQ(hako::gdi::LiveObjects(), 0);
  }
};

// A memory DC with an 8-bit top-down DIB section whose colours are the hardware palette.
struct Dib {
  gdi::HDC dc = nullptr;
  gdi::HBITMAP bitmap = nullptr;
  unsigned char* bits = nullptr;
  Dib(int w, int h, bool bottomUp = false) {
    struct {
      gdi::BITMAPINFOHEADER h;
      win::RGBQUAD c[256];
    } info;
    info.h.biWidth = w;
    info.h.biHeight = bottomUp ? h : -h;
    info.h.biBitCount = 8;
    const win::PALETTEENTRY* hw = hako::display::Palette();
    for (int i = 0; i < 256; ++i) info.c[i] = win::RGBQUAD{hw[i].peBlue, hw[i].peGreen, hw[i].peRed, 0};
    void* p = nullptr;
    bitmap = gdi::CreateDIBSection(nullptr, reinterpret_cast<gdi::BITMAPINFO*>(&info), gdi::DIB_RGB_COLORS,
                                   &p, nullptr, 0);
    bits = static_cast<unsigned char*>(p);
    dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, bitmap);
  }
  ~Dib() {
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
  }
};

TEST_F(Gdi, DeviceReportsAPaletteDisplayWithStaticColours) {
  gdi::HDC dc = gdi::GetDC(nullptr);
  EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::BITSPIXEL), 8);
  EXPECT_TRUE(gdi::GetDeviceCaps(dc, gdi::RASTERCAPS) & gdi::RC_PALETTE);
  EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::SIZEPALETTE), 256);
  EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::NUMCOLORS), 20);
  EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::HORZRES), 640);
  win::PALETTEENTRY sys[256];
  ASSERT_EQ(gdi::GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
  struct {
    int index;
    int r, g, b;
  } cases[] = {{0, 0, 0, 0},           {1, 0x80, 0, 0},         {7, 0xC0, 0xC0, 0xC0},
               {9, 0xA6, 0xCA, 0xF0},  {246, 0xFF, 0xFB, 0xF0}, {248, 0x80, 0x80, 0x80},
               {255, 0xFF, 0xFF, 0xFF}};
  for (auto c : cases) {
    EXPECT_EQ(sys[c.index].peRed, c.r) << c.index;
    EXPECT_EQ(sys[c.index].peGreen, c.g) << c.index;
    EXPECT_EQ(sys[c.index].peBlue, c.b) << c.index;
  }
  gdi::ReleaseDC(nullptr, dc);
}

// The game library's identity palette: reset the system palette, realise the picture's palette,
// read the system palette back, mark the middle no-collapse and make it the palette.
TEST_F(Gdi, IdentityPaletteMapsEveryIndexToItself) {
  std::vector<unsigned char> block(sizeof(gdi::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
  auto* lp = reinterpret_cast<gdi::LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  win::PALETTEENTRY* e = lp->palPalEntry;
  for (int i = 0; i < 256; ++i)
    e[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(255 - i), 7, 0};
  // Like the game's pictures: the static colours at both ends.
  const win::PALETTEENTRY* statics = hako::gdi::DefaultSystemPalette();
  for (int i = 0; i < 10; ++i) {
    e[i] = statics[i];
    e[246 + i] = statics[246 + i];
  }
  gdi::HPALETTE pal = gdi::CreatePalette(lp);
  gdi::HDC dc = gdi::GetDC(nullptr);
  gdi::SetSystemPaletteUse(dc, gdi::SYSPAL_NOSTATIC);
  gdi::SetSystemPaletteUse(dc, gdi::SYSPAL_STATIC);
  gdi::HPALETTE old = gdi::SelectPalette(dc, pal, win::FALSE);
  gdi::RealizePalette(dc);
  gdi::SelectPalette(dc, old, win::TRUE);
  gdi::RealizePalette(dc);
  win::PALETTEENTRY sys[256];
  gdi::GetSystemPaletteEntries(dc, 0, 256, sys);
  for (int i = 0; i < 256; ++i) sys[i].peFlags = (i < 10 || i >= 246) ? 0 : win::PC_NOCOLLAPSE;
  ASSERT_TRUE(gdi::ResizePalette(pal, 256));
  gdi::SetPaletteEntries(pal, 0, 256, sys);
  gdi::SelectPalette(dc, pal, win::FALSE);
  gdi::RealizePalette(dc);
  // Every logical index now paints its own hardware index.
  for (int i : {0, 9, 10, 30, 128, 245, 246, 248, 255}) {
    gdi::SetPixel(dc, i, 0, win::PALETTEINDEX(static_cast<win::WORD>(i)));
    EXPECT_EQ(hako::display::Pixels()[i], i);
  }
  // The middle took the picture's colours, the statics stayed.
  EXPECT_EQ(hako::display::Palette()[100].peRed, 100);
  EXPECT_EQ(hako::display::Palette()[255].peGreen, 255);
  EXPECT_EQ(gdi::GetNearestPaletteIndex(pal, win::PALETTERGB(100, 155, 7)), 100u);
  gdi::SelectPalette(dc, old, win::FALSE);
  gdi::ReleaseDC(nullptr, dc);
  EXPECT_TRUE(gdi::DeleteObject(pal));
}

TEST_F(Gdi, NearestIndexUsesSquaredDistanceAndLowestIndexOnTies) {
  win::PALETTEENTRY p[4] = {{10, 10, 10, 0}, {20, 20, 20, 0}, {20, 20, 20, 0}, {200, 0, 0, 0}};
  EXPECT_EQ(hako::gdi::NearestIndex(p, 4, 15, 15, 15), 0);  // tie between 0 and 1
  EXPECT_EQ(hako::gdi::NearestIndex(p, 4, 21, 20, 20), 1);  // equal colours: the lower index
  EXPECT_EQ(hako::gdi::NearestIndex(p, 4, 150, 0, 0), 3);
}

// The block-wise search against a plain scan of every entry: palettes of many sizes (across block
// edges), with repeated colours so that ties are common, and colours on and between entries.
TEST_F(Gdi, NearestIndexMatchesAPlainScanOnRandomPalettes) {
  auto plain = [](const win::PALETTEENTRY* p, int count, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
      const long dr = p[i].peRed - r, dg = p[i].peGreen - g, db = p[i].peBlue - b;
      const long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  };
  std::uint32_t s = 12345;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  for (int count : {1, 2, 7, 255, 256, 257, 300, 511, 512, 513, 1024}) {
    for (int levels : {2, 4, 256}) {  // few levels: many equal colours and equal distances
      std::vector<win::PALETTEENTRY> p(static_cast<std::size_t>(count));
      auto level = [&] { return static_cast<win::BYTE>(next() % levels * (255 / std::max(1, levels - 1))); };
      for (auto& e : p) e = {level(), level(), level(), 0};
      for (int k = 0; k < 200; ++k) {
        int r, g, b;
        if (k % 3 == 0) {
          const auto& e = p[next() % static_cast<std::uint32_t>(count)];
          r = e.peRed, g = e.peGreen, b = e.peBlue;
        } else {
          r = static_cast<int>(next() % 256), g = static_cast<int>(next() % 256),
          b = static_cast<int>(next() % 256);
        }
        ASSERT_EQ(hako::gdi::NearestIndex(p.data(), count, r, g, b), plain(p.data(), count, r, g, b))
            << "count " << count << " levels " << levels << " colour " << r << "," << g << "," << b;
      }
    }
  }
}

// With a DirectDraw palette on the display, a realised palette maps each colour to the nearest
// display entry; realising the same colours again after the display palette changed maps anew.
TEST_F(Gdi, RealisingOverAnOwnedPaletteFollowsTheDisplayPalette) {
  hako::display::SetExclusive(true);
  hako::display::SetPaletteOwned(true);
  ASSERT_TRUE(hako::display::PaletteOwned());
  win::PALETTEENTRY display[256];
  for (int i = 0; i < 256; ++i) display[i] = {static_cast<win::BYTE>(i), 0, 0, 0};
  hako::display::SetPalette(0, 256, display);
  std::vector<unsigned char> storage(sizeof(gdi::LOGPALETTE) + 4 * sizeof(win::PALETTEENTRY));
  auto* lp = reinterpret_cast<gdi::LOGPALETTE*>(storage.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 4;
  const win::BYTE reds[4] = {3, 40, 41, 200};
  for (int i = 0; i < 4; ++i) lp->palPalEntry[i] = {reds[i], 0, 0, 0};
  gdi::HDC dc = gdi::GetDC(nullptr);
  auto paintAll = [&] {
    gdi::HPALETTE pal = gdi::CreatePalette(lp);
    gdi::HPALETTE old = gdi::SelectPalette(dc, pal, win::FALSE);
    gdi::RealizePalette(dc);
    std::vector<int> painted;
    for (int i = 0; i < 4; ++i) {
      gdi::SetPixel(dc, i, 0, win::PALETTEINDEX(static_cast<win::WORD>(i)));
      painted.push_back(hako::display::Pixels()[i]);
    }
    gdi::SelectPalette(dc, old, win::FALSE);
    EXPECT_TRUE(gdi::DeleteObject(pal));
    return painted;
  };
  EXPECT_EQ(paintAll(), (std::vector<int>{3, 40, 41, 200}));
  EXPECT_EQ(paintAll(), (std::vector<int>{3, 40, 41, 200}));
  for (int i = 0; i < 256; ++i) display[i] = {static_cast<win::BYTE>(255 - i), 0, 0, 0};
  hako::display::SetPalette(0, 256, display);
  EXPECT_EQ(paintAll(), (std::vector<int>{252, 215, 214, 55}));
  lp->palPalEntry[1].peRed = 41;  // other colours over the same display palette
  EXPECT_EQ(paintAll(), (std::vector<int>{252, 214, 214, 55}));
  gdi::ReleaseDC(nullptr, dc);
  hako::display::SetExclusive(false);
}

TEST_F(Gdi, BitBltCopiesIdentityIndexesAndClipsToTheWindowlessDesktop) {
  Dib dib(16, 8, /*bottomUp=*/true);
  for (int i = 0; i < 16 * 8; ++i) dib.bits[i] = static_cast<unsigned char>(i);
  gdi::HDC screen = gdi::GetDC(nullptr);
  ASSERT_TRUE(gdi::BitBlt(screen, 630, 0, 16, 8, dib.dc, 0, 0, gdi::SRCCOPY));
  const unsigned char* fb = hako::display::Pixels();
  // Bottom-up: the first stored row is the picture's bottom row.
  EXPECT_EQ(fb[630], 7 * 16);
  EXPECT_EQ(fb[7 * 640 + 630], 0);
  EXPECT_EQ(fb[639], 7 * 16 + 9);  // last column inside the screen
  EXPECT_EQ(fb[640 + 0], 0);       // nothing wrapped onto the next row
  EXPECT_TRUE(hako::display::Pending());
  gdi::ReleaseDC(nullptr, screen);
}

// A true-colour desktop whose entries are all taken: a colour with an entry is filled solid, one
// without is dithered between the entries on either side of it, in the colour's proportion.
TEST_F(Gdi, FillOnAFullTrueColourDesktopDithersAColourItHasNoEntryFor) {
  hako::gdi::SetPaletteDeviceForTests(false);
  gdi::HDC screen = gdi::GetDC(nullptr);
  auto fill = [&](int x, int y, int w, int h, win::COLORREF colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    const win::RECT r{x, y, x + w, y + h};
    gdi::FillRect(screen, &r, brush);
    gdi::DeleteObject(brush);
  };
  // Blues 32..255 one a column, then greens until no entry is left.
  for (int blue = 32; blue < 256; ++blue) fill(blue, 0, 1, 1, win::RGB(0, 0, blue));
  for (int green = 1; green <= 40; ++green) fill(green, 1, 1, 1, win::RGB(0, green * 6, 0));
  const unsigned char* fb = hako::display::Pixels();
  const win::PALETTEENTRY* hw = hako::display::Palette();
  auto blues = [&](int x, int y) {
    std::vector<int> seen;
    for (int row = y; row < y + 8; ++row)
      for (int col = x; col < x + 8; ++col) {
        const win::PALETTEENTRY& e = hw[fb[row * 640 + col]];
        EXPECT_EQ(e.peRed + e.peGreen, 0);
        seen.push_back(e.peBlue);
      }
    return seen;
  };
  fill(0, 10, 8, 8, win::RGB(0, 0, 100));  // has an entry
  EXPECT_EQ(blues(0, 10), std::vector<int>(64, 100));
  fill(8, 10, 8, 8, win::RGB(0, 0, 8));  // a quarter of the way from black to blue 32
  std::vector<int> mixed = blues(8, 10);
  EXPECT_EQ(std::count(mixed.begin(), mixed.end(), 32), 16);
  EXPECT_EQ(std::count(mixed.begin(), mixed.end(), 0), 48);
  gdi::ReleaseDC(nullptr, screen);
}

TEST_F(Gdi, SetPixelMapsColoursToTheDcsColours) {
  Dib dib(4, 4);
  struct {
    win::COLORREF colour;
    int index;
  } cases[] = {{win::RGB(0xEF, 0xEF, 0xEF), 246},
               {win::PALETTERGB(0, 0, 0x7F), 4},
               {win::PALETTEINDEX(200), 200},
               {win::RGB(0xFF, 0, 0), 249}};
  for (auto c : cases) {
    gdi::SetPixel(dib.dc, 1, 1, c.colour);
    EXPECT_EQ(dib.bits[4 + 1], c.index);
  }
  EXPECT_EQ(gdi::SetPixel(dib.dc, 4, 0, 0), gdi::CLR_INVALID);
  EXPECT_EQ(gdi::GetPixel(dib.dc, 1, 1), win::RGB(0xFF, 0, 0));
}

TEST_F(Gdi, ArcWithZeroPointsDrawsTheFullEllipseOutline) {
  Dib dib(40, 40);
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, win::RGB(255, 255, 255));
  gdi::HGDIOBJ old = gdi::SelectObject(dib.dc, pen);
  ASSERT_TRUE(gdi::Arc(dib.dc, 10, 10, 31, 31, 0, 0, 0, 0));
  gdi::SelectObject(dib.dc, old);
  EXPECT_TRUE(gdi::DeleteObject(pen));
  // Extremes of the circle of radius 10 around (20,20), and an empty centre.
  for (auto [x, y] : {std::pair{20, 10}, {20, 30}, {10, 20}, {30, 20}})
    EXPECT_EQ(dib.bits[y * 40 + x], 255) << x << "," << y;
  EXPECT_EQ(dib.bits[20 * 40 + 20], 0);
  // Closed outline: every row between the top and bottom has exactly two ends set.
  for (int y = 11; y < 30; ++y) {
    int n = 0;
    for (int x = 0; x < 40; ++x) n += dib.bits[y * 40 + x] == 255;
    EXPECT_GE(n, 2) << y;
  }
  EXPECT_EQ(dib.bits[5 * 40 + 5], 0);
}

TEST_F(Gdi, TextIsDrawnInTheTextColourTheSameEveryTime) {
  std::vector<unsigned char> first;
  for (int run = 0; run < 2; ++run) {
    Dib dib(120, 24);
    gdi::SetBkMode(dib.dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dib.dc, win::RGB(0xFF, 0, 0));
    const char text[] = "FPS=60 \x92\x65\x90\x94";  // "弾数" in Shift-JIS
    ASSERT_TRUE(gdi::TextOut(dib.dc, 2, 2, text, static_cast<int>(sizeof text - 1)));
    int set = 0, other = 0;
    for (int i = 0; i < 120 * 24; ++i) {
      set += dib.bits[i] == 249;
      other += dib.bits[i] != 249 && dib.bits[i] != 0;
    }
    EXPECT_GT(set, 40);
    EXPECT_EQ(other, 0);  // no anti-aliasing shades
    win::SIZE size;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(dib.dc, text, static_cast<int>(sizeof text - 1), &size));
    EXPECT_GT(size.cx, 40);
    std::vector<unsigned char> pixels(dib.bits, dib.bits + 120 * 24);
    if (run == 0)
      first = pixels;
    else
      EXPECT_EQ(first, pixels);
  }
}

// Text running off each edge of a picture draws there exactly what lies inside it when the same text
// is drawn whole into a larger picture.
TEST_F(Gdi, TextCutByTheEdgesMatchesTheWholeText) {
  const char text[] = "Score 0123456789 \x92\x65\x90\x94";
  const int n = static_cast<int>(sizeof text - 1);
  Dib whole(300, 60);
  gdi::SetBkMode(whole.dc, gdi::TRANSPARENT);
  gdi::SetTextColor(whole.dc, win::RGB(0xFF, 0, 0));
  ASSERT_TRUE(gdi::TextOut(whole.dc, 100, 20, text, n));
  const std::pair<int, int> origins[] = {{-7, -5}, {30, 10}, {-90, 3}, {2, -12}};
  for (auto [x, y] : origins) {
    Dib cut(60, 16);
    gdi::SetBkMode(cut.dc, gdi::TRANSPARENT);
    gdi::SetTextColor(cut.dc, win::RGB(0xFF, 0, 0));
    ASSERT_TRUE(gdi::TextOut(cut.dc, x, y, text, n));
    for (int py = 0; py < 16; ++py)
      for (int px = 0; px < 60; ++px)
        ASSERT_EQ(cut.bits[py * 60 + px], whole.bits[(py - y + 20) * 300 + (px - x + 100)])
            << x << "," << y << " at " << px << "," << py;
  }
}

TEST_F(Gdi, OpaqueDrawTextCentresAndFillsTheBackground) {
  Dib dib(100, 30);
  gdi::SetBkColor(dib.dc, win::RGB(0, 0, 0xFF));
  win::RECT r{0, 0, 100, 30};
  win::RECT calc = r;
  int h = gdi::DrawText(dib.dc, "50%", -1, &calc, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
  EXPECT_GT(h, 0);
  EXPECT_GT(calc.right, 0);
  gdi::DrawText(dib.dc, "50%", -1, &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  EXPECT_EQ(dib.bits[15 * 100 + 50 - calc.right / 2 + 1] == 252 || dib.bits[15 * 100 + 50] != 0, true);
  EXPECT_EQ(dib.bits[0], 0);  // outside the text box
}

TEST_F(Gdi, HeadlessPresentRecordsTheTraceHash) {
  hako::display::Pixels()[0] = 5;
  hako::display::Invalidate();
  hako::display::PresentPending();
  EXPECT_EQ(hako::frames::Presented(), 1);
  hako::display::PresentPending();  // nothing changed: no frame
  EXPECT_EQ(hako::frames::Presented(), 1);
  hako::frames::Picture p{hako::display::Pixels(), 640, 480, 640, hako::display::Palette()};
  std::uint64_t before = hako::frames::Hash(p);
  win::PALETTEENTRY red{255, 0, 0, 0};
  hako::display::SetPalette(100, 1, &red);
  EXPECT_TRUE(hako::display::Pending());
  EXPECT_NE(hako::frames::Hash(p), before);
}

TEST_F(Gdi, DeletingSelectedOrBadHandlesIsRefused) {
  Dib dib(2, 2);
  EXPECT_FALSE(gdi::DeleteObject(dib.bitmap));  // still selected
  EXPECT_FALSE(gdi::DeleteObject(reinterpret_cast<gdi::HGDIOBJ>(0x1234)));
  EXPECT_EQ(gdi::SetPixel(reinterpret_cast<gdi::HDC>(0x1234), 0, 0, 0), gdi::CLR_INVALID);
  gdi::BITMAPINFO bad;
  bad.bmiHeader.biWidth = -4;
  bad.bmiHeader.biHeight = 4;
  bad.bmiHeader.biBitCount = 8;
  EXPECT_EQ(gdi::CreateDIBSection(nullptr, &bad, gdi::DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST_F(Gdi, CompatibleBitmapTakesTheHardwarePaletteAsItsColours) {
  win::PALETTEENTRY odd{12, 34, 56, 0};
  hako::display::SetPalette(100, 1, &odd);
  gdi::HDC screen = gdi::GetDC(nullptr);
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(screen, 33, 7);
  ASSERT_NE(bitmap, nullptr);
  gdi::BITMAP info;
  ASSERT_EQ(gdi::GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 33);
  EXPECT_EQ(info.bmHeight, 7);
  EXPECT_EQ(info.bmBitsPixel, 8);
  gdi::HDC dc = gdi::CreateCompatibleDC(screen);
  gdi::SelectObject(dc, bitmap);
  win::RGBQUAD table[256];
  ASSERT_EQ(gdi::GetDIBColorTable(dc, 0, 256, table), 256u);
  const win::PALETTEENTRY* hw = hako::display::Palette();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(table[i].rgbRed, hw[i].peRed) << i;
    EXPECT_EQ(table[i].rgbGreen, hw[i].peGreen) << i;
    EXPECT_EQ(table[i].rgbBlue, hw[i].peBlue) << i;
  }
  gdi::SetPixel(dc, 32, 6, win::RGB(12, 34, 56));
  EXPECT_EQ(gdi::GetPixel(dc, 32, 6), win::RGB(12, 34, 56));
  gdi::DeleteDC(dc);
  gdi::DeleteObject(bitmap);
  gdi::ReleaseDC(nullptr, screen);
  EXPECT_EQ(gdi::CreateCompatibleBitmap(nullptr, 0, 4), nullptr);
}

// Overlapping copies within one DIB read the source as it was, in every direction (top-down and
// bottom-up rows, so both row orders in memory are covered).
TEST_F(Gdi, BitBltWithinOneDibCopiesAsThroughATemporary) {
  struct Case {
    int dx, dy;
  };
  for (bool bottomUp : {false, true}) {
    for (Case c : {Case{0, 3}, Case{0, -3}, Case{5, 0}, Case{-5, 0}, Case{3, 2}, Case{-2, -3}}) {
      Dib dib(24, 16, bottomUp);
      auto at = [&](int x, int y) -> unsigned char& {
        return dib.bits[static_cast<std::size_t>(bottomUp ? 15 - y : y) * 24 + x];
      };
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) at(x, y) = static_cast<unsigned char>(10 + x + 24 * (y % 8));
      std::vector<unsigned char> before(dib.bits, dib.bits + 24 * 16);
      auto was = [&](int x, int y) {
        return before[static_cast<std::size_t>(bottomUp ? 15 - y : y) * 24 + x];
      };
      ASSERT_TRUE(gdi::BitBlt(dib.dc, 8 + c.dx, 4 + c.dy, 10, 8, dib.dc, 8, 4, gdi::SRCCOPY));
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
          ASSERT_EQ(at(8 + c.dx + x, 4 + c.dy + y), was(8 + x, 4 + y))
              << "bottomUp " << bottomUp << " move " << c.dx << "," << c.dy << " at " << x << "," << y;
    }
  }
}

// A real window: the frame is shown, read back and its pixels checked.
TEST_F(Gdi, SdlWindowShowsThePresentedFrame) {
  if (!hako::display::UseSdlForTests(true)) GTEST_SKIP() << "no display";
  std::vector<unsigned char> pixels(320 * 240, 249);  // red
  for (int y = 0; y < 240; ++y)
    for (int x = 160; x < 320; ++x) pixels[y * 320 + x] = 252;  // blue right half
  hako::frames::Picture p{pixels.data(), 320, 240, 320, hako::display::Palette()};
  hako::display::Present(p, false);
  // Desktop points map into the window and back to themselves.
  std::vector<std::pair<win::POINT, win::POINT>> trips;
  for (win::POINT screen : {win::POINT{0, 0}, win::POINT{100, 50}, win::POINT{319, 239}}) {
    win::POINT inWindow, back{-1, -1};
    if (hako::display::MapToWindow(screen, &inWindow))
      hako::display::MapPointer(inWindow.x, inWindow.y, &back);
    trips.emplace_back(screen, back);
  }
  std::vector<std::uint32_t> out;
  int w = 0, h = 0;
  bool ok = hako::display::ReadBackForTests(&out, &w, &h);
  hako::display::UseSdlForTests(false);
  if (!ok) {
    hako::display::ResetForTests();
    GTEST_SKIP() << "no window";
  }
  ASSERT_GT(w, 0);
  EXPECT_EQ(out[static_cast<std::size_t>(h / 2) * w + w / 4] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(out[static_cast<std::size_t>(h / 2) * w + w * 3 / 4] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(hako::frames::Presented(), 1);
  for (const auto& [screen, back] : trips) {
    EXPECT_EQ(back.x, screen.x) << screen.x << "," << screen.y;
    EXPECT_EQ(back.y, screen.y) << screen.x << "," << screen.y;
  }
  hako::display::ResetForTests();
}

}  // namespace
