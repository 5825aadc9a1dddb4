// Tests of the enemy types of stages 5 and 6 (170..199) on a scene without a screen: start values,
// the large carrier and its parts, leaders and followers, bursts, projectiles and death links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;

constexpr int kPixel = 1024;

class Stage56EnemyTest : public EnemySceneTest {
 protected:
  void ClearEnemies() {
    for (Enemy& e : s.Enemies) {
      e = Enemy{};
      e.Event = -1;
    }
  }
  // A shot of player 0 that kills the enemy in slot (after its move of this frame) and is used up
  // by the hit, so that nothing the death makes is hit by it again.
  void KillWithShot(int slot) {
    Enemy& e = s.Enemies[slot];
    e.Hp = 1;
    Buki& b = Shot(0, e.X + e.HitDX + e.VX, e.Y + e.HitDY + e.VY, 2);
    b.Pierce = 0;
  }
};

TEST_F(Stage56EnemyTest, StartCasesTakeTheirArgumentsRankAndTarget) {
  struct Case {
    int type, x, vx, vy;
    int VX, VY, Timer, Work1, Work2, Work3, Work4, Work5, Cell;
  };
  SetRank(32000);
  Target(320, 240);
  const Case cases[] = {
      {176, 300, 5, 5, -8192, 0, 0, 0, 0, 0, 0, 0, 720},
      {178, 300, 1, 5, 0, 0, 0, 0, 1, 0, 0, 0, 723},
      // Covers the way to the target's column in 16 frames, braking by a sixteenth.
      {180, 600, 5, 5, -17920, 0, 0, 0, 0, 1120, 1, 0, 726},
      {181, 300, 0, 5, 0, 0, 0, 32000 / 10 - 4000, 0, 0, 0, 0, 258},
      {181, 300, 1, 5, 0, 0, 0, 32000 / 10 - 4000, 0, 0, 1, 0, 259},
      {182, 300, 65536, 98304, 0, 0, 0, 32000 / 16 - 4000, 0, 0, 65536, 98304, 739},
      {185, 300, 5, 5, -12790, 0, 0, 36000, 0, 0, 0, 0, 741},
      {186, 300, 3, -2, 192, -128, 0, 0, 0, 0, 0, 0, 789},
      // A quarter turn down, second generation: the pictures four further on.
      {190, 300, 64, 1, 0, 4096, 0, 0, 0, 764, 64, 1, 764},
      {190, 300, 128, 0, -4096, 0, 0, 0, 0, 760, 128, 0, 760},
      {191, 300, 100, 5, -5696, 0, 0, 0, 0, 0, 0, 0, 772},
      {192, 300, -10, 5, -3936, 0, 0, 0, 0, 0, 0, 0, 776},
      {195, 300, 5, 5, -2048, 0, 0, 0, 0, 0, 0, 0, 783},
      {196, 300, 5, 5, -2048, 0, 0, 0, 0, 0, 0, 0, 784},
      {197, 300, 5, 5, -2048, 0, 0, 0, 0, 0, 0, 0, 785},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.vx % 100);
    ClearEnemies();
    ASSERT_EQ(Spawn(c.type, c.x, 200, c.vx, c.vy), 0);
    const Enemy& e = s.Enemies[0];
    ExpectStart(e, c.VX, c.VY, c.Timer, c.Work1, c.Work2, c.Work3, c.Work4);
    EXPECT_EQ(e.Work5, c.Work5);
    EXPECT_EQ(e.Cell, c.Cell);
  }
}

