// The object update loop: each slot's kind behaviour, then the steps every object shares (life
// timer, removal outside the field, movement and sprite, contact with the ship, hits by the
// ship's shots) and the destruction of an object with its score, bonuses and effects.
#include "qormgame/game_math.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/object_kinds.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// The field an object may roam before it is removed, in 1/4096 pixel (-32..799 across,
// -64..543 down).
constexpr std::int32_t FIELD_LEFT = -32 * OBJECT_UNIT;
constexpr std::int32_t FIELD_RIGHT = 799 * OBJECT_UNIT;
constexpr std::int32_t FIELD_TOP = -64 * OBJECT_UNIT;
constexpr std::int32_t FIELD_BOTTOM = 543 * OBJECT_UNIT;

// Object sprites are display slots 600 + slot.
constexpr std::int32_t OBJECT_DISPLAY_BASE = 600;

// A shot that leaves its target at this many hit points or fewer passes through it.
constexpr std::int32_t PASS_THROUGH_HP = -10;

// Sound effects of this loop.
constexpr int SE_HIT = 8;
constexpr int SE_SMALL_EXPLOSION = 5;
constexpr int SE_FORMATION_BONUS = 7;
constexpr int SE_LARGE_EXPLOSION = 12;
constexpr int SE_BOSS_DOWN = 32;
constexpr int SE_LASTBOSS_DOWN = 38;
constexpr int SE_HOPPER_DOWN = 33;

// Where a shot that has spent itself is sent; the shot loop frees it.
constexpr std::int32_t SHOT_GONE_X = 10000;

// The formation bonuses that have a picture, by picture index.
constexpr std::int32_t kBonusPictures[6] = {2000, 3000, 4000, 5000, 10000, 20000};

// Quick-kill multiplier of a large object destroyed at the given age.
std::int32_t QuickKillMultiplier(std::int32_t age) {
  constexpr std::int32_t kAgeBelow[7] = {60, 68, 76, 86, 98, 120, 160};
  for (std::int32_t i = 0; i < 7; ++i) {
    if (age < kAgeBelow[i]) return 8 - i;
  }
  return 1;
}

std::int32_t Abs(std::int32_t v) { return v < 0 ? WrapNeg(v) : v; }

const KindInfo& RowOf(const CPlayScene& scene, std::int32_t kind) {
  return scene.kinds[kind >= 0 && kind < KIND_ROWS ? kind : 0];
}

