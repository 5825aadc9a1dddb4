// Rime256 screen: mode codes, set-up and release, the presents of every mode, restore after a
// lost surface, the BMP loader and the older edition's screen-state file.
#include <algorithm>
#include <cstdint>
#include <fstream>

#include "minigames/rime256/tests/rime256_fixture.h"
#include "platform/core/msgbox.h"

namespace rime256_test {
namespace {

// One row of the mode table: the edition and code to open, and what the screen must then report.
struct ModeCase {
  Rime256Edition edition;
  int code;
  // Width and height of the drawing area, which can differ from the display size.
  int width, height;  // drawing area
  int displayWidth, displayHeight;
  // Expected flags; scale 0 is native, and 1 and 2 are the doubling and centred presents.
  int fullScreen, scale, directDraw;
};

class ModeTable : public RimeTest, public ::testing::WithParamInterface<ModeCase> {};

// Opens each code, checks the reported area and flags, and checks the window rectangle against the
// display size.
TEST_P(ModeTable, SetsDrawingAreaDisplayAndPresentPath) {
  const ModeCase& c = GetParam();
  Rime256& s = Open(c.code, c.edition);
  ASSERT_EQ(s.IsInitialised(), 1);
  EXPECT_EQ(s.Width(), c.width);
  EXPECT_EQ(s.Height(), c.height);
  EXPECT_EQ(s.IsFullScreen(), c.fullScreen);
  EXPECT_EQ(s.ScaleMode(), c.scale);
  EXPECT_EQ(s.UsesDirectDraw(), c.directDraw);
  // Only a full-screen DirectDraw mode changes the display, so only then is its size compared.
  if (c.directDraw && c.fullScreen) {
    EXPECT_EQ(hako::display::Width(), c.displayWidth);
    EXPECT_EQ(hako::display::Height(), c.displayHeight);
  }
  win::RECT r{};
  win::GetWindowRect(window_, &r);
  EXPECT_EQ(r.right - r.left, c.displayWidth);
  EXPECT_EQ(r.bottom - r.top, c.displayHeight);
  for (int i = 0; i < CRime16::kLayers; ++i) EXPECT_NE(s.Layer(i), nullptr);
  // Only the older edition keeps a work surface.
  EXPECT_EQ(s.WorkSurface() != nullptr, c.edition == Rime256Edition::Older);
}

// Windowed rows (fullScreen 0) still expect a window of the display size. Rows with directDraw 0
// present without DirectDraw.
INSTANTIATE_TEST_SUITE_P(
    Codes, ModeTable,
    ::testing::Values(ModeCase{Rime256Edition::Current, 0x3224, 320, 240, 320, 240, 1, 0, 1},
                      ModeCase{Rime256Edition::Current, 0x4824, 320, 240, 640, 480, 1, 2, 1},
                      ModeCase{Rime256Edition::Current, 0x6432, 320, 240, 640, 480, 1, 1, 1},
                      ModeCase{Rime256Edition::Current, 0x6448, 640, 480, 640, 480, 1, 0, 1},
                      ModeCase{Rime256Edition::Current, 0x13224, 320, 240, 320, 240, 0, 0, 1},
                      ModeCase{Rime256Edition::Current, 0x16448, 640, 480, 640, 480, 0, 0, 1},
                      ModeCase{Rime256Edition::Current, 0x103224, 320, 240, 320, 240, 1, 0, 0},
                      ModeCase{Rime256Edition::Current, 0x116448, 640, 480, 640, 480, 0, 0, 0},
                      ModeCase{Rime256Edition::Older, 640480, 640, 480, 640, 480, 1, 0, 1},
                      ModeCase{Rime256Edition::Older, 320240, 320, 240, 320, 240, 1, 0, 1},
                      ModeCase{Rime256Edition::Older, 1640480, 640, 480, 640, 480, 0, 0, 1},
                      ModeCase{Rime256Edition::Older, 1320240, 320, 240, 320, 240, 0, 0, 1}));

TEST_F(RimeTest, UnknownCodesAreRefusedAndChangeNothing) {
  // Each edition refuses the other's codes: 640480 is valid only in the older table and 0x3224
  // only in the current one. A refused screen still reports the default width of 320.
  for (int code : {0, 0x3225, 0x6449, 640480}) {
    Rime256 s(Rime256Edition::Current, MakeWindow(), code);
    EXPECT_EQ(s.IsInitialised(), 0) << code;
    EXPECT_EQ(s.Width(), 320);
  }
  for (int code : {0x3224, 640481, 1640480 + 0x100000}) {
    Rime256 s(Rime256Edition::Older, MakeWindow(), code);
    EXPECT_EQ(s.IsInitialised(), 0) << code;
  }
  // A refused mode change keeps the screen as it was.
  Rime256& s = Open(0x6448);
  // The primary surface pointer is kept so the test can show that a refused change made no new
  // surfaces.
  dd::IDirectDrawSurface* primary = s.PrimarySurface();
  EXPECT_EQ(s.ChangeMode(0x1234), 0);
  EXPECT_EQ(s.IsInitialised(), 1);
  EXPECT_EQ(s.PrimarySurface(), primary);
  EXPECT_EQ(s.Width(), 640);
}

// Sets a pixel, a shape and a palette entry, changes mode, and checks that all three survive.
TEST_F(RimeTest, ChangeModeKeepsLayersShapesAndPalette) {
  Rime256& s = Open(0x3224);
  s.LayerRow(1, 10)[10] = 77;
  ASSERT_EQ(s.ShapeSize(5, 1, 2, 3, 4, 1), 5);
  s.Palette()[9] = {1, 2, 3, 0};
  ASSERT_EQ(s.ChangeMode(0x6432), 1);
  EXPECT_EQ(s.IsInitialised(), 1);
  EXPECT_EQ(s.ScaleMode(), 1);
  EXPECT_EQ(hako::display::Width(), 640);
  EXPECT_EQ(Pixel(1, 10, 10), 77);
  EXPECT_EQ(s.Shapes()[5].used, 1);
  EXPECT_EQ(s.Palette()[9].peGreen, 2);
  // The flags given as 0 come back as 4, so a mode change rewrites the flags of every kept entry.
  EXPECT_EQ(s.Palette()[9].peFlags, 4);  // palette flags of the new mode
  EXPECT_EQ(s.Window(), window_);
}

// An injected SetDisplayMode failure must leave no layer, surface or window. Later calls must fail
// with the logged message rather than touch freed state.
TEST_F(RimeTest, SetUpFailureShowsItsMessageAndReleasesEverything) {
  hako::ddraw_test::FailNext("SetDisplayMode");
  Rime256& s = Open(0x6448);
  EXPECT_EQ(s.IsInitialised(), 0);
  EXPECT_EQ(s.Layer(0), nullptr);
  EXPECT_EQ(s.PrimarySurface(), nullptr);
  EXPECT_EQ(s.Window(), nullptr);
  EXPECT_EQ(s.Flip(nullptr, 0), 0);
  EXPECT_NE(hako::debug::Captured().find("Rime256::Flip error:Can't use method(No Initialised)\n"),
            std::string::npos);
  EXPECT_EQ(s.Bltlayer(0, 0, 0, 0, 0, 1, 1, 1, 0), 0);
  // Filling a layer that does not exist must return quietly.
  s.FillLayer(3, 0);  // no layer: nothing happens
}

// Layer 0 holds a pattern; the desktop shows it as each mode presents it.
void FillPattern(Rime256& s) {
  // Values run from 1 to 250 and are never 0, so a 0 on the desktop can only be border. For
  // example, (x 2, y 1) gives 1 + (6 + 7) % 250 = 14.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) s.LayerRow(0, y)[x] = static_cast<std::uint8_t>(1 + (x * 3 + y * 7) % 250);
}

TEST_F(RimeTest, FlipPresentsNativeCentredAndStretched) {
  {
    Rime256& s = Open(0x6448);
    FillPattern(s);
    ASSERT_EQ(s.Flip(nullptr, 0), 1);
    // Native 640x480 mode: the desktop and layer 0 agree pixel for pixel.
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {123, 456}}) EXPECT_EQ(Desktop(x, y), Pixel(0, x, y));
  }
  {
    // A 320x240 area centred on a 640x480 display starts at (160, 120), so its last pixel lands at
    // 160 + 319 = 479 and 120 + 239 = 359.
    Rime256& s = Open(0x4824);
    FillPattern(s);
    ASSERT_EQ(s.Flip(nullptr, 0), 1);
    EXPECT_EQ(Desktop(160, 120), Pixel(0, 0, 0));
    EXPECT_EQ(Desktop(479, 359), Pixel(0, 319, 239));
    // Pixels just outside the centred area on each side stay 0.
    EXPECT_EQ(Desktop(159, 200), 0);  // border
    EXPECT_EQ(Desktop(300, 119), 0);
    EXPECT_EQ(Desktop(480, 200), 0);
  }
  {
    // Doubled mode: layer pixel (x, y) fills the 2x2 block at (2x, 2y), so both opposite corners
    // of the block are checked.
    Rime256& s = Open(0x6432);
    FillPattern(s);
    ASSERT_EQ(s.Flip(nullptr, 0), 1);
    for (auto [x, y] : {std::pair{0, 0}, {319, 239}, {101, 57}}) {
      EXPECT_EQ(Desktop(2 * x, 2 * y), Pixel(0, x, y));
      EXPECT_EQ(Desktop(2 * x + 1, 2 * y + 1), Pixel(0, x, y));
    }
  }
}

