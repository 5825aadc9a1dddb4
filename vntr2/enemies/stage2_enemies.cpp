// The enemies of stage 2 (types 123 to 135) and the children they spawn: a start case and a
// per-frame step for each.
#include <cmath>
#include <cstdio>

#include "gamelib/geometry.h"
#include "gamelib/pi.h"
#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"

using namespace vntr2_enemy;

namespace {

// This cell is given to chain links without score and to the depth scenery, which show no picture
// of their own.
constexpr int kNoPicture = 1001;
// Invisible and bursting chain links get this flag set, so they can be neither targeted nor
// touched.
constexpr int kHarmless = EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN;

// The stage's two background layers that the scenery moves with: the floor's far edge (layer 0)
// and its near edge (layer 1).
const BgObject& Layer0(const CGameScene& s) { return s.BgObjects[8]; }
const BgObject& Layer1(const CGameScene& s) { return s.BgObjects[9]; }

const Player& Target(const CGameScene& s) { return s.Players[s.TargetPlayer == 1 ? 1 : 0]; }

double AngleToTarget(const CGameScene& s, const Enemy& e) {
  const Player& p = Target(s);
  return GetAngle(e.X, e.Y, p.X, p.Y);
}

// Two pictures in turn: the next one when the counter reaches `up`, back when it reaches `down`.
void Flap(Enemy& e, std::int32_t counter, int up, int down) {
  if (counter == up) e.Cell += 1;
  if (counter == down) e.Cell -= 1;
}

// The horizontal speed of a scenery object at depth d (0 at layer 0, 128 at layer 1).
std::int32_t DepthSpeed(const CGameScene& s, std::int32_t d) {
  // Integer division truncates the step. With layer speeds -1024 and -3072 the step is -16 per
  // depth unit, so depth 64 moves at -2048.
  const std::int32_t step = Div(Sub(Layer1(s).VX, Layer0(s).VX), 128);
  return Add(Layer0(s).VX, Mul(step, d));
}

void StartDrops(CGameScene& s, Enemy& e, int vx, int vy) {
  // Work1, 768 plus a random amount, is the drop's own gravity, applied each step in
  // StepStage2Enemy.
  e.VX = Add(vx, R(12000) - 8192);
  e.VY = -16384;
  e.Timer = 0;
  e.Work1 = R(768) + 768;
  // A burst of vy + 1 drops at once.
  if (vy > 0) s.CreateEnemy(e.X, e.Y, 123, vx, vy - 1, -1, -1);
}

void StartClimber(Enemy& e) {
  e.VX = -4096;
  e.VY = -8192;
  e.Timer = e.Work1 = e.Work2 = 0;
  if (e.X > 645120) {
    // Enters from the right, untouchable until it is well inside the screen.
    e.Work2 = 1000;
    e.VX = -7808;
    e.VY = 0;
    e.Cell = 603;
    e.Flags = EF_NOTARGET | EF_NOCONTACT;
    e.Age = 10;
  }
}

// The chain head starts along angle d (radians) at speed sp and brings its 47 segments; without
// them it frees itself.
int StartChainHead(CGameScene& s, int slot, Enemy& e, int d, int sp) {
  e.VX = Trunc(std::cos(d) * sp);
  e.VY = Trunc(std::sin(d) * sp);
  e.Timer = Mod(Add(d, 128), 128);
  e.Work1 = sp;
  e.Work2 = 0;
  // The first segment gets 47 as its count and builds the rest of the chain itself, each link
  // being the parent of the next.
  if (s.CreateEnemy(e.X, e.Y, 130, 47, 0, slot, -1) < 0) {
    e.Type = 0;
    return -1;
  }
  return 0;
}

int StartChainSegment(CGameScene& s, int slot, Enemy& e, int vx) {
  e.VX = e.VY = 0;
  // Each segment makes the next with a count one lower, so the last link makes none. If a creation
  // fails, the link that tried frees itself and returns -1.
  const std::int32_t n = Sub(vx, 1);
  if (n > 0 && s.CreateEnemy(e.X, e.Y, 130, n, 0, slot, -1) < 0) {
    e.Type = 0;
    return -1;
  }
  e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = 0;
  // Only links with an even count score. StepChainSegment keeps the others invisible and harmless,
  // so the chain shows every other link.
  if (n % 2 == 0) e.Score = 400;
  return 0;
}

void StartScenery(CGameScene& s, Enemy& e, int kind, int vy) {
  // Work2 keeps the kind for StepScenery.
  e.Work4 = kNoPicture;
  e.Work2 = kind;
  switch (kind) {
    case 0:
      s.SetCell(613, 304, 208, 64, 80, 3);
      break;
    case 1:
    case 6:
      e.VX = Sub(Sub(0, vy), 3200);
      e.Cell = kind == 6 ? 289 : 614;
      e.Timer = 0;
      break;
    case 2:
      s.SetCell(613, 128, 432, 144, 48, 3);
      break;
    case 3:
    case 4:
    case 5:
      // For the depth kinds, vy is the depth 0..128 kept in Timer and VX comes from DepthSpeed.
      // Work1 is a random start in the picture cycle and Work5 is its step of 1 or 2.
      e.Timer = vy;
      if (kind != 5) e.Work4 = 264;
      e.VY = 0;
      e.VX = DepthSpeed(s, vy);
      e.Work1 = R(50);
      e.Work5 = R(2) + 1;
      // Kind 4 runs its picture cycle backwards and moves at a sixteenth of the depth speed, in
      // the opposite direction.
      if (kind == 4) {
        e.Work5 = -e.Work5;
        e.VX = Div(Sub(0, e.VX), 16);
      }
      e.Cell = kNoPicture;
      break;
    default:
      break;
  }
}

void StartAimDasher(CGameScene& s, Enemy& e) {
  const double a = AngleToTarget(s, e);
  // The speed is Rank/32 + 6400. The first dash uses it uncapped; later dashes use the value
  // capped at 16384.
  e.Work4 = s.Rank / 32 + 6400;
  e.VX = Trunc(std::cos(a) * e.Work4);
  e.VY = Trunc(std::sin(a) * e.Work4);
  if (e.Work4 > 16384) e.Work4 = 16384;
  e.Timer = e.Work1 = e.Work2 = 0;
}

}  // namespace

