// Tests of the stage-2 enemy types: start values for their arguments, the draws they take, their
// steps, volleys and the chain that cancels or bursts as a whole.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gamelib/geometry.h"
#include "vntr2/enemy_bullet_tables.h"
#include "vntr2/tests/enemy_scene_fixture.h"
#include "vntr2/tests/game_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;
using Stage2EnemyTest = EnemySceneTest;

// Each call takes one value from the shared generator and reduces it modulo m, so draws must be
// made in the same order as the enemy code makes them for the predicted values to match.
std::int32_t Draw(int m) { return Rand() % m; }

TEST_F(Stage2EnemyTest, DropBurstMakesOneMoreDropThanItsCountEachLivingNineteenFrames) {
  SRand(77);
  std::vector<int> vx, gravity;
  // For each of the 9 drops the horizontal speed is drawn before the gravity, e.g. vx lies in
  // -13651..-1652 and gravity in 768..1535.
  for (int i = 0; i < 9; ++i) {
    vx.push_back(-5459 + Draw(12000) - 8192);
    gravity.push_back(Draw(768) + 768);
  }
  // The state after all 18 draws; the spawn from the same seed must end on exactly this state.
  const std::uint32_t after = RandState();
  SRand(77);
  // A count argument of 8 makes 9 drops, one more than the count.
  ASSERT_EQ(Spawn(123, 300, 200, -5459, 8), 0);
  EXPECT_EQ(RandState(), after);  // two draws per drop, each drop before the next
  const std::vector<int> slots = SlotsOf(123);
  ASSERT_EQ(slots.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const Enemy& e = s.Enemies[slots[i]];
    EXPECT_EQ(e.VX, vx[i]);
    EXPECT_EQ(e.VY, -16384);
    EXPECT_EQ(e.Work1, gravity[i]);
  }
  Frames(1);
  // After one frame each drop's VY has grown by its own gravity from Work1.
  EXPECT_EQ(s.Enemies[slots[0]].VY, -16384 + gravity[0]);
  Frames(5);
  EXPECT_EQ(s.Enemies[slots[0]].Cell, 594);  // the next picture at frame 6
  // 6 + 12 = 18 frames: all drops are still alive, and in the 19th frame all of them go at once.
  Frames(12);
  EXPECT_EQ(Busy(123), 9);
  Frames(1);
  EXPECT_EQ(Busy(123), 0);
}

TEST_F(Stage2EnemyTest, ClimberFromTheRightIsUntouchableUntilItCrosses480Pixels) {
  const int slot = Spawn(124, 640, 300);
  Enemy& e = s.Enemies[slot];
  EXPECT_EQ(e.Work2, 1000);
  EXPECT_EQ(e.VX, -7808);
  EXPECT_EQ(e.Cell, 603);
  EXPECT_EQ(e.Flags, EF_NOTARGET | EF_NOCONTACT);
  EXPECT_EQ(e.Age, 10);
  int frames = 0;
  // The loop stops when Work2 leaves its start mark of 1000, capped at 100 frames so a failure
  // cannot hang the test.
  while (e.Work2 == 1000 && frames < 100) {
    EXPECT_EQ(e.Flags, EF_NOTARGET | EF_NOCONTACT);
    Frames(1);
    ++frames;
  }
  // 491520 is 480 pixels; the 8192 margin allows for the frame's step, which is under 8 pixels at
  // VX -7808.
  EXPECT_LT(e.X, 491520 + 8192);
  EXPECT_EQ(e.Flags, EF_BIGBLAST | EF_SPEEDBONUS);
  EXPECT_EQ(e.Age, 1);  // restarted for the kill-speed bonus
  EXPECT_EQ(Spawn(124, 600, 300) >= 0, true);
  EXPECT_EQ(s.Enemies[slot + 1].Work2, 0);  // 600 pixels is not past 630
}

