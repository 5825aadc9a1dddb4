// The boss of stage 3 (type 220) with its arm (221) and the arm's projectiles (222), its two cores
// (223, 225), its lobbed bombs (224), and the picture carrier (227) that other bosses share.
#include <algorithm>
#include <cmath>

#include "gamelib/pi.h"
#include "vntr2/enemies/boss_common.h"
#include "vntr2/enemies/enemy_behaviours.h"

using namespace vntr2_enemy;
using namespace vntr2_boss;

namespace {

// Start220 sets cell 272 to the 240 x 336 block at the origin of slot 3, and hands it to the 227
// carrier as its cell.
constexpr int kBossPicture = 272;

// Boss states (Work2).
enum : int {
  kEntry = 0,
  kCircling = 1,
  kHopping = 2,
  kSeekers = 3,
  // States from kEscape on form the second phase. Step220 leaves the first-phase states for
  // kEscape once, when e.Hp drops below 12000.
  kEscape = 10,
  kCharge = 11,
  kSweepBack = 12,
  kHopping2 = 13,
  kStream = 14,
  kLineUp = 15,
};

// Arm states (Work2).
enum : int { kArmRest = 0, kDrawBack = 1, kStrike = 2, kFire = 3, kRecoil = 4, kReturn = 5 };

// Every part gets this slot as its parent, but only the 223 core's slot is kept in Child. The 227
// carrier is given 220 as the type to follow and kBossPicture as its cell.
void Start220(CGameScene& s, int slot, Enemy& e) {
  s.SetCell(kBossPicture, 0, 0, 240, 336, 3);
  e.VX = -2048;
  // VY loses 128 a frame in kEntry, so starting from 8192 the entry lasts 65 frames before
  // circling starts.
  e.VY = 8192;
  e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
  e.Child = Spawn(s, e, 223, 0, 0, 0, 0, slot);
  Spawn(s, e, 227, 0, 0, 220, kBossPicture, slot);
  Spawn(s, e, 225, 0, 0, 0, 0, slot);
  Spawn(s, e, 221, 0, 0, 0, 0, slot);
}

// Fire rule of the circling state: the lower the hit points, the faster the accumulator fills.
void FireA(CGameScene& s, Enemy& e) {
  // The gain per frame is Rank / 5992 + 32 - e.Hp / 1012. At Rank 0 and e.Hp 20240 it is 12, so
  // the first volley comes after 129 frames and then one about every 72. A gain of zero or less
  // means no volley at all.
  e.Work1 = Add(e.Work1, Sub(s.Rank / 5992 + 32, e.Hp / 1012));
  if (e.Work1 <= 1540) return;
  e.Work1 -= 860;
  const int n = Div(Add(s.Rank, 22780), 32768) * 2 + 1;
  Bullet(s, e, -32, 32, Mul(2, s.RankSpeed), 104, 4, 0.23, AIM_AT_TARGET);
  Bullet(s, e, -32, 32, s.RankSpeed, 103, n, 0.33, AIM_AT_TARGET);
}

// Seekers from the two muzzles at frames 40 and 120, and from Rank 10000 on also at 69 and 149.
void SeekersB(CGameScene& s, Enemy& e) {
  // One seeker per muzzle below Rank 30800, two from 30800 and three from 61600; the later burst
  // has at most two. k runs 0, 5, 3 for i = 0, 1, 2.
  int n = std::min(3, s.Rank / 30800 + 1);
  if (Mod(e.Timer, 80) == 40 && e.Timer < 180) {
    e.VX = e.VY = 0;
    for (int i = 0; i < n; ++i) {
      const int k = (5 * i) % 7;
      Spawn(s, e, 64, 8, -56, 34 + k, 64 - 4 * i);
      Spawn(s, e, 64, -64, -64, 34 + k, 64 + 4 * i);
    }
  }
  n = std::min(n, 2);
  if (Mod(e.Timer, 80) == 69 && e.Timer < 180 && s.Rank > 10000) {
    for (int i = 0; i < n; ++i) {
      const int k = (5 * i) % 7;
      Spawn(s, e, 64, 8, -56, 34 + k, 192 + 4 * i);
      Spawn(s, e, 64, -64, -64, 34 + k, 192 - 4 * i);
    }
  }
}

// One random direction shared by both muzzles.
void SprayC(CGameScene& s, const Enemy& e) {
  // The window opens earlier as Rank grows: frames 111 to 209 at Rank 0, and 71 to 209 at Rank
  // 20000.
  if (e.Timer < 210 && e.Timer > 110 - s.Rank / 500) {
    const double a = 1.6 + R(30720) / 1024.0;
    Bullet(s, e, 8, -56, s.RankSpeed, 101, 1, 1.0, a);
    Bullet(s, e, -64, -64, s.RankSpeed, 101, 1, 1.0, a);
  }
}

void StreamD(CGameScene& s, Enemy& e) {
  if (e.Timer > 30) {
    e.VX = e.VY = 0;
    // The count falls as Timer grows. At Rank 0 it is 1 from frame 31 to 116 and 0 afterwards, so
    // the stream dries up.
    const int count = Div(Add(s.Rank, Mul(Sub(400, e.Timer), 100)), 28384);
    if (count > 0)
      Bullet(s, e, -48, 48, Add(s.RankSpeed, e.Work4), 107, count, 1.0, Aim(s, e) + (e.Work1 - 40) / 20.0);
  }
  e.Work1 = Add(Mod(e.Work1, 40), e.Work3);
  if (Mod(e.Timer, 4) == 0) {
    e.Work3 = R(8) + 8;
    e.Work4 = R(8192);
  }
}

// A hop toward a random point of the box (x0 .. x0+w, y0 .. y0+h) pixels over 30 frames, a stop, and
// the arm's signal, on a 50-frame period.
void Hop(Enemy& e, int x0, int w, int y0, int h, int signal) {
  // The move set at 8 is cleared at 42, and the signal at 48 starts the arm's attack of that
  // number. Over the 240 frames of a hop state this gives five moves and four signals, and
  // Recentre replaces the fifth move.
  switch (Mod(e.Timer, 50)) {
    case 8: {
      const std::int32_t x = Px(R(w) + x0);
      e.VX = Div(Sub(x, e.X), 30);
      const std::int32_t y = Px(R(h) + y0);
      e.VY = Div(Sub(y, e.Y), 30);
      break;
    }
    case 42:
      e.VX = e.VY = 0;
      break;
    case 48:
      e.Work5 = signal;
      break;
    default:
      break;
  }
}

// Heads for (500, 240) pixels over 40 frames and restarts the counters.
void Recentre(Enemy& e, int state) {
  e.VX = Div(Sub(Px(500), e.X), 40);
  e.VY = Div(Sub(Px(240), e.Y), 40);
  e.Work3 = e.Work1 = e.Timer = 0;
  e.Work2 = state;
}

void StateStep220(CGameScene& s, Enemy& e) {
  // The first phase loops kEntry, kCircling, kHopping, kSeekers. The second phase runs kEscape,
  // kCharge, kSweepBack, kHopping2, kStream, kLineUp and then back to kCharge, so kEscape happens
  // only once.
  switch (e.Work2) {
    case kEntry:
      e.VY = Sub(e.VY, 128);
      if (e.VY < 0) e.Work2 = kCircling;
      break;
    case kCircling:
      e.Timer = Add(e.Timer, 1);
      e.VX = Trunc(std::cos(e.Timer / 16) * 2048);
      e.VY = Trunc(std::sin(e.Timer / 16) * 2048);
      if (Mod(e.Timer, 60) == 16) e.Work5 = 1;
      FireA(s, e);
      if (e.Timer > 240) {
        e.Work2 = kHopping;
        e.Timer = 0;
      }
      break;
    case kHopping:
      e.Timer = Add(e.Timer, 1);
      Hop(e, 400, 160, 100, 240, 2);
      if (e.Timer > 240) Recentre(e, kSeekers);
      break;
    case kSeekers:
      e.Timer = Add(e.Timer, 1);
      if (e.Timer > 240) {
        e.Work2 = kEntry;
        e.Work1 = e.Timer = 0;
      }
      SeekersB(s, e);
      break;
    case kEscape:
      e.Timer = Add(e.Timer, 1);
      if (Mod(e.Timer, 4) == 0 && e.X < Px(1000)) {
        s.Play(1, 0);
        const int dx = R(128) - 64;
        const int dy = R(96) - 48;
        s.CreateExplosion(Add(e.X, dx), Add(e.Y, dy), 10);
      }
      e.VY = 0;
      e.VX = 16384;
      if (e.X > Px(1600)) {
        e.Work2 = kCharge;
        PictureCopy(s, 400, 0, 128, 176, 48, 0);
        e.X = Px(800);
        s.Play(41, 0);
      }
      break;
    case kCharge:
      e.VX = -16384;
      if (e.X < Px(64)) {
        e.Work2 = kSweepBack;
        // Work1 restarts at -400 as the bomb accumulator. At Rank 0 it gains 100 a frame, so the
        // first bomb is thrown on frame 26 and later ones every 22 frames, only while X is left of
        // 280 pixels.
        e.Work1 = -400;
      }
      break;
    case kSweepBack:
      e.VX = 3196;
      e.Work1 = Add(e.Work1, 100 + s.Rank / 800);
      if (e.Work1 > 2100 && e.X < Px(280)) {
        e.Work1 = 0;
        Spawn(s, e, 224, -48, 48, 0, 0);
      }
      if (e.X > Px(400)) {
        e.Work2 = kHopping2;
        e.Timer = 0;
        e.VX = 0;
      }
      break;
    case kHopping2:
      e.Timer = Add(e.Timer, 1);
      Hop(e, 500, 100, 160, 120, 3);
      if (e.Timer < 241) SprayC(s, e);
      if (e.Timer >= 241) Recentre(e, kStream);
      break;
    case kStream:
      e.Timer = Add(e.Timer, 1);
      StreamD(s, e);
      if (e.Timer > 240) {
        e.Work2 = kLineUp;
        e.Work1 = e.Timer = 0;
      }
      break;
    case kLineUp:
      e.Timer = Add(e.Timer, 1);
      if (e.Y < s.AimY) e.VY = 2048;
      if (e.Y > s.AimY) e.VY = -2048;
      if (e.Timer > 98) {
        e.VX = Add(e.VX, 119);
        e.VY = 0;
      }
      if (e.Timer > 114) {
        e.Work2 = kCharge;
        s.Play(41, 0);
        e.Work1 = e.Timer = 0;
      }
      break;
    default:
      break;
  }
}

void Step220(CGameScene& s, Enemy& e) {
  // Work5 is cleared first, so a signal set below lasts one boss step, and the arm, reading it
  // from its own slot, acts on it once.
  e.Work5 = 0;
  StateStep220(s, e);
  if (e.Work2 < kEscape && e.Hp < 12000) {
    e.Timer = 0;
    e.Work2 = kEscape;
  }
  if (Mod(e.Timer, 10) == 0) {
    PictureCopy(s, 352, 128, 48, 32, 64, 176);
  } else if (Mod(e.Timer, 10) == 5) {
    PictureCopy(s, 352, 160, 48, 32, 64, 176);
  }
}

// Projectiles of the arm's fan, to the left and fanned out above and below.
void ArmFan(CGameScene& s, const Enemy& e) {
  // The two loops give 2n - 1 projectiles, with the middle one at exactly the constant. Their
  // step, (20 - n) * 0.04, narrows as n grows: 0.72 at n = 2 (Rank 0) and 0.08 at n = 18.
  const int n = std::min(18, s.Rank / 24000 + 2);
  const double v = s.RankSpeed * 2.4;
  for (int i = 0; i < n; ++i) {
    const double a = gamelib::kPiTenDecimals - (20 - n) * i * 0.04;
    Spawn(s, e, 222, 0, 0, Trunc(std::cos(a) * v), Trunc(std::sin(a) * v));
  }
  for (int i = 1; i < n; ++i) {
    const double a = gamelib::kPiTenDecimals + (20 - n) * i * 0.04;
    Spawn(s, e, 222, 0, 0, Trunc(std::cos(a) * v), Trunc(std::sin(a) * v));
  }
}

void ArmAttack(CGameScene& s, Enemy& e) {
  // Work3 is the signal the arm took from the boss: 1 from kCircling, 2 from kHopping and 3 from
  // kHopping2.
  switch (e.Work3) {
    case 1:
      e.VX = Sub(e.VX, 2048);
      s.Play(40, 0);
      ArmFan(s, e);
      break;
    case 2: {
      s.Play(41, 0);
      const double b = Aim(s, e);
      // Rank 0 gives 12 pairs. Each pair is faster than the last by 128 and 158, which stretches
      // the burst along its aim.
      const int n = s.Rank / 4096 + 12;
      for (int i = 0; i < n; ++i) {
        const double a1 = b + (R(256) - 128) * 0.001;
        Bullet(s, e, -48, 0, Trunc(s.RankSpeed * 1.7 + 128 * i), 105, 1, 1.0, a1);
        const double a2 = b + (R(256) - 128) * 0.008;
        Bullet(s, e, -48, 0, Trunc(s.RankSpeed * 1.2 + 158 * i), 105, 1, 1.0, a2);
      }
      break;
    }
    case 3: {
      e.VX = Sub(e.VX, 2048);
      s.Play(40, 0);
      const int n = s.Rank / 5120 + 4;
      for (int i = 0; i < n; ++i) {
        const double c = Aim(s, e) + (R(256) - 128) * 0.002;
        R(Mul(2, s.RankSpeed));  // drawn and not used
        const double a1 = c + (R(256) - 128) * 0.003;
        Bullet(s, e, -48, 0, Trunc(s.RankSpeed * 1.4 + 188 * i), 106, 3, 1.0, a1);
        const double a2 = c + (R(256) - 128) * 0.008;
        Bullet(s, e, -48, 0, Trunc(s.RankSpeed * 1.7 + 188 * i), 106, 2, 0.06 * i, a2);
      }
      break;
    }
    default:
      break;
  }
}

void Step221(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, Px(120));
  e.Y = Sub(boss.Y, Px(64));
  // A wrecked boss keeps the arm but puts it back to rest before the signal check; any other type
  // removes the arm.
  if (boss.Type != 220) {
    if (boss.Type != kWreck) {
      e.Type = 0;
      return;
    }
    e.Work2 = kArmRest;
  }
  if (boss.Work5 >= 1 && boss.Work5 <= 3) {
    e.Work2 = kDrawBack;
    e.Work3 = boss.Work5;
  }
  switch (e.Work2) {
    // From rest, VX passes 8192 after 17 frames (8704), and kStrike then takes 5 frames down to
    // -1536 before the attack fires once.
    case kDrawBack:
      e.VX = Add(e.VX, 512);
      if (e.VX > 8192) e.Work2 = kStrike;
      break;
    case kStrike:
      e.VX = Sub(e.VX, 2048);
      if (e.VX < 0) e.Work2 = kFire;
      break;
    case kFire:
      ArmAttack(s, e);
      e.Work2 = kRecoil;
      break;
    case kRecoil:
      e.VX = Sub(e.VX, 2048);
      if (e.VX < -4096) e.Work2 = kReturn;
      break;
    case kReturn:
      e.VX = Add(e.VX, 128);
      if (e.VX > 0) {
        e.Work2 = kArmRest;
        e.VX = 0;
      }
      break;
    default:
      break;
  }
}

