// The bosses of stages 2 and 3: the walker's phases with the rand-parity jump, its bombard shortened
// by the carried clock, its rocks, shield flash and parts; the circling boss's phases, its rage
// below 6200 hit points, its missiles and its damage picture.
#include "qormgame/qormgame.h"
#include "qormgame/tests/boss_pass_fixture.h"

namespace qormgame_test {
namespace {

class BossStage2And3Test : public BossPassTest {
 protected:
  // The step the object loop would give slot s in this pass.
  ObjectStep StepOf(int s) const {
    const GameObject& o = play->objects[s];
    return ObjectStep{s, o.x / 4096, o.y / 4096, play->rank / 32 + 12288};
  }
};

TEST_F(BossStage2And3Test, WalkerCyclesWithRandParityJumpsAndShorterLaterBombards) {
  play->rank = 0;
  const int s = play->SpawnObject(320, 480, 200, -1, 0);
  ASSERT_EQ(s, 310);
  EXPECT_EQ(play->objects[311].kind, 201);
  EXPECT_EQ(play->objects[312].kind, 202);
  GameObject& o = play->objects[s];
  o.age = 1000000;

  std::vector<int> afterRain;
  std::vector<int> bombardLengths;
  int bombard = 0;
  int rocksThrown = 0;
  int highLandings = 0;
  for (int frame = 0; frame < 8000; ++frame) {
    if (o.p2 == 4 && o.p3 == 144) {
      // The pass that ends the rain draws one value, and its parity picks the jump.
      CGameRandom next = g_Qorm.random;
      const int expected = next.Rand() % 2 == 0 ? 8 : 5;
      play->UpdateBossStage2And3(StepOf(s));
      ASSERT_EQ(o.p2, expected);
      afterRain.push_back(o.p2);
      continue;
    }
    const int phase = o.p2;
    const int rocksBefore = LiveObjects(205);
    PassBullets();
    const int rocksAdded = LiveObjects(205) - rocksBefore;
    if (phase == 9 && o.p2 == 10) {
      ++highLandings;
      EXPECT_EQ(rocksAdded, 8);
      rocksThrown += rocksAdded;
    } else {
      EXPECT_LE(rocksAdded, 0) << "phase " << phase;
    }
    if (phase == 2) ++bombard;
    if (phase == 2 && o.p2 != 2) {
      bombardLengths.push_back(bombard);
      bombard = 0;
    }
  }
  ASSERT_GE(afterRain.size(), 6u);
  EXPECT_NE(std::count(afterRain.begin(), afterRain.end(), 5), 0);
  EXPECT_NE(std::count(afterRain.begin(), afterRain.end(), 8), 0);
  EXPECT_EQ(highLandings, std::count(afterRain.begin(), afterRain.end(), 8));
  // The first bombard runs 311 frames; later ones start with the 145 the rain left in p3.
  ASSERT_GE(bombardLengths.size(), 2u);
  EXPECT_EQ(bombardLengths[0], 311);
  for (std::size_t i = 1; i < bombardLengths.size(); ++i) EXPECT_EQ(bombardLengths[i], 166);
  // Its parts stayed with it.
  EXPECT_EQ(play->objects[311].kind, 201);
  EXPECT_EQ(play->objects[311].x, o.x - o.dx + 16 * 4096 + play->objects[311].dx);
  EXPECT_EQ(play->objects[312].kind, 202);
}

TEST_F(BossStage2And3Test, WalkerBombardsInVolleysThatGrowWithTheRank) {
  struct Case {
    int rank;
    int volleyBullets;  // (rank / 32768 + 3) pairs of fans of 2 and 5
    int volleys;        // in the first bombard's 311 frames
  };
  const Case cases[] = {{0, 21, 4}, {65536, 35, 5}, {98304, 42, 6}};
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = play->SpawnObject(320, 480, 200, -1, 0);
    const GameObject& o = play->objects[s];
    while (o.p2 != 2) PassBullets();
    int volleys = 0;
    while (o.p2 == 2) {
      const int fired = PassBullets();
      if (fired == 0) continue;
      ++volleys;
      EXPECT_EQ(fired, c.volleyBullets) << c.rank;
    }
    EXPECT_EQ(volleys, c.volleys) << c.rank;
  }
}

TEST_F(BossStage2And3Test, RocketRainFallsInTheRangeTheRankNarrows) {
  struct Case {
    int rank;
    bool allInField;
  };
  // Rockets land across 0..2559 at rank 0, most outside the field; near rank 540000 all inside.
  const Case cases[] = {{0, false}, {400000, true}};
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = play->SpawnObject(320, 480, 200, -1, 0);
    GameObject& o = play->objects[s];
    o.age = 100000;
    o.p2 = 4;
    o.p3 = 0;
    // Stepped by the behaviour alone, so that no rocket moves or leaves.
    for (int i = 0; i < 63; ++i) play->UpdateBossStage2And3(StepOf(s));
    int spawned = 0;
    int outside = 0;
    for (const GameObject& r : play->objects) {
      if (r.kind != 58) continue;
      ++spawned;
      outside += r.x / 4096 > 799;
    }
    EXPECT_EQ(spawned, 63) << c.rank;
    EXPECT_EQ(outside == 0, c.allInField) << c.rank;
  }
}

