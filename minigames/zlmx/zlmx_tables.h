// zlmx's constant tables: resource ids, sound slots, stage table, sprite cells, sprite entries,
// object kinds and classes, the play field and the movement values.
#pragma once
#include <array>
#include <cstdint>

namespace zlmx {

// Resources.
constexpr int BITMAP_BACKGROUND = 108;
constexpr int BITMAP_SHEET = 109;
constexpr int ICON_PROGRAM = 110;

// Sound slots; the slot number is the index in the wave array.
constexpr int SOUND_FIRE = 0;
constexpr int SOUND_PLAYER_HIT = 1;
constexpr int SOUND_KILL = 2;
constexpr int SOUND_KILL_RARE = 3;
constexpr int SOUND_START = 4;
constexpr int SOUND_GAME_OVER = 5;
constexpr int SOUND_EXTRA_LIFE = 6;
constexpr int kSoundCount = 7;
constexpr int kWaveObjects = 10;
// The WAVE resource of each slot.
constexpr std::array<int, kSoundCount> kSlotWave = {106, 105, 107, 104, 101, 103, 102};

// Program state while the loop runs game frames.
constexpr int PROGRAM_RUNNING = 1010;

struct StageDef {
  int killQuota;
  int spawnInterval;
  int kindCount;
};
constexpr int kStages = 10;
constexpr std::array<StageDef, kStages> kStageTable = {{
    {48, 14, 1},
    {70, 11, 2},
    {58, 12, 2},
    {158, 9, 3},
    {122, 10, 3},
    {152, 8, 4},
    {160, 11, 4},
    {180, 3, 1},
    {200, 5, 4},
    {232, 3, 4},
}};

// Game states.
constexpr int STATE_TITLE = 1;
constexpr int STATE_PLAY = 2;
constexpr int STATE_HIT = 3;
constexpr int STATE_GAME_OVER = 4;
constexpr int STATE_ALL_CLEAR = 5;
constexpr int STATE_STAGE_START = 6;
constexpr int STATE_STAGE_CLEAR = 7;

// Object kinds (the kind is also the cell drawn) and classes.
constexpr int KIND_DRIFTER = 1;
constexpr int KIND_DIVER = 2;
constexpr int KIND_WOBBLER = 3;
constexpr int KIND_BRAKER = 4;
constexpr int KIND_FALLING_BULLET = 6;
constexpr int KIND_SPRAY_BULLET = 7;
constexpr int KIND_AIMED_BULLET = 8;
constexpr int KIND_EXPLOSION = 9;
constexpr int KIND_EXPLOSION_LAST = 12;
constexpr int CLASS_ENEMY = 24;
constexpr int CLASS_BULLET = 5100;
constexpr int CLASS_EXPLOSION = 211;

// Table sizes.
constexpr int kShots = 96;
constexpr int kObjects = 384;
constexpr int kStars = 64;
constexpr int kLifeIcons = 10;

// Sprite cells.
constexpr int CELL_SHIP = 0;
constexpr int CELL_SHOT = 5;
constexpr int CELL_EXPLOSION = 9;
constexpr int CELL_SCORE_LABEL = 760;
constexpr int CELL_HISCORE_LABEL = 761;
constexpr int CELL_TITLE = 765;
constexpr int CELL_READY = 766;
constexpr int CELL_STAGE_CLEAR = 767;
constexpr int CELL_GAME_OVER = 768;
constexpr int CELL_ALL_CLEAR = 769;
constexpr int CELL_LIFE = 770;
constexpr int CELL_STAR = 780;
constexpr int CELL_CITY = 800;
constexpr int CELL_DIGIT = 900;
constexpr int CELL_BACKGROUND = 1000;

struct CellDef {
  int cell;
  int x, y;
  int width, height;
  int slot;  // 0 = BITMAP 108, 1 = BITMAP 109
};
// Every cell but the digits, which follow the rule 320 + 16 x digit, 0, 16x32 on slot 1.
constexpr std::array<CellDef, 24> kCellTable = {{
    {0, 0, 0, 48, 48, 1},        {1, 64, 0, 48, 48, 1},       {2, 128, 0, 48, 48, 1},
    {3, 192, 0, 48, 48, 1},      {4, 256, 0, 48, 48, 1},      {5, 0, 64, 16, 16, 1},
    {6, 16, 64, 16, 16, 1},      {7, 0, 80, 16, 16, 1},       {8, 16, 80, 16, 16, 1},
    {9, 64, 64, 64, 64, 1},      {10, 128, 64, 64, 64, 1},    {11, 192, 64, 64, 64, 1},
    {12, 256, 64, 64, 64, 1},    {760, 320, 64, 128, 32, 1},  {761, 320, 96, 128, 32, 1},
    {765, 0, 128, 256, 48, 1},   {766, 320, 32, 128, 32, 1},  {767, 320, 160, 128, 32, 1},
    {768, 320, 128, 128, 32, 1}, {769, 320, 192, 240, 64, 1}, {770, 480, 0, 16, 16, 1},
    {780, 8, 80, 1, 1, 1},       {800, 0, 176, 320, 112, 1},  {1000, 0, 0, 640, 480, 0},
}};
constexpr CellDef DigitCell(int digit) { return {CELL_DIGIT + digit, 320 + 16 * digit, 0, 16, 32, 1}; }

// Sprite entries.
constexpr int ENTRY_BANNER = 0;
constexpr int ENTRY_LIFE = 10;
constexpr int ENTRY_OBJECT = 32;
constexpr int ENTRY_PLAYER = 512;
constexpr int ENTRY_SHOT = 544;
constexpr int ENTRY_STAR = 800;
constexpr int ENTRY_CITY = 1000;
constexpr int FLAGS_CENTRED = 0x100 | 0x1000;

// Positions in pixels.
constexpr int kPlayerStartX = 320;
constexpr int kPlayerStartY = 400;
constexpr int kPlayerMinX = 176, kPlayerMaxX = 464;
constexpr int kPlayerMinY = 72, kPlayerMaxY = 424;
constexpr int kFieldLeft = 160, kFieldTop = 40, kFieldRight = 480, kFieldBottom = 440;
constexpr int kBounceLeft = 168, kBounceRight = 472;
constexpr int kLifeIconX = 160, kLifeIconY = 424, kLifeIconStep = 16;
constexpr int kCityX = 160, kCityY = 340;
constexpr int kTitleX = 192, kTitleY = 192;
constexpr int kReadyX = 288, kReadyY = 192;
constexpr int kStageClearX = 288, kStageClearY = 192;
constexpr int kGameOverX = 240, kGameOverY = 192;
constexpr int kAllClearX = 200, kAllClearY = 192;

// Movement in 1/1024 pixel per frame.
constexpr int kFixed = 1024;
constexpr int kStraightSpeed = 8192;
constexpr int kDiagonalSpeed = 5600;
struct ShotDef {
  int offsetX;  // pixels from the ship's centre
  int velocityX, velocityY;
};
constexpr std::array<ShotDef, 3> kSpread = {{{-16, -1000, -14000}, {0, 0, -16384}, {16, 1000, -14000}}};

// Scoring.
constexpr int kFirstExtraLife = 500;
constexpr int kExtraLifeStep = 1000;
constexpr int kMaxLoop = 9;

// State lengths in frames.
constexpr int kBannerFrames = 65;
constexpr int kAllClearFrames = 181;
constexpr int kFramePeriodMs = 25;

}  // namespace zlmx
