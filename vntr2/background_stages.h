// The stage backgrounds' own loading steps and frame steps, one pair per stage, with the drawing
// helpers they share; CGameScene's LoadBackground and BackgroundRutine call them by stage.
#pragma once
#include <cstdint>
#include <span>

#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"

namespace vntr2_bg {

constexpr int kPixel = 1024;

// Pixels of a fixed-point word (truncating toward zero).
inline int Px(std::int32_t v) { return v / 1024; }

// The background words wrap as the enemy words do.
using vntr2_enemy::Add;
using vntr2_enemy::Mul;
using vntr2_enemy::Sub;

// A cell of a stage: number, picture slot, rectangle.
struct CellRow {
  int cell, slot, x, y, w, h;
};
inline void SetCells(CGameScene& s, std::span<const CellRow> rows) {
  for (const CellRow& c : rows) s.SetCell(c.cell, c.x, c.y, c.w, c.h, c.slot);
}

// A cell drawn on the back buffer at pixel (x, y), keyed (colour 0 transparent) or opaque.
inline void Put(CGameScene& s, int cell, int x, int y, bool keyed) {
  s.PutCell(x, y, cell, TARGET_BACKBUFFER, keyed ? 1 : 0);
}
// A cell drawn at an object's position.
inline void PutAt(CGameScene& s, int cell, const BgObject& o, bool keyed) {
  Put(s, cell, Px(o.X), Px(o.Y), keyed);
}

// A cell repeated every `width` pixels across: at x = xPixels remainder width and at x - width,
// and also at x + width when threeCopies.
inline void PutWrapped(CGameScene& s, int cell, int xPixels, int y, int width, bool keyed, bool threeCopies) {
  const int x = xPixels % width;
  Put(s, cell, x, y, keyed);
  Put(s, cell, x - width, y, keyed);
  if (threeCopies) Put(s, cell, x + width, y, keyed);
}

// A rectangle of a picture slot drawn through the scratch cell 1023.
inline void PutPart(CGameScene& s, int slot, int sx, int sy, int w, int h, int x, int y, bool keyed) {
  s.SetCell(1023, sx, sy, w, h, slot);
  Put(s, 1023, x, y, keyed);
}

// A rectangle of a picture slot copied unkeyed to the top-left corner of slot 4 (the scenery
// changes without loading a file).
inline void CopyIntoSlot4(CGameScene& s, int slot, int sx, int sy, int w, int h) {
  s.SetCell(1023, sx, sy, w, h, slot);
  s.PutCell(0, 0, 1023, 4, 0);
}

// Palette entries first..last blended toward (r, g, b) by level / 256, from the next present.
inline void Fade(CGameScene& s, int level, int r, int g, int b, int first, int last) {
  if (QormDD* screen = s.GetScreen()) screen->SetPaletteFade(level, r, g, b, first, last);
}

// Per stage: the loading steps after the pictures are in (cells, objects, tables, extras) and
// the frame step after the screen is cleared.
void LoadStage1(CGameScene& s);
void StepStage1(CGameScene& s);
void LoadStage2(CGameScene& s);
void StepStage2(CGameScene& s);
void LoadStage3(CGameScene& s);
void StepStage3(CGameScene& s);
void LoadStage4(CGameScene& s);
void StepStage4(CGameScene& s);
void LoadStage5(CGameScene& s);
void StepStage5(CGameScene& s);
void LoadStage6(CGameScene& s);
void StepStage6(CGameScene& s);

// Stage 6's vertical bar at count t on a frame of parity f: its left and right edges; false when
// the bar is over (t from 128 on) or its rectangle is empty.
bool Stage6BarSpan(int t, int f, int& left, int& right);

}  // namespace vntr2_bg
