// The ship's eight-way movement and its shots: the stream, the charged shot (slow shot or four
// homing shots), the ring burst that blows enemy bullets away, and the step of all 100 shots.
#include <cmath>
#include <cstdlib>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// Start values of a shot kind: offset of its top-left corner from the ship's hit centre, its
// speed, pattern, hit box and damage.
struct ShotKind {
  // offsetX and offsetY are added to the ship's hit centre by PlaceShot. dx and dy are the step
  // UpdateShots adds each frame; kind 9 instead reads dx as a quarter-pixel speed that grows by 1
  // each frame.
  std::int32_t offsetX;
  std::int32_t offsetY;
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t pattern;
  std::int32_t hitX;
  std::int32_t hitY;
  std::int32_t hitHalfW;
  std::int32_t hitHalfH;
  std::int32_t damage;
};

// Index = kind 0..10; kind 0 is unused.
constexpr ShotKind kShotKinds[11] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},          //
    {0, -8, 24, 0, 2, 16, 8, 16, 8, 16},     // 1
    {0, -8, 23, -5, 4, 18, 6, 14, 6, 12},    // 2
    {0, -8, 23, 5, 5, 18, 10, 14, 6, 12},    // 3
    {0, -8, 21, -10, 4, 18, 6, 14, 6, 8},    // 4
    {0, -8, 21, 10, 5, 18, 10, 14, 6, 8},    // 5
    {0, -16, 32, 0, 3, 32, 16, 32, 24, 24},  // 6
    {40, -16, 5, -12, 6, 6, 16, 8, 16, 14},  // 7
    {40, -16, 5, 12, 6, 10, 16, 8, 16, 14},  // 8
    {0, -16, -4, 0, 7, 16, 16, 16, 16, 1},   // 9: dx in quarter pixels
    {0, -8, 0, 0, 8, 16, 16, 16, 16, 16},    // 10
};

// The ring-burst shots use this kind. It lies outside kShotKinds, so FireRingBurst fills these
// records by hand, and UpdateShots frees them once their counter runs down from 12 to 0.
constexpr std::int32_t kRingShot = 100;

// The frames after which a stream shot of kind 7 or 8 is taken away.
constexpr std::int32_t kShortShotFrames = 9;

// Writes a shot of kind (1..10) into record i at its start position.
void PlaceShot(CPlayScene& s, int i, std::int32_t kind) {
  // kind indexes kShotKinds directly, so it must be 1..10. counter starts at 0; kinds 7 and 8
  // count frames with it, and FireShot overwrites it with a target index for kind 10.
  const ShotKind& k = kShotKinds[kind];
  PlayerShot& shot = s.shots[i];
  shot.kind = kind;
  shot.x = s.playerCentreX + k.offsetX;
  shot.y = s.playerCentreY + k.offsetY;
  shot.dx = k.dx;
  shot.dy = k.dy;
  shot.hitX = k.hitX;
  shot.hitY = k.hitY;
  shot.hitHalfW = k.hitHalfW;
  shot.hitHalfH = k.hitHalfH;
  shot.counter = 0;
  shot.slot = i;
  shot.pattern = k.pattern;
  shot.damage = k.damage;
}

// The first free record after `after`, or -1 when the search passes record 99.
int NextFreeShot(const CPlayScene& s, int after) {
  // The search starts at after + 1, so a caller passes -1 for the first record and then the last
  // index found. Successive calls then hand out rising, distinct records.
  for (int i = after + 1; i < PLAYER_SHOTS; ++i) {
    if (s.shots[i].kind == 0) return i;
  }
  return -1;
}

void HideSprite(CSpriteBoard& board, int slot) { board.SetSprite(slot, 0, 0, 0, 0); }

}  // namespace

// bits means 1 left, 2 right, 4 up, 8 down. The four plain diagonals step 6 on each axis instead
// of 8. Any other mix goes through the single-bit tests, so opposite bits cancel: bits 7 moves
// only up, by 8.
void CPlayScene::MovePlayer(std::int32_t bits) {
  switch (bits & 15) {
    case 5:
      playerX -= 6;
      playerY -= 6;
      break;
    case 6:
      playerX += 6;
      playerY -= 6;
      break;
    case 9:
      playerX -= 6;
      playerY += 6;
      break;
    case 10:
      playerX += 6;
      playerY += 6;
      break;
    default:
      if (bits & 1) playerX -= 8;
      if (bits & 2) playerX += 8;
      if (bits & 4) playerY -= 8;
      if (bits & 8) playerY += 8;
      break;
  }
  // The clamp comes after the move, so no step can leave the ship outside x 0..575 and y 8..447.
  if (playerX < 0) playerX = 0;
  if (playerX > 575) playerX = 575;
  if (playerY < 8) playerY = 8;
  if (playerY > 447) playerY = 447;
}

