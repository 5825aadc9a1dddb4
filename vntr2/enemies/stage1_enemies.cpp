// The enemy types of stage 1 (101..122): turrets and their carriers, flyers, launchers, the ring
// with its satellites, scenery that drifts with the background bands and two formation types.
#include <cmath>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;

namespace {

// The two background bands the scenery moves with: layer 0 (the upper band) and layer 1 (the
// middle or lower band).
const BgObject& Layer0(const CGameScene& s) { return s.BgObjects[8]; }
const BgObject& Layer1(const CGameScene& s) { return s.BgObjects[9]; }

// 1.2 times layer 1's horizontal and vertical speed, the speed of scenery nearer than the band.
std::int32_t DriftX(const CGameScene& s) { return Trunc(1.2 * Layer1(s).VX); }
std::int32_t DriftY(const CGameScene& s) { return Trunc(1.2 * Layer1(s).VY); }

double AngleToTarget(const CGameScene& s, const Enemy& e) { return GetAngle(e.X, e.Y, s.AimX, s.AimY); }

// ---- start cases ----

int StartCarrier103(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.Enemies[slot];
  e.VX = -3096;
  e.VY = 3592;
  e.Timer = e.Work1 = 0;
  // Work5 takes the frame number as an identity stamp and is copied to the turret, so
  // StepTurret101 can tell when this slot has been taken over by another carrier.
  e.Work5 = s.FrameCounter;
  // The turret gets this carrier's slot as its parent and copies the carrier's position every
  // step.
  const int turret = s.CreateEnemy(0, 0, 101, 0, 0, slot, -1);
  e.Child = turret;
  if (turret < 0) {
    // No slot for its turret: the carrier gives up.
    e.Type = 0;
    return -1;
  }
  s.Enemies[turret].Work5 = e.Work5;
  // Work2 and Work3 keep the spawn's vx and vy. A nonzero vx selects the climbing flight in
  // StepCarrier103, and vy is the vertical speed compared there.
  e.Work2 = vx;
  e.Work3 = vy;
  return 0;
}

void StartLauncher106(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.VX = Layer0(s).VX;
  e.VY = 0;
  const std::int32_t x = e.X, y = e.Y;
  // The lower part (type 107) is placed 73728 below, with the launcher as its parent;
  // StepLowerPart107 watches that parent's type.
  e.Child = s.CreateEnemy(x, Add(y, 73728), 107, Layer0(s).VX, 0, slot, -1);
  e.Timer = e.Work1 = 0;
}

void StartRing110(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.Timer = e.Work1 = 0;
  e.VX = 0;
  e.VY = 1004;
  // Each satellite gets the ring as its parent and its own index 0..7 as vx.
  for (int i = 0; i < 8; ++i) s.CreateEnemy(0, 0, 111, i, 0, slot, -1);
  e.Age = -30;
}

void StartBurst112(Enemy& e) {
  // The start point is pushed 32768 out along the same direction the piece flies, so the 64 pieces
  // from StepFaller109 spread from a ring around the spot rather than from one point.
  const double a = Rand();
  const std::int32_t speed = R(16384) + 4096;
  e.VX = Trunc(std::sin(a) * speed);
  e.VY = Trunc(std::cos(a) * speed);
  e.X = Trunc(std::sin(a) * 32768 + e.X);
  e.Y = Trunc(std::cos(a) * 32768 + e.Y);
  e.Cell = Add(e.Cell, R(4));
}

void StartHopper114(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.VX = Layer0(s).VX;
  e.VY = 0;
  e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
  e.Work4 = 554;
  const std::int32_t x = e.X, y = e.Y;
  // The base (type 119) sits 49152 below with the hopper as its parent, and StepBase119 removes it
  // once that slot's type is 0.
  s.CreateEnemy(x, Add(y, 49152), 119, 0, 0, slot, -1);
}

// ---- steps ----

void StepTurret101(CGameScene& s, Enemy& e) {
  // Without a carrier the turret falls freely, gaining 222 vertical speed per step, and never
  // fires.
  if (e.Parent == -1) {
    e.VY = Add(e.VY, 222);
    e.Cell = 528;
    return;
  }
  const Enemy& carrier = s.EnemyAt(e.Parent);
  e.X = carrier.X;
  e.Y = Add(carrier.Y, 49152);
  // A reused carrier slot is told apart by the identity stamp.
  if (carrier.Type != 103 || carrier.Work5 != e.Work5) e.Parent = -1;
  // Work3 runs through an 80-step cycle. Its start value of 20 wraps to 0 after 60 steps, so the
  // first burst comes then.
  e.Work3 = Mod(Add(e.Work3, 1), 80);
  // Only the first Rank/7500 + 8 steps of each cycle fire: with Rank 15000 that is steps 0 to 9,
  // ten shots.
  if (e.Work3 < s.Rank / 7500 + 8) {
    e.Cell = 532 + Mod(e.Work3, 2);
    s.Play(29, 0);
    const std::int32_t n = s.Rank / 10000 + 4;
    // Each later shot in a burst is 36 slower and has a wider spread, so the burst fans out.
    const std::int32_t speed = Sub(Mul(2, s.RankSpeed), Mul(36, e.Work3));
    const double spread = static_cast<double>(e.Work3) * n * 0.005;
    // Work4 holds the aim angle times 8192, captured while not firing, and each shot adds up to
    // 512/8192 = 1/16 radian of jitter either way. The start value 8192 gives 1.0 radian until the
    // first aim.
    const double angle = (static_cast<double>(e.Work4) + R(1024) - 512) / 8192;
    s.CreateEnemyBullet(Sub(e.X, 16384), e.Y, speed, 109, 2, spread, angle);
  } else {
    e.Work4 = Trunc(AngleToTarget(s, e) * 8192);
    e.Cell = 528;
  }
}

void StepCarrier103(CGameScene& s, Enemy& e) {
  if (s.EnemyAt(e.Child).Type != 101) {
    // Its turret was destroyed: gone without score; kind 1 makes no explosion.
    e.Type = 0;
    s.CreateExplosion(e.X, e.Y, 1);
  }
  // With Work2 zero, Work1 is an acceleration pushed 88 against the current vertical direction, so
  // VY swings back and forth and the carrier bobs.
  if (e.Work2 == 0) {
    if (e.VY > 0) e.Work1 = Sub(e.Work1, 88);
    if (e.VY < 0) e.Work1 = Add(e.Work1, 88);
  } else {
    // Otherwise it accelerates upward by 12 per step and, while VY is above the stored vy (Work3),
    // it also gains 118 horizontal speed per step.
    e.Work1 = -12;
    if (e.VY > e.Work3) e.VX = Add(e.VX, 118);
  }
  e.VY = Add(e.VY, e.Work1);
  // Timer flips between 0 and 1, so cells 530 and 531 alternate every step.
  e.Timer = 1 - e.Timer;
  e.Cell = 530 + e.Timer;
}

void StepZigzag104(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Every 45 steps it toggles between moving (Work1 0) and standing (Work1 1). Left of X 204800 it
  // is kept moving.
  if (e.Timer > 44) {
    e.Timer = 0;
    e.Work1 = 1 - e.Work1;
    if (e.X < 204800) e.Work1 = 0;
    if (e.Work1 == 0) {
      // On moving again it reverses the vertical speed saved when it stopped, so each leg runs the
      // opposite vertical way.
      e.VY = Sub(0, e.Work3);
      e.VX = -3248;
    } else {
      e.Work3 = e.VY;
      e.VY = 0;
      e.VX = 0;
    }
  }
  // Only the first (Rank+10000)/10000 steps of a stop fire. With Rank 20000 that is Timer 0, 1 and
  // 2, each shot 207 faster and with 0.12 less spread than the last.
  if (e.Work1 == 1 && e.Timer < Add(s.Rank, 10000) / 10000) {
    const std::int32_t speed = Trunc(s.RankSpeed * 1.4 + 207.0 * e.Timer);
    s.CreateEnemyBullet(e.X, e.Y, speed, 104, 2 + Mod(e.Timer, 2), 0.4 - 0.12 * e.Timer, AIM_AT_TARGET);
  }
  e.Cell = Mod(e.Timer, 8) < 4 ? 534 : 535;
}

void StepShedder105(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  // The cell drops by one for every 40 hit points.
  e.Cell = 537 - e.Hp / 40;
  // Work4 is a damage threshold that starts at 48. Each time Hp falls under it, a piece (type 108)
  // flies off and the threshold drops by 16, to 32, then 16, and so on, at most one piece per
  // step.
  if (e.Hp < e.Work4) {
    s.CreateEnemy(e.X, e.Y, 108, 0, 0, -1, -1);
    e.Work4 = Sub(e.Work4, 16);
  }
  if (e.X < -131072) e.Flags = 0;
}

void StepLauncher106(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  e.Timer = Add(e.Timer, 1);
  // Volleys come on fixed steps after spawning: type-62 enemies at 11, 54 and 102, and aimed
  // bullet pairs at 28 and 70. Past step 102 nothing more is fired.
  if (e.Timer == 11 || e.Timer == 54 || e.Timer == 102) {
    s.Play(30, 0);
    // n is Rank/36432 + 1 and the loop makes n + 4 shots. They sit on an ellipse 16384 wide and
    // 32768 tall, centred 28672 left of the launcher, 1/2.4 radian apart.
    const std::int32_t n = s.Rank / 36432 + 1;
    for (std::int32_t i = 0; i <= n + 3; ++i) {
      const std::int32_t x = Trunc(std::cos(i / 2.4) * 16384 + Sub(e.X, 28672));
      const std::int32_t y = Trunc(std::sin(i / 2.4) * 32768 + e.Y);
      s.CreateEnemy(x, y, 62, Mod(i + 8, 16) + 12, Add(s.FastBulletSpeed, 64 * i), -1, -1);
    }
    e.Work1 = 12;
  } else if (e.Timer == 28 || e.Timer == 70) {
    const std::int32_t n = s.Rank / 46432 + 2;
    for (std::int32_t i = 0; i <= n + 2; ++i) {
      const std::int32_t x = Trunc(std::cos(i / 2.4) * 16384 + Sub(e.X, 28672));
      const std::int32_t y = Trunc(std::sin(i / 2.4) * 32768 + e.Y);
      s.CreateEnemyBullet(x, y, Add(Mul(3, s.RankSpeed), 144 * i), 102, 1, 0.25, AIM_AT_TARGET);
      s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.7 + 144.0 * i), 102, 2, 0.06, AIM_AT_TARGET);
    }
  }
  if (e.Work1 > 0) {
    // The drift is set afresh each step, and on top of it VX gets -4096 for even Work1 and +4096
    // for odd. That gives six of each over the 12 steps, a shake that cancels out.
    e.VX = Add(e.VX, 8192 * Mod(e.Work1, 2) - 4096);
    e.Work1 -= 1;
  }
}

