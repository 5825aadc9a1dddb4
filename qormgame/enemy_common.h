// Pieces of behaviour that several enemy kinds share: the fire clock, the gunboats' fans and the
// usual shot spread.
#pragma once
#include <cstdint>

#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"

// The spread of the usual aimed shot (a sixteenth of a turn).
constexpr double SHOT_SPREAD = 0.3926990816875;

// The fire clock: clock rises by stepSize; once it passes threshold while xReady holds it restarts
// at 0 and the result is true (the kind fires once).
inline bool FireClock(std::int32_t& clock, std::int32_t stepSize, std::int32_t threshold, bool xReady) {
  clock = WrapAdd(clock, stepSize);
  if (clock > threshold && xReady) {
    clock = 0;
    return true;
  }
  return false;
}

// The gunboats' volley (kinds 7 and 59): fans from (px + 16, py + 32) whenever px mod
// (256 - rank / 2048) < 2 right of x 100. The fans are a fast one of m bullets, one at the base
// speed of m - slowerLess bullets and, when withThird holds, one at 1.25 times the base speed of
// m - 1 bullets. Returns true on the frames it fires.
inline bool GunboatVolley(CPlayScene& scene, const ObjectStep& step, std::int32_t bulletKind,
                          std::int32_t slowerLess, bool withThird) {
  const std::int32_t px = step.px;
  if (Mod(px, 256 - Div(scene.rank, 2048)) >= 2 || px <= 100) return false;
  const std::int32_t m = WrapAdd(WrapMul(Div(scene.rank, 40000), 2), 3);
  const double w = static_cast<double>(Div(m, 4) + 1) / m;
  const std::int32_t S = step.S;
  scene.FireBullets(px + 16, step.py + 32, TruncToInt(S * 1.5), bulletKind, m, w, AIM_AT_SHIP);
  scene.FireBullets(px + 16, step.py + 32, S, bulletKind, m - slowerLess, w, AIM_AT_SHIP);
  if (withThird)
    scene.FireBullets(px + 16, step.py + 32, TruncToInt(S * 1.25), bulletKind, m - 1, w, AIM_AT_SHIP);
  return true;
}
