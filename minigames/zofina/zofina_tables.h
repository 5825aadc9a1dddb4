// zofina's fixed data: the play and title cells on the picture slots, the sprite entries, the
// resource ids and the scene codes.
#pragma once
#include <array>

namespace zofina {

// Scene codes of the frame loop.
constexpr int SCENE_TITLE = 1001;
constexpr int SCENE_PLAY = 1002;

// Resources.
constexpr int BITMAP_SHEET = 103;   // 640x480 sprite sheet, slot 0
constexpr int BITMAP_GROUND = 102;  // 640x240 ground picture, slot 1
constexpr int WAVE_MUSIC = 104;
constexpr int WAVE_HIT = 106;
constexpr int WAVE_CHIME = 108;
constexpr int ICON_PROGRAM = 107;

constexpr int FILL_SKY = 211;
constexpr int FILL_TITLE_SLIDE = 239;
constexpr int FRAME_PERIOD_MS = 25;

struct CellDef {
  int cell;
  int x;
  int y;
  int width;
  int height;
  int slot;
};

// Play-scene cells. Rows of n cells stepping in x are listed one cell per line.
inline constexpr std::array<CellDef, 49> kPlayCells{{
    // character walking frames 0-3
    {0, 256, 160, 48, 64, 0},
    {1, 304, 160, 48, 64, 0},
    {2, 352, 160, 48, 64, 0},
    {3, 400, 160, 48, 64, 0},
    // good items 4-7
    {4, 256, 224, 48, 48, 0},
    {5, 304, 224, 48, 48, 0},
    {6, 352, 224, 48, 48, 0},
    {7, 400, 224, 48, 48, 0},
    // bad items 8-11
    {8, 256, 272, 48, 48, 0},
    {9, 304, 272, 48, 48, 0},
    {10, 352, 272, 48, 48, 0},
    {11, 400, 272, 48, 48, 0},
    // burst particles 12-15
    {12, 256, 352, 48, 48, 0},
    {13, 304, 352, 48, 48, 0},
    {14, 352, 352, 48, 48, 0},
    {15, 400, 352, 48, 48, 0},
    // stun effect 16-19
    {16, 256, 400, 48, 32, 0},
    {17, 304, 400, 48, 32, 0},
    {18, 352, 400, 48, 32, 0},
    {19, 400, 400, 48, 32, 0},
    // character rising 20-23
    {20, 448, 160, 48, 64, 0},
    {21, 496, 160, 48, 64, 0},
    {22, 544, 160, 48, 64, 0},
    {23, 592, 160, 48, 64, 0},
    // character hit
    {24, 576, 224, 64, 64, 0},
    // bullets of kinds 1-4
    {51, 256, 320, 16, 32, 0},
    {52, 272, 320, 16, 32, 0},
    {53, 288, 320, 16, 32, 0},
    {54, 304, 320, 16, 32, 0},
    // bullet splash
    {55, 448, 352, 48, 48, 0},
    {56, 496, 352, 48, 48, 0},
    {57, 544, 352, 48, 48, 0},
    {58, 592, 352, 48, 48, 0},
    // game-over banner
    {99, 448, 320, 160, 32, 0},
    // flyer frames
    {101, 448, 224, 64, 96, 0},
    {102, 512, 224, 64, 96, 0},
    // ground (cut by the library to the 640x240 picture)
    {400, 0, 0, 1640, 240, 1},
    // digits 900-909
    {900, 256, 432, 16, 16, 0},
    {901, 272, 432, 16, 16, 0},
    {902, 288, 432, 16, 16, 0},
    {903, 304, 432, 16, 16, 0},
    {904, 320, 432, 16, 16, 0},
    {905, 336, 432, 16, 16, 0},
    {906, 352, 432, 16, 16, 0},
    {907, 368, 432, 16, 16, 0},
    {908, 384, 432, 16, 16, 0},
    {909, 400, 432, 16, 16, 0},
    // score and hi-score labels
    {910, 256, 448, 80, 16, 0},
    {911, 336, 448, 80, 16, 0},
}};
static_assert(kPlayCells.back().cell == 911, "every play cell is listed");

// Title cells, defined again at the start of every title frame.
inline constexpr std::array<CellDef, 4> kTitleCells{{
    {0, 0, 0, 512, 160, 0},       // logo
    {1, 0, 160, 256, 320, 0},     // picture
    {10, 0, 0, 640, 240, 1},      // ground
    {100, 320, 320, 128, 32, 0},  // credit line
}};

// Play cells.
constexpr int CELL_STUN = 16;
constexpr int CELL_RISING = 20;
constexpr int CELL_HIT = 24;
constexpr int CELL_BULLET_BASE = 50;  // cell = kind + 50
constexpr int CELL_BANNER = 99;
constexpr int CELL_FLYER = 101;
constexpr int CELL_GROUND = 400;
constexpr int CELL_DIGIT = 900;
constexpr int CELL_SCORE_LABEL = 910;
constexpr int CELL_HISCORE_LABEL = 911;
constexpr int CELL_ITEM_BASE = 4;  // cell = picture + 4

// Title cells.
constexpr int CELL_TITLE_LOGO = 0;
constexpr int CELL_TITLE_PICTURE = 1;
constexpr int CELL_TITLE_GROUND = 10;
constexpr int CELL_TITLE_CREDIT = 100;

// Play entries (lower entries are drawn over higher ones).
constexpr int ENTRY_PLAYER = 0;
constexpr int ENTRY_STUN = 1;
constexpr int ENTRY_RISING = 2;
constexpr int ENTRY_BANNER = 8;
constexpr int ENTRY_SCORE_LABEL = 150;
constexpr int ENTRY_HISCORE_LABEL = 151;
constexpr int ENTRY_BULLET = 200;
constexpr int ENTRY_FLYER = 700;
constexpr int ENTRY_ITEM = 800;

// Title entries.
constexpr int ENTRY_TITLE_LOGO = 0;
constexpr int ENTRY_TITLE_PICTURE = 1;
constexpr int ENTRY_TITLE_CREDIT = 2;

}  // namespace zofina
