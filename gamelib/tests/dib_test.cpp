// Tests of CDib loading (files and resources, damaged input), row copies and the shared palette.
#include "gamelib/dib.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gamelib/tests/screen_fixture.h"

namespace gamelib_test {
namespace {

class DibTest : public ScreenTest {
 protected:
  win::HDC Desktop() { return gdi::GetDC(nullptr); }
  // Rows of the picture as CopyRows gives them (top row first).
  static std::vector<std::uint8_t> Rows(const CDib& dib) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dib.GetWidth()) * dib.GetHeight(), 0xEE);
    dib.CopyRows(out.data(), dib.GetWidth(), 0, 0, dib.GetWidth(), dib.GetHeight());
    return out;
  }
};

auto Pattern = [](int x, int y) { return (x * 7 + y * 13) % 251 + 1; };

TEST_F(DibTest, LoadsTypeWordAB10PicturesUprightWhateverTheRowOrder) {
  const auto pic = MakePicture(13, 9, Pattern);  // width not a multiple of 4: padded rows
  BmpOptions topDown = AB10();
  topDown.topDown = true;
  const std::string bottomUpName = WritePicture("up.bmp", pic);
  const std::string topDownName = WritePicture("down.bmp", pic, RampPalette(), topDown);
  for (const auto& name : {bottomUpName, topDownName}) {
    CDib dib(Desktop(), name.c_str(), 0);
    ASSERT_EQ(dib.IsLoaded(), 1) << name;
    EXPECT_EQ(dib.GetWidth(), 13);
    EXPECT_EQ(dib.GetHeight(), 9);
    EXPECT_EQ(dib.GetStride(), 16);
    EXPECT_EQ(dib.GetColourCount(), 256);
    EXPECT_EQ(Rows(dib), pic.pixels) << name;
  }
  // The first byte of pixel memory: bottom-left for a bottom-up picture.
  CDib up(Desktop(), bottomUpName.c_str(), 0);
  EXPECT_EQ(up.GetFirstPixel(), pic.At(0, 8));
}

TEST_F(DibTest, TypeWordDecidesWhichFilesAreAccepted) {
  const auto pic = MakePicture(4, 4, Pattern);
  const auto ab10 = WritePicture("a.bmp", pic);
  const auto bm = WritePicture("b.bmp", pic, RampPalette(), BmpOptions{});
  CDib dib;
  EXPECT_EQ(dib.LoadFile(Desktop(), bm.c_str(), 0), 0);  // "BM" refused in the default form
  EXPECT_EQ(dib.IsLoaded(), 0);
  EXPECT_EQ(dib.LoadFile(Desktop(), ab10.c_str(), 0), 1);
  EXPECT_EQ(dib.LoadFile(Desktop(), ab10.c_str(), 0, CDib::kTypeWordBM), 0);
  EXPECT_EQ(dib.GetBits(), nullptr);  // a failed reload leaves the picture empty
  EXPECT_EQ(dib.LoadFile(Desktop(), bm.c_str(), 0, CDib::kTypeWordBM), 1);
  EXPECT_EQ(dib.LoadFile(Desktop(), "bm\\missing.bmp", 0), 0);
  EXPECT_EQ(dib.LoadFile(Desktop(), nullptr, 0), 0);
}

// A picture file that is missing or cannot be used is named on stderr with the reason, once.
TEST_F(DibTest, UnloadablePictureFilesAreNamedOnStderr) {
  const auto pic = MakePicture(4, 4, Pattern);
  const auto bm = WritePicture("plain.bmp", pic, RampPalette(), BmpOptions{});
  CDib dib;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(dib.LoadFile(Desktop(), "bm\\gone.bmp", 0), 0);
  EXPECT_EQ(dib.LoadFile(Desktop(), "bm\\gone.bmp", 0), 0);
  EXPECT_EQ(dib.LoadFile(Desktop(), bm.c_str(), 0), 0);  // "BM" in the form that wants 0xAB10
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.substr(0, said.find('\n') + 1), "hako: cannot load bm\\gone.bmp: no such file\n");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("hako: cannot load " + bm + ": "), std::string::npos) << said;
}