void StepLowerPart107(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  // Once the launcher's slot holds another type, Hp is reset to 500 every step.
  if (s.EnemyAt(e.Parent).Type != 106) e.Hp = 500;
}

void StepPiece108(Enemy& e) {
  e.VY = Add(e.VY, 184);
  e.Timer = Add(e.Timer, 1);
  // After 24 steps the piece blinks, showing picture 1001 on odd steps. It is removed after 48.
  e.Cell = e.Timer > 24 && Mod(e.Timer, 2) == 1 ? 1001 : e.Work2;
  if (e.Timer > 48) e.Type = 0;
}

void StepFaller109(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  // It falls until Y passes 307200, then becomes a ring (type 110) plus 64 burst pieces (type 112)
  // at the same spot.
  if (e.Y <= 307200) return;
  const std::int32_t x = e.X, y = e.Y;
  s.CreateEnemy(x, y, 110, 0, 0, -1, -1);
  e.Type = 0;
  // The first burst piece may take this very slot: e is not touched again.
  for (int i = 0; i < 64; ++i) s.CreateEnemy(x, y, 112, 0, 0, -1, -1);
}

void StepRing110(CGameScene& s, Enemy& e) {
  // VY is reversed whenever the ring leaves the band 163840..327680, so it bobs between those
  // heights.
  if (e.Y < 163840 || e.Y > 327680) e.VY = Sub(0, e.VY);
  e.Timer = Add(e.Timer, 1);
  e.VX = Add(e.VX, 1);
  const std::int32_t phase = Mod(e.Timer, 60);
  // It fires at steps 20, 30 and 40 of each 60-step cycle. The count (Rank+16384)/26144 + 1 is 1
  // at Rank 0 and 3 at Rank 40000, each bullet 414 faster than the one before.
  if (phase == 20 || phase == 30 || phase == 40) {
    const std::int32_t n = Add(s.Rank, 16384) / 26144 + 1;
    for (std::int32_t i = 0; i < n; ++i) {
      const double angle = gamelib::kPiTenDecimals + R(s.Rank) * 0.0001;
      s.CreateEnemyBullet(Sub(e.X, 49152), Sub(e.Y, 32768), Add(s.RankSpeed, 414 * i), 108, 1, 0.0, angle);
    }
  }
  // Work1 cycles through 8 steps, showing cell 547 from step 2 and cell 648 from step 6.
  e.Work1 = Mod(Add(e.Work1, 1), 8);
  if (e.Work1 == 2) e.Cell = 547;
  if (e.Work1 == 6) e.Cell = 648;
}

