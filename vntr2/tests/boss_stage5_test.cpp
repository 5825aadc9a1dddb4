// Tests of the boss of stage 5: the form it takes from the players, its transformations and
// satellites, the chase/hop cycle and the change-over under held hit points, strike frames and
// attacks by rank, the satellites' answers, and the mines, bursts, hunters and edge bombs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;

// Positions are in 1/1024-pixel units, so pixel offsets are written as multiples of this.
constexpr int kPx = 1024;

class BossFiveTest : public EnemySceneTest {
 protected:
  // The boss in form `form` of the given state, its entry transformation skipped.
  Enemy& Boss(int form, int state) {
    // Player 0 is made visible with the chosen character so the boss spawns in that form.
    s.Players[0].Visible = 1;
    s.Players[0].Character = form;
    Spawn(240, 600, 240);
    Enemy& boss = s.Enemies[0];
    // Work4 is 8 at spawn, as the form test shows, and 0 once the transformation is over.
    boss.Work4 = 0;
    boss.Work2 = state;
    return boss;
  }
  // Runs frames (bullets emptied before each) until the boss sets the attack code; false if it
  // did not within the limit.
  bool UntilCode(int code, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      ClearBullets();
      Frames(1);
      // Child carries the attack code of the current frame.
      if (s.Enemies[0].Child == code) return true;
    }
    return false;
  }
};

