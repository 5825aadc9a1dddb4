// The enemy types of stages 5 and 6 (170..199): the large carrier with its parts, the projectile
// launcher with its turret, shooters, chargers, the splitting flyer, drifters, blocks and the
// shrinking body with its hanging part.
#include <algorithm>
#include <cmath>

#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/late_stage_helpers.h"

using namespace vntr2_enemy;

namespace {

// The drift vector of the stage-5 background, which its small objects follow.
const BgObject& DriftVector(const CGameScene& s) { return s.BgObjects[15]; }

// ---- start cases ----

void StartCarrier170(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.Enemies[slot];
  // The parts are created at the origin with this slot as parent, and each places itself against
  // the hull in its own step.
  e.VX = vx;
  e.VY = vy;
  struct Part {
    int type, vx, vy;
  };
  // The 182 pair passes its offset from the hull as vx and vy; the 181s use vx 0 and 1 for their
  // side.
  static constexpr Part kParts[] = {{171, 0, 0},     {172, 0, 0}, {182, 65536, 98304}, {182, -16384, 98304},
                                    {227, 170, 743}, {181, 0, 0}, {181, 1, 0},         {183, 0, 0}};
  for (const Part& p : kParts) s.CreateEnemy(0, 0, p.type, p.vx, p.vy, slot, -1);
}

void StartSideTurret181(CGameScene& s, Enemy& e, int vx) {
  e.VX = e.VY = 0;
  // Work1 starts at -4000 + Rank/10 to delay the first shot: at Rank 0 it takes 454 frames.
  e.Work1 = Sub(s.Rank / 10, 4000);
  e.Timer = e.Work2 = 0;
  e.Work4 = vx;
  // The right-side turret (vx 1) uses the next picture.
  if (vx == 1) e.Cell = Add(e.Cell, 1);
}

void StartOffsetTurret182(CGameScene& s, Enemy& e, int vx, int vy) {
  e.VX = e.VY = 0;
  // At Rank 0 the first shot waits 369 frames.
  e.Work1 = Sub(s.Rank / 16, 4000);
  e.Timer = e.Work2 = 0;
  e.Work4 = vx;
  e.Work5 = vy;
}

void StartLauncher177(CGameScene& s, int slot, int vx) {
  // The turret is created first, and vx becomes its mode Work2.
  s.CreateEnemy(0, 0, 178, vx, 0, slot, -1);
  Enemy& e = s.Enemies[slot];
  e.VX = e.VY = 0;
  // Timer 200 exceeds the hover limit for any Rank below 700416, so the first step already dashes
  // toward the target.
  e.Timer = 200;
  e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
}

void StartCharger180(CGameScene& s, Enemy& e) {
  // VX is a sixteenth of the gap to the target, and Work3 brakes it by a sixteenth of that each
  // frame; e.g. a gap of -409600 gives -25600 and 1600, and it stops after 17 frames.
  e.VX = Div(Sub(TargetOf(s).X, e.X), 16);
  e.VY = 0;
  e.Timer = e.Work1 = e.Work2 = 0;
  e.Work3 = Div(Sub(0, e.VX), 16);
  e.Work4 = 1;
}

int StartSplitter190(Enemy& e, int vx, int vy) {
  e.Work4 = vx;
  e.Work5 = vy;
  e.Timer = 0;
  // vx is the heading in 128ths of a half turn at speed 4096; e.g. 64 gives VX 0 and VY 4096.
  const double a = e.Work4 / 128.0 * gamelib::kPiTenDecimals;
  e.VX = Trunc(std::cos(a) * 4096);
  e.VY = Trunc(std::sin(a) * 4096);
  e.Cell = Add(e.Cell, Mul(4, vy));
  // vy picks a group of four pictures; above 2 the start fails and the enemy is deleted.
  if (vy > 2) {
    e.Type = 0;
    return -1;
  }
  e.Work3 = e.Cell;
  return 0;
}

int StartShrinker199(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.VX = -1444;
  e.VY = 0;
  e.Timer = e.Work1 = e.Work2 = 0;
  e.Age = -40;
  const std::int32_t x = e.X, y = e.Y;
  // The hanging part gets the same stamp scheme as the runner and rider.
  const int part = s.CreateEnemy(x, y, 198, 0, 0, slot, -1);
  e.Child = part;
  if (part < 0) {
    e.Type = 0;
    return -1;
  }
  e.Work5 = s.FrameCounter;
  s.Enemies[part].Work5 = e.Work5;
  return 0;
}

// ---- steps ----

void StepCarrier170(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Its descent stops while Y is between 245760 and 327680.
  if (e.Y > 245760 && e.Y < 327680) e.VY = 0;
  if (e.X > 1064960 || e.X < -409600) RemoveEnemy(s, e);
}

// A part that lost its hull: removed, leaving a type-48 wreck with its picture when the hull has
// become one.
void PartLeavesWreck(CGameScene& s, Enemy& e, bool hullWrecked) {
  RemoveEnemy(s, e);
  if (hullWrecked) s.CreateEnemy(e.X, e.Y, 48, e.Cell, 0, -1, -1);
}

void StepUpperPart171(CGameScene& s, Enemy& e) {
  const Enemy& hull = s.EnemyAt(e.Parent);
  if (hull.Type == 170) {
    e.X = Sub(hull.X, 229376);
    e.Y = Sub(hull.Y, 139264);
    return;
  }
  // A loose upper part rises faster each frame, with explosions 65536 below it, until it passes
  // -262144.
  e.VY = Sub(e.VY, 512);
  s.CreateExplosion(e.X, Add(e.Y, 65536), 0);
  if (e.Y < -262144) RemoveEnemy(s, e);
}

void StepFrontPart172(CGameScene& s, Enemy& e) {
  const Enemy& hull = s.EnemyAt(e.Parent);
  if (hull.Type == 170) {
    e.X = Add(hull.X, 172032);
    e.Y = Sub(hull.Y, 16384);
  } else {
    // Hull type 48 means the hull became a wreck; with any other type the part just goes.
    PartLeavesWreck(s, e, hull.Type == 48);
  }
}

void StepTopTurret183(CGameScene& s, Enemy& e) {
  const Enemy& hull = s.EnemyAt(e.Parent);
  const bool attached = hull.Type == 170;
  const bool hullWrecked = hull.Type == 48;
  if (attached) {
    e.X = hull.X;
    e.Y = Sub(hull.Y, 139264);
  }
  // It fires also in the frame it is removed; the wreck comes after, so that it can never take
  // this slot while the turret's words are still in use.
  e.Work1 = Add(e.Work1, s.Rank / 2200 + 18);
  // At Rank 0 it gains 18 a frame and fires every 89 frames.
  if (e.Work1 > 1590) {
    e.Work1 = 0;
    s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 109, 3, 0.5, AIM_AT_TARGET);
    s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 109, 5, 0.4, AIM_AT_TARGET);
  }
  if (!attached) PartLeavesWreck(s, e, hullWrecked);
}

