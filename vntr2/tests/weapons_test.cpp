// Tests of the weapons and bombs: main-shot cadence per character and type, start positions,
// specials and the gauge, bomb costs and the automatic bomb, homing and lock-on, bullet cancelling,
// the full weapon block and the reuse of records.
#include <vector>

#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {
namespace {

using WeaponTest = PlayTest;

// Lists the Kind of each record in table order, skipping records whose Kind is 0, so an expected
// list pins down both which objects exist and the order of the slots they took.
std::vector<int> Kinds(const Buki (&records)[BUKI_COUNT]) {
  std::vector<int> kinds;
  for (const Buki& b : records)
    if (b.Kind) kinds.push_back(b.Kind);
  return kinds;
}

TEST_F(WeaponTest, MainShotCadencePerCharacterAndType) {
  struct Case {
    int character, type, frame;
    std::vector<int> kinds;
  };
  // Each case is one call of ShotRutine on frame `frame`; character 0 type A fires nothing on
  // frames 1, 4 and 12, and frames 11 and 23, twelve apart, give the same five kinds in the same
  // slots.
  const Case cases[] = {
      {0, 0, 1, {}},           {0, 1, 2, {13}},
      {0, 0, 3, {11, 15}},     {0, 0, 4, {}},
      {0, 0, 5, {13, 12, 14}}, {0, 0, 11, {13, 11, 15, 12, 14}},
      {0, 0, 12, {}},          {0, 0, 23, {13, 11, 15, 12, 14}},  // the spread repeats every 12 firing frames
      {1, 0, 1, {32}},         {1, 1, 2, {}},
      {1, 0, 4, {31, 33}},     {1, 0, 9, {32, 31, 33}},
      {2, 1, 1, {51}},         {2, 1, 2, {}},
      {2, 0, 3, {69}},         {2, 0, 4, {}},
      {3, 0, 1, {}},           {3, 0, 2, {76}},
      {3, 0, 3, {76}},         {3, 1, 2, {}},
      {3, 1, 3, {76}},         {1, 0, 0, {}},  // not firing
  };
  for (const Case& c : cases) {
    Player& p = Active(0, c.character, c.type, 200, 240);
    // The player's records are emptied before every case, so the listed kinds come from this one
    // call only.
    for (Buki& b : s.BukiTable[0]) b = Buki{};
    p.ShotFrame = c.frame;
    s.ShotRutine(0);
    EXPECT_EQ(Kinds(s.BukiTable[0]), c.kinds) << c.character << "/" << c.type << " frame " << c.frame;
  }
}

TEST_F(WeaponTest, MainShotsStartAtTheirOffsetsFromThePlayer) {
  struct Case {
    int character, type, kind;
    int dx, vx, damage, pierce;
  };
  // Offsets and speeds are in 1024ths of a pixel: kind 32's dx of -8192 puts it 8 pixels behind
  // the player, at 196 * 1024.
  for (const Case c :
       {Case{1, 0, 32, -8192, 36768, 42, 1}, Case{2, 1, 51, 0, 49152, 8, 1}, Case{2, 0, 69, 8192, 2048, 8, 1},
        Case{3, 1, 76, 8192, 24576, 16, 1}, Case{0, 0, 13, 0, 24576, 16, 0}}) {
    Player& p = Active(0, c.character, c.type, 200, 240);
    for (Buki& b : s.BukiTable[0]) b = Buki{};
    // Kind 13 is read on frame 2, where character 0 fires it; every other kind is read on frame 3.
    p.ShotFrame = c.kind == 13 ? 2 : 3;
    s.ShotRutine(0);
    const Buki* b = FindKind(0, c.kind);
    ASSERT_NE(b, nullptr) << c.kind;
    EXPECT_EQ(b->X, 200 * 1024 + c.dx) << c.kind;
    EXPECT_EQ(b->Y, 240 * 1024) << c.kind;
    EXPECT_EQ(b->VX, c.vx) << c.kind;
    EXPECT_EQ(b->Damage, c.damage) << c.kind;
    EXPECT_EQ(b->Pierce, c.pierce) << c.kind;
  }
  // Character 3 type A jitters its stream by up to 16 pixels.
  Player& p = Active(0, 3, 0, 200, 240);
  // Frames 2 to 39 are each fired once; 16384 is 16 pixels, so every jittered Y must fall in 224
  // up to, but not including, 256 pixels.
  for (int f = 2; f < 40; ++f) {
    for (Buki& b : s.BukiTable[0]) b = Buki{};
    p.ShotFrame = f;
    s.ShotRutine(0);
    const Buki* b = FindKind(0, 76);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b->Y, 240 * 1024 - 16384);
    EXPECT_LT(b->Y, 240 * 1024 + 16384);
  }
}

