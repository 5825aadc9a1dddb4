// The bosses' shared moves: the sway of a speed between two limits and the slow follow of the
// ship's height.
#pragma once
#include <cstdint>

#include "qormgame/game_math.h"
#include "qormgame/objects.h"

// The acceleration step of a sway.
constexpr std::int32_t SWAY_STEP = 1024;

// One axis of a sway: the speed changes by the acceleration each frame, and the acceleration turns
// to -step once the speed exceeds limit and to +step once it falls below -limit.
inline void SwayAxis(std::int32_t& speed, std::int32_t& accel, std::int32_t limit,
                     std::int32_t step = SWAY_STEP) {
  speed = WrapAdd(speed, accel);
  if (speed > limit) accel = -step;
  if (speed < -limit) accel = step;
}

// y moves one pixel toward playerY, compared with py + offset: up when playerY is less, down when
// it is greater.
inline void FollowShipY(GameObject& o, std::int32_t py, std::int32_t offset, std::int32_t playerY) {
  const std::int32_t level = WrapAdd(py, offset);
  if (playerY < level) o.y = WrapSub(o.y, OBJECT_UNIT);
  if (playerY > level) o.y = WrapAdd(o.y, OBJECT_UNIT);
}