TEST_F(Stage2EnemyTest, ClimberDivesAboveTheTargetWithFansByRank) {
  struct Case {
    int rank, bullets;
  } cases[] = {{0, 4}, {100000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    // SetUp runs again for each case so the second rank starts from an empty scene.
    SetUp();
    SetRank(c.rank);
    Target(320, 300);
    Enemy& e = s.Enemies[Spawn(124, 400, 300)];
    int frames = 0;
    while (e.Work2 == 0 && frames < 40) {
      // Bullets are cleared before every frame, so the count checked after the loop is the volley
      // of the frame in which Work2 changed.
      ClearBullets();
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(Bullets(103), c.bullets);
    // The dive starts at most 32 pixels above the target, allowing 8 pixels of slack.
    EXPECT_LT(e.Y - 8192, 300 * 1024 - 32768 + 1);
    // Diving: the first 16 frames bend toward the bottom right.
    const int vx = e.VX, vy = e.VY;
    Frames(1);
    EXPECT_EQ(e.VX, vx + 384);
    EXPECT_EQ(e.VY, vy + 1024);
    EXPECT_EQ(e.Cell, 589);
  }
}

TEST_F(Stage2EnemyTest, AcceleratorFiresOnItsCadenceWhileRightOf368Pixels) {
  Enemy& e = s.Enemies[Spawn(125, 600, 240)];
  std::vector<int> fired;
  for (int frame = 1; frame <= 40; ++frame) {
    ClearBullets();
    Frames(1);
    // A frame counts as a firing frame when exactly one bullet of type 202 appeared in it.
    if (Bullets(202) == 1) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{9, 39}));
  // After 40 frames: -3096 - 3760 = -6856.
  EXPECT_EQ(e.VX, -3096 - 40 * 94);
  // Left of 368 pixels it holds its fire.
  Enemy& left = s.Enemies[Spawn(125, 360, 240)];
  left.Work1 = 10000;
  ClearBullets();
  Frames(1);
  EXPECT_EQ(Bullets(202), 0);
}

TEST_F(Stage2EnemyTest, BrakerHoldsItsSpeedsAndFiresTurningFans) {
  SetRank(10000);
  Enemy& e = s.Enemies[Spawn(126, 600, 240, -5000)];
  EXPECT_EQ(e.VX, -5000);
  EXPECT_EQ(e.VY, 444);
  EXPECT_EQ(e.Work1, -11);
  // Work1 grows by 18 a frame: after 40 frames it is -11 + 720 = 709, not yet over 712, so the
  // speeds stay fixed and nothing fires.
  int frame = 0;
  while (frame < 40) {
    ClearBullets();
    Frames(1);
    ++frame;
    EXPECT_EQ(e.VX, -2048);
    EXPECT_EQ(e.VY, 444);
    // An empty first bullet slot shows that no bullet was made in this frame.
    EXPECT_EQ(s.EnemyBullets[0].Type, 0);
  }
  ClearBullets();
  Frames(1);  // frame 41: Work1 = -11 + 18 x 41 > 712
  EXPECT_EQ(e.VX, 0);
  EXPECT_EQ(e.VY, 444 - 256);
  // Four fans of two (Timer 1): the turning bullets keep their type's turn in Work0.
  EXPECT_EQ(Bullets(BULLET_TURNING), 8);
  std::multiset<int> turns;
  for (const EnemyBullet& b : s.EnemyBullets)
    if (b.Type == BULLET_TURNING) turns.insert(b.Work0);
  // Four fans of two, each pair with its own turn value.
  EXPECT_EQ(turns, (std::multiset<int>{6, 6, 7, 7, 0, 0, 1, 1}));
}

TEST_F(Stage2EnemyTest, LauncherSlowsAndReleasesRisersRightOf208Pixels) {
  Enemy& e = s.Enemies[Spawn(127, 100, 300)];
  EXPECT_EQ(e.VX, 8192);
  EXPECT_EQ(e.Age, -8);
  int frames = 0;
  // Waits up to 60 frames for the first riser.
  while (Busy(128) == 0 && frames < 60) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(Busy(128), 1);
  // X minus VX is the launcher's position before this frame's move; 212992 is 208 pixels.
  EXPECT_GT(e.X - e.VX, 212992);
  EXPECT_EQ(Busy(61), 6);  // the small explosion at the riser
  const Enemy& riser = s.Enemies[SlotsOf(128)[0]];
  // The riser starts 16 pixels above the launcher's previous position, and its first VY is already
  // applied.
  EXPECT_EQ(riser.Y, e.Y - e.VY - 16384 + riser.VY);
  // The riser's horizontal start lies in a band from 44 pixels left of the launcher, 24512 units
  // wide.
  const int left = e.X - e.VX - 45056;
  EXPECT_GE(riser.X - riser.VX, left);
  EXPECT_LT(riser.X - riser.VX, left + 24512);
  EXPECT_EQ(riser.VX, 58);
  const int vy = riser.VY;
  Frames(1);
  EXPECT_EQ(riser.VY, vy - 211);
  Frames(60);
  // From 8192 down by 128 a frame the speed reaches its 2048 floor after 48 frames.
  EXPECT_EQ(e.VX, 2048);  // slowed by 128 a frame, down to 2048
}

TEST_F(Stage2EnemyTest, ChainHeadBringsFortySevenSegmentsOrNothing) {
  const int head = Spawn(129, 700, 240, 3, 6000);
  ASSERT_EQ(head, 0);
  const Enemy& h = s.Enemies[head];
  // The arguments 3 and 6000 act as an angle in radians and a speed: VX = cos(3) x 6000 and VY =
  // sin(3) x 6000.
  EXPECT_EQ(h.VX, static_cast<int>(std::cos(3.0) * 6000));
  EXPECT_EQ(h.VY, static_cast<int>(std::sin(3.0) * 6000));
  EXPECT_EQ(h.Timer, 3);
  EXPECT_EQ(Busy(130), 47);
  int scored = 0;
  for (int slot : SlotsOf(130)) {
    // Segments take the slots straight after the head, each one linked to the slot before it.
    EXPECT_EQ(s.Enemies[slot].Parent, slot - 1);
    scored += s.Enemies[slot].Score == 400;
  }
  // 24 of the 47 segments pay 400, the last one among them.
  EXPECT_EQ(scored, 24);
  EXPECT_EQ(s.Enemies[47].Score, 400);  // the last segment (n = 0)

  // With only 30 slots free the whole chain is cancelled and the slots stay free.
  SetUp();
  // Fills all but 30 slots, fewer than the 48 the head and its segments need.
  for (int i = 0; i < ENEMY_COUNT - 30; ++i) Spawn(38, 100, 100);
  hako::debug::Clear();
  EXPECT_EQ(Spawn(129, 700, 240, 3, 6000), -1);
  EXPECT_EQ(Busy(129) + Busy(130), 0);
  // Busy(0) counts empty slots: all 30 are still free, so nothing of the chain stays behind.
  EXPECT_EQ(Busy(0), 30);
}

TEST_F(Stage2EnemyTest, ChainHeadTurnsOneStepAFrameThenSpeedsAwayAndEnds) {
  const int head = Spawn(129, 700, 240, 3, 6000);
  Enemy& h = s.Enemies[head];
  Target(100, 100);
  hako::debug::Clear();
  Frames(1);
  // The expected debug line holds the angle from the head's previous position to the target, cut
  // into 128 steps and wrapped into 0..127, e.g. -pi/2 gives -32 + 128 = 96.
  const double a = GetAngle(h.X - h.VX, h.Y - h.VY, 100 * 1024, 100 * 1024);
  const int k = (static_cast<int>(a * 128 / 6.283185307) + 128) % 128;
  EXPECT_EQ(hako::debug::Captured(), "a = " + std::to_string(k) + "\n");
  int timer = h.Timer;
  int slowest = h.Work1;
  for (int frame = 2; frame < 300; ++frame) {
    Frames(1);
    // The difference in Timer taken modulo 128: 0, 1 or 127 means a turn of at most one step
    // either way per frame.
    const int step = ((h.Timer - timer) % 128 + 128) % 128;
    EXPECT_TRUE(step == 0 || step == 1 || step == 127) << frame;
    timer = h.Timer;
    slowest = std::min(slowest, h.Work1);
  }
  EXPECT_GE(slowest, 2048);  // it slows while it turns, never below 2048
  EXPECT_LT(slowest, 6000);
  const int speed = h.Work1;
  Frames(1);
  // Past 300 frames it speeds up by 128 a frame.
  EXPECT_EQ(h.Work1, speed + 128);
  // The head still exists at frame 2400 and is removed in frame 2401.
  Frames(2100);
  EXPECT_EQ(h.Type, 129);
  Frames(1);  // frame 2401
  EXPECT_EQ(h.Type, 0);
  Frames(1);
  EXPECT_EQ(Busy(130), 0);
}

TEST_F(Stage2EnemyTest, ChainBurstsSegmentBySegmentWhenTheHeadDies) {
  const int head = Spawn(129, 400, 240, 3, 6000);
  Frames(5);
  Enemy& h = s.Enemies[head];
  // The shot is placed where the head will be after its next move, so it hits in the coming frame.
  Buki& shot = Shot(0, h.X + h.VX, h.Y + h.VY, 100000);
  Frames(1);
  // The shot is taken away after one frame so it cannot hit a segment as well.
  shot.Kind = 0;
  ASSERT_EQ(h.Type, 49);
  const std::vector<int> chain = SlotsOf(49);
  // All 47 segments became wrecks in the frame the head died (plus the head and its link).
  ASSERT_GE(chain.size(), 48u);
  std::vector<int> gone(48, -1);
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    for (int i = 0; i < 48; ++i)
      if (gone[i] < 0 && s.Enemies[head + i].Type != 49) gone[i] = frame;
  }
  // Slot head + i goes in frame i + 1: one per frame in chain order.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(gone[i], i + 1) << i;
}

