// The bosses of stages 1 and 2 (types 201 and 210) with their parts, debris and sprays: a start
// case and a per-frame step for each. The parts follow their boss through their Parent slot.
#include <algorithm>
#include <cmath>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;

namespace {

constexpr int kNoPicture = 1001;
constexpr int kWreck = 48;
constexpr int kHarmless = EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN;

// Stage-1 boss phases.
constexpr int kEntry = 0;
// Step201 keeps the phase in Work2. Attack B and the spray are numbered 101 and 102 rather than
// following A and the loop, so the screen-limit test Work2 < 3 in Step201 covers only the entry,
// attack A and the loop.
constexpr int kAttackA = 1;
constexpr int kAttackB = 101;
constexpr int kLoop = 2;
constexpr int kSpray = 102;
constexpr int kSweep = 3;
constexpr int kRain = 4;

// Stage-2 boss phases.
constexpr int kNeedles = 1;
// Step210 keeps these in Work2 as well. The cycle is needles, stream, lash, rise, beam. After the
// beam it goes to fury or back to needles, and fury returns to rise.
constexpr int kStream = 2;
constexpr int kLash = 3;
constexpr int kRise = 4;
constexpr int kBeam = 5;
constexpr int kFury = 6;

// Any TargetPlayer value other than 1 selects player 0.
const Player& Target(const CGameScene& s) { return s.Players[s.TargetPlayer == 1 ? 1 : 0]; }

// A part ends when the enemy in its parent slot is neither of the two types it belongs to.
void EndUnlessBoss(Enemy& e, const Enemy& boss, int type, int other) {
  // StepLower passes 210 twice, so it accepts only the live boss.
  if (boss.Type != type && boss.Type != other) e.Type = 0;
}

// ---- type 201, the boss of stage 1 ----

void Start201(CGameScene& s, int slot, Enemy& e) {
  // Entry brakes VY by 152 each frame, so 9232 turns negative after 61 frames (61 * 152 = 9272).
  e.VX = 0;
  e.VY = 9232;
  e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
  // The watcher, overlay and upper part are given this slot as Parent, and each frame they copy
  // the boss's position from it.
  s.CreateEnemy(e.X, e.Y, 205, 0, 0, slot, -1);
  s.CreateEnemy(e.X, e.Y, 206, 0, 0, slot, -1);
  s.CreateEnemy(e.X, e.Y, 202, 0, 0, slot, -1);
}

void AttackA(CGameScene& s, Enemy& e) {
  // Work1 accumulates fire. At Rank 0 it gains 2 a frame, crosses 100 at frame 51 (102) and drops
  // to -28. The next shot comes 65 frames later, when it again reaches 102.
  e.Work1 = Add(e.Work1, s.Rank / 16384 + 2);
  if (e.Work1 > 100) {
    s.CreateEnemyBullet(Sub(e.X, 32768), e.Y, Add(s.RankSpeed, R(s.RankSpeed)), 106, s.Rank / 10000 + 12,
                        0.65, AIM_AT_TARGET);
    e.Work1 -= 130;
  }
  // Work3 runs 0..59 and fires at 8, 20, 32 and 56. At Rank 0, k is then 0, 1, 2 and 3, and each
  // later shot is 50 * Work3 slower.
  e.Work3 = Mod(Add(e.Work3, 1), 60);
  if (e.Work3 == 8 || e.Work3 == 20 || e.Work3 == 32 || e.Work3 == 56) {
    const std::int32_t k = 2 * (Add(s.Rank, 15000) / 27000) + e.Work3 / 15;
    s.CreateEnemyBullet(Add(e.X, 32768), e.Y, Sub(Mul(2, s.RankSpeed), 50 * e.Work3), 102, k, 1.5 / (k + 4),
                        3.0);
  }
}

void AttackB(CGameScene& s, Enemy& e) {
  // Work3 runs 0..49 and fires in its first n frames. At Rank 0 that is 18 of every 50. Once n
  // reaches 50, it fires every frame.
  e.Work3 = Mod(Add(e.Work3, 1), 50);
  const std::int32_t n = s.Rank / 4192 + 18;
  // The speed climbs through the burst: Work3 = 20 adds 6880.
  const std::int32_t speed = Trunc(s.RankSpeed * 1.4 + Mod(Mul(e.Work3, 344), 10000));
  if (e.Work3 < n) {
    // The angle is a plain number of radians, so the stream whirls.
    const double a = static_cast<double>(Add(e.Timer, e.Work3)) * 3;
    s.CreateEnemyBullet(Add(e.X, 32768), e.Y, speed, 107, 1, 0.2, a);
    s.CreateEnemyBullet(e.X, e.Y, speed, 107, s.Rank / 90000 + 1, 0.2, a + 1);
  }
}

// Keeps the boss level with the target and inside 64..416 pixels.
void Track201(const CGameScene& s, Enemy& e) {
  const std::int32_t ty = Target(s).Y;
  // The 16384 margin is a 16 px band around the target. The screen bound is checked first, so
  // beyond 416 px the boss moves up even when the target is lower.
  if (e.Y > Add(ty, 16384) || e.Y > 425984) {
    e.Y = Sub(e.Y, 1524);
    e.VY = Sub(e.VY, 156);
  } else if (e.Y < Sub(ty, 16384) || e.Y < 65536) {
    e.Y = Add(e.Y, 1524);
    e.VY = Add(e.VY, 156);
  }
  // The attack phases count their 160 frames only through this increment.
  e.Timer = Add(e.Timer, 1);
}

void Loop201(CGameScene& s, Enemy& e) {
  // A full turn of the angle takes 2π * 14.642 ≈ 92 frames, which matches the loop's end at Timer
  // > 92. The unequal factors make the path an ellipse.
  const double a = e.Timer / 14.642;
  e.VX = Trunc(-std::sin(a) * 4939);
  e.VY = Trunc(std::cos(a) * 2939);
  e.Timer = Add(e.Timer, 1);
  // Work1 is the drop period set by EndAttack. At Rank 0 it is 22, so pairs of type 63 fall at
  // frames 22, 44, 66 and 88.
  if (e.Work1 > 0 && Mod(e.Timer, e.Work1) == 0) {
    s.CreateEnemy(Sub(e.X, 32768), Sub(e.Y, 114688), 63, Div(e.VX, 2), e.VY, -1, -1);
    s.CreateEnemy(Add(e.X, 8192), Sub(e.Y, 98304), 63, e.VX, Div(e.VY, 2), -1, -1);
  }
}

void Spray201(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // The spray fires once, at frame 36. Piece i starts at (-512 i, 128 i), so the pieces fan out
  // along a line, and the sound plays once per piece.
  if (e.Timer != 36) return;
  e.VY = 0;
  const std::int32_t n = s.Rank / 2048 + 32;
  for (std::int32_t i = 0; i < n; ++i) {
    s.CreateEnemy(Sub(e.X, 4096), Sub(e.Y, 106496), 207, Mul(-512, i), Mul(128, i), -1, -1);
    s.Play(41, 0);
  }
}

void Sweep201(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // After 110 frames the boss only accelerates upward by 88 a frame. Step201 leaves this phase
  // once Y passes -128 px.
  if (e.Timer > 110) {
    e.VY = Sub(e.VY, 88);
    return;
  }
  const std::int32_t ty = Target(s).Y;
  if (e.Y > Add(ty, 16384)) {
    e.Y = Sub(e.Y, 1524);
    e.VY = Sub(e.VY, 256);
  } else if (e.Y < Sub(ty, 16384)) {
    e.Y = Add(e.Y, 1524);
    e.VY = Add(e.VY, 256);
  }
  // Timer is already 1 here, so at Rank 0 no bullets are fired. At Rank 15000 the limit is 3, and
  // frames 1 and 2 fire.
  if (e.Timer < s.Rank / 7500 + 1) {
    s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, Mul(128, e.Timer)), 108, 16, 4.0 / (s.Rank / 8000 + 16),
                        gamelib::kPiTenDecimals);
  }
}

