// The bosses of stages 2 and 3: the walker with its shield, rear part and thrown rocks, and the
// circling boss with its streams, homing missiles and beams.
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// The shield and rear part accept either kind in the walker's slot as their body, so they stay
// while it holds WALKER or WRECK.
constexpr std::int32_t WALKER = 200;
constexpr std::int32_t WRECK = 180;
// The shield and rear part read their body from this fixed slot, not from a stored index.
constexpr std::int32_t WALKER_SLOT = FixedObjectSlot(WALKER);

constexpr std::int32_t DUST = 65;
constexpr std::int32_t ROCKET = 58;
constexpr std::int32_t ROCK = 205;
constexpr std::int32_t MISSILE = 60;
constexpr std::int32_t BEAM = 45;

// The puff speeds of a dust pair.
constexpr std::int32_t DUST_LEFT = -24165;
constexpr std::int32_t DUST_RIGHT = 24165;
// The height of the ground line where the walker stamps its dust.
constexpr std::int32_t GROUND_Y = 352;

constexpr double FAN_SPREAD = 0.3926990816875;

constexpr int SE_LANDING = 21;

// Scatters the slide dust downward from the ground line.
std::int32_t R32() { return Rand() % 32; }

// Two puffs at one height, sent off with opposite last arguments so they drift apart.
void DustPair(CPlayScene& scene, std::int32_t leftX, std::int32_t rightX, std::int32_t y) {
  scene.SpawnObject(leftX, y, DUST, -1, DUST_LEFT);
  scene.SpawnObject(rightX, y, DUST, -1, DUST_RIGHT);
}

// The landing puffs, spreading further out each frame.
void LandingPuffs(CPlayScene& scene, std::int32_t px, std::int32_t p0) {
  // p0 runs 1..8 in the landing phase, so the spread grows 27 pixels a frame: at p0 3 it is 81,
  // and the outer left puff sits at px + 46 - 81.
  const std::int32_t spread = WrapMul(27, p0);
  scene.SpawnObject(WrapSub(px + 96, spread), GROUND_Y, DUST, -1, -44165);
  scene.SpawnObject(WrapAdd(px + 115, spread), GROUND_Y, DUST, -1, 84165);
  scene.SpawnObject(WrapSub(px + 46, spread), GROUND_Y, DUST, -1, -44165);
  scene.SpawnObject(WrapAdd(px + 165, spread), GROUND_Y, DUST, -1, 84165);
}

