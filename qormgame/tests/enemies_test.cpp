// The enemies' own behaviours: when each kind fires and how often, what it does to its hit points,
// flags and slot, and how the kinds that place others (pods, turrets, gunners, sparks) do so.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

class EnemyTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    StartRoundOne(-500, -500);  // far from everything unless a test moves it
  }
  int Spawn(int kind, int x, int y, int param = 0) {
    const int s = play->SpawnObject(x, y, kind, -1, param);
    EXPECT_GE(s, 0);
    return s;
  }
  static double Speed(const BulletSlot& b) { return std::hypot(double(b.dx), double(b.dy)); }
};

TEST_F(EnemyTest, DiverFiresOnceLevelWithTheShipAndHalvesItsHitPoints) {
  play->rank = 16384;  // a fan of three
  ShipAt(0, 300);
  const int s = Spawn(6, 500, 100);
  const GameObject& o = play->objects[s];
  const int startDx = o.dx;
  int firedAt = -1;
  for (int pass = 0; pass < 200 && o.kind == 6; ++pass) {
    const int py = o.y / 4096;
    const int n = PassBullets();
    if (n > 0) {
      EXPECT_EQ(firedAt, -1) << "fired twice";
      firedAt = pass;
      EXPECT_EQ(n, 3);
      EXPECT_GT(py, 300 - 20);
      EXPECT_EQ(o.hitPoints, 64 / 2 + 1);
      EXPECT_EQ(o.dx, -startDx);
      EXPECT_EQ(o.p1, 1);
      EXPECT_EQ(o.pattern, 115);
    } else if (firedAt < 0) {
      EXPECT_LE(py, 300 - 20) << pass;
      EXPECT_EQ(o.hitPoints, 64);
    }
  }
  ASSERT_GE(firedAt, 0);
  EXPECT_EQ(o.kind, 0);  // it climbed away out of the field
}

