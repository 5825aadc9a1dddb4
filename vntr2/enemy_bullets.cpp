// Enemy bullets and the falling score items in the same pool: fans fired straight or aimed, the
// per-type motion and animation, the player tests (pickup, graze, automatic bomb, hit) and the
// clearing of every bullet into items.
#include <cmath>
#include <cstdint>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/enemy_bullet_tables.h"
#include "vntr2/game_scene.h"

using vntr2_enemy::Add;
using vntr2_enemy::Distance;
using vntr2_enemy::Div;
using vntr2_enemy::Mod;
using vntr2_enemy::Trunc;

namespace {

// Each record i owns two sprite entries, 40 + i for a bullet and 360 + i for an item. The one not
// in use is cleared each frame.
constexpr int kBulletEntry = 40;
constexpr int kItemEntry = 360;

// The nearest of 16 directions of angle a (0 = right, clockwise on screen).
int Direction(double a) {
  // Trunc, then +1 and /2, rounds to the nearest step. A negative result is moved up by 8.
  int n = Trunc((a / gamelib::kPiFull * 16 + 1) / 2);
  if (n < 0) n += 8;
  return n;
}

const BulletStart* FindStart(int type) {
  for (const BulletStart& s : kBulletStarts)
    if (s.Type == type) return &s;
  return nullptr;
}

// A cell matching neither entry becomes CellA. Types not in the table keep their cell.
void Blink(EnemyBullet& b) {
  for (const BulletBlink& blink : kBulletBlinks) {
    if (blink.Type == b.Type) {
      b.Cell = b.Cell == blink.CellA ? blink.CellB : blink.CellA;
      return;
    }
  }
}

// The per-frame behaviour of a bullet's type, after its move.
void StepBullet(const CGameScene& s, EnemyBullet& b) {
  switch (b.Type) {
    case 108:
      ++b.Cell;
      if (b.Cell >= kFourFrameEnd) b.Cell = kFourFrameFirst;
      break;
    case BULLET_TURNING:
      // The needle's cell is 156 plus a frame that cycles 0..7.
      b.Cell = Add(b.Work1, b.Work0);
      b.Work0 = Mod(Add(b.Work0, 1), 8);
      break;
    case 202:
      Blink(b);
      // Grows 1/64 per frame. Integer division leaves components below 64 unchanged.
      b.VX = Add(b.VX, b.VX / 64);
      b.VY = Add(b.VY, b.VY / 64);
      break;
    case 207:
      b.VX = Add(b.VX, b.VX / 32);
      b.VY = Add(b.VY, b.VY / 32);
      break;
    case 252:
      Blink(b);
      b.Work0 = Add(b.Work0, 1);
      // Slows by 1/32 only during the first 63 frames.
      if (b.Work0 < 64) {
        b.VX -= b.VX / 32;
        b.VY -= b.VY / 32;
      }
      break;
    case BULLET_STOPPABLE:
      if (s.TimeStop == 1) {
        b.VX = b.VY = 0;
      } else {
        // The speed is kept in Work0 and Work1, so the bullet resumes after a time stop.
        b.VX = b.Work0;
        b.VY = b.Work1;
      }
      break;
    case BULLET_ITEM:
      // Gravity for items.
      b.VY = Add(b.VY, 128);
      break;
    default:
      Blink(b);
      break;
  }
}

}  // namespace

void CGameScene::CreateEnemyBullet(int x, int y, int speed, int type, int count, double spread,
                                   double angle) {
  if (count < 1) return;
  // A type-321 fan is dropped entirely if any player is within 64 pixels on both axes.
  if (type == BULLET_STOPPABLE_NEAR) {
    for (const Player& p : Players)
      if (Distance(x, p.X) < kNearFiring && Distance(y, p.Y) < kNearFiring) return;
  }
  double a = angle;
  if (angle == AIM_AT_TARGET) {
    const Player& target = Players[TargetPlayer == 1 ? 1 : 0];
    a = GetAngle(x, y, target.X, target.Y);
  }
  // Centres the fan. For example, count 3, spread 0.4 and angle 0 give 5.883, 6.283 and 6.683.
  // Only one wrap is applied, which cos and sin tolerate.
  a -= (count - 1) * spread / 2;
  if (a < 0) a += 6.283185307;
  // next carries over between bullets. Once the pool is full, the rest of the fan is dropped.
  int next = 0;
  for (int i = 0; i < count; ++i, a += spread) {
    while (next < ENEMY_BULLET_COUNT && EnemyBullets[next].Type != 0) ++next;
    if (next == ENEMY_BULLET_COUNT) return;
    EnemyBullet& b = EnemyBullets[next];
    b.VX = Trunc(std::cos(a) * speed);
    b.VY = Trunc(std::sin(a) * speed);
    b.X = x;
    b.Y = y;
    b.Type = type;
    if (type >= 158 && type <= 165) {
      b.Type = BULLET_TURNING;
      b.Work1 = kTurningBase;
      // For example, type 158 starts at frame 6 and type 160 at frame 0. Its cell is first set by
      // StepBullet.
      b.Work0 = Mod(type, 8);
      continue;
    }
    if (type == BULLET_STOPPABLE_NEAR) b.Type = BULLET_STOPPABLE;
    const BulletStart* start = FindStart(b.Type);
    // For example, type 107 at direction 11 gets cell 138 + 3.
    if (!start) continue;  // an unknown type keeps the record's last cell
    b.Cell = start->Cell;
    if (start->DirectionMod > 0) b.Cell += Mod(Direction(a), start->DirectionMod);
    if (start->ClearWork0) b.Work0 = 0;
    if (b.Type == BULLET_STOPPABLE) {
      b.Work0 = b.VX;
      b.Work1 = b.VY;
    }
  }
}

