// The last boss's second form (291) with its sprays, flames, missiles and charges, and the
// satellites (294) that orbit it while it is in its satellite phase.
#include <cmath>
#include <iterator>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

constexpr std::int32_t PX = OBJECT_UNIT;  // one pixel
constexpr std::int32_t SECOND_FORM_SLOT = FixedObjectSlot(291);

constexpr int SE_POSE = 36;
constexpr int SE_SPRAY = 25;
constexpr int SE_SATELLITES = 37;

enum SecondFormPhase : std::int32_t {
  ARRIVAL = 0,
  FIGURE = 1,
  POSE = 2,
  SPRAY = 3,
  CHASE = 4,
  FLAMES = 5,
  CANNONS = 6,
  DANCE = 7,
  SATELLITES = 8,
  APPROACH = 9,
  CHARGE = 10,
  RETURN = 11
};

// A satellite's released mark (p2), and the release clock it starts from (p3).
constexpr std::int32_t RELEASED = 1;
constexpr std::int32_t RELEASE_CLOCK = 1024;
constexpr std::int32_t TURN_CLOCK = 1068;

// E(a, b): speeds along an ellipse traced by the phase clock.
void Ellipse(GameObject& o, double a, double b) {
  const double t = o.p0 * gamelib::kPiTenDecimals / 44.0;
  o.dx = TruncToInt(std::cos(t) * 4096.0 * a);
  o.dy = TruncToInt(std::sin(t) * 4096.0 * b);
}

// Pulls the vertical speed toward the ship's centre line by step.
void PullToward(GameObject& o, std::int32_t py, std::int32_t centreY, std::int32_t step) {
  if (py - 32 < centreY) o.dy = WrapAdd(o.dy, step);
  if (centreY < py + 128) o.dy = WrapSub(o.dy, step);
}

}  // namespace

// A satellite (294): orbits the second form and fires while the form is in its satellite phase;
// released, it drifts, then turns once and flies off.
void CPlayScene::StepSatellite(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.pattern = 339;
  const GameObject& body = objects[SECOND_FORM_SLOT];
  const double a = o.p0 * gamelib::kPiTenDecimals / 1800.0;
  if (body.kind == 291 && body.p2 == SATELLITES) {
    o.p0 = Mod(WrapSub(o.p0, o.p3), 3600);
    const double b = o.p0 * gamelib::kPiTenDecimals / 1800.0;
    o.x = TruncToInt(std::cos(b) * 4096.0 * 120.0 + body.x + 409600.0);
    o.y = TruncToInt(std::sin(b) * 4096.0 * 120.0 + body.y);
    o.p1 = WrapAdd(o.p1, 1);
    if (o.p1 >= 5) {
      FireBullets(px + 16, py + 16, WrapAdd(Div(rank, 32), 12290), 2, 1, 1.0, b);
      o.p1 = 0;
    }
  } else if (o.p2 != RELEASED) {
    o.dx = TruncToInt(std::cos(a) * 3768.0);
    o.dy = TruncToInt(std::sin(a) * 3387.0);
    o.flags = OBJF_UNSHOOTABLE;
    o.p3 = RELEASE_CLOCK;
    o.p2 = RELEASED;
  } else {
    o.p3 = WrapAdd(o.p3, 1);
    if (o.p3 == TURN_CLOCK) {
      const double turn = (Rand() % 3600) * gamelib::kPiTenDecimals / 1800.0;
      const double v = WrapAdd(Div(rank, 10), 32768);
      o.dx = TruncToInt(std::cos(turn) * v);
      o.dy = TruncToInt(std::sin(turn) * v);
    }
  }
}

// Arrival: falls in flickering until it stops below y 200.
void CPlayScene::SecondFormArrival(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t py = step.py;
  o.pattern = o.pattern == 368 ? 369 : 368;
  o.dy = WrapAdd(o.dy, 417);
  if (py > 200 && o.dy > 0) {
    o.dx = o.dy = 0;
    o.p2 = FIGURE;
  }
}

// Figure: an upright ellipse for 110 frames.
void CPlayScene::SecondFormFigure(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  o.p0 += 1;
  o.pattern = 360;
  Ellipse(o, 1.1, 2.3);
  if (o.p0 > 110) {
    o.dx = o.dy = o.p0 = 0;
    o.y = WrapSub(o.y, 48 * PX);
    o.p2 = POSE;
  }
}

