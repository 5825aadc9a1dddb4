// One frame of play: the pause key, the ship's states (fly-in, play, fall, game over, name entry,
// ranking, stage-clear exit), gauge and fire control, the hit, rank, extends and status display.
#include <algorithm>
#include <cstdlib>

#include "platform/win/keys.h"
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

bool KeyDown(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

// The score above which extend n (0..2) is given.
constexpr std::int32_t kExtendScores[3] = {500000, 2000000, 4000000};

// Life icons shown at most: the icon slots 96..99 end where bullet 0's slot 100 begins.
constexpr std::int32_t kLifeIcons = 4;

constexpr std::int32_t kGaugeMax = 512;

// What a control mode asks of the charge gauge: the ring burst of a fresh button 2 and the charged
// shot of a fresh button 1 (cost 0: the mode has none), each followed by frames in which the gauge
// does not fill; and a free charged shot in frame heldShotAt of every heldShotEvery frames the fire
// is held (every 0: none).
struct ControlMode {
  std::int32_t burstCost, burstHoldOff;
  std::int32_t shotCost, shotHoldOff;
  std::int32_t heldShotEvery, heldShotAt;
};
constexpr ControlMode kControlModes[] = {
    {511, 48, 0, 0, 20, 15},  // 0: the burst, and a charged shot in every 20 frames of held fire
    {319, 48, 32, 8, 0, 0},   // 1: a cheaper burst and charged shots on demand
    {0, 0, 16, 10, 0, 0},     // 2: cheaper charged shots, no burst
};
constexpr ControlMode kNoControlMode = {0, 0, 0, 0, 0, 0};

const ControlMode& ModeOf(std::int32_t controlMode) {
  return controlMode >= 0 && controlMode < static_cast<std::int32_t>(std::size(kControlModes))
             ? kControlModes[controlMode]
             : kNoControlMode;
}

}  // namespace

std::int32_t CPlayScene::CheckPause() {
  if (KeyDown(win::VK_F1)) {
    if (pauseKeyLatch == 0) {
      paused = 1 - paused;
      pauseKeyLatch = 1;
      for (int i = 95; i <= 99; ++i) SetSprite(i, 0, 0, 0, 0);
      for (int i = 0; i < 5; ++i) pauseLetterY[i] = 200;
      pauseWaveSpeed = 4;
    }
  } else {
    pauseKeyLatch = 0;
  }
  if (paused != 1) return 0;
  if (KeyDown(win::VK_DELETE)) {
    lives = 0;
    playerState = SHIP_FALL;
    return 0;
  }
  for (int i = 5; i >= 1; --i) pauseLetterY[i] = pauseLetterY[i - 1];
  if (pauseLetterY[0] < 190) pauseWaveSpeed += 1;
  if (pauseLetterY[0] > 210) pauseWaveSpeed -= 1;
  pauseLetterY[0] += pauseWaveSpeed;
  for (int i = 0; i < 5; ++i) SetSprite(95 + i, 240 + 32 * i, pauseLetterY[i], 995 + i, 1);
  return 1;
}

void CPlayScene::DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y, std::int32_t group,
                            std::int32_t step) {
  // Every int32 has at most ten digits, so the group's ten slots hold any value; a negative
  // value shows 0.
  std::int64_t v = value < 0 ? 0 : value;
  int n = 0;
  do {
    SetSprite(group * 10 + n, x - n * step, y, 900 + static_cast<int>(v % 10), 1);
    v /= 10;
    ++n;
  } while (v != 0 && n < 10);
  for (int i = n; i < 10; ++i) SetSprite(group * 10 + i, 0, 0, 0, 0);
}

