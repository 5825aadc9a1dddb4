// Tests of the enemy framework, the type table and the common enemy types, on a scene without a
// screen, with the shared generator seeded for every test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/enemies/enemy_types.h"
#include "vntr2/game_scene.h"
#include "vntr2/tests/enemy_scene_fixture.h"
#include "vntr2/vntr2.h"

namespace {

// What CreateEnemy returns when it makes nothing.
constexpr int kFail = -1;
// A type no table row defines: the tests give it the row they need.
constexpr int kTestType = 290;

// Counts the failure lines in the captured debug log. Each search resumes one past the last match,
// so every line counts once.
int CountFailures() {
  const std::string log = hako::debug::Captured();
  int n = 0;
  for (auto at = log.find("VN2ERROR:CREATEENEMY_FAIRED\n"); at != std::string::npos;
       at = log.find("VN2ERROR:CREATEENEMY_FAIRED\n", at + 1)) {
    ++n;
  }
  return n;
}

// SetUp parks the target far off, so no enemy aims at it or touches it unless a test moves it.
class EnemyTest : public vntr2_test::EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    s.RankSpeed = 0;  // the scene's start value: these types run at their table speeds
    ParkTarget();
  }

  // An enemy of a test row at pixel (x, y) with a 16-pixel box and no behaviour.
  int Place(int x, int y, int hp, int flags, int score = 100, int link = -1) {
    // The kTestType row is rewritten on every call before the enemy is made, so each Place creates
    // from the arguments given to it.
    s.DefineEnemyType(kTestType, score, hp, flags, 0, 0, 16, 16, 1001, link);
    return s.CreateEnemy(x * 1024, y * 1024, kTestType, 0, 0, -1, -1);
  }
  // A shot of player p at pixel (x, y).
  Buki& Shot(int p, int record, int x, int y, int damage) {
    // Unlike the fixture's Shot this takes pixels and a player index, and it leaves Pierce at 0.
    Buki& b = s.BukiTable[p][record];
    b = Buki{};
    b.X = x * 1024;
    b.Y = y * 1024;
    // The hit tests read Kind 0 as a shot that has been used up and any other value as still
    // flying.
    b.Kind = 11;
    b.HitW = b.HitH = 4 * 1024;
    b.Damage = damage;
    return b;
  }
};

// ---- arithmetic ----

TEST(EnemyMath, DivisionRemainderDrawsAndConversionsNeverTrap) {
  using namespace vntr2_enemy;
  // Div truncates toward zero, gives 0 when dividing by zero, and keeps INT32_MIN / -1 at
  // INT32_MIN rather than trapping.
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Div(7, 0), 0);
  EXPECT_EQ(Div(INT32_MIN, -1), INT32_MIN);
  // Mod takes the dividend's sign: -7 by 4 leaves -3. For the divisors 0 and -3 shown it gives 0.
  EXPECT_EQ(Mod(-7, 4), -3);
  EXPECT_EQ(Mod(7, 0), 0);
  EXPECT_EQ(Mod(7, -3), 0);
  // Add and Mul wrap in 32 bits: 0x10000 * 0x10000 is 2^32, which wraps to 0.
  EXPECT_EQ(Add(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(Mul(0x10000, 0x10000), 0);
  SRand(560);
  // An empty or negative range returns 0 without drawing, so the generator state stays at the
  // seed.
  EXPECT_EQ(R(0), 0);
  EXPECT_EQ(R(-5), 0);
  EXPECT_EQ(RandState(), 560u);  // no draw for an empty range
  // Trunc cuts toward zero, holds values outside the int32 range at its ends, and maps NaN to 0.
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(1e12), INT32_MAX);
  EXPECT_EQ(Trunc(-1e12), INT32_MIN);
  EXPECT_EQ(Trunc(std::nan("")), 0);
}

// ---- type table ----

struct RowCase {
  // Offsets and sizes are given in pixels. The table holds them times 1024.
  int type, score, hp, flags, dx, dy, w, h, cell, link;
};

TEST_F(EnemyTest, TypeTableRowsHoldTheirStartValues) {
  const RowCase cases[] = {
      {1, 50, 0, 0x5, 0, 0, 32, 32, 400, -1},
      {8, 1000, 0, 0x5, 0, 0, 40, 40, 407, -1},
      {17, 10000, 0, 0x5, 0, 0, 40, 40, 416, -1},
      {39, 0, 0, 0x2003, 0, 0, 0, 0, 232, -1},
      {62, 30, 4, 0x400, 8, 8, 12, 12, 512, -1},
      {81, 1000, 640, 0x50, -4, -4, 66, 70, 464, -1},
      {85, 400, 14, 0x100, -20, 0, 24, 20, 476, -1},
      {101, 800, 313, 0x0, 0, 8, 16, 40, 528, 102},
      {110, 10000, 2400, 0x12D0, 0, -8, 48, 48, 547, 110},
      {129, 5000, 899, 0x4258, 0, 0, 36, 36, 606, 49},
      {135, 8000, 2665, 0x358, 0, 2, 70, 70, 596, 0x1021},
      {170, 50000, 7200, 0x1398, -32, 0, 120, 60, 1001, -1},
      {191, 100, 99999999, 0x0, 0, 0, 8, 32, 772, -1},
      {201, 30000, 18000, 0x1AF8, -8, -32, 24, 96, 1001, 0x1028},
      {211, 900000, 10000000, 0x18, -64, -32, 16, 64, 643, -1},
      {235, 0, 0, 0x9, -100, 0, 100, 16, 719, -1},
      {254, 100000, 82015, 0x1ADB, 16, 0, 40, 128, 1001, 259},
      {257, 80000, 68000, 0x1878, 0, 0, 64, 128, 1001, 257},
      {263, 0, 0, 0x1, 0, 0, 24, 24, 235, -1},
      // Never defined: the empty row.
      {42, 0, 0, 0x3, 0, 0, 0, 0, 0, 0},
      {264, 0, 0, 0x3, 0, 0, 0, 0, 0, 0},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Rows are indexed by type number.
    const EnemyType& t = s.EnemyTypes[c.type];
    EXPECT_EQ(t.Score, c.score);
    EXPECT_EQ(t.Hp, c.hp);
    EXPECT_EQ(t.Flags, c.flags);
    EXPECT_EQ(t.HitDX, c.dx * 1024);
    EXPECT_EQ(t.HitDY, c.dy * 1024);
    EXPECT_EQ(t.HitW, c.w * 1024);
    EXPECT_EQ(t.HitH, c.h * 1024);
    EXPECT_EQ(t.Cell, c.cell);
    EXPECT_EQ(t.Link, c.link);
  }
  // The row list has 196 entries. Types not listed keep the empty row checked for 42 and 264.
  EXPECT_EQ(std::size(kEnemyTypeRows), 196u);
}

