// rollomon's game object: the conveyor, the hand, the pile, scoring and the four game states,
// drawn through the sprite table and heard through its own sound player.
#pragma once
#include <array>
#include <cstdint>

#include "gamelib/game_random.h"
#include "gamelib/simple_input.h"
#include "gamelib/sound_player.h"
#include "gamelib/sprite_table.h"

enum GameState : int { STATE_TITLE = 1000, STATE_PLAY = 1001, STATE_GAME_OVER = 1002, STATE_PAUSE = 1003 };
enum FaceState : int { FACE_CALM = 800, FACE_HAPPY = 801, FACE_DIZZY = 802, FACE_GAME_OVER = 803 };

constexpr std::int32_t kScoreCap = 99999999;
constexpr int kConveyorRecords = 16;
constexpr int kPileSlots = 6;
constexpr int kHistory = 6;
constexpr int kMaxLevel = 50;

struct ConveyorRecord {
  std::int32_t x;  // 1/1024 pixel
  int kind;        // 0 empty, 1-6 pieces, 7-12 junk
};

class CCatchGame : public CSpriteTableMini, public CSoundPlayer {
 public:
  explicit CCatchGame(QormDD* screen);

  int Init();
  int Frame();
  int DrawBackground();
  int LoadLevelPicture();
  int MoveCatcher();
  int SpawnPiece();
  int MovePieces();
  int CheckCombo();
  int BankBonus();

  CSimpleInput* input = nullptr;
  int state = STATE_TITLE;
  std::int32_t score = 0;
  std::int32_t hiScore = 0;
  int face = FACE_CALM;
  std::int32_t handX = 0;
  std::int32_t handY = 0;
  int handPosition = 0;
  int grab = 0;
  int faceTimer = 0;
  std::array<ConveyorRecord, kConveyorRecords> conveyor{};
  std::array<int, kPileSlots> pile{};
  int pileCount = 0;
  int level = 0;
  std::int32_t caught = 0;
  std::int32_t speed = 0;
  std::int32_t baseSpeed = 0;
  std::int32_t beltOffset = 0;
  std::int32_t rollerOffset = 0;
  std::int32_t spawnAccumulator = 0;
  int nextRecord = 0;
  int slowDown = 0;
  std::array<int, kHistory> history{};
  std::int32_t bonus = 0;
  int bonusTimer = 0;
  int escapeCounter = 0;
  // Field pictures to draw again after the next flip, so both buffers of the flip show them.
  int fieldRedraw = 0;
  CGameRandom random;

 private:
  void AddScore(std::int32_t points);
  void DrawFace();
  void DrawPile();
  void PlayStep();
  void TitleStep();
  void GameOverStep();
  void PauseStep();
  void StartGame();
  void PushOntoPile(int kind);
  void MarkPileSlot(int slot);
  void DrawConveyorSurface();
};
