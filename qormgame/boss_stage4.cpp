// The boss of stage 4: the carrier (271) with its two engine pods (272, 273) climbing from below
// with the main body (270) riding on its back, and the main body's six free phases.
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

namespace {

constexpr std::int32_t CARRIER_SLOT = FixedObjectSlot(271);
constexpr std::int32_t PX = OBJECT_UNIT;  // one pixel

// The body's hit points while it rides and from the frame the carrier has gone.
constexpr std::int32_t RIDING_HIT_POINTS = 9600;

// Phases of the carrier (p2).
enum CarrierPhase : std::int32_t { CLIMB = 0, FALL_BACK = 1, BOMBS = 2, MISSILES = 3 };
// Phases of the main body (p2).
enum BodyPhase : std::int32_t {
  RIDING = 0,
  SPIRAL = 100,
  CHASE = 101,
  LEAVE = 102,
  RAIN = 103,
  DESCEND = 104,
  TURNING_FAN = 105
};

// The hit-flash pattern: base, or base + 1 in a frame whose hit points differ from the last.
void FlashPattern(GameObject& o, std::int32_t base) {
  o.pattern = o.hitPoints != o.q1 ? base + 1 : base;
  o.q1 = o.hitPoints;
}

// The spiral the free body adds to its speeds: a turn that widens with the phase clock.
void AddSpiral(GameObject& o) {
  o.p1 = Mod(WrapAdd(o.p1, 1), 192);
  const double turn = o.p1 * gamelib::kPiTenDecimals / 8.0;
  const double reach = 64.0 * o.p3;
  o.dx = TruncToInt(o.dx + -std::sin(turn) * reach);
  o.dy = TruncToInt(o.dy + std::cos(turn) * reach);
}

// One axis of the chase: 2048 toward the ship, held within -16384..16384.
std::int32_t ChaseAxis(std::int32_t speed, std::int32_t ship, std::int32_t self) {
  speed = ship < self ? WrapSub(speed, 2048) : WrapAdd(speed, 2048);
  if (speed < -16384) return -16384;
  if (speed > 16384) return 16384;
  return speed;
}

}  // namespace

// Climb: rises and falls at the right, dropping armoured drones.
void CPlayScene::Stage4CarrierClimb(GameObject& o, const ObjectStep& step) {
  o.p3 = WrapAdd(o.p3, 1);
  o.p0 = WrapAdd(o.p0, 100 + Div(rank, 824));
  if (o.p0 > WrapSub(8192, o.p1)) {
    o.p1 = Mod(o.p1 + 512 + Rand() % 1024, 4096);
    const std::int32_t y = step.py - 96 + Rand() % 192;
    SpawnObject(step.px, y, 42, -1, 0);
    o.p0 = 0;
  }
  if (step.py < 8) o.dy = 32768;
  if (step.py > 400) o.dy = -16384;
  if (o.p3 > 240) {
    o.p3 = 0;
    o.dx = o.dy = 0;
    o.p2 = FALL_BACK;
  }
}

// Fall back: drifts off to the left.
void CPlayScene::Stage4CarrierFallBack(GameObject& o, const ObjectStep& step) {
  o.dx = WrapSub(o.dx, Div(rank, 8192) + 256);
  if (step.px < 0) {
    o.dx = 32768;
    o.p2 = BOMBS;
  }
}

// Bombs: crosses back to the right throwing bombs.
void CPlayScene::Stage4CarrierBombs(GameObject& o, const ObjectStep& step) {
  o.p0 = WrapAdd(o.p0, 20 + Div(rank, 256));
  if (o.p0 > 1024 - Rand() % 128) {
    SpawnObject(step.px, step.py - 96, 44, -1, 0);
    o.p0 = 0;
  }
  if (step.px > 400) {
    o.dx = o.dy = 0;
    o.p0 = 5645;
    o.p2 = MISSILES;
  }
}

