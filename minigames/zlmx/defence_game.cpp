// zlmx's defence game: set-up, the frame with its seven states, the player and its shots, the
// object table with its kinds, hits and scoring.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gamelib/wrap_math.h"
#include "minigames/zlmx/zlmx.h"

namespace zlmx {

namespace {

// The one generator for spawns, stars and sounds in this file; Random() hands it out.
CGameRandom g_Random;

// Integer division truncates toward zero, so -1023 gives 0, not -1.
constexpr std::int32_t Px(std::int32_t fixed) { return fixed / kFixed; }

// Distance test in 1/1024 pixel: both axes closer than the given whole pixels.
bool Near(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, int pxX, int pxY) {
  // Differences are taken in 64 bits so far-apart values cannot overflow; the test is strict, so
  // 24 pixels means under 24576 units on each axis.
  return std::llabs(std::int64_t{ax} - bx) < std::int64_t{pxX} * kFixed &&
         std::llabs(std::int64_t{ay} - by) < std::int64_t{pxY} * kFixed;
}

}  // namespace

CGameRandom& Random() { return g_Random; }

// Inclusive on both ends: RandomRange(0, 3) + 2 gives 2..5.
int RandomRange(int low, int high) { return g_Random.Rand() % (high - low + 1) + low; }

// Radians from point 1 toward point 2; y grows downward, so a positive angle points below.
double AngleTo(double x1, double y1, double x2, double y2) { return std::atan2(y2 - y1, x2 - x1); }

CDefenceGame::CDefenceGame(QormDD* screen) : CSoundPlayer(SoundPlayForm::OwnDevice) { Init(screen); }

int CDefenceGame::Init(QormDD* screen) {
  Attach(screen);
  SetClipRect(64, 32, 576, 352);
  screen->LoadSlotResource(BITMAP_BACKGROUND, 0, 1, 1);
  SetCell(CELL_BACKGROUND, 0, 0, 640, 480, 0);
  screen->LoadSlotResource(BITMAP_SHEET, 1, 1, 1);
  // Only rows on slot 1 are registered here; the background cell on slot 0 is set just above.
  for (const CellDef& c : kCellTable)
    if (c.slot == 1) SetCell(c.cell, c.x, c.y, c.width, c.height, c.slot);
  for (int d = 0; d < 10; ++d) {
    const CellDef c = DigitCell(d);
    SetCell(c.cell, c.x, c.y, c.width, c.height, c.slot);
  }
  SetFillColor(0);
  playerVX = playerVY = 0;
  lives = 0;
  playerX = kPlayerStartX * kFixed;
  playerY = kPlayerStartY * kFixed;
  for (auto& s : shots) s = Shot{};
  stages = kStageTable;
  state = STATE_TITLE;
  timer = 0;
  score = 0;
  hiScore = 0;
  stage = 0;
  loop = 1;
  nextExtraLife = kFirstExtraLife;
  // Each star starts at a random point of a 320 x 400 area offset by the field's corner, falling
  // 2..5 pixels a frame.
  for (auto& s : stars) {
    s.x = RandomRange(0, 319) + kFieldLeft;
    s.y = RandomRange(0, 399) + kFieldTop;
    s.speed = RandomRange(0, 3) + 2;
  }
  // The input is created last; Frame polls it, so it must exist before the first Frame.
  input = std::make_unique<CSimpleInput>(SimpleInputForm::Zlmx);
  return 1;
}

void CDefenceGame::ClearTables() {
  for (auto& s : shots) s = Shot{};
  for (auto& o : objects) o = Object{};
  // Run on the emptied table so every object entry is hidden and liveCount drops to 0.
  UpdateObjects();
}

int CDefenceGame::ResetPlay() {
  lives = 2;
  timer = 0;
  loop = 1;
  stage = 0;
  kills = 0;
  ClearTables();
  return 1;
}

int CDefenceGame::DrawBackground() {
  // The full-screen clip is set only for the background, then the field clip is put back for the
  // sprites.
  SetClipRect(0, 0, 640, 480);
  PutCell(0, 0, CELL_BACKGROUND, TARGET_BACKBUFFER, 0);
  SetClipRect(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
  return 1;
}

void CDefenceGame::ShowLifeIcons() {
  // Every icon is hidden first so lost lives vanish before the remaining ones are drawn.
  for (int i = 0; i < kLifeIcons; ++i) HideEntry(ENTRY_LIFE + i);
  // Only ten icon entries exist; more lives than that show ten icons.
  const int shown = std::clamp(lives, 0, kLifeIcons);
  for (int i = 0; i < shown; ++i)
    SetSprite(ENTRY_LIFE + i, kLifeIconX + kLifeIconStep * i, kLifeIconY, CELL_LIFE, 1, 0);
}

int CDefenceGame::Frame() {
  // Stars move in every state, before the state step.
  for (int n = 0; n < kStars; ++n) {
    Star& s = stars[n];
    s.y += s.speed;
    if (s.y > kFieldBottom) {
      s.x = RandomRange(0, 319) + kFieldLeft;
      s.y = 0;
      s.speed = RandomRange(0, 3) + 2;
    }
    SetSprite(ENTRY_STAR + n, s.x, s.y, CELL_STAR, 1, 0);
  }
  SetSprite(ENTRY_CITY, kCityX, kCityY, CELL_CITY, 1, 0);
  Clear();
  input->Poll();
  StepState();
  DrawListRestore();
  // The high score is taken after the step, so it already includes this frame's points.
  if (score > hiScore) hiScore = score;
  DrawNumber(score, 240, 80, 16);
  DrawNumber(hiScore, 368, 80, 16);
  PutCell(176, 40, CELL_SCORE_LABEL, TARGET_BACKBUFFER, 1);
  PutCell(304, 40, CELL_HISCORE_LABEL, TARGET_BACKBUFFER, 1);
  Present();
  return PROGRAM_RUNNING;
}

void CDefenceGame::StepState() {
  // Taken before the switch, so a stage change made below takes effect on the next frame.
  const StageDef& sd = stages[static_cast<std::size_t>(stage)];
  switch (state) {
    case STATE_TITLE:
      playerX = kPlayerStartX * kFixed;
      playerY = kPlayerStartY * kFixed;
      // The check sees timer values 1..8 after the first pass, so a demo enemy of kind 1..4
      // appears every 8 frames.
      if (timer > 7) {
        const int x = RandomRange(0, 319) + kFieldLeft;
        Spawn(RandomRange(0, 3) + 1, x, 0);
        timer = 0;
      }
      ++timer;
      UpdateObjects();
      ShowBanner(CELL_TITLE, kTitleX, kTitleY);
      ShowLifeIcons();
      // A value of 1 is the press frame; holding the button does not restart.
      if (input->button1 == 1) {
        score = 0;
        nextExtraLife = kFirstExtraLife;
        Play(SOUND_START);
        state = STATE_STAGE_START;
        HideEntry(ENTRY_BANNER);
        ResetPlay();
      }
      break;
    case STATE_PLAY:
      MovePlayer();
      // Past the quota no more enemies come, and the stage clears only when liveCount is 0,
      // bullets and explosions included.
      if (kills > sd.killQuota) {
        if (liveCount == 0) state = STATE_STAGE_CLEAR;
      } else {
        if (timer > sd.spawnInterval) {
          const int x = RandomRange(0, 279) + 180;
          Spawn(g_Random.Rand() % sd.kindCount + 1, x, 0);
          timer = 0;
        }
        ++timer;
      }
      MoveShots();
      UpdateObjects();
      break;
    case STATE_HIT:
      ++timer;
      // The explosion cell cycles through four pictures with the timer.
      SetSprite(ENTRY_PLAYER, Px(playerX), Px(playerY), CELL_EXPLOSION + timer % 4, 1, FLAGS_CENTRED);
      if (timer >= kBannerFrames) {
        // Dying after the quota cuts kills by 16, so on return enemies come again: a quota of 30
        // with 35 kills leaves 19.
        if (kills > sd.killQuota) kills -= 16;
        playerX = kPlayerStartX * kFixed;
        playerY = kPlayerStartY * kFixed;
        timer = 0;
        // ResetPlay sets 2 lives and each hit takes one, so with no extra lives the third hit ends
        // the game.
        if (lives < 0) {
          Play(SOUND_GAME_OVER);
          state = STATE_GAME_OVER;
        } else {
          Play(SOUND_START);
          state = STATE_STAGE_START;
          ClearTables();
          // Shots were just cleared, so this pass hides every shot entry.
          MoveShots();
        }
      }
      break;
    case STATE_GAME_OVER:
      ++timer;
      ShowBanner(CELL_GAME_OVER, kGameOverX, kGameOverY);
      if (timer >= kBannerFrames) {
        HideEntry(ENTRY_PLAYER);
        timer = 0;
        state = STATE_TITLE;
        ClearTables();
        MoveShots();
      }
      break;
    case STATE_ALL_CLEAR:
      ++timer;
      MovePlayer();
      MoveShots();
      ShowBanner(CELL_ALL_CLEAR, kAllClearX, kAllClearY);
      if (timer >= kAllClearFrames) {
        stage = 0;
        // The loop count, which sets volley sizes and fire rates, stops at kMaxLoop.
        loop = std::min(loop + 1, kMaxLoop);
        HideEntry(ENTRY_BANNER);
        state = STATE_PLAY;
        ClearTables();
      }
      break;
    case STATE_STAGE_START:
      ShowLifeIcons();
      ++timer;
      MovePlayer();
      ShowBanner(CELL_READY, kReadyX, kReadyY);
      if (timer >= kBannerFrames) {
        HideEntry(ENTRY_BANNER);
        state = STATE_PLAY;
        ClearTables();
      }
      break;
    case STATE_STAGE_CLEAR:
      ++timer;
      MovePlayer();
      MoveShots();
      ShowBanner(CELL_STAGE_CLEAR, kStageClearX, kStageClearY);
      if (timer >= kBannerFrames) {
        kills = 0;
        // Stages run 0..kStages-1; after the last the all-clear restarts at stage 0 with a higher
        // loop.
        if (stage < kStages - 1) {
          ++stage;
          state = STATE_PLAY;
        } else {
          timer = 0;
          state = STATE_ALL_CLEAR;
        }
        HideEntry(ENTRY_BANNER);
        ClearTables();
      }
      break;
    default:
      break;
  }
}

int CDefenceGame::MovePlayer() {
  const bool l = input->left != 0, r = input->right != 0, u = input->up != 0, d = input->down != 0;
  const int diagonals = (l ? 1 : 0) + (r ? 1 : 0) + (u ? 1 : 0) + (d ? 1 : 0);
  // Two keys on different axes give the diagonal speed; anything else sums straight speeds, so
  // opposite keys cancel and left, right and up give straight up.
  if (diagonals == 2 && (l || r) && (u || d)) {
    playerVX = l ? -kDiagonalSpeed : kDiagonalSpeed;
    playerVY = u ? -kDiagonalSpeed : kDiagonalSpeed;
  } else {
    playerVX = (l ? -kStraightSpeed : 0) + (r ? kStraightSpeed : 0);
    playerVY = (u ? -kStraightSpeed : 0) + (d ? kStraightSpeed : 0);
  }
  // Fires when button1 is 1, 4, 7 and so on.
  if (input->button1 % 3 == 1) {
    // Fire makes a sound only in play; between stages it is silent.
    if (state == STATE_PLAY) Play(SOUND_FIRE);
    FireShots();
  }
  playerX = std::clamp(playerX + playerVX, kPlayerMinX * kFixed, kPlayerMaxX * kFixed);
  playerY = std::clamp(playerY + playerVY, kPlayerMinY * kFixed, kPlayerMaxY * kFixed);
  SetSprite(ENTRY_PLAYER, Px(playerX), Px(playerY), CELL_SHIP, 1, FLAGS_CENTRED);
  return 1;
}

int CDefenceGame::FireShots() {
  for (const ShotDef& def : kSpread) {
    Shot* free = nullptr;
    for (auto& s : shots)
      if (!s.active) {
        free = &s;
        break;
      }
    // A full table stops the spread midway; the shots already placed stay active.
    if (!free) return 0;
    *free = Shot{1, playerX + def.offsetX * kFixed, playerY, def.velocityX, def.velocityY};
  }
  return 1;
}

int CDefenceGame::MoveShots() {
  for (int n = 0; n < kShots; ++n) {
    Shot& s = shots[n];
    if (s.active) {
      // Steps in 1/1024 pixel held at the limits (a far object is freed right after).
      s.x = AddHeld(s.x, s.vx);
      s.y = AddHeld(s.y, s.vy);
      // A shot is freed once it passes above y 0; the sides do not free it.
      if (s.y < 0) s.active = 0;
    }
    if (s.active)
      SetSprite(ENTRY_SHOT + n, Px(s.x), Px(s.y), CELL_SHOT, 1, FLAGS_CENTRED);
    else
      HideEntry(ENTRY_SHOT + n);
  }
  return 1;
}

int CDefenceGame::Spawn(int kind, int x, int y) {
  Object* slot = nullptr;
  for (auto& o : objects)
    if (o.kind == 0) {
      slot = &o;
      break;
    }
  // With no free slot the spawn is dropped and 0 returned.
  if (!slot) return 0;
  Object& o = *slot;
  o.objectClass = CLASS_ENEMY;
  // A new object starts with its fire timer at zero; an explosion stays where it appears.
  o.fireTimer = 0;
  switch (kind) {
    case KIND_DRIFTER:
      // Speeds are in 1/1024 pixel: a drifter moves -4..4 pixels sideways and about 5..13 down per
      // frame.
      o.vx = RandomRange(0, 8191) - 4096;
      o.vy = RandomRange(0, 8191) + 5192;
      break;
    case KIND_DIVER:
      o.vx = 0;
      o.vy = RandomRange(0, 8191) + 11384;
      break;
    case KIND_WOBBLER:
      o.vx = RandomRange(0, 16383) - 8192;
      o.vy = RandomRange(0, 8191) + 2048;
      break;
    case KIND_BRAKER:
      o.vx = RandomRange(0, 2047) - 1024;
      o.vy = RandomRange(0, 12191) + 16384;
      break;
    case KIND_FALLING_BULLET:
      o.vx = 0;
      // Falling bullets get faster with the stage: stage 0 spans 6496..8706 units.
      o.vy = RandomRange(0, stage * 333 + 2210) + 6496;
      o.objectClass = CLASS_BULLET;
      break;
    case KIND_SPRAY_BULLET: {
      const int speed = RandomRange(0, stage * 256 + 1210) + 4096;
      // 32 angle steps from 0 to about 3.04 radians, none with a negative sine, so sprayed bullets
      // never head up.
      const double angle = RandomRange(0, 31) * 0.098174770421875;
      o.vx = static_cast<std::int32_t>(speed * std::cos(angle));
      o.vy = static_cast<std::int32_t>(speed * std::sin(angle));
      o.objectClass = CLASS_BULLET;
      break;
    }
    case KIND_AIMED_BULLET: {
      // Aimed from the spawn point to the player's pixel position at 4096 units, 4 pixels, a
      // frame.
      const double angle = AngleTo(x, y, Px(playerX), Px(playerY));
      o.vx = static_cast<std::int32_t>(4096 * std::cos(angle));
      o.vy = static_cast<std::int32_t>(4096 * std::sin(angle));
      o.objectClass = CLASS_BULLET;
      break;
    }
    case KIND_EXPLOSION:
      o.animation = 0;
      o.vx = o.vy = 0;
      o.objectClass = CLASS_EXPLOSION;
      break;
    default:
      break;
  }
  // x and y come in whole pixels and are stored in 1/1024 pixel.
  o.x = x * kFixed;
  o.y = y * kFixed;
  o.kind = kind;
  return 1;
}

void CDefenceGame::SpawnVolley(int kind, int count, const Object& from) {
  // Each bullet of a volley gets its own random speed and angle from Spawn.
  for (int i = 0; i < count; ++i) Spawn(kind, Px(from.x), Px(from.y));
}

void CDefenceGame::ObjectBehaviour(Object& o) {
  switch (o.kind) {
    case KIND_DRIFTER:
      // At stage 0 the timer gains 4 a frame, passes 45 at 48, and fires a spray volley of loop
      // bullets every 12 frames.
      o.fireTimer += stage + 4;
      if (o.fireTimer > 45) {
        o.fireTimer = 0;
        SpawnVolley(KIND_SPRAY_BULLET, loop, o);
      }
      break;
    case KIND_DIVER:
      o.fireTimer += stage + 4 + 2 * loop;
      // Divers aim only while above y 360 pixels; at stage 0, loop 1 they fire every 7 frames.
      if (o.fireTimer >= 40 && Px(o.y) < 360) {
        o.fireTimer = 0;
        SpawnVolley(KIND_AIMED_BULLET, 1, o);
      }
      break;
    case KIND_WOBBLER:
      o.vx += RandomRange(0, 2047) - 1024;
      o.fireTimer += stage + 4;
      if (o.fireTimer > 33) {
        o.fireTimer = 0;
        SpawnVolley(KIND_FALLING_BULLET, loop, o);
      }
      break;
    case KIND_BRAKER:
      // A braker slows by 1141 a frame, so a start speed of 16384..28575 turns upward in 15..26
      // frames and it leaves by the top.
      o.vy -= 1141;
      o.fireTimer += stage + 7 + 2 * loop;
      if (o.fireTimer > 35) {
        o.fireTimer = 0;
        SpawnVolley(KIND_AIMED_BULLET, 1, o);
      }
      break;
    case KIND_EXPLOSION:
    case KIND_EXPLOSION + 1:
    case KIND_EXPLOSION + 2:
      // Each explosion kind lasts four frames; since kind is also the cell drawn, raising it moves
      // the picture on.
      if (++o.animation > 3) {
        o.animation = 0;
        ++o.kind;
      }
      break;
    case KIND_EXPLOSION_LAST:
      // The last picture's four frames over, the slot is emptied for reuse.
      if (++o.animation > 3) o = Object{};
      break;
    default:
      break;
  }
}

void CDefenceGame::AddScore(int points) {
  // The sum is taken in 64 bits and held at the 32-bit maximum.
  score = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{score} + points, std::numeric_limits<std::int32_t>::max()));
  // One call gives at most one life, since nextExtraLife moves on by a single step.
  if (score >= nextExtraLife) {
    ++lives;
    nextExtraLife += kExtraLifeStep;
    Play(SOUND_EXTRA_LIFE);
    ShowLifeIcons();
  }
}

