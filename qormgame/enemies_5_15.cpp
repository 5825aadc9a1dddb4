// Behaviours of the small and mid-size enemies of kinds 5 to 13 and 15: the wave flier, diver,
// gunboat, homer, curver, hovering battery, turner, ceiling battery, stopper and braker.
#include "gamelib/pi.h"
#include "qormgame/enemy_common.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

// Wave flier: waves about its start height (5).
void CPlayScene::StepWaveFlier(GameObject& o, const ObjectStep& step) {
  // FireClock adds 2 + rank/4000 to p0 each frame and fires once p0 passes 640 while the flier is
  // right of x 100. At rank 0 that is one aimed shot every 321 frames.
  if (FireClock(o.p0, 2 + Div(rank, 4000), 640, step.px > 100)) {
    FireBullets(step.px + 24, step.py + 24, step.S, 1, 1, SHOT_SPREAD, AIM_AT_SHIP);
  }
  // p1 holds the start height. dy is pushed toward it by a quarter of S each frame, so the flier
  // overshoots and swings about that height instead of settling.
  o.dy = step.py < o.p1 ? WrapAdd(o.dy, Div(step.S, 4)) : WrapSub(o.dy, Div(step.S, 4));
  // px mod 60 in 0..31 gives picture 110 and 32..59 gives 111, so the two pictures alternate as it
  // moves. Stage 5 uses the pair 112/113.
  o.pattern = Div(Mod(step.px, 60), 32) + 110 + (g_Qorm.currentStage == 5 ? 2 : 0);
}

// Diver: dives, fires once level with the ship, climbs away (6).
void CPlayScene::StepDiver(GameObject& o, const ObjectStep& step) {
  // This is the vertical acceleration: 512 at rank 0, growing by one for each 64 of rank.
  const std::int32_t a = Div(rank, 64) + 512;
  // p1 is the phase: 0 while diving, 1 while climbing away.
  if (o.p1 == 0) {
    o.dy = WrapAdd(o.dy, a);
    // Once the diver is lower than 20 pixels above playerY, it fires a single fan of rank/8192 + 1
    // kind-4 bullets. It also turns back horizontally and halves its hit points plus one (for
    // example, 10 becomes 6).
    if (step.py > playerY - 20) {
      FireBullets(step.px + 24, step.py + 24, step.S, 4, Div(rank, 8192) + 1, SHOT_SPREAD, AIM_AT_SHIP);
      o.dx = WrapNeg(o.dx);
      o.dy = -2;
      o.p1 = 1;
      o.hitPoints = Div(o.hitPoints, 2) + 1;
    }
  }
  // This test follows the dive block, so the frame that switches to phase 1 already takes its
  // first upward acceleration from dy = -2.
  if (o.p1 == 1) o.dy = WrapSub(o.dy, a);
  // Picture 114 is used while diving and 115 while climbing.
  o.pattern = WrapAdd(114, o.p1);
}

// Gunboat (7).
void CPlayScene::StepGunboat(GameObject& o, const ObjectStep& step) {
  // Fans use bullet kind 3, and the slower fan has two fewer bullets. The third fan is added only
  // above rank 16384.
  GunboatVolley(*this, step, 3, 2, rank > 16384);
  o.pattern = 118;
}

// Homer: homes on the ship, fires once when close (8).
void CPlayScene::StepHomer(GameObject& o, const ObjectStep& step) {
  const std::int32_t a = Div(rank, 256) + 512;
  // Each axis accelerates toward the ship's centre by a every frame, with no cap, so the homer
  // overshoots and circles in.
  o.dx = step.px > playerCentreX ? WrapSub(o.dx, a) : WrapAdd(o.dx, a);
  o.dy = step.py > playerCentreY ? WrapSub(o.dy, a) : WrapAdd(o.dy, a);
  // The difference is widened to 64 bits so that it cannot overflow.
  const std::int64_t ax = static_cast<std::int64_t>(step.px) - playerCentreX;
  const std::int64_t ay = static_cast<std::int64_t>(step.py) - playerCentreY;
  // The window is 200 pixels wide and 320 high about the ship's centre. p0 latches, so the homer
  // fires only once.
  if (ax > -100 && ax < 100 && ay > -160 && ay < 160 && o.p0 == 0) {
    o.p0 = 1;
    o.dx = WrapNeg(Div(o.dx, 2));
    o.dy = Div(o.dy, 4);
    // The fan count is rank/8192, so below rank 8192 FireBullets gets a count of 0 and fires
    // nothing.
    FireBullets(step.px + 24, step.py + 24, WrapMul(step.S, 2), 2, Div(rank, 8192), SHOT_SPREAD, AIM_AT_SHIP);
  }
  o.pattern = 122;
}

