// The enemy types of stages 3 and 4 (136..169): heavies, launchers, chasers, the large scrolling
// sections, the orbit core with its balls, the runner with its rider and the formation flyers.
#include <algorithm>
#include <cmath>

#include "gamelib/pi.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/late_stage_helpers.h"

using namespace vntr2_enemy;

namespace {

// Layer 0 of the background, whose horizontal speed the large sections set, and the first of the
// eight drifting background records, whose speed the descending carrier follows.
BgObject& Layer0(CGameScene& s) { return s.BgObjects[8]; }
const BgObject& FirstDrifter(const CGameScene& s) { return s.BgObjects[0]; }

constexpr std::int32_t k128Px = 131072;

// ---- start cases ----

void StartStopAndGo140(Enemy& e, int vx, int vy) {
  // The launch velocity is kept in Work3 and Work4 and reduced to a sixteenth, which
  // StepStopAndGo140 adds back each frame after its pause; e.g. vx -4096 gives Work3 -256.
  e.VX = e.Work3 = vx;
  e.VY = e.Work4 = vy;
  // Work1 is the fire accumulator, and Timer counts the frames that schedule the stop at 30 and
  // the restart from 61.
  e.Work1 = e.Timer = 0;
  e.Work3 = Div(e.Work3, 16);
  e.Work4 = Div(e.Work4, 16);
}

void StartCarrier144(CGameScene& s, int slot, int vx) {
  Enemy& e = s.Enemies[slot];
  // It starts sinking at 5200 a frame, and StepCarrier144 holds it once Y passes Work4, so vx is
  // used here as a depth, not as a speed.
  e.VX = 0;
  e.VY = 5200;
  e.Work4 = vx;
  const std::int32_t x = e.X, y = e.Y;
  // The upper part (145) spawns 6144 left of and 163840 above the carrier, with this slot as its
  // parent; it copies the carrier's velocity each frame.
  s.CreateEnemy(Sub(x, 6144), Sub(y, 163840), 145, 0, 0, slot, -1);
}

void StartSection(CGameScene& s, Enemy& e) {
  // The section and background layer 0 get the same leftward speed, so the section scrolls with
  // that layer.
  Layer0(s).VX = -2560;
  e.VX = -2560;
  e.VY = 0;
}

void StartRoamer152(CGameScene& s, Enemy& e) {
  e.VX = 0;
  e.VY = 9933;
  // Work5 keeps the angle to the target in the units that phase 0's spray divides by 128 and
  // multiplies by 3.14; Work4 at -11 is the sweep counter.
  e.Work5 = HalfTurns128(AngleToTarget(s, e));
  e.Work4 = -11;
}

void StartOrbit(Enemy& e, int vx, int vy) {
  e.VX = e.VY = 0;
  e.Timer = 0;
  // Work4 is the angular step per frame, with 256 steps to a full turn. Work1 is the radius at
  // full health, Work2 and Work3 the centre taken from the spawn point, and Work5 the radius in
  // use.
  e.Work4 = vx;
  e.Work1 = vy;
  e.Work2 = e.X;
  e.Work3 = e.Y;
  e.Work5 = e.Work1;
}

int StartRunner158(CGameScene& s, int slot, int vx) {
  Enemy& e = s.Enemies[slot];
  // The runner always starts leftward: a positive vx is negated, so both 3000 and -3000 give VX
  // -3000.
  const std::int32_t v = vx > 0 ? Sub(0, vx) : vx;
  e.VX = v;
  e.VY = 0;
  const std::int32_t x = e.X, y = e.Y;
  const int rider = s.CreateEnemy(Sub(x, 16384), Sub(y, 40960), 157, v, 0, slot, -1);
  e.Child = rider;
  // Without a free slot for the rider, the runner deletes itself and returns -1, so a runner never
  // starts without its rider.
  if (rider < 0) {
    e.Type = 0;
    return -1;
  }
  // Both get the same frame-counter stamp; StepRider157 compares them, so a later enemy placed in
  // the runner's slot is not taken for its runner.
  e.Work5 = s.FrameCounter;
  s.Enemies[rider].Work5 = e.Work5;
  e.Work4 = v;
  return 0;
}

void StartReturner159(CGameScene& s, Enemy& e) {
  // t is the travel time in frames: 32 less one per 16384 of Rank, but at least 1; e.g. Rank
  // 163840 gives t 22.
  const std::int32_t t = std::max(32 - s.Rank / 16384, 1);
  const Player& p = TargetOf(s);
  e.VX = Div(Sub(p.X, e.X), t);
  e.VY = Div(Sub(p.Y, e.Y), t);
  // Timer and Work1 hold a constant pull of -V/(1.6t), so the velocity reverses after 1.6t frames
  // and the enemy heads back; e.g. t 22 and VX 4400 give -125 a frame.
  e.Timer = Trunc(-static_cast<double>(e.VX) / (t * 1.6));
  e.Work1 = Trunc(-static_cast<double>(e.VY) / (t * 1.6));
  e.Work2 = e.Work3 = e.Work4 = 0;
}

void StartRiser160(CGameScene& s, Enemy& e, int vx, int vy) {
  // Work3 is the count of phase-0 frames, 40 less one per 16384 of Rank, and VY covers vx within
  // it, so vx acts as a vertical distance.
  e.Work3 = 40 - s.Rank / 16384;
  e.VY = Div(vx, e.Work3);
  e.VX = 0;
  // Work4 sets the delay of the final dash, which comes when phase 2's Timer reaches 2*Work4+24.
  e.Work4 = vy;
  e.Work2 = e.Timer = 0;
}

int StartTop163(CGameScene& s, int slot) {
  Enemy& e = s.Enemies[slot];
  e.VX = -2048;
  e.VY = 0;
  const std::int32_t x = e.X, y = e.Y;
  // The carrier is a 162 at the same point, and its slot goes to Child; StepTop163 then rides
  // 73728 above it.
  const int carrier = s.CreateEnemy(x, y, 162, 0, 0, slot, -1);
  s.Enemies[slot].Child = carrier;
  return 0;
}

void StartLineCharger164(CGameScene& s, Enemy& e) {
  // Work3 keeps the rank speed at spawn. It first moves vertically toward the target's row at that
  // speed and later dashes at twice it.
  e.Work3 = s.RankSpeed;
  e.VX = 0;
  e.VY = e.Y <= TargetOf(s).Y ? e.Work3 : Sub(0, e.Work3);
}

// ---- steps ----

void StepParticle136(Enemy& e) {
  e.VX = R(512) - 256;
  e.VY = Sub(R(4096) - 4096, e.Work4);
  // Timer runs 0..5, so Cell cycles 248, 248, 249, 249, 250, 250.
  e.Timer = Mod(Add(e.Timer, 1), 6);
  e.Cell = e.Timer / 2 + 248;
}

void StepStopAndGo140(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // At frame 30 it stops and clears its Flags; from frame 61 on it accelerates by a sixteenth of
  // its launch velocity each frame.
  if (e.Timer == 30) {
    e.VX = e.VY = 0;
    e.Flags = 0;
  }
  if (e.Timer >= 61) {
    e.VX = Add(e.VX, e.Work3);
    e.VY = Add(e.VY, e.Work4);
  }
  e.Cell = 624 + Mod(e.Timer, 2);
  // At Rank 0 the accumulator gains 9 a frame, so the first volley waits 124 frames and later
  // ones, restarting from -66, wait 131.
  e.Work1 = Add(e.Work1, s.Rank / 1024 + 9);
  if (e.X > k128Px && e.Work1 > 1112) {
    e.Work1 = -66;
    s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 104, 1, 0.25, AIM_AT_TARGET);
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 103, 2, 0.5, AIM_AT_TARGET);
  }
}

