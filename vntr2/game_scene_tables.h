// Fixed data of the game scene: the cells its set-up defines on the shared picture (slot 0).
#pragma once
#include <iterator>

// A run of cells: cell First + n (n = 0..Count-1) is (X + DX n, Y + DY n) Width x Height on slot 0.
struct SceneCellRun {
  int First, Count;
  int X, DX, Y, DY;
  int Width, Height;
};

// Defined before the enemy table: blank cell, the two digit sets, the letters, the player flashes.
inline constexpr SceneCellRun kSceneCellsEarly[] = {
    {1001, 1, 0, 0, 0, 0, 4, 1},      {960, 10, 0, 16, 112, 0, 16, 16}, {970, 10, 0, 16, 112, 0, 16, 16},
    {848, 16, 0, 24, 128, 0, 24, 32}, {864, 16, 0, 24, 160, 0, 24, 32}, {880, 16, 0, 24, 192, 0, 24, 32},
    {896, 1, 544, 0, 208, 0, 80, 16}, {897, 1, 544, 0, 192, 0, 80, 16}, {898, 1, 464, 0, 192, 0, 80, 64},
    {899, 1, 384, 0, 192, 0, 80, 64},
};

// Defined after the enemy table: enemy bullets, effects and the fade tiles.
inline constexpr SceneCellRun kSceneCellsLate[] = {
    {128, 1, 0, 0, 0, 0, 16, 16},     {129, 1, 16, 0, 0, 0, 16, 16},     {132, 1, 32, 0, 0, 0, 16, 16},
    {133, 1, 48, 0, 0, 0, 16, 16},    {130, 1, 72, 0, 56, 0, 24, 24},    {131, 1, 96, 0, 56, 0, 24, 24},
    {134, 1, 24, 0, 56, 0, 24, 24},   {136, 1, 48, 0, 56, 0, 24, 24},    {155, 1, 0, 0, 56, 0, 24, 24},
    {135, 1, 192, 0, 32, 0, 32, 32},  {137, 1, 224, 0, 32, 0, 32, 32},   {138, 8, 0, 32, 224, 0, 32, 32},
    {146, 4, 0, 16, 16, 0, 16, 16},   {150, 1, 0, 0, 256, 0, 16, 16},    {151, 1, 0, 0, 272, 0, 24, 8},
    {152, 1, 32, 0, 272, 0, 32, 8},   {156, 8, 448, 24, 256, 0, 24, 24}, {164, 1, 232, 0, 256, 0, 24, 24},
    {200, 1, 384, 0, 256, 0, 32, 32}, {201, 1, 384, 0, 288, 0, 32, 32},  {202, 1, 416, 0, 256, 0, 32, 32},
    {203, 1, 416, 0, 288, 0, 32, 32}, {204, 4, 624, 0, 192, 16, 16, 16}, {208, 4, 368, 16, 320, 0, 16, 16},
    {212, 1, 544, 0, 224, 0, 24, 24}, {213, 1, 568, 0, 224, 0, 24, 24},  {214, 4, 608, 0, 100, 20, 20, 20},
    {218, 1, 64, 0, 16, 0, 16, 16},   {219, 3, 128, 20, 0, 0, 20, 20},   {222, 1, 368, 0, 96, 0, 20, 20},
    {224, 1, 592, 0, 224, 0, 32, 32}, {225, 6, 448, 32, 288, 0, 32, 32}, {231, 1, 432, 0, 336, 0, 16, 16},
    {232, 1, 432, 0, 336, 0, 16, 16},
};

// Character select cells on the select picture (kSelectSlot): each character's name and portrait
// (by character) and the two type cards (type 0, type 1).
struct SelectCell {
  int Cell, X, Y, Width, Height;
};
inline constexpr int kSelectSlot = 3;
inline constexpr SelectCell kSelectNameCells[4] = {{1006, 432, 384, 208, 24},
                                                   {1007, 432, 408, 208, 24},
                                                   {1008, 432, 432, 208, 24},
                                                   {1009, 432, 456, 208, 24}};
inline constexpr SelectCell kSelectPortraitCells[4] = {
    {1010, 0, 0, 240, 192}, {1011, 240, 0, 240, 192}, {1012, 0, 192, 240, 192}, {1013, 240, 192, 240, 192}};
inline constexpr SelectCell kSelectTypeCells[2] = {{1016, 480, 96, 160, 112}, {1017, 480, 208, 160, 112}};

// The attract demos: characters of players 0 and 1, both players' type, the script entry and the
// frame count they start with.
struct DemoStart {
  int Character0, Character1;
  int Type;
  int ScriptIndex;
  int FrameCounter;
};
inline constexpr DemoStart kDemoStarts[4] = {
    {0, 1, 0, 1, 0},
    {2, 3, 0, 16, 0},
    {0, 3, 1, 102, 1600},
    {1, 2, 1, 1, 1800},
};

// Rank at the start of a game by difficulty 0..3.
inline constexpr int kStartRank[4] = {0, 16000, 40000, 80000};
