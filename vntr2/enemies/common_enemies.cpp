// The enemy types below 101 that belong to no stage: score items and pop-ups, explosions, sparks
// and fragments, wrecks and the boss's final blast, projectiles, effects, signs and the six small
// enemies of every stage. Each has a start case and a per-frame step.
#include <cmath>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;

namespace {

// Direction to the target in steps of a turn divided into `steps`, 0..steps-1.
std::int32_t AimSteps(const CGameScene& s, const Enemy& e, int steps) {
  // The angle is scaled to steps and shifted by one turn before Mod, so negative angles wrap: with
  // 64 steps, -1.57 gives -16, then 48.
  const double a = GetAngle(e.X, e.Y, s.AimX, s.AimY);
  return Mod(Trunc(a * steps / 6.283185307) + steps, steps);
}

void StartItem(CGameScene& s, Enemy& e) {
  // Thrown toward the target at 1/64 of the horizontal and 1/256 of the vertical distance, plus an
  // upward kick of 512; the step adds 16 per frame as it falls.
  e.VX = Div(Sub(s.AimX, e.X), 64);
  e.VY = Div(Sub(s.AimY, e.Y), 256) - 512;
}

// vx is the picture; vy == 1 marks the boss wreck, which drifts and bursts at frame 50, while
// other wrecks fall.
void StartWreck48(Enemy& e, int vx, int vy) {
  e.VX = vy == 1 ? 1024 : 0;
  e.VY = vy == 1 ? 2048 : 0;
  e.Timer = e.Work1 = 0;
  e.Cell = vx;
  e.Work2 = vy;
}

void StartBlastParticle(Enemy& e) {
  // Timer is the signed rate that moves Work1 from 5000; the step frees the particle once Work1
  // leaves 0..9999 and draws cell 200 + Work1 / 1250, so a rate of 100 ends it after 50 frames. VX
  // is doubled, so the cloud is wider than tall.
  const double a = Rand();
  e.VX = Trunc(R(16384) * std::cos(a) * 2.0);
  e.VY = Trunc(R(16384) * std::sin(a));
  e.Timer = R(256) + 32;
  if (Rand() % 2 == 1) e.Timer = -e.Timer;
  e.Work1 = 5000;
  e.Cell = 204;
}

void StartSeeker(CGameScene& s, Enemy& e, int vx, int vy) {
  // vx packs speed and mode: vx % 16 gives the speed (vx % 16) * 1024 + 4096, and vx / 16 gives
  // the mode StepSeeker runs. vy is the heading in 256ths of a turn. For example, vx = 18 gives
  // mode 1 at 6144.
  s.Play(38, 0);
  e.Timer = Mod(vx, 16) * 1024 + 4096;
  e.Work3 = vx / 16;
  e.Work1 = vy;
  e.Work2 = 0;
  e.Work4 = e.Work3 + 219;
  e.Work5 = 0;
}

void StartType83(CGameScene& s, Enemy& e, int vx) {
  // With vx 0 the enemy arrives in Work3 frames: VX = 2 * Timer * (Work3 - Work1) falls by 2 *
  // Timer each frame, sums to about Timer * Work3², the distance to AimX / 2 + 327680, and passes
  // zero at frame Work3. With vx 1 or 2 it flies left, then StepType83 loops it 5 degrees a frame,
  // one way or the other.
  e.Work1 = 0;
  if (vx == 0) {
    e.Work3 = 60 - s.Rank / 12192;
    e.Timer = Div(Sub(Add(s.AimX / 2, 327680), e.X), Mul(e.Work3, e.Work3));
    e.VY = Div(Sub(Add(s.AimY / 2, 122880), e.Y), e.Work3);
    e.Work4 = 0;
  } else if (vx == 1 || vx == 2) {
    e.VX = -8192;
    e.VY = 0;
    e.Timer = 180;
    e.Work3 = vx == 1 ? 5 : -5;
    e.Work4 = 1;
  }
}

}  // namespace