void CPlayScene::FireStream() {
  // Free records are collected once, in rising order, before any is filled. place() then walks
  // this list, and heldShotCount ends as the number of shots placed this frame.
  int freeShots[PLAYER_SHOTS];
  int freeCount = 0;
  for (int i = 0; i < PLAYER_SHOTS; ++i) {
    if (shots[i].kind == 0) freeShots[freeCount++] = i;
  }
  heldShotCount = 0;
  // One shot of kind into the next collected record, while one remains.
  auto place = [&](std::int32_t kind) {
    if (heldShotCount >= freeCount) return;
    PlaceShot(*this, freeShots[heldShotCount], kind);
    ++heldShotCount;
  };
  // fireHoldFrames picks the kinds that fire. For ship type 0, t = 12 gives kinds 1, 2 and 3
  // (divisible by 3 and by 4), and t = 60 gives all five.
  const std::int32_t t = fireHoldFrames;
  if (shipType == 0) {
    if (t % 3 == 0) {
      // The sound is skipped when no record is free, so a full shot list fires silently.
      if (heldShotCount < freeCount) PlaySoundEffect(1, playerCentreX);
      place(1);
    }
    if (t % 4 == 0) {
      place(2);
      place(3);
    }
    if (t % 5 == 0) {
      place(4);
      place(5);
    }
  } else {
    if (t % 2 == 0) {
      if (heldShotCount < freeCount) PlaySoundEffect(2, playerCentreX);
      place(6);
    }
    if (t % 5 == 0) place(7);
    if (t % 5 == 0) place(8);
  }
}

void CPlayScene::FireShot() {
  const std::int32_t bits = ReadControls();
  if (shipType == 0) {
    const int i = NextFreeShot(*this, -1);
    if (i >= 0) PlaceShot(*this, i, 9);
    return;
  }
  int last = -1;
  for (std::int32_t n = 0; n < 4; ++n) {
    last = NextFreeShot(*this, last);
    if (last < 0) return;
    PlaceShot(*this, last, 10);
    PlayerShot& shot = shots[last];
    // The four homing shots get dx 0, -1, -2 and -3 so they spread. dy is random in -8..7, pushed
    // 16 toward the held direction. counter keeps the index FindTarget picked, or -1.
    shot.dx = -n;
    shot.dy = (Rand() & 15) - 8;
    if (bits & 8) shot.dy += 16;
    if (bits & 4) shot.dy -= 16;
    shot.counter = FindTarget(0);
  }
}

void CPlayScene::FireRingBurst() {
  playerTimer += 16;
  ReadControls();
  int last = -1;
  for (int i = 0; i < 32; ++i) {
    last = NextFreeShot(*this, last);
    if (last < 0) return;
    PlayerShot& shot = shots[last];
    shot.kind = kRingShot;
    shot.x = playerCentreX;
    shot.y = playerCentreY - 8;
    // The angle i*pi/16 covers a full circle in 32 steps at speed 32. For example, i = 4 gives
    // pi/4 and dx = dy = trunc(22.63) = 22.
    shot.dx = TruncToInt(std::cos(i * gamelib::kPiTenDecimals / 16) * 32.0);
    shot.dy = TruncToInt(std::sin(i * gamelib::kPiTenDecimals / 16) * 32.0);
    shot.hitX = 16;
    shot.hitY = 16;
    shot.hitHalfW = 16;
    shot.hitHalfH = 16;
    shot.counter = 12;
    shot.slot = last;
    // counter 12 gives pattern 28. UpdateShots lowers counter each frame, so the pattern steps
    // down toward 25.
    shot.pattern = 25 + shot.counter / 4;
    shot.damage = 12;
  }
  for (BulletSlot& b : bullets) {
    if (b.kind == 0) continue;
    const std::int32_t ddx = b.screenX + 16 - playerCentreX;
    const std::int32_t ddy = b.screenY + 16 - playerCentreY;
    // The distance is worked out in double so the squares cannot overflow int32.
    const double dd = static_cast<double>(ddx) * ddx + static_cast<double>(ddy) * ddy;
    const std::int32_t d = TruncToInt(std::sqrt(dd));
    // A bullet at the ship's very centre has no direction to be pushed in: it keeps its speed.
    if (d >= 256 || d == 0) continue;
    // Bullets within 256 pixels get a speed along their offset from the ship, larger the nearer
    // they are. d = 100 gives (768/100)*190 = 1330, and d = 10 gives 76*280 = 21280. The integer
    // division makes f drop in steps.
    const std::int32_t f = (768 / d) * (290 - d);
    b.dx = WrapMul(ddx, f);
    b.dy = WrapMul(ddy, f);
  }
}

