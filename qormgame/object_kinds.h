// The object kinds' fixed data: the rows of the kind table that have values, the object sprite
// patterns defined with them, and the fixed object slots of the boss parts.
#pragma once
#include <cstdint>

#include "qormgame/objects.h"
#include "qormgame/sprite_board.h"

// The row every kind starts with: no score, no hit points, harmless and not shootable.
constexpr KindInfo kDefaultKindRow = {0, 0, OBJF_INERT, 0, 0, 0, 0};

struct KindRow {
  std::int32_t kind;
  KindInfo info;  // score, hit points, flags, hitX, hitY, hitHalfW, hitHalfH
};

// The 80 kinds with values of their own; every other kind keeps kDefaultKindRow.
constexpr KindRow kKindRows[] = {
    {1, {0, 1, OBJF_INERT, 0, 0, 0, 0}},
    {2, {0, 1, OBJF_INERT, 0, 0, 0, 0}},
    {3, {0, 1, OBJF_INERT, 0, 0, 0, 0}},
    {4, {0, 1, OBJF_INERT, 0, 0, 0, 0}},
    {5, {200, 14, 0, 24, 24, 24, 24}},
    {6, {300, 64, 0, 24, 24, 24, 24}},
    {7, {2000, 768, OBJF_LARGE, 48, 46, 44, 40}},
    {8, {400, 22, 0, 24, 24, 24, 24}},
    {9, {300, 14, 0, 40, 24, 24, 24}},
    {10, {10000, 1600, OBJF_LARGE, 96, 48, 48, 48}},
    {11, {500, 24, 0, 24, 24, 24, 24}},
    {12, {5000, 1024, OBJF_LARGE, 64, 64, 64, 64}},
    {13, {1000, 64, 0, 40, 24, 36, 20}},
    {14, {0, 1, OBJF_INERT, 0, 0, 0, 0}},
    {15, {1000, 96, 0, 24, 24, 24, 24}},
    {20, {800, 256, OBJF_LARGE, 32, 40, 24, 40}},
    {21, {1000, 640, OBJF_LARGE, 40, 64, 32, 62}},
    {22, {200, 12, 0, 24, 16, 24, 16}},
    {23, {800, 256, 0, 32, 40, 28, 32}},
    {24, {100, 8, 0, 16, 16, 10, 10}},
    {25, {400, 12, 0, 40, 48, 18, 30}},
    {26, {800, 256, OBJF_INERT, 32, 40, 28, 32}},
    {27, {1000, 167, 0, 32, 40, 28, 32}},
    {28, {3000, 2267, OBJF_LARGE, 64, 92, 48, 92}},
    {29, {100, 9, 0, 24, 24, 20, 20}},
    {30, {10, 162267, OBJF_LARGE, 16, 16, 12, 12}},
    {31, {300, 19, 0, 24, 24, 20, 20}},
    {36, {100, 16, 0, 24, 24, 20, 20}},
    {37, {100, 12, 0, 16, 16, 13, 13}},
    {38, {100, 4, 0, 12, 12, 5, 4}},
    {39, {2000, 396, OBJF_LARGE, 40, 48, 36, 44}},
    {40, {0, 1, OBJF_UNSHOOTABLE, 32, 24, 32, 20}},
    {42, {10, 100800, 0, 24, 80, 20, 72}},
    {43, {500, 100, OBJF_INERT, 24, 48, 20, 48}},
    {44, {0, 400, OBJF_INERT, 48, 48, 48, 48}},
    {45, {0, 1, OBJF_INERT, 16, 16, 16, 16}},
    {46, {2000, 240, 0, 24, 24, 20, 20}},
    {47, {2000, 240, OBJF_UNSHOOTABLE, 24, 8, 24, 2}},
    {48, {2000, 240, OBJF_UNSHOOTABLE, 24, 24, 12, 12}},
    {49, {2000, 240, OBJF_UNSHOOTABLE, 8, 8, 8, 8}},
    {50, {2000, 240, OBJF_INERT, 24, 24, 16, 16}},
    {51, {200, 12, OBJF_INERT, 16, 16, 14, 14}},
    {52, {3000, 1600, OBJF_LARGE, 40, 56, 36, 36}},
    {53, {300, 12, 0, 40, 16, 32, 10}},
    {54, {2000, 777, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_WRECK, 64, 104, 60, 24}},
    {55, {300, 12, OBJF_INERT | OBJF_KEEP_OUTSIDE, 40, 16, 32, 10}},
    {56, {800, 56, 0, 32, 24, 28, 22}},
    {57, {200, 14, 0, 16, 24, 16, 24}},
    {58, {400, 12000, OBJF_LARGE, 16, 40, 12, 32}},
    {59, {2000, 836, OBJF_LARGE, 48, 48, 44, 40}},
    {60, {0, 1200, OBJF_UNSHOOTABLE, 8, 8, 8, 8}},
    {61, {0, 1200, OBJF_UNSHOOTABLE, 8, 8, 8, 8}},
    {62, {1600, 445, OBJF_LARGE, 70, 48, 30, 28}},
    {63, {5000, 1555, OBJF_LARGE, 88, 84, 64, 64}},
    {64, {5000, 1555, OBJF_LARGE, 88, 84, 64, 64}},
    {65, {0, 2000, OBJF_INERT, 32, 64, 64, 64}},
    {66, {1000, 312, OBJF_LARGE, 80, 24, 64, 20}},
    {151, {30000, 5120, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED, 48, 48, 40, 40}},
    {152, {10000, 512, OBJF_INERT, 24, 24, 20, 20}},
    {153, {9000, 10000, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED | OBJF_WRECK, 64, 128, 48, 96}},
    {154, {30000, 8192, OBJF_LARGE | OBJF_KEEP_OUTSIDE, 32, 32, 24, 22}},
    {155, {30000, 1396, OBJF_LARGE | OBJF_KEEP_OUTSIDE, 48, 10, 48, 10}},
    {160, {30000, 4096, OBJF_INERT | OBJF_LARGE | OBJF_KEEP_OUTSIDE, 36, 30, 24, 36}},
    {161, {0, 14, OBJF_INERT, 16, 16, 16, 16}},
    {180, {0, 3220, OBJF_INERT | OBJF_KEEP_OUTSIDE, 64, 110, 48, 96}},
    {181, {200, 14, OBJF_INERT | OBJF_KEEP_OUTSIDE, 16, 16, 16, 16}},
    {200, {100000, 14000, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED | OBJF_WRECK, 100, 112, 88, 64}},
    {201, {1000, 31200000, OBJF_LARGE | OBJF_KEEP_OUTSIDE, 136, 64, 72, 40}},
    {202, {10000, 312, OBJF_LARGE | OBJF_KEEP_OUTSIDE, 32, 40, 28, 40}},
    {205, {300, 12, 0, 24, 24, 18, 18}},
    {231, {100000, 20200, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED | OBJF_WRECK, 96, 160, 48, 80}},
    {270, {100000, 9200, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED | OBJF_WRECK, 40, 64, 32, 40}},
    {271, {100000, 4800, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED, 56, 48, 48, 40}},
    {272, {10000, 573, OBJF_HARMLESS | OBJF_LARGE | OBJF_KEEP_OUTSIDE, 32, 24, 24, 16}},
    {273, {10000, 266, OBJF_HARMLESS | OBJF_LARGE | OBJF_KEEP_OUTSIDE, 32, 24, 24, 16}},
    {290, {100000, 31400, OBJF_HARMLESS | OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED, 64, 110, 48, 96}},
    {291, {500000, 26400, OBJF_LARGE | OBJF_KEEP_OUTSIDE | OBJF_TIMED | OBJF_WRECK, 64, 64, 48, 44}},
    {292, {0, 312, OBJF_UNSHOOTABLE, 32, 40, 28, 40}},
    {294, {0, 9999312, OBJF_KEEP_OUTSIDE, 16, 16, 8, 8}},
    {295, {0, 31400, OBJF_INERT | OBJF_KEEP_OUTSIDE, 64, 110, 48, 96}},
};

