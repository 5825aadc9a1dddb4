// Tests of the enemy bullets: fans and their directions, aiming, the full pool, the per-type
// animation and motion, graze reach per player, the automatic bomb, items and their scores,
// removal off screen and clearing.
#include <cmath>

#include "gamelib/pi.h"
#include "vntr2/enemy_bullet_tables.h"
#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {
namespace {

using BulletTest = PlayTest;

// Positions are fixed point with 1024 units to a pixel, so 320 * kPx is pixel 320.
constexpr int kPx = 1024;

// The pool starts empty here, so a fan of five fills slots 0 to 4 in the order of its angles.
TEST_F(BulletTest, AFanIsCentredOnItsAngleAndWrappedOnceIntoAPositiveAngle) {
  s.CreateEnemyBullet(320 * kPx, 240 * kPx, 10000, 101, 5, 0.2, 0.0);
  ASSERT_EQ(CountBullets(), 5);
  // The first bullet lies two spreads before the angle: 0 - 2 * 0.2 = -0.4. The code adds one turn
  // to a negative angle, so the expected angle does too. Each later bullet adds the 0.2 spread.
  double a = -0.4 + 6.283185307;
  for (int i = 0; i < 5; ++i, a += 0.2) {
    // static_cast<int> truncates toward zero, the same way the speed is cut to whole units.
    EXPECT_EQ(s.EnemyBullets[i].VX, static_cast<int>(std::cos(a) * 10000)) << i;
    EXPECT_EQ(s.EnemyBullets[i].VY, static_cast<int>(std::sin(a) * 10000)) << i;
    EXPECT_EQ(s.EnemyBullets[i].Cell, 128);
  }
  // sin(-0.4) * 10000 is about -3894.2, which truncates to -3894. The fifth bullet, at +0.4,
  // mirrors it.
  EXPECT_EQ(s.EnemyBullets[0].VY, -3894);
  // The middle bullet sits at angle 0 plus one turn, and its sine truncates to 0.
  EXPECT_EQ(s.EnemyBullets[2].VY, 0);
  EXPECT_EQ(s.EnemyBullets[4].VY, 3894);

  // No bullet for a count below 1; one at the angle itself whatever the spread.
  s.CreateEnemyBullet(0, 0, 10000, 101, 0, 0.2, 0.0);
  // A negative count makes nothing either, so the count stays at the five from the first fan.
  s.CreateEnemyBullet(0, 0, 10000, 101, -3, 0.2, 0.0);
  EXPECT_EQ(CountBullets(), 5);
  // With one bullet the offset is zero spreads, so even a spread of 5.0 leaves it at angle 1.0. It
  // takes slot 5, the first free slot.
  s.CreateEnemyBullet(0, 0, 10000, 101, 1, 5.0, 1.0);
  EXPECT_EQ(s.EnemyBullets[5].VX, static_cast<int>(std::cos(1.0) * 10000));
}

// Each case fires one bullet of the type at the angle and checks the cell chosen for it.
TEST_F(BulletTest, DirectionalCellsTakeTheNearestOfSixteenDirections) {
  struct Case {
    int type;
    double angle;
    int cell;
  };
  for (const Case c : {Case{107, 0.0, 138}, Case{107, 0.25, 139}, Case{107, gamelib::kPiFull / 2, 142},
                       Case{107, gamelib::kPiFull, 138}, Case{107, 1.5 * gamelib::kPiFull, 142},
                       Case{109, gamelib::kPiFull / 4, 158}, Case{207, gamelib::kPiFull / 8 * 3, 141},
                       Case{320, gamelib::kPiFull, 340}, Case{320, 1.75 * gamelib::kPiFull, 346},
                       Case{106, 1.0, 137}, Case{360, 2.0, 164}}) {
    // The pool is emptied before each case so the bullet always lands in slot 0.
    for (EnemyBullet& b : s.EnemyBullets) b = EnemyBullet{};
    s.CreateEnemyBullet(320 * kPx, 240 * kPx, 4096, c.type, 1, 0.0, c.angle);
    EXPECT_EQ(s.EnemyBullets[0].Cell, c.cell) << c.type << " at " << c.angle;
  }
}

TEST_F(BulletTest, AimedFansFollowTheTargetPlayerOrTheFarPointWhenBothAreOut) {
  Player& target = Active(1, 0, 0, 500, 100);
  s.TargetPlayer = 1;
  // AIM_AT_TARGET takes the place of an angle. From (100, 100) the player in TargetPlayer lies
  // level and to the right, so the bullet gets all 4096 on VX and none on VY.
  s.CreateEnemyBullet(100 * kPx, 100 * kPx, 4096, 101, 1, 0.0, AIM_AT_TARGET);
  EXPECT_EQ(s.EnemyBullets[0].VX, 4096);
  EXPECT_EQ(s.EnemyBullets[0].VY, 0);

  target.X = target.Y = 9999999;
  // From (320, 240) pixels a target at (9999999, 9999999) units lies close to 45 degrees down and
  // right. 4096 * cos(45°) is about 2896, so both parts pass 2800.
  s.CreateEnemyBullet(320 * kPx, 240 * kPx, 4096, 101, 1, 0.0, AIM_AT_TARGET);
  EXPECT_GT(s.EnemyBullets[1].VX, 2800);
  EXPECT_GT(s.EnemyBullets[1].VY, 2800);
}

TEST_F(BulletTest, AFullPoolFiresOnlyTheFirstBulletsOfAFan) {
  // Only the last two slots stay free.
  for (int i = 0; i < ENEMY_BULLET_COUNT - 2; ++i) s.EnemyBullets[i].Type = 101;
  s.CreateEnemyBullet(0, 0, 4096, 102, 5, 0.2, 0.0);
  EXPECT_EQ(CountBullets(), ENEMY_BULLET_COUNT);
  // The first free slot takes the fan's first bullet, at -0.4 plus one turn. The other three of
  // the five are dropped.
  EXPECT_EQ(s.EnemyBullets[ENEMY_BULLET_COUNT - 2].VY, static_cast<int>(std::sin(-0.4 + 6.283185307) * 4096));
  s.CreateEnemyBullet(0, 0, 4096, 102, 5, 0.2, 0.0);
  // With no free slot the second fan adds nothing and leaves the pool untouched.
  EXPECT_EQ(CountBullets(), ENEMY_BULLET_COUNT);
}

TEST_F(BulletTest, AnimationAndMotionPerType) {
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 0, 105, 1, 0, 0);
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 0, 108, 1, 0, 0);
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 0, 161, 1, 0, 0);
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 6400, 202, 1, 0, 0);
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 6400, 252, 1, 0, 0);
  // Type 161 is stored as type 158 with Work0 set to 1 as soon as it is made.
  EXPECT_EQ(s.EnemyBullets[2].Type, 158);
  EXPECT_EQ(s.EnemyBullets[2].Work0, 1);
  const int cells105[] = {155, 136, 155};
  const int cells108[] = {147, 148, 149, 146};
  // Four frames. The type-105 cells are checked only for the first three.
  for (int f = 0; f < 4; ++f) {
    s.EnemyBulletRutine();
    if (f < 3) {
      EXPECT_EQ(s.EnemyBullets[0].Cell, cells105[f]);
    }
    EXPECT_EQ(s.EnemyBullets[1].Cell, cells108[f]);
    // The type-158 bullet's cell counts up by one each frame from 157.
    EXPECT_EQ(s.EnemyBullets[2].Cell, 157 + f);
  }
  // Each frame adds VX / 64, truncated. 6400/64 = 100, 6500/64 = 101, 6601/64 = 103 and 6704/64 =
  // 104, which gives 6812 after four frames.
  EXPECT_EQ(s.EnemyBullets[3].VX, 6400 + 100 + 101 + 103 + 104) << "accelerates by 1/64";
  EXPECT_EQ(s.EnemyBullets[3].Cell, 130);
  // Each frame takes away VX / 32, truncated. 6400 loses 200, 6200 loses 193, 6007 loses 187 and
  // 5820 loses 181, which leaves 5639.
  EXPECT_EQ(s.EnemyBullets[4].VX, 5639) << "slows by 1/32 for 64 frames";
}

