// The final boss of stage 6 (type 254) in its three forms, with the pieces of its body: the two
// orbiting pods (228, 229), the armour shell (257), the six hatches (258) and the remains (259).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamelib/bgm_player.h"
#include "gamelib/pi.h"
#include "vntr2/background_stages.h"
#include "vntr2/enemies/boss_common.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/vntr2.h"

using namespace vntr2_enemy;
using vntr2_bg::Fade;
using vntr2_boss::Aim;
using vntr2_boss::Bullet;
using vntr2_boss::PictureCopy;
using vntr2_boss::Spawn;

namespace {

// One pixel in the fixed-point units of X and Y; SetSprite receives X / 1024.
constexpr std::int32_t kPx = 1024;
// Cell given to a piece while it shows no picture: closed or blinking hatches, blinking pods and
// the spent remains.
constexpr int kNoPicture = 1001;

// Body states.
constexpr int kCircleA = 0;
// States 0..8 loop as the first form: Circle (0, 3, 6) and Charge (1, 4, 7) each add 1 when done,
// and StarBurst, Shower and RingsAndSeekers jump to 3, 6 and 0. The second form runs 20..24 and
// 28; the third runs 30..33 and 40.
constexpr int kStarBurst = 2;
constexpr int kShower = 5;
constexpr int kRingsAndSeekers = 8;
constexpr int kSweep = 20;
constexpr int kCross = 21;
constexpr int kMines = 22;
constexpr int kSpiral = 23;
constexpr int kEdges = 24;
constexpr int kShellUp = 28;
constexpr int kAwakening = 30;
constexpr int kFlares = 31;
constexpr int kFan = 32;
constexpr int kTimeStop = 33;
constexpr int kLastStand = 40;

// Hit points below which the pods, then the shell, are gone (each takes 10 when it dies).
constexpr std::int32_t kPodsGone = 82000;
// StepBody tests this only in states 20..29, after the pods' threshold has already moved the body
// out of the first form.
constexpr std::int32_t kShellGone = 81990;
// Awaken refills toward this from the 3000 set on awakening, at 400 per frame. It reaches the cap
// after 173 frames, within the 210 calls from Timer -30 to 179.
constexpr std::int32_t kAwakeHp = 72000;
// Below this, Flares in state 31 and Fan switch to LastStand; state 30 does not.
constexpr std::int32_t kLastStandHp = 24000;
// Below this, Mines and Edges pick Flares over Spiral or Sweep.
constexpr std::int32_t kLateFormHp = 40000;

struct Offset {
  int dx, dy;
};
// Per hatch index (pixels from the body): the hatch, the muzzle of the fan, the flare point.
constexpr Offset kHatch[6] = {{-32, -104}, {-28, -30}, {-32, 40}, {32, -96}, {48, -40}, {40, 24}};
// Sweep, Cross and Spiral fire from some of these points by their literal offsets. The bits they
// set in Work5 open the hatches of the same indices.
constexpr Offset kMuzzle[6] = {{-56, -128}, {-48, -24}, {-48, 72}, {16, -144}, {32, -40}, {40, 56}};
constexpr Offset kFlare[6] = {{-104, -128}, {-96, -24}, {-96, 72}, {-32, -144}, {-16, -40}, {-8, 56}};
// The fan's angle per muzzle.
constexpr double kFanAngle[6] = {4.2, 3.6, 2.0, 5.0, 2.6, 1.2};

// The velocity that brings the enemy to (x, y) pixels in 40 steps.
void Approach(Enemy& e, std::int32_t x, std::int32_t y) {
  // x and y are in the units of e.X. The velocity is recomputed from the current position on each
  // call, so a caller that runs it for Timer 1..19 closes about 38% of the gap. Flares runs it for
  // 39 frames from Timer 0 and closes about 63%.
  e.VX = Div(Sub(x, e.X), 40);
  e.VY = Div(Sub(y, e.Y), 40);
}

// The hatches open from hatch 5 down: the mask shifts right and gains bit 5.
void OpenFromTop(Enemy& e) { e.Work5 = (e.Work5 >> 1) | 32; }

// ---- type 254, the body ----

void StartBody(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.VX = e.VY = 0;
  e.Timer = e.Work1 = e.Work3 = e.Work4 = e.Work5 = 0;
  e.Work2 = kCircleA;
  // A pod that finds no slot counts as destroyed, so the fight can still change form.
  if (s.CreateEnemy(0, 0, 228, 0, 0, slot, -1) < 0) e.Hp = Sub(e.Hp, 10);
  // Each piece gets slot as its parent, so CreateEnemy looks for room after the body first. Pieces
  // placed there step after the body in the same pass and copy its already moved position.
  s.CreateEnemy(0, 0, 258, 4, 0, slot, -1);
  s.CreateEnemy(e.X, e.Y, 227, 254, 803, slot, -1);
  // The hatch index travels as vx; StartHatch rejects indices outside 0..5.
  for (const int i : {0, 1, 2, 3, 5}) s.CreateEnemy(0, 0, 258, i, 0, slot, -1);
  if (s.CreateEnemy(0, 0, 229, 0, 0, slot, -1) < 0) e.Hp = Sub(e.Hp, 10);
}

void Circle(Enemy& e) {
  // Speed grows with the distance of Timer mod 160 from the ends. Timer 40 or 120 gives k = 40 and
  // r = 1280, which is 1.25 px per frame; the peak at Timer 80 is 2560. After 160 frames the next
  // state begins.
  e.Timer = Add(e.Timer, 1);
  e.Work4 = Mod(Add(e.Work4, 1), 80);
  std::int32_t k = Mod(e.Timer, 160);
  if (k > 80) k = 160 - k;
  const double r = 32.0 * k;
  // Work4 runs 0..79, so one lap of the heading spans 2 × kPiTenDecimals over 80 frames.
  const double a = e.Work4 / 40.0 * gamelib::kPiTenDecimals;
  e.VX = Trunc(std::cos(a) * r);
  e.VY = Trunc(std::sin(a) * r);
  if (e.Timer >= 160) {
    e.Work2 += 1;
    e.Timer = 0;
  }
}

void Charge(CGameScene& s, Enemy& e) {
  // Halving each frame brakes the circling speed toward zero.
  e.VX = Div(e.VX, 2);
  e.VY = Div(e.VY, 2);
  // For Timer 0..39 a type 66 spawns each frame, with a last value falling from 40960 to 1024 in
  // steps of 1024.
  if (e.Timer < 40) Spawn(s, e, 66, 8, -40, 4, Mul(Sub(160, Mul(4, e.Timer)), 256));
  e.Timer = Add(e.Timer, 1);
  if (e.Timer > 49) {
    // At Timer 50 the charge ends and Circles[3] goes off.
    s.Circles[3].On = 0;
    e.Timer = 0;
    e.Work2 += 1;
  }
}

void StarBurst(CGameScene& s, Enemy& e) {
  // Bullet count grows with Rank: 6 at Rank 0, 8 at Rank 36800. StarBurst lasts one frame.
  const std::int32_t n = Add(s.Rank, 16000) / 26400 + 6;
  const std::int32_t r = R(256);
  for (std::int32_t i = 0; i < n; ++i)
    Bullet(s, e, 8, -40, 1024 + 184 * i, 202, 8, 0.7853981633974, i * 1.370796326795 / n + r);
  e.Work2 = 3;
}

void Shower(CGameScene& s, Enemy& e) {
  double b = Aim(s, e);
  // Rank / 8192 + 3 rounds (3 at Rank 0) of 22 bullets each. The aim drifts by up to ±0.384 per
  // round, and speed is RankSpeed times 4..8, divided by 3.
  for (std::int32_t j = 0; j <= s.Rank / 8192 + 2; ++j) {
    b += (R(256) - 128) * 0.003;
    const std::int32_t speed = Div(Mul(s.RankSpeed, R(5) + 4), 3);
    for (std::int32_t i = 0; i <= 10; ++i) {
      Bullet(s, e, 8, -40, Add(speed, 98 * i), 106, 1, 1.0, b + (R(256) - 128) * 0.0005);
      Bullet(s, e, 8, -40, Div(Add(298 * i, speed), 2), 101, 1, 1.0, b + (R(256) - 128) * 0.009);
    }
  }
  e.Work2 = 6;
}

void RingsAndSeekers(CGameScene& s, Enemy& e) {
  // k bullets per ring, evenly spaced: 16 at Rank 0. The 2× and 4× rings sit half a step off the
  // 3× ring.
  const std::int32_t k = s.Rank / 4096 + 16;
  const double d = 6.28318507 / k;
  Bullet(s, e, 8, -40, Mul(3, s.RankSpeed), 107, k, d, 0.0);
  Bullet(s, e, 8, -40, Mul(2, s.RankSpeed), 107, k, d, d / 2);
  Bullet(s, e, 8, -40, Mul(4, s.RankSpeed), 107, k, d, d / 2);
  for (int i = 0; i <= 7; ++i) {
    // Sixteen type 64 spawns, with last values 136..248 and 120 down to 8.
    Spawn(s, e, 64, 0, 0, i + 20, 136 + 16 * i);
    Spawn(s, e, 64, 0, 0, i + 20, 120 - 16 * i);
  }
  e.Work2 = kCircleA;
}

void ShellUp(CGameScene& s, int slot, Enemy& e) {
  e.VX = 0;
  // The body rises 1 px per frame while the fade's first value drops from 217 at Timer 1 to 7 at
  // Timer 31.
  e.VY = -1024;
  e.Timer = Add(e.Timer, 1);
  if (e.Timer < 32) {
    Fade(s, 224 - 7 * e.Timer, 0, 0, 0, 224, 239);
    return;
  }
  // The shell is retried every frame until it finds a slot; the body waits in place meanwhile.
  if (Spawn(s, e, 257, 0, 0, 0, 0, slot) < 0) {
    e.VY = 0;
    return;
  }
  Fade(s, 0, 0, 0, 0, 224, 239);
  e.Timer = 0;
  e.Work2 = kSweep;
}

void Sweep(CGameScene& s, Enemy& e) {
  // 12 sets bits 2 and 3, opening the hatches at the two muzzles fired here.
  e.Work5 = 12;
  // VY changes only outside 200..280 px, so inside the band the body keeps the vertical speed it
  // entered with.
  if (e.Y < 200 * kPx) e.VY = 1024;
  if (e.Y > 280 * kPx) e.VY = -1024;
  // At Rank 0, Work1 grows by 40 per frame, so after frame 99 a pair of fans fires about every 16
  // frames. Work3 passes 1900 about every 48 frames, firing (Rank + 4768) / 18768 + 2 aimed shots,
  // which is 2 at Rank 0.
  e.Work1 = Add(e.Work1, 40 + s.Rank / 2048);
  e.Timer = Add(e.Timer, 1);
  if (e.Timer > 99) {
    if (e.Work1 > 600) {
      e.Work4 = Add(e.Work4, 1);
      e.Work1 = 0;
      Bullet(s, e, -48, 72, Add(s.RankSpeed, 4096), 101, 12, 0.13, e.Work4 / 2.9);
      Bullet(s, e, 16, -144, Add(s.RankSpeed, 2048), 103, 12, 0.13, e.Work4 / 2.9 + gamelib::kPiTenDecimals);
    }
    e.Work3 = Add(e.Work3, 40 + s.Rank / 4096);
    if (e.Work3 > 1900) {
      e.Work3 = 0;
      for (std::int32_t i = 0; i <= Add(s.Rank, 4768) / 18768 + 1; ++i)
        Bullet(s, e, 0, 0, Add(s.RankSpeed, 512 * i), 106, 1, 0.25, AIM_AT_TARGET);
    }
  }
  if (e.Timer > 360) {
    e.Timer = 0;
    e.Work5 = 0;
    e.Work2 = kCross;
  }
}

void Cross(CGameScene& s, Enemy& e) {
  // 21 sets bits 0, 2 and 4: the hatches at the three muzzles used here.
  e.Work5 = 21;
  e.Timer = Add(e.Timer, 1);
  e.Work1 = Add(e.Work1, 16 + s.Rank / 8000);
  if (e.Work1 > 680) {
    // Work3 toggles each volley between muzzles 0 and 2 and muzzle 4; the aimed shots below take
    // the other choice.
    e.Work3 = Mod(Add(e.Work3, 1), 2);
    e.Work1 = 0;
    const std::int32_t n = s.Rank / 6144 + 5;
    for (std::int32_t i = 0; i < n; ++i) {
      if (e.Work3 == 0) {
        const std::int32_t speed = Add(Mul(4, s.RankSpeed), 320 * i);
        Bullet(s, e, -56, -128, speed, 107, 1, 1.0, AIM_AT_TARGET);
        Bullet(s, e, -48, 72, speed, 107, 1, 1.0, AIM_AT_TARGET);
      } else {
        Bullet(s, e, 32, -40, Add(Mul(4, s.RankSpeed), 384 * i), 107, 3, 0.5, AIM_AT_TARGET);
      }
    }
  }
  if (e.Timer > 59) {
    // The chase speed depends on AimX: a target at 100 px (102400) gives 712.
    const std::int32_t v = Add(s.AimX / 512, 512);
    if (e.Y < s.AimY) e.VY = v;
    if (e.Y > s.AimY) e.VY = Sub(0, v);
    // Aimed shots come every k frames: every 8 at Rank 0, every frame from Rank 70000.
    const std::int32_t k = std::max<std::int32_t>(1, 8 - s.Rank / 10000);
    if (Mod(e.Timer, k) == 0) {
      const double a = Aim(s, e) + (R(32768) - 16384) * 0.000091;
      const std::int32_t speed = Mul(2, s.RankSpeed);
      if (e.Work3 == 0) {
        Bullet(s, e, 32, -40, speed, 107, 3, 0.5, a);
      } else {
        Bullet(s, e, -56, -128, speed, 107, 1, 1.0, a);
        Bullet(s, e, -48, 72, speed, 107, 1, 1.0, a);
      }
    }
  }
  if (e.Timer > 320) {
    e.Work5 = 0;
    e.Timer = 0;
    e.Work2 = kMines;
    s.Play(45, 0);
  }
}

void Mines(CGameScene& s, Enemy& e) {
  // 41 sets bits 0, 3 and 5.
  e.Work5 = 41;
  e.Timer = Add(e.Timer, 1);
  e.VX = e.VY = 0;
  // Velocity is zeroed each frame, so the body moves only while Timer < 20.
  if (e.Timer < 20) Approach(e, 560 * kPx, 100 * kPx);
  if (e.Timer > 40) {
    // At Rank 0, Work3 passes 2980000 every 15 frames. Each time, one mine drops at the top edge
    // at a random x and one at x 672 px at a random y.
    e.Work3 = Add(e.Work3, Add(200000, s.Rank));
    if (e.Work3 > 2980000) {
      e.Work3 = 0;
      // The velocity offered to the mines, which ignore it.
      const std::int32_t vx = Rand();
      const std::int32_t vy = Rand();
      s.CreateEnemy(R(640) * kPx, -32, 263, vx, vy, -1, -1);
      s.CreateEnemy(672 * kPx, R(400) * kPx, 263, vx, vy, -1, -1);
    }
  }
  if (e.Timer > 320) {
    e.Work5 = 0;
    e.Timer = 0;
    // Age feeds EF_TIMEOUT and the speed bonus in the framework; lowering it by 7200 delays both.
    e.Age = Sub(e.Age, 7200);
    e.Work2 = e.Hp < kLateFormHp ? kFlares : kSpiral;
  }
}

void Spiral(CGameScene& s, Enemy& e) {
  e.Work5 = 42;
  e.Timer = Add(e.Timer, 1);
  e.VX = e.VY = 0;
  if (e.Timer < 20) Approach(e, 480 * kPx, 240 * kPx);
  if (e.Timer > 40) {
    // The heading d repeats every 42 frames; the two muzzles fire mirrored at d and -d.
    const double d = Mod(e.Timer, 42) / 21.0 * gamelib::kPiTenDecimals;
    // At Rank 0 the limit is 8: Work3 fires on 0..9, then idles on -2 and -1, a 12-frame cycle.
    // Speed drops by 66 per firing frame.
    if (e.Work3 > s.Rank / 8000 + 8) e.Work3 = -3;
    e.Work3 = Add(e.Work3, 1);
    // One bullet per muzzle at Rank 0, two from Rank 11000.
    const std::int32_t n = Add(s.Rank, 21000) / 32000 + 1;
    if (e.Work3 >= 0) {
      const std::int32_t speed = Trunc(s.RankSpeed * 1.3 - 66.0 * e.Work3);
      Bullet(s, e, 16, -144, speed, 109, n, 3.14 / n, d);
      Bullet(s, e, 40, 56, speed, 109, n, 3.14 / n, -d);
    }
  }
  if (e.Timer > 360) {
    e.Work5 = 0;
    e.Timer = 0;
    e.Work2 = kEdges;
    s.Play(45, 0);
  }
}

void Edges(CGameScene& s, Enemy& e) {
  // 45 sets bits 0, 2, 3 and 5.
  e.Work5 = 45;
  e.Timer = Add(e.Timer, 1);
  e.VX = e.VY = 0;
  if (e.Timer < 20) Approach(e, 500 * kPx, 440 * kPx);
  if (e.Timer > 40 && e.Timer < 320) {
    std::int32_t x = 0, y = 0, heading = 0;
    // Timer mod 4 picks the top, left, bottom or right edge, and the heading times a quarter turn
    // points inward.
    switch (Mod(e.Timer, 4)) {
      case 0:
        x = R(640) * kPx;
        heading = 1;
        break;
      case 1:
        y = R(480) * kPx;
        heading = 0;
        break;
      case 2:
        x = R(640) * kPx;
        y = 480 * kPx;
        heading = 3;
        break;
      default:
        x = 640 * kPx;
        y = R(480) * kPx;
        heading = 2;
        break;
    }
    // Edge shots come in 4 of every 12 frames.
    if (Mod(e.Timer, 12) < 4) {
      for (std::int32_t i = 0; i <= Add(s.Rank, 10000) / 20192; ++i)
        s.CreateEnemyBullet(x, y, Add(Mul(2, s.RankSpeed), 256 * i), 107, 1, 1.0, heading * 3.1416 / 2);
    }
    // The gap between each mid-edge pair narrows as Timer grows. At Rank 0, w = 440 gives 3.99 at
    // Timer 41 and 1.21 at Timer 319; w bottoms out at 335 from Rank 105000.
    const std::int32_t w = std::max<std::int32_t>(335, 440 - s.Rank / 1000);
    const double spread = (w - e.Timer) / 100.0;
    s.CreateEnemyBullet(320 * kPx, 0, 24000, 109, 2, spread, 1.57);
    s.CreateEnemyBullet(320 * kPx, 480 * kPx, 24000, 109, 2, spread, 4.71);
    s.CreateEnemyBullet(0, 240 * kPx, 24000, 109, 2, spread, 0.0);
    s.CreateEnemyBullet(640 * kPx, 240 * kPx, 24000, 109, 2, spread, 3.14);
  }
  if (e.Timer > 360) {
    e.Work5 = 0;
    e.Timer = 0;
    e.Work2 = e.Hp < kLateFormHp ? kFlares : kSweep;
  }
}

// The refill of the awakening, run before the flares in state 30.
void Awaken(CGameScene& s, Enemy& e) {
  // Age is held at 0 during the refill.
  if (e.Timer < 180) {
    e.Hp = std::min(Add(e.Hp, 400), kAwakeHp);
    s.BossHp = e.Hp;
    e.Age = 0;
    int level = -1;
    // Timer starts at -30, and there is no fade while Timer is negative. The level then climbs
    // 0..252 over Timer 0..63, holds 255 through 116 and falls from 252 to 4 by Timer 179.
    if (e.Timer < 64) {
      if (e.Timer >= 0) level = 4 * e.Timer;
    } else if (e.Timer <= 116) {
      level = 255;
    } else {
      level = (180 - e.Timer) * 4;
    }
    if (level >= 0) Fade(s, level, 192, 192, 256, 224, 239);
  }
  if (e.Timer == 180) Fade(s, 0, 0, 0, 0, 0, 255);
  if (e.Timer == 24) s.Play(44, 0);
}

void Flares(CGameScene& s, Enemy& e) {
  // Read before the state can change below, so the last-stand test applies only to a body that was
  // in state 31 on entry.
  const bool awakening = e.Work2 == kAwakening;
  e.Timer = Add(e.Timer, 1);
  e.VX = e.VY = 0;
  if (e.Timer == 170) s.Play(46, 0);
  if (e.Timer < 40) {
    Approach(e, 500 * kPx, s.AimY);
    // Every 5 frames Work5 becomes 2 × Work5 + 1. From 0 it goes 1, 3, 7 … 63 after six steps,
    // opening hatches from 0 upward; the hatches read no higher bits.
    if (Mod(e.Timer, 5) == 0) e.Work5 = Add(Mul(e.Work5, 2), 1);
  } else if (e.Timer < 181) {
    // v falls from 28800 at Timer 40 to 1920 at Timer 180.
    const std::int32_t v = (190 - e.Timer) * 192;
    for (const Offset& f : kFlare) Spawn(s, e, 66, f.dx, f.dy, 2, v);
  } else if (Mod(e.Timer, 5) == 1) {
    s.Play(12, 0);
    // One shot every 5 frames, at flare point Timer mod 6. Since 5 and 6 share no factor, Timers
    // 186, 191, 196 … pick 0, 5, 4 … and visit all six.
    const Offset& f = kFlare[Mod(e.Timer, 6)];
    Spawn(s, e, 262, f.dx, f.dy, 0, 0);
  }
  // A state-30 body also moves on to Fan here, 391 frames after its Timer of -30.
  if (e.Timer > 360) {
    e.Work5 = 0;
    e.Timer = 0;
    e.Work2 = kFan;
  }
  if (!awakening && e.Work2 == kFlares && e.Hp < kLastStandHp) {
    e.Timer = 0;
    e.Work2 = kLastStand;
  }
}

void Fan(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  const std::int32_t v = s.Rank / 24 + 8000;
  e.VX = 0;
  const std::int32_t c = e.Timer / 240;
  if (e.Timer < 41) {
    // OpenFromTop from 0 gives 32, 48, 56, 60, 62, 63, so all six hatches are open after six
    // calls.
    if (Mod(e.Timer, 5) == 0) OpenFromTop(e);
  } else {
    // c = Timer / 240, so at Rank 0 the fan fires nothing before Timer 240, one shot per frame
    // from 240 and two from 480.
    for (std::int32_t j = 1; j <= s.Rank / 10000 + c; ++j) {
      e.Work3 = Add(e.Work3, 1);
      // Work3 mod 28 sweeps the spread from -0.56 to 0.52 around each muzzle's kFanAngle.
      const double spread = (Mod(e.Work3, 28) - 14) * 0.04;
      // A count left negative by the second form still picks a muzzle.
      const int m = (Mod(e.Work3, 6) + 6) % 6;
      Bullet(s, e, kMuzzle[m].dx, kMuzzle[m].dy, v, 320, 1, 1.0, spread + kFanAngle[m]);
    }
  }
  // For the first 19 frames the body heads toward x 590 px while rising; after that it bounces
  // between 160 and 320 px.
  if (e.Timer < 20) {
    e.VX = Div(Sub(590 * kPx, e.X), 40);
    e.VY = -1024;
  } else {
    if (e.Y < 160 * kPx) e.VY = 1024;
    if (e.Y > 320 * kPx) e.VY = -1024;
  }
  if (e.Timer > 660) {
    e.Work1 = 1;
    e.Work5 = 0;
    e.Timer = 0;
    e.Work2 = kTimeStop;
    // Work3 becomes the last frame of TimeStop's first pattern, 110 at Rank 0. Work1 = 1 sets that
    // pattern's speeds.
    e.Work3 = s.Rank / 4000 + 110;
  }
  // Tested after the 660-frame switch, so low hit points win over TimeStop in the same frame.
  if (e.Hp < kLastStandHp) {
    e.Work2 = kLastStand;
    e.Timer = 0;
  }
}

// A point r (1/1024 px) away from the target, back along the heading d.
std::int32_t AroundX(const CGameScene& s, double d, double r) { return Trunc(s.AimX - std::cos(d) * r); }
std::int32_t AroundY(const CGameScene& s, double d, double r) { return Trunc(s.AimY - std::sin(d) * r); }

void TimeStopState(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Over the first 100 frames the hatches open one per 5 frames, with the sound at frame 80.
  if (e.Timer <= 100) {
    if (e.Timer == 80) s.Play(42, 0);
    if (Mod(e.Timer, 5) == 0) OpenFromTop(e);
  } else {
    const bool even = Mod(e.Timer, 2) == 0;
    // On even frames before Work3 (102..108 at Rank 0), two bullets start 140 and 180 px back
    // along a random heading d. They fly at d plus a small offset, so they head close to the
    // target. With Work1 = 1 their speeds are 5 and 6 × RankSpeed.
    if (e.Timer < e.Work3 && even) {
      s.Play(41, 0);
      const double d = e.Timer + R(2048);
      const double w1 = e.Work1;
      s.CreateEnemyBullet(AroundX(s, d, 140.0 * kPx), AroundY(s, d, 140.0 * kPx),
                          Mul(s.RankSpeed, Add(Mul(2, e.Work1), 3)), 321, 1, 1.0, d + 0.2 * w1);
      s.CreateEnemyBullet(AroundX(s, d, 180.0 * kPx), AroundY(s, d, 180.0 * kPx), Mul(6, s.RankSpeed), 321, 1,
                          1.0, d + (3 - 2 * w1) * 0.3);
    }
    // At Rank 0 the ring shots come on Timers 192..198 and start 240..339 px out; the farther they
    // start, the slower they fly.
    if (190 - s.Rank / 1000 < e.Timer && e.Timer < 200 && even) {
      s.Play(41, 0);
      const std::int32_t r = R(100) * kPx + 240 * kPx;
      const double d = e.Timer + R(2048);
      const double a = d + (R(64) - 32) * 0.01;
      s.CreateEnemyBullet(AroundX(s, d, r), AroundY(s, d, r), Sub(Mul(2, s.RankSpeed), r / 200), 321, 1, 1.0,
                          a);
    }
    // TimeStop holds from Timer 101 through 200; the framework's Die also clears it when a boss
    // dies.
    s.TimeStop = e.Timer <= 200 ? 1 : 0;
  }
  if (e.Timer < 20) {
    e.VX = Div(Sub(590 * kPx, e.X), 40);
    e.VY = -1024;
  } else {
    e.VX = e.VY = 0;
  }
  // After 260 frames the body returns to Flares with Work3 cleared.
  if (e.Timer > 260) {
    e.Work5 = 0;
    e.Timer = 0;
    e.Work3 = 0;
    e.Work2 = kFlares;
  }
}

void LastStand(CGameScene& s, Enemy& e) {
  // Tested before the increment, so the first frame opens a hatch at once.
  if (Mod(e.Timer, 5) == 0) OpenFromTop(e);
  e.Timer = Add(e.Timer, 1);
  if (e.Timer < 20) {
    Approach(e, 590 * kPx, 240 * kPx);
    return;
  }
  e.VX = 0;
  // The body holds between 220 and 260 px at 2 px per frame.
  if (e.Y < 220 * kPx) e.VY = 2048;
  if (e.Y > 260 * kPx) e.VY = -2048;
  // The rate grows as hit points fall. At Rank 0 it is 8 per frame at 24000 Hp (a volley every 81
  // frames) and 32 at 0 Hp (every 21 frames).
  e.Work1 = Add(e.Work1, Add(32 - e.Hp / 1000, s.Rank / 4000));
  if (e.Work1 > 640) {
    e.Work1 = 0;
    // n type 260 enemies, one per horizontal band of 480 px / n (four 120 px bands at Rank 0),
    // starting at x 550..645 px.
    const std::int32_t n = s.Rank / 8000 + 4;
    const std::int32_t h = 480 * kPx / n;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t y = Add(Mul(i, h), Mod(Mul(Rand(), 128), h));
      const std::int32_t x = (R(96) + 550) * kPx;
      // Their vx grows as the body's hit points fall, through the Hp / 7 term.
      s.CreateEnemy(x, y, 260, Sub(Mul(5, s.RankSpeed), e.Hp / 7), 0, -1, -1);
    }
  }
}