// Window and DIB codes, one of them a 320x240 area, are stretched onto the client area. The client
// origin is found in screen coordinates before the desktop is sampled.
TEST_F(RimeTest, WindowAndDibModesStretchLayerZeroOntoTheClientArea) {
  for (int code : {0x16448, 0x116448, 0x113224}) {
    Rime256& s = Open(code);
    FillPattern(s);
    // The desktop's own colours, so that GDI keeps every index.
    for (int i = 0; i < 256; ++i) s.Palette()[i] = hako::display::Palette()[i];
    ASSERT_EQ(s.Flip(nullptr, 0), 1) << code;
    win::RECT client{};
    win::GetClientRect(window_, &client);
    win::POINT o{0, 0};
    win::ClientToScreen(window_, &o);
    const int cw = client.right, ch = client.bottom;
    ASSERT_GT(cw, 0);
    // Row 0 at the top, the last row at the bottom, scaled to the client area.
    EXPECT_EQ(Desktop(o.x, o.y), Pixel(0, 0, 0)) << code;
    // The last client pixel must map to the last pixel of the drawing area, not of the 640-wide
    // layer.
    EXPECT_EQ(Desktop(o.x + cw - 1, o.y + ch - 1), Pixel(0, s.Width() - 1, s.Height() - 1)) << code;
    EXPECT_EQ(Desktop(o.x + cw / 2, o.y + ch / 4), Pixel(0, s.Width() / 2, s.Height() / 4)) << code;
  }
}