TEST_F(BulletTest, StoppableBulletsHangWhileTimeStandsStillAndResume) {
  s.CreateEnemyBullet(300 * kPx, 200 * kPx, 2048, 320, 1, 0, 0);
  s.CreateEnemyBullet(300 * kPx, 300 * kPx, 2048, 101, 1, 0, 0);
  s.TimeStop = 1;
  s.EnemyBulletRutine();
  const int x = s.EnemyBullets[0].X;
  // On the first frame of the stop the type-320 bullet still takes one step.
  EXPECT_EQ(x, 300 * kPx + 2048);
  s.EnemyBulletRutine();
  s.EnemyBulletRutine();
  EXPECT_EQ(s.EnemyBullets[0].X, x);
  EXPECT_EQ(s.EnemyBullets[1].X, 300 * kPx + 3 * 2048) << "other types keep moving";
  s.TimeStop = 0;
  s.EnemyBulletRutine();
  s.EnemyBulletRutine();
  // Two frames after the stop ends it has moved only one more step.
  EXPECT_EQ(s.EnemyBullets[0].X, x + 2048);

  // Type 321 is not fired within 64 pixels of a player, whatever its state.
  Player& p = s.Players[0];
  p.X = 100 * kPx;
  p.Y = 100 * kPx;
  // The player at (100, 100) is 50 pixels off on each axis from (150, 150), so none of the fan of
  // three is made.
  s.CreateEnemyBullet(150 * kPx, 150 * kPx, 2048, 321, 3, 0.1, 0);
  EXPECT_EQ(CountBullets(), 2);
  // Here the x offset is exactly 64 pixels, so one bullet is made.
  s.CreateEnemyBullet(164 * kPx, 100 * kPx, 2048, 321, 1, 0.1, 0);
  EXPECT_EQ(CountBullets(), 3);
  // The fired type 321 is stored as type 320, with the speed that was passed in kept in Work0.
  EXPECT_EQ(s.EnemyBullets[2].Type, 320);
  EXPECT_EQ(s.EnemyBullets[2].Work0, 2048);
}