TEST_F(DibTest, ColourTableCountAndPositionFollowTheHeader) {
  const auto pic = MakePicture(4, 2, Pattern);
  const auto pal = RampPalette();
  struct Case {
    int coloursUsed;
    int extraHeader;
    int expectedCount;
  } cases[] = {{0, 0, 256}, {16, 0, 16}, {0, 84, 256}, {200, 20, 200}};
  for (const auto& c : cases) {
    BmpOptions o = AB10();
    o.coloursUsed = c.coloursUsed;
    o.extraHeaderBytes = c.extraHeader;
    const auto name = WritePicture("c.bmp", pic, pal, o);
    CDib dib(Desktop(), name.c_str(), 0);
    ASSERT_EQ(dib.IsLoaded(), 1) << c.coloursUsed << "/" << c.extraHeader;
    EXPECT_EQ(dib.GetColourCount(), c.expectedCount);
    EXPECT_EQ(dib.GetInfo()->header.biSize, 40u);  // the block's table follows 40 bytes of header
    EXPECT_EQ(dib.GetInfo()->header.biClrUsed, static_cast<win::DWORD>(c.expectedCount));
    win::PALETTEENTRY entries[256];
    for (auto& e : entries) e = {9, 9, 9, 9};
    ASSERT_EQ(dib.GetPaletteEntries(entries), 1);
    for (int i = 0; i < c.expectedCount; ++i) {
      EXPECT_EQ(entries[i].peRed, pal[i].peRed) << i;
      EXPECT_EQ(entries[i].peGreen, pal[i].peGreen) << i;
      EXPECT_EQ(entries[i].peBlue, pal[i].peBlue) << i;
      EXPECT_EQ(entries[i].peFlags, 0);
    }
    if (c.expectedCount < 256) {
      EXPECT_EQ(entries[c.expectedCount].peRed, 9);                  // nothing written beyond the count
      EXPECT_EQ(dib.GetInfo()->colours[c.expectedCount].rgbRed, 0);  // table zero beyond the count
    }
    EXPECT_EQ(Rows(dib), pic.pixels);
  }
  CDib empty;
  win::PALETTEENTRY entries[256];
  EXPECT_EQ(empty.GetPaletteEntries(entries), 0);
}

// Writes a 32-bit little-endian value into a file image.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST_F(DibTest, DamagedFilesFailCleanly) {
  const auto good = hako::standin::EncodeBmp8(MakePicture(6, 5, Pattern), RampPalette(), AB10());
  struct Case {
    const char* what;
    std::size_t at;  // 14 + field offset in the information header
    std::uint32_t value;
    int width;  // 1, 2 or 4 bytes written
  } cases[] = {
      {"4-bit picture", 14 + 14, 4, 2},
      {"24-bit picture", 14 + 14, 24, 2},
      {"RLE8 compression", 14 + 16, 1, 4},
      {"colour count above 256", 14 + 32, 300, 4},
      {"zero width", 14 + 4, 0, 4},
      {"negative width", 14 + 4, 0xFFFFFFF0u, 4},
      {"zero height", 14 + 8, 0, 4},
      {"huge height", 14 + 8, 0x7FFFFFFF, 4},
      {"smallest negative height", 14 + 8, 0x80000000u, 4},
      {"core header size", 14, 12, 4},
      {"header size past the end", 14, 0x7FFFFFF0, 4},
      {"pixel offset past the end", 10, 0xFFFFFFF0u, 4},
      {"pixel offset past the end and the colour table", 10, static_cast<std::uint32_t>(good.size() + 1), 4},
  };
  for (const auto& c : cases) {
    auto bytes = good;
    if (c.width == 2) {
      bytes[c.at] = static_cast<std::uint8_t>(c.value);
      bytes[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
    } else {
      Put32(bytes, c.at, c.value);
    }
    WriteBytes("bad.bmp", bytes);
    CDib dib;
    EXPECT_EQ(dib.LoadFile(Desktop(), "bm\\bad.bmp", 0), 0) << c.what;
    EXPECT_EQ(dib.IsLoaded(), 0) << c.what;
    EXPECT_EQ(dib.GetBits(), nullptr) << c.what;
  }
  // A file cut inside its headers is refused.
  for (std::size_t length = 0; length < 14 + 40; ++length) {
    WriteBytes("short.bmp", std::vector<std::uint8_t>(good.begin(), good.begin() + length));
    CDib dib;
    ASSERT_EQ(dib.LoadFile(Desktop(), "bm\\short.bmp", 0), 0) << length;
  }
}

