// Tests of the walker with its rider and of the guardian of stage 6: walking and standing, the
// crosses and volleys, the rider's hop, what ends the walker, the guardian's entry and phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;

class WalkerTest : public EnemySceneTest {
 protected:
  // The walker and its rider as the stage command places them.
  int SpawnWalker() {
    const int slot = Spawn(251, -32, 440);
    EXPECT_GE(slot, 0);
    return slot;
  }
};

TEST_F(WalkerTest, WalkerBringsItsRiderAndAlternatesWalkingAndStanding) {
  const int slot = SpawnWalker();
  const Enemy& w = s.Enemies[slot];
  EXPECT_EQ(w.Timer, 200);
  EXPECT_EQ(w.Work3, 1);
  ASSERT_EQ(s.Enemies[slot + 1].Type, 250);
  EXPECT_EQ(s.Enemies[slot + 1].Parent, slot);
  EXPECT_EQ(s.BossGaugeOn, 1);
  EXPECT_EQ(s.BossMaxHp, 7999);  // the rider shows on the gauge
  Frames(1);
  EXPECT_EQ(s.Enemies[slot + 1].X, w.X);
  EXPECT_EQ(s.Enemies[slot + 1].Y, w.Y - 64 * 1024);
  // Walk 200, stand 161 (Timer up by 2 past 320), walk 322, stand 161, walk again.
  std::vector<std::pair<int, int>> phases;
  int state = w.Work2, length = 1;
  for (int i = 0; i < 1000; ++i) {
    Frames(1);
    ++length;
    if (w.Work2 != state) {
      phases.emplace_back(state, length);
      state = w.Work2;
      length = 0;
    }
  }
  ASSERT_GE(phases.size(), 4u);
  EXPECT_EQ(phases[0], std::make_pair(0, 200));
  EXPECT_EQ(phases[1], std::make_pair(1, 161));
  EXPECT_EQ(phases[2], std::make_pair(2, 322));
  EXPECT_EQ(phases[3], std::make_pair(3, 161));
  EXPECT_LE(std::abs(w.VX), 8192);
  EXPECT_GE(w.Cell, 778);
  EXPECT_LE(w.Cell, 780);
}

TEST_F(WalkerTest, CrossesOnlyWhileWalkingEleventhFrameFirst) {
  const int slot = SpawnWalker();
  const Enemy& w = s.Enemies[slot];
  std::vector<int> crosses;
  int standing = 0;
  for (int frame = 1; frame <= 420; ++frame) {
    ClearBullets();
    Frames(1);
    const bool fired = Bullets(103) == 4 && Bullets(101) == 4;
    if (fired) crosses.push_back(frame);
    if (fired && (w.Work2 == 1 || w.Work2 == 3)) ++standing;
  }
  ASSERT_GE(crosses.size(), 3u);
  EXPECT_EQ(crosses[0], 11);
  EXPECT_EQ(crosses[1], 22);
  EXPECT_EQ(standing, 0);
  // The first walk toward the middle opens with a cross in its first frame (frame 361).
  EXPECT_NE(std::find(crosses.begin(), crosses.end(), 361), crosses.end());
}

TEST_F(WalkerTest, RiderHopsWhenTheWalkerStopsAndFiresWhileItStands) {
  const int slot = SpawnWalker();
  const Enemy& rider = s.Enemies[slot + 1];
  Frames(199);
  EXPECT_EQ(rider.VY, 0);
  Frames(1);  // the walker's Timer reaches 0
  EXPECT_EQ(rider.VY, -16384 + 384);
  int airborne = 1;
  while (rider.VY < 0 && airborne < 200) {
    Frames(1);
    ++airborne;
  }
  EXPECT_NEAR(airborne, 85, 2);
  // Standing at rank 0: a shot of type 108 (1 + 2 bullets) every 42 / 8 frames.
  ClearBullets();
  Frames(42);
  EXPECT_EQ(Bullets(108), 8 * 3);
}

TEST_F(WalkerTest, ShootingTheRiderEndsTheWalkerTwoFramesLater) {
  const int slot = SpawnWalker();
  Frames(5);
  s.ScriptWait = 1;
  Enemy& rider = s.Enemies[slot + 1];
  rider.Hp = 1;
  Shot(0, rider.X, rider.Y, 10);
  Frames(1);
  EXPECT_EQ(Busy(250), 0);
  EXPECT_EQ(s.ScriptWait, 0);
  EXPECT_EQ(s.BulletClearTimer, 10);
  EXPECT_EQ(Busy(251), 1);
  Frames(1);
  EXPECT_EQ(Busy(251), 1);
  const int pieces = Busy(36) + Busy(37);
  const int score = s.Players[0].Score;
  Frames(1);
  EXPECT_EQ(Busy(251), 0);  // without explosion or score
  EXPECT_LE(Busy(36) + Busy(37), pieces);
  EXPECT_EQ(s.Players[0].Score, score);
}

