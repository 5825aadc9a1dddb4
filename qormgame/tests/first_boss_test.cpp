// The first boss: the first form's phases and fire rows, its exhaust, the second form's phases,
// its descend fire gated by the gun arm, the damage flash, the parts freed with their body, and
// the warning pass.
#include "qormgame/tests/boss_pass_fixture.h"

namespace qormgame_test {
namespace {

class FirstBossTest : public BossPassTest {};

TEST_F(FirstBossTest, FirstFormPhasesAndRowsAtRankZero) {
  play->rank = 0;
  const int s = play->SpawnObject(640, 200, 151, -1, 0);
  ASSERT_EQ(s, 312);
  const GameObject& o = play->objects[s];

  struct Phase {
    int phase, passes, bullets;
  };
  // Entry brakes for 40 frames; the sway phase fires rows A and B every 50 frames (3 bullets
  // each), row C never at rank 0; the shake fires nothing; the burst fires 9 row-D and 4 row-E
  // bullets.
  const Phase expected[] = {{0, 40, 0}, {1, 401, 48}, {2, 57, 0}, {3, 181, 13}};
  for (const Phase& e : expected) {
    ASSERT_EQ(o.p2, e.phase);
    int passes = 0;
    int bullets = 0;
    while (o.kind == 151 && o.p2 == e.phase && passes < 1000) {
      bullets += PassBullets();
      ++passes;
    }
    EXPECT_EQ(passes, e.passes) << "phase " << e.phase;
    EXPECT_EQ(bullets, e.bullets) << "phase " << e.phase;
  }
  EXPECT_EQ(o.p2, 1);  // back to the sway
  EXPECT_EQ(o.p3, 0);
  EXPECT_EQ(o.p0, 1024);
  EXPECT_EQ(o.p1, 1024);
  EXPECT_EQ(o.pattern, 144);
}

TEST_F(FirstBossTest, RowCFiresNothingForAQuarterOfItsDraws) {
  play->rank = 163840;  // rows A and B every 30 frames with 13 bullets; row C 16 frames in 50
  const int s = play->SpawnObject(640, 200, 151, -1, 0);
  const GameObject& o = play->objects[s];
  RunPhase(s);
  ASSERT_EQ(o.p2, 1);
  int rowCFrames = 0;
  int rowCBullets = 0;
  while (o.p2 == 1) {
    const int fired = PassBullets();
    if (o.p2 != 1) break;
    const int rowsAB = (o.p3 % 30 == 0 || o.p3 % 30 == 16) ? 13 : 0;
    const int rowC = fired - rowsAB;
    const bool eligible = o.p3 % 50 > 49 - 16;
    ASSERT_TRUE(rowC == 0 || (eligible && rowC == 1)) << "p3 " << o.p3 << " fired " << fired;
    rowCFrames += eligible;
    rowCBullets += rowC;
  }
  ASSERT_GT(rowCFrames, 100);
  EXPECT_LT(rowCBullets, rowCFrames);  // some draws fire nothing
  EXPECT_GT(rowCBullets * 10, rowCFrames * 6);
  EXPECT_LT(rowCBullets * 10, rowCFrames * 9);
}

TEST_F(FirstBossTest, ExhaustRidesTheFirstFormAndGoesWithIt) {
  const int s = play->SpawnObject(640, 200, 151, -1, 0);
  ASSERT_EQ(play->objects[0].kind, 152);  // the lowest free slot
  const GameObject& body = play->objects[s];
  const GameObject& exhaust = play->objects[0];
  std::vector<int> patterns;
  for (int i = 0; i < 8; ++i) {
    PassBullets();
    patterns.push_back(exhaust.pattern);
    // It ran before the body moved in this pass.
    EXPECT_EQ(exhaust.x, body.x - body.dx + 32 * 4096);
    EXPECT_EQ(exhaust.y, body.y - body.dy + (32 + 16 * (exhaust.p0 / 4)) * 4096);
  }
  EXPECT_EQ(patterns, (std::vector<int>{146, 147, 147, 148, 148, 149, 149, 146}));

  // The first form's time runs out: the second form takes slot 310 with its gun arm in 311 and
  // its top in a free slot; the exhaust goes on the following pass.
  play->objects[s].age = 0;
  PassBullets();
  EXPECT_EQ(play->objects[s].kind, 0);
  EXPECT_EQ(play->objects[310].kind, 153);
  EXPECT_EQ(play->objects[311].kind, 154);
  EXPECT_EQ(LiveObjects(155), 1);
  EXPECT_EQ(play->bossClock, 1);
  PassBullets();
  EXPECT_EQ(LiveObjects(152), 0);
  EXPECT_EQ(exhaust.x, 10000000);
}

TEST_F(FirstBossTest, ArmAndTopGoWithTheSecondFormAndFollowNothingElse) {
  play->SpawnObject(500, 200, 153, -1, 0);
  PassBullets();
  const GameObject& arm = play->objects[311];
  const GameObject& body = play->objects[310];
  EXPECT_EQ(arm.x, body.x - 48 * 4096 + arm.dx);  // placed after the body moved, then moved
  // Another kind in the body's slot is no body of theirs.
  play->objects[310].kind = 5;
  PassBullets();
  EXPECT_EQ(LiveObjects(154), 0);
  EXPECT_EQ(LiveObjects(155), 0);

  // A second form destroyed by its time limit leaves its wreck and takes its parts along.
  play->InitKindTable();
  play->SpawnObject(500, 200, 153, -1, 0);
  PassBullets();
  play->objects[310].age = 0;
  PassBullets();
  PassBullets();
  EXPECT_EQ(LiveObjects(153), 0);
  EXPECT_EQ(LiveObjects(154), 0);
  EXPECT_EQ(LiveObjects(155), 0);
  EXPECT_EQ(LiveObjects(180), 1);
}

TEST_F(FirstBossTest, SecondFormDescendFiresOnlyOnceItsArmIsGone) {
  play->rank = 80000;  // arm fans of 9, descend fans of 5 every 12th frame
  const int s = play->SpawnObject(640, 200, 153, -1, 0);
  ASSERT_EQ(s, 310);
  const GameObject& o = play->objects[s];
  EXPECT_EQ(Phases(s, 1100), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));

