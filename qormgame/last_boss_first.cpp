// The last boss's arrival and first form: the 127 body columns (295) that sway into place, and the
// core (290) that drifts and fires, dives with boomerangs and needles, whirls and opens portals.
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/boss_motion.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

constexpr std::int32_t PX = OBJECT_UNIT;  // one pixel

constexpr int SE_BOOMERANG = 16;

// A column of the arrival lives this many frames.
constexpr std::int32_t COLUMN_FRAMES = 400;

// Hit points below which the core changes its ways (it also loses one a frame by itself).
constexpr std::int32_t BOOMERANGS_ABOVE = 17000;
constexpr std::int32_t WHIRL_BELOW = 21000;
constexpr std::int32_t LEAVE_BELOW = 12000;

enum CorePhase : std::int32_t {
  ENTRY = 0,
  SWAY = 1,
  GATHER = 2,
  RISE = 3,
  DIVE = 4,
  GATHER_AGAIN = 5,
  BURST = 6,
  WHIRL = 7,
  LEAVE = 8,
  PORTALS = 9,
  RETURN = 10
};

// Starts the whirl around the current position.
void StartWhirl(GameObject& o) {
  o.p0 = o.p1 = o.p3 = 0;
  o.dx = -4096;
  o.dy = 0;
  o.q0 = o.x;
  o.q1 = o.y;
  o.p2 = WHIRL;
}

}  // namespace

// A column of the arrival, swinging about y 220 (295).
void CPlayScene::StepArrivalColumn(GameObject& o, const ObjectStep& step) {
  if (o.p0 > COLUMN_FRAMES) {
    FreeObject(o);
    return;
  }
  o.p0 += 1;
  if (step.py < 220) {
    o.dy = WrapAdd(o.dy, 1517);
    o.y = WrapAdd(o.y, 7481);
  }
  if (step.py > 220) {
    o.dy = WrapSub(o.dy, 1517);
    o.y = WrapSub(o.y, 7481);
  }
  o.pattern = WrapAdd(500, o.p1);
}

// Entry: slows from its leftward arrival, then sways.
void CPlayScene::FirstFormEntry(GameObject& o, const ObjectStep&) {
  o.dx = WrapAdd(o.dx, 1024);
  if (o.dx > 0) {
    o.p0 = o.p1 = -1024;
    o.p2 = SWAY;
  }
}

// Sway: drifts with the ship's height and fires four rows of shots.
void CPlayScene::FirstFormSway(GameObject& o, const ObjectStep& step) {
  SwayAxis(o.dx, o.p0, 8192);
  SwayAxis(o.dy, o.p1, 16384);
  FollowShipY(o, step.py, 64, playerY);
  o.p3 = WrapAdd(o.p3, 1);
  const std::int32_t fx = step.px + 48;
  const std::int32_t fy = step.py + 12;
  if (Mod(o.p3, 30 - Div(rank, 16384)) == 0) {  // row A
    for (std::int32_t i = 0; i <= Div(rank, 12000) + 3; ++i) {
      FireBullets(fx, fy, WrapAdd(step.S, 1852 * i), 1, 1, 0.125, 2.9 - 0.1 * i);
    }
  }
  if (Mod(o.p3, 30 - Div(rank, 21384)) == 6) {  // row B
    for (std::int32_t i = 0; i <= Div(rank, 16000) + 1; ++i) {
      const double angle = gamelib::kPiTenDecimals + (Rand() % 32) * 0.001 - 0.016;
      FireBullets(fx, fy, WrapAdd(step.S, 3852 * i), 1, 2, 0.25 * i, angle);
    }
  }
  if (Mod(o.p3, 30 - Div(rank, 21384)) == 9) {  // row C
    for (std::int32_t i = 0; i <= Div(rank, 12000) + 3; ++i) {
      FireBullets(fx, fy, WrapAdd(step.S, 3852 * i), 1, 1, 0.125, 3.88 + 0.1 * i);
    }
  }
  if (Mod(o.p3, 50) > 49 - Div(rank, 10000)) {  // row D
    const std::int32_t x = step.px + 16 + Rand() % 32;
    const std::int32_t y = step.py + Rand() % 32;
    FireBullets(x, y, WrapSub(WrapMul(2, step.S), WrapMul(14, o.p3)), 1, 5, 0.46, AIM_AT_SHIP);
  }
  if (o.p3 > 400) {
    o.dx = 0;
    o.dy = 4096;
    o.p0 = o.p3 = 0;
    o.p2 = GATHER;
  }
}

