// Behaviours of the enemies of kinds 20 to 31, the splitting mines 36 to 38, the beam turret 39,
// the armoured drone 42 and the hopper 43.
#include <cmath>
#include <utility>

#include "gamelib/pi.h"
#include "qormgame/enemy_common.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// Sound number played, with the drone's px, on each frame its hit points change.
constexpr int SE_DRONE_HIT = 19;

// Where the exhaust puff sends itself to be freed by the loop's removal step.
constexpr std::int32_t PUFF_GONE_X = 11132768;

// Enemy bullets within this many pixels of a bullet shield on both axes vanish.
constexpr std::int32_t SHIELD_REACH = 24;

// |a - b| without overflow.
std::int64_t Distance(std::int32_t a, std::int32_t b) {
  // Widened before subtracting, so that a = 2147483647 and b = -2147483648 give 4294967295 rather
  // than wrapping.
  const std::int64_t d = static_cast<std::int64_t>(a) - b;
  return d < 0 ? -d : d;
}

}  // namespace

// Twin gunner: speeds up leftward firing pairs straight left (20).
void CPlayScene::StepTwinGunner(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  // dx falls by 512 units each frame, so the gunner speeds up leftward. p1 flips between 0 and 1
  // to alternate pictures 163 and 164.
  o.dx = WrapSub(o.dx, 512);
  o.p0 = WrapAdd(o.p0, 1);
  o.p1 = 1 - o.p1;
  // The wait is drawn afresh each frame: rank 50000 and Rand() % 12 = 4 give 29 - 4 - 5 = 20. Two
  // bullets 20 pixels apart go out at angle pi, each at speed 2S plus Rand() mod 3S.
  const std::int32_t wait = 29 - Rand() % 12 - Div(rank, 10000);
  if (o.p0 > wait) {
    const std::int32_t v = WrapAdd(Mod(Rand(), WrapMul(3, S)), WrapMul(2, S));
    FireBullets(px + 16, py + 60, v, 5, 1, 0.015075, gamelib::kPiTenDecimals);
    FireBullets(px - 4, py + 60, v, 5, 1, 0.015075, gamelib::kPiTenDecimals);
    o.p0 = 0;
  }
  o.pattern = WrapAdd(163, o.p1);
}

// Pod carrier: drops its pods while right of x 100 (21).
void CPlayScene::StepPodCarrier(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.p0 = WrapAdd(o.p0, 1);
  // p1 is the number of pods left. p0 reaches 13 before a drop, so pods come every 13 frames, 64
  // pixels below the carrier.
  if (o.p0 > 12 && o.p1 > 0 && px > 100) {
    SpawnObject(px + 8, py + 64, 22, -1, 0);
    o.p0 = 0;
    o.p1 -= 1;
  }
  o.pattern = 165;
}

// Pod: jitters up or down until level with the ship, then rams it (22).
void CPlayScene::StepPod(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  if (o.p0 == 0) {
    // While p0 = 0, x moves by up to 4096 units either way each frame. Once within 16 pixels of
    // the ship's height, it stops moving vertically and heads at 2S toward the ship's side,
    // leftward when px equals playerX.
    o.x = WrapAdd(o.x, Rand() % 8192 - 4096);
    if (Distance(playerY, py) < 16) {
      o.dy = 0;
      o.p0 = 1;
      o.dx = px >= playerX ? WrapNeg(WrapMul(2, S)) : WrapMul(2, S);
    }
  }
  // p1 gains rank / 10000 a frame, so below rank 10000 the pod never fires. The shot's angle is an
  // arbitrary 0 to 65535 radians.
  o.p1 = WrapAdd(o.p1, Div(rank, 10000));
  if (o.p1 > 200) {
    FireBullets(px + 24, py + 24, S, 1, 1, 1.0, static_cast<double>(Rand() % 65536));
    o.p1 = 0;
  }
  o.pattern = 166;
}

