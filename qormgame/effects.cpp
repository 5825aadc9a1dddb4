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

// Sound numbers for PlaySoundEffect; the second argument sent with them is the object's px, or a
// fixed 320 for the shock ring.
constexpr int SE_BEAM = 17;
constexpr int SE_MISSILE = 18;
constexpr int SE_SHOCK = 24;

// The wreck of the kind-54 fortress: it neither silences the music nor starts the shock ring.
constexpr std::int32_t FORTRESS_PATTERN = 298;

}  // namespace

// Explosion fragments (1, 2, 3, 4).
void CPlayScene::StepFragment(GameObject& o, const ObjectStep&) {
  // p0 is the remaining life in frames, and the object is freed once it reaches 0; the picture is
  // 100 plus the kind, so kinds 1 to 4 show pictures 101 to 104.
  o.p0 -= 1;
  if (o.p0 <= 0) FreeObject(o);
  o.pattern = 100 + o.kind;
}

// Debris piece (14).
void CPlayScene::StepDebris(GameObject& o, const ObjectStep&) {
  o.p0 -= 1;
  if (o.p0 <= 0) FreeObject(o);
  // Until p0 falls to 19 the picture stays 405, then it counts down by one every four frames: p0 =
  // 12 gives 405 - 3 = 402.
  o.pattern = o.p0 > 19 ? 405 : 405 - Div(o.p0, 4);
}

// Gathering spark (41).
void CPlayScene::StepGatheringSpark(GameObject& o, const ObjectStep&) {
  o.p0 += 1;
  if (o.p0 >= 8) FreeObject(o);
  // p0 counts up and the object is freed at 8; each picture shows for two frames, so p0 = 7 gives
  // 3 + 25 = 28.
  o.pattern = Div(o.p0, 2) + 25;
}

// Dust puff (65).
void CPlayScene::StepDustPuff(GameObject& o, const ObjectStep&) {
  o.p0 += 1;
  if (o.p0 >= 15) FreeObject(o);
  // The picture runs up and then back down: p0 = 5 gives 327, p0 = 6 gives 330 - 3 = 327 again,
  // and p0 = 14 gives 323.
  o.pattern = o.p0 < 6 ? o.p0 + 322 : 330 - Div(o.p0, 2);
}

// Quick-kill bonus display, multiplier in p1 (161).
void CPlayScene::StepQuickKillBonus(GameObject& o, const ObjectStep&) {
  // The object is freed on the frame it is found at 0, so a display spawned with p0 = n lasts n +
  // 1 steps.
  if (o.p0 == 0) {
    FreeObject(o);
  } else {
    o.p0 -= 1;
  }
  o.pattern = WrapAdd(69, o.p1);
}

// Shock particle (181).
void CPlayScene::StepShockParticle(GameObject& o, const ObjectStep&) {
  // p0 is the signed step added to p1 each frame, and the particle is freed once p1 leaves 0 to
  // 9999 in either direction; p1 = 5000 gives picture 390 + 2 = 392.
  o.p1 = WrapAdd(o.p1, o.p0);
  if (o.p1 < 0 || o.p1 > 9999) FreeObject(o);
  o.pattern = Div(o.p1, 2000) + 390;
}

// Boss wreck (180).
void CPlayScene::StepBossWreck(GameObject& o, const ObjectStep& step) {
  // p0 counts frames from 1, so debris comes on frames 1, 4, 7 and so on, at random offsets within
  // 128 by 192 pixels of the wreck's corner.
  o.p0 = WrapAdd(o.p0, 1);
  if (Mod(o.p0, 3) == 1) {
    const std::int32_t dx = Rand() % 128;
    const std::int32_t dy = Rand() % 192;
    SpawnDebris(step.px + dx, step.py + dy, 2);
  }
  // This step never writes o.pattern, so the test sees the picture the wreck was given when it was
  // spawned.
  const bool fortress = o.pattern == FORTRESS_PATTERN;
  if (!fortress) {
    // playerTimer is set again on every frame of a non-fortress wreck, and the music is stopped
    // only on its first frame.
    playerTimer = 2;
    if (o.p0 == 1 && stageMusic != nullptr) stageMusic->Stop();
  }
  // The wreck is freed after 51 frames. The ring's centre and all 256 shock particles start at the
  // corner plus 96 and 128 pixels.
  if (o.p0 > 50) {
    FreeObject(o);
    if (!fortress) {
      g_Render.circleX = step.px + 96;
      g_Render.circleY = step.py + 128;
      g_Render.circleStep = 1;
      for (int n = 0; n < 256; ++n) {
        SpawnObject(step.px + 96, step.py + 128, 181, -1, 0);
        PlaySoundEffect(SE_SHOCK, 320);
      }
    }
  }
}