TEST_F(Stage2EnemyTest, DashersChangeSpeedOnTheirFrames) {
  Enemy& e = s.Enemies[Spawn(131, 600, 240)];
  EXPECT_EQ(e.VX, -6400);
  Frames(39);
  EXPECT_EQ(e.VX, -6400);
  Frames(1);
  // The speed stays -6400 for 39 frames and changes in the 40th; 24 frames later it changes again
  // to -7312.
  EXPECT_EQ(e.VX, -2312);
  Frames(24);
  EXPECT_EQ(e.VX, -7312);
}

TEST_F(Stage2EnemyTest, SceneryKindsTakeTheirCellsSpeedsAndDepths) {
  BgObject& far = s.BgObjects[8];
  BgObject& near = s.BgObjects[9];
  // The second field is read back as Y below: the far edge lies at 352 pixels and the near edge at
  // 480 pixels.
  far = {90000000, 352 * 1024, -512, 0, 0, 0};
  near = {900000000, 480 * 1024, -8192, 0, 0, 0};

  Enemy& k0 = s.Enemies[Spawn(132, 600, 200, 0, 0, 360)];
  EXPECT_EQ(k0.Work4, 1001);
  Enemy& k1 = s.Enemies[Spawn(132, 600, 200, 1, 100, 360)];
  EXPECT_EQ(k1.VX, -3300);
  EXPECT_EQ(k1.Cell, 614);
  EXPECT_EQ(s.Enemies[Spawn(132, 600, 200, 6, 0, 360)].Cell, 289);
  Enemy& k2 = s.Enemies[Spawn(132, 600, 200, 2, 0, 360)];
  Frames(1);
  EXPECT_EQ(k0.VX, -2400);
  EXPECT_EQ(k0.Cell, 613);
  EXPECT_EQ(k2.VX, -2600);

  SRand(5);
  const int w1 = Draw(50), w5 = Draw(2) + 1;
  SRand(5);
  Enemy& k3 = s.Enemies[Spawn(132, 100, 0, 3, 64, 240)];
  // With a depth of 64: -512 + (-60 x 64) = -4352.
  EXPECT_EQ(k3.VX, -512 + (-7680 / 128) * 64);
  EXPECT_EQ(k3.Work4, 264);
  EXPECT_EQ(k3.Work1, w1);
  EXPECT_EQ(k3.Work5, w5);
  EXPECT_EQ(k3.Cell, 1001);
  Enemy& k4 = s.Enemies[Spawn(132, 100, 0, 4, 64, 240)];
  EXPECT_EQ(k4.VX, 4352 / 16);
  EXPECT_LT(k4.Work5, 0);
  Enemy& k5 = s.Enemies[Spawn(132, 700, 0, 5, 128, 240)];
  EXPECT_EQ(k5.Work4, 1001);
  EXPECT_EQ(k5.VX, -8192);
  Frames(1);
  EXPECT_EQ(k3.Y, 352 * 1024 + 1024 * 64);
  // After one frame Work4 moves from 264 by the drawn values: (w1 + w5) % 50 / 10 adds 0..5.
  EXPECT_EQ(k3.Work4, (w1 + w5) % 50 / 10 + 264);
  EXPECT_EQ(k5.X, 700 * 1024 - 8192);  // beyond the right edge, and kind 5 never wraps from there
  EXPECT_GE(k5.Work4, 269);
  // Kinds 3 and 4 wrap both ways, kind 5 only from the left.
  k3.X = -20000;
  k4.X = 680000;
  k5.X = 680000;
  Frames(1);
  // Kind 3 left of the screen reappears at 675840 (660 pixels) plus its step.
  EXPECT_EQ(k3.X, 675840 + k3.VX);
  // Kind 4 past the right side comes back at -16 pixels plus its step.
  EXPECT_EQ(k4.X, -16384 + k4.VX);
  EXPECT_EQ(k5.X, 680000 + k5.VX);
  // The floor's edges cross: the depth objects go.
  near.Y = far.Y - 1;
  Frames(1);
  EXPECT_EQ(k3.Type, 0);
  EXPECT_EQ(k4.Type, 0);
  EXPECT_EQ(k5.Type, 0);
  EXPECT_EQ(k1.Type, 132);
}

