// Tests of the QormDD screen: set-up and its failures, picture slots, fills, palettes and fades,
// presents, and lost surfaces restored from the pixels saved at deactivation.
#include "gamelib/qorm_dd.h"

#include <gtest/gtest.h>

#include "gamelib/tests/screen_fixture.h"

namespace gamelib_test {
namespace {

// Fixture for the QormDD tests: on top of ScreenTest it adds pictures written with the Vntr2
// master palette and a one-pixel reader for the back buffer.
class QormDDTest : public ScreenTest {
 protected:
  // Picture whose pixel value is 1 + (x + 3y) % 200: never 0, and different from its neighbours.
  static int Value(int x, int y) { return 1 + (x + 3 * y) % 200; }
  // Writes bm\<name> with Value pixels, using the fixture's default AB10 type word. It returns the
  // "bm\\..." name in the form LoadSlotFile takes.
  std::string Picture(const std::string& name, int w, int h) {
    return WritePicture(name, MakePicture(w, h, Value),
                        hako::standin::MasterPalette(hako::standin::Game::Vntr2));
  }
  // PixelAt locks and copies the whole surface for every pixel it reads, and it yields 0xEE when
  // the lock fails, so a broken back buffer fails the comparisons instead of crashing.
  static std::uint8_t Back(QormDD& s, int x, int y) { return PixelAt(s.GetBackBuffer(), x, y); }
};

// Modes 17 and 1 expect 640x480 and modes 16 and 0 expect 320x240. The size is checked both
// through GetWidth and on the back buffer itself.
TEST_F(QormDDTest, InitOpensEachModeWithItsSize) {
  struct Case {
    int mode;
    unsigned width, height;
  } cases[] = {{17, 640, 480}, {16, 320, 240}, {1, 640, 480}, {0, 320, 240}};
  // Each case gets its own window and screen, so a mode that fails cannot leave state behind for
  // the next one.
  for (const auto& c : cases) {
    win::HWND w = MakeWindow();
    QormDD screen;
    ASSERT_EQ(screen.Init(w, c.mode, 0), 1) << c.mode;
    EXPECT_EQ(screen.GetMode(), c.mode);
    EXPECT_EQ(screen.GetWidth(), c.width);
    unsigned bw = 0, bh = 0;
    // ReadSurface sets bw and bh only when the lock succeeds. If it fails they stay 0 and the size
    // checks fail.
    ReadSurface(screen.GetBackBuffer(), &bw, &bh);
    EXPECT_EQ(bw, c.width) << c.mode;
    EXPECT_EQ(bh, c.height) << c.mode;
    // Initialising again releases the first display and opens a new one.
    ASSERT_EQ(screen.Init(w, c.mode, 1), 1);
    // Zero live objects after Release shows that the second Init released everything the first one
    // made, not just its own objects.
    screen.Release();
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0) << c.mode;
    win::DestroyWindow(w);
  }
  QormDD screen;
  // Mode 5 is not among the modes Init accepts, so it returns 0.
  EXPECT_EQ(screen.Init(MakeWindow(), 5, 0), 0);  // no such mode
}

// Each case makes one named DirectDraw call fail once. It is paired with a mode in which Init
// reaches that call.
TEST_F(QormDDTest, SetUpFailuresShowTheirMessageHideTheWindowAndLeakNothing) {
  struct Case {
    const char* call;
    int mode;
    const char* text;
  } cases[] = {
      {"DirectDrawCreate", 17, "DirectDrawオブジェクトの生成に失敗しました。"},
      {"SetCooperativeLevel", 17, "協調レベルの設定に失敗しました。"},
      {"SetCooperativeLevel", 1, "協調レベルの設定に失敗しました。"},
      {"SetDisplayMode", 17, "解像度の切り替えに失敗しました。"},
      {"CreateSurface", 17, "プライマリサーフェスの生成に失敗しました"},
      {"CreateSurface", 0, "プライマリサーフェスの生成に失敗しました"},
      {"GetAttachedSurface", 16, "オフスクリーン（バッファ）の生成に失敗しました"},
  };
  for (const auto& c : cases) {
    // Emptying the capture first means the search below can only match this case's message.
    hako::debug::Clear();
    win::HWND w = MakeWindow();
    // The window must start visible, so that the later check proves Init hid it on failure.
    ASSERT_TRUE(win::IsWindowVisible(w));
    hako::ddraw_test::FailNext(c.call);
    QormDD screen;
    EXPECT_EQ(screen.Init(w, c.mode, 0), 0) << c.call;
    EXPECT_EQ(screen.IsInitialised(), 0);
    EXPECT_FALSE(win::IsWindowVisible(w)) << c.call;
    // The capture holds the message box as "MessageBox: " plus caption and text. find is used
    // rather than equality because other output may come before it.
    const std::string expected = std::string("MessageBox: Vntr2 DirectDreaw Error: ") + c.text;
    EXPECT_NE(hako::debug::Captured().find(expected), std::string::npos) << c.call;
    // Whatever Init created before the failing call must have been released by the time it
    // returns.
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0) << c.call;
    win::DestroyWindow(w);
  }
}