TEST_F(WeaponTest, TheGaugeRefillsByTheRateFasterWhenNotFiring) {
  struct Case {
    int rate, shotHold, gauge;
    int newGauge, newRate;
  };
  // GaugeRate rises by one per call up to 128, and the gain grows with it: rate 24 gives nothing
  // and rate 31 gives 2. At rate 128 the gauge gains 4 while firing and 8 while not, and 1020
  // stops at 1024.
  for (const Case c :
       {Case{24, 0, 0, 0, 25}, Case{31, 0, 0, 2, 32}, Case{127, 1, 0, 4, 128}, Case{128, 1, 100, 104, 128},
        Case{128, 0, 100, 108, 128}, Case{128, 0, 1020, 1024, 128}}) {
    Player& p = Active(0, 2, 0);
    p.GaugeRate = c.rate;
    p.ShotHold = c.shotHold;
    p.Gauge = c.gauge;
    s.SubShotRutine(0);
    EXPECT_EQ(p.Gauge, c.newGauge) << c.rate;
    EXPECT_EQ(p.GaugeRate, c.newRate);
  }
}

TEST_F(WeaponTest, ChargeShotsAndMissilesNeedHoldingOrAQuickRepress) {
  // Character 0 type B: the first press of a burst only starts the main shot.
  Player& p = Active(0, 0, 1);
  p.Gauge = 500;
  // A held count of 1 is a fresh press, which only starts the main shot.
  Hold(HOLD_BUTTON1, 0, 1);
  s.SubShotRutine(0);
  EXPECT_EQ(CountKind(0, 20), 0);
  // ShotHold of 5 marks a shot fired within the last 8 frames, so this call counts as a quick
  // repress.
  p.ShotHold = 5;  // fired within the last 8 frames
  s.SubShotRutine(0);
  EXPECT_EQ(CountKind(0, 20), 1);
  EXPECT_EQ(p.GaugeRate, 88 + 1);
  // The expected gauge is written in parts: 500 less 64, plus 89 / 32 = 2 of refill at the new
  // rate, giving 438.
  EXPECT_EQ(p.Gauge, 500 - 64 + 2 * 0 + (89 / 32));

  // Character 0 type A: a free one at held count 19, 39, ...
  Active(1, 0, 0);
  // Held counts 1 to 40 are fed one per call; by the count of 40, the free shots at 19 and 39 have
  // both come.
  for (int held = 1; held <= 40; ++held) {
    Hold(HOLD_BUTTON1, 1, held);
    s.SubShotRutine(1);
  }
  EXPECT_EQ(CountKind(1, 20), 2);

  // Character 1 type A: two missiles at held counts 12, 26, 40.
  Active(0, 1, 0);
  // Player 0's records still hold the kind-20 shots from above, so they are cleared before the
  // missiles are counted.
  for (Buki& b : s.BukiTable[0]) b = Buki{};
  for (int held = 1; held <= 40; ++held) {
    Hold(HOLD_BUTTON1, 0, held);
    s.SubShotRutine(0);
  }
  // Two missiles at each of the held counts 12, 26 and 40 make six.
  EXPECT_EQ(CountKind(0, 36), 6);
}