// Stage 2's walker, kind 200.
void UpdateWalker(CPlayScene& scene, const ObjectStep& step) {
  // Phases run 0 rise, 1 slide, 2 bombard, 3 sink, 4 rocket rain, then 5 or 8 jump, 6 or 9
  // airborne, 7 or 10 landing, and back to 0.
  GameObject& o = scene.objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  const std::int32_t rank = scene.rank;

  o.pattern = 292;
  // p4 cycles 0..4 and staggers the rise and sink dust: at p4 2 the pair sits at px + 32 and px +
  // 179.
  o.p4 = Mod(WrapAdd(o.p4, 1), 5);
  switch (o.p2) {
    case 0:  // rise from the bottom edge
      o.dy = -8192;
      DustPair(scene, px + 96 - 32 * o.p4, px + 115 + 32 * o.p4, py + 64);
      if (py < 304) {
        o.dx = -30000;
        o.dy = 0;
        o.p2 = 1;
      }
      break;
    case 1:  // slide left, brake and come back, firing while fast
      // Until px falls below 256, dx changes each frame by whatever p0 held on entry; after that
      // it grows by 256, so the -30000 slide brakes and reverses.
      if (px < 256) o.p0 = 256;
      // At rank 0 the walker fires while dx is below -28000; rank 10000 raises that limit to
      // -27000, so it fires longer.
      if (o.dx < Div(rank, 10) - 28000) {
        const std::int32_t speed = WrapAdd(S, WrapMul(2, Mod(Rand(), S)));
        scene.FireBullets(px + 110, py + 128, speed, 30, 1, 0.18, AIM_AT_SHIP);
      }
      o.dx = WrapAdd(o.dx, o.p0);
      if (px > 320) {
        o.dx = 0;
        o.p2 = 2;
      }
      break;
    case 2:  // bombard
      o.p3 = WrapAdd(o.p3, 1);
      // At rank 0 p0 grows 21 a frame and first passes 1624 on the 78th frame, so a volley comes
      // about every 78 frames during the 310-frame bombard.
      o.p0 = WrapAdd(o.p0, 21 + Div(rank, 8192));
      if (o.p0 > 1624) {
        // Below rank 32768 last is 2, giving three rounds; round i has speed 3S - 3666i and spread
        // 0.09(i + 1).
        const std::int32_t last = Div(rank, 32768) + 2;
        for (std::int32_t i = 0; i <= last; ++i) {
          scene.FireBullets(px + 128, py + 128, WrapSub(WrapMul(S, 3), WrapMul(3666, i)), 4, 2,
                            0.09 * (i + 1), AIM_AT_SHIP);
          scene.FireBullets(px + 128, py + 128, WrapAdd(S, 2048), 3, 5, 0.18, AIM_AT_SHIP);
        }
        o.p0 = 0;
      }
      if (o.p3 > 310) {
        o.p3 = 0;
        o.p2 = 3;
      }
      break;
    case 3:  // sink below the ground line
      o.dx = -1424;
      o.dy = 16384;
      DustPair(scene, px + 96 - 32 * o.p4, px + 115 + 32 * o.p4, py + 64);
      if (py > 416) {
        o.dx = 0;
        o.dy = 0;
        o.p2 = 4;
      }
      break;
    case 4:  // rocket rain; p3 keeps counting into the next bombard
      o.p3 = WrapAdd(o.p3, 1);
      // p3 starts at 1 here, so rockets come on 63 frames; at rank 0 their x lies in 0..2559.
      if (o.p3 < 64) scene.SpawnObject(Mod(Rand(), 2560 - Div(rank, 211)), 480, ROCKET, -1, 0);
      if (o.p3 > 144) o.p2 = Rand() % 2 == 0 ? 8 : 5;
      break;
    case 5:  // jump
    case 8:  // high jump
      DustPair(scene, px + 96, px + 115, GROUND_Y);
      // The high jump starts 5000 faster upward; p2 += 1 then moves 5 to 6 and 8 to 9.
      o.dy = o.p2 == 5 ? -62768 : -67768;
      o.p0 = 0;
      o.p2 += 1;
      break;
    case 6:  // airborne, firing fans that sweep as the counter grows
    case 9:  // airborne after the high jump; its landing throws rocks
      o.dy = WrapAdd(o.dy, 918);
      if (o.p2 == 6) {
        o.p0 = Mod(WrapAdd(o.p0, 1), 280);
        if (Mod(o.p0, 4) == 0 && o.p0 != 0) {  // p0 0 would give no angle
          // p0 steps 4, 8, ... 276, so the fan's angle shrinks as the counter grows; the count is
          // 1 plus one per 22768 of rank.
          scene.FireBullets(px + 96, py + 96, S, 5, Div(rank, 22768) + 1, 0.32, 439.82297149 / o.p0);
        }
      }
      // dy > 1600 requires the walker to be falling, so the climb past 390 just after the jump
      // does not count as landing.
      if (py > 390 && o.dy > 1600) {
        PlaySoundEffect(SE_LANDING, 320);
        o.dx = 0;
        o.dy = 0;
        o.p0 = 0;
        if (o.p2 == 9) {
          // At rank 0 eight rocks, one more per 8192 of rank.
          const std::int32_t rocks = Div(rank, 8192) + 8;
          for (std::int32_t i = 0; i < rocks; ++i) scene.SpawnObject(Rand() % 640 + 24, 480, ROCK, -1, 0);
        }
        o.p2 += 1;
      }
      break;
    case 7:  // landing
    case 10:
      o.p0 = WrapAdd(o.p0, 1);
      LandingPuffs(scene, px, o.p0);
      // p0 reaches 8 on the eighth frame of puffs, which returns the walker to the rise.
      if (o.p0 > 7) o.p2 = 0;
      break;
    default:
      break;
  }

  // Dust kicked up behind a fast slide.
  if (o.dx < -4096) {
    // Each fast slide frame adds two puffs ahead of the motion, their x staggered by p4 and their
    // y scattered below the ground line.
    const std::int32_t y1 = GROUND_Y + R32();
    scene.SpawnObject(px + 61 + 3 * o.p4, y1, DUST, -1, 98165);
    const std::int32_t y2 = GROUND_Y + R32();
    scene.SpawnObject(px + 72 + 38 * o.p4, y2, DUST, -1, 38165);
  }
  if (o.dx > 4096) {
    const std::int32_t y1 = GROUND_Y + R32();
    scene.SpawnObject(px + 241 - 3 * o.p4, y1, DUST, -1, -98165);
    const std::int32_t y2 = GROUND_Y + R32();
    scene.SpawnObject(px + 282 - 38 * o.p4, y2, DUST, -1, -38165);
  }
}