void Rain201(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // At Rank 0 drops fall in frames 65..79, 15 in all. The x range of 120..759 px is shifted left
  // by Rank / 4.
  if (e.Timer <= 64 || e.Timer >= s.Rank / 4000 + 80) return;
  if (Mod(e.Timer, 3) == 0) s.Play(37, 0);
  s.CreateEnemy(Sub(Mul(R(640), 1024) + 122880, s.Rank / 4), -32768, 204, 0, 0, -1, -1);
}

// After attack A or B: the drop period of the loop, and the loop or the spray at random.
void EndAttack(Enemy& e, const CGameScene& s) {
  e.Timer = 0;
  // At least 1, because Loop201 takes Timer modulo it.
  e.Work1 = std::max(1, 22 - s.Rank / 6000);
  e.Work2 = R(2) == 1 ? kSpray : kLoop;
}

void Step201(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case kEntry:
      e.VY = Sub(e.VY, 152);
      // The choice between A and B is made on the frame VY turns negative. After the rain VY is 0,
      // so the next entry lasts a single frame.
      if (e.VY < 0) e.Work2 = e.Hp < 5000 ? kAttackB : kAttackA;
      break;
    case kAttackA:
    case kAttackB:
      if (e.Work2 == kAttackA) {
        AttackA(s, e);
      } else {
        AttackB(s, e);
      }
      Track201(s, e);
      if (e.Timer > 160) EndAttack(e, s);
      break;
    case kLoop:
    case kSpray:
      if (e.Work2 == kLoop) {
        Loop201(s, e);
      } else {
        Spray201(s, e);
      }
      // The loop itself sets VX, so VX is cleared before the sweep.
      if (e.Timer > (e.Work2 == kLoop ? 92 : 96)) {
        e.Timer = 0;
        e.VX = 0;
        e.Work2 = kSweep;
      }
      break;
    case kSweep:
      Sweep201(s, e);
      if (e.Y < -131072) {
        e.Timer = 0;
        e.VY = 0;
        e.Work2 = kRain;
      }
      break;
    case kRain:
      Rain201(s, e);
      // Rain returns to the entry phase, so the stage-1 boss repeats the cycle for as long as it
      // exists.
      if (e.Timer > 128) {
        e.Timer = 0;
        e.Work2 = kEntry;
      }
      break;
    default:
      break;
  }
  // Screen limits.
  if (e.Y > 442368) {
    e.Y = Sub(e.Y, 2524);
    e.VY = Sub(e.VY, 856);
  } else if (e.Work2 < 3 && e.Y < 96) {
    e.Y = Add(e.Y, 2524);
    e.VY = Add(e.VY, 856);
  }
}