void StepHeavy141(CGameScene& s, Enemy& e) {
  // Work2 is the phase. In 0 it slides left ever faster while firing; phase 1 begins once X passes
  // -81920 and pushes it back right while it sprays.
  if (e.Work2 == 0) {
    e.VX = Sub(e.VX, 151);
    e.Work1 = Add(e.Work1, s.Rank / 1024 + 32);
    if (e.X > k128Px && e.Work1 > 512) {
      e.Work1 = 0;
      // Each burst has 1, 3, 5 and more bullets, two more per 10000 of Rank.
      s.CreateEnemyBullet(Sub(e.X, 64000), e.Y, Add(s.RankSpeed, 512), 102, 2 * (s.Rank / 10000) + 1, 0.3,
                          4.0);
    }
    if (e.X < -81920) {
      e.VX = 0;
      // Cell steps 2 to the second pair of pictures, around which the Timer flicker below keeps
      // toggling.
      e.Cell = Add(e.Cell, 2);
      e.Work2 = 1;
      e.Work1 = -64;
    }
  } else if (e.Work2 == 1) {
    e.Work1 = Add(e.Work1, s.Rank / 8192 + 12);
    if (e.X > k128Px && e.Work1 > 92) {
      // Each volley fires Rank/8192 + 2 bullets, because the loop bound is inclusive.
      for (std::int32_t i = 0; i <= s.Rank / 8192 + 1; ++i) {
        const double angle = 2.0 + R(256) / 128.0;
        s.CreateEnemyBullet(Sub(e.X, 64000), Sub(e.Y, 16384), s.RankSpeed, 108, 2, 0.08, angle);
      }
      e.Work1 = 0;
    }
    e.VX = Add(e.VX, 417);
  }
  // Timer cycles 0..7; Cell rises by one at 2 and falls back at 6, a two-picture flicker on
  // whatever base the phase set.
  e.Timer = Mod(Add(e.Timer, 1), 8);
  if (e.Timer == 2) e.Cell = Add(e.Cell, 1);
  if (e.Timer == 6) e.Cell = Sub(e.Cell, 1);
}