void StepBody(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  switch (e.Work2) {
    case 0:
    case 3:
    case 6:
      Circle(e);
      break;
    case 1:
    case 4:
    case 7:
      Charge(s, e);
      break;
    case kStarBurst:
      StarBurst(s, e);
      break;
    case kShower:
      Shower(s, e);
      break;
    case kRingsAndSeekers:
      RingsAndSeekers(s, e);
      break;
    case kShellUp:
      ShellUp(s, slot, e);
      break;
    case kSweep:
      Sweep(s, e);
      break;
    case kCross:
      Cross(s, e);
      break;
    case kMines:
      Mines(s, e);
      break;
    case kSpiral:
      Spiral(s, e);
      break;
    case kEdges:
      Edges(s, e);
      break;
    case kAwakening:
      Awaken(s, e);
      Flares(s, e);
      break;
    case kFlares:
      Flares(s, e);
      break;
    case kFan:
      Fan(s, e);
      break;
    case kTimeStop:
      TimeStopState(s, e);
      break;
    case kLastStand:
      LastStand(s, e);
      break;
    default:
      break;
  }
  // The state is read after the dispatch, so a state entered this frame is tested as the new one.
  // Below kPodsGone any first-form state ends: the stream is queued, Circles[3] goes off and
  // ShellUp starts. ShellUp overwrites the VY of 1024 on the next frame.
  if (e.Work2 < 20 && e.Hp < kPodsGone) {
    if (g_pBgm) g_pBgm->QueueStream(11, 12);
    s.Circles[3].On = 0;
    e.Age = 0;
    e.VY = 1024;
    e.VX = 0;
    e.Timer = 0;
    e.Work2 = kShellUp;
  } else if (e.Work2 >= 20 && e.Work2 <= 29 && e.Hp < kShellGone) {
    e.Work5 = 0;
    e.Flags &= ~(EF_NOTARGET | EF_NOCONTACT);
    e.Age = 0;
    e.VY = 1024;
    e.VX = 0;
    e.Timer = -30;
    e.Work2 = kAwakening;
    e.Hp = 3000;
    s.BossMaxHp = kAwakeHp;
  }
}