// The upper part and its broken form: 64 px above the boss, two pictures in turn.
void StepUpper(CGameScene& s, Enemy& e) {
  // Both upper types start with Timer = 1. Adding and then negating it makes Cell alternate +1,
  // -1, +1 between two pictures. This part ends only on an empty parent slot.
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = boss.X;
  e.Y = Sub(boss.Y, 65536);
  if (boss.Type == 0) e.Type = 0;
  e.Cell = Add(e.Cell, e.Timer);
  e.Timer = Sub(0, e.Timer);
}

void StepWatcher(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, 16384);
  e.Y = Sub(boss.Y, 106496);
  // Timer holds the Cell given at creation. The picture is base + 1 when level with the target,
  // and one lower or higher when the target is more than 40 px above or below. The 64-bit compare
  // keeps Y ± 40960 from overflowing.
  if (boss.Type == 201) {
    const std::int64_t ty = Target(s).Y;
    e.Cell = Add(e.Timer, 1);
    if (ty < static_cast<std::int64_t>(e.Y) - 40960) e.Cell -= 1;
    if (ty > static_cast<std::int64_t>(e.Y) + 40960) e.Cell += 1;
    if (boss.Work2 == kSpray) e.Cell = kNoPicture;
  } else if (boss.Type == kWreck) {
    e.Cell = Add(e.Timer, 3);
  } else {
    e.Type = 0;
  }
}

void StepOverlay(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = boss.X;
  e.Y = boss.Y;
  EndUnlessBoss(e, boss, 201, kWreck);
  e.Cell = boss.Type == 201 && boss.Work2 == kSpray ? 273 : 565;
}

void StepSprayPiece(Enemy& e) {
  // At frame 20 the piece turns back at half speed, so VX -5120 becomes 2560. It is removed at
  // frame 56.
  e.Timer = Add(e.Timer, 1);
  if (e.Timer == 20) {
    e.VX = Div(Sub(0, e.VX), 2);
    e.VY = Div(Sub(0, e.VY), 2);
  }
  if (e.Timer == 56) e.Type = 0;
}

