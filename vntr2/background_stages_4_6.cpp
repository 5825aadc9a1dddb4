// The backgrounds of stages 4 to 6: stage 4's tall structure with its waving strip and lines
// blitted straight to the back buffer, stage 5's drifting objects on a turning vector, and
// stage 6's fading scene changes, perspective rows, time-stop flash and vertical bar.
#include <cmath>

#include "gamelib/pi.h"
#include "platform/ddraw/ddraw.h"
#include "vntr2/background_stages.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/vntr2.h"

namespace vntr2_bg {

namespace {

using vntr2_enemy::Trunc;

// A filled rectangle of the back buffer (nothing when it is empty).
void Fill(CGameScene& s, int left, int top, int right, int bottom, int colour) {
  if (left >= right || top >= bottom) return;
  if (QormDD* screen = s.GetScreen()) screen->Clear(left, top, right, bottom, colour);
}

// ---- stage 4 ----

constexpr CellRow kStage4Cells[] = {
    {1014, 3, 448, 0, 192, 64},  {1015, 3, 464, 64, 176, 64}, {1016, 5, 320, 0, 320, 240},
    {1017, 4, 0, 0, 480, 320},   {1018, 4, 496, 0, 144, 128}, {1019, 5, 0, 0, 320, 120},
    {1020, 5, 0, 120, 320, 120},
};
constexpr int kStripCells = 160;
constexpr int kStripColumns = 152;
constexpr int kLinesFirst = 160, kLinesEnd = 240;

int WaveShift(int phase) { return Trunc(std::cos(phase / 8.0 * gamelib::kPiFull) * 3.0); }
int WaveHeight(int phase) { return Trunc(std::sin(phase / 40.0 * gamelib::kPiFull) * 32.0); }

// A part of the tall structure: a rectangle of slot 4 or a defined cell, at an offset from its
// base point.
struct StructurePart {
  int cell;  // 0: the rectangle through the scratch cell
  int slot, sx, sy, w, h;
  int dx, dy;
  int follows;    // 0, or the object (12 or 13) whose X moves the part
  bool followsY;  // the object's Y moves it too
};
constexpr StructurePart kStructure[] = {
    {0, 4, 0, 288, 192, 192, 224, -192, 0, false},     {0, 4, 0, 0, 640, 288, 0, -480, 0, false},
    {0, 4, 32, 0, 240, 208, 80, -688, 0, false},       {0, 4, 368, 0, 240, 208, 320, -688, 0, false},
    {1014, 0, 0, 0, 0, 0, 0, -512, 0, false},          {1015, 0, 0, 0, 0, 0, 192, -512, 0, false},
    {1014, 0, 0, 0, 0, 0, 288, -504, 0, false},        {1015, 0, 0, 0, 0, 0, 480, -504, 0, false},
    {0, 4, 192, 288, 448, 192, 96, -880, 0, false},    {1014, 0, 0, 0, 0, 0, 48, -720, 0, false},
    {1015, 0, 0, 0, 0, 0, 240, -720, 0, false},        {1014, 0, 0, 0, 0, 0, 208, -728, 0, false},
    {1015, 0, 0, 0, 0, 0, 400, -728, 0, false},        {0, 4, 192, 288, 192, 160, 128, -1040, 12, false},
    {0, 4, 448, 288, 192, 160, 320, -1040, 13, false}, {1014, 0, 0, 0, 0, 0, 128, -912, 0, false},
    {1015, 0, 0, 0, 0, 0, 320, -912, 0, false},        {0, 5, 336, 0, 160, 240, 172, -1280, 12, true},
    {0, 5, 480, 0, 144, 240, 316, -1280, 13, true},
};

// A cell's rectangle copied to the back buffer with the display's own fast blit: no colour key
// and no clipping, so a copy that would leave the back buffer is refused and draws nothing.
void BlitCell(CGameScene& s, int cell, int x, int y) {
  QormDD* screen = s.GetScreen();
  if (!screen) return;
  const SpriteCell& c = s.GetCell(cell);
  dd::IDirectDrawSurface3* back = screen->GetBackBuffer();
  dd::IDirectDrawSurface3* source = screen->GetSlotSurface(c.slot);
  if (!back || !source) return;
  win::RECT rect{c.x, c.y, c.x + c.width, c.y + c.height};
  back->BltFast(static_cast<win::DWORD>(x), static_cast<win::DWORD>(y), source, &rect,
                dd::DDBLTFAST_NOCOLORKEY | dd::DDBLTFAST_WAIT);
}

void StepStage4Blits(CGameScene& s) {
  BgObject* o = s.BgObjects;
  std::int32_t* a = s.BgTableA;
  std::int32_t* b = s.BgTableB;
  o[3].A = (o[3].A + 1) % 80;
  a[kStripColumns] = WaveShift(o[3].A);
  b[kStripColumns] = WaveHeight(o[3].A);
  for (int k = kLinesFirst; k < kLinesEnd; ++k) {
    s.SetCell(1023, 128, 416 + k % 16, 16, 1, 3);
    BlitCell(s, 1023, a[k], b[k]);
  }
  for (int k = 0; k < kStripColumns; ++k) {
    a[k] = a[k + 1];
    b[k] = b[k + 1];
    BlitCell(s, 1028 + k + a[k], 16 + 4 * k, 80 + b[k]);
  }
}

void StepStage4Phase(CGameScene& s) {
  BgObject* o = s.BgObjects;
  switch (s.BgPhase) {
    case 0:
      if (o[1].VX < -2048) o[1].VX += 64;
      o[1].VY = 0;
      break;
    case 1:
      if (o[2].X < 400 * kPixel) {
        o[1].VX -= 10;
        o[1].VY += 1;
      }
      if (o[1].VX < -1200) o[1].VX = -1200;
      if (o[1].VY > 400) o[1].VY = 512;
      if (o[2].X < 0) s.BgPhase = 2;
      break;
    case 2:
      o[1].VX = 0;
      o[1].VY = 512;
      break;
    case 3:
      o[9].VX = 1;
      o[9].VY = 60;
      break;
    case 4:
      Fade(s, o[14].X, 0, 0, 0, 128, 159);
      if (o[14].X == 255) s.BgPhase = 5;
      break;
    case 5:
      Fade(s, 255, 0, 0, 0, 128, 159);
      break;
    default:
      break;
  }
}

void DrawStructure(CGameScene& s) {
  const BgObject* o = s.BgObjects;
  const int x = Px(o[2].X), y = Px(o[2].Y);
  for (const StructurePart& p : kStructure) {
    int px = x + p.dx, py = y + p.dy;
    if (p.follows) {
      px += Px(o[p.follows].X);
      if (p.followsY) py += Px(o[p.follows].Y);
    }
    if (p.cell)
      Put(s, p.cell, px, py, true);
    else
      PutPart(s, p.slot, p.sx, p.sy, p.w, p.h, px, py, true);
  }
}

// ---- stage 5 ----

constexpr CellRow kStage5Cells[] = {
    {1018, 4, 0, 128, 640, 128},
    {1019, 4, 0, 0, 640, 128},
    {1020, 4, 0, 256, 240, 224},
    {1021, 4, 240, 256, 400, 192},
};
constexpr int kParticleType = 175;
constexpr int kParticleParent = 360;

void SpawnParticle(CGameScene& s, int x, int y) {
  s.CreateEnemy(x, y, kParticleType, 0, 0, kParticleParent, -1);
}

// A band that crosses once and then waits at the right edge until it is sent again.
void PutBand(CGameScene& s, int cell, BgObject& o) {
  PutAt(s, cell, o, true);
  if (o.X < -640 * kPixel) {
    o.X = 640 * kPixel;
    o.VX = 0;
  }
}

void StepStage5Phase(CGameScene& s) {
  BgObject* o = s.BgObjects;
  switch (s.BgPhase) {
    case 0:
      if (s.BgCounter > 960) s.BgPhase += 1;
      if (s.BgCounter == 440) {
        o[2].X = 640 * kPixel;
        o[2].VX = -2560;
      }
      break;
    case 1:
    case 3:
    case 5: {
      // The drift turns: a quarter turn, a quarter turn, then half a turn twice as fast.
      const int step = s.BgPhase == 5 ? 2 : 1;
      const int end = s.BgPhase == 1 ? 128 : s.BgPhase == 3 ? 256 : 512;
      o[14].X += step;
      if (o[14].X == end) {
        s.BgCounter = 0;
        s.BgPhase += 1;
      }
      break;
    }
    case 2:
    case 4:
      if (s.BgCounter > 320) s.BgPhase += 1;
      break;
    case 6:
      if (s.BgCounter == 80) {
        o[1].X = 640 * kPixel;
        o[1].VX = -2560;
      }
      break;
    default:
      break;
  }
}

// ---- stage 6 ----

constexpr CellRow kStage6Cells[] = {
    {1010, 4, 0, 128, 320, 112},   {1011, 4, 0, 240, 320, 128}, {1012, 4, 320, 128, 320, 112},
    {1013, 4, 320, 240, 320, 128}, {1018, 4, 0, 0, 640, 128},   {1019, 4, 0, 368, 640, 112},
};
constexpr int kRows = 96;

int DecorationHeight() { return (Rand() % 288 + 40) * kPixel; }

// Phase 0's scenery: the four decorations (unless simple) and the two wrapped bands.
void DrawStage6Scenery(CGameScene& s) {
  BgObject* o = s.BgObjects;
  if (!g_SimpleBG)
    for (int k = 0; k < 4; ++k) {
      PutAt(s, 1010 + k, o[4 + k], true);
      if (o[4 + k].X < -320 * kPixel) o[4 + k].X = 640 * kPixel;
    }
  const int x = Px(o[0].X) % 640, y = Px(o[0].Y);
  Put(s, 1018, x, y, true);
  Put(s, 1018, x - 640, y, true);
  Put(s, 1019, x, y + 368, true);
  Put(s, 1019, x - 640, y + 368, true);
}

// Phase 1: the scene fades out; at its end slot 4 takes the second scene and the decorations
// start again. Returns whether the phase goes on (and phase 0 draws).
bool Stage6SceneChange(CGameScene& s) {
  BgObject* o = s.BgObjects;
  s.SetCell(1023, 0, 464, 640, 480, 3);
  o[15].A += 2;
  if (o[15].A != 64) {
    Fade(s, 4 * o[15].A, 0, 0, 0, 128, 224);
    return true;
  }
  Fade(s, 255, 0, 0, 0, 128, 224);
  CopyIntoSlot4(s, 8, 0, 0, 640, 480);
  for (int k = 0; k < 4; ++k) {
    BgObject& d = o[4 + k];
    d.X = (4 + k) * 100 * kPixel;
    d.VX = -256 * (4 + k);
    d.Y = DecorationHeight();
    d.VY = 0;
  }
  s.BgCounter = 0;
  s.BgPhase += 1;
  o[15].A = 0;
  return false;
}

// Phase 3: the fade to dark; once dark the bands are laid out for the ceiling and floor and the
// screen is held dark. Returns whether the phase goes on as phase 2.
bool Stage6FadeToDark(CGameScene& s) {
  BgObject* o = s.BgObjects;
  s.SetCell(1023, 0, 464, 640, 480, 3);
  o[15].A += 1;
  Fade(s, 2 * o[15].A, 0, 0, 0, 128, 223);
  if (o[15].A < 128) return true;
  o[1].X = o[0].X = 999999999;
  o[0].Y = 480 * kPixel;
  o[1].Y = 560 * kPixel;
  o[0].VX = -4096;
  o[1].VX = -5120;
  o[0].VY = -1024;
  o[1].VY = -1280;
  s.SetCell(1018, 0, 288, 640, 128, 4);
  s.SetCell(1019, 0, 416, 640, 64, 4);
  Fade(s, 255, 0, 0, 0, 128, 223);
  return false;
}

// Phase 2: the fade in over 64 counts, then the scenery.
void Stage6FadeIn(CGameScene& s) {
  s.BgCounter += 1;
  if (s.BgCounter < 64) Fade(s, 255 - 4 * s.BgCounter, 0, 0, 0, 128, 223);
  if (s.BgCounter == 64) Fade(s, 0, 0, 0, 0, 128, 224);
  DrawStage6Scenery(s);
}

// Phase 5: the fade in of the rows, the time-stop flash, the perspective rows and the bar.
void Stage6Corridor(CGameScene& s) {
  BgObject* o = s.BgObjects;
  s.BgCounter += 1;
  if (s.BgCounter < 400) {
    Fade(s, s.BgCounter <= 144 ? 255 : 399 - s.BgCounter, 0, 0, 0, 128, 223);
  } else if (s.TimeStop == 1 && o[1].A == 0) {
    Fade(s, 128, 0, 0, 0, 128, 223);
    o[1].VX = 0;
    o[1].A = 1;
  } else if (s.TimeStop != 1 && o[1].A == 40) {
    Fade(s, 0, 0, 0, 0, 128, 223);
    o[1].VX = -5120;
    o[1].A = 0;
  }
  if (o[1].A > 0 && o[1].A < 40) {
    o[1].A += 1;
    const int l = 255 - 3 * o[1].A, m = 255 - 5 * o[1].A;
    Fade(s, l, l, l, m, 128, 223);
  }
  const int scroll = Px(o[1].X) % 640;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && g_SimpleBG) continue;  // the ceiling is left out; the floor always shows
    for (int k = 0; k < kRows; ++k) {
      const int w = s.BgTableA[k];
      const int x = scroll * w / 640;
      const int y = pass == 0 ? 2 * k : 480 - 2 * k;
      for (const int at : {x, x + w, x + 2 * w, x - w}) Put(s, 1072 + k, at, y, false);
    }
  }
  int left = 0, right = 0;
  if (Stage6BarSpan(o[9].X, s.FrameCounter % 2, left, right)) Fill(s, left, 0, right, 480, 255);
}

}  // namespace

