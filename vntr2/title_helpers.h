// Helpers shared by the title scene's pages: input tests on the hold counters, the palette fade and
// one drawn row of a ranking table.
#pragma once
#include "gamelib/input_device.h"
#include "gamelib/qorm_dd.h"
#include "vntr2/vntr2.h"

class CTitleScene;

namespace title {

// Frames input group g of player p has been held (0 when released).
inline int HoldCount(int group, int player) {
  return g_pInput ? g_pInput->Live().Hold[group * 4 + player] : 0;
}
// A fresh press: the counter is 1.
inline bool Pressed(int group, int player) { return HoldCount(group, player) == 1; }
inline bool PressedEither(int group) { return Pressed(group, 0) || Pressed(group, 1); }
inline bool Held(int group, int player) { return HoldCount(group, player) != 0; }

// Blends every palette entry toward r, g, b by level/256, shown from the following present.
inline void Fade(QormDD* screen, int level, int r, int g, int b) {
  if (screen) screen->SetPaletteFade(level, r, g, b, 0, 255);
}

// One place of a ranking table at y: place number, score, name, mark, and optionally the
// difficulty badge and (table 4 only) the character icon of the entry's source table.
void DrawRankingRow(CTitleScene& scene, int table, int place, int y, bool badge);

}  // namespace title
