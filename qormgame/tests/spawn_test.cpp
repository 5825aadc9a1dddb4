// Object placing: the kind table as a stage start leaves it, the slot search, start values by
// kind and rank, and the boss parts' fixed slots.
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

class SpawnTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    play->round = 1;
    play->InitKindTable();
  }
  // Fills object slots first..last with a harmless placeholder kind.
  void Fill(int first, int last) {
    for (int i = first; i <= last; ++i) {
      play->objects[i].kind = 99;
      play->objects[i].x = 100 * 4096;
    }
  }
};

TEST_F(SpawnTest, StageStartResetsSlotsRowsAndDefinesPatterns) {
  GameObject& o = play->objects[17];
  o = GameObject{5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  play->kinds[41] = KindInfo{1, 2, 0, 4, 5, 6, 7};
  play->InitKindTable();
  // kind, x, y, dx, dy, formation, flags and age are reset; the work words and pattern stay.
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.dy, 0);
  EXPECT_EQ(o.formation, 0);
  EXPECT_EQ(o.flags, 3);
  EXPECT_EQ(o.age, 0);
  EXPECT_EQ(o.p0, 11);
  EXPECT_EQ(o.q1, 22);
  EXPECT_EQ(o.pattern, 24);

  const KindInfo k41 = play->kinds[41];  // a kind without a row of its own
  EXPECT_EQ(k41.flags, 3);
  EXPECT_EQ(k41.score, 0);
  EXPECT_EQ(k41.hitPoints, 0);
  const KindInfo k272 = play->kinds[272];
  EXPECT_EQ(k272.hitPoints, 573);
  EXPECT_EQ(play->kinds[273].hitPoints, 266);
  EXPECT_EQ(play->kinds[54].flags, 88);
  EXPECT_EQ(play->kinds[201].hitPoints, 31200000);

  struct P {
    int pattern, sx, sy, w, h, sheet;
  };
  const P cases[] = {
      {443, 560, 96, 48, 64, 0},   // the last of a run stepping across
      {147, 400, 48, 64, 48, 1},   // a run stepping down
      {283, 176, 32, 32, 32, 1},   // numbered backwards
      {627, 127, 272, 2, 208, 1},  // the last column of the last boss
      {369, 512, 288, 96, 96, 1},  // wreck pictures
      {394, 608, 176, 32, 32, 0},  // shock particles on the default sheet
      {137, 462, 288, 48, 48, 0},  // the odd step of kind 11
  };
  for (const P& c : cases) {
    const SpritePattern& p = g_Patterns[c.pattern];
    EXPECT_EQ(p.sourceX, c.sx) << c.pattern;
    EXPECT_EQ(p.sourceY, c.sy) << c.pattern;
    EXPECT_EQ(p.width, c.w) << c.pattern;
    EXPECT_EQ(p.height, c.h) << c.pattern;
    EXPECT_EQ(p.sheet == 1 ? 1 : 0, c.sheet) << c.pattern;
  }
}

TEST_F(SpawnTest, TakesTheLowestFreeSlotAndFailsWhenAllAreUsed) {
  Fill(0, 318);
  play->objects[4].kind = 0;
  EXPECT_EQ(play->SpawnObject(10, 20, 5, 3, 0), 4);
  const GameObject& o = play->objects[4];
  EXPECT_EQ(o.slot, 4);
  EXPECT_EQ(o.age, 0);
  EXPECT_EQ(o.x, 10 * 4096);
  EXPECT_EQ(o.y, 20 * 4096);
  EXPECT_EQ(o.formation, 3);
  EXPECT_EQ(o.score, 200);
  EXPECT_EQ(o.hitPoints, 14);
  EXPECT_EQ(o.flags, 0);

  EXPECT_EQ(play->SpawnObject(10, 20, 5, -1, 0), 319);
  // Full: nothing is placed, not even a kind whose fixed slot exists.
  const GameObject before = play->objects[310];
  EXPECT_EQ(play->SpawnObject(10, 20, 5, -1, 0), -1);
  EXPECT_EQ(play->SpawnObject(320, 480, 200, -1, 0), -1);
  EXPECT_EQ(play->objects[310].kind, before.kind);
  EXPECT_EQ(play->bossClock, 0);
}