bool Stage6BarSpan(int t, int f, int& left, int& right) {
  if (t >= 128) return false;
  if (t < 32) {
    left = 480 - 2 * t + 3 * f;
    right = 480 + 2 * t - 3 * f;
  } else if (t <= 96) {
    left = 416 + 3 * f;
    right = 544 - 3 * f;
  } else {
    left = 480 - 2 * (128 - t) + 3 * f;
    right = 736 - 2 * t - 3 * f;
  }
  return left < right;
}

void LoadStage4(CGameScene& s) {
  for (int k = 0; k < kStripCells; ++k) s.SetCell(1024 + k, 320 + 2 * k, 320, 4, 160, 3);
  SetCells(s, kStage4Cells);
  BgObject* o = s.BgObjects;
  o[0] = BgObject{900000000, 320 * kPixel, -16000, 0, o[0].A, o[0].B};
  o[1] = BgObject{900000000, 360 * kPixel, -20000, 0, o[1].A, o[1].B};
  o[2] = BgObject{102031360, 480 * kPixel, 0, 0, o[2].A, o[2].B};
  o[3] = BgObject{0, 200 * kPixel, 0, 0, o[3].A, o[3].B};
  o[9] = BgObject{0, 0, 0, 0, o[9].A, o[9].B};
  o[12] = BgObject{0, 0, 0, 0, 0, o[12].B};
  o[13] = BgObject{0, 0, 0, 0, 0, o[13].B};
  o[14].X = 0;
  o[14].VX = 0;
  o[14].A = 0;
  for (int k = 0; k <= 132; ++k) {
    s.BgTableA[k] = WaveShift(k % 80);
    s.BgTableB[k] = WaveHeight(k % 80);
  }
  for (int k = kLinesFirst; k < kLinesEnd; ++k) {
    s.BgTableA[k] = Rand() % 640;
    s.BgTableB[k] = Rand() % 480;
  }
}

