// The background of stage 1: six drifting parts over three bands that slow down, speed up and
// sink as the stage's phases change.
#include "vntr2/background_stages.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/vntr2.h"

namespace vntr2_bg {

namespace {

constexpr CellRow kStage1Cells[] = {
    {1010, 5, 0, 0, 256, 112},    {1011, 5, 256, 0, 256, 112},  {1012, 5, 512, 0, 128, 112},
    {1013, 5, 0, 112, 256, 96},   {1014, 5, 256, 112, 224, 96}, {1015, 5, 480, 112, 160, 96},
    {1016, 4, 256, 384, 224, 96}, {1017, 4, 480, 384, 160, 96}, {1018, 4, 0, 0, 640, 176},
    {1019, 4, 0, 176, 640, 96},   {1020, 4, 0, 272, 640, 208},
};

// The drifting parts: for n = 5 down to 0, part n is put back on the far side when it has left
// (and, per phase, given a new speed), then cell 1010 + n is drawn at object 5 - n.
void DriftingParts(CGameScene& s, int phase) {
  for (int n = 5; n >= 0; --n) {
    BgObject& o = s.BgObjects[n];
    if (o.X < -256 * kPixel) {
      if (phase == 0) {
        o.X = 1024 * kPixel;
      } else {
        o.X = 640 * kPixel;
        if (phase == 1) {
          // The parts slow down each time they come round.
          o.VY = vntr2_enemy::Trunc(o.VY / 1.3);
          o.VX = vntr2_enemy::Trunc(o.VX / 1.1);
        } else {
          o.VX = -727 * n - 2048;
          o.VY = 0;
          o.Y = (Rand() % 420) * kPixel;
        }
      }
    }
    if (o.Y < -192 * kPixel) o.Y = 800 * kPixel;
    PutAt(s, 1010 + n, s.BgObjects[5 - n], true);
  }
}

// A band drawn at its object and one screen width to its left (or right).
void PutBand(CGameScene& s, int cell, const BgObject& o, int offset) {
  PutAt(s, cell, o, true);
  Put(s, cell, Px(o.X) + offset, Px(o.Y), true);
}

}  // namespace

void LoadStage1(CGameScene& s) {
  SetCells(s, kStage1Cells);
  // Stage 1 always starts with the same layout: the one seeding of the generator.
  SRand(560);
  for (int n = 0; n < 8; ++n) {
    BgObject& o = s.BgObjects[n];
    o.X = (Rand() % 1024 - 192) * kPixel;
    o.Y = (Rand() % 800 - 192) * kPixel;
    o.VX = 1024 * n - 24000;
    o.VY = 768 * n - 20480;
  }
  BgObject& o8 = s.BgObjects[8];
  BgObject& o9 = s.BgObjects[9];
  o8.X = 320 * kPixel;
  o8.Y = 840 * kPixel;
  o8.VX = o8.VY = -16384;
  o9.X = 320 * kPixel;
  o9.Y = 860 * kPixel;
  o9.VX = o9.VY = -14384;
}

void StepStage1(CGameScene& s) {
  BgObject& o8 = s.BgObjects[8];
  BgObject& o9 = s.BgObjects[9];
  switch (s.BgPhase) {
    case 0:
      DriftingParts(s, 0);
      PutBand(s, 1019, o9, 640);
      // The upper band (cell 1018) is the foreground in this phase.
      if (s.BgCounter > 120) {
        s.BgCounter = 0;
        s.BgPhase = 1;
        o8.Y = 480 * kPixel;
        o9.Y = 660 * kPixel;
        o8.VY = -384;
        o9.VY = -520;
        o8.VX = -9216;
        o9.VX = -12288;
        CopyIntoSlot4(s, 8, 0, 0, 640, 272);
      }
      break;
    case 1:
    case 2:
    case 3:
      if (!g_SimpleBG) DriftingParts(s, s.BgPhase);
      if (o8.X < 0) o8.X = 640 * kPixel;
      if (o9.X < 0) o9.X = 640 * kPixel;
      PutBand(s, 1018, o8, -640);
      PutBand(s, 1019, o9, -640);
      if (s.BgPhase == 1) {
        if (o8.Y < 284 * kPixel) {
          o8.VY = o9.VY = 0;
          s.BgPhase = 2;
        }
      } else if (s.BgPhase == 2) {
        // The bands slow down.
        if (o9.VX < -2048) {
          o8.VX += 48;
          o9.VX += 64;
        }
      } else if (o9.VX > -16384) {
        // The bands speed up and sink.
        o8.VX -= 48;
        o9.VX -= 64;
        o8.VY += 12;
        o9.VY += 16;
      }
      break;
    case 4:
      if (!g_SimpleBG) DriftingParts(s, 4);
      if (o9.X < 0) o9.X = Add(o9.X, 640 * kPixel);
      if (o8.X < 0) o8.X = Add(o8.X, 640 * kPixel);
      PutBand(s, 1018, o8, -640);
      PutBand(s, 1020, o9, -640);
      if (o9.Y <= 274 * kPixel) o8.VY = o9.VY = 0;
      break;
    default:
      break;
  }
}

}  // namespace vntr2_bg