// Before Init, every member that needs a display returns 0 and touches nothing.
TEST_F(QormDDTest, EveryDisplayMemberDoesNothingBeforeInit) {
  QormDD screen;
  EXPECT_EQ(screen.LoadSlotFile("bm\\x.bmp", 0, 1, 1, 0, 256), 0);
  EXPECT_EQ(screen.LoadSlotResource(101, 0, 1, 1, 0, 256), 0);
  EXPECT_EQ(screen.InitDIB(0, 1, 0, 256), 0);
  EXPECT_EQ(screen.Clear(0, 0, 10, 10, 1), 0);
  EXPECT_EQ(screen.Present(1), 0);
  EXPECT_EQ(screen.Restore(), 0);
  EXPECT_EQ(screen.SetPaletteFade(10, 0, 0, 0, 0, 255), 0);
  EXPECT_EQ(screen.ApplyPalette(), 0);
  EXPECT_EQ(screen.Circle(10, 10, 5), 0);
  EXPECT_EQ(screen.UpdateWindowRect(nullptr), 0);
  EXPECT_EQ(screen.ValidatePaint(nullptr), 0);
  // The members that need no display.
  EXPECT_EQ(screen.Deactivate(), 1);
  EXPECT_EQ(screen.SetFillColor(7), 1);
  EXPECT_EQ(screen.GetFillColor(), 7);
  // Release on a screen that was never initialised must be harmless.
  screen.Release();
}

// The slot surface is 640x480 although the picture is 1024x512, so only the top-left part is kept.
// Value differs between neighbours, so a shift of even one pixel shows at the sampled points.
TEST_F(QormDDTest, SlotHoldsTheTopLeftPartOfALargePicture) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("big.bmp", 1024, 512).c_str(), 3, 1, 1, 0, 256), 1);
  unsigned w = 0, h = 0;
  const auto px = ReadSurface(screen.GetSlotSurface(3), &w, &h);
  ASSERT_EQ(w, 640u);
  ASSERT_EQ(h, 480u);
  for (int y : {0, 1, 240, 479})
    for (int x : {0, 1, 333, 639}) EXPECT_EQ(px[y * w + x], Value(x, y)) << x << "," << y;
  // Slot indices 16 and -1 are both refused.
  EXPECT_EQ(screen.LoadSlotFile(Picture("s.bmp", 4, 4).c_str(), 16, 1, 1, 0, 256), 0);
  EXPECT_EQ(screen.LoadSlotFile(Picture("s.bmp", 4, 4).c_str(), -1, 1, 1, 0, 256), 0);
  // InitDIB rebuilds a slot from its stored source. Slot 5 was never loaded, so there is nothing
  // to rebuild and it returns 0.
  EXPECT_EQ(screen.InitDIB(5, 0, 0, 0), 0);  // a slot never loaded has no source
}

// An RT_BITMAP resource holds the bitmap without its 14-byte file header, so the encoded file is
// added from byte 14 onward.
TEST_F(QormDDTest, SlotFromABitmapResourceAndItsSurfaceMemory) {
  const auto pic = MakePicture(12, 6, Value);
  const auto file = hako::standin::EncodeBmp8(pic, hako::standin::MasterPalette(hako::standin::Game::Vntr2));
  hako::resources::Add(win::RT_BITMAP, win::MAKEINTRESOURCE(101),
                       std::vector<unsigned char>(file.begin() + 14, file.end()));
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 1), 1);  // hardware: surfaces may live in video memory
  // The arguments after the slot are the set-palette flag, the video-memory flag, and the first
  // entry and count of palette entries. Here the video-memory flag is 0.
  ASSERT_EQ(screen.LoadSlotResource(101, 6, 1, 0, 0, 256), 1);
  // ReadSurface strips the surface pitch, so the 12-pixel rows compare directly with the picture's
  // pixels.
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(6)), pic.pixels);
  dd::DDSCAPS caps;
  screen.GetSlotSurface(6)->GetCaps(&caps);
  EXPECT_TRUE(caps.dwCaps & dd::DDSCAPS_SYSTEMMEMORY);  // video memory 0: system memory
  // Set palette 0 and video memory 1: the surface may then leave system memory, which the hardware
  // Init allows.
  ASSERT_EQ(screen.LoadSlotResource(101, 7, 0, 1, 0, 0), 1);
  screen.GetSlotSurface(7)->GetCaps(&caps);
  EXPECT_FALSE(caps.dwCaps & dd::DDSCAPS_SYSTEMMEMORY);
  // An id with no resource returns 0.
  EXPECT_EQ(screen.LoadSlotResource(999, 8, 0, 1, 0, 0), 0);
}

