// Tests of the stage-1 enemy types (101..122) on a scene without a screen: their start values
// and the behaviours of their steps through the whole enemy routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "vntr2/tests/enemy_scene_fixture.h"
#include "vntr2/tests/lcg.h"

namespace {

constexpr int kPixel = 1024;

using vntr2_test::Lcg;

class Stage1EnemyTest : public vntr2_test::EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    ParkTarget();
    // The bands the scenery moves with: layer 0 and layer 1.
    s.BgObjects[8] = BgObject{0, 0, -5000, 0, 0, 0};
    s.BgObjects[9] = BgObject{0, 0, -7000, 300, 0, 0};
  }
};

TEST_F(Stage1EnemyTest, StartCasesSetTheirWordsFromArgumentsRankAndTheBands) {
  struct Case {
    int type, vx, vy;
    int VX, VY, Timer, Work1, Work2, Work3, Work4, Age;
  };
  s.Rank = 2560;
  const Case cases[] = {
      {101, 0, 0, 0, 0, 0, 0, 0, 20, 8192, 0},
      {102, 0, 0, 0, -2141, 0, 0, 0, 0, 0, 0},
      {104, -3000, 500, -3000, 500, 0, 0, 0, 0, 0, 0},
      {105, 0, 0, -5000, 0, 0, 0, 0, 0, 48, 0},
      {107, 0, 0, -5000, 0, 0, 0, 0, 0, 0, 0},
      {109, 0, 0, 722, 6224, 0, 0, 0, 0, 0, 0},
      {111, 3, 0, 0, 0, 2700, -100, 61440, 1, 0, 0},
      {113, 0, 0, -5000, 0, 0, 0, 0, 0, 0, 0},
      {115, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0},
      {116, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0},
      {117, 300 * kPixel, 0, -5000, -4106, -24, 0, 300 * kPixel, 0, 0, -8},
      {118, 1000, 0, -6800, 2592, 0, 0, 0, 0, 0, 0},
      {119, 0, 0, -5000, 0, 0, 0, 0, 0, 0, 0},
      {120, 0, 0, -7214, 0, 0, 0, 0, 0, 0, 0},
      {121, 0, 0, 4096, 0, 160, 0, 0, 0, 0, 0},
      {122, 0, 0, -2196, -19242, 160, 60, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A previous occupant's words must not show through.
    Enemy& old = s.Enemies[0];
    old = Enemy{};
    old.Timer = old.Work1 = old.Work2 = old.Work3 = old.Work4 = 77;
    const int slot = Spawn(c.type, 300, 200, c.vx, c.vy);
    ASSERT_EQ(slot, 0);
    const Enemy& e = s.Enemies[slot];
    ExpectStart(e, c.VX, c.VY, c.Timer, c.Work1, c.Work2, c.Work3, c.Work4);
    EXPECT_EQ(e.Age, c.Age);
    EXPECT_EQ(e.X, c.type == 121 ? 300 * kPixel - 655360 : 300 * kPixel);
    s.Enemies[slot] = Enemy{};
  }
}

TEST_F(Stage1EnemyTest, RandomStartsDrawInTheirOrder) {
  Lcg lcg{RandState()};
  const int vx = lcg.Next() % 16384 - 7192;
  const int vy = 6096 - lcg.Next() % 16384;
  const int cell = 540 + lcg.Next() % 4;
  const int piece = Spawn(108, 300, 200);
  EXPECT_EQ(s.Enemies[piece].VX, vx);
  EXPECT_EQ(s.Enemies[piece].VY, vy);
  EXPECT_EQ(s.Enemies[piece].Work2, cell);

  const double a = lcg.Next();
  const int speed = lcg.Next() % 16384 + 4096;
  const int burstCell = 548 + lcg.Next() % 4;
  const int burst = Spawn(112, 300, 200);
  const Enemy& b = s.Enemies[burst];
  EXPECT_EQ(b.VX, static_cast<int>(std::sin(a) * speed));
  EXPECT_EQ(b.VY, static_cast<int>(std::cos(a) * speed));
  EXPECT_EQ(b.X, static_cast<int>(std::sin(a) * 32768 + 300 * kPixel));
  EXPECT_EQ(b.Y, static_cast<int>(std::cos(a) * 32768 + 200 * kPixel));
  EXPECT_EQ(b.Cell, burstCell);
  EXPECT_EQ(RandState(), lcg.state);
}

TEST_F(Stage1EnemyTest, CarrierAndTurretHoldTogetherAndPartByTheirRules) {
  s.FrameCounter = 1234;
  const int carrier = Spawn(103, 300, 100, 0, 0);
  ASSERT_EQ(carrier, 0);
  const int turret = s.Enemies[carrier].Child;
  ASSERT_EQ(turret, 1);
  EXPECT_EQ(s.Enemies[turret].Type, 101);
  EXPECT_EQ(s.Enemies[turret].Parent, carrier);
  EXPECT_EQ(s.Enemies[turret].Work5, 1234);
  Frames(3);
  // The turret hangs 48 pixels under its carrier, which bobs.
  EXPECT_EQ(s.Enemies[turret].X, s.Enemies[carrier].X);
  EXPECT_EQ(s.Enemies[turret].Y, s.Enemies[carrier].Y + 49152);
  EXPECT_EQ(s.Enemies[carrier].VY, 3592 - 88 - 176 - 264);  // the bob's pull grows
  EXPECT_EQ(s.Enemies[carrier].Cell, 531);

  // The carrier's slot taken by another carrier (another stamp): the turret lets go and falls.
  s.FrameCounter = 99;
  s.Enemies[carrier].Type = 0;
  ASSERT_EQ(Spawn(103, 300, 100), carrier);
  const int newTurret = s.Enemies[carrier].Child;
  Frames(1);
  EXPECT_EQ(s.Enemies[turret].Parent, -1);
  const int vy = s.Enemies[turret].VY;
  Frames(2);
  EXPECT_EQ(s.Enemies[turret].VY, vy + 2 * 222);
  EXPECT_EQ(s.Enemies[turret].Cell, 528);

  // The new carrier loses its turret: it is gone in the same frame, unpaid and without debris.
  s.Enemies[turret] = Enemy{};
  s.Enemies[newTurret].Type = 0;
  Frames(1);
  EXPECT_EQ(s.Enemies[carrier].Type, 0);
  EXPECT_EQ(Busy(36) + Busy(37), 0);

  // No slot left for a turret: the carrier gives up its own.
  for (int i = 0; i < ENEMY_COUNT; ++i) s.Enemies[i].Type = i == 398 ? 0 : 99;
  EXPECT_EQ(s.CreateEnemy(0, 0, 103, 0, 0, 397, -1), -1);
  EXPECT_EQ(s.Enemies[398].Type, 0);
}

TEST_F(Stage1EnemyTest, TurretFiresEightFramesOfEachEightyAtRankZero) {
  const int carrier = Spawn(103, 400, 100, 1, -2000);
  ASSERT_GE(carrier, 0);
  s.Enemies[carrier].VX = s.Enemies[carrier].VY = 0;
  Target(100, 400);
  Frames(80);
  // Two bullets per firing frame, type 109.
  EXPECT_EQ(AllBullets(), 16);
  EXPECT_EQ(s.EnemyBullets[0].Type, 109);
  // A climbing carrier (vx argument not 0) leaves with -12 per frame and drifts right.
  EXPECT_EQ(s.Enemies[carrier].Work1, -12);
}

TEST_F(Stage1EnemyTest, ZigzagStopsFiresANarrowingFanAndNeverStopsLeftOf200) {
  s.Rank = 40000;
  s.RankSpeed = s.Rank / 128 + 3200;
  Target(100, 240);
  const int z = Spawn(104, 600, 240, -1000, 700);
  Frames(45);
  const Enemy& e = s.Enemies[z];
  EXPECT_EQ(e.Work1, 1);  // stopped
  EXPECT_EQ(e.VX, 0);
  EXPECT_EQ(e.Work3, 700);
  Frames(5);
  // Timers 0..4 fire 2, 3, 2, 3 and 2 bullets.
  EXPECT_EQ(AllBullets(), 12);
  Frames(40);
  EXPECT_EQ(e.Work1, 0);
  EXPECT_EQ(e.VX, -3248);
  EXPECT_EQ(e.VY, -700);
  // Left of 200 pixels the stop is cancelled.
  s.Enemies[z].X = 150 * kPixel;
  s.Enemies[z].Timer = 44;
  Frames(1);
  EXPECT_EQ(e.Work1, 0);
  EXPECT_EQ(e.VX, -3248);
}

TEST_F(Stage1EnemyTest, ShedderLosesOnePiecePerFrameAndLauncherRunsItsSequenceOnce) {
  const int shedder = Spawn(105, 400, 200);
  s.Enemies[shedder].Hp = 20;
  Frames(1);
  EXPECT_EQ(Busy(108), 1);
  EXPECT_EQ(s.Enemies[shedder].Work4, 32);
  EXPECT_EQ(s.Enemies[shedder].Cell, 537);
  EXPECT_EQ(s.Enemies[shedder].VX, -8400);  // 1.2 x layer 1
  Frames(1);
  EXPECT_EQ(Busy(108), 2);
  EXPECT_EQ(s.Enemies[shedder].Work4, 16);
  Frames(3);
  EXPECT_EQ(Busy(108), 2);
  s.Enemies[shedder] = Enemy{};
  for (Enemy& e : s.Enemies) e = Enemy{};

  s.BgObjects[9].VX = 0;
  const int launcher = Spawn(106, 400, 200);
  const int lower = s.Enemies[launcher].Child;
  EXPECT_EQ(s.Enemies[lower].Type, 107);
  EXPECT_EQ(s.Enemies[lower].Y, (200 + 72) * kPixel);
  Frames(11);
  EXPECT_EQ(Busy(62), 5);  // n + 4 with n = 1 at rank 0
  EXPECT_EQ(s.Enemies[launcher].Work1, 11);
  Frames(17);
  EXPECT_EQ(AllBullets(), 15);  // five positions, one and two bullets each
  Frames(80);
  EXPECT_GE(Busy(62) + AllBullets(), 15);
  const int timer = s.Enemies[launcher].Timer;
  EXPECT_EQ(timer, 108);
  // The lower part gets 500 hit points again every frame once the launcher is gone.
  s.Enemies[launcher].Type = 0;
  s.Enemies[lower].Hp = 3;
  Frames(1);
  EXPECT_EQ(s.Enemies[lower].Hp, 500);
}

TEST_F(Stage1EnemyTest, FallerOpensIntoTheRingWithItsBurst) {
  const int faller = Spawn(109, 300, 290);
  ASSERT_GE(faller, 0);
  Frames(2);
  EXPECT_EQ(Busy(110), 0);
  Frames(1);  // below 300 pixels
  EXPECT_EQ(Busy(109), 0);
  EXPECT_EQ(Busy(110), 1);
  EXPECT_EQ(Busy(111), 8);
  EXPECT_EQ(Busy(112), 64);
}

TEST_F(Stage1EnemyTest, RingFiresStraightLeftAtRankZeroAndSatellitesNeedRank15000) {
  const int ring = Spawn(110, 500, 200);
  EXPECT_EQ(Busy(111), 8);
  Frames(20);
  // Only the centre fired, one bullet (n = 1 at rank 0), straight left.
  ASSERT_EQ(AllBullets(), 1);
  EXPECT_EQ(s.EnemyBullets[0].VX, -3200);
  EXPECT_EQ(s.EnemyBullets[0].VY, 0);
  // The ring widens up to 120 pixels.
  Frames(100);
  EXPECT_EQ(s.Enemies[ring + 1].Work2, 122880);
  EXPECT_EQ(AllBullets(), 6);
  ClearBullets();
  s.Rank = 15000;
  Frames(4);
  EXPECT_GT(AllBullets(), 0);
  // Bounce between 160 and 320 pixels.
  s.Enemies[ring].Y = 330 * kPixel;
  s.Enemies[ring].VY = 1004;
  Frames(1);
  EXPECT_EQ(s.Enemies[ring].VY, -1004);
  // Satellites go with their centre.
  s.Enemies[ring].Type = 0;
  Frames(1);
  EXPECT_EQ(Busy(111), 0);
}

TEST_F(Stage1EnemyTest, HopperAndBaseDriftHopAndPartTogether) {
  const int hopper = Spawn(114, 400, 300);
  EXPECT_EQ(Busy(119), 1);
  int base = -1;
  for (int i = 0; i < ENEMY_COUNT; ++i)
    if (s.Enemies[i].Type == 119) base = i;
  EXPECT_EQ(s.Enemies[base].Y, 348 * kPixel);
  Frames(14);
  EXPECT_EQ(s.Enemies[hopper].VY, 4096);
  Frames(1);
  EXPECT_EQ(s.Enemies[hopper].VY, 0);
  Frames(14);
  EXPECT_EQ(s.Enemies[hopper].VY, -4096);
  EXPECT_EQ(s.Enemies[hopper].VX, -8400);
  EXPECT_EQ(s.Enemies[base].VX, -8400);
  s.Enemies[hopper].Type = 0;
  Frames(1);
  EXPECT_EQ(s.Enemies[base].Type, 0);
}

TEST_F(Stage1EnemyTest, RiserStopsAboveItsHeightAndFiresRightOf240) {
  s.BgObjects[9].VX = 0;
  const int riser = Spawn(117, 400, 512, 500 * kPixel);
  Frames(4);  // 4 pixels a frame: at 500 pixels it is not yet above
  EXPECT_EQ(s.Enemies[riser].VY, -4096);
  Frames(1);
  EXPECT_EQ(s.Enemies[riser].VY, 0);
  EXPECT_EQ(s.Enemies[riser].Y, 496 * kPixel);
  Frames(51);  // the timer passes 313 in the 57th frame at 6 a frame
  EXPECT_EQ(AllBullets(), 0);
  Frames(1);
  EXPECT_EQ(AllBullets(), 3);
}

TEST_F(Stage1EnemyTest, SwooperBrakesTurnsBackAndFiresOnlyWhileBraking) {
  s.Rank = 20000;
  const int swooper = Spawn(118, 700, 200, 0);
  const Enemy& e = s.Enemies[swooper];
  s.Enemies[swooper].Flags |= EF_OFFSCREEN;
  int firedBraking = 0, firedAfter = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    const int before = Busy(60);
    const bool braking = e.Work2 == 0;
    Frames(1);
    if (Busy(60) > before) ++(braking ? firedBraking : firedAfter);
    if (frame == 50) {
      EXPECT_EQ(e.VX, -5800 + 50 * 114);
    }
    if (frame == 51) {
      EXPECT_EQ(e.Work2, 1);  // the brake ends once it stands still
    }
    if (frame == 52) {
      EXPECT_EQ(e.VX, -5800 + 51 * 114 - 156);
    }
  }
  EXPECT_EQ(firedBraking, 1);
  EXPECT_EQ(firedAfter, 0);
}