// ---- type 210, the boss of stage 2 ----

void Start210(CGameScene& s, int slot, Enemy& e) {
  // The parts sit at fixed offsets from the boss. The chain starts with vx 24, and each link
  // creates the next with vx - 1 and itself as parent, which gives 25 links. The cannon's vx of 32
  // marks it as unbroken.
  e.VX = -1024;
  e.VY = -4096;
  e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
  const std::int32_t x = e.X, y = e.Y;
  s.CreateEnemy(Add(x, 57344), Add(y, 139264), 216, 0, 0, slot, -1);
  s.CreateEnemy(Add(x, 57344), Add(y, 139264), 211, 0, 0, slot, -1);
  s.CreateEnemy(x, y, 213, 32, 0, slot, -1);
  s.CreateEnemy(x, Sub(y, 57344), 217, 0, 0, slot, -1);
  s.CreateEnemy(x, y, 212, 24, 0, slot, -1);
}

// The sway vector of the chain's root: m pixels long at angle a.
void Sway(Enemy& e, double a, std::int32_t m) {
  // The first chain link reads this vector from the boss's Work4 and Work5.
  e.Work4 = Trunc(std::cos(a) * 1024 * m);
  e.Work5 = Trunc(std::sin(a) * 1024 * m);
}

// The angle steps with Age / 10 in whole numbers, as every division of words does.
double SwayAngle(const Enemy& e) { return std::sin(e.Age / 10) + 4.0; }

// The muzzle of the stage-2 boss's aimed weapons.
std::int32_t MuzzleX(const Enemy& e) { return Sub(e.X, 40960); }
std::int32_t MuzzleY(const Enemy& e) { return Sub(e.Y, 98304); }

void Needles(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, s.Rank / 1300 + 24);
  // k cycles through -12..11, sweeping the three needles across about ±0.83 rad around the aim.
  const std::int32_t k = Mod(e.Timer, 24) - 12;
  if (e.Work1 <= 200) return;
  e.Work1 -= 200;
  const double b = GetAngle(e.X, e.Y, s.AimX, s.AimY);
  for (int i = 0; i < 3; ++i) {
    s.CreateEnemyBullet(Sub(e.X, 40960), Sub(e.Y, 97280), Add(s.RankSpeed / 2, 128 * i), 207, 1, 1.0,
                        b + k / 14.4);
  }
}

void Stream(CGameScene& s, Enemy& e) {
  const std::int32_t x = MuzzleX(e), y = MuzzleY(e);
  // Work1 was set at the end of the needles to Rank/2048 + 95, so at Rank 0 the stream fires in
  // frames 91..94 only, with a jitter of about ±0.053 rad.
  if (e.Timer > 90 && e.Timer < e.Work1) {
    const Player& t = Target(s);
    const double b = GetAngle(x, y, t.X, t.Y) + (R(256) - 128) / 2424.0;
    const std::int32_t p = Mul(3, s.RankSpeed);
    s.CreateEnemyBullet(x, y, p, 106, 2, 0.01, b);
    s.CreateEnemyBullet(x, y, Add(p, 128), 106, 1, 1.0, b);
    s.CreateEnemyBullet(x, y, Sub(p, 128), 106, 1, 1.0, b);
  }
  if (e.Timer == 60) {
    // The loop runs n + 1 times. At Rank 0, n = 1, which creates two type-64 enemies with
    // arguments (19, 96) and (20, 160).
    const std::int32_t n = std::min(16, s.Rank / 10000 + 1);
    for (std::int32_t i = 0; i <= n; ++i) {
      s.CreateEnemy(x, y, 64, i % 6 + 19, Div(64, n) * i + 96, -1, -1);
    }
  }
}

void Lash(Enemy& e) {
  // For the first 60 frames the sway shortens from 13 px. It then swings out as 2T - 120, clamped
  // at 20 by frame 70. From frame 121 it shrinks again: 18 at T = 121 and 0 at T = 130.
  e.VY = Trunc(e.VY * 0.7);
  std::int32_t m = 13 - e.Timer / 5;
  double a = SwayAngle(e);
  if (e.Timer >= 61) {
    a = 3.0 - 0.001 * e.Timer;
    m = e.Timer >= 121 ? 20 - (2 * e.Timer - 240) : 2 * e.Timer - 120;
  }
  Sway(e, a, std::clamp(m, 0, 20));
}

