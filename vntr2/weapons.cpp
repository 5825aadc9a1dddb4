// The players' weapon objects: creation by kind, the per-frame step of every kind (shots,
// specials, companions, the lock marker and the bomb blasts), bullet cancelling, drawing, and the
// homing target search.
#include <cmath>
#include <cstdint>

#include "gamelib/input_device.h"
#include "gamelib/pi.h"
#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"
#include "vntr2/weapon_tables.h"

using vntr2_enemy::Add;
using vntr2_enemy::Div;
using vntr2_enemy::Mod;
using vntr2_enemy::Mul;
using vntr2_enemy::Sub;
using vntr2_enemy::Trunc;

namespace {

// Sprite entries kBukiEntry + r belong to the weapon records: r runs over player 0's table, then
// player 1's, in one range of 2 x BUKI_COUNT entries.
constexpr int kBukiEntry = 696;

// Linear search of kBukiStarts. A kind not in the table gives null, and CreateBuki then returns 0
// without touching any record.
const BukiStart* FindStart(int kind) {
  for (const BukiStart& s : kBukiStarts)
    if (s.Kind == kind) return &s;
  return nullptr;
}

// (cos a, sin a) x 1024, truncated toward zero.
struct Vector {
  int dx, dy;
};
Vector DirectionVector(double a) { return {Trunc(std::cos(a) * 1024.0), Trunc(std::sin(a) * 1024.0)}; }

// Only Kind is cleared. The other fields stay until CreateBuki resets the whole record.
void Free(Buki& b) { b.Kind = 0; }

// Dropping a lock refills AuxGauge to 1024 as well as clearing LockOn and freeing the marker.
void ReleaseLock(Player& owner, Buki& marker) {
  owner.LockOn = 0;
  owner.AuxGauge = 1024;
  Free(marker);
}

bool Odd(int v) { return Mod(v, 2) == 1; }

}  // namespace

