// CGameScene's character select: the drifting backdrop, the start countdown and each player's
// character and type menus in its half of the screen.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gamelib/input_device.h"
#include "platform/win/keys.h"
#include "vntr2/game_scene.h"
#include "vntr2/game_scene_tables.h"
#include "vntr2/vntr2.h"

namespace {

// Wraps into 0..period-1, so that a drifting object re-enters from the other side.
int Wrap(int value, int period) {
  // % keeps the sign of value, so a negative remainder is moved up by one period: Wrap(-5, 320) is
  // 315.
  const int r = value % period;
  return r < 0 ? r + period : r;
}

bool Decided(int state) { return state == PLAYER_READY; }

}  // namespace

// Runs one frame of the select screen. It draws the backdrop, counts down once the players are
// decided, and at the end of the count starts the stage.
int CGameScene::SelectPhase() {
  SetFillColor(102);
  Clear();
  // The band scrolls 3 pixels a frame and repeats every 320.
  BgCounter = (BgCounter + 3) % 320;
  SetCell(1019, 480, 0, 160, 96, 3);
  for (int i = 0; i < 8; ++i) {
    BgObject& o = BgObjects[i];
    // Positions are in 1/1024 pixel, and the sum is taken unsigned so that an overflow wraps
    // rather than being undefined. 819200 and 589824 are 800 and 576 pixels, drawn shifted by -160
    // and -96, so objects leave and re-enter off screen.
    o.X = Wrap(static_cast<int>(static_cast<std::uint32_t>(o.X) + static_cast<std::uint32_t>(o.VX)), 819200);
    o.Y = Wrap(static_cast<int>(static_cast<std::uint32_t>(o.Y) + static_cast<std::uint32_t>(o.VY)), 589824);
    PutCell(o.X / 1024 - 160, o.Y / 1024 - 96, 1019, TARGET_BACKBUFFER, 1);
  }
  SetCell(1019, 0, 432, 320, 48, 3);
  // Three copies 320 apart keep the 320-wide strip covering the width for any BgCounter from 0 to
  // 319.
  for (int x : {BgCounter + 320, BgCounter - 320, BgCounter}) PutCell(x, 216, 1019, TARGET_BACKBUFFER, 0);
  SetCell(1019, 480, 336, 160, 24, 3);
  PutCell(0, 216, 1019, TARGET_BACKBUFFER, 1);
  SetCell(1019, 480, 360, 160, 24, 3);
  PutCell(480, 240, 1019, TARGET_BACKBUFFER, 1);

  const int s0 = Players[0].State, s1 = Players[1].State;
  // The countdown starts when every player taking part is ready and at least one is. While this
  // holds, the counter gains 2 a frame here and below, so from 0 it reads 2, 4, and so on,
  // reaching 72 (the fade) at the 36th frame and passing 96 at the 49th.
  if ((Decided(s0) && (Decided(s1) || s1 == PLAYER_ABSENT)) || (Decided(s1) && s0 == PLAYER_ABSENT))
    PhaseCounter += 1;
  if (PhaseCounter > 0) {
    PhaseCounter += 1;
    if (PhaseCounter == 72) FadeOut();
    if (PhaseCounter > 96) {
      // The high bit of GetAsyncKeyState means Enter is down at this moment, so holding it as the
      // stage starts turns on input recording.
      if (static_cast<std::uint16_t>(win::GetAsyncKeyState(win::VK_RETURN)) & 0x8000)
        g_pInput->StartRecording();
      Stage = StartStage;
      LoadStage(Stage);
      LoadBackground(Stage);
      PlayPhase = PLAY_MAIN;
      // Ready players are set up with their chosen characters, and the rest are set out of the
      // game.
      for (int n = 0; n < 2; ++n) {
        Player& p = Players[n];
        if (p.State == PLAYER_READY) {
          InitPlayer(n, p.Character, 0);
          p.Joined = 1;
        } else {
          p.State = PLAYER_OUT;
          p.Joined = 0;
        }
      }
    }
  }
  return 0;
}