void Rise(const CGameScene& s, Enemy& e) {
  const std::int32_t ty = Target(s).Y;
  const std::int32_t step = Sub(524, e.Timer);
  // These two tests are not exclusive. When both hold, the Y steps and VY changes cancel. The step
  // 524 - Timer shrinks over the 160 frames of the rise.
  if (e.Y > Sub(ty, 98304) || e.Y > 366592) {
    e.Y = Sub(e.Y, step);
    e.VY = Sub(e.VY, 16);
  }
  if (e.Y < Sub(ty, 49152) || e.Y < 223232) {
    e.Y = Add(e.Y, step);
    e.VY = Add(e.VY, 16);
  }
}

void Fury(CGameScene& s, Enemy& e) {
  const std::int32_t x = MuzzleX(e), y = MuzzleY(e);
  const double b = GetAngle(x, y, s.AimX, s.AimY);
  // Every 20 frames after frame 80 it fires a fan of min(16, Rank/17000 + 3) bullets, with each
  // one 640 faster than the last.
  if (Mod(e.Timer, 20) == 0 && e.Timer > 80) {
    s.Play(30, 0);
    const std::int32_t n = std::min(16, s.Rank / 17000 + 3);
    for (std::int32_t i = 0; i < n; ++i) {
      s.CreateEnemyBullet(x, y, Add(Mul(2, s.RankSpeed), 640 * i), 106, i % 2 + 3, 0.2,
                          b + (R(64) - 32) * 0.1);
    }
  }
  // At Rank 0 the stream runs in frames 81..84, one bullet a frame plus a second one on even
  // frames.
  if (e.Timer > 80 && e.Timer < s.Rank / 200 + 85) {
    if (Mod(e.Timer, 2) == 0) {
      s.CreateEnemyBullet(x, y, s.RankSpeed, 101, 1, 0.2, b + (R(64) - 32) * 0.05);
    }
    s.CreateEnemyBullet(x, y, Add(s.RankSpeed, Mul(22, e.Timer)), 101, 1, 0.2, b + (R(64) - 32) * 0.05);
  }
}

// Keeps the boss near the target's height inside 150..350 pixels.
void Track210(const CGameScene& s, Enemy& e) {
  const std::int32_t ty = Target(s).Y;
  // The first pair of tests steers toward the target and a 280..400 px band. The second pair of
  // pushes enforces the 150..350 px limits. None of them are exclusive.
  if (e.Y > Add(ty, 16384) || e.Y > 409600) {
    e.Y = Sub(e.Y, 924);
    e.VY = Sub(e.VY, 36);
  }
  if (e.Y < Sub(ty, 16384) || e.Y < 286720) {
    e.Y = Add(e.Y, 924);
    e.VY = Add(e.VY, 36);
  }
  if (e.Y < 153600) e.VY = Add(e.VY, 38);
  if (e.Y > 358400) e.VY = Sub(e.VY, 38);
}

void Step210(CGameScene& s, Enemy& e) {
  // The sway is set every frame. During the lash, Lash overwrites it later in the same frame.
  Sway(e, SwayAngle(e), 12);
  e.Timer = Add(e.Timer, 1);
  switch (e.Work2) {
    case 0:
      // The boss rises at -4096 until it is above 340 px, then keeps a quarter of its speed.
      if (e.Y < 348160) {
        e.Work2 = kNeedles;
        e.Timer = 0;
        e.VX = 0;
        e.VY = Div(e.VY, 4);
      }
      break;
    case kNeedles:
      Needles(s, e);
      Track210(s, e);
      if (e.Timer > 120) {
        e.Work2 = kStream;
        e.Timer = 0;
        // The closing wall of bullets.
        e.Work1 = s.Rank / 2048 + 95;
        s.CreateEnemyBullet(Sub(e.X, 32768), Sub(e.Y, 81920), s.RankSpeed, 202, s.Rank / 2048 + 16,
                            e.Work1 * 0.002, 3.0);
      }
      break;
    case kStream:
      Stream(s, e);
      Track210(s, e);
      if (e.Timer > 200) {
        e.Work2 = kLash;
        e.Timer = 0;
      }
      break;
    case kLash:
      Lash(e);
      if (e.Timer > 160) {
        e.Work2 = kRise;
        e.Timer = 0;
        e.VY = -1444;
      }
      break;
    case kRise:
      Rise(s, e);
      if (e.Timer > 160) {
        e.Work2 = kBeam;
        e.Timer = 0;
      }
      break;
    case kBeam:
      e.VY = 0;
      if (e.Timer > 80) {
        // Below 7200 Hp the boss goes to fury, and from then on it cycles rise, beam, fury.
        e.Work2 = e.Hp < 7200 ? kFury : kNeedles;
        e.Timer = 0;
        e.VY = 3096;
      }
      break;
    case kFury:
      Fury(s, e);
      Track210(s, e);
      if (e.Timer > 160) {
        e.Work2 = kRise;
        e.Timer = 0;
        e.VY = Div(e.VY, 2);
      }
      break;
    default:
      break;
  }
}