void StepSideTurret181(CGameScene& s, Enemy& e) {
  const Enemy& hull = s.EnemyAt(e.Parent);
  const bool attached = hull.Type == 170;
  const bool hullWrecked = hull.Type == 48;
  // Work4 0 places it on the left side and 1 on the right, at different heights.
  if (attached && e.Work4 == 0) {
    e.X = Sub(hull.X, 98304);
    e.Y = Sub(hull.Y, 81920);
  } else if (attached) {
    e.X = Add(hull.X, 98304);
    e.Y = Sub(hull.Y, 65536);
  }
  // At Rank 0 it fires every 91 frames.
  e.Work1 = Add(e.Work1, s.Rank / 2200 + 11);
  if (e.Work1 > 990) {
    e.Work1 = 0;
    // Work2 alternates between volleys: one spawns a type 62 at Work4·65536 - 32768 from it, and
    // the next fires Rank/14000 + 3 pairs of bullets around the aim line.
    if (e.Work2 == 0) {
      s.CreateEnemy(Sub(Add(e.X, Mul(e.Work4, 65536)), 32768), e.Y, 62, 2, 8192, -1, -1);
    } else {
      const double b = AngleToAim(s, e);
      for (std::int32_t i = 0; i <= s.Rank / 14000 + 2; ++i) {
        const double a1 = b + R(256) * 0.001;
        s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, Mul(256, i)), 101, 3, 1.0, a1);
        const double a2 = b + R(256) * 0.001;
        s.CreateEnemyBullet(e.X, e.Y, Add(Mul(2, s.RankSpeed), Mul(384, i)), 102, 1, 1.0, a2);
      }
    }
    e.Work2 = Mod(Add(e.Work2, 1), 2);
  }
  // As the top turret: the wreck after the attack.
  if (!attached) PartLeavesWreck(s, e, hullWrecked);
}