void Step223(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, Px(8));
  e.Y = Add(boss.Y, Px(67));
  if (LeaveUnlessParent(e, boss, 220)) return;
  e.Timer = Mod(Add(e.Timer, 1), 7);
  if (e.Timer == 2) e.Cell = Add(e.Cell, 1);
  if (e.Timer == 6) e.Cell = Sub(e.Cell, 1);
}

void Step225(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = boss.X;
  e.Y = Sub(boss.Y, Px(136));
  LeaveUnlessParent(e, boss, 220);
}

// The lobbed bomb falls back and bursts into a ring at a random angle and random single bullets.
void Step224(CGameScene& s, Enemy& e) {
  e.VY = Add(e.VY, 256);
  e.Timer = Sub(e.Timer, 1);
  if (e.Timer >= 0) return;
  // m is 0 at Rank 0, giving a ring of 6 evenly spaced bullets and 10 single ones. At Rank 12000 m
  // is 1, giving 7 and 11.
  const int m = Div(Add(s.Rank, 16000), 28000);
  const double ring = R(65536);
  Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 2.4), 106, m + 6, 6.2831 / (m + 6), ring);
  for (int i = 0; i <= m + 9; ++i) {
    const double a = R(65536);
    Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 1.6), 101, 1, 1.0, a);
  }
  e.Type = 0;
}