void StepSatellite111(CGameScene& s, Enemy& e) {
  const Enemy& centre = s.EnemyAt(e.Parent);
  if (centre.Type == 110) {
    // X and Y snap to the ring's centre each step, while VX and VY carry the offset on the circle.
    e.X = centre.X;
    e.Y = centre.Y;
  } else {
    e.Type = 0;
  }
  // Work1 is the angular speed. It starts at -100, changes by Work3 (±1) each step, and Work3
  // flips once Work1 is past ±160, so the satellites swing to and fro around the ring.
  if (e.Work1 > 160 || e.Work1 < -160) e.Work3 = Sub(0, e.Work3);
  // Work2 is the radius: it grows by 1024 per step from 61440 and stops at 122880 after 60 steps.
  if (e.Work2 < 122880) e.Work2 = Add(e.Work2, 1024);
  e.Work1 = Add(e.Work1, e.Work3);
  e.Timer = Add(e.Timer, e.Work1);
  // Timer counts twentieths of a degree.
  const double a = e.Timer / 1145.9156;
  e.VX = Trunc(std::cos(a) * e.Work2);
  e.VY = Trunc(std::sin(a) * e.Work2);
  // A bullet leaves on steps where Work1 mod 4 is 1. It starts at the centre plus the current
  // offset and is fired along the satellite's own angle a.
  if (Mod(e.Work1, 4) == 1) {
    s.CreateEnemyBullet(Add(e.X, e.VX), Add(e.Y, e.VY), s.RankSpeed, 106, Add(s.Rank, 5000) / 20000, 0.12, a);
  }
}