// Gather: draws sparks in while it moves toward x 480.
void CPlayScene::FirstFormGather(GameObject& o, const ObjectStep& step) {
  SpawnObject(step.px + 96, step.py + 64, 41, -1, 0);
  o.p0 += 1;
  o.dx = WrapMul(480 - step.px, 512);
  if (o.p0 > 56) {
    o.p0 = 0;
    o.dx = o.dy = 0;
    o.p2 = RISE;
  }
}

// Rise: climbs off the top.
void CPlayScene::FirstFormRise(GameObject& o, const ObjectStep& step) {
  o.dy = WrapSub(o.dy, 1024);
  if (step.py < 0) {
    o.dy = 65536;
    o.dx = -4096;
    o.p2 = DIVE;
  }
}

// Dive: falls through the screen with boomerangs, or needles once worn down.
void CPlayScene::FirstFormDive(GameObject& o, const ObjectStep& step) {
  o.p0 = WrapAdd(o.p0, 10 + Div(rank, 4096));
  if (o.p0 > 64 && o.hitPoints > BOOMERANGS_ABOVE) {
    SpawnObject(step.px + 96, step.py + 64, 46, -1, 0);
    o.p0 = 0;
    PlaySoundEffect(SE_BOOMERANG, 320);
  }
  if (o.hitPoints <= BOOMERANGS_ABOVE) {
    for (std::int32_t i = 0; i < Div(rank, 32768) + 2; ++i) {
      SpawnObject(step.px + 96, step.py + Rand() % 128, 47, -1, 0);
    }
  }
  if (step.py > 384) {
    o.p0 = Rand() % 64 + 64;
    o.dy = -4096;
    o.dx = 0;
    o.p2 = GATHER_AGAIN;
  }
}

// Gather again: draws sparks in, then bursts, or leaves once worn down.
void CPlayScene::FirstFormGatherAgain(GameObject& o, const ObjectStep& step) {
  SpawnObject(step.px + 96, step.py + 64, 41, -1, 0);
  o.p0 -= 1;
  if (o.p0 == 0) {
    if (o.hitPoints < LEAVE_BELOW) {
      o.p0 = o.p1 = 0;
      o.dx = o.dy = 0;
      o.q0 = o.x;
      o.p2 = LEAVE;
    } else {
      o.dy = 0;
      o.dx = 4096;
      o.p2 = BURST;
    }
  }
}

// Burst: fast shots and fans, then the sway again or the whirl.
void CPlayScene::FirstFormBurst(GameObject& o, const ObjectStep& step) {
  o.p0 = WrapAdd(o.p0, 1);
  SpawnObject(step.px + 64, step.py + 64, 40, -1, Mod(o.p0, 2));
  if (o.p0 < Div(rank, 4096) + 60) {
    const double angle = Div(Rand() % 128, 64) + 2.0;
    FireBullets(step.px + 96, step.py + 64, WrapSub(WrapMul(2, step.S), WrapMul(48, o.p0)), 5,
                Div(rank, 32768) + 1, 0.38, angle);
  }
  if (o.p0 > 150) o.dx = -(Rand() % 32768);
  if (o.p0 > 180) {
    if (o.hitPoints < WHIRL_BELOW) {
      StartWhirl(o);
    } else {
      o.p0 = o.p1 = 1024;
      o.p3 = 0;
      o.p2 = SWAY;
    }
  }
}