void StepShield(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, 59392);
  e.Y = Add(boss.Y, 139264);
  EndUnlessBoss(e, boss, 210, kWreck);
  e.Timer = e.Hp;
}

void StepChainLink(CGameScene& s, Enemy& e) {
  const Enemy& parent = s.EnemyAt(e.Parent);
  const bool root = parent.Type == 210;
  e.Age = 0;
  e.X = parent.X;
  e.Y = parent.Y;
  if (root) {
    e.X = Sub(e.X, 65536);
    e.Y = Add(e.Y, 98304);
  }
  // Each frame Hp is raised by 1 and clamped to 384..768, so the link moves by 0.5 to 1 times the
  // stored vector. It uses Work4 and Work5 as they were before the shift below.
  e.VX = Trunc(static_cast<double>(static_cast<std::int64_t>(e.Work4) * e.Hp / 768));
  e.VY = Trunc(static_cast<double>(static_cast<std::int64_t>(e.Work5) * e.Hp / 768));
  // Delay line: each link repeats the sway of the one before three frames later.
  e.Work5 = e.Work3;
  e.Work4 = e.Work2;
  e.Work2 = e.Timer;
  e.Work3 = e.Work1;
  e.Timer = parent.Work4;
  e.Work1 = parent.Work5;
  e.Hp = std::clamp(Add(e.Hp, 1), 384, 768);
  // A link whose parent is no longer a link becomes type 49. Each later link then sees a parent
  // that is not 212, so the burst runs down the chain one link per frame.
  if (!root && parent.Type != 212) {
    // The boss or the link before is wrecked: this one bursts too.
    e.Type = 49;
    e.Flags = kHarmless;
    e.Timer = 0;
    return;
  }
  e.Flags = kHarmless;
  // Only the root link drops EF_NOCONTACT, and only in the lash after frame 60.
  if (root && parent.Work2 == kLash && parent.Timer > 60) {
    e.Flags = EF_NOTARGET | EF_OFFSCREEN;
    e.Age = 999;
  }
}

void StepCannon(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, 98304);
  e.Y = Add(boss.Y, 139264);
  EndUnlessBoss(e, boss, 210, kWreck);
  e.VX = 0;
  const std::int32_t x = Sub(e.X, 49152);
  // Work5 is 1 unless the cannon was created with vx 32. The broken cannon fires Rank/400 + 32
  // aimed shots, one per frame.
  if (e.Work5 == 1) {
    // The broken cannon fires its last aimed shots, then stays silent.
    e.Flags = kHarmless;
    e.Cell = 649;
    e.VX = -32768;
    if (e.Timer < s.Rank / 400 + 32) {
      s.CreateEnemyBullet(x, e.Y, Add(s.RankSpeed, R(4096)), 101, 1, 0.25, AIM_AT_TARGET);
      e.Timer = Add(e.Timer, 1);
    }
    return;
  }
  if (boss.Type != 210) return;
  if (boss.Work2 == kRise) {
    // During the rise Timer cycles 0..3 as a recoil. The type-66 shots get an argument that falls
    // from 160 * 256 as the boss's Timer grows.
    e.Timer = Mod(Add(e.Timer, 1), 4);
    e.VX = -8192 - 2048 * e.Timer;
    s.CreateEnemy(x, e.Y, 66, 4, Mul(Sub(160, boss.Timer), 256), -1, -1);
  } else if (boss.Work2 == kBeam) {
    // The beam lasts 49 frames. Each frame adds one type-215 enemy and 20 type-214 segments spaced
    // 64 px leftward, and their cells advance with Work4 / 10.
    if (boss.Timer == 1) {
      e.Work4 = 0;
      s.Play(40, 0);
    }
    e.Timer = Mod(Add(e.Timer, 1), 2);
    e.VX = -49152;
    e.Work4 = Add(e.Work4, 1);
    if (e.Work4 < 50) {
      s.CreateEnemy(x, e.Y, 215, e.Timer, 0, -1, -1);
      for (int i = 0; i < 20; ++i) {
        s.CreateEnemy(Sub(x, 65536 * i), e.Y, 214, e.Work4 / 10 + e.Timer, 0, -1, -1);
      }
    }
  }
}

