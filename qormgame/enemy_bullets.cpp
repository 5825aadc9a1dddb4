// Enemy bullets: the fan fired by enemies and bosses, the per-frame step with the touch test and
// the automatic counter-burst, the angle helper, and the placing of explosions and debris.
#include <cmath>
#include <cstdlib>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

namespace {

constexpr double kTurn = 6.283185307;

// Bullets of kind 1 and above 15 are 16 pixels square, the others 32.
std::int32_t HalfSize(std::int32_t kind) { return (kind == 1 || kind > 15) ? 8 : 16; }

// The direction picture 5..12 nearest to angle a, in sixteenths of a turn folded onto eight.
std::int32_t DirectionKind(double a) {
  std::int32_t k = TruncToInt((a / gamelib::kPiTenDecimals * 16.0 + 1.0) / 2.0);
  if (k < 0) k += 8;
  k %= 8;
  // A direction more than a turn below zero would leave k negative: fold it fully.
  if (k < 0) k += 8;
  return k + 5;
}

}  // namespace

void CPlayScene::FireBullets(std::int32_t x, std::int32_t y, std::int32_t speed, std::int32_t kind,
                             std::int32_t count, double spread, double angle) {
  if (count < 1) return;
  double a;
  if (angle == AIM_AT_SHIP) {
    a = GetPointAngle(x, y, playerCentreX, playerCentreY) - (count - 1) * (spread / 2.0);
    if (a < 0) a += kTurn;
  } else {
    a = angle - (count - 1) * (spread / 2.0);
  }
  const std::int32_t h = HalfSize(kind);
  int next = 0;
  for (std::int32_t n = 0; n < count; ++n) {
    while (next < ENEMY_BULLETS && bullets[next].kind != 0) ++next;
    if (next >= ENEMY_BULLETS) return;
    BulletSlot& b = bullets[next];
    b.dx = TruncToInt(std::cos(a) * speed);
    b.dy = TruncToInt(std::sin(a) * speed);
    b.x = WrapMul(WrapSub(x, h), 4096);
    b.y = WrapMul(WrapSub(y, h), 4096);
    b.kind = kind == 5 ? DirectionKind(a) : kind;
    a += spread;
  }
}

std::int32_t CPlayScene::UpdateBullets() {
  std::int32_t hit = 0;
  for (int i = 0; i < ENEMY_BULLETS; ++i) {
    BulletSlot& b = bullets[i];
    if (b.kind == 0) {
      SetSprite(100 + i, 0, 0, 0, 0);
      continue;
    }
    if (b.kind > 29) {
      b.kind += 1;
      if (b.kind == 34) b.kind = 30;
    } else if (b.kind >= 16) {
      b.kind = b.kind == 16 ? 17 : 16;
      b.dx = TruncToInt(b.dx * 1.019);
      b.dy = TruncToInt(b.dy * 1.019);
    }
    const std::int32_t h = HalfSize(b.kind);
    b.x = WrapAdd(b.x, b.dx);
    b.y = WrapAdd(b.y, b.dy);
    b.screenX = b.x / 4096;
    b.screenY = b.y / 4096;
    SetSprite(100 + i, b.screenX, b.screenY, b.kind + 50, 1);
    if (b.screenX < -32 || b.screenX > 671 || b.screenY < -32 || b.screenY > 480) b.kind = 0;
    const std::int32_t cx = b.screenX + h;
    const std::int32_t cy = b.screenY + h;
    const std::int32_t ax = std::abs(cx - playerCentreX);
    const std::int32_t ay = std::abs(cy - playerCentreY);
    if (controlMode == 0 && playerTimer == 0 && chargeGauge >= 500 && ax < 14 && ay < 14) {
      FireRingBurst();
      chargeGauge = -500;
    }
    if (ax < 6 && ay < 6) hit = 1;
  }
  return hit;
}

void CPlayScene::SpawnExplosion(std::int32_t x, std::int32_t y) {
  SpawnObject(x, y, 1, -1, 0);
  SpawnObject(x, y, 1, -1, 0);
  SpawnObject(x, y, 2, -1, 0);
}

void CPlayScene::SpawnBigExplosion(std::int32_t x, std::int32_t y) {
  SpawnObject(x, y, 3, -1, 0);
  SpawnObject(x, y, 4, -1, 0);
}

void CPlayScene::SpawnDebris(std::int32_t x, std::int32_t y, std::int32_t n) {
  if (n <= 0) return;
  const std::int32_t range = WrapMul(12, n);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t r1 = Mod(Rand(), range);
    const std::int32_t r2 = Mod(Rand(), range);
    SpawnObject(x - r2, y - r1, 14, -1, i);
  }
}