// Returns 0 for a bad player, an unknown kind or a full table. Otherwise it takes the player's
// first record with Kind 0 and fills it from the start values. The switch below then overrides
// fields for kinds whose arguments mean something else. POSITION_MARKER as x or y stands for the
// owner's coordinate.
int CGameScene::CreateBuki(int playerno, int kind, int x, int y, int extra) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:CreateBuki-playerno err!\n");
    return 0;
  }
  const BukiStart* start = FindStart(kind);
  if (!start) return 0;
  Buki* b = nullptr;
  for (Buki& record : BukiTable[playerno]) {
    if (record.Kind == 0) {
      b = &record;
      break;
    }
  }
  if (!b) {
    win::OutputDebugString("vn2:createbuki failed.\n");
    return 0;
  }
  const Player& o = Players[playerno];
  // A new object starts from a clean record: no counter, offset or flag of the record's previous
  // object carries over.
  *b = Buki{};
  b->X = x == POSITION_MARKER ? o.X : x;
  b->Y = y == POSITION_MARKER ? o.Y : y;
  b->Kind = kind;
  BukiSerial += 1;
  b->VX = start->VX;
  b->VY = start->VY;
  b->Cell = start->Cell;
  b->HitDX = start->HitDX;
  b->HitDY = start->HitDY;
  b->HitW = start->HitW;
  b->HitH = start->HitH;
  b->Damage = start->Damage;
  b->Work0 = start->Work0;
  b->Work1 = start->Work1;
  b->Cancel = start->Cancel;
  b->Pierce = start->Pierce;
  b->Chain = start->Chain;

  switch (kind) {
    case 24:
    case 68: {  // x is the direction 0..15
      // x is a direction index, not a position. The speed is 32 pixels a frame. For kind 24 the
      // cell is 30 + ((x + 1) / 2 mod 8): x = 3 gives cell 32, and x = 15 gives 16 / 2 = 8, which
      // wraps to cell 30.
      const double a = x * gamelib::kPiFull / 8;
      b->X = o.X;
      b->Y = o.Y;
      b->VX = Trunc(std::cos(a) * 32768.0);
      b->VY = Trunc(std::sin(a) * 32768.0);
      if (kind == 24) b->Cell = 30 + Mod(Add(x, 1) / 2, 8);
      break;
    }
    case 36:  // x, y are the speed
      b->X = o.X;
      b->Y = o.Y;
      b->VX = x;
      b->VY = y;
      // Work0 holds the target's enemy index, or -1 when there is none. MissileStep searches again
      // when it is lost.
      b->Work0 = FindNearestEnemy(b->X, b->Y);
      break;
    case 38:
      b->X = Add(o.X, 32768);
      b->Y = o.Y;
      break;
    case 51:
      b->X = Add(b->X, 8192);
      break;
    case 60:
      // Up wins when both up and down are held.
      b->VY = Held(HOLD_UP, playerno) > 0 ? -4096 : Held(HOLD_DOWN, playerno) > 0 ? 4096 : 0;
      break;
    case 61:
      // Keeps the locked enemy's Type so that LockMarkerStep can tell when the slot now holds a
      // different enemy.
      b->Work0 = EnemyAt(o.LockSlot).Type;
      break;
    case 64:  // x, y are the offset from the companion, extra its Y
      // Dots start at the companion's column (owner + 32 px) and the companion's Y passed in
      // extra. The cell follows the offset's angle: an offset straight ahead (y = 0, x > 0) gives
      // truncation of 8.5 = 8, then mod 8 = 0, so cell 40.
      b->X = Add(Add(o.X, 32768), x);
      b->Y = Add(extra, y);
      b->Cell =
          40 +
          Mod(Trunc(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 8 / gamelib::kPiFull + 8.5),
              8);
      break;
    case 69:
      b->X = Add(o.X, 8192);
      b->Y = o.Y;
      break;
    case 70:
      b->Cell = 57 + Mod(FrameCounter, 2);
      break;
    case 71:
    case 73:
    case 78:
    case 80: {  // x, y are a direction vector
      // The vector is scaled by 1024, so Mul(64, x) places the shot 64 pixels from the owner.
      // Speed 21 gives about 21 pixels a frame for kinds 71 and 73, and 16 for kinds 78 and 80.
      const int speed = kind <= 73 ? 21 : 16;
      b->X = Add(o.X, Mul(64, x));
      b->Y = Add(o.Y, Mul(64, y));
      b->VX = Mul(speed, x);
      b->VY = Mul(speed, y);
      break;
    }
    case 74:
      // StepBuki frees the object once Work0 reaches 8, so a fuller gauge lives longer. Gauge 1024
      // gives 0 (eight steps), gauge 640 gives 6, and any gauge of 512 or less makes it vanish on
      // its first step.
      b->Work0 = o.Type == 0 ? 3 : (1024 - o.Gauge) / 64;
      break;
    case 75:
      if (o.Gauge < 64) {
        b->Damage = kWeakPowerShotDamage;
        b->Cell = kWeakPowerShotCell;
        b->HitW = b->HitH = kWeakPowerShotHit;
        b->Cancel = 0;
      }
      break;
    case 92:  // x is the speed
      b->X = o.X;
      b->Y = o.Y;
      b->VX = x;
      break;
    default:
      break;
  }
  if (start->Sound >= 0) Play(start->Sound, 0);
  return 1;
}