// Pose: held for 40 frames, then a spray, or a chase in one of three.
void CPlayScene::SecondFormPose(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  o.p0 += 1;
  o.pattern = 361;
  if (o.p0 > 40) {
    PlaySoundEffect(SE_POSE, px);
    o.p0 = 0;
    o.y = WrapAdd(o.y, 48 * PX);
    o.p2 = Rand() % 3 == 0 ? CHASE : SPRAY;
  }
}

// Spray: bullets toward the ship every third frame, more with the rank, for 80 frames.
void CPlayScene::SecondFormSpray(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.p0 += 1;
  o.pattern = 362;
  if (Mod(o.p0, 3) == 0) {
    o.pattern = 363;
    PlaySoundEffect(SE_SPRAY, 320);
    for (std::int32_t i = 0; i <= Div(rank, 16384); ++i) {
      const double a =
          GetPointAngle(px, py + 32, playerCentreX, playerCentreY) + (i + 2) * (Rand() % 256 - 128) * 0.001;
      const std::int32_t v = WrapAdd(Rand() % ((i + 3) * 2048), S);
      FireBullets(px + 24, py + 48, v, 30, 1, 1.0, a);
    }
  }
  if (o.p0 > 80) {
    o.p0 = 0;
    o.p2 = CHASE;
  }
}

// Chase: a wide ellipse pulled toward the ship's height for 160 frames.
void CPlayScene::SecondFormChase(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t py = step.py;
  o.p0 += 1;
  o.pattern = 360;
  Ellipse(o, 2.0, 1.3);
  PullToward(o, py, playerCentreY, 6575);
  if (o.p0 > 160) {
    o.dx = o.dy = o.p0 = 0;
    o.x = WrapSub(o.x, 32 * PX);
    o.y = WrapAdd(o.y, 32 * PX);
    o.p2 = FLAMES;
  }
}

// Flames: two flames at frame 22; after 60 frames cannons, or a dance in one of three.
void CPlayScene::SecondFormFlames(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.p0 += 1;
  o.pattern = 364;
  if (o.p0 == 22) {
    SpawnObject(px + 24, py + 16, 292, -1, 0);
    SpawnObject(px - 8, py + 16, 292, -1, 0);
  }
  if (o.p0 > 60) {
    o.p0 = o.p1 = 0;
    if (Rand() % 3 == 0) {
      o.y = WrapSub(o.y, 24 * PX);
      o.pattern = 360;
      o.p2 = DANCE;
    } else {
      o.p2 = CANNONS;
    }
  }
}

// Cannons: both guns stream bullets at a random angle, now and then with homing missiles; after
// 80 frames two fans.
void CPlayScene::SecondFormCannons(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  o.p1 = WrapAdd(o.p1, 2 + Div(rank, 16384));
  if (o.p1 > 160) {
    SpawnObject(px + 46, py + 38, 60, -1, 0);
    SpawnObject(px, py + 40, 60, -1, 0);
    o.q0 = Rand() % 65536;
    o.p1 = 0;
  }
  o.p0 += 1;
  o.pattern = 364;
  const std::int32_t n = Div(rank, 32768) + 1;
  const double angle = o.q0 * gamelib::kPiTenDecimals / 32768.0;
  FireBullets(px + 46, py + 38, WrapMul(4, S), 5, n, 1.0, angle);
  FireBullets(px, py + 40, WrapMul(4, S), 5, n, 1.0, angle);
  if (o.p0 > 80) {
    const std::int32_t m = Div(rank, 4096) + 6;
    FireBullets(px + 46, py + 38, WrapMul(3, S), 16, m, 1.0, 3.14);
    FireBullets(px, py + 40, WrapMul(2, S), 16, m, 1.0, 3.18);
    o.p0 = 0;
    o.y = WrapSub(o.y, 24 * PX);
    o.pattern = 360;
    o.p2 = DANCE;
  }
}