// ---- the pieces ----

void StartPod(Enemy& e) {
  e.Timer = e.Work1 = e.Work2 = e.Work4 = 0;
  // Work5 holds the pod's picture cell, 804 for type 228 and 805 for 229; StepPod shows it between
  // blinks.
  e.Work5 = e.Type == 228 ? 804 : 805;
  // Work3 is the first step of the swinging Timer.
  e.Work3 = 2;
  e.VX = e.VY = 0;
}

void StepPod(CGameScene& s, Enemy& e) {
  const Enemy& body = s.EnemyAt(e.Parent);
  // EnemyAt gives an empty record for a parent outside the pool, so the pod goes in that case too.
  if (body.Type != 254) {
    e.Type = 0;
    return;
  }
  e.Timer = Add(e.Timer, e.Work3);
  // Timer rises in steps of 2 at first, then swings between about -259 and 259 in steps of 3.
  if (e.Timer > 256) e.Work3 = -3;
  if (e.Timer < -256) e.Work3 = 3;
  e.Work4 = Mod(Add(e.Work4, 1), 200);
  const double a = e.Work4 / 100.0 * gamelib::kPiTenDecimals;
  const double side = e.Type == 228 ? 6.0 : -6.0;
  // The body's position is copied back each frame and CommonTail then adds VX and VY, so the
  // velocity acts as the pod's offset from the body. At Work2 64 and heading 0, VX is 98304: type
  // 228 sits 96 px right of the body and 229 96 px left.
  e.VX = Trunc(std::cos(a) * 256 * e.Work2 * side);
  e.VY = Trunc(std::sin(a) * e.Timer * e.Work2 * side);
  e.X = body.X;
  e.Y = body.Y;
  // Work2 grows to 64 over 64 frames, widening the orbit from nothing.
  if (e.Work2 < 64) e.Work2 += 1;
  // An odd Work2 hides the pod, so it blinks until Work2 settles at 64.
  e.Cell = (e.Work2 & 1) ? kNoPicture : e.Work5;
}

