// The boss of stage 4 (type 230) with its turret (236) and top part (239), and what it throws out:
// flame particles (232), warning markers (233) with their beams (235), the sweeping shape (234),
// the flame blast (237) and the blast projectile (238). Its picture rides on the carrier 227.
#include <algorithm>
#include <cmath>

#include "gamelib/pi.h"
#include "vntr2/enemies/boss_common.h"
#include "vntr2/enemies/enemy_behaviours.h"

using namespace vntr2_enemy;
using namespace vntr2_boss;

namespace {

constexpr int kNoPicture = 1001;
constexpr int kMarkerCount = 9;

// Boss states (Work2).
enum : int {
  kRise = 0,
  kWeave = 1,
  kFlame = 2,
  kHunt = 3,
  kWeaveSpirals = 11,
  kTwinStream = 12,
  kExit = 100,
  kBarrage = 101,
  kDropIn = 102,
};

void Start230(CGameScene& s, int slot, Enemy& e) {
  e.VX = 0;
  e.VY = -16384;
  e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
  Spawn(s, e, 236, 0, 0, 0, 0, slot);
  Spawn(s, e, 239, 0, 0, 0, 0, slot);
  Spawn(s, e, 227, 0, 0, 230, 690, slot);
}

// A spring around x = 500 pixels whose two accelerations (Work4, Work5) swing the boss to and fro.
void Weave(Enemy& e) {
  if (e.X < Px(500)) e.VX = Add(e.VX, 114);
  if (e.X > Px(500)) e.VX = Sub(e.VX, 114);
  e.Work4 = e.VX < 0 ? Add(e.Work4, 94) : Sub(e.Work4, 94);
  e.VX = Add(e.VX, e.Work4);
  e.Work5 = e.VY < 0 ? Add(e.Work5, 94) : Sub(e.Work5, 94);
  e.VY = Add(e.VY, e.Work5);
}

// Two seekers each 50 frames, and a cross of four bombs in the last frames of the period.
void SeekersAndBombsE(CGameScene& s, Enemy& e) {
  if (e.Timer >= 201) return;
  const int k = Mod(e.Timer, 50);
  if (k == 0) {
    e.Work1 = R(65536);
    Spawn(s, e, 64, 0, 0, 24, 32);
    Spawn(s, e, 64, 0, 0, 24, 160);
  }
  if (k > 47 - s.Rank / 11000) {
    const double a = e.Work1 + k / 6.0;
    const std::int32_t u = Trunc(std::cos(a) * (60 - k) * 384.0);
    const std::int32_t v = Trunc(std::sin(a) * (60 - k) * 384.0);
    Spawn(s, e, 63, 0, 0, u, v);
    Spawn(s, e, 63, 0, 0, v, Sub(0, u));
    Spawn(s, e, 63, 0, 0, Sub(0, u), Sub(0, v));
    Spawn(s, e, 63, 0, 0, Sub(0, v), u);
  }
}

// A sweep of flames and bullets back and forth over the left.
void FlameF(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, e.Work3);
  if (e.Work1 > 64) e.Work3 = -1;
  if (e.Work1 < 1) e.Work3 = 1;
  const double a = gamelib::kPiTenDecimals + e.Work1 / 64.0 + R(32) * 0.004;
  if (Mod(e.Timer, 7) == 2) Bullet(s, e, 0, 48, Add(s.RankSpeed, R(4096)), 101, 2, 0.09, a - 0.5);
  if (Mod(e.Timer, 2) != 0) {
    const double v = s.Rank / 24 + 8192;
    Spawn(s, e, 232, 0, -48, Trunc(std::cos(a - 1) * v), Trunc(std::sin(a - 1) * v));
  }
  if (e.Y < Px(200)) e.VY = Add(e.VY, 128);
  if (e.Y > Px(280)) e.VY = Sub(e.VY, 128);
}