// A flip without the FPS flag leaves a black layer black. A flip with it must mark something in
// the top-left 60x16 block.
TEST_F(RimeTest, FpsTextIsDrawnOnTheBackSurfaceOnly) {
  Rime256& s = Open(0x6448);
  s.FillLayer(0, 0);
  ASSERT_EQ(s.Flip(nullptr, 0), 1);
  EXPECT_EQ(Desktop(5, 5), 0);
  bool anyText = false;
  ASSERT_EQ(s.Flip(nullptr, 1), 1);
  for (int y = 0; y < 16 && !anyText; ++y)
    for (int x = 0; x < 60; ++x) anyText |= Desktop(x, y) != 0;
  EXPECT_TRUE(anyText);
}

// The first loss is restored inside Flip, which still presents. When Restore is made to fail, Flip
// returns 0.
TEST_F(RimeTest, LostSurfaceIsRestoredOnceInTheCurrentEditionOnly) {
  Rime256& s = Open(0x6448);
  FillPattern(s);
  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(s.Flip(nullptr, 0), 1);
  EXPECT_EQ(Desktop(3, 4), Pixel(0, 3, 4));
  hako::ddraw_test::FailNext("Restore");
  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(s.Flip(nullptr, 0), 0);

  // The older edition does no restore: Flip and RestoreSurface both fail after a loss.
  Rime256& old = Open(640480, Rime256Edition::Older);
  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(old.Flip(nullptr, 0), 0);
  EXPECT_EQ(old.RestoreSurface(), 0);
}