void StepLauncher142(CGameScene& s, Enemy& e) {
  // It falls with a pull of 262 until Y passes 450560 and then sits there; after nine frames at
  // rest it spawns its jets and removes itself.
  e.VY = Add(e.VY, 262);
  if (e.Y > 450560) {
    e.VY = 0;
    e.Timer = Add(e.Timer, 1);
    if (e.Timer > 8) {
      const std::int32_t n = s.Rank / 16384 + 4;
      // It spawns Rank/16384 + 4 jets, each with a vertical speed 8192 further upward than the
      // last: -16384, -24576, and so on. The 143 start uses vx as VY.
      for (std::int32_t i = 0; i < n; ++i) s.CreateEnemy(e.X, e.Y, 143, -8192 * i - 16384, 0, -1, -1);
      RemoveEnemy(s, e);
    }
  }
}

void StepJet143(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  if (e.Timer > 4) RemoveEnemy(s, e);
}

void StepCarrier144(CGameScene& s, Enemy& e) {
  // It follows the first drifting background record's horizontal speed, 128 further left.
  e.VX = Sub(FirstDrifter(s).VX, 128);
  if (e.Work2 == 0) {
    // Phase 0 ends when Hp falls below 150, with a sound, an explosion, the picture one lower and
    // the spread fire of phase 1.
    if (e.Hp < 150) {
      s.Play(0, 0);
      s.CreateExplosion(e.X, e.Y, 10);
      e.Cell = Sub(e.Cell, 1);
      e.Work2 = 1;
    }
    // At Rank 0 it gains 3 a frame: the first volley comes after 85 frames, and later ones,
    // restarting from -200, after 151.
    e.Work1 = Add(e.Work1, s.Rank / 5384 + 3);
    if (e.X > k128Px && e.Work1 > 252) {
      s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, 2, 0.4, AIM_AT_TARGET);
      s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, 2048), 101, 3, 0.4, AIM_AT_TARGET);
      e.Work1 = -200;
    }
  } else if (e.Work2 == 1) {
    e.Work1 = Add(e.Work1, s.Rank / 3540 + 3);
    if (e.X > k128Px && e.Work1 > 90) {
      // 2343 is 20 more than a multiple of 23, so the remainder moves by 20 modulo 23 per shot.
      // Rank/4096 is whole-number division before it scales the 0.003 offset.
      e.Work3 = Add(e.Work3, 2343);
      const double angle = 2.0 + (s.Rank / 4096 * static_cast<double>(Mod(e.Work3, 23))) * 0.003;
      s.CreateEnemyBullet(e.X, Add(e.Y, 32768), Mul(2, s.RankSpeed), 105, 1, 0, angle);
      e.Work1 = 0;
    }
  }
  // Once Y passes Work4, VY is zeroed each frame and nothing here restores it, so it stays at that
  // depth.
  if (e.Y > e.Work4) e.VY = 0;
}

void StepUpper145(CGameScene& s, Enemy& e) {
  // It copies the parent's velocity before the type check, so the two move as one until the parent
  // slot holds another type.
  const Enemy& parent = s.EnemyAt(e.Parent);
  e.VX = parent.VX;
  e.VY = parent.VY;
  if (parent.Type != 144) RemoveEnemy(s, e);
}

void StepChaser(CGameScene& s, Enemy& e) {
  if (e.Timer == 0) {
    const Player& p = TargetOf(s);
    // In the approach (Timer 0), each axis accelerates toward the target by 128 plus one per 2048
    // of Rank, with no speed cap, so it can overshoot and swing back.
    const std::int32_t a = s.Rank / 2048 + 128;
    e.VX = e.X > p.X ? Sub(e.VX, a) : Add(e.VX, a);
    e.VY = e.Y > p.Y ? Sub(e.VY, a) : Add(e.VY, a);
    // It attacks inside a box around the aim point: horizontally within 245760 less a quarter of
    // AimX, so the box narrows as the aim point moves right, and vertically within 163840.
    if (Distance(e.X, s.AimX) < 245760 - s.AimX / 4 && Distance(e.Y, s.AimY) < 163840) {
      if (e.Type == 146) {
        const double b = AngleToTarget(s, e);
        // The 146 fires Rank/4096 + 10 bullets around the aim line, each 256 faster than the last.
        for (std::int32_t i = 0; i <= s.Rank / 4096 + 9; ++i) {
          const double angle = b + (R(256) - 128) * 0.002;
          s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, Mul(256, i)), 108, 1, 1.0, angle);
        }
      } else {
        // The 147 fires Rank/42768 + 1 aimed bursts from 32768 below its centre, with 3, 4 and
        // more bullets and speeds 1096 apart.
        for (std::int32_t i = 0; i <= s.Rank / 42768; ++i)
          s.CreateEnemyBullet(e.X, Add(e.Y, 32768), Add(s.RankSpeed, Mul(1096, i)), 202, i + 3, 0.3,
                              AIM_AT_TARGET);
      }
      // After its one attack it reverses and slows horizontally (×-0.4) and halves VY. From then
      // on it rises 64 a frame, and Timer stays 1, so it never attacks again.
      e.Timer = 1;
      e.VX = Trunc(e.VX * -0.4);
      e.VY = Div(e.VY, 2);
    }
  }
  if (e.Timer == 1) e.VY = Sub(e.VY, 64);
  // Work3 counts to 6: Cell goes up one at 3 and back at 6.
  e.Work3 = Add(e.Work3, 1);
  if (e.Work3 == 3) e.Cell = Add(e.Cell, 1);
  if (e.Work3 == 6) {
    e.Cell = Sub(e.Cell, 1);
    e.Work3 = 0;
  }
}