TEST_F(BossFiveTest, TakesThePlayingCharactersFormAfterEightFrames) {
  struct Case {
    int visible0, character0, visible1, character1, form;
  } cases[] = {{1, 2, 0, 3, 2}, {0, 2, 1, 3, 3}, {1, 1, 1, 3, 1}, {0, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    s.Players[0].Visible = c.visible0;
    s.Players[0].Character = c.character0;
    s.Players[1].Visible = c.visible1;
    s.Players[1].Character = c.character1;
    Spawn(240, 600, 240);
    const Enemy& boss = s.Enemies[0];
    // The chosen form is written both to Work3 and to Work5, and Work4 starts at 8.
    EXPECT_EQ(boss.Work3, c.form);
    EXPECT_EQ(boss.Work5, c.form);
    EXPECT_EQ(boss.Work4, 8);
    std::vector<int> cells;
    for (int i = 0; i < 8; ++i) {
      Frames(1);
      cells.push_back(boss.Cell);
    }
    // The transformation shows 750 to 753, two frames each.
    EXPECT_EQ(cells, (std::vector<int>{750, 750, 751, 751, 752, 752, 753, 753}));
    // By the end of the transformation form 2 has two type-241 satellites and form 3 two type-242
    // ones.
    EXPECT_EQ(Busy(241), c.form == 2 ? 2 : 0);
    EXPECT_EQ(Busy(242), c.form == 3 ? 2 : 0);
    Frames(1);
    // On the ninth frame the form's own picture shows, 232 + 4 × form, so 240 for form 2.
    EXPECT_EQ(boss.Cell, 232 + 4 * c.form);
    EXPECT_EQ(boss.Work2, 0);
  }
}

TEST_F(BossFiveTest, ChaseAndHopCycleThroughTheFormsWithTheirSatellites) {
  s.Players[0].Visible = 1;
  Spawn(240, 600, 240);
  const auto p = RunHeld(0, 25600, 4 * 514);
  ASSERT_GE(p.size(), 7u);
  // The first chase adds the 8 spawn frames of transformation to its 241; later chases add 16
  // frames of transformation, and each hop lasts 241.
  EXPECT_EQ(p[0], std::make_pair(0, 8 + 241));
  EXPECT_EQ(p[1], std::make_pair(1, 241));
  EXPECT_EQ(p[2], std::make_pair(0, 16 + 241));
  EXPECT_EQ(p[3], std::make_pair(1, 241));
  // Each hop hands over to the following form; satellites only in forms 2 and 3.
  SetUp();
  s.Players[0].Visible = 1;
  Spawn(240, 600, 240);
  const Enemy& boss = s.Enemies[0];
  std::vector<int> forms;
  for (int i = 0; i < 5 * 514; ++i) {
    RunHeld(0, 25600, 1);
    // This condition marks the frame where a chase begins after its transformation, so each form
    // is recorded once.
    if (boss.Work4 == 0 && boss.Work2 == 0 && boss.Timer == 100) {
      forms.push_back(boss.Work3);
      EXPECT_EQ(Busy(241), boss.Work3 == 2 ? 2 : 0) << boss.Work3;
      EXPECT_EQ(Busy(242), boss.Work3 == 3 ? 2 : 0) << boss.Work3;
    }
  }
  // Forms advance one per hop and wrap from 3 back to 0.
  EXPECT_EQ(forms, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(BossFiveTest, ChangeOverMidTransformationThenFinalFormInThePlayersShape) {
  s.Players[0].Visible = 1;
  s.Players[0].Character = 2;
  Spawn(240, 600, 240);
  const Enemy& boss = s.Enemies[0];
  // Three frames in, the spawn transformation is still running.
  Frames(3);
  ASSERT_GT(boss.Work4, 0);
  int satellites = 0;
  // Dropping to 10000 hit points switches to state 2 in that frame, with a fresh 16-frame
  // transformation and Timer 0.
  RunHeld(0, 10000, 1);
  EXPECT_EQ(boss.Work2, 2);
  EXPECT_EQ(boss.Work4, 16);
  EXPECT_EQ(boss.Timer, 0);
  // Forty-seven frames later the boss is in the final state 11 without any satellite born.
  for (int i = 0; i < 47; ++i) {
    RunHeld(0, 10000, 1);
    satellites += Born(241);
  }
  EXPECT_EQ(satellites, 0);  // the change-over transformation brings none
  ASSERT_EQ(boss.Work2, 11);
  EXPECT_EQ(boss.Timer, 1);
  // It stands in form 0 with the player's form 2 pending in Work5, moving down at 1600.
  EXPECT_EQ(boss.Work3, 0);
  EXPECT_EQ(boss.Work5, 2);
  EXPECT_EQ(boss.VY, 1600);
  // The frame of the change began a transformation toward the old requested form, which now ends
  // in form 0; a second one brings the player's form and its satellites.
  EXPECT_EQ(boss.Work4, 16);
  // The first 16 frames still bring no satellites; by frame 33 form 2 is reached with its two 241
  // satellites.
  for (int i = 0; i < 17 + 16; ++i) {
    RunHeld(0, 10000, 1);
    satellites += Born(241);
    if (i == 15) {
      EXPECT_EQ(satellites, 0);
    }
  }
  EXPECT_EQ(boss.Work3, 2);
  EXPECT_EQ(satellites, 2);
  EXPECT_EQ(boss.Work2, 11);
}

TEST_F(BossFiveTest, StrikeFramesOfTheHopByRank) {
  struct Case {
    int rank;
    std::set<int> frames;
    int mines;
  } cases[] = {{0, {25, 29}, 15}, {25000, {25, 28, 29}, 23}, {50000, {25, 27, 28, 29}, 31}};
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    // Form 0 forced straight into the hop.
    Enemy& boss = Boss(0, 1);
    std::set<int> frames;
    int mines = 0;
    for (int t = 0; t <= 240; ++t) {
      Frames(1);
      if (boss.Child == 200) frames.insert(t % 30);
      mines += Born(243);
      // A strike at frame 25 of a period comes only after t = 40, so rank 0 gets two strikes in
      // each of 8 periods less the one at t = 25, 2 × 8 - 1 = 15 mines.
      if (boss.Child == 200 && t % 30 == 25) {
        EXPECT_GT(t, 40);
      }
    }
    // After 241 frames the hop has ended and form 1 is pending in Work5.
    EXPECT_EQ(boss.Work2, 0);
    EXPECT_EQ(boss.Work5, 1);
    EXPECT_EQ(frames, c.frames) << c.rank;
    EXPECT_EQ(mines, c.mines) << c.rank;
  }
}

TEST_F(BossFiveTest, AttacksByCodeAndRank) {
  struct Case {
    int form, state, code, rank, type;
    int bullets, seekers;
  } cases[] = {
      {0, 0, 100, 0, 109, 5, 0},      {0, 0, 100, 28000, 109, 9, 0}, {1, 0, 101, 0, 105, 0, 1},
      {1, 0, 101, 28000, 105, 2, 1},  {2, 0, 102, 28000, 207, 3, 0}, {0, 11, 300, 0, 109, 16, 0},
      {0, 11, 300, 4096, 109, 18, 0}, {1, 11, 301, 0, 105, 24, 0},   {1, 11, 301, 0, 103, 24, 0},
  };
  // Child carries only the base code, 100, 101 or 300 in these cases, and each table code is that
  // base plus the form; rank raises the form-0 chase from 5 to 9 and the form-0 final state from
  // 16 to 18.
  for (const Case& c : cases) {
    SetUp();
    SetRank(c.rank);
    Boss(c.form, c.state);
    ASSERT_TRUE(UntilCode(c.code - c.form)) << c.code;
    EXPECT_EQ(Bullets(c.type), c.bullets) << c.code << " " << c.rank << " " << c.type;
    EXPECT_EQ(Born(64), c.seekers) << c.code;
  }
}

TEST_F(BossFiveTest, BoomerangsOnlyWhenAStrikeFallsBeforeTheLastFrame) {
  // The code is read after the hop has counted its frame, so frame 29 of the period needs a strike
  // at 28, which the rank brings from 25000 on.
  for (int rank : {0, 25000}) {
    SetUp();
    SetRank(rank);
    Boss(3, 1);
    int boomerangs = 0;
    for (int t = 0; t <= 240; ++t) {
      Frames(1);
      boomerangs += Born(246);
    }
    // m is 27000 / 15000 + 1 = 2 at rank 25000, so 8 periods × 2 × 2 = 32 boomerangs.
    const int m = (rank + 2000) / 15000 + 1;
    EXPECT_EQ(boomerangs, rank == 0 ? 0 : 8 * 2 * m) << rank;
  }
}

TEST_F(BossFiveTest, WavePairAnswersEachCodeAndFirstRechoosesOnThe33rdFinalCode) {
  Target(320, 241);
  Enemy& boss = Boss(2, 0);
  // The two wave satellites differ only in the fourth spawn argument, 0 and 32.
  Spawn(241, 600, 240, 0, 0, 0);
  Spawn(241, 600, 240, 32, 0, 0);
  // The chase code brings two type-107 bullets.
  ASSERT_TRUE(UntilCode(100));
  EXPECT_EQ(Bullets(107), 2);
  // In the hop the code 200 brings two seekers.
  boss.Work2 = 1;
  ASSERT_TRUE(UntilCode(200));
  EXPECT_EQ(Born(64), 2);
  boss.Work2 = 11;
  const Enemy& wave = s.Enemies[1];
  ASSERT_EQ(wave.Type, 241);
  int codes = 0;
  // The final code 300 brings eight type-107 bullets while Timer % 240 is below 200.
  while (codes < 32) {
    ASSERT_TRUE(UntilCode(300));
    ++codes;
    if (boss.Timer % 240 < 200) {
      EXPECT_EQ(Bullets(107), 2 * 4);
    }
  }
  // After 32 final codes the first satellite has counted to 32 in Work4 with Work2 at 0.
  EXPECT_EQ(wave.Work4, 32);
  EXPECT_EQ(wave.Work2, 0);
  ASSERT_TRUE(UntilCode(300));
  // On the 33rd code it re-chooses Work2 from the target's 241-pixel row in units, 246784 % 3 = 1,
  // and Work4 from the boss's Timer % 3.
  EXPECT_EQ(wave.Work2, (241 * kPx) % 3);
  EXPECT_EQ(wave.Work4, boss.Timer % 3);
  // A change of form removes the pair.
  boss.Work5 = 3;
  boss.Work4 = 0;
  Frames(1);
  EXPECT_EQ(Busy(241), 0);
}

TEST_F(BossFiveTest, RingPairCirclesAndThrowsBombs) {
  Enemy& boss = Boss(3, 0);
  Spawn(242, 600, 240, 0, 0, 0);
  Spawn(242, 600, 240, 32, 0, 0);
  ASSERT_TRUE(UntilCode(100));
  const Enemy& a = s.Enemies[1];
  const Enemy& b = s.Enemies[2];
  // The two X values average to the boss's X.
  EXPECT_EQ(a.X + b.X, 2 * boss.X);  // opposite sides of the boss
  // The chase code brings two type-104 bullets and two type-63 bombs.
  EXPECT_EQ(Bullets(104), 2);
  EXPECT_EQ(Born(63), 2);
  boss.Work2 = 11;
  ASSERT_TRUE(UntilCode(300));
  // The final code 300 throws two type-247 edge bombs.
  EXPECT_EQ(Born(247), 2);
}

TEST_F(BossFiveTest, MineBurstsWhetherShotOrDrainedAndPaysOnlyWhenShot) {
  for (bool shot : {true, false}) {
    SetUp();
    Spawn(243, 300, 240);
    Enemy& mine = s.Enemies[0];
    // A new mine moves right at 2590 to 5101 units a frame and at a VY from just above -2048 up to
    // 2048.
    EXPECT_GE(mine.VX, 2590);
    EXPECT_LT(mine.VX, 2590 + 2512);
    EXPECT_GT(mine.VY, 2048 - 4096);
    EXPECT_LE(mine.VY, 2048);
    if (shot) {
      // The shot is placed where the mine will be after its next move.
      Buki& b = Shot(0, mine.X + mine.VX - 172, mine.Y + mine.VY, 100);
      Frames(1);
      b.Kind = 0;
    } else {
      // Timer 100 drains the mine into its burst within six frames.
      mine.Timer = 100;
      Frames(6);
    }
    EXPECT_EQ(Busy(243), 0) << shot;
    EXPECT_EQ(Busy(244), 1) << shot;
    // Only the shot mine adds 200 to the score.
    EXPECT_EQ(s.Players[0].Score, shot ? 200 : 0);
  }
}

TEST_F(BossFiveTest, BurstFiresItsRingAtSixAndEndsAtEighteen) {
  Spawn(244, 300, 240);
  const Enemy& burst = s.Enemies[0];
  // For five frames the burst shows 249 and fires nothing.
  Frames(5);
  EXPECT_EQ(Bullets(106), 0);
  EXPECT_EQ(burst.Cell, 249);
  Frames(1);
  // The sixth frame fires a ring of eight type-106 bullets and shows 250.
  EXPECT_EQ(Bullets(106), 8);
  EXPECT_EQ(burst.Cell, 250);
  // The burst is alive through frame 17 and gone on frame 18.
  Frames(11);
  EXPECT_EQ(Busy(244), 1);
  Frames(1);
  EXPECT_EQ(Busy(244), 0);
}

TEST_F(BossFiveTest, EdgeBombBurstsWhereItLeavesTheScreen) {
  // The edge bomb starts 4 pixels from the right edge, moving right at 8 pixels a frame.
  Spawn(247, 636, 240, 8192, 0);
  Frames(1);
  EXPECT_EQ(Busy(247), 1);
  EXPECT_EQ(Busy(244), 0);
  Frames(1);
  EXPECT_EQ(Busy(247), 0);
  ASSERT_EQ(Busy(244), 1);
  // The burst appears beyond x = 640 pixels, where the bomb left.
  EXPECT_GT(s.Enemies[SlotsOf(244)[0]].X, 640 * kPx);
}

TEST_F(BossFiveTest, HunterSwervesThenDartsAtTheTarget) {
  Target(100, 400);
  Spawn(245, 500, 100);
  const Enemy& hunter = s.Enemies[0];
  // Work1 holds the frame of the dart, from 32 to 39.
  const int dart = hunter.Work1;
  EXPECT_GE(dart, 32);
  EXPECT_LT(dart, 40);
  Frames(dart);
  const double speed = std::hypot(hunter.VX, hunter.VY);
  // On its dart frame the hunter's speed becomes about 10000 units a frame.
  EXPECT_NEAR(speed, 10000, 3);
  const int vx = hunter.VX, vy = hunter.VY;
  Frames(3);
  // After the dart its velocity no longer changes.
  EXPECT_EQ(hunter.VX, vx);
  EXPECT_EQ(hunter.VY, vy);
}

}  // namespace
