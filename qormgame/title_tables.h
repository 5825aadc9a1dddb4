// The title scene's patterns (besides the 64 logo strips), drift starts and option-page places.
#pragma once

struct PatternDef {
  int pattern;
  int sourceX;
  int sourceY;
  int width;
  int height;
  int sheet;  // 1: the title sprite sheet (134); 0: the title default sheet (142)
};

// Logo strip i (0..63) is pattern i: (0, i + 64 x variant), 192 x 1, sheet 1.
constexpr int kLogoStrips = 64;
constexpr int kLogoWidth = 192;

constexpr PatternDef kTitlePatterns[] = {
    {98, 192, 0, 128, 48, 1},    // menu item 0 (start)
    {99, 320, 0, 128, 48, 1},    // menu item 1 (options)
    {100, 0, 128, 408, 168, 1},  // title logo
    {101, 192, 48, 176, 32, 1},  // heading of the character choice
    {102, 192, 80, 48, 48, 1},   // hidden in the character choice
    {103, 240, 80, 48, 48, 1},   // hidden in the character choice
    {104, 368, 48, 208, 32, 1},  // not drawn by the title
    {107, 576, 0, 64, 32, 1},    // options row labels 0..3
    {108, 576, 32, 64, 32, 1},   {109, 576, 64, 64, 32, 1}, {110, 576, 96, 64, 32, 1},
    {111, 416, 80, 32, 48, 1},  // background mode 1
    {112, 384, 80, 32, 48, 1},  // background mode 0
    {120, 448, 80, 32, 48, 1},  // levels 0..3
    {121, 480, 80, 32, 48, 1},   {122, 512, 80, 32, 48, 1}, {123, 544, 80, 32, 48, 1},
    {130, 448, 0, 32, 48, 1},  // not drawn by the title
    {131, 480, 0, 32, 48, 1},    {132, 512, 0, 32, 48, 1},  {133, 544, 0, 32, 48, 1},
    {140, 0, 0, 512, 432, 0},     // title background picture (character 0 on the left)
    {141, 0, 432, 240, 80, 0},    // drifting sprite
    {150, 480, 0, 96, 80, 1},     // cursor
    {161, 368, 48, 16, 32, 1},    // life icon
    {180, 0, 320, 188, 24, 1},    // name caption under the title logo
    {181, 0, 304, 192, 16, 1},    // credit line at the top
    {200, 480, 288, 160, 72, 1},  // not drawn by the title
    {300, 288, 80, 48, 48, 1},    // control modes 0, 1, 2
    {301, 336, 80, 48, 48, 1},   {302, 240, 80, 48, 48, 1},
};

// Starting places of the four drifting sprites.
constexpr int kDriftStart[4][2] = {{0, 220}, {220, 660}, {440, 0}, {660, 440}};
// Options page: the y of rows 0..3 and of their labels.
constexpr int kOptionLabelY[4] = {270, 320, 370, 420};