void StepSection(CGameScene& s, Enemy& e) {
  // The section only leaves here; its motion is the VX set at start.
  if (e.X < -102400) RemoveEnemy(s, e);
}

void StepArmedSection149(CGameScene& s, Enemy& e) {
  // There are more bullets per frame the further right it is: (X/1024 + Rank/120 - 320)/256, and
  // none once that is zero or less. E.g. X 655360 at Rank 0 gives (640-320)/256 = 1.
  const std::int32_t k = Div(Sub(Add(e.X / 1024, s.Rank / 120), 320), 256);
  if (k > 0) s.CreateEnemyBullet(Sub(e.X, 32768), e.Y, s.RankSpeed, 108, k, 0.5, Rand());
  if (e.X < -102400) RemoveEnemy(s, e);
  e.Work1 = Add(e.Work1, 1);
  // Cell alternates between 650 and 659 on Work1 mod 4 of 1 and 3.
  if (Mod(e.Work1, 4) == 1) e.Cell = 650;
  if (Mod(e.Work1, 4) == 3) e.Cell = 659;
}

void StepBurster150(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Below 450560 it bounces, with VY reversed and kept at 70 percent; the pull is 344 a frame.
  if (e.Y > 450560) e.VY = Sub(0, Trunc(e.VY * 0.7));
  e.VY = Add(e.VY, 344);
  if (e.Timer > 60) {
    // After 60 frames it bursts into n shards, 3 plus one per 12000 of Rank and at most 8. They
    // are spaced evenly around the circle at the rank speed.
    const std::int32_t n = std::min(s.Rank / 12000 + 3, 8);
    for (std::int32_t i = 0; i < n; ++i) {
      const double a = i * 6.283185307 / n;
      // The shards' VX is minus the cosine, so shard 0 flies left.
      s.CreateEnemy(e.X, e.Y, 151, Trunc(-std::cos(a) * s.RankSpeed), Trunc(std::sin(a) * s.RankSpeed), -1,
                    -1);
    }
    // The spread of 6.28/n puts the n ring bullets evenly around the full circle.
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, n, 6.28 / n, 0);
    RemoveEnemy(s, e);
  }
}

void StepShard151(Enemy& e) {
  // Timer runs 0..15, so Cell shows 730..733, each for 4 frames.
  e.Timer = Mod(Add(e.Timer, 1), 16);
  e.Cell = e.Timer / 4 + 730;
}

