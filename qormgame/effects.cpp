// Behaviours of the short-lived objects: explosion fragments, debris, sparks, dust, the quick-kill
// bonus display, the boss wreck with its shock ring, and the projectiles enemies and bosses release.
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

constexpr int SE_BEAM = 17;
constexpr int SE_MISSILE = 18;
constexpr int SE_SHOCK = 24;

// The wreck of the kind-54 fortress: it neither silences the music nor starts the shock ring.
constexpr std::int32_t FORTRESS_PATTERN = 298;

}  // namespace

void CPlayScene::UpdateEffectObject(const ObjectStep& step) {
  GameObject& o = objects[step.index];
  const std::int32_t px = step.px;
  const std::int32_t py = step.py;

  switch (o.kind) {
    case 1:
    case 2:
    case 3:
    case 4:  // explosion fragments
      o.p0 -= 1;
      if (o.p0 <= 0) FreeObject(o);
      o.pattern = 100 + o.kind;
      break;

    case 14:  // debris piece
      o.p0 -= 1;
      if (o.p0 <= 0) FreeObject(o);
      o.pattern = o.p0 > 19 ? 405 : 405 - Div(o.p0, 4);
      break;

    case 41:  // gathering spark
      o.p0 += 1;
      if (o.p0 >= 8) FreeObject(o);
      o.pattern = Div(o.p0, 2) + 25;
      break;

    case 65:  // dust puff
      o.p0 += 1;
      if (o.p0 >= 15) FreeObject(o);
      o.pattern = o.p0 < 6 ? o.p0 + 322 : 330 - Div(o.p0, 2);
      break;

    case 161:  // quick-kill bonus display, multiplier in p1
      if (o.p0 == 0) {
        FreeObject(o);
      } else {
        o.p0 -= 1;
      }
      o.pattern = WrapAdd(69, o.p1);
      break;

    case 181:  // shock particle
      o.p1 = WrapAdd(o.p1, o.p0);
      if (o.p1 < 0 || o.p1 > 9999) FreeObject(o);
      o.pattern = Div(o.p1, 2000) + 390;
      break;

    case 180: {  // boss wreck
      o.p0 = WrapAdd(o.p0, 1);
      if (Mod(o.p0, 3) == 1) {
        const std::int32_t dx = Rand() % 128;
        const std::int32_t dy = Rand() % 192;
        SpawnDebris(px + dx, py + dy, 2);
      }
      const bool fortress = o.pattern == FORTRESS_PATTERN;
      if (!fortress) {
        playerTimer = 2;
        if (o.p0 == 1 && stageMusic != nullptr) stageMusic->Stop();
      }
      if (o.p0 > 50) {
        FreeObject(o);
        if (!fortress) {
          g_Render.circleX = px + 96;
          g_Render.circleY = py + 128;
          g_Render.circleStep = 1;
          for (int n = 0; n < 256; ++n) {
            SpawnObject(px + 96, py + 128, 181, -1, 0);
            PlaySoundEffect(SE_SHOCK, 320);
          }
        }
      }
      break;
    }

    case 40:  // fast shot, flickering
      o.pattern = o.p0 == 0 ? 116 : 444;
      o.p0 = 1 - o.p0;
      break;

    case 44:  // bomb: flies harmlessly, then bursts; hurts only in the frame of picture 244
      if (o.p1 == 0) {
        o.p0 -= 1;
        o.pattern = 240;
        if (o.p0 <= 0) {
          o.dx -= 32;
          o.dy -= 32;
          o.p1 = 1;
        }
      } else {
        o.p0 += 1;
        o.pattern = 240 + o.p0;
        if (o.p0 == 4) o.flags = OBJF_UNSHOOTABLE;
        if (o.p0 >= 5) FreeObject(o);
      }
      break;

    case 45: {  // beam emitter: one bullet a frame for 16 frames, alternating kinds 16 and 17
      o.p1 -= 1;
      const std::int32_t odd = Mod(o.p1, 2);
      FireBullets(px + 24, py + 24, WrapAdd(Div(step.S, 2), 8866), 16 + odd, 1, 1.0,
                  o.p0 * gamelib::kPiTenDecimals / 4096.0);
      o.pattern = 439 - odd;
      PlaySoundEffect(SE_BEAM, px);
      if (o.p1 < 1) FreeObject(o);
      break;
    }

    case 47:  // needle
      o.pattern = WrapAdd(249, o.p0);
      if (o.p1 == 0) {
        o.p0 += 1;
        if (o.p0 > 3) {
          o.dx -= 4096;
          o.p1 = 1;
        }
      }
      if (px < 96) {
        o.flags = OBJF_INERT;
        o.dx = -131072;
        o.p0 -= 1;
        if (o.p0 <= 0) FreeObject(o);
      }
      break;

    case 48:  // trail spark; one with p1 not 0 never frees itself
      o.pattern = Div(o.p0, 4) + 260;
      o.p0 += 1;
      if (o.p0 >= 25) o.flags = OBJF_INERT;
      if (o.p0 > 32) {
        o.p0 = 16;
        if (o.p1 == 0) FreeObject(o);
      }
      if (Mod(o.p0, 2) != 0) o.pattern = 395;
      break;

    case 49:  // fireball
      o.p0 = Mod(o.p0 + 1, 3);
      if (o.p0 == 0) SpawnObject(px - 16, py - 16, 48, -1, 0);
      o.pattern = 269 - Mod(o.p0, 2);
      break;

    case 50:  // portal
      if (o.p0 == 12) SpawnObject(px, py + 48, 49, -1, 0);
      o.pattern = Div(o.p0, 2) + 270;
      o.p0 += 1;
      if (o.p0 > 15) FreeObject(o);
      break;

    case 60: {  // homing missile; its speed is not limited
      const double a = GetPointAngle(px + 8, py + 8, playerCentreX, playerCentreY);
      o.dx = TruncToInt(std::cos(a) * 765 + o.dx);
      o.dy = TruncToInt(std::sin(a) * 765 + o.dy);
      o.p1 -= 1;
      if (o.p1 <= 0) FreeObject(o);
      if (o.p2 > 0) {
        PlaySoundEffect(SE_MISSILE, px);
        o.p2 -= 1;
      }
      o.pattern = 320;
      SpawnObject(px + Div(o.dx, OBJECT_UNIT), py + Div(o.dy, OBJECT_UNIT), 61, -1, 0);
      break;
    }

    case 61:  // missile trail
      o.p0 += 1;
      if (o.p0 >= o.p1) FreeObject(o);
      o.pattern = 320 - Div(WrapMul(o.p0, 8), o.p1);
      break;

    case 292:  // flame
      o.pattern = WrapAdd(335, o.p0);
      if (o.p1 == 0) {
        o.p0 += 1;
        if (o.p0 > 5) o.p1 = 1;
      } else {
        o.p0 -= 1;
        if (o.p0 < 0) FreeObject(o);
      }
      break;

    default:
      break;
  }
}