// Mortar: hops and lobs shells (23).
void CPlayScene::StepMortar(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  // dy climbs by 4096 and is reset once past 48000, a sawtooth from 4096 to 45056 and then 0. The
  // faster the fall, the faster p1 grows toward the 310 that throws a shell.
  o.dy = WrapAdd(o.dy, 4096);
  if (o.dy > 48000) o.dy = 0;
  o.p1 = WrapAdd(o.p1, Div(rank, 1000) + Div(o.dy, 2000));
  if (o.p1 > 310) {
    SpawnObject(px + 16, py + 32, 24, -1, 0);
    o.p1 = 0;
  }
  o.p0 = Mod(WrapAdd(o.p0, 1), 3);
  o.pattern = 185 + o.p0;
}

// Shell: falls (24).
void CPlayScene::StepShell(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  // Gravity of 512 units per frame.
  o.dy = WrapAdd(o.dy, 512);
  o.pattern = 188;
}

// Trail flier: leaves exhaust puffs (25).
void CPlayScene::StepTrailFlier(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.pattern = 190;
  o.p0 = WrapAdd(o.p0, 1);
  // An exhaust puff every third frame, 36 pixels right of and 72 below the flier.
  if (o.p0 >= 3) {
    SpawnObject(px + 36, py + 72, 26, -1, 0);
    o.p0 = 0;
  }
}

// Exhaust puff (26).
void CPlayScene::StepExhaustPuff(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  o.p0 = WrapAdd(o.p0, 1);
  // The puff shows pictures 195 to 198, then on its fifth frame is moved far away and left for the
  // loop's removal step.
  if (o.p0 > 4) o.x = PUFF_GONE_X;
  o.pattern = WrapAdd(194, o.p0);
}

// Two-way turret: turns through four poses, fires once per visit of poses 0 and 2 (27).
void CPlayScene::StepTwoWayTurret(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  // The pose advances when p1 passes a threshold of 20 to 35, drawn afresh each frame. Clearing p2
  // rearms the shot, and p2 = 100 marks it as fired, so each visit to pose 0 fires once leftward
  // and each visit to pose 2 fires once rightward from 48 pixels in.
  o.p1 = WrapAdd(o.p1, 1 + Div(rank, 10000));
  if (o.p1 > Rand() % 16 + 20) {
    o.p0 = WrapAdd(o.p0, 1);
    o.p1 = 0;
    o.p2 = 0;
  }
  o.p0 = Mod(o.p0, 4);
  if (o.p0 == 0 && o.p2 != 100) {
    FireBullets(px, py + 16, WrapMul(2, S), 5, 1, 1.0, gamelib::kPiTenDecimals);
    o.p2 = 100;
  }
  if (o.p0 == 2 && o.p2 != 100) {
    FireBullets(px + 48, py + 16, WrapMul(2, S), 5, 1, 1.0, 0.01);
    o.p2 = 100;
  }
  o.pattern = 200 + o.p0;
}

// Lift: rises, throws sparks, sinks below the screen, waits; three rounds (28).
void CPlayScene::StepLift(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  // p1 is the state. In state 0 it moves at its spawn speed until above y 320. In state 1 it
  // throws one spark a frame, 17 at rank 0, then sinks at 26000 units. In state 2 it stops below y
  // 480. In state 3 it waits 61 - rank / 2000 frames, counts a round in p3 and rises at -32768.
  switch (o.p1) {
    case 0:
      if (py < 320) {
        o.p0 = 0;
        o.dy = 0;
        o.p1 = 1;
      }
      break;
    case 1:
      if (o.p0 <= Div(rank, 2000) + 16) {
        SpawnObject(px + 56, py - 16, 29, -1, 0);
        o.p0 = WrapAdd(o.p0, 1);
      } else {
        o.p0 = 0;
        o.dy = 26000;
        o.p1 = 2;
      }
      break;
    case 2:
      if (py > 480) {
        o.p0 = 0;
        o.dy = 0;
        o.p1 = 3;
      }
      break;
    case 3:
      o.p0 = WrapAdd(o.p0, 1);
      if (o.p0 > 60 - Div(rank, 2000)) {
        o.p3 = WrapAdd(o.p3, 1);
        o.p0 = 0;
        o.dy = -32768;
        o.p1 = 0;
      }
      break;
    default:
      break;
  }
  o.pattern = 204;
  if (o.p3 >= 3) FreeObject(o);
}

