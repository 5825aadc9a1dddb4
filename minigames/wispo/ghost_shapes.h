// wispo's picture layout: the shapes cut from wspr.bmp (layer 1), the font cells and the draw
// priorities and flags of each kind of picture.
#pragma once
#include <cstdint>

#include "minigames/rime256/rime256.h"

struct GhostShape {
  int number;
  int left, top, width, height;
};

inline constexpr GhostShape kGhostShapes[] = {
    {0, 0, 96, 320, 240},                                                  // background
    {1, 0, 336, 272, 144},                                                 // title logo
    {2, 0, 0, 48, 96},                                                     // character idle
    {3, 48, 0, 112, 96},                                                   // character hitting
    {4, 320, 160, 64, 96},                                                 // character missed or falling
    {5, 160, 0, 64, 96},                                                   // character swinging
    {6, 224, 0, 96, 96},                                                   // thrower's arm frames
    {7, 320, 0, 96, 96},    {8, 416, 0, 96, 96},    {20, 512, 0, 32, 32},  // ghosts
    {21, 544, 0, 32, 32},   {22, 576, 0, 32, 32},   {23, 608, 0, 32, 32},
    {35, 576, 256, 64, 96},  // thrower
    {40, 512, 32, 64, 64},   // hit flash
    {50, 320, 272, 64, 64},  // miss flash
    {51, 384, 272, 64, 64}, {52, 448, 272, 64, 64}, {53, 512, 272, 64, 64},
    {60, 608, 64, 16, 32},  // life icon, two frames
    {61, 624, 64, 16, 32},
};

// Font: 16 x 16 cells of 16x16 pixels on layer 1.
inline constexpr int kGhostFontLayer = 1;
inline constexpr int kGhostFontX = 384;
inline constexpr int kGhostFontY = 160;
inline constexpr int kGhostFontCell = 16;

enum GhostShapeNumber : int {
  SHAPE_BACKGROUND = 0,
  SHAPE_TITLE_LOGO = 1,
  SHAPE_CHARACTER = 2,  // + pose
  SHAPE_FALLING = 4,
  SHAPE_ARM = 6,     // + thrower counter / 4
  SHAPE_GHOST = 20,  // + kind of ghost
  SHAPE_THROWER = 35,
  SHAPE_HIT_FLASH = 40,
  SHAPE_MISS_FLASH = 50,
  SHAPE_LIFE = 60,  // + phase modulo 2
};

enum GhostPriority : int {
  PRIORITY_BACKGROUND = 40000,
  PRIORITY_THROWER = 2000,
  PRIORITY_CHARACTER = 1999,  // also the arm and the life icons
  PRIORITY_EFFECT = 999,
  PRIORITY_TITLE_LOGO = 1,
};

inline constexpr std::uint32_t kGhostSpriteFlags = BLT_KEY_ON;  // key index 0, top-left anchor
inline constexpr std::uint32_t kGhostEffectFlags = BLT_KEY_ON | BLT_ANCHOR_CENTRE_X | BLT_ANCHOR_CENTRE_Y;
