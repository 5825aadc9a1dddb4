// Whole-stack test of the game library's display: a window, the QormDD screen in full-screen and
// window modes, generated pictures in slots, a sprite list with mirrored and keyed cells, a circle
// and GDI text on the back buffer, presented headless; the presented picture is checked pixel by
// pixel and two runs must give the same trace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gamelib/qorm_dd.h"
#include "gamelib/sprite_table.h"
#include "gamelib/tests/screen_fixture.h"
#include "platform/win/messages.h"

namespace gamelib_test {
namespace {

using hako::standin::Game;

constexpr int kFill = 230;             // a dark grey: the cleared background
constexpr std::uint8_t kMarker = 249;  // static red: one pixel that shows which way a cell faces

struct Presented {
  std::vector<std::uint8_t> pixels;  // 640 x 480, the desktop after the present
  std::vector<win::PALETTEENTRY> palette;
  std::string trace;
};

class DisplayStackTest : public ScreenTest {
 protected:
  // The sprite sheet: four 32x24 cells in a row, each painted with its number, plus a marker pixel
  // on the left inside each cell.
  std::string WriteSheet() {
    Picture8 sheet(128, 24);
    for (int n = 0; n < 4; ++n) {
      hako::standin::PaintCell(sheet, Game::Vntr2, n * 32, 0, 32, 24, static_cast<unsigned>(n));
      sheet.At(n * 32 + 4, 12) = kMarker;
    }
    return WritePicture("sheet.bmp", sheet, hako::standin::MasterPalette(Game::Vntr2));
  }

  Presented Run(int mode, const std::string& traceName) {
    ::setenv("HAKO_TRACE", (temp_ + "/" + traceName).c_str(), 1);
    ResetPlatform();
    Presented out;
    {
      win::HWND window = MakeWindow();
      QormDD screen;
      EXPECT_EQ(screen.Init(window, mode, 0), 1);
      EXPECT_EQ(screen.LoadSlotFile(WriteSheet().c_str(), 0, 1, 1, 0, 256), 1);
      CSpriteTable table(&screen);
      for (int n = 0; n < 4; ++n) EXPECT_EQ(table.SetCell(n, n * 32, 0, 32, 24, 0), 1);
      table.SetFillColor(kFill);
      table.Clear();
      table.SetSprite(0, 116, 112, 0, 1, 0);                        // corner 100, 100
      table.SetSprite(1, 216, 112, 1, 1, SPRITE_MIRROR_LEFTRIGHT);  // corner 200, 100
      table.SetSprite(2, 316, 112, 2, 1, SPRITE_MIRROR_LEFTRIGHT | SPRITE_MIRROR_UPDOWN);
      table.SetSprite(3, 124, 116, 3, 1, 0);                      // corner 108, 104, under entry 0
      table.SetSprite(4, 16, 12, 3, 1, SPRITE_MIRROR_LEFTRIGHT);  // at the corner of the screen
      table.DrawListRestore();
      screen.Circle(320, 300, 50);
      win::HDC dc = nullptr;
      EXPECT_TRUE(win::SUCCEEDED(screen.GetBackBuffer()->GetDC(&dc)));
      gdi::SetBkMode(dc, gdi::TRANSPARENT);
      gdi::SetTextColor(dc, win::RGB(255, 255, 255));
      gdi::TextOut(dc, 20, 420, "SCORE 123", 9);
      screen.GetBackBuffer()->ReleaseDC(dc);
      EXPECT_EQ(table.Present(1), 1);
      win::MSG msg;
      win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE);  // window mode shows at the loop pass
      EXPECT_EQ(hako::frames::Presented(), 1);
      out.pixels.assign(hako::display::Pixels(), hako::display::Pixels() + 640 * 480);
      out.palette.assign(hako::display::Palette(), hako::display::Palette() + 256);
      win::DestroyWindow(window);
    }
    hako::frames::ResetForTests();  // closes the trace
    std::ifstream in(temp_ + "/" + traceName);
    std::stringstream s;
    s << in.rdbuf();
    out.trace = s.str();
    ::unsetenv("HAKO_TRACE");
    return out;
  }