void StepOffsetTurret182(CGameScene& s, Enemy& e) {
  const Enemy& hull = s.EnemyAt(e.Parent);
  if (hull.Type == 170) {
    e.Age = 0;
    e.X = Add(hull.X, e.Work4);
    e.Y = Add(hull.Y, e.Work5);
  } else {
    // Its time-out ends it in this frame's tail, without score.
    e.MaxHp = 0;
    e.Age = 99999999;
  }
  // Work3 is 0 right of the aim point and 1 left of it. It picks picture 739 or 740 and shifts the
  // angle by 8 more steps of 0.2.
  e.Work3 = e.X > s.AimX ? 0 : 1;
  // At Rank 0 it fires every 36 frames.
  e.Work1 = Add(e.Work1, s.Rank / 2200 + 12);
  if (e.Work1 > 420) {
    e.Work1 = 0;
    const double angle = 3.14 - (R(4) + 8 * e.Work3 + 2) * 0.2;
    s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 107, 3, 0.5, angle);
  }
  e.Cell = 739 + e.Work3;
}

void StepParticle175(CGameScene& s, Enemy& e) {
  // The Timer set at start scales the background drift.
  e.VX = Mul(e.Timer, DriftVector(s).X);
  e.VY = Mul(e.Timer, DriftVector(s).Y);
}

void StepBraker176(CGameScene& s, Enemy& e) {
  // It brakes by 128 a frame from -8192 to -2048.
  if (e.VX < -2048) e.VX = Add(e.VX, 128);
  e.Work1 = Add(e.Work1, s.Rank / 8192 + 6);
  if (e.Work1 > 360) {
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 104, 2 * (s.Rank / 40000) + 3, 0.13, AIM_AT_TARGET);
    // After the first burst come n-1 more, each 256 slower with a wider spread; two at Rank 0,
    // where volleys come every 61 frames.
    const std::int32_t n = s.Rank / 30000 + 3;
    for (std::int32_t i = 1; i < n; ++i)
      s.CreateEnemyBullet(e.X, e.Y, Trunc(s.RankSpeed * 1.8 - 256.0 * i), 103, 2, 0.04 * i, AIM_AT_TARGET);
    e.Work1 = 0;
  }
}

// Spawns a type-186 projectile from the launcher toward the aim point at `scale` per pixel of
// direction; none when the target is less than a pixel away.
void Projectile(CGameScene& s, const Enemy& e, std::int32_t dx, std::int32_t dy, std::int32_t d, int scale) {
  if (d == 0) return;
  s.CreateEnemy(Sub(e.X, 24576), Add(e.Y, 16384), 186, Div(Mul(dx, scale), d), Div(Mul(dy, scale), d), -1,
                -1);
}

