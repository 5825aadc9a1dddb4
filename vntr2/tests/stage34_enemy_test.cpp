// Tests of the enemy types of stages 3 and 4 (136..169) on a scene without a screen: start values
// for their arguments, spawn and bullet counts per rank, followers and their leaders, and phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;

constexpr int kPixel = 1024;

class Stage34EnemyTest : public EnemySceneTest {
 protected:
  // Every slot but `free` busy with a type that has no step, so that only one spawn can succeed.
  void FillPoolBut(int free) {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
      if (i == free) continue;
      s.Enemies[i] = Enemy{};
      s.Enemies[i].Type = 195;
      s.Enemies[i].X = s.Enemies[i].Y = 100 * kPixel;
    }
  }
};

TEST_F(Stage34EnemyTest, StartCasesTakeTheirArgumentsRankAndTarget) {
  struct Case {
    int type, x, y, vx, vy;
    int VX, VY, Timer, Work1, Work2, Work3, Work4, Work5;
  };
  SetRank(32768);  // RankSpeed 3456
  Target(320, 240);
  const Case cases[] = {
      {136, 300, 200, 300, 0, 0, 0, 0, 0, 0, 0, 300, 0},
      {140, 300, 200, -7000, 160, -7000, 160, 0, 0, 0, -437, 10, 0},
      {141, 300, 200, 5, 5, -1421, 0, 0, 0, 0, 0, 0, 0},
      {142, 300, 200, 5, 5, -988, 0, 0, 0, 0, 0, 0, 0},
      {143, 300, 200, -16384, 5, 0, -16384, 0, 0, 0, 0, 0, 0},
      {146, 300, 200, -900, 700, -900, 700, 0, 0, 0, 0, 0, 0},
      {150, 300, 200, 100, -200, 100, -200, 0, 0, 0, 0, 0, 0},
      // Straight above the target: the heading is a quarter turn, 64 in 128ths of a half turn.
      {152, 320, 100, 5, 5, 0, 9933, 0, 0, 0, 0, -11, 64},
      {155, 300, 200, 3, 40960, 0, 0, 0, 40960, 300 * kPixel, 200 * kPixel, 3, 40960},
      {157, 300, 200, 2000, 5, 2000, 0, 0, 0, 0, 0, 0, 0},
      // t = 30 frames to the target; the braking is a 1.6 t-th of the speed.
      {159, 620, 40, 5, 5, -10240, 6826, 213, -142, 0, 0, 0, 0},
      // Covers 200 px upward in 38 frames.
      {160, 300, 400, -204800, 10, 0, -5389, 0, 0, 0, 38, 10, 0},
      {162, 300, 200, 5, 5, -3144, 2560, 0, 0, 0, 200 * kPixel, 0, 0},
      {164, 300, 100, 5, 5, 0, 3456, 0, 0, 0, 3456, 0, 0},
      {164, 300, 300, 5, 5, 0, -3456, 0, 0, 0, 3456, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    s.Enemies[0] = Enemy{};
    s.Enemies[0].Timer = s.Enemies[0].Work1 = s.Enemies[0].Work5 = 77;  // never shows through
    ASSERT_EQ(Spawn(c.type, c.x, c.y, c.vx, c.vy), 0);
    const Enemy& e = s.Enemies[0];
    ExpectStart(e, c.VX, c.VY, c.Timer, c.Work1, c.Work2, c.Work3, c.Work4);
    EXPECT_EQ(e.Work5, c.Work5);
    for (Enemy& any : s.Enemies) any = Enemy{};
  }
  // A rider spawned with a positive speed shows its other picture.
  EXPECT_EQ(s.Enemies[Spawn(157, 300, 200, 1)].Cell, 677);
  EXPECT_EQ(s.Enemies[Spawn(157, 300, 200, -1)].Cell, 676);
}

TEST_F(Stage34EnemyTest, RisingParticleJittersUpwardFasterByItsExtraSpeedThroughThreePictures) {
  const int slot = Spawn(136, 300, 400, 2000);
  const Enemy& e = s.Enemies[slot];
  std::vector<int> cells;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    cells.push_back(e.Cell);
    EXPECT_GE(e.VX, -256);
    EXPECT_LT(e.VX, 256);
    EXPECT_GE(e.VY, -4096 - 2000);
    EXPECT_LT(e.VY, -2000);
  }
  EXPECT_EQ(cells, (std::vector<int>{248, 249, 249, 250, 250, 248, 248, 249, 249, 250, 250, 248}));
}

