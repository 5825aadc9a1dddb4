// The boss of stage 4: the rider that cannot be worn down while the carrier lives, the pods that
// follow the carrier and go with it, the carrier's cycle and the free body's phases.
#include <set>
#include <utility>
#include <vector>

#include "qormgame/tests/boss_fixture.h"

namespace qormgame_test {
namespace {

constexpr int kCarrier = 309;
constexpr int kBody = 310;

class BossStage4Test : public BossTest {
 protected:
  void SpawnBoss() { ASSERT_EQ(play->SpawnObject(498, 480, 270, -1, 0), kBody); }
  int Bullets(int kind) const {
    int n = 0;
    for (const BulletSlot& b : play->bullets) n += b.kind == kind;
    return n;
  }
};

TEST_F(BossStage4Test, RiderAndPodsFollowTheCarrierAndTheRiderCannotBeWornDown) {
  SpawnBoss();
  Step();  // the rider takes its seat on the carrier
  play->score = 0;
  for (int f = 0; f < 20; ++f) {
    ShotOn(kBody, 100);
    Step();
    const GameObject& c = play->objects[kCarrier];
    const GameObject& b = play->objects[kBody];
    ASSERT_EQ(c.kind, 271);
    EXPECT_EQ(b.x, c.x + 8 * 4096);
    EXPECT_EQ(b.y, c.y - 136 * 4096);
    EXPECT_EQ(play->objects[311].x, c.x - 60 * 4096);
    EXPECT_EQ(play->objects[312].x, c.x + 108 * 4096);
    EXPECT_EQ(play->objects[311].y, c.y + 20 * 4096);
    EXPECT_EQ(play->objects[312].y, c.y + 20 * 4096);
    // Struck after its behaviour: 100 off, back to 9600 in the next frame, 10 points a hit.
    EXPECT_EQ(b.hitPoints, 9500);
    EXPECT_EQ(play->score, 10 * (f + 1));
    EXPECT_EQ(b.p2, 0);
  }
  EXPECT_EQ(play->objects[311].pattern / 2, 226 / 2);
  EXPECT_EQ(play->objects[312].pattern / 2, 228 / 2);
}

TEST_F(BossStage4Test, CarrierKilledOrTimedOutFreesThePodsAndTheRider) {
  struct Case {
    bool timeOut;
    int score;
  };
  for (const Case c : {Case{false, 100000}, Case{true, 0}}) {
    SCOPED_TRACE(c.timeOut ? "timed out" : "killed");
    SetUp();
    SpawnBoss();
    Step(10);
    play->score = 0;
    ClearBullets();
    if (c.timeOut) {
      play->objects[kCarrier].age = 0;
    } else {
      play->objects[kCarrier].hitPoints = 1;
      ShotOn(kCarrier, 10);
    }
    Step();
    EXPECT_EQ(play->objects[kCarrier].kind, 0);
    EXPECT_EQ(play->objects[311].kind, 0);  // the pods go in the same pass
    EXPECT_EQ(play->objects[312].kind, 0);
    const GameObject& b = play->objects[kBody];
    EXPECT_EQ(b.kind, 270);
    EXPECT_EQ(b.p2, 100);
    EXPECT_EQ(b.p3, 0);
    EXPECT_EQ(b.hitPoints, 9600);
    EXPECT_EQ(Bullets(4), 1);  // the parting aimed shot
    EXPECT_EQ(play->score, c.score);

    // From now on hits wear it down, and the frame after a hit shows the flash picture.
    ShotOn(kBody, 100);
    Step();
    EXPECT_EQ(play->objects[kBody].pattern, 220);
    Step();
    EXPECT_EQ(play->objects[kBody].hitPoints, 9500);
    EXPECT_EQ(play->objects[kBody].pattern, 221);
    Step();
    EXPECT_EQ(play->objects[kBody].pattern, 220);
    // Nothing keeps acting on the carrier's empty slot.
    EXPECT_EQ(play->objects[kCarrier].kind, 0);
  }
}

TEST_F(BossStage4Test, CarrierCyclesClimbFallBackBombsMissiles) {
  play->rank = 40000;
  SpawnBoss();
  std::vector<int> phases{0};
  std::set<std::pair<int, int>> released;  // (carrier phase, kind) of objects it placed
  for (int f = 0; f < 2300 && play->objects[kCarrier].kind == 271; ++f) {
    int before[OBJECT_SLOTS];
    for (int i = 0; i < OBJECT_SLOTS; ++i) before[i] = play->objects[i].kind;
    const int phase = play->objects[kCarrier].p2;
    Step();
    for (int i = 0; i < OBJECT_SLOTS; ++i) {
      const int k = play->objects[i].kind;
      if (k != before[i] && (k == 42 || k == 44 || k == 60)) released.insert({phase, k});
    }
    if (play->objects[kCarrier].p2 != phases.back()) phases.push_back(play->objects[kCarrier].p2);
  }
  ASSERT_GE(phases.size(), 5u);
  EXPECT_EQ(std::vector<int>(phases.begin(), phases.begin() + 5), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(released, (std::set<std::pair<int, int>>{{0, 42}, {2, 44}, {3, 60}}));
  // The carrier's time limit ran out: it is gone, without score, and the body flies free.
  Step(200);
  EXPECT_EQ(play->objects[kCarrier].kind, 0);
  EXPECT_NE(play->objects[kBody].p2, 0);
}

TEST_F(BossStage4Test, FreeBodyRunsItsSixPhasesInTurn) {
  SpawnBoss();
  play->objects[kCarrier].age = 0;
  Step();
  std::vector<int> phases{play->objects[kBody].p2};
  for (int f = 0; f < 2500 && phases.size() < 8; ++f) {
    Step();
    play->objects[kBody].age = 1000;  // no time-out during the run
    if (play->objects[kBody].p2 != phases.back()) phases.push_back(play->objects[kBody].p2);
  }
  EXPECT_EQ(phases, (std::vector<int>{100, 101, 102, 103, 104, 105, 100, 101}));
}

TEST_F(BossStage4Test, RainAndTurningFanFollowTheRank) {
  struct Case {
    int rank;
    int rain;  // bullets a frame in the rain
    int fan;   // bullets a frame in the turning fan
  };
  for (const Case c : {Case{0, 1, 1}, Case{70000, 3, 3}, Case{300000, 10, 13}}) {
    SCOPED_TRACE(c.rank);
    SetUp();
    play->rank = c.rank;
    SpawnBoss();
    play->objects[kCarrier].age = 0;
    Step();
    GameObject& b = play->objects[kBody];
    b.p2 = 103;
    b.p3 = 10;
    b.dx = b.dy = 0;
    ClearBullets();
    Step();
    EXPECT_EQ(256 - std::count_if(std::begin(play->bullets), std::end(play->bullets),
                                  [](const BulletSlot& s) { return s.kind == 0; }),
              c.rain);

    b.p2 = 104;
    b.y = 201 * 4096;
    Step();
    ASSERT_EQ(b.p2, 105);
    ASSERT_TRUE(b.p0 == 3 || b.p0 == -3);
    const int turn = b.p0;
    for (int f = 0; f < 5; ++f) {
      const int p1 = b.p1;
      ClearBullets();
      Step();
      EXPECT_EQ(b.p1, ((p1 + turn) % 512));
      EXPECT_EQ(Bullets(4), c.fan);
    }
  }
}

TEST_F(BossStage4Test, TheFanTurnsEitherWay) {
  std::set<int> turns;
  for (int seed = 0; seed < 16 && turns.size() < 2; ++seed) {
    SetUp();
    SkipRandom(seed);
    SpawnBoss();
    play->objects[kCarrier].age = 0;
    Step();
    GameObject& b = play->objects[kBody];
    b.p2 = 104;
    b.y = 201 * 4096;
    b.dy = 0;
    Step();
    turns.insert(b.p0);
  }
  EXPECT_EQ(turns, (std::set<int>{-3, 3}));
}

}  // namespace
}  // namespace qormgame_test