// Stage 3's boss, kind 231.
void UpdateCircler(CPlayScene& scene, const ObjectStep& step) {
  GameObject& o = scene.objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;
  const std::int32_t rank = scene.rank;

  switch (o.p2) {
    case 0:  // drop in from the top and brake
      // Entered falling (positive dy), the boss brakes by 1024 a frame until dy turns negative; p0
      // is preset to 60 so the circle begins at 61.
      o.dy = WrapSub(o.dy, 1024);
      o.p0 = 60;
      if (o.dy < 0) o.p2 = 1;
      break;
    case 1: {  // circle
      o.p0 = WrapAdd(o.p0, 1);
      o.dx = TruncToInt(std::cos(0.1 * o.p0) * 16384);
      o.dy = TruncToInt(std::sin(0.1 * o.p0) * 16384);
      // Below rank 327684 the triple stream fires every 16 frames once p0 passes 64.
      if (o.p0 > 64 && Mod(o.p0, 16 - Div(rank, 327684)) == 0) {
        const double a = (Rand() % 10000) * 0.0002 + 2.0;
        const std::int32_t count = Div(rank, 16384) + 1;
        scene.FireBullets(px + 34, py + 162, S, 1, count, 0.5, a);
        scene.FireBullets(px + 42, py + 164, WrapAdd(S, 64), 1, count, 0.5, a);
        scene.FireBullets(px + 36, py + 170, WrapAdd(S, 128), 1, count, 0.5, a);
      }
      if (o.p0 > 60) {
        // At rank 0 q0 passes 128 every 129 frames, firing two aimed three-bullet fans.
        o.q0 = WrapAdd(o.q0, 1 + Div(rank, 8192));
        if (o.q0 > 128) {
          const std::int32_t v = WrapAdd(Mod(Rand(), WrapMul(2, S)), S);
          scene.FireBullets(px + 142, py + 200, v, 2, 3, FAN_SPREAD, AIM_AT_SHIP);
          scene.FireBullets(px + 142, py + 200, v, 4, 3, FAN_SPREAD, AIM_AT_SHIP);
          o.q0 = 0;
        }
      }
      if (o.p0 > 360) {
        o.dx = 0;
        o.p2 = 2;
      }
      break;
    }
    case 2: {  // track the ship's height
      o.p0 = WrapAdd(o.p0, 1);
      o.dy = scene.playerY < py + 128 ? WrapSub(o.dy, 2048) : WrapAdd(o.dy, 2048);
      if (o.dy < -32768) o.dy = -32768;
      if (o.dy > 32768) o.dy = 32768;
      // p0 enters at 361 (window 18); the listed windows, p0 400..419, 460..479 and so on, fire on
      // each of their 20 frames.
      const std::int32_t window = o.p0 / 20;
      if (window == 20 || window == 23 || window == 26 || window == 29 || window == 32) {
        const std::int32_t last = Div(rank, 16384);
        for (std::int32_t i = 0; i <= last; ++i) {
          // v spreads from 16384 by a random amount up to rank.
          const std::int32_t v = WrapAdd(16384 - 124 * i, Mod(Rand(), WrapAdd(rank, 1)));
          scene.FireBullets(px + 64, py + 68, v, 2, 1, 0.5, AIM_AT_SHIP);
          scene.FireBullets(px + 56, py + 62, v, 2, 1, 0.5, AIM_AT_SHIP);
        }
      }
      if (o.p0 > 720) {
        o.dy = 32768;
        o.p1 = 2048;
        // At p0 721 the boss rages if hit points have fallen below 6200, otherwise it turns to
        // missiles and beams.
        o.p2 = o.hitPoints < 6200 ? 3 : 4;
      }
      break;
    }
    case 3:  // rage: bounce around the right half
      if (py > 400) o.dy = -32768;
      if (py < -16) o.dy = 36900;
      // Between 460 and 470 p1 keeps its sign, so the horizontal swing reverses only outside that
      // band.
      if (px > 470) o.p1 = -2048;
      if (px < 460) o.p1 = 2048;
      o.dx = WrapAdd(o.dx, o.p1);
      o.p0 = WrapAdd(o.p0, 1);
      o.q0 = WrapAdd(o.q0, 4 + Div(rank, 4096));
      if (o.q0 > 52) {
        const std::int32_t v = WrapAdd(Mod(Rand(), WrapMul(2, S)), 8192);
        // The spread comes from the raw x in object units, not from the pixel px.
        scene.FireBullets(px + 80, py + 8, v, 5, 2, Mod(o.x, 50) * 0.0125, gamelib::kPiTenDecimals);
        o.q0 = 0;
      }
      if (o.p0 > 1000) {
        o.p0 = 0;
        // q1 becomes the target height for the next missile phase; p0 restarts at 0, so the
        // circle's streams wait until p0 passes 64.
        o.q1 = Rand() % 240;
        o.p2 = 1;
      }
      break;
    case 4:  // homing missiles and beams
      // p0 carries on from 721, so missiles are launched only until 940 and the phase lasts until
      // 1000.
      if (py > o.q1) o.dy = WrapSub(o.dy, 3276);
      if (py < o.q1) o.dy = 3690;
      o.p0 = WrapAdd(o.p0, 1);
      o.q0 = WrapAdd(o.q0, 9 + Div(rank, 4096));
      if (o.q0 > 552 && o.p0 < 940) {
        scene.SpawnObject(px + 34, py + 142, MISSILE, -1, 0);
        o.q0 = 0;
        o.q1 = Rand() % 240;
      }
      // Every 40 frames four beams start, two pairs whose last arguments move in opposite
      // directions as p0 grows.
      if (Mod(o.p0, 40) == 28) {
        const std::int32_t twice = WrapMul(2, o.p0);
        scene.SpawnObject(px + 120, py + 200, BEAM, -1, WrapAdd(twice, 2096));
        scene.SpawnObject(px + 120, py + 200, BEAM, -1, WrapSub(6096, twice));
        scene.SpawnObject(px + 120, py + 200, BEAM, -1, WrapAdd(twice, 1096));
        scene.SpawnObject(px + 120, py + 200, BEAM, -1, WrapSub(7096, twice));
      }
      if (o.p0 > 1000) {
        o.p0 = 0;
        o.p2 = 1;
      }
      break;
    default:
      break;
  }

  // The lit picture in a frame without damage.
  o.pattern = o.hitPoints == o.p3 ? 180 : 179;
  // Kept for the next frame's comparison.
  o.p3 = o.hitPoints;
}

}  // namespace

