// zofina's play scene: the character's walk, jumps, stun and death, the falling items, the flyers
// and their bullets, grazing and the score display.
#include <cmath>
#include <cstdlib>

#include "gamelib/wrap_math.h"
#include "minigames/zofina/zofina.h"
#include "minigames/zofina/zofina_tables.h"

using namespace zofina;

double AngleTo(int x1, int y1, int x2, int y2) { return std::atan2(y2 - y1, x2 - x1); }

CZofinaPlayScene::CZofinaPlayScene(win::HINSTANCE instance)
    : input(SimpleInputForm::Zofina), hitSound(new CWaveData(WAVE_HIT, instance)) {}

// Rewrites the entry with its current position and cell but with the visible argument 0, so the
// sprite stays where it was and is not drawn.
void CZofinaPlayScene::Hide(int entry) {
  const SpriteEntry& e = GetSprite(entry);
  SetSprite(entry, e.x, e.y, e.cell, 0, 0);
}

// AddHeld keeps the sum from wrapping: the score stops at kScoreCap, as the saturation test
// checks.
void CZofinaPlayScene::AddScore(std::int32_t points) { score = AddHeld(score, points); }

// Starts one game. hiScore is not touched, so it carries over from game to game, and
// itemSpawnTimer and itemSpawnInterval keep their last values.
void CZofinaPlayScene::Init() {
  for (const CellDef& c : kPlayCells) SetCell(c.cell, c.x, c.y, c.width, c.height, c.slot);
  // The stored colours again: a title left during its white flash would leave the game faded.
  if (GetScreen()) GetScreen()->SetPaletteFade(0, 255, 255, 255);
  SetSprite(ENTRY_BANNER, 0, 0, CELL_BANNER, 0, 0);
  player.x = 300;
  player.y = GROUND_Y;
  player.vy = 0;
  player.jumps = 0;
  player.stun = 0;
  player.dying = 0;
  score = 0;
  playFrames = 0;
  flyerSpawnTimer = 0;
  gameOverCounter = 0;
  // UpdateItems passes over free items, so the last game's pictures are hidden here or they would
  // hang in the sky until their slots are taken again.
  for (int n = 0; n < kItems; ++n) {
    items[n].motion = ITEM_FREE;
    items[n].picture = 0;
    Hide(ENTRY_ITEM + n);
  }
  // Flyer and bullet sprites need no hiding here: UpdateFlyers rewrites every flyer entry's
  // visibility each frame, and UpdateBullets hides each free bullet's entry.
  for (Flyer& flyer : flyers) flyer.state = FLYER_FREE;
  for (Bullet& bullet : bullets) bullet.kind = 0;
}