TEST_F(WalkerTest, WalkerWithoutItsRiderLeavesOnItsSecondFrame) {
  // Only the walker's own slot is free: the rider finds none.
  for (Enemy& e : s.Enemies) {
    e.Type = 255;  // a flash that outlasts the test
    e.Timer = -1000000;
    e.Flags = EF_NOTARGET | EF_NOCONTACT;
  }
  s.Enemies[399].Type = 0;
  const int slot = s.CreateEnemy(-32 * 1024, 440 * 1024, 251, 0, 0, 398, -1);
  ASSERT_EQ(slot, 399);
  Frames(1);
  EXPECT_EQ(s.Enemies[399].Type, 251);
  Frames(1);
  EXPECT_EQ(s.Enemies[399].Type, 0);
}

TEST_F(WalkerTest, RiderHoldsItsStandingVolleyBelowY360) {
  const int slot = SpawnWalker();
  Enemy& w = s.Enemies[slot];
  Enemy& rider = s.Enemies[slot + 1];
  Frames(1);
  w.Work2 = 3;
  w.Timer = 2;
  w.Y = 500 * 1024;  // the rider sits at 436 px
  ClearBullets();
  Frames(30);
  EXPECT_EQ(Bullets(202) + Bullets(207), 0);
  EXPECT_GT(rider.Work1, 57);
  w.Y = 400 * 1024;
  Frames(2);
  EXPECT_EQ(Bullets(202), 1);  // n = 1 at rank 0
  EXPECT_EQ(Bullets(207), 2);
}

using GuardianTest = EnemySceneTest;

TEST_F(GuardianTest, SpiralEntryThenFivePhasesInTurn) {
  const int slot = Spawn(252, 480, 320);
  const Enemy& g = s.Enemies[slot];
  EXPECT_EQ(g.Work2, 999);
  EXPECT_EQ(g.Timer, 160);
  EXPECT_TRUE(g.Flags & EF_NOCONTACT);
  Frames(1);
  // Drawn Timer pixels from its centre (480, 240).
  const double dx = (g.X - 480 * 1024) / 1024.0, dy = (g.Y - 240 * 1024) / 1024.0;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 159, 1.0);
  // Shots hit it during the entry although it cannot touch the players.
  Buki& shot = Shot(0, 480 * 1024, 240 * 1024, 10);
  shot.HitW = shot.HitH = 400 * 1024;
  Frames(1);
  shot.Kind = 0;
  EXPECT_EQ(g.Hp, 19660 - 10);
  Frames(157);
  EXPECT_TRUE(g.Flags & EF_NOCONTACT);
  Frames(1);
  EXPECT_EQ(g.Work2, 0);
  EXPECT_FALSE(g.Flags & EF_NOCONTACT);
  EXPECT_EQ(g.X, 480 * 1024);
  EXPECT_EQ(g.Y, 240 * 1024);
  std::vector<int> order;
  int seekersInRings = 0, seekersInStar = 0;
  for (int i = 0; i < 6 * 161 + 2; ++i) {
    const int before = Busy(64), state = g.Work2;
    s.Enemies[slot].Hp = 19660;
    ClearBullets();
    Frames(1);
    if (state == 3) seekersInRings += std::max(0, Busy(64) - before);
    if (state == 5) seekersInStar += std::max(0, Busy(64) - before);
    if (order.empty() || order.back() != g.Work2) order.push_back(g.Work2);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  // 350 a frame past 18200: three seekers every 53 frames, four in the star phase.
  EXPECT_EQ(seekersInRings, 3 * 3);
  EXPECT_EQ(seekersInStar, 4 * 3);
}

TEST_F(GuardianTest, SprayAndStarVolleysGrowWithRank) {
  for (const auto& [rank, spray, star] : std::vector<std::tuple<int, int, int>>{{0, 1, 3}, {30000, 3, 5}}) {
    SetUp();
    SetRank(rank);
    const int slot = Spawn(252, 480, 320);
    Enemy& g = s.Enemies[slot];
    g.Work2 = 1;
    g.Timer = 0;
    ClearBullets();
    Frames(1);
    EXPECT_EQ(Bullets(108), spray) << rank;
    g.Work2 = 5;
    g.Timer = 0;
    ClearBullets();
    Frames(1);
    EXPECT_EQ(Bullets(252), star) << rank;
  }
}

TEST_F(GuardianTest, DeathReleasesTheScriptAndLeavesAWreck) {
  const int slot = Spawn(252, 480, 320);
  Frames(170);
  s.ScriptWait = 1;
  Enemy& g = s.Enemies[slot];
  g.Hp = 1;
  Shot(0, g.X, g.Y - 16 * 1024, 10);
  Frames(1);
  EXPECT_EQ(s.ScriptWait, 0);
  EXPECT_EQ(g.Type, 48);
  EXPECT_EQ(s.BulletClearTimer, 10);
}

}  // namespace
