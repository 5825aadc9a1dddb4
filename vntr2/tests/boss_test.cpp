// Tests of the bosses of stages 1 and 2: their parts, phase sequences under forced hit points,
// the volleys and spawns of each phase, and what their parts do when a boss or a part dies.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;
using BossTest = EnemySceneTest;

// (phase, frames it lasted) for each phase the boss went through in the frames run.
using Phases = std::vector<std::pair<int, int>>;

using BossRun = EnemySceneTest;

// ---- stage 1 boss ----

TEST_F(BossTest, StageOneBossBringsItsPartsAndTheGauge) {
  // The boss takes slot 0 and falls in at 9232 units a frame, with parts 205, 206 and 202 in slots
  // 1 to 3.
  ASSERT_EQ(Spawn(201, 500, 100), 0);
  EXPECT_EQ(s.Enemies[0].VY, 9232);
  EXPECT_EQ(s.Enemies[1].Type, 205);
  EXPECT_EQ(s.Enemies[2].Type, 206);
  EXPECT_EQ(s.Enemies[3].Type, 202);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.Enemies[i].Parent, 0);
  EXPECT_EQ(s.Enemies[1].Timer, 248);  // the watching part's picture base
  // The gauge is on with a maximum of 18000.
  EXPECT_EQ(s.BossGaugeOn, 1);
  EXPECT_EQ(s.BossMaxHp, 18000);
  Frames(1);
  const Enemy& boss = s.Enemies[0];
  EXPECT_EQ(s.Enemies[3].X, boss.X);
  // The upper part 202 sits 64 pixels above the boss and blinks from 571 to 570.
  EXPECT_EQ(s.Enemies[3].Y, boss.Y - 65536);
  EXPECT_EQ(s.Enemies[3].Cell, 571);
  Frames(1);
  EXPECT_EQ(s.Enemies[3].Cell, 570);
  // The watching part 205 sits 16 pixels left of the boss and 104 pixels above it.
  EXPECT_EQ(s.Enemies[1].X, boss.X - 16384);
  EXPECT_EQ(s.Enemies[1].Y, boss.Y - 106496);
}

TEST_F(BossRun, StageOneBossCyclesThroughItsPhases) {
  Spawn(201, 500, 100);
  // Hit points are held at the maximum 18000 for 1400 frames.
  const Phases p = RunHeld(0, 18000, 1400);
  ASSERT_GE(p.size(), 6u);
  EXPECT_EQ(p[0], std::make_pair(0, 61));  // VY 9232 falls by 152 a frame below 0
  EXPECT_EQ(p[1], std::make_pair(1, 161));
  // After attack A, lasting 161 frames, either the drop loop 2 for 93 frames or the spray 102 for
  // 97 frames follows.
  ASSERT_TRUE(p[2].first == 2 || p[2].first == 102);
  EXPECT_EQ(p[2].second, p[2].first == 2 ? 93 : 97);
  EXPECT_EQ(p[3].first, 3);
  // The rain state 4 lasts 129 frames before the boss returns to 0.
  EXPECT_EQ(p[4], std::make_pair(4, 129));
  EXPECT_EQ(p[5].first, 0);
  std::set<int> afterAttack;
  for (std::size_t i = 1; i + 1 < p.size(); ++i)
    if (p[i].first == 1) afterAttack.insert(p[i + 1].first);
  EXPECT_TRUE(afterAttack.count(2) + afterAttack.count(102) >= 1);
  EXPECT_EQ(s.Enemies[0].Type, 201);  // it leaves over the top but stays in the pool
}

TEST_F(BossRun, StageOneBossAttacksWithBBelow5000HitPoints) {
  Spawn(201, 500, 100);
  // Below 5000 hit points each state 0 leads to attack B, 101, which also lasts 161 frames.
  const Phases p = RunHeld(0, 4999, 1400);
  ASSERT_GE(p.size(), 6u);
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    if (p[i].first == 0) {
      EXPECT_EQ(p[i + 1].first, 101);
    }
  EXPECT_EQ(p[1], std::make_pair(101, 161));
}

