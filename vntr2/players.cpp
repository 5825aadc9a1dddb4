// The players: set-up with the character's picture and cells, the entry flight, control, shots
// and bombs of an active player, the fall after a hit, the stage-clear exit and the sprites.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gamelib/input_device.h"
#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"
#include "vntr2/player_tables.h"
#include "vntr2/vntr2.h"

using vntr2_enemy::Add;

namespace {

// Every cell of the run comes from the same picture slot, numbered from base, which is 64 times
// the player's number.
void DefineRun(CGameScene& scene, int base, int slot, const PlayerCellRun& run) {
  for (int k = 0; k < run.Count; ++k)
    scene.SetCell(base + run.First + k, run.X + run.DX * k, run.Y + run.DY * k, run.Width, run.Height, slot);
}

// Speed of a demo player from the held directions of the snapshot.
void DemoMovement(CGameScene& scene, int n, Player& p) {
  // Speeds are in 1/1024 pixel. Speed 0 gives 6144 (6 pixels) and speed 1 gives 8192 (8 pixels)
  // straight; diagonally each axis gets 3/4 of that, for example 6144 at speed 1.
  const int q = 6144 + 2048 * p.Speed;
  const int d = 3 * (q / 4);
  const bool left = scene.Held(HOLD_LEFT, n) > 0;
  const bool right = scene.Held(HOLD_RIGHT, n) > 0;
  const bool up = scene.Held(HOLD_UP, n) > 0;
  const bool down = scene.Held(HOLD_DOWN, n) > 0;
  if (left && up) {
    p.VX = p.VY = -d;
  } else if (right && up) {
    p.VX = d;
    p.VY = -d;
  } else if (left && down) {
    p.VX = -d;
    p.VY = d;
  } else if (right && down) {
    p.VX = p.VY = d;
  } else {
    // Opposite directions held together cancel out.
    p.VX = (right ? q : 0) - (left ? q : 0);
    p.VY = (down ? q : 0) - (up ? q : 0);
  }
}

void ActiveFrame(CGameScene& scene, int n, Player& p) {
  // Every mark passed since the last frame gives one life and sound 24, so a jump over two marks
  // gives two lives.
  for (const int mark : kExtendMarks) {
    if (p.LastScore < mark && mark <= p.Score) {
      ++p.Lives;
      scene.Play(24, 0);
    }
  }
  p.LastScore = p.Score;

  p.VX = p.VY = 0;
  scene.SubShotRutine(n);

  // Holding button 1 keeps ShotHold at 8, so shooting goes on for 8 frames after release;
  // ShotFrame counts shooting frames and goes back to 0 when the hold runs out.
  if (scene.Held(HOLD_BUTTON1, n) > 0) {
    p.ShotHold = 8;
  } else if (p.ShotHold > 0) {
    --p.ShotHold;
  }
  p.ShotFrame = p.ShotHold == 0 ? 0 : Add(p.ShotFrame, 1);

  if (scene.Fresh(HOLD_BUTTON3, n)) {
    p.Speed = p.Speed == 0 ? 1 : 0;
    p.SpeedShow = 30;
    p.Flash = 4;
    scene.Play(22, 0);
  }
  if (p.SpeedShow > 0) --p.SpeedShow;

  // The count can reach -1 here and is only clamped after ShotRutine and Bomber have run.
  p.Invulnerable = scene.AllInvulnerable == 1 ? 1 : Add(p.Invulnerable, -1);

  scene.ShotRutine(n);
  scene.Bomber(n);
  if (p.Invulnerable < 0) p.Invulnerable = 0;

  if (g_GameState == STATE_DEMO) {
    DemoMovement(scene, n, p);
  } else {
    // The averages are the snapshot's, copied before this frame's samples are taken.
    if (g_pInput) g_pInput->TakeMovement();
    // The factor is 7 at speed 0 and 10 at speed 1.
    const int factor = 3 * p.Speed + 7;
    // These turn the averages' positions in InputBlock into int32 indexes into the snapshot;
    // adding n picks the player.
    constexpr int kAverageX = offsetof(InputBlock, AverageX) / sizeof(std::int32_t);
    constexpr int kAverageY = offsetof(InputBlock, AverageY) / sizeof(std::int32_t);
    p.VX = vntr2_enemy::Mul(scene.InputSnapshot[kAverageX + n], factor);
    p.VY = vntr2_enemy::Mul(scene.InputSnapshot[kAverageY + n], factor);
  }

  // Moving up shows cell 2 and down cell 3. Otherwise the counter runs modulo 8, so cells 0 and 1
  // alternate every 4 frames.
  if (p.VY < 0) {
    p.AnimCell = 2;
  } else if (p.VY > 0) {
    p.AnimCell = 3;
  } else {
    p.AnimCounter = vntr2_enemy::Mod(Add(p.AnimCounter, 1), 8);
    p.AnimCell = p.AnimCounter / 4;
  }
}

void DrawPlayer(CGameScene& scene, int n, Player& p) {
  // Positions are kept in 1/1024 pixel.
  const int x = p.X / 1024;
  const int y = p.Y / 1024;
  scene.SetSprite(kBodyEntry[n], x, y, 64 * n + p.AnimCell, p.Visible, 0x1100);
  // The shield is shown only on odd counts of 3 and above, so it blinks. (count % 4) / 2 picks
  // cell 10 or 11: 3 gives 11, 5 gives 10.
  if (p.Invulnerable >= 2 && p.Invulnerable % 2 == 1) {
    scene.SetSprite(kShieldEntry[n], x + 8, y, 64 * n + 10 + (p.Invulnerable % 4) / 2, p.Visible, 0x1100);
  } else {
    scene.SetSprite(kShieldEntry[n], x + 8, y, 64 * n + 10, 0, 0x1100);
  }
  // The flash uses cells 896..899 for Flash 1..4 and counts down once per drawing.
  if (p.Flash >= 1) {
    scene.SetSprite(kFlashEntry[n], x - 72, y - 4, 895 + p.Flash, p.Visible, 0);
    --p.Flash;
  } else {
    scene.SetSprite(kFlashEntry[n], x - 72, y - 4, 896, 0, 0);
  }
}

}  // namespace