int CZofinaPlayScene::Frame() {
  input.Poll();
  // Once the game is over, only this counter runs. It starts at 1, so frames 2 to 149 return
  // SCENE_PLAY and the frame that reaches 150 returns SCENE_TITLE. A button1 value of 1, a fresh
  // press, leaves at once; a held button does not.
  if (gameOverCounter != 0) {
    ++gameOverCounter;
    if (gameOverCounter >= 150 || input.button1 == 1) return SCENE_TITLE;
    return SCENE_PLAY;
  }

  // Stun freezes all motion, gravity included. Dying only drops the input, so a dying character
  // still falls.
  if (player.stun == 0) {
    if (player.dying == 0) {
      if (input.left) player.x -= 8;
      if (input.right) player.x += 8;
      // Wrap: from 616 walking right the next steps give 624, then 632, which becomes -32. Walking
      // left from -24 gives -32, then -40, which becomes 624.
      if (player.x < -32) player.x = 624;
      if (player.x > 624) player.x = -32;
      // A jump needs a fresh press, and at most two happen before landing. From the ground, vy -16
      // moves y to GROUND_Y - 16, and gravity then leaves vy at -15 for the next frame.
      if (input.button1 == 1 && player.jumps < 2) {
        player.vy = -16;
        ++player.jumps;
      }
    }
    player.y += player.vy;
    ++player.vy;
    if (player.y > GROUND_Y) {
      player.y = GROUND_Y;
      player.vy = 0;
      player.jumps = 0;
    }
  }

  // Cycles 0 to 3 as the animation offset for the player, stun and rising cells. Dying overwrites
  // it with CELL_HIT further down.
  player.frame = (player.frame + 1) % 4;

  if (player.stun == 0) {
    Hide(ENTRY_STUN);
  } else {
    SetSprite(ENTRY_STUN, player.x, player.y - 32, CELL_STUN + player.frame, 1, 0);
    // Counts down after drawing, so a stun of 16 gives 16 frozen frames and movement resumes on
    // the 17th.
    --player.stun;
  }

  SpawnItem();
  UpdateItems();
  SpawnFlyer();
  UpdateFlyers();
  // playFrames shortens the flyer spawn wait, speeds up the fire timer and enables the second shot
  // after frame 1000.
  if (playFrames < kPlayFrameCap) ++playFrames;

  // Tested after this frame's gravity. A vy of -6 before the frame becomes -5, which is rising; -5
  // becomes -4, which is not. While rising, bullet hits are ignored.
  player.rising = player.vy < -4 ? 1 : 0;
  if (player.rising)
    SetSprite(ENTRY_RISING, player.x, player.y, CELL_RISING + player.frame, 1, 0);
  else
    Hide(ENTRY_RISING);

  // Each frame with a counted hit spawns eight burst particles, even after dying has started, but
  // only the first hit plays the sound and sets dying.
  if (UpdateBullets() && !player.rising) {
    for (int i = 0; i < 8; ++i) SpawnBurst();
    if (player.dying == 0) {
      hitSound->Play(1, 0);
      player.dying = 1;
      player.stun = 0;
      player.vy = 0;
    }
  }

  // The hit frame sets dying to 1 and this raises it to 2. The frame that takes it past 30, the
  // 30th counting the hit, shows the banner and starts the game-over counter.
  if (player.dying != 0) {
    player.frame = CELL_HIT;
    ++player.dying;
    if (player.dying > 30) {
      SetSprite(ENTRY_BANNER, 240, 220, CELL_BANNER, 1, 0);
      gameOverCounter = 1;
    }
  }

  SetSprite(ENTRY_PLAYER, player.x, player.y, player.frame, 1, 0);

  SetSprite(ENTRY_SCORE_LABEL, 32, 0, CELL_SCORE_LABEL, 1, 0);
  // Group 0 puts the score, right-aligned at x 160, in entries 50 to 59. The hi-score below uses
  // group 1, entries 60 to 69, and is raised before it is drawn.
  DrawNumber(score, 160, 16, 0, 16);
  if (score > hiScore) hiScore = score;
  SetSprite(ENTRY_HISCORE_LABEL, 320, 0, CELL_HISCORE_LABEL, 1, 0);
  DrawNumber(hiScore, 480, 16, 1, 16);

  Clear();
  // The ground is put on the cleared back buffer before the sprite list is drawn and the frame
  // presented.
  PutCell(0, 240, CELL_GROUND, TARGET_BACKBUFFER, 0);
  DrawListRestore();
  Present();
  return SCENE_PLAY;
}

// The timer must exceed the interval, and each spawn draws a new interval of 30 to 39. The first
// free slot is taken. If no slot is free the spawn is lost, but the timer is still reset. Pictures
// are 0 to 7 and motions 0 to 3; sway (2) starts with counter 13.
void CZofinaPlayScene::SpawnItem() {
  ++itemSpawnTimer;
  if (itemSpawnTimer <= itemSpawnInterval) return;
  itemSpawnInterval = Random(10) + 30;
  itemSpawnTimer = 0;
  for (Item& item : items) {
    if (item.motion != ITEM_FREE) continue;
    item.x = Random(596);
    item.y = 0;
    item.picture = Random(8);
    item.motion = Random(4);
    item.counter = item.motion == 2 ? 13 : 0;
    item.parameter = 0;
    return;
  }
}