// Sends each stage 2 or 3 boss part to its step by kind; px and py are the object's pixel
// position.
void CPlayScene::UpdateBossStage2And3(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;

  switch (o.kind) {
    case WALKER:
      UpdateWalker(*this, step);
      break;

    case 201:    // shield: absorbs shots, flashes for three frames whenever the walker is hurt
    case 202: {  // rear part
      const GameObject& body = objects[WALKER_SLOT];
      // Once the walker's slot holds neither kind, the part removes itself.
      if (body.kind != WALKER && body.kind != WRECK) {
        FreeObject(o);
        break;
      }
      if (o.kind == 201) {
        o.x = WrapAdd(body.x, 16 * OBJECT_UNIT);
        o.y = WrapAdd(body.y, 32 * OBJECT_UNIT);
        // Any change in the body's hit points restarts a three-frame flash of pattern 116.
        if (body.hitPoints != o.q0) o.p1 = 3;
        if (o.p1 > 0) {
          o.p1 -= 1;
          o.pattern = 116;
        } else {
          o.pattern = 333;
        }
        o.q0 = body.hitPoints;
      } else {
        o.x = WrapAdd(body.x, 256 * OBJECT_UNIT);
        o.y = WrapAdd(body.y, 96 * OBJECT_UNIT);
        o.pattern = 334;
      }
      break;
    }

    case ROCK:
      // Each frame adds 845 of downward speed; the picture shows rising, turning or falling, with
      // a 4096 dead band around zero.
      o.dy = WrapAdd(o.dy, 845);
      o.pattern = o.dy < -4096 ? 328 : (o.dy > 4096 ? 330 : 329);
      // A rock fires once, as it starts to fall; the bullet count is one per 31267 of rank, so two
      // at rank 62534.
      if (o.dy > 4096 && o.p0 == 0) {
        FireBullets(px, py + 28, step.S, 1, Div(rank, 31267), 0.8, AIM_AT_SHIP);
        o.p0 = 1;
      }
      break;

    case 231:
      UpdateCircler(*this, step);
      break;

    default:
      break;
  }
}