int StartCommonEnemy(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  const int type = e.Type;
  // Items are types 1..17, rising 16-frame pop-ups 18..35, and blinking signs 96..99 that show
  // their type's cell for 60 frames.
  if (type >= 1 && type <= 17) {
    StartItem(s, e);
  } else if (type >= 18 && type <= 35) {
    e.VX = 0;
    e.VY = -1024;
    e.Timer = 16;
  } else if (type >= 96 && type <= 99) {
    e.VX = e.VY = 0;
    e.Timer = s.EnemyTypes[type].Cell;
    e.Work1 = 60;
  } else {
    switch (type) {
      case 36:
      case 37:
        e.Timer = 6;
        e.Cell = s.EnemyTypes[type].Cell - 1;
        e.VX = vx;
        e.VY = vy;
        break;
      case 38:
        e.Timer = 4;
        e.Cell = 446;
        e.VX = e.VY = 0;
        break;
      case 39:
        e.Cell = 231;
        e.Timer = 8;
        e.VX = vx;
        e.VY = vy;
        break;
      case 40:
        e.Timer = 0;
        e.Cell = 500 + vx;
        e.VX = 0;
        e.VY = -1024;
        break;
      case 41:
        e.Timer = 0;
        e.VX = vx;
        e.VY = vy;
        break;
      case 48:
        StartWreck48(e, vx, vy);
        break;
      case 49:
        e.Cell = vx;
        e.Timer = vy;
        e.VX = e.VY = 0;
        break;
      case 50:
        StartBlastParticle(e);
        break;
      case 51: {
        // vx counts 160 to a turn.
        const double a = vx / 80.0 * gamelib::kPiTenDecimals;
        e.VX = Trunc(std::cos(a) * 16000);
        e.VY = Trunc(std::sin(a) * 16000);
        e.Timer = 0;
        e.Work4 = vy;
        break;
      }
      case 52:
        e.Timer = 0;
        e.VX = e.VY = 0;
        break;
      case 60:
        e.VX = Sub(-8096, vx);
        e.VY = 0;
        break;
      case 61:
        e.Timer = 0;
        e.VX = vx;
        e.VY = vy;
        break;
      case 62:
        e.Timer = vx;
        e.Work1 = vy;
        e.Work2 = 0;
        // vx serves as radians for the first velocity and also as the start heading Timer, which
        // StepMissile wraps into 64 steps.
        e.VX = Trunc(std::cos(vx) * vy);
        e.VY = Trunc(std::sin(vx) * vy);
        break;
      case 63:
        s.Play(28, 0);
        e.VX = vx;
        e.VY = vy;
        e.Timer = 0;
        // The number of bullets the bomb lets out: 1 at Rank 0, 3 at Rank 31616.
        e.Work1 = Add(s.Rank, 16384) / 24000 + 1;
        break;
      case 64:
        StartSeeker(s, e, vx, vy);
        break;
      case 65:
        e.VX = e.VY = 0;
        // The heading is taken as 0..255 for the cell, so a negative one never picks another effect's.
        e.Work3 = 214 + (Mod(vx, 256) + 256 + 16) % 128 / 32;
        e.Work4 = Add(219, vy);
        e.Timer = 2 * s.Difficulty + 5;
        if (e.Timer > 10) e.Timer = 10;
        break;
      case 66:
        // The fragment count is capped at 8; Work1 is a random share of the speed vy.
        e.Timer = vx > 8 ? 8 : vx;
        e.Work1 = Div(Mul(R(1024), vy), 1024);
        break;
      case 80:
        e.VX = -16384 - s.Rank / 16384 - R(512);
        e.VY = s.Rank / 1024 + 512;
        e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work5 = 0;
        break;
      case 81:
        e.VX = -2384;
        e.VY = 0;
        e.Timer = s.Rank / 5000 + 10;
        e.Work1 = e.Work2 = e.Work3 = 0;
        break;
      case 82:
        e.VX = -2384;
        e.VY = s.Rank / 384 + 4096;
        break;
      case 83:
        StartType83(s, e, vx);
        break;
      case 84:
        e.VX = -12192;
        e.VY = e.X < 573440 ? -2133 : 0;
        e.Timer = 0;
        break;
      case 85:
        e.VX = -8192 - s.Rank / 256;
        e.VY = 0;
        e.Timer = 30 - s.Rank / 32768;
        e.Work1 = 30;
        e.Work2 = 0;
        e.Work3 = 80;
        // Work4 of 1 or 2 later makes StepType85 move straight down or up.
        e.Work4 = vx;
        break;
      default:
        break;
    }
  }
  return e.Type == 0 ? -1 : 0;
}