TEST_F(WeaponTest, BombCostsByCharacterAndType) {
  struct Case {
    int character, type, gauge;
    int bombTimer;  // after the firing frame; 0: no bomb
    int kind, count;
  };
  // Type B bombs cost 768 and type A bombs 1024, so a gauge one short of the cost gives no bomb.
  // Characters 2 and 3 on type B bomb with nothing even at a full gauge.
  for (const Case c : {Case{0, 0, 1023, 0, 24, 0}, Case{0, 0, 1024, 15, 24, 16}, Case{0, 1, 768, 15, 24, 16},
                       Case{0, 1, 767, 0, 24, 0}, Case{1, 1, 768, 31, 92, 12}, Case{1, 0, 1024, 31, 91, 1},
                       Case{2, 0, 1024, 9, 68, 16}, Case{3, 0, 1024, 9, 67, 1}, Case{2, 1, 1024, 0, 68, 0},
                       Case{3, 1, 1024, 0, 68, 0}}) {
    Player& p = Active(0, c.character, c.type);
    for (Buki& b : s.BukiTable[0]) b = Buki{};
    p.Gauge = c.gauge;
    Hold(HOLD_BUTTON2, 0, 1);
    s.Bomber(0);
    EXPECT_EQ(p.BombTimer, c.bombTimer) << c.character << "/" << c.type << " " << c.gauge;
    EXPECT_EQ(CountKind(0, c.kind), c.count) << c.character << "/" << c.type;
    if (c.bombTimer) {
      EXPECT_EQ(p.Gauge, c.gauge - (c.type == 1 ? 768 : 1024));
      EXPECT_EQ(p.GaugeRate, 0);
      EXPECT_EQ(p.Invulnerable, 1);
    }
  }
}

TEST_F(WeaponTest, ABombNeedsAFreshPressAndNoBombRunning) {
  Player& p = Active(0, 0, 0);
  Player& other = Active(1, 1, 0, 300, 300);
  Hold(HOLD_BUTTON2, 0, 1);
  s.Bomber(0);
  ASSERT_EQ(p.BombTimer, 15);
  p.Gauge = 1024;
  // With BombTimer running, this call only counts it down from 15 to 14 and leaves the refilled
  // gauge alone.
  s.Bomber(0);
  EXPECT_EQ(p.BombTimer, 14) << "no second bomb while one runs";
  EXPECT_EQ(p.Gauge, 1024);
  EXPECT_EQ(other.Invulnerable, 1) << "the bomb protects both players";
  p.BombTimer = 0;
  // A held count of 2 is no fresh press, so no bomb starts even with the timer cleared.
  Hold(HOLD_BUTTON2, 0, 2);
  s.Bomber(0);
  EXPECT_EQ(p.BombTimer, 0) << "holding does not repeat";

  // Character 3 type B: no bomb, and the routine leaves AuxGauge as it was.
  Player& b = Active(1, 3, 1);
  b.AuxGauge = 500;
  Hold(HOLD_BUTTON2, 1, 1);
  s.Bomber(1);
  EXPECT_EQ(b.AuxGauge, 500);
  EXPECT_EQ(b.Gauge, 1024);
}

TEST_F(WeaponTest, TheAutomaticBombNeedsAFullGaugeInControlAndNoProtection) {
  struct Case {
    int state, gauge, invulnerable;
    bool fires;
  };
  // Only the first case fires: a full gauge, the active state and no protection are all needed.
  // AutoBomber returns 1 for a valid player whether it fires or not.
  for (const Case c : {Case{PLAYER_ACTIVE, 1024, 0, true}, Case{PLAYER_ACTIVE, 1023, 0, false},
                       Case{PLAYER_ACTIVE, 1024, 1, false}, Case{PLAYER_ENTER, 1024, 0, false}}) {
    Player& p = Active(0, 3, 1);
    for (Buki& b : s.BukiTable[0]) b = Buki{};
    p.State = c.state;
    p.Gauge = c.gauge;
    p.Invulnerable = c.invulnerable;
    EXPECT_EQ(s.AutoBomber(0), 1);
    EXPECT_EQ(p.BombTimer, c.fires ? 10 : 0);
    EXPECT_EQ(CountKind(0, 68), c.fires ? 16 : 0) << "characters 2 and 3 always ring";
    if (c.fires) {
      EXPECT_EQ(p.Gauge, 0);
      EXPECT_EQ(p.Invulnerable, 1);
      // The bomb leaves the player invulnerable, so KillPlayer returns 0.
      EXPECT_EQ(s.KillPlayer(0), 0);
    }
  }
  // Player number 2 is out of range: the call returns 0 and writes the error text once.
  EXPECT_EQ(s.AutoBomber(2), 0);
  EXPECT_EQ(CountText("VN2ERROR:Bomber-playerno err!\n"), 1);
}

