// The short-lived pieces of the final boss and its entrance: the picture strips (256), the darts
// (260), the flare (262) with its beam segments (261) and muzzle flash (255), the falling mines (263).
#include <cstdint>

#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;

namespace {

constexpr std::int32_t kPx = 1024;
constexpr std::int32_t kStripRest = 240 * kPx;
constexpr int kStripCount = 56;

int StartStrip(Enemy& e, int index, int speed) {
  // Only the 56 slices of the boss picture are strips.
  if (index < 0 || index >= kStripCount) {
    e.Type = 0;
    return -1;
  }
  e.VX = 0;
  e.VY = Mul(-512, speed);
  e.Timer = 0;
  e.Cell = 256 + index;
  e.Work2 = 0;
  return 0;
}

// A spring toward y = 240 px that also pulls the strip toward it, until the boss takes its place.
void StepStrip(CGameScene& s, Enemy& e) {
  if (e.Y < kStripRest) {
    e.VY = Add(e.VY, 477);
    e.Y = Add(e.Y, 2471);
  } else if (e.Y > kStripRest) {
    e.VY = Sub(e.VY, 477);
    e.Y = Sub(e.Y, 2471);
  }
  if (e.Timer > 400) {
    s.Play(43, 0);
    e.Type = 0;
  }
  e.Timer = Add(e.Timer, 1);
}

void StepDart(Enemy& e) {
  e.Cell = 351 - e.Timer / 2;
  if (e.Timer < 7) {
    e.Timer += 1;
  } else {
    e.VX = e.Work4;
    e.Flags = EF_NOTARGET;
  }
}

void StartFlare(CGameScene& s, int slot, Enemy& e) {
  e.VX = e.VY = 0;
  e.Timer = 0;
  const std::int32_t x = e.X, y = e.Y;
  for (int i = 0; i < 10; ++i) s.CreateEnemy(Sub(x, (96 + 64 * i) * kPx), y, 261, 0, 0, slot, -1);
  s.CreateEnemy(Add(x, 64 * kPx), y, 255, 0, 0, -1, -1);
}

// The flare and its beam segments: 13 frames of cells base, base, base + 1, ...
void StepThirteenFrames(Enemy& e, int base) {
  e.Cell = base + e.Timer / 2;
  if (e.Timer == 12) e.Type = 0;
  e.Timer = Add(e.Timer, 1);
}

void StepMuzzleFlash(Enemy& e) {
  e.Cell = 248 + e.Timer;
  e.Timer = Add(e.Timer, 1);
  if (e.Timer > 7) e.Type = 0;
}

void StepMine(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, Add(16000, s.Rank));
  if (e.Timer > 166000) {
    e.Timer = Sub(e.Timer, 166000);
    const std::int32_t dx = R(32768) - 16384;
    const std::int32_t dy = R(32768) - 16384;
    const double a = 4.8 + R(512) * 0.001;
    const std::int32_t speed = Add(s.RankSpeed, R(8192));
    s.CreateEnemyBullet(Add(e.X, dx), Add(e.Y, dy), speed, 103, 1, 1.0, a);
  }
}

}  // namespace

int StartFinalBossEffect(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 256:
      return StartStrip(e, vx, vy);
    case 260:
      e.Timer = 0;
      e.Work4 = Sub(0, vx);
      e.VX = -4096;
      e.VY = 0;
      break;
    case 262:
      StartFlare(s, slot, e);
      break;
    case 263:
      e.VX = -4096;
      e.VY = 8192;
      e.Timer = 0;
      break;
    default:
      break;
  }
  return 0;
}

void StepFinalBossEffect(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 255:
      StepMuzzleFlash(e);
      break;
    case 256:
      StepStrip(s, e);
      break;
    case 260:
      StepDart(e);
      break;
    case 261:
      StepThirteenFrames(e, 236);
      break;
    case 262:
      StepThirteenFrames(e, 242);
      break;
    case 263:
      StepMine(s, e);
      break;
    default:
      break;
  }
}
