// The play scene's construction, the stage start the shell calls and the reading of the
// controls.
#include "qormgame/play_scene.h"

#include <new>

#include "platform/win/keys.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/pattern_tables.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

CPlayScene::CPlayScene() {
  stageMusic = nullptr;
  input.InitJoystick();
}

CPlayScene::~CPlayScene() { DeleteTune(); }

void CPlayScene::InitStage() {
  StopSoundEffect(0);
  ClearSprites();
  DefinePatterns(kPlayPatterns);
  InitKindTable();
  DefinePatterns(kStatusPatterns);
  playerTimer = 0;
  // The first Frame turns this into SHIP_ENTER and runs the fly-in step at once, starting from (0,
  // 450) with x speed 20.
  playerState = SHIP_STAGESTART;
  playerX = 0;
  playerY = 450;
  playerSpeed = 20;
  // Every shot and bullet is freed (kind 0) so none from the previous stage carries over.
  for (PlayerShot& s : shots) {
    s.kind = 0;
    s.x = 0;
    s.y = 0;
    s.dx = 0;
    s.dy = 0;
    s.slot = 0;
    s.pattern = 0;
  }
  for (BulletSlot& b : bullets) {
    b.kind = 0;
    b.dx = 0;
    b.dy = 0;
    b.x = 0;
    b.y = 0;
  }
  ranking.DefineLetters();
  // The shown high score starts from the ranking's top row; Frame raises it whenever score passes
  // it.
  hiScore = ranking.rows[0].score;
  StartStage(g_Qorm.currentStage);
}

std::int32_t CPlayScene::ReadControls() {
  input.Poll();
  // Holding Home calibrates the input again on every frame it is held.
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

void CPlayScene::PlayTune(const char* fileName) {
  // The old tune goes first; if the allocation fails, stageMusic stays null and no tune plays.
  DeleteTune();
  stageMusic = new (std::nothrow) CMidiStreamPlayer(fileName);
  if (stageMusic) stageMusic->Play(1);
}

void CPlayScene::DeleteTune() {
  // Deleting null does nothing, so this may run when no tune is loaded, as the destructor may do.
  delete stageMusic;
  stageMusic = nullptr;
}