TEST_F(BossStage2And3Test, ShieldFlashesThreeFramesOnlyWhenTheWalkerLosesHitPoints) {
  const int s = play->SpawnObject(320, 480, 200, -1, 0);
  const GameObject& shield = play->objects[311];
  for (int i = 0; i < 4; ++i) PassBullets();  // the first frames take the body's hit points
  EXPECT_EQ(shield.pattern, 333);

  play->objects[311].hitPoints -= 1000;  // a hit on the shield itself
  PassBullets();
  EXPECT_EQ(shield.pattern, 333);

  play->objects[s].hitPoints -= 10;
  std::vector<int> patterns;
  for (int i = 0; i < 4; ++i) {
    PassBullets();
    patterns.push_back(shield.pattern);
  }
  EXPECT_EQ(patterns, (std::vector<int>{116, 116, 116, 333}));
}

TEST_F(BossStage2And3Test, PartsAreFreedWithTheWalker) {
  // Destroyed (here by its time limit): its wreck stays, its parts go in the same pass.
  const int s = play->SpawnObject(320, 480, 200, -1, 0);
  PassBullets();
  play->objects[s].age = 0;
  PassBullets();
  EXPECT_EQ(LiveObjects(200), 0);
  EXPECT_EQ(LiveObjects(180), 1);
  EXPECT_EQ(LiveObjects(201), 0);
  EXPECT_EQ(LiveObjects(202), 0);
  EXPECT_EQ(play->objects[312].x, 10000000);

  // Another kind in the walker's slot is not their body.
  play->InitKindTable();
  play->SpawnObject(320, 480, 200, -1, 0);
  PassBullets();
  play->objects[310].kind = 5;
  PassBullets();
  EXPECT_EQ(LiveObjects(201), 0);
  EXPECT_EQ(LiveObjects(202), 0);
}

TEST_F(BossStage2And3Test, RockFiresOnceOnTheWayDown) {
  struct Case {
    int rank, bullets;
  };
  const Case cases[] = {{0, 0}, {31267, 1}, {65536, 2}, {100000, 3}};
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = play->SpawnObject(300, 480, 205, -1, 0);
    const GameObject& o = play->objects[s];
    std::vector<int> patterns;
    int fired = 0;
    int firingPasses = 0;
    while (o.kind == 205) {
      const bool downFast = o.dy + 845 > 4096;
      const int n = PassBullets();
      fired += n;
      if (n > 0) {
        ++firingPasses;
        EXPECT_TRUE(downFast);
      }
      if (o.kind == 205 && (patterns.empty() || patterns.back() != o.pattern)) patterns.push_back(o.pattern);
    }
    EXPECT_EQ(fired, c.bullets) << c.rank;
    EXPECT_LE(firingPasses, 1) << c.rank;
    EXPECT_EQ(patterns, (std::vector<int>{328, 329, 330})) << c.rank;
  }
}

TEST_F(BossStage2And3Test, CirclerPhasesAndItsRageBelow6200HitPoints) {
  struct Case {
    int hitPoints;  // at the end of the tracking phase
    std::vector<int> phases;
    std::vector<int> lengths;
  };
  const Case cases[] = {
      {20200, {0, 1, 2, 4, 1}, {45, 301, 360, 280}},
      {6200, {0, 1, 2, 4, 1}, {45, 301, 360, 280}},
      {6199, {0, 1, 2, 3, 1}, {45, 301, 360, 280}},
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = 0;
    const int s = play->SpawnObject(540, -128, 231, -1, 0);
    ASSERT_EQ(s, 310);
    GameObject& o = play->objects[s];
    o.age = 100000;
    std::vector<int> phases{o.p2};
    std::vector<int> lengths;
    while (phases.size() < c.phases.size()) {
      if (o.p2 == 2) o.hitPoints = c.hitPoints;
      lengths.push_back(RunPhase(s));
      phases.push_back(o.p2);
    }
    EXPECT_EQ(phases, c.phases) << c.hitPoints;
    EXPECT_EQ(lengths, c.lengths) << c.hitPoints;
    if (c.hitPoints < 6200) {
      EXPECT_GE(o.q1, 0);
      EXPECT_LT(o.q1, 240);
    }
  }
}

TEST_F(BossStage2And3Test, CirclerMissilesStopLateInTheirPhaseAndBeamsComeInFours) {
  play->rank = 0;
  const int s = play->SpawnObject(540, -128, 231, -1, 0);
  GameObject& o = play->objects[s];
  o.age = 100000;
  while (o.p2 != 4) PassBullets();
  int missileFrames = 0;
  int beamFrames = 0;
  while (o.p2 == 4) {
    const int p0 = o.p0 + 1;
    const int missiles = LiveObjects(60);
    const int beams = LiveObjects(45);
    PassBullets();
    if (LiveObjects(60) > missiles) {
      ++missileFrames;
      EXPECT_LT(p0, 940);
    }
    if (LiveObjects(45) >= beams + 4) {
      ++beamFrames;
      EXPECT_EQ(p0 % 40, 28);
    }
  }
  EXPECT_GE(missileFrames, 3);
  EXPECT_EQ(beamFrames, 7);  // p0 748, 788, ..., 988
}

TEST_F(BossStage2And3Test, CirclerShowsItsDamagePictureForOneFrame) {
  const int s = play->SpawnObject(540, -128, 231, -1, 0);
  const GameObject& o = play->objects[s];
  PassBullets();
  PassBullets();
  EXPECT_EQ(o.pattern, 180);
  play->objects[s].hitPoints -= 1;
  PassBullets();
  EXPECT_EQ(o.pattern, 179);
  PassBullets();
  EXPECT_EQ(o.pattern, 180);
}

}  // namespace
}  // namespace qormgame_test