// Returns -1 when the start case cleared the type, as a chain piece does when it cannot build its
// chain, otherwise 0.
int StartStage2Enemy(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 123:
      StartDrops(s, e, vx, vy);
      break;
    case 124:
      StartClimber(e);
      break;
    case 125:
      e.VX = -3096;
      e.VY = 0;
      e.Timer = 0;
      e.Work1 = 500;
      e.Work2 = 0;
      break;
    case 126:
      e.VX = vx;
      e.VY = 444;
      e.Timer = 0;
      e.Work1 = -11;
      e.Work2 = 0;
      break;
    case 127:
      e.VX = 8192;
      e.VY = 0;
      e.Timer = 0;
      e.Work1 = 780;
      e.Work2 = 0;
      e.Age = -8;
      break;
    case 128:
      e.VX = 58;
      e.VY = -396;
      break;
    case 129:
      return StartChainHead(s, slot, e, vx, vy);
    case 130:
      return StartChainSegment(s, slot, e, vx);
    case 131:
      e.VX = -6400;
      e.VY = 0;
      e.Timer = e.Work1 = 0;
      break;
    case 132:
      StartScenery(s, e, vx, vy);
      break;
    case 133:
      StartAimDasher(s, e);
      break;
    case 134:
      e.Timer = 40;
      e.Work1 = e.Work2 = e.Work3 = 0;
      e.VX = -6144;
      // Spawned below Y 245760 it heads up-left, otherwise down-left.
      e.VY = e.Y > 245760 ? -6144 : 6144;
      break;
    case 135:
      e.VX = -6400;
      e.VY = 0;
      e.Timer = e.Work1 = e.Work2 = e.Work3 = e.Work4 = 0;
      e.Age = -40;
      break;
    default:
      break;
  }
  return e.Type == 0 ? -1 : 0;
}

