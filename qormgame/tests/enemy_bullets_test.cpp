// Enemy bullets: aimed fans, the direction pictures, a full table, growth and animation, the
// edges of the field, the touch test, the automatic counter-burst and explosion placing.
#include <cmath>
#include <vector>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

using EnemyBulletsTest = PlayTest;

double Direction(const BulletSlot& b) { return std::atan2(b.dy, b.dx); }

TEST_F(EnemyBulletsTest, AimedFanIsCentredOnTheShip) {
  ShipAt(100, 176);  // centre (136, 200)
  play->FireBullets(536, 200, 40960, 1, 5, 0.3, AIM_AT_SHIP);
  ASSERT_EQ(LiveBullets(), 5);
  // Straight left is pi; the fan runs from pi - 0.6 to pi + 0.6 in record order.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    double a = Direction(play->bullets[i]);
    if (a < 0) a += 2 * gamelib::kPiTenDecimals;
    EXPECT_NEAR(a, gamelib::kPiTenDecimals + (i - 2) * 0.3, 1e-4);
    EXPECT_EQ(play->bullets[i].x, (536 - 8) * 4096);  // kind 1 is 16 pixels: centre on the point
    EXPECT_EQ(play->bullets[i].y, (200 - 8) * 4096);
  }
  EXPECT_EQ(play->bullets[2].dx, -40960);
  EXPECT_EQ(play->bullets[2].dy, 0);
}

