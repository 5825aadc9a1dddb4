// CGameScene's play phases: the stage being played (with rank growth and the boss warning), the
// pause screen, the continue countdown and the game-over banner.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "platform/win/keys.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace {

// The high bit of GetAsyncKeyState is set while the key is down.
bool KeyDown(int vk) { return (static_cast<std::uint16_t>(win::GetAsyncKeyState(vk)) & 0x8000) != 0; }

}  // namespace

int CGameScene::MainPhase() {
  PhaseCounter = 0;
  // A fresh Escape press pauses, except while AllInvulnerable is set.
  if (EscHeld == 1 && AllInvulnerable == 0) PlayPhase = PLAY_PAUSE;
  if (TimeStop != 1) {
    PlayerRutine(0);
    PlayerRutine(1);
  }
  // The target is the player with the smaller X, and player 0 on a tie.
  TargetPlayer = Players[0].X > Players[1].X ? 1 : 0;

  // Rank grows by (1 + Difficulty) / 8 a frame and wraps back from above 524288.
  RankFraction += 1 + Difficulty;
  // The sum is taken unsigned so it wraps instead of overflowing. For example, at Difficulty 3 the
  // fraction gains 4 a frame, so rank rises by 1 every second frame. RankSpeed is 4200 at rank
  // 128000.
  Rank = static_cast<int>(static_cast<std::uint32_t>(Rank) + static_cast<std::uint32_t>(RankFraction >> 3));
  RankFraction %= 8;
  if (Rank > 524288) Rank = 454144;
  RankSpeed = Rank / 128 + 3200;

  BukiRutine();
  StageRutine();
  FormationRutine();
  EnemyRutine();
  EnemyBulletRutine();
  BackgroundRutine();
  DrawWarning();
  DrawListRestore();
  return 0;
}

void CGameScene::DrawWarning() {
  if (WarningTimer <= 0) return;
  if (WarningTimer % 60 == 4) Play(61, 0);
  if (WarningTimer >= 128) {
    if (WarningTimer % 2 == 1) {
      WarningScroll -= 8;
      // The 352-wide band is drawn at three offsets so it stays covered while it scrolls 8 pixels
      // every odd frame.
      if (WarningScroll < -44) WarningScroll = 288;
      for (int y : {176, 272})
        for (int x : {WarningScroll + 352, WarningScroll, WarningScroll - 352})
          PutRect(9, 0, 64, 352, 32, x, y);
      DrawTornLogo();
    }
  } else {
    DrawTornLogo();
    if (WarningTimer % 2 == 1) {
      PutRect(9, 368, 0, 272, 24, 184, 272);
      PutRect(9, 0, 96 + 32 * Stage, 304, 24, 168, 292);
      PutRect(9, 368, 24, 272, 24, 184, 312);
    }
  }
  WarningTimer -= 1;
}

void CGameScene::DrawTornLogo() {
  // The logo's 64 rows are drawn as rows 0..r-1 and r+2..63 at x 136, while rows r and r+1 are
  // pushed to a random x in 72..199.
  const int r = Rand() % 63;
  PutRect(9, 0, 0, 368, r, 136, 208);
  PutRect(9, 0, r, 368, 1, 72 + Rand() % 128, 208 + r);
  PutRect(9, 0, r + 1, 368, 1, 72 + Rand() % 128, 209 + r);
  PutRect(9, 0, r + 2, 368, 62 - r, 136, 210 + r);
}

int CGameScene::PausePhase() {
  if (EscHeld == 1) PlayPhase = PLAY_MAIN;
  if (KeyDown(win::VK_TAB)) return STATE_QUIT;
  // The capture is written on every frame Enter is held.
  if (KeyDown(win::VK_RETURN)) g_pInput->SaveCapture("vntr2_2.cap");
  BackgroundRutine();
  DrawListRestore();
  PhaseCounter = (PhaseCounter + 1) % 127;
  PutFolded(9, 368, 48, 192, 80, 224, 240, std::sin(PhaseCounter / 20.0), 0);
  return 0;
}

int CGameScene::GameOverPhase() {
  for (Player& p : Players) {
    p.X = 320 * 1024;
    p.Y = 240 * 1024;
  }
  BukiRutine();
  EnemyRutine();
  EnemyBulletRutine();
  BackgroundRutine();
  DrawListRestore();
  PhaseCounter += 1;
  const int k = PhaseCounter < 36 ? PhaseCounter : 36;
  PutFolded(9, 0, 288, 288, 64, 176, 240, std::sin(k * std::numbers::pi / 8), 1);
  QormDD* screen = GetScreen();
  if (PhaseCounter > 220 && screen)
    screen->SetPaletteFade(255 - (240 - PhaseCounter) * 12, 255, 255, 255, 0, 255);
  if (PhaseCounter > 400) {
    SetFillColor(255);
    Clear();
    Present(g_BltWait);
    return STATE_ENDING;
  }
  if (PhaseCounter > 240) {
    SetFillColor(255);
    Clear();
    Present(g_BltWait);
    // With no credits left, the stock gains one.
    if (Credits < 1) g_CreditStock += 1;
    return STATE_TITLE;
  }
  return 0;
}

int CGameScene::ContinuePhase() {
  PhaseCounter += 1;
  BackgroundRutine();
  DrawListRestore();
  PhaseCounter += 1;
  if (Credits < 1) PhaseCounter = 1261;
  // The counter advances 2 a frame, so each digit shows for 63 frames. A fresh button 2 jumps to
  // the next multiple of 126, and no credits jumps straight past 1260 to game over.
  if (Fresh(HOLD_BUTTON2, 0) || Fresh(HOLD_BUTTON2, 1)) PhaseCounter += 126 - PhaseCounter % 126;
  if (Players[0].State == PLAYER_OUT && Players[1].State == PLAYER_OUT) {
    const double s = std::sin((PhaseCounter % 126) / 20.0);
    PutFolded(9, 0, 352, 400, 64, 96, 240, s, 1);
    // Ten digits on the sheet; the count past the last one shows none.
    const int digit = PhaseCounter / 126;
    // digit = PhaseCounter / 126 gives 0..9, and 10 shows no digit.
    if (digit <= 9) PutFolded(9, 64 * digit, 416, 64, 64, 496, 240, s, 1);
    PutRect(9, 352, 320, 288, 32, 176, 272);
    if (g_CreditStock > 9) {
      PutRect(0, 448, 320, 192, 16, 208, 416);
    } else {
      PutRect(0, 128, 80, 96, 16, 256, 416);
      if (Credits >= 0 && Credits <= 9) PutCell(368, 416, 960 + Credits, TARGET_BACKBUFFER, 1);
    }
  } else {
    // The countdown only runs while both players are out; otherwise it restarts from 0.
    PhaseCounter = 0;
  }
  if (PhaseCounter > 1260) {
    if (g_pBgm) g_pBgm->Stop();
    PlayAtBgmVolume(60, 0);
    PlayPhase = PLAY_GAMEOVER;
    PhaseCounter = 0;
  }
  return 0;
}