TEST_F(Stage34EnemyTest, HeavyFiresOnlyRightOf128PixelsAndTurnsBackPast80PixelsLeft) {
  const int slot = Spawn(141, 600, 200);
  Enemy& e = s.Enemies[slot];
  int volleys = 0, frames = 0;
  while (e.Work2 == 0 && frames++ < 200) {
    const int x = e.X;
    ClearBullets();
    Frames(1);
    if (AllBullets() > 0) {
      EXPECT_GT(x, 128 * kPixel);
      ++volleys;
    }
    if (e.Work2 == 1) {
      EXPECT_LT(x, -80 * kPixel);
    }
  }
  ASSERT_EQ(e.Work2, 1);
  EXPECT_GT(volleys, 0);
  EXPECT_EQ(e.Work1, -64);
  // The turn adds 2 to the picture, on top of its two-picture flapping.
  for (int i = 0; i < 16; ++i) {
    EXPECT_GE(e.Cell - 628, 0);
    EXPECT_LE(e.Cell - 628, 1);
    const int vx = e.VX;
    Frames(1);
    EXPECT_EQ(e.VX, vx + 417);
  }
}

TEST_F(Stage34EnemyTest, LauncherLandsAndReleasesJetsThatRiseFasterAndVanishAfterFiveFrames) {
  SetRank(3 * 16384);  // 7 jets
  const int slot = Spawn(142, 300, 420);
  int frames = 0;
  while (s.Enemies[slot].Type == 142 && frames++ < 100) Frames(1);
  const std::vector<int> jets = SlotsOf(143);
  ASSERT_EQ(jets.size(), 7u);
  std::vector<int> speeds;
  for (int j : jets) {
    speeds.push_back(-s.Enemies[j].VY / kPixel);
    EXPECT_EQ(s.Enemies[j].Flags & EF_NOTARGET, EF_NOTARGET);
  }
  std::sort(speeds.begin(), speeds.end());
  EXPECT_EQ(speeds, (std::vector<int>{16, 24, 32, 40, 48, 56, 64}));
  // The launcher waited nine frames on the ground (440 px) before it released them.
  EXPECT_EQ(s.Enemies[slot].Timer, 9);
  Frames(3);
  EXPECT_EQ(Busy(143), 7);
  Frames(2);
  EXPECT_EQ(Busy(143), 0);
}

TEST_F(Stage34EnemyTest, LauncherPlacedWithAnEventCountsAsGoneWhenItLeaves) {
  StageEvent& ev = s.StageEvents[3];
  ev.Command = 5099;
  ev.Total = 1;
  const int slot = s.CreateEnemy(300 * kPixel, 430 * kPixel, 142, 0, 0, -1, 3);
  ASSERT_GE(slot, 0);
  Frames(30);
  EXPECT_NE(s.Enemies[slot].Type, 142);
  EXPECT_EQ(ev.Gone, 1);
  EXPECT_EQ(ev.Command, 0);
}

TEST_F(Stage34EnemyTest, CarrierStopsAtItsHeightThenSwitchesPatternBelow150HitPoints) {
  s.BgObjects[0].VX = -1728;
  const int slot = Spawn(144, 500, -44, 150 * kPixel);
  const std::vector<int> upper = SlotsOf(145);
  ASSERT_EQ(upper.size(), 1u);
  const Enemy& top = s.Enemies[upper[0]];
  Enemy& e = s.Enemies[slot];
  EXPECT_EQ(top.Y, e.Y - 160 * kPixel);
  Frames(60);
  EXPECT_EQ(e.VX, -1728 - 128);
  EXPECT_EQ(e.VY, 0);
  EXPECT_GT(e.Y, 150 * kPixel);
  EXPECT_EQ(top.VX, e.VX);
  EXPECT_EQ(top.VY, e.VY);

  const int cell = e.Cell;
  e.Hp = 149;
  Frames(1);
  EXPECT_EQ(e.Work2, 1);
  EXPECT_EQ(e.Cell, cell - 1);
  // The kind-10 explosion: four large and three small pieces.
  EXPECT_EQ(Busy(36), 4);
  EXPECT_EQ(Busy(37), 3);

  e.Type = 0;
  Frames(1);
  EXPECT_EQ(top.Type, 0);
}