// Start values by kind and rank, then the position after frames of the common movement. Kinds
// whose behaviour steers them from their first frame are checked at their start position only.
TEST_F(SpawnTest, StartSpeedsFollowKindAndRank) {
  struct Case {
    int kind, rank, x, y, param;
    int dx, dy, p0;
    int frames, pxAfter, pyAfter;
  };
  const Case cases[] = {
      {5, 0, 640, 200, 0, -12288, 16384, 0, 0, 640, 200},           // 3 left, 4 down
      {5, 320000, 640, 200, 0, -32288, 36384, 40000, 0, 640, 200},  // about 7.9 and 8.9
      {8, 64000, 640, 100, 0, -8096, 0, 0, 0, 640, 100},            // R / 16
      {10, 4000, 660, 192, 0, -66536, 0, 0, 2, 627, 192},           // R / 4
      {13, 0, 302, 400, 0, 32768, -24576, 0, 0, 302, 400},          // x mod 3 = 2, below 320
      {21, 16384, 300, 300, 0, -12288, -6144, -16, 2, 294, 297},    // turned at x < 400
      {31, 3200, 640, 100, 0, -16484, 0, 8, 0, 640, 100},           // R / 32
      {36, 0, 300, 200, 0, 6718, 0, 0, 10, 316, 200},               // angle 0: right
      {36, 0, 300, 200, 4096, -6718, 0, 4096, 10, 283, 200},        // angle pi: left
      {40, 8000, 640, 100, 1, -33768, 0, 1, 1, 631, 100},           // param kept in p0
      {62, 0, 520, -31, 2, -2515, 8643, 0, 1, 519, -28},            // dy by param
      {295, 0, 450, 510, 10, 0, -2560, 0, 0, 450, 510},             // column i starts rising
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = play->SpawnObject(c.x, c.y, c.kind, -1, c.param);
    ASSERT_GE(s, 0);
    const GameObject& o = play->objects[s];
    EXPECT_EQ(o.dx, c.dx) << "kind " << c.kind << " rank " << c.rank;
    EXPECT_EQ(o.dy, c.dy) << "kind " << c.kind << " rank " << c.rank;
    EXPECT_EQ(o.p0, c.p0) << "kind " << c.kind << " rank " << c.rank;
    play->playerCentreX = play->playerCentreY = -1000;  // no contact
    for (int f = 0; f < c.frames; ++f) play->UpdateObjects();
    EXPECT_EQ(o.kind, c.kind) << "kind " << c.kind;
    EXPECT_EQ(o.x / 4096, c.pxAfter) << "kind " << c.kind << " rank " << c.rank;
    EXPECT_EQ(o.y / 4096, c.pyAfter) << "kind " << c.kind << " rank " << c.rank;
  }
}

TEST_F(SpawnTest, AimedKindsStartTowardTheShipCentre) {
  play->playerCentreX = 100;
  play->playerCentreY = 400;
  const int s = play->SpawnObject(400, 100, 36, -1, 123456);
  const GameObject& o = play->objects[s];
  // Down and to the left at 45 degrees: angle 3 pi / 4 = 3072 units of pi / 4096.
  EXPECT_EQ(o.p0, 3072);
  EXPECT_EQ(o.dx, -o.dy);
  EXPECT_EQ(o.dy, TruncToInt(std::sin(3072 * gamelib::kPiTenDecimals / 4096.0) * 6718));

  // A dart stores its later speed toward the ship whatever its param says.
  play->rank = 8000;
  const int d = play->SpawnObject(400, 100, 51, 2, 0);
  EXPECT_EQ(play->objects[d].dx, 0);
  EXPECT_EQ(play->objects[d].q0, -play->objects[d].q1);
  EXPECT_GT(play->objects[d].q1, 5000 * 7 / 10);
}

TEST_F(SpawnTest, GatheringSparkStartsAroundThePointAndFliesBack) {
  for (int n = 0; n < 20; ++n) {
    const int s = play->SpawnObject(300, 200, 41, -1, 0);
    ASSERT_GE(s, 0);
    const GameObject& o = play->objects[s];
    EXPECT_GE(o.x, 108 * 4096);
    EXPECT_LE(o.x, 363 * 4096);
    EXPECT_GE(o.y, 72 * 4096);
    EXPECT_LE(o.y, 327 * 4096);
    EXPECT_EQ(o.x + 4 * o.dx, 300 * 4096);  // a quarter of its offset per frame
    EXPECT_EQ(o.y + 4 * o.dy, 200 * 4096);
    EXPECT_EQ(o.p0, 0);
  }
}

TEST_F(SpawnTest, SplitMineHitPointsFollowRankUntilTheNextStage) {
  play->rank = 49152;
  const int s = play->SpawnObject(300, 200, 38, -1, 0);
  EXPECT_EQ(play->kinds[38].hitPoints, 4);
  EXPECT_EQ(play->objects[s].hitPoints, 4);
  play->rank = 81920;
  play->SpawnObject(300, 200, 38, -1, 0);
  EXPECT_EQ(play->kinds[38].hitPoints, 6);
  play->InitKindTable();
  EXPECT_EQ(play->kinds[38].hitPoints, 4);  // the row's own value
}