// A file cut short after its headers shows what it holds: the colours and pixel bytes present,
// zero for the rest (rows are stored bottom-up, so the picture's top rows go first).
TEST_F(DibTest, ShortFilesShowWhatTheyHoldAndZeroTheRest) {
  const Palette pal = RampPalette();
  const auto pic = MakePicture(6, 5, Pattern);  // stride 8: 40 bytes of pixels
  const auto good = hako::standin::EncodeBmp8(pic, pal, AB10());
  const std::size_t tableAt = 14 + 40, pixelsAt = tableAt + 4 * 256;
  ASSERT_EQ(good.size(), pixelsAt + 40);
  struct Case {
    std::size_t length;
    int colours;  // whole colour entries present
    int rows;     // whole stored rows present (from the bottom of the picture)
    int partial;  // bytes of the next stored row present
  } cases[] = {
      {tableAt, 0, 0, 0},       {tableAt + 4 * 10 + 3, 10, 0, 0},  {pixelsAt - 1, 255, 0, 0},
      {pixelsAt, 256, 0, 0},    {pixelsAt + 8 * 2 + 3, 256, 2, 3}, {good.size() - 1, 256, 4, 7},
      {good.size(), 256, 5, 0},
  };
  for (const Case& c : cases) {
    WriteBytes("cut.bmp", std::vector<std::uint8_t>(good.begin(), good.begin() + c.length));
    CDib dib;
    ASSERT_EQ(dib.LoadFile(Desktop(), "bm\\cut.bmp", 0), 1) << c.length;
    EXPECT_EQ(dib.GetInfo()->header.biClrUsed, 256u);
    for (int i = 0; i < 256; ++i) {
      const win::RGBQUAD& q = dib.GetInfo()->colours[i];
      const bool there = i < c.colours;
      ASSERT_EQ(q.rgbRed, there ? pal[i].peRed : 0) << c.length << " colour " << i;
      ASSERT_EQ(q.rgbGreen, there ? pal[i].peGreen : 0) << c.length << " colour " << i;
      ASSERT_EQ(q.rgbBlue, there ? pal[i].peBlue : 0) << c.length << " colour " << i;
    }
    const auto rows = Rows(dib);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const int stored = 4 - y;  // bottom-up
        const bool there = stored < c.rows || (stored == c.rows && x < c.partial);
        ASSERT_EQ(rows[static_cast<std::size_t>(y) * 6 + x], there ? pic.At(x, y) : 0)
            << c.length << " at " << x << "," << y;
      }
  }
  // A pixel offset inside the file reads the bytes from there to the end.
  auto moved = good;
  Put32(moved, 10, static_cast<std::uint32_t>(good.size() - 4));
  WriteBytes("moved.bmp", moved);
  CDib dib(Desktop(), "bm\\moved.bmp", 0);
  ASSERT_EQ(dib.IsLoaded(), 1);
  const auto rows = Rows(dib);
  EXPECT_EQ(rows[4 * 6 + 0], good[good.size() - 4]);  // the first stored row is the bottom row
  EXPECT_EQ(rows[4 * 6 + 4], 0);
}