TEST_F(EnemyBulletsTest, KindFivePicksTheDirectionPicture) {
  ShipAt(0, 0);
  struct Case {
    double angle;
    int kind;
  };
  // The nearest sixteenth of a turn, folded onto eight pictures.
  const Case cases[] = {{0.0, 5},
                        {gamelib::kPiTenDecimals / 8, 6},
                        {gamelib::kPiTenDecimals / 4, 7},
                        {gamelib::kPiTenDecimals / 2, 9},
                        {gamelib::kPiTenDecimals, 5},
                        {-gamelib::kPiTenDecimals / 4, 12},
                        {-gamelib::kPiTenDecimals / 2, 10},
                        {3 * gamelib::kPiTenDecimals / 2, 9},
                        {-3.5, 5},
                        {-7.0, 12},
                        {0.19, 5},
                        {0.2, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    for (BulletSlot& b : play->bullets) b.kind = 0;
    play->FireBullets(300, 200, 4096, 5, 1, 0.0, c.angle);
    EXPECT_EQ(play->bullets[0].kind, c.kind);
    EXPECT_EQ(play->bullets[0].x, (300 - 16) * 4096);
  }
  // An aimed fan whose first angle comes out below zero is shifted by a full turn first.
  for (BulletSlot& b : play->bullets) b.kind = 0;
  ShipAt(264, 176 - 100);  // centre (300, 100): straight up from (300, 200)
  play->FireBullets(300, 200, 4096, 5, 3, 0.5, AIM_AT_SHIP);
  EXPECT_EQ(play->bullets[0].kind, 8);  // -pi/2 - 0.5 + 2 pi, not folded from below zero
  EXPECT_LT(play->bullets[0].dy, 0);
}

TEST_F(EnemyBulletsTest, AFullTableTakesWhatFits) {
  for (BulletSlot& b : play->bullets) b.kind = 2;
  play->FireBullets(300, 200, 4096, 1, 3, 0.1, 0.0);
  EXPECT_EQ(LiveBullets(), 256);
  play->bullets[10].kind = 0;
  play->bullets[200].kind = 0;
  play->FireBullets(300, 200, 4096, 3, 3, 0.1, 0.0);
  EXPECT_EQ(play->bullets[10].kind, 3);
  EXPECT_EQ(play->bullets[200].kind, 3);
  EXPECT_GT(play->bullets[200].dy, play->bullets[10].dy);  // slot order follows the fan
  for (BulletSlot& b : play->bullets) b.kind = 0;
  play->FireBullets(300, 200, 4096, 1, 0, 0.1, 0.0);
  play->FireBullets(300, 200, 4096, 1, -3, 0.1, 0.0);
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(EnemyBulletsTest, KindsAnimateAndGrow) {
  ShipAt(0, 400);
  // Kind 16 at 3 pixels a frame: alternates 16/17 and grows by 1.9 % a frame.
  play->FireBullets(300, 100, 12288, 16, 1, 0.0, 0.0);
  std::vector<int> kinds;
  for (int f = 0; f < 18; ++f) {
    play->UpdateBullets();
    if (f < 4) kinds.push_back(play->bullets[0].kind);
  }
  EXPECT_EQ(kinds, (std::vector<int>{17, 16, 17, 16}));
  EXPECT_NEAR(play->bullets[0].dx / 4096.0, 4.2, 0.05);
  EXPECT_EQ(g_Slots[100].pattern, play->bullets[0].kind + 50);

  // Kinds 18..29 become 16 at their first move; a slow kind-16 bullet never speeds up.
  play->bullets[1] = BulletSlot{23, 0, 0, 52, -52, 300 * 4096, 100 * 4096};
  play->UpdateBullets();
  EXPECT_EQ(play->bullets[1].kind, 16);
  EXPECT_EQ(play->bullets[1].dx, 52);
  EXPECT_EQ(play->bullets[1].dy, -52);

  // Kinds 30..33 cycle.
  play->bullets[2] = BulletSlot{32, 0, 0, 0, 0, 300 * 4096, 100 * 4096};
  kinds.clear();
  for (int f = 0; f < 5; ++f) {
    play->UpdateBullets();
    kinds.push_back(play->bullets[2].kind);
  }
  EXPECT_EQ(kinds, (std::vector<int>{33, 30, 31, 32, 33}));
}

TEST_F(EnemyBulletsTest, BulletsLeaveAtTheFieldsEdges) {
  ShipAt(0, 400);
  struct Case {
    int screenX, screenY;
    bool stays;
  };
  const Case cases[] = {{671, 100, true}, {672, 100, false}, {-32, 100, true}, {-33, 100, false},
                        {300, 480, true}, {300, 481, false}, {300, -32, true}, {300, -33, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenX << "," << c.screenY);
    play->bullets[0] = BulletSlot{2, 0, 0, 0, 0, c.screenX * 4096, c.screenY * 4096};
    play->UpdateBullets();
    EXPECT_EQ(play->bullets[0].kind != 0, c.stays);
    EXPECT_EQ(g_Slots[100].visible, 1);  // drawn this frame either way
    play->UpdateBullets();
    EXPECT_EQ(g_Slots[100].visible, c.stays ? 1 : 0);
  }
}

TEST_F(EnemyBulletsTest, TouchAndCounterBurst) {
  struct Case {
    int controlMode, playerTimer, gauge;
    int offset;  // of the bullet's centre from the ship's centre, both axes
    int hit;
    bool burst;
  };
  const Case cases[] = {
      {0, 0, 500, 13, 0, true}, {0, 0, 500, 14, 0, false}, {0, 0, 499, 13, 0, false},
      {0, 3, 512, 5, 1, false}, {1, 0, 512, 5, 1, false},  {2, 0, 512, 5, 1, false},
      {0, 0, 500, 5, 1, true},  {1, 0, 0, 6, 0, false},    {1, 0, 0, -5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controlMode << " " << c.playerTimer << " " << c.gauge << " "
                                    << c.offset);
    for (PlayerShot& s : play->shots) s.kind = 0;
    for (BulletSlot& b : play->bullets) b.kind = 0;
    ShipAt(200, 200);  // centre (236, 224)
    play->playerTimer = c.playerTimer;
    play->controlMode = c.controlMode;
    play->chargeGauge = c.gauge;
    // A kind-2 bullet (32 pixels) whose centre lands at the offset after its move.
    play->bullets[0] =
        BulletSlot{2, 0, 0, 4096, 0, (236 + c.offset - 16 - 1) * 4096, (224 + c.offset - 16) * 4096};
    EXPECT_EQ(play->UpdateBullets(), c.hit);
    EXPECT_EQ(LiveShots(100) == 32, c.burst);
    if (c.burst) {
      EXPECT_EQ(play->chargeGauge, -500);
      EXPECT_EQ(play->playerTimer, 16);
    }
    EXPECT_EQ(play->bullets[0].kind, 2);  // a touch leaves the bullet
  }
}

TEST_F(EnemyBulletsTest, ExplosionsAndDebrisArePlaced) {
  play->InitKindTable();
  play->SpawnExplosion(100, 50);
  EXPECT_EQ(play->objects[0].kind, 1);
  EXPECT_EQ(play->objects[1].kind, 1);
  EXPECT_EQ(play->objects[2].kind, 2);
  EXPECT_EQ(play->objects[2].x, 100 * 4096);
  play->SpawnBigExplosion(10, 20);
  EXPECT_EQ(play->objects[3].kind, 3);
  EXPECT_EQ(play->objects[4].kind, 4);
  play->SpawnDebris(300, 200, 0);
  play->SpawnDebris(300, 200, -2);
  EXPECT_EQ(play->objects[5].kind, 0);
  play->SpawnDebris(300, 200, 4);
  for (int i = 0; i < 4; ++i) {
    const GameObject& o = play->objects[5 + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(o.kind, 14);
    EXPECT_EQ(o.formation, -1);
    EXPECT_EQ(o.p0, i + 20);  // param i
    EXPECT_LE(o.x / 4096, 300);
    EXPECT_GT(o.x / 4096, 300 - 48);
    EXPECT_LE(o.y / 4096, 200);
    EXPECT_GT(o.y / 4096, 200 - 48);
  }
  EXPECT_EQ(play->objects[9].kind, 0);
}

}  // namespace
}  // namespace qormgame_test
