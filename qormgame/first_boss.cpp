// The boss of stage 1: the first form with its exhaust, the second form with its gun arm and
// armoured top and its damage flash, and the warning that crosses the screen before a boss.
#include "gamelib/pi.h"
#include "qormgame/boss_motion.h"
#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// The parts find each other by FixedObjectSlot, then check that slot's kind to tell whether that
// part is still alive.
constexpr std::int32_t FIRST_FORM = 151;
constexpr std::int32_t SECOND_FORM = 153;
constexpr std::int32_t GUN_ARM = 154;

// Object slots of the forms (their fixed slots).
constexpr std::int32_t FIRST_FORM_SLOT = FixedObjectSlot(FIRST_FORM);
constexpr std::int32_t SECOND_FORM_SLOT = FixedObjectSlot(SECOND_FORM);
constexpr std::int32_t GUN_ARM_SLOT = FixedObjectSlot(GUN_ARM);

// The second form's damage flash.
constexpr std::int32_t FLASH_FRAMES = 6;
// q1 is lowered by this much with each flash, so one flash corresponds to each 1000 hit points
// lost.
constexpr std::int32_t FLASH_DAMAGE_STEP = 1000;

// This is the same value as SHOT_SPREAD.
constexpr double FAN_SPREAD = 0.3926990816875;
// Multiplied by Rand() % 32, this gives spreads from 0 up to 0.467325.
constexpr double SPRAY_SPREAD_STEP = 0.015075;

constexpr int SE_WARNING = 13;
constexpr int SE_BLAST = 14;
constexpr int SE_DAMAGE_A = 30;
constexpr int SE_DAMAGE_B = 31;

std::int32_t R32() { return Rand() % 32; }
std::int32_t R16() { return Rand() % 16; }

// The second form: approach, sway and spray, lunge, descend, gather and blast, then the height
// limits and the damage flash.
void UpdateSecondForm(CPlayScene& scene, const ObjectStep& step) {
  // All the second form's state lives in o.p1..p3, q0 and q1. p2 is the phase and p3 counts frames
  // within it.
  GameObject& o = scene.objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;

  o.pattern = 150;
  switch (o.p2) {
    case 0:  // approach to x 390..400
      // It approaches at 8192 either way. Once inside x 390..400, it stops and starts the sway
      // phase.
      if (px > 400) {
        o.dx = -8192;
      } else if (px < 390) {
        o.dx = 8192;
      } else {
        o.dx = 0;
        o.dy = 0;
        o.p1 = SWAY_STEP;
        o.p3 = 0;
        o.p2 = 1;
      }
      break;
    case 1: {  // sway and spray
      SwayAxis(o.dy, o.p1, 16384);
      FollowShipY(o, py, 32, scene.playerY);
      o.p3 = WrapAdd(o.p3, 1);
      // During the first 200 sway frames, it fires every 16 - rank/32768 frames.
      if (o.p3 < 200 && Mod(o.p3, 16 - Div(scene.rank, 32768)) == 0) {
        const std::int32_t x = px + 76 + R16();
        const std::int32_t y = py + 132 + R16();
        // The angle is a random whole number of radians, so the fan direction is effectively
        // random. Speed S/2 + 64 × p3 grows through the phase.
        const double angle = Rand() % 65536;  // radians: any direction
        scene.FireBullets(x, y, WrapAdd(Div(S, 2), WrapMul(64, o.p3)), 1, Div(scene.rank, 8192) + 1, 0.5,
                          angle);
      }
      // After 300 frames it lunges. dx starts at 32768 and falls by 2048 each frame.
      if (o.p3 > 300) {
        o.dx = 32768;
        o.dy = 0;
        o.p2 = 2;
      }
      break;
    }
    case 2:  // lunge
      // It accelerates upward toward a ship above. Toward a ship below, dy is set straight to
      // 1024.
      if (scene.playerY < py + 64) o.dy = WrapSub(o.dy, 1024);
      if (py + 64 < scene.playerY) o.dy = 1024;
      o.dx = WrapSub(o.dx, 2048);
      // dx passes -32768 on the 33rd lunge frame. Then p1 = S/2 becomes the steady descent speed.
      if (o.dx < -32768) {
        o.p1 = Div(S, 2);
        o.p3 = 0;
        o.dx = 0;
        o.p2 = 3;
      }
      break;
    case 3:  // descend, firing only once the gun arm is gone
      o.p3 = WrapAdd(o.p3, 1);
      o.dy = o.p1;
      if (py < 0) o.y = 0;
      // It sprays only when the gun arm's slot no longer holds a GUN_ARM.
      if (scene.objects[GUN_ARM_SLOT].kind != GUN_ARM) {
        // A fan of rank/40000 × 2 + 1 bullets is fired when p3 mod 12 is 1, and single bullets
        // otherwise. At rank 0 every shot is single.
        const std::int32_t n = Mod(o.p3, 12) == 1 ? Div(scene.rank, 40000) * 2 + 1 : 1;
        const std::int32_t speed = WrapMul(S, 3);
        scene.FireBullets(px + 4, py + 88, speed, 5, n, (Rand() % 32) * SPRAY_SPREAD_STEP,
                          gamelib::kPiTenDecimals);
        scene.FireBullets(px + 36, py + 88, speed, 5, n, (Rand() % 32) * SPRAY_SPREAD_STEP, 4.0);
      }
      // After 101 descent frames it gathers.
      if (o.p3 > 100) {
        o.p3 = 0;
        o.p2 = 4;
      }
      break;
    case 4:  // gather
      o.p3 = WrapAdd(o.p3, 1);
      if (scene.playerY < py + 128) o.dy = WrapSub(o.dy, 1024);
      if (py + 128 < scene.playerY) o.dy = WrapAdd(o.dy, 1024);
      // From frame 61 to 181 it spawns a kind-41 object every frame.
      if (o.p3 > 60) scene.SpawnObject(px + 16, py + 32, 41, -1, 0);
      if (o.p3 > 180) o.p2 = 5;
      break;
    case 5:  // blast
      o.p3 = WrapAdd(o.p3, 1);
      // dx cycles -8192, -4096, 0, 4096, 8192, which shakes the boss in place.
      o.dx = (Mod(o.p3, 5) - 2) * 4096;
      // Each frame spawns a kind-40 object with param alternating 0 and 1, and plays the blast
      // sound with 2 × p3.
      scene.SpawnObject(px - 8, py + 20, 40, -1, Mod(o.p3, 2));
      PlaySoundEffect(SE_BLAST, WrapMul(2, o.p3));
      // After 361 frames it returns to the approach phase.
      if (o.p3 > 360) {
        o.p3 = 0;
        o.p2 = 0;
      }
      break;
    default:
      break;
  }

  // Held within 16..320 pixels down.
  if (py < 16) o.y = 16 * OBJECT_UNIT;
  // The limit is written back in object units.
  if (py > 320) o.y = 320 * OBJECT_UNIT;

  // One damage flash, with one of two sounds, for each 1000 hit points lost; at most one a frame.
  if (o.hitPoints < o.q1) {
    // q1 is the next threshold. Only one flash starts per frame, so a large hit is shown over
    // several frames.
    const int sound = Rand() % 2 == 0 ? SE_DAMAGE_A : SE_DAMAGE_B;
    PlaySoundEffect(sound, Rand() % 640);
    o.q0 = FLASH_FRAMES;
    o.q1 = WrapSub(o.q1, FLASH_DAMAGE_STEP);
  }
  if (o.q0 > 0) {
    // The flash sprite is drawn 16 pixels left and 24 up for FLASH_FRAMES frames.
    scene.SetSprite(SECOND_FORM_FLASH_DISPLAY, px - 16, py - 24, SECOND_FORM_FLASH_PATTERN, 1);
    o.q0 -= 1;
  } else {
    scene.SetSprite(SECOND_FORM_FLASH_DISPLAY, 0, 0, 0, 0);
  }
}

}  // namespace

