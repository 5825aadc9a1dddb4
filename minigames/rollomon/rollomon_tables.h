// rollomon's fixed data: the piece kind table, the picture cells, the sound slots and the level
// picture names.
#pragma once
#include <array>

namespace rollomon {

// Kind of a new piece: entry random 28.
inline constexpr std::array<int, 28> kPieceKinds = {1, 1, 1, 6, 1, 1, 2, 2, 5, 2, 2, 3,  3,  4,
                                                    3, 3, 4, 4, 5, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct CellDef {
  int cell;
  int x;
  int y;
  int width;
  int height;
  int slot;
};

// The cells defined once at start (1007 to 1009 are redefined every play frame).
inline constexpr std::array<CellDef, 40> kCells = {{
    {0, 400, 240, 64, 64, 0},    {1, 416, 416, 64, 64, 0},     {100, 160, 432, 1, 1, 0},
    {101, 160, 0, 48, 48, 0},    {102, 208, 0, 48, 48, 0},     {103, 256, 0, 48, 48, 0},
    {104, 304, 0, 48, 48, 0},    {105, 352, 0, 48, 48, 0},     {106, 400, 0, 48, 48, 0},
    {107, 160, 48, 48, 48, 0},   {108, 208, 48, 48, 48, 0},    {109, 256, 48, 48, 48, 0},
    {110, 304, 48, 48, 48, 0},   {111, 352, 48, 48, 48, 0},    {112, 400, 48, 48, 48, 0},
    {800, 160, 128, 80, 112, 0}, {801, 240, 128, 80, 112, 0},  {802, 320, 128, 80, 112, 0},
    {803, 400, 128, 80, 112, 0}, {900, 160, 96, 12, 16, 0},    {901, 176, 96, 12, 16, 0},
    {902, 192, 96, 12, 16, 0},   {903, 208, 96, 12, 16, 0},    {904, 224, 96, 12, 16, 0},
    {905, 240, 96, 12, 16, 0},   {906, 256, 96, 12, 16, 0},    {907, 272, 96, 12, 16, 0},
    {908, 288, 96, 12, 16, 0},   {909, 304, 96, 12, 16, 0},    {1000, 0, 0, 160, 480, 0},
    {1001, 480, 0, 160, 480, 0}, {1007, 192, 272, 32, 32, 0},  {1008, 240, 240, 80, 32, 0},
    {1009, 240, 304, 80, 8, 0},  {1010, 160, 320, 320, 96, 0}, {1011, 224, 272, 176, 32, 0},
    {1012, 320, 96, 160, 32, 0}, {1013, 240, 432, 160, 48, 0}, {1022, 0, 320, 320, 160, 1},
    {1023, 0, 0, 320, 480, 1},
}};

// Cell numbers.
constexpr int CELL_HAND = 0;
constexpr int CELL_HAND_DIZZY = 1;
constexpr int CELL_PIECE_BASE = 100;  // + kind; 100 is the empty slot
constexpr int CELL_LEFT_PANEL = 1000;
constexpr int CELL_RIGHT_PANEL = 1001;
constexpr int CELL_ROLLER = 1007;
constexpr int CELL_BELT = 1008;
constexpr int CELL_BELT_EDGE = 1009;
constexpr int CELL_TITLE = 1010;
constexpr int CELL_START_PROMPT = 1011;
constexpr int CELL_GAME_OVER = 1012;
constexpr int CELL_PAUSE = 1013;
constexpr int CELL_FIELD_LOWER = 1022;
constexpr int CELL_FIELD = 1023;

// Sprite entries.
constexpr int ENTRY_HAND = 90;
constexpr int ENTRY_CONVEYOR = 100;  // + record

// Resources.
constexpr int BITMAP_SHEET = 103;
constexpr int BITMAP_FIELD = 102;
constexpr int ICON_PROGRAM = 110;
constexpr int SLOT_SHEET = 0;
constexpr int SLOT_FIELD = 1;

// Sound slots; slot i holds WAVE kWaveResources[i].
constexpr int SOUND_PLAY_MUSIC = 0;
constexpr int SOUND_CATCH = 1;
constexpr int SOUND_JUNK = 2;
constexpr int SOUND_TITLE_MUSIC = 3;
constexpr int SOUND_GAME_OVER = 4;
constexpr int SOUND_LEVEL_UP = 5;
constexpr int SOUND_BONUS = 6;
inline constexpr std::array<int, 7> kWaveResources = {101, 104, 105, 106, 109, 111, 112};

// Level pictures, indexed by level / 5.
inline constexpr std::array<const char*, 11> kLevelPictures = {
    "rolno1.xxx", "rolno2.xxx", "rolno3.xxx", "rolno4.xxx",  "rolno5.xxx", "rolno6.xxx",
    "rolno7.xxx", "rolno8.xxx", "rolno9.xxx", "rolno10.xxx", "rolno11.xxx"};

// Weights of kinds 1..6 in the all-six test: the sum is 19608 exactly when each occurs once.
inline constexpr std::array<int, 7> kKindWeights = {0, 1, 7, 49, 343, 2401, 16807};
constexpr int kAllSixSum = 19608;

}  // namespace rollomon