TEST_F(BossTest, AttackAFiresItsFansOnFourFramesOfEachSixty) {
  SetRank(15000);
  Spawn(201, 500, 240);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 1;
  std::set<int> fans;
  for (int i = 0; i < 150; ++i) {
    ClearBullets();
    Frames(1);
    if (Bullets(102) > 0) {
      fans.insert(boss.Work3);
      // Fans hold 2 × (30000 / 27000) = 2 bullets plus Work3 / 15, so 2, 3, 4 and 5 at Work3 8,
      // 20, 32 and 56.
      EXPECT_EQ(Bullets(102), 2 * ((15000 + 15000) / 27000) + boss.Work3 / 15);
    }
  }
  EXPECT_EQ(fans, (std::set<int>{8, 20, 32, 56}));
}

TEST_F(BossTest, LoopDropPeriodNeverFallsBelowOneFrame) {
  struct Case {
    int rank, period;
  } cases[] = {{0, 22}, {60000, 12}, {126000, 1}, {400000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    SetUp();
    SetRank(c.rank);
    Spawn(201, 500, 240);
    Enemy& boss = s.Enemies[0];
    boss.Work2 = 1;
    // Timer 160 ends attack A on the next frame, when the loop's period is chosen into Work1.
    boss.Timer = 160;
    Frames(1);
    ASSERT_TRUE(boss.Work2 == 2 || boss.Work2 == 102);
    // The period falls from 22 at rank 0 to 12 at 60000 and stays at 1 for 126000 and 400000.
    EXPECT_EQ(boss.Work1, c.period);
  }
  // A period of one drops two type-63 enemies every frame of the loop.
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 2;
  boss.Timer = 0;
  const int before = Busy(63);
  Frames(3);
  // With period one, three frames drop six type-63 enemies.
  EXPECT_EQ(Busy(63), before + 6);
}

TEST_F(BossTest, SprayReleasesItsDropletsAtOnceAndTheyTurnBack) {
  SetRank(20480);
  Spawn(201, 500, 240);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 102;
  boss.Timer = 0;
  boss.VY = 0;
  // For 35 frames no droplet appears, while the watching part is blank and the overlay in slot 2
  // shows 273.
  Frames(35);
  EXPECT_EQ(Busy(207), 0);
  EXPECT_EQ(s.Enemies[1].Cell, 1001);  // the watching part hides
  EXPECT_EQ(s.Enemies[2].Cell, 273);   // the overlay shows the spray picture
  Frames(1);
  const std::vector<int> drops = SlotsOf(207);
  // On the 36th frame all droplets come at once, 20480 / 2048 + 32 = 42 of them.
  ASSERT_EQ(drops.size(), 20480u / 2048 + 32);
  EXPECT_EQ(boss.VY, 0);
  const Enemy& last = s.Enemies[drops.back()];
  const int n = static_cast<int>(drops.size()) - 1;
  // The last droplet, n = 41, starts at VX -20992 and VY 5248.
  EXPECT_EQ(last.VX, -512 * n);
  EXPECT_EQ(last.VY, 128 * n);
  Frames(19);
  // Nineteen frames later its velocity is reversed and halved, VX 10496 and VY -2624.
  EXPECT_EQ(last.VX, 512 * n / 2);
  EXPECT_EQ(last.VY, -128 * n / 2);
  // All droplets are gone within 36 more frames.
  Frames(36);
  EXPECT_EQ(Busy(207), 0);
}

TEST_F(BossTest, WatchingPartTurnsOnlyBeyondFortyPixels) {
  Spawn(201, 500, 240);
  Enemy& boss = s.Enemies[0];
  // In the rain phase before its debris the boss holds still.
  boss.Work2 = 4;
  boss.VY = 0;
  struct Case {
    int below, cell;  // the target's distance below the part, in pixels
  } cases[] = {{0, 249}, {40, 249}, {41, 250}, {-40, 249}, {-41, 248}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    boss.Timer = 0;
    // The target sits on the watching part's row, 104 pixels above the boss at 240, plus the
    // case's distance.
    Target(320, 240 - 104 + c.below);
    Frames(1);
    EXPECT_EQ(s.Enemies[1].Y, boss.Y - 106496);
    EXPECT_EQ(s.Enemies[1].Cell, c.cell);
  }
}

TEST_F(BossTest, StageOneBossWreckKeepsItsPartsAndShowsTheWatcherBroken) {
  Spawn(201, 500, 240);
  Enemy& boss = s.Enemies[0];
  Frames(1);
  boss.Hp = 1;
  // The -152 allows for VY falling by 152 in the next frame, so the shot meets the boss's hit
  // point after its move.
  Buki& shot = Shot(0, boss.X + boss.HitDX + boss.VX, boss.Y + boss.HitDY + boss.VY - 152, 10);
  Frames(1);
  shot.Kind = 0;
  ASSERT_EQ(boss.Type, 48);
  // The wreck is untouchable and drifts at VX 1024 and VY 2048.
  EXPECT_EQ(boss.Flags, EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN);
  EXPECT_EQ(boss.VX, 1024);
  EXPECT_EQ(boss.VY, 2048);
  Frames(1);
  // The watching part shows its broken picture, its base 248 plus 3.
  EXPECT_EQ(s.Enemies[1].Cell, 248 + 3);
  EXPECT_EQ(s.Enemies[2].Type, 206);
  EXPECT_EQ(s.Enemies[3].Type, 202);
  // When the wreck is gone the parts go with it.
  Frames(60);
  EXPECT_EQ(Busy(205) + Busy(206) + Busy(202), 0);
}

TEST_F(BossTest, UpperPartBreaksIntoItsUntouchableForm) {
  Spawn(201, 500, 240);
  Enemy& upper = s.Enemies[3];
  Frames(1);
  upper.Hp = 1;
  const Enemy& boss = s.Enemies[0];
  // The shot is placed 64 pixels above the boss's next position, where the upper part will be.
  Buki& shot = Shot(0, boss.X + boss.VX, boss.Y + boss.VY - 152 - 65536, 10);
  Frames(1);
  shot.Kind = 0;
  const std::vector<int> broken = SlotsOf(203);
  ASSERT_EQ(broken.size(), 1u);
  const Enemy& b = s.Enemies[broken[0]];
  EXPECT_EQ(b.Parent, 0);
  // The broken form of type 203 keeps the boss as parent and can neither be targeted nor touched.
  EXPECT_EQ(b.Flags & (EF_NOTARGET | EF_NOCONTACT), EF_NOTARGET | EF_NOCONTACT);
  Frames(1);
  // It still follows 64 pixels above the boss.
  EXPECT_EQ(b.Y, boss.Y - 65536);
}

TEST_F(BossTest, RainDropsDebrisThatDriftsFromTheMiddle) {
  SetRank(40000);
  Spawn(201, 500, 240);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 4;
  boss.Timer = 0;
  // No debris for 64 frames; the 65th frame drops the first piece.
  Frames(64);
  EXPECT_EQ(Busy(204), 0);
  Frames(1);
  ASSERT_EQ(Busy(204), 1);
  const Enemy& d = s.Enemies[SlotsOf(204)[0]];
  // A piece drifts from the x = 480 pixel line at 1/256 of its distance from it, so one at 500
  // pixels gets VX 20480 / 256 = 80.
  EXPECT_EQ(d.VX, (d.X - d.VX - 491520) / 256);
  // One piece a frame while 64 < Timer < Rank / 4000 + 80.
  Frames(40);
  int total = 0;
  for (const Enemy& e : s.Enemies) total += e.Type == 204;
  // At rank 40000 at most 40000 / 4000 + 80 - 65 = 25 pieces have fallen by then.
  EXPECT_LE(total, 40000 / 4000 + 80 - 65);
  EXPECT_GE(total, 1);
}

// ---- stage 2 boss ----

TEST_F(BossTest, StageTwoBossBringsItsPartsAndChain) {
  ASSERT_EQ(Spawn(210, 560, 400), 0);
  // The four parts take slots 1 to 4 in this order, each with Parent 0.
  const int types[] = {216, 211, 213, 217};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Enemies[i + 1].Type, types[i]);
    EXPECT_EQ(s.Enemies[i + 1].Parent, 0);
  }
  // At spawn the part in slot 1 sits 56 pixels right of the boss and the one in slot 4 56 pixels
  // above it.
  EXPECT_EQ(s.Enemies[1].X, 560 * 1024 + 57344);
  EXPECT_EQ(s.Enemies[4].Y, 400 * 1024 - 57344);
  EXPECT_EQ(s.Enemies[3].Work5, 0);  // the intact cannon
  // Twenty-five chain links of type 212 fill slots 5 to 29; the first hangs from the boss and each
  // later one from the slot before it.
  EXPECT_EQ(Busy(212), 25);
  EXPECT_EQ(s.Enemies[5].Parent, 0);
  EXPECT_EQ(s.Enemies[29].Parent, 28);
  Frames(1);
  const Enemy& boss = s.Enemies[0];
  // After a frame the parts sit 58, 96 and 114 pixels left of the boss, and the chain root 64
  // pixels left plus its own VX.
  EXPECT_EQ(s.Enemies[2].X, boss.X - 59392);
  EXPECT_EQ(s.Enemies[3].X, boss.X - 98304);
  EXPECT_EQ(s.Enemies[4].X, boss.X - 116736);
  EXPECT_EQ(s.Enemies[5].X, boss.X - 65536 + s.Enemies[5].VX);
}