// Dance: an ellipse about (400, 360) for 180 frames, then the satellites.
void CPlayScene::SecondFormDance(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  Ellipse(o, 2.0, 1.3);
  if (px - 32 < 400) o.dx = WrapAdd(o.dx, 3575);
  if (px + 128 > 400) o.dx = WrapSub(o.dx, 3575);
  if (py - 32 < 360) o.dy = WrapAdd(o.dy, 3575);
  if (py + 128 > 360) o.dy = WrapSub(o.dy, 3575);
  o.p0 += 1;
  if (o.p0 == 164) {
    o.y = WrapSub(o.y, 64 * PX);
    o.pattern = 361;
  }
  if (o.p0 > 180) {
    o.dx = o.dy = 0;
    o.x = WrapSub(o.x, 32 * PX);
    o.y = WrapAdd(o.y, 40 * PX);
    o.p0 = 0;
    PlaySoundEffect(SE_SATELLITES, px);
    o.p2 = SATELLITES;
  }
}

// Satellites: releases satellites that orbit it for 210 frames.
void CPlayScene::SecondFormSatellites(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.p0 += 1;
  o.pattern = 365 + Mod(o.p0, 2);
  o.p1 = WrapAdd(o.p1, 4 + Div(rank, 2896));
  if (o.p1 > 161) {
    SpawnObject(px, py, 294, -1, 0);
    o.p1 = 0;
  }
  if (o.p0 > 210) {
    o.p0 = 0;
    o.p2 = APPROACH;
  }
}

// Approach: an ellipse pulled hard toward the ship's height, then a pause before the charge.
void CPlayScene::SecondFormApproach(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.p0 += 1;
  if (o.p0 < 121) {
    o.pattern = 360;
    Ellipse(o, 2.0, 1.3);
    PullToward(o, py, playerCentreY, 23575);
  } else {
    o.pattern = o.p0 >= 173 ? 364 : 367;
    o.dx = o.dy = 0;
  }
  if (o.p0 > 180) {
    o.dx = -28768;
    PlaySoundEffect(SE_POSE, px);
    o.p0 = 0;
    o.p2 = CHARGE;
  }
}

// Charge: dashes left, braking, for 40 frames.
void CPlayScene::SecondFormCharge(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  o.p0 += 1;
  o.dx = WrapSub(o.dx, 1613);
  o.pattern = 368 + Mod(o.p0, 2);
  if (o.p0 > 40) {
    o.dx = 14192;
    o.p0 = 0;
    o.p2 = RETURN;
  }
}

// Return: back to the right firing fans, until past x 480.
void CPlayScene::SecondFormReturn(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  o.p0 += 1;
  o.pattern = 368 + Mod(o.p0, 2);
  o.p1 = WrapAdd(o.p1, 1 + Rand() % 4);
  if (Mod(o.p0, 4) == 0) {
    FireBullets(px + 48, py + 48, WrapAdd(Div(rank, 32), 20670), 4, Div(rank, 19384) + 2, 0.3, Div(o.p1, 20));
  }
  if (px > 480) {
    o.dx = 0;
    o.p0 = 0;
    o.p2 = FIGURE;
  }
}

// The second form runs the step of its phase (p2).
void CPlayScene::UpdateLastBossSecondForm(const ObjectStep& step) {
  const GameObject& o = objects[step.index];
  if (o.kind == 294) {
    StepSatellite(step);
    return;
  }
  if (o.kind != 291) return;
  using Step = void (CPlayScene::*)(const ObjectStep&);
  static constexpr Step kPhases[] = {
      &CPlayScene::SecondFormArrival,     // ARRIVAL
      &CPlayScene::SecondFormFigure,      // FIGURE
      &CPlayScene::SecondFormPose,        // POSE
      &CPlayScene::SecondFormSpray,       // SPRAY
      &CPlayScene::SecondFormChase,       // CHASE
      &CPlayScene::SecondFormFlames,      // FLAMES
      &CPlayScene::SecondFormCannons,     // CANNONS
      &CPlayScene::SecondFormDance,       // DANCE
      &CPlayScene::SecondFormSatellites,  // SATELLITES
      &CPlayScene::SecondFormApproach,    // APPROACH
      &CPlayScene::SecondFormCharge,      // CHARGE
      &CPlayScene::SecondFormReturn,      // RETURN
  };
  if (o.p2 >= 0 && o.p2 < static_cast<std::int32_t>(std::size(kPhases))) (this->*kPhases[o.p2])(step);
}