TEST_F(DibTest, RandomlyDamagedHeadersNeverCrash) {
  const auto good = hako::standin::EncodeBmp8(MakePicture(9, 7, Pattern), RampPalette(), AB10());
  std::uint32_t state = 1;
  auto next = [&] {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  };
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    auto bytes = good;
    for (int k = 0, n = 1 + next() % 4; k < n; ++k) bytes[next() % 60] = static_cast<std::uint8_t>(next());
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    WriteBytes("fuzz.bmp", bytes);
    CDib dib;
    const int result = dib.LoadFile(Desktop(), "bm\\fuzz.bmp", 0);
    EXPECT_EQ(result, dib.IsLoaded());
    if (result) {
      ++loaded;
      std::vector<std::uint8_t> rows(static_cast<std::size_t>(dib.GetWidth()) * dib.GetHeight());
      dib.CopyRows(rows.data(), dib.GetWidth(), 0, 0, dib.GetWidth(), dib.GetHeight());
    }
  }
  EXPECT_GT(loaded, 0);  // harmless changes (resolution, reserved words) still load
}

TEST_F(DibTest, StatedImageSizeNeverReadsPastThePixelMemory) {
  auto bytes = hako::standin::EncodeBmp8(MakePicture(4, 2, Pattern), RampPalette(), AB10());
  Put32(bytes, 14 + 20, 0x100000);              // image size far above stride x rows
  bytes.resize(bytes.size() + 0x100000, 0x55);  // and the file long enough to "hold" it
  WriteBytes("big.bmp", bytes);
  CDib dib(Desktop(), "bm\\big.bmp", 0);
  ASSERT_EQ(dib.IsLoaded(), 1);
  EXPECT_EQ(dib.GetInfo()->header.biSizeImage, 8u);
  EXPECT_EQ(Rows(dib), MakePicture(4, 2, Pattern).pixels);
  // A zero image size is taken as stride x rows.
  Put32(bytes, 14 + 20, 0);
  WriteBytes("zero.bmp", bytes);
  CDib zero(Desktop(), "bm\\zero.bmp", 0);
  ASSERT_EQ(zero.IsLoaded(), 1);
  EXPECT_EQ(zero.GetInfo()->header.biSizeImage, 8u);
}

TEST_F(DibTest, LoadsBitmapResourcesAndRefusesMissingOrDamagedOnes) {
  const auto pic = MakePicture(7, 3, Pattern);
  auto file = hako::standin::EncodeBmp8(pic, RampPalette(), BmpOptions{});
  hako::resources::Add(win::RT_BITMAP, win::MAKEINTRESOURCE(101),
                       std::vector<unsigned char>(file.begin() + 14, file.end()));
  hako::resources::Add(win::RT_BITMAP, win::MAKEINTRESOURCE(102),
                       std::vector<unsigned char>(file.begin() + 14, file.end() - 5));
  CDib dib(Desktop(), 101, nullptr, 0);
  ASSERT_EQ(dib.IsLoaded(), 1);
  EXPECT_EQ(Rows(dib), pic.pixels);
  CDib shortOne(Desktop(), 102, nullptr, 0);  // cut in its last row: the missing bytes are zero
  ASSERT_EQ(shortOne.IsLoaded(), 1);
  auto cut = pic.pixels;
  std::fill(cut.begin() + 3, cut.begin() + 7, 0);  // the top row is stored last (stride 8, 5 bytes gone)
  EXPECT_EQ(Rows(shortOne), cut);
  hako::resources::Add(win::RT_BITMAP, win::MAKEINTRESOURCE(103),
                       std::vector<unsigned char>(file.begin() + 14, file.begin() + 14 + 39));
  CDib headerCut(Desktop(), 103, nullptr, 0);
  EXPECT_EQ(headerCut.IsLoaded(), 0);
  CDib missing(Desktop(), 555, nullptr, 0);
  EXPECT_EQ(missing.IsLoaded(), 0);
}