TEST_F(Stage56EnemyTest, LargeCarrierSpawnsItsPartsSinksIntoItsBandAndReleasesTheScriptWhenItLeaves) {
  const int hull = Spawn(170, 500, 100, 0, 2048);
  ASSERT_GE(hull, 0);
  const std::multiset<int> expected{171, 172, 181, 181, 182, 182, 183, 227};
  std::multiset<int> parts;
  for (const Enemy& e : s.Enemies)
    if (e.Type != 0 && e.Parent == hull) parts.insert(e.Type);
  EXPECT_EQ(parts, expected);
  Frames(200);
  const Enemy& h = s.Enemies[hull];
  EXPECT_EQ(h.VY, 0);
  EXPECT_GT(h.Y, 240 * kPixel);
  EXPECT_LT(h.Y, 330 * kPixel);
  // Parts sit at their places on the hull.
  for (int slot : SlotsOf(172)) EXPECT_EQ(s.Enemies[slot].X, h.X + 168 * kPixel);
  for (int slot : SlotsOf(183)) EXPECT_EQ(s.Enemies[slot].Y, h.Y - 136 * kPixel);

  // It leaves beyond 1040 px, however long it stayed outside the screen before.
  ClearEnemies();
  const int leaving = Spawn(170, 1030, 280, 16384, 0);
  s.ScriptWait = 1;
  Frames(1);
  EXPECT_EQ(s.Enemies[leaving].Type, 170);
  EXPECT_EQ(s.ScriptWait, 1);
  Frames(1);
  EXPECT_NE(s.Enemies[leaving].Type, 170);
  EXPECT_EQ(s.ScriptWait, 0);
  Frames(1);
  for (int type : {172, 181, 182, 183, 227}) EXPECT_EQ(Busy(type), 0) << type;
  // The upper part rises away burning.
  ASSERT_EQ(SlotsOf(171).size(), 1u);
  EXPECT_EQ(s.Enemies[SlotsOf(171)[0]].VY, -1024);
}

TEST_F(Stage56EnemyTest, DestroyedHullLeavesWrecksOfItsPartsTheUpperPartBurnsAndTheOffsetTurretsTimeOut) {
  const int hull = Spawn(170, 400, 280, 0, 0);
  Frames(1);
  KillWithShot(hull);
  const int score = s.Players[0].Score;
  Frames(1);
  EXPECT_EQ(s.BukiTable[0][0].Kind, 0);
  // Only the hull pays: the offset turrets end without score.
  EXPECT_EQ(s.Players[0].Score - score, 50000);
  EXPECT_EQ(s.Enemies[hull].Type, 48);
  for (int type : {170, 172, 181, 182, 183}) EXPECT_EQ(Busy(type), 0) << type;
  std::multiset<int> wreckCells;
  for (const Enemy& e : s.Enemies)
    if (e.Type == 48) wreckCells.insert(e.Cell);
  EXPECT_EQ(wreckCells, (std::multiset<int>{745, 258, 259, 728, 1001}));

  const std::vector<int> upper = SlotsOf(171);
  ASSERT_EQ(upper.size(), 1u);
  const Enemy& u = s.Enemies[upper[0]];
  const int vy = u.VY;
  const int sparks = Busy(36) + Busy(37);
  Frames(1);
  EXPECT_EQ(u.VY, vy - 512);
  EXPECT_GE(Busy(36) + Busy(37), sparks + 3);  // a kind-0 explosion every frame
  // It is removed in the first step that finds it above -256 px.
  std::vector<int> heights;
  while (u.Type == 171 && heights.size() < 100) {
    heights.push_back(u.Y);
    Frames(1);
  }
  ASSERT_NE(u.Type, 171);
  ASSERT_GE(heights.size(), 2u);
  EXPECT_LT(heights.back(), -256 * kPixel);
  EXPECT_GE(heights[heights.size() - 2], -256 * kPixel);
}