// The older edition's Flip can draw straight into a caller's device context, here the desktop's.
TEST_F(RimeTest, OlderFlipCopiesToAGivenDeviceContext) {
  Rime256& s = Open(1320240, Rime256Edition::Older);
  FillPattern(s);
  win::HDC dc = gdi::GetDC(nullptr);
  ASSERT_EQ(s.Flip(nullptr, 0, dc), 1);
  gdi::ReleaseDC(nullptr, dc);
  EXPECT_EQ(Desktop(0, 0), Pixel(0, 0, 0));
  EXPECT_EQ(Desktop(319, 239), Pixel(0, 319, 239));
}

// --- BMP loader -----------------------------------------------------------------------------

struct PlacementCase {
  // Size of the test picture.
  int width, height;
  int layerX, layerY;  // where picture pixel (0, 0) lands
  int pictureRow0;     // first picture row kept
};

// Layer 2 is filled with 0xEE before each load so that untouched bytes show. Pictures are
// bottom-aligned: 320x240 starts at row 480 - 240 = 240, and 3x5 at 475. Wider pictures are cut at
// 640 and taller ones keep their first 480 rows.
TEST_F(RimeTest, InitDibPlacesPicturesBottomLeftAndCropsLargeOnes) {
  Rime256& s = Open(0x6448);
  for (const PlacementCase& c : {PlacementCase{640, 480, 0, 0, 0}, PlacementCase{320, 240, 0, 240, 0},
                                 PlacementCase{1024, 100, 0, 380, 0}, PlacementCase{50, 600, 0, 0, 0},
                                 PlacementCase{3, 5, 0, 475, 0}}) {
    std::memset(s.Layer(2), 0xEE, CRime16::kLayerBytes);
    const auto pic = MakePicture(c.width, c.height, [](int x, int y) { return 1 + (x + 3 * y) % 200; });
    ASSERT_EQ(s.InitDIB(WritePicture("p.bmp", pic).c_str(), 2, 0, 256), 1) << c.width << "x" << c.height;
    const int shownW = std::min(c.width, 640), shownH = std::min(c.height, 480);
    EXPECT_EQ(Pixel(2, c.layerX, c.layerY), pic.At(0, 0));
    // The last kept picture pixel always lands on layer row 479.
    EXPECT_EQ(Pixel(2, shownW - 1, 479), pic.At(shownW - 1, shownH - 1));
    if (c.layerY > 0) {
      EXPECT_EQ(Pixel(2, 0, c.layerY - 1), 0xEE);
    }
    // Rows are copied padded to 4 bytes, so the first 0xEE lies at the padded width: 3 becomes 4
    // and 50 becomes 52. Below 637 the padded index stays inside the 640 row; 637 would give 640.
    if (shownW < 637) {  // right of the padded row
      EXPECT_EQ(Pixel(2, ((shownW + 3) & ~3), 479), 0xEE);
    }
    // Rows -1 and 480 are guard rows outside the picture area and must stay untouched.
    EXPECT_EQ(s.LayerRow(2, -1)[0], 0xEE);  // guard rows untouched
    EXPECT_EQ(s.LayerRow(2, 480)[0], 0xEE);
  }
}

// A start of 0 and count of 255 copies entries 0..254 with flags 4. Entry 255 keeps its own value.
TEST_F(RimeTest, InitDibCopiesTheGivenColourRangeOnly) {
  Rime256& s = Open(0x6448);
  s.Palette()[255] = {9, 9, 9, 0};
  ASSERT_EQ(
      s.InitDIB(WritePicture("p.bmp", MakePicture(8, 8, [](int, int) { return 3; })).c_str(), 1, 0, 255), 1);
  EXPECT_EQ(s.Palette()[254].peRed, 254);
  EXPECT_EQ(s.Palette()[254].peFlags, 4);
  EXPECT_EQ(s.Palette()[255].peRed, 9);
  // A range past 255 loads the pixels and leaves the palette.
  s.Palette()[10] = {7, 7, 7, 0};
  // 10 + 247 = 257 runs past 256 entries, so the pixels load, the palette stays and a
  // CRime16::InitDIB message is logged.
  ASSERT_EQ(s.InitDIB("p.bmp", 1, 10, 247), 1);
  EXPECT_EQ(s.Palette()[10].peRed, 7);
  EXPECT_NE(hako::debug::Captured().find("CRime16::InitDIB"), std::string::npos);
  // Layer 9 is past the last layer and is refused with its own message.
  EXPECT_EQ(s.InitDIB("p.bmp", 9, 0, 256), 0);
  EXPECT_NE(hako::debug::Captured().find("Rime256 error:Illegal Layer No(over)"), std::string::npos);
}