TEST_F(DibTest, CopyRowsCopiesASubRectangleAndStaysInsideThePicture) {
  const auto pic = MakePicture(10, 6, Pattern);
  CDib dib(Desktop(), WritePicture("r.bmp", pic).c_str(), 0);
  ASSERT_EQ(dib.IsLoaded(), 1);
  std::vector<std::uint8_t> out(8 * 4, 0xEE);
  dib.CopyRows(out.data(), 8, 3, 2, 5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out[y * 8 + x], pic.At(3 + x, 2 + y));
  EXPECT_EQ(out[5], 0xEE);      // beyond the width: untouched
  EXPECT_EQ(out[3 * 8], 0xEE);  // beyond the rows: untouched
  // A rectangle reaching past the picture copies only the part inside it.
  std::vector<std::uint8_t> edge(4 * 4, 0xEE);
  dib.CopyRows(edge.data(), 4, 8, 4, 4, 4);
  EXPECT_EQ(edge[0], pic.At(8, 4));
  EXPECT_EQ(edge[1], pic.At(9, 4));
  EXPECT_EQ(edge[2], 0xEE);
  EXPECT_EQ(edge[2 * 4], 0xEE);
  dib.CopyRows(edge.data(), 4, -1, 0, 4, 1);  // outside: nothing
  dib.CopyRows(edge.data(), 4, 0, 6, 4, 1);
  EXPECT_EQ(edge[0], pic.At(8, 4));
}

TEST_F(DibTest, FirstRealisedPictureMakesTheSharedIdentityPalette) {
  // A palette laid out for the display: static colours at both ends, the picture's own between.
  const auto master = hako::standin::MasterPalette(hako::standin::Game::Vntr2);
  EXPECT_EQ(g_pSharedPalette, nullptr);
  CDib first(Desktop(), WritePicture("p1.bmp", MakePicture(4, 4, Pattern), master).c_str(), 0);
  ASSERT_EQ(first.IsLoaded(), 1);
  ASSERT_NE(g_pSharedPalette, nullptr);
  CPalette* shared = g_pSharedPalette;
  EXPECT_EQ(shared->GetEntryCount(), 256);
  win::PALETTEENTRY entries[256];
  ASSERT_EQ(gdi::GetPaletteEntries(shared->GetHandle(), 0, 256, entries), 256u);
  // Static colours keep flags 0; the middle is no-collapse and holds the picture's colours at
  // their own indexes (an identity palette).
  for (int i : {0, 9, 246, 255}) EXPECT_EQ(entries[i].peFlags, 0) << i;
  for (int i : {10, 100, 245}) {
    EXPECT_EQ(entries[i].peFlags, win::PC_NOCOLLAPSE) << i;
    EXPECT_EQ(entries[i].peRed, master[i].peRed) << i;
    EXPECT_EQ(entries[i].peGreen, master[i].peGreen) << i;
    EXPECT_EQ(entries[i].peBlue, master[i].peBlue) << i;
  }
  EXPECT_EQ(entries[255].peRed, 255);

  CDib second(Desktop(), WritePicture("p2.bmp", MakePicture(4, 4, Pattern)).c_str(), 0);
  EXPECT_EQ(second.IsLoaded(), 1);
  EXPECT_EQ(g_pSharedPalette, shared);  // later pictures keep the first palette
  CDib::ReleasePalette();
  EXPECT_EQ(g_pSharedPalette, nullptr);
  CDib::ReleasePalette();  // again: nothing to do
}

TEST_F(DibTest, FirstRealisationFailsOnADisplayWithoutPaletteThenTheStoredPaletteServes) {
  hako::gdi::SetPaletteDeviceForTests(false);
  const auto name = WritePicture("p.bmp", MakePicture(4, 4, Pattern));
  CDib first;
  EXPECT_EQ(first.LoadFile(Desktop(), name.c_str(), 0), 0);
  EXPECT_EQ(first.IsLoaded(), 0);
  ASSERT_NE(g_pSharedPalette, nullptr);  // the palette stays stored for the following load
  CPalette* shared = g_pSharedPalette;
  CDib second;
  EXPECT_EQ(second.LoadFile(Desktop(), name.c_str(), 0), 1);
  EXPECT_EQ(g_pSharedPalette, shared);
  hako::gdi::SetPaletteDeviceForTests(true);
}