namespace {

void Free(Enemy& e) { e.Type = 0; }

void StepWreck48(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  const std::int32_t dx = R(32768) - 16384;
  const std::int32_t dy = R(16384) - 8192;
  // Each frame throws a small or large explosion, alternating, at twice a random offset and moving
  // by that offset.
  s.CreateEnemy(Add(e.X, 2 * dx), Add(e.Y, 2 * dy), e.Timer % 2 == 0 ? 37 : 36, dx, dy, -1, -1);
  if (e.Work2 != 0) {
    // The boss wreck at frame 50 gives 180 blast particles and the final flash, then frees itself.
    if (e.Timer == 50) {
      s.Play(32, 0);
      for (int i = 0; i < 180; ++i) s.CreateEnemy(e.X, e.Y, 50, 0, 0, -1, -1);
      e.VX = e.VY = 0;
      s.CreateEnemy(e.X, e.Y, 52, 0, 0, -1, -1);
      Free(e);
    }
    return;
  }
  e.VY = Add(e.VY, 222);
  if (e.VY > 573440) Free(e);
}

void StepFinalFlash(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // The white fade starts at 192 and falls by 6 per frame, reaching 0 at frame 32, when the circle
  // is switched off and the flash freed; the circle grows by 24 per frame from 16.
  if (QormDD* screen = s.GetScreen()) screen->SetPaletteFade(192 - 6 * e.Timer, 255, 255, 255, 0, 255);
  CircleRecord& c = s.Circles[2];
  c.X = e.X / 1024;
  c.Y = e.Y / 1024;
  c.Radius = 16 + 24 * e.Timer;
  c.On = 1;
  if (e.Timer >= 32) {
    c.On = 0;
    Free(e);
  }
}

void StepMissile(CGameScene& s, Enemy& e) {
  // Timer is the heading in 64 steps; the cell cycles through 8 pictures twice per turn.
  e.Cell = 512 + Mod((e.Timer - 2) / 4, 8);
  const std::int32_t t = AimSteps(s, e, 64);
  // For 160 frames (counted by Work2) it turns one step a frame the shorter way, losing 64 speed
  // down to 512 while turning and gaining 256 up to 8192 when on target; after that it only speeds
  // up.
  if (e.Work2 < 160) {
    if (e.Timer == t) {
      if (e.Work1 < 8192) e.Work1 += 256;
    } else {
      e.Timer += Mod(t - e.Timer + 64, 64) < 32 ? 1 : -1;
      if (e.Work1 > 512) e.Work1 -= 64;
    }
  } else if (e.Work1 < 8192) {
    e.Work1 += 256;
  }
  e.Timer = Mod(e.Timer + 64, 64);
  const double a = e.Timer * gamelib::kPiTenDecimals / 32;
  e.VX = Trunc(std::cos(a) * e.Work1);
  e.VY = Trunc(std::sin(a) * e.Work1);
  // A trail puff every other frame at half its velocity.
  if (e.Work2 % 2 == 0) s.CreateEnemy(e.X, e.Y, 61, e.VX / 2, e.VY / 2, -1, -1);
  e.Work2 = Add(e.Work2, 1);
}

void StepBomb(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Blinks 566/567 for 30 frames, then steps the cell up to 570, frees itself and fires Work1
  // aimed bullets, each 400 faster. Free only clears Type, so X, Y and Work1 are still read
  // afterwards.
  if (e.Timer < 31) {
    e.Cell = 566 + e.Timer % 2;
    return;
  }
  e.Cell += 1;
  if (e.Cell > 569) {
    Free(e);
    for (int i = 0; i < e.Work1; ++i) {
      s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed + 1024 + 400 * i, 107, 1, 0.2, AIM_AT_TARGET);
    }
  }
}

