// The last boss: the arrival's columns, the first form's outcome in each round, its hit-point
// branches and whirl, the second form's phase cycle and the satellites of its phase 8.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "qormgame/tests/boss_fixture.h"

namespace qormgame_test {
namespace {

class LastBossTest : public BossTest {
 protected:
  // The first form in its slot for the scene's round, returned.
  int SpawnFirstForm() {
    const int slot = play->SpawnObject(440, 220, 290, -1, 0);
    EXPECT_EQ(slot, play->round <= 1 ? 310 : 311);
    return slot;
  }
  int SpawnSecondForm(int x = 440, int y = 220) {
    const int slot = play->SpawnObject(x, y, 291, -1, 0);
    EXPECT_EQ(slot, 310);
    return slot;
  }
};

TEST_F(LastBossTest, ArrivalColumnsSwayAboutTheirLineAndLeaveAfter400Frames) {
  for (int i = 0; i < 127; ++i) play->SpawnObject(440 + i, 480 + 3 * i, 295, -1, i);
  ASSERT_EQ(LiveObjects(295), 127);
  int lowest = 10000;
  int highest = -10000;
  for (int f = 1; f <= 401; ++f) {
    Step();
    ASSERT_EQ(LiveObjects(295), 127) << f;
    if (f > 200) {
      for (const GameObject& o : play->objects) {
        if (o.kind != 295) continue;
        lowest = std::min(lowest, o.y / 4096);
        highest = std::max(highest, o.y / 4096);
      }
    }
  }
  for (const GameObject& o : play->objects) {
    if (o.kind == 295) {
      EXPECT_EQ(o.pattern, 500 + o.p1);
    }
  }
  // They swing about y 220.
  EXPECT_LT(lowest, 220);
  EXPECT_GT(highest, 220);
  Step();
  EXPECT_EQ(LiveObjects(295), 0);
}

TEST_F(LastBossTest, FirstFormOutcomeFollowsTheRound) {
  struct Case {
    int round;
    bool timeOut;
    int score;
    bool secondFormFights;
    bool wreck;
  };
  const Case cases[] = {
      {1, false, 500000, false, true},  // the second form's score and wreck end the fight
      {1, true, 0, false, true},
      {2, false, 100000, true, false},
      {2, true, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.round << (c.timeOut ? " timed out" : " killed"));
    SetUp();
    play->round = c.round;
    const int slot = SpawnFirstForm();
    Step(5);
    play->score = 0;
    if (c.timeOut) {
      play->objects[slot].age = 0;
    } else {
      play->objects[slot].hitPoints = 2;  // it also loses one a frame by itself
      ShotOn(slot, 10);
    }
    Step();
    EXPECT_EQ(play->score, c.score);
    EXPECT_NE(play->stageMusic, nullptr);  // the boss tune replaced the last-boss tune
    EXPECT_EQ(LiveObjects(180), c.wreck ? 1 : 0);
    EXPECT_EQ(LiveObjects(290), 0);
    EXPECT_EQ(play->objects[310].kind, c.secondFormFights ? 291 : 0);
    EXPECT_EQ(play->bossClock, 1);
    if (c.secondFormFights) {
      EXPECT_EQ(play->objects[310].dy, -31231);
      Step(50);
      EXPECT_EQ(play->objects[310].kind, 291);
    }
  }
}

TEST_F(LastBossTest, HitPointsChooseTheDiveTheWhirlAndTheLeave) {
  struct Case {
    int phase, p0, hitPoints, y;
    int nextPhase;
    int boomerangs, needles;
  };
  const Case cases[] = {
      // The phase step reads the hit points before the frame's drain of one.
      {4, 60, 17001, 100, 4, 1, 0},   // above 17000: a boomerang
      {4, 60, 17000, 100, 4, 0, 2},   // needles instead, rank / 32768 + 2 a frame
      {4, 0, 30000, 390, 5, 0, 0},    // the dive ends below y 384
      {5, 1, 12000, 300, 6, 0, 0},    // the burst
      {5, 1, 11999, 300, 8, 0, 0},    // leaving for the portals
      {6, 181, 21000, 300, 1, 0, 0},  // back to the sway
      {6, 181, 20999, 300, 7, 0, 0},  // the whirl
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " hp " << c.hitPoints);
    SetUp();
    const int slot = SpawnFirstForm();
    GameObject& o = play->objects[slot];
    o.p2 = c.phase;
    o.p0 = c.p0;
    o.y = c.y * 4096;
    o.hitPoints = c.hitPoints;
    Step();
    EXPECT_EQ(o.p2, c.nextPhase);
    EXPECT_EQ(o.hitPoints, c.hitPoints - 1);
    EXPECT_EQ(o.pattern, 396);
    EXPECT_EQ(LiveObjects(46), c.boomerangs);
    EXPECT_EQ(LiveObjects(47), c.needles);
  }
}

TEST_F(LastBossTest, WhirlVisitsTheEllipseInStepsOf17Then15) {
  const int slot = SpawnFirstForm();
  GameObject& o = play->objects[slot];
  o.hitPoints = 20000;
  o.p2 = 6;
  o.p0 = 181;
  o.x = 400 * 4096;
  o.y = 240 * 4096;
  Step();
  ASSERT_EQ(o.p2, 7);
  ASSERT_EQ(o.q0, 400 * 4096);
  ASSERT_EQ(o.q1, 240 * 4096);
  int emitters = 0;
  int growing = 0;
  int shrinking = 0;
  int maxRadius = 0;
  for (int f = 0; f < 200 && o.p2 == 7; ++f) {
    const int p0 = o.p0;
    const int p1 = o.p1;
    const int branch = o.p3;
    const int q0 = o.q0;
    const int q1 = o.q1;
    const int before = LiveObjects(45);
    Step();
    if (o.p2 != 7) break;
    // Position drawn from the ellipse point (p0 + 16) mod 64 at radii 2 and 3 pixels per p1.
    const int at = (p0 + 16) % 64;
    const double a = at * 3.1415926535 / 32.0;
    EXPECT_EQ(o.x - o.dx, static_cast<int>(std::cos(a) * p1 * 4096.0 * 2.0 + q0));
    EXPECT_EQ(o.y, static_cast<int>(std::sin(a) * p1 * 4096.0 * 3.0 + q1));
    maxRadius = std::max(maxRadius, p1);
    if (branch == 0) {
      ++growing;
      EXPECT_EQ(o.p0, at + 1);
      EXPECT_EQ(o.p1, p1 + 1);
      emitters += LiveObjects(45) - before > 0;
    } else {
      ++shrinking;
      EXPECT_EQ(o.p0, at - 1);
      EXPECT_EQ(o.p1, p1 - 1);
    }
  }
  EXPECT_EQ(growing, 64);
  EXPECT_EQ(shrinking, 63);
  EXPECT_EQ(emitters, 9);    // every 7th step of the radius
  EXPECT_EQ(maxRadius, 64);  // 128 pixels across, 192 down
  EXPECT_EQ(o.p2, 2);        // back to the gathering
}

TEST_F(LastBossTest, SecondFormCyclesItsPhasesTakingBothBranches) {
  play->rank = 60000;
  const int slot = SpawnSecondForm();
  // Allowed moves between phases.
  const std::set<std::pair<int, int>> allowed = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 4},  {4, 5},   {5, 6},
                                                 {5, 7}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 1}};
  std::set<std::pair<int, int>> seen;
  std::set<std::pair<int, int>> sprays;  // (phase, bullet kind 30 fired)
  int phase = 0;
  for (int f = 0; f < 12000; ++f) {
    ShipAt(40, 100 + (f / 300) % 3 * 120);
    ClearBullets();
    Step();
    GameObject& o = play->objects[slot];
    ASSERT_EQ(o.kind, 291) << f;
    o.age = 1000;
    if (std::any_of(std::begin(play->bullets), std::end(play->bullets),
                    [](const BulletSlot& b) { return b.kind == 30; })) {
      sprays.insert({phase, 30});
    }
    if (o.p2 != phase) {
      EXPECT_TRUE(allowed.count({phase, o.p2})) << phase << " -> " << o.p2;
      seen.insert({phase, o.p2});
      phase = o.p2;
    }
  }
  EXPECT_EQ(seen, allowed);  // both branches after phases 2 and 5 were taken
  EXPECT_EQ(sprays, (std::set<std::pair<int, int>>{{3, 30}}));
}