TEST_F(Stage56EnemyTest, CarrierTurretsOpenFireAtTheirOwnCadences) {
  // The hull held still in its band at rank 0; the frame of each part's first volley and its size.
  const int hull = Spawn(170, 400, 280, 0, 0);
  struct First {
    int type, frame, bullets;
  };
  std::vector<First> seen;
  int missiles = 0;
  for (int frame = 1; frame <= 545; ++frame) {
    ClearBullets();
    Frames(1);
    ASSERT_EQ(s.Enemies[hull].Type, 170);
    if (frame == 454) missiles = Busy(62);
    for (int type : {101, 102, 107, 109}) {
      const bool known =
          std::any_of(seen.begin(), seen.end(), [&](const First& f) { return f.type == type; });
      if (!known && Bullets(type) > 0) seen.push_back({type, frame, Bullets(type)});
    }
  }
  // Top turret: fans of 3 and 5 past 1590 at 18 a frame. Offset turrets: 3 each from -4000 at 12 a
  // frame past 420. Side turrets: from -4000 at 11 a frame past 990, first a missile each, then
  // three rounds of a fan of 3 and a single shot each.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, 109);
  EXPECT_EQ(seen[0].frame, 89);
  EXPECT_EQ(seen[0].bullets, 8);
  EXPECT_EQ(seen[1].type, 107);
  EXPECT_EQ(seen[1].frame, 369);
  EXPECT_EQ(seen[1].bullets, 6);
  EXPECT_EQ(missiles, 2);
  EXPECT_EQ(seen[2].frame, 545);
  EXPECT_EQ(seen[3].frame, 545);
  EXPECT_EQ(Bullets(101), 2 * 3 * 3);
  EXPECT_EQ(Bullets(102), 2 * 3);
}

TEST_F(Stage56EnemyTest, BrakingShooterFiresAFanAndPairsAtItsRankCadence) {
  struct Case {
    int rank, frame, bullets;
  };
  // 3 + 2 x (rank / 40000) aimed, then (rank / 30000 + 2) pairs.
  for (const Case& c : {Case{0, 61, 3 + 2 * 2}, Case{90000, 23, 7 + 5 * 2}}) {
    SCOPED_TRACE(c.rank);
    ClearEnemies();
    SetRank(c.rank);
    const int slot = Spawn(176, 620, 200);
    int frame = 0;
    do {
      ClearBullets();
      Frames(1);
      ++frame;
    } while (AllBullets() == 0 && frame < 100);
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(AllBullets(), c.bullets);
    EXPECT_EQ(s.Enemies[slot].VX, std::min(-8192 + 128 * frame, -2048));
  }
}

TEST_F(Stage56EnemyTest, SwooperTurnsBackHalfwayToTheTargetAndFiresAfterItsCharge) {
  Target(320, 300);
  const int slot = Spawn(185, 670, 200);
  const Enemy& e = s.Enemies[slot];
  int turn = 0, shot = 0;
  for (int frame = 1; frame <= 120 && shot == 0; ++frame) {
    ClearBullets();
    Frames(1);
    if (turn == 0 && e.Work2 == 1) {
      turn = frame;
      // Away from the target's height, back to the right.
      EXPECT_EQ(e.VY, -1024);
      EXPECT_EQ(e.VX, 8192);
      EXPECT_LT(e.X - e.VX, 320 * kPixel);
    }
    if (AllBullets() > 0) shot = frame;
  }
  // Past 320 px (halfway between the target and 640 px) after 29 moves of 12790.
  EXPECT_EQ(turn, 30);
  // 36000 charged by 300 a frame past 60000; it brakes by 256 a frame meanwhile.
  EXPECT_EQ(shot, turn + 81);
  EXPECT_EQ(e.VX, 8192 - 81 * 256);
}

TEST_F(Stage56EnemyTest, SmallObjectsDriftAlongTheVectorScaledByTheirDepth) {
  s.BgObjects[15].X = 700;
  s.BgObjects[15].Y = -300;
  std::set<int> depths, pictures;
  for (int i = 0; i < 39; ++i) {
    const int slot = s.CreateEnemy(320 * kPixel, 240 * kPixel, 175, 0, 0, 360, -1);
    ASSERT_GT(slot, 360);
    depths.insert(s.Enemies[slot].Timer);
    pictures.insert(s.Enemies[slot].Work1);
  }
  // The fortieth finds no slot above 360.
  EXPECT_EQ(s.CreateEnemy(320 * kPixel, 240 * kPixel, 175, 0, 0, 360, -1), -1);
  EXPECT_EQ(*depths.begin(), 4);
  EXPECT_EQ(*depths.rbegin(), 11);
  EXPECT_EQ(*pictures.begin(), 0);
  EXPECT_EQ(*pictures.rbegin(), 7);
  Frames(1);
  for (int slot : SlotsOf(175)) {
    const Enemy& e = s.Enemies[slot];
    EXPECT_EQ(e.VX, e.Timer * 700);
    EXPECT_EQ(e.VY, e.Timer * -300);
  }
}