TEST_F(BossRun, StageTwoBossCyclesThroughItsPhases) {
  Spawn(210, 560, 400);
  Phases p = RunHeld(0, 22200, 900);
  ASSERT_GE(p.size(), 6u);
  EXPECT_EQ(p[0].first, 0);
  // Held at 22200 hit points the boss cycles through states 1 to 5 with these lengths and then
  // back to 1.
  const Phases cycle = {{1, 121}, {2, 201}, {3, 161}, {4, 161}, {5, 81}};
  EXPECT_EQ(Phases(p.begin() + 1, p.begin() + 6), cycle);
  ASSERT_GE(p.size(), 7u);
  EXPECT_EQ(p[6].first, 1);

  // Below 7200 hit points the beam leads to the fury, and the fury back to the rise.
  SetUp();
  Spawn(210, 560, 400);
  // At 7199 the fury state 6 of 161 frames follows the beam and leads back to state 4.
  p = RunHeld(0, 7199, 1400);
  ASSERT_GE(p.size(), 9u);
  EXPECT_EQ(p[5], std::make_pair(5, 81));
  EXPECT_EQ(p[6], std::make_pair(6, 161));
  EXPECT_EQ(p[7], std::make_pair(4, 161));
  EXPECT_EQ(p[8], std::make_pair(5, 81));
}

