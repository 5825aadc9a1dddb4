// vntr2's stand-in tree: every file present in the format the game reads, cells inside their
// pictures, and the same bytes on every run.
#include "standin/vntr2_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "gamelib/dib.h"
#include "gamelib/wave_data.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "standin/glyphs.h"
#include "standin/vntr2_picture_tables.h"
#include "standin/wave_writer.h"
#include "vntr2/title_tables.h"

namespace {

namespace fs = std::filesystem;
using hako::standin::Vntr2Cell;

std::vector<std::uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Vntr2TreeTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    Reset();
    ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
  }
  void TearDown() override {
    CDib::ReleasePalette();
    Reset();
    CoreTest::TearDown();
  }
  static void Reset() {
    hako::desktop::ResetForTests();
    hako::gdi::ResetForTests();
    hako::display::ResetForTests();
  }
};

// Every picture the game names loads through the game library as a 640x480 picture with 256 colours.
TEST_F(Vntr2TreeTest, EveryPictureLoadsThroughCDib) {
  const std::vector<std::string> names = hako::standin::Vntr2PictureNames();
  const std::set<std::string> expected = {
      "vn2catch.bmp", "titledef.bmp", "title2nd.bmp", "rankfram.bmp", "default.bmp",  "gamefont.bmp",
      "endfont.bmp",  "nocont.bmp",   "ending1.bmp",  "ending2.bmp",  "ending3.bmp",  "endingx1.bmp",
      "sage.bmp",     "paprika.bmp",  "althe.bmp",    "strap.bmp",    "charasel.bmp", "bg_st1.bmp",
      "bg_st1_a.bmp", "bg_st1_b.bmp", "bg_st2.bmp",   "bg_st2_a.bmp", "bg_st2_b.bmp", "bg_st3.bmp",
      "bg_st3_b.bmp", "bg_st4.bmp",   "bg_st4_b.bmp", "bg_st5.bmp",   "bg_st6.bmp",   "bg_st6_a.bmp",
      "bg_st6_b.bmp", "chr_st1.bmp",  "chr_st2.bmp",  "chr_st3.bmp",  "chr_st4.bmp",  "chr_st5.bmp",
      "chr_st6.bmp",  "boss_st1.bmp", "boss_st2.bmp", "boss_st3.bmp", "boss_st4.bmp", "boss_st5.bmp",
      "boss_st6.bmp"};
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size());
  EXPECT_EQ(std::distance(fs::directory_iterator(work_ + "/bm"), fs::directory_iterator()),
            static_cast<long>(expected.size()));
  for (const std::string& name : names) {
    const std::vector<std::uint8_t> file = Read(work_ + "/bm/" + name);
    ASSERT_GE(file.size(), 2u) << name;
    EXPECT_EQ(file[0], 0x10) << name;
    EXPECT_EQ(file[1], 0xAB) << name;
    CDib dib(gdi::GetDC(nullptr), ("bm\\" + name).c_str(), 0);
    ASSERT_EQ(dib.IsLoaded(), 1) << name;
    EXPECT_EQ(dib.GetWidth(), 640) << name;
    EXPECT_EQ(dib.GetHeight(), 480) << name;
    EXPECT_EQ(dib.GetColourCount(), 256) << name;
  }
}

// Each cell's corner lies in its picture and the cell keeps some area after the game's own cut to
// the picture's edges; cut cells are the few whose table runs past the edge on purpose.
TEST_F(Vntr2TreeTest, CellsLieInsideTheirPicturesAndAreDrawn) {
  int cells = 0;
  for (const std::string& name : hako::standin::Vntr2PictureNames()) {
    const hako::standin::Picture8 picture = hako::standin::MakeVntr2Picture(name);
    for (const Vntr2Cell& c : hako::standin::Vntr2PictureCells(name)) {
      ++cells;
      EXPECT_GE(c.x, 0) << name << " cell " << c.number;
      EXPECT_GE(c.y, 0) << name << " cell " << c.number;
      EXPECT_LT(c.x, 640) << name << " cell " << c.number;
      EXPECT_LT(c.y, 480) << name << " cell " << c.number;
      EXPECT_GT(c.w, 0) << name << " cell " << c.number;
      EXPECT_GT(c.h, 0) << name << " cell " << c.number;
      // Cells whose table runs past the edge; the game cuts them to the picture.
      const bool cut =
          (name == "chr_st4.bmp" && c.number == 1183) || (name == "endfont.bmp" && c.number == 307);
      if (name == "default.bmp" && c.number == 800 + '@') continue;  // the font's blank
      if (!cut) {
        EXPECT_LE(c.x + c.w, 640) << name << " cell " << c.number;
        EXPECT_LE(c.y + c.h, 480) << name << " cell " << c.number;
      }
      // Something is drawn inside every cell (the slices of a larger picture included).
      bool drawn = false;
      for (int y = c.y; y < std::min(c.y + c.h, 480) && !drawn; ++y)
        for (int x = c.x; x < std::min(c.x + c.w, 640) && !drawn; ++x) drawn = picture.At(x, y) != 0;
      EXPECT_TRUE(drawn) << name << " cell " << c.number;
    }
  }
  EXPECT_GT(cells, 1500);
}

