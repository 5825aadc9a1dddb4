// The two large opponents of stage 6 before its final boss: the walker (251) with the rider (250)
// that can be shot, and the guardian (252) with its spiralling entry and five alternating phases.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "vntr2/enemies/boss_common.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;
using vntr2_boss::Bullet;

namespace {

// Angles here are in radians; a quarter turn is pi/2.
constexpr double kQuarterTurn = 1.570796326795;
// Positions and speeds are in 1/1024 pixel, so 400 * kPx is 400 pixels.
constexpr std::int32_t kPx = 1024;

// Walker states: walking toward the player, standing, walking toward the middle, standing.
constexpr int kWalkToPlayer = 0;
constexpr int kStand = 1;
constexpr int kWalkToMiddle = 2;
constexpr int kStandAgain = 3;

// Guardian states (0 .. 5 are its phases).
constexpr int kEntry = 999;
constexpr int kSpray = 1;
constexpr int kRings = 3;
constexpr int kStar = 5;

// Creates a type-64 enemy at this enemy's position, passing code and heading as its two start
// values and no parent.
void Seeker(CGameScene& s, const Enemy& e, int code, int heading) {
  s.CreateEnemy(e.X, e.Y, 64, code, heading, -1, -1);
}

// ---- type 251, the walker ----

void StartWalker(CGameScene& s, int slot, Enemy& e) {
  // Timer 200 is the length of the first walk. Work3 starts at 1 so the walker survives its first
  // step before the rider has had a chance to set the flag.
  e.VY = 0;
  e.Work1 = e.Work2 = e.Work4 = e.Work5 = 0;
  e.Timer = 200;
  e.Work3 = 1;
  s.CreateEnemy(0, 0, 250, 0, 0, slot, -1);
}

void StepWalker(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case kWalkToPlayer:
      e.Timer = Sub(e.Timer, 1);
      // Work4 grows by one each frame toward the side of the aim point, so the walker speeds up
      // while Timer shrinks.
      e.Work4 = s.AimX < e.X ? Sub(e.Work4, 1) : Add(e.Work4, 1);
      if (e.Timer <= 0) e.Work2 = kStand;
      break;
    case kStand:
      e.Timer = Add(e.Timer, 2);
      e.Work4 = 0;
      if (e.Timer > 320) e.Work2 = kWalkToMiddle;
      break;
    case kWalkToMiddle:
      e.Timer = Sub(e.Timer, 1);
      e.Work4 = e.X <= 400 * kPx ? Add(e.Work4, 1) : Sub(e.Work4, 1);
      if (e.Timer <= 0) e.Work2 = kStandAgain;
      break;
    default:
      e.Timer = Add(e.Timer, 2);
      e.Work4 = 0;
      if (e.Timer > 320) e.Work2 = kWalkToPlayer;
      break;
  }
  // Near either edge Work4 gets an extra push of 2 per frame back toward the middle.
  if (e.X < 40 * kPx) e.Work4 = Add(e.Work4, 2);
  if (e.X > 600 * kPx) e.Work4 = Sub(e.Work4, 2);
  // The product is taken in 64 bits and clamped to 8 pixels per frame. For example, Work4 = 3 and
  // Timer = 190 give VX = 570. While standing, Work4 is 0, so the walker stops.
  e.VX = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(e.Work4) * e.Timer, -8192, 8192));
  e.Work5 = Mod(Add(e.Work5, 1), 12);
  // Cells 778, 779 and 780, each shown for 4 frames.
  e.Cell = 778 + e.Work5 / 4;
  // Ranges from 2*pi/24 to 13*pi/24 as Work5 cycles, sweeping the fans.
  const double d = (e.Work5 + 2) * kQuarterTurn / 12;
  // At Rank 0 the sum passes 327680 on the 11th frame (10 * 32768 is exactly 327680, which is not
  // above it). No charge builds in the last 32 frames of a walk.
  if (e.Timer > 32) e.Work1 = Add(e.Work1, Add(32768, s.Rank));
  // Firing happens only while walking. The second fan is turned a further pi/4.
  if ((e.Work2 == kWalkToPlayer || e.Work2 == kWalkToMiddle) && e.Work1 > 327680) {
    Bullet(s, e, 0, 0, Mul(2, s.RankSpeed), 103, 4, kQuarterTurn, d);
    Bullet(s, e, 0, 0, s.RankSpeed, 101, 4, kQuarterTurn, d + 0.7853981633974);
    e.Work1 = 0;
  }
  // The rider sets the alive flag every frame; without it the walker leaves.
  if (e.Work3 == 0) e.Type = 0;
  // The flag is cleared every frame and only the rider's step sets it again.
  e.Work3 = 0;
}

// ---- type 250, the rider ----

