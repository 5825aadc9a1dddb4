// The sheet rectangles and register places of the title, options, ranking and name-entry screens.
#pragma once

// A shape on the screen's sheet, (left, top)-(right, bottom), and where its register goes.
struct ShapeRect {
  int id;
  int left, top, right, bottom;
};
struct PlacedShape {
  int id;
  int left, top, right, bottom;
  int x, y;
};

// Title sheet "title.bmp". Registers 40, 41, 42, 49, 50, 51, 92, 94, 95 and 96 are placed by code.
constexpr ShapeRect kTitleShapes[] = {
    {40, 1, 265, 224, 297},    // "insert coin", odd seconds
    {41, 1, 298, 224, 330},    // the same, even seconds
    {42, 1, 331, 200, 363},    // "press start", pulsing
    {46, 1, 1, 199, 50},       //
    {47, 399, 20, 488, 42},    // credit label
    {49, 559, 1, 574, 19},     // minus sign
    {92, 0, 364, 176, 440},    // menu frame
    {94, 177, 364, 459, 439},  // mode "アレンジ" mark
    {95, 1, 64, 566, 203},     // the title
};
constexpr int kTitleDigitShape = 50;  // shapes 50..59: (399 + 16 d, 1)-(414 + 16 d, 19)
constexpr int kTitleMenuTop = 204, kTitleMenuBottom = 264;
// Left and right of the wipe picture when sliding left, by selected item.
constexpr int kTitleWipeLeft[4][2] = {{160, 160}, {320, 319}, {480, 479}, {640, 640}};

// Options sheet "option.bmp"; the volume bar (23) is sized by code.
constexpr PlacedShape kOptionShapes[] = {
    {4, 0, 280, 560, 312, 40, 94},    // cursor bar
    {10, 1, 1, 149, 21, 50, 100},     // mode
    {11, 150, 1, 298, 21, 290, 100},  // mode 0
    {12, 299, 1, 447, 21, 290, 100},  // mode 1
    {20, 1, 22, 149, 42, 50, 140},    // volume
    {21, 150, 22, 185, 42, 290, 140},   {22, 186, 22, 230, 42, 540, 140},
    {24, 249, 105, 449, 126, 334, 138},  // the bar's frame
    {30, 1, 43, 149, 63, 50, 180},       // control
    {31, 150, 43, 448, 63, 290, 180},    // keyboard
    {32, 150, 64, 448, 84, 290, 180},    // joystick
    {40, 1, 127, 149, 147, 50, 220},     // hit marks
    {41, 150, 127, 179, 147, 290, 220},  // on
    {42, 180, 127, 224, 147, 290, 220},  // off
    {50, 1, 148, 149, 168, 50, 260},     // background
    {51, 150, 148, 179, 168, 290, 260},  // on
    {52, 180, 148, 224, 168, 290, 260},  // off
    {90, 1, 106, 149, 126, 0, 350},      // back, centred by code
};
constexpr int kVolumeBar = 23;
constexpr int kVolumeBarX = 334, kVolumeBarY = 139;
// Cursor state and the y of its row.
struct OptionRow {
  int state, y;
};
constexpr OptionRow kOptionRows[] = {{140, 100}, {145, 140}, {150, 180}, {151, 220}, {152, 260}, {155, 350}};
// The options background chip: sheet rectangle at (1, 322), 335 x 117.
constexpr int kOptionChipX = 1, kOptionChipY = 322, kOptionChipW = 335, kOptionChipH = 117;

// Ranking sheet "ranking.bmp".
constexpr ShapeRect kRankingShapes[] = {
    {5, 149, 280, 273, 314},  // title of table 0
    {6, 274, 280, 395, 314},  // title of table 1
    {8, 435, 39, 569, 83},    // frame of the shown title
};
// Rank labels 1..5: (408, 275 + 32 k)-(458, 306 + 32 k); 6..10: (459, ...)-(509, ...).
constexpr int kRankLabelShape = 40;
constexpr int kGlyphShape = 100;  // shape 100 + c: the glyph of character code c (11..58)
constexpr int kDigitGlyph = 143;  // shape 143 + d: the digit d
constexpr int kRankingChipX = 1, kRankingChipY = 315, kRankingChipW = 406, kRankingChipH = 124;

// Name-entry shapes on the ranking sheet (besides the glyphs and rank labels).
constexpr ShapeRect kNameEntryShapes[] = {
    {1, 401, 1, 451, 19},     // score label
    {2, 452, 1, 524, 19},     // high-score label
    {82, 561, 20, 566, 38},   // dot of the play time
    {85, 561, 20, 566, 38},   // dot of the play time
    {100, 402, 40, 435, 83},  // selection frame
    {160, 0, 106, 428, 226},  // grid frame
    {180, 588, 0, 614, 38},   // input cursor, two frames
    {181, 614, 0, 640, 38},   //
    {200, 0, 226, 540, 274},  // banner
};
constexpr int kNameDigitShape = 10;  // shapes 10..19: (401 + 16 d, 20)-(416 + 16 d, 38)