// Each frame moves every record by its kind's rule, frees any record outside x -64..640 or y
// -32..480, and draws the survivors in sprite 500 + slot.
void CPlayScene::UpdateShots() {
  for (int i = 0; i < PLAYER_SHOTS; ++i) {
    PlayerShot& s = shots[i];
    switch (s.kind) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        s.x += s.dx;
        s.y += s.dy;
        break;
      case 7:
      case 8:
        s.x += s.dx;
        s.y += s.dy;
        s.counter += 1;
        // Moving the shot far right lets the bounds check below free the record and blank its
        // sprite.
        if (s.counter >= kShortShotFrames) s.x = 10000;
        break;
      case 9:
        s.dx += 1;
        // dx starts at -4 and grows by 1 each frame. Because dx/4 truncates, the shot holds still
        // for its first frames and then speeds up to the right.
        s.x += s.dx / 4;
        break;
      case 10: {
        // The target point; a shot without a target takes the far-from-target steps.
        bool hasPoint = false;
        std::int32_t tx = 0;
        std::int32_t ty = 0;
        // counter holds a target object index, and -1 from FindTarget leaves hasPoint false. The
        // target point is the object's position divided by 4096, plus its kind's hit offset.
        if (s.counter >= 0 && s.counter < OBJECT_SLOTS) {
          const GameObject& o = objects[s.counter];
          const KindInfo& k = kinds[o.kind >= 0 && o.kind < KIND_ROWS ? o.kind : 0];
          tx = o.x / 4096 + k.hitX;
          ty = o.y / 4096 + k.hitY;
          hasPoint = true;
        }
        if (hasPoint && objects[s.counter].kind != 0) {
          // On x, a shot more than 16 pixels left of the target adds 1 to dx, one within 16 pixels
          // left adds 16, and one past it subtracts 1. On y it turns only when more than 16 above
          // or anywhere below.
          if (s.x + 16 < tx) {
            s.dx += 1;
          } else if (s.x <= tx) {
            s.dx += 16;
          } else {
            s.dx -= 1;
          }
          if (s.y + 16 < ty) {
            s.dy += 1;
          } else if (s.y > ty) {
            s.dy -= 1;
          }
        } else {
          // A target whose kind is 0 or that is missing is searched for again, and meanwhile the
          // shot drifts right.
          s.counter = FindTarget(0);
          s.dx += 1;
        }
        s.x += s.dx / 2;
        s.y += s.dy / 2;
        // The second half step gives full speed when the shot is more than 32 pixels off on that
        // axis or has no target. Near its target it moves at half speed.
        if (!hasPoint || std::abs(s.x - tx) > 32) s.x += s.dx / 2;
        if (!hasPoint || std::abs(s.y - ty) > 32) s.y += s.dy / 2;
        break;
      }
      case 11:
        s.pattern = 9 + s.counter;
        s.counter += 1;
        s.x += s.dx / 2;
        // counter rises by 1 each frame; counter 1 gives damage 52 and counter 4 gives 16. Once
        // counter passes 4, the shot is moved off so the check below frees it.
        s.damage = 64 - 12 * s.counter;
        if (s.counter > 4) s.x = 10000;
        break;
      case kRingShot:
        s.x += s.dx;
        s.y += s.dy;
        s.pattern = 25 + s.counter / 4;
        s.counter -= 1;
        // The record is freed on the frame counter reaches 0. Setting x to 10000 makes the check
        // below blank its sprite too.
        if (s.counter == 0) {
          s.x = 10000;
          s.kind = 0;
        }
        break;
      default:
        break;
    }
    if (s.x > 640 || s.x < -64 || s.y < -32 || s.y > 480) {
      s.kind = 0;
      HideSprite(*this, 500 + s.slot);
    }
    if (s.kind != 0) SetSprite(500 + s.slot, s.x, s.y, s.pattern, 1);
  }
}

std::int32_t CPlayScene::FindTarget(std::int32_t start) {
  if (start < 0) start = 0;
  // The target is the first object from start whose kind is in 1..KIND_ROWS-1, is not marked
  // unshootable, has at most 65536 hit points and has x no more than 2621440 (640 pixels at the
  // 4096 scale). If none qualifies, the result is -1.
  for (std::int32_t i = start; i < OBJECT_SLOTS; ++i) {
    const GameObject& o = objects[i];
    if (o.kind == 0 || o.kind < 0 || o.kind >= KIND_ROWS) continue;
    if (kinds[o.kind].flags & OBJF_UNSHOOTABLE) continue;
    if (o.hitPoints > 65536 || o.x > 2621440) continue;
    return i;
  }
  return -1;
}
