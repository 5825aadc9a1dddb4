// The shapes of the play sheet main.bmp, per game mode: labels, digits, marks, the player, the
// stage-intro picture, enemies, the hit picture, the play-time dots and the bullets.
#pragma once
#include <cstdint>

namespace pelune {

// Which game modes a row applies to.
enum ModeMask : std::uint8_t { kBothModes = 3, kOriginalOnly = 1, kArrangeOnly = 2 };

// Shapes first .. first + count - 1: the rectangle (left, top)-(right, bottom) moved `step`
// pixels right for each further shape.
struct PlayShapeRow {
  int first;
  int count;
  int left, top, right, bottom;
  int step;
  ModeMask modes;
};

inline constexpr PlayShapeRow kPlayShapes[] = {
    {1, 1, 1, 228, 73, 246, 0, kBothModes},   // score label
    {2, 1, 1, 209, 51, 227, 0, kBothModes},   // high-score label
    {9, 1, 1, 155, 152, 190, 0, kBothModes},  // game-over picture
    // Digits 0..9 in two columns of five.
    {10, 1, 393, 1, 408, 19, 0, kBothModes},
    {11, 1, 409, 1, 424, 19, 0, kBothModes},
    {12, 1, 393, 20, 408, 38, 0, kBothModes},
    {13, 1, 409, 20, 424, 38, 0, kBothModes},
    {14, 1, 393, 39, 408, 57, 0, kBothModes},
    {15, 1, 409, 39, 424, 57, 0, kBothModes},
    {16, 1, 393, 58, 408, 76, 0, kBothModes},
    {17, 1, 409, 58, 424, 76, 0, kBothModes},
    {18, 1, 393, 77, 408, 95, 0, kBothModes},
    {19, 1, 409, 77, 424, 95, 0, kBothModes},
    {41, 1, 400, 130, 408, 138, 0, kOriginalOnly},  // hit mark
    {41, 1, 400, 120, 406, 126, 0, kArrangeOnly},
    {42, 1, 100, 200, 141, 241, 0, kBothModes},  // inner graze mark
    {43, 1, 275, 0, 331, 78, 0, kBothModes},     // outer graze mark
    {48, 1, 551, 251, 577, 278, 0, kBothModes},  // graze flash, two frames
    {49, 1, 578, 251, 604, 278, 0, kBothModes},
    {51, 5, 1, 1, 55, 77, 55, kOriginalOnly},  // player frames
    {51, 6, 1, 78, 55, 154, 55, kArrangeOnly},
    {61, 1, 1, 247, 129, 439, 0, kOriginalOnly},  // stage-intro picture, two frames
    {62, 1, 130, 247, 258, 439, 0, kOriginalOnly},
    {61, 1, 259, 247, 387, 439, 0, kArrangeOnly},
    {62, 1, 388, 247, 516, 439, 0, kArrangeOnly},
    {70, 1, 150, 200, 179, 229, 0, kArrangeOnly},   // contact spark
    {71, 3, 433, 1, 501, 108, 69, kOriginalOnly},   // enemy frames
    {71, 3, 433, 109, 501, 216, 69, kArrangeOnly},  //
    {75, 3, 202, 155, 278, 243, 77, kArrangeOnly},  // rare enemy frames
    {79, 1, 331, 1, 385, 77, 0, kOriginalOnly},     // player hit picture
    {79, 1, 331, 78, 385, 154, 0, kArrangeOnly},
    {82, 1, 425, 77, 430, 95, 0, kBothModes},  // play-time dots
    {85, 1, 425, 77, 430, 95, 0, kBothModes},
    // The play-time digit registers draw digit shapes: their own shapes stay empty.
    {80, 2, 0, 0, 0, 0, 0, kBothModes},
    {83, 2, 0, 0, 0, 0, 0, kBothModes},
    {86, 2, 0, 0, 0, 0, 0, kBothModes},
    {100, 1, 393, 96, 404, 107, 0, kBothModes},  // bullet, two frames
    {101, 1, 405, 96, 416, 107, 0, kBothModes},
};

// Frame ranges of the three enemy registers 71..73, so each draws shapes 71..73 (75..77 rare).
inline constexpr int kEnemyFrameRange[3][2] = {{0, 2}, {-1, 1}, {-2, 0}};

}  // namespace pelune
