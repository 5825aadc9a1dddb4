// CSpriteList: script fixtures, the sprite-data file round trip and damaged files, placement with
// hot spots, mirroring, clipping and the key, motion chains and frame stepping.
#include "minigames/rime256/sprite_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "minigames/rime256/sprite_list_texts.h"
#include "platform/core/debug.h"
#include "platform/core/tests/core_fixture.h"
#include "standin/bmp_writer.h"
#include "standin/bytes.h"

namespace {

using hako::standin::Palette;
using hako::standin::Picture8;

class SpriteListTest : public hako::testing::CoreTest {
 protected:
  void TearDown() override {
    CSpriteList::SetDefaultPlane(nullptr, 320, 240);
    CoreTest::TearDown();
  }
  // A picture whose pixel (x, y) is 1 + x + 16 y (x < 16), written under the working folder.
  void WritePicture(const std::string& name, int w, int h) {
    Picture8 p(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.At(x, y) = static_cast<std::uint8_t>(1 + (x & 15) + 16 * (y & 7));
    Palette pal{};
    for (int i = 0; i < 256; ++i)
      pal[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2),
                static_cast<std::uint8_t>(255 - i), 0};
    std::filesystem::create_directories(std::filesystem::path(work_ + "/" + name).parent_path());
    ASSERT_TRUE(hako::standin::WriteBmp8(work_ + "/" + name, p, pal));
  }
  static bool Logged(const char* prefix) { return hako::debug::Captured().find(prefix) != std::string::npos; }
};

TEST_F(SpriteListTest, EachScriptImageEntryIsLoadedOnceWhateverFollowsIt) {
  // Index 5 of a one-image list: every load of the entry says so.
  WriteFile(work_ + "/many.txt", "sprite_list:{1,0};images:{5:x.bmp,0,0}\r\n \r\n{6:y.bmp,0,0}  ;");
  CSpriteList list;
  hako::debug::Clear();
  ASSERT_EQ(list.LoadFromScript("many.txt"), 1);
  const std::string log = hako::debug::Captured();
  std::size_t loads = 0;
  for (std::size_t at = log.find(sprite_list_texts::kBmpIndex); at != std::string::npos;
       at = log.find(sprite_list_texts::kBmpIndex, at + 1))
    ++loads;
  EXPECT_EQ(loads, 2u);
}

TEST_F(SpriteListTest, ScriptLoadsImagesBesideItAndMotionsWithValues) {
  WritePicture("spr/a.bmp", 30, 8);
  WritePicture("spr/b.bmp", 8, 4);
  WriteFile(work_ + "/spr/list.txt",
            "sprite_list:{3,0};\r\n"
            "images:{0:a.bmp,4,-2}\r\n{:b.bmp,0x10,010};\r\n"
            "motion:{0,1,2,5}\r\n{1:0,0,1:7,-8,0x9};\r\n");
  CSpriteList list("spr\\list.txt");
  ASSERT_EQ(list.IsInitialised(), 1);
  ASSERT_EQ(list.ImageCount(), 3);
  const SpriteImage* a = list.Image(0);
  EXPECT_EQ(a->width, 32);  // 30 rounded up to a multiple of 4
  EXPECT_EQ(a->height, 8);
  EXPECT_EQ(a->size, 256);
  EXPECT_EQ(a->hotX, 4);
  EXPECT_EQ(a->hotY, -2);
  EXPECT_EQ(a->pixels[0], 1);  // top-left: the file's last row
  EXPECT_EQ(a->pixels[7 * 32 + 3], 1 + 3 + 16 * 7);
  const SpriteImage* b = list.Image(1);  // number left out: one above the previous
  EXPECT_EQ(b->width, 8);
  EXPECT_EQ(b->hotX, 16);
  EXPECT_EQ(b->hotY, 8);
  EXPECT_EQ(list.Image(2)->width, 4);       // a placeholder
  EXPECT_EQ(list.Palette()[200].red, 200);  // image 0 set the palette
  EXPECT_EQ(list.Palette()[200].flags, 4);

  SpriteMotion m;
  ASSERT_EQ(list.GetMotion(0, &m), 1);
  EXPECT_EQ(m.image, 1);
  EXPECT_EQ(m.duration, 2);
  EXPECT_EQ(m.next, 5);
  ASSERT_EQ(list.GetMotion(1, &m), 1);
  EXPECT_EQ(m.next, 1);
  EXPECT_EQ(m.values[0], 7);
  EXPECT_EQ(m.values[1], -8);
  EXPECT_EQ(m.values[2], 9);
}

TEST_F(SpriteListTest, ScriptHeaderCountAndEarlyEnd) {
  WriteFile(work_ + "/bad.txt", "sprite_list;{2,0};");
  CSpriteList list;
  EXPECT_EQ(list.LoadFromScript("bad.txt"), 0);
  EXPECT_TRUE(
      Logged("CSpriteList::LoadFromScript - \x83w\x83"
             "b\x83_"));
  EXPECT_EQ(list.LoadFromScript("none.txt"), 0);

  // A count the list cannot hold is refused before anything changes.
  ASSERT_EQ(list.CreateDummys(2), 1);
  WriteFile(work_ + "/neg.txt", "sprite_list:{-5,0};images:{0:x.bmp,0,0};");
  EXPECT_EQ(list.LoadFromScript("neg.txt"), 0);
  EXPECT_EQ(list.ImageCount(), 2);

  // A script that stops early keeps what it read; more than 32 values overwrite the last one.
  std::string values;
  for (int v = 1; v <= 34; ++v) values += "," + std::to_string(v);
  WriteFile(work_ + "/short.txt",
            "sprite_list:{1,0};images:{0:x.bmp,0,0};motion:{511,0,0,0" + values + "}{512,1,1,1};");
  EXPECT_EQ(list.LoadFromScript("short.txt"), 1);
  EXPECT_EQ(list.ImageCount(), 1);
  SpriteMotion m;
  list.GetMotion(511, &m);
  EXPECT_EQ(m.values[30], 31);
  EXPECT_EQ(m.values[31], 34);
  EXPECT_TRUE(Logged("CSpriteList::SetAnimationData"));  // motion 512 refused
}

TEST_F(SpriteListTest, DataFileRoundTripAndDamagedFilesChangeNothing) {
  WritePicture("a.bmp", 12, 6);
  CSpriteList list(2);
  ASSERT_EQ(list.GetImageforBMP("a.bmp", 1, 3, -4, 1), 1);
  list.SetAnimationData(7, 1, 3, 9);
  SpriteMotion rec;
  rec.image = 1;
  rec.values[31] = -77;
  list.SetAnimationData(511, &rec, 1);
  list.SetReserved(0x1234);
  ASSERT_EQ(list.SaveToFile("s.dat"), 1);
  const std::string bytes = ReadFile(work_ + "/s.dat");
  ASSERT_EQ(bytes.size(), 74760u + 20 * 2 + 16 + 72);

  CSpriteList back;
  ASSERT_EQ(back.LoadFromFile("s.dat"), 1);
  EXPECT_EQ(back.Reserved(), 0x1234);
  ASSERT_EQ(back.ImageCount(), 2);
  EXPECT_EQ(back.Image(1)->hotY, -4);
  EXPECT_EQ(0, std::memcmp(back.Image(1)->pixels, list.Image(1)->pixels, 72));
  EXPECT_EQ(0, std::memcmp(back.Palette(), list.Palette(), 1024));
  back.GetMotion(511, &rec);
  EXPECT_EQ(rec.values[31], -77);
  back.GetMotion(7, &rec);
  EXPECT_EQ(rec.next, 9);

  // A record's byte size is ignored: width x height bytes are read.
  std::string odd = bytes;
  odd[1032 + 20 + 8] = 99;
  WriteFile(work_ + "/odd.dat", odd);
  ASSERT_EQ(back.LoadFromFile("odd.dat"), 1);
  EXPECT_EQ(back.Image(1)->size, 72);

  struct Case {
    const char* name;
    std::string data;
    const char* message;
  };
  std::string hugeCount = bytes;
  hugeCount[5] = 0x7F;  // count 0x7F02
  std::string negative = bytes;
  negative[1032 + 20 + 4] = '\xFF';
  negative[1032 + 20 + 7] = '\xFF';  // height -ish
  const Case cases[] = {
      {"header", bytes.substr(0, 100),
       "\x83"
       "C\x83\x81\x81[\x83W"},
      {"records", bytes.substr(0, 1032 + 30),
       "\x83"
       "C\x83\x81\x81[\x83W"},
      {"motions", bytes.substr(0, 1032 + 40 + 70000),
       "\x83"
       "C\x83\x81\x81[\x83W"},
      {"pixels", bytes.substr(0, bytes.size() - 1), "\x83s\x83N\x83Z\x83\x8b"},
      {"count", hugeCount,
       "\x83"
       "C\x83\x81\x81[\x83W"},
      {"negative", negative,
       "\x83"
       "C\x83\x81\x81[\x83W"},
  };
  for (const Case& c : cases) {
    hako::debug::Clear();
    WriteFile(work_ + "/bad.dat", c.data);
    EXPECT_EQ(back.LoadFromFile("bad.dat"), 0) << c.name;
    EXPECT_TRUE(Logged(c.message)) << c.name;
    EXPECT_EQ(back.ImageCount(), 2) << c.name;
    EXPECT_EQ(back.Image(1)->size, 72) << c.name;
  }
  EXPECT_EQ(back.LoadFromFile("none.dat"), 0);
  // The constructor falls back to the data file when the name is no script.
  CSpriteList fromFile("s.dat");
  EXPECT_EQ(fromFile.ImageCount(), 2);
}

TEST_F(SpriteListTest, BmpLoaderRefusesWhatItCannotRead) {
  CSpriteList list;
  EXPECT_EQ(list.GetImageforBMP("a.bmp", 0, 0, 0, 0), 0);  // not initialised
  ASSERT_EQ(list.CreateDummys(1), 1);
  EXPECT_EQ(list.GetImageforBMP("a.bmp", 1, 0, 0, 0), 0);
  WritePicture("a.bmp", 8, 8);
  std::string bytes = ReadFile(work_ + "/a.bmp");
  WriteFile(work_ + "/cut.bmp", bytes.substr(0, bytes.size() - 1));
  EXPECT_EQ(list.GetImageforBMP("cut.bmp", 0, 0, 0, 1), 0);
  std::string deep = bytes;
  deep[28] = 24;
  WriteFile(work_ + "/deep.bmp", deep);
  EXPECT_EQ(list.GetImageforBMP("deep.bmp", 0, 0, 0, 1), 0);
  EXPECT_EQ(list.Image(0)->width, 4);  // unchanged placeholder
  EXPECT_EQ(list.Palette()[10].flags, 0);
  EXPECT_EQ(list.GetImageforBMP("a.bmp", 0, 0, 0, 1), 1);
  EXPECT_EQ(list.Image(0)->width, 8);
}

TEST_F(SpriteListTest, PlacementHotSpotsMirrorsClippingAndKey) {
  WritePicture("w.bmp", 8, 4);  // pixel (x, y) = 1 + x + 16 y
  CSpriteList list(1);
  ASSERT_EQ(list.GetImageforBMP("w.bmp", 0, 2, 1, 0), 1);
  std::vector<std::uint8_t> plane(32 * 16, 0);
  auto at = [&](int x, int y) { return plane[static_cast<std::size_t>(y) * 32 + x]; };

  struct Case {
    int x, y;
    std::uint32_t flags;
    int left, top;    // where the image's first stored pixel lands (source start column/row)
    int firstSource;  // value of the pixel drawn at (left, top)
  };
  // Centre of an 8x4 image at (x, y) is offset by the hot spot (2, 1), mirrored with it.
  const Case cases[] = {
      {10, 8, 0, 10 - 4 + 2, 8 - 2 + 1, 1},
      {10, 8, SPRITE_MIRROR_LR, 10 - 4 - 2, 8 - 2 + 1, 8},
      {10, 8, SPRITE_MIRROR_TB, 10 - 4 + 2, 8 - 2 - 1, 1 + 48},
      {10, 8, SPRITE_MIRROR_LR | SPRITE_MIRROR_TB, 10 - 4 - 2, 8 - 2 - 1, 8 + 48},
  };
  for (const Case& c : cases) {
    std::fill(plane.begin(), plane.end(), 0);
    ASSERT_EQ(list.DrawToPlane(c.x, c.y, 0, c.flags, plane.data(), 32, 16), 1);
    EXPECT_EQ(at(c.left, c.top), c.firstSource) << c.flags;
    EXPECT_EQ(at(c.left - 1, c.top), 0) << c.flags;
    EXPECT_EQ(at(c.left + 8, c.top), 0) << c.flags;
  }

  // Clipped on the left and top: the visible part, mirrored correctly.
  std::fill(plane.begin(), plane.end(), 0);
  ASSERT_EQ(list.DrawToPlane(0, 0, 0, SPRITE_MIRROR_LR, plane.data(), 32, 16), 1);
  // left = 0 - 4 - 2 = -6, top = 0 - 2 + 1 = -1: columns 6, 7 and rows 1..3 of the mirrored image.
  EXPECT_EQ(at(0, 0), 1 + 1 + 16);
  EXPECT_EQ(at(1, 0), 1 + 0 + 16);
  EXPECT_EQ(at(2, 0), 0);
  EXPECT_EQ(at(0, 2), 1 + 1 + 48);
  EXPECT_EQ(at(0, 3), 0);
  // Clipped on the right and bottom: nothing written past the plane's last column.
  std::fill(plane.begin(), plane.end(), 0);
  ASSERT_EQ(list.DrawToPlane(30, 15, 0, 0, plane.data(), 32, 16), 1);
  EXPECT_EQ(at(28, 14), 1);
  EXPECT_EQ(at(31, 15), 1 + 3 + 16);  // the plane's last column and row are drawn
  EXPECT_EQ(at(30, 14), 3);
  // Fully outside: nothing, still 1.
  EXPECT_EQ(list.DrawToPlane(-100, 5, 0, 0, plane.data(), 32, 16), 1);

  // Key: every pixel equal to the top-left one stays transparent whatever the low byte.
  std::vector<std::uint8_t> keyed(32 * 16, 200);
  ASSERT_EQ(list.DrawToPlane(10, 8, 0, SPRITE_KEY_ON | 0x37, keyed.data(), 32, 16), 1);
  EXPECT_EQ(keyed[7 * 32 + 8], 200);
  EXPECT_EQ(keyed[7 * 32 + 9], 2);

  // Refusals and the default plane.
  EXPECT_EQ(list.DrawToPlane(0, 0, 1, 0, plane.data(), 32, 16), 0);
  EXPECT_EQ(list.DrawToPlane(0, 0, 0, 0, nullptr, 0, 0), 0);  // default plane never set
  std::vector<std::uint8_t> def(320 * 240, 0);
  CSpriteList::SetDefaultPlane(def.data(), 320, 240);
  list.SetAnimationData(0, 0, 0, 0);
  EXPECT_EQ(list.Draw(100, 50, 0), 1);
  EXPECT_EQ(def[static_cast<std::size_t>(50 - 2 + 1) * 320 + 100 - 4 + 2], 1);
  CSpriteList empty;
  EXPECT_EQ(empty.DrawToPlane(0, 0, 0, 0, plane.data(), 32, 16), 0);
}

TEST_F(SpriteListTest, HotSpotCentresAWidePicture) {
  WritePicture("w30.bmp", 30, 4);
  CSpriteList list(1);
  ASSERT_EQ(list.GetImageforBMP("w30.bmp", 0, 4, 0, 0), 1);
  std::vector<std::uint8_t> plane(320 * 240, 0);
  ASSERT_EQ(list.DrawToPlane(100, 50, 0, 0, plane.data(), 320, 240), 1);
  EXPECT_EQ(plane[48 * 320 + 104 - 16], 1);  // centred at (104, 50)
  std::fill(plane.begin(), plane.end(), 0);
  ASSERT_EQ(list.DrawToPlane(100, 50, 0, SPRITE_MIRROR_LR, plane.data(), 320, 240), 1);
  EXPECT_EQ(plane[48 * 320 + 96 - 16], 0);  // the mirrored image's first column: padding (0)
  EXPECT_EQ(plane[48 * 320 + 96 - 16 + 2], 1 + (29 & 15));
}

TEST_F(SpriteListTest, FrameSteppingFollowsTheChain) {
  CSpriteList list(3);
  list.SetAnimationData(0, 0, 2, 1);  // three steps
  list.SetAnimationData(1, 1, 0, 1);  // stays on itself
  list.SetAnimationData(2, 2, 0, 600);
  std::int32_t f[2];
  struct Case {
    int steps, result, motion, frame;
  };
  const Case cases[] = {{1, 1, 0, 1}, {1, 1, 0, 2}, {1, 1, 1, 0}, {5, 1, 1, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.FrameStep(c.steps), c.result);
    ASSERT_EQ(list.GetFrame(f), 1);
    EXPECT_EQ(f[0], c.motion);
    EXPECT_EQ(f[1], c.frame);
  }
  EXPECT_EQ(list.FrameStep(32769), 0);
  EXPECT_EQ(list.FrameStep(-1), 0);
  EXPECT_EQ(list.GetFrame(nullptr), 0);
  EXPECT_EQ(list.SetFrame(512, 0), 0);
  EXPECT_EQ(list.SetFrame(0, 32769), 0);
  ASSERT_EQ(list.SetFrame(2, 0), 1);
  EXPECT_EQ(list.FrameStep(3), 0);  // the chain leaves the table: refused, nothing moves
  list.GetFrame(f);
  EXPECT_EQ(f[0], 2);
  EXPECT_EQ(f[1], 0);
  SpriteMotion one;
  EXPECT_EQ(list.SetAnimationData(511, &one, 1), 1);
  EXPECT_EQ(list.SetAnimationData(512, &one, 1), 0);
  EXPECT_EQ(list.SetAnimationData(511, &one, 2), 0);
  EXPECT_EQ(list.SetAnimationData(-1, 0, 0, 0), 0);
}

}  // namespace