// Each damaged copy of a good 16x16 picture must be refused with layer 1 and the palette left as
// they were.
TEST_F(RimeTest, InitDibRefusesOtherFormatsAndDamagedFilesWithoutChanges) {
  Rime256& s = Open(0x6448);
  const auto good =
      hako::standin::EncodeBmp8(MakePicture(16, 16, [](int x, int) { return x + 1; }), RampPalette());
  // Overwrites bytes at a file offset in a copy of the good file. The offsets used are the
  // standard BMP header fields.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    auto b = good;
    for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  const std::vector<std::vector<std::uint8_t>> bad = {
      patched(0, {'B', 'A'}),                                       // not "BM"
      patched(28, {24, 0}),                                         // 24 bits
      patched(30, {1, 0, 0, 0}),                                    // compressed
      patched(22, {0xF0, 0xFF, 0xFF, 0xFF}),                        // top-down
      patched(18, {0xFF, 0x7F, 0, 0}),                              // wider than the file holds
      patched(10, {0xFF, 0xFF, 0, 0}),                              // pixel data past the end
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),      // truncated rows
      std::vector<std::uint8_t>(good.begin(), good.begin() + 100),  // truncated colour table
  };
  const auto layerBefore = LayerBytes(1);
  s.Palette()[5] = {1, 1, 1, 0};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    WriteBytes("bad.bmp", bad[i]);
    EXPECT_EQ(s.InitDIB("bad.bmp", 1, 0, 256), 0) << i;
    EXPECT_EQ(s.Palette()[5].peRed, 1) << i;
  }
  EXPECT_EQ(LayerBytes(1), layerBefore);
  EXPECT_EQ(s.InitDIB("missing.bmp", 1, 0, 256), 0);
  // The current edition takes no 4-bit pictures.
  WriteBytes("four.bmp", patched(28, {4, 0}));
  EXPECT_EQ(s.InitDIB("four.bmp", 1, 0, 256), 0);
}

// A 4-bit BMP: 16 colours, two pixels a byte, rows padded to 4 bytes, bottom row first.
std::vector<std::uint8_t> FourBitBmp(int w, int h, int (*f)(int, int)) {
  // Row bytes hold two pixels each, rounded up to 4; a width of 5 gives 3 bytes, padded to 4.
  const int row = ((w + 1) / 2 + 3) & ~3;
  std::vector<std::uint8_t> b;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  b = {'B', 'M'};
  // File size: 14-byte file header, 40-byte info header, 16 four-byte colours, then the rows.
  put32(static_cast<std::uint32_t>(14 + 40 + 64 + row * h));
  put32(0);
  // The pixel data starts right after the colour table.
  put32(14 + 40 + 64);
  put32(40);
  put32(static_cast<std::uint32_t>(w));
  put32(static_cast<std::uint32_t>(h));
  // One plane and 4 bits per pixel; the six zero words that follow leave the picture uncompressed.
  b.push_back(1), b.push_back(0), b.push_back(4), b.push_back(0);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < 16; ++i)
    b.push_back(static_cast<std::uint8_t>(10 * i)), b.push_back(0), b.push_back(200), b.push_back(0);
  // Rows go bottom first; an even x takes the high nibble.
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> r(static_cast<std::size_t>(row), 0);
    for (int x = 0; x < w; ++x) r[x / 2] |= static_cast<std::uint8_t>(f(x, y) << ((x & 1) ? 0 : 4));
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