void StepRider(CGameScene& s, Enemy& e) {
  // The rider's Parent is the walker's slot, set by StartWalker.
  Enemy& walker = s.EnemyAt(e.Parent);
  // On a frame where the walker's Timer is exactly 0, at the end of a walk, the rider gets a
  // negative vertical push in Work3.
  if (walker.Timer == 0) e.Work3 = -16384;
  e.Work3 = Add(e.Work3, 384);
  e.VY = Add(e.VY, e.Work3);
  // Once the push has played out and VY turns positive, both are reset, which ends the motion.
  if (e.VY > 0) {
    e.VY = 0;
    e.Work3 = 0;
  }
  // While still, the rider alternates between two cells, one up at tick 2 and back at tick 6 of
  // every 8.
  if (e.VY == 0) {
    e.Timer = Add(e.Timer, 1);
    if (Mod(e.Timer, 8) == 2) e.Cell += 1;
    if (Mod(e.Timer, 8) == 6) e.Cell -= 1;
  }
  // If the parent slot no longer holds a walker, the rider removes itself.
  if (walker.Type != 251) {
    e.Type = 0;
    return;
  }
  // The keep-alive flag that StepWalker checks and clears.
  walker.Work3 = 1;
  switch (walker.Work2) {
    case kWalkToPlayer:
      // Work5 counts walking frames. Sound 55 plays once at the second frame, and sound 56 repeats
      // every 40 frames here and every 30 on the walk to the middle.
      e.Work5 = Add(e.Work5, 1);
      if (e.Work5 == 2) s.Play(55, 0);
      if (Mod(e.Work5, 40) == 0) s.Play(56, 0);
      break;
    case kStand:
      // On the first standing frame, sound 57 plays once and the walk counter is reset.
      if (e.Work5 != 0) {
        s.Play(57, 0);
        e.Work5 = 0;
      }
      // At Rank 0 this adds 8 per frame and fires on every sixth frame. Subtracting 42 keeps the
      // remainder, and Work4 turns the pair one radian per shot.
      e.Work1 = Add(e.Work1, 8 + s.Rank / 4096);
      if (e.Work1 > 42) {
        e.Work1 -= 42;
        e.Work4 = Add(e.Work4, 1);
        Bullet(s, e, 0, 0, Mul(2, s.RankSpeed), 108, 1, 0.1, e.Work4);
        Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 1.8), 108, 2, 0.1, e.Work4);
      }
      break;
    case kWalkToMiddle:
      e.Work5 = Add(e.Work5, 1);
      if (Mod(e.Work5, 30) == 0) s.Play(56, 0);
      break;
    default:
      if (e.Work5 != 0) {
        s.Play(57, 0);
        e.Work5 = 0;
      }
      e.Work1 = Add(e.Work1, 4 + s.Rank / 10000);
      // Shots wait while the rider is below 360 pixels, and the accumulator keeps growing
      // meanwhile.
      if (e.Work1 > 57 && e.Y < 360 * kPx) {
        e.Work1 -= 57;
        e.Work4 = Add(e.Work4, 1);
        // For example, Rank 0 gives n = 1 and Rank 9000 gives 3; n stays odd.
        const std::int32_t n = (Add(s.Rank, 24000) / 32768) * 2 + 1;
        Bullet(s, e, 0, 0, s.RankSpeed, 202, n, 0.25, gamelib::kPiTenDecimals);
        Bullet(s, e, 0, 0, s.RankSpeed, 207, n + 1, 0.4, 0.0);
      }
      break;
  }
  // The rider is pinned 64 pixels above the walker every frame.
  e.X = walker.X;
  e.Y = Sub(walker.Y, 64 * kPx);
}

// ---- type 252, the guardian ----

void Entry(Enemy& e) {
  // The guardian is held at (480, 240) pixels while its velocity traces a spiral. Its length is
  // Timer * 1024 and shrinks as Timer counts from 160 to 0.
  e.X = 480 * kPx;
  e.Y = 240 * kPx;
  e.Timer = Sub(e.Timer, 1);
  // For example, at Timer 159 (159 mod 4 = 3) the angle is (159 + 48) * pi / 32.
  const double a = (e.Timer + 16 * Mod(e.Timer, 4)) * gamelib::kPiTenDecimals / 32;
  e.VX = Trunc(std::cos(a) * e.Timer * 1024);
  e.VY = Trunc(std::sin(a) * e.Timer * 1024);
  // When the spiral ends, the first Float phase starts and contact is enabled.
  if (e.Timer == 0) {
    e.Work2 = 0;
    e.Flags &= ~EF_NOCONTACT;
  }
}