// Whirl: an ellipse that grows with beam emitters and shrinks with aimed fans.
void CPlayScene::FirstFormWhirl(GameObject& o, const ObjectStep& step) {
  // 64 points of an ellipse visited 17 (growing) or 15 (shrinking) steps apart.
  o.p0 = Mod(WrapAdd(o.p0, 16), 64);
  const double a = o.p0 * gamelib::kPiTenDecimals / 32.0;
  o.x = TruncToInt(std::cos(a) * o.p1 * 4096.0 * 2.0 + o.q0);
  o.y = TruncToInt(std::sin(a) * o.p1 * 4096.0 * 3.0 + o.q1);
  if (o.p3 == 0) {
    o.p0 += 1;
    o.p1 += 1;
    if (Mod(o.p1, 7) == 0) SpawnObject(step.px + 96, step.py + 64, 45, -1, 123456);
    if (o.p1 > 63) {
      o.q1 = Rand() % 320 + 160;
      o.p3 = 1;
    }
  } else {
    o.p0 -= 1;
    o.p1 -= 1;
    const std::int32_t r = Div(rank, 32768);
    FireBullets(step.px + 96, step.py + 64, WrapAdd(WrapMul(2, step.S), 16384), 2, 2 * r + 2, 0.32 - 0.03 * r,
                AIM_AT_SHIP);
    if (o.p1 <= 0) {
      o.p0 = o.p1 = 0;
      o.p2 = GATHER;
    }
  }
}

// Leave: climbs away.
void CPlayScene::FirstFormLeave(GameObject& o, const ObjectStep& step) {
  o.dy = WrapSub(o.dy, 2048);
  if (step.py < -256) {
    o.p0 = 0;
    o.q0 = o.x;
    o.q1 = o.y;
    o.dx = o.dy = 0;
    o.p2 = PORTALS;
  }
}

// Portals: out of sight, it opens portals at random places.
void CPlayScene::FirstFormPortals(GameObject& o, const ObjectStep&) {
  o.p0 = WrapAdd(o.p0, 3);
  o.p1 = WrapAdd(o.p1, 4 + Div(rank, 16384));
  o.x = 480 * PX;
  o.y = WrapMul(o.p0 - 320, PX);
  if (o.p1 > 90) {
    const std::int32_t x = Rand() % 320 + 300;
    const std::int32_t y = Rand() % 400;
    SpawnObject(x, y, 50, -1, 0);
    o.p1 = 0;
  }
  if (o.p0 > 800) {
    o.x = o.y = 480 * PX;
    o.p0 = 0;
    o.p2 = RETURN;
  }
}

// Return: climbs back in and whirls.
void CPlayScene::FirstFormReturn(GameObject& o, const ObjectStep& step) {
  o.dy = WrapSub(o.dy, 1024);
  if (step.py < 128 - Rand() % 40) StartWhirl(o);
}

void CPlayScene::UpdateLastBossFirstForm(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  if (o.kind == 295) return StepArrivalColumn(o, step);
  if (o.kind != 290) return;
  static constexpr ObjectStepRow kPhases[] = {
      {ENTRY, &CPlayScene::FirstFormEntry},   {SWAY, &CPlayScene::FirstFormSway},
      {GATHER, &CPlayScene::FirstFormGather}, {RISE, &CPlayScene::FirstFormRise},
      {DIVE, &CPlayScene::FirstFormDive},     {GATHER_AGAIN, &CPlayScene::FirstFormGatherAgain},
      {BURST, &CPlayScene::FirstFormBurst},   {WHIRL, &CPlayScene::FirstFormWhirl},
      {LEAVE, &CPlayScene::FirstFormLeave},   {PORTALS, &CPlayScene::FirstFormPortals},
      {RETURN, &CPlayScene::FirstFormReturn},
  };
  RunObjectStep(kPhases, o.p2, o, step);
  o.hitPoints = WrapSub(o.hitPoints, 1);
  o.pattern = 396;
}