// Runs one frame of player n's menu in its half of the screen, with player 1 drawn 256 pixels
// below player 0. Returns STATE_TITLE when both players are absent and 0 otherwise.
int CGameScene::SelectMenu(int n) {
  Player& p = Players[n];
  const Player& other = Players[1 - n];
  const int top = 256 * n;
  auto setCell = [this](const SelectCell& c) { SetCell(c.Cell, c.X, c.Y, c.Width, c.Height, kSelectSlot); };
  // The chosen character's portrait and name (the character may change below).
  auto portrait = [&p] { return kSelectPortraitCells[p.Character & 3].Cell; };
  auto name = [&p] { return kSelectNameCells[p.Character & 3].Cell; };
  switch (p.State) {
    case PLAYER_SELECT_CHARACTER: {
      for (int i = 0; i < 4; ++i) {
        setCell(kSelectNameCells[i]);
        setCell(kSelectPortraitCells[i]);
      }
      p.Visible = 0;
      // The other player's character is skipped while that player takes part.
      const bool blocks = other.State != PLAYER_ABSENT;
      bool moved = false;
      if (Fresh(HOLD_LEFT, n)) {
        // & 3 wraps both ways in two's complement: 0 - 1 gives 3, and 3 + 1 gives 0.
        p.Character = (p.Character - 1) & 3;
        p.AnimCounter = 0;
        moved = true;
      }
      // A collision steps once more in the same direction, and this runs even without a press.
      // With one other player only one character is taken, so one extra step always lands on a
      // free one.
      if (blocks && p.Character == other.Character) p.Character = (p.Character - 1) & 3;
      if (Fresh(HOLD_RIGHT, n)) {
        p.Character = (p.Character + 1) & 3;
        p.AnimCounter = 0;
        moved = true;
      }
      if (blocks && p.Character == other.Character) p.Character = (p.Character + 1) & 3;
      if (moved) InitPlayer(n, p.Character, 1);
      if (Fresh(HOLD_BUTTON1, n)) {
        InitPlayer(n, p.Character, 1);
        p.AnimCounter = 12;
        p.State = PLAYER_SELECT_TYPE;
        p.Type = 1;
      } else if (Fresh(HOLD_BUTTON2, n)) {
        p.State = PLAYER_ABSENT;
      }
      p.AnimCounter += 1;
      if (p.AnimCounter > 12) p.AnimCounter = 12;
      // The portrait slides in from the left: at counter 1, k is 11 and x is 64 - 242 = -178, and
      // at 12 it rests at 64.
      const int k = 12 - p.AnimCounter;
      PutCell(64 - 2 * k * k, top + 16, portrait(), TARGET_BACKBUFFER, 1);
      PutCell(128, top + 192, name(), TARGET_BACKBUFFER, 1);
      break;
    }
    case PLAYER_SELECT_TYPE: {
      p.Visible = 0;
      PutCell(64, top + 16, portrait(), TARGET_BACKBUFFER, 1);
      PutCell(128, top + 192, name(), TARGET_BACKBUFFER, 1);
      for (const SelectCell& c : kSelectTypeCells) setCell(c);
      if (Fresh(HOLD_LEFT, n) || Fresh(HOLD_RIGHT, n)) p.AnimCounter = 0;
      p.AnimCounter += 1;
      // Counts 1 to 8 after a left or right press, then jumps to 12. Entering this state at 12
      // keeps it there, so the type flips only after a press.
      if (p.AnimCounter > 8) p.AnimCounter = 12;
      if (p.AnimCounter == 6) p.Type = p.Type == 0 ? 1 : 0;
      // The card turns edge-on at 6, where the type changes, and lies flat again at 12.
      const int w = p.AnimCounter == 12
                        ? 512
                        : static_cast<int>((1 - std::sin(p.AnimCounter * std::numbers::pi / 12)) * 512);
      for (int i = 0; i < 80; ++i)
        PutCell(480 + ((i - 40) * w) / 256, top + 80, 1024 + i + 80 * p.Type, TARGET_BACKBUFFER, 0);
      // Confirming is refused mid-turn, and the sound played is 64 plus four per character.
      if (Fresh(HOLD_BUTTON1, n) && p.AnimCounter == 12) {
        p.State = PLAYER_READY;
        Play(64 + 4 * p.Character, 0);
      } else if (Fresh(HOLD_BUTTON2, n)) {
        p.State = PLAYER_SELECT_CHARACTER;
      }
      break;
    }
    case PLAYER_ABSENT:
      p.Visible = 0;
      PutRect(3, 0, 384, 240, 48, 200, top + 80);
      // Joining is closed once the countdown has started.
      if (PhaseCounter == 0 && Fresh(HOLD_BUTTON1, n)) {
        p.AnimCounter = 0;
        p.State = PLAYER_SELECT_CHARACTER;
        if (p.Character == other.Character && other.State != PLAYER_ABSENT)
          p.Character = (p.Character + 1) % 4;
      }
      // Uses the state after any join above, so a player who has just joined keeps the screen
      // open.
      if (p.State == PLAYER_ABSENT && other.State == PLAYER_ABSENT) {
        Clear();
        Present(1);
        return STATE_TITLE;
      }
      break;
    case PLAYER_READY:
      p.Visible = 0;
      PutCell(64, top + 16, portrait(), TARGET_BACKBUFFER, 1);
      PutCell(128, top + 192, name(), TARGET_BACKBUFFER, 1);
      PutCell(400, top + 80, kSelectTypeCells[p.Type == 1 ? 1 : 0].Cell, TARGET_BACKBUFFER, 0);
      PutRect(3, 240, 384, 192, 48, 144, top + 144);
      break;
    default:
      break;
  }
  return 0;
}