void CPlayScene::UpdateFirstBoss(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;
  const std::int32_t S = step.S;

  switch (o.kind) {
    case FIRST_FORM: {
      // Picture 145 is used once its hit points drop below 512.
      o.pattern = o.hitPoints < 512 ? 145 : 144;
      switch (o.p2) {
        case 0:  // entry: it arrives moving left and brakes
          // It arrives with negative dx. dx rises by 1024 a frame until it is positive, then the
          // sway starts with p0 and p1 at -SWAY_STEP.
          o.dx = WrapAdd(o.dx, 1024);
          if (o.dx > 0) {
            o.p0 = o.p1 = -SWAY_STEP;
            o.p2 = 1;
          }
          break;
        case 1: {  // sway and fire rows A, B and C
          SwayAxis(o.dy, o.p1, 16384);
          SwayAxis(o.dx, o.p0, 8192);
          FollowShipY(o, py, 32, playerY);
          o.p3 = WrapAdd(o.p3, 1);
          // Rows A and B fire every m frames, 16 frames apart, at the fixed angles 2.5 and 3.78.
          // Each row has rank/16384 + 3 kind-3 bullets spaced 0.125 apart.
          const std::int32_t m = 50 - Div(rank, 8192);
          const std::int32_t rowCount = Div(rank, 16384) + 3;
          if (Mod(o.p3, m) == 0) FireBullets(px, py + 16, S, 3, rowCount, 0.125, 2.5);
          if (Mod(o.p3, m) == 16) FireBullets(px, py + 16, S, 3, rowCount, 0.125, 3.78);
          // At rank 0 this never holds, since mod 50 is at most 49. Each 10000 of rank adds one
          // firing frame in every 50.
          if (Mod(o.p3, 50) > 49 - Div(rank, 10000)) {
            const std::int32_t x = px + R32();
            const std::int32_t y = py + R32();
            const std::int32_t bulletKind = Rand() % 4;  // 0 fires nothing
            if (bulletKind != 0) {
              // The speed 2S - 32 × p3 falls as the sway goes on.
              FireBullets(x, y, WrapSub(WrapMul(S, 2), WrapMul(32, o.p3)), bulletKind, 1, FAN_SPREAD,
                          AIM_AT_SHIP);
            }
          }
          // After 400 sway frames it moves on to the shake.
          if (o.p3 > 400) {
            o.dx = 32768;
            o.dy = 16384;
            o.p0 = 0;
            o.p2 = 2;
          }
          break;
        }
        case 2:  // shake
          // dx and dy are negated each frame, so it jitters about one place for 57 frames.
          o.dx = WrapNeg(o.dx);
          o.dy = WrapNeg(o.dy);
          o.p0 = WrapAdd(o.p0, 1);
          if (o.p0 > 56) {
            o.p0 = 0;
            o.dy = 0;
            o.dx = 4096;
            o.p2 = 3;
          }
          break;
        case 3:  // burst: rows D and E
          o.p0 = WrapAdd(o.p0, 1);
          // For rank/2048 + 30 frames it fires one aimed bullet every third frame. For the first
          // rank/2048 + 5 frames it also fires a faster bullet every frame. Both slow by 48 per
          // frame.
          if (o.p0 < Div(rank, 2048) + 30 && Mod(o.p0, 3) == 0) {
            const std::int32_t x = px + R32();
            const std::int32_t y = py + R32();
            FireBullets(x, y, WrapSub(WrapMul(S, 2), WrapMul(48, o.p0)), 2, 1, FAN_SPREAD, AIM_AT_SHIP);
          }
          if (o.p0 < Div(rank, 2048) + 5) {
            const std::int32_t x = px + R32();
            const std::int32_t y = py + R32();
            FireBullets(x, y, WrapSub(WrapMul(S, 3), WrapMul(48, o.p0)), 2, 1, FAN_SPREAD, AIM_AT_SHIP);
          }
          // From frame 151 it drifts left. After 180 frames it sways again, this time with p0 and
          // p1 at +SWAY_STEP.
          if (o.p0 > 150) o.dx = -16384;
          if (o.p0 > 180) {
            o.p0 = o.p1 = SWAY_STEP;
            o.p3 = 0;
            o.p2 = 1;
          }
          break;
        default:
          break;
      }
      break;
    }

    case 152: {  // exhaust: rides the first form, gone with it
      const GameObject& body = objects[FIRST_FORM_SLOT];
      if (body.kind != FIRST_FORM) {
        FreeObject(o);
        break;
      }
      // p0 cycles 0..7. Pictures 146..149 change every two frames, and the y offset switches
      // between 32 and 48 pixels every four frames.
      o.p0 = Mod(WrapAdd(o.p0, 1), 8);
      o.pattern = 146 + o.p0 / 2;
      o.x = WrapAdd(body.x, 32 * OBJECT_UNIT);
      o.y = WrapAdd(body.y, (32 + 16 * (o.p0 / 4)) * OBJECT_UNIT);
      break;
    }

    case SECOND_FORM:
      UpdateSecondForm(*this, step);
      break;

    case GUN_ARM: {
      const GameObject& body = objects[SECOND_FORM_SLOT];
      if (body.kind != SECOND_FORM) {
        FreeObject(o);
        break;
      }
      o.pattern = 151;
      // The gun arm sits 48 pixels left of the body and 32 below it.
      o.x = WrapSub(body.x, 48 * OBJECT_UNIT);
      o.y = WrapAdd(body.y, 32 * OBJECT_UNIT);
      o.p0 = WrapAdd(o.p0, 1);
      // It fires only while the body is in its descent phase. p0 is reset to 1, so after the first
      // fan the next fires 8 frames later.
      if (body.p2 == 3 && Mod(o.p0, 9) == 0) {
        const std::int32_t n = Div(rank, 16384) * 2 + 1;
        // n is odd: for example, n = 1 gives a spread of 1.0, n = 3 gives 1/3, and n = 7 gives
        // 2/7.
        const double spread = static_cast<double>(n / 6 + 1) / n;
        FireBullets(px + 32, py + 32, WrapMul(S, 3), 5, n, spread, AIM_AT_SHIP);
        o.p0 = 1;
      }
      break;
    }

    case 155: {  // armoured top
      const GameObject& body = objects[SECOND_FORM_SLOT];
      if (body.kind != SECOND_FORM) {
        FreeObject(o);
        break;
      }
      o.pattern = 154;
      o.x = body.x;
      o.y = WrapSub(body.y, 20 * OBJECT_UNIT);
      // Zeroing its speed keeps it fixed to the body instead of drifting between placements.
      o.dx = 0;
      o.dy = 0;
      break;
    }

    case 160:  // warning pass: three crossings, each announced
      o.pattern = 160;
      // Each time it passes x -224, it is moved back to the right edge and p0 counts the pass. It
      // is spawned at -320, so the sound plays on passes 1 to 3 and the fourth pass frees it.
      if (px < -224) {
        o.x = 640 * OBJECT_UNIT;
        o.p0 = WrapAdd(o.p0, 1);
        if (o.p0 >= 1 && o.p0 <= 3) PlaySoundEffect(SE_WARNING, 320);
        if (o.p0 == 4) FreeObject(o);
      }
      break;

    default:
      break;
  }
}
