// pelune's stand-in tree: the archives open with the game's archive reader and hold every member
// the game names, in the formats its loaders take.
#include "standin/pelune_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dddd/qdarc.h"
#include "platform/core/tests/core_fixture.h"
#include "standin/palette.h"

namespace {

using PeluneTreeTest = hako::testing::CoreTest;

std::uint32_t U32(const std::uint8_t* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

TEST_F(PeluneTreeTest, ArchivesHoldEveryNamedMember) {
  ASSERT_TRUE(hako::standin::WritePeluneTree(work_ + "/pelune"));
  ASSERT_TRUE(std::filesystem::exists(work_ + "/pelune/machineGun.ffx"));
  const auto palette = hako::standin::MasterPalette(hako::standin::Game::Pelune);

  for (const char* name :
       {"title.bmp", "option.bmp", "ranking.bmp", "main.bmp", "bg001.bmp", "bg002.bmp", "bg102.bmp"}) {
    SCOPED_TRACE(name);
    auto s = QDAExtract("pelune\\graphic.qda", name);
    ASSERT_GE(s->Size(), 14 + 40 + 1024 + 640 * 480);
    const auto* b = static_cast<const std::uint8_t*>(s->Memory());
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b + 18), 640u);  // width, then a bottom-up height of 480 and 8 bits a pixel
    EXPECT_EQ(U32(b + 22), 480u);
    EXPECT_EQ(b[28], 8);
    // Every picture is on main.bmp's palette.
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(b[54 + 4 * i], palette[i].peBlue);
      EXPECT_EQ(b[54 + 4 * i + 2], palette[i].peRed);
    }
    // The sheets are keyed by their pixel (1, 1), which must be colour 0 (row 1 is the second
    // row from the top, stored second to last).
    if (std::strncmp(name, "bg", 2) != 0) {
      EXPECT_EQ(b[U32(b + 10) + 478 * 640 + 1], 0);
    }
  }
  // Sounds: the eight WAVE members, and an opening that outlasts the stage intro (about 7 s).
  struct Sound {
    const char* archive;
    const char* member;
  } sounds[] = {{"pelune\\vse.qda", "title.wav"},   {"pelune\\vse.qda", "coin.wav"},
                {"pelune\\vse.qda", "opening.wav"}, {"pelune\\vse.qda", "main.wav"},
                {"pelune\\vse.qda", "miss.wav"},    {"pelune\\vse.qda", "gameover.wav"},
                {"pelune\\vse2.qda", "coin.wav"},   {"pelune\\vse2.qda", "option.wav"}};
  std::string coin;
  for (const Sound& snd : sounds) {
    SCOPED_TRACE(snd.member);
    auto s = QDAExtract(snd.archive, snd.member);
    const auto* b = static_cast<const std::uint8_t*>(s->Memory());
    ASSERT_GE(s->Size(), 44);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 8), 4), "WAVE");
    const std::uint32_t bytesPerSecond = U32(b + 28), data = U32(b + 40);
    if (std::strcmp(snd.member, "opening.wav") == 0) {
      EXPECT_GE(data, bytesPerSecond * 8);
    }
    std::string image(reinterpret_cast<const char*>(b), static_cast<std::size_t>(s->Size()));
    if (std::strcmp(snd.member, "coin.wav") == 0) {
      EXPECT_NE(image, coin);  // the two coin sounds differ
      coin = image;
    }
  }
  EXPECT_THROW(QDAExtract("pelune\\vse.qda", "option.wav"), EQDAError);
}

}  // namespace