void StepShell(CGameScene& s, Enemy& e) {
  // Like the pods, the shell goes when its parent is not type 254, and otherwise sits on the body.
  const Enemy& body = s.EnemyAt(e.Parent);
  if (body.Type != 254) {
    e.Type = 0;
    return;
  }
  e.X = body.X;
  e.Y = body.Y;
}

// Hatch states.
constexpr int kClosed = 0;
constexpr int kOpening = 1;
constexpr int kOpen = 2;
constexpr int kClosing = 3;

int StartHatch(Enemy& e, int index) {
  // A rejected index frees the slot and returns -1. StartFinalBoss passes that on, so CreateEnemy
  // returns -1 too.
  if (index < 0 || index > 5) {
    e.Type = 0;
    return -1;
  }
  e.Work2 = kClosed;
  e.Timer = 0;
  // StepHatch reads the index from Work3.
  e.Work3 = e.Work1 = index;
  e.Cell = 320 + index;
  return 0;
}

void StepHatch(CGameScene& s, Enemy& e) {
  const Enemy& body = s.EnemyAt(e.Parent);
  const int index = e.Work3;
  // Bit index of the body's Work5 is the open request. Only a closed hatch starts opening and only
  // an open one starts closing, so a change mid-animation waits for the animation to end.
  const bool open = (body.Work5 >> index) & 1;
  if (e.Work2 == kClosed && open) {
    s.Play(40, 0);
    e.Work2 = kOpening;
    e.Timer = 0;
  }
  if (e.Work2 == kOpen && !open) {
    e.Work2 = kClosing;
    e.Timer = 0;
  }
  std::int32_t dx = kHatch[index].dx;
  const std::int32_t dy = kHatch[index].dy;
  switch (e.Work2) {
    case kClosed:
      e.Cell = kNoPicture;
      e.Timer = 0;
      break;
    case kOpening:
      e.Cell = 326 + index;
      e.Timer = Add(e.Timer, 1);
      // The hatch slides from 28 px right at Timer 1 to 4 px left at Timer 9, then shows as open.
      dx += 32 - 4 * e.Timer;
      if (e.Timer > 8) e.Work2 = kOpen;
      break;
    case kOpen:
      e.Cell = 320 + index;
      e.Timer = 0;
      break;
    default:
      // Closing blinks on odd Timer for nine frames before the hatch counts as closed.
      e.Cell = (e.Timer & 1) ? 326 + index : kNoPicture;
      e.Timer = Add(e.Timer, 1);
      if (e.Timer > 8) e.Work2 = kClosed;
      break;
  }
  // Only a free body slot ends the hatch, and the cell is set before this test.
  if (body.Type == 0) {
    e.Type = 0;
    return;
  }
  e.X = Add(body.X, dx * kPx);
  e.Y = Add(body.Y, dy * kPx);
}

