// Tests of the boss of stage 3: its parts and carrier, both forms' state sequences under held hit
// points, the arm's signals and attacks, the seeker and stream rules by rank, the lobbed bomb, and
// what the parts do when the boss is wrecked.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;
using BossThreeTest = EnemySceneTest;
using Phases = std::vector<std::pair<int, int>>;

// Positions and velocities are in 1/1024-pixel units, so pixel offsets below are written as
// multiples of this; 8 * kPx is 8192 units.
constexpr int kPx = 1024;

TEST_F(BossThreeTest, BringsItsPartsTheCarrierAndItsPicture) {
  // The boss takes slot 0 and its four parts fill slots 1 to 4 in the order of the types array,
  // each with Parent 0 naming the boss slot.
  ASSERT_EQ(Spawn(220, 600, -64), 0);
  const Enemy& boss = s.Enemies[0];
  EXPECT_EQ(boss.VX, -2048);
  EXPECT_EQ(boss.VY, 8192);
  EXPECT_EQ(boss.Child, 1);
  const int types[] = {223, 227, 225, 221};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Enemies[i + 1].Type, types[i]);
    EXPECT_EQ(s.Enemies[i + 1].Parent, 0);
  }
  // Slot 2 is the type-227 carrier, which keeps the spawning type 220 in Work4 and its picture 272
  // in Cell.
  EXPECT_EQ(s.Enemies[2].Work4, 220);
  EXPECT_EQ(s.Enemies[2].Cell, 272);
  EXPECT_EQ(s.BossMaxHp, 28800);
  // After two frames each part has taken its fixed offset from the moved boss; the 223 part sits 8
  // pixels left and 67 down, which is -8192 and +68608 units.
  Frames(2);
  EXPECT_EQ(s.Enemies[1].X, boss.X - 8 * kPx);
  EXPECT_EQ(s.Enemies[1].Y, boss.Y + 67 * kPx);
  EXPECT_EQ(s.Enemies[1].Cell, 654);  // the lower core's blink
  EXPECT_EQ(s.Enemies[2].X, boss.X);
  EXPECT_EQ(s.Enemies[3].Y, boss.Y - 136 * kPx);
  EXPECT_EQ(s.Enemies[4].X, boss.X - 120 * kPx);
  // Four frames later the blink has turned to the other picture, 653.
  Frames(4);
  EXPECT_EQ(s.Enemies[1].Cell, 653);
}

TEST_F(BossThreeTest, FirstFormCyclesEntryCirclingHoppingSeekers) {
  Spawn(220, 600, -64);
  const Phases p = RunHeld(0, 28800, 1100);
  // Entry lasts 65 frames, and circling, hopping and seekers last 241 each; the return to state 0
  // lasts one frame before circling starts again.
  const Phases expected = {{0, 65}, {1, 241}, {2, 241}, {3, 241}, {0, 1}, {1, 241}};
  ASSERT_GE(p.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p[i], expected[i]) << i;
}

TEST_F(BossThreeTest, SecondFormEscapesChargesAndCyclesAndIgnoresLowerHitPoints) {
  Spawn(220, 600, -64);
  Enemy& boss = s.Enemies[0];
  // State 0 ends after 65 frames, so after 100 frames the boss is circling.
  RunHeld(0, 28800, 100);
  ASSERT_EQ(boss.Work2, 1);
  // Hit points below 12000 switch in the frame's closing check, whatever the state.
  boss.Hp = 11999;
  Frames(1);
  EXPECT_EQ(boss.Work2, 10);
  EXPECT_EQ(boss.Timer, 0);
  int entered11X = 0;
  Phases p;
  int state = 10, length = 0;
  // Hit points are put back to 5000 and bullets cleared each frame, and each change of Work2
  // records the state left and its length, until seven phases are seen.
  for (int i = 0; i < 2000 && p.size() < 7; ++i) {
    boss.Hp = 5000;
    ClearBullets();
    Frames(1);
    ++length;
    if (boss.Work2 != state) {
      // X - VX is the position before this frame's move, so this records where the escape state 10
      // handed over to 11.
      if (boss.Work2 == 11 && state == 10) entered11X = boss.X - boss.VX;
      p.emplace_back(state, length);
      state = boss.Work2;
      length = 0;
    }
  }
  ASSERT_EQ(p.size(), 7u);
  // State 10 comes only once; after 15 the cycle starts again at 11, not at 10.
  const int order[] = {10, 11, 12, 13, 14, 15, 11};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i].first, order[i]);
  // States 13 and 14 last 241 frames each and state 15 lasts 115.
  EXPECT_EQ(p[3].second, 241);
  EXPECT_EQ(p[4].second, 241);
  EXPECT_EQ(p[5].second, 115);
  EXPECT_EQ(entered11X, 800 * kPx);
}