// Free items are skipped, so their sprite entries are not rewritten here.
void CZofinaPlayScene::UpdateItems() {
  for (int n = 0; n < kItems; ++n) {
    Item& item = items[n];
    if (item.motion == ITEM_FREE) continue;
    switch (item.motion) {
      case 0:
        item.y += 5;
        break;
      case 1:
        ++item.counter;
        item.y += item.counter / 4;
        break;
      // Sway falls 3 per frame and moves x by counter. With parameter 0, counter 13 stays the same
      // the first frame and then turns parameter to -1. From x 100 this gives 113, 126, 138.
      case 2:
        item.y += 3;
        item.x += item.counter;
        item.counter += item.parameter;
        if (item.counter > 12) item.parameter = -1;
        if (item.counter < -12) item.parameter = 1;
        break;
      case 3:
        // Falls faster each frame until within 64 by 48 pixels of the player, measured after the
        // fall. It then hops: counter -48 lifts it 12 pixels at first, and the lift shrinks each
        // frame.
        if (item.parameter == 0) {
          ++item.counter;
          item.y += item.counter / 4;
          if (std::abs(item.x - player.x) < 64 && std::abs(item.y - player.y) < 48) {
            item.parameter = 1;
            item.counter = -48;
          }
        } else {
          item.y += item.counter / 4;
          ++item.counter;
        }
        break;
      // Caught items drift sideways by parameter and rise 12 at first (counter -24 halved), then
      // curve down.
      case ITEM_CAUGHT:
        item.x += item.parameter;
        item.y += item.counter / 2;
        item.counter += 4;
        break;
      // Bursts show pictures 8 to 11, then free themselves.
      case ITEM_BURST:
        item.x += item.parameter;
        item.y += item.counter / 4;
        item.counter += 4;
        if (item.picture < 11)
          ++item.picture;
        else
          item.motion = ITEM_FREE;
        break;
      default:
        break;
    }
    if (item.y > 512) item.motion = ITEM_FREE;

    // Catching needs both axes within 32 pixels, a live player, and an item that is neither caught
    // nor a burst.
    if (item.motion != ITEM_FREE && player.dying == 0 && item.motion != ITEM_CAUGHT &&
        item.motion != ITEM_BURST && std::abs(item.x - player.x) < 32 && std::abs(item.y - player.y) < 32) {
      item.motion = ITEM_CAUGHT;
      item.counter = -24;
      item.parameter = Random(16) - 7;
      if (item.picture < 4) {
        // For example, picture 3 with two jumps gives 3 × 4 × 5000 = 60000. Pictures 4 to 7 stun
        // and give 30; pictures 8 and up give nothing.
        AddScore((player.jumps + 1) * (item.picture + 1) * 5000);
      } else if (item.picture < 8) {
        player.stun = 16;
        AddScore(30);
      }
    }
    // An item freed during this pass, by falling past 512 or ending its burst, is hidden here in
    // the same frame.
    SetSprite(ENTRY_ITEM + n, item.x, item.y, item.picture + CELL_ITEM_BASE, item.motion != ITEM_FREE ? 1 : 0,
              0);
  }
}

// Also restarts the normal item spawn timer and interval, so a hit delays the next falling item.
// The burst counter falls in -95..32 and parameter in -16..15.
void CZofinaPlayScene::SpawnBurst() {
  itemSpawnInterval = Random(10) + 30;
  itemSpawnTimer = 0;
  for (Item& item : items) {
    if (item.motion != ITEM_FREE) continue;
    item.x = player.x;
    item.y = player.y;
    item.picture = 8;
    item.motion = ITEM_BURST;
    item.counter = 32 - Random(128);
    item.parameter = Random(32) - 16;
    return;
  }
}

void CZofinaPlayScene::SpawnFlyer() {
  ++flyerSpawnTimer;
  const int draw = Random(20);
  // The threshold is redrawn each frame: 60 to 79 at the start, and 20 lower once playFrames
  // reaches 1600.
  if (flyerSpawnTimer <= draw - playFrames / 80 + 60) return;
  flyerSpawnTimer = 0;
  for (Flyer& flyer : flyers) {
    if (flyer.state != FLYER_FREE) continue;
    // Enters at x -64 or 576. The one at 576 gets vx negated to fly left. Speed is 5 or 6 and vy
    // is -3 to 1.
    flyer.x = Random(2) * 640 - 64;
    flyer.y = Random(100);
    flyer.vx = Random(2) + 5;
    flyer.vy = Random(5) - 3;
    if (flyer.x > 320) flyer.vx = -flyer.vx;
    flyer.state = FLYER_FLYING;
    return;
  }
}

void CZofinaPlayScene::UpdateFlyers() {
  for (int n = 0; n < kFlyers; ++n) {
    Flyer& flyer = flyers[n];
    if (flyer.state == FLYER_FLYING) {
      flyer.x += flyer.vx;
      flyer.y += flyer.vy;
      // The timer must pass 250. At playFrames 0 it gains 10 a frame; at 1000 it gains 30.
      flyer.fireTimer += playFrames / 50 + 10;
      if (flyer.fireTimer > 250) {
        int kind = Random(4) + 1;
        int speed = Random(32768) + 16384;
        // An angle of π/2 fires straight down. The speed of 16384 to 49151 in 1/4096 pixel is 4 to
        // 12 pixels a frame.
        FireFan(flyer.x + 32, flyer.y + 32, speed, kind, 1, 1.0, 1.5707963267948966);
        if (playFrames > 1000) {
          // This drawn value is used directly as radians. A draw of 0 makes FireFan aim at the
          // player.
          const double angle = Random(32768);
          kind = Random(4) + 1;
          speed = Random(32768) + 16384;
          FireFan(flyer.x + 32, flyer.y + 32, speed, kind, 1, 1.0, angle);
        }
        flyer.fireTimer = 0;
      }
      flyer.toggle ^= 1;
      if (flyer.x > 640 || flyer.x < -96) flyer.state = FLYER_FREE;
    }
    // Every slot's visibility is set from its state, so a freed flyer is hidden in the same frame.
    SetSprite(ENTRY_FLYER + n, flyer.x, flyer.y, CELL_FLYER + flyer.toggle, flyer.state != FLYER_FREE ? 1 : 0,
              0);
  }
}

