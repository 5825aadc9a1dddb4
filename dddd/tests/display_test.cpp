// Tests of the display component and the surfaces: set-up order, re-initialisation, both picture
// paths, keeping, pixels and the clipped blits.
#include <gtest/gtest.h>

#include "dddd/tests/display_fixture.h"

namespace dddd_test {
namespace {

using hako::standin::EncodeBmp8;
using hako::standin::QdaMember;

// The form is created with full set, so OnInit first sees a 128-wide window with needChange true,
// then switches to 640x480 full screen. The headless desktop reports 8 bits, offers 640x480 and
// refuses 1024x768.
TEST_F(DisplayTest, WindowVariableWithoutAutoInitStartsAs128WindowThenOnInitSetsUp) {
  DisplayForm* form = Open();
  EXPECT_EQ(form->events, (std::vector<std::string>{"FormCreate", "OnInit needChange"}));
  EXPECT_EQ(form->initWidth, 128);
  TDDDD* d = form->DDDD;
  EXPECT_TRUE(d->FullScreen);
  EXPECT_EQ(d->Width, 640);
  EXPECT_EQ(d->BackBuffer->Width, 640);
  EXPECT_EQ(TDDDD::GetDesktopBitCount(), 8);
  EXPECT_TRUE(d->DisplayModeAvailable(640, 480, 0, 0));
  EXPECT_FALSE(d->DisplayModeAvailable(1024, 768, 0, 0));
  // Reading the mode at run time logs one line and still answers.
  EXPECT_EQ(d->GetDisplayMode(), dmWinVariable);
  EXPECT_NE(Log().find("debug#00001 ... "), std::string::npos);
}

TEST_F(DisplayTest, ReinitialisationCleansUpRebuildsKeptSurfacesAndReloadsThem) {
  WriteArchive({{"pic.bmp", EncodeBmp8(Ramp(64, 32), Grey())}});
  DisplayForm* form = Open();
  TDDDD* d = form->DDDD;
  auto* s = new TDDDDSurface(d, 64, 32, 0);
  // The member was stored as "pic.bmp", so this name is expected to match it regardless of case.
  // Pixel (5, 2) of the ramp is 5 + 3*2 = 11.
  s->LoadFromArchive("pics.qda", "PIC.BMP");
  EXPECT_EQ(s->GetPixel(5, 2), 11u);
  form->events.clear();
  // Re-initialising fires OnCleanUp and OnChangeDisplayMode but not OnInit. The kept surface is
  // rebuilt and reloaded from its archive, so it still reads 11.
  d->InitDisplay(false, 320, 240, 8, 0, "");
  EXPECT_EQ(form->events, (std::vector<std::string>{"OnCleanUp", "OnChangeDisplayMode"}));
  EXPECT_EQ(s->GetPixel(5, 2), 11u);
  EXPECT_FALSE(d->FullScreen);
  EXPECT_EQ(d->BackBuffer->Width, 320);
  // Deleting the surface is expected to take it off the display's keeper list.
  delete s;
  EXPECT_TRUE(d->SurfaceKeepers.empty());
}

TEST_F(DisplayTest, LostSurfacesAreRestoredAndReloadedFromTheirSource) {
  WriteArchive({{"pic.bmp", EncodeBmp8(Ramp(16, 16), Grey())}});
  hako::standin::WriteBmp8(work_ + "/file.bmp", Ramp(16, 16), Grey());
  DisplayForm* form = Open();
  TDDDD* d = form->DDDD;
  TDDDDSurface a(d, 16, 16, 0), b(d, 16, 16, 0), drawn(d, 16, 16, 0);
  a.LoadFromArchive("pics.qda", "pic.bmp");
  b.LoadFromFile("file.bmp");
  hako::ddraw_test::LoseSurfaces();
  EXPECT_TRUE(a.IsLost());
  // One call restores every lost surface and reloads each from its own archive or file. The
  // surface with no source comes back without reloading. (15, 15) reads 15 + 45 = 60, and (1, 2)
  // reads 1 + 6 = 7.
  d->RestoreSurfaces();
  EXPECT_FALSE(a.IsLost());
  EXPECT_FALSE(drawn.IsLost());
  EXPECT_EQ(a.GetPixel(15, 15), (15u + 45u) & 255);
  EXPECT_EQ(b.GetPixel(1, 2), 7u);
}

TEST_F(DisplayTest, DirectPathFillsTheBottomRowsAndKeepsTheRest) {
  WriteArchive(
      {{"half.bmp", EncodeBmp8(Ramp(640, 240), Grey())}, {"wide.bmp", EncodeBmp8(Ramp(100, 4), Grey())}});
  DisplayForm* form = Open();
  TDDDDSurface s(form->DDDD, 640, 480, 0);
  s.SetPixel(3, 100, 77);
  // A 640x240 picture on a 640x480 surface fills rows 240 to 479, so row 100 keeps its 77. (3,
  // 240) gets picture row 0, which is 3. (10, 479) gets picture row 239: (10 + 717) & 255 = 215.
  s.LoadFromArchive("pics.qda", "half.bmp");
  EXPECT_EQ(s.GetPixel(3, 100), 77u);
  EXPECT_EQ(s.GetPixel(3, 240), 3u);
  EXPECT_EQ(s.GetPixel(10, 479), (10u + 3u * 239u) & 255);
  // A picture wider than the surface copies no more than the surface's width.
  TDDDDSurface narrow(form->DDDD, 50, 4, 0);
  narrow.LoadFromArchive("pics.qda", "wide.bmp");
  EXPECT_EQ(narrow.GetPixel(49, 0), 49u);
}

// A 24-bit picture (or a run-length one) goes through the decoder and GDI, stretched over the surface.
std::vector<std::uint8_t> Bmp24(int w, int h, std::uint32_t rgb) {
  std::vector<std::uint8_t> out;
  // Rows are padded to four bytes: 8 pixels need 24 bytes, and 1 pixel needs 3 bytes rounded up to
  // 4.
  const int stride = (w * 3 + 3) & ~3;
  hako::standin::Bytes b;
  hako::standin::Put16(b, 0x4D42);
  // 54 is the 14-byte file header plus the 40-byte information header. The file size adds the
  // padded rows, and the reserved field that follows is zero.
  hako::standin::Put32(b, 54 + stride * h);
  hako::standin::Put32(b, 0);
  hako::standin::Put32(b, 54);
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
    hako::standin::Put32(b, v);
  hako::standin::Put16(b, 1);
  hako::standin::Put16(b, 24);
  // These are compression, image size, both resolutions, colours used and colours important, all
  // zero, which means uncompressed with a full colour table.
  for (int i = 0; i < 6; ++i) hako::standin::Put32(b, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < stride; ++x)
      b.push_back(x < w * 3 ? static_cast<std::uint8_t>(rgb >> (8 * (x % 3))) : 0);
  return b;
}

// A grey palette on the display, so colour 0x404040 maps to index 0x40.
void UseGreyPalette(TDDDD* d) {
  // Entry i holds grey level i, so a grey colour g matches index g. UpdatePalette pushes the table
  // to the display.
  for (int i = 0; i < 256; ++i)
    d->Palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                     4};
  d->UpdatePalette();
}

TEST_F(DisplayTest, GenericPathDecodesAndStretchesOtherPictures) {
  DisplayForm* form = Open();
  TDDDD* d = form->DDDD;
  UseGreyPalette(d);
  // Run-length 8-bit picture 4x2: row 0 (bottom) = run of 4 x index 2, row 1 = run of 4 x index 1.
  hako::standin::Bytes rle;
  hako::standin::Put16(rle, 0x4D42);
  hako::standin::Put32(rle, 0);
  hako::standin::Put32(rle, 0);
  // The pixels start after both headers and the three 4-byte colours.
  hako::standin::Put32(rle, 14 + 40 + 3 * 4);
  for (std::uint32_t v : {40u, 4u, 2u}) hako::standin::Put32(rle, v);
  hako::standin::Put16(rle, 1);
  hako::standin::Put16(rle, 8);
  hako::standin::Put32(rle, 1);  // BI_RLE8
  // These are image size, both resolutions, colours used (3) and colours important.
  for (std::uint32_t v : {0u, 0u, 0u, 3u, 0u}) hako::standin::Put32(rle, v);
  for (std::uint32_t c : {0x000000u, 0x202020u, 0x808080u}) hako::standin::Put32(rle, c);
  // The bytes encode a run of 4 of index 2, end of line, a run of 4 of index 1, and end of
  // picture. Rows are stored bottom first, so the surface's row 1 gets 0x80 and row 0 gets 0x20.
  for (int v : {4, 2, 0, 0, 4, 1, 0, 1}) rle.push_back(static_cast<std::uint8_t>(v));
  WriteArchive({{"true.bmp", Bmp24(8, 8, 0x404040)}, {"rle.bmp", rle}, {"bad.bmp", {'B', 'M', 1, 2}}});
  TDDDDSurface s(d, 16, 16, 0), r(d, 4, 2, 0);
  s.LoadFromArchive("pics.qda", "true.bmp");
  // The 8x8 picture is stretched over the 16x16 surface, so the far corner still maps to grey
  // 0x40.
  EXPECT_EQ(s.GetPixel(15, 15), 0x40u);
  r.LoadFromArchive("pics.qda", "rle.bmp");
  EXPECT_EQ(r.GetPixel(0, 0), 0x20u);
  EXPECT_EQ(r.GetPixel(3, 1), 0x80u);
  // Not a picture: logged, the surface keeps its pixels.
  s.LoadFromArchive("pics.qda", "bad.bmp");
  EXPECT_EQ(s.GetPixel(0, 0), 0x40u);
  EXPECT_EQ(s.ColorMatch(0x00808080), 0x80u);
  EXPECT_EQ(s.GetPixel(0, 0), 0x40u);  // ColorMatch leaves pixel (0, 0) as it was
}

TEST_F(DisplayTest, CoreHeaderPictureGoesThroughTheDecoder) {
  DisplayForm* form = Open();
  TDDDD* d = form->DDDD;
  UseGreyPalette(d);
  // An 8-bit picture 4x2 with the 12-byte header; its first colours (0x080808, black, black) sit
  // where a 40-byte header keeps the bit count 8 and no compression.
  hako::standin::Bytes core;
  hako::standin::Put16(core, 0x4D42);
  hako::standin::Put32(core, 0);
  hako::standin::Put32(core, 0);
  // The pixels follow the 12-byte header and 256 three-byte colours.
  hako::standin::Put32(core, 14 + 12 + 256 * 3);
  hako::standin::Put32(core, 12);
  for (std::uint32_t v : {4u, 2u, 1u, 8u}) hako::standin::Put16(core, v);
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t grey = i == 0 ? 8 : i < 3 ? 0 : static_cast<std::uint8_t>(i);
    core.insert(core.end(), 3, grey);
  }
  // Stored bottom row first: surface row 1 gets indices 0, 0x40, 0x40, 0x40, and row 0 gets 0x80,
  // 0x80, 0x80, 0. Index 0 is the grey 0x08.
  for (int v : {0, 0x40, 0x40, 0x40, 0x80, 0x80, 0x80, 0}) core.push_back(static_cast<std::uint8_t>(v));
  WriteArchive({{"core.bmp", core}});
  TDDDDSurface s(d, 4, 2, 0);
  s.LoadFromArchive("pics.qda", "core.bmp");
  EXPECT_EQ(s.GetPixel(0, 1), 0x08u);
  EXPECT_EQ(s.GetPixel(1, 1), 0x40u);
  EXPECT_EQ(s.GetPixel(2, 0), 0x80u);
  EXPECT_EQ(s.GetPixel(3, 0), 0x08u);
}