namespace {

void StepClimber(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case 0:
      e.Cell = 588;
      e.VX = -4096;
      e.VY = -8192;
      // It climbs up-left until it is more than 32768 above the aim Y, then fires
      // (Rank-20000)/32768 + 2 aimed bullets. At Rank 0 the division truncates to 0, giving 2.
      if (e.Y < Sub(s.AimY, 32768)) {
        e.Timer = 0;
        e.Work2 = 1;
        const std::int32_t n = Sub(s.Rank, 20000) / 32768 + 2;
        for (std::int32_t i = 0; i < n; ++i) {
          s.CreateEnemyBullet(e.X, e.Y, Add(s.RankSpeed, 512 * i), 103, 2, 0.4 + 0.2 * i, AIM_AT_TARGET);
        }
      }
      break;
    case 1:
      e.Timer = Add(e.Timer, 1);
      e.Cell = 590;
      // For the first 15 steps of phase 1, VX gains 384 and VY gains 1024 per step, bending the
      // climber downward. Once it is 32768 below the aim Y it climbs again.
      if (e.Timer < 16) {
        e.VX += 384;
        e.VY += 1024;
        e.Cell = 589;
      }
      if (e.Y > Add(s.AimY, 32768)) e.Work2 = 0;
      e.Work1 = Add(e.Work1, s.Rank / 1024 + 16);
      // It fires when Work1, built by Rank/1024 + 16 per step, passes 512, but only right of X
      // 131072.
      if (e.X > 131072 && e.Work1 > 512) {
        e.Work1 = 0;
        s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 105, 1, 0.25, AIM_AT_TARGET);
      }
      break;
    case 1000:
      // In the entry phase, once X is under 491520 the climber takes normal flags and starts
      // climbing.
      if (e.X < 491520) {
        e.Work2 = 0;
        e.Age = 0;
        e.Flags = EF_BIGBLAST | EF_SPEEDBONUS;
        e.VX = -4096;
        e.VY = -8192;
      }
      break;
    default:
      break;
  }
}

void StepAccelerator(CGameScene& s, Enemy& e) {
  e.Timer = Mod(Add(e.Timer, 1), 12);
  Flap(e, e.Timer, 4, 10);
  e.Work1 = Add(e.Work1, s.Rank / 1024 + 24);
  // Higher rank moves the firing line left: Rank 8000 adds 100 to X before the compare with
  // 376832.
  if (Add(e.X, s.Rank / 80) > 376832 && e.Work1 > 712) {
    e.Work1 = 0;
    s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed / 3, 202, 1, 0.25, AIM_AT_TARGET);
  }
  // VX drops by 94 every step, so it keeps speeding up to the left.
  e.VX = Sub(e.VX, 94);
}

void StepBraker(CGameScene& s, Enemy& e) {
  // VX falls toward -2048 and is held there.
  e.VX = Sub(e.VX, 128);
  if (e.VX < -2048) e.VX = -2048;
  e.VY = Add(e.VY, 16);
  e.Timer = Add(e.Timer, 1);
  Flap(e, e.Timer, 3, 7);
  e.Timer = Mod(e.Timer, 8);
  if (e.VY < 0) e.VY += 16;
  if (e.VY > 0) e.VY -= 16;
  e.Work1 = Add(e.Work1, s.Rank / 8192 + 17);
  // The firing line moves left by 10 per point of Rank. Each volley kicks it up by 256 and stops
  // its horizontal motion for a moment.
  if (e.X > Sub(409600, Mul(10, s.Rank)) && e.Work1 > 712) {
    e.VY = Sub(e.VY, 256);
    e.VX = 0;
    e.Work1 = 0;
    // It fires n bullets of types 158 to 165 in turn, each 412 faster than the last. Their count
    // is a rank part plus Timer mod 3.
    const std::int32_t n = s.Rank / 16800 + 4;
    const std::int32_t count = Add(s.Rank, 5000) / 15000 + Mod(e.Timer, 3);
    for (std::int32_t i = 0; i < n; ++i) {
      s.CreateEnemyBullet(Sub(e.X, 24576), Sub(e.Y, 16384), Trunc(s.RankSpeed * 1.6 + 412.0 * i), 158 + i % 8,
                          count, 0.1, AIM_AT_TARGET);
    }
  }
}

