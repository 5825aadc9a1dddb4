// Tests of the boss of stage 4: its parts, its state sequences under held hit points, the bombs and
// seekers of the weave by rank, the turret holding back the fan, the barrage's markers and beams,
// the twin stream, and the short lives of its flames and blasts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;
using BossFourTest = EnemySceneTest;

// Positions are in 1/1024-pixel units, so pixel offsets are written as multiples of this.
constexpr int kPx = 1024;

// Keeps only the state of each (state, frames) pair, so sequences can be compared apart from their
// lengths.
std::vector<int> StatesOf(const std::vector<std::pair<int, int>>& phases) {
  std::vector<int> states;
  for (const auto& p : phases) states.push_back(p.first);
  return states;
}

TEST_F(BossFourTest, RisesFromBelowWithItsParts) {
  // The boss rises from below at 16 pixels a frame, with parts 236, 239 and the carrier 227 in
  // slots 1 to 3.
  ASSERT_EQ(Spawn(230, 500, 512), 0);
  const Enemy& boss = s.Enemies[0];
  EXPECT_EQ(boss.VX, 0);
  EXPECT_EQ(boss.VY, -16384);
  EXPECT_EQ(s.Enemies[1].Type, 236);
  EXPECT_EQ(s.Enemies[2].Type, 239);
  EXPECT_EQ(s.Enemies[3].Type, 227);
  // The carrier keeps the spawning type 230 and the picture 690.
  EXPECT_EQ(s.Enemies[3].Work4, 230);
  EXPECT_EQ(s.Enemies[3].Cell, 690);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.Enemies[i].Parent, 0);
  EXPECT_EQ(s.BossMaxHp, 31000);
  // After one frame the 236 part sits 56 pixels left and 24 up, and the 239 part 8 left and 120
  // up.
  Frames(1);
  EXPECT_EQ(s.Enemies[1].X, boss.X - 56 * kPx);
  EXPECT_EQ(s.Enemies[1].Y, boss.Y - 24 * kPx);
  EXPECT_EQ(s.Enemies[2].X, boss.X - 8 * kPx);
  EXPECT_EQ(s.Enemies[2].Y, boss.Y - 120 * kPx);
  EXPECT_EQ(s.Enemies[3].X, boss.X);
  while (boss.Work2 == 0) Frames(1);
  // The rise ends with the boss above y = 240 pixels before its last move, and the next state
  // starts with VX 1944 and VY 3010 and Work4 and Work5 cleared.
  EXPECT_LT(boss.Y - boss.VY, 240 * kPx);
  EXPECT_EQ(boss.VX, 1944);
  EXPECT_EQ(boss.VY, 3010);
  EXPECT_EQ(boss.Work4, 0);
  EXPECT_EQ(boss.Work5, 0);
}

TEST_F(BossFourTest, StateSequencesFollowTheHitPointThresholds) {
  struct Case {
    int hp;
    std::vector<int> states;
  } cases[] = {
      {31000, {0, 1, 2, 3, 100, 101, 102, 1, 2}},
      {15000, {0, 1, 2, 3, 100, 101, 102, 11, 12, 3}},
      {13000, {0, 1, 12, 3, 100, 101, 102, 11, 12, 3}},
  };
  // At 31000 the barrage 102 leads back to 1; at 15000 it leads to 11, 12 and 3; at 13000 state 1
  // already leads to 12 in place of 2.
  for (const Case& c : cases) {
    SetUp();
    Spawn(230, 500, 512);
    const auto p = RunHeld(0, c.hp, 2600);
    std::vector<int> states = StatesOf(p);
    // RunHeld may pass through more states in 2600 frames, so only the expected number are
    // compared.
    states.resize(std::min(states.size(), c.states.size()));
    EXPECT_EQ(states, c.states) << c.hp;
    ASSERT_GE(p.size(), 6u);
    // In every case the second and third phases last 241 frames and the fourth 231, whatever
    // states they are.
    EXPECT_EQ(p[1].second, 241) << c.hp;
    EXPECT_EQ(p[2].second, 241) << c.hp;
    EXPECT_EQ(p[3].second, 231) << c.hp;
    // Nine markers at rank 0: the first at once, then one each 12 frames.
    EXPECT_EQ(p[5].second, 97) << c.hp;
  }
}

