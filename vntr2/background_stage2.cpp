// The background of stage 2: a floor in perspective under a blue tint with scenery objects on it,
// a closing band that changes the scenery, then the floor rising with the tint leaving and the
// spawners of the risen scene.
#include "vntr2/background_stages.h"
#include "vntr2/vntr2.h"

namespace vntr2_bg {

namespace {

constexpr int kFloorRows = 128;
// Value of the closing band's step counter (o10.Y) when the scenery changes.
constexpr int kBandSteps = 48;

// The upper scenery over the floor (after the closing band has changed it).
void UpperScenery(CGameScene& s) {
  const BgObject& o13 = s.BgObjects[13];
  const BgObject& o14 = s.BgObjects[14];
  const BgObject& o15 = s.BgObjects[15];
  const int y13 = Px(o13.Y);
  PutWrapped(s, 1022, Px(o13.X), y13, 464, false, true);
  PutWrapped(s, 1016, Px(o13.X), y13 + 320, 464, false, true);
  PutWrapped(s, 1017, Px(o14.X), y13 + 144, 368, false, true);
  PutWrapped(s, 1019, Px(o13.X), y13 + 144, 464, true, true);
  PutWrapped(s, 1018, Px(o15.X), Px(o15.Y) - 400, 640, true, false);
}

void ChangeScenery(CGameScene& s) {
  CopyIntoSlot4(s, 8, 0, 0, 640, 400);
  s.SetCell(1022, 176, 0, 464, 144, 4);
  s.SetCell(1016, 176, 320, 464, 80, 4);
  s.SetCell(1019, 176, 144, 96, 176, 4);
  s.SetCell(1017, 272, 144, 368, 176, 4);
  s.SetCell(1018, 0, 0, 176, 400, 4);
  s.BgObjects[13] = BgObject{999999999, 244 * kPixel, -2400, 0, s.BgObjects[13].A, s.BgObjects[13].B};
  s.BgObjects[14] = BgObject{999999999, 388 * kPixel, -2048, 0, s.BgObjects[14].A, s.BgObjects[14].B};
  s.BgObjects[15] = BgObject{999999999, 692 * kPixel, -3200, 0, s.BgObjects[15].A, s.BgObjects[15].B};
}

void StepFloorPhase(CGameScene& s) {
  BgObject& o8 = s.BgObjects[8];
  BgObject& o9 = s.BgObjects[9];
  BgObject& o10 = s.BgObjects[10];
  if (o10.Y > kBandSteps) UpperScenery(s);
  // The floor: each row scrolls at its own speed between the far edge's (o8) and the near edge's.
  const std::int32_t dx = Sub(o9.X, o8.X) / kFloorRows;
  const std::int32_t dy = Sub(o9.Y, o8.Y) / kFloorRows;
  for (int k = 0; k < kFloorRows; ++k) {
    const int x = Px(Add(o8.X, Mul(dx, k))) % 640;
    const int y = Px(Add(o8.Y, Mul(dy, k)));
    Put(s, 1072 + k, x, y, false);
    Put(s, 1072 + k, x - 640, y, false);
  }
  for (int slot = 240; slot < ENEMY_COUNT; ++slot) {
    const Enemy& e = s.Enemies[slot];
    if (e.Type == 132) Put(s, e.Work4, e.X / 1024, e.Y / 1024, true);
  }
  bool stepped = false;
  if (o10.X > 3480) {
    o10.Y += 1;
    o10.X -= 48;
    stepped = true;
  }
  if (o10.Y < kBandSteps) {
    const int x = Px(Sub(o9.X, Mul(12, dx))) % 640;
    const int y = Px(o9.Y) - 48 + o10.Y;
    s.SetCell(1023, 0, 0, 640, 48, 4);
    Put(s, 1023, x, y, true);
    Put(s, 1023, x - 640, y, true);
  }
  // Once, in the frame the band's last step is made.
  if (o10.Y == kBandSteps && stepped) ChangeScenery(s);
  const std::int64_t d = static_cast<std::int64_t>(o8.Y) - o9.Y;
  if (d >= 0) {
    // The floor's edges have met.
    s.BgPhase = 1;
    s.BgFillColor = 182;
    s.SetFillColor(182);
    CopyIntoSlot4(s, 8, 0, 0, 640, 480);
    s.SetCell(1021, 0, 400, 640, 80, 4);
  } else if (d == -120 * kPixel) {
    // The upper scenery starts to rise.
    s.BgObjects[13].VY = s.BgObjects[14].VY = -1920;
    s.BgObjects[15].VY = -2560;
  }
  if (s.PlayPhase == PLAY_MAIN && o10.Y > kBandSteps) {
    for (const Player& p : s.Players) {
      const std::int64_t gap = static_cast<std::int64_t>(o9.Y) - p.Y - 16384;
      if (gap > -16384 && gap < 16384) s.CreateEnemy(Sub(p.X, 16384), Add(p.Y, 8192), 123, -5459, 0, -1, -1);
    }
  }
  // The sky above the floor's far edge, then two parts of the horizon.
  PutWrapped(s, 1020, Px(o8.X), Px(o8.Y) - 240, 640, false, false);
  PutPart(s, 4, 288, 48, 352, 48, Px(s.BgObjects[11].X), Px(s.BgObjects[11].Y), true);
  PutPart(s, 4, 0, 48, 288, 112, Px(s.BgObjects[15].X), Px(s.BgObjects[15].Y), true);
}

void StepRisenPhase(CGameScene& s) {
  BgObject& o7 = s.BgObjects[7];
  BgObject& o8 = s.BgObjects[8];
  BgObject& o9 = s.BgObjects[9];
  BgObject& o13 = s.BgObjects[13];
  const BgObject& o15 = s.BgObjects[15];
  if (s.BgObjects[10].Y > kBandSteps) UpperScenery(s);
  PutWrapped(s, 1021, Px(o15.X), Px(o15.Y), 640, true, false);
  PutWrapped(s, 1018, Px(o15.X), Px(o15.Y) - 400, 640, true, false);
  if (o9.Y < 1) {
    s.BgObjects[14].VY = o13.VY = s.BgObjects[15].VY = o9.VY = o8.VY = 0;
  } else {
    // The sky shrinks as the floor's near edge rises; a sky of no height is not drawn.
    const int height = Px(Sub(o9.Y, o8.Y)) + 240;
    if (height > 0) {
      s.SetCell(1020, 0, 0, 640, height, 5);
      PutWrapped(s, 1020, Px(o8.X), Px(o8.Y) - 240, 640, false, false);
    }
    // The blue tint leaves as the near edge reaches the top.
    if (o9.Y < 160 * kPixel) Fade(s, o9.Y / 640, 0, 0, 192, 128, 223);
  }
  if (o7.X > 900) {
    const int vx = Rand() % 2048;
    const int x = (Px(o13.X) % 464 + 96 + Rand() % 256) * kPixel;
    s.CreateEnemy(x, 400 * kPixel, 136, vx, 0, 300, -1);
    o7.X = 0;
  }
  if (o7.Y > 1600) {
    const int x0 = (Rand() % 640) * kPixel;
    for (int k = 0; k < 4; ++k)
      s.CreateEnemy(Add(x0, Rand() % 32768), 480 * kPixel, 136, 512 * k, 0, 200, -1);
    o7.Y = 0;
  }
}

}  // namespace

void LoadStage2(CGameScene& s) {
  for (int k = 0; k < kFloorRows; ++k) s.SetCell(1072 + k, 0, 416 + k / 2, 640, 1, 4);
  for (int k = 0; k < 36; ++k) s.SetCell(1024 + k, 0, 2 * k, 640, 2, 4);
  s.SetCell(1020, 0, 0, 640, 240, 5);
  s.SetCell(1021, 480, 48, 160, 304, 4);
  // The stage's colours start fully tinted dark blue.
  Fade(s, 255, 0, 0, 192, 128, 223);
  BgObject* o = s.BgObjects;
  o[7] = BgObject{0, 0, 16, 24, 0, o[7].B};                            // two spawn counters
  o[8] = BgObject{90000000, 352 * kPixel, -512, 0, 0, o[8].B};         // the floor's far edge
  o[9] = BgObject{900000000, 480 * kPixel, -8192, 0, o[9].A, o[9].B};  // the floor's near edge
  o[10] = BgObject{0, 0, 3, 0, o[10].A, o[10].B};                      // frames and steps of the closing band
  o[11] = BgObject{0, 336 * kPixel, -1024, 0, o[11].A, o[11].B};
  o[12] = BgObject{-900000, 0, -10000, 0, o[12].A, o[12].B};  // the foreground part
  o[15] = BgObject{1320 * kPixel, 264 * kPixel, -1215, 0, o[15].A, o[15].B};
  if (g_SimpleBG) return;
  // Scenery objects on the floor, in the upper part of the pool.
  for (int k = 24; k <= 94; k += 2) {
    s.CreateEnemy((Rand() % 640) * kPixel, 0, 132, (k % 4) / 2 + 3, k / 2, 240, -1);
    s.CreateEnemy((Rand() % 640) * kPixel, 0, 132, 3, k * k / 96, 240, -1);
  }
  for (int k = 64; k <= 126; k += 2) s.CreateEnemy((Rand() % 640) * kPixel, 0, 132, 5, k, 272, -1);
}

void StepStage2(CGameScene& s) {
  if (s.BgPhase == 0) {
    StepFloorPhase(s);
  } else if (s.BgPhase == 1) {
    StepRisenPhase(s);
  }
}

}  // namespace vntr2_bg