// Older-edition InitDIB takes a layer and a palette start. An 8-bit picture replaces the whole
// palette.
TEST_F(RimeTest, OlderEditionLoadsWholePaletteAndExpandsFourBitPictures) {
  Rime256& s = Open(320240, Rime256Edition::Older);
  ASSERT_EQ(s.InitDIB(WritePicture("p.bmp", MakePicture(4, 4, [](int, int) { return 9; })).c_str(), 1, 1), 1);
  EXPECT_EQ(s.Palette()[255].peRed, 255);
  EXPECT_EQ(s.Palette()[0].peGreen, 255);

  WriteBytes("four.bmp", FourBitBmp(5, 3, [](int x, int y) { return (x + 5 * y) % 16; }));
  // A 4-bit picture maps its 16 colours to entries from 100 and sits on the bottom rows 477..479.
  // For example, x 2, y 1 gives 100 + 7 = 107.
  ASSERT_EQ(s.InitDIB("four.bmp", 2, 100), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(2, x, 477 + y), 100 + (x + 5 * y) % 16) << x << "," << y;
  EXPECT_EQ(s.Palette()[103].peBlue, 30);  // file colour 3 (blue byte first) at entry 100 + 3
  EXPECT_EQ(s.Palette()[103].peRed, 200);
  EXPECT_EQ(s.Palette()[116].peRed, 116);  // untouched beyond the 16
  EXPECT_NE(hako::debug::Captured().find("succeed16"), std::string::npos);
  // Starting at 241, the 16 entries would end at 257, so the load is refused.
  EXPECT_EQ(s.InitDIB("four.bmp", 2, 241), 0);  // 16 entries would not fit
  auto damaged = FourBitBmp(5, 3, [](int, int) { return 1; });
  // Dropping 2 bytes cuts the last row short, and the load fails.
  damaged.resize(damaged.size() - 2);
  WriteBytes("four.bmp", damaged);
  EXPECT_EQ(s.InitDIB("four.bmp", 2, 0), 0);
}

// --- Screen-state file ----------------------------------------------------------------------

TEST_F(RimeTest, StateFileRoundTripsPaletteLayersAndShapes) {
  Rime256& s = Open(640480, Rime256Edition::Older);
  for (int y = 0; y < 480; ++y)
    s.LayerRow(7, y)[y % 640] = 7, s.LayerRow(8, y)[3] = static_cast<std::uint8_t>(y);
  s.LayerRow(1, 0)[0] = 1;
  s.Palette()[3] = {10, 20, 30, 4};
  s.ShapeSize(639, 1, 2, 3, 4, 7);
  s.ShapeSize(0, 5, 6, 7, 8, 8);
  // Counts wrap: three layers from 7 run 7, 8, 1, and two shapes from 639 run 639, 0.
  ASSERT_EQ(s.SaveState("state.dat", 7, 639, 3, 2), 1);  // layers 7, 8, 1; shapes 639, 0
  // 16 header bytes plus 256 four-byte palette entries give 1040. Each layer adds 640*480 bytes
  // and each shape six 4-byte values.
  EXPECT_EQ(std::filesystem::file_size(work_ + "/state.dat"), 1040u + 3 * 307200 + 2 * 24);

  Rime256& t = Open(640480, Rime256Edition::Older);
  // Loads the saved layers into 2, 3 and 4 and the shapes into 10 and 11. Shape 12 stays unused.
  ASSERT_EQ(t.LoadState("state.dat", 2, 10, 8, 640), 1);
  EXPECT_EQ(t.Palette()[3].peBlue, 30);
  for (int y = 0; y < 480; y += 37) {
    EXPECT_EQ(Pixel(2, y % 640, y), 7);
    EXPECT_EQ(Pixel(3, 3, y), static_cast<std::uint8_t>(y));
  }
  EXPECT_EQ(Pixel(4, 0, 0), 1);
  EXPECT_EQ(t.Shapes()[10].right, 4);
  EXPECT_EQ(t.Shapes()[10].layer, 7);
  EXPECT_EQ(t.Shapes()[11].left, 5);
  EXPECT_EQ(t.Shapes()[12].used, 0);
}