void StepRoamer152(CGameScene& s, Enemy& e) {
  // Past Age 4000 it only accelerates upward and drops its pattern.
  if (e.Age > 4000) {
    e.VY = Sub(e.VY, 128);
    return;
  }
  // Work2 cycles through the phases: 0 brakes and sprays, 1 glides to a target point while firing
  // paired fans, and 2 waits before phase 0 returns with a downward push.
  switch (e.Work2) {
    case 0: {
      e.VY = Sub(e.VY, 166);
      e.Timer = Add(e.Timer, 1);
      // Braking by 166 a frame, VY passes -5000 about 90 frames after the start speed of 9933, or
      // about 69 frames after the later 6424.
      if (e.VY < -5000) {
        e.Timer = 0;
        e.Work2 = 1;
        const std::int32_t tx = (R(160) + 400) * 1024;
        // Dividing the offset by 80 covers it in 80 frames; phases 1 and 2 take about 40 frames
        // each, with this velocity untouched.
        e.VX = Div(Sub(tx, e.X), 80);
        const std::int32_t ty = (R(240) + 100) * 1024;
        e.VY = Div(Sub(ty, e.Y), 80);
        e.Work4 = 0;
      }
      e.Work4 = Add(e.Work4, 1);
      // The spray speed drops by 21 per Timer frame and adds 1200 per step of a four-frame saw.
      const std::int32_t speed = Trunc(s.RankSpeed * 1.6 - 21.0 * e.Timer + 1200.0 * Mod(e.Timer, 4));
      // The base is Work5/128 half turns, plus a sweep that grows with Work4 and with Rank.
      const double angle =
          ((static_cast<double>(e.Work5) + R(4)) / 128 + e.Work4 / 9600.0 * s.Rank / 1000.0) * 3.14;
      s.CreateEnemyBullet(e.X, Sub(e.Y, 73728), speed, 105, 1, 0.01 * e.Timer, angle);
      break;
    }
    case 1:
      if (e.Timer == 40) {
        e.Timer = 0;
        e.Work2 = 2;
        // Phase 2 saves a new base angle toward the aim point for the next phase 0's spray and
        // restarts the sweep at -11.
        e.Work5 = HalfTurns128(AngleToAim(s, e));
        e.Work4 = -11;
      }
      // At Rank 0 it gains 150 a frame, so fans fire every 16 frames.
      e.Work1 = Add(e.Work1, s.Rank / 400 + 150);
      e.Work4 = Add(e.Work4, 1);
      if (e.Work1 > 2300) {
        const double b = AngleToAim(s, e);
        const std::int32_t m = e.Work4 / 10;
        for (std::int32_t i = 0; i <= s.Rank / 5120 + 1; ++i) {
          const std::int32_t speed = Add(Mul(2, s.RankSpeed), Mul(512, i));
          // Pair i leaves at b ± (i + Work4/10)·0.1, so the fan opens as Work4 grows during the
          // phase.
          const double turn = (i + m) * 0.1;
          s.CreateEnemyBullet(e.X, Sub(e.Y, 69632), speed, 109, 1, 0.2, b + turn);
          s.CreateEnemyBullet(e.X, Sub(e.Y, 77824), speed, 109, 1, 0.2, b - turn);
        }
        e.Work1 = 0;
      }
      e.Timer = Add(e.Timer, 1);
      break;
    case 2:
      if (e.Timer == 40) {
        e.Timer = 0;
        e.Work2 = 0;
        // Phase 0 restarts with a downward push of 6424 and a slight leftward drift.
        e.VY = 6424;
        e.VX = -333;
      }
      e.Timer = Add(e.Timer, 1);
      break;
    default:
      break;
  }
}

// The orbit shared by the core (165) and its balls (155): turn about the sinking centre, heal,
// and erase a quarter of the nearby enemy bullets each frame.
void StepOrbit(CGameScene& s, Enemy& e) {
  // Timer is the angle in 256ths of a turn; e.g. Work4 4 makes one turn in 64 frames.
  e.Timer = Mod(Add(e.Timer, e.Work4), 256);
  const double a = e.Timer / 128.0 * gamelib::kPiTenDecimals;
  e.VX = e.VY = 0;
  // The position is placed directly from the centre (Work2, Work3) and the radius Work5, with VX
  // and VY zeroed.
  e.X = Trunc(std::cos(a) * e.Work5 + e.Work2);
  e.Y = Trunc(std::sin(a) * e.Work5 + e.Work3);
  // The centre sinks 2048 a frame, and past Y 655360 the enemy is removed.
  e.Work3 = Add(e.Work3, 2048);
  if (e.Y > 655360) RemoveEnemy(s, e);
  // It heals 2 a frame up to 320, the Hp by which the balls scale their radius.
  e.Hp = std::min(Add(e.Hp, 2), 320);
  // k starts at FrameCounter mod 4 and steps by 4, so each bullet slot is tested every fourth
  // frame. Types 1..299 within 32768 on both axes are erased.
  for (int k = Mod(s.FrameCounter, 4); k < ENEMY_BULLET_COUNT; k += 4) {
    EnemyBullet& b = s.EnemyBullets[k];
    if (b.Type != 0 && b.Type < 300 && Distance(b.X, e.X) < 32768 && Distance(b.Y, e.Y) < 32768) b.Type = 0;
  }
}

void StepBall155(CGameScene& s, Enemy& e) {
  if (e.Parent != -1) {
    const Enemy& core = s.EnemyAt(e.Parent);
    if (core.Type == 165) {
      // The radius is Work1 scaled by the core's Hp over 320; e.g. Work1 98304 at core Hp 160
      // gives 49152.
      e.Work5 = Div(Mul(e.Work1, core.Hp), 320);
    } else {
      s.CreateExplosion(e.X, e.Y, 0);
      RemoveEnemy(s, e);
    }
  }
  // Hp is reset to 320 before the shared step.
  e.Hp = 320;
  StepOrbit(s, e);
}