TEST_F(BossFourTest, ExitLosesTheTopPartAndBarrageLaunchesNineMarkers) {
  Spawn(230, 500, 512);
  Enemy& boss = s.Enemies[0];
  while (boss.Work2 != 100) RunHeld(0, 31000, 1);
  int markers = 0;
  while (boss.Work2 != 101) RunHeld(0, 31000, 1);
  // The top part 239 is gone by the barrage while the 236 part and a type-234 enemy remain.
  EXPECT_EQ(Busy(239), 0);  // carried past the right bound without EF_OFFSCREEN
  EXPECT_EQ(Busy(236), 1);
  EXPECT_EQ(Busy(234), 1);
  std::vector<int> cells;
  // Each barrage frame counts new type-233 markers and collects the Work1 of any in its first
  // frame of life.
  while (boss.Work2 == 101) {
    RunHeld(0, 31000, 1);
    markers += Born(233);
    for (const Enemy& e : s.Enemies)
      if (e.Type == 233 && e.Age == 1) cells.push_back(e.Work1);
  }
  EXPECT_EQ(markers, 9);
  ASSERT_EQ(cells.size(), 9u);
  // Markers carry 700 to 708 in launch order.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], 700 + i);
  // The barrage state ends with the boss at x = 500 pixels before its last move.
  EXPECT_EQ(boss.X - boss.VX, 500 * kPx);
  // Markers keep their own countdown after the boss has dropped back in, each launching a beam.
  int beams = 0;
  for (int i = 0; i < 30; ++i) {
    RunHeld(0, 31000, 1);
    beams += Born(235);
  }
  EXPECT_GT(beams, 0);
}

TEST_F(BossFourTest, WeaveSeekersAndBombCrossesByRank) {
  struct Case {
    int rank, seekers, bombs;
  } cases[] = {{0, 8, 32}, {10999, 8, 32}, {11000, 8, 48}, {22000, 8, 64}};
  // Bombs of type 63 go up by 16 for each full 11000 of rank, 32 at 0 and 10999, 48 at 11000 and
  // 64 at 22000, while seekers stay at 8.
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    Spawn(230, 500, 240);
    Enemy& boss = s.Enemies[0];
    // Forced into the weave state, the loop runs until the state ends.
    boss.Work2 = 1;
    int seekers = 0, bombs = 0;
    while (boss.Work2 == 1) {
      RunHeld(0, 31000, 1);
      seekers += Born(64);
      bombs += Born(63);
    }
    EXPECT_EQ(seekers, c.seekers) << c.rank;
    EXPECT_EQ(bombs, c.bombs) << c.rank;
  }
}

TEST_F(BossFourTest, HuntFansOnlyOnceTheTurretIsGoneButAlwaysRecoils) {
  for (bool turret : {true, false}) {
    SetUp();
    Spawn(230, 500, 240);
    Enemy& boss = s.Enemies[0];
    // Clearing slot 1 removes the 236 turret before the hunt starts.
    if (!turret) s.Enemies[1].Type = 0;
    boss.Work2 = 3;
    int missiles = 0, blasts = 0, fan = 0;
    for (int t = 1; t <= 81; ++t) {
      ClearBullets();
      Frames(1);
      missiles += Born(62);
      blasts += Born(237) + Born(238);
      fan += Bullets(105);
      if (t == 68) {
        // By frame 68 two blasts of type 237 or 238 have appeared, with or without the turret.
        EXPECT_EQ(blasts, 2);
      }
    }
    // The recoil leaves the same VX of 34144 after 81 frames in both cases.
    EXPECT_EQ(boss.VX, 34144);
    EXPECT_EQ(fan, turret ? 0 : 12);
    EXPECT_EQ(missiles, turret ? 3 * 3 : 0);  // three each 25 frames at rank 0
    // Work5 is set only when the turret is there.
    EXPECT_EQ(boss.Work5, turret ? 1 : 0);
  }
}