// Curver: speeds up leftward and curves away from the ship's side (9).
void CPlayScene::StepCurver(GameObject& o, const ObjectStep& step) {
  // The clock step is rank/2048. At rank 0 it is 0, so the clock never moves and the curver never
  // fires.
  if (FireClock(o.p0, Div(rank, 2048), 640, step.px > 50)) {
    FireBullets(step.px + 24, step.py + 24, step.S, 1, 1, SHOT_SPREAD, AIM_AT_SHIP);
  }
  o.dx = WrapSub(o.dx, 256);
  // p1 scales the vertical acceleration, and its sign picks the direction of the curve.
  o.dy = WrapAdd(o.dy, WrapMul(128, o.p1));
  o.pattern = 126;
}

// Hovering battery: flies in, hovers and streams bullets, leaves (10).
void CPlayScene::StepHoveringBattery(GameObject& o, const ObjectStep& step) {
  // p0 is the phase: 0 flying in, 1 hovering, 2 leaving.
  switch (o.p0) {
    case 0:
      if (step.px < 400) {
        o.dx = 0;
        o.dy = 16384;
        o.p0 = 1;
      }
      break;
    case 1:
      // Hit points regrow by one each frame while it hovers.
      o.hitPoints = WrapAdd(o.hitPoints, 1);
      // dy is pushed by 1024 whenever py leaves the band 188..204, so the battery bobs about that
      // band.
      if (step.py < 188) o.dy = WrapAdd(o.dy, 1024);
      if (step.py > 204) o.dy = WrapSub(o.dy, 1024);
      // Every tenth hover frame, it fires leftward fans from two heights. Each fan has a random
      // speed of S + Rand() mod (rank/32 + 16384) and a random kind from 1 to 4.
      if (Mod(o.p1, 10) == 0) {
        for (const std::int32_t oy : {88, 8}) {
          const std::int32_t speed = WrapAdd(step.S, Mod(Rand(), Div(rank, 32) + 16384));
          const std::int32_t bulletKind = Rand() % 4 + 1;
          FireBullets(step.px + 16, step.py + oy, speed, bulletKind, Div(rank, 32768) + 1, 0.2, gamelib::kPiTenDecimals);
        }
      }
      o.p1 = WrapAdd(o.p1, 1);
      // After 240 hover frames, its hit points are set to 256 and it starts to leave.
      if (o.p1 > 240) {
        o.hitPoints = 256;
        o.p0 = 2;
      }
      break;
    case 2:
      o.dx = WrapSub(o.dx, 512);
      o.dy = 0;
      break;
    default:
      break;
  }
  o.pattern = 130;
}

// Turner: once past the ship it dashes back diagonally (11).
void CPlayScene::StepTurner(GameObject& o, const ObjectStep& step) {
  // The dash starts on the first frame its x is left of the ship's centre. Going right, dy takes
  // the sign that heads toward the ship's row.
  if (o.p1 == 0 && step.px < playerCentreX) {
    o.dx = Div(rank, 32) + 28672;
    const std::int32_t dy = Div(rank, 32) + 16384;
    o.dy = step.py < playerCentreY ? dy : WrapNeg(dy);
    o.p1 = 1;
  }
  // After the turn, the clock runs faster, gaining rank/1000 instead of rank/3000 per frame.
  const std::int32_t clockStep = 2 + (o.p1 == 0 ? Div(rank, 3000) : Div(rank, 1000));
  if (FireClock(o.p0, clockStep, 640, step.px > 100)) {
    // Bullet speed grows with x: S + 16 × px.
    FireBullets(step.px + 24, step.py + 24, WrapAdd(step.S, WrapMul(16, step.px)), 1, 1, SHOT_SPREAD,
                AIM_AT_SHIP);
  }
  // p2 cycles 0..3, giving pictures 134..137.
  o.p2 = Mod(WrapAdd(o.p2, 1), 4);
  o.pattern = 134 + o.p2;
}

// Ceiling battery: rises from the bottom, fans at the ship, lunges toward it (12).
void CPlayScene::StepCeilingBattery(GameObject& o, const ObjectStep& step) {
  // p1 = 0 means rising. After that, p2 = 0 means hold and fan, and p2 = 1 means lunge.
  if (o.p1 == 0) {
    // It rises while its lower edge (py + 64) is below 200.
    if (step.py + 64 > 200) {
      o.dy = WrapNeg(Div(rank, 2) + 8192);
    } else {
      o.p1 = 1;
    }
  } else if (o.p2 == 0) {
    o.dy = 0;
    o.p0 = WrapAdd(o.p0, 1);
    // On the eighth held frame it fires the fans, with i + 1 bullets per fan. At rank 0, last is
    // 1, giving kind-3 fans of 1 and 2 bullets at S + 16384 and S + 10922, and kind-1 fans at S +
    // 8192 and S + 5461.
    if (o.p0 == 8) {
      const std::int32_t last = Div(rank, 32768) + 1;
      for (std::int32_t i = 0; i <= last; ++i) {
        FireBullets(step.px + 32, step.py + 64, WrapAdd(step.S, 32768 / (i + 2)), 3, i + 1, 0.075,
                    AIM_AT_SHIP);
        FireBullets(step.px + 32, step.py + 64, WrapAdd(step.S, 16384 / (i + 2)), 1, i + 1, 0.05,
                    AIM_AT_SHIP);
      }
    }
    // After 33 held frames it lunges toward the ship's row and gains 2048 of rightward speed.
    if (o.p0 > 32) {
      o.p0 = 0;
      o.p2 = 1;
      const std::int32_t dy = Div(rank, 16) + 4096;
      o.dy = playerCentreY < step.py + 64 ? WrapNeg(dy) : dy;
      o.dx = WrapAdd(o.dx, 2048);
    }
  } else {
    o.p0 = WrapAdd(o.p0, 1);
    // Every eighth lunge frame it fires leftward from two points. The count is rank/16384, so
    // below rank 16384 nothing is fired.
    if (Mod(o.p0, 8) == 4) {
      const std::int32_t count = Div(rank, 16384);
      FireBullets(step.px, step.py + 112, WrapMul(step.S, 2), 2, count, 0.03125, gamelib::kPiTenDecimals);
      FireBullets(step.px, step.py + 16, WrapMul(step.S, 2), 2, count, 0.03125, gamelib::kPiTenDecimals);
    }
    // After 49 lunge frames it goes back to holding and fanning.
    if (o.p0 > 48) {
      o.p0 = 0;
      o.p2 = 0;
    }
  }
  // y is clamped to -32..448 pixels. The pixel limits are written back in object units.
  if (step.py < -32) o.y = -32 * OBJECT_UNIT;
  if (step.py > 448) o.y = 448 * OBJECT_UNIT;
  o.pattern = 138;
}