void StepLooper156(CGameScene& s, Enemy& e) {
  // In Work2 0 it flies straight until Timer passes 25. Phase 1 then turns a full loop at 4096
  // over 20 frames, as the angle reaches 2π at Work1 20, and it ends dashing right at 8192.
  if (e.Work2 == 0) {
    e.Timer = Add(e.Timer, 1);
    if (e.Timer > 25) e.Work2 = 1;
  } else if (e.Work2 == 1) {
    e.Work1 = Add(e.Work1, 1);
    const double a = e.Work1 / 10.0 * gamelib::kPiTenDecimals;
    e.VX = Trunc(-std::sin(a) * 4096);
    e.VY = Trunc(std::cos(a) * 4096);
    if (e.Work1 == 20) {
      e.VX = 8192;
      e.VY = 0;
      e.Work2 = 2;
    }
    // Cell rises at Work1 2 and 7 and falls at 12 and 17, so it ends where it started.
    if (Mod(e.Work1, 5) == 2) e.Cell = e.Work1 < 10 ? Add(e.Cell, 1) : Sub(e.Cell, 1);
    // It fires only from Work1 10 up to Rank/12384 + 9, so it never fires at Rank 0.
    if (e.Work1 > 9 && e.Work1 < s.Rank / 12384 + 10) {
      const std::int32_t speed = Trunc(s.RankSpeed * 1.4 + 200.0 * e.Work1);
      const double spread = e.Work1 / 1024 + 0.08;
      s.CreateEnemyBullet(Sub(e.X, 8192), Sub(e.Y, 16384), speed, 105, 2, spread, AIM_AT_TARGET);
    }
  }
}

void StepRider157(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Age is held at 10000 while riding and reset to 0 when the runner is lost.
  e.Age = 10000;
  const Enemy& runner = s.EnemyAt(e.Parent);
  // The runner counts only while its slot still holds a 158 with the same stamp.
  if (runner.Type != 158 || runner.Work5 != e.Work5) {
    // The runner is gone: it falls and can no longer touch the players.
    e.Age = 0;
    e.VX = 0;
    e.VY = Add(e.VY, 160);
    e.Flags = EF_NOCONTACT | EF_BIGBLAST | EF_SPEEDBONUS;
    return;
  }
  e.Flags = EF_NOCONTACT | EF_OFFSCREEN | EF_BIGBLAST | EF_SPEEDBONUS;
  e.X = runner.X;
  // It rides 57344 above the runner.
  e.Y = Sub(runner.Y, 57344);
  // It fires while Work3, its volley count, is below Rank/12000, on frame 22 of every 40 and left
  // of X 655360; at Rank 30000 that allows two volleys.
  if (e.Work3 < s.Rank / 12000 && Mod(e.Timer, 40) == 22 && e.X < 655360) {
    s.Play(30, 0);
    // It fires n pairs: 2 at Rank 0 and 3 from Rank 8000.
    const std::int32_t n = Add(s.Rank, 9000) / 17000 + 2;
    for (std::int32_t i = 0; i < n; ++i) {
      s.CreateEnemyBullet(Sub(e.X, 16384), e.Y, Trunc(s.RankSpeed * 2.6 + 400.0 * i), 106, 3, 0.3,
                          AIM_AT_TARGET);
      s.CreateEnemyBullet(Sub(e.X, 16384), e.Y, Trunc(s.RankSpeed * 2.2 + 400.0 * i), 106, 2, 0.3,
                          AIM_AT_TARGET);
    }
    e.Work3 = Add(e.Work3, 1);
  }
}

void StepRunner158(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Cell goes up at Timer mod 8 of 3 and back at 7.
  if (Mod(e.Timer, 8) == 3) e.Cell = Add(e.Cell, 1);
  if (Mod(e.Timer, 8) == 7) e.Cell = Sub(e.Cell, 1);
  if (e.Work2 == 0) {
    // In Work2 0 its leftward speed shrinks by 70 a frame until VX turns positive; e.g. -3000
    // takes 43 frames. Then it speeds leftward by 256 a frame, capped at 8192.
    e.VX = Add(e.VX, 70);
    if (e.VX > 0) e.Work2 = 1;
  } else {
    e.VX = std::max(Sub(e.VX, 256), -8192);
  }
  // It is removed beyond either horizontal bound.
  if (e.X < -262144 || e.X > 1048576) RemoveEnemy(s, e);
}

void StepReturner159(CGameScene& s, Enemy& e) {
  // The constant pull set at start makes it turn back.
  e.VX = Add(e.VX, e.Timer);
  e.VY = Add(e.VY, e.Work1);
  // Below Rank 8000 the gain is zero, so it never fires.
  e.Work4 = Add(e.Work4, s.Rank / 8000);
  if (e.Work4 > 100) {
    s.CreateEnemyBullet(e.X, e.Y, Trunc(s.RankSpeed * 1.8), 104, 1, 0.25, AIM_AT_TARGET);
    e.Work4 = 0;
  }
}