TEST_F(BossFourTest, TwinStreamFiresAnAimedPairEveryFrame) {
  Spawn(230, 500, 240);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 12;
  // Work4 starts at -1977 and rises 200 a frame.
  boss.Work4 = -1977;
  int heavy = 0;
  for (int t = 1; t <= 241; ++t) {
    ClearBullets();
    Frames(1);
    EXPECT_EQ(Bullets(109), 2) << t;
    heavy += Bullets(102);
  }
  EXPECT_EQ(heavy, 4 * 2);  // 200 a frame passes 10000 each 51 frames
  // After its 241 frames the twin stream hands over to state 3.
  EXPECT_EQ(boss.Work2, 3);
}

TEST_F(BossFourTest, MarkerBlinksThenLaunchesABeamThatCrossesItsRow) {
  struct Case {
    int rank, index, frames, cell;
  } cases[] = {{0, 3, 25, 703}, {0, 12, 25, 708}, {300000, 0, 3, 700}};
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    Spawn(233, 580, 100, c.index);
    const Enemy& marker = s.Enemies[0];
    Frames(1);
    // frames - 2 is odd in each case here, so after the first frame the marker shows its own
    // picture.
    EXPECT_EQ(marker.Cell, (c.frames - 2) % 2 == 0 ? 1001 : c.cell) << c.rank;
    // The marker is alive through frame frames - 1 and is replaced by a type-235 beam on the next
    // frame.
    Frames(c.frames - 2);
    EXPECT_EQ(Busy(233), 1);
    Frames(1);
    EXPECT_EQ(Busy(233), 0);
    ASSERT_EQ(Busy(235), 1);
    const Enemy& beam = s.Enemies[SlotsOf(235)[0]];
    EXPECT_EQ(beam.Y, 100 * kPx);
    // The beam flies along the marker's row at 90000 units a frame leftward.
    EXPECT_EQ(beam.VX, -90000);
    // The beam is alive through its 14th frame and gone on the 15th.
    Frames(13);
    EXPECT_EQ(Busy(235), 1);
    Frames(1);
    EXPECT_EQ(Busy(235), 0);  // gone past -320 pixels
  }
}

TEST_F(BossFourTest, FlamesAndBlastsLiveTheirShortLives) {
  // A flame of type 232, a type-237 blast and a type-238 shot in slots 0 to 2.
  Spawn(232, 300, 200, -100, 0);
  Spawn(237, 300, 300);
  Spawn(238, 600, 400);
  const Enemy& flame = s.Enemies[0];
  const Enemy& blast = s.Enemies[1];
  const Enemy& shot = s.Enemies[2];
  Frames(1);
  EXPECT_EQ(flame.Cell, 692);
  // On its first frame the blast neither takes nor gives contact; on frames 2 to 4 it can touch,
  // and on frame 5 it is back to no contact with picture 248.
  EXPECT_EQ(blast.Flags, EF_NOTARGET | EF_NOCONTACT);
  EXPECT_EQ(shot.Cell, 1001);
  // The shot flies left at 8 pixels a frame, blank on its first frame and showing 709 from the
  // second.
  EXPECT_EQ(shot.VX, -8192);
  Frames(1);
  EXPECT_EQ(flame.Cell, 694);
  EXPECT_EQ(blast.Flags, EF_NOTARGET);
  EXPECT_EQ(blast.Cell, 249);
  EXPECT_EQ(shot.Cell, 709);
  Frames(3);
  EXPECT_EQ(blast.Flags, EF_NOTARGET | EF_NOCONTACT);
  EXPECT_EQ(blast.Cell, 248);
  Frames(3);
  EXPECT_EQ(flame.Cell, 695);  // the eighth frame moves to the following picture
  // The blast lives 7 frames and is gone after the 8th.
  EXPECT_EQ(Busy(237), 0);
  Frames(39);
  // The flame is alive after 1 + 1 + 3 + 3 + 39 = 47 frames and gone on the 48th.
  EXPECT_EQ(Busy(232), 1);
  Frames(1);
  EXPECT_EQ(Busy(232), 0);
}

}  // namespace
