// The play scene's entry points: construction, the stage start the shell calls and the reading
// of the controls. Until the stages are built, a play frame returns to the title.
#include "qormgame/play_scene.h"

#include "platform/win/keys.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

CPlayScene::CPlayScene() {
  stageMusic = nullptr;
  input.InitJoystick();
}

CPlayScene::~CPlayScene() {
  delete stageMusic;
  stageMusic = nullptr;
}

void CPlayScene::InitStage() {
  StopSoundEffect(0);
  ClearSprites();
  playerTimer = 0;
  playerState = SHIP_STAGESTART;
  playerX = 0;
  playerY = 450;
  ranking.DefineLetters();
  hiScore = ranking.rows[0].score;
}

std::int32_t CPlayScene::ReadControls() {
  input.Poll();
  if (win::GetAsyncKeyState(win::VK_HOME) & 0x8000) input.Calibrate();
  std::int32_t bits = 0;
  if (input.left) bits |= 1;
  if (input.right) bits |= 2;
  if (input.up) bits |= 4;
  if (input.down) bits |= 8;
  if (input.button1) bits |= 16;
  if (input.button2) bits |= 32;
  return bits;
}

int CPlayScene::Frame() { return SCENE_TITLE; }
