// Fixed data of the players: each character's picture and the cells cut from it (body, shield and
// weapon cells), numbered within the player's block of 64 cells.
#pragma once
#include <iterator>

// A run of player cells: cell First + k (k = 0..Count-1) is (X + DX k, Y + DY k) Width x Height on
// the player's picture slot.
struct PlayerCellRun {
  // First is the cell number within the player's block of 64 cells, and Count is how many cells
  // the run makes.
  int First, Count;
  // X and Y give the first cell's corner on the picture; DX and DY give the step from each cell to
  // the next.
  int X, DX, Y, DY;
  int Width, Height;
};

// Indexed by character 0..3; the picture goes into the player's own slot.
inline constexpr const char* kCharacterPictures[4] = {
    "bm\\sage.bmp",
    "bm\\paprika.bmp",
    "bm\\althe.bmp",
    "bm\\strap.bmp",
};

// Body cells by AnimCell and the shield; cell 3 is taller for character 1 (kBodyCell3Tall).
inline constexpr PlayerCellRun kCommonPlayerCells[] = {
    {0, 1, 0, 0, 0, 0, 80, 48},      {1, 1, 80, 0, 0, 0, 80, 48},     {2, 1, 0, 0, 48, 0, 80, 48},
    {3, 1, 80, 0, 48, 0, 80, 48},    {4, 1, 0, 0, 96, 0, 80, 64},     {5, 1, 80, 0, 0, 0, 80, 48},
    {10, 1, 496, 0, 192, 0, 80, 48}, {11, 1, 576, 0, 176, 0, 64, 64},
};
// This replaces cell 3 for character 1 with the same corner, 80 high instead of 48; it is defined
// after the common runs, so it overwrites them.
inline constexpr PlayerCellRun kBodyCell3Tall = {3, 1, 80, 0, 48, 0, 80, 80};

// Example: run {24, 6, 0, 48, 192, 0, 48, 48} makes cells 24..29 at x = 0, 48, ..., 240, all at y
// = 192, each 48 x 48.
inline constexpr PlayerCellRun kWeaponCells0[] = {
    {16, 1, 160, 0, 0, 0, 32, 16},  {17, 1, 160, 0, 16, 0, 32, 16},  {18, 1, 160, 0, 32, 0, 32, 16},
    {22, 1, 160, 0, 48, 0, 32, 32}, {23, 1, 160, 0, 80, 0, 32, 32},  {24, 6, 0, 48, 192, 0, 48, 48},
    {30, 4, 192, 96, 0, 0, 96, 96}, {34, 4, 192, 96, 96, 0, 96, 96},
};

inline constexpr PlayerCellRun kWeaponCells1[] = {
    {16, 1, 160, 0, 0, 0, 48, 48},   {17, 1, 208, 0, 16, 0, 64, 32},   {18, 1, 272, 0, 16, 0, 16, 32},
    {22, 1, 208, 0, 0, 0, 16, 16},   {24, 4, 304, 32, 160, 0, 32, 32}, {28, 1, 160, 0, 48, 0, 80, 96},
    {29, 1, 160, 0, 144, 0, 80, 64}, {30, 1, 304, 0, 0, 0, 80, 48},    {31, 1, 304, 0, 48, 0, 80, 32},
    {32, 1, 304, 0, 80, 0, 80, 24},  {33, 1, 304, 0, 112, 0, 80, 16},  {34, 1, 304, 0, 128, 0, 80, 8},
    {35, 1, 304, 0, 136, 0, 80, 4},  {36, 1, 240, 0, 48, 0, 64, 96},   {37, 1, 240, 0, 144, 0, 64, 64},
    {38, 1, 384, 0, 0, 0, 64, 48},   {39, 1, 384, 0, 48, 0, 64, 32},   {40, 1, 384, 0, 80, 0, 64, 24},
    {41, 1, 384, 0, 112, 0, 64, 16}, {42, 1, 384, 0, 128, 0, 64, 8},   {43, 1, 384, 0, 136, 0, 64, 4},
    {44, 1, 432, 0, 144, 0, 32, 96}, {45, 1, 464, 0, 128, 0, 32, 128}, {46, 1, 448, 0, 0, 0, 48, 128},
    {47, 1, 496, 0, 0, 0, 48, 144},  {48, 1, 544, 0, 0, 0, 48, 160},   {49, 1, 592, 0, 0, 0, 48, 176},
};

