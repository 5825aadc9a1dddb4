// The object loop's common steps: contact and shot hits by flag, what a hit does to a shot,
// destruction with score, charge, formation bonus, quick-kill bonus and splitting, the time-out
// of bosses, removal outside the field, and the last boss's music switch.
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

class ObjectLoopTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    StartRoundOne(-500, -500);  // far from everything unless a test moves it
  }
};

TEST_F(ObjectLoopTest, FlagsDecideContactAndShotHits) {
  struct Case {
    int flags;
    bool hurts;
    bool shootable;
  };
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    play->InitKindTable();
    const int s = Still(5, 300, 200);  // hit centre (324, 224)
    play->objects[s].flags = c.flags;
    ShipAt(324 - 36, 224 - 24);
    ShotAt(0, 1, 324, 224, 1);
    EXPECT_EQ(play->UpdateObjects(), c.hurts ? 1 : 0) << "flags " << c.flags;
    EXPECT_EQ(play->objects[s].hitPoints, c.shootable ? 13 : 14) << "flags " << c.flags;
  }
  // The hit box is strict: a centre exactly half a width away does not touch.
  play->InitKindTable();
  Still(5, 300, 200);
  play->shots[0].kind = 0;
  ShipAt(324 + 24 - 36, 224 - 24);
  EXPECT_EQ(play->UpdateObjects(), 0);
  ShipAt(324 + 23 - 36, 224 - 24);
  EXPECT_EQ(play->UpdateObjects(), 1);
}

TEST_F(ObjectLoopTest, WhatAHitDoesToTheShot) {
  struct Case {
    int shotKind, damage, hitPoints;
    int kindAfter;
    bool removed;   // sent to x 10000
    bool blastBox;  // hit box grown to 32
    bool destroyed;
    int scoreGained;
  };
  const Case cases[] = {
      {1, 16, 100, 1, true, false, false, 10},    // stream shot spent on a hit
      {9, 1, 100, 11, false, false, false, 10},   // slow shot bursts into a blast
      {11, 52, 100, 11, false, true, false, 10},  // a blast grows on a further hit
      {1, 16, 14, 1, true, false, true, 200},     // kill at -2: the shot is spent
      {9, 1, 1, 11, true, false, true, 200},      // kill at 0: bursts and is spent
      {1, 64, 14, 1, false, false, true, 200},    // kill at -50: the shot flies on
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    play->score = 0;
    play->chargeGauge = 100;
    const int s = Still(5, 300, 200);
    play->objects[s].hitPoints = c.hitPoints;
    PlayerShot& shot = ShotAt(0, c.shotKind, 324, 224, c.damage);
    const int x0 = shot.x;
    play->UpdateObjects();
    const std::string what = "shot " + std::to_string(c.shotKind) + " hp " + std::to_string(c.hitPoints);
    EXPECT_EQ(shot.kind, c.kindAfter) << what;
    EXPECT_EQ(shot.x, c.removed ? 10000 : x0) << what;
    EXPECT_EQ(shot.hitHalfW, c.blastBox ? 32 : 16) << what;
    EXPECT_EQ(play->objects[s].kind == 0, c.destroyed) << what;
    EXPECT_EQ(play->score, c.scoreGained) << what;
    EXPECT_EQ(play->chargeGauge, c.destroyed ? 102 : 100) << what;
    EXPECT_GT(LiveObjects(3), 0) << what;  // the hit spark
  }
}

TEST_F(ObjectLoopTest, ShotThatOverkillsPassesOnToTheNextObject) {
  const int a = Still(5, 300, 200);
  const int b = Still(5, 300, 200);
  ShotAt(0, 1, 324, 224, 64);
  ASSERT_EQ(b, a + 1);
  play->UpdateObjects();
  EXPECT_EQ(LiveObjects(5), 0);
  EXPECT_EQ(play->score, 400);
  EXPECT_EQ(play->shots[0].kind, 1);
  EXPECT_EQ(play->shots[0].x, 324 - 16);
}