// Missiles: creeps right firing homing missiles.
void CPlayScene::Stage4CarrierMissiles(GameObject& o, const ObjectStep& step) {
  o.p0 = WrapAdd(o.p0, 86 + Div(rank, 256));
  if (o.p0 > 8192 - Rand() % 128) {
    SpawnObject(step.px + 32, step.py + 80, 60, -1, 0);
    o.p0 = 0;
  }
  o.dx = WrapAdd(o.dx, 64);
  if (step.px > 480) {
    o.dx = 0;
    o.dy = 32768;
    o.p2 = CLIMB;
  }
}

// Engine pods, carried along; gone with the carrier (272, 273).
void CPlayScene::Stage4Pod(GameObject& o, const ObjectStep&) {
  const GameObject& carrier = objects[CARRIER_SLOT];
  if (carrier.kind != 271) {
    FreeObject(o);
    return;
  }
  const bool left = o.kind == 272;
  o.x = WrapAdd(carrier.x, (left ? -60 : 108) * PX);
  o.y = WrapAdd(carrier.y, 20 * PX);
  o.p0 = Mod(WrapAdd(o.p0, 1), 16);
  o.pattern = (left ? 226 : 228) + Div(o.p0, 8);
}

// Riding: carried on the carrier's back firing aimed pairs; spirals once the carrier has gone.
void CPlayScene::Stage4BodyRiding(GameObject& o, const ObjectStep& step) {
  const GameObject& carrier = objects[CARRIER_SLOT];
  if (carrier.kind == 271) {
    o.x = WrapAdd(carrier.x, 8 * PX);
    o.y = WrapSub(carrier.y, 136 * PX);
    o.p0 = WrapAdd(o.p0, 1 + Div(rank, 32768));
    if (o.p0 > 28) {
      const std::int32_t v = Mod(Rand(), WrapMul(4, step.S)) + 8192;
      FireBullets(step.px + 36, step.py + 4, v, 4, 1, 0.3926990816875, AIM_AT_SHIP);
      FireBullets(step.px + 40, step.py + 8, v, 1, 1, 0.3926990816875, AIM_AT_SHIP);
      o.p0 = 0;
    }
  } else {
    const std::int32_t v = Mod(Rand(), WrapMul(4, step.S)) + 8192;
    FireBullets(step.px + 36, step.py + 10, v, 4, 1, 0.3, AIM_AT_SHIP);
    o.p3 = 0;
    o.p2 = SPIRAL;
  }
  o.hitPoints = RIDING_HIT_POINTS;
}

// Spiral: jitters along a widening spiral firing bursts at random angles.
void CPlayScene::Stage4BodySpiral(GameObject& o, const ObjectStep& step) {
  o.dx = Rand() % 32768 - 13900;
  o.dy = Rand() % 32768 - 16384;
  AddSpiral(o);
  o.p0 = WrapAdd(o.p0, 1 + Div(rank, 32768));
  if (o.p0 > 24 && o.p3 > 48) {
    const std::int32_t v = Mod(Rand(), WrapMul(2, step.S)) + 8192;
    const double angle = Rand() % 32768;
    FireBullets(step.px + 8, step.py + 40, v, 5, 16, 0.4, angle);
    o.p0 = 0;
  }
  if (o.p3 > 160) {
    o.p3 = 0;
    o.q0 = 64;
    o.p2 = CHASE;
  }
}

// Chase: follows the ship along the spiral firing turning fans.
void CPlayScene::Stage4BodyChase(GameObject& o, const ObjectStep& step) {
  o.dx = ChaseAxis(o.dx, playerX, step.px + 32);
  o.dy = ChaseAxis(o.dy, playerY, step.py + 32);
  AddSpiral(o);
  o.p0 = WrapAdd(o.p0, 1 + Div(rank, 4096));
  if (o.p0 > 64) {
    const std::int32_t v = Mod(Rand(), WrapMul(2, step.S)) + 8192;
    FireBullets(step.px + 40, step.py + 96, v, 1, Div(rank, 65536) + 1, 0.15, o.p1 * gamelib::kPiTenDecimals / 96.0);
    o.p0 = WrapSub(o.p0, o.q0);
    o.q0 = WrapSub(o.q0, 16);
    if (o.q0 < 0) o.q0 = 64;
  }
  if (o.p3 > 240) {
    o.p3 = 0;
    o.p2 = LEAVE;
  }
}