// Fast shot, flickering (40).
void CPlayScene::StepFastShot(GameObject& o, const ObjectStep&) {
  // p0 is meant to alternate between 0 and 1, showing 116 and 444 on alternate frames.
  o.pattern = o.p0 == 0 ? 116 : 444;
  o.p0 = 1 - o.p0;
}

// Bomb: flies harmlessly, then bursts; hurts only in the frame of picture 244 (44).
void CPlayScene::StepBomb(GameObject& o, const ObjectStep&) {
  // p1 = 0 is the flight. p0 counts down, and when it reaches 0 the speed drops by 32 units on
  // each axis. The burst then counts p0 up from where the countdown stopped, so from 0 it shows
  // pictures 241 to 245 and is freed at 5.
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
}

// Beam emitter: one bullet a frame for 16 frames, alternating kinds 16 and 17 (45).
void CPlayScene::StepBeamEmitter(GameObject& o, const ObjectStep& step) {
  o.p1 -= 1;
  // The parity of the remaining count picks bullet kind 16 or 17 and picture 439 or 438. p0 is the
  // direction in 1/4096 of pi, so p0 = 2048 fires at pi/2.
  const std::int32_t odd = Mod(o.p1, 2);
  FireBullets(step.px + 24, step.py + 24, WrapAdd(Div(step.S, 2), 8866), 16 + odd, 1, 1.0,
              o.p0 * gamelib::kPiTenDecimals / 4096.0);
  o.pattern = 439 - odd;
  PlaySoundEffect(SE_BEAM, step.px);
  // The emitter is freed after firing, so p1 = 16 at spawn gives 16 shots.
  if (o.p1 < 1) FreeObject(o);
}

// Needle (47).
void CPlayScene::StepNeedle(GameObject& o, const ObjectStep& step) {
  // The picture is taken from p0 before it changes. While p1 = 0, p0 climbs to 4, then the needle
  // speeds up leftward by 4096 and stops counting.
  o.pattern = WrapAdd(249, o.p0);
  if (o.p1 == 0) {
    o.p0 += 1;
    if (o.p0 > 3) {
      o.dx -= 4096;
      o.p1 = 1;
    }
  }
  // Left of x 96 it runs off at a fixed -131072 units, which is 32 pixels a frame at 4096 units to
  // the pixel. p0 then counts back down until the needle is freed, so its pictures step backwards.
  if (step.px < 96) {
    o.flags = OBJF_INERT;
    o.dx = -131072;
    o.p0 -= 1;
    if (o.p0 <= 0) FreeObject(o);
  }
}

// Trail spark; one with p1 not 0 never frees itself (48).
void CPlayScene::StepTrailSpark(GameObject& o, const ObjectStep&) {
  // The picture uses p0 before the increment, but the odd test below uses it after. A kept spark
  // loops p0 from 16 to 32, so it shows pictures 264 to 268, interleaved with 395.
  o.pattern = Div(o.p0, 4) + 260;
  o.p0 += 1;
  if (o.p0 >= 25) o.flags = OBJF_INERT;
  if (o.p0 > 32) {
    o.p0 = 16;
    if (o.p1 == 0) FreeObject(o);
  }
  if (Mod(o.p0, 2) != 0) o.pattern = 395;
}

// Fireball (49).
void CPlayScene::StepFireball(GameObject& o, const ObjectStep& step) {
  // p0 runs 0, 1, 2, so every third frame a trail spark is dropped 16 pixels up and to the left.
  // The pictures go 269, 268, 269.
  o.p0 = Mod(o.p0 + 1, 3);
  if (o.p0 == 0) SpawnObject(step.px - 16, step.py - 16, 48, -1, 0);
  o.pattern = 269 - Mod(o.p0, 2);
}

