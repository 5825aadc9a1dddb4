// Tests of CSpriteTable: cell and sprite tables, list order, colour key, mirrors, clipping,
// immediate cell blits, numbers, and the later table form with anchor flags.
#include "gamelib/sprite_table.h"

#include <gtest/gtest.h>

#include "gamelib/tests/screen_fixture.h"

namespace gamelib_test {
namespace {

// Slot 0 pixel values: never 0 except at (0, 0), the transparent corner of cell 0.
int SheetValue(int x, int y) { return (x == 0 && y == 0) ? 0 : 1 + (x + 5 * y) % 200; }
constexpr std::uint8_t kBackground = 250;

class SpriteTableTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(screen_.Init(MakeWindow(), 17, 0), 1);
    const auto master = hako::standin::MasterPalette(hako::standin::Game::Vntr2);
    ASSERT_EQ(screen_.LoadSlotFile(WritePicture("sheet.bmp", MakePicture(64, 64, SheetValue), master).c_str(),
                                   0, 1, 1, 0, 256),
              1);
    // Slot 1: ten 4x4 digit blocks of colour 100 + d.
    ASSERT_EQ(
        screen_.LoadSlotFile(
            WritePicture("digits.bmp", MakePicture(40, 4, [](int x, int) { return 100 + x / 4; }), master)
                .c_str(),
            1, 0, 1, 0, 0),
        1);
    FillSurface(screen_.GetBackBuffer(), kBackground);
  }
  void TearDown() override {
    screen_.Release();
    ScreenTest::TearDown();
  }
  std::uint8_t Back(int x, int y) { return PixelAt(screen_.GetBackBuffer(), x, y); }
  std::vector<std::uint8_t> BackPixels() { return ReadSurface(screen_.GetBackBuffer()); }

  QormDD screen_;
};

TEST_F(SpriteTableTest, SetCellChecksNumbersAndCutsToTheSlotSurface) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(5, 1, 2, 3, 4, 0), 1);
  struct Case {
    int cell, x, y, w, h, slot;
    int result, storedW, storedH;
  } cases[] = {
      {0, 0, 0, 16, 16, 0, 1, 16, 16},
      {1199, 60, 0, 16, 16, 0, 1, 4, 16},  // past the right edge: cut to the surface width
      {7, 10, 50, 8, 99, 0, 1, 8, 14},     // past the bottom edge
      {1200, 0, 0, 8, 8, 0, 0, 0, 0},
      {-1, 0, 0, 8, 8, 0, 0, 0, 0},
      {5, 0, 0, 8, 8, 16, 0, 0, 0},
      {5, 0, 0, 8, 8, 3, 0, 0, 0},   // a slot without a surface
      {5, 64, 0, 8, 8, 0, 0, 0, 0},  // starts outside the surface
      {5, -1, 0, 8, 8, 0, 0, 0, 0},
      {5, 0, 64, 8, 8, 0, 0, 0, 0},
      {5, 0, 0, 0, 8, 0, 0, 0, 0},  // no width
      {5, 0, 0, 8, -3, 0, 0, 0, 0},
      {5, 2147483647, 0, 8, 8, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.SetCell(c.cell, c.x, c.y, c.w, c.h, c.slot), c.result)
        << c.cell << " " << c.x << "," << c.y;
    if (c.result) {
      EXPECT_EQ(table.GetCell(c.cell).width, c.storedW);
      EXPECT_EQ(table.GetCell(c.cell).height, c.storedH);
    }
  }
  const SpriteCell& kept = table.GetCell(5);  // every refusal left cell 5 alone
  EXPECT_EQ(kept.x, 1);
  EXPECT_EQ(kept.y, 2);
  EXPECT_EQ(kept.height, 4);
  EXPECT_EQ(kept.width, 3);
  EXPECT_EQ(kept.slot, 0);
}

TEST_F(SpriteTableTest, SetSpriteStoresTheCornerOfTheCentredCell) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(3, 0, 0, 33, 33, 0), 1);
  ASSERT_EQ(table.SetSprite(10, 100, 100, 3, 1, 0x18), 1);
  EXPECT_EQ(table.GetSprite(10).x, 84);
  EXPECT_EQ(table.GetSprite(10).y, 84);
  EXPECT_EQ(table.GetSprite(10).flags, 0x18);
  ASSERT_EQ(table.SetSprite(11, 0, -1, 3, 1, 0), 1);
  EXPECT_EQ(table.GetSprite(11).x, -16);
  EXPECT_EQ(table.GetSprite(11).y, -17);
  EXPECT_EQ(table.SetSprite(1440, 100, 100, 3, 1, 0), 0);
  EXPECT_EQ(table.SetSprite(-1, 100, 100, 3, 1, 0), 0);
  EXPECT_EQ(table.SetSprite(10, 1, 1, 1200, 1, 0), 0);
  EXPECT_EQ(table.GetSprite(10).x, 84);  // refused: unchanged
  EXPECT_EQ(table.GetSprite(1439).visible, 0);
}

