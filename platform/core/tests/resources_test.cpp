// Resources built into the test program by hako_embed_resources: found by type and name, bitmaps
// without their file header, still there after a reset, and replaceable at run time.
#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> FileBytes(const char* relative) {
  const std::string path = std::string(HAKO_CORE_TEST_DATA) + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> Resource(const char* name, const char* type) {
  win::HRSRC info = win::FindResource(nullptr, name, type);
  if (info == nullptr) return {};
  auto* p = static_cast<const unsigned char*>(win::LockResource(win::LoadResource(nullptr, info)));
  return {p, p + win::SizeofResource(nullptr, info)};
}

class BuiltInResources : public ::testing::Test {
 protected:
  void SetUp() override { hako::resources::ResetForTests(); }
  void TearDown() override { hako::resources::ResetForTests(); }
};

TEST_F(BuiltInResources, FoundByTypeAndNameAndSurviveAReset) {
  const auto bmp = FileBytes("tiny.bmp");
  const auto wav = FileBytes("tiny.wav");
  ASSERT_GT(bmp.size(), 14u);
  ASSERT_FALSE(wav.empty());
  for (int round = 0; round < 2; ++round) {
    // A bitmap resource is the picture without its 14-byte file header.
    EXPECT_EQ(Resource(win::MAKEINTRESOURCE(7), win::RT_BITMAP),
              std::vector<unsigned char>(bmp.begin() + 14, bmp.end()));
    EXPECT_EQ(Resource(win::MAKEINTRESOURCE(101), "WAVE"), wav);
    EXPECT_EQ(Resource("start", "wave"), wav);  // names and types without regard to case
    EXPECT_EQ(win::FindResource(nullptr, win::MAKEINTRESOURCE(102), "WAVE"), nullptr);
    hako::resources::ResetForTests();
  }
}

// Built-in bytes are served where they lie: the same block after a reset, a bitmap's data 16-aligned,
// and writable like a copy of the program's own.
TEST_F(BuiltInResources, ServedInPlaceAlignedAndWritable) {
  auto data = [](const char* name, const char* type) {
    return static_cast<unsigned char*>(
        win::LockResource(win::LoadResource(nullptr, win::FindResource(nullptr, name, type))));
  };
  unsigned char* bitmap = data(win::MAKEINTRESOURCE(7), win::RT_BITMAP);
  unsigned char* wave = data("start", "WAVE");
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wave) % 16, 0u);
  const unsigned char first = wave[0];
  wave[0] = static_cast<unsigned char>(first ^ 0xFF);
  hako::resources::ResetForTests();
  EXPECT_EQ(data("start", "WAVE"), wave);
  EXPECT_EQ(data(win::MAKEINTRESOURCE(7), win::RT_BITMAP), bitmap);
  EXPECT_EQ(wave[0], first ^ 0xFF);
  wave[0] = first;
}

TEST_F(BuiltInResources, RunTimeResourcesReplaceBuiltInOnesUntilAReset) {
  hako::resources::Add("WAVE", win::MAKEINTRESOURCE(101), {1, 2, 3});
  EXPECT_EQ(Resource(win::MAKEINTRESOURCE(101), "WAVE"), (std::vector<unsigned char>{1, 2, 3}));
  hako::resources::ResetForTests();
  EXPECT_EQ(Resource(win::MAKEINTRESOURCE(101), "WAVE"), FileBytes("tiny.wav"));
}

}  // namespace