// Stopper: brakes, reverses, stops and fires pairs, then leaves to the right (13).
void CPlayScene::StepStopper(GameObject& o, const ObjectStep& step) {
  // p1 = 0 means braking: dx falls by 2048 a frame until it is below -16384. Then the stopper
  // halts and p0 = rank/8192 counts the volleys left.
  if (o.p1 == 0) {
    o.dx = WrapSub(o.dx, 2048);
    if (o.dx < -16384) {
      o.dx = 0;
      o.p0 = Div(rank, 8192);
      o.p1 = 1;
    }
  } else {
    o.dy = 0;
    // Volleys continue while p0 ≥ 0, so p0 + 1 volleys are fired in all.
    if (o.p0 >= 0) {
      // p2 is raised here and again after the test. Starting from 0, the first volley fires on the
      // third frame with speed 2048×5 + 2S, and later volleys fire every second frame with speed
      // 2048×4 + 2S.
      o.p2 = WrapAdd(o.p2, 1);
      if (o.p2 > 3) {
        // The spread widens with p0 mod 8, from 0.03125 up to 0.25.
        const double spread = (Mod(o.p0, 8) + 1) * 0.03125;
        FireBullets(step.px, step.py + 16, WrapAdd(WrapMul(2048, o.p2), WrapMul(step.S, 2)), 5, 2, spread,
                    AIM_AT_SHIP);
        o.p0 -= 1;
        o.p2 = 0;
      }
      o.p2 = WrapAdd(o.p2, 1);
    }
    // After the last volley it accelerates right by 256 a frame.
    if (o.p0 < 0) o.dx = WrapAdd(o.dx, 256);
  }
  o.pattern = 142;
}

// Braker: arrives fast from the right, brakes, fires left, drifts away (15).
void CPlayScene::StepBraker(GameObject& o, const ObjectStep& step) {
  // While arriving, dx rises by 1024 + rank/128 a frame. Afterwards it drifts with 256.
  o.dx = WrapAdd(o.dx, o.p1 == 0 ? 1024 + Div(rank, 128) : 256);
  // The first frame dx turns positive, it fires rank/8192 + 1 single leftward bullets at speeds
  // 32768 + 2048×i, giving a line of bullets that spreads out as they fly.
  if (o.dx > 0 && o.p1 == 0) {
    const std::int32_t last = Div(rank, 8192);
    for (std::int32_t i = 0; i <= last; ++i) {
      FireBullets(step.px + 24, step.py + 24, WrapAdd(WrapMul(2048, i), 32768), 3, 1, 1.0, gamelib::kPiTenDecimals);
    }
    o.dx = 1024;
    o.dy = -512;
    o.p1 = 1;
  }
  // Picture 161 is used while arriving and 162 after braking.
  o.pattern = WrapAdd(161, o.p1);
}

// kSteps pairs each kind with its step, and RunObjectStep is given the object's kind to choose the
// row.
void CPlayScene::UpdateEnemy5To15(const ObjectStep& step) {
  static constexpr ObjectStepRow kSteps[] = {
      {5, &CPlayScene::StepWaveFlier}, {6, &CPlayScene::StepDiver},
      {7, &CPlayScene::StepGunboat},   {8, &CPlayScene::StepHomer},
      {9, &CPlayScene::StepCurver},    {10, &CPlayScene::StepHoveringBattery},
      {11, &CPlayScene::StepTurner},   {12, &CPlayScene::StepCeilingBattery},
      {13, &CPlayScene::StepStopper},  {15, &CPlayScene::StepBraker},
  };
  GameObject& o = objects[step.index];
  RunObjectStep(kSteps, o.kind, o, step);
}