// A file that cannot be read still leaves the slot usable: a 64x64 surface of 0s whose source
// colour key is 0, so blitting it draws nothing.
TEST_F(QormDDTest, SlotThatFailsToLoadIsATransparentBlank) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  hako::debug::Clear();
  EXPECT_EQ(screen.LoadSlotFile("bm\\missing.bmp", 2, 1, 1, 0, 256), 0);
  EXPECT_EQ(hako::debug::Captured(), "Can't Initialize DIB\n");
  unsigned w = 0, h = 0;
  const auto px = ReadSurface(screen.GetSlotSurface(2), &w, &h);
  EXPECT_EQ(w, 64u);
  EXPECT_EQ(h, 64u);
  for (auto p : px) ASSERT_EQ(p, 0);
  // The key is seeded with 1, so reading 0 back proves that GetColorKey wrote it.
  dd::DDCOLORKEY key{1, 1};
  ASSERT_TRUE(win::SUCCEEDED(screen.GetSlotSurface(2)->GetColorKey(dd::DDCKEY_SRCBLT, &key)));
  EXPECT_EQ(key.dwColorSpaceLowValue, 0u);
  // A damaged file is the same failure.
  WriteBytes("bad.bmp", {0x10, 0xAB, 1, 2, 3});
  EXPECT_EQ(screen.LoadSlotFile("bm\\bad.bmp", 2, 1, 1, 0, 256), 0);
}

// The caller's buffer is overwritten after loading. If the slot had kept the pointer, the rebuild
// would look for the wrong file.
TEST_F(QormDDTest, SlotKeepsItsOwnCopyOfTheFileName) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  const auto name = Picture("keep.bmp", 8, 8);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
  // Set palette 0 with count 0, so the palette copy is not involved.
  ASSERT_EQ(screen.LoadSlotFile(buffer, 1, 0, 1, 0, 0), 1);
  std::snprintf(buffer, sizeof buffer, "overwritten by the caller");
  // The slot is zeroed first, so a correct pixel afterwards can only come from the rebuild.
  FillSurface(screen.GetSlotSurface(1), 0);
  EXPECT_EQ(screen.InitDIB(1, 0, 0, 0), 1);  // rebuilt from the name given at load time
  EXPECT_EQ(PixelAt(screen.GetSlotSurface(1), 5, 2), Value(5, 2));
}

// surfaceKept records whether the slot still holds a surface after the failure. Only a failed
// CreateSurface leaves none, and an empty text means that failure prints nothing.
TEST_F(QormDDTest, SlotBuildFailuresReportTheirTextAndLeakNothing) {
  const auto good = Picture("g.bmp", 8, 8);
  struct Case {
    const char* call;
    const char* file;  // null: the good picture
    const char* text;
    bool surfaceKept;
  } cases[] = {
      {"CreateSurface", nullptr, "Can't Create Surface\n", false},
      {"CreateSurface", "bm\\missing.bmp", "Can't Create Surface\n", false},  // even the blank fails
      {"CreatePalette", nullptr, "", true},
      {"SetPalette", nullptr, "InitDIB():Can't set Palette to OffscreenSurface\n", true},
      {"Lock", nullptr, "", true},
      {"Unlock", nullptr, "", true},
  };
  for (const auto& c : cases) {
    {
      // The inner scope runs the screen's destructor before the live-object check below.
      QormDD screen;
      ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
      hako::debug::Clear();
      hako::ddraw_test::FailNext(c.call);
      // File cases use "bm\\missing.bmp", so the rebuild afterwards still fails (returns 0).
      // Good-picture cases rebuild successfully.
      EXPECT_EQ(screen.LoadSlotFile(c.file ? c.file : good.c_str(), 3, 1, 1, 0, 256), 0) << c.call;
      EXPECT_EQ(hako::debug::Captured(), c.text) << c.call;
      EXPECT_EQ(screen.GetSlotSurface(3) != nullptr, c.surfaceKept) << c.call;
      // The slot builds again once the call works.
      EXPECT_EQ(screen.InitDIB(3, 1, 0, 256), c.file ? 0 : 1) << c.call;
    }
    // The destructor alone must release everything, including surfaces kept after a failed build.
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0) << c.call;
  }
}