Vntr2Cell CellOf(std::string_view picture, int number) {
  for (const Vntr2Cell& c : hako::standin::Vntr2PictureCells(picture))
    if (c.number == number) return c;
  ADD_FAILURE() << picture << " has no cell " << number;
  return {};
}

// The pixels of a cell, row by row.
std::vector<std::uint8_t> PixelsOf(const hako::standin::Picture8& p, const Vntr2Cell& c) {
  std::vector<std::uint8_t> out;
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x) out.push_back(p.At(x, y));
  return out;
}

// Whether text drawn by the stand-in font at the given scale appears somewhere in the cell, its
// letter pixels all of one colour and every pixel around them of another.
bool ShowsText(const hako::standin::Picture8& p, const Vntr2Cell& c, std::string_view text, int scale) {
  const int tw = static_cast<int>(text.size()) * 6 * scale - scale, th = 7 * scale;
  hako::standin::Picture8 mask(tw, th);
  hako::standin::DrawText(mask, 0, 0, text, 1, scale);
  for (int oy = c.y; oy + th <= c.y + c.h; ++oy)
    for (int ox = c.x; ox + tw <= c.x + c.w; ++ox) {
      int ink = -1;
      bool match = true;
      for (int y = 0; y < th && match; ++y)
        for (int x = 0; x < tw && match; ++x) {
          const int colour = p.At(ox + x, oy + y);
          if (ink < 0 && mask.At(x, y)) ink = colour;
          if (ink >= 0) match = (colour == ink) == (mask.At(x, y) != 0);
        }
      if (match && ink >= 0) return true;
    }
  return false;
}

// The game font draws every letter of the name-entry set as its own glyph, the blank "@" as nothing;
// the ranking mark of type 1 (cell 180) reads "TYPE B" and that of type 0 (cell 181) "TYPE A", where
// a ranking row leaves it in sight.
TEST_F(Vntr2TreeTest, FontLettersAndRankingMarksAreReadable) {
  const hako::standin::Picture8 picture = hako::standin::MakeVntr2Picture("default.bmp");
  std::set<std::vector<std::uint8_t>> glyphs;
  for (char letter : std::string_view("0123456789;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[^_")) {
    const std::vector<std::uint8_t> pixels = PixelsOf(picture, CellOf("default.bmp", 800 + letter));
    const bool empty = std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; });
    EXPECT_EQ(empty, letter == '@') << letter;
    EXPECT_TRUE(glyphs.insert(pixels).second) << letter << " looks like another letter";
  }
  const struct {
    int cell;
    const char *shows, *not_shows;
  } marks[] = {{180, "TYPE B", "TYPE A"}, {181, "TYPE A", "TYPE B"}};
  // A ranking row draws the character icon over the mark from the icon's x on: the label reads in
  // the columns before it.
  for (const auto& m : marks) {
    Vntr2Cell seen = CellOf("default.bmp", m.cell);
    seen.w = RANKING_ICON_X - RANKING_MARK_X;
    EXPECT_TRUE(ShowsText(picture, seen, m.shows, 1)) << m.cell;
    EXPECT_FALSE(ShowsText(picture, seen, m.not_shows, 1)) << m.cell;
  }
}

// Every enemy cell of the stage pictures' table is carried by at least one enemy or boss picture.
TEST_F(Vntr2TreeTest, EveryEnemyCellHasAPicture) {
  std::set<int> carried;
  for (const auto& spec : hako::standin::vntr2::EnemyPictures())
    for (const Vntr2Cell& c : hako::standin::Vntr2PictureCells(spec.name)) carried.insert(c.number);
  for (const auto& run : hako::standin::vntr2::EnemyCells())
    for (int i = 0; i < run.count; ++i)
      EXPECT_TRUE(carried.count(run.first + run.step * i)) << run.first + run.step * i;
}