int CPlayScene::Frame() {
  if (playerState == SHIP_PLAY || playerState == SHIP_ENTER || playerState == SHIP_FALL) {
    if (CheckPause() == 1) return SCENE_PLAY;
  }
  if (stageBannerTimer != 0) DrawStageBanner();

  switch (playerState) {
    case SHIP_STAGESTART:
      playerState = SHIP_ENTER;
      [[fallthrough]];
    case SHIP_ENTER:
      ShipEnterStep();
      break;
    case SHIP_PLAY:
      ShipPlayStep();
      break;
    case SHIP_FALL:
      ShipFallStep();
      break;
    case SHIP_GAMEOVER:
      GameOverStep();
      break;
    case SHIP_STAGEEXIT:
      if (StageExitStep()) return SCENE_LOADSTAGE;
      break;
    default:
      break;
  }

  playerCentreX = playerX + 36;
  playerCentreY = playerY + 24;
  UpdateShots();
  UpdateStage();

  rank = SatAdd(rank, level);
  if (rank > 320000) rank = 280000;
  if (score > hiScore) hiScore = score;
  DrawStatus();

  objectHit = UpdateObjects();
  bulletHit = UpdateBullets();
  CheckShipHit();
  GiveExtends();
  DrawShip();

  g_Render.bgScroll = WrapAdd(g_Render.bgScroll, scrollSpeed);
  g_Render.bgOff = bgMode;
  return NameEntryAndRankingStep();
}

// The fly-in from the lower left: the gauge starts almost full and play begins above y 240.
void CPlayScene::ShipEnterStep() {
  chargeGauge = 480;
  gaugeHoldOff = 0;
  fireHoldTimer = 0;
  fireHoldFrames = 0;
  playerY -= 8;
  playerX += playerSpeed;
  playerSpeed -= 1;
  if (playerY < 240) {
    playerState = SHIP_PLAY;
    playerTimer = 80;
  }
}

// Play: the ship moves, the held button streams shots, and the control mode decides the ring
// burst and the charged shot.
void CPlayScene::ShipPlayStep() {
  inputBits = ReadControls();
  MovePlayer(inputBits);
  // Fresh presses are taken before the charged shot and the ring burst poll again.
  const bool button1Fresh = input.button1 == 1;
  const bool button2Fresh = input.button2 == 1;
  if (input.button1 != 0) {
    fireHoldTimer = 8;
  } else if (fireHoldTimer > 0) {
    fireHoldTimer -= 1;
  }
  if (fireHoldTimer == 0) {
    fireHoldFrames = 0;
    chargeGauge += 1;
  } else {
    fireHoldFrames = SatAdd(fireHoldFrames, 1);
    FireStream();
  }
  const ControlMode& mode = ModeOf(controlMode);
  if (button2Fresh && mode.burstCost > 0 && chargeGauge > mode.burstCost) {
    chargeGauge -= mode.burstCost;
    gaugeHoldOff = mode.burstHoldOff;
    FireRingBurst();
  }
  const bool charged = (button1Fresh && mode.shotCost > 0 && chargeGauge > mode.shotCost) ||
                       (mode.heldShotEvery > 0 && fireHoldFrames % mode.heldShotEvery == mode.heldShotAt);
  if (charged) {
    FireShot();
    if (mode.shotCost > 0) {
      chargeGauge -= mode.shotCost;
      gaugeHoldOff = mode.shotHoldOff;
    }
    PlaySoundEffect(3 + shipType, playerCentreX);
  }
  if (playerTimer > 0) playerTimer -= 1;
}

// The fall after a hit: below the screen a life is spent, or the game is over.
void CPlayScene::ShipFallStep() {
  playerY += playerSpeed;
  playerSpeed += 1;
  noMiss = 0;
  if (playerY > 480) {
    playerX = 0;
    playerY = 450;
    playerSpeed = 20;
    if (lives == 0) {
      DeleteTune();
      playerState = SHIP_GAMEOVER;
      playerTimer = 250;
      playerY = 500;
    } else {
      playerState = SHIP_ENTER;
      lives -= 1;
      PlaySoundEffect(11, 0);
    }
  }
}

// The game-over letters rise; at the end of the count the score goes into the ranking.
void CPlayScene::GameOverStep() {
  const std::int32_t y = 450 - std::max(2 * playerTimer, 250);
  for (int i = 0; i < 8; ++i) SetSprite(80 + i, (i < 4 ? 188 : 196) + 32 * i, y, 980 + i, 1);
  if (playerTimer == 225) PlaySoundEffect(51, 320);
  if (playerTimer == 0) {
    ranking.Insert(score, shipType);
    playerState = SHIP_NAMEENTRY;
    PlayTune("name.mds");
  } else {
    playerTimer -= 1;
  }
}