TEST_F(EnemyTest, DefineEnemyTypeRefusesTypesOutsideTheTable) {
  // Type 0 and type 300 are refused with 0, and row 0 is left as it was. Type 299 is the highest
  // type accepted.
  EXPECT_EQ(s.DefineEnemyType(0, 1, 1, 1, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(s.DefineEnemyType(300, 1, 1, 1, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(s.EnemyTypes[0].Score, 0);
  EXPECT_EQ(s.DefineEnemyType(299, 1, 1, 1, 1, 1, 1, 1, 1, 1), 1);
}

// The rectangle of a cell as the cell runs give it; {-1} when undefined or defined twice.
struct Rect {
  int x = -1, y = -1, w = -1, h = -1, slot = -1;
};
// For each run covering the cell, its place is the run's start plus the step times the cell's
// index in the run. A run starting at cell 400 with stepX 24 puts cell 403 72 pixels further
// right. A count other than exactly one gives the all -1 rectangle.
Rect CellRect(int cell) {
  Rect r;
  int found = 0;
  for (const EnemyCellRange& c : kEnemyCells) {
    if (cell < c.first || cell > c.last) continue;
    const int i = cell - c.first;
    r = {c.x + c.stepX * i, c.y + c.stepY * i, c.width, c.height, c.slot};
    ++found;
  }
  return found == 1 ? r : Rect{};
}

TEST(EnemyCells, RunsGiveTheFinalRectangles) {
  struct Case {
    int cell, x, y, w, h, slot;
  } cases[] = {
      {400, 136, 256, 24, 24, 0},   {403, 208, 256, 24, 24, 0}, {475, 544, 48, 48, 48, 0},
      {569, 352, 224, 32, 32, 0},   {235, 160, 256, 64, 64, 3}, {594, 384, 176, 32, 32, 3},
      {725, 224, 80, 80, 48, 3},    {739, 368, 192, 64, 64, 3}, {740, 432, 192, 64, 64, 3},
      {802, 464, 256, 176, 224, 3}, {824, 320, 0, 48, 64, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Rect r = CellRect(c.cell);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
    EXPECT_EQ(r.slot, c.slot);
  }
  // No cell is cut twice.
  for (int cell = 0; cell < 1200; ++cell) {
    int n = 0;
    for (const EnemyCellRange& c : kEnemyCells) n += cell >= c.first && cell <= c.last;
    EXPECT_LE(n, 1) << cell;
  }
}

// ---- creation ----

TEST_F(EnemyTest, CreateEnemyRefusesTypesAndStartsOutsideThePool) {
  // Types outside 1 to 299 are refused, and each refusal logs exactly one failure line.
  for (int type : {0, -1, 300, 1000}) {
    hako::debug::Clear();
    EXPECT_EQ(s.CreateEnemy(0, 0, type, 0, 0, -1, -1), kFail) << type;
    EXPECT_EQ(CountFailures(), 1);
  }
  // The search begins after the parent slot, so the free slots below it are never tried.
  EXPECT_EQ(s.CreateEnemy(0, 0, 80, 0, 0, 399, -1), kFail);  // nothing left to search
  EXPECT_EQ(Busy(80), 0);
  EXPECT_EQ(s.CreateEnemy(0, 0, 80, 0, 0, -7, -1), 0);  // a start below 0 is 0
  // An undefined type can neither be hit nor touch.
  const int slot = s.CreateEnemy(0, 0, 42, 0, 0, -1, -1);
  // The empty row gives flags 3 and no score.
  EXPECT_EQ(s.Enemies[slot].Flags, 3);
  EXPECT_EQ(s.Enemies[slot].Score, 0);
}

TEST_F(EnemyTest, ChildLandsAfterItsParentAndEventsAreChecked) {
  // Slots 0 to 11 are filled, then slot 3 is freed.
  for (int i = 0; i < 12; ++i) Place(100, 100, 5, 0);
  s.Enemies[3].Type = 0;
  const int child = s.CreateEnemy(0, 0, 80, 0, 0, 10, 40);
  // With parent 10 the search starts past it and finds slot 12. Slot 11 is still busy and slot 3
  // is skipped.
  EXPECT_EQ(child, 12);
  EXPECT_EQ(s.Enemies[child].Parent, 10);
  EXPECT_EQ(s.Enemies[child].Event, -1);  // outside -1..31
  EXPECT_EQ(s.Enemies[s.CreateEnemy(0, 0, 80, 0, 0, -1, 31)].Event, 31);
  // Without a parent the search starts at slot 0 and takes the free slot 3.
  EXPECT_EQ(s.Enemies[3].Type, 80);
}

TEST_F(EnemyTest, FullPoolFailsOnceAndReplaceableSlotIsTaken) {
  for (int i = 0; i < ENEMY_COUNT; ++i) ASSERT_EQ(Place(100, 100, 5, 0), i);
  hako::debug::Clear();
  EXPECT_EQ(s.CreateEnemy(0, 0, 80, 0, 0, -1, -1), kFail);
  EXPECT_EQ(s.CreateEnemy(0, 0, 80, 0, 0, -1, -1), kFail);
  // Each failed creation logs its own failure line.
  EXPECT_EQ(CountFailures(), 2);
  // An explosion among them is overwritten without its death steps.
  s.Enemies[250].Type = 36;
  s.Enemies[250].Flags = 0x2003;
  const int score = s.Players[0].Score;
  EXPECT_EQ(s.CreateEnemy(5 * 1024, 6 * 1024, 80, 0, 0, -1, -1), 250);
  EXPECT_EQ(s.Enemies[250].Type, 80);
  EXPECT_EQ(s.Players[0].Score, score);
}

TEST_F(EnemyTest, CreationClearsThePreviousOccupantsWords) {
  Enemy& e = s.Enemies[0];
  // Every word is filled with 77 so the test shows that creation clears it.
  e.Work1 = e.Work2 = e.Work6 = e.Work7 = e.Child = e.Timer = e.VX = 77;
  e.Type = 0;
  ASSERT_EQ(s.CreateEnemy(0, 0, 42, 5, 5, -1, -1), 0);
  EXPECT_EQ(e.Work1 | e.Work2 | e.Work6 | e.Work7 | e.Child | e.Timer | e.VX, 0);
  // Age starts at 0. Each frame adds one, as Born in the fixture relies on.
  EXPECT_EQ(e.Age, 0);
  // A boss row switches the gauge on with its hit points.
  s.DefineEnemyType(kTestType, 0, 321, EF_BOSS, 0, 0, 8, 8, 1001, -1);
  s.CreateEnemy(0, 0, kTestType, 0, 0, -1, -1);
  EXPECT_EQ(s.BossGaugeOn, 1);
  EXPECT_EQ(s.BossMaxHp, 321);
  EXPECT_EQ(s.BossHp, 321);
}

TEST_F(EnemyTest, AccessorGivesAnEmptyRecordOutsideThePool) {
  // A slot outside the pool gives an empty record. A write to it does not survive to the next
  // call.
  for (int slot : {-1, 400, 12345}) {
    Enemy& e = s.EnemyAt(slot);
    EXPECT_EQ(e.Type, 0);
    e.Type = 5;
    EXPECT_EQ(s.EnemyAt(slot).Type, 0);
  }
  EXPECT_EQ(&s.EnemyAt(7), &s.Enemies[7]);
}

// ---- weapon hits, damage, score ----

struct HitCase {
  const char* what;
  int hp, damage, flags, twoPlayers;
  bool dies, shotKept;
  int hpLeft;
};

TEST_F(EnemyTest, WeaponHitsScaleDamageAndUseUpShots) {
  // The case text shows what is left of the hit points times 8. Hit points 3 and damage 4 leave (3
  // - 4) * 8 = -8, and damage 13 leaves -80. From -80 down the shot flies on.
  const HitCase cases[] = {
      {"scaled -8 kills and uses the shot", 3, 4, 0, 0, true, false, 0},
      {"scaled -88 lets the shot fly on", 3, 14, 0, 0, true, true, 0},
      {"exactly -80 lets it fly on", 3, 13, 0, 0, true, true, 0},
      {"a hit that leaves hit points", 10, 3, 0, 0, false, false, 7},
      {"two-player boss takes 5/8", 10, 1, EF_BOSS, 1, false, false, 9},
      {"one-player boss takes 8/8", 10, 1, EF_BOSS, 0, false, false, 9},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp is run again so each case starts from a fresh pool and fresh shot records.
    SetUp();
    s.TwoPlayers = c.twoPlayers;
    const int slot = Place(200, 200, c.hp, c.flags);
    Buki& b = Shot(0, 0, 200, 200, c.damage);
    s.EnemyRutine();
    EXPECT_EQ(s.Enemies[slot].Type == 0, c.dies);
    EXPECT_EQ(b.Kind != 0, c.shotKept);
    if (!c.dies) {
      EXPECT_EQ(s.Enemies[slot].Hp, c.hpLeft);
    }
  }
}

// A chain shot's hit makes a (piercing) blast record during the pass: a blast in a later record hits
// the same enemy at once, one in an earlier record only the enemies after it.
TEST_F(EnemyTest, RecordsMadeByAHitTakePartInTheSamePass) {
  struct Case {
    const char* what;
    int chainRecord;
    bool earlierRecordsBusy;
    int hpA, hpB;
  };
  for (const Case c : {Case{"blast after the chain shot", 3, true, 100 - 16 - 48, 100 - 48},
                       Case{"blast before the chain shot", 3, false, 100 - 16, 100 - 48}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int a = Place(200, 200, 100, 0);
    // The blast did 48 to each enemy in its reach, as the expected hit points show.
    const int b = Place(240, 200, 100, 0);  // out of the chain shot's reach, inside the blast's
    ASSERT_LT(a, b);
    if (c.earlierRecordsBusy)
      for (int r = 0; r < c.chainRecord; ++r) Shot(0, r, 600, 20, 1);
    Buki& chain = Shot(0, c.chainRecord, 200, 200, 16);
    // Kind 20 together with Chain and Pierce make the shot leave a blast record when it hits.
    chain.Kind = 20;
    chain.Chain = chain.Pierce = 1;
    s.EnemyRutine();
    EXPECT_EQ(s.Enemies[a].Hp, c.hpA);
    EXPECT_EQ(s.Enemies[b].Hp, c.hpB);
  }
}

TEST_F(EnemyTest, HitsPayTenAndKillsPayTheScore) {
  const int slot = Place(200, 200, 100, 0, 250);
  Shot(0, 0, 200, 200, 1);
  Shot(1, 5, 200, 200, 1).Cancel = 1;
  s.EnemyRutine();
  // Only player 0's ordinary hit pays 10. Both shots take 1 hit point, which leaves 98.
  EXPECT_EQ(s.Players[0].Score, 10);
  EXPECT_EQ(s.Players[1].Score, 0);  // a bullet-cancelling shot pays nothing for the hit
  EXPECT_EQ(s.Enemies[slot].Hp, 98);
  // Pierce is 0 and the hit left hit points, so player 0's shot is used up.
  EXPECT_EQ(s.BukiTable[0][0].Kind, 0);
  // Player 1's shot that kills pays player 1.
  Shot(1, 0, 200, 200, 200);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, 0);
  EXPECT_EQ(s.Players[1].Score, 250);
  EXPECT_EQ(s.KillCount, 1);
  // Scores stop at the top of the 32-bit range instead of wrapping.
  s.Players[0].Score = INT32_MAX - 100;
  Place(200, 200, 1, 0, 250);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.Players[0].Score, INT32_MAX);
}

TEST_F(EnemyTest, NoTargetEnemiesAreNeverHit) {
  const int slot = Place(200, 200, 1, EF_NOTARGET);
  Buki& b = Shot(0, 0, 200, 200, 100);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, kTestType);
  // The shot is not used up because no hit took place.
  EXPECT_EQ(b.Kind, 11);
}

TEST_F(EnemyTest, SpeedBonusPaysByAgeAtTheKill) {
  struct Case {
    int age, pays;
  } cases[] = {{40, 10}, {100, 4}, {200, 1}};
  for (const Case& c : cases) {
    SetUp();
    s.DefineEnemyType(kTestType, 100, 640, EF_SPEEDBONUS, 0, 0, 16, 16, 1001, -1);
    const int slot = s.CreateEnemy(200 * 1024, 200 * 1024, kTestType, 0, 0, -1, -1);
    // The frame adds one to Age before the kill is scored, so setting c.age - 1 makes the kill
    // happen at c.age.
    s.Enemies[slot].Age = c.age - 1;
    s.Enemies[slot].Hp = 1;
    Shot(0, 0, 200, 200, 5);
    s.EnemyRutine();
    EXPECT_EQ(s.Players[0].Score, 100 * c.pays) << c.age;
    int shown = -1;
    for (const Enemy& e : s.Enemies)
      if (e.Type == 40) shown = e.Cell - 500;
    EXPECT_EQ(shown, c.pays - 1) << c.age;
  }
}

TEST_F(EnemyTest, FormationBonusNeedsEveryMemberShotDown) {
  StageEvent& ev = s.StageEvents[4];
  ev = StageEvent{};
  // Enemies made with event 4 report to this record. Total is the number of members and Bonus the
  // extra pay.
  ev.Command = 5001;
  ev.Total = 2;
  ev.Bonus = 3000;
  s.DefineEnemyType(kTestType, 100, 1, 0, 0, 0, 16, 16, 1001, -1);
  s.CreateEnemy(200 * 1024, 200 * 1024, kTestType, 0, 0, -1, 4);
  s.CreateEnemy(400 * 1024, 200 * 1024, kTestType, 0, 0, -1, 4);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.Players[0].Score, 100);
  EXPECT_EQ(ev.Killed, 1);
  Shot(0, 0, 400, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(ev.Killed, 2);
  // Two kills paying 100 each plus the 3000 bonus give 3200. A type-27 popup shows the bonus, and
  // Command is cleared to free the record.
  EXPECT_EQ(s.Players[0].Score, 3200);
  EXPECT_EQ(Busy(27), 1);
  EXPECT_EQ(ev.Command, 0);

  // One member lost off screen: no bonus; the record is freed with the last one.
  SetUp();
  ev = StageEvent{};
  ev.Command = 5001;
  ev.Total = 2;
  ev.Bonus = 3000;
  s.DefineEnemyType(kTestType, 100, 1, 0, 0, 0, 16, 16, 1001, -1);
  // This member starts at x -100, off the screen, so it is lost in the first frame without being
  // killed.
  s.CreateEnemy(-100 * 1024, 200 * 1024, kTestType, 0, 0, -1, 4);
  s.CreateEnemy(400 * 1024, 200 * 1024, kTestType, 0, 0, -1, 4);
  Shot(0, 0, 400, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.Players[0].Score, 100);
  // Gone counts both members, the lost one and the killed one, while Killed counts only the kill.
  EXPECT_EQ(ev.Gone, 2);
  EXPECT_EQ(ev.Killed, 1);
  EXPECT_EQ(ev.Command, 0);
  EXPECT_EQ(Busy(27), 0);
}

TEST_F(EnemyTest, EveryEighthCountedKillDropsAnItem) {
  for (int i = 0; i < 8; ++i) {
    // The fourth kill is flagged EF_BIGBLAST.
    Place(200, 200, 1, i == 3 ? EF_BIGBLAST : 0);
    Shot(0, 0, 200, 200, 5);
    s.EnemyRutine();
  }
  EXPECT_EQ(s.KillCount, 7);  // the big blast is not counted
  EXPECT_EQ(Busy(1), 0);
  Place(200, 200, 1, 0);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.KillCount, 0);
  // The ninth kill is the eighth counted one. It resets KillCount to 0 and drops an item of the
  // fixture's SmallItemType, 1.
  EXPECT_EQ(Busy(1), 1);
  EXPECT_EQ(s.DropCount, 1);
}

TEST_F(EnemyTest, BodyContactKillsAnActivePlayerUnlessTheEnemyHasNoContact) {
  struct Case {
    int flags, state;
    bool killed;
  } cases[] = {{0, PLAYER_ACTIVE, true}, {EF_NOCONTACT, PLAYER_ACTIVE, false}, {0, PLAYER_ENTER, false}};
  for (const Case& c : cases) {
    SetUp();
    Player& p = s.Players[1];
    p.State = c.state;
    p.Type = 1;
    p.X = 300 * 1024 + 15 * 1024;  // inside the 16-pixel half width
    p.Y = 200 * 1024;
    Place(300, 200, 50, c.flags);
    s.EnemyRutine();
    EXPECT_EQ(p.State == PLAYER_DYING, c.killed) << c.flags << " " << c.state;
  }
  // Just outside the box on one axis.
  SetUp();
  s.Players[0].State = PLAYER_ACTIVE;
  // At 316 the player is a full 16 pixels off, which is not inside the box.
  s.Players[0].X = 316 * 1024;
  s.Players[0].Y = 200 * 1024;
  Place(300, 200, 50, 0);
  s.EnemyRutine();
  EXPECT_EQ(s.Players[0].State, PLAYER_ACTIVE);
}

TEST_F(EnemyTest, TimedOutEnemyDiesWithoutPaying) {
  const int slot = Place(300, 200, 10, EF_TIMEOUT, 500);
  Enemy& e = s.Enemies[slot];
  e.Age = 4799;  // the limit is 10 / 20 + 4800
  // 10 / 20 is 0 in integer division, so the limit is 4800.
  s.EnemyRutine();
  EXPECT_EQ(e.Type, kTestType);
  EXPECT_EQ(e.MaxHp, 10);
  e.Age = 4800;
  s.EnemyRutine();
  EXPECT_EQ(e.Type, 0);
  EXPECT_EQ(s.Players[0].Score, 0);
  // The kill is counted even though no score is paid, and the timed-out enemy leaves at least two
  // type-36 explosions.
  EXPECT_EQ(s.KillCount, 1);
  EXPECT_GE(Busy(36), 2);
}

TEST_F(EnemyTest, RingLinkFiresWorkFourBullets) {
  // Link 192 fires as many bullets as the dying enemy's Work4 holds.
  const int slot = Place(300, 200, 1, 0, 0, 192);
  s.Enemies[slot].Work4 = 7;
  Shot(0, 0, 300, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(AllBullets(), 7);
}

// ---- death links and wrecks ----

TEST_F(EnemyTest, DeathLinksActOnTheirTarget) {
  // A type link: the new enemy takes the dying one's parent.
  const int parent = Place(600, 100, 100, 0);
  // Link 80 makes a type-80 enemy when this one dies.
  s.DefineEnemyType(kTestType, 0, 1, 0, 0, 0, 16, 16, 1001, 80);
  const int slot = s.CreateEnemy(200 * 1024, 200 * 1024, kTestType, 0, 0, parent, -1);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  ASSERT_EQ(Busy(80), 1);
  for (const Enemy& e : s.Enemies) {
    if (e.Type == 80) {
      EXPECT_EQ(e.Parent, parent);
    }
  }

  // 228: the parent loses 10 hit points and the gauge shows them.
  s.Enemies[slot].Type = 0;
  s.DefineEnemyType(kTestType, 0, 1, 0, 0, 0, 16, 16, 1001, 228);
  s.CreateEnemy(200 * 1024, 200 * 1024, kTestType, 0, 0, parent, -1);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  // Link 228 takes 10 hit points from the parent's 100, and BossHp is set to the parent's new 90.
  EXPECT_EQ(s.Enemies[parent].Hp, 90);
  EXPECT_EQ(s.BossHp, 90);

  // Without a parent inside the pool nothing is written.
  s.BossHp = 1234;
  s.CreateEnemy(200 * 1024, 200 * 1024, kTestType, 0, 0, -1, -1);
  Shot(0, 0, 200, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.BossHp, 1234);

  // A sound link creates nothing.
  const int before = Busy(80);
  // With link 0x1021 the death makes no type-80 enemy, so the count stays.
  Place(300, 300, 1, 0, 0, 0x1021);
  Shot(0, 0, 300, 300, 5);
  s.EnemyRutine();
  EXPECT_EQ(Busy(80), before);
}

TEST_F(EnemyTest, Link190SpreadsFiveAndWrecksStayBusy) {
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 190, 0, 0, -1, -1);
  ASSERT_GE(slot, 0);
  s.Enemies[slot].Hp = 1;
  s.Enemies[slot].Work4 = 100;
  Shot(0, 0, 300, 200, 5);
  // The seed is fixed just before the frame so the draws of the spread come out the same every
  // run.
  SRand(1);
  s.EnemyRutine();
  // Five type-190 enemies are made; the two of the third generation end in their start case.
  EXPECT_EQ(Busy(190), 3);

  SetUp();
  s.DefineEnemyType(kTestType, 500, 1, EF_WRECK | EF_BOSS, 0, 0, 16, 16, 1001, -1);
  const int boss = s.CreateEnemy(300 * 1024, 200 * 1024, kTestType, 0, 0, -1, -1);
  Shot(0, 0, 300, 200, 5);
  s.EnemyRutine();
  const Enemy& w = s.Enemies[boss];
  // A dying boss wreck keeps its slot as a type-48 enemy with flags 0xB, speed (1024, 2048), Work2
  // 1 and Timer 1.
  EXPECT_EQ(w.Type, 48);
  EXPECT_EQ(w.Flags, 0xB);
  EXPECT_EQ(w.VX, 1024);
  EXPECT_EQ(w.VY, 2048);
  EXPECT_EQ(w.Work2, 1);
  EXPECT_EQ(w.Timer, 1);

  SetUp();
  s.DefineEnemyType(kTestType, 500, 1, EF_WRECK | EF_WRECK49, 0, 0, 16, 16, 1001, -1);
  const int small = s.CreateEnemy(300 * 1024, 200 * 1024, kTestType, 0, 0, -1, -1);
  Shot(0, 0, 300, 200, 5);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[small].Type, 49);
  s.EnemyRutine();  // the wreck blows up in the following frame
  EXPECT_EQ(s.Enemies[small].Type, 0);
  // The type-49 wreck is freed one frame later, leaving a single bullet.
  EXPECT_EQ(AllBullets(), 1);
}

TEST_F(EnemyTest, HoldScriptEnemiesReleaseTheScriptOnceOnly) {
  s.ScriptWait = 1;
  // At x -100 the enemy is off the screen, so it is removed in its first frame and ScriptWait is
  // cleared.
  const int slot = Place(-100, 200, 5, EF_HOLDSCRIPT);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, 0);
  EXPECT_EQ(s.ScriptWait, 0);
  // The free slot left outside no longer touches the wait.
  s.ScriptWait = 1;
  s.EnemyRutine();
  EXPECT_EQ(s.ScriptWait, 1);
}

