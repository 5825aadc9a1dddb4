// Rime256 drawing: blits against expected layer buffers, fills, the blend tables against a brute
// force search, shapes, the bitmap font and the draw list's order and limits.
#include "minigames/rime256/tests/rime256_fixture.h"

namespace rime256_test {
namespace {

// Source layer 1 holds a pattern with some key-coloured (0) pixels; layer 0 a background.
void Prepare(Rime256& s) {
  // Rows from -4 to 483 are written, so the four guard rows above and below the 480 visible rows
  // hold pattern as well. Every fifth diagonal is the key colour 0, and all other source pixels
  // are 1 to 250.
  for (int y = -4; y < 484; ++y)
    for (int x = 0; x < 640; ++x) {
      s.LayerRow(1, y)[x] = static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : 1 + (x * 7 + y * 13) % 250);
      s.LayerRow(0, y)[x] = static_cast<std::uint8_t>(200 + (x + 2 * y) % 50);
    }
}

// x and y are the destination; (x1, y1)-(x2, y2) are source corners, which may be reversed. The
// low byte of flags is the key colour.
struct BlitCase {
  const char* name;
  int x, y, x1, y1, x2, y2;
  std::uint32_t flags;
};

// What layer 0 must hold: each drawing-area pixel inside the destination rectangle takes the source
// pixel it faces, counted from (x1, y1) in the rectangle's reading direction.
std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& before, const Rime256& s,
                                   const BlitCase& c, int areaW, int areaH) {
  auto out = before;
  // Reversed corners read backwards from x1. For x1 72 and x2 40 the width is 32, and columns 72,
  // 71, ... 41 are read.
  const int w = std::abs(c.x2 - c.x1), h = std::abs(c.y2 - c.y1);
  const int sx = c.x2 < c.x1 ? -1 : 1, sy = c.y2 < c.y1 ? -1 : 1;
  for (int Y = 0; Y < areaH; ++Y)
    for (int X = 0; X < areaW; ++X) {
      const int i = X - c.x, j = Y - c.y;
      if (i < 0 || j < 0 || i >= w || j >= h) continue;
      const std::uint8_t src = s.LayerRow(1, c.y1 + j * sy)[c.x1 + i * sx];
      // The +4 skips the guard rows at the top of the buffer.
      std::uint8_t& d = out[static_cast<std::size_t>(Y + 4) * 640 + X];
      // With BLT_KEY_ON and a low byte of 0, colour 0 is the key; "key index 7" keys colour 7
      // instead.
      if ((c.flags & BLT_KEY_ON) && src == (c.flags & 255)) continue;
      switch (c.flags & BLT_BLEND_MASK) {
        case 0:
          d = src;
          break;
        case BLT_BLEND_HALF:
          // Both blend tables are indexed as source * 256 + destination.
          d = s.BlendHalf()[src * 256 + d];
          break;
        case BLT_BLEND_ADD:
          d = s.BlendAdd()[src * 256 + d];
          break;
        // Any other blend value, such as BLT_BLEND_NONE, leaves the destination as it was.
        default:
          break;
      }
    }
  return out;
}

