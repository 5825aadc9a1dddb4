// Small helpers shared by the enemy types of stages 3 to 6: the target player, angles, and the
// removal of an enemy by its own step.
#pragma once
#include <cstdint>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"

namespace vntr2_enemy {

inline const Player& TargetOf(const CGameScene& s) { return s.Players[s.TargetPlayer == 1 ? 1 : 0]; }

// The angle from the enemy to the target player, in radians.
inline double AngleToTarget(const CGameScene& s, const Enemy& e) {
  const Player& p = TargetOf(s);
  return GetAngle(e.X, e.Y, p.X, p.Y);
}

// The angle from the enemy to the aim point of this frame (AimX, AimY).
inline double AngleToAim(const CGameScene& s, const Enemy& e) { return GetAngle(e.X, e.Y, s.AimX, s.AimY); }

// An angle in radians as 128ths of a half turn (truncated), the form the steps keep headings in.
inline std::int32_t HalfTurns128(double angle) { return Trunc(angle * 128 / gamelib::kPiTenDecimals); }

// Frees the enemy from its own step. An enemy that holds the script releases it, and a member of
// a stage event counts as gone, as on a removal off screen, so neither waits for it forever.
inline void RemoveEnemy(CGameScene& s, Enemy& e) {
  e.Type = 0;
  if (e.Flags & EF_HOLDSCRIPT) s.ScriptWait = 0;
  if (e.Event >= 0 && e.Event < STAGE_EVENT_COUNT) {
    StageEvent& ev = s.StageEvents[e.Event];
    ev.Gone = Add(ev.Gone, 1);
    if (ev.Gone >= ev.Total) ev.Command = 0;
  }
  e.Event = -1;
}

}  // namespace vntr2_enemy