// Closes in on the target's height; a flame blast, a 13-frame hold, then a recoil (and a fan once
// the turret is gone).
void HuntG(CGameScene& s, Enemy& e) {
  e.VY = e.Y > Sub(s.AimY, Px(32)) ? Sub(e.VY, 4512) : Add(e.VY, 4512);
  e.VY = Div(e.VY, 2);
  e.VX = e.X > Add(s.AimX / 5, Px(500)) ? Sub(e.VX, 5512) : Add(e.VX, 5512);
  e.VX = Div(e.VX, 2);
  const int k = Mod(e.Timer, 60 - s.Rank / 10000);
  if (e.Work4 < 1) {
    if (e.Timer > 32 && k == 8) {
      s.Play(40, 0);
      Spawn(s, e, 237, -64, 0, 0, 0);
      Spawn(s, e, 238, -64, 16, 0, 0);
      e.Work4 = 13;
    }
    return;
  }
  e.VX = e.VY = 0;
  e.Work4 -= 1;
  if (e.Work4 != 0) return;
  e.VX = 34144;
  if (e.Work5 != 0) return;
  double c = 0.1;
  for (int i = 1; i < s.Rank / 10000 + 3; ++i) {
    Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 2.5 - 256 * i), 105, 2, 3 * c, 3.14);
    Bullet(s, e, 0, 0, Sub(Mul(2, s.RankSpeed), 256 * i), 105, 2, 5 * c, 3.14);
    Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 1.5 - 256 * i), 105, 2, 7 * c, 3.14);
    c += 0.12;
  }
}

// Warning markers at random heights on the right, at most nine.
void BarrageH(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, 8 + s.Rank / 5096);
  if (e.Work1 <= 92) return;
  e.Work1 = 0;
  const std::int32_t y = Px(R(460) + 10);
  const std::int32_t x = Px(R(40) + 568);
  s.CreateEnemy(x, y, 233, e.Work3, 0, -1, -1);
  e.Work3 = std::min(e.Work3 + 1, kMarkerCount);
}

// Two spirals turning opposite ways.
void SpiralsI(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, 40 + s.Rank / 750);
  if (e.Work1 <= 190 || e.Timer >= 200) return;
  e.Work1 -= 190;
  for (int i = 0; i < 4; ++i) {
    Bullet(s, e, 0, 40, Trunc(s.RankSpeed * 1.4 + 256 * i), 104, 1, 1.0, e.Timer / 8.0 + i / 20.0);
    Bullet(s, e, 0, 40, Add(384 * i, Mul(2, s.RankSpeed)), 104, 1, 1.0, -(e.Timer / 8.0) - i / 20.0);
  }
}

// An aimed pair every frame whose opening breathes, and a heavier pair now and then.
void TwinStreamJ(CGameScene& s, Enemy& e) {
  e.Work4 = Mod(Add(e.Work4, 27), 628);
  R(256);  // drawn and not used
  const double spread = 1.0 - std::sin(e.Work4 / 100) * (s.Rank + 65000.0) / 150000;
  Bullet(s, e, -16, -48, Mul(3, s.RankSpeed), 109, 2, spread, AIM_AT_TARGET);
  e.Work1 = Add(e.Work1, 200 + s.Rank / 90);
  if (e.Work1 > 10000) {
    Bullet(s, e, -16, -48, Mul(3, s.RankSpeed), 102, 1, 0.25, AIM_AT_TARGET);
    Bullet(s, e, -16, -48, Trunc(s.RankSpeed * 3.4), 102, 1, 0.25, AIM_AT_TARGET);
    e.Work1 = 0;
  }
  if (e.Y < Px(230)) e.VY = Add(e.VY, 98);
  if (e.Y > Px(250)) e.VY = Sub(e.VY, 98);
}

// The start of a weaving state.
void ToWeave(Enemy& e, int state) {
  e.Work2 = state;
  e.Timer = 0;
  e.VX = 1944;
  e.VY = 3010;
}

// The start of the flame breath or the twin stream.
void ToStream(Enemy& e, int state, std::int32_t vy) {
  e.Work2 = state;
  e.Timer = e.Work1 = 0;
  e.Work3 = 1;
  e.Work4 = -1977;
  e.VX = 0;
  e.VY = vy;
}

// The start of the hunt or the exit.
void ToStill(Enemy& e, int state) {
  e.Work2 = state;
  e.Timer = e.Work4 = e.Work5 = 0;
  e.VX = e.VY = 0;
}

