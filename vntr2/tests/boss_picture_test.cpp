// Tests of the picture copies of the boss of stage 3 on the program's headless screen: its animated
// part and the damaged picture it shows on coming back, both copied within picture slot 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vntr2/tests/game_fixture.h"

namespace {

class BossPictureTest : public vntr2_test::GameFrames {
 protected:
  // Fills picture slot 3 with a pattern in which every pixel's value follows its place.
  void PaintSlot3() {
    dd::IDirectDrawSurface3* slot = g_pScreen->GetSlotSurface(3);
    ASSERT_NE(slot, nullptr);
    dd::DDSURFACEDESC desc;
    ASSERT_EQ(slot->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    auto* rows = static_cast<std::uint8_t*>(desc.lpSurface);
    for (unsigned y = 0; y < desc.dwHeight; ++y)
      for (unsigned x = 0; x < desc.dwWidth; ++x) rows[y * desc.lPitch + x] = Pattern(x, y);
    slot->Unlock(nullptr);
  }
  static std::uint8_t Pattern(unsigned x, unsigned y) { return static_cast<std::uint8_t>(x * 3 + y * 7 + 1); }
  // Whether the w x h block at (tx, ty) of slot 3 shows the pattern of the block at (sx, sy).
  bool Shows(int tx, int ty, int sx, int sy, int w, int h) {
    dd::IDirectDrawSurface3* slot = g_pScreen->GetSlotSurface(3);
    dd::DDSURFACEDESC desc;
    EXPECT_EQ(slot->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    const auto* rows = static_cast<const std::uint8_t*>(desc.lpSurface);
    bool same = true;
    for (int y = 0; y < h && same; ++y)
      for (int x = 0; x < w && same; ++x)
        same = rows[(ty + y) * desc.lPitch + tx + x] == Pattern(sx + x, sy + y);
    slot->Unlock(nullptr);
    return same;
  }
};

TEST_F(BossPictureTest, StageThreeBossAnimatesAndShowsItsDamageWithinSlotThree) {
  StartPlaying();
  PaintSlot3();
  for (Enemy& e : game_->Enemies) e = Enemy{};
  ASSERT_EQ(game_->CreateEnemy(500 * 1024, 240 * 1024, 220, 0, 0, -1, -1), 0);
  const SpriteCell& picture = game_->GetCell(272);
  EXPECT_EQ(picture.x, 0);
  EXPECT_EQ(picture.y, 0);
  EXPECT_EQ(picture.width, 240);
  EXPECT_EQ(picture.height, 336);
  EXPECT_EQ(picture.slot, 3);
  EXPECT_EQ(game_->Enemies[2].Cell, 272);  // the carrier shows it
  EXPECT_TRUE(Shows(64, 176, 64, 176, 48, 32));
  game_->EnemyRutine();  // Timer 0: the first animation picture
  EXPECT_TRUE(Shows(64, 176, 352, 128, 48, 32));
  Enemy& boss = game_->Enemies[0];
  boss.Work2 = 1;
  boss.Timer = 4;
  game_->EnemyRutine();  // Timer 5: the second
  EXPECT_TRUE(Shows(64, 176, 352, 160, 48, 32));
  // Coming back from the escape shows the damaged picture.
  EXPECT_TRUE(Shows(48, 0, 48, 0, 128, 176));
  boss.Work2 = 10;
  boss.X = 1601 * 1024;
  game_->EnemyRutine();
  EXPECT_EQ(boss.Work2, 11);
  EXPECT_TRUE(Shows(48, 0, 400, 0, 128, 176));
}

}  // namespace