void StepDrifter113(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  e.VY = DriftY(s);
  // Types 115 and 116 also use this step. It moves at the nearer scenery speed and is removed once
  // X is below -655360.
  if (e.X < -655360) e.Type = 0;
}

void StepHopper114(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  // It fires faster the further right it is.
  e.Work3 = Add(e.Work3, Add(s.Rank / 2102, e.X / 42768));
  // Work3 builds up by Rank/2102 + X/42768 per step. Past 720 it resets, and a shot is made only
  // when X is beyond 126976.
  if (e.Work3 > 720) {
    e.Work3 = 0;
    if (e.X > 126976)
      s.CreateEnemyBullet(Sub(e.X, 16384), Sub(e.Y, 24576), s.RankSpeed, 108, 2, 0.1, AIM_AT_TARGET);
  }
  e.Timer = Mod(Add(e.Timer, 1), 30);
  // In each 30-step cycle it moves down 4096 at step 14 and up 4096 at step 29, a hop that ends at
  // the same height.
  e.VY = e.Timer == 14 ? 4096 : e.Timer == 29 ? -4096 : 0;
}

void StepRiser117(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  // Work2 is the spawn's vx, a height: the rise stops once Y is above it.
  if (e.Work2 > e.Y) e.VY = 0;
  // Timer starts at -24 and gains Rank/5192 + 6 per step, so at Rank 0 it passes 313 after 57
  // steps. Firing also needs X beyond 245760.
  e.Timer = Add(e.Timer, s.Rank / 5192 + 6);
  if (e.Timer > 313 && e.X > 245760) {
    const std::int32_t x = Add(e.X, 4), y = Sub(e.Y, 65536);
    // One bullet goes at the fixed angle 3.0 and one is aimed, both released 65536 above the
    // riser.
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 1.8), 106, s.Rank / 16384 + 2, 0.5, 3.0);
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 1.6), 106, s.Rank / 16384 + 1, 0.3, AIM_AT_TARGET);
    e.Timer = 0;
  }
}

