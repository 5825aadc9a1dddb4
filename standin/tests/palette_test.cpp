// Tests of the master palettes and the numbered-cell painter.
#include "standin/palette.h"

#include <gtest/gtest.h>

#include <set>

namespace hako::standin {
namespace {

TEST(StandinPaletteTest, MasterPaletteKeepsStaticColoursAndDiffersByGame) {
  const auto v = MasterPalette(Game::Vntr2);
  const auto z = MasterPalette(Game::Zlmx);
  EXPECT_EQ(v[0].peRed + v[0].peGreen + v[0].peBlue, 0);
  EXPECT_EQ(v[255].peRed & v[255].peGreen & v[255].peBlue, 255);
  EXPECT_EQ(v[249].peRed, 255);
  EXPECT_EQ(v[249].peGreen, 0);
  int differing = 0;
  for (int i = 0; i < 256; ++i) {
    if (i < 10 || i >= 246) {
      EXPECT_EQ(v[i].peRed, z[i].peRed) << i;  // static colours are the display's
    }
    differing += v[i].peRed != z[i].peRed || v[i].peGreen != z[i].peGreen || v[i].peBlue != z[i].peBlue;
  }
  EXPECT_GT(differing, 100);
}

TEST(StandinPaletteTest, CubeIndexFindsTheColourInEveryGame) {
  for (Game g : {Game::Pelune, Game::Vntr2, Game::Qormgame, Game::Zelkou, Game::Wispo, Game::Zlmx,
                 Game::Zofina, Game::Rollomon}) {
    const auto pal = MasterPalette(g);
    const auto i = CubeIndex(g, 5, 2, 0);
    EXPECT_EQ(pal[i].peRed, 248);
    EXPECT_EQ(pal[i].peGreen, 104);
    EXPECT_EQ(pal[i].peBlue, 8);
    // Every colour of the palette is distinct (nothing collapses when it is realised).
    std::set<std::uint32_t> all;
    for (const auto& e : pal) all.insert(e.peRed << 16 | e.peGreen << 8 | e.peBlue);
    EXPECT_EQ(all.size(), 256u);
    std::set<int> colours;
    for (int n = 0; n < 12; ++n) colours.insert(CellColour(g, n));
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_EQ(colours.count(0), 0u);
  }
}

TEST(StandinPaletteTest, PaintCellDrawsShapeBorderAndNumberInsideItsRectangleOnly) {
  Picture8 pic(40, 30);
  PaintCell(pic, 5, 4, 21, 15, 7, /*shape*/ 20, /*border*/ 255, /*text*/ 1);
  // Outside the rectangle: untouched.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < 5 || x >= 26 || y < 4 || y >= 19) {
        EXPECT_EQ(pic.At(x, y), 0) << x << "," << y;
      }
  // Border on all four sides.
  EXPECT_EQ(pic.At(5, 4), 255);
  EXPECT_EQ(pic.At(25, 18), 255);
  EXPECT_EQ(pic.At(15, 4), 255);
  EXPECT_EQ(pic.At(5, 11), 255);
  // Corner inside the border is outside the ellipse: left at 0.
  EXPECT_EQ(pic.At(6, 5), 0);
  // Shape and the digit 7 (3x5 glyph, top row all set) centred.
  int shape = 0, text = 0;
  for (auto p : pic.pixels) shape += p == 20, text += p == 1;
  EXPECT_GT(shape, 100);
  EXPECT_EQ(text, 7);  // the glyph of 7 has 7 pixels
  EXPECT_EQ(pic.At(14, 9), 1);
  EXPECT_EQ(pic.At(16, 9), 1);
}

TEST(StandinPaletteTest, PaintingIsClippedAndTinyCellsSkipTheNumber) {
  Picture8 pic(8, 8);
  PaintCell(pic, -4, -4, 10, 10, 123456, 20, 255, 1);  // partly off the picture, number too wide
  PaintCell(pic, 6, 6, 5, 5, 3, 30, 254, 1);
  int text = 0;
  for (auto p : pic.pixels) text += p == 1;
  EXPECT_EQ(text, 0);
  EXPECT_EQ(pic.At(5, 0), 255);  // right border of the clipped cell
  EXPECT_EQ(pic.At(6, 6), 254);
  PaintCell(pic, 0, 0, 0, 5, 1, 1, 1, 1);  // empty cell: nothing
}

TEST(StandinPaletteTest, DigitsGrowToTheRight) {
  Picture8 pic(20, 5);
  EXPECT_EQ(DigitsWidth(0), 3);
  EXPECT_EQ(DigitsWidth(1905), 15);
  DrawDigits(pic, 0, 0, 10, 9);
  EXPECT_EQ(pic.At(1, 0), 9);  // "1": top row is the middle column only
  EXPECT_EQ(pic.At(0, 0), 0);
  EXPECT_EQ(pic.At(4, 0), 9);  // "0": full top row
  EXPECT_EQ(pic.At(5, 2), 0);  // hollow centre of 0
}

}  // namespace
}  // namespace hako::standin