// The destruction steps of object index. px: its pixel x at the frame start; (hx, hy) its hit
// centre after this frame's move. A timed-out object gives no score, charge or formation bonus.
// Every step reads the slot as it stands then: a spawn into this same slot (the last boss's second
// form in the first round) takes over the rest of the steps.
void DestroyObject(CPlayScene& scene, std::int32_t index, std::int32_t px, std::int32_t hx, std::int32_t hy,
                   bool timedOut) {
  GameObject& o = scene.objects[index];
  const std::int32_t mx = Div(o.x, OBJECT_UNIT);
  const std::int32_t my = Div(o.y, OBJECT_UNIT);

  if (o.kind == 151) {
    scene.SpawnObject(mx, my, 153, -1, 0);
    scene.SpawnDebris(hx, hy, 16);
  }
  if (o.kind == 153) {
    PlaySoundEffect(SE_BOSS_DOWN, 320);
    // Its damage flash goes with it; the flash's display slot is object slot 307's, left alone
    // when it shows something else.
    if (g_Slots[SECOND_FORM_FLASH_DISPLAY].pattern == SECOND_FORM_FLASH_PATTERN) {
      scene.SetSprite(SECOND_FORM_FLASH_DISPLAY, 0, 0, 0, 0);
    }
  }
  if (o.kind == 36) {
    const std::int32_t p0 = o.p0;
    scene.SpawnObject(mx + 8, my + 8, 37, -1, WrapSub(p0, 1000));
    scene.SpawnObject(mx + 8, my + 8, 37, -1, WrapAdd(p0, 1000));
    if (scene.rank > 32768) scene.SpawnObject(mx + 8, my + 8, 37, -1, p0);
  }
  if (o.kind == 37) {
    const std::int32_t p0 = o.p0;
    const std::int32_t n = Div(WrapSub(scene.rank, 32768), 32768);
    for (std::int32_t i = -n; i <= n; ++i) scene.SpawnObject(mx + 4, my + 4, 38, -1, WrapAdd(p0, i * 1000));
  }
  if (o.kind == 291) PlaySoundEffect(SE_LASTBOSS_DOWN, px);
  if (o.kind == 290) {
    scene.PlayTune("boss.mds");
    scene.SpawnObject(mx + 4, my + 4, 291, -1, 0);
  }
  if (o.flags & OBJF_WRECK) scene.SpawnObject(mx, my, 180, -1, o.pattern);
  if (o.kind == 43) PlaySoundEffect(SE_HOPPER_DOWN, px);
  o.x = OBJECT_PARKED_X;

  if (o.formation >= 0 && o.formation < FORMATION_SLOTS) {
    FormationSlot& f = scene.formations[o.formation];
    f.killed = WrapAdd(f.killed, 1);
    if (f.killed == f.members) {
      if (!timedOut) scene.score = SatAdd(scene.score, WrapMul(f.bonus, scene.scoreMultiplier));
      f.showing = 1;
      f.x = hx - 32 > 596 ? 596 : hx - 32;
      f.y = hy;
      f.wait = 0;
      std::int32_t picture = -1;
      for (std::int32_t i = 0; i < 6; ++i) {
        if (f.bonus == kBonusPictures[i]) picture = i;
      }
      if (picture >= 0) {
        f.spawned = picture;
      } else {
        f.showing = 0;
        f.code = 0;
      }
      PlaySoundEffect(SE_FORMATION_BONUS, hx);
    }
  }

  if (!timedOut) {
    scene.score = SatAdd(scene.score, WrapMul(o.score, scene.scoreMultiplier));
    scene.chargeGauge = WrapAdd(scene.chargeGauge, 2);
  }

  if (o.flags & OBJF_LARGE) {
    scene.SpawnDebris(hx, hy, 8);
    PlaySoundEffect(SE_LARGE_EXPLOSION, hx);
    if (!(o.flags & OBJF_TIMED)) {
      const std::int32_t m = QuickKillMultiplier(o.age);
      scene.SpawnObject(hx, hy, 161, -1, m);
      scene.score = SatAdd(scene.score, WrapMul(o.score, m - 1));
    }
  } else {
    scene.SpawnExplosion(hx, hy);
    PlaySoundEffect(SE_SMALL_EXPLOSION, hx);
  }
  o.kind = 0;
}

}  // namespace

void CPlayScene::RunObjectStep(std::span<const ObjectStepRow> rows, std::int32_t key, GameObject& o,
                               const ObjectStep& step) {
  for (const ObjectStepRow& row : rows) {
    if (row.key == key) return (this->*row.step)(o, step);
  }
}