  // Next cycle, arm alive: only the arm fires in the descend, 9 bullets every 8th frame.
  while (o.p2 != 3) PassBullets();
  int volleys = 0;
  int passes = 0;
  while (o.p2 == 3) {
    const int fired = PassBullets();
    ++passes;
    ASSERT_TRUE(fired == 0 || fired == 9) << fired;
    volleys += fired == 9;
  }
  EXPECT_EQ(passes, 101);
  EXPECT_GE(volleys, 12);

  // The arm is destroyed: two bullets every frame of the descend, two fans of 5 every 12th.
  play->objects[311].hitPoints = 1;
  play->shots[0] = PlayerShot{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
  while (play->objects[311].kind == 154) {
    const GameObject& arm = play->objects[311];
    play->shots[0].kind = 1;
    play->shots[0].x = arm.x / 4096 + 32 + arm.dx / 4096;
    play->shots[0].y = arm.y / 4096 + 32;
    PassBullets();
  }
  while (o.p2 != 3) PassBullets();
  int fans = 0;
  while (o.p2 == 3) {
    const int fired = PassBullets();
    if (o.p2 != 3) break;
    EXPECT_EQ(fired, o.p3 % 12 == 1 ? 10 : 2) << "p3 " << o.p3;
    fans += fired == 10;
  }
  EXPECT_EQ(fans, 9);  // p3 1, 13, ..., 97
}

TEST_F(FirstBossTest, SecondFormSpraysGathersAndBlasts) {
  play->rank = 0;
  const int s = play->SpawnObject(400, 200, 153, -1, 0);  // already at its stop
  const GameObject& o = play->objects[s];
  PassBullets();
  ASSERT_EQ(o.p2, 1);
  // Sway and spray: one bullet every 16th frame while p3 is below 200 (p3 16..192).
  int sprayed = 0;
  while (o.p2 == 1) sprayed += PassBullets();
  EXPECT_EQ(sprayed, 12);
  while (o.p2 != 4) PassBullets();
  // Gather: a spark every frame from p3 61 to 181; blast: a fast shot in each of its 180 frames.
  int sparks = 0;
  int shots = 0;
  std::vector<int> blastPhases;
  while (o.p2 == 4 || o.p2 == 5) {
    const int phase = o.p2;
    std::vector<GameObject> before(std::begin(play->objects), std::end(play->objects));
    PassBullets();
    // A new object is one that was not there or did not just move on from where it was.
    for (int i = 0; i < 320; ++i) {
      const GameObject& now = play->objects[i];
      const bool fresh = before[i].kind != now.kind || now.x != before[i].x + before[i].dx;
      sparks += now.kind == 41 && fresh;
      shots += now.kind == 40 && fresh;
    }
    if (phase == 5 && o.p2 == 5) blastPhases.push_back(o.dx);
  }
  EXPECT_EQ(sparks, 121);
  EXPECT_EQ(shots, 180);
  EXPECT_EQ(o.p2, 0);
  // The blast shakes across -2..2 pixels.
  ASSERT_GE(blastPhases.size(), 5u);
  EXPECT_EQ(std::vector<int>(blastPhases.begin(), blastPhases.begin() + 5),
            (std::vector<int>{0, 4096, 8192, -8192, -4096}));  // p3 182..186
}

TEST_F(FirstBossTest, OneDamageFlashPerThousandPointsAtMostOneAFrame) {
  const int s = play->SpawnObject(500, 200, 153, -1, 0);
  const GameObject& o = play->objects[s];
  PassBullets();
  EXPECT_EQ(g_Slots[907].visible, 0);
  play->objects[s].hitPoints = 8999;
  PassBullets();
  EXPECT_EQ(o.q1, 8000);
  EXPECT_EQ(g_Slots[907].visible, 1);
  EXPECT_EQ(g_Slots[907].pattern, 152);

  // 3500 points at once: one flash in each of the next three frames, then none.
  play->objects[s].hitPoints = 5500;
  std::vector<int> thresholds;
  for (int i = 0; i < 3; ++i) {
    PassBullets();
    thresholds.push_back(o.q1);
  }
  EXPECT_EQ(thresholds, (std::vector<int>{7000, 6000, 5000}));
  // The last flash shows for six frames in all, and no further one comes.
  int shown = 1;
  while (shown < 20) {
    PassBullets();
    if (g_Slots[907].visible == 0) break;
    ++shown;
  }
  EXPECT_EQ(o.q1, 5000);
  EXPECT_EQ(shown, 6);

  // Destroyed while a flash shows, the form takes its flash along.
  play->objects[s].hitPoints = 3500;
  PassBullets();
  ASSERT_EQ(g_Slots[907].visible, 1);
  play->objects[s].age = 0;
  PassBullets();
  EXPECT_EQ(LiveObjects(153), 0);
  EXPECT_EQ(g_Slots[907].visible, 0);
}

TEST_F(FirstBossTest, WarningCrossesThreeTimes) {
  const int s = play->SpawnObject(-320, 400, 160, -1, 0);
  const GameObject& o = play->objects[s];
  std::vector<int> wraps;
  int pass = 0;
  while (o.kind == 160 && pass < 1000) {
    const int before = o.p0;
    PassBullets();
    ++pass;
    if (o.kind == 160 && o.p0 != before) wraps.push_back(pass);
    if (o.kind == 160) {
      EXPECT_EQ(g_Slots[600 + s].visible, 1);
    }
  }
  EXPECT_EQ(wraps, (std::vector<int>{1, 80, 159}));
  EXPECT_EQ(pass, 238);
  EXPECT_EQ(o.x, 10000000);
}

}  // namespace
}  // namespace qormgame_test
