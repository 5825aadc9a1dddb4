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

// Adds points to a player's score, counted in 64 bits and held to the 32-bit range (never wraps).
void AddScore(Player& p, std::int64_t points);

// Weapon object of a player (positions, speeds and sizes in 1/1024 pixel).
struct Buki {
  std::int32_t X, Y;
  std::int32_t VX, VY;
  std::int32_t Kind;  // 0 = free record
  std::int32_t Cell;  // within the owner's block of 64 cells
  std::int32_t HitDX, HitDY;
  std::int32_t HitW, HitH;
  std::int32_t Damage;
  std::int32_t Work0, Work1, Work2;
  std::int32_t Cancel;
  std::int32_t Pierce;
  std::int32_t Chain;
};
static_assert(sizeof(Buki) == 17 * sizeof(std::int32_t));

// Start values every new enemy of a type copies.
struct EnemyType {
  std::int32_t Score;
  std::int32_t Hp;
  std::int32_t Flags;
  std::int32_t HitDX, HitDY, HitW, HitH;  // 1/1024 pixel
  std::int32_t Cell;
  std::int32_t Link;
};
static_assert(sizeof(EnemyType) == 9 * sizeof(std::int32_t));

// One enemy slot: enemies, boss parts, explosions, sparks, items and pop-ups.
struct Enemy {
  std::int32_t X, Y;
  std::int32_t VX, VY;
  std::int32_t Type;  // 0 = free slot
  std::int32_t Cell;
  std::int32_t HitDX, HitDY;
  std::int32_t HitW, HitH;
  std::int32_t Score;
  std::int32_t Hp;
  std::int32_t MaxHp;
  std::int32_t Flags;
  std::int32_t Event;  // StageEvent slot, -1 for none
  std::int32_t Parent;
  std::int32_t Child;
  std::int32_t Link;
  std::int32_t Timer;
  std::int32_t Work1, Work2, Work3, Work4, Work5, Work6, Work7;
  std::int32_t Age;
};
static_assert(sizeof(Enemy) == 27 * sizeof(std::int32_t));

// EnemyFlag bits.
constexpr int EF_NOTARGET = 0x1;
constexpr int EF_NOCONTACT = 0x2;
constexpr int EF_ITEM = 0x4;
constexpr int EF_OFFSCREEN = 0x8;
constexpr int EF_BIGBLAST = 0x10;
constexpr int EF_TIMEOUT = 0x20;
constexpr int EF_SPEEDBONUS = 0x40;
constexpr int EF_HOLDSCRIPT = 0x80;
constexpr int EF_ALTBLAST = 0x100;
constexpr int EF_WRECK = 0x200;
constexpr int EF_NODROP = 0x400;
constexpr int EF_BOSS = 0x800;
constexpr int EF_CLEARBULLETS = 0x1000;
constexpr int EF_REPLACEABLE = 0x2000;
constexpr int EF_WRECK49 = 0x4000;

// One enemy bullet or falling score item (1/1024 pixel).
struct EnemyBullet {
  std::int32_t X, Y;
  std::int32_t VX, VY;
  std::int32_t Type;  // 0 = free record
  std::int32_t Cell;
  std::int32_t Work0, Work1;
};
static_assert(sizeof(EnemyBullet) == 8 * sizeof(std::int32_t));

// A running stage event: a formation or the stage-clear sequence.
struct StageEvent {
  std::int32_t Command;  // 0 = free record
  std::int32_t Killed;
  std::int32_t Gone;
  std::int32_t Bonus;
  std::int32_t Total;
  std::int32_t Tick;
  std::int32_t Spawned;
  std::int32_t X, Y;
};
static_assert(sizeof(StageEvent) == 9 * sizeof(std::int32_t));

// One timed command of a stage script.
struct StageScriptEntry {
  std::int32_t Delay;
  std::int32_t Command;
  std::int32_t X, Y;
  std::int32_t MinDifficulty;
};

// A background object: position and speed in 1/1024 pixel unless a stage uses a word as a counter.
struct BgObject {
  std::int32_t X, Y;
  std::int32_t VX, VY;
  std::int32_t A, B;
};

// One animated letter.
struct TextSprite {
  std::int32_t X, Y;
  std::int32_t State;  // 0 free, 1 flying in, 2 holding, 3 falling
  std::int32_t Counter;
  std::int32_t Hold;
  std::int32_t Cell;
};

// A circle drawn by the weapons (pixels).
struct CircleRecord {
  std::int32_t X, Y;
  std::int32_t Radius;
  std::int32_t On;
};

// Pool sizes.
constexpr int BUKI_COUNT = 96;
constexpr int ENEMY_TYPE_COUNT = 300;
constexpr int ENEMY_COUNT = 400;
constexpr int ENEMY_BULLET_COUNT = 320;
constexpr int STAGE_EVENT_COUNT = 32;
constexpr int BG_OBJECT_COUNT = 16;
constexpr int BG_TABLE_COUNT = 300;
constexpr int TEXT_SPRITE_COUNT = 32;