void StepLauncher(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  Flap(e, e.Timer, 1, 3);
  e.Timer = Mod(e.Timer, 4);
  // It enters at VX 8192 and slows by 128 per step down to 2048.
  if (e.VX > 2048) e.VX -= 128;
  e.Work1 = Add(e.Work1, s.Rank / 2048 + 16);
  if (e.X > 212992 && e.Work1 > 312) {
    // A type-128 riser appears 16384 above, at 45056 left of X plus a random amount up to 24512,
    // together with an explosion of kind 100.
    const std::int32_t t = Sub(Add(e.X, R(24512)), 45056);
    const std::int32_t y = Sub(e.Y, 16384);
    e.Work1 = 0;
    s.CreateExplosion(t, y, 100);
    s.CreateEnemy(t, y, 128, 0, 0, -1, -1);
  }
}

void StepChainHead(CGameScene& s, Enemy& e) {
  // k is the direction to the target in 128ths of a turn, the unit in which Timer holds the
  // heading.
  const std::int32_t k = Mod(Trunc(AngleToTarget(s, e) * 128 / 6.283185307) + 128, 128);
  char line[32];
  std::snprintf(line, sizeof line, "a = %d\n", static_cast<int>(k));
  win::OutputDebugString(line);
  e.Work2 = Add(e.Work2, 1);
  if (e.Work2 < 300) {
    // For 300 steps it turns one unit per step toward k by the shorter way, speeding up to 4096
    // while on course and slowing toward 2048 while turning. After that it holds its heading and
    // speeds up by 128 per step.
    if (e.Timer == k) {
      if (e.Work1 < 4096) e.Work1 += 128;
    } else {
      e.Timer += Mod(Sub(k, e.Timer) + 128, 128) < 64 ? 1 : -1;
      if (e.Work1 > 2048) e.Work1 -= 16;
    }
  } else {
    e.Work1 = Add(e.Work1, 128);
  }
  e.Timer = Mod(Add(e.Timer, 128), 128);
  // 128 units make a full turn, since a = Timer * pi / 64.
  const double a = e.Timer * gamelib::kPiTenDecimals / 64;
  e.VX = Trunc(std::cos(a) * e.Work1);
  e.VY = Trunc(std::sin(a) * e.Work1);
  // Cells 606 to 609 are chosen by whether it moves right and whether it climbs faster than 2048.
  e.Cell = 606 + (e.VX > 0 ? 1 : 0) + (e.VY < -2048 ? 2 : 0);
  if (e.Work2 > 2400) e.Type = 0;
}

void StepChainSegment(CGameScene& s, Enemy& e) {
  const Enemy& parent = s.EnemyAt(e.Parent);
  // Timer, Work1 and Work2 form a delay line for the parent's VX, and Work3 to Work5 one for its
  // VY. Each link moves with the velocity its parent had two steps before, so the chain trails the
  // head.
  e.Work2 = e.Work1;
  e.Work1 = e.Timer;
  e.Timer = parent.VX;
  e.VX = e.Work2;
  e.Work5 = e.Work4;
  e.Work4 = e.Work3;
  e.Work3 = parent.VY;
  e.VY = e.Work5;
  if (e.Score == 0) {
    e.Cell = kNoPicture;
    e.Flags = kHarmless;
  } else {
    const double a = std::atan2(static_cast<double>(e.VY), static_cast<double>(e.VX));
    // The atan2 angle is turned into eighths of a turn: 0 gives 8 mod 8 = 0, cell 710, and pi/2
    // gives 10 mod 8 = 2, cell 712.
    e.Cell = 710 + Mod(Trunc(a / gamelib::kPiTenDecimals * 4 + 8), 8);
  }
  // The link lives while its parent is the head or another link. Any parent type other than 49
  // frees it.
  if (parent.Type == 129 || parent.Type == 130) return;
  if (parent.Type == 49) {
    // The chain bursts link by link, one frame after the one before.
    e.Type = 49;
    e.Flags = kHarmless;
    e.VX = e.VY = 0;
    e.Timer = Add(parent.Timer, 1);
    return;
  }
  e.Type = 0;
}