void Float(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // For the first 119 frames the guardian wobbles with amplitude 1411, drifting toward the aim
  // height and toward x = 480 pixels. After that it holds still.
  if (e.Timer < 120) {
    e.VX = Trunc(std::cos(e.Timer / 20.0 * gamelib::kPiTenDecimals) * 1411);
    e.VY = Trunc(std::sin(e.Timer / 30.0 * gamelib::kPiTenDecimals) * 1411);
    e.VY += e.Y > s.AimY ? -1096 : 1096;
    e.VX += e.X <= 480 * kPx ? 666 : -666;
  } else {
    e.VX = e.VY = 0;
  }
  if (e.Timer > 160) {
    // Moves on 0 to 1, 2 to 3 or 4 to 5.
    e.Work2 += 1;
    s.Play(58, 0);
    e.Timer = 0;
  }
}

void Spray(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // Aims from a point 40 pixels left of and 64 pixels above the guardian.
  const double b = GetAngle(Sub(e.X, 40 * kPx), Sub(e.Y, 64 * kPx), s.AimX, s.AimY);
  // Each frame fires Rank / 11000 + 1 single bullets with random speed and spread. The spread
  // widens with n.
  const std::int32_t n = s.Rank / 11000 + 1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j1 = R(128);
    const std::int32_t j2 = R(256);
    const std::int32_t j = j1 - 192 + j2;
    const std::int32_t speed = Add(s.RankSpeed, R(4096));
    Bullet(s, e, -40, -64, speed, 108, 1, 1.0, b + n * 0.0006 * j);
  }
  if (e.Timer > 160) {
    e.Work2 = 2;
    e.Timer = 0;
  }
}

void Rings(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // At Rank 0, a ring of 16 bullets spaced pi/8 apart (one full circle) fires every 65 frames, and
  // three seekers every 53.
  e.Work1 = Add(e.Work1, 200 + s.Rank / 100);
  if (e.Work1 > 12800) {
    e.Work1 = 0;
    Bullet(s, e, 0, 0, s.RankSpeed, 104, 16, 0.3926990816875, AIM_AT_TARGET);
  }
  e.Work3 = Add(e.Work3, 350 + s.Rank / 100);
  if (e.Work3 > 18200) {
    e.Work3 = 0;
    Seeker(s, e, 36, Mod(e.Timer, 256));
    Seeker(s, e, 36, Mod(Add(e.Timer, 32), 256));
    Seeker(s, e, 36, Mod(Sub(e.Timer, 32), 256));
  }
  if (e.Timer > 160) {
    e.Work2 = 4;
    // Clears the accumulators Star uses.
    e.Work1 = e.Timer = e.Work5 = e.Work4 = 0;
  }
}

void Star(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // At random intervals the rotation jumps 16 and a new drift Work4 is drawn. Work1 / 60 is the
  // star's angle.
  e.Work5 = Add(e.Work5, 4 + R(4));
  if (e.Work5 > 100) {
    e.Work1 = Add(e.Work1, 16);
    e.Work4 = 2 * R(2) - 1;
    e.Work5 = 0;
  }
  e.Work1 = Add(e.Work1, e.Work4);
  e.Work3 = Add(e.Work3, 350 + s.Rank / 100);
  if (e.Work3 > 18200) {
    // At Rank 0, c is 49 and the fan has k = 3 arms. The star fires every frame at five times the
    // rank speed.
    const std::int32_t c = Add(s.Rank, 20000) / 30000 + 49;
    e.Work3 = 0;
    for (const std::int32_t turn : {0, 64, 128, -64}) Seeker(s, e, c, Mod(Add(e.Timer, turn), 256));
  }
  const std::int32_t k = Add(s.Rank, 14000) / 20000 + 3;
  Bullet(s, e, 0, 0, Mul(5, s.RankSpeed), 252, k, 6.28 / k, e.Work1 / 60.0);
  if (e.Timer > 160) {
    // Returns to the first Float, so the cycle repeats.
    e.Work2 = 0;
    e.Timer = 0;
  }
}

// Phases run 999, 0, 1, 2, 3, 4, 5 and back to 0. The even phases float between the attacks.
void StepGuardian(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case kEntry:
      Entry(e);
      break;
    case 0:
    case 2:
    case 4:
      Float(s, e);
      break;
    case kSpray:
      Spray(s, e);
      break;
    case kRings:
      Rings(s, e);
      break;
    case kStar:
      Star(s, e);
      break;
    default:
      break;
  }
}

}  // namespace

int StartStage6Walker(CGameScene& s, int slot, int /*vx*/, int /*vy*/) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 251:
      StartWalker(s, slot, e);
      break;
    case 250:
      e.VX = e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
      break;
    case 252:
      e.VX = e.VY = 0;
      // Timer 160 is the length of the spiral entry.
      e.Timer = 160;
      e.Work1 = e.Work3 = e.Work4 = e.Work5 = 0;
      e.Work2 = kEntry;
      break;
    default:
      break;
  }
  return 0;
}

void StepStage6Walker(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 251:
      StepWalker(s, e);
      break;
    case 250:
      StepRider(s, e);
      break;
    case 252:
      StepGuardian(s, e);
      break;
    default:
      break;
  }
}