void StepLauncher177(CGameScene& s, Enemy& e) {
  e.Cell = 721;
  if (e.Work2 == 0) {
    // While hovering, Work3 pushes against VY's direction by 128 a frame, so VY swings around
    // zero.
    e.Work3 = e.VY > 0 ? Sub(e.Work3, 128) : Add(e.Work3, 128);
    e.VY = Add(e.VY, e.Work3);
    e.Timer = Add(e.Timer, 1);
    if (e.Timer > s.Rank / 4096 + 30) {
      // It dashes toward the target at 1596, and Work4 counts the dashes.
      const double a = AngleToTarget(s, e);
      e.VX = Trunc(std::cos(a) * 1596);
      e.VY = Trunc(std::sin(a) * 1596);
      e.Timer = 0;
      e.Work2 = 1;
      e.Work4 = Add(e.Work4, 1);
    }
    // At Rank 0 it gains 16 a frame and fires every 21 frames; a second, slower projectile needs
    // 350 left over.
    e.Work5 = Add(e.Work5, s.Rank / 812 + 16);
    if (e.Work5 > 320) {
      e.Cell = Add(e.Cell, 1);
      e.Work5 = Sub(e.Work5, 320);
      // dx and dy are in units of 1024. The 186 start multiplies vx and vy by 64, and its step
      // halves them while Cell is below 793.
      const std::int32_t dx = Sub(s.AimX, e.X) / 1024;
      const std::int32_t dy = Sub(s.AimY, e.Y) / 1024;
      const std::int32_t d = Trunc(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
      Projectile(s, e, dx, dy, d, 1024);
      if (e.Work5 > 350) {
        e.Work5 = Sub(e.Work5, 320);
        Projectile(s, e, dx, dy, d, 768);
      }
    }
  } else if (e.Work2 == 1) {
    e.Timer = Add(e.Timer, 1);
    if (e.Timer > 64) {
      e.Timer = 0;
      // After 65 frames it hovers again with VY 4192 and a push of 419.
      e.VY = 4192;
      e.Work3 = 419;
      // After three dashes it keeps dashing off and never hovers again.
      if (e.Work4 < 3) e.Work2 = 0;
    }
  }
}

void StepTurret178(CGameScene& s, Enemy& e) {
  const Enemy& launcher = s.EnemyAt(e.Parent);
  // It follows the launcher and is removed once that slot holds another type.
  e.X = Sub(launcher.X, 16384);
  e.Y = Add(launcher.Y, 53248);
  if (launcher.Type != 177) RemoveEnemy(s, e);
  // The charge grows by Rank/128 + X/1024 - 32 a frame, so it drains while that sum is below 32.
  e.Work1 = Add(e.Work1, Sub(Add(s.Rank / 128, e.X / 1024), 32));
  // In mode 0, once charged past 19800, it fires one aimed bullet a frame until Rank/6192 + 4 have
  // gone, then recharges from 0.
  if (e.Work2 == 0) {
    if (e.Work1 > 19800) {
      s.Play(29, 0);
      e.Timer = Add(e.Timer, 1);
      s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 109, 1, 0.25, AIM_AT_TARGET);
      if (e.Timer > s.Rank / 6192 + 3) {
        e.Timer = 0;
        e.Work1 = 0;
      }
    }
  } else if (e.Work2 == 1) {
    if (e.Work1 > 16800) {
      s.Play(29, 0);
      const std::int32_t n = Add(s.Rank, 18000) / 30000 + 2;
      // In mode 1 it fires n-1 pairs around π, each 2048 slower. The running count Timer skips a
      // pair whenever it is 3 mod 4.
      for (std::int32_t i = 1; i < n; ++i) {
        if (Mod(e.Timer, 4) != 3) {
          const std::int32_t speed = Trunc(s.RankSpeed * 3.3 - 2048.0 * i);
          s.CreateEnemyBullet(e.X, e.Y, speed, 109, 5, 0.6, gamelib::kPiTenDecimals + 0.04 * i);
          s.CreateEnemyBullet(e.X, e.Y, speed, 109, 5, 0.6, gamelib::kPiTenDecimals - 0.04 * i);
        }
        e.Timer = Add(e.Timer, 1);
      }
      e.Work1 = 0;
    }
  }
}

void StepCharger180(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case 0:
      e.VX = Add(e.VX, e.Work3);
      if (e.VX > 0) {
        e.Work3 = 0;
        e.VX = 0;
        e.Work2 = 1;
        e.Timer = 0;
        // Work1 + 1 is the number of frames, and bullets, of each phase-1 round.
        e.Work1 = s.Rank / 10000 + 1;
      }
      break;
    case 1:
      // A type 64 is spawned once per round, and each bullet is faster and wider than the last.
      if (e.Timer == 0) s.CreateEnemy(Add(e.X, 49152), e.Y, 64, 9, 128, -1, -1);
      e.Timer = Add(e.Timer, 1);
      s.CreateEnemyBullet(Sub(e.X, 49152), e.Y, Add(s.RankSpeed, Mul(340, e.Timer)), 107, 2,
                          0.3 * e.Timer + 0.3, gamelib::kPiTenDecimals);
      if (e.Timer > e.Work1) {
        e.Work3 = Add(e.Work3, 1);
        e.Cell = 726;
        // It moves vertically toward the target's row. After 4 rounds it enters phase 3 and speeds
        // left; otherwise phase 2 waits 33 frames.
        e.VY = e.Y > TargetOf(s).Y ? -2048 : 2048;
        e.Timer = 0;
        e.Work2 = e.Work3 == 4 ? 3 : 2;
      }
      break;
    case 2:
      e.Timer = Add(e.Timer, 1);
      if (e.Timer > 32) {
        e.Timer = 0;
        e.Work2 = 1;
      }
      break;
    case 3:
      e.VX = Sub(e.VX, 256);
      break;
    default:
      break;
  }
  e.Y = std::clamp(e.Y, 0, 491520);
  // Work4 starts at 1 and alternates Cell between 727 and 726.
  e.Cell = 726 + Mod(e.Work4, 2);
  e.Work4 = Add(e.Work4, 1);
}