std::int32_t CPlayScene::UpdateObjects() {
  std::int32_t touched = 0;
  const std::int32_t S = WrapAdd(Div(rank, 32), 12288);

  for (std::int32_t i = 0; i < OBJECT_SLOTS; ++i) {
    GameObject& o = objects[i];
    const ObjectStep step{i, Div(o.x, OBJECT_UNIT), Div(o.y, OBJECT_UNIT), S};

    // The kind's own behaviour.
    const std::int32_t k = o.kind;
    if ((k >= 1 && k <= 4) || k == 14 || k == 40 || k == 41 || k == 44 || k == 45 || (k >= 47 && k <= 50) ||
        k == 60 || k == 61 || k == 65 || k == 161 || k == 180 || k == 181 || k == 292) {
      UpdateEffectObject(step);
    } else if ((k >= 5 && k <= 13) || k == 15) {
      UpdateEnemy5To15(step);
    } else if ((k >= 20 && k <= 31) || (k >= 36 && k <= 39) || k == 42 || k == 43) {
      UpdateEnemy20To43(step);
    } else if (k == 46 || (k >= 51 && k <= 59) || (k >= 62 && k <= 64) || k == 66) {
      UpdateEnemy46To66(step);
    } else if ((k >= 151 && k <= 155) || k == 160) {
      UpdateFirstBoss(step);
    } else if ((k >= 200 && k <= 202) || k == 205 || k == 231) {
      UpdateBossStage2And3(step);
    } else if (k >= 270 && k <= 273) {
      UpdateBossStage4(step);
    } else if (k == 290 || k == 295) {
      UpdateLastBossFirstForm(step);
    } else if (k == 291 || k == 294) {
      UpdateLastBossSecondForm(step);
    }

    // 1. Life timer.
    bool timedOut = false;
    if (o.flags & OBJF_TIMED) {
      if (o.age > 0) {
        o.age -= 1;
      } else {
        timedOut = true;
      }
    } else {
      o.age = WrapAdd(o.age, 1);
    }

    // 2. Removal outside the field; a parked slot takes this branch every frame.
    if (o.x < FIELD_LEFT || o.x > FIELD_RIGHT || o.y < FIELD_TOP || o.y > FIELD_BOTTOM) {
      if (!(o.flags & OBJF_KEEP_OUTSIDE)) {
        SettleFormation(formations, o);
        o.x = OBJECT_PARKED_X;
        o.kind = 0;
      }
      SetSprite(OBJECT_DISPLAY_BASE + o.slot, 0, 0, 0, 0);
    }

    // 3. Movement and sprite.
    if (o.kind != 0) {
      o.x = WrapAdd(o.x, o.dx);
      o.y = WrapAdd(o.y, o.dy);
      SetSprite(OBJECT_DISPLAY_BASE + o.slot, Div(o.x, OBJECT_UNIT), Div(o.y, OBJECT_UNIT), o.pattern, 1);
    }

    // 4. Hit box from the moved position.
    const KindInfo& row = RowOf(*this, o.kind);
    const std::int32_t hx = Div(o.x, OBJECT_UNIT) + row.hitX;
    const std::int32_t hy = Div(o.y, OBJECT_UNIT) + row.hitY;

    // 5. Contact with the ship.
    if (o.kind != 0 && !(o.flags & OBJF_HARMLESS) && Abs(hx - playerCentreX) < row.hitHalfW &&
        Abs(hy - playerCentreY) < row.hitHalfH) {
      touched = 1;
    }

    // 6. Time-out, or hits by the ship's shots.
    if (o.kind == 0) continue;
    if (timedOut) {
      DestroyObject(*this, i, step.px, hx, hy, true);
      continue;
    }
    if (o.flags & OBJF_UNSHOOTABLE) continue;
    for (PlayerShot& shot : shots) {
      if (shot.kind == 0) continue;
      const std::int32_t sx = WrapAdd(shot.x, shot.hitX);
      const std::int32_t sy = WrapAdd(shot.y, shot.hitY);
      if (Abs(WrapSub(hx, sx)) >= row.hitHalfW + shot.hitHalfW ||
          Abs(WrapSub(hy, sy)) >= row.hitHalfH + shot.hitHalfH) {
        continue;
      }
      o.hitPoints = WrapSub(o.hitPoints, shot.damage);
      SpawnBigExplosion(sx, sy);
      const bool spent = o.hitPoints > PASS_THROUGH_HP;
      if (spent) {
        if (shot.kind == 9) {
          shot.kind = 11;
        } else if (shot.kind == 11) {
          shot.hitX = shot.hitY = shot.hitHalfW = shot.hitHalfH = 32;
        } else {
          shot.x = SHOT_GONE_X;
        }
      }
      if (o.hitPoints >= 1) {
        score = SatAdd(score, 10);
        PlaySoundEffect(SE_HIT, hx);
        continue;
      }
      if (spent) shot.x = SHOT_GONE_X;
      DestroyObject(*this, i, step.px, hx, hy, false);
      break;
    }
  }
  return touched;
}