// The baseline is taken after a level-0 fade, so it already includes one pending palette.
TEST_F(QormDDTest, FadeStepsHoldOnePaletteAtATime) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("f.bmp", 4, 4).c_str(), 0, 1, 1, 0, 256), 1);
  ASSERT_EQ(screen.SetPaletteFade(0, 0, 0, 0, 0, 255), 1);
  const int live = hako::ddraw_test::LiveObjects();
  // Levels 8, 16 … 256 are set, and a present follows every level that is a multiple of 32.
  // Pending fades are therefore replaced several times before each one is shown.
  for (int level = 8; level <= 256; level += 8) {
    ASSERT_EQ(screen.SetPaletteFade(level, 0, 0, 0, 0, 255), 1);
    if (level % 32 == 0) screen.Present(1);
    // At most the palette shown on the primary joins the one pending: nothing piles up per step.
    EXPECT_LE(hako::ddraw_test::LiveObjects(), live + 1) << level;
  }
  // 256 is a multiple of 32, so the final full fade to red 0 was presented.
  EXPECT_EQ(hako::display::Palette()[200].peRed, 0);  // the last step (level 256) shown
}

// The four-argument SetPaletteFade shows the fade at once rather than leaving it pending until the
// next present.
TEST_F(QormDDTest, ImmediateFadeShowsAtOnceKeepsTheBaseAndHoldsNoPalette) {
  QormDD screen;
  EXPECT_EQ(screen.SetPaletteFade(10, 0, 0, 0), 0);  // uninitialised
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("f.bmp", 4, 4).c_str(), 0, 1, 1), 1);
  // Entry 200 of the base palette, saved before any fade.
  const win::PALETTEENTRY base = screen.GetPaletteCopy()[200];
  const int live = hako::ddraw_test::LiveObjects();
  ASSERT_EQ(screen.SetPaletteFade(128, 255, 0, 0), 1);
  // Made, set and released: only the palette the primary shows lives on, and none pile up.
  const int after = hako::ddraw_test::LiveObjects();
  EXPECT_LE(after, live + 1);
  // Two more immediate fades leave the count exactly at after, so each call releases the palette
  // it made.
  ASSERT_EQ(screen.SetPaletteFade(64, 0, 0, 0), 1);
  ASSERT_EQ(screen.SetPaletteFade(128, 255, 0, 0), 1);
  EXPECT_EQ(hako::ddraw_test::LiveObjects(), after);
  EXPECT_EQ(screen.GetPalettePending(), 0);
  const win::PALETTEENTRY shown = hako::display::Palette()[200];
  // The colour is base - (base - target) × level / 256, with division toward zero. For a base red
  // of 100 and target 255: 100 - (-155 × 128) / 256 = 100 + 77 = 177.
  EXPECT_EQ(shown.peRed, base.peRed - (base.peRed - 255) * 128 / 256);
  EXPECT_EQ(shown.peGreen, base.peGreen - base.peGreen * 128 / 256);
  // Level 0 gives back the base colours, which shows the base itself was not changed.
  ASSERT_EQ(screen.SetPaletteFade(0, 255, 0, 0), 1);
  EXPECT_EQ(hako::display::Palette()[200].peGreen, base.peGreen);
  // 257 is above the allowed 0..256 range and is refused.
  EXPECT_EQ(screen.SetPaletteFade(257, 0, 0, 0), 0);
}

// The last two LoadSlotFile arguments are the first palette entry and the count taken from the
// picture. Cases: (128, 96) takes 128..223; count -1 takes none; (-5, 300) is clamped to 0..255;
// (250, 100) stops at 255; first 300 takes none.
TEST_F(QormDDTest, PaletteCopyTakesOnlyTheAskedRangeClampedToTheTable) {
  const auto master = hako::standin::MasterPalette(hako::standin::Game::Vntr2);
  // Green equals the entry index here, so the green of each copied entry shows which picture it
  // came from.
  Palette other{};
  for (int i = 0; i < 256; ++i) other[i] = {7, static_cast<std::uint8_t>(i), 9, 0};
  struct Case {
    int first, count;
    int lo, hi;  // entries taken from the second picture
  } cases[] = {{128, 96, 128, 223}, {0, -1, 1, 0}, {-5, 300, 0, 255}, {250, 100, 250, 255}, {300, 5, 1, 0}};
  for (const auto& c : cases) {
    // A fresh screen per case means the palette copy starts from nothing, so one case's range
    // cannot affect another.
    QormDD screen;
    ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
    ASSERT_EQ(
        screen.LoadSlotFile(WritePicture("m.bmp", MakePicture(4, 4, Value), master).c_str(), 0, 1, 1, 0, 256),
        1);
    ASSERT_EQ(screen.LoadSlotFile(WritePicture("o.bmp", MakePicture(4, 4, Value), other).c_str(), 1, 1, 1,
                                  c.first, c.count),
              1);
    for (int i = 0; i < 256; ++i) {
      const bool taken = i >= c.lo && i <= c.hi;
      EXPECT_EQ(screen.GetPaletteCopy()[i].peGreen, taken ? other[i].peGreen : master[i].peGreen)
          << c.first << "/" << c.count << " entry " << i;
    }
    // Set palette 0 keeps the palette copy as it is.
    win::PALETTEENTRY before[256];
    // The copy is snapshotted so the next load, with set palette 0, can be shown to leave it byte
    // for byte as it was.
    std::memcpy(before, screen.GetPaletteCopy(), sizeof before);
    ASSERT_EQ(screen.LoadSlotFile("bm\\m.bmp", 2, 0, 1, 0, 256), 1);
    EXPECT_EQ(std::memcmp(before, screen.GetPaletteCopy(), sizeof before), 0);
  }
}