void StepSeeker(CGameScene& s, Enemy& e) {
  // Work1 is the heading in 256ths of a turn and Timer the speed. It leaves a type 65 trail each
  // frame and draws itself as cell 1001.
  const double a = e.Work1 / 128.0 * gamelib::kPiTenDecimals;
  e.VX = Trunc(std::cos(a) * e.Timer);
  e.VY = Trunc(std::sin(a) * e.Timer);
  s.CreateEnemy(e.X, e.Y, 65, e.Work1, e.Work3, -1, -1);
  e.Cell = 1001;
  switch (e.Work3) {
    case 1:
      // Mode 1 flies straight until a visible player is within 120 pixels or 20 frames pass, then
      // turns once at the player. When both players qualify, the later one wins, and Work2 keeps
      // it from turning again.
      e.Work5 = Add(e.Work5, 1);
      if (e.Work2 == 0) {
        bool turned = false;
        std::int32_t direction = e.Work1;
        for (int p = 0; p < 2; ++p) {
          const Player& player = s.Players[p];
          if (player.Visible != 1) continue;
          const double dx = player.X / 1024 - e.X / 1024;
          const double dy = player.Y / 1024 - e.Y / 1024;
          if (std::sqrt(dx * dx + dy * dy) < 120 || e.Work5 >= 20) {
            // atan2 maps to -128..128, and adding 256 keeps the heading positive.
            direction = Trunc(std::atan2(dy, dx) / gamelib::kPiTenDecimals * 128 + 256);
            turned = true;
          }
        }
        if (turned) {
          e.Work1 = direction;
          e.Work2 = 1;
        }
      }
      break;
    case 2: {
      // Mode 2 homes like the missile, turning 4 of 256 steps a frame, for 59 frames, then flies
      // on.
      const std::int32_t t = AimSteps(s, e, 256);
      e.Work5 = Add(e.Work5, 1);
      if (e.Work5 < 60) {
        if (e.Work1 == t) {
          if (e.Timer < 8192) e.Timer += 512;
        } else {
          e.Work1 += Mod(t - e.Work1 + 256, 256) < 128 ? 4 : -4;
          if (e.Timer > 256) e.Timer -= 256;
        }
      }
      e.Work1 = Mod(e.Work1 + 256, 256);
      break;
    }
    case 3:
      // Mode 3 curls, turning 4, 3, 2 and then 1 steps a frame for 16 frames each, 160 steps in
      // all.
      if (e.Work5 < 64) {
        e.Work1 += 4 - e.Work5 / 16;
        e.Work5 += 1;
      }
      e.Work1 = Mod(e.Work1 + 256, 256);
      break;
    default:
      break;
  }
}

void StepShatter(Enemy& e, CGameScene& s) {
  // Gives Timer fragments of type 41 at random angles and speed Work1, each placed 16 frames of
  // travel back along its path; the shatter frees itself in its first step.
  for (int i = 0; i < e.Timer; ++i) {
    const double a = R(32768) / 16384.0 * gamelib::kPiTenDecimals;
    const std::int32_t c = Trunc(std::cos(a) * e.Work1);
    const std::int32_t sn = Trunc(std::sin(a) * e.Work1);
    s.CreateEnemy(Sub(e.X, Mul(16, c)), Sub(e.Y, Mul(16, sn)), 41, c, sn, -1, -1);
  }
  Free(e);
}

void StepType80(CGameScene& s, Enemy& e) {
  // Timer is the phase: slow the leftward drift by 512 a frame until VX turns positive, hold for
  // 100 frames, then speed left by 256 a frame.
  switch (e.Timer) {
    case 0:
      e.VX += 512;
      if (e.VX > 0) e.Timer = 1;
      break;
    case 1:
      e.Work2 += 1;
      if (e.Work2 > 100) e.Timer = 2;
      break;
    case 2:
      e.VX -= 256;
      break;
    default:
      break;
  }
  e.Work1 = Mod(e.Work1 + 1, 8);
  e.Cell = 460 + e.Work1 / 4;
  // Fires when Work3, growing by 2 + Rank / 3800 a frame, passes 320, but only while X exceeds
  // 126976; three bullets above Rank 15000.
  e.Work3 = Add(e.Work3, 2 + s.Rank / 3800);
  if (e.Work3 > 320) {
    e.Work3 = 0;
    if (e.X > 126976) {
      s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, s.Rank > 15000 ? 3 : 1, 0.1, AIM_AT_TARGET);
    }
  }
  // Work5 pushes against VY's sign, so VY swings up and down.
  if (e.VY < 0) e.Work5 += 48;
  if (e.VY > 0) e.Work5 -= 48;
  e.VY = Add(e.VY, e.Work5);
}