void CDefenceGame::HitEnemy(Object& enemy, Shot& shot) {
  // The rare sound plays when the roll modulo 160 is 3.
  Play(g_Random.Rand() % 160 == 3 ? SOUND_KILL_RARE : SOUND_KILL);
  Spawn(KIND_EXPLOSION, Px(enemy.x), Px(enemy.y));
  shot.active = 0;
  // A kill scores loop + kind, so a diver in loop 1 scores more than a drifter.
  AddScore(loop + enemy.kind);
  enemy.kind = 0;
  // The count only matters up to the quota; it cannot grow past it by more than a field's worth.
  if (kills < std::numeric_limits<std::int32_t>::max()) ++kills;
}

int CDefenceGame::UpdateObjects() {
  // Counts every non-empty slot, bullets and explosions too, for the stage-clear check.
  liveCount = 0;
  for (int n = 0; n < kObjects; ++n) {
    Object& o = objects[n];
    // Behaviour runs first; a volley it spawns into a later slot is moved and tested in this same
    // pass.
    ObjectBehaviour(o);
    if (o.kind != 0) {
      ++liveCount;
      // Drawn before the move, so the sprite shows last frame's position.
      SetSprite(ENTRY_OBJECT + n, Px(o.x), Px(o.y), o.kind, 1, FLAGS_CENTRED);
    } else {
      HideEntry(ENTRY_OBJECT + n);
    }
    if (o.objectClass == CLASS_ENEMY && (o.x < kBounceLeft * kFixed || o.x > kBounceRight * kFixed))
      o.vx = -o.vx;
    o.x = AddHeld(o.x, o.vx);
    o.y = AddHeld(o.y, o.vy);
    // Only a live enemy can be hit.
    for (Shot& s : shots) {
      // A hit empties the enemy, which ends this loop, so each enemy takes at most one shot per
      // frame.
      if (o.kind == 0 || o.objectClass != CLASS_ENEMY) break;
      if (s.active && Near(s.x, s.y, o.x, o.y, 24, 24)) HitEnemy(o, s);
    }
    // An object leaving the field is emptied here; its sprite entry is hidden on the next pass.
    if (o.x < kFieldLeft * kFixed || o.x > kFieldRight * kFixed || o.y < 0 || o.y > 480 * kFixed)
      o = Object{};
    // Checking the state stops a second bullet from costing another life in the same pass; the
    // bullet itself stays.
    if (o.kind != 0 && o.objectClass == CLASS_BULLET && state == STATE_PLAY &&
        Near(playerX, playerY, o.x, o.y, 4, 5)) {
      Play(SOUND_PLAYER_HIT);
      state = STATE_HIT;
      --lives;
    }
  }
  return 1;
}

}  // namespace zlmx