// Distances are squared whole pixels in 64-bit arithmetic. Empty slots and EF_NOTARGET enemies are
// skipped. Because the best distance starts at 999999, an enemy about 1000 pixels or more away is
// never chosen. On a tie the lower index is kept, and -1 means no candidate.
int CGameScene::FindNearestEnemy(int x, int y) {
  int best = -1;
  std::int64_t bestDistance = 999999;
  for (int i = 0; i < ENEMY_COUNT; ++i) {
    const Enemy& e = Enemies[i];
    if (e.Type == 0 || (e.Flags & EF_NOTARGET)) continue;
    const std::int64_t dx = (static_cast<std::int64_t>(e.X) - x) / 1024;
    const std::int64_t dy = (static_cast<std::int64_t>(e.Y) - y) / 1024;
    const std::int64_t d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

namespace {

// One frame of a companion (kinds 94 to 99).
void CompanionStep(CGameScene& s, int n, Buki& b) {
  Player& o = s.Players[n];
  if (o.State != PLAYER_ACTIVE) {
    Free(b);
    return;
  }
  // Kinds 98 and 99 can be steered: a fresh button 2 toggles the mode in Work1. In mode 1, left
  // and right turn Work0 by 3 a frame, in opposite senses for the two kinds.
  const bool steerable = b.Kind == 98 || b.Kind == 99;
  if (steerable) {
    if (s.Fresh(HOLD_BUTTON2, n)) b.Work1 = b.Work1 == 0 ? 1 : 0;
    if (b.Work1 == 1) {
      const int sign = b.Kind == 98 ? 1 : -1;
      const bool left = s.Held(HOLD_LEFT, n) > 0;
      const bool right = s.Held(HOLD_RIGHT, n) > 0;
      if (left) b.Work0 -= 3 * sign;
      if (right) b.Work0 += 3 * sign;
      if (!left && !right) {
        const int rest = b.Kind == 98 ? 16 : 48;
        // Adds +1, -1 or 0 to ease toward the rest angle. Work0 = 20 with rest 16 steps to 19.
        b.Work0 += (b.Work0 < rest) - (b.Work0 > rest);
      }
      // Clamps Work0 to 2..30 for kind 98 and to 34..62 for kind 99.
      const int low = b.Kind == 98 ? 2 : 34;
      if (b.Work0 < low) b.Work0 = low;
      if (b.Work0 > low + 28) b.Work0 = low + 28;
    }
  }
  // During a time stop the steering above still runs, but the companion neither moves nor fires.
  if (s.TimeStop == 1) return;

  switch (b.Kind) {
    case 94:
    case 95: {
      b.Cell = 32;
      // Orbits the owner at 64 pixels. Each frame it also drops a kind 74 at its own position.
      b.Work0 = Add(b.Work0, 1);
      const Vector v = DirectionVector(b.Work0 * gamelib::kPiFull / 32);
      b.X = Add(o.X, 64 * v.dx);
      b.Y = Add(o.Y, 64 * v.dy);
      if (o.ShotFrame > 1) {
        s.Play(6, 0);
        s.CreateBuki(n, 71, v.dx, v.dy, 0);
      }
      s.CreateBuki(n, 74, b.X, b.Y, 0);
      break;
    }
    case 96:
    case 97: {
      // Work0 cycles 0..63. The companion sits 32 pixels ahead and swings vertically by 32 pixels
      // for type 1 or 64 pixels for type 0. Its cell is 20..23.
      b.Work0 = Mod(Add(b.Work0, 1), 64);
      const double a = b.Work0 * gamelib::kPiFull / 32;
      const double reach = o.Type == 1 ? 32768.0 : 65536.0;
      b.X = Add(o.X, 32768);
      b.Y = Add(o.Y, Trunc(std::cos(a) * reach));
      b.Cell = 20 + b.Work0 / 16;
      // Priority order: the type 1 burst while BombTimer runs, then the lock chain, then the plain
      // shot on odd frames.
      if (o.Type == 1 && o.BombTimer > 0) {
        // The laser burst.
        s.CreateBuki(n, 65, Add(b.X, 24576), b.Y, 0);
        o.Gauge = Sub(o.Gauge, 12);
        if (o.Gauge < 0) {
          o.BombTimer = 0;
          o.Gauge = 0;
        }
        o.LockOn = 0;
      } else if (o.ShotFrame > 0 && o.LockOn == 1) {
        // The lock chain: a mark on the target and a dotted beam toward it.
        const Enemy& e = s.EnemyAt(o.LockSlot);
        const int tx = Add(e.X, e.HitDX);
        const int ty = Add(e.Y, e.HitDY);
        s.CreateBuki(n, 70, tx, ty, 0);
        // The step is one thirty-second of the way to the target. The dots sit at k steps with k
        // starting at Work0 mod 3 + 1, so the pattern crawls each frame. Work0 = 4 gives k = 2, 5,
        // ..., 32, which is eleven dots.
        const int sx = Div(Sub(tx, b.X), 32);
        const int sy = Div(Sub(ty, b.Y), 32);
        for (int k = Mod(b.Work0, 3) + 1; k <= 32; k += 3) s.CreateBuki(n, 64, Mul(k, sx), Mul(k, sy), b.Y);
        // Each chaining companion costs 5 gauge a frame. Running out ends the lock.
        o.Gauge = Sub(o.Gauge, 5);
        if (o.Gauge < 0) {
          o.Gauge = 0;
          o.LockOn = 0;
        }
        s.Play(13, 0);
      } else if (Odd(o.ShotFrame)) {
        s.Play(5, 0);
        s.CreateBuki(n, b.Kind == 96 ? 52 : 53, Add(b.X, 24576), b.Y, 0);
      }
      break;
    }
    default: {  // 98, 99
      // Gauge 0 gives cell 39 and gauge 1024 gives 39 - 7 = 32.
      b.Cell = 39 - o.Gauge / 130;
      if (o.Gauge >= 512) s.CreateBuki(n, 74, b.X, b.Y, 0);
      const Vector v = DirectionVector(b.Work0 * gamelib::kPiFull / 32);
      // The orbit radius is 40 pixels in mode 0 and 64 in mode 1.
      const int reach = 40 + 24 * b.Work1;
      b.X = Add(o.X, Mul(v.dx, reach));
      b.Y = Add(o.Y, Mul(v.dy, reach));
      // AuxGauge > 0 is the window opened by a tap in SubShotRutine. Mode 0 pays 32 every fourth
      // shot frame and fires kind 80 instead of 78 once the gauge has dropped below 64. Mode 1
      // pays 24 on odd frames.
      if (o.AuxGauge > 0 && o.Gauge >= 0) {
        // The burst window after a tap: power shots paid from the gauge.
        if (b.Work1 == 0 && Mod(o.ShotFrame, 4) == 3) {
          o.Gauge -= 32;
          s.CreateBuki(n, o.Gauge < 64 ? 80 : 78, v.dx, v.dy, 0);
        } else if (b.Work1 == 1 && Odd(o.ShotFrame)) {
          o.Gauge -= 24;
          s.CreateBuki(n, 75, b.X, b.Y, 0);
        }
        if (o.Gauge < 0) o.Gauge = 0;
      } else if (o.AuxGauge == 0 && Odd(o.ShotFrame)) {
        s.Play(6, 0);
        if (b.Work1 == 0) {
          s.CreateBuki(n, 71, v.dx, v.dy, 0);
        } else {
          const Vector up = DirectionVector((b.Work0 + 2) * gamelib::kPiFull / 32);
          const Vector down = DirectionVector((b.Work0 - 2) * gamelib::kPiFull / 32);
          s.CreateBuki(n, 73, up.dx, up.dy, 0);
          s.CreateBuki(n, 73, down.dx, down.dy, 0);
        }
      }
      break;
    }
  }
}

// The lock marker (kind 61) on the locked enemy.
void LockMarkerStep(CGameScene& s, int n, Buki& b) {
  Player& o = s.Players[n];
  const Enemy& e = s.EnemyAt(o.LockSlot);
  // The lock ends on any of these: LockOn cleared, a fresh button 2, a dead target, a slot reused
  // by another enemy type, or AuxGauge at 16 or below.
  if (o.LockOn != 1 || s.Fresh(HOLD_BUTTON2, n) || e.Hp <= 0 || e.Type != b.Work0 || o.AuxGauge <= 16) {
    ReleaseLock(o, b);
    return;
  }
  b.X = Add(e.X, e.HitDX);
  b.Y = Add(e.Y, e.HitDY);
  // Counts up from its start cell to 39, then alternates between 38 and 39.
  b.Cell = b.Cell < 39 ? b.Cell + 1 : 38;
  o.AuxGauge -= 4;
  // 491520 and 679936 are 480 and 664 pixels: the marker is dropped once the target leaves that
  // area.
  if (b.Y < 0 || b.Y > 491520 || b.X < 0 || b.X > 679936) ReleaseLock(o, b);
}

// The homing missile (kind 36).
void MissileStep(CGameScene& s, Buki& b) {
  const Enemy& current = s.EnemyAt(b.Work0);
  if (b.Work0 == -1 || current.Type == 0 || current.X < 0) b.Work0 = s.FindNearestEnemy(b.X, b.Y);
  // For the first 48 frames it steers toward the target by 768 in X and 512 in Y per frame. After
  // that, or with no target, it only speeds up forward, with no cap.
  if (b.Work1 < 48 && b.Work0 != -1) {
    const Enemy& t = s.EnemyAt(b.Work0);
    b.VX = Add(b.VX, t.X < b.X ? -768 : 768);
    b.VY = Add(b.VY, t.Y < b.Y ? -512 : 512);
  } else {
    b.VX = Add(b.VX, 800);
  }
  b.Work1 = Add(b.Work1, 1);
}

// The shaking beam of character 1's bomb (kinds 91 and 92).
void BeamStep(const Player& o, Buki& b) {
  // The beam sits 72 pixels ahead and loses 1 pixel of height per frame from 48. Work1 flips sign
  // each frame, so VY alternates with an amplitude of (32 - Work0) x 500. It is freed after 32
  // frames.
  b.X = Add(o.X, 73728);
  b.Y = o.Y;
  b.HitW = 32768;
  b.HitH = 49152 - 1024 * b.Work0;
  b.Work0 = Add(b.Work0, 1);
  if (Mod(b.Work0, 4) == 0) ++b.Cell;
  b.Work1 = -b.Work1;
  b.VY = Mul(Mul(b.Work1, 32 - b.Work0), 500);
  if (b.Work0 >= 32) Free(b);
}

// Frees an object and makes its follow-up kind where it was.
void Replace(CGameScene& s, int n, Buki& b, int kind) {
  // CreateBuki takes the first free record, which can be this one. In that case BukiRutine goes on
  // to move and draw the new kind in the same frame.
  const int x = b.X;
  const int y = b.Y;
  Free(b);
  s.CreateBuki(n, kind, x, y, 0);
}

void StepBuki(CGameScene& s, int n, Buki& b) {
  const Player& o = s.Players[n];
  switch (b.Kind) {
    case 20:
      // VX gains 512 a frame. The cell is raised by one while Work0 is 2..5 of its 8-frame cycle.
      b.VX = Add(b.VX, 512);
      b.Work0 = Mod(Add(b.Work0, 1), 8);
      if (b.Work0 == 2) ++b.Cell;
      if (b.Work0 == 6) --b.Cell;
      break;
    case 21:
      b.VX = Add(b.VX, 2048);
      b.Cell = 24 + b.Work0;
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 > 6) Free(b);
      break;
    case 24:
      b.HitW = Add(b.HitW, 4096);
      b.HitH = Add(b.HitH, 4096);
      // Over its 13 steps the ring's hit box grows by 4 pixels a frame on each axis while its
      // damage falls toward 1.
      if (b.Damage > 1) --b.Damage;
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 > 12) Free(b);
      break;
    case 31:
    case 33:
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 > 6) Free(b);
      break;
    case 32:
      b.Work0 = Add(b.Work0, 1);
      // On its second step kind 32 turns into kind 34 at the same spot.
      if (b.Work0 > 1) Replace(s, n, b, 34);
      break;
    case 36:
      MissileStep(s, b);
      break;
    case 37:
      b.Cell = 24 + b.Work0;
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 >= 4) Free(b);
      break;
    case 38:
      b.X = Add(o.X, 36864);
      b.Y = o.Y;
      b.Work0 = Add(b.Work0, 1);
      b.Cell = b.Work0 / 2 + 44;
      b.Work1 = -b.Work1;
      b.VY = Mul(Mul(b.Work1, b.Work0), 800);
      if (b.Work0 > 11) Free(b);
      break;
    case 51:
      b.Work0 = Add(b.Work0, 1);
      // Work0 starts at 1, so damage falls on three steps, from 8 to 5.
      if (b.Work0 < 5) --b.Damage;
      break;
    case 52:
    case 53:
      if (b.Work0 < 3) ++b.Work0;
      // After three steps the shot launches: 48 pixels a frame for kind 52, 32 for kind 53.
      if (b.Work0 == 3) b.VX = b.Kind == 52 ? 49152 : 32768;
      b.Cell = (b.Kind == 52 ? 24 : 28) + b.Work0;
      break;
    case 61:
      LockMarkerStep(s, n, b);
      break;
    case 64:
    case 70:
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 > 2) Free(b);
      break;
    case 65:
      // Work0 widens the beam in stages up to 3 and reaches 4 when Work1 hits 8. The beam is freed
      // on the step after Work1 passes 8, so it is drawn nine times, the last with cell 52.
      if (b.Work0 == 1) {
        b.VX = 24576;
        b.HitW = 32768;
        b.HitH = 16384;
      } else if (b.Work0 == 2) {
        b.VX = 32768;
      } else if (b.Work0 == 3) {
        b.VX = 40960;
        b.HitW = 40960;
        b.HitH = 8192;
      }
      if (b.Work1 > 8) {
        Free(b);
        break;
      }
      b.Cell = 48 + b.Work0;
      b.Work1 = Add(b.Work1, 1);
      if (b.Work0 < 3 || b.Work1 == 8) b.Work0 = Add(b.Work0, 1);
      break;
    case 67: {
      CircleRecord& c = s.Circles[n];
      // Each player has one circle record: pixel centre and radius 16 + 32 x Work0, from 16 up to
      // 304. It is switched off when the object is freed.
      c = {b.X / 1024, b.Y / 1024, 16 + 32 * b.Work0, 1};
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 >= 10) {
        c.On = 0;
        Free(b);
      }
      break;
    }
    case 68:
      b.Work0 = Add(b.Work0, 1);
      b.HitW = Add(b.HitW, 4096);
      b.HitH = Add(b.HitH, 4096);
      if (b.Work0 >= 10) Free(b);
      break;
    case 69:
      b.Work1 = Add(b.Work1, 1);
      b.VX = Add(b.VX, 256);
      // Steps 9 to 11 move the hit box 8 pixels forward and 2 up and advance the cell. After step
      // 11 the shot speeds up much faster.
      if (b.Work1 > 8 && b.Work1 <= 11) {
        b.HitDX = Add(b.HitDX, 8192);
        b.HitDY = Sub(b.HitDY, 2048);
        ++b.Cell;
      } else if (b.Work1 > 11) {
        b.VX = Add(b.VX, 2560);
      }
      break;
    case 71:
      // Work0 starts at 16 and counts down, so the shot lives 16 steps. Work1 builds up the
      // remaining count and, each time it passes 24, shrinks the hit box by 4 pixels and advances
      // the cell until cell 21.
      b.Work0 = Sub(b.Work0, 1);
      b.Work1 = Add(b.Work1, b.Work0);
      if (b.Cell < 21 && b.Work1 > 24) {
        ++b.Cell;
        b.Work1 = 0;
        b.HitW = Sub(b.HitW, 4096);
        b.HitH = Sub(b.HitH, 4096);
      }
      if (b.Work0 <= 0) Free(b);
      break;
    case 74:
      // Cell 42 while Work0 is below 4, then 42..45 for Work0 4..7.
      b.Cell = b.Work0 < 4 ? 42 : 38 + b.Work0;
      if (b.Work0 >= 8) {
        Free(b);
        break;
      }
      b.Work0 = Add(b.Work0, 1);
      break;
    case 75:
      // Cycles through four cells: starting at 27, it shows 28, 29, 30, then 27.
      ++b.Cell;
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 == 4) {
        b.Work0 = 0;
        b.Cell -= 4;
      }
      break;
    case 76:
      b.Work1 = Add(b.Work1, 1);
      // After 8 steps it weakens: cell 41 and damage 16 - 4 = 12.
      if (b.Work1 > 8) b.Work0 = 1;
      b.Cell = 40 + b.Work0;
      b.Damage = Sub(16, Mul(4, b.Work0));
      break;
    case 78:
    case 80: {
      b.Work0 = Sub(b.Work0, 1);
      // Work0 starts at 16. Speed shrinks by 0.9 or 0.8 a frame, and on the seventeenth step the
      // shot becomes kind 79 or 81.
      if (b.Work0 < 0) {
        Replace(s, n, b, b.Kind + 1);
        break;
      }
      const double slow = b.Kind == 78 ? 0.9 : 0.8;
      b.VX = Trunc(b.VX * slow);
      b.VY = Trunc(b.VY * slow);
      break;
    }
    case 79:
    case 81:
      // Loses 1 damage per step, advances the cell on odd counts, and is freed on its tenth step.
      b.Damage = Sub(b.Damage, 1);
      if (Odd(b.Work0)) ++b.Cell;
      b.Work0 = Add(b.Work0, 1);
      if (b.Work0 > 9) Free(b);
      break;
    case 91:
    case 92:
      BeamStep(o, b);
      break;
    case 94:
    case 95:
    case 96:
    case 97:
    case 98:
    case 99:
      CompanionStep(s, n, b);
      break;
    default:
      break;
  }
}