void Step227(CGameScene& s, Enemy& e) {
  const Enemy& parent = s.EnemyAt(e.Parent);
  e.X = parent.X;
  e.Y = parent.Y;
  LeaveUnlessParent(e, parent, e.Work4);
}

}  // namespace

// For 227, vx is stored as the type to follow and vy as the cell. Types 223 and 225 need no setup
// here.
int StartStage3Boss(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 220:
      Start220(s, slot, e);
      break;
    case 221:
    case 222:
      e.VX = vx;
      e.VY = vy;
      break;
    case 224:
      e.Timer = 20;
      e.VX = -512;
      e.VY = Sub(-6144, R(8192));
      break;
    case 227:
      e.VX = e.VY = 0;
      e.Work4 = vx;
      e.Cell = vy;
      break;
    default:
      break;
  }
  return e.Type == 0 ? -1 : 0;
}

void StepStage3Boss(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  // Type 222 has no step here, so its projectiles keep the VX and VY set at creation.
  switch (e.Type) {
    case 220:
      Step220(s, e);
      break;
    case 221:
      Step221(s, e);
      break;
    case 223:
      Step223(s, e);
      break;
    case 224:
      Step224(s, e);
      break;
    case 225:
      Step225(s, e);
      break;
    case 227:
      Step227(s, e);
      break;
    default:
      break;
  }
}