TEST_F(EnemyTest, HomerFiresOnceWhenCloseAndOnlyFromRank8192) {
  struct Case {
    int rank, bullets;
  };
  for (const Case c : {Case{0, 0}, Case{8191, 0}, Case{8192, 1}, Case{16384, 2}}) {
    play->InitKindTable();
    play->rank = c.rank;
    ShipAt(264, 216);  // hit centre (300, 240)
    const int s = Spawn(8, 350, 250);
    EXPECT_EQ(PassBullets(), c.bullets) << "rank " << c.rank;
    EXPECT_EQ(play->objects[s].p0, 1);
    int later = 0;
    for (int pass = 0; pass < 40; ++pass) later += PassBullets();
    EXPECT_EQ(later, 0) << "rank " << c.rank;
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, HoveringBatteryRegainsHitPointsThenLeavesWith256) {
  const int s = Spawn(10, 420, 100);
  const GameObject& o = play->objects[s];
  while (o.p0 == 0) play->UpdateObjects();
  ASSERT_EQ(o.kind, 10);
  EXPECT_LT(o.x / 4096, 400);
  EXPECT_EQ(o.hitPoints, 1600);
  // The first hovering frame fires two streams of one bullet straight left.
  ASSERT_EQ(PassBullets(), 2);
  EXPECT_LT(play->bullets[0].dx, 0);
  EXPECT_EQ(play->bullets[0].dy, 0);
  EXPECT_EQ(o.hitPoints, 1601);
  int passes = 1;
  while (o.p0 == 1) {
    const int before = o.hitPoints;
    play->UpdateObjects();
    ++passes;
    if (o.p0 == 1) {
      EXPECT_EQ(o.hitPoints, before + 1);
    }
  }
  EXPECT_EQ(passes, 241);
  EXPECT_EQ(o.hitPoints, 256);
  const int dx = o.dx;
  play->UpdateObjects();
  EXPECT_EQ(o.dx, dx - 512);
}

TEST_F(EnemyTest, CeilingBatteryStopsAtHeight136AndSideFansNeedRank) {
  for (const int rank : {0, 16384}) {
    play->InitKindTable();
    play->rank = rank;
    const int s = Spawn(12, 300, 400);
    const GameObject& o = play->objects[s];
    while (o.p1 == 0) play->UpdateObjects();
    EXPECT_LE(o.y / 4096, 136);
    // Its first hover frame goes straight to the lunge with the side fans.
    play->UpdateObjects();
    EXPECT_EQ(o.p2, 1);
    int side = 0;
    while (o.p2 == 1) side += PassBullets();
    EXPECT_EQ(side, rank == 0 ? 0 : 2 * 6) << "rank " << rank;  // six volleys of two fans
    // Then the aimed fans: for i = 0..rank/32768+1, counts i + 1 twice.
    int aimed = 0;
    while (o.p2 == 0 && o.kind == 12) aimed += PassBullets();
    EXPECT_EQ(aimed, 6) << "rank " << rank;
    EXPECT_GE(o.y / 4096, -32);
    EXPECT_LE(o.y / 4096, 449);
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, StopperFiresItsPairsAfterItStops) {
  struct Case {
    int rank, pairs;
  };
  for (const Case c : {Case{0, 1}, Case{8192, 2}, Case{16384, 3}}) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = Spawn(13, 400, 100);
    const GameObject& o = play->objects[s];
    while (o.p1 == 0) play->UpdateObjects();
    std::vector<int> firedAfter;
    const int S = c.rank / 32 + 12288;
    for (int pass = 1; pass <= 20; ++pass) {
      const int n = PassBullets();
      if (n == 0) continue;
      EXPECT_EQ(n, 2);
      const int expected = 2 * S + (firedAfter.empty() ? 10240 : 8192);
      EXPECT_NEAR(Speed(play->bullets[0]), expected, 2.0) << "rank " << c.rank;
      firedAfter.push_back(pass);
    }
    std::vector<int> want;
    for (int i = 0; i < c.pairs; ++i) want.push_back(3 + 2 * i);
    EXPECT_EQ(firedAfter, want) << "rank " << c.rank;
    EXPECT_GT(o.dx, 0);  // leaving to the right
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, TwoWayTurretFiresOncePerVisitOfPoses0And2) {
  play->rank = 30000;
  const int s = Spawn(27, 300, 200);
  GameObject& o = play->objects[s];
  o.dy = 0;
  o.p2 = 0;
  int visits = 0;
  int shots = 0;
  int pose = -1;  // its first frame is a visit of pose 0
  for (int pass = 0; pass < 2000; ++pass) {
    const int n = PassBullets();
    if (o.p0 != pose && (o.p0 == 0 || o.p0 == 2)) {
      ++visits;
      EXPECT_EQ(n, 1) << pass;
      EXPECT_EQ(play->bullets[0].dx < 0, o.p0 == 0);
    } else {
      EXPECT_EQ(n, 0) << pass;
    }
    shots += n;
    pose = o.p0;
  }
  EXPECT_GT(visits, 40);
  EXPECT_EQ(shots, visits);
}

TEST_F(EnemyTest, LiftMakesThreeReturnsThenFreesItselfBelowTheScreen) {
  const int s = Spawn(28, 790, 470);  // it drifts left all along
  const GameObject& o = play->objects[s];
  int rises = 0;
  int phase = o.p1;
  int pass = 0;
  while (o.kind == 28 && pass < 3000) {
    play->UpdateObjects();
    ++pass;
    if (phase != 1 && o.p1 == 1) ++rises;
    phase = o.p1;
  }
  ASSERT_EQ(o.kind, 0);
  EXPECT_EQ(rises, 3);
  EXPECT_EQ(o.p3, 3);
  EXPECT_EQ(play->score, 0);
  EXPECT_EQ(LiveObjects(1), 0);  // no explosion
  EXPECT_EQ(LiveObjects(14), 0);
  EXPECT_GT(o.y / 4096, 480);
  EXPECT_GT(o.x / 4096, 0);
}

TEST_F(EnemyTest, ShieldStopsWhenHitAndDeletesBulletsNearIt) {
  const int s = Spawn(30, 300, 200);
  GameObject& o = play->objects[s];
  o.q0 = o.hitPoints;
  play->UpdateObjects();
  EXPECT_NE(o.dy, 0);
  ShotAt(0, 1, o.x / 4096 + 16, o.y / 4096 + 16, 5);
  play->UpdateObjects();  // the hit lands after the behaviour
  std::vector<int> dys;
  for (int pass = 0; pass < 4; ++pass) {
    play->UpdateObjects();
    dys.push_back(o.dy);
  }
  EXPECT_EQ(dys[0], 0);
  EXPECT_EQ(dys[1], 0);
  EXPECT_EQ(dys[2], 0);
  EXPECT_NE(dys[3], 0);

  // Bullets within 24 pixels on both axes vanish, hit or not.
  const int px = o.x / 4096;
  const int py = o.y / 4096;
  struct Near {
    int dx, dy;
    bool kept;
  };
  const Near cases[] = {{0, 0, false}, {23, -23, false}, {24, 0, true}, {0, -24, true}, {-30, 5, true}};
  for (int i = 0; i < 5; ++i) {
    BulletSlot& b = play->bullets[i];
    b = BulletSlot{};
    b.kind = 1;
    b.screenX = px + cases[i].dx;
    b.screenY = py + cases[i].dy;
  }
  play->UpdateObjects();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(play->bullets[i].kind != 0, cases[i].kept) << i;
}

TEST_F(EnemyTest, HopperCannotBeShotOnItsFirstPass) {
  const int s = Spawn(43, 60, 300);
  GameObject& o = play->objects[s];
  while (o.p0 == 0 && o.kind == 43) {
    ShotAt(0, 1, o.x / 4096 + 24, o.y / 4096 + 48, 30);
    play->UpdateObjects();
    if (o.p0 == 0) {
      EXPECT_EQ(o.hitPoints, 100);
    }
  }
  ASSERT_EQ(o.kind, 43);
  o.hitPoints = 100;
  EXPECT_EQ(o.flags, 8);
  EXPECT_EQ(o.age, 1);  // its quick-kill clock restarted as it turned
  EXPECT_EQ(o.y / 4096, 300 - 32);
  EXPECT_GT(o.dx, 0);
  ShotAt(0, 1, o.x / 4096 + 24, o.y / 4096 + 48, 30);
  play->UpdateObjects();
  EXPECT_EQ(o.hitPoints, 70);
}

TEST_F(EnemyTest, DartIsShootableFromItsThirteenthFrameAndHurtsOnceLaunched) {
  ShipAt(64, 216);
  const int s = Spawn(51, 300, 200);
  const GameObject& o = play->objects[s];
  for (int pass = 1; pass <= 33; ++pass) {
    play->UpdateObjects();
    const int want = pass < 13 ? 3 : pass <= 31 ? 1 : 0;
    EXPECT_EQ(o.flags, want) << pass;
    if (pass <= 31) {
      EXPECT_EQ(o.dx, 0) << pass;
    }
  }
  EXPECT_EQ(o.dx, o.q0);
  EXPECT_LT(o.q0, 0);
}

TEST_F(EnemyTest, TransportDropsTurretsOnlyAtExactPositions) {
  struct Case {
    int startX;
    std::vector<int> turretYs;  // in the order dropped
  };
  const Case cases[] = {{640, {300 - 26, 300 - 32}}, {641, {300 - 32}}, {642, {}}};
  for (const Case& c : cases) {
    play->InitKindTable();
    const int s = Spawn(55, c.startX, 300);
    std::vector<int> ys;
    while (play->objects[s].kind == 55) {
      play->UpdateObjects();
      for (GameObject& t : play->objects) {
        if (t.kind == 56) {
          EXPECT_EQ(t.x / 4096, 640 - 5) << "from x " << c.startX;  // placed at 640, moved once
          ys.push_back(t.y / 4096);
          t = GameObject{};
        }
      }
    }
    EXPECT_EQ(ys, c.turretYs) << "from x " << c.startX;
    EXPECT_EQ(play->objects[s].x, 10000000);  // it freed itself beyond x -256
  }
}

TEST_F(EnemyTest, DeckGunnersPatrolTheFortressAndJumpOffWhenItGoes) {
  const int f = Spawn(54, 400, 100);
  GameObject& fort = play->objects[f];
  int g = -1;
  for (int pass = 0; pass < 200 && g < 0; ++pass) {
    play->UpdateObjects();
    for (int i = 0; i < OBJECT_SLOTS; ++i) {
      if (play->objects[i].kind == 57) g = i;
    }
  }
  ASSERT_GE(g, 0);
  const GameObject& gunner = play->objects[g];
  EXPECT_EQ(gunner.p3, f);
  ASSERT_GT(g, f);  // the gunner steps after its fortress in every pass
  for (int pass = 0; pass < 30; ++pass) {
    play->UpdateObjects();
    EXPECT_EQ(gunner.x, gunner.q0 + 262144 + fort.x);  // it moves after the fortress
    EXPECT_EQ(gunner.dy, 0);
  }
  // Destroy the fortress with one shot.
  fort.hitPoints = 1;
  ShotAt(0, 1, fort.x / 4096 + 64, fort.y / 4096 + 104, 5);
  play->UpdateObjects();
  ASSERT_NE(fort.kind, 54);
  EXPECT_EQ(gunner.p2, 1);
  EXPECT_EQ(gunner.dy, -8192 + 1024);
  const int y = gunner.y;
  for (int pass = 0; pass < 20; ++pass) play->UpdateObjects();
  EXPECT_GT(gunner.dy, 0);
  EXPECT_GT(gunner.y, y);  // falling
}

TEST_F(EnemyTest, RocketBurstsAtTheTopWithoutScore) {
  struct Case {
    int rank, bullets;
  };
  for (const Case c : {Case{0, 0}, Case{77536, 2}}) {
    play->InitKindTable();
    play->rank = c.rank;
    play->score = 0;
    const int s = Spawn(58, 300, 300);
    int fired = 0;
    while (play->objects[s].kind == 58) fired += PassBullets();
    EXPECT_EQ(fired, c.bullets) << "rank " << c.rank;
    EXPECT_EQ(play->score, 0);
    EXPECT_EQ(play->objects[s].x, 10000000);
    EXPECT_EQ(LiveObjects(14), 4);   // its debris
    EXPECT_EQ(LiveObjects(161), 0);  // no quick-kill bonus
  }
}

TEST_F(EnemyTest, CirclersNeverLeaveTheScreen) {
  for (const int kind : {63, 64}) {
    play->InitKindTable();
    play->rank = 40000;
    const int s = Spawn(kind, 300, -60);
    const GameObject& o = play->objects[s];
    int fired = 0;
    for (int pass = 0; pass < 2000; ++pass) {
      fired += PassBullets();
      ASSERT_EQ(o.kind, kind) << pass;
      EXPECT_GT(o.x / 4096, -32);
      EXPECT_LT(o.x / 4096, 640);
      if (pass > 200) {
        EXPECT_GT(o.y / 4096, 0);
      }
    }
    EXPECT_GT(fired, 0);
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, PodThatNeverMeetsTheShipFallsOutOfTheField) {
  ShipAt(300, 600);  // below the field
  const int s = Spawn(22, 300, 100);
  const GameObject& o = play->objects[s];
  int pass = 0;
  while (o.kind == 22 && pass < 500) {
    EXPECT_EQ(o.p0, 0);
    play->UpdateObjects();
    ++pass;
  }
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(pass, 223);  // the first pass that starts below y 543
}

TEST_F(EnemyTest, GunboatVolleysByKindAndRank) {
  struct Case {
    int kind, rank;
    int bullets;   // in one volley
    int emitters;  // beam emitters placed with it
  };
  const Case cases[] = {
      {7, 0, 3 + 1, 0},          // m 3: fans of m and m - 2
      {7, 20000, 3 + 1 + 2, 0},  // above rank 16384 a third fan of m - 1
      {59, 0, 3 + 2, 1},         // fans of m and m - 1, and a beam
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = Spawn(c.kind, 400, 200);
    GameObject& o = play->objects[s];
    o.dx = 0;
    const int period = 256 - c.rank / 2048;
    o.x = 2 * period * 4096;  // a firing position
    // A beam emitter placed above the gunboat's slot fires its first bullet in the same pass.
    EXPECT_EQ(PassBullets(), c.bullets + c.emitters) << "kind " << c.kind << " rank " << c.rank;
    EXPECT_EQ(LiveObjects(45), c.emitters);
    o.x = (2 * period + 3) * 4096;                              // silent
    EXPECT_EQ(PassBullets(), c.emitters) << "kind " << c.kind;  // only the emitter's beam
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, PodRamsTheShipOnceLevelWithIt) {
  ShipAt(100, 300);
  const int s = Spawn(22, 400, 100);
  const GameObject& o = play->objects[s];
  while (o.p0 == 0 && o.kind == 22) play->UpdateObjects();
  ASSERT_EQ(o.kind, 22);
  EXPECT_LT(std::abs(o.y / 4096 - 300), 17);
  EXPECT_EQ(o.dy, 0);
  EXPECT_EQ(o.dx, -2 * 12288);  // toward the ship, at twice the base speed
}

TEST_F(EnemyTest, HovererFiresBurstsOfSixFastShots) {
  const int s = Spawn(52, 419, 200);
  const GameObject& o = play->objects[s];
  play->UpdateObjects();
  ASSERT_EQ(o.p2, 1);
  std::vector<int> burstFrames;
  for (int pass = 0; pass < 200; ++pass) {
    const int before = LiveObjects(40);
    play->UpdateObjects();
    if (LiveObjects(40) > before) burstFrames.push_back(o.p3);
  }
  // p3 mod 96 below 6: frames 1..5 of the hover (p3 starts at 0), then 96..101 and 192..197.
  EXPECT_EQ(burstFrames,
            (std::vector<int>{1, 2, 3, 4, 5, 96, 97, 98, 99, 100, 101, 192, 193, 194, 195, 196, 197}));
}

TEST_F(EnemyTest, DasherStopsSixTimesThenDropsAway) {
  ShipAt(0, 200);  // level with it, so that its dashes go up and down
  const int s = Spawn(66, 600, 200);
  const GameObject& o = play->objects[s];
  int stops = 0;
  int shots = 0;
  int phase = o.p2;
  for (int pass = 0; pass < 1000 && o.p2 != 3 && o.kind == 66; ++pass) {
    const int before = LiveObjects(40);
    play->UpdateObjects();
    if (o.p2 == 2 && phase != 2) ++stops;
    if (o.p2 == 2 && phase == 2) {
      EXPECT_EQ(o.pattern, 332);
    }
    shots += LiveObjects(40) > before;
    phase = o.p2;
  }
  ASSERT_EQ(o.p2, 3);
  EXPECT_EQ(stops, 6);
  EXPECT_EQ(shots, 6 * 9);  // p0 1..9 of each stop at rank 0
  const int dy = o.dy;
  play->UpdateObjects();
  EXPECT_EQ(o.dy, dy + 1212);
}

TEST_F(EnemyTest, StoppingSniperFiresOncePerRankStepThenLeaves) {
  struct Case {
    int rank, shots;
  };
  for (const Case c : {Case{0, 1}, Case{16380, 2}, Case{32760, 3}}) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = Spawn(53, 100, 200);
    GameObject& o = play->objects[s];
    o.p1 = 200;
    int shots = 0;
    while (o.kind == 53) shots += PassBullets();
    EXPECT_EQ(shots, c.shots) << "rank " << c.rank;
    EXPECT_EQ(o.p1, 10000);
  }
}

TEST_F(EnemyTest, FireClocksFireOnlyRightOfTheirMark) {
  struct Case {
    int kind, rank, x;
    int shots;  // in 1000 frames held at x
  };
  const Case cases[] = {
      {5, 0, 300, 3},   // 2 a frame past 640: frames 321, 642, 963
      {5, 0, 100, 0},   // not right of x 100
      {9, 0, 300, 0},   // its step is rank / 2048
      {9, 0, 50, 0},    //
      {11, 0, 300, 3},  // before its turn, like kind 5
      {31, 0, 300, 3},  //
      {31, 0, 100, 0},  //
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    play->rank = c.rank;
    const int s = Spawn(c.kind, c.x, 200);
    GameObject& o = play->objects[s];
    o.p2 = 0;
    int shots = 0;
    for (int pass = 0; pass < 1000; ++pass) {
      o.x = c.x * 4096;
      o.y = 200 * 4096;
      o.dx = o.dy = 0;
      shots += PassBullets();
    }
    EXPECT_EQ(shots, c.shots) << "kind " << c.kind << " at x " << c.x;
    play->objects[s] = GameObject{};
  }
}

TEST_F(EnemyTest, DivingBatteryKeepsItsAimDuringABurst) {
  ShipAt(100, 100);
  const int s = Spawn(62, 500, -31, 100);
  GameObject& o = play->objects[s];
  while (o.p2 == 0) play->UpdateObjects();
  int bursts = 0;
  for (int pass = 0; pass < 300 && o.p2 == 1; ++pass) {
    const int aim = o.q0;
    ShipAt(100, 100 + (pass % 2) * 200);  // the ship jumps about every frame
    const int n = PassBullets();
    if (n > 0) {
      ++bursts;
      EXPECT_EQ(n, 3);  // a fan of two and one shot
      EXPECT_EQ(o.q0, aim) << pass;
    } else {
      EXPECT_NE(o.q0, aim) << pass;
    }
  }
  EXPECT_GT(bursts, 8);
}

}  // namespace
}  // namespace qormgame_test