// The sum is worked out in 64 bits and held to the int32 range, so the score saturates instead of
// wrapping.
void AddScore(Player& p, std::int64_t points) {
  const std::int64_t sum = static_cast<std::int64_t>(p.Score) + points;
  p.Score = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Loads the character's picture into slot 1 + playerno and defines its cells, then sets lives and
// speed. keepState 1 skips the reset of position, gauges and entry.
int CGameScene::InitPlayer(int playerno, int character, int keepState) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:InitPlayer-playerno err!\n");
    return 0;
  }
  Player& p = Players[playerno];
  p.Character = character;
  // A character outside the four has no picture or cells.
  if (character >= 0 && character <= 3) {
    const int slot = 1 + playerno;
    if (QormDD* screen = GetScreen()) screen->LoadSlotFile(kCharacterPictures[character], slot, 0, 1, 0, 256);
    const int base = 64 * playerno;
    for (const PlayerCellRun& run : kCommonPlayerCells) DefineRun(*this, base, slot, run);
    // This comes after the common runs so that the taller cell 3 overwrites theirs.
    if (character == 1) DefineRun(*this, base, slot, kBodyCell3Tall);
    const PlayerCellTable& weapons = kWeaponCells[character];
    for (int i = 0; i < weapons.Count; ++i) DefineRun(*this, base, slot, weapons.Runs[i]);
  }
  p.Lives = StartLives;
  p.Speed = 1;
  if (keepState != 1) ResetPlayer(playerno);
  return 1;
}

int CGameScene::ResetPlayer(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:ResetPlayer-playerno err!\n");
    return 0;
  }
  Player& p = Players[playerno];
  p.X = 0;
  // Player 0 enters from y = 480 pixels moving up 8 per frame, and player 1 from the top moving
  // down. The floor of 32 pixels below lifts player 1 to 32 on its first frame.
  p.Y = playerno == 0 ? 491520 : 0;
  p.VY = playerno == 0 ? -8192 : 8192;
  // In the entry state VX falls by 924 per frame. From 27000 it takes 47 frames to get below
  // -16384 (27000 - 47 x 924 = -16428), when the player becomes active.
  p.VX = 27000;
  p.Invulnerable = 128;
  p.State = PLAYER_ENTER;
  p.Gauge = 1024;
  // Character 3 alone starts with an empty AuxGauge.
  p.AuxGauge = p.Character == 3 ? 0 : 1024;
  p.BombTimer = 0;
  p.GaugeRate = 24;
  p.LockOn = 0;
  p.SpeedShow = 30;
  Play(20, 0);
  return 1;
}