TEST_F(Stage56EnemyTest, LauncherDashesExactlyThreeTimesAndSpawnsProjectilesOnlyTowardADistantTarget) {
  Target(200, 300);
  const int slot = Spawn(177, 400, 240, 0);
  const Enemy& e = s.Enemies[slot];
  std::vector<int> dashStarts;
  int projectiles = 0;
  for (int i = 0; i < 400 && e.Type == 177; ++i) {
    const int state = e.Work2;
    Frames(1);
    projectiles += static_cast<int>(SlotsOf(186).size());
    for (int p : SlotsOf(186)) s.Enemies[p] = Enemy{};
    if (state == 0 && e.Work2 == 1) dashStarts.push_back(i);
  }
  ASSERT_EQ(dashStarts.size(), 3u);
  // It dashes on the first frame, then after each 65-frame dash hovers 31 frames.
  EXPECT_EQ(dashStarts, (std::vector<int>{0, 96, 192}));
  EXPECT_EQ(e.Work4, 3);
  EXPECT_EQ(e.Work2, 1);
  EXPECT_GT(projectiles, 0);

  // A target on the launcher gives no direction: no projectile.
  ClearEnemies();
  const int near = Spawn(177, 400, 240, 0);
  int none = 0;
  for (int i = 0; i < 200; ++i) {
    s.Players[0].X = s.Enemies[near].X;
    s.Players[0].Y = s.Enemies[near].Y;
    Frames(1);
    none += Busy(186);
  }
  EXPECT_EQ(none, 0);
}

TEST_F(Stage56EnemyTest, ProjectileBrakesToAnEighthThenBlinksAndMayLeaveFromItsSixthFrame) {
  const int slot = Spawn(186, 100, 240, 1024, 0);
  const Enemy& e = s.Enemies[slot];
  EXPECT_EQ(e.VX, 64 * kPixel);
  const int cells[] = {790, 791, 792, 793, 794, 793, 794, 793};
  const int speeds[] = {32, 16, 8, 8, 8, 8, 8, 8};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    Frames(1);
    EXPECT_EQ(e.Cell, cells[i]);
    EXPECT_EQ(e.VX, speeds[i] * kPixel);
    EXPECT_EQ((e.Flags & EF_OFFSCREEN) != 0, i < 5);
  }
}