TEST_F(BulletTest, GrazeReachDiffersPerPlayerAndFillsTheGaugeOncePerFrame) {
  struct Case {
    int player, type, distance;
    bool grazes;
  };
  for (const Case c : {Case{0, 1, 37, true}, Case{0, 1, 38, false}, Case{1, 1, 21, true},
                       Case{1, 1, 22, false}, Case{0, 0, 10, false}}) {
    for (EnemyBullet& b : s.EnemyBullets) b = EnemyBullet{};
    Player& p = Active(c.player, 0, c.type, 300, 240);
    p.Gauge = 100;
    // Fields in order: X, Y, VX, VY, Type, Cell and two zero words. One bullet sits at the
    // distance to the right, the other the same distance above.
    s.EnemyBullets[0] = {(300 + c.distance) * kPx, 240 * kPx, 0, 0, 101, 128, 0, 0};
    s.EnemyBullets[1] = {300 * kPx, (240 - c.distance) * kPx, 0, 0, 101, 128, 0, 0};
    s.EnemyBulletRutine();
    // 540 / 48 is 11 in integer division, so a graze frame takes 100 to 111. Two bullets in reach
    // still fill the gauge once.
    EXPECT_EQ(p.Gauge, c.grazes ? 100 + 540 / 48 : 100) << c.player << " at " << c.distance;
    EXPECT_EQ(p.State, PLAYER_ACTIVE);
    // The player is put out of play so the next case's player alone is tested.
    p.State = PLAYER_OUT;
  }
  // Grazing never lifts the gauge above 640 by itself.
  Player& p = Active(0, 0, 1, 300, 240);
  // The gauge already stands above 640, so grazing adds nothing.
  p.Gauge = 700;
  s.EnemyBullets[0] = {310 * kPx, 240 * kPx, 0, 0, 101, 128, 0, 0};
  s.EnemyBulletRutine();
  EXPECT_EQ(p.Gauge, 700);
  // An invulnerable player does not graze.
  p.Gauge = 100;
  p.Invulnerable = 5;
  s.EnemyBulletRutine();
  EXPECT_EQ(p.Gauge, 100);
}

TEST_F(BulletTest, AFullGaugeBombsATypeAPlayerBeforeTheBulletHits) {
  struct Case {
    int type, gauge;
    bool survives;
  };
  for (const Case c : {Case{0, 1024, true}, Case{0, 1023, false}, Case{1, 1024, false}}) {
    for (EnemyBullet& b : s.EnemyBullets) b = EnemyBullet{};
    Player& p = Active(0, 0, c.type, 300, 240);
    p.Gauge = c.gauge;
    // The bullet lies 4 and 3 pixels off the player, inside its hit reach.
    s.EnemyBullets[0] = {304 * kPx, 243 * kPx, 0, 0, 101, 128, 0, 0};
    s.EnemyBulletRutine();
    EXPECT_EQ(p.State, c.survives ? PLAYER_ACTIVE : PLAYER_DYING) << c.type << " " << c.gauge;
    EXPECT_EQ(s.EnemyBullets[0].Type, 101) << "a bullet flies on after a hit";
    if (c.survives) {
      // A bomb set off this way leaves BombTimer at 16.
      EXPECT_EQ(p.BombTimer, 16);
    }
  }
}

