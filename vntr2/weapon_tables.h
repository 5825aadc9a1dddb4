// Fixed data of the weapons: the start values of every Buki kind, the main-shot rules per
// character and type, and the bombs per character.
#pragma once

// Start values of one kind (1/1024 pixel). Kinds whose speed, cell or counters depend on the call
// (directions, vectors, the gauge) get those from the code after these values.
struct BukiStart {
  int Kind;
  int VX, VY;
  int Cell;
  int HitDX, HitDY;
  int HitW, HitH;
  int Damage;
  int Work0, Work1;
  int Cancel, Pierce, Chain;
  int Sound;  // sound slot played at creation, -1 for none
};

// Offset of the companions' and the lock marker's hit boxes: they never touch anything.
constexpr int kNoTouch = -6553660;

inline constexpr BukiStart kBukiStarts[] = {
    // kind  VX      VY      cell dx  dy  hitW    hitH    dmg w0  w1 can pie cha snd
    {11, 21504, -7168, 16, 0, 0, 16384, 8192, 10, 0, 0, 0, 0, 0, -1},
    {12, 23552, -4096, 16, 0, 0, 16384, 8192, 12, 0, 0, 0, 0, 0, -1},
    {13, 24576, 0, 17, 0, 0, 16384, 12288, 16, 0, 0, 0, 0, 0, -1},
    {14, 23552, 4096, 18, 0, 0, 16384, 8192, 12, 0, 0, 0, 0, 0, -1},
    {15, 21504, 7168, 18, 0, 0, 16384, 8192, 10, 0, 0, 0, 0, 0, -1},
    {20, -4096, 0, 22, 0, 0, 16384, 16384, 16, 0, 0, 0, 0, 1, 7},
    {21, 8192, 0, 24, 0, 0, 49152, 49152, 48, 0, 0, 0, 1, 0, -1},
    {24, 0, 0, 30, 0, 0, 49152, 49152, 10, 0, 0, 1, 1, 0, -1},  // bomb ring (speed by direction)
    {31, 14000, -16384, 18, 0, 0, 8192, 16384, 18, 0, 0, 0, 0, 0, -1},
    {32, 36768, 0, 16, 0, 0, 36864, 28672, 42, 0, 0, 0, 1, 0, -1},
    {33, 14000, 16384, 18, 0, 0, 8192, 16384, 18, 0, 0, 0, 0, 0, -1},
    {34, 38473, 0, 17, 0, 0, 32768, 20480, 35, 0, 0, 0, 0, 0, -1},
    {36, 0, 0, 22, 0, 0, 8192, 8192, 8, 0, 0, 0, 0, 1, -1},  // speed from the call, target found
    {37, 0, 0, 24, 0, 0, 16384, 16384, 12, 0, 0, 0, 1, 0, -1},
    {38, 0, 0, 1001, 0, 0, -40960, -49152, 0, 0, 1, 0, 1, 0, -1},  // bomb
    {51, 49152, 0, 16, 0, 0, 24576, 12288, 8, 1, 0, 0, 1, 0, -1},
    {52, 0, 0, 24, 0, 0, 26624, 8192, 7, 0, 0, 0, 0, 0, -1},
    {53, 0, 0, 28, 0, 0, 26624, 8192, 7, 0, 0, 0, 0, 0, -1},
    {60, 32768, 0, 32, 0, 0, 20480, 8192, 8, 0, 0, 0, 0, 1, -1},  // VY by up / down
    {61, 0, 0, 32, kNoTouch, kNoTouch, 8192, 8192, 0, 0, 0, 0, 0, 0, 9},
    {64, 0, 0, 40, 0, 0, 8192, 8192, 2, 0, 0, 55, 1, 0, -1},  // position and cell from the call
    {65, 16384, 0, 48, 0, 0, 32768, 32768, 8, 0, 0, 1, 1, 0, -1},
    {67, 0, 0, 59, 32, 32, 1024, 1024, 0, 0, 0, 1, 1, 0, -1},       // bomb
    {68, 0, 0, 59, 0, 0, 16384, 16384, 3, 0, 0, 1, 1, 0, -1},       // bomb (speed by direction)
    {69, 2048, 0, 53, 0, 0, 16384, 16384, 8, 0, 0, 0, 1, 0, -1},    // 8 pixels ahead
    {70, 0, 0, 57, 0, 0, 1024, 1024, 12, 0, 0, 0, 1, 0, -1},        // cell by FrameCounter
    {71, 0, 0, 16, 0, 0, 24576, 24576, 16, 16, 0, 0, 0, 0, -1},     // vector from the call
    {73, 0, 0, 20, 0, 0, 24576, 24576, 8, 16, 0, 0, 0, 0, -1},      // vector from the call
    {74, 0, 0, 32, 0, 0, 16384, 16384, 1, 0, 0, 1, 1, 0, -1},       // counter by the gauge
    {75, 32000, 0, 27, 0, 0, 24576, 24576, 25, 0, 0, 1, 0, 0, 10},  // weaker with a low gauge
    {76, 24576, 0, 40, 0, 0, 16384, 12288, 16, 0, 0, 0, 1, 1, -1},
    {78, 0, 0, 31, 0, 0, 4096, 4096, 1, 16, 0, 0, 0, 1, -1},  // vector from the call
    {79, 0, 0, 22, 0, 0, 24576, 24576, 24, 0, 0, 0, 1, 0, -1},
    {80, 0, 0, 31, 0, 0, 4096, 4096, 1, 16, 0, 0, 0, 1, -1},  // vector from the call
    {81, 0, 0, 50, 0, 0, 24576, 24576, 16, 0, 0, 0, 1, 0, -1},
    {91, 0, 0, 28, 0, 0, 32768, 49152, 3, 0, 1, 1, 1, 0, 12},  // bomb
    {92, 0, 0, 36, 0, 0, 40960, 49152, 2, 0, 1, 1, 1, 0, -1},  // bomb (VX from the call)
    {94, 0, 0, 31, kNoTouch, kNoTouch, 0, 0, 1, 16, 0, 0, 1, 0, -1},
    {95, 0, 0, 31, kNoTouch, kNoTouch, 0, 0, 1, 48, 0, 0, 1, 0, -1},
    {96, 0, 0, 20, kNoTouch, kNoTouch, 0, 0, 1, 0, 0, 0, 1, 0, -1},
    {97, 0, 0, 20, kNoTouch, kNoTouch, 0, 0, 1, 32, 0, 0, 1, 0, -1},
    {98, 0, 0, 31, kNoTouch, kNoTouch, 0, 0, 1, 16, 0, 0, 1, 0, -1},
    {99, 0, 0, 31, kNoTouch, kNoTouch, 0, 0, 1, 48, 0, 0, 1, 0, -1},
};