TEST_F(SpriteTableTest, ListDrawsBackToFrontWithTheColourKey) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 0, 0, 10, 10, 0), 1);  // holds the transparent pixel at its corner
  ASSERT_EQ(table.SetCell(1, 20, 20, 10, 10, 0), 1);
  table.SetSprite(0, 105, 105, 0, 1, 0);  // corner 100, 100
  table.SetSprite(1, 110, 110, 1, 1, 0);  // corner 105, 105, under entry 0
  table.SetSprite(2, 305, 305, 1, 2, 0);  // visible 2: not drawn
  table.SetSprite(3, 405, 305, 1, 0, 0);
  table.DrawList();
  EXPECT_EQ(Back(100, 100), kBackground);  // key colour 0 lets the background through
  EXPECT_EQ(Back(101, 100), SheetValue(1, 0));
  EXPECT_EQ(Back(107, 107), SheetValue(7, 7));    // entry 0 on top of entry 1
  EXPECT_EQ(Back(112, 112), SheetValue(27, 27));  // entry 1 where entry 0 is absent
  EXPECT_EQ(Back(300, 300), kBackground);
  EXPECT_EQ(Back(400, 300), kBackground);
  // An entry stays as set: drawing again without setting gives the same picture.
  const auto once = BackPixels();
  table.DrawList();
  EXPECT_EQ(BackPixels(), once);
}

TEST_F(SpriteTableTest, MirrorFlagsTurnTheCell) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 8, 4, 8, 6, 0), 1);  // 8 wide, 6 high, no key colour inside
  struct Case {
    int flags;
    bool mx, my;
  } cases[] = {
      {0, false, false}, {0x08, true, false}, {0x10, false, true}, {0x18, true, true}, {0x07, false, false}};
  for (const auto& c : cases) {
    FillSurface(screen_.GetBackBuffer(), kBackground);
    table.SetSprite(0, 204, 103, 0, 1, c.flags);  // corner 200, 100
    table.DrawList();
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const int sx = 8 + (c.mx ? 7 - x : x);
        const int sy = 4 + (c.my ? 5 - y : y);
        ASSERT_EQ(Back(200 + x, 100 + y), SheetValue(sx, sy))
            << "flags " << c.flags << " at " << x << "," << y;
      }
    EXPECT_EQ(Back(208, 100), kBackground);
  }
}

TEST_F(SpriteTableTest, ClippedMirroredSpritesKeepTheSideThePictureShows) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 8, 4, 16, 8, 0), 1);
  // Half off the left edge, mirrored left-right: the source's left half, drawn mirrored from x 0.
  table.SetSprite(0, 0, 54, 0, 1, 0x08);  // corner -8, 50
  table.DrawList();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Back(x, 50), SheetValue(8 + 7 - x, 4)) << x;
  EXPECT_EQ(Back(8, 50), kBackground);
  // Off the right edge, mirrored: the source's right part is kept.
  table.SetSprite(0, 640, 104, 0, 1, 0x08);  // corner 632, 100
  table.DrawList();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Back(632 + x, 100), SheetValue(8 + 15 - x, 4)) << x;
  // Off the top, mirrored top-bottom: the source's top rows show at the top of the screen.
  table.SetSprite(0, 308, 0, 0, 1, 0x10);  // corner 300, -4
  table.DrawList();
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Back(300, y), SheetValue(8, 4 + 3 - y)) << y;
  // Unmirrored off the left edge: the source's right part.
  FillSurface(screen_.GetBackBuffer(), kBackground);
  table.SetSprite(0, 0, 54, 0, 1, 0);
  table.DrawList();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Back(x, 50), SheetValue(16 + x, 4)) << x;
  // Wholly outside, or at coordinates far beyond the screen: nothing drawn.
  FillSurface(screen_.GetBackBuffer(), kBackground);
  const auto blank = BackPixels();
  for (auto [x, y] :
       {std::pair{-100, 50}, {700, 50}, {300, 500}, {300, -30}, {2147483647, 0}, {-2147483647, 0}}) {
    table.SetSprite(0, x, y, 0, 1, 0x18);
    table.SetSprite(1, x, y, 0, 1, 0);
    table.DrawList();
  }
  EXPECT_EQ(BackPixels(), blank);
}