TEST_F(BossTest, AimedStreamRunsOnlyBetweenItsTimes) {
  SetRank(20480);
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 1;
  // Timer 120 ends the 121-frame state 1 on the next frame.
  boss.Timer = 120;
  Frames(1);
  ASSERT_EQ(boss.Work2, 2);
  // Work1 becomes 20480 / 2048 + 95 = 105.
  EXPECT_EQ(boss.Work1, 20480 / 2048 + 95);
  std::vector<int> streamed;
  while (boss.Work2 == 2) {
    ClearBullets();
    Frames(1);
    if (Bullets(106) > 0) {
      EXPECT_EQ(Bullets(106), 4);
      streamed.push_back(boss.Timer);
    }
    if (boss.Timer == 60) {
      // By Timer 60, 20480 / 10000 + 2 = 4 seekers of type 64 are alive.
      EXPECT_EQ(Busy(64), 20480 / 10000 + 2);
    }
  }
  ASSERT_FALSE(streamed.empty());
  // Four type-106 bullets each frame from Timer 91 to 20480 / 2048 + 94 = 104, fourteen frames in
  // all.
  EXPECT_EQ(streamed.front(), 91);
  EXPECT_EQ(streamed.back(), 20480 / 2048 + 94);
  EXPECT_EQ(streamed.size(), 14u);
}

TEST_F(BossTest, ChainRootIsHarmfulOnlyLateInTheLash) {
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 2;
  // Timer 200 ends the lash setup, so the next frame starts state 3.
  boss.Timer = 200;
  int harmful = 0;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    for (int slot = 5; slot < 30; ++slot) {
      const Enemy& link = s.Enemies[slot];
      ASSERT_EQ(link.Type, 212);
      const bool harms = !(link.Flags & EF_NOCONTACT);
      if (!harms) continue;
      // Only the root link in slot 5 ever harms, only in state 3 after Timer 60, and only with Age
      // 1000.
      EXPECT_EQ(slot, 5);
      EXPECT_EQ(boss.Work2, 3);
      EXPECT_GT(boss.Timer, 60);
      EXPECT_EQ(link.Age, 1000);
      ++harmful;
    }
  }
  EXPECT_EQ(harmful, 100);  // lash frames 61 to 160
}