// An angle of exactly 0 means aim at the player's point (x + 24, y + 24). Count bullets are spread
// by spacing radians around the centre: count 3, spacing 0.5 and centre π/2 give π/2 - 0.5, π/2
// and π/2 + 0.5. Bullets start 16 pixels up and left of (x, y), in 1/4096-pixel fine units. Firing
// stops at the first missing free slot.
void CZofinaPlayScene::FireFan(int x, int y, int speed, int kind, int count, double spacing,
                               double baseAngle) {
  if (count < 1) return;
  double centre = baseAngle;
  bool aimedNegative = false;
  if (baseAngle == 0.0) {
    centre = AngleTo(x, y, player.x + 24, player.y + 24);
    aimedNegative = centre < 0.0;
  }
  double angle = centre - spacing * 0.5 * (count - 1);
  // Adding 2π leaves the cos and sin below unchanged.
  if (aimedNegative) angle += 6.283185307;
  for (int i = 0; i < count; ++i) {
    Bullet* bullet = nullptr;
    for (Bullet& b : bullets)
      if (b.kind == 0) {
        bullet = &b;
        break;
      }
    if (!bullet) return;
    bullet->vx = static_cast<std::int32_t>(speed * std::cos(angle));
    bullet->vy = static_cast<std::int32_t>(speed * std::sin(angle));
    bullet->kind = kind;
    bullet->fineX = (x - 16) * 4096;
    bullet->fineY = (y - 16) * 4096;
    bullet->x = bullet->fineX / 4096;
    bullet->y = bullet->fineY / 4096;
    angle += spacing;
  }
}

// Returns 1 if any flying bullet, kind 1 to 4, ends within 6 pixels of the player's point on both
// axes this frame.
int CZofinaPlayScene::UpdateBullets() {
  int hit = 0;
  for (int n = 0; n < kBullets; ++n) {
    Bullet& b = bullets[n];
    if (b.kind == 0) {
      Hide(ENTRY_BULLET + n);
      continue;
    }
    b.fineX += b.vx;
    b.fineY += b.vy;
    b.x = b.fineX / 4096;
    b.y = b.fineY / 4096;
    if (b.x < -32 || b.x > 671 || b.y < -32 || b.y > 480) b.kind = 0;
    if (b.y > 440) {
      // A bullet reaching the ground, or just freed below the screen, becomes a splash.
      b.fineY = 424 * 4096;
      b.fineX -= 16 * 4096;
      b.y = 424;
      b.x = b.fineX / 4096;
      b.vx = 0;
      b.vy = 0;
      b.kind = 5;
    }
    if (b.kind != 0) {
      SetSprite(ENTRY_BULLET + n, b.x, b.y, b.kind + CELL_BULLET_BASE, 1, 0);
      // Splash kinds 5, 6 and 7 each show for one frame. The step to 8 frees the slot.
      if (b.kind > 4 && ++b.kind == 8) b.kind = 0;
    } else {
      Hide(ENTRY_BULLET + n);
    }
    // Graze uses every bullet that was not free at the start, so a splash, or a bullet freed at an
    // edge this frame, still scores.
    const int dx = player.x - b.x + 16;
    const int dy = player.y - b.y + 8;
    if (player.dying == 0) {
      int points = 0;
      // The bands add up: under 16 gives 70, under 32 gives 30, under 128 gives 10. For example,
      // dx 20 and dy 3 give 10 + 20 = 30.
      if (std::abs(dx) < 128 && std::abs(dy) < 128) points += 10;
      if (std::abs(dx) < 32 && std::abs(dy) < 32) points += 20;
      if (std::abs(dx) < 16 && std::abs(dy) < 16) points += 40;
      AddScore(points);
    }
    // Only a flying bullet hits; one freed at a side edge this frame does not.
    if (b.kind >= 1 && b.kind < 5 && std::abs(dx) < 6 && std::abs(dy) < 6) hit = 1;
  }
  return hit;
}

// Writes digits right to left into entries (group + 5) × 10 onward, with at least one digit.
// Negative values show as 0 and unused entries are hidden. Ten entries fit 2147483647: entry 50
// shows 7 and entry 59 shows 2.
void CZofinaPlayScene::DrawNumber(std::int32_t value, int rightX, int y, int group, int step) {
  const int first = (group + 5) * 10;
  std::uint32_t v = value < 0 ? 0u : static_cast<std::uint32_t>(value);
  int i = 0;
  do {
    SetSprite(first + i, rightX - step * i, y, CELL_DIGIT + static_cast<int>(v % 10), 1, 0);
    v /= 10;
    ++i;
  } while (v != 0 && i < 10);
  for (; i < 10; ++i) Hide(first + i);
}