TEST_F(Stage34EnemyTest, ChasersAttackOnceInTheBoxThenClimbAway) {
  struct Case {
    int type, rank, bullets;
  };
  const Case cases[] = {{146, 0, 10}, {146, 40960, 20}, {147, 0, 3}, {147, 2 * 42768, 3 + 4 + 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 1000000 + c.rank);
    SetRank(c.rank);
    ClearBullets();
    for (Enemy& any : s.Enemies) any = Enemy{};
    const int slot = Spawn(c.type, 330, 250);
    const Enemy& e = s.Enemies[slot];
    Frames(1);
    EXPECT_EQ(AllBullets(), c.bullets);
    EXPECT_EQ(e.Timer, 1);
    const int a = c.rank / 2048 + 128;
    // Steered toward the target (up and left), then turned back at 0.4 and halved.
    EXPECT_EQ(e.VX, static_cast<int>(-a * -0.4));
    EXPECT_EQ(e.VY, -a / 2 - 64);
    Frames(20);
    EXPECT_EQ(AllBullets(), c.bullets);
    EXPECT_EQ(e.VY, -a / 2 - 64 * 21);
  }
}

TEST_F(Stage34EnemyTest, LargeSectionsSetTheScrollAndTheArmedOneFiresOnlyFarEnoughRight) {
  for (int type : {148, 149, 153}) {
    s.BgObjects[8].VX = -7000;
    const int slot = Spawn(type, 300, 200);
    EXPECT_EQ(s.BgObjects[8].VX, -2560);
    EXPECT_EQ(s.Enemies[slot].VX, -2560);
  }
  struct Case {
    int x, rank, bullets;
  };
  const Case cases[] = {{575, 0, 0}, {576, 0, 1}, {400, 21000, 0}, {700, 24000, 2}, {700, 46560, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000000 + c.rank);
    SetRank(c.rank);
    for (Enemy& any : s.Enemies) any = Enemy{};
    ClearBullets();
    Spawn(149, c.x, 200);
    Frames(1);
    EXPECT_EQ(AllBullets(), c.bullets);
  }
  // Scrolling sections may leave the screen and are removed only beyond 100 px left.
  for (Enemy& any : s.Enemies) any = Enemy{};
  const int slot = Spawn(148, -99, 200);
  Frames(1);
  EXPECT_EQ(s.Enemies[slot].Type, 148);
  Frames(1);
  EXPECT_EQ(s.Enemies[slot].Type, 0);
}

TEST_F(Stage34EnemyTest, BursterBouncesAndBurstsAfter61FramesIntoAtMostEightShards) {
  struct Case {
    int rank, pieces;
  };
  for (const Case& c : {Case{0, 3}, Case{60000, 8}, Case{200000, 8}}) {
    SCOPED_TRACE(c.rank);
    SetRank(c.rank);
    for (Enemy& any : s.Enemies) any = Enemy{};
    ClearBullets();
    const int slot = Spawn(150, 300, 100);
    int lowest = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      lowest = std::max(lowest, s.Enemies[slot].Y);
    }
    EXPECT_LT(lowest, 480 * kPixel);
    EXPECT_EQ(s.Enemies[slot].Type, 150);
    EXPECT_EQ(AllBullets(), 0);
    Frames(1);
    EXPECT_NE(s.Enemies[slot].Type, 150);
    EXPECT_EQ(Busy(151), c.pieces);
    EXPECT_EQ(AllBullets(), c.pieces);
    // The shards fly out at the rank's speed, the first straight to the left.
    const Enemy& first = s.Enemies[SlotsOf(151).front()];
    EXPECT_EQ(first.VX, -s.RankSpeed);
  }
}