TEST_F(SpawnTest, BonusDisplayIsHeldInsideTheField) {
  const int s = play->SpawnObject(630, 460, 161, -1, 8);
  EXPECT_EQ(play->objects[s].x, 608 * 4096);
  EXPECT_EQ(play->objects[s].y, 448 * 4096);
  EXPECT_EQ(play->objects[s].p1, 8);
  const int t = play->SpawnObject(-5, 2, 161, -1, 1);
  EXPECT_EQ(play->objects[t].x, 0);
  EXPECT_EQ(play->objects[t].y, 16 * 4096);
}

TEST_F(SpawnTest, BossOfStageTwoReplacesSlot310AndPlacesItsParts) {
  play->SpawnObject(640, 100, 5, -1, 0);
  play->objects[310] = play->objects[0];
  play->objects[310].slot = 310;
  play->objects[310].formation = 4;
  play->formations[4] = FormationSlot{8, 1, 0, 0, 0, 0, 0, 1, 3000, 0};
  play->objects[0].kind = 0;
  EXPECT_EQ(play->SpawnObject(320, 480, 200, -1, 0), 310);
  EXPECT_EQ(play->objects[310].kind, 200);
  EXPECT_EQ(play->objects[310].slot, 311);  // drawn under the shield
  EXPECT_EQ(play->objects[310].age, 4800);
  EXPECT_EQ(play->objects[311].kind, 201);
  EXPECT_EQ(play->objects[311].slot, 310);
  EXPECT_EQ(play->objects[312].kind, 202);
  EXPECT_EQ(play->objects[0].kind, 0);  // the free slot found first stays free
  EXPECT_EQ(play->bossClock, 1);
  EXPECT_EQ(LiveObjects(5), 0);  // the ordinary object is gone without explosion or score
  EXPECT_EQ(play->objects[310].formation, -1);
  EXPECT_EQ(play->formations[4].escaped, 1);  // and its formation counts it as gone
  EXPECT_EQ(play->formations[4].code, 0);
}

TEST_F(SpawnTest, FixedSlotsOfTheOtherBosses) {
  // Stage 4: main body 310 (drawn as 309), carrier 309 (drawn as 310), pods 311 and 312.
  EXPECT_EQ(play->SpawnObject(498, 480, 270, -1, 0), 310);
  EXPECT_EQ(play->objects[310].slot, 309);
  EXPECT_EQ(play->objects[309].kind, 271);
  EXPECT_EQ(play->objects[309].slot, 310);
  EXPECT_EQ(play->objects[309].x, 490 * 4096);
  EXPECT_EQ(play->objects[309].y, 568 * 4096);
  EXPECT_EQ(play->objects[311].kind, 272);
  EXPECT_EQ(play->objects[312].kind, 273);
  EXPECT_EQ(play->objects[312].x, 482 * 4096);
  EXPECT_EQ(play->objects[312].y, 656 * 4096);

  // The last boss's first form: slot 310 in the first round, 311 from the second.
  play->InitKindTable();
  EXPECT_EQ(play->SpawnObject(440, 220, 290, -1, 0), 310);
  play->InitKindTable();
  play->round = 2;
  EXPECT_EQ(play->SpawnObject(440, 220, 290, -1, 0), 311);
  EXPECT_EQ(play->objects[311].slot, 311);

  // Stage 1's second form brings its arm (fixed) and its top (lowest free slot).
  play->InitKindTable();
  EXPECT_EQ(play->SpawnObject(100, 100, 153, -1, 0), 310);
  EXPECT_EQ(play->objects[311].kind, 154);
  EXPECT_EQ(play->objects[0].kind, 155);
}

TEST_F(SpawnTest, FirstBossIsWrittenBeforeItsExhaustLooksForASlot) {
  // Only slot 312, the boss's own, is free: the exhaust finds no slot instead of taking it.
  Fill(0, 311);
  Fill(313, 319);
  EXPECT_EQ(play->SpawnObject(640, 320, 151, -1, 0), 312);
  EXPECT_EQ(play->objects[312].kind, 151);
  EXPECT_EQ(LiveObjects(152), 0);

  // With room, the exhaust takes the lowest free slot.
  play->InitKindTable();
  EXPECT_EQ(play->SpawnObject(640, 320, 151, -1, 0), 312);
  EXPECT_EQ(play->objects[0].kind, 152);
  EXPECT_EQ(play->objects[312].age, 4000);
  EXPECT_EQ(play->objects[312].dx, -40000);
}

}  // namespace
}  // namespace qormgame_test