// Only 0..255 is accepted as a fill colour, so 256 and -1 are refused. Clear's rectangle is left,
// top, right, bottom with right and bottom excluded, and a colour outside 0..255 (-1 or 300) falls
// back to the fill colour 42.
TEST_F(QormDDTest, ClearFillsTheRectangleWithTheColourOrTheFillColour) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  EXPECT_EQ(screen.SetFillColor(256), 0);
  EXPECT_EQ(screen.SetFillColor(-1), 0);
  ASSERT_EQ(screen.SetFillColor(42), 1);
  struct Case {
    int colour, expected;
  } cases[] = {{9, 9}, {-1, 42}, {300, 42}, {255, 255}, {0, 0}};
  for (const auto& c : cases) {
    // The buffer is filled with 77 first, so any pixel Clear did not touch reads 77.
    FillSurface(screen.GetBackBuffer(), 77);
    ASSERT_EQ(screen.Clear(10, 20, 30, 40, c.colour), 1);
    EXPECT_EQ(Back(screen, 10, 20), c.expected) << c.colour;
    EXPECT_EQ(Back(screen, 29, 39), c.expected) << c.colour;
    EXPECT_EQ(Back(screen, 30, 39), 77);
    EXPECT_EQ(Back(screen, 9, 20), 77);
  }
  hako::debug::Clear();
  // A right edge of 700 lies past the 640-pixel buffer. Clear then returns 0 and prints its
  // message.
  EXPECT_EQ(screen.Clear(600, 0, 700, 10, 1), 0);  // the blit refuses a rectangle off the surface
  EXPECT_EQ(hako::debug::Captured(), "Couldn't Initialize the surface\n");
}

// When the back buffer is lost, Clear restores it and fills all of it, not only the 10x10
// rectangle asked for; pixel (639, 479) proves this.
TEST_F(QormDDTest, ClearOfALostBackBufferRestoresAndFillsTheWholeBuffer) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  hako::ddraw_test::LoseSurfaces();
  ASSERT_EQ(screen.Clear(0, 0, 10, 10, 5), 1);
  EXPECT_EQ(Back(screen, 0, 0), 5);
  EXPECT_EQ(Back(screen, 639, 479), 5);
}