TEST_F(Stage34EnemyTest, RoamerBrakesTravelsAndDropsBackUntilAge4000ThenClimbsAway) {
  const int slot = Spawn(152, 500, -40);
  Enemy& e = s.Enemies[slot];
  std::vector<std::pair<int, int>> phases;
  int state = e.Work2, length = 0, stateZeroShots = 0;
  // One whole cycle: 90 + 41 + 40 + 69 frames.
  for (int i = 0; i < 240; ++i) {
    ClearBullets();
    Frames(1);
    ++length;
    if (state == 0) stateZeroShots += AllBullets() == 1;
    if (e.Work2 != state) {
      phases.emplace_back(state, length);
      state = e.Work2;
      length = 0;
    }
  }
  ASSERT_EQ(phases.size(), 4u);
  // Braking from 9933 until below -5000 (90 frames), travelling 41 + 40 frames, then the drop
  // back in at 6424 brakes for 69 frames.
  EXPECT_EQ(phases[0], std::make_pair(0, 90));
  EXPECT_EQ(phases[1], std::make_pair(1, 41));
  EXPECT_EQ(phases[2], std::make_pair(2, 40));
  EXPECT_EQ(phases[3], std::make_pair(0, 69));
  EXPECT_EQ(stateZeroShots, 90 + 69);

  e.Age = 4001;
  const int vy = e.VY;
  ClearBullets();
  Frames(10);
  EXPECT_EQ(e.VY, vy - 1280);
  EXPECT_EQ(AllBullets(), 0);
}

TEST_F(Stage34EnemyTest, OrbitBallsShrinkWithTheirCoreAndExplodeWithoutIt) {
  const int core = Spawn(165, 320, 100, 2, 0);
  const int ball = Spawn(155, 320, 100, 2, 40960, core);
  const int loose = Spawn(155, 320, 300, 3, 40960);
  ASSERT_LT(core, ball);
  Enemy& c = s.Enemies[core];
  const Enemy& b = s.Enemies[ball];
  Frames(1);
  EXPECT_EQ(c.Hp, 320);  // healed only up to 320
  EXPECT_EQ(b.Work5, 40960);
  c.Hp = 158;  // heals to 160 in its own step before the ball looks
  Frames(1);
  EXPECT_EQ(b.Work5, 20480);
  const double r = std::hypot(b.X - b.Work2, b.Y - (b.Work3 - 2048));
  EXPECT_NEAR(r, 20480, 2);
  EXPECT_EQ(s.Enemies[loose].Work5, 40960);
  EXPECT_EQ(b.Hp, 320);

  c.Type = 0;
  Frames(1);
  EXPECT_EQ(b.Type, 0);
  EXPECT_EQ(Busy(36), 2);
  EXPECT_EQ(Busy(37), 1);
  EXPECT_EQ(s.Enemies[loose].Type, 155);  // no parent: never exploded
}

TEST_F(Stage34EnemyTest, CoreErasesOnlyLowBulletTypesInEveryFourthSlot) {
  const int core = Spawn(165, 320, 100, 0, 0);
  struct Case {
    int slot, type, dx;
    bool erased;
  };
  const Case cases[] = {
      {1, 101, 0, true},     // tested this frame, below 300, near
      {5, 300, 0, false},    // type 300 and above are left alone
      {9, 299, 31, true},    // 31 px away on x: still near
      {13, 105, 32, false},  // 32 px away: too far
      {2, 101, 0, false},    // not a slot of this frame
  };
  s.FrameCounter = 1;
  for (const Case& c : cases) {
    EnemyBullet& bullet = s.EnemyBullets[c.slot];
    bullet.Type = c.type;
    bullet.X = 320 * kPixel + c.dx * kPixel;
    bullet.Y = 100 * kPixel;
  }
  Frames(1);
  ASSERT_EQ(s.Enemies[core].Type, 165);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(s.EnemyBullets[c.slot].Type == 0, c.erased);
  }
}