TEST_F(WeaponTest, TheBombRingFliesOut384PixelsIn12Frames) {
  Player& p = Active(0, 0, 0, 100, 240);
  Hold(HOLD_BUTTON2, 0, 1);
  s.Bomber(0);
  int frames = 0;
  int lastX = 0;
  // The ring's record is read from slot 0, where Bomber put it. The 50-frame cap ends the loop if
  // the ring never leaves.
  while (CountKind(0, 24) > 0 && frames < 50) {
    const Buki* b = &s.BukiTable[0][0];
    lastX = b->Kind == 24 ? b->X : lastX;
    s.BukiRutine();
    ++frames;
  }
  // The ring lives 12 moving frames plus the one that removes it; 384 pixels in 12 frames is 32
  // pixels, or 32768, a frame.
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(lastX - p.X, 384 * 1024);
}

TEST_F(WeaponTest, FindNearestEnemyTakesTheLowerSlotOnATieAndSkipsUntargetable) {
  // With no enemy placed the search gives -1.
  EXPECT_EQ(s.FindNearestEnemy(0, 0), -1);
  PlaceEnemy(5, 300, 100);
  PlaceEnemy(3, 100, 300);
  PlaceEnemy(1, 150, 150, 1, EF_NOTARGET);
  // From (100, 100), slots 5 and 3 are both 200 pixels away and the lower slot wins. Slot 1 is
  // nearer but has EF_NOTARGET.
  EXPECT_EQ(s.FindNearestEnemy(100 * 1024, 100 * 1024), 3);
  s.Enemies[5].Type = 0;
  PlaceEnemy(3, 999, 0);
  // After slot 5 is emptied, slot 3 moves to a distance of 999 and then 1000 pixels, which shows
  // where the search range ends.
  EXPECT_EQ(s.FindNearestEnemy(0, 0), 3) << "999 pixels is found";
  PlaceEnemy(3, 1000, 0);
  EXPECT_EQ(s.FindNearestEnemy(0, 0), -1) << "1000 pixels is too far";
}

TEST_F(WeaponTest, AMissileRetargetsWhenItsTargetDiesAndLeavesWithoutOne) {
  Active(0, 1, 0, 100, 240);
  PlaceEnemy(10, 400, 100);
  PlaceEnemy(20, 400, 400);
  s.Enemies[20].X += 1024;  // slightly farther
  // CreateBuki picks the missile's target on creation and keeps its slot in Work0.
  ASSERT_EQ(s.CreateBuki(0, 36, 4096, 0, 0), 1);
  Buki& m = s.BukiTable[0][0];
  EXPECT_EQ(m.Work0, 10);
  s.BukiRutine();
  // Steering toward slot 10, which lies above the player, gives a VY of -512.
  EXPECT_EQ(m.VY, -512);
  s.Enemies[10].Type = 0;
  s.BukiRutine();
  // Once slot 10's Type is 0, the next frame retargets to slot 20 and VY returns to 0.
  EXPECT_EQ(m.Work0, 20);
  EXPECT_EQ(m.VY, 0);
  s.Enemies[20].Type = 0;
  const int vx = m.VX;
  s.BukiRutine();
  EXPECT_EQ(m.Work0, -1);
  // With no enemy left, Work0 becomes -1 and the missile gains 800 of VX each frame to fly off.
  EXPECT_EQ(m.VX, vx + 800);
}

TEST_F(WeaponTest, TheLockMarkerSitsOnItsEnemyUntilTheSlotChangesType) {
  Player& p = Active(0, 2, 1);
  PlaceEnemy(7, 400, 200, 5);
  s.Enemies[7].HitDX = 2048;
  p.LockOn = 1;
  p.LockSlot = 7;
  p.AuxGauge = 1000;
  ASSERT_EQ(s.CreateBuki(0, 61, s.Enemies[7].X, s.Enemies[7].Y, 0), 1);
  const Buki& marker = s.BukiTable[0][0];
  // The marker keeps its enemy's Type (5) in Work0, so a slot taken over by another type shows as
  // a different value.
  EXPECT_EQ(marker.Work0, 5);
  s.BukiRutine();
  EXPECT_EQ(marker.Kind, 61);
  // The marker follows the enemy's X plus HitDX, and each frame on it costs 4 of AuxGauge: 1000
  // becomes 996.
  EXPECT_EQ(marker.X, 400 * 1024 + 2048);
  EXPECT_EQ(marker.Cell, 33);
  EXPECT_EQ(p.AuxGauge, 996);
  s.Enemies[7].Type = 6;  // the slot was reused by another enemy
  s.BukiRutine();
  EXPECT_EQ(marker.Kind, 0);
  EXPECT_EQ(p.LockOn, 0);
  // Losing the lock clears the marker and LockOn, and refills AuxGauge to 1024.
  EXPECT_EQ(p.AuxGauge, 1024);
}