// Every entry has red 10 and green 200, and blue equals the entry index. The six-argument fade
// takes level, target red, green and blue, then the first and last entries, both included.
TEST_F(QormDDTest, FadesBlendFromTheBasePaletteWithTruncation) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  Palette pal{};
  for (int i = 0; i < 256; ++i) pal[i] = {10, 200, static_cast<std::uint8_t>(i), 0};
  ASSERT_EQ(
      screen.LoadSlotFile(WritePicture("f.bmp", MakePicture(4, 4, Value), pal).c_str(), 0, 1, 1, 0, 256), 1);
  auto shown = [&](int i) { return hako::display::Palette()[i]; };

  // Entries 100..199 are faded halfway toward (255, 0, 0). Nothing changes on screen until the
  // next present.
  ASSERT_EQ(screen.SetPaletteFade(128, 255, 0, 0, 100, 199), 1);
  EXPECT_EQ(screen.GetPalettePending(), 1);
  EXPECT_EQ(shown(150).peRed, 10);  // nothing shows before the present
  ASSERT_EQ(screen.Present(1), 1);
  EXPECT_EQ(screen.GetPalettePending(), 0);
  // 10 - ((10 - 255) x 128) / 256 = 10 + 122 (toward zero, not 123); 200 - 100 = 100.
  EXPECT_EQ(shown(150).peRed, 132);
  EXPECT_EQ(shown(150).peGreen, 100);
  // Blue 150 fades toward 0: 150 - 75 = 75.
  EXPECT_EQ(shown(150).peBlue, 150 - (150 * 128) / 256);
  EXPECT_EQ(shown(99).peRed, 10);  // outside the range: the base colour
  EXPECT_EQ(shown(200).peRed, 10);
  EXPECT_EQ(screen.GetPaletteCopy()[150].peRed, 10);  // the base palette never changes

  // Level 256 gives the target, level 0 the base; of two fades in a frame only the second shows.
  ASSERT_EQ(screen.SetPaletteFade(256, 1, 2, 3, 0, 255), 1);
  // The level-0 fade replaces the level-256 fade before any present, so the base colours are
  // shown.
  ASSERT_EQ(screen.SetPaletteFade(0, 1, 2, 3, 0, 255), 1);
  screen.Present(1);
  EXPECT_EQ(shown(150).peRed, 10);
  // The range -50..999 is clamped to 0..255, so both end entries take the target.
  ASSERT_EQ(screen.SetPaletteFade(256, 1, 2, 3, -50, 999), 1);  // range limited to the table
  screen.Present(1);
  EXPECT_EQ(shown(0).peRed, 1);
  EXPECT_EQ(shown(255).peBlue, 3);

  // A level outside 0..256 is refused and drops the fade still pending.
  ASSERT_EQ(screen.SetPaletteFade(0, 0, 0, 0, 0, 255), 1);
  // The refused level also drops the pending level-0 fade. The present below therefore leaves the
  // earlier full fade to (1, 2, 3) on screen.
  EXPECT_EQ(screen.SetPaletteFade(257, 0, 0, 0, 0, 255), 0);
  EXPECT_EQ(screen.SetPaletteFade(-1, 0, 0, 0, 0, 255), 0);
  EXPECT_EQ(screen.GetPalettePending(), 0);
  screen.Present(1);
  EXPECT_EQ(shown(0).peRed, 1);  // still the last shown fade
  // With nothing pending, ApplyPalette still returns 1.
  EXPECT_EQ(screen.ApplyPalette(), 1);
}

// In window mode (mode 1), a failed SetPalette does not make Present fail. The fade stays pending
// and the next present applies it.
TEST_F(QormDDTest, WindowModePaletteThatCannotBeSetStaysPending) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 1, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("w.bmp", 4, 4).c_str(), 0, 1, 1, 0, 256), 1);
  ASSERT_EQ(screen.SetPaletteFade(100, 0, 0, 0, 0, 255), 1);
  hako::debug::Clear();
  hako::ddraw_test::FailNext("SetPalette");
  EXPECT_EQ(screen.Present(0), 1);
  EXPECT_EQ(screen.GetPalettePending(), 1);
  EXPECT_EQ(hako::debug::Captured(), "QormDD::Couldn't Change Palette\n");
  EXPECT_EQ(screen.Present(0), 1);
  EXPECT_EQ(screen.GetPalettePending(), 0);
}

// The sampled entries pin the flag boundaries between 9 and 10 and between 225 and 226. Entries
// 0..9 and 246..255 are the ones Windows keeps for its static colours.
TEST_F(QormDDTest, WindowModePaletteFlagsReserveTheMiddleEntries) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 1, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("w.bmp", 4, 4).c_str(), 0, 1, 1, 0, 256), 1);
  const auto* copy = screen.GetPaletteCopy();
  EXPECT_EQ(copy[0].peFlags, win::PC_EXPLICIT);
  EXPECT_EQ(copy[9].peFlags, win::PC_EXPLICIT);
  EXPECT_EQ(copy[10].peFlags, win::PC_RESERVED | win::PC_NOCOLLAPSE);
  EXPECT_EQ(copy[225].peFlags, win::PC_RESERVED | win::PC_NOCOLLAPSE);
  EXPECT_EQ(copy[226].peFlags, win::PC_NOCOLLAPSE);
  EXPECT_EQ(copy[246].peFlags, win::PC_EXPLICIT);
}

// Present(0) copies the back buffer to the screen and leaves it unchanged. Present(1) flips, so
// afterwards the back buffer holds the frame shown before, colour 5.
TEST_F(QormDDTest, PresentZeroCopiesAndPresentOneFlips) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  screen.Clear(0, 0, 640, 480, 5);
  ASSERT_EQ(screen.Present(0), 1);
  EXPECT_EQ(hako::display::Pixels()[0], 5);
  EXPECT_EQ(Back(screen, 0, 0), 5);  // a copy leaves the back buffer as it was
  screen.Clear(0, 0, 640, 480, 6);
  ASSERT_EQ(screen.Present(1), 1);
  EXPECT_EQ(hako::display::Pixels()[0], 6);
  EXPECT_EQ(Back(screen, 0, 0), 5);  // a flip swaps the buffers
}