// The object patterns, in the order they are defined (each group with the kind it serves).
constexpr PatternRun kObjectPatterns[] = {
    // kind 45
    {440, 4, 416, 96, 48, 0, 48, 64, 0},
    {438, 2, 256, 192, 32, 0, 32, 32, 0},
    // kind 40
    {444, 1, 416, 160, 0, 0, 64, 48, 0},
    // kind 14
    {401, 5, 320, 368, 64, 0, 64, 64, 0},
    // kinds 1, 2, 3, 4
    {101, 1, 48, 160, 0, 0, 32, 32, 0},
    {102, 1, 48, 128, 0, 0, 32, 32, 0},
    {103, 1, 80, 128, 0, 0, 16, 16, 0},
    {104, 1, 80, 144, 0, 0, 16, 16, 0},
    // kind 5
    {110, 2, 320, 0, 48, 0, 48, 48, 0},
    {112, 2, 272, 0, 48, 0, 48, 48, 1},
    // kind 6
    {114, 1, 320, 48, 0, 0, 48, 48, 0},
    {115, 1, 512, 0, 0, 0, 48, 64, 0},
    // kind 7
    {118, 1, 320, 96, 0, 0, 96, 96, 0},
    // kind 8
    {122, 1, 320, 192, 0, 0, 48, 48, 0},
    // kind 9
    {126, 1, 320, 240, 0, 0, 80, 48, 0},
    // kind 10
    {130, 1, 256, 0, 0, 0, 144, 96, 1},
    // kind 11
    {134, 1, 320, 288, 0, 0, 48, 48, 0},
    {135, 1, 368, 288, 0, 0, 48, 48, 0},
    {136, 1, 416, 288, 0, 0, 48, 48, 0},
    {137, 1, 462, 288, 0, 0, 48, 48, 0},
    // kind 12
    {138, 1, 368, 96, 0, 0, 144, 128, 1},
    // kind 13
    {142, 1, 416, 48, 0, 0, 80, 48, 0},
    // kind 151
    {144, 2, 144, 0, 0, 0, 112, 112, 1},
    // kind 152
    {146, 2, 400, 0, 0, 48, 64, 48, 1},
    {148, 1, 464, 0, 0, 0, 64, 48, 1},
    {149, 1, 400, 48, 0, 0, 64, 48, 1},
    // kind 153
    {150, 1, 0, 20, 0, 0, 144, 300, 1},
    // kind 154
    {151, 1, 144, 114, 0, 0, 96, 92, 1},
    // kind 155
    {152, 1, 144, 208, 0, 0, 112, 112, 1},
    {154, 1, 0, 0, 0, 0, 96, 20, 1},
    // kind 160
    {160, 1, 416, 240, 0, 0, 224, 48, 0},
    // kind 15
    {161, 2, 416, 0, 48, 0, 48, 48, 0},
    // kind 20
    {163, 2, 0, 0, 0, 112, 96, 112, 1},
    // kind 21
    {165, 1, 336, 288, 0, 0, 128, 128, 1},
    // kind 22
    {166, 1, 0, 352, 0, 0, 48, 32, 1},
    // kind 231
    {180, 1, 96, 0, 0, 0, 208, 300, 1},
    {179, 1, 96, 0, 0, 0, 208, 300, 1},
    // kind 23
    {185, 3, 400, 0, 0, 96, 64, 96, 1},
    // kind 24
    {188, 1, 256, 128, 0, 0, 32, 32, 0},
    // kind 25
    {190, 1, 192, 16, 0, 0, 80, 96, 1},
    // kind 26
    {194, 4, 0, 64, 48, 0, 48, 48, 1},
    // kind 27
    {200, 4, 0, 16, 48, 0, 48, 48, 1},
    // kind 28
    {204, 1, 384, 16, 0, 0, 128, 192, 1},
    // kind 30
    {205, 4, 512, 0, 32, 0, 32, 32, 1},
    // kind 29
    {210, 4, 288, 16, 0, 48, 48, 48, 1},
    {214, 4, 336, 16, 0, 48, 48, 48, 1},
    // kind 31
    {218, 1, 48, 112, 0, 0, 48, 48, 1},
    // kind 270
    {220, 1, 16, 224, 0, 0, 80, 144, 1},
    {221, 1, 400, 242, 0, 0, 80, 144, 1},
    // kind 271
    {222, 1, 0, 368, 0, 0, 112, 96, 1},
    {223, 1, 288, 256, 0, 0, 112, 96, 1},
    // kind 272
    {226, 2, 496, 240, 0, 48, 64, 48, 1},
    // kind 273
    {228, 2, 560, 240, 0, 48, 64, 48, 1},
    // kind 42
    {232, 4, 96, 208, 48, 0, 48, 160, 1},
    // kind 43
    {236, 4, 96, 112, 48, 0, 48, 96, 1},
    // kind 44
    {240, 1, 288, 208, 0, 0, 32, 32, 1},
    {241, 4, 112, 384, 96, 0, 96, 96, 1},
    // kind 46
    {245, 4, 128, 432, 48, 0, 48, 48, 1},
    // kind 47
    {249, 4, 128, 416, 48, 0, 48, 16, 1},
    {253, 1, 128, 400, 0, 0, 192, 16, 1},
    // kind 48
    {260, 4, 128, 304, 48, 0, 48, 48, 1},
    {264, 4, 128, 352, 48, 0, 48, 48, 1},
    // kind 49
    {268, 1, 128, 288, 0, 0, 16, 16, 1},
    // kind 50
    {270, 8, 0, 144, 32, 0, 32, 128, 1},
    // kind 36
    {278, 1, 0, 16, 0, 0, 48, 48, 1},
    {279, 1, 0, 64, 0, 0, 32, 32, 1},
    {280, 1, 0, 96, 0, 0, 24, 24, 1},
    // kind 39
    {281, 1, 304, 0, 0, 0, 96, 192, 1},
    // kind 52
    {282, 1, 0, 0, 0, 0, 80, 112, 1},
    // kind 51
    {290, 1, 80, 0, 0, 0, 32, 32, 1},
    {289, 1, 112, 0, 0, 0, 32, 32, 1},
    {288, 1, 144, 0, 0, 0, 32, 32, 1},
    {287, 1, 176, 0, 0, 0, 32, 32, 1},
    {286, 1, 80, 32, 0, 0, 32, 32, 1},
    {285, 1, 112, 32, 0, 0, 32, 32, 1},
    {284, 1, 144, 32, 0, 0, 32, 32, 1},
    {283, 1, 176, 32, 0, 0, 32, 32, 1},
    // kind 53
    {291, 1, 80, 64, 0, 0, 80, 32, 1},
    // kind 54
    {298, 1, 0, 192, 0, 0, 160, 128, 1},
    // kind 55
    {293, 1, 336, 0, 0, 0, 240, 48, 1},
    // kind 56
    {294, 2, 208, 0, 64, 0, 64, 48, 1},
    {296, 2, 208, 48, 64, 0, 64, 48, 1},
    // kind 57
    {300, 2, 96, 96, 32, 0, 32, 48, 1},
    {302, 2, 96, 144, 32, 0, 32, 48, 1},
    // kind 58
    {304, 4, 432, 48, 32, 0, 32, 80, 1},
    // kind 200
    {292, 1, 160, 96, 0, 0, 272, 176, 1},
    // kind 59
    {310, 1, 48, 16, 0, 0, 96, 96, 1},
    // kind 62
    {311, 2, 496, 320, 0, 80, 144, 80, 1},
    // kind 60
    {313, 4, 256, 160, 16, 0, 16, 16, 0},
    {317, 4, 256, 176, 16, 0, 16, 16, 0},
    // kind 63
    {321, 1, 464, 0, 0, 0, 136, 168, 1},
    // kind 64
    {322, 1, 464, 168, 0, 0, 136, 168, 1},
    // kind 65
    {323, 5, 160, 272, 64, 0, 64, 128, 1},
    // kind 205
    {328, 3, 0, 318, 48, 0, 48, 48, 1},
    // kind 66
    {331, 2, 144, 16, 0, 48, 128, 48, 1},
    // kind 201
    {333, 1, 496, 208, 0, 0, 128, 64, 1},
    // kind 202
    {334, 1, 432, 192, 0, 0, 64, 80, 1},
    // kind 292
    {335, 4, 320, 448, 32, 0, 32, 32, 1},
    // kind 294
    {339, 1, 0, 64, 0, 0, 32, 32, 0},
    // kind 290
    {396, 1, 0, 272, 0, 0, 128, 208, 1},
    // kind 295: the columns of pattern 396's picture, one pixel apart, two wide
    {500, 128, 0, 272, 1, 0, 2, 208, 1},
    // kind 180
    {360, 1, 272, 48, 0, 0, 96, 112, 1},
    {361, 1, 480, 128, 0, 0, 96, 160, 1},
    {362, 2, 320, 336, 96, 0, 96, 112, 1},
    {364, 1, 256, 160, 0, 0, 112, 80, 1},
    {365, 2, 368, 0, 128, 0, 128, 128, 1},
    {367, 1, 368, 128, 0, 0, 112, 96, 1},
    {368, 1, 320, 240, 0, 0, 96, 96, 1},
    {369, 1, 512, 288, 0, 0, 96, 96, 1},
    // kind 181
    {390, 5, 480, 176, 32, 0, 32, 32, 0},
};