TEST_F(WeaponTest, CancellingTurnsBulletsIntoItemsAndKind74RemovesThemAtACost) {
  Player& p = Active(0, 3, 1, 100, 100);
  p.Gauge = 700;
  // The fields here are position, speed and Type; bullet 0 lies under the kind-74 object created
  // next.
  s.EnemyBullets[0] = {300 * 1024, 200 * 1024, 2001, 4000, 101, 128, 0, 0};
  s.EnemyBullets[1] = {300 * 1024, 200 * 1024, 2000, 4000, 320, 332, 0, 0};  // not cancellable
  s.EnemyBullets[2] = {400 * 1024, 300 * 1024, -3001, 0, 101, 128, 0, 0};
  ASSERT_EQ(s.CreateBuki(0, 74, 300 * 1024, 200 * 1024, 0), 1);
  ASSERT_EQ(s.CreateBuki(1, 65, 400 * 1024 - 16384, 300 * 1024, 0), 1);
  // Player 1's Type is set to 0 before its kind-65 object runs, next to bullet 2.
  s.Players[1].Type = 0;
  s.BukiRutine();
  EXPECT_EQ(s.EnemyBullets[0].Type, 0);
  // Removing bullet 0 costs 32 of gauge.
  EXPECT_EQ(p.Gauge, 700 - 32);
  EXPECT_EQ(s.EnemyBullets[1].Type, 320);
  EXPECT_EQ(s.EnemyBullets[2].Type, 360);
  // Bullet 2 becomes item type 360: its VX of -3001 becomes -1500 and it rises at 3 pixels a
  // frame.
  EXPECT_EQ(s.EnemyBullets[2].VX, -1500);
  EXPECT_EQ(s.EnemyBullets[2].VY, -3072);
}

TEST_F(WeaponTest, Character3TypeBFiresOrdinaryShotsWithAnEmptyGaugeAndPowerShotsAfterATap) {
  Player& p = Active(0, 3, 1);
  // Kind 98 is the companion that fires this character's shots while BukiRutine runs.
  ASSERT_EQ(s.CreateBuki(0, 98, POSITION_MARKER, POSITION_MARKER, 0), 1);
  p.Gauge = 0;
  p.AuxGauge = 0;
  p.ShotFrame = 1;
  s.BukiRutine();
  EXPECT_EQ(CountKind(0, 71), 1);
  EXPECT_EQ(CountKind(0, 78) + CountKind(0, 80), 0);

  p.Gauge = 600;
  p.AuxGauge = 1024;
  p.ShotFrame = 3;
  s.BukiRutine();
  // With gauge and AuxGauge up, frame 3 fires power shot 78 for 32 of gauge.
  EXPECT_EQ(CountKind(0, 78), 1);
  EXPECT_EQ(p.Gauge, 600 - 32);
  EXPECT_GE(CountKind(0, 74), 1) << "a gauge of 512 or more leaves a trail";

  // Companions leave with their owner.
  p.State = PLAYER_DYING;
  // PLAYER_DYING removes the companion on the next BukiRutine.
  s.BukiRutine();
  EXPECT_EQ(CountKind(0, 98), 0);
}