// A whole core-header picture can be shorter than a 40-byte header: a 1x1 of 24 bits is 30 bytes.
TEST_F(DisplayTest, ACoreHeaderPictureShorterThanTheLongHeaderIsRead) {
  DisplayForm* form = Open();
  UseGreyPalette(form->DDDD);
  hako::standin::Bytes tiny;
  hako::standin::Put16(tiny, 0x4D42);
  hako::standin::Put32(tiny, 30);
  hako::standin::Put32(tiny, 0);
  // The pixels start at 26, which is 14 + 12. The single 24-bit pixel is three 0x40 bytes plus one
  // padding byte, making 30 in all.
  hako::standin::Put32(tiny, 26);
  hako::standin::Put32(tiny, 12);
  for (std::uint32_t v : {1u, 1u, 1u, 24u}) hako::standin::Put16(tiny, v);
  for (int v : {0x40, 0x40, 0x40, 0}) tiny.push_back(static_cast<std::uint8_t>(v));
  ASSERT_EQ(tiny.size(), 30u);
  ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/tiny.bmp", tiny));
  TDDDDSurface s(form->DDDD, 4, 2, 0);
  ::testing::internal::CaptureStderr();
  s.LoadFromFile("tiny.bmp");
  // A complete short file must not be reported as cut short. Stretched over 4x2, every pixel reads
  // 0x40.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s.GetPixel(0, 0), 0x40u);
  EXPECT_EQ(s.GetPixel(3, 1), 0x40u);
}