void StepType81(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  if (e.Timer <= 58) return;
  e.Timer = 0;
  if (e.X <= 65536) return;
  // Every 59 frames three aimed fans of n, n - 1 and n - 2 bullets; n is 3 at Rank 0, giving 3, 2
  // and 1.
  const std::int32_t n = 2 * (s.Rank / 19764) + 3;
  // Spread of a fan of k bullets: (k / 8 + 1.2) / k with the integer k / 8.
  auto spread = [](std::int32_t k) { return k != 0 ? (k / 8 + 1.2) / k : 0.0; };
  // spread(3) is 1.2 / 3 = 0.4, and spread(1) is 1.2.
  s.CreateEnemyBullet(e.X, e.Y, Trunc(s.RankSpeed * 1.5), 102, n, spread(n), AIM_AT_TARGET);
  s.CreateEnemyBullet(e.X, e.Y, Trunc(s.RankSpeed * 1.25), 101, n - 1, spread(n - 1), AIM_AT_TARGET);
  s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, n - 2, spread(n - 2), AIM_AT_TARGET);
}

void StepType83(CGameScene& s, Enemy& e) {
  e.Work1 = Add(e.Work1, 1);
  // Cells 470..472, 4 frames each.
  e.Cell = 470 + Mod(e.Work1, 12) / 4;
  e.Work2 = Add(e.Work2, s.Rank / 4096);
  if (e.Work2 > 760) {
    e.Work2 = 0;
    if (e.X > 131072) s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 105, 1, 0.25, AIM_AT_TARGET);
  }
  switch (e.Work4) {
    case 0:
      e.VX = Mul(Mul(2, e.Timer), Sub(e.Work3, e.Work1));
      break;
    case 1:
      if (e.Work1 > 32) e.Work4 = 2;
      break;
    case 2:
      e.Timer = Add(e.Timer, e.Work3);
      // Timer counts degrees from 180 in steps of ±5, reaching 360 or 0 after 36 frames, half a
      // circle; the enemy then leaves right at 8192.
      if (e.Timer % 360 == 0) {
        e.Work4 = 3;
        e.VX = 8192;
        e.VY = 0;
      } else {
        const double a = e.Timer / 180.0 * gamelib::kPiTenDecimals;
        e.VX = Trunc(std::cos(a) * 8192);
        e.VY = Trunc(std::sin(a) * 8192);
      }
      break;
    default:
      break;
  }
}

void StepType84(CGameScene& s, Enemy& e) {
  if (e.Timer < 1) {
    // VX rises by 293 a frame from -12192, so after about 41 frames it stops, changes cell and
    // fires n type 60 shots, each 957 faster to the left.
    if (e.VX > -269) {
      e.Timer = 1;
      e.Cell += 1;
      const std::int32_t n = s.Rank / 23124 + 2;
      for (int i = 0; i < n; ++i) s.CreateEnemy(e.X, e.Y, 60, 957 * i, 0, -1, -1);
    }
    e.VX += 293;
    return;
  }
  // After that, one leftward bullet a frame while Timer < Rank / 12194 - 1: none at Rank 0, two at
  // Rank 48776. VX grows by 72 per frame of Timer.
  if (e.Timer < s.Rank / 12194 - 1) {
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, 1, 1.0, Rand() * 0.001 + 3.1415);
  }
  e.Timer = Add(e.Timer, 1);
  e.VX = Mul(72, e.Timer);
  e.VY = 133;
}