// Slot 7 is loaded with all flags and the count at 0, so it takes no palette entries. It is
// restored from saved pixels just like slot 0.
TEST_F(QormDDTest, LostSlotsComeBackFromThePixelsSavedAtDeactivation) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("a.bmp", 40, 30).c_str(), 0, 1, 1, 0, 256), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("b.bmp", 17, 5).c_str(), 7, 0, 0, 0, 0), 1);
  const auto slot0 = ReadSurface(screen.GetSlotSurface(0));
  const auto slot7 = ReadSurface(screen.GetSlotSurface(7));

  EXPECT_EQ(screen.Deactivate(), 1);
  // A second deactivation without a restore keeps the first save.
  FillSurface(screen.GetSlotSurface(0), 99);
  EXPECT_EQ(screen.Deactivate(), 1);

  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(screen.GetPrimary()->IsLost(), dd::DDERR_SURFACELOST);
  // Restore revives the primary, refills every slot from the saved pixels and blanks the back
  // buffer to 0.
  ASSERT_EQ(screen.Restore(), 1);
  EXPECT_EQ(screen.GetPrimary()->IsLost(), dd::DD_OK);
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(0)), slot0);
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(7)), slot7);
  EXPECT_EQ(Back(screen, 0, 0), 0);  // the back buffer was blanked

  // The saved pixels were used up: a loss without a new deactivation does not bring them back.
  FillSurface(screen.GetSlotSurface(0), 99);
  hako::ddraw_test::LoseSurfaces();
  ASSERT_EQ(screen.Restore(), 1);
  EXPECT_NE(ReadSurface(screen.GetSlotSurface(0)), slot0);
}

// A full-screen program whose window procedure saves the slots on deactivation and restores the
// screen on activation, as the games do: when the surfaces were lost while it was in the background
// (the test loses them, as another program taking the display would), the restore path brings every
// slot back.
QormDD* g_program = nullptr;
// This records whether the primary was lost when activation arrived, so the test proves Restore
// had real work to do.
bool g_lostAtActivation = false;
// WM_ACTIVATEAPP carries a nonzero wParam when the program is activated and zero when it goes to
// the background.
win::LRESULT ProgramProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m == win::WM_ACTIVATEAPP && g_program) {
    if (wp) {
      g_lostAtActivation = g_program->GetPrimary()->IsLost() == dd::DDERR_SURFACELOST;
      g_program->Restore();
    } else {
      g_program->Deactivate();
      hako::ddraw_test::LoseSurfaces();
    }
    return 0;
  }
  // Every message other than activation, and activation while no program is set, goes to
  // DefWindowProc.
  return win::DefWindowProc(w, m, wp, lp);
}

// The input script stages a focus loss followed by a focus gain. The expectations require that,
// once the present below has run and every queued message has been dispatched, both activation
// changes have reached ProgramProc.
TEST_F(QormDDTest, SurfacesLostInTheBackgroundAreRestoredWithTheirSlotsOnActivation) {
  win::WNDCLASS wc;
  wc.lpfnWndProc = ProgramProc;
  wc.lpszClassName = "FocusProgram";
  ASSERT_NE(win::RegisterClass(&wc), 0);
  win::HWND w = win::CreateWindow("FocusProgram", "test", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, nullptr, nullptr);
  QormDD screen;
  ASSERT_EQ(screen.Init(w, 17, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("a.bmp", 40, 30).c_str(), 0, 1, 1, 0, 256), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("b.bmp", 17, 5).c_str(), 3, 0, 0, 0, 0), 1);
  const auto slot0 = ReadSurface(screen.GetSlotSurface(0));
  const auto slot3 = ReadSurface(screen.GetSlotSurface(3));
  std::string error;
  ASSERT_TRUE(hako::input::LoadScript("1 focus lost\n1 focus gained\n", &error)) << error;
  // g_program is set only once the slots are loaded, and it is cleared again before screen goes
  // out of scope, so ProgramProc never uses a screen that no longer exists.
  g_program = &screen;
  g_lostAtActivation = false;
  ASSERT_EQ(screen.Present(1), 1);
  win::MSG msg;
  while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&msg);
  g_program = nullptr;
  EXPECT_TRUE(g_lostAtActivation);
  EXPECT_EQ(screen.GetPrimary()->IsLost(), dd::DD_OK);
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(0)), slot0);
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(3)), slot3);
  EXPECT_EQ(screen.Present(1), 1);
}