TEST_F(ObjectLoopTest, FormationPaysItsBonusOnlyWhenEveryMemberIsDestroyed) {
  for (bool oneEscapes : {false, true}) {
    play->InitKindTable();
    play->score = 0;
    play->scoreMultiplier = 2;
    FormationSlot& f = play->formations[2];
    f = FormationSlot{5, 5, 0, 0, 0, 0, 0, 5, 2000, 0};
    int members[5];
    for (int i = 0; i < 5; ++i) {
      members[i] = Still(5, 100 + 100 * i, 200, 0, 2);
      play->objects[members[i]].hitPoints = 1;
      play->objects[members[i]].p1 = 201;  // its wave sinks it less than a pixel this pass
      ShotAt(i, 1, 124 + 100 * i, 224, 16);
    }
    if (oneEscapes) play->objects[members[0]].x = 800 * 4096;
    play->UpdateObjects();
    if (oneEscapes) {
      EXPECT_EQ(f.killed, 4);
      EXPECT_EQ(f.showing, 0);
      EXPECT_EQ(play->score, 4 * 200 * 2);
    } else {
      EXPECT_EQ(f.killed, 5);
      EXPECT_EQ(f.showing, 1);
      EXPECT_EQ(f.spawned, 0);   // the 2000 picture
      EXPECT_EQ(f.x, 524 - 32);  // beside the last one destroyed
      EXPECT_EQ(f.y, 224);
      EXPECT_EQ(f.wait, 0);
      EXPECT_EQ(play->score, 5 * 200 * 2 + 2000 * 2);
    }
    // By the following pass every destroyed member has counted as gone, also those whose slot
    // an explosion took over at once, and the formation's slot is released.
    play->UpdateObjects();
    EXPECT_EQ(f.escaped, 5);
    EXPECT_EQ(f.code, 0);
    for (int m : members) EXPECT_EQ(play->objects[m].formation, -1);
  }
}

TEST_F(ObjectLoopTest, BonusDisplayPositionAndBonusesWithoutAPicture) {
  FormationSlot& f = play->formations[0];
  f = FormationSlot{30, 1, 0, 0, 0, 0, 0, 1, 3000, 0};
  const int s = Still(5, 620, 100, 0, 0);
  play->objects[s].hitPoints = 1;
  ShotAt(0, 1, 644, 124, 16);
  play->UpdateObjects();
  EXPECT_EQ(f.x, 596);  // held at the right edge
  EXPECT_EQ(f.spawned, 1);
  EXPECT_EQ(f.showing, 1);

  // A bonus of 0 has no picture: the slot is released at once.
  f = FormationSlot{30, 1, 0, 0, 0, 0, 0, 1, 0, 0};
  const int t = Still(5, 300, 200, 0, 0);
  play->objects[t].hitPoints = 1;
  ShotAt(0, 1, 324, 224, 16);
  play->UpdateObjects();
  EXPECT_EQ(f.killed, 1);
  EXPECT_EQ(f.showing, 0);
  EXPECT_EQ(f.code, 0);
}

TEST_F(ObjectLoopTest, QuickKillBonusFollowsTheAgeOfALargeObject) {
  struct Case {
    int ageBefore, multiplier;
  };
  // The pass raises the age by one before the kill.
  const Case cases[] = {{0, 8}, {58, 8}, {59, 7}, {66, 7}, {67, 6}, {97, 3}, {118, 3}, {158, 2}, {159, 1}};
  for (const Case& c : cases) {
    play->InitKindTable();
    play->score = 0;
    const int s = Still(7, 300, 200);  // score 2000, large
    play->objects[s].age = c.ageBefore;
    play->objects[s].hitPoints = 1;
    ShotAt(0, 1, 348, 246, 16);
    play->UpdateObjects();
    EXPECT_EQ(play->score, 2000 * c.multiplier) << "age " << c.ageBefore;
    int shown = 0;
    for (const GameObject& o : play->objects)
      if (o.kind == 161) shown = o.p1;
    EXPECT_EQ(shown, c.multiplier) << "age " << c.ageBefore;
    EXPECT_GT(LiveObjects(14), 0);  // debris instead of the small explosion
  }
}

TEST_F(ObjectLoopTest, TimedOutBossIsDestroyedWithItsEffectsButNoScore) {
  play->chargeGauge = 50;
  const int s = play->SpawnObject(400, 200, 151, -1, 0);
  ASSERT_EQ(s, 312);
  play->objects[s].dx = 0;
  play->objects[s].age = 1;
  play->UpdateObjects();
  EXPECT_EQ(play->objects[s].age, 0);
  EXPECT_EQ(play->objects[s].kind, 151);
  const PlayerShot& shot = ShotAt(0, 1, 448, 248, 1);  // not tested, touched or sparked
  play->UpdateObjects();
  EXPECT_EQ(play->objects[s].kind, 0);
  EXPECT_EQ(shot.x, 448 - 16);
  EXPECT_EQ(LiveObjects(3), 0);
  EXPECT_EQ(play->objects[310].kind, 153);  // the second form comes all the same
  EXPECT_GT(LiveObjects(14), 0);
  EXPECT_EQ(LiveObjects(161), 0);  // no quick-kill for a timed boss
  EXPECT_EQ(play->score, 0);
  EXPECT_EQ(play->chargeGauge, 50);
}