void StepSwooper185(CGameScene& s, Enemy& e) {
  if (e.Work2 == 0) {
    // It turns when X is halfway between the aim point and 327680. It then heads right at 8192,
    // braking 256 a frame, and moves vertically away from the aim point.
    if (e.X < Add(s.AimX, 327680) / 2) {
      e.Work2 = 1;
      e.VY = e.Y < s.AimY ? -1024 : 1024;
      e.VX = 8192;
    }
  } else if (e.Work2 == 1) {
    // From its start of 36000, at Rank 0, the first shot comes after 81 frames and later ones
    // every 201.
    e.Work1 = Add(e.Work1, Add(s.Rank / 8, 300));
    if (e.Work1 > 60000) {
      e.Work1 = 0;
      s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 103, 1, 0.25, AIM_AT_TARGET);
    }
    e.VX = Sub(e.VX, 256);
  }
  e.Timer = Add(e.Timer, 1);
  e.Cell = 741 + Mod(e.Timer, 2);
}

void StepProjectile186(Enemy& e) {
  // Cell climbs by one a frame; at 794 it sets EF_NODROP and steps back, so from then on it
  // alternates between 793 and 794.
  if (e.Cell == 794) {
    e.Flags = EF_NODROP;
    e.Cell = Sub(e.Cell, 1);
  } else {
    e.Cell = Add(e.Cell, 1);
  }
  if (e.Cell < 793) {
    e.VX = Div(e.VX, 2);
    e.VY = Div(e.VY, 2);
  }
}

void StepSplitter190(Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // It loops through four pictures from Work3, 4 frames each, and its Flags clear after 128
  // frames.
  e.Cell = Add(e.Work3, Mod(e.Timer / 4, 4));
  if (e.Timer > 128) e.Flags = 0;
}

void StepDrifter191(Enemy& e) {
  e.Timer = Mod(Add(e.Timer, 1), 8);
  // Cell shows 772..775, 2 frames each.
  e.Cell = e.Timer / 2 + 772;
}

void StepWaver192(CGameScene& s, Enemy& e) {
  e.Timer = Mod(Add(e.Timer, 1), 64);
  e.VY = Trunc(std::cos(e.Timer / 10.0) * 280);
  // At Rank 0 it fires every 21 frames.
  e.Work1 = Add(e.Work1, s.Rank / 1024 + 24);
  if (e.Work1 > 480) {
    e.Work1 = 0;
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 105, 1, 0.25, AIM_AT_TARGET);
  }
  // The bullets its death link fires.
  e.Work4 = Sub(Add(e.X / 10240, s.Rank / 4096), 32);
}

void StepTurretBlock196(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, s.Rank / 5000 + 10);
  // Subtracting 490 leaves 210, so at Rank 0 volleys come every 49 frames after the first. Work4
  // turns the base angle by 0.5 through 12 values, and n is 5 at Rank 0.
  if (e.Work1 > 690) {
    e.Work4 = Mod(Add(e.Work4, 1), 12);
    const std::int32_t n = Add(s.Rank, 20000) / 32768 + 5;
    for (std::int32_t i = 0; i < n; ++i)
      s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, Mul(1280, i)), 109, 4, 1.6707, e.Work4 * 0.5 + i * 0.08);
    e.Work1 = Sub(e.Work1, 490);
  }
}

void StepRegrowingBlock197(Enemy& e) {
  e.Hp = Add(e.Hp, 2);
  // It heals 2 a frame up to 400; only at full Hp is contact on.
  if (e.Hp > 400) {
    e.Hp = 400;
    e.Flags = 0;
  } else {
    e.Flags = EF_NOCONTACT;
  }
  // Hp in steps of 66 picks the shade, clamped to 785..789.
  const std::int32_t shade = Div(Sub(Add(e.Hp, R(66)), 66), 66) + 785;
  e.Cell = std::clamp(shade, 785, 789);
}

