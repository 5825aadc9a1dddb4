// Presented frames: trace lines, the hash, screenshots, the frame limit; resources and debug output.
#include "platform/core/frames.h"

#include <png.h>
#include <xxhash.h>

#include <cstring>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;
namespace frames = hako::frames;

// Fixture with a 3 x 2 picture stored at pitch 4, so each row carries one padding byte, and a
// 256-entry palette whose entries differ by index.
class FramesTest : public CoreTest {
 protected:
  // All twelve bytes start at 0. Entry i is red i, green 255 - i, blue 7, so a colour read back
  // from a PNG shows which index produced it.
  FramesTest() : pixels_(4 * 3, 0) {
    for (int i = 0; i < 256; ++i)
      palette_[i] = {static_cast<win::BYTE>(i), static_cast<win::BYTE>(255 - i), 7, 0};
  }
  frames::Picture Picture() {
    // 3 x 2 pixels in rows of pitch 4: the padding byte must not count.
    return frames::Picture{pixels_.data(), 3, 2, 4, palette_};
  }
  std::vector<std::uint8_t> pixels_;
  win::PALETTEENTRY palette_[256];
};

// The expected hash is plain XXH3 64-bit over one flat buffer, so each test spells out the exact
// byte layout that Hash must produce.
std::uint64_t ReferenceHash(const std::vector<std::uint8_t>& bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

TEST_F(FramesTest, HashCoversSizeRowsAndPalette) {
  pixels_ = {1, 2, 3, 99, 4, 5, 6, 99};
  // Width 3 and height 2 as little-endian 32-bit values, then only the visible row bytes (the two
  // 99 padding bytes are dropped), then red, green and blue for every palette entry, without the
  // flags byte.
  std::vector<std::uint8_t> bytes = {3, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 256; ++i)
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
  EXPECT_EQ(frames::Hash(Picture()), ReferenceHash(bytes));
  // Rows without padding, hashed as one run, give the same hash as rows hashed one by one.
  std::vector<std::uint8_t> packed = {1, 2, 3, 4, 5, 6};
  // Pitch 3 means no padding, yet the result equals the padded picture's hash.
  EXPECT_EQ(frames::Hash(frames::Picture{packed.data(), 3, 2, 3, palette_}), ReferenceHash(bytes));
  std::uint64_t before = frames::Hash(Picture());
  pixels_[3] = 0;  // padding
  EXPECT_EQ(frames::Hash(Picture()), before);
  // No pixel uses entry 200, yet the hash changes, so every palette entry is hashed, not only
  // those in use.
  palette_[200].peGreen ^= 1;
  EXPECT_NE(frames::Hash(Picture()), before);
}

TEST_F(FramesTest, TraceShotsInputAndFrameLimit) {
  ::setenv("HAKO_TRACE", (work_ + "/trace.txt").c_str(), 1);
  ::setenv("HAKO_SHOTS", (work_ + "/shots/run").c_str(), 1);
  ::setenv("HAKO_SHOT_EVERY", "2", 1);
  ::setenv("HAKO_FRAMES", "3", 1);
  hako::env::ResetForTests();
  // The expected trace holds nothing of "old run", so the trace file is replaced at the start of a
  // run rather than appended to.
  WriteFile(work_ + "/trace.txt", "old run\n");
  ASSERT_TRUE(hako::input::LoadScript("1 key down SPACE\n", nullptr));
  int quits = 0;
  frames::SetQuitHandler([&] { ++quits; });
  std::string expected;
  for (int i = 1; i <= 4; ++i) {
    pixels_[0] = static_cast<std::uint8_t>(i);
    // Each wait advances the clock before the present. A trace line is the frame number, the
    // clock, and the hash as 16 hex digits.
    hako::clock::WaitVerticalBlank();
    char line[64];
    std::snprintf(line, sizeof line, "%d %u %016llx\n", i, hako::clock::Peek(),
                  static_cast<unsigned long long>(frames::Hash(Picture())));
    expected += line;
    frames::OnPresented(Picture());
    if (i == 1) {
      // Right after frame 1 is presented, the SPACE press scripted for frame 1 is already applied.
      EXPECT_TRUE(hako::input::KeyDown(0x20));
    }
  }
  EXPECT_EQ(frames::Presented(), 4);
  // HAKO_FRAMES is 3, but four presents call the handler only once. Frame 4 is still traced and
  // shot.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(ReadFile(work_ + "/trace.txt"), expected);
  // The first wait leaves the clock at 16.
  EXPECT_EQ(expected.substr(0, 5), "1 16 ");
  // With HAKO_SHOT_EVERY 2, only even frames are saved, as frame_ plus a six-digit number, in a
  // HAKO_SHOTS folder the code creates.
  EXPECT_FALSE(std::filesystem::exists(work_ + "/shots/run/frame_000001.png"));
  EXPECT_TRUE(std::filesystem::exists(work_ + "/shots/run/frame_000002.png"));
  EXPECT_TRUE(std::filesystem::exists(work_ + "/shots/run/frame_000004.png"));
}

TEST_F(FramesTest, PngHoldsThePaletteColours) {
  pixels_ = {0, 10, 255, 0, 1, 2, 3, 0};
  const std::string path = work_ + "/x.png";
  ASSERT_TRUE(frames::WritePng(Picture(), path));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Indices 0, 10 and 255 map through the palette to (0,255,7), (10,245,7) and (255,0,7).
  EXPECT_EQ(std::vector<png_byte>(rgb.begin(), rgb.begin() + 9),
            (std::vector<png_byte>{0, 255, 7, 10, 245, 7, 255, 0, 7}));
  // Byte 15 is the red of the second row's third pixel, index 3. It reads 3 only if the second row
  // starts at offset 4, past the padding byte.
  EXPECT_EQ(rgb[15], 3);
  // A missing folder or an empty Picture makes WritePng return false instead of writing.
  EXPECT_FALSE(frames::WritePng(Picture(), work_ + "/nodir/x.png"));
  EXPECT_FALSE(frames::WritePng(frames::Picture{}, work_ + "/y.png"));
}

// With no quit handler, reaching a limit of 1 sends exactly one Quit event to the input listener,
// and the second present sends none.
TEST_F(FramesTest, WithoutAHandlerTheLimitQuitsThroughInput) {
  ::setenv("HAKO_FRAMES", "1", 1);
  hako::env::ResetForTests();
  int quits = 0;
  hako::input::SetListener(
      [&](const hako::input::Event& e) { quits += e.kind == hako::input::Event::Kind::Quit; });
  frames::OnPresented(Picture());
  frames::OnPresented(Picture());
  EXPECT_EQ(quits, 1);
}

TEST_F(FramesTest, ResourcesByTypeAndName) {
  hako::resources::Add("WAVE", win::MAKEINTRESOURCE(101), {1, 2, 3});
  hako::resources::Add(win::RT_BITMAP, "Title", {9});
  hako::resources::Add(win::RT_RCDATA, win::MAKEINTRESOURCE(5), {});
  // The string's bytes are Shift-JIS, two per character, and a trail byte equals '\'.
  hako::resources::AddString(32, "\x83\x5C\x83\x74\x83\x67");  // "ソフト": trail byte '\'
  win::HMODULE self = win::GetModuleHandle(nullptr);
  ASSERT_NE(self, nullptr);
  win::HRSRC wave = win::FindResource(self, win::MAKEINTRESOURCE(101), "wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(win::SizeofResource(self, wave), 3u);
  auto* bytes = static_cast<unsigned char*>(win::LockResource(win::LoadResource(self, wave)));
  EXPECT_EQ(bytes[2], 3);
  // Type strings match case-insensitively, "#101" names the same entry as MAKEINTRESOURCE(101),
  // and "TITLE" finds "Title".
  EXPECT_NE(win::FindResource(nullptr, "#101", "WAVE"), nullptr);
  EXPECT_NE(win::FindResource(nullptr, "TITLE", win::RT_BITMAP), nullptr);
  EXPECT_EQ(win::FindResource(nullptr, "Title", "BITMAP"), nullptr);  // a string type is not RT_BITMAP
  EXPECT_EQ(win::FindResource(nullptr, win::MAKEINTRESOURCE(102), "WAVE"), nullptr);
  win::HRSRC empty = win::FindResource(nullptr, win::MAKEINTRESOURCE(5), win::RT_RCDATA);
  // A zero-length resource still loads to a non-null handle. Only a null HRSRC gives null.
  EXPECT_NE(win::LoadResource(nullptr, empty), nullptr);
  EXPECT_EQ(win::SizeofResource(nullptr, empty), 0u);
  EXPECT_EQ(win::LoadResource(nullptr, nullptr), nullptr);
  // Replacing a resource keeps what an earlier lookup locked.
  hako::resources::Add("WAVE", win::MAKEINTRESOURCE(101), {7});
  // Lookups made before the replacement keep seeing the old bytes.
  EXPECT_EQ(bytes[0], 1);

  char text[16];
  // The count is the bytes copied, not counting the terminating null.
  EXPECT_EQ(win::LoadString(self, 32, text, sizeof text), 6);
  EXPECT_STREQ(text, "\x83\x5C\x83\x74\x83\x67");
  // A 4-byte buffer leaves room for three bytes, but the third would be a lead byte without its
  // trail, so only 2 are copied.
  EXPECT_EQ(win::LoadString(self, 32, text, 4), 2);  // never half a character
  EXPECT_STREQ(text, "\x83\x5C");
  // An unknown id returns 0 and still writes an empty string.
  EXPECT_EQ(win::LoadString(self, 33, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(FramesTest, DebugOutputIsCapturedFromEveryThread) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) win::OutputDebugString("ab");
    });
  for (auto& t : threads) t.join();
  // A null string adds nothing to the captured output.
  win::OutputDebugString(nullptr);
  std::string expected;
  // Four threads making 100 writes each give 400 copies of "ab".
  for (int i = 0; i < 400; ++i) expected += "ab";  // whole writes, never interleaved mid-text
  EXPECT_EQ(hako::debug::Captured(), expected);
  hako::debug::Clear();
  EXPECT_EQ(hako::debug::Captured(), "");
}

}  // namespace