TEST_F(ObjectLoopTest, SplittingMinesReleaseMoreAtHigherRank) {
  struct Case {
    int kind, rank, released, releasedKind;
  };
  const Case cases[] = {
      {37, 0, 0, 38}, {37, 16384, 1, 38}, {37, 65536, 3, 38}, {36, 0, 2, 37}, {36, 40000, 3, 37}};
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = Still(c.kind, 300, 200);
    play->objects[s].hitPoints = 1;
    const int cx = 300 + play->kinds[c.kind].hitX;
    const int cy = 200 + play->kinds[c.kind].hitY;
    ShotAt(0, 1, cx, cy, 10);  // spent by the kill, so it cannot hit the pieces
    play->UpdateObjects();
    EXPECT_EQ(play->objects[s].kind, 0);
    EXPECT_EQ(LiveObjects(c.releasedKind), c.released) << "kind " << c.kind << " rank " << c.rank;
  }
}

TEST_F(ObjectLoopTest, RemovalAtTheEdgesOfTheField) {
  struct Case {
    int x, y;
    bool removed;
  };
  const Case cases[] = {{-32, 200, false}, {-33, 200, true}, {799, 200, false}, {800, 200, true},
                        {300, -64, false}, {300, -65, true}, {300, 543, false}, {300, 544, true}};
  for (const Case& c : cases) {
    play->InitKindTable();
    FormationSlot& f = play->formations[1];
    f = FormationSlot{8, 2, 0, 0, 0, 0, 0, 2, 3000, 0};
    const int s = Still(5, c.x, c.y, 0, 1);
    play->UpdateObjects();
    const GameObject& o = play->objects[s];
    EXPECT_EQ(o.kind == 0, c.removed) << c.x << "," << c.y;
    EXPECT_EQ(f.escaped, c.removed ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(o.formation, c.removed ? -1 : 1);
    EXPECT_EQ(g_Slots[600 + s].visible, c.removed ? 0 : 1);
  }
  // An object that is kept outside the field stays alive and is drawn again.
  play->InitKindTable();
  const int k = Still(54, 900, 200);
  play->UpdateObjects();
  EXPECT_EQ(play->objects[k].kind, 54);
  EXPECT_EQ(g_Slots[600 + k].visible, 1);
}

TEST_F(ObjectLoopTest, LastBossInTheFirstRoundEndsWithTheSecondFormsValues) {
  const int s = Still(290, 440, 220);
  ASSERT_EQ(s, 310);
  play->objects[s].hitPoints = 1;
  play->objects[s].pattern = 396;
  ShotAt(0, 1, 440 + 64, 220 + 110, 16);
  play->UpdateObjects();
  // The second form overwrote the first in slot 310, scored and was freed with it.
  EXPECT_EQ(play->objects[310].kind, 0);
  EXPECT_EQ(play->score, 500000);
  EXPECT_EQ(LiveObjects(180), 1);
  EXPECT_NE(play->stageMusic, nullptr);
  EXPECT_EQ(play->bossClock, 1);

  // From the second round the first form lies in slot 311 and the second form lives on.
  play->InitKindTable();
  play->score = 0;
  play->round = 2;
  const int t = Still(290, 440, 220);
  ASSERT_EQ(t, 311);
  play->objects[t].hitPoints = 1;
  ShotAt(0, 1, 440 + 64, 220 + 110, 16);
  play->UpdateObjects();
  EXPECT_EQ(play->objects[311].kind, 0);
  EXPECT_EQ(play->objects[310].kind, 291);
  EXPECT_EQ(play->score, 100000);
  EXPECT_EQ(LiveObjects(180), 0);  // the first form leaves no wreck
}

// A boss that is never shot down still ends its stage: each form times out, is destroyed without
// score, and once slot 310 is empty the stage-clear clock runs to the stage exit.
TEST_F(ObjectLoopTest, FirstBossLeftAloneTimesOutAndTheStageEnds) {
  g_Qorm.currentStage = 1;
  play->lives = 99;
  play->InitStage();
  play->timelineIndex = kStageTimelineEnd[0];  // no other event: this boss is the only one
  const std::int32_t before = play->score;
  play->SpawnObject(640, 320, 151, -1, 0);
  int secondForm = 0;
  int exitFrame = 0;
  for (int f = 1; f <= 12000 && !exitFrame; ++f) {
    play->Frame();
    if (play->playerState == SHIP_PLAY) play->playerTimer = 1;  // the ship stays untouched
    // The bosses fire now: clear their bullets so that no counter-burst strikes them for points.
    for (BulletSlot& b : play->bullets) b = BulletSlot{};
    if (!secondForm && play->objects[310].kind == 153) secondForm = f;
    if (play->playerState == SHIP_STAGEEXIT) exitFrame = f;
  }
  EXPECT_EQ(secondForm, 4001);
  EXPECT_GE(exitFrame, 4001 + 4800 + 209);
  EXPECT_LT(exitFrame, 4001 + 4800 + 400);
  EXPECT_EQ(play->score, before);  // no score for timed-out forms
}

}  // namespace
}  // namespace qormgame_test
