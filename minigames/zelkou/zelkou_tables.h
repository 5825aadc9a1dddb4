// zelkou's fixed numbers: state codes, display-mode codes, sound slots, draw priorities and flags,
// and the shape table of its picture.
#pragma once
#include <cstdint>

constexpr int STATE_TITLE = 5006;
constexpr int STATE_PLAY = 5007;
constexpr int STATE_GAMEOVER = 5008;

constexpr int OBJECT_SLOTS = 320;
constexpr std::int32_t PIXEL = 1024;  // fixed-point units per pixel
constexpr int FRAME_PERIOD_MS = 16;
constexpr int T_MAX = 160000;

// DISPLAYMODE 0..2: 320x240 full screen, 640x480 centred, 640x480 stretched.
constexpr int kDisplayModes[3] = {0x3224, 0x4824, 0x6432};

// Sound slots and the WAVE resources of slots 0..5 (slot 6 is the file bgm.wav).
enum SoundSlot {
  SOUND_TITLE = 0,
  SOUND_JUMP,
  SOUND_ENEMY3,
  SOUND_HIT,
  SOUND_GAMEOVER,
  SOUND_ENEMY2,
  SOUND_BGM
};
constexpr unsigned kWaveResources[6] = {104, 103, 106, 105, 101, 107};

// Draw priorities (higher is further back) and flags.
constexpr int PRIORITY_BACKGROUND = 48000;
constexpr int PRIORITY_PLAYER = 800;
constexpr int PRIORITY_ENEMY = 400;
constexpr int PRIORITY_ITEM = 300;
constexpr int PRIORITY_SHOT = 100;
constexpr std::uint32_t FLAGS_KEYED_CENTRED = 0x820100;  // colour key 0, centred
constexpr std::uint32_t FLAGS_ADDITIVE_CENTRED = 0x2820000;
constexpr std::uint32_t FLAGS_MIRROR_LR = 0x1000;

// Shape numbers.
constexpr int SHAPE_PLAYER = 0;    // 0..7
constexpr int SHAPE_SHOT = 64;     // 64..79, glowing 80..95
constexpr int SHAPE_ENEMY01 = 96;  // 96..99
constexpr int SHAPE_ENEMY3 = 100;  // 100..103
constexpr int SHAPE_ENEMY2 = 104;  // 104..107
constexpr int SHAPE_BACKGROUND = 128;
constexpr int SHAPE_TITLE = 160;
constexpr int SHAPE_ITEM = 200;            // 200..209
constexpr int SHAPE_ITEM_COLLECTED = 210;  // 210..219

// One row of shapes on layer 1: count shapes numbered first.., the i-th at (left + i x step, top).
struct ShapeRow {
  int first, count, left, step, top, width, height, heightStep;
};
// InitGame's rows (the player's eight frames are registered by CPlayer::Reset, kPlayerShapes).
constexpr ShapeRow kPlayerShapes = {SHAPE_PLAYER, 8, 128, 24, 0, 24, 32, 0};
constexpr ShapeRow kShapeRows[] = {
    {64, 16, 0, 16, 128, 16, 16, 0},    // shot in 16 directions
    {80, 16, 0, 16, 144, 16, 16, 0},    // glowing shot
    {96, 4, 0, 32, 160, 32, 40, 0},     // enemy types 0 and 1
    {100, 4, 0, 32, 200, 32, 40, 0},    // enemy type 3
    {104, 4, 128, 40, 160, 40, 48, 0},  // enemy type 2
    {128, 1, 0, 0, 240, 320, 240, 0},   // play background
    {160, 1, 320, 0, 0, 320, 240, 0},   // title picture
    {200, 5, 0, 16, 96, 16, 13, 3},     // RATE item values 0..4: 16 x (13 + 3 i)
    {205, 3, 80, 16, 96, 16, 28, 0},    // values 5..7
    {208, 1, 128, 0, 80, 16, 36, 0},    // value 8
    {209, 1, 144, 0, 80, 24, 37, 0},    // value 9
    {210, 5, 0, 16, 64, 12, 8, 0},      // collected item values 0..4
    {215, 5, 0, 16, 72, 12, 8, 0},      // values 5..9
};
