// Shared helpers of the boss code: bullets and spawns placed relative to an enemy, picture copies
// within picture slot 3, and the check by which a part leaves when its parent is gone.
#pragma once
#include <cstdint>

#include "gamelib/geometry.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"

namespace vntr2_boss {

constexpr int kWreck = 48;

// Pixels to the 1/1024-pixel units of positions.
inline std::int32_t Px(std::int32_t p) { return vntr2_enemy::Mul(p, 1024); }

// Bullets from the enemy's position offset by (dx, dy) pixels.
inline void Bullet(CGameScene& s, const Enemy& e, int dx, int dy, std::int32_t speed, int type, int count,
                   double spread, double angle) {
  s.CreateEnemyBullet(vntr2_enemy::Add(e.X, Px(dx)), vntr2_enemy::Add(e.Y, Px(dy)), speed, type, count,
                      spread, angle);
}

// An enemy at the given one's position offset by (dx, dy) pixels, with start values a and b.
inline int Spawn(CGameScene& s, const Enemy& e, int type, int dx, int dy, std::int32_t a, std::int32_t b,
                 int parent = -1) {
  return s.CreateEnemy(vntr2_enemy::Add(e.X, Px(dx)), vntr2_enemy::Add(e.Y, Px(dy)), type, a, b, parent, -1);
}

// The angle from the enemy to the target player.
inline double Aim(const CGameScene& s, const Enemy& e) { return GetAngle(e.X, e.Y, s.AimX, s.AimY); }

// Copies a w x h block of picture slot 3 to (tx, ty) of the same slot, without colour key.
inline void PictureCopy(CGameScene& s, int sx, int sy, int w, int h, int tx, int ty) {
  s.SetCell(1023, sx, sy, w, h, 3);
  s.PutCell(tx, ty, 1023, 3, 0);
}

// A part removes itself unless its parent is of its boss's type or the boss's wreck; true if it did.
inline bool LeaveUnlessParent(Enemy& e, const Enemy& parent, int type) {
  if (parent.Type == type || parent.Type == kWreck) return false;
  e.Type = 0;
  return true;
}

}  // namespace vntr2_boss