// Portal (50).
void CPlayScene::StepPortal(GameObject& o, const ObjectStep& step) {
  // The fireball comes out 48 pixels lower on the thirteenth step. p0 = 0 to 15 gives pictures 270
  // to 277, two frames each.
  if (o.p0 == 12) SpawnObject(step.px, step.py + 48, 49, -1, 0);
  o.pattern = Div(o.p0, 2) + 270;
  o.p0 += 1;
  if (o.p0 > 15) FreeObject(o);
}

// Homing missile; its speed is not limited (60).
void CPlayScene::StepHomingMissile(GameObject& o, const ObjectStep& step) {
  // Each frame the velocity gains 765 units toward the ship's centre, measured from 8 pixels into
  // the missile. p1 is its life, and p2 is the number of frames that still play the sound.
  const double a = GetPointAngle(step.px + 8, step.py + 8, playerCentreX, playerCentreY);
  o.dx = TruncToInt(std::cos(a) * 765 + o.dx);
  o.dy = TruncToInt(std::sin(a) * 765 + o.dy);
  o.p1 -= 1;
  if (o.p1 <= 0) FreeObject(o);
  if (o.p2 > 0) {
    PlaySoundEffect(SE_MISSILE, step.px);
    o.p2 -= 1;
  }
  o.pattern = 320;
  // The trail is placed one frame's velocity ahead, converted to pixels.
  SpawnObject(step.px + Div(o.dx, OBJECT_UNIT), step.py + Div(o.dy, OBJECT_UNIT), 61, -1, 0);
}

// Missile trail (61).
void CPlayScene::StepMissileTrail(GameObject& o, const ObjectStep&) {
  o.p0 += 1;
  if (o.p0 >= o.p1) FreeObject(o);
  // p1 is the trail's life and must not be 0. The picture falls from 320 toward 312 as p0 nears
  // p1: p1 = 4 and p0 = 2 give 320 - 16 / 4 = 316.
  o.pattern = 320 - Div(WrapMul(o.p0, 8), o.p1);
}

// Flame (292).
void CPlayScene::StepFlame(GameObject& o, const ObjectStep&) {
  // p0 rises to 6 and then falls, being freed below 0, so the picture goes from 335 up to 341 and
  // back.
  o.pattern = WrapAdd(335, o.p0);
  if (o.p1 == 0) {
    o.p0 += 1;
    if (o.p0 > 5) o.p1 = 1;
  } else {
    o.p0 -= 1;
    if (o.p0 < 0) FreeObject(o);
  }
}

// Finds the current object's kind in the table and runs the matching step through RunObjectStep.
// Kinds 1 to 4 share one step, and every step here gets the object itself as well as the step
// data.
void CPlayScene::UpdateEffectObject(const ObjectStep& step) {
  static constexpr ObjectStepRow kSteps[] = {
      {1, &CPlayScene::StepFragment},        {2, &CPlayScene::StepFragment},
      {3, &CPlayScene::StepFragment},        {4, &CPlayScene::StepFragment},
      {14, &CPlayScene::StepDebris},         {41, &CPlayScene::StepGatheringSpark},
      {65, &CPlayScene::StepDustPuff},       {161, &CPlayScene::StepQuickKillBonus},
      {181, &CPlayScene::StepShockParticle}, {180, &CPlayScene::StepBossWreck},
      {40, &CPlayScene::StepFastShot},       {44, &CPlayScene::StepBomb},
      {45, &CPlayScene::StepBeamEmitter},    {47, &CPlayScene::StepNeedle},
      {48, &CPlayScene::StepTrailSpark},     {49, &CPlayScene::StepFireball},
      {50, &CPlayScene::StepPortal},         {60, &CPlayScene::StepHomingMissile},
      {61, &CPlayScene::StepMissileTrail},   {292, &CPlayScene::StepFlame},
  };
  GameObject& o = objects[step.index];
  RunObjectStep(kSteps, o.kind, o, step);
}