TEST_F(EnemyTest, BossFlashRunsOnceForHitsInARow) {
  Place(200, 200, 1000, EF_BOSS);
  Shot(0, 0, 200, 200, 1);
  s.EnemyRutine();
  // The first hit on a boss sets BossFlash to 2. Each frame then counts it down, and a hit while
  // it is still running does not restart it.
  EXPECT_EQ(s.BossFlash, 2);
  Shot(0, 0, 200, 200, 1);
  s.EnemyRutine();  // flash shown; this hit starts no new one
  EXPECT_EQ(s.BossFlash, 1);
  s.EnemyRutine();
  EXPECT_EQ(s.BossFlash, 0);
  // The two hits of 1 each show in BossHp: 1000 - 2.
  EXPECT_EQ(s.BossHp, 998);
}

// ---- items ----

TEST_F(EnemyTest, LostItemsLowerTheItemLevel) {
  s.SmallItemType = 5;
  // Both items start at y 600 pixels, below the screen, and are lost in the first frame.
  s.CreateEnemy(300 * 1024, 600 * 1024, 3, 0, 0, -1, -1);
  s.LargeItemType = 13;
  s.CreateEnemy(300 * 1024, 600 * 1024, 12, 0, 0, -1, -1);
  s.EnemyRutine();
  EXPECT_EQ(s.SmallItemType, 1);
  // Losing them takes the small level from 5 to 1 and the large level from 13 to 10.
  EXPECT_EQ(s.LargeItemType, 10);
}