// A boss part's fixed object slot: the slot it always takes, the display slot it is drawn in,
// and whether its kind is written before the parts it brings are placed.
struct FixedSlot {
  std::int32_t kind;
  std::int32_t objectSlot;
  std::int32_t displaySlot;
  bool kindFirst;
};

constexpr FixedSlot kFixedSlots[] = {
    {151, 312, 312, true},  {153, 310, 310, true},  {154, 311, 311, false}, {200, 310, 311, true},
    {201, 311, 310, false}, {202, 312, 312, false}, {231, 310, 310, false}, {270, 310, 309, false},
    {271, 309, 310, false}, {272, 311, 311, false}, {273, 312, 312, false}, {291, 310, 310, false},
};
// The object slot a kind is fixed to, or -1 for a kind that takes the lowest free slot.
constexpr std::int32_t FixedObjectSlot(std::int32_t kind) {
  for (const FixedSlot& f : kFixedSlots) {
    if (f.kind == kind) return f.objectSlot;
  }
  return -1;
}
// Kind 290 takes slot 310 in the first round and slot 311 from the second round on.
constexpr std::int32_t LASTBOSS_SLOT_ROUND1 = 310;
constexpr std::int32_t LASTBOSS_SLOT_LATER = 311;
// The slot whose emptying, after a boss has set the boss clock, ends the stage.
constexpr std::int32_t BOSS_SLOT = 310;

// The first boss's second form shows its damage flash in this display slot (also object slot
// 307's) with this picture.
constexpr int SECOND_FORM_FLASH_DISPLAY = 907;
constexpr std::int32_t SECOND_FORM_FLASH_PATTERN = 152;
