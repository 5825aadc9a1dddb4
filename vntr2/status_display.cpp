// CGameScene's players' pass: each player's status display while in play, and the continue menus
// (take a credit, choose a character and a type again) in its half of the screen.
#include <cstring>

#include "gamelib/input_device.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

// Only the default case returns nonzero, passing on SelectMenu's result.
int CGameScene::PlayerPass(int n) {
  Player& p = Players[n];
  switch (p.State) {
    case PLAYER_STAGE_CLEAR:
      // This is the same test the clear sequence uses before paying the bonus. The strip's source
      // row is 416 - 16 * StageBonus, so a bonus of 1 reads row 400 and a bonus of 3 reads row
      // 368.
      if (p.StageBonus > 0 && p.Score % 10 == 0 && p.Visible == 1)
        PutRect(9, 448, 416 - 16 * p.StageBonus, 192, 16, 384 * n + 32, 32);
      // A player in the clear keeps the status display under the bonus strip.
      [[fallthrough]];
    case PLAYER_ENTER:
    case PLAYER_ACTIVE:
    case PLAYER_DYING:
      StatusDisplay(n);
      break;
    case PLAYER_OUT:
    case PLAYER_CONTINUE_CHARACTER:
    case PLAYER_CONTINUE_TYPE:
      ContinueMenu(n);
      break;
    default:
      return SelectMenu(n);
  }
  return 0;
}

void CGameScene::StatusDisplay(int n) {
  Player& p = Players[n];
  // Each player's half starts 384 pixels further right.
  const int x0 = 384 * n;
  // Every frame, any player in play pulls the phase back to main unless the game is paused.
  if (PlayPhase != PLAY_PAUSE) PlayPhase = PLAY_MAIN;
  PutRect(0, 256, 24 * p.Character, 32, 24, x0 + 16, 8);
  DrawNumber(p.Score, x0 + 192, 0, 16);
  PutCell(x0 + 32, 16, 960 + p.Lives, TARGET_BACKBUFFER, 1);
  // Visible is set here and cleared by the continue menu, and the clear sequence and bonus check
  // it.
  p.Visible = 1;
  PutRect(0, 32 * n, 80, 32, 16, x0 + 32, 0);
  PutRect(0, 448, 456, 192, 24, x0 + 16, 452);
  // The bar turns to its other colour once a bomb can be paid.
  const int bombCost = p.Type == 0 ? 1024 : p.Character < 2 ? 768 : 512;
  PutRect(0, 512, 432 + (p.Gauge < bombCost ? 8 : 0), p.Gauge / 8, 8, x0 + 72, 457);
  if (p.Type != 1) PutRect(0, 592, 416, 48, 16, x0 + 168, 440);
  if (p.SpeedShow > 0) {
    PutRect(0, 448, 416, 48, 16, x0 + 16, 440);
    PutRect(0, 496 + 48 * p.Speed, 416, 48, 16, x0 + 64, 438);
  }
}

void CGameScene::ContinueMenu(int n) {
  Player& p = Players[n];
  const Player& other = Players[1 - n];
  const int x0 = 384 * n;
  // The other player's character is reserved only while that player is not out.
  const bool blocks = other.State != PLAYER_OUT;
  switch (p.State) {
    case PLAYER_OUT:
      p.AnimCounter = (p.AnimCounter + 1) % 8;
      // The player is parked far off while out.
      p.X = p.Y = 9999999;
      p.Visible = 0;
      if (p.Joined != 1) break;
      if (PlayPhase == PLAY_GAMEOVER || Credits < 1) {
        PutRect(0, 128, 64, 128, 16, x0 + 64, 0);
      } else {
        PutRect(0, 0, 96, 160, 16, x0 + 64, p.AnimCounter / 2);
        // No continue can start while the other player is in the stage clear.
        if (other.State != PLAYER_STAGE_CLEAR && Fresh(HOLD_BUTTON1, n)) {
          p.State = PLAYER_CONTINUE_CHARACTER;
          p.AnimCounter = 0;
          // A taken character moves the choice one up, and the % 4 wraps 3 to 0.
          if (p.Character == other.Character && blocks) p.Character += 1;
          p.Character %= 4;
          Credits -= 1;
        }
      }
      PutRect(0, 32 * n, 80, 32, 16, x0 + 32, 0);
      break;
    case PLAYER_CONTINUE_CHARACTER:
      p.Visible = 0;
      if (Fresh(HOLD_LEFT, n)) p.Character -= 1;
      if (p.Character == other.Character && blocks) p.Character -= 1;
      if (Fresh(HOLD_RIGHT, n)) p.Character += 1;
      if (p.Character == other.Character && blocks) p.Character += 1;
      // This wraps the choice into 0..3, so -1 becomes 3.
      p.Character &= 3;
      // Drawing runs from k = 3 down, so the chosen character (k = 0) is drawn last, on top, at x0
      // + 16.
      for (int k = 3; k >= 0; --k) {
        const int c = (p.Character + k) % 4;
        if (c == other.Character && blocks) continue;
        PutRect(0, 256, 24 * c, 32, 24, x0 + 16 + 8 * k, 8 + (p.AnimCounter / 4 + k) % 4);
      }
      PutRect(0, 160, 96, 176, 16, x0 + 32, 0);
      PutRect(0, 288, 16 * p.Character, 112, 16, x0 + 64, 16 + (p.AnimCounter / 3) % 3);
      p.AnimCounter += 1;
      // Left alone for 480 frames, the menu makes the choice by itself.
      if (Fresh(HOLD_BUTTON1, n) || p.AnimCounter == 480) {
        p.State = PLAYER_CONTINUE_TYPE;
        p.AnimCounter = 0;
      }
      break;
    case PLAYER_CONTINUE_TYPE:
      p.Visible = 0;
      if (Fresh(HOLD_LEFT, n) || Fresh(HOLD_RIGHT, n)) p.Type = p.Type == 0 ? 1 : 0;
      PutRect(0, 256, 24 * p.Character, 32, 24, x0 + 16, 8);
      PutRect(0, 160, 112, 192, 16, x0 + 32, 0);
      PutRect(0, 288, p.Type == 1 ? 64 : 80, 96, 16, x0 + 64, 16 + (p.AnimCounter / 3) % 3);
      p.AnimCounter += 1;
      if (Fresh(HOLD_BUTTON1, n) || p.AnimCounter == 480) {
        // The score's last digit counts the continues used (a score held at the limit stays).
        if (p.Score % 10 != 9) AddScore(p, 1);
        // The player re-enters with the chosen character and an empty row of BukiTable.
        InitPlayer(n, p.Character, 0);
        std::memset(BukiTable[n], 0, sizeof BukiTable[n]);
        Play(64 + 4 * p.Character, 0);
      }
      break;
    default:
      break;
  }
}