TEST_F(EnemyTest, PickingUpItemsRaisesTheLevelAndPaysOnePlayer) {
  struct Case {
    int type, level, after;
  } cases[] = {{5, 3, 6}, {2, 3, 3}, {7, 3, 3}, {6, 1, 7}};
  // Only the levels shown here are checked: item 5 at level 3 gives 6, item 6 at level 1 gives 7,
  // and items 2 and 7 leave level 3 as it is.
  for (const Case& c : cases) {
    SetUp();
    s.SmallItemType = c.level;
    // Both players stand on the item, yet only player 0 is paid and counted.
    for (Player& p : s.Players) {
      p.State = PLAYER_ACTIVE;
      p.X = 300 * 1024;
      p.Y = 200 * 1024;
    }
    const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, c.type, 0, 0, -1, -1);
    // The speed is zeroed so the item stays on the players for the frame.
    s.Enemies[slot].VX = s.Enemies[slot].VY = 0;
    s.EnemyRutine();
    EXPECT_EQ(s.SmallItemType, c.after) << c.type;
    EXPECT_EQ(s.Players[0].Score, s.EnemyTypes[c.type].Score);
    EXPECT_EQ(s.Players[1].Score, 0);
    EXPECT_EQ(s.Players[0].SmallItems, 1);
    // Each pickup leaves a popup whose type is the item's type plus 17.
    EXPECT_EQ(Busy(c.type + 17), 1);
  }
}