// The remains: the white flash, the picture wiped from the bottom up, the last blast.
void StepRemains(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case 0:
      // The first frame ends any time stop and stops the music.
      if (e.Timer == 0) {
        s.TimeStop = 0;
        if (g_pBgm) g_pBgm->Stop();
      }
      e.Timer = Add(e.Timer, 1);
      // A white fade runs over 32 frames, then the palette is reset and the wipe begins.
      if (e.Timer <= 32) {
        Fade(s, 255 - 8 * e.Timer, 255, 255, 255, 0, 255);
      } else {
        Fade(s, 0, 0, 0, 0, 0, 255);
        e.Timer = 0;
        e.Work2 = 1;
      }
      break;
    case 1:
      e.Timer = Add(e.Timer, 1);
      for (int i = 0; i <= 7; ++i) {
        // The row argument of these copies falls by one each frame, so the wipe climbs one row per
        // frame. The random block columns lie in 352..475.
        for (int k = 2; k >= 0; --k) PictureCopy(s, 0, 0, 4, 2, R(124) + 352, 320 - e.Timer - i - k);
      }
      PictureCopy(s, 352, 0, 128, 2, 352, 324 - e.Timer);
      if (e.Timer <= 320) {
        if (e.Timer == 100) s.Play(47, 0);
        if (e.Timer == 200) s.Play(48, 0);
        if (e.Timer == 275) s.Play(49, 0);
        // The fade level follows Timer up to 255.
        if (e.Timer < 256) Fade(s, e.Timer, 255, 255, 255, 224, 239);
      } else {
        e.Timer = 0;
        e.Work2 = 2;
        s.Play(32, 0);
        // At Timer 321 the remains burst into 180 type 50 spawns and one type 52, then stop and
        // hide their picture.
        for (int i = 0; i < 180; ++i) Spawn(s, e, 50, 0, 0, 0, 0);
        e.VX = e.VY = 0;
        Spawn(s, e, 52, 0, 0, 0, 0);
        e.Cell = kNoPicture;
      }
      break;
    default:
      e.Timer = Add(e.Timer, 1);
      Fade(s, 256 - 8 * e.Timer, 255, 255, 255, 0, 255);
      // After 32 frames the remains clear ScriptWait, as Die does for an EF_HOLDSCRIPT enemy, and
      // free their slot.
      if (e.Timer >= 32) {
        s.ScriptWait = 0;
        e.Type = 0;
      }
      break;
  }
  // On one frame in 16 during the flash and the wipe, a big explosion lands near the remains, 160
  // - Timer px below them, so the blasts rise as the wipe climbs.
  if (R(16) == 0 && e.Work2 < 2) {
    s.Play(1, 0);
    const std::int32_t dx = R(128) - 64;
    const std::int32_t dy = R(48) - 24;
    s.CreateExplosion(Add(e.X, dx), Add(Add(e.Y, dy), Mul(160 - e.Timer, kPx)), 10);
  }
  // The jitter is set every frame, even after the burst zeroed the velocity, so the remains keep
  // drifting randomly until they are freed.
  e.VX = R(4096) - 2048;
  e.VY = R(512) - 256;
}

}  // namespace

int StartFinalBoss(CGameScene& s, int slot, int vx, int /*vy*/) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 254:
      StartBody(s, slot);
      break;
    case 228:
    case 229:
      StartPod(e);
      break;
    case 258:
      // vx carries the hatch index. The shell and the remains need no start and keep their slots
      // with 0.
      return StartHatch(e, vx);
    default:
      break;
  }
  return 0;
}

void StepFinalBoss(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 254:
      StepBody(s, slot);
      break;
    case 228:
    case 229:
      StepPod(s, e);
      break;
    case 257:
      StepShell(s, e);
      break;
    case 258:
      StepHatch(s, e);
      break;
    // Work2 starts at 0 because CreateEnemy clears the work fields, so the remains begin with the
    // flash.
    case 259:
      StepRemains(s, e);
      break;
    default:
      break;
  }
}