TEST_F(WeaponTest, Character2TypeBCompanionsFireLockChainsAndTheLaserBurst) {
  Player& p = Active(0, 2, 1, 200, 240);
  ASSERT_EQ(s.CreateBuki(0, 96, POSITION_MARKER, POSITION_MARKER, 0), 1);
  ASSERT_EQ(s.CreateBuki(0, 97, POSITION_MARKER, POSITION_MARKER, 0), 1);
  p.ShotFrame = 1;
  s.BukiRutine();
  EXPECT_EQ(CountKind(0, 52), 1);
  EXPECT_EQ(CountKind(0, 53), 1);
  // Kind 52 starts 32 + 24 = 56 pixels ahead of the player.
  EXPECT_EQ(FindKind(0, 52)->X, 200 * 1024 + 32768 + 24576);

  // The lock shot: button 2 held for exactly two frames, moving with up or down.
  p.Gauge = 600;
  // Button 2 held for exactly two frames fires the lock shot; held up gives it a VY of -4096, 4
  // pixels a frame upward.
  Hold(HOLD_BUTTON2, 0, 2);
  Hold(HOLD_UP, 0, 5);
  s.SubShotRutine(0);
  ASSERT_EQ(CountKind(0, 60), 1);
  EXPECT_EQ(FindKind(0, 60)->VY, -4096);
  ReleaseAll();

  // Locked on: a mark on the target and a dotted chain from each companion, every third step of
  // 32 from an offset that turns with the companion (10 and 11 dots here).
  PlaceEnemy(30, 500, 240);
  p.LockOn = 1;
  p.LockSlot = 30;
  p.ShotFrame = 2;
  p.Gauge = 600;
  s.BukiRutine();
  EXPECT_EQ(CountKind(0, 70), 2);
  // The 21 dots are the 10 and 11 of the two chains; the lock costs 10 of gauge on this frame.
  EXPECT_EQ(CountKind(0, 64), 21);
  EXPECT_EQ(p.Gauge, 590);

  // The laser burst runs while BombTimer does and ends the lock.
  p.BombTimer = 5;
  s.BukiRutine();
  // Each burst frame fires one laser from each companion for 24 of gauge and ends the lock.
  EXPECT_EQ(CountKind(0, 65), 2);
  EXPECT_EQ(p.Gauge, 590 - 24);
  EXPECT_EQ(p.LockOn, 0);
  // A gauge of 10 is less than one burst frame's 24, so the gauge ends at 0 and the burst stops.
  p.Gauge = 10;
  s.BukiRutine();
  EXPECT_EQ(p.Gauge, 0);
  EXPECT_EQ(p.BombTimer, 0) << "an empty gauge ends the burst";
}

TEST_F(WeaponTest, AFullBlockDropsTheObjectAndReportsIt) {
  Active(0, 0, 0);
  // All BUKI_COUNT records of player 0 are filled, so the next creation fails and writes its text
  // once.
  for (int i = 0; i < BUKI_COUNT; ++i) ASSERT_EQ(s.CreateBuki(0, 13, 0, 0, 0), 1);
  EXPECT_EQ(s.CreateBuki(0, 13, 0, 0, 0), 0);
  EXPECT_EQ(CountText("vn2:createbuki failed.\n"), 1);
  // Each player has a block of its own: player 1 still has room, and player 2 is out of range.
  EXPECT_EQ(CountKind(1, 13), 0);
  EXPECT_EQ(s.CreateBuki(1, 13, 0, 0, 0), 1);
  EXPECT_EQ(s.CreateBuki(2, 13, 0, 0, 0), 0);
  EXPECT_EQ(CountText("VN2ERROR:CreateBuki-playerno err!\n"), 1);
  // Kind 77 is not among the kinds CreateBuki accepts, so it returns 0.
  EXPECT_EQ(s.CreateBuki(0, 77, 0, 0, 0), 0) << "only the kinds of the table";
}

TEST_F(WeaponTest, ANewObjectKeepsNothingOfTheRecordsPreviousObject) {
  Active(0, 1, 0, 100, 100);
  Buki& r = s.BukiTable[0][0];
  r = Buki{};
  r.HitDX = r.HitDY = -6553660;  // left by a lock marker
  r.Work0 = 5;                   // left by an angled shot
  ASSERT_EQ(s.CreateBuki(0, 32, 100 * 1024, 100 * 1024, 0), 1);
  // CreateBuki clears HitDX left by the record's earlier object.
  EXPECT_EQ(r.HitDX, 0);
  s.BukiRutine();
  EXPECT_EQ(r.Kind, 32) << "the strong shot lives two frames";
  s.BukiRutine();
  // On its second frame the strong shot 32 becomes kind 34; the stale Work0 of 5 does not change
  // that.
  EXPECT_EQ(CountKind(0, 34), 1);
}

}  // namespace
}  // namespace vntr2_test