// ---- common types ----

TEST_F(EnemyTest, ScoreItemIsThrownUpTowardTheTarget) {
  s.Players[0].X = 300 * 1024;
  s.Players[0].Y = 400 * 1024;
  s.EnemyRutine();  // takes the aim
  // The 9, 9 speed passed in is replaced.
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 4, 9, 9, -1, -1);
  EXPECT_EQ(s.Enemies[slot].VX, 0);
  // 200 * 1024 / 256 is 800, so VY starts at -512 + 800 = 288. The target is straight below, so VX
  // is 0.
  EXPECT_EQ(s.Enemies[slot].VY, -512 + 200 * 1024 / 256);
  s.EnemyRutine();
  // The frame adds 16 to VY before the move, so Y grows by the new 304.
  EXPECT_EQ(s.Enemies[slot].VY, -512 + 800 + 16);
  EXPECT_EQ(s.Enemies[slot].Y, 200 * 1024 + 304);
}

TEST_F(EnemyTest, AnimationsLiveTheirFrames) {
  struct Case {
    int type, vx, frames;
  } cases[] = {{36, 0, 5},  {37, 0, 11}, {38, 0, 4},  {39, 0, 8}, {40, 3, 32},
               {41, 0, 22}, {18, 0, 15}, {61, 0, 16}, {96, 0, 59}};
  for (const Case& c : cases) {
    SetUp();
    const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, c.type, c.vx, 0, -1, -1);
    int shown = 0;
    // Counts the frames in which the slot still holds the type, with a cap of 200.
    while (s.Enemies[slot].Type == c.type && shown < 200) {
      s.EnemyRutine();
      shown += s.Enemies[slot].Type == c.type;
    }
    EXPECT_EQ(shown, c.frames) << c.type;
  }
}