TEST_F(BossTest, ChainBurstsWhenTheBossIsWrecked) {
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  Frames(1);
  boss.Hp = 1;
  Buki& shot = Shot(0, boss.X + boss.HitDX + boss.VX, boss.Y + boss.HitDY + boss.VY, 10);
  Frames(1);
  shot.Kind = 0;
  ASSERT_EQ(boss.Type, 48);
  EXPECT_EQ(s.Enemies[4].Type, 0);  // the lower part goes at once
  // Each link turns into a wreck after the one before it, down the chain in the same frame.
  for (int slot = 5; slot < 30; ++slot) {
    EXPECT_EQ(s.Enemies[slot].Type, 49);
    EXPECT_EQ(s.Enemies[slot].Flags, EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN);
  }
  // By the next frame every link is gone and none is left as a wreck.
  Frames(1);
  EXPECT_EQ(Busy(212), 0);
  for (int slot = 5; slot < 30; ++slot) EXPECT_NE(s.Enemies[slot].Type, 49);
  EXPECT_EQ(s.Enemies[2].Type, 211);  // the shield, cannon and indicator stay with the wreck
  EXPECT_EQ(s.Enemies[3].Type, 213);
  EXPECT_EQ(s.Enemies[1].Type, 216);
}

TEST_F(BossTest, BrokenCannonFiresItsLastShotsThenFallsSilent) {
  SetRank(4000);
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  Enemy& cannon = s.Enemies[3];
  Frames(1);
  cannon.Hp = 1;
  // The boss moves first in the frame; the cannon takes its place 96 px left and 136 px down.
  Buki& shot = Shot(0, boss.X + boss.VX - 98304 + 16384, boss.Y + boss.VY + 139264, 10);
  ClearBullets();
  Frames(1);
  shot.Kind = 0;
  const std::vector<int> cannons = SlotsOf(213);
  ASSERT_EQ(cannons.size(), 1u);
  const Enemy& broken = s.Enemies[cannons[0]];
  // The broken cannon has Work5 1 and still has the boss as parent.
  EXPECT_EQ(broken.Work5, 1);
  EXPECT_EQ(broken.Parent, 0);
  int shots = 0;
  for (int i = 0; i < 80; ++i) {
    ClearBullets();
    Frames(1);
    // It fires at most one type-101 shot a frame, 4000 / 400 + 32 = 42 in all over 80 frames.
    EXPECT_LE(Bullets(101), 1);
    shots += Bullets(101);
  }
  EXPECT_EQ(shots, 4000 / 400 + 32);
  // Then it shows 649 and can neither be targeted nor touched.
  EXPECT_EQ(broken.Cell, 649);
  EXPECT_EQ(broken.Flags, EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN);
}

TEST_F(BossTest, BeamLastsFortyNineFramesOfItsPhase) {
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  boss.Work2 = 4;
  // Timer 150 leaves the charge state 4 with about ten frames to run.
  boss.Timer = 150;
  int charge = 0;
  while (boss.Work2 == 4) {
    Frames(1);
    charge += Busy(41) > 0;  // the charge bursts into sparks
  }
  EXPECT_GT(charge, 0);
  ASSERT_EQ(boss.Work2, 5);
  int beams = 0;
  while (boss.Work2 == 5) {
    Frames(1);
    if (Busy(214) == 0) continue;
    // While the beam shows there are 20 type-214 enemies and one of type 215.
    EXPECT_EQ(Busy(214), 20);
    EXPECT_EQ(Busy(215), 1);
    ++beams;
  }
  // Of the beam state's frames, 49 show the beam.
  EXPECT_EQ(beams, 49);
}

TEST_F(BossTest, HitIndicatorShowsTheFramesTheBossLostHitPoints) {
  Spawn(210, 560, 300);
  Enemy& boss = s.Enemies[0];
  const Enemy& indicator = s.Enemies[1];
  Frames(2);
  // The indicator shows 670 while the boss keeps its hit points, and 669 for one frame after it
  // loses some.
  EXPECT_EQ(indicator.Cell, 670);
  boss.Hp -= 5;
  Frames(1);
  EXPECT_EQ(indicator.Cell, 669);
  Frames(1);
  EXPECT_EQ(indicator.Cell, 670);
}

}  // namespace