TEST_F(Stage2EnemyTest, AimDasherOnlyItsFirstDashBeyondTheLimit) {
  SetRank(400000);
  Target(100, 240);
  Enemy& e = s.Enemies[Spawn(133, 500, 240)];
  // At rank 400000 the start speed is -(12500 + 6400) = -18900.
  EXPECT_EQ(e.VX, -(400000 / 32 + 6400));
  e.Flags |= EF_OFFSCREEN;  // kept in the pool wherever its dashes take it
  EXPECT_EQ(e.Work4, 16384);
  int fastest = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    // Frames before 49 are left out so the start speed is not counted among the dashes.
    if (frame > 48) fastest = std::max(fastest, static_cast<int>(std::hypot(e.VX, e.VY)));
  }
  EXPECT_EQ(e.Type, 133);
  EXPECT_GT(fastest, 16000);
  EXPECT_LE(fastest, 16384);
}

TEST_F(Stage2EnemyTest, StopperHaltsFiresItsShotsEveryThirdFrameAndLeaves) {
  // Spawned below the middle it climbs; above, it descends at the same speed.
  EXPECT_EQ(s.Enemies[Spawn(134, 600, 300)].VY, -6144);
  Enemy& e = s.Enemies[Spawn(134, 600, 100)];
  EXPECT_EQ(e.VY, 6144);
  Frames(40);
  EXPECT_EQ(e.VX, 0);
  EXPECT_EQ(e.Work2, 1);
  EXPECT_EQ(e.Timer, 2);
  std::vector<int> fired;
  for (int frame = 1; frame <= 8; ++frame) {
    ClearBullets();
    Frames(1);
    if (Bullets(107) > 0) fired.push_back(frame);
  }
  // Of eight frames, shots come on frames 3 and 6, every third frame.
  EXPECT_EQ(fired, (std::vector<int>{3, 6}));  // both stoppers fire their two shots together
  EXPECT_EQ(e.Work2, 2);
  EXPECT_EQ(e.Flags, 0);
  EXPECT_GT(e.VX, 0);
}