TEST_F(EnemyTest, SignsBlinkEveryFrame) {
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 96, 0, 0, -1, -1);
  int visible = 0;
  for (int i = 0; i < 60; ++i) {
    s.EnemyRutine();
    // Sprite 896 plus the slot draws the sign. On the 60th frame the slot is already free, yet its
    // sprite is still counted.
    if (s.Enemies[slot].Type == 96 || i == 59) visible += s.GetSprite(896 + slot).cell == 496;
  }
  EXPECT_EQ(visible, 30);
  EXPECT_EQ(s.Enemies[slot].Type, 0);
}

TEST_F(EnemyTest, ExplosionCellsRunThroughTheirStrips) {
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 36, 1024, -2048, -1, -1);
  EXPECT_EQ(s.Enemies[slot].Cell, 434);
  s.EnemyRutine();
  // The explosion moves by its speed, one pixel right and two up.
  EXPECT_EQ(s.Enemies[slot].Cell, 438);  // timer 7
  EXPECT_EQ(s.Enemies[slot].X, 301 * 1024);
  EXPECT_EQ(s.Enemies[slot].Y, 198 * 1024);
}

TEST_F(EnemyTest, SmallEnemyStartValues) {
  // Rank is set directly. The fixture's RankSpeed stays at 0.
  s.Rank = 40000;
  struct Case {
    int type, x, vx, VX, VY, timer;
  } cases[] = {
      {60, 700, 957, -8096 - 957, 0, 0},
      {81, 700, 0, -2384, 0, 40000 / 5000 + 10},
      {82, 700, 0, -2384, 40000 / 384 + 4096, 0},
      {84, 500, 0, -12192, -2133, 0},
      {84, 600, 0, -12192, 0, 0},
      {85, 700, 2, -8192 - 40000 / 256, 0, 30 - 40000 / 32768},
  };
  for (const Case& c : cases) {
    // The cases share one pool. Each creation takes the next free slot.
    const Enemy& e = s.Enemies[s.CreateEnemy(c.x * 1024, 200 * 1024, c.type, c.vx, 0, -1, -1)];
    EXPECT_EQ(e.VX, c.VX) << c.type;
    EXPECT_EQ(e.VY, c.VY) << c.type;
    EXPECT_EQ(e.Timer, c.timer) << c.type;
  }
}