TEST_F(BossThreeTest, ArmAnswersASignalInTheSameFrame) {
  Spawn(220, 500, 240);
  Enemy& boss = s.Enemies[0];
  const Enemy& arm = s.Enemies[4];
  boss.VY = -1;
  Frames(1);  // into the circling state
  // Timer 15 makes the next frame a signal frame: the boss sets Work5, and in that same frame the
  // arm in slot 4 takes Work2 1, kind 1 in Work3 and VX 512.
  boss.Timer = 15;
  Frames(1);
  EXPECT_EQ(boss.Work5, 1);
  EXPECT_EQ(arm.Work2, 1);
  EXPECT_EQ(arm.Work3, 1);
  EXPECT_EQ(arm.VX, 512);
  // The arm has already moved once by its new VX from its base offset of 120 pixels left of the
  // boss.
  EXPECT_EQ(arm.X, boss.X - 120 * kPx + 512);
  Frames(1);
  EXPECT_EQ(boss.Work5, 0);  // cleared every frame
  // A signal in mid-motion restarts the draw-back from the current offset.
  Enemy& moving = s.Enemies[4];
  // With the arm in mid-motion at Work2 4 and VX -3000, the signal at Timer 75 sets Work2 back to
  // 1 and adds 512 to the VX it already has rather than resetting it.
  moving.Work2 = 4;
  moving.VX = -3000;
  boss.Timer = 75;
  Frames(1);
  EXPECT_EQ(moving.Work2, 1);
  EXPECT_EQ(moving.VX, -3000 + 512);
}

TEST_F(BossThreeTest, ArmAttacksByKindAndRank) {
  struct Case {
    // projectiles counts busy type-222 slots, aimed counts type-105 bullets and spread counts
    // type-106 bullets after the single strike frame; rank raises kind 2 from 24 to 44 and kind 3
    // from 20 to 30.
    int kind, rank, projectiles, aimed, spread;
  } cases[] = {
      {1, 0, 3, 0, 0},                          // 2 left and 1 more
      {1, 384000, 35, 0, 0},                    // at most 18 each way
      {2, 0, 0, 24, 0},                         // 12 pairs
      {2, 40960, 0, 44, 0},  {3, 0, 0, 0, 20},  // 4 times 3 + 2
      {3, 10240, 0, 0, 30},
  };
  // SetUp is run again for each case, then Work2 3 with the kind in Work3 makes the arm strike on
  // the next frame and move on to Work2 4.
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    Spawn(220, 500, 240);
    Enemy& arm = s.Enemies[4];
    arm.Work2 = 3;
    arm.Work3 = c.kind;
    Frames(1);
    EXPECT_EQ(Busy(222), c.projectiles) << c.kind << " " << c.rank;
    EXPECT_EQ(Bullets(105), c.aimed) << c.kind << " " << c.rank;
    EXPECT_EQ(Bullets(106), c.spread) << c.kind << " " << c.rank;
    EXPECT_EQ(arm.Work2, 4);
    if (c.kind == 1) {
      int vy = 0;
      for (const Enemy& e : s.Enemies) {
        if (e.Type != 222) continue;
        EXPECT_LT(e.VX, 0);
        vy += e.VY;
      }
      EXPECT_EQ(vy, 0);  // the fan opens evenly above and below
    }
  }
}

TEST_F(BossThreeTest, SeekersComeByRankAtTheirFrames) {
  struct Case {
    int rank;
    int at40, at69, at120, at149;
  } cases[] = {{0, 2, 0, 2, 0}, {10001, 2, 2, 2, 2}, {30800, 4, 4, 4, 4}, {61600, 6, 4, 6, 4}};
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    Spawn(220, 500, 240);
    Enemy& boss = s.Enemies[0];
    // The boss is forced into state 3 with no motion, and each of its first 160 frames counts new
    // type-64 enemies.
    boss.Work2 = 3;
    boss.VX = boss.VY = 0;
    int total = 0;
    for (int t = 1; t <= 160; ++t) {
      Frames(1);
      const int born = Born(64);
      total += born;
      if (t == 40) {
        EXPECT_EQ(born, c.at40) << c.rank;
      }
      if (t == 69) {
        EXPECT_EQ(born, c.at69) << c.rank;
      }
      if (t == 120) {
        EXPECT_EQ(born, c.at120) << c.rank;
      }
      if (t == 149) {
        EXPECT_EQ(born, c.at149) << c.rank;
      }
    }
    // The total matches the four checked frames, so no seekers are born on any other frame.
    EXPECT_EQ(total, c.at40 + c.at69 + c.at120 + c.at149);
  }
}

TEST_F(BossThreeTest, StreamStandsStillAndFiresUntilItsCountReachesZero) {
  for (int rank : {0, 100000}) {
    SetUp();
    SetRank(rank);
    Spawn(220, 500, 240);
    Enemy& boss = s.Enemies[0];
    boss.Work2 = 14;
    boss.VX = 300;
    for (int t = 1; t <= 240; ++t) {
      ClearBullets();
      Frames(1);
      // Expected bullets each frame after the first 30, in integer division: at rank 0 and t = 31
      // this is 36900 / 28384 = 1, and it is 0 from t = 117; at rank 100000, t = 31 gives 136900 /
      // 28384 = 4.
      const int count = (rank + (400 - t) * 100) / 28384;
      EXPECT_EQ(Bullets(107), t > 30 ? count : 0) << rank << " " << t;
      if (t > 30) {
        EXPECT_EQ(boss.VX, 0);
      }
    }
    // After 240 frames the stream is still running and the 241st ends it, matching state 14's 241
    // frames in the cycle test.
    EXPECT_EQ(boss.Work2, 14);
    Frames(1);
    EXPECT_EQ(boss.Work2, 15);
  }
}