void StepSwooper118(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Work1 builds up faster further right and at higher rank.
  e.Work1 = Add(e.Work1, Add(s.Rank / 449, e.X / 12384));
  // While Work2 is 0, VX rises by 114 per step from its negative start until it turns positive.
  // Then Work2 becomes 1 and VX loses 156 per step, so it swoops out and back to the left.
  if (e.Work2 == 0) {
    e.VX = Add(e.VX, 114);
    if (e.VX > 0) e.Work2 = 1;
  } else {
    e.VX = Sub(e.VX, 156);
  }
  // Only during the first phase does it drop a type-60 enemy 65536 to its left, each time Work1
  // passes 3200.
  if (e.Work1 > 3200 && e.Work2 == 0) {
    e.Work1 = 0;
    s.CreateEnemy(Sub(e.X, 65536), e.Y, 60, s.FastBulletSpeed / 2, 0, -1, -1);
  }
  // Work3 is a vertical acceleration pushed 88 against the current direction, the same bobbing as
  // the carrier. The cell shows which way it is heading.
  if (e.VY > 0) {
    e.Cell = 560;
    e.Work3 = Sub(e.Work3, 88);
  } else {
    e.Cell = 559;
    e.Work3 = Add(e.Work3, 88);
  }
  e.VY = Add(e.VY, e.Work3);
}

void StepBase119(CGameScene& s, Enemy& e) {
  e.VX = DriftX(s);
  // It is removed once its parent's slot holds type 0.
  if (s.EnemyAt(e.Parent).Type == 0) e.Type = 0;
}

void StepAnimated120(CGameScene& s, Enemy& e) {
  // It moves 214 per step further left than layer 1.
  e.VX = Sub(Layer1(s).VX, 214);
  e.VY = Layer1(s).VY;
  e.Timer = Add(e.Timer, 1);
  // The cell is one higher from step 4 through step 9 of each 12-step cycle.
  if (e.Timer == 4) e.Cell = Add(e.Cell, 1);
  if (e.Timer == 10) e.Cell = Sub(e.Cell, 1);
  e.Timer = Mod(e.Timer, 12);
}

void StepCharger121(CGameScene& s, Enemy& e) {
  // Work2 is the phase: 0 waits out Timer, 1 winds up, 2 keeps the dash velocity.
  switch (e.Work2) {
    case 0:
      e.Timer = Sub(e.Timer, 1);
      if (e.Timer == 0) {
        e.VX = 489;
        e.Work2 = 1;
      }
      break;
    case 1:
      e.Timer = Add(e.Timer, 1);
      // The wind-up shows cells 573 to 580 as Timer goes from 1 to 14.
      e.Cell = e.Timer / 2 + 573;
      // Contact is off from step 8 of the wind-up. At step 14 the flags are cleared and it dashes
      // at the aim point at speed 4096 for good.
      if (e.Timer == 8) e.Flags = EF_NOCONTACT;
      if (e.Timer == 14) {
        e.Flags = 0;
        const double a = AngleToTarget(s, e);
        e.VX = Trunc(std::cos(a) * 4096);
        e.VY = Trunc(std::sin(a) * 4096);
        e.Work2 = 2;
      }
      break;
    default:
      break;
  }
}

void StepJumper122(CGameScene& s, Enemy& e) {
  e.VY = Add(e.VY, 732);
  // Starting at VY -19242 with 732 of gravity per step, it stays in its rise for 24 steps, until
  // VY passes -2048. Only then does it show cell 582 and clear its flags.
  if (e.VY <= -2048) return;
  e.Cell = 582;
  e.Flags = 0;
  if (e.VY > 2048) {
    // While falling faster than 2048, Work1 grows by Rank/4096 + 4 from its start of 60. At Rank 0
    // it passes 70 on the third such step, fires an aimed bullet and shows cell 583 for that step.
    e.Work1 = Add(e.Work1, s.Rank / 4096 + 4);
    if (e.Work1 > 70) {
      s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, 1, 0.25, AIM_AT_TARGET);
      e.Work1 = 0;
      e.Cell = 583;
    }
  }
}

}  // namespace