int CGameScene::EnemyBulletRutine() {
  int graze[2] = {0, 0};
  for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
    EnemyBullet& b = EnemyBullets[i];
    if (b.Type == 0) {
      SetSprite(kBulletEntry + i, 0, 0, 0, 0, 0);
      SetSprite(kItemEntry + i, 0, 0, 0, 0, 0);
      continue;
    }
    b.X = Add(b.X, b.VX);
    b.Y = Add(b.Y, b.VY);
    StepBullet(*this, b);

    if (b.Type == BULLET_ITEM) {
      SetSprite(kItemEntry + i, b.X / 1024, b.Y / 1024, kItemCell, 1, 0);
      SetSprite(kBulletEntry + i, 0, 0, 0, 0, 0);
    } else {
      SetSprite(kBulletEntry + i, b.X / 1024, b.Y / 1024, b.Cell, 1, 0);
      SetSprite(kItemEntry + i, 0, 0, 0, 0, 0);
    }

    // Each record is tested for leaving the screen every second frame.
    if (i % 2 == Mod(FrameCounter, 2) && (b.X < -16384 || b.X > 671744 || b.Y < -16384 || b.Y > 507904)) {
      b.Type = 0;
    }

    for (int n = 0; n < 2 && b.Type != 0; ++n) {
      Player& p = Players[n];
      if (p.State != PLAYER_ACTIVE) continue;
      const std::int64_t dx = Distance(p.X, b.X);
      const std::int64_t dy = Distance(p.Y, b.Y);
      if (b.Type == BULLET_ITEM) {
        if (dx < kItemPickup && dy < kItemPickup) {
          // Cleared items start at VY -3072 and gain 128 per frame, so they count as rising (worth
          // 300) for their first 24 frames.
          const bool rising = b.VY <= 0;
          AddScore(p, rising ? kRisingItemScore : kFallingItemScore);
          CreateEnemy(b.X, b.Y, rising ? kRisingItemPopup : kFallingItemPopup, 0, 0, -1, -1);
          Play(23, 0);
          b.Type = 0;
        }
        continue;
      }
      // Type-1 players graze, with a reach of 38 pixels for player 0 and 22 for player 1. Other
      // types auto-bomb within 14 pixels once Gauge is at least 1024.
      if (p.Invulnerable == 0) {
        if (p.Type == 1) {
          if (dx < kGrazeReach[n] && dy < kGrazeReach[n]) ++graze[n];
        } else if (p.Gauge >= 1024 && dx < kAutoBombReach && dy < kAutoBombReach) {
          AutoBomber(n);
        }
      }
      // The hit test runs whatever Invulnerable holds.
      if (dx < kBulletHit && dy < kBulletHit) KillPlayer(n);
    }
  }
  for (int n = 0; n < 2; ++n) {
    Player& p = Players[n];
    if (graze[n] > 0) {
      // Any graze in a frame raises the gauge once. For example, Gauge 160 rises by 10, and from
      // 593 up it stops rising.
      const int rise = (640 - p.Gauge) / 48;
      if (rise > 0) p.Gauge += rise;
    }
  }
  return 0;
}

void CGameScene::ClearEnemyBullets() {
  for (EnemyBullet& b : EnemyBullets) {
    if (b.Type == 0) continue;
    b.Type = BULLET_ITEM;
    b.Cell = kClearedCell;
    b.VX = Div(b.VX, 2);
    b.VY = kClearedRiseSpeed;
  }
  for (Enemy& e : Enemies) {
    // Removes enemies flagged as untargetable unless they are items or have contact disabled.
    if ((e.Flags & EF_NOTARGET) && !(e.Flags & (EF_NOCONTACT | EF_ITEM))) e.Type = 0;
  }
}