void StepRiser160(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case 0:
      // Phase 0 moves at the start speed until Work3 counts down to zero.
      e.Work3 = Sub(e.Work3, 1);
      if (e.Work3 == 0) {
        e.Timer = 0;
        e.Work2 = 1;
        e.VY = 0;
      }
      break;
    case 1:
      e.Timer = Add(e.Timer, 1);
      if (Mod(e.Timer, 3) == 0) e.Cell = Add(e.Cell, 1);
      // Phase 1 animates for 11 frames, then fires Rank/10000 + 6 bullets at angle π, each a
      // sixteenth of the rank speed faster, and moves at -400.
      if (e.Timer > 10) {
        for (std::int32_t i = 0; i <= s.Rank / 10000 + 5; ++i) {
          const std::int32_t speed = Add(s.RankSpeed, Mul(s.RankSpeed / 16, i));
          s.CreateEnemyBullet(Sub(e.X, 8192), Sub(e.Y, 8192), speed, 207, 1, 1.0, gamelib::kPiTenDecimals);
        }
        e.Timer = 0;
        e.Work2 = 2;
        e.VY = -400;
      }
      break;
    case 2:
      e.Timer = Add(e.Timer, 1);
      // Phase 2 adds 24 a frame. At Timer 2*Work4+24 it caps Hp at 64 and dashes at the aim point.
      e.VY = Add(e.VY, 24);
      if (e.Timer == Add(Mul(2, e.Work4), 24)) {
        e.Hp = std::min(e.Hp, 64);
        const std::int32_t dx = Sub(s.AimX, e.X) / 1024;
        const std::int32_t dy = Sub(s.AimY, e.Y) / 1024;
        // d is half the distance in units of 1024, so the dash runs at twice the rank speed; e.g.
        // dx 300 and dy 400 give d 250 and VX 1.2·RankSpeed.
        const std::int32_t d =
            Trunc(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) / 2);
        // With the aim point under two units away, d is 0 and it goes left at 4096.
        if (d != 0) {
          e.VX = Div(Mul(dx, s.RankSpeed), d);
          e.VY = Div(Mul(dy, s.RankSpeed), d);
        } else {
          e.VX = -4096;
        }
        e.Work2 = 3;
      }
      break;
    default:
      break;
  }
}

void StepBobber162(CGameScene& s, Enemy& e) {
  // It springs toward its start height Work3, pulled up by 256 when below and down by 128 when
  // above.
  e.VY = e.Y > e.Work3 ? Sub(e.VY, 256) : Add(e.VY, 128);
  // It brakes by 32 a frame from the start VX of -3144 until it reaches -2048.
  if (e.VX < -2048) e.VX = Add(e.VX, 32);
  const std::int32_t n = std::min(s.Rank / 3000 + 4, 50);
  e.Work2 = Mod(Add(e.Work2, 1), 80);
  const double spread = 0.24 - s.Rank / 500000.0;
  // Work2 runs 0..79, and values 4, 12 and so on fire while below n, so n 4 (Rank under 3000)
  // never fires here.
  if (e.Work2 < n && Mod(e.Work2, 8) == 4) {
    const std::int32_t speed = Trunc(s.RankSpeed * 1.4 + e.X / 100);
    s.CreateEnemyBullet(e.X, e.Y, speed, 106, Add(e.Timer, 2), spread, AIM_AT_TARGET);
    // Timer alternates between 0 and 1, so bursts alternate between 2 and 3 bullets.
    e.Timer = 1 - e.Timer;
  }
  // Work1 gains Rank+10000, so at Rank 0 it fires every 24 frames. The angles step by 0.2 through
  // Work4's 31 values, with the second bullet 3.0 ahead; the subtraction keeps the remainder.
  e.Work1 = Add(e.Work1, Add(s.Rank, 10000));
  if (e.Work1 > 240000) {
    e.Work4 = Mod(Add(e.Work4, 1), 31);
    s.CreateEnemyBullet(Add(e.X, 49152), e.Y, s.RankSpeed, 108, 1, 1.0, e.Work4 / 5.0);
    s.CreateEnemyBullet(Sub(e.X, 49152), e.Y, s.RankSpeed, 108, 1, 1.0, (e.Work4 + 15) / 5.0);
    e.Work1 = Sub(e.Work1, 240000);
  }
}

void StepTop163(CGameScene& s, Enemy& e) {
  // It follows the carrier in Child and is removed once that slot holds another type.
  const Enemy& carrier = s.EnemyAt(e.Child);
  if (carrier.Type == 162) {
    e.X = carrier.X;
    e.Y = Sub(carrier.Y, 73728);
  } else {
    RemoveEnemy(s, e);
  }
}