// The stage-clear exit to the right; true when the next stage is to be loaded.
bool CPlayScene::StageExitStep() {
  DrawClearBanner();
  playerX += exitSpeed / 8;
  exitSpeed += 1;
  if (exitSpeed > 0) exitSpeed += 2;
  if (playerX > 640) {
    // The banner's count is taken at or below 0, so the exit goes on even when the ship
    // passes the edge after the banner's last frame.
    if (g_Render.fadeCounter == 0 && clearBannerTimer <= 0) {
      if (round > 1 && g_Qorm.currentStage >= 5) {
        round = 9999;
        ranking.Insert(score, shipType);
        playerState = SHIP_NAMEENTRY;
      } else {
        StartFadeOut();
      }
    }
    if (g_Render.fadeCounter > 15) {
      if (g_Qorm.currentStage >= 5) {
        g_Qorm.currentStage = 1;
        rank = SatAdd(rank, WrapMul(level + 1, 25000));
        round += 1;
      } else {
        g_Qorm.currentStage += 1;
        if (noMiss == 1) score = SatAdd(score, WrapMul(level, 100000));
      }
      return true;
    }
  }
  return false;
}

// The scores, the life icons and the charge gauge; the gauge fills unless held off.
void CPlayScene::DrawStatus() {
  DrawNumber(score, 160, 12, 0, 16);
  SetSprite(91, 70, 0, 911, 1);
  DrawNumber(hiScore, 360, 12, 1, 16);
  SetSprite(92, 270, 0, 912, 1);
  for (int i = 0; i < kLifeIcons; ++i) {
    if (i < lives) {
      SetSprite(96 + i, 16 * i, 8, 20 + shipType, 1);
    } else {
      SetSprite(96 + i, 0, 0, 0, 0);
    }
  }
  SetSprite(93, 24, 464, 920, 1);

  if (gaugeHoldOff > 0) {
    gaugeHoldOff -= 1;
  } else {
    chargeGauge += 1;
  }
  chargeGauge = std::clamp(chargeGauge, 0, kGaugeMax);
  scoreMultiplier = 1;
  SetPattern(921, 0, 224, chargeGauge / 2, 8, 0);
  SetSprite(94, 84, 468, 921, 1);
}

// A touch by an object or a bullet while the ship can be hit: it explodes and falls.
void CPlayScene::CheckShipHit() {
  if ((objectHit == 1 || bulletHit == 1) && playerTimer == 0 && playerState == SHIP_PLAY) {
    SpawnExplosion(playerX, playerY);
    rank -= 3000;
    if (rank < 0) rank = 0;
    playerState = SHIP_FALL;
    playerSpeed = -8;
    PlaySoundEffect(34 + shipType, playerCentreX);
  }
}

// A life for each extend score passed.
void CPlayScene::GiveExtends() {
  for (int n = 0; n < 3; ++n) {
    if (extendsGiven == n && score > kExtendScores[n]) {
      lives = SatAdd(lives, 1);
      extendsGiven += 1;
      PlaySoundEffect(15, 320);
    }
  }
}

// The ship: its falling picture, or blinking while it cannot be hit.
void CPlayScene::DrawShip() {
  std::int32_t shipPattern = shipType;
  if (playerState == SHIP_FALL) {
    shipPattern = 18 + shipType;
  } else if (playerTimer > 0 && playerTimer % 2 == 1) {
    shipPattern = 16 + shipType;
  }
  SetSprite(400, playerX, playerY, shipPattern, 1);
}

// Name entry after the game, then the ranking until it fades out; the scene code of the frame.
int CPlayScene::NameEntryAndRankingStep() {
  if (playerState == SHIP_NAMEENTRY) {
    for (int i = 0; i < 200; ++i) SetSprite(i, 0, 0, 0, 0);
    ReadControls();
    ranking.SetInput(input);
    if (ranking.EnterName() == 0) {
      playerState = SHIP_RANKING;
      playerTimer = 200;
      g_Render.fadeCounter = 0;
      ranking.Save();
    }
  }
  if (playerState == SHIP_RANKING) {
    for (int i = 0; i < 200; ++i) SetSprite(i, 0, 0, 0, 0);
    playerTimer -= 1;
    ranking.DrawAll();
    ReadControls();
    if (g_Render.fadeCounter == 0 && input.button1 == 1) playerTimer = -1;
    if (playerTimer < 0) {
      StartFadeOut();
      playerTimer = 9999;
    }
    if (g_Render.fadeCounter > 15) {
      DeleteTune();
      return round == 9999 ? SCENE_ENDING : SCENE_TITLE;
    }
  }
  return SCENE_PLAY;
}