TEST_F(Stage56EnemyTest, TurretUnderTheLauncherFiresBurstsAndSkipsEveryFourthFanPair) {
  struct Case {
    int mode, rank;
    std::vector<int> bursts;
  };
  const Case cases[] = {
      {1, 0, {10, 10, 10, 0, 10, 10}},
      {1, 42000, {30, 20, 20, 20, 30}},
      {0, 0, {4, 4, 4}},
      {0, 12384, {6, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000000 + c.rank);
    ClearEnemies();
    ClearBullets();
    SetRank(c.rank);
    const int launcher = Spawn(177, 400, 240, c.mode);
    // The launcher held still: only its turret acts.
    s.Enemies[launcher].Work2 = 9;
    std::vector<int> bursts;
    int count = 0;
    for (int i = 0; i < 2000 && bursts.size() < c.bursts.size(); ++i) {
      ClearBullets();
      Frames(1);
      count += AllBullets();
      const std::vector<int> turret = SlotsOf(178);
      ASSERT_EQ(turret.size(), 1u);
      if (s.Enemies[turret[0]].Work1 == 0) {
        bursts.push_back(count);
        count = 0;
      }
    }
    EXPECT_EQ(bursts, c.bursts);
  }
}

TEST_F(Stage56EnemyTest, ChargerFiresFourBurstsThenLeavesLeftStayingWithin480Pixels) {
  struct Case {
    int rank, bullets;
  };
  // Each burst fires pairs for (rank / 10000 + 2) frames.
  for (const Case& c : {Case{0, 4 * 2 * 2}, Case{30000, 4 * 5 * 2}}) {
    SCOPED_TRACE(c.rank);
    ClearEnemies();
    ClearBullets();
    SetRank(c.rank);
    Target(200, 470);
    const int slot = Spawn(180, 600, 460);
    const Enemy& e = s.Enemies[slot];
    int bullets = 0;
    for (int i = 0; i < 300 && e.Work2 != 3; ++i) {
      ClearBullets();
      Frames(1);
      bullets += Bullets(107);
      // Held to 0..480 px in its step, before the frame's move of 2 px.
      EXPECT_GE(e.Y, -2 * kPixel);
      EXPECT_LE(e.Y, 482 * kPixel);
    }
    ASSERT_EQ(e.Work2, 3);
    EXPECT_EQ(e.Work3, 4);
    EXPECT_EQ(bullets, c.bullets);
    const int vx = e.VX;
    Frames(2);
    EXPECT_EQ(e.VX, vx - 512);
  }
}

TEST_F(Stage56EnemyTest, SplittingFlyerMakesThreeOfTheNextGenerationAndNoneBeyondTheThird) {
  EXPECT_EQ(Spawn(190, 300, 200, 0, 3), -1);
  EXPECT_EQ(s.Enemies[0].Type, 0);

  const int first = Spawn(190, 300, 200, 16, 0);
  KillWithShot(first);
  Frames(1);
  std::multiset<int> headings;
  for (int slot : SlotsOf(190)) {
    EXPECT_EQ(s.Enemies[slot].Work5, 1);
    EXPECT_EQ(s.Enemies[slot].Cell / 4, 764 / 4);
    headings.insert(s.Enemies[slot].Work4);
  }
  EXPECT_EQ(headings, (std::multiset<int>{16, 48, -16}));

  KillWithShot(SlotsOf(190).front());
  Frames(1);
  int third = 0;
  for (int slot : SlotsOf(190)) third += s.Enemies[slot].Work5 == 2;
  EXPECT_EQ(third, 3);
  EXPECT_EQ(Busy(190), 5);
}

TEST_F(Stage56EnemyTest, WaverFiresARingOnDeathThatGrowsWithItsXAndRank) {
  struct Case {
    int x, rank, ring;
  };
  // (x / 10 + rank / 4096 - 32) bullets, none when not positive.
  const Case cases[] = {{500, 0, 18}, {300, 0, 0}, {300, 16384, 2}, {640, 40960, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000000 + c.rank);
    ClearEnemies();
    ClearBullets();
    SetRank(c.rank);
    const int slot = Spawn(192, c.x, 200);
    s.Enemies[slot].VX = 0;
    Frames(1);
    ClearBullets();
    s.Enemies[slot].Work1 = -1000;  // no aimed shot in the frame it dies
    KillWithShot(slot);
    Frames(1);
    EXPECT_NE(s.Enemies[slot].Type, 192);
    EXPECT_EQ(Bullets(105), c.ring);
  }
}

TEST_F(Stage56EnemyTest, TurretBlockFiresTurningFansOfFourAtItsRankCadence) {
  struct Case {
    int rank, perVolley, first, interval;
  };
  // It charges rank / 5000 + 10 a frame, fires past 690 and keeps 200 of it.
  for (const Case& c : {Case{0, 5 * 4, 70, 49}, Case{60000, 7 * 4, 32, 22}}) {
    SCOPED_TRACE(c.rank);
    ClearEnemies();
    ClearBullets();
    SetRank(c.rank);
    const int slot = Spawn(196, 600, 200);
    s.Enemies[slot].VX = 0;
    std::vector<int> volleyFrames;
    for (int i = 1; i <= 200; ++i) {
      ClearBullets();
      s.Enemies[slot].VX = 0;
      Frames(1);
      if (AllBullets() > 0) {
        EXPECT_EQ(AllBullets(), c.perVolley);
        volleyFrames.push_back(i);
      }
    }
    ASSERT_GE(volleyFrames.size(), 2u);
    EXPECT_EQ(volleyFrames[0], c.first);
    EXPECT_EQ(volleyFrames[1] - volleyFrames[0], c.interval);
    EXPECT_EQ(s.Enemies[slot].Work4, static_cast<int>(volleyFrames.size()) % 12);
  }
}

TEST_F(Stage56EnemyTest, RegrowingBlockIsPassableUntilItRegrowsPast400) {
  const int slot = Spawn(197, 600, 200);
  Enemy& e = s.Enemies[slot];
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    ASSERT_EQ(e.Flags, EF_NOCONTACT);
    EXPECT_GE(e.Cell, 785);
    EXPECT_LE(e.Cell, 789);
  }
  EXPECT_EQ(e.Hp, 400);
  Frames(1);
  EXPECT_EQ(e.Flags, 0);
  EXPECT_EQ(e.Hp, 400);
  Frames(1);
  EXPECT_EQ(e.Hp, 400);
  EXPECT_EQ(e.Flags, 0);
  e.Hp = 380;  // hit
  Frames(1);
  EXPECT_EQ(e.Flags, EF_NOCONTACT);
}