void StepDasher(Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  Flap(e, Mod(e.Timer, 8), 3, 7);
  // It leaves at -6400, slows to -2312 at step 40 and speeds up to -7312 at step 64.
  if (e.Timer == 40) e.VX = -2312;
  if (e.Timer == 64) e.VX = -7312;
}

void StepScenery(const CGameScene& s, Enemy& e) {
  const BgObject& l0 = Layer0(s);
  const BgObject& l1 = Layer1(s);
  switch (e.Work2) {
    case 0:
    case 2:
      e.VX = e.Work2 == 0 ? -2400 : -2600;
      e.VY = 0;
      e.Cell = 613;
      break;
    case 1:
    case 6:
      e.VY = 0;
      e.Timer = Add(e.Timer, 1);
      Flap(e, Mod(e.Timer, 8), 3, 7);
      break;
    case 3:
    case 4:
    case 5: {
      const bool far = e.Work2 == 5;
      // Y is placed between the two layers by depth: Timer 0 lies on layer 0 and 128 on layer 1.
      e.Y = Add(l0.Y, Mul(Div(Sub(l1.Y, l0.Y), 128), e.Timer));
      // Off the left edge it reappears at 675840, and only kinds 3 and 4 also wrap from the right
      // edge back to the left.
      if (e.X < -16384) {
        e.X = 675840;
      } else if (!far && e.X > 675840) {
        e.X = -16384;
      }
      const std::int32_t period = far ? 70 : 50;
      // Work1 steps by Work5 through a 50-step cycle (70 for kind 5). Its tenth picks one of 5
      // pictures from 264, or for kind 5 one of 7 from 269.
      e.Work1 = Mod(Add(Add(e.Work1, e.Work5), period), period);
      e.Work4 = e.Work1 / 10 + (far ? 269 : 264);
      // It is removed once layer 1 lies above layer 0.
      if (Sub(l1.Y, l0.Y) < 0) e.Type = 0;
      break;
    }
    default:
      break;
  }
}

void StepAimDasher(CGameScene& s, Enemy& e) {
  // Phase 0 moves for 48 steps and fires each time Work1 passes 128, taking 160 off. At Rank 0 (+8
  // per step) the first shot comes on step 17.
  if (e.Work2 == 0) {
    e.Timer = Add(e.Timer, 1);
    if (e.Timer > 48) {
      e.VX = e.VY = 0;
      e.Timer = 0;
      e.Work2 = 1;
    }
    e.Work1 = Add(e.Work1, s.Rank / 2048 + 8);
    if (e.Work1 > 128) {
      e.Work1 -= 160;
      s.CreateEnemyBullet(e.X, e.Y, Mul(2, s.RankSpeed), 105, 2, 0.02, AIM_AT_TARGET);
    }
  } else if (e.Work2 == 1) {
    e.Timer = Add(e.Timer, 1);
    // Phase 1 stands still for 32 steps, then aims a new dash at speed Work4. It fires only while
    // Timer is below Rank/13384 - 1.
    if (e.Timer > 32) {
      const double a = AngleToTarget(s, e);
      e.VX = Trunc(std::cos(a) * e.Work4);
      e.VY = Trunc(std::sin(a) * e.Work4);
      e.Timer = 0;
      e.Work2 = 0;
    }
    if (e.Timer < s.Rank / 13384 - 1) {
      s.CreateEnemyBullet(e.X, e.Y, Sub(Mul(2, s.RankSpeed), Mul(188, e.Timer)), 105, 1, 0.25, AIM_AT_TARGET);
    }
  }
  Flap(e, Mod(e.Timer, 8), 2, 6);
}