// If restoring a surface fails, Restore returns 0 and the surfaces stay lost, so the next Restore
// can succeed.
TEST_F(QormDDTest, RestoreFailsWhenASurfaceCannotBeRestored) {
  QormDD screen;
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  hako::ddraw_test::LoseSurfaces();
  hako::ddraw_test::FailNext("Restore");
  EXPECT_EQ(screen.Restore(), 0);
  EXPECT_EQ(screen.Restore(), 1);
}

// With restoreSavedPixels off, Restore reloads slots from their files. fileTypeWord BM makes this
// screen refuse the fixture's AB10 pictures, and errorCaption only changes the message-box
// caption.
TEST_F(QormDDTest, RebuildingFormReloadsSlotsFromTheirFiles) {
  QormDDOptions options;
  options.restoreSavedPixels = false;
  options.fileTypeWord = CDib::kTypeWordBM;
  options.errorCaption = "DirectDraw Error";
  QormDD screen(options);
  ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
  // Default BmpOptions write the standard type word rather than AB10.
  const auto name = WritePicture("plain.bmp", MakePicture(9, 9, Value), RampPalette(), BmpOptions{});
  ASSERT_EQ(screen.LoadSlotFile(name.c_str(), 4, 1, 0, 0, 256), 1);
  EXPECT_EQ(screen.LoadSlotFile(Picture("ab.bmp", 4, 4).c_str(), 5, 1, 0, 0, 256), 0);  // wrong type word
  const auto before = ReadSurface(screen.GetSlotSurface(4));
  // No Deactivate was called, so the restored pixels can only come from reading the file again.
  hako::ddraw_test::LoseSurfaces();
  ASSERT_EQ(screen.Restore(), 1);
  EXPECT_EQ(ReadSurface(screen.GetSlotSurface(4)), before);
}

// After a loss in window mode, Restore returns 0, yet the back buffer is usable again afterwards.
TEST_F(QormDDTest, WindowModeRestoreBlanksAndReportsZero) {
  win::HWND w = MakeWindow(win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 400, 300);
  QormDD screen;
  ASSERT_EQ(screen.Init(w, 1, 0), 1);
  ASSERT_EQ(screen.LoadSlotFile(Picture("a.bmp", 8, 8).c_str(), 0, 1, 1, 0, 256), 1);
  screen.Deactivate();
  hako::ddraw_test::LoseSurfaces();
  EXPECT_EQ(screen.Restore(), 0);
  // The back buffer works again afterwards.
  EXPECT_EQ(screen.Clear(0, 0, 10, 10, 3), 1);
  EXPECT_EQ(Back(screen, 0, 0), 3);
  // Window rectangle: the window's rectangle moved by the client origin.
  win::RECT wr{};
  win::GetWindowRect(w, &wr);
  win::POINT origin{};
  win::ClientToScreen(w, &origin);
  // The expected rectangle is the window's rectangle moved by its client origin, computed the same
  // way above.
  ASSERT_EQ(screen.UpdateWindowRect(nullptr), 1);
  EXPECT_EQ(screen.GetWindowRectangle().left, wr.left + origin.x);
  EXPECT_EQ(screen.GetWindowRectangle().bottom, wr.bottom + origin.y);
  // ValidatePaint leaves the window with no update region.
  EXPECT_EQ(screen.ValidatePaint(nullptr), 1);
  EXPECT_FALSE(win::GetUpdateRect(w, nullptr, win::FALSE));

  QormDD full;
  ASSERT_EQ(full.Init(MakeWindow(), 17, 0), 1);
  // In full-screen mode both window members return 0.
  EXPECT_EQ(full.UpdateWindowRect(nullptr), 0);
  EXPECT_EQ(full.ValidatePaint(nullptr), 0);
}

// One full-screen screen has a failed slot, a pending fade and saved pixels; one window-mode
// screen has a presented fade. Their destructors must leave no DirectDraw object alive.
TEST_F(QormDDTest, ReleaseLeavesNoDirectDrawObjects) {
  {
    QormDD screen;
    ASSERT_EQ(screen.Init(MakeWindow(), 17, 0), 1);
    screen.LoadSlotFile(Picture("a.bmp", 8, 8).c_str(), 0, 1, 1, 0, 256);
    screen.LoadSlotFile("bm\\none.bmp", 1, 1, 1, 0, 256);
    screen.SetPaletteFade(10, 0, 0, 0, 0, 255);
    screen.Deactivate();
  }
  {
    QormDD screen;
    ASSERT_EQ(screen.Init(MakeWindow(), 1, 0), 1);
    screen.LoadSlotFile(Picture("a.bmp", 8, 8).c_str(), 0, 1, 1, 0, 256);
    screen.SetPaletteFade(10, 0, 0, 0, 0, 255);
    screen.Present(1);
  }
  EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
}

}  // namespace
}  // namespace gamelib_test