// A picture file the surface refuses or takes only part of is named on stderr, once, beside the
// component's own log line; a member of an archive is named with its archive.
TEST_F(DisplayTest, RefusedOrCutPicturesAreNamedOnStderr) {
  const std::vector<std::uint8_t> whole = EncodeBmp8(Ramp(16, 16), Grey());
  const struct {
    const char* file;
    std::size_t keep;
    const char* said;
  } cases[] = {
      {"rows.bmp", whole.size() - 20, "hako: cannot load rows.bmp: the pixel rows are cut short\n"},
      {"header.bmp", 30, "hako: cannot load header.bmp: the information header is cut short\n"},
      {"file.bmp", 9, "hako: cannot load file.bmp: the file header is cut short\n"},
  };
  DisplayForm* form = Open();
  TDDDDSurface s(form->DDDD, 16, 16, 0);
  for (const auto& c : cases) {
    ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/" + c.file,
                                          std::vector<std::uint8_t>(whole.begin(), whole.begin() + c.keep)));
    ::testing::internal::CaptureStderr();
    s.LoadFromFile(c.file);
    // Loading the same file twice must still print its message only once.
    s.LoadFromFile(c.file);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
  }
  // Sixteen bytes starting "XY" are enough for a header but carry no picture signature.
  WriteArchive({{"odd.bmp", {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ::testing::internal::CaptureStderr();
  s.LoadFromArchive("pics.qda", "odd.bmp");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: cannot load pics.qda: its member odd.bmp: not a BMP picture\n");
}

TEST_F(DisplayTest, PixelsOutsideAreLoggedAndIgnored) {
  DisplayForm* form = Open();
  TDDDDSurface s(form->DDDD, 8, 8, 0);
  hako::dddd::ResetLogsForTests();
  EXPECT_EQ(s.GetPixel(-1, 0), 0u);
  // The width is 8, so x = 8 is just past the last column.
  s.SetPixel(8, 0, 1);
  EXPECT_EQ(Log().substr(0, 12), "debug#00001 ");
  EXPECT_NE(Log().find("debug#00002 "), std::string::npos);
}

TEST(Clip, FastClipsAgainstTheEdges) {
  struct Case {
    int x;
    bool passes;
    win::LONG left, right, x2;
  } cases[] = {
      {-8, true, 8, 32, 0},   {0, true, 0, 32, 0},   {620, true, 0, 20, 620},
      {640, true, 0, 0, 640}, {700, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    win::RECT src{0, 0, 32, 32};
    win::LONG x = c.x, y = 0;
    EXPECT_EQ(ClipFast(src, {0, 0, 640, 480}, x, y), c.passes) << c.x;
    if (!c.passes) continue;
    EXPECT_EQ(src.left, c.left) << c.x;
    EXPECT_EQ(src.right, c.right) << c.x;
    EXPECT_EQ(x, c.x2) << c.x;
  }
}

TEST(Clip, ScaledCutsSourceInProportion) {
  struct Case {
    win::RECT dest;
    bool passes;
    win::RECT dest2, src2;
  } cases[] = {
      {{-16, 0, 48, 64}, true, {0, 0, 48, 64}, {8, 0, 32, 32}},
      {{600, 0, 664, 64}, true, {600, 0, 640, 64}, {0, 0, 20, 32}},
      {{-32, -32, 672, 512}, true, {0, 0, 640, 480}, {2, 2, 30, 30}},
      {{700, 0, 764, 64}, false, {}, {}},
      {{10, 10, 10, 74}, false, {}, {}},  // an empty destination
  };
  for (const Case& c : cases) {
    win::RECT d = c.dest, s{0, 0, 32, 32};
    EXPECT_EQ(ClipScaled(d, s, {0, 0, 640, 480}), c.passes) << c.dest.left;
    if (!c.passes) continue;
    EXPECT_EQ(d.left, c.dest2.left);
    EXPECT_EQ(d.right, c.dest2.right);
    EXPECT_EQ(s.left, c.src2.left) << c.dest.left;
    EXPECT_EQ(s.right, c.src2.right) << c.dest.left;
    EXPECT_EQ(s.top, c.src2.top);
    EXPECT_EQ(s.bottom, c.src2.bottom);
  }
}

TEST_F(DisplayTest, ClippedBlitsDrawWhatRemainsAndNothingForEmptyRectangles) {
  DisplayForm* form = Open();
  TDDDD* d = form->DDDD;
  TDDDDSurface src(d, 32, 32, 255);
  for (int x = 0; x < 32; ++x) src.SetPixel(x, 0, static_cast<std::uint32_t>(x + 1));
  d->BackColor = 0;
  // Rows 1 to 31 of src stay unset. Row 0 holds x + 1 at column x, and the back buffer starts at
  // 0.
  d->ClearBackBuffer();
  EXPECT_EQ(BltFastToBackBuffer(&src, -8, 0, {0, 0, 32, 32}, dd::DDBLTFAST_NOCOLORKEY), 0);
  // Drawn at x = -8, column 0 shows source column 8, which is 9. Column 23 shows source column 31,
  // which is 32. Column 24 is past the 24 columns that remained, so it stays 0.
  EXPECT_EQ(d->BackBuffer->GetPixel(0, 0), 9u);
  EXPECT_EQ(d->BackBuffer->GetPixel(23, 0), 32u);
  EXPECT_EQ(d->BackBuffer->GetPixel(24, 0), 0u);
  // A blit that lands entirely off screen draws nothing yet still returns 0.
  EXPECT_EQ(BltFastToBackBuffer(&src, 640, 0, {0, 0, 32, 32}, 0), 0);
  EXPECT_EQ(BltFastToBackBuffer(&src, 700, 0, {0, 0, 32, 32}, 0), 0);
  dd::DDBLTFX fx;
  EXPECT_EQ(BltToBackBuffer(&src, {-16, 10, 48, 74}, {0, 0, 32, 32}, 0, &fx), 0);
  // The scaled blit cuts the 16 off-screen columns as 8 source columns, so (0, 10) shows source
  // column 8 of row 0, which is 9.
  EXPECT_EQ(d->BackBuffer->GetPixel(0, 10), 9u);
}

}  // namespace
}  // namespace dddd_test