  static void CheckPicture(const Presented& p) {
    auto at = [&](int x, int y) { return p.pixels[static_cast<std::size_t>(y) * 640 + x]; };
    const auto master = hako::standin::MasterPalette(Game::Vntr2);
    // The slot's palette is the one shown.
    for (int i : {0, 10, 100, 200, 255}) {
      EXPECT_EQ(p.palette[i].peRed, master[i].peRed) << i;
      EXPECT_EQ(p.palette[i].peBlue, master[i].peBlue) << i;
    }
    EXPECT_EQ(at(0, 479), kFill);
    // Entry 0: border on its edges, the marker on the left, keyed corners showing the fill.
    EXPECT_EQ(at(100, 100), hako::standin::kWhite);
    EXPECT_EQ(at(131, 123), hako::standin::kWhite);
    EXPECT_EQ(at(104, 112), kMarker);
    EXPECT_EQ(at(101, 101), kFill);  // inside the border, outside the ellipse: transparent
    EXPECT_EQ(at(102, 112), hako::standin::CellColour(Game::Vntr2, 0));
    // Entry 3 lies under entry 0 and shows to its right and below.
    EXPECT_EQ(at(135, 127), hako::standin::kWhite);
    EXPECT_EQ(at(110, 115), hako::standin::CellColour(Game::Vntr2, 0));  // entry 0 covers entry 3
    // Entry 1 mirrored left-right: the marker is on the right.
    EXPECT_EQ(at(204, 112), hako::standin::CellColour(Game::Vntr2, 1));
    EXPECT_EQ(at(227, 112), kMarker);
    // Entry 2 turned by 180 degrees: the marker is on the right, one row up.
    EXPECT_EQ(at(327, 111), kMarker);
    // Entry 4 at the screen's corner, mirrored.
    EXPECT_EQ(at(27, 12), kMarker);
    EXPECT_EQ(at(0, 0), hako::standin::kWhite);
    // The circle: the palette's nearest colour to (0xEF, 0xEF, 0xEF) on the ring only.
    const int grey = hako::gdi::NearestIndex(p.palette.data(), 256, 0xEF, 0xEF, 0xEF);
    int ring = 0;
    for (int y = 240; y < 360; ++y)
      for (int x = 260; x < 380; ++x) {
        if (at(x, y) != grey) continue;
        const int dx = x - 320, dy = y - 300;
        const int d2 = dx * dx + dy * dy;
        EXPECT_TRUE(d2 >= 47 * 47 && d2 <= 53 * 53) << x << "," << y;
        ++ring;
      }
    EXPECT_GT(ring, 200);
    EXPECT_EQ(at(320, 300), kFill);
    // The text: white pixels in its line, none above it.
    int text = 0;
    for (int y = 400; y < 460; ++y)
      for (int x = 0; x < 200; ++x) text += at(x, y) == 255;
    EXPECT_GT(text, 30);
    for (int x = 0; x < 200; ++x) EXPECT_NE(at(x, 410), 255);
  }
};

TEST_F(DisplayStackTest, FullScreenFramesShowSpritesCircleAndTextAndRepeatExactly) {
  const Presented first = Run(17, "trace1.txt");
  CheckPicture(first);
  ASSERT_FALSE(first.trace.empty());
  const Presented second = Run(17, "trace2.txt");
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.pixels, second.pixels);
}

TEST_F(DisplayStackTest, WindowModeShowsTheSamePicture) {
  const Presented window = Run(1, "trace_w1.txt");
  CheckPicture(window);
  ASSERT_FALSE(window.trace.empty());
  const Presented again = Run(1, "trace_w2.txt");
  EXPECT_EQ(window.trace, again.trace);
}

}  // namespace
}  // namespace gamelib_test
