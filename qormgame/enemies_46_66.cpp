// Behaviours of the enemies of kinds 46 and 51 to 59, 62 to 64 and 66: boomerangs, darts,
// hoverers, snipers, the floating fortress with its deck gunners, the transport with its turrets,
// rockets, gunboats, diving batteries, circlers and dashers.
#include <cmath>
#include <utility>

#include "gamelib/pi.h"
#include "qormgame/boss_motion.h"
#include "qormgame/enemy_common.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

constexpr int SE_LARGE_EXPLOSION = 12;
constexpr int SE_BATTERY_BURST = 20;

// A behaviour's own aim at an angle from the ship's, as a whole multiple of 1/8192 radian.
constexpr double AIM_STORE = 8192.0;

// The deck gunner patrols within this distance of its post, in 1/4096 pixel (64 pixels).
constexpr std::int32_t GUNNER_REACH = 262144;

// The angle from a point to the ship's hit centre.
double AngleToShip(const CPlayScene& s, std::int32_t x, std::int32_t y) {
  return GetPointAngle(x, y, s.playerCentreX, s.playerCentreY);
}

}  // namespace

// Boomerang: starts right, curves back left (46).
void CPlayScene::StepBoomerang(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  o.dx = WrapSub(o.dx, o.p0);
  o.dy = Div(WrapMul(o.p1, o.dx), 8);
  o.p2 = Mod(WrapAdd(o.p2, 1), 4);
  o.pattern = 245 + o.p2;
}

// Materialising dart: shootable from its 13th frame, harmful once launched (51).
void CPlayScene::StepMaterialisingDart(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  o.pattern = Div(o.p0, 4) + 283;
  if (o.p0 < 31) {
    o.p0 += 1;
    if (o.p0 >= 13) o.flags = OBJF_HARMLESS;
  } else {
    o.dx = o.q0;
    o.dy = o.q1;
    o.flags = 0;
  }
}

// Hoverer: sways, follows the ship's height, fires fast shots in bursts (52).
void CPlayScene::StepHoverer(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  switch (o.p2) {
    case 0:
      if (px < 420) {
        o.dx = 0;
        o.p0 = 512;
        o.p1 = 512;
        o.p2 = 1;
      }
      break;
    case 1:
      SwayAxis(o.dx, o.p0, 8192, 512);
      SwayAxis(o.dy, o.p1, 16384, 512);
      FollowShipY(o, py, 32, playerY);
      o.p3 = WrapAdd(o.p3, 1);
      if (Mod(o.p3, 96 - Div(rank, 4096)) < 6) SpawnObject(px, py + 16, 40, -1, 0);
      if (o.p3 > 640) o.p2 = 2;
      break;
    case 2:
      o.dx = WrapAdd(o.dx, 1024);
      break;
    default:
      break;
  }
  o.pattern = 282;
}

// Stopping sniper: stops at its mark and fires at the ship (53).
void CPlayScene::StepStoppingSniper(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.dx = WrapAdd(o.dx, o.p0);
  if (px > o.p1) {
    const double a = AngleToShip(*this, px + 48, py + 16) + (Rand() % 512) * 0.001;
    FireBullets(px + 48, py + 16, S, 3, 1, 0.4, a);
    o.dx = 0;
    o.p2 = WrapAdd(o.p2, 1);
    if (o.p2 > Div(rank, 16380)) {
      o.p1 = 10000;
    } else {
      o.p1 = WrapAdd(o.p1, 1);
    }
  }
  o.pattern = 291;
}

// Floating fortress: bobs and launches deck gunners (54).
void CPlayScene::StepFloatingFortress(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.pattern = 298;
  o.p1 = WrapAdd(o.p1, 228 + Div(rank, 512));
  o.dy = WrapAdd(o.dy, o.p0);
  if (o.dy < -1024 || o.dy > 1024) o.p0 = WrapNeg(o.p0);
  if (o.p1 > 17896) {
    SpawnObject(px + 96, py + 48, 57, -1, step.index);
    o.p1 = 0;
  }
  if (px < -256) FreeObject(o);
}

// Transport: drops turrets at three exact positions (55).
void CPlayScene::StepTransport(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.pattern = 293;
  if (px == 632 || px == 480) SpawnObject(640, py - 32, 56, -1, 0);
  if (px == 560) SpawnObject(640, py - 26, 56, -1, 0);
  if (px < -256) FreeObject(o);
}