TEST_F(EnemyTest, Type80BrakesHoversAndLeaves) {
  s.Rank = 16384;
  const int slot = s.CreateEnemy(700 * 1024, 100 * 1024, 80, 0, 0, -1, -1);
  Enemy& e = s.Enemies[slot];
  // At rank 16384 the expected VY is 16 + 512.
  EXPECT_EQ(e.VY, 16 + 512);
  const int vx = e.VX;
  // VX lies between -16385 - 511 and -16385, so a random amount up to 511 is taken off the base.
  EXPECT_LE(vx, -16385);
  EXPECT_GE(vx, -16385 - 511);
  s.EnemyRutine();
  EXPECT_EQ(e.VX, vx + 512);
  EXPECT_EQ(e.Work5, -48);
  // Each frame adds Work5, -48, to VY: 528 - 48 = 480.
  EXPECT_EQ(e.VY, 528 - 48);
  EXPECT_EQ(e.Cell, 460);
  while (e.Timer == 0) s.EnemyRutine();
  EXPECT_GT(e.VX, 0);
}

TEST_F(EnemyTest, Type83LoopsAndLeavesToTheRight) {
  const int slot = s.CreateEnemy(700 * 1024, 200 * 1024, 83, 1, 0, -1, -1);
  Enemy& e = s.Enemies[slot];
  EXPECT_EQ(e.VX, -8192);
  // Work3 is the turn step in degrees and Work4 the phase of the loop.
  EXPECT_EQ(e.Work3, 5);
  EXPECT_EQ(e.Work4, 1);
  Frames(33);
  EXPECT_EQ(e.Work4, 2);
  Frames(36);  // 180 more degrees in steps of 5
  EXPECT_EQ(e.Work4, 3);
  EXPECT_EQ(e.VX, 8192);
}