TEST_F(LastBossTest, SatellitesOrbitAndFireOnlyInPhase8ThenFlyOff) {
  play->rank = 32000;
  const int slot = SpawnSecondForm(300, 200);
  GameObject& body = play->objects[slot];
  body.p2 = 8;
  body.dx = body.dy = 0;
  int satellitesBullets = 0;
  while (body.p2 == 8) {
    ClearBullets();
    Step();
    const int fired = static_cast<int>(std::count_if(std::begin(play->bullets), std::end(play->bullets),
                                                     [](const BulletSlot& b) { return b.kind == 2; }));
    satellitesBullets += fired;
    for (const GameObject& s : play->objects) {
      if (s.kind != 294 || s.age == 0 || body.p2 != 8) continue;  // placed in this pass
      // On the circle of radius 120 about a point 100 pixels right of the body.
      const double ddx = (s.x - s.dx - body.x + body.dx - 409600) / 4096.0;
      const double ddy = (s.y - s.dy - body.y + body.dy) / 4096.0;
      EXPECT_NEAR(std::hypot(ddx, ddy), 120.0, 1.5);
    }
  }
  EXPECT_EQ(LiveObjects(294), 211 * (4 + 32000 / 2896) / 162);
  EXPECT_GT(satellitesBullets, 0);
  Step();  // the satellites lie in lower slots: they see the new phase in the next pass

  // Out of phase 8: released outward, harmless to shoot at, no more fire; 44 frames later
  // each turns to a random direction at rank / 10 + 32768.
  std::vector<int> released;
  for (int i = 0; i < OBJECT_SLOTS; ++i) {
    if (play->objects[i].kind == 294) released.push_back(i);
  }
  for (int i : released) {
    EXPECT_EQ(play->objects[i].flags, 2);
    EXPECT_EQ(play->objects[i].p3, 1024);
  }
  for (int f = 0; f < 44; ++f) {
    ClearBullets();
    Step();
    EXPECT_EQ(std::count_if(std::begin(play->bullets), std::end(play->bullets),
                            [](const BulletSlot& b) { return b.kind == 2; }),
              0);
  }
  int turned = 0;
  for (int i : released) {
    const GameObject& s = play->objects[i];
    if (s.kind != 294) continue;
    EXPECT_EQ(s.p3, 1068);
    EXPECT_NEAR(std::hypot(s.dx, s.dy), 32000 / 10 + 32768, 2.0);
    ++turned;
  }
  EXPECT_GT(turned, 0);
}

TEST_F(LastBossTest, SatellitesLetGoWhenTheSecondFormIsGone) {
  const int slot = SpawnSecondForm(300, 200);
  play->objects[slot].p2 = 8;
  const int s = play->SpawnObject(300, 200, 294, -1, 0);
  Step(3);
  ASSERT_EQ(play->objects[s].p2, 0);  // orbiting
  play->objects[slot].age = 0;        // the second form times out
  Step();
  ASSERT_NE(play->objects[slot].kind, 291);
  Step();
  EXPECT_EQ(play->objects[s].p2, 1);  // released, not orbiting an empty slot
  EXPECT_EQ(play->objects[s].flags, 2);
}

}  // namespace
}  // namespace qormgame_test