// Spark: moves about twice its speed and falls (29).
void CPlayScene::StepSpark(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  // The extra move is (dx / d) * 4096. At rank 0, d is 4096, which adds about dx again. Higher
  // rank makes d smaller and the move larger. Any part of dx below d is lost to the integer
  // division.
  const std::int32_t d = 4096 - Div(rank, 4096);
  o.x = WrapAdd(o.x, WrapMul(Div(o.dx, d), 4096));
  o.y = WrapAdd(o.y, WrapMul(Div(o.dy, d), 4096));
  o.dy = WrapAdd(o.dy, 768);
  o.pattern = WrapAdd(210, o.p0);
}

// Bullet shield: sways, stops when hit, deletes enemy bullets near it (30).
void CPlayScene::StepBulletShield(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  // q0 keeps last frame's hit points. A change sets p3 = 3, which freezes the sway for three
  // frames and shows pictures 208 down to 205.
  if (o.hitPoints != o.q0) {
    o.p3 = 3;
  } else if (o.p3 > 0) {
    o.p3 -= 1;
  }
  o.q0 = o.hitPoints;
  if (o.p3 == 0) {
    o.p0 = WrapAdd(o.p0, 3 + Div(rank, 10000));
    if (o.p0 > 719) o.p0 = 0;
    // p0 = 0 to 719 covers one full turn. p0 = 180 gives sin(pi/2) = 1 and dy = 4096 at rank 0.
    o.dy = TruncToInt(std::sin(o.p0 * gamelib::kPiTenDecimals / 360) * (Div(rank, 8) + 4096));
  } else {
    o.dy = 0;
  }
  // Every live bullet within 24 pixels of the shield's px and py on both axes is cleared by
  // setting its kind to 0.
  for (BulletSlot& b : bullets) {
    if (b.kind != 0 && Distance(b.screenX, px) < SHIELD_REACH && Distance(b.screenY, py) < SHIELD_REACH) {
      b.kind = 0;
    }
  }
  o.pattern = WrapAdd(205, o.p3);
}

// Zigzag (31).
void CPlayScene::StepZigzag(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.p0 = WrapAdd(o.p0, 1);
  // p1 changes sign every 16 frames and is added to both dx and dy, so the acceleration swaps
  // between opposite diagonals.
  if (o.p0 >= 16) {
    o.p0 = 0;
    o.p1 = WrapNeg(o.p1);
  }
  o.dx = WrapAdd(o.dx, o.p1);
  o.dy = WrapAdd(o.dy, o.p1);
  o.pattern = 218;
  if (FireClock(o.p2, 2 + Div(rank, 4000), 640, px > 100)) {
    FireBullets(px + 24, py + 24, WrapMul(2, S), 4, 1, SHOT_SPREAD, AIM_AT_SHIP);
  }
}

// Splitting mines: they move as spawned (36, 37, 38).
void CPlayScene::StepSplittingMines(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  // Kinds 36 to 38 show pictures 278 to 280.
  o.pattern = 278 + (o.kind - 36);
}

// Beam turret: rises, then fires fans and beams at the ship (39).
void CPlayScene::StepBeamTurret(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  // p1 = 0: it rises at its spawn speed and stops above y 296. p1 = 1: p0 grows by 2 + rank /
  // 8192, and past 313 it fires rank / 16384 + 1 bullets of kind 30 at the ship and spawns a beam
  // emitter at the same point.
  if (o.p1 == 0) {
    if (py < 296) {
      o.dy = 0;
      o.p1 = 1;
    }
  } else if (o.p1 == 1) {
    o.p0 = WrapAdd(o.p0, 2 + Div(rank, 8192));
    if (o.p0 > 313) {
      FireBullets(px + 4, py + 4, WrapMul(2, S), 30, Div(rank, 16384) + 1, 0.3, AIM_AT_SHIP);
      SpawnObject(px + 4, py + 4, 45, -1, 123456);
      o.p0 = 0;
    }
  }
  o.pattern = 281;
}