// Stage value while the character-select backdrop is loaded.
constexpr int STAGE_SELECT = 1010;
// A CreateBuki coordinate standing for the owner's own X or Y.
constexpr int POSITION_MARKER = 99999999;
// The CreateEnemyBullet angle that aims at the target player.
constexpr double AIM_AT_TARGET = 99999999.0;

class CGameScene : public CSpriteTable, public CSoundPlayer {
 public:
  CGameScene();
  explicit CGameScene(QormDD* screen);
  // Does not free InputSnapshot: the shell does at WM_DESTROY.
  ~CGameScene() override;

  // ---- game scene (game_scene*.cpp, select_screen.cpp, status_display.cpp) ----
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

  // ---- stage loading, script and formations (stage_loader.cpp, stage_script.cpp) ----
  void LoadStage(int stage);
  void StageRutine();
  void PutStage(int command, int x, int y);
  void FormationRutine();

  // ---- backgrounds (game_scene_background.cpp) ----
  void LoadBackground(int stage);
  void BackgroundRutine();
  void DrawForeground();

  // ---- players (players.cpp) ----
  int InitPlayer(int playerno, int character, int keepState);
  int ResetPlayer(int playerno);
  int PlayerRutine(int playerno);
  int KillPlayer(int playerno);

  // ---- weapons (weapons.cpp) ----
  int CreateBuki(int playerno, int kind, int x, int y, int extra);
  int BukiRutine();
  int ShotRutine(int playerno);
  int SubShotRutine(int playerno);
  int FindNearestEnemy(int x, int y);

  // ---- bombs (bombs.cpp) ----
  int Bomber(int playerno);
  int AutoBomber(int playerno);

  // ---- enemy bullets (enemy_bullets.cpp) ----
  void CreateEnemyBullet(int x, int y, int speed, int type, int count, double spread, double angle);
  int EnemyBulletRutine();
  void ClearEnemyBullets();

  // ---- enemies (enemies/*.cpp) ----
  void InitEnemyTable();
  int DefineEnemyType(int type, int score, int hp, int flags, int dx, int dy, int w, int h, int cell,
                      int link);
  int CreateEnemy(int x, int y, int type, int vx, int vy, int parent, int event);
  int EnemyRutine();
  int DropItem(int x, int y);
  int CreateExplosion(int x, int y, int kind);
  // The type's start case for the enemy just placed in slot; -1 when it freed its own slot.
  int EnemyStart(int slot, int vx, int vy);
  // The type's behaviour for one frame, run before the common tail.
  void EnemyStep(int slot);
  // The enemy in slot, or an empty record (type 0) for a slot outside 0..399.
  Enemy& EnemyAt(int slot);

  // Input of this frame: the held counter of a HoldGroup for a player, and a fresh press (1).
  int Held(int group, int player) const { return InputSnapshot[group * 4 + player]; }
  bool Fresh(int group, int player) const { return Held(group, player) == 1; }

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
  Buki BukiTable[2][BUKI_COUNT] = {};
  std::uint32_t BukiSerial = 0;  // counts the weapon records CreateBuki has filled (wraps)
  EnemyType EnemyTypes[ENEMY_TYPE_COUNT] = {};
  Enemy Enemies[ENEMY_COUNT] = {};
  EnemyBullet EnemyBullets[ENEMY_BULLET_COUNT] = {};
  StageEvent StageEvents[STAGE_EVENT_COUNT] = {};
  BgObject BgObjects[BG_OBJECT_COUNT] = {};
  std::int32_t BgTableA[BG_TABLE_COUNT] = {};
  std::int32_t BgTableB[BG_TABLE_COUNT] = {};
  TextSprite TextSprites[TEXT_SPRITE_COUNT] = {};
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

  // Values the enemy behaviours read, set at the start of every EnemyRutine: the target player's
  // position and the fast bullet speed.
  int AimX = 0;
  int AimY = 0;
  int FastBulletSpeed = 0;

  // The 48 input counters copied at the start of every game frame; allocated by Init.
  std::int32_t* InputSnapshot = nullptr;

 private:
  int MainPhase();
  int PausePhase();
  int GameOverPhase();
  int ContinuePhase();
  int SelectPhase();
  // The status display or menu of player n; STATE_TITLE ends the frame, 0 goes on.
  int PlayerPass(int n);
  void StatusDisplay(int n);
  // The select-screen menus of player n (select_screen.cpp); STATE_TITLE when both left.
  int SelectMenu(int n);
  // The continue menus of player n (status_display.cpp).
  void ContinueMenu(int n);
  void DrawWarning();
  void DrawTornLogo();
  void DrawBossGauge();
  void DrawFadeOverlay();
  // Rectangle (sx, sy) w x h of picture slot drawn at (x, y) through the scratch cell 1023.
  void PutRect(int slot, int sx, int sy, int w, int h, int x, int y, int keyed = 1);
  // Rows 0..h-1 of a picture folded about y by the factor s (row i at y + s x (i - h / 2)).
  void PutFolded(int slot, int sx, int sy, int w, int h, int x, int y, double s, int keyed);
  int m_Mode = 0;  // the GameState of the running frame (STATE_PLAY or STATE_DEMO)
};