void Step230(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  switch (e.Work2) {
    case kRise:
      e.VY = Add(e.VY, 328);
      if (e.Y < Px(240)) ToWeave(e, kWeave);
      break;
    case kWeave:
      Weave(e);
      SeekersAndBombsE(s, e);
      if (e.Timer > 240) ToStream(e, e.Hp < 13600 ? kTwinStream : kFlame, -1096);
      break;
    case kFlame:
      FlameF(s, e);
      if (e.Timer > 240) ToStill(e, kHunt);
      break;
    case kHunt:
      HuntG(s, e);
      if (e.Timer > 230) ToStill(e, kExit);
      break;
    case kExit:
      e.VX = Add(e.VX, 277);
      e.VY = 0;
      if (e.X > Px(900)) {
        e.Work2 = kBarrage;
        e.VX = 0;
        e.Timer = 0;
        e.Work1 = 92;
        e.Work3 = 0;
        s.CreateEnemy(Px(680), Px(240), 234, 0, 0, -1, -1);
        s.Play(42, 0);
      }
      break;
    case kBarrage:
      BarrageH(s, e);
      if (e.Timer > 170 || e.Work3 == kMarkerCount) {
        e.Work2 = kDropIn;
        e.X = Px(500);
        e.Y = Px(-288);
      }
      break;
    case kDropIn:
      e.VY = Add(e.VY, 477);
      if (e.Y > Px(220)) ToWeave(e, e.Hp < 16000 ? kWeaveSpirals : kWeave);
      break;
    case kWeaveSpirals:
      Weave(e);
      SpiralsI(s, e);
      if (e.Timer > 240) ToStream(e, kTwinStream, -4096);
      break;
    case kTwinStream:
      TwinStreamJ(s, e);
      if (e.Timer > 240) ToStill(e, kHunt);
      break;
    default:
      break;
  }
}

// The turret holds back the boss's fan while it lives and fires homing missiles in the hunt.
void Step236(CGameScene& s, Enemy& e) {
  Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, Px(56));
  e.Y = Sub(boss.Y, Px(24));
  if (LeaveUnlessParent(e, boss, 230)) return;
  if (boss.Work2 != kHunt) return;
  boss.Work5 = 1;
  e.Timer = Add(e.Timer, 1);
  if (e.Timer <= 24) return;
  e.Timer = 0;
  for (int i = 0; i <= s.Rank / 41192 + 2; ++i) Spawn(s, e, 62, 0, 0, R(65536), 4096 + 512 * i);
}

void Step239(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  e.X = Sub(boss.X, Px(8));
  e.Y = Sub(boss.Y, Px(120));
  LeaveUnlessParent(e, boss, 230);
}

void Step232(Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  if (Mod(e.Timer, 8) == 0) e.Work1 = Add(e.Work1, 1);
  e.Cell = Mod(e.Timer, 2) == 0 ? Add(e.Work1, 2) : e.Work1;
  if (e.Timer > 47) e.Type = 0;
}

// The marker blinks its index, then launches a beam along its row from the right.
void Step233(CGameScene& s, Enemy& e) {
  e.Timer = Sub(e.Timer, 1);
  e.Cell = e.Timer % 2 == 0 ? kNoPicture : e.Work1;
  if (e.Timer >= 0) return;
  s.CreateEnemy(Px(900), e.Y, 235, 0, 0, -1, -1);
  e.Type = 0;
}

void Step237(Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  if (e.Timer == 2) {
    e.Flags = EF_NOTARGET;
    e.Cell = Add(e.Cell, 1);
  }
  if (e.Timer == 5) {
    e.Flags = EF_NOTARGET | EF_NOCONTACT;
    e.Cell = Sub(e.Cell, 1);
  }
  if (e.Timer > 7) e.Type = 0;
}

void Step238(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  e.Cell = Mod(e.Timer, 2) == 0 ? 709 : kNoPicture;
  e.VX = Sub(-8192, s.Rank / 10);
}

}  // namespace

int StartStage4Boss(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 230:
      Start230(s, slot, e);
      break;
    case 232:
      e.VX = vx;
      e.VY = vy;
      e.Timer = 0;
      e.Work1 = e.Cell;
      break;
    case 233:
      e.VX = e.VY = 0;
      e.Timer = std::max(2, 24 - s.Rank / 10000);
      e.Work1 = 700 + std::min(vx, 8);
      break;
    case 234:
      e.VX = -50000;
      e.VY = 0;
      e.Timer = 0;
      break;
    case 235:
      e.VX = -90000;
      e.VY = 0;
      break;
    default:
      break;
  }
  return e.Type == 0 ? -1 : 0;
}

void StepStage4Boss(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 230:
      Step230(s, e);
      break;
    case 232:
      Step232(e);
      break;
    case 233:
      Step233(s, e);
      break;
    case 234:
    case 235:
      if (e.X < Px(-320)) e.Type = 0;
      break;
    case 236:
      Step236(s, e);
      break;
    case 237:
      Step237(e);
      break;
    case 238:
      Step238(s, e);
      break;
    case 239:
      Step239(s, e);
      break;
    default:
      break;
  }
}
