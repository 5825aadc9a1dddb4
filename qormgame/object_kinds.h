// The object kinds' fixed data: the rows of the kind table that have values and the fixed object
// slots of the boss parts (the object patterns are in pattern_tables.h).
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