void StepHitIndicator(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  // Cell 670 is shown when the boss's Hp is unchanged since the last frame and positive, and 669
  // on any frame it changed.
  e.Cell = boss.Hp == e.Work1 && boss.Hp > 0 ? 670 : 669;
  e.Work1 = boss.Hp;
  e.X = Sub(boss.X, 8192);
  e.Y = Sub(boss.Y, 98304);
  EndUnlessBoss(e, boss, 210, kWreck);
}

void StepLower(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, 116736);
  e.Y = Add(boss.Y, 142336);
  EndUnlessBoss(e, boss, 210, 210);
}

}  // namespace

int StartStage12Boss(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 201:
      Start201(s, slot, e);
      break;
    case 202:
    case 203:
      e.VX = e.VY = 0;
      e.Timer = 1;
      e.Work1 = e.Work2 = e.Work3 = 0;
      break;
    case 204:
      // Starting from X = 600 px, this gives (614400 - 491520) / 256 = 480. VY then grows by 181
      // each step.
      e.VX = Div(Sub(e.X, 491520), 256);
      e.VY = R(4096);
      e.Timer = e.Work1 = e.Work2 = e.Work3 = 0;
      break;
    case 205:
      e.VX = e.VY = 0;
      // StepWatcher uses Timer as the base picture.
      e.Timer = e.Cell;
      break;
    case 207:
      e.VX = vx;
      e.VY = vy;
      e.Timer = 0;
      break;
    case 210:
      Start210(s, slot, e);
      break;
    case 211:
      e.VX = e.VY = 0;
      e.Timer = e.Hp;
      break;
    case 212:
      e.VX = e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
      // When vx is 0, no further link is created, which ends the chain.
      if (vx > 0) s.CreateEnemy(e.X, e.Y, 212, vx - 1, 0, slot, -1);
      break;
    case 213:
      e.VX = e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = 0;
      e.Work5 = vx == 32 ? 0 : 1;
      break;
    case 214:
    case 215:
      e.VX = e.VY = 0;
      e.Timer = 0;
      e.Cell = Add(e.Cell, vx);
      break;
    default:
      break;
  }
  // Callers get -1 when the slot is empty after the start.
  return e.Type == 0 ? -1 : 0;
}

void StepStage12Boss(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 201:
      Step201(s, e);
      break;
    case 202:
    case 203:
      StepUpper(s, e);
      break;
    case 204:
      e.VY = Add(e.VY, 181);
      break;
    case 205:
      StepWatcher(s, e);
      break;
    case 206:
      StepOverlay(s, e);
      break;
    case 207:
      StepSprayPiece(e);
      break;
    case 210:
      Step210(s, e);
      break;
    case 211:
      StepShield(s, e);
      break;
    case 212:
      StepChainLink(s, e);
      break;
    case 213:
      StepCannon(s, e);
      break;
    case 214:
    case 215:
      // Start sets Timer to 0, so these enemies are removed on their second step.
      e.Timer = Add(e.Timer, 1);
      if (e.Timer == 2) e.Type = 0;
      break;
    case 216:
      StepHitIndicator(s, e);
      break;
    case 217:
      StepLower(s, e);
      break;
    default:
      break;
  }
}