int CGameScene::PlayerRutine(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:PlayerRutine-playerno err!\n");
    return 0;
  }
  const int n = playerno;
  Player& p = Players[n];
  p.AnimCell = 0;
  switch (p.State) {
    case PLAYER_ENTER:
      // The flash is kept going through the entry because DrawPlayer counts it down on every
      // frame.
      if (p.Flash < 1) p.Flash = 3;
      p.VX = Add(p.VX, -924);
      if (p.VX < -16384) {
        p.ShotFrame = 0;
        p.ShotHold = 0;
        p.State = PLAYER_ACTIVE;
        // On becoming active, characters 2 and 3 each get two weapon objects; character 3 gets 98
        // and 99 when Type is 1, otherwise 94 and 95.
        if (p.Character == 2) {
          CreateBuki(n, 96, POSITION_MARKER, POSITION_MARKER, 0);
          CreateBuki(n, 97, POSITION_MARKER, POSITION_MARKER, 0);
        } else if (p.Character == 3) {
          const int first = p.Type == 1 ? 98 : 94;
          CreateBuki(n, first, POSITION_MARKER, POSITION_MARKER, 0);
          CreateBuki(n, first + 1, POSITION_MARKER, POSITION_MARKER, 0);
        }
      }
      break;
    case PLAYER_ACTIVE:
      ActiveFrame(*this, n, p);
      break;
    case PLAYER_DYING:
      p.ShotHold = p.ShotFrame = 0;
      // The falling player speeds up by 768 each frame from -8192. Once past 512 pixels a life is
      // lost, and lives below 0 take the player out.
      p.VY = Add(p.VY, 768);
      if (p.Y > 524288) {
        p.Lives = Add(p.Lives, -1);
        p.Misses = Add(p.Misses, 1);
        if (p.Lives < 0) {
          p.State = PLAYER_OUT;
          p.AnimCounter = 640;
        } else {
          Play(66 + 4 * p.Character, 0);
          ResetPlayer(n);
        }
      }
      break;
    case PLAYER_STAGE_CLEAR:
      p.VX = Add(p.VX, 180);
      p.VY = 0;
      p.AnimCounter = vntr2_enemy::Mod(Add(p.AnimCounter, 1), 8);
      p.AnimCell = p.AnimCounter / 4;
      break;
    default:
      break;
  }

  p.X = Add(p.X, p.VX);
  p.Y = Add(p.Y, p.VY);
  // An active player is kept to 40..600 pixels across and to 456 at the bottom; the 32-pixel top
  // limit holds in every state.
  if (p.State == PLAYER_ACTIVE) {
    if (p.X < 40960) p.X = 40960;
    if (p.X > 614400) p.X = 614400;
    if (p.Y > 466944) p.Y = 466944;
  }
  if (p.Y < 32768) p.Y = 32768;
  if (p.State == PLAYER_DYING) p.AnimCell = 4;
  DrawPlayer(*this, n, p);
  return 1;
}

int CGameScene::KillPlayer(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:KillPlayer-playerno err!\n");
    return 0;
  }
  Player& p = Players[playerno];
  // Only an active player whose invulnerability has run out can be killed; otherwise the call
  // returns 0 and nothing changes.
  if (p.State != PLAYER_ACTIVE || p.Invulnerable >= 1) return 0;
  p.State = PLAYER_DYING;
  p.VX = 0;
  p.VY = -8192;
  CreateExplosion(p.X, p.Y, 101);
  Play(65 + 4 * p.Character, 0);
  // Each death takes one from the stage bonus.
  p.StageBonus = Add(p.StageBonus, -1);
  return 1;
}