TEST_F(Stage2EnemyTest, BouncerFiresItsVolleyOnTheFirstFramesOfEachCycle) {
  Enemy& e = s.Enemies[Spawn(135, 390, 240)];
  EXPECT_EQ(e.Age, -40);
  std::vector<int> volleys;
  for (int frame = 1; frame <= 45; ++frame) {
    ClearBullets();
    Frames(1);
    if (frame == 1) {
      EXPECT_EQ(e.Flags, EF_BIGBLAST | EF_SPEEDBONUS | EF_ALTBLAST);
    }
    if (Bullets(107) > 0) {
      EXPECT_EQ(Bullets(107), 12);
      volleys.push_back(frame);
    }
    EXPECT_EQ(Bullets(102), 0);
  }
  // Volleys fall on frames 2, 21, 22, 41 and 42, a cycle of 20 frames.
  EXPECT_EQ(volleys, (std::vector<int>{2, 21, 22, 41, 42}));
  // High rank: every frame but the wrap adds the aimed fan of type 102.
  SetUp();
  SetRank(100000);
  Spawn(135, 390, 240);
  int fans = 0;
  for (int frame = 1; frame <= 41; ++frame) {
    ClearBullets();
    Frames(1);
    if (Bullets(102) > 0) {
      // Fan size at rank 100000: 24 + 2 - 20 = 6 bullets.
      EXPECT_EQ(Bullets(102), 100000 / 4096 + 2 - 20);
      ++fans;
    }
  }
  EXPECT_EQ(fans, 2);
}

// The scenery pieces of kinds 0 and 2 cut their cell from the stage picture in slot 3.
class SceneryCellTest : public vntr2_test::GameFrames {};

TEST_F(SceneryCellTest, KindsZeroAndTwoRedefineTheirCell) {
  StartPlaying();
  struct Case {
    int kind, x, y, w, h;
  } cases[] = {{2, 128, 432, 144, 48}, {0, 304, 208, 64, 80}};  // kind 0 restores the table's cut
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each spawn rewrites cell 613 in place, so the second case checks that kind 0 puts back the
    // cut that kind 2 changed.
    ASSERT_GE(game_->CreateEnemy(600 * 1024, 200 * 1024, 132, c.kind, 0, 360, -1), 361);
    const SpriteCell& cell = game_->GetCell(613);
    EXPECT_EQ(cell.x, c.x);
    EXPECT_EQ(cell.y, c.y);
    EXPECT_EQ(cell.width, c.w);
    EXPECT_EQ(cell.height, c.h);
    EXPECT_EQ(cell.slot, 3);
  }
}

}  // namespace