TEST_F(Stage56EnemyTest, ShrinkingBodyHitBoxAndHangingPartFollowItsHitPoints) {
  struct Case {
    int hp, w, h, cell, hang;
  };
  const Case cases[] = {
      {511, 12000, 8000, 800, 64}, {512, 24000, 16000, 799, 72}, {2000, 48000, 32000, 797, 88}};
  s.FrameCounter = 321;
  const int body = Spawn(199, 400, 200);
  const std::vector<int> hanging = SlotsOf(198);
  ASSERT_EQ(hanging.size(), 1u);
  Enemy& b = s.Enemies[body];
  const Enemy& part = s.Enemies[hanging[0]];
  EXPECT_EQ(b.Age, -40);
  EXPECT_EQ(part.Work5, 321);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    // Odd frames do not flash; the hit-point change shows on the following even frame.
    b.Timer = 0;
    b.Hp = b.Work3 = c.hp;
    Frames(1);
    EXPECT_EQ(b.HitW, c.w);
    EXPECT_EQ(b.HitH, c.h);
    EXPECT_EQ(b.Cell, c.cell);
    EXPECT_EQ(part.Y, b.Y + c.hang * kPixel);
    EXPECT_EQ(part.X, b.X);
  }
  b.Hp = 1500;  // a hit since the last frame
  Frames(1);
  EXPECT_EQ(b.Cell, 800 - 2 - 1);

  // The body's slot reused by another body: the part sees another stamp and goes.
  s.FrameCounter = 322;
  b = Enemy{};
  b.Event = -1;
  ASSERT_EQ(Spawn(199, 400, 100), body);
  Frames(1);
  EXPECT_EQ(Busy(198), 1);
  EXPECT_EQ(s.Enemies[hanging[0]].Type, 0);
}

TEST_F(Stage56EnemyTest, ShrinkingBodyGivesUpWithoutASlotForItsPart) {
  for (int i = 0; i < ENEMY_COUNT - 1; ++i) {
    s.Enemies[i] = Enemy{};
    s.Enemies[i].Type = 195;
  }
  EXPECT_EQ(Spawn(199, 400, 200), -1);
  EXPECT_EQ(s.Enemies[ENEMY_COUNT - 1].Type, 0);
}

}  // namespace