TEST_F(EnemyTest, HomingMissileTurnsTheShorterWay) {
  s.Players[0].X = 100 * 1024;  // direction 33 of 64 from the missile is a little past left
  s.Players[0].Y = 200 * 1024 - 10 * 1024;
  const int slot = s.CreateEnemy(400 * 1024, 200 * 1024, 62, 0, 2048, -1, -1);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Timer, 63);
  // The missile turns the shorter way: Work1 drops by 64 from 2048 in one frame.
  EXPECT_EQ(s.Enemies[slot].Work1, 2048 - 64);
  EXPECT_EQ(Busy(61), 1);  // smoke on even frames
}

TEST_F(EnemyTest, BombBurstsIntoRankBullets) {
  s.Rank = 40000;
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 63, 0, 0, -1, -1);
  // At rank 40000 the bomb starts with Work1 at 3, the number of bullets it bursts into.
  EXPECT_EQ(s.Enemies[slot].Work1, 3);
  Frames(33);
  EXPECT_EQ(s.Enemies[slot].Type, 63);
  EXPECT_EQ(AllBullets(), 0);
  // It bursts on its 34th frame.
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, 0);
  EXPECT_EQ(AllBullets(), 3);
}

TEST_F(EnemyTest, ModeOneSeekerTurnsTowardPlayerOne) {
  for (Player& p : s.Players) p.Visible = 1;
  s.Players[0].X = 300 * 1024;
  s.Players[0].Y = 300 * 1024;  // straight below: 64
  s.Players[1].X = 200 * 1024;
  s.Players[1].Y = 200 * 1024;  // straight left: 128
  // vx 18 is 16 * 1 + 2. The 2 shows up as Timer 2 * 1024 + 4096 = 6144, and the mode shows up as
  // Work3 1.
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 64, 16 * 1 + 2, 0, -1, -1);
  EXPECT_EQ(s.Enemies[slot].Timer, 2 * 1024 + 4096);
  EXPECT_EQ(s.Enemies[slot].Work3, 1);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Work1, 384);  // 128 + 256, not wrapped in this mode
  EXPECT_EQ(s.Enemies[slot].Work2, 1);
  EXPECT_EQ(Busy(65), 1);
}

TEST_F(EnemyTest, NonBossWreckFallsWithExplosions) {
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 48, 600, 0, -1, -1);
  EXPECT_EQ(s.Enemies[slot].Cell, 600);
  // Type 48 takes its cell from the vx passed in, 600.
  s.Enemies[slot].Flags = 0xB;  // as a death leaves it: kept below the screen
  s.EnemyRutine();
  // VY settles at 222 in the first frame, and a type-36 explosion comes with it.
  EXPECT_EQ(s.Enemies[slot].VY, 222);
  EXPECT_EQ(Busy(36), 1);  // timer 1 is odd
  int frames = 1;
  while (s.Enemies[slot].Type == 48 && frames < 5000) {
    s.EnemyRutine();
    ++frames;
  }
  // 573440 / 222 is 2583 in integer division, so the slot stays busy for 2584 frames.
  EXPECT_EQ(frames, 573440 / 222 + 1);
}

TEST_F(EnemyTest, BossWreckEndsInParticlesAndFlash) {
  // A vy of 1 makes the wreck a boss wreck, which moves at VX 1024.
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 48, 600, 1, -1, -1);
  EXPECT_EQ(s.Enemies[slot].VX, 1024);
  Frames(49);
  EXPECT_EQ(s.Enemies[slot].Type, 48);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, 0);
  // On its 50th frame it breaks into at least 100 type-50 particles, one type-52 enemy and circle
  // 2. All of these are gone 40 frames later.
  EXPECT_GE(Busy(50), 100);
  EXPECT_EQ(Busy(52), 1);
  EXPECT_EQ(s.Circles[2].On, 1);
  Frames(40);
  EXPECT_EQ(Busy(52), 0);
  EXPECT_EQ(s.Circles[2].On, 0);
}

TEST_F(EnemyTest, ShatterThrowsItsFragmentsAtOnce) {
  const int slot = s.CreateEnemy(300 * 1024, 200 * 1024, 66, 12, 4096, -1, -1);
  // vx 12 and vy 4096 give a timer of 8. One frame later the enemy is gone and eight type-41
  // fragments remain.
  EXPECT_EQ(s.Enemies[slot].Timer, 8);
  s.EnemyRutine();
  EXPECT_EQ(s.Enemies[slot].Type, 0);
  EXPECT_EQ(Busy(41), 8);
}

}  // namespace