TEST_F(BossThreeTest, LobbedBombBurstsAfterTwentyOneFramesUnlessItLeavesAbove) {
  for (int rank : {0, 40000}) {
    SetUp();
    SetRank(rank);
    Spawn(224, 300, 300);
    // The bomb is thrown left at 512 units a frame and upward at 6144 or more.
    EXPECT_EQ(s.Enemies[0].VX, -512);
    EXPECT_LE(s.Enemies[0].VY, -6144);
    // Through 20 frames it is alive and has fired nothing; the 21st frame bursts it.
    Frames(20);
    EXPECT_EQ(Busy(224), 1);
    EXPECT_EQ(Bullets(106) + Bullets(101), 0);
    Frames(1);
    // m is 0 at rank 0 and 56000 / 28000 = 2 at rank 40000, so 6 or 8 type-106 and 10 or 12
    // type-101 bullets.
    const int m = (rank + 16000) / 28000;
    EXPECT_EQ(Busy(224), 0);
    EXPECT_EQ(Bullets(106), m + 6);
    EXPECT_EQ(Bullets(101), m + 10);
  }
  SetUp();
  // Spawned at y = -40, above the screen, the bomb is gone within 30 frames and fires nothing.
  Spawn(224, 300, -40);
  Frames(30);
  EXPECT_EQ(Busy(224), 0);
  EXPECT_EQ(Bullets(106) + Bullets(101), 0);
}

TEST_F(BossThreeTest, WreckKeepsThePartsAndReleasesTheScript) {
  Spawn(220, 500, 240);
  Enemy& boss = s.Enemies[0];
  Frames(1);
  // ScriptWait is set to 1 so the wreck can be seen releasing it.
  s.ScriptWait = 1;
  boss.Hp = 1;
  // The shot is placed at the boss's hit point as it will be after the next move, so the 1 hit
  // point is lost in that frame.
  Buki& shot = Shot(0, boss.X + boss.HitDX + boss.VX - 128, boss.Y + boss.HitDY + boss.VY, 10);
  Frames(1);
  // Kind is cleared so the shot plays no part in later frames.
  shot.Kind = 0;
  ASSERT_EQ(boss.Type, 48);
  EXPECT_EQ(s.ScriptWait, 0);
  Frames(1);
  // One frame into the wreck all four parts are still present.
  for (int i = 1; i <= 4; ++i) EXPECT_NE(s.Enemies[i].Type, 0) << i;
  EXPECT_EQ(s.Enemies[4].Work2, 0);  // the arm rests on the wreck
  // Sixty frames later all four parts have gone.
  Frames(60);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.Enemies[i].Type, 0) << i;
}

TEST_F(BossThreeTest, WreckOfASignallingBossKeepsTheArmDrawingBack) {
  Spawn(220, 500, 240);
  Enemy& boss = s.Enemies[0];
  const Enemy& arm = s.Enemies[4];
  boss.VY = -1;
  Frames(1);
  // Timer 15 signals in the same frame that the shot wrecks the boss.
  boss.Timer = 15;
  boss.Hp = 1;
  Buki& shot = Shot(0, boss.X + boss.HitDX, boss.Y + boss.HitDY, 10);
  Frames(1);
  shot.Kind = 0;
  ASSERT_EQ(boss.Type, 48);
  EXPECT_EQ(boss.Work5, 1);
  // The arm's VX at the moment of the wreck, before any more draw-back.
  const int before = arm.VX;
  Frames(30);
  // Past the strike threshold, but put back to drawing back every frame.
  EXPECT_EQ(arm.Work2, 2);
  EXPECT_EQ(arm.Work3, 1);
  EXPECT_EQ(arm.VX, before + 30 * 512);
  // In those 30 frames the arm throws nothing and fires no aimed or spread bullets.
  EXPECT_EQ(Busy(222), 0);
  EXPECT_EQ(Bullets(105) + Bullets(106), 0);
}

TEST_F(BossThreeTest, PartsAndCarrierLeaveWhenTheBossSlotIsNoLongerTheirs) {
  Spawn(220, 500, 240);
  // A second carrier of type 227 in slot 5 with its own picture 743, owned by no boss of this
  // scene.
  Spawn(227, 100, 100, 170, 743);
  ASSERT_EQ(s.Enemies[5].Type, 227);
  EXPECT_EQ(s.Enemies[5].Cell, 743);
  Frames(1);
  EXPECT_EQ(Busy(227), 1);  // the stray carrier has no parent to follow
  // Clearing the boss slot's type removes all four parts within one frame.
  s.Enemies[0].Type = 0;
  Frames(1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.Enemies[i].Type, 0) << i;
}

}  // namespace