TEST_F(BulletTest, ItemsPayThreeHundredWhileRisingAndOneHundredFalling) {
  Player& p0 = Active(0, 0, 0, 300, 240);
  Player& p1 = Active(1, 1, 0, 300, 240);
  // Both players stand on the item and are invulnerable, yet they still collect it. Player 0 takes
  // it.
  p0.Invulnerable = p1.Invulnerable = 50;
  // A VY of -3072 makes the item rise.
  s.EnemyBullets[0] = {300 * kPx, 240 * kPx, 0, -3072, BULLET_ITEM, 1001, 0, 0};
  s.EnemyBulletRutine();
  EXPECT_EQ(p0.Score, 300);
  EXPECT_EQ(p1.Score, 0) << "an item is collected once";
  EXPECT_EQ(s.EnemyBullets[0].Type, 0);
  // The pickup leaves a popup enemy in the pool. Which of types 22 and 19 it has shows which pay
  // was made.
  int popup = -1;
  for (const Enemy& e : s.Enemies)
    if (e.Type == 22 || e.Type == 19) popup = e.Type;
  EXPECT_EQ(popup, 22);

  s.EnemyBullets[0] = {300 * kPx, 240 * kPx, 0, 0, BULLET_ITEM, 1001, 0, 0};
  s.EnemyBulletRutine();
  EXPECT_EQ(p0.Score, 400) << "falling after this frame's step";
  EXPECT_EQ(p0.State, PLAYER_ACTIVE) << "an item never hits";

  // Scores are held at the top of their range.
  p0.Score = 2147483600;
  s.EnemyBullets[0] = {300 * kPx, 240 * kPx, 0, -3072, BULLET_ITEM, 1001, 0, 0};
  s.EnemyBulletRutine();
  EXPECT_EQ(p0.Score, 2147483647);
}

TEST_F(BulletTest, OffScreenBulletsAreFreedOnTheirFrameParityOnly) {
  // Bullet 0 is left of the screen and bullet 1 right of it.
  s.EnemyBullets[0] = {-20 * kPx, 100 * kPx, 0, 0, 101, 128, 0, 0};
  s.EnemyBullets[1] = {700 * kPx, 100 * kPx, 0, 0, 101, 128, 0, 0};
  s.FrameCounter = 2;
  s.EnemyBulletRutine();
  // On the even frame only slot 0 is freed. Slot 1 waits for the odd frame.
  EXPECT_EQ(s.EnemyBullets[0].Type, 0);
  EXPECT_EQ(s.EnemyBullets[1].Type, 101);
  s.FrameCounter = 3;
  s.EnemyBulletRutine();
  EXPECT_EQ(s.EnemyBullets[1].Type, 0);
  // Sprite 41 is 40 plus slot 1. It stays shown in the frame its bullet is freed and is hidden one
  // frame later.
  EXPECT_EQ(s.GetSprite(41).visible, 1) << "drawn in the frame it is freed";
  s.EnemyBulletRutine();
  EXPECT_EQ(s.GetSprite(41).visible, 0);
}

TEST_F(BulletTest, ClearingTurnsBulletsIntoRisingItemsAndRemovesBulletLikeEnemies) {
  // A type-207 bullet in slot 3 moving left at -5001 and down at 700.
  s.EnemyBullets[3] = {100 * kPx, 100 * kPx, -5001, 700, 207, 140, 0, 0};
  PlaceEnemy(10, 100, 100, 1, EF_NOTARGET);
  PlaceEnemy(11, 100, 100, 1, EF_NOTARGET | EF_NOCONTACT);
  PlaceEnemy(12, 100, 100, 1, EF_NOTARGET | EF_ITEM);
  PlaceEnemy(13, 100, 100, 1, 0);
  s.ClearEnemyBullets();
  EXPECT_EQ(s.EnemyBullets[3].Type, BULLET_ITEM);
  // -5001 / 2 truncates to -2500. The 700 downward speed is replaced by -3072, a rising speed.
  EXPECT_EQ(s.EnemyBullets[3].VX, -2500);
  EXPECT_EQ(s.EnemyBullets[3].VY, -3072);
  // An empty slot is not turned into an item.
  EXPECT_EQ(s.EnemyBullets[4].Type, 0);
  // Only the enemy flagged EF_NOTARGET and nothing more is removed. Adding EF_NOCONTACT or EF_ITEM
  // keeps it, as does no flag.
  EXPECT_EQ(s.Enemies[10].Type, 0);
  EXPECT_EQ(s.Enemies[11].Type, 1);
  EXPECT_EQ(s.Enemies[12].Type, 1);
  EXPECT_EQ(s.Enemies[13].Type, 1);
  s.EnemyBulletRutine();
  // Items are drawn in the sprites from 360 plus the slot, and bullets in those from 40 plus the
  // slot. Once slot 3 turns into an item its bullet sprite is hidden.
  EXPECT_EQ(s.GetSprite(360 + 3).visible, 1);
  EXPECT_EQ(s.GetSprite(360 + 3).cell, 164);
  EXPECT_EQ(s.GetSprite(40 + 3).visible, 0);
}

}  // namespace
}  // namespace vntr2_test
