// Fixed data of the enemy bullets: the cell each type gets when it is fired and the two cells the
// blinking types alternate between.
#pragma once

// Bullet types with a behaviour of their own (the rest only move).
constexpr int BULLET_TURNING = 158;  // types 158..165 are all stored as 158
constexpr int BULLET_STOPPABLE = 320;
constexpr int BULLET_STOPPABLE_NEAR = 321;  // not fired close to a player
constexpr int BULLET_ITEM = 360;

// The falling score item and the cell a cleared bullet keeps (the item draws cell 164 anyway).
constexpr int kItemCell = 164;
constexpr int kClearedCell = 1001;
constexpr int kClearedRiseSpeed = -3072;

// Cell at creation: Cell + (direction mod DirectionMod) when DirectionMod is 8 or 16, else Cell.
// ClearWork0: Work0 = 0.
struct BulletStart {
  int Type;
  int Cell;
  int DirectionMod;
  int ClearWork0;
};
inline constexpr BulletStart kBulletStarts[] = {
    {101, 128, 0, 0}, {102, 130, 0, 1}, {103, 132, 0, 0},  {104, 134, 0, 0}, {105, 136, 0, 0},
    {106, 137, 0, 0}, {107, 138, 8, 0}, {108, 146, 0, 0},  {109, 156, 8, 0}, {202, 130, 0, 1},
    {207, 138, 8, 0}, {252, 130, 0, 1}, {320, 332, 16, 0}, {360, 164, 0, 0},
};

// Blinking types: the cell alternates between the two each frame.
struct BulletBlink {
  int Type;
  int CellA, CellB;
};
inline constexpr BulletBlink kBulletBlinks[] = {
    {101, 128, 129}, {102, 130, 131}, {103, 132, 133}, {104, 134, 135},
    {105, 136, 155}, {202, 130, 131}, {252, 130, 131},
};

// Cells of the four-frame bullet (type 108) and of the turning needle (types 158..165).
constexpr int kFourFrameFirst = 146;
constexpr int kFourFrameEnd = 150;
constexpr int kTurningBase = 156;

// Half sizes of the player tests (1/1024 pixel).
constexpr int kItemPickup = 38912;
inline constexpr int kGrazeReach[2] = {38912, 22528};
constexpr int kAutoBombReach = 14336;
constexpr int kBulletHit = 6144;
constexpr int kNearFiring = 65536;  // type 321 is not fired this close to a player

// Points and pop-up enemy types of a picked-up item: still rising, falling.
constexpr int kRisingItemScore = 300;
constexpr int kRisingItemPopup = 22;
constexpr int kFallingItemScore = 100;
constexpr int kFallingItemPopup = 19;