// Every label, glyph or strip note of a picture names cells the game defines on that picture, so
// a cell renumbered in the game's tables cannot silently lose its label.
TEST_F(Vntr2TreeTest, EveryCellNoteNamesACellOfItsPicture) {
  for (auto list : {hako::standin::vntr2::FrontPictures(), hako::standin::vntr2::PlayPictures(),
                    hako::standin::vntr2::EnemyPictures()})
    for (const auto& spec : list) {
      const std::vector<Vntr2Cell> cells = hako::standin::Vntr2PictureCells(spec.name);
      for (const auto& note : spec.notes)
        for (int n = note.lo; n <= note.hi; ++n)
          EXPECT_TRUE(
              std::any_of(cells.begin(), cells.end(), [n](const Vntr2Cell& c) { return c.number == n; }))
              << spec.name << " has no cell " << n << " for its note";
    }
}

// Sounds parse through CWaveData; the stream tunes have their samples at byte 58, share the
// format file's format and last more than the one-second stream block; the capture is 16,000 bytes.
TEST_F(Vntr2TreeTest, SoundsTunesAndCaptureHaveTheGamesFormats) {
  const std::vector<std::string> sounds = hako::standin::Vntr2SoundNames();
  EXPECT_EQ(sounds.size(), 77u);
  EXPECT_EQ(std::set<std::string>(sounds.begin(), sounds.end()).size(), 77u);
  std::set<std::vector<std::uint8_t>> distinct;
  for (const std::string& name : sounds) {
    CWaveData wave;
    ASSERT_EQ(wave.LoadFile(("waveres\\" + name).c_str()), 1) << name;
    EXPECT_GT(wave.GetDataSize(), 1000u) << name;
    distinct.insert(Read(work_ + "/waveres/" + name));
  }
  EXPECT_EQ(distinct.size(), sounds.size());

  CWaveData format;
  ASSERT_EQ(format.LoadFile("bgm\\format.wav"), 1);
  ds::WAVEFORMATEX want{};
  format.GetFormat(&want);
  std::set<std::vector<std::uint8_t>> tunes;
  for (int n = 0; n < 32; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "bgm\\vn2bgm%02d.wav", n);
    CWaveData tune;
    ASSERT_EQ(tune.LoadFile(name), 1) << name;
    ds::WAVEFORMATEX got{};
    tune.GetFormat(&got);
    EXPECT_EQ(got.nSamplesPerSec, want.nSamplesPerSec);
    EXPECT_EQ(got.wBitsPerSample, want.wBitsPerSample);
    EXPECT_EQ(got.nChannels, want.nChannels);
    const std::vector<std::uint8_t> file = Read(work_ + "/bgm/" + std::string(name + 4));
    ASSERT_GT(file.size(), hako::standin::kStreamTuneDataOffset);
    EXPECT_EQ(std::string(file.begin() + 50, file.begin() + 54), "data") << name;
    EXPECT_GT(tune.GetDataSize(), 58u + 2 * got.nAvgBytesPerSec) << name;  // a few seconds
    tunes.insert(file);
    std::snprintf(name, sizeof name, "vn2bgm%02d.mid", n);
    const std::vector<std::uint8_t> midi = Read(work_ + "/midi/" + name);
    ASSERT_GE(midi.size(), 14u) << name;
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
  }
  EXPECT_EQ(tunes.size(), 32u);

  const std::vector<std::uint8_t> capture = Read(work_ + "/vntr2.cap");
  ASSERT_EQ(capture.size(), 16000u);
  std::uint8_t seen = 0;
  for (std::size_t f = 0; f < capture.size(); f += 2) seen |= capture[f];
  EXPECT_EQ(seen & 0x3F, 0x3F);  // player 1 moves every way and fires both buttons
}

TEST_F(Vntr2TreeTest, WaveResource101HasTheProgramsLayout) {
  ASSERT_TRUE(hako::standin::WriteVntr2Resources(work_ + "/res"));
  const std::vector<std::uint8_t> file = Read(work_ + "/res/wave_101.wav");
  EXPECT_EQ(file.size(), 24394u);
  CWaveData wave;
  ASSERT_EQ(wave.LoadFile("res\\wave_101.wav"), 1);
  ds::WAVEFORMATEX f{};
  wave.GetFormat(&f);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.wBitsPerSample, 8);
  EXPECT_EQ(f.nChannels, 1);
  EXPECT_EQ(wave.GetDataSize(), 24242u);
}

// A second run writes the same bytes.
TEST_F(Vntr2TreeTest, WritingTwiceGivesTheSameBytes) {
  const std::string again = temp_ + "/again";
  ASSERT_TRUE(hako::standin::WriteVntr2Tree(again));
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(work_)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path rel = fs::relative(entry.path(), work_);
    EXPECT_EQ(Read(entry.path()), Read(again / rel)) << rel;
  }
  EXPECT_EQ(files, 43 + 77 + 33 + 32 + 1);
}

}  // namespace