TEST_F(Stage34EnemyTest, RiderStaysAboveItsRunnerFiresLimitedVolleysAndFallsWhenItIsGone) {
  SetRank(24000);  // two volleys of 3 x (3 + 2) bullets at most
  Target(100, 400);
  s.FrameCounter = 1234;
  const int runner = Spawn(158, 600, 400, 3000);
  const std::vector<int> riders = SlotsOf(157);
  ASSERT_EQ(riders.size(), 1u);
  Enemy& rider = s.Enemies[riders[0]];
  Enemy& run = s.Enemies[runner];
  EXPECT_EQ(run.VX, -3000);
  EXPECT_EQ(rider.VX, -3000);
  EXPECT_EQ(rider.Work5, 1234);
  Frames(70);
  ASSERT_EQ(run.Type, 158);
  EXPECT_EQ(rider.Y, run.Y - 56 * kPixel);
  EXPECT_EQ(rider.Flags & EF_NOCONTACT, EF_NOCONTACT);
  EXPECT_EQ(rider.Work3, 2);
  EXPECT_EQ(AllBullets(), 30);

  // The runner's slot taken by another runner: the stamp tells the rider it is gone.
  s.FrameCounter = 99;
  run = Enemy{};
  ASSERT_EQ(Spawn(158, 600, 300, -3000), runner);
  const int vy = rider.VY;
  Frames(3);
  EXPECT_EQ(rider.VX, 0);
  EXPECT_EQ(rider.VY, vy + 3 * 160);
  EXPECT_EQ(rider.Flags, EF_NOCONTACT | EF_BIGBLAST | EF_SPEEDBONUS);
}

TEST_F(Stage34EnemyTest, RunnerAndBobbingTopGiveUpWithoutSlotsForTheirPartners) {
  FillPoolBut(399);
  EXPECT_EQ(Spawn(158, 600, 400, 3000), -1);
  EXPECT_EQ(s.Enemies[399].Type, 0);
  // The top takes the last slot; without its carrier it leaves in its first step.
  const int top = Spawn(163, 600, 200);
  ASSERT_EQ(top, 399);
  EXPECT_EQ(s.Enemies[top].Child, -1);
  Frames(1);
  EXPECT_EQ(s.Enemies[top].Type, 0);
}

TEST_F(Stage34EnemyTest, BobbingHeavyAlternatesFansOfTwoAndThreeUnderItsTop) {
  SetRank(36000);  // 16 frames of each 80 may fire: fans at 4 and 12
  const int top = Spawn(163, 600, 200);
  const int carrier = s.Enemies[top].Child;
  ASSERT_GT(carrier, top);
  std::vector<int> fans;
  for (int i = 0; i < 160; ++i) {
    ClearBullets();
    Frames(1);
    if (Bullets(106) > 0) fans.push_back(Bullets(106));
    const Enemy& c = s.Enemies[carrier];
    EXPECT_LE(std::abs(s.Enemies[top].Y - (c.Y - 72 * kPixel)), std::abs(c.VY) + 256);
  }
  EXPECT_EQ(fans, (std::vector<int>{2, 3, 2, 3}));
  s.Enemies[carrier].Type = 0;
  Frames(1);
  EXPECT_EQ(s.Enemies[top].Type, 0);
}

TEST_F(Stage34EnemyTest, RiserShootsItsRingAndDivesLeftWhenTheTargetIsOnIt) {
  SetRank(30000);
  const int slot = Spawn(160, 300, 400, -40 * kPixel, 5);
  Enemy& e = s.Enemies[slot];
  int ring = 0, frames = 0;
  while (e.Work2 != 3 && frames++ < 200) {
    // The target sits on the riser: no direction to dive in.
    Target(e.X / kPixel, e.Y / kPixel);
    s.Players[0].X = e.X;
    s.Players[0].Y = e.Y;
    ClearBullets();
    const int vy = e.VY;
    Frames(1);
    if (Bullets(207) > 0) ring = Bullets(207);
    if (e.Work2 == 3) {
      EXPECT_EQ(e.VY, vy + 24);
    }
  }
  ASSERT_EQ(e.Work2, 3);
  EXPECT_EQ(ring, 30000 / 10000 + 6);
  EXPECT_EQ(e.VX, -4096);
  EXPECT_LE(e.Hp, 64);

  // With the target away it dives at twice the rank's speed.
  for (Enemy& any : s.Enemies) any = Enemy{};
  Target(100, 100);
  const int other = Spawn(160, 300, 400, -40 * kPixel, 5);
  frames = 0;
  while (s.Enemies[other].Work2 != 3 && frames++ < 200) Frames(1);
  const Enemy& o = s.Enemies[other];
  EXPECT_NEAR(std::hypot(o.VX, o.VY), 2 * s.RankSpeed, 0.02 * s.RankSpeed);
  EXPECT_LT(o.VX, 0);
  EXPECT_LT(o.VY, 0);
}