inline constexpr PlayerCellRun kWeaponCells2[] = {
    {16, 1, 160, 0, 64, 0, 48, 8},   {17, 1, 160, 0, 16, 0, 32, 16},  {18, 1, 160, 0, 32, 0, 32, 16},
    {20, 4, 160, 0, 0, 16, 48, 16},  {24, 1, 208, 0, 0, 0, 16, 16},   {25, 1, 224, 0, 0, 0, 32, 16},
    {26, 1, 256, 0, 0, 0, 32, 16},   {27, 1, 288, 0, 0, 0, 48, 16},   {28, 1, 208, 0, 16, 0, 16, 16},
    {29, 1, 224, 0, 16, 0, 32, 16},  {30, 1, 256, 0, 16, 0, 32, 16},  {31, 1, 288, 0, 16, 0, 48, 16},
    {32, 1, 336, 0, 0, 0, 32, 16},   {33, 1, 544, 0, 32, 0, 96, 96},  {34, 1, 448, 0, 32, 0, 72, 72},
    {35, 5, 208, 48, 32, 0, 48, 48}, {40, 8, 384, 32, 0, 0, 32, 32},  {48, 1, 160, 0, 112, 0, 32, 48},
    {49, 1, 192, 0, 112, 0, 32, 32}, {50, 1, 224, 0, 112, 0, 48, 32}, {51, 1, 192, 0, 144, 0, 80, 16},
    {52, 1, 192, 0, 160, 0, 80, 16}, {53, 1, 160, 0, 80, 0, 32, 32},  {54, 1, 192, 0, 80, 0, 48, 32},
    {55, 1, 240, 0, 80, 0, 64, 16},  {56, 1, 304, 0, 80, 0, 96, 16},  {57, 1, 544, 0, 128, 0, 48, 48},
    {58, 1, 592, 0, 128, 0, 48, 48}, {59, 1, 0, 0, 0, 0, 1, 1},
};

// A negative step runs leftward: {22, 5, 576, -64, ...} puts cells 22..26 at x = 576, 512, 448,
// 384, 320.
inline constexpr PlayerCellRun kWeaponCells3[] = {
    {16, 1, 160, 0, 0, 0, 48, 48},    {17, 1, 208, 0, 0, 0, 48, 48},   {18, 4, 256, 32, 0, 0, 32, 32},
    {22, 5, 576, -64, 64, 0, 64, 64}, {27, 1, 160, 0, 112, 0, 64, 64}, {28, 1, 160, 0, 112, 0, 64, 64},
    {29, 1, 224, 0, 176, 0, 64, 64},  {30, 1, 224, 0, 176, 0, 64, 64}, {31, 1, 608, 0, 32, 0, 16, 16},
    {32, 8, 384, 32, 0, 0, 32, 32},   {40, 1, 288, 0, 32, 0, 64, 16},  {41, 1, 288, 0, 48, 0, 64, 16},
    {42, 4, 384, 32, 32, 0, 32, 32},  {46, 4, 160, 32, 48, 0, 32, 32}, {50, 5, 320, 32, 128, 0, 32, 32},
    {59, 1, 0, 0, 0, 0, 1, 1},
};

struct PlayerCellTable {
  // Count is the number of runs, not cells.
  const PlayerCellRun* Runs;
  int Count;
};
// Indexed by character 0..3, with each count taken from its array by std::size.
inline constexpr PlayerCellTable kWeaponCells[4] = {
    {kWeaponCells0, static_cast<int>(std::size(kWeaponCells0))},
    {kWeaponCells1, static_cast<int>(std::size(kWeaponCells1))},
    {kWeaponCells2, static_cast<int>(std::size(kWeaponCells2))},
    {kWeaponCells3, static_cast<int>(std::size(kWeaponCells3))},
};

// Sprite entries of player n: body, shield, flash.
inline constexpr int kBodyEntry[2] = {683, 691};
// Each of player 1's entries is 8 above player 0's.
inline constexpr int kShieldEntry[2] = {681, 689};
inline constexpr int kFlashEntry[2] = {682, 690};

// Extend marks: 500,000 and every further 2,000,000 points, five in all.
inline constexpr int kExtendMarks[5] = {500000, 2500000, 4500000, 6500000, 8500000};