// Enemy bullets the object touches become falling items (kind 74 removes them instead).
void CancelBullets(CGameScene& s, int n, const Buki& b) {
  Player& o = s.Players[n];
  for (EnemyBullet& e : s.EnemyBullets) {
    // Only bullet types 1 to 299 are affected. A hit bullet becomes type 360 with a halved VX and
    // an upward VY of 3 pixels a frame. Kind 74 deletes it instead, and a type 1 owner pays 32
    // gauge per bullet.
    if (e.Type < 1 || e.Type > 299) continue;
    if (vntr2_enemy::Distance(b.X, e.X) >= b.HitH || vntr2_enemy::Distance(b.Y, e.Y) >= b.HitW) continue;
    e.Type = b.Kind == 74 ? 0 : 360;
    e.Cell = 1001;
    e.VX = Div(e.VX, 2);
    e.VY = -3072;
    if (b.Kind == 74 && o.Type == 1) o.Gauge = Sub(o.Gauge, 32);
  }
}

}  // namespace

int CGameScene::BukiRutine() {
  for (int r = 0; r < 2 * BUKI_COUNT; ++r) {
    const int n = r / BUKI_COUNT;
    Buki& b = BukiTable[n][r % BUKI_COUNT];
    // Each record is stepped, moved, clipped, used for cancelling and drawn in that order. An
    // object created during the loop in a later record is stepped this same frame, and one in an
    // earlier record waits for the next frame.
    if (b.Kind != 0) StepBuki(*this, n, b);
    if (b.Kind != 0) {
      b.X = Add(b.X, b.VX);
      b.Y = Add(b.Y, b.VY);
      // Only kinds below 80 are freed off screen, outside -32..672 by -32..512 pixels. Companions,
      // beams and kinds 80 and 81 end only by their own rules.
      if (b.Kind < 80 && (b.Y < -32768 || b.Y > 524288 || b.X < -32768 || b.X > 688128)) Free(b);
    }
    if (b.Kind != 0 && b.Cancel == 1) CancelBullets(*this, n, b);
    if (b.Kind != 0) {
      // Each player's graphics are 64 cells apart, and free records clear their sprite entries.
      SetSprite(kBukiEntry + r, b.X / 1024, b.Y / 1024, b.Cell + 64 * n, 1, 0x1100);
    } else {
      SetSprite(kBukiEntry + r, 0, 0, 0, 0, 0);
    }
  }
  // Burst and cancel payments can push the gauge below 0. It is clamped once, after all objects
  // have run.
  for (Player& p : Players)
    if (p.Gauge < 0) p.Gauge = 0;
  return 1;
}