// Leave: climbs off the top.
void CPlayScene::Stage4BodyLeave(GameObject& o, const ObjectStep& step) {
  o.dy = WrapSub(o.dy, 512);
  o.dx = 0;
  if (step.py < -164) {
    o.dy = 0;
    o.p3 = 0;
    o.p2 = RAIN;
  }
}

// Rain: bullets fall from above.
void CPlayScene::Stage4BodyRain(GameObject& o, const ObjectStep& step) {
  const std::int32_t n = Div(rank, 32768) + 1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t x = Rand() % 1600;
    const std::int32_t v = Mod(Rand(), WrapMul(3, step.S)) + 8192;
    const std::int32_t kind = Rand() % 4 + 1;
    FireBullets(x, -8, v, kind, 1, 1.0, 1.52);
  }
  if (o.p3 > 64) {
    o.x = 320 * PX;
    o.p3 = 0;
    o.p2 = DESCEND;
  }
}

// Descend: drops back in at x 320.
void CPlayScene::Stage4BodyDescend(GameObject& o, const ObjectStep& step) {
  o.dy = WrapAdd(o.dy, 256);
  if (step.py > 200) {
    o.p3 = 0;
    o.dy = 0;
    o.p0 = Rand() % 2 != 0 ? 3 : -3;
    o.p2 = TURNING_FAN;
  }
}

// Turning fan: a ring of bullets turning either way.
void CPlayScene::Stage4BodyTurningFan(GameObject& o, const ObjectStep& step) {
  o.p1 = Mod(WrapAdd(o.p1, o.p0), 512);
  const std::int32_t n = Div(rank, 24000) + 1;
  const double spread = n != 0 ? 6.2831855 / n : 0.0;
  FireBullets(step.px + 40, step.py + 64, WrapAdd(WrapMul(3, step.S), 8192), 4, n, spread,
              o.p1 * gamelib::kPiTenDecimals / 256.0);
  if (o.p3 > 240) {
    o.p3 = 0;
    o.p2 = SPIRAL;
  }
}

// Carrier: one step per phase, then the hit flash (271).
void CPlayScene::Stage4Carrier(GameObject& o, const ObjectStep& step) {
  static constexpr ObjectStepRow kPhases[] = {
      {CLIMB, &CPlayScene::Stage4CarrierClimb},
      {FALL_BACK, &CPlayScene::Stage4CarrierFallBack},
      {BOMBS, &CPlayScene::Stage4CarrierBombs},
      {MISSILES, &CPlayScene::Stage4CarrierMissiles},
  };
  RunObjectStep(kPhases, o.p2, o, step);
  FlashPattern(o, 222);
}

// Main body: the phase clock, one step per phase, then the hit flash (270).
void CPlayScene::Stage4Body(GameObject& o, const ObjectStep& step) {
  o.p3 = WrapAdd(o.p3, 1);
  static constexpr ObjectStepRow kPhases[] = {
      {RIDING, &CPlayScene::Stage4BodyRiding},
      {SPIRAL, &CPlayScene::Stage4BodySpiral},
      {CHASE, &CPlayScene::Stage4BodyChase},
      {LEAVE, &CPlayScene::Stage4BodyLeave},
      {RAIN, &CPlayScene::Stage4BodyRain},
      {DESCEND, &CPlayScene::Stage4BodyDescend},
      {TURNING_FAN, &CPlayScene::Stage4BodyTurningFan},
  };
  RunObjectStep(kPhases, o.p2, o, step);
  FlashPattern(o, 220);
}

void CPlayScene::UpdateBossStage4(const ObjectStep& step) {
  static constexpr ObjectStepRow kSteps[] = {
      {271, &CPlayScene::Stage4Carrier},
      {272, &CPlayScene::Stage4Pod},
      {273, &CPlayScene::Stage4Pod},
      {270, &CPlayScene::Stage4Body},
  };
  GameObject& o = objects[step.index];
  RunObjectStep(kSteps, o.kind, o, step);
}