// Saves one layer and one shape, then tries damaged copies of that file, patching 4-byte header
// words at offsets 0, 4, 8 and 12.
TEST_F(RimeTest, DamagedStateFilesAreRefusedAndChangeNothing) {
  Rime256& s = Open(640480, Rime256Edition::Older);
  s.ShapeSize(0, 1, 1, 2, 2, 1);
  ASSERT_EQ(s.SaveState("state.dat", 1, 0, 1, 1), 1);
  std::vector<std::uint8_t> good;
  {
    std::ifstream in(work_ + "/state.dat", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto patched = [&](std::size_t at, std::uint32_t v) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  const std::vector<std::vector<std::uint8_t>> bad = {
      patched(0, 0x12345678),   // magic
      patched(4, 2),            // more layers than the byte count says
      patched(4, 0xFFFFFFFF),   // negative layer count
      patched(8, 1000),         // more shapes than the file holds
      patched(12, 307200 * 5),  // byte count disagrees
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 500),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 10),
  };
  s.LayerRow(1, 5)[5] = 42;
  s.Palette()[0] = {99, 0, 0, 0};
  // Every refusal prints a message containing "error." and leaves layer 1 and palette entry 0 as
  // they were.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    WriteBytes("bad.dat", bad[i]);
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.LoadState("bad.dat", 1, 0, 8, 640), 0) << i;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("error."), std::string::npos) << i;
    EXPECT_EQ(Pixel(1, 5, 5), 42);
    EXPECT_EQ(s.Palette()[0].peRed, 99);
  }
  // First layers 0 and 9 are refused before the file is read.
  EXPECT_EQ(s.LoadState("state.dat", 0, 0, 8, 640), 0);  // first layer must be 1..8
  EXPECT_EQ(s.LoadState("state.dat", 9, 0, 8, 640), 0);
  EXPECT_EQ(Pixel(1, 5, 5), 42);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.LoadState("nothing.dat", 1, 0, 1, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "open error.\n");
  // A good load overwrites the marked pixel with the saved layer's 0.
  EXPECT_EQ(s.LoadState("state.dat", 1, 0, 1, 1), 1);
  EXPECT_EQ(Pixel(1, 5, 5), 0);
}

// A hand-built file with no layers and four shapes: the first three have extreme corners, the
// fourth is 4x4. Drawing them anywhere must clip to the layers and never write outside.
TEST_F(RimeTest, StateFileShapesWithAnyValuesDrawOnlyWhatLiesOnTheLayers) {
  Rime256& s = Open(640480, Rime256Edition::Older);
  // No layers, four shapes; the first three span more than 32 bits can hold.
  std::vector<std::uint8_t> file;
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // Header words: magic, layer count 0, shape count 4, byte count 0.
  for (std::uint32_t v : {0x34343434u, 0u, 4u, 0u}) put(v);
  // 256 zero palette entries, so the file reaches the 1040 bytes before the shapes.
  for (int i = 0; i < 256; ++i) put(0);
  const std::int32_t shapes[4][6] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1, 1},
                                     {INT32_MAX, 0, INT32_MIN, 3, 1, 1},
                                     {-5, INT32_MAX, 5, INT32_MIN + 1, 1, 1},
                                     {0, 0, 4, 4, 1, 1}};
  for (const auto& shape : shapes)
    for (std::int32_t v : shape) put(static_cast<std::uint32_t>(v));
  WriteBytes("shapes.dat", file);
  // The last argument is 4, and this file holds exactly four shapes.
  ASSERT_EQ(s.LoadState("shapes.dat", 1, 0, 8, 4), 1);
  s.LayerRow(1, 0)[0] = 7;
  s.FillLayer(0, 3);
  const std::uint32_t anchors[] = {0, BLT_ANCHOR_RIGHT | BLT_ANCHOR_BOTTOM,
                                   BLT_ANCHOR_CENTRE_X | BLT_ANCHOR_CENTRE_Y,
                                   BLT_MIRROR_LR | BLT_MIRROR_TB | BLT_ANCHOR_RIGHT};
  // Each extreme shape is drawn with every anchor and mirror set at coordinates including
  // INT32_MIN and INT32_MAX. Every request must be accepted.
  for (int shape = 0; shape < 3; ++shape)
    for (std::uint32_t flags : anchors)
      for (int x : {0, 320, INT32_MIN, INT32_MAX}) ASSERT_EQ(s.RequestDraw(0, x, x, shape, flags), 1);
  s.FlushDrawList();
  // Whatever part of a huge rectangle was clipped onto the screen came from layer 1 (0 or 7).
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_TRUE(Pixel(0, x, y) == 3 || Pixel(0, x, y) == 0 || Pixel(0, x, y) == 7);
  s.FillLayer(0, 3);
  // Anchored on its right edge, the sane shape's first pixel lands 4 - 1 pixels left of x.
  ASSERT_EQ(s.RequestDraw(0, 10, 0, 3, BLT_ANCHOR_RIGHT), 1);
  s.FlushDrawList();
  // 10 - (4 - 1) = 7, where layer 1's 7 at (0, 0) lands.
  EXPECT_EQ(Pixel(0, 7, 0), 7);
}

}  // namespace
}  // namespace rime256_test
