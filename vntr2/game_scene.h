// CGameScene: vntr2's play scene: the character select, the stages, the pause screen, the
// continue countdown, the game-over banner and the attract demo, on fixed arrays of game objects.
#pragma once
#include <cstdint>

#include "gamelib/qorm_dd.h"
#include "gamelib/sound_player.h"
#include "gamelib/sprite_table.h"

// PlayPhase values.
constexpr int PLAY_SELECT = 5701;
constexpr int PLAY_MAIN = 6502;
constexpr int PLAY_CONTINUE = 6500;
constexpr int PLAY_PAUSE = 5700;
constexpr int PLAY_GAMEOVER = 5606;

// PlayerState values.
constexpr int PLAYER_ENTER = 2040;
constexpr int PLAYER_ACTIVE = 2041;
constexpr int PLAYER_DYING = 2042;
constexpr int PLAYER_OUT = 2043;
constexpr int PLAYER_CONTINUE_CHARACTER = 2044;
constexpr int PLAYER_CONTINUE_TYPE = 2045;
constexpr int PLAYER_STAGE_CLEAR = 2048;
constexpr int PLAYER_SELECT_CHARACTER = 33044;
constexpr int PLAYER_SELECT_TYPE = 33045;
constexpr int PLAYER_ABSENT = 33046;
constexpr int PLAYER_READY = 33048;

// Number of 32-bit counters in the per-frame input copy.
constexpr int INPUT_SNAPSHOT_COUNT = 48;

// One player (positions and speeds in 1/1024 pixel).
struct Player {
  std::int32_t X, Y;
  std::int32_t VX, VY;
  std::int32_t Character;
  std::int32_t State;
  std::int32_t Lives;
  std::int32_t Visible;
  std::int32_t Score;
  std::int32_t LastScore;
  std::int32_t AnimCell;
  std::int32_t AnimCounter;
  std::int32_t Invulnerable;
  std::int32_t ShotHold;
  std::int32_t ShotFrame;
  std::int32_t LockOn, LockSlot;
  std::int32_t Gauge;
  std::int32_t AuxGauge;
  std::int32_t GaugeRate;
  std::int32_t BombTimer;
  std::int32_t Speed;
  std::int32_t SpeedShow;
  std::int32_t Type;
  std::int32_t Flash;
  std::int32_t StageBonus;
  std::int32_t Joined;
  std::int32_t Misses;
  std::int32_t SmallItems, LargeItems;
  std::int32_t NoContinueClear;
};
static_assert(sizeof(Player) == 31 * sizeof(std::int32_t));

// One animated letter.
struct TextSprite {
  std::int32_t X, Y;
  std::int32_t State;  // 0 free, 1 flying in, 2 holding, 3 falling
  std::int32_t Counter;
  std::int32_t Hold;
  std::int32_t Cell;
};

// A circle drawn by the weapons.
struct CircleRecord {
  std::int32_t X, Y;
  std::int32_t Radius;
  std::int32_t On;
};

class CGameScene : public CSpriteTable, public CSoundPlayer {
 public:
  CGameScene();
  explicit CGameScene(QormDD* screen);
  // Does not free InputSnapshot: the shell does at WM_DESTROY.
  ~CGameScene() override;

  int Init(QormDD* screen);
  // mode STATE_DEMO starts the attract demo; any other mode a live game in which player 1 chooses
  // when mode is not 0, else player 0. The shell sets Difficulty, StartLives and StartStage first.
  int StartGame(int mode);
  // One frame of a live game (STATE_PLAY) or the demo (STATE_DEMO); returns the following state,
  // 0 when the demo is over.
  int Frame(int mode);
  void PutText(int x, int y, int count, const char* text, int hold);
  void DrawText();
  void FadeIn();
  void FadeOut();

  int PlayPhase = 0;
  int PhaseCounter = 0;
  int Rank = 0;
  int RankFraction = 0;
  int StartLives = 0;
  int Difficulty = 0;
  int SmallItemType = 0;
  int LargeItemType = 0;
  int KillCount = 0;
  int DropCount = 0;
  int TargetPlayer = 0;
  int RankSpeed = 0;
  int Stage = 0;
  int StartStage = 0;
  int EscHeld = 0;
  int ScriptIndex = 0;
  int ScriptFrames = 0;
  int ScriptWait = 0;
  Player Players[2] = {};
  TextSprite TextSprites[32] = {};
  int WarningScroll = 0;
  int BgPhase = 0;
  int BgCounter = 0;
  int BgFillColor = 0;
  int WarningTimer = 0;
  int BossGaugeOn = 0;
  int BossMaxHp = 0;
  int BossHp = 0;
  int AllInvulnerable = 0;
  CircleRecord Circles[4] = {};
  int FrameCounter = 0;
  int FadeLevel = 0;
  int FadeStep = 0;
  int FadeTick = 0;
  int BossFlash = 0;
  int TimeStop = 0;
  int BulletClearTimer = 0;
  int Credits = 0;
  int TwoPlayers = 0;

  // The 48 input counters copied at the start of every game frame; allocated by Init.
  std::int32_t* InputSnapshot = nullptr;
};