TEST_F(SpriteTableTest, ClipRectangleLimitsEveryDraw) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 8, 4, 16, 8, 0), 1);
  EXPECT_EQ(table.SetClipRect(-1, 0, 100, 100), 0);
  EXPECT_EQ(table.SetClipRect(0, -1, 100, 100), 0);
  EXPECT_EQ(table.SetClipRect(0, 0, 641, 100), 0);
  EXPECT_EQ(table.SetClipRect(0, 0, 100, 481), 0);
  EXPECT_EQ(table.GetClipRect().right, 640);  // unchanged by the refusals
  ASSERT_EQ(table.SetClipRect(100, 100, 106, 104), 1);
  table.SetSprite(0, 100, 100, 0, 1, 0);  // corner 92, 96: cut on all four sides
  table.DrawList();
  table.PutCell(92, 96, 0, TARGET_BACKBUFFER, 1);
  int inside = 0;
  const auto px = BackPixels();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool in = x >= 100 && x < 106 && y >= 100 && y < 104;
      if (!in) {
        ASSERT_EQ(px[y * 640 + x], kBackground) << x << "," << y;
      } else {
        EXPECT_EQ(px[y * 640 + x], SheetValue(8 + x - 92, 4 + y - 96)) << x << "," << y;
        ++inside;
      }
    }
  EXPECT_EQ(inside, 24);
  ASSERT_EQ(table.SetClipRect(0, 0, 0, 0), 1);  // 0 right and bottom mean the whole screen
  EXPECT_EQ(table.GetClipRect().right, 640);
  EXPECT_EQ(table.GetClipRect().bottom, 480);
}

TEST_F(SpriteTableTest, PutCellDrawsAtOnceOntoTheBackBufferOrASlot) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 0, 0, 4, 4, 0), 1);  // its corner pixel is 0
  table.PutCell(10, 10, 0, TARGET_BACKBUFFER, 1);
  EXPECT_EQ(Back(10, 10), kBackground);
  EXPECT_EQ(Back(11, 10), SheetValue(1, 0));
  table.PutCell(20, 10, 0, TARGET_BACKBUFFER, 0);  // opaque: the 0 is copied
  EXPECT_EQ(Back(20, 10), 0);
  table.PutCell(-2, -2, 0, TARGET_BACKBUFFER, 0);  // left and top cut
  EXPECT_EQ(Back(0, 0), SheetValue(2, 2));
  // Into picture slot 1 (the digit sheet) at 0, 0, unkeyed.
  table.PutCell(0, 0, 0, 1, 0);
  EXPECT_EQ(PixelAt(screen_.GetSlotSurface(1), 0, 0), 0);
  EXPECT_EQ(PixelAt(screen_.GetSlotSurface(1), 3, 3), SheetValue(3, 3));
  const auto before = BackPixels();
  table.PutCell(30, 30, 0, 16, 0);  // no such slot
  table.PutCell(30, 30, 0, 5, 0);   // a slot without a surface
  table.PutCell(30, 30, 1200, TARGET_BACKBUFFER, 0);
  EXPECT_EQ(BackPixels(), before);
}

TEST_F(SpriteTableTest, DrawNumberGrowsToTheLeftFromTheUnitsDigit) {
  CSpriteTable table(&screen_);
  for (int d = 0; d < 10; ++d) ASSERT_EQ(table.SetCell(960 + d, d * 4, 0, 4, 4, 1), 1);
  auto digitAt = [&](int x, int y) { return Back(x, y) == kBackground ? -1 : Back(x, y) - 100; };
  struct Case {
    std::int64_t value;
    const char* shown;  // digits from the left
  } cases[] = {{0, "0"},
               {1905, "1905"},
               {7, "7"},
               {-5, "0"},  // negative values show as 0
               {2147483647, "2147483647"},
               {1099511627776LL, "1099511627776"},  // beyond 32 bits
               {9223372036854775807LL, "9223372036854775807"}};
  for (const auto& c : cases) {
    FillSurface(screen_.GetBackBuffer(), kBackground);
    table.DrawNumber(c.value, 600, 10, 16 / 4 * 2);  // step 8
    const int n = static_cast<int>(std::strlen(c.shown));
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(digitAt(600 - i * 8, 10), c.shown[n - 1 - i] - '0') << c.value << " i " << i;
    EXPECT_EQ(digitAt(600 - n * 8, 10), -1) << c.value;  // nothing beyond the highest digit
  }
  FillSurface(screen_.GetBackBuffer(), kBackground);
  table.DrawNumber(1905, 600, 10, 16);
  EXPECT_EQ(digitAt(600, 10), 5);
  EXPECT_EQ(digitAt(584, 10), 0);
  EXPECT_EQ(digitAt(568, 10), 9);
  EXPECT_EQ(digitAt(552, 10), 1);
}