TEST_F(RimeTest, BlitsMatchExpectedLayersForEveryCase) {
  const BlitCase cases[] = {
      {"plain", 10, 20, 5, 6, 37, 38, 0},
      {"keyed", 10, 20, 5, 6, 37, 38, BLT_KEY_ON},
      {"key index 7", 0, 0, 0, 0, 64, 64, BLT_KEY_ON | 7},
      {"keyed, odd widths", 3, 4, 1, 2, 46, 9, BLT_KEY_ON | 5},
      {"keyed, one column", 9, 4, 1, 2, 2, 30, BLT_KEY_ON},
      {"keyed, whole area", 0, 0, 0, 0, 320, 240, BLT_KEY_ON},
      {"left and top off screen", -12, -7, 40, 50, 72, 82, BLT_KEY_ON},
      {"mirrored left-right, off left", -10, 5, 72, 50, 40, 82, 0},
      {"mirrored top-bottom, off top", 5, -10, 40, 82, 72, 50, BLT_KEY_ON},
      {"mirrored both, off right and bottom", 300, 225, 72, 82, 40, 50, BLT_KEY_ON},
      {"past the 320x240 area", 310, 230, 0, 0, 100, 100, 0},
      {"wholly off screen", 320, 10, 0, 0, 10, 10, 0},
      {"half blend keyed", 50, 60, 100, 100, 132, 132, BLT_KEY_ON | BLT_BLEND_HALF},
      {"half blend mirrored", 50, 60, 132, 100, 100, 132, BLT_BLEND_HALF},
      {"additive keyed", 70, 80, 200, 10, 232, 42, BLT_KEY_ON | BLT_BLEND_ADD},
      {"blend 3 draws nothing", 70, 80, 200, 10, 232, 42, BLT_BLEND_NONE},
      {"guard rows as source", 0, 0, 0, -4, 16, 4, 0},
  };
  Rime256& s = Open(0x3224);
  Prepare(s);
  // Distinct colours for every nonzero entry give SetupPalette(1) real blend tables to build.
  s.Palette()[0] = {0, 0, 0, 0};
  for (int i = 1; i < 256; ++i)
    s.Palette()[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                      static_cast<std::uint8_t>(255 - i), 0};
  ASSERT_EQ(s.SetupPalette(1), 1);
  for (const BlitCase& c : cases) {
    // Each case restores both layers, because the previous case wrote layer 0.
    Prepare(s);
    const auto before = LayerBytes(0);
    EXPECT_EQ(s.Bltlayer(c.x, c.y, 0, c.x1, c.y1, c.x2, c.y2, 1, c.flags), 1) << c.name;
    // The whole buffer is compared, guard rows and columns past 320 included, so any write outside
    // the clip area fails the test.
    EXPECT_EQ(LayerBytes(0), Expected(before, s, c, 320, 240)) << c.name;
  }
}

TEST_F(RimeTest, OlderEditionClipsTo640x480AndHasNoAdditiveBlend) {
  // The older edition clips only at 640x480. Additive blending there changes nothing, and
  // RequestCopy and ChangeMode return 0.
  Rime256& s = Open(320240, Rime256Edition::Older);
  Prepare(s);
  const auto before = LayerBytes(0);
  const BlitCase wide{"wide", 300, 200, 0, 0, 100, 100, 0};
  ASSERT_EQ(s.Bltlayer(wide.x, wide.y, 0, 0, 0, 100, 100, 1, 0), 1);
  EXPECT_EQ(LayerBytes(0), Expected(before, s, wide, 640, 480));
  Prepare(s);
  ASSERT_EQ(s.Bltlayer(0, 0, 0, 0, 0, 10, 10, 1, BLT_BLEND_ADD), 1);
  EXPECT_EQ(LayerBytes(0), before);
  EXPECT_EQ(s.RequestCopy(0, 0, 0, 0, 0), 0);
  EXPECT_EQ(s.ChangeMode(320240), 0);
}

TEST_F(RimeTest, BadLayersAndSourcesOutsideTheBufferAreRefused) {
  Rime256& s = Open(0x6448);
  Prepare(s);
  const auto before = LayerBytes(0);
  EXPECT_EQ(s.Bltlayer(0, 0, 0, 0, 0, 8, 8, 9, 0), 0);
  EXPECT_EQ(s.Bltlayer(0, 0, -1, 0, 0, 8, 8, 1, 0), 0);
  EXPECT_EQ(s.BltlayerOpaque(0, 0, 9, 0, 0, 8, 8, 1), 0);
  EXPECT_NE(hako::debug::Captured().find("error Rime256::Bltlayer() : Source Layer No Over"),
            std::string::npos);
  // Rows 470 to 500 run past the last guard row, 483, and rows from -10 run before -4. Both are
  // refused with no pixels written.
  EXPECT_EQ(s.Bltlayer(0, 0, 0, 0, 470, 8, 500, 1, 0), 0);  // rows past the guard rows
  EXPECT_EQ(s.Bltlayer(0, 0, 0, 0, -10, 8, 2, 1, 0), 0);
  EXPECT_EQ(s.BltlayerOpaque(0, 0, 0, 0, 470, 8, 500, 1), 0);
  EXPECT_EQ(LayerBytes(0), before);
}