void StepStopper(CGameScene& s, Enemy& e) {
  switch (e.Work2) {
    case 0:
      // It moves diagonally for 40 steps, then stops and sets Timer to Rank/4800 + 2 shots, fired
      // one every third step. After the last shot it clears its flags and accelerates right by 84
      // per step.
      e.Timer = Sub(e.Timer, 1);
      if (e.Timer == 0) {
        e.VX = e.VY = 0;
        e.Timer = s.Rank / 4800 + 2;
        e.Work2 = 1;
      }
      break;
    case 1:
      e.Work3 = Add(e.Work3, 1);
      if (Mod(e.Work3, 3) == 0) {
        e.Timer = Sub(e.Timer, 1);
        // Spread is (Timer mod 8 + 1)/32, so it changes from shot to shot.
        s.CreateEnemyBullet(e.X, e.Y, Trunc(s.RankSpeed * 2.4), 107, 2, (Mod(e.Timer, 8) + 1) * 0.03125,
                            AIM_AT_TARGET);
      }
      if (e.Timer <= 0) {
        e.Flags = 0;
        e.Work2 = 2;
      }
      break;
    case 2:
      e.Timer = 0;
      e.VX = Add(e.VX, 84);
      break;
    default:
      break;
  }
  e.Work1 = Mod(Add(e.Work1, 1), 12);
  Flap(e, e.Work1, 2, 8);
}

void StepBouncer(CGameScene& s, Enemy& e) {
  if (e.Work2 == 0) {
    // It waits until X is under 409600, then starts hopping with its blast flags set.
    if (e.X < 409600) {
      e.Work2 = 1;
      e.VX = 914;
      e.VY = -8192;
      e.Flags = EF_BIGBLAST | EF_SPEEDBONUS | EF_ALTBLAST;
    }
    return;
  }
  if (e.Work2 != 1) return;
  e.VY = Add(e.VY, 512);
  // Past Y 425984 the fall is reversed with 4096 extra, a bounce.
  if (e.Y > 425984) e.VY = Sub(Sub(0, e.VY), 4096);
  std::int32_t n = s.Rank / 4096 + 2;
  // m is positive only from Rank 77824 on, where Rank/4096 is at least 19. Then every 20th step
  // adds a volley of m aimed bullets.
  const std::int32_t m = n - 20;
  e.Work3 = Add(e.Work3, 1);
  e.Work4 = Add(e.Work4, 1);
  const std::int32_t x = Sub(e.X, 8192);
  const std::int32_t y = Sub(e.Y, 32768);
  if (e.Work3 == 20) {
    // On that 20th step n is reset to Rank/36432 + 1 and Work3 wraps to 0, so the fan still fires
    // on it.
    n = s.Rank / 36432 + 1;
    if (m > 0) s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.7), 102, m, 0.5, AIM_AT_TARGET);
  }
  e.Work3 = Mod(e.Work3, 20);
  // The fan fires on the first n steps of each 20, where n = Rank/4096 + 2, for example 4 at Rank
  // 8192.
  if (e.Work3 < n) {
    // Work4 counts steps and is used directly as an angle in radians, so the four-bullet fan turns
    // one radian per step.
    const double a = e.Work4;
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.8), 107, 3, 0.5, a);
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.6), 107, 3, 0.5, a - 0.02);
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.6), 107, 3, 0.5, a + 0.02);
    s.CreateEnemyBullet(x, y, Trunc(s.RankSpeed * 2.4), 107, 3, 0.5, a);
  }
}

}  // namespace

void StepStage2Enemy(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 123:
      // The drop's cell advances every 7 steps, it falls with its own gravity Work1, and it is
      // removed at step 19.
      e.Timer = Add(e.Timer, 1);
      if (Mod(e.Timer, 7) == 6) e.Cell += 1;
      e.VY = Add(e.VY, e.Work1);
      if (e.Timer == 19) e.Type = 0;
      break;
    case 124:
      StepClimber(s, e);
      break;
    case 125:
      StepAccelerator(s, e);
      break;
    case 126:
      StepBraker(s, e);
      break;
    case 127:
      StepLauncher(s, e);
      break;
    case 128:
      // It rises, its upward speed growing by 211 per step.
      e.VY = Sub(e.VY, 211);
      break;
    case 129:
      StepChainHead(s, e);
      break;
    case 130:
      StepChainSegment(s, e);
      break;
    case 131:
      StepDasher(e);
      break;
    case 132:
      StepScenery(s, e);
      break;
    case 133:
      StepAimDasher(s, e);
      break;
    case 134:
      StepStopper(s, e);
      break;
    case 135:
      StepBouncer(s, e);
      break;
    default:
      break;
  }
}