TEST_F(SpriteTableTest, DrawListRestoreBringsBackLostSlotsAndDrawsAgain) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(0, 8, 8, 8, 8, 0), 1);
  table.SetSprite(0, 54, 54, 0, 1, 0);  // corner 50, 50
  screen_.Deactivate();
  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(table.DrawListRestore(), 1);
  EXPECT_EQ(Back(50, 50), SheetValue(8, 8));
  EXPECT_EQ(Back(57, 57), SheetValue(15, 15));
  hako::ddraw_test::LoseSurfaces();
  hako::ddraw_test::FailNext("Restore");
  EXPECT_EQ(table.DrawListRestore(), 0);
}

TEST_F(SpriteTableTest, FillColourClearAndPresentGoThroughTheScreen) {
  CSpriteTable table(&screen_);
  EXPECT_EQ(table.SetFillColor(256), 0);
  EXPECT_EQ(table.SetFillColor(-1), 0);
  ASSERT_EQ(table.SetFillColor(12), 1);
  EXPECT_EQ(screen_.GetFillColor(), 12);
  ASSERT_EQ(table.SetClipRect(10, 10, 20, 20), 1);
  EXPECT_EQ(table.Clear(), 1);
  EXPECT_EQ(Back(10, 10), 12);
  EXPECT_EQ(Back(19, 19), 12);
  EXPECT_EQ(Back(20, 20), kBackground);
  EXPECT_EQ(table.Present(1), 1);
  EXPECT_EQ(hako::display::Pixels()[10 * 640 + 10], 12);
  CSpriteTable detached;  // not attached to a screen: draws nothing, reports 0
  EXPECT_EQ(detached.SetCell(0, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(detached.Clear(), 0);
  detached.DrawList();
  detached.DrawNumber(5, 0, 0, 4);
}

TEST_F(SpriteTableTest, AttachClearsBothTablesInThisForm) {
  CSpriteTable table(&screen_);
  ASSERT_EQ(table.SetCell(4, 1, 1, 2, 2, 0), 1);
  ASSERT_EQ(table.SetSprite(4, 9, 9, 4, 1, 0), 1);
  table.SetClipRect(5, 5, 50, 50);
  table.Attach(&screen_);
  EXPECT_EQ(table.GetCell(4).width, 0);
  EXPECT_EQ(table.GetSprite(4).visible, 0);
  EXPECT_EQ(table.GetClipRect().right, 640);
}

using MiniTable = CSpriteTableOf<kSpriteFormMini>;

TEST_F(SpriteTableTest, LaterFormPlacesByAnchorFlagsAndKeepsTablesOnAttach) {
  MiniTable table;
  table.Attach(&screen_);
  ASSERT_EQ(table.SetCell(1023, 0, 0, 10, 7, 0), 1);
  EXPECT_EQ(table.SetCell(1024, 0, 0, 10, 7, 0), 0);
  struct Case {
    int flags, x, y;
  } cases[] = {{0, 100, 100},     {0x100, 95, 100}, {0x400, 90, 100},  {0x1000, 100, 97},
               {0x4000, 100, 93}, {0x500, 95, 100}, {0x5000, 100, 97}, {0x4400 | 0x18, 90, 93}};
  for (const auto& c : cases) {
    ASSERT_EQ(table.SetSprite(1599, 100, 100, 1023, 1, c.flags), 1);
    EXPECT_EQ(table.GetSprite(1599).x, c.x) << std::hex << c.flags;
    EXPECT_EQ(table.GetSprite(1599).y, c.y) << std::hex << c.flags;
  }
  EXPECT_EQ(table.SetSprite(1600, 0, 0, 0, 1, 0), 0);
  table.Attach(&screen_);
  EXPECT_EQ(table.GetCell(1023).width, 10);  // this form keeps its tables on Attach
  // Digits come from cells 900..909.
  for (int d = 0; d < 10; ++d) ASSERT_EQ(table.SetCell(900 + d, d * 4, 0, 4, 4, 1), 1);
  table.DrawNumber(42, 300, 300, 5);
  EXPECT_EQ(Back(300, 300), 102);
  EXPECT_EQ(Back(295, 300), 104);
  // Entry 1599 is drawn first, so a lower entry covers it.
  FillSurface(screen_.GetBackBuffer(), kBackground);
  ASSERT_EQ(table.SetCell(0, 20, 20, 4, 4, 0), 1);
  table.SetSprite(1599, 200, 200, 1023, 1, 0);
  table.SetSprite(0, 200, 200, 0, 1, 0);
  table.DrawListRestore();
  EXPECT_EQ(Back(201, 201), SheetValue(21, 21));
  EXPECT_EQ(Back(205, 201), SheetValue(5, 1));
}

}  // namespace
}  // namespace gamelib_test