void StepStage4(CGameScene& s) {
  BgObject* o = s.BgObjects;
  if (!g_SimpleBG && s.BgPhase < 5) StepStage4Blits(s);
  StepStage4Phase(s);
  PutWrapped(s, 1019, Px(o[0].X), Px(o[0].Y), 320, true, true);
  DrawStructure(s);
  if (s.BgPhase > 2) {
    o[12].VX = -512;
    o[13].VX = 768;
    o[12].VY = 2048;
    o[13].VY = 3200;
  }
  PutWrapped(s, 1020, Px(o[1].X), Px(o[1].Y), 320, true, true);
  o[0].VX = Trunc(o[1].VX * 0.8);
  o[0].VY = Trunc(o[1].VY * 0.8);
  o[2].VX = Trunc(o[1].VX * 0.6);
  o[2].VY = Trunc(o[1].VY * 0.6);
  if (s.BgPhase == 3 && o[9].Y < 480) {
    Fill(s, 318, o[9].Y, 322, 480, 24);
    Fill(s, 319, o[9].Y, 321, 480, 25);
  }
}

void LoadStage5(CGameScene& s) {
  for (int k = 0; k < 8; ++k) s.SetCell(1010 + k, 512 + 16 * k, 464, 16, 16, 4);
  SetCells(s, kStage5Cells);
  s.BgPhase = 0;
  s.BgCounter = 0;
  BgObject* o = s.BgObjects;
  o[0].X = 0;
  o[0].VX = 1;
  o[1] = BgObject{640 * kPixel, 0, 0, 0, o[1].A, o[1].B};
  o[2] = BgObject{640 * kPixel, 352 * kPixel, 0, 0, o[2].A, o[2].B};
  o[3] = BgObject{920 * kPixel, 144 * kPixel, -256, 0, o[3].A, o[3].B};
  o[4] = BgObject{0, 288 * kPixel, -630, 0, o[4].A, o[4].B};
  o[14].X = 0;
  o[14].VX = 0;
  o[15] = BgObject{0, 0, 0, 0, o[15].A, o[15].B};
}