void StepHangingPart198(CGameScene& s, Enemy& e) {
  const Enemy& body = s.EnemyAt(e.Parent);
  // The same stamp check as the runner's rider: a body in a reused slot doesn't count.
  if (body.Type != 199 || body.Work5 != e.Work5) {
    RemoveEnemy(s, e);
    return;
  }
  e.X = body.X;
  // It hangs 65536 plus 8192 per size step below the body.
  e.Y = Add(Add(body.Y, Mul(body.Work1, 8192)), 65536);
}

void StepShrinker199(CGameScene& s, Enemy& e) {
  // It chases the aim point's height at 128 a frame, capped at 1024.
  e.VY = e.Y > s.AimY ? Sub(e.VY, 128) : Add(e.VY, 128);
  e.VY = std::clamp(e.VY, -1024, 1024);
  // Work1 is the size step, and the box and picture follow it; e.g. Hp 1536 gives 3, a box of
  // 48000 by 32000, and Cell 797.
  e.Work1 = e.Hp / 512;
  e.HitW = Mul(Add(e.Work1, 1), 12000);
  e.HitH = Mul(Add(e.Work1, 1), 8000);
  e.Cell = Sub(800, e.Work1);
  e.Timer = Add(e.Timer, 1);
  // A flash on even frames when it was hit since the frame before.
  if (Mod(e.Timer, 2) == 0 && e.Hp != e.Work3) e.Cell = Sub(e.Cell, 1);
  e.Work3 = e.Hp;
}

}  // namespace

int StartStage56Enemy(CGameScene& s, int slot, int vx, int vy) {
  // It returns -1 only when a 190 gets vy above 2 or a 199 cannot create its part, otherwise 0.
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 170:
      StartCarrier170(s, slot, vx, vy);
      break;
    case 175:
      e.VX = e.VY = 0;
      e.Timer = R(8) + 4;
      e.Work1 = R(8);
      break;
    case 176:
      e.VX = -8192;
      e.VY = 0;
      break;
    case 177:
      StartLauncher177(s, slot, vx);
      break;
    case 178:
      e.VX = e.VY = 0;
      e.Work2 = vx;
      break;
    case 180:
      StartCharger180(s, e);
      break;
    case 181:
      StartSideTurret181(s, e, vx);
      break;
    case 182:
      StartOffsetTurret182(s, e, vx, vy);
      break;
    case 185:
      e.VX = -12790;
      e.VY = 0;
      e.Work1 = 36000;
      break;
    case 186:
      e.VX = Mul(vx, 64);
      e.VY = Mul(vy, 64);
      break;
    case 190:
      return StartSplitter190(e, vx, vy);
    case 191:
    case 192:
      // The speed is -4096 less 16 per unit of vx.
      e.VX = Sub(-4096, Mul(16, vx));
      e.VY = 0;
      break;
    case 195:
    case 196:
    case 197:
      e.VX = -2048;
      e.VY = 0;
      break;
    case 198:
      e.VX = e.VY = 0;
      break;
    case 199:
      return StartShrinker199(s, slot);
    default:
      // 171, 172 and 183 keep the framework's start.
      break;
  }
  return 0;
}

void StepStage56Enemy(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 170:
      StepCarrier170(s, e);
      break;
    case 171:
      StepUpperPart171(s, e);
      break;
    case 172:
      StepFrontPart172(s, e);
      break;
    case 175:
      StepParticle175(s, e);
      break;
    case 176:
      StepBraker176(s, e);
      break;
    case 177:
      StepLauncher177(s, e);
      break;
    case 178:
      StepTurret178(s, e);
      break;
    case 180:
      StepCharger180(s, e);
      break;
    case 181:
      StepSideTurret181(s, e);
      break;
    case 182:
      StepOffsetTurret182(s, e);
      break;
    case 183:
      StepTopTurret183(s, e);
      break;
    case 185:
      StepSwooper185(s, e);
      break;
    case 186:
      StepProjectile186(e);
      break;
    case 190:
      StepSplitter190(e);
      break;
    case 191:
      StepDrifter191(e);
      break;
    case 192:
      StepWaver192(s, e);
      break;
    case 196:
      StepTurretBlock196(s, e);
      break;
    case 197:
      StepRegrowingBlock197(e);
      break;
    case 198:
      StepHangingPart198(s, e);
      break;
    case 199:
      StepShrinker199(s, e);
      break;
    default:
      // 195 has no step.
      break;
  }
}