// Kind 75 made with a gauge below 64.
inline constexpr int kWeakPowerShotCell = 46;
inline constexpr int kWeakPowerShotDamage = 16;
inline constexpr int kWeakPowerShotHit = 16384;

// Main shot: on firing frames f with f mod Modulus = Remainder (Modulus 0: every f > 1), kinds
// KindA and KindB (0 for none) at the owner's X + XOffset and Y (Jitter: Y - 16384 + Rand() mod
// 32768), with sound slot Sound (-1 none). Type -1 means either type.
struct MainShotRule {
  int Character, Type;
  int Modulus, Remainder;
  int KindA, KindB;
  int XOffset;
  int Jitter;
  int Sound;
};
inline constexpr MainShotRule kMainShotRules[] = {
    {0, -1, 3, 2, 13, 0, 0, 0, 3},     {0, -1, 4, 3, 11, 15, 0, 0, -1},  {0, -1, 6, 5, 12, 14, 0, 0, -1},
    {1, -1, 2, 1, 32, 0, -8192, 0, 4}, {1, -1, 5, 4, 31, 33, 0, 0, -1},  {2, 1, 2, 1, 51, 0, -8192, 0, -1},
    {2, 0, 2, 1, 69, 0, 0, 0, -1},     {3, 0, 0, 0, 76, 0, 8192, 1, -1}, {3, 1, 2, 1, 76, 0, 8192, 0, -1},
};

// Bomb of a character: BombTimer and the objects: KindA once with the marker, KindB once with
// the marker (0 none), then RingCount objects of RingKind with RingFirst + k (k = 0..count-1)
// times RingStep as the x argument and the marker as y.
struct BombRule {
  int BombTimer;
  int KindA, KindB;
  int RingKind, RingFirst, RingCount, RingStep;
};
inline constexpr BombRule kBombRules[4] = {
    {16, 0, 0, 24, 0, 16, 1},
    {32, 91, 38, 92, 1, 12, 65536},
    {10, 67, 0, 68, 0, 16, 1},
    {10, 67, 0, 68, 0, 16, 1},
};

// Gauge a manual bomb costs: type A and type B.
inline constexpr int kBombCost[2] = {1024, 768};
