// The play scene's construction, the stage start the shell calls and the reading of the
// controls.
#include "qormgame/play_scene.h"

#include <new>

#include "platform/win/keys.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// The play sheet's patterns, defined before the kind table.
constexpr PatternRun kPlayPatterns[] = {
    {0, 2, 96, 96, 80, 0, 80, 48, 0},      // ship of type 0, 1
    {2, 1, 64, 0, 0, 0, 32, 16, 0},        // stream shot kind 1
    {3, 1, 64, 64, 0, 0, 64, 32, 0},       // stream shot kind 6
    {4, 1, 96, 0, 0, 0, 32, 16, 0},        // stream shots kinds 2 and 4
    {5, 1, 96, 16, 0, 0, 32, 16, 0},       // stream shots kinds 3 and 5
    {6, 1, 128, 64, 0, 0, 16, 32, 0},      // stream shots kinds 7, 8
    {7, 1, 64, 32, 0, 0, 32, 32, 0},       // slow shot
    {8, 1, 64, 96, 0, 0, 32, 32, 0},       // homing shot
    {9, 3, 128, 0, 64, 0, 64, 64, 0},      // blast frames
    {12, 1, 256, 64, 0, 0, 64, 64, 0},     // blast frame
    {16, 2, 96, 144, 80, 0, 80, 48, 0},    // flashing ship
    {18, 2, 416, 96, 80, 0, 80, 64, 0},    // hit ship
    {20, 2, 0, 128, 24, 0, 24, 24, 0},     // life icons
    {25, 2, 0, 0, 32, 0, 32, 32, 0},       // ring-shot frames 25, 26
    {27, 2, 0, 32, 32, 0, 32, 32, 0},      // ring-shot frames 27, 28
    {51, 1, 0, 160, 0, 0, 16, 16, 0},      // bullet kind 1
    {52, 1, 32, 64, 0, 0, 32, 32, 0},      // bullet kind 2
    {53, 2, 0, 96, 32, 0, 32, 32, 0},      // bullet kinds 3, 4
    {55, 8, 0, 192, 32, 0, 32, 32, 0},     // bullet kinds 5..12
    {66, 2, 0, 176, 16, 0, 16, 16, 0},     // bullet kinds 16, 17
    {70, 8, 368, 208, 32, 0, 32, 32, 0},   // one strip of eight frames
    {80, 4, 192, 64, 16, 0, 16, 16, 0},    // bullet kinds 30..33
    {988, 1, 368, 208, 0, 0, 256, 32, 0},  // the whole strip
};

// Patterns defined after the kind table: bonus pictures, digits, labels, gauge, letters.
constexpr PatternRun kStatusPatterns[] = {
    {890, 6, 0, 400, 48, 0, 48, 32, 0},     // formation bonus pictures
    {900, 10, 320, 464, 16, 0, 16, 16, 0},  // digits
    {911, 1, 320, 448, 0, 0, 80, 16, 0},    // score label
    {912, 1, 400, 448, 0, 0, 80, 16, 0},    // high-score label
    {920, 1, 0, 239, 0, 0, 320, 16, 0},     // gauge frame
    {921, 1, 0, 224, 0, 0, 256, 8, 0},      // gauge bar
    {995, 5, 480, 432, 32, 0, 32, 48, 0},   // P, A, U, S, E
    {980, 8, 0, 432, 32, 0, 32, 48, 0},     // GAME OVER
};

}  // namespace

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
  playerState = SHIP_STAGESTART;
  playerX = 0;
  playerY = 450;
  playerSpeed = 20;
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
  hiScore = ranking.rows[0].score;
  StartStage(g_Qorm.currentStage);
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

void CPlayScene::PlayTune(const char* fileName) {
  DeleteTune();
  stageMusic = new (std::nothrow) CMidiStreamPlayer(fileName);
  if (stageMusic) stageMusic->Play(1);
}

void CPlayScene::DeleteTune() {
  delete stageMusic;
  stageMusic = nullptr;
}