TEST_F(RimeTest, OpaqueCopyMovesWholeFourByteGroups) {
  Rime256& s = Open(0x3224);
  Prepare(s);
  const auto before = LayerBytes(0);
  // Opaque copies ignore reversed corners: they read forward from (13, 2), and the 10 pixel width
  // rounds up to 12, three groups of four. Column 16 is the first one left untouched.
  ASSERT_EQ(s.BltlayerOpaque(4, 6, 0, 13, 2, 3, 9, 1), 1);  // reversed: read from (13, 2), 10 x 7
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(Pixel(0, 4 + x, 6 + y), s.LayerRow(1, 2 + y)[13 + x]) << x << "," << y;
  EXPECT_EQ(Pixel(0, 16, 6), before[(6 + 4) * 640 + 16]);
  // Clipped at the right edge to 3 pixels, still copied as one group of four.
  Prepare(s);
  // Clipped to 3 pixels at 317, the group of four still writes column 320, while column 321 keeps
  // its background.
  ASSERT_EQ(s.BltlayerOpaque(317, 0, 0, 0, 0, 20, 2, 1), 1);
  EXPECT_EQ(Pixel(0, 320, 0), Pixel(1, 3, 0));
  EXPECT_EQ(Pixel(0, 321, 0), static_cast<std::uint8_t>(200 + (321 + 2 * 0) % 50));
}

TEST_F(RimeTest, LayerZeroOntoItselfMovesTheRowsAsAWhole) {
  Rime256& s = Open(0x6448);
  for (int x = 0; x < 8; ++x) s.LayerRow(0, 0)[x] = static_cast<std::uint8_t>(1 + x), s.LayerRow(0, 1)[x] = 0;
  // One pixel to the right, overlapping: plain and opaque copies read the row as it was.
  ASSERT_EQ(s.Bltlayer(1, 0, 0, 0, 0, 6, 1, 0, 0), 1);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(Pixel(0, x, 0), x == 0 ? 1 : x) << x;
  for (int x = 0; x < 8; ++x) s.LayerRow(0, 0)[x] = static_cast<std::uint8_t>(1 + x);
  ASSERT_EQ(s.BltlayerOpaque(0, 0, 0, 1, 0, 5, 1, 0), 1);  // four pixels one to the left
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(0, x, 0), 2 + x) << x;
}