void StepLineCharger164(CGameScene& s, Enemy& e) {
  if (e.Work2 == 0) {
    // Both players are tested, player 0 first: when both are on its line, player 1 decides.
    for (const Player& p : s.Players) {
      // A Visible player within 10000 vertically stops it and starts a dash toward that player at
      // twice Work3; Work2 1 ends the search.
      if (p.Visible == 1 && Distance(e.Y, p.Y) < 10000) {
        e.Work2 = 1;
        e.VY = 0;
        e.VX = e.X > p.X ? Mul(-2, e.Work3) : Mul(2, e.Work3);
      }
    }
  }
  // At Rank 0 it gains 128 a frame, so one aimed bullet every 21 frames.
  e.Work1 = Add(e.Work1, s.Rank / 256 + 128);
  if (e.Work1 > 2560) {
    e.Work1 = 0;
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 101, 1, 0.25, AIM_AT_TARGET);
  }
  e.Timer = Add(e.Timer, 1);
  // Cell rises at Timer mod 4 of 3 and drops 4 at mod 16 of 15, cycling four pictures.
  if (Mod(e.Timer, 4) == 3) e.Cell = Add(e.Cell, 1);
  if (Mod(e.Timer, 16) == 15) e.Cell = Sub(e.Cell, 4);
}

}  // namespace

int StartStage34Enemy(CGameScene& s, int slot, int vx, int vy) {
  // It sets each type's start; vx and vy mean different things per type. It returns -1 only when a
  // 158 cannot create its rider, otherwise 0.
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 136:
      // Work4 is the upward bias subtracted from the particle's VY.
      e.Work4 = vx;
      e.Timer = 0;
      break;
    case 140:
      StartStopAndGo140(e, vx, vy);
      break;
    case 141:
      e.VX = -1421;
      e.VY = 0;
      break;
    case 142:
      e.VX = -988;
      e.VY = 0;
      break;
    case 143:
      e.VX = 0;
      e.VY = vx;
      break;
    case 144:
      StartCarrier144(s, slot, vx);
      break;
    case 145:
      e.VX = e.VY = 0;
      break;
    case 146:
    case 147:
    case 150:
    case 151:
    case 156:
      e.VX = vx;
      e.VY = vy;
      break;
    case 148:
    case 149:
    case 153:
      StartSection(s, e);
      break;
    case 152:
      StartRoamer152(s, e);
      break;
    case 155:
    case 165:
      StartOrbit(e, vx, vy);
      break;
    case 157:
      e.VX = vx;
      e.VY = 0;
      // A rider given a rightward speed uses the next picture.
      if (vx > 0) e.Cell = Add(e.Cell, 1);
      break;
    case 158:
      return StartRunner158(s, slot, vx);
    case 159:
      StartReturner159(s, e);
      break;
    case 160:
      StartRiser160(s, e, vx, vy);
      break;
    case 162:
      e.VX = -3144;
      e.VY = 2560;
      e.Work3 = e.Y;
      break;
    case 163:
      return StartTop163(s, slot);
    case 164:
      StartLineCharger164(s, e);
      break;
    default:
      break;
  }
  return 0;
}

void StepStage34Enemy(CGameScene& s, int slot) {
  // It runs one frame of the enemy in slot; types without a case do nothing here.
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 136:
      StepParticle136(e);
      break;
    case 140:
      StepStopAndGo140(s, e);
      break;
    case 141:
      StepHeavy141(s, e);
      break;
    case 142:
      StepLauncher142(s, e);
      break;
    case 143:
      StepJet143(s, e);
      break;
    case 144:
      StepCarrier144(s, e);
      break;
    case 145:
      StepUpper145(s, e);
      break;
    case 146:
    case 147:
      StepChaser(s, e);
      break;
    case 148:
    case 153:
      StepSection(s, e);
      break;
    case 149:
      StepArmedSection149(s, e);
      break;
    case 150:
      StepBurster150(s, e);
      break;
    case 151:
      StepShard151(e);
      break;
    case 152:
      StepRoamer152(s, e);
      break;
    case 155:
      StepBall155(s, e);
      break;
    case 156:
      StepLooper156(s, e);
      break;
    case 157:
      StepRider157(s, e);
      break;
    case 158:
      StepRunner158(s, e);
      break;
    case 159:
      StepReturner159(s, e);
      break;
    case 160:
      StepRiser160(s, e);
      break;
    case 162:
      StepBobber162(s, e);
      break;
    case 163:
      StepTop163(s, e);
      break;
    case 164:
      StepLineCharger164(s, e);
      break;
    case 165:
      // The core runs the orbit directly; the balls wrap it.
      StepOrbit(s, e);
      break;
    default:
      break;
  }
}