void StepStage5(CGameScene& s) {
  BgObject* o = s.BgObjects;
  if (o[0].X == 1) {
    SpawnParticle(s, 660 * kPixel, (Rand() % 480) * kPixel);
    SpawnParticle(s, -20 * kPixel, (Rand() % 480) * kPixel);
  }
  if (o[0].X == 3) {
    SpawnParticle(s, (Rand() % 640) * kPixel, -20 * kPixel);
    SpawnParticle(s, (Rand() % 640) * kPixel, 500 * kPixel);
    o[0].X = 0;
  }
  for (int i = kParticleParent; i < ENEMY_COUNT; ++i) {
    const Enemy& e = s.Enemies[i];
    if (e.Type == kParticleType) Put(s, 1010 + e.Work1, Px(e.X), Px(e.Y), true);
  }
  PutBand(s, 1018, o[1]);
  PutBand(s, 1019, o[2]);
  PutAt(s, 1020, o[3], true);
  PutAt(s, 1021, o[4], true);
  StepStage5Phase(s);
  const double a = o[14].X / 256.0 * gamelib::kPiFull;
  o[15].X = Trunc(std::cos(a) * 1024.0);
  o[15].Y = Trunc(std::sin(a) * 1024.0);
}

void LoadStage6(CGameScene& s) {
  BgObject* o = s.BgObjects;
  o[0] = BgObject{90000000, 0, -2048, 0, o[0].A, o[0].B};
  for (int k = 0; k < 4; ++k) {
    BgObject& d = o[4 + k];
    d.X = 240 * kPixel * k;
    d.VX = -768;
    d.Y = DecorationHeight();
    d.VY = 0;
  }
  o[9] = BgObject{0, 0, 0, 0, o[9].A, o[9].B};
  o[15].A = 0;
  for (int k = 0; k < kRows; ++k) s.BgTableA[k] = 640 - (k * 416) / 96;
  SetCells(s, kStage6Cells);
  for (int k = 0; k < kRows; ++k) s.SetCell(1072 + k, 0, 2 * k, s.BgTableA[k], 2, 5);
}

void StepStage6(CGameScene& s) {
  switch (s.BgPhase) {
    case 1:
      if (Stage6SceneChange(s)) DrawStage6Scenery(s);
      break;
    case 0:
      DrawStage6Scenery(s);
      break;
    case 3:
      if (Stage6FadeToDark(s)) Stage6FadeIn(s);
      break;
    case 2:
      Stage6FadeIn(s);
      break;
    case 4:
      s.BgObjects[1].VY = s.BgObjects[0].VY = 0;
      s.BgCounter = 0;
      s.BgPhase = 5;
      s.BgFillColor = 128;
      s.SetFillColor(128);
      break;
    case 5:
      Stage6Corridor(s);
      break;
    default:
      break;
  }
}

}  // namespace vntr2_bg