// Sets each new enemy's speed and counters by type, with vx and vy taken from the spawn call. It
// returns -1 only when a carrier could not get its turret, otherwise 0.
int StartStage1Enemy(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 101:
      e.VX = e.VY = 0;
      e.Timer = e.Work1 = 0;
      e.Work3 = 20;
      e.Work4 = 8192;
      break;
    case 102:
      e.VX = 0;
      e.VY = -2141;
      e.Timer = e.Work1 = 0;
      break;
    case 103:
      return StartCarrier103(s, slot, vx, vy);
    case 104:
      e.VX = vx;
      e.VY = vy;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
      break;
    case 105:
      e.VX = Layer0(s).VX;
      e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
      e.Work4 = 48;
      break;
    case 106:
      StartLauncher106(s, slot);
      break;
    case 107:
      e.VX = Layer0(s).VX;
      e.VY = 0;
      e.Timer = e.Work1 = 0;
      break;
    case 108:
      e.VX = R(16384) - 7192;
      e.VY = 6096 - R(16384);
      e.Timer = e.Work1 = 0;
      e.Work2 = 540 + R(4);
      break;
    case 109:
      e.VX = 722;
      e.VY = 6224;
      break;
    case 110:
      StartRing110(s, slot);
      break;
    case 111:
      // vx is the satellite's index from StartRing110. At 900 twentieths of a degree, that is 45
      // degrees per index, so the eight start evenly around the ring.
      e.Timer = Mul(vx, 900);
      e.Work1 = -100;
      e.Work2 = 61440;
      e.Work3 = 1;
      e.VX = e.VY = 0;
      break;
    case 112:
      StartBurst112(e);
      break;
    case 113:
      e.VX = Layer0(s).VX;
      e.VY = 0;
      break;
    case 114:
      StartHopper114(s, slot);
      break;
    case 117:
      e.VX = Layer0(s).VX;
      // Rank adds upward speed: Rank 25600 gives -100 - 4096 = -4196.
      e.VY = -(s.Rank / 256) - 4096;
      e.Timer = -24;
      e.Work1 = 0;
      e.Work2 = vx;
      e.Age = -8;
      break;
    case 118:
      // It enters moving left at vx + 5800.
      e.VX = Sub(Sub(0, vx), 5800);
      e.VY = 2592;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
      break;
    case 119:
      e.VX = Layer0(s).VX;
      e.VY = 0;
      break;
    case 120:
      e.VX = Sub(Layer1(s).VX, 214);
      e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
      break;
    case 121:
      // It starts 655360 to the left at VX 4096, and StepCharger121 counts Timer down from 160.
      // Since 160 * 4096 = 655360, the wait ends just as it is back at its spawn X.
      e.X = Sub(e.X, 655360);
      e.VX = 4096;
      e.VY = 0;
      e.Timer = 160;
      e.Work1 = e.Work2 = 0;
      break;
    case 122:
      e.VX = -2196;
      e.VY = -19242;
      e.Timer = 160;
      e.Work1 = 60;
      e.Work2 = 0;
      break;
    default:
      // 115 and 116: the framework's default start.
      e.VX = e.VY = e.Timer = 0;
      e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
      break;
  }
  return 0;
}

void StepStage1Enemy(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 101:
      StepTurret101(s, e);
      break;
    case 102:
      e.VY = Add(e.VY, 222);
      break;
    case 103:
      StepCarrier103(s, e);
      break;
    case 104:
      StepZigzag104(s, e);
      break;
    case 105:
      StepShedder105(s, e);
      break;
    case 106:
      StepLauncher106(s, e);
      break;
    case 107:
      StepLowerPart107(s, e);
      break;
    case 108:
      StepPiece108(e);
      break;
    case 109:
      StepFaller109(s, slot);
      break;
    case 110:
      StepRing110(s, e);
      break;
    case 111:
      StepSatellite111(s, e);
      break;
    case 113:
    case 115:
    case 116:
      StepDrifter113(s, e);
      break;
    case 114:
      StepHopper114(s, e);
      break;
    case 117:
      StepRiser117(s, e);
      break;
    case 118:
      StepSwooper118(s, e);
      break;
    case 119:
      StepBase119(s, e);
      break;
    case 120:
      StepAnimated120(s, e);
      break;
    case 121:
      StepCharger121(s, e);
      break;
    case 122:
      StepJumper122(s, e);
      break;
    default:
      // 112 flies straight: no step of its own.
      break;
  }
}