TEST_F(Stage34EnemyTest, ReturnerTurnsBackAndIsDefinedAtTheHighestRank) {
  Target(320, 240);
  const int slot = Spawn(159, 620, 240);
  const Enemy& e = s.Enemies[slot];
  int nearest = e.X;
  for (int i = 0; i < 110; ++i) {
    Frames(1);
    nearest = std::min(nearest, e.X);
  }
  // It stops about 240 px along (1.6 t frames of braking) and comes back.
  EXPECT_GT(nearest, 370 * kPixel);
  EXPECT_LT(nearest, 390 * kPixel);
  EXPECT_GT(e.X, 600 * kPixel);

  SetRank(524288);  // 32 - 32 frames: held at one
  for (Enemy& any : s.Enemies) any = Enemy{};
  const Enemy& fast = s.Enemies[Spawn(159, 620, 240)];
  EXPECT_EQ(fast.VX, -300 * kPixel);
  EXPECT_EQ(fast.Timer, 192000);
}

TEST_F(Stage34EnemyTest, LineChargerTurnsTowardThePlayerOnItsLinePlayerOneDeciding) {
  struct Case {
    bool p0, p1;
    int vx;  // in units of RankSpeed
  };
  // Player 0 is right of it, player 1 left; both on its line when shown.
  const Case cases[] = {{true, false, 2}, {false, true, -2}, {true, true, -2}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p0 * 2 + c.p1);
    for (Enemy& any : s.Enemies) any = Enemy{};
    const int slot = Spawn(164, 300, 200);
    s.Enemies[slot].VY = 0;
    s.Players[0].X = 500 * kPixel;
    s.Players[1].X = 100 * kPixel;
    s.Players[0].Y = s.Players[1].Y = 200 * kPixel + 9000;
    s.Players[0].Visible = c.p0;
    s.Players[1].Visible = c.p1;
    Frames(1);
    EXPECT_EQ(s.Enemies[slot].VX, c.vx * s.RankSpeed);
    EXPECT_EQ(s.Enemies[slot].Work2, c.vx != 0 ? 1 : 0);
  }
}

TEST_F(Stage34EnemyTest, FirstVolleysComeAtTheirRankCadenceWithTheirBulletCounts) {
  struct Case {
    int type, x, y, vx, vy, rank;
    int frame, bullets;
  };
  const Case cases[] = {
      // 73 a frame past 1112: a single shot and a pair.
      {140, 600, 200, -7000, 0, 65536, 16, 3},
      // 128 a frame past 2560.
      {164, 600, 200, 0, 0, 0, 21, 1},
      // The half loop starts at frame 27; pairs from its tenth frame while below rank / 12384 + 10.
      {156, 300, 200, 0, 0, 5 * 12384, 36, 2},
      {159, 620, 240, 0, 0, 8000, 101, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (Enemy& any : s.Enemies) any = Enemy{};
    SetRank(c.rank);
    Target(320, 240);
    const int slot = Spawn(c.type, c.x, c.y, c.vx, c.vy);
    int frame = 0, bullets = 0;
    while (bullets == 0 && frame < 400 && s.Enemies[slot].Type == c.type) {
      ClearBullets();
      Frames(1);
      ++frame;
      bullets = AllBullets();
    }
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(bullets, c.bullets);
  }
  // Below rank 12384 the looper never fires.
  for (Enemy& any : s.Enemies) any = Enemy{};
  SetRank(12383);
  ClearBullets();
  Spawn(156, 300, 200);
  Frames(60);
  EXPECT_EQ(AllBullets(), 0);
}

}  // namespace