// Armoured drone: flashes when struck (42).
void CPlayScene::StepArmouredDrone(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  // p1 cycles through pictures 233 to 235. p0 is a constant horizontal acceleration. A change from
  // last frame's hit points, kept in q0, shows 232 and plays the sound.
  o.p1 = Mod(WrapAdd(o.p1, 1), 3);
  o.dx = WrapAdd(o.dx, o.p0);
  if (o.hitPoints != o.q0) {
    o.pattern = 232;
    PlaySoundEffect(SE_DRONE_HIT, px);
  } else {
    o.pattern = 233 + o.p1;
  }
  o.q0 = o.hitPoints;
}

// Hopper: a harmless first pass, then it comes back from the left edge hopping (43).
void CPlayScene::StepHopper(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  // On leaving past x -24 it turns right at 8192 units, rises 32 pixels and restarts its age. From
  // then on p1 fires 16 kind-2 bullets at the ship each time it passes 840 while right of x 100.
  if (o.p0 == 0) {
    if (px < -24) {
      o.p0 = 1;
      o.dx = 8192;
      o.flags = OBJF_LARGE;
      o.y = WrapSub(o.y, 32 * OBJECT_UNIT);
      o.age = 0;
    }
  } else {
    o.p1 = WrapAdd(o.p1, 3 + Div(rank, 5000));
    if (o.p1 > 840 && px > 100) {
      FireBullets(px + 24, py + 24, S, 16, 2, SHOT_SPREAD, AIM_AT_SHIP);
      o.p1 = 0;
    }
  }
  if (o.p0 == 1) {
    o.p2 = Mod(WrapAdd(o.p2, 1), 4);
    // p3 is the x where it hops, and setting it to 10000 stops further hops while px stays at or
    // below 10000. The jump speed is -16384 to -32767.
    if (px > o.p3) {
      o.p0 = 2;
      o.p3 = 10000;
      o.dy = -(Rand() % 16384) - 16384;
    }
  } else if (o.p0 == 2) {
    // Gravity of 1024 units per frame. On passing y 384 it is put back on that line and walks
    // again.
    o.dy = WrapAdd(o.dy, 1024);
    if (py > 384) {
      o.y = 384 * OBJECT_UNIT;
      o.p0 = 1;
      o.p2 = 1;
      o.dy = 0;
    }
  }
  o.pattern = WrapAdd(236, o.p2);
}

void CPlayScene::UpdateEnemy20To43(const ObjectStep& step) {
  using Step = void (CPlayScene::*)(const ObjectStep&);
  static constexpr std::pair<std::int32_t, Step> kSteps[] = {
      {20, &CPlayScene::StepTwinGunner},
      {21, &CPlayScene::StepPodCarrier},
      {22, &CPlayScene::StepPod},
      {23, &CPlayScene::StepMortar},
      {24, &CPlayScene::StepShell},
      {25, &CPlayScene::StepTrailFlier},
      {26, &CPlayScene::StepExhaustPuff},
      {27, &CPlayScene::StepTwoWayTurret},
      {28, &CPlayScene::StepLift},
      {29, &CPlayScene::StepSpark},
      {30, &CPlayScene::StepBulletShield},
      {31, &CPlayScene::StepZigzag},
      {36, &CPlayScene::StepSplittingMines},
      {37, &CPlayScene::StepSplittingMines},
      {38, &CPlayScene::StepSplittingMines},
      {39, &CPlayScene::StepBeamTurret},
      {42, &CPlayScene::StepArmouredDrone},
      {43, &CPlayScene::StepHopper},
  };
  // A linear search of the table; a kind not listed does nothing.
  const std::int32_t kind = objects[step.index].kind;
  for (const auto& [k, s] : kSteps) {
    if (k == kind) return (this->*s)(step);
  }
}