TEST_F(DibTest, RemapTranslatesPixelsToTheSharedPalette) {
  const auto master = hako::standin::MasterPalette(hako::standin::Game::Vntr2);
  CDib first(Desktop(), WritePicture("p1.bmp", MakePicture(2, 2, Pattern), master).c_str(), 0);
  ASSERT_EQ(first.IsLoaded(), 1);
  // The second picture holds the cube colours 11..200 in reverse order.
  Palette reversed = master;
  for (int i = 11; i <= 200; ++i) reversed[i] = master[211 - i];
  const auto pic = MakePicture(8, 2, [](int x, int y) { return 100 + x + 8 * y; });
  CDib remapped(Desktop(), WritePicture("p2.bmp", pic, reversed).c_str(), 1);
  ASSERT_EQ(remapped.IsLoaded(), 1);
  const auto rows = Rows(remapped);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rows[i], 211 - pic.pixels[i]) << i;
  CDib plain(Desktop(), WritePicture("p3.bmp", pic, reversed).c_str(), 0);
  EXPECT_EQ(Rows(plain), pic.pixels);  // without remap the pixels stay
  CDib::ReleasePalette();
  EXPECT_EQ(remapped.RemapToPalette(), 0);  // needs the shared palette
}

TEST_F(DibTest, PaletteIndexInfoAndEmptyPictures) {
  CDib dib(Desktop(), WritePicture("p.bmp", MakePicture(3, 3, Pattern)).c_str(), 0);
  DibPaletteIndexInfo info;
  CDib::MakePaletteIndexInfo(dib.GetInfo(), &info);
  EXPECT_EQ(info.header.biWidth, 3);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(info.indexes[i], i);
  CDib empty;
  EXPECT_EQ(empty.RealizePalette(Desktop()), 0);
  EXPECT_EQ(empty.GetFirstPixel(), 0);
  EXPECT_EQ(dib.RealizePalette(nullptr), 0);
  CPalette none;
  EXPECT_EQ(none.Create(&empty), 0);
  EXPECT_EQ(none.GetEntryCount(), 0);
  empty.Draw(Desktop(), 0, 0, 1);  // nothing loaded: nothing drawn, no crash
}

TEST_F(DibTest, CompletePictureFileCheck) {
  const auto pic = MakePicture(13, 9, Pattern);
  BmpOptions bm;
  bm.typeWord = hako::standin::kBmpTypeBM;
  const std::string whole = WritePicture("whole.bmp", pic, RampPalette(), bm);
  EXPECT_TRUE(hako::dib::IsCompletePictureFile(whole.c_str(), CDib::kTypeWordBM));
  EXPECT_FALSE(hako::dib::IsCompletePictureFile(whole.c_str(), CDib::kTypeWordAB10));
  auto bytes = hako::standin::EncodeBmp8(pic, RampPalette(), bm);
  struct Case {
    const char* name;
    std::size_t keep;  // bytes kept, 0 = all
    int bitCount;
  } cases[] = {
      {"last_row_cut.bmp", 0, 8}, {"in_table.bmp", 200, 8}, {"header.bmp", 20, 8}, {"wide.bmp", 0, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = bytes;
    if (c.keep) b.resize(c.keep);
    if (std::string(c.name) == "last_row_cut.bmp") b.resize(b.size() - 3);
    if (b.size() > 28) b[28] = static_cast<std::uint8_t>(c.bitCount);
    WriteBytes(c.name, b);
    EXPECT_FALSE(hako::dib::IsCompletePictureFile((std::string("bm\\") + c.name).c_str(), CDib::kTypeWordBM));
  }
  EXPECT_FALSE(hako::dib::IsCompletePictureFile("bm\\missing.bmp", CDib::kTypeWordBM));
  EXPECT_FALSE(hako::dib::IsCompletePictureFile(nullptr, CDib::kTypeWordBM));
}

}  // namespace
}  // namespace gamelib_test