// Turret: turns to face the ship and fires every second turn (56).
void CPlayScene::StepTurret(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.p1 = WrapAdd(o.p1, 128 + Div(rank, 512));
  if (o.p1 > 4096) {
    o.p0 = 1 - o.p0;
    if (o.p0 == 0) FireBullets(px + 32, py + 16, S, 1, 3, SHOT_SPREAD, AIM_AT_SHIP);
    o.p1 = 0;
  }
  o.pattern = WrapAdd(294, o.p0) + (px + 32 < playerCentreX ? 2 : 0);
}

// Deck gunner: patrols its fortress, jumps off when the fortress is gone (57).
void CPlayScene::StepDeckGunner(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.q0 = WrapAdd(o.q0, o.p0);
  const bool onDeck = o.p3 >= 0 && o.p3 < OBJECT_SLOTS && objects[o.p3].kind == 54;
  if (o.p2 == 0) {
    if (onDeck) {
      if (o.q0 > GUNNER_REACH) {
        FireBullets(px + 16, py + 16, WrapMul(2, S), 1, 3, SHOT_SPREAD, AIM_AT_SHIP);
        o.p0 = WrapNeg(o.p0);
      }
      if (o.q0 < -GUNNER_REACH) {
        FireBullets(px + 16, py + 16, WrapMul(2, S), 3, 1, SHOT_SPREAD, AIM_AT_SHIP);
        o.p0 = WrapNeg(o.p0);
      }
      o.x = WrapAdd(WrapAdd(o.q0, GUNNER_REACH), objects[o.p3].x);
    } else {
      o.dy = -8192;
      o.p2 = 1;
    }
  }
  if (o.p2 == 1) o.dy = WrapAdd(o.dy, 1024);
  o.p1 = Mod(WrapAdd(o.p1, 1), 8);
  o.pattern = 300 + Div(o.p1, 4);
}

// Rocket: rises faster and faster and bursts at the top, without score (58).
void CPlayScene::StepRocket(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.dy = WrapSub(o.dy, o.p0);
  o.p1 = Mod(WrapAdd(o.p1, 1), 4);
  o.pattern = 304 + o.p1;
  if (py < 32) {
    FireBullets(px + 16, py + 16, S, 1, Div(rank, 38768), 0.13, AIM_AT_SHIP);
    SpawnDebris(px + 16, py + 16, 4);
    PlaySoundEffect(SE_LARGE_EXPLOSION, px);
    FreeObject(o);
  }
}

// Gunboat with a beam (59).
void CPlayScene::StepGunboatWithABeam(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  if (GunboatVolley(*this, step, 4, 1, false)) SpawnObject(px + 32, py + 32, 45, -1, 123456);
  o.pattern = 310;
}

// Diving battery: falls in, sways, fires bursts with a fixed aim, leaves right (62).
void CPlayScene::StepDivingBattery(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.p0 = WrapAdd(o.p0, 1);
  switch (o.p2) {
    case 0:
      if (py > o.p3) {
        o.p0 = Mod(o.p0, 2);
        o.dx = 0;
        o.dy = 5171;
        o.q0 = TruncToInt(AngleToShip(*this, px, py + 32) * AIM_STORE);
        o.p2 = 1;
      }
      o.dy = WrapSub(o.dy, 97);
      break;
    case 1:
      o.dy = WrapAdd(o.dy, o.p1);
      if (o.dy > 4096) o.p1 = -256;
      if (o.dy < -4096) o.p1 = 256;
      if (Mod(o.p0, 100 - Div(rank, 4096)) < Div(rank, 32768) + 8) {
        FireBullets(px + 16, py + 64, WrapMul(3, S), 30, 2, 0.1, o.q0 / AIM_STORE);
        const std::int32_t speed = WrapAdd(S, Mod(Rand(), S));
        const double a = AngleToShip(*this, px, py + 32) + (Rand() % 64) * 0.01;
        FireBullets(px + 16, py + 64, speed, 1, 1, 1.0, a);
        PlaySoundEffect(SE_BATTERY_BURST, px);
      } else {
        o.q0 = TruncToInt(AngleToShip(*this, px, py + 32) * AIM_STORE);
      }
      if (o.p0 > 380) o.p2 = 2;
      break;
    case 2:
      o.dx = WrapAdd(o.dx, 269);
      break;
    default:
      break;
  }
  o.pattern = 311 + Mod(o.p0, 2);
}