void StepType85(CGameScene& s, Enemy& e) {
  if (e.Work4 == 1) {
    e.VX = 0;
    e.VY = 6144;
  } else if (e.Work4 == 2) {
    e.VX = 0;
    e.VY = -6144;
  }
  e.Work3 = Add(e.Work3, 2 + s.Rank / 1916);
  if (e.Work3 > 208) {
    e.Work3 = 0;
    // The 64-bit product keeps 14 * Rank from overflowing. The firing line moves left as rank
    // grows, and bullets fired further right are faster by X / 256.
    if (e.X > 593920 - 14 * static_cast<std::int64_t>(s.Rank)) {
      s.CreateEnemyBullet(e.X - 16384, e.Y - 24576, Add(s.RankSpeed, e.X / 256), 102, 1, 0.25, AIM_AT_TARGET);
    }
  }
  e.Timer = Add(e.Timer, 1);
  e.Cell = 476 + Mod(e.Timer, 2);
}

}  // namespace

void StepCommonEnemy(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  const int type = e.Type;
  if (type >= 1 && type <= 17) {
    e.VY = Add(e.VY, 16);
    return;
  }
  if (type >= 18 && type <= 35) {
    if (--e.Timer == 0) Free(e);
    return;
  }
  if (type >= 96 && type <= 99) {
    e.Work1 -= 1;
    // Even Work1 shows cell 1001; odd Work1 shows the type's cell, kept in Timer.
    e.Cell = e.Work1 % 2 == 0 ? 1001 : e.Timer;
    if (e.Work1 == 0) Free(e);
    return;
  }
  switch (type) {
    case 36:
      e.Timer += 1;
      e.Cell = 435 + e.Timer / 2;
      if (e.Timer > 11) Free(e);
      break;
    case 37:
      e.Timer += 1;
      e.Cell = 441 + e.Timer / 3;
      if (e.Timer > 17) Free(e);
      break;
    case 38:
      e.Timer -= 1;
      e.Cell += 1;
      if (e.Timer < 0) Free(e);
      break;
    case 39:
      e.Timer -= 1;
      if (e.Timer < 0) Free(e);
      break;
    case 40:
      e.Timer += 1;
      if (e.Timer > 32) Free(e);
      break;
    case 41:
      e.Timer += 1;
      if (e.Timer % 3 == 0) e.Cell += 1;
      if (e.Timer > 22) Free(e);
      break;
    case 48:
      StepWreck48(s, e);
      break;
    case 49:
      e.Timer -= 1;
      if (e.Timer < 0) {
        s.CreateExplosion(e.X, e.Y, 0);
        // After Timer frames, an explosion and one bullet of kind 360 at speed -3072 and heading
        // 1.57.
        s.CreateEnemyBullet(e.X, e.Y, -3072, 360, 1, 1.0, 1.57);
        Free(e);
      }
      break;
    case 50:
      e.Work1 = Add(e.Work1, e.Timer);
      if (e.Work1 < 0 || e.Work1 > 9999) {
        Free(e);
      } else {
        e.Cell = 200 + e.Work1 / 1250;
      }
      break;
    case 51:
      e.Timer += 1;
      e.Cell = 208 + e.Timer / 4;
      if (e.Timer > 23) Free(e);
      break;
    case 52:
      StepFinalFlash(s, e);
      break;
    case 61:
      e.Cell = 520 + e.Timer / 2;
      e.Timer += 1;
      if (e.Timer > 16) Free(e);
      break;
    case 62:
      StepMissile(s, e);
      break;
    case 63:
      StepBomb(s, e);
      break;
    case 64:
      StepSeeker(s, e);
      break;
    case 65:
      e.Timer -= 1;
      if (e.Timer < 0) {
        Free(e);
      } else {
        // Alternates between Work4 and Work3 by FrameCounter parity.
        e.Cell = s.FrameCounter % 2 == 1 ? e.Work4 : e.Work3;
      }
      break;
    case 66:
      StepShatter(e, s);
      break;
    case 80:
      StepType80(s, e);
      break;
    case 81:
      StepType81(s, e);
      break;
    case 83:
      StepType83(s, e);
      break;
    case 84:
      StepType84(s, e);
      break;
    case 85:
      StepType85(s, e);
      break;
    default:
      break;
  }
}