TEST_F(RimeTest, FillsCoverTheDrawingAreaOrTheWholeOlderLayer) {
  Rime256& s = Open(0x3224);
  // With a red ramp, each index equals its red value, so blended results can be computed: (100 +
  // 9) >> 1 = 54 and 100 + 54 = 154.
  for (int i = 0; i < 256; ++i) s.Palette()[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
  s.SetupPalette(1);
  Prepare(s);
  // In this mode FillLayer takes a colour and a blend. It fills only the 320x240 area, so (320, 0)
  // and (0, 240) keep their background.
  s.FillLayer(9, 0);
  EXPECT_EQ(Pixel(0, 0, 0), 9);
  EXPECT_EQ(Pixel(0, 319, 239), 9);
  EXPECT_EQ(Pixel(0, 320, 0), 200 + 320 % 50);
  EXPECT_EQ(Pixel(0, 0, 240), 200 + 480 % 50);
  s.FillLayer(100, BLT_BLEND_HALF);
  EXPECT_EQ(Pixel(0, 5, 5), 54);  // (100 + 9) / 2 = 54 in a red ramp
  s.FillLayer(100, BLT_BLEND_ADD);
  EXPECT_EQ(Pixel(0, 5, 5), 154);
  s.FillLayer(7, BLT_BLEND_NONE);
  EXPECT_EQ(Pixel(0, 5, 5), 154);

  Rime256& old = Open(640480, Rime256Edition::Older);
  // In the older edition the arguments are a layer and a colour, and the whole layer is filled,
  // guard rows included.
  old.FillLayer(3, 77);
  EXPECT_EQ(LayerBytes(3), std::vector<std::uint8_t>(CRime16::kLayerBytes, 77));
  old.FillLayer(9, 1);  // no such layer: nothing
}

TEST_F(RimeTest, StretchBltScalesMirrorsAndClips) {
  Rime256& s = Open(640480, Rime256Edition::Older);
  Prepare(s);
  // A 10x5 source stretched to 20x10 gives each source pixel a 2x2 block, so destination x reads
  // source x / 2.
  ASSERT_EQ(s.StretchBltlayer(0, 0, 20, 10, 2, 0, 0, 10, 5, 1, 0), 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Pixel(2, x, y), Pixel(1, x / 2, y / 2));
  // Reversed destination corners mirror the picture, so its left column takes source column 10.
  ASSERT_EQ(s.StretchBltlayer(10, 0, 0, 5, 2, 0, 0, 10, 5, 1, 0), 1);  // reversed destination
  EXPECT_EQ(Pixel(2, 0, 0), Pixel(1, 10, 0));
  // The five columns clipped off the left skip five source columns, so destination x 0 shows
  // source x 5.
  ASSERT_EQ(s.StretchBltlayer(-5, 470, 635, 490, 3, 0, 0, 640, 20, 1, 0), 1);
  EXPECT_EQ(Pixel(3, 0, 470), Pixel(1, 5, 0));
  // Layer 9 is refused; the current edition refuses StretchBltlayer outright.
  EXPECT_EQ(s.StretchBltlayer(0, 0, 1, 1, 9, 0, 0, 1, 1, 1, 0), 0);
  Rime256& cur = Open(0x3224);
  EXPECT_EQ(cur.StretchBltlayer(0, 0, 1, 1, 2, 0, 0, 1, 1, 1, 0), 0);
}

// The nearest entry, lowest index on a tie, searched the slow way.
int BruteNearest(const win::PALETTEENTRY* p, int r, int g, int b) {
  int best = -1, bestD = 0;
  for (int k = 0; k < 256; ++k) {
    const int d = (p[k].peRed - r) * (p[k].peRed - r) + (p[k].peGreen - g) * (p[k].peGreen - g) +
                  (p[k].peBlue - b) * (p[k].peBlue - b);
    // Only squared distances below 160000 count, a tie keeps the lower index, and with no
    // candidate the result is 0.
    if (d < 160000 && (best < 0 || d < bestD)) best = k, bestD = d;
  }
  return best < 0 ? 0 : best;
}

TEST_F(RimeTest, BlendTablesHoldTheNearestColourLowestIndexFirst) {
  Rime256& s = Open(0x16448);
  // A small palette: eight colours repeated, so every search meets ties.
  const win::PALETTEENTRY base[8] = {{0, 0, 0, 0},     {255, 0, 0, 0},     {0, 255, 0, 0},
                                     {0, 0, 255, 0},   {128, 128, 128, 0}, {255, 255, 0, 0},
                                     {40, 200, 90, 0}, {255, 255, 255, 0}};
  // Then a palette of scattered colours, and one of close dark reds (eight entries each) beside
  // one white.
  std::uint32_t seed = 12345;
  // A fixed seed makes the scattered palette the same on every run.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  const win::PALETTEENTRY white{255, 255, 255, 0};
  for (int palette = 0; palette < 3; ++palette) {
    for (int i = 0; i < 256; ++i) {
      // i / 8 gives eight equal dark reds per value, so ties fall among adjacent entries.
      const auto v = static_cast<std::uint8_t>(i / 8);
      s.Palette()[i] = palette == 0   ? base[(i * 5) % 8]
                       : palette == 1 ? win::PALETTEENTRY{next(), next(), next(), 0}
                       : i == 200     ? white
                                      : win::PALETTEENTRY{v, 0, 0, 0};
    }
    ASSERT_EQ(s.SetupPalette(1), 1);
    const win::PALETTEENTRY* p = s.Palette();
    for (int i = 0; i < 256; ++i)
      for (int j = 0; j < 256; ++j) {
        // The half table holds the nearest match to the channel averages, rounded down. The
        // additive table uses channel sums capped at 255.
        ASSERT_EQ(s.BlendHalf()[i * 256 + j],
                  BruteNearest(p, (p[i].peRed + p[j].peRed) >> 1, (p[i].peGreen + p[j].peGreen) >> 1,
                               (p[i].peBlue + p[j].peBlue) >> 1))
            << palette << ":" << i << "," << j;
        ASSERT_EQ(s.BlendAdd()[i * 256 + j], BruteNearest(p, std::min(255, p[i].peRed + p[j].peRed),
                                                          std::min(255, p[i].peGreen + p[j].peGreen),
                                                          std::min(255, p[i].peBlue + p[j].peBlue)))
            << palette << ":" << i << "," << j;
      }
    if (palette == 0) {
      // Entry 8 is base[40 % 8], black like entry 0, so the lowest index wins the tie.
      EXPECT_EQ(s.BlendHalf()[8 * 256 + 8], 0);  // entry 8 has entry 0's colour
    }
  }
  const win::PALETTEENTRY* p = s.Palette();
  // Window palette flags.
  EXPECT_EQ(p[0].peFlags, 2);
  EXPECT_EQ(p[10].peFlags, 5);
  EXPECT_EQ(p[225].peFlags, 5);
  EXPECT_EQ(p[226].peFlags, 4);
  EXPECT_EQ(p[246].peFlags, 2);

  // The older edition builds only the half table; 0 builds none.
  Rime256& old = Open(640480, Rime256Edition::Older);
  for (int i = 0; i < 256; ++i) old.Palette()[i] = base[i % 8];
  // With 0 no table is built, so the entry stays 0. With 1, white blended with white maps back to
  // entry 7, and the additive table stays empty.
  ASSERT_EQ(old.SetupPalette(0), 1);
  EXPECT_EQ(old.BlendHalf()[1 * 256 + 2], 0);
  ASSERT_EQ(old.SetupPalette(1), 1);
  EXPECT_EQ(old.BlendHalf()[7 * 256 + 7], 7);
  EXPECT_EQ(old.BlendAdd()[1 * 256 + 2], 0);
  EXPECT_EQ(old.Palette()[0].peFlags, 4);
}

TEST_F(RimeTest, ShapesAreNumberedAndRefusedOutsideTheTable) {
  Rime256& s = Open(0x3224);
  // The table has 640 entries, so 640 is out of range; layer 9 is refused too.
  EXPECT_EQ(s.Shape(640, 0, 0, 1, 1, 1, 1), 0);
  EXPECT_NE(hako::debug::Captured().find("error Rime256::Shape() : Shape No Over"), std::string::npos);
  EXPECT_EQ(s.Shape(-1, 0, 0, 1, 1, 1, 0), 0);
  EXPECT_EQ(s.Shape(0, 0, 0, 1, 1, 9, 1), 0);
  // The last two numbers before the layer are a width and height: right 10 + 30 = 40, bottom 20 +
  // 40 = 60.
  EXPECT_EQ(s.ShapeSize(3, 10, 20, 30, 40, 2), 3);
  EXPECT_EQ(s.Shapes()[3].right, 40);
  EXPECT_EQ(s.Shapes()[3].bottom, 60);
  // With a last argument of 0 the number is ignored and the first free entry is taken, so entry 3,
  // already set above, is skipped. Once all 640 are used, -1 comes back.
  EXPECT_EQ(s.Shape(0, 1, 1, 2, 2, 1, 0), 0);  // first free entry
  EXPECT_EQ(s.Shape(0, 1, 1, 2, 2, 1, 0), 1);
  EXPECT_EQ(s.Shape(0, 1, 1, 2, 2, 1, 0), 2);
  EXPECT_EQ(s.Shape(0, 1, 1, 2, 2, 1, 0), 4);
  for (int i = 5; i < 640; ++i) ASSERT_EQ(s.Shape(0, 0, 0, 1, 1, 1, 0), i);
  EXPECT_EQ(s.Shape(0, 0, 0, 1, 1, 1, 0), -1);
}

TEST_F(RimeTest, PutStringDrawsAtMost256GlyphsAndBreaksLines) {
  Rime256& s = Open(0x6448);
  // Glyph sheet: 1x1 cells at (600, 400) of layer 2; glyph c is colour c (glyph 0 transparent).
  for (int c = 0; c < 256; ++c) s.LayerRow(2, 400 + (c >> 4))[600 + (c & 15)] = static_cast<std::uint8_t>(c);
  s.SetFont(2, 600, 400, 1, 1);
  s.FillLayer(0, 0);
  // Only the first 256 characters are drawn, so column 10 + 256 stays 0.
  std::string text(300, 'A');
  text[2] = 'B';
  ASSERT_EQ(s.PutString(10, 10, text.data()), 1);
  EXPECT_EQ(Pixel(0, 10, 10), 'A');
  EXPECT_EQ(Pixel(0, 12, 10), 'B');
  EXPECT_EQ(Pixel(0, 10 + 255, 10), 'A');
  EXPECT_EQ(Pixel(0, 10 + 256, 10), 0);
  s.FillLayer(0, 0);
  // A newline moves back to the starting x and down one cell height.
  ASSERT_EQ(s.PutString(5, 5, "ab\ncd"), 1);
  EXPECT_EQ(Pixel(0, 6, 5), 'b');
  EXPECT_EQ(Pixel(0, 5, 6), 'c');
  EXPECT_EQ(Pixel(0, 7, 5), 0);
}

TEST_F(RimeTest, DrawListSortsByPriorityKeepingRequestOrder) {
  Rime256& s = Open(0x3224);
  // Shape i is the single pixel at (i * 10, 0), coloured i + 1.
  for (int i = 0; i < 4; ++i) s.LayerRow(1, 0)[i * 10] = static_cast<std::uint8_t>(i + 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(s.ShapeSize(i, i * 10, 0, 1, 1, 1), i);
  s.FillLayer(0, 0);
  // Same pixel, drawn back to front: 48000 first, then the two 100s in request order.
  ASSERT_EQ(s.RequestDraw(100, 5, 5, 1, 0), 1);
  ASSERT_EQ(s.RequestDraw(48000, 5, 5, 0, 0), 1);
  ASSERT_EQ(s.RequestDraw(100, 5, 5, 2, 0), 1);
  ASSERT_EQ(s.RequestDraw(-5, 6, 5, 3, 0), 1);
  ASSERT_EQ(s.RequestDraw(100, 6, 5, 0, 0), 1);
  EXPECT_EQ(s.DrawListCount(), 5);
  ASSERT_EQ(s.FlushDrawList(), 1);
  EXPECT_EQ(Pixel(0, 5, 5), 3);
  EXPECT_EQ(Pixel(0, 6, 5), 4);
  EXPECT_EQ(s.DrawListCount(), 0);

  DrawRequest records[7];
  const int priorities[7] = {3, 9, 3, 9, -1, 3, 9};
  for (int i = 0; i < 7; ++i) records[i].priority = priorities[i], records[i].x = i;
  DrawRequest work[7];
  Rime256::MergeDrawList(records, 7, work);
  const int order[7] = {1, 3, 6, 0, 2, 5, 4};
  // A stable merge by descending priority: the 9s at 1, 3, 6, then the 3s at 0, 2, 5, then -1 at
  // 4.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(records[i].x, order[i]);

  // A full list with few priorities, the extremes among them: sorted as the merge sorts it.
  const int some[] = {INT32_MIN, -1, 0, 1, 7, 48000, INT32_MAX};
  for (int i = 0; i < s.DrawListCapacity(); ++i)
    ASSERT_EQ(s.RequestDraw(some[(i * 7919) % 7 * (i % 3 == 0)], i, 0, 0, 0), 1);
  std::vector<DrawRequest> merged(s.DrawList(), s.DrawList() + s.DrawListCount());
  std::vector<DrawRequest> spare(merged.size());
  Rime256::MergeDrawList(merged.data(), static_cast<int>(merged.size()), spare.data());
  s.SortDrawList();
  for (std::size_t i = 0; i < merged.size(); ++i) {
    EXPECT_EQ(s.DrawList()[i].x, merged[i].x) << i;
    EXPECT_EQ(s.DrawList()[i].priority, merged[i].priority) << i;
  }
}

TEST_F(RimeTest, RequestsAnchorMirrorAndOverflow) {
  Rime256& s = Open(0x3224);
  ASSERT_EQ(s.ShapeSize(7, 100, 50, 10, 6, 2), 7);
  // Shape 7 is 10x6 at (100, 50) on layer 2. Right anchoring gives x 40 + 1 - 10 = 31, and
  // centring gives y 30 - 3 = 27. The left-right mirror swaps the source x corners.
  ASSERT_EQ(s.RequestDraw(1, 40, 30, 7, BLT_MIRROR_LR | BLT_ANCHOR_RIGHT | BLT_ANCHOR_CENTRE_Y | BLT_KEY_ON),
            1);
  const DrawRequest& r = s.DrawList()[0];
  EXPECT_EQ(r.kind, DRAW_SHAPE);
  EXPECT_EQ(r.x, 40 + 1 - 10);
  EXPECT_EQ(r.y, 30 - 3);
  EXPECT_EQ(r.x1, 110);
  EXPECT_EQ(r.x2, 100);
  EXPECT_EQ(r.y1, 50);
  EXPECT_EQ(r.layer, 2);
  // Centring on x gives 40 - 5 = 35, the bottom anchor gives 30 - 6 + 1 = 25, and the top-bottom
  // mirror starts reading at row 50 + 6.
  ASSERT_EQ(s.RequestDraw(1, 40, 30, 7, BLT_MIRROR_TB | BLT_ANCHOR_CENTRE_X | BLT_ANCHOR_BOTTOM), 1);
  EXPECT_EQ(s.DrawList()[1].x, 35);
  EXPECT_EQ(s.DrawList()[1].y, 25);
  EXPECT_EQ(s.DrawList()[1].y1, 56);
  // A copy request becomes an opaque record. The mirror and key flags are dropped, but the right
  // anchor still moves x to 31.
  ASSERT_EQ(s.RequestCopy(1, 40, 30, 7, BLT_MIRROR_LR | BLT_ANCHOR_RIGHT | BLT_KEY_ON), 1);
  EXPECT_EQ(s.DrawList()[2].kind, DRAW_SHAPE_OPAQUE);
  EXPECT_EQ(s.DrawList()[2].x1, 100);
  EXPECT_EQ(s.DrawList()[2].x, 31);
  EXPECT_EQ(s.DrawList()[2].flags, 0u);
  EXPECT_EQ(s.RequestDraw(1, 0, 0, 640, 0), 0);  // no such shape
  EXPECT_EQ(s.RequestDraw(1, 0, 0, -1, 0), 0);

  // The 801st request is dropped and not drawn.
  s.LayerRow(2, 0)[0] = 5;
  s.LayerRow(2, 0)[1] = 6;
  s.ShapeSize(0, 0, 0, 1, 1, 2);
  s.ShapeSize(1, 1, 0, 1, 1, 2);
  s.FillLayer(0, 0);
  while (s.DrawListCount() < 800) ASSERT_EQ(s.RequestDraw(0, 0, 0, 0, 0), 1);
  // The list holds 800 records in this mode. Shape 1, colour 6 at priority -1, would have been
  // drawn last, so (0, 0) keeping colour 5 shows it was dropped.
  EXPECT_EQ(s.RequestDraw(-1, 0, 0, 1, 0), 0);
  s.FlushDrawList();
  EXPECT_EQ(Pixel(0, 0, 0), 5);

  // Cleared records draw nothing but still count.
  s.RequestDraw(0, 0, 0, 1, 0);
  // Clearing blanks the records without resetting the count, so the flush draws nothing.
  s.ClearDrawList();
  EXPECT_EQ(s.DrawListCount(), 1);
  s.FlushDrawList();
  EXPECT_EQ(Pixel(0, 0, 0), 5);

  Rime256& old = Open(640480, Rime256Edition::Older);
  old.ShapeSize(0, 0, 0, 1, 1, 2);
  while (old.DrawListCount() < 640) ASSERT_EQ(old.RequestDraw(0, 0, 0, 0, 0), 1);
  // The older edition's list holds 640 records.
  EXPECT_EQ(old.RequestDraw(0, 0, 0, 0, 0), 0);
}

TEST_F(RimeTest, UninitialisedScreenRefusesDrawingWithItsMessage) {
  // A screen that was never opened refuses drawing calls with 0 and logs the message, while
  // FillLayer, PutString and FlushDrawList return quietly.
  Rime256 s(Rime256Edition::Older);
  EXPECT_EQ(s.IsInitialised(), 0);
  EXPECT_EQ(s.Bltlayer(0, 0, 0, 0, 0, 1, 1, 1, 0), 0);
  EXPECT_EQ(s.Shape(0, 0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(s.InitDIB("x.bmp", 1, 1), 0);
  EXPECT_NE(hako::debug::Captured().find("Rime256 error:Can't use method(No Initialised)\n"),
            std::string::npos);
  s.FillLayer(0, 1);
  EXPECT_EQ(s.PutString(0, 0, "abc"), 1);
  EXPECT_EQ(s.FlushDrawList(), 1);
}

}  // namespace
}  // namespace rime256_test