TEST_F(Stage1EnemyTest, AnimatedSceneryAndDriftersFollowLayer1) {
  const int a = Spawn(120, 400, 200);
  const int cell = s.Enemies[a].Cell;
  Frames(4);
  EXPECT_EQ(s.Enemies[a].Cell, cell + 1);
  Frames(6);
  EXPECT_EQ(s.Enemies[a].Cell, cell);
  EXPECT_EQ(s.Enemies[a].VY, 300);
  Frames(2);
  EXPECT_EQ(s.Enemies[a].Timer, 0);

  const int d = Spawn(113, 400, 200);
  s.Enemies[d].Flags |= EF_OFFSCREEN;
  Frames(1);
  EXPECT_EQ(s.Enemies[d].VX, -8400);
  EXPECT_EQ(s.Enemies[d].VY, 360);
  s.Enemies[d].X = -641 * kPixel;
  Frames(1);
  EXPECT_EQ(s.Enemies[d].Type, 0);
}

TEST_F(Stage1EnemyTest, ChargerArrivesAfter160FramesThenAimsAtTheTarget) {
  Target(400, 400);
  const int c = Spawn(121, 200, 100);
  const Enemy& e = s.Enemies[c];
  s.Enemies[c].Flags |= EF_OFFSCREEN;
  Frames(160);
  EXPECT_EQ(e.X, 200 * kPixel - 4096 + 489);  // the stop comes in the 160th frame
  EXPECT_EQ(e.Work2, 1);
  Frames(8);
  EXPECT_EQ(e.Flags, EF_NOCONTACT);
  EXPECT_EQ(e.Cell, 577);
  Frames(6);
  EXPECT_EQ(e.Flags, 0);
  EXPECT_EQ(e.Work2, 2);
  // Down and to the right at 4096.
  EXPECT_GT(e.VX, 0);
  EXPECT_GT(e.VY, 0);
  EXPECT_NEAR(std::hypot(e.VX, e.VY), 4096, 2);
}

TEST_F(Stage1EnemyTest, JumperBecomesSolidAtTheTopAndFiresWhileFalling) {
  Target(100, 400);
  const int j = Spawn(122, 400, 500);
  const Enemy& e = s.Enemies[j];
  Frames(23);
  EXPECT_EQ(e.Flags, s.EnemyTypes[122].Flags);
  Frames(1);  // -19242 + 24 x 732 > -2048
  EXPECT_EQ(e.Flags, 0);
  EXPECT_EQ(e.Cell, 582);
  Frames(6);  // falling faster than 2048 from here
  EXPECT_EQ(AllBullets(), 0);
  Frames(3);
  EXPECT_EQ(AllBullets(), 1);
}

}  // namespace