// Circlers: fall in, then run an ellipse every 180 frames until destroyed (63, 64).
void CPlayScene::StepCirclers(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  if (o.p2 == 0) {
    o.dy = WrapSub(o.dy, 53);
    if (o.y > 737280) o.p2 = 1;
  } else if (o.p2 == 1) {
    o.dx = TruncToInt(std::cos(o.p0 * gamelib::kPiTenDecimals / 90) * 100 / 45 * 4096);
    o.dy = TruncToInt(std::sin(o.p0 * gamelib::kPiTenDecimals / 90) * 160 / 45 * 4096);
    o.p0 = Mod(WrapAdd(o.p0, 1), 180);
    if (o.kind == 63) {
      const std::int32_t t = Mod(o.p0, 48 - Div(rank, 16384));
      if (t == 0)
        FireBullets(px, py + 64, WrapMul(2, S), 1, 4, 0.7, gamelib::kPiTenDecimals + (Rand() % 64) * 0.01);
      if (t == 9)
        FireBullets(px, py + 64, TruncToInt(S * 2.8), 1, 5, 0.7,
                    gamelib::kPiTenDecimals + (Rand() % 64) * 0.01);
    } else if (Mod(o.p0, 50 - Div(rank, 32768)) == 0) {
      const std::int32_t last = Div(rank, 15684) + 4;
      for (std::int32_t i = 0; i <= last; ++i) {
        const double a = AngleToShip(*this, px, py + 64) + (Rand() % 64) * 0.007;
        FireBullets(px, py + 64, WrapAdd(S, WrapMul(737, i)), 30, 1, 1.0, a);
      }
    }
  }
  o.pattern = o.kind == 63 ? 321 : 322;
}

// Dasher: darts up or down, stops and fires fast shots, six times, then drops (66).
void CPlayScene::StepDasher(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  switch (o.p2) {
    case 0: {
      o.p0 = 0;
      const std::int32_t dy = WrapAdd(Div(rank, 32) + 4096, Rand() % 4096);
      o.dy = playerCentreY < py + 24 ? WrapNeg(dy) : dy;
      o.p2 = 1;
      o.pattern = 331;
      break;
    }
    case 1:
      o.p0 = WrapAdd(o.p0, 1);
      if (o.p0 > 45 - Div(rank, 16384)) {
        o.p0 = 0;
        o.dx = -1414;
        o.dy = 0;
        o.p2 = 2;
      }
      o.pattern = 331;
      break;
    case 2:
      o.p0 = WrapAdd(o.p0, 1);
      o.pattern = 332;
      if (o.p0 < Div(rank, 8192) + 10) SpawnObject(px, py, 40, -1, Mod(o.p0, 2));
      if (o.p0 > 45 - Div(rank, 16384)) {
        o.p1 = WrapAdd(o.p1, 1);
        o.p0 = 0;
        o.dx = 214;
        o.dy = 0;
        o.p2 = o.p1 > 5 ? 3 : 0;
      }
      break;
    default:
      o.dy = WrapAdd(o.dy, 1212);
      o.pattern = 331;
      break;
  }
}

void CPlayScene::UpdateEnemy46To66(const ObjectStep& step) {
  using Step = void (CPlayScene::*)(const ObjectStep&);
  static constexpr std::pair<std::int32_t, Step> kSteps[] = {
      {46, &CPlayScene::StepBoomerang},        {51, &CPlayScene::StepMaterialisingDart},
      {52, &CPlayScene::StepHoverer},          {53, &CPlayScene::StepStoppingSniper},
      {54, &CPlayScene::StepFloatingFortress}, {55, &CPlayScene::StepTransport},
      {56, &CPlayScene::StepTurret},           {57, &CPlayScene::StepDeckGunner},
      {58, &CPlayScene::StepRocket},           {59, &CPlayScene::StepGunboatWithABeam},
      {62, &CPlayScene::StepDivingBattery},    {63, &CPlayScene::StepCirclers},
      {64, &CPlayScene::StepCirclers},         {66, &CPlayScene::StepDasher},
  };
  const std::int32_t kind = objects[step.index].kind;
  for (const auto& [k, s] : kSteps) {
    if (k == kind) return (this->*s)(step);
  }
}
