// The background of stage 3: parallax layers over rows that wave from side to side; the stage
// has no phases.
#include <cmath>
#include <numbers>

#include "vntr2/background_stages.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/vntr2.h"

namespace vntr2_bg {

namespace {

constexpr int kWaveRows = 72;

constexpr CellRow kStage3Cells[] = {
    {1014, 5, 0, 160, 320, 64},  {1015, 5, 320, 0, 320, 112},  {1016, 5, 320, 112, 320, 96},
    {1017, 4, 0, 0, 320, 336},   {1018, 4, 0, 336, 320, 144},  {1019, 5, 0, 0, 320, 160},
    {1007, 3, 256, 0, 192, 112}, {1008, 3, 352, 256, 96, 224}, {1009, 3, 192, 416, 160, 64},
};

}  // namespace

void LoadStage3(CGameScene& s) {
  SetCells(s, kStage3Cells);
  for (int k = 0; k < kWaveRows; ++k) s.SetCell(1024 + k, 0, 336 + 2 * k, 320, 2, 4);
  BgObject* o = s.BgObjects;
  o[0] = BgObject{900000000, 0, -1728, 0, o[0].A, o[0].B};
  o[1] = BgObject{900000000, 80 * kPixel, -1280, 0, o[1].A, o[1].B};
  o[2] = BgObject{900000000, 368 * kPixel, -2048, 0, o[2].A, o[2].B};
  o[3] = BgObject{900000000, 0, -2560, 0, o[3].A, o[3].B};
  o[8] = BgObject{900000000, 80 * kPixel, 0, 0, o[8].A, o[8].B};
  // Two periods of a cosine of amplitude 128.
  for (int k = 0; k < kWaveRows; ++k)
    s.BgTableA[k] = vntr2_enemy::Trunc(std::cos((k % 36) / 18.0 * std::numbers::pi) * 128.0);
}

void StepStage3(CGameScene& s) {
  const BgObject* o = s.BgObjects;
  PutWrapped(s, 1019, Px(o[1].X), Px(o[1].Y), 320, false, true);
  PutWrapped(s, 1017, Px(o[0].X), Px(o[0].Y), 320, true, true);
  // The waving rows: lower rows sway further; the wave travels one row per frame.
  for (int k = 0; k < kWaveRows; ++k) {
    const int x = Px(Add(o[0].X, Mul(s.BgTableA[k], k))) % 320;
    const int y = 336 + 2 * k;
    Put(s, 1024 + k, x, y, false);
    Put(s, 1024 + k, x - 320, y, false);
    Put(s, 1024 + k, x + 320, y, false);
  }
  const std::int32_t first = s.BgTableA[0];
  for (int k = 0; k < kWaveRows - 1; ++k) s.BgTableA[k] = s.BgTableA[k + 1];
  s.BgTableA[kWaveRows - 1] = first;
  PutWrapped(s, 1015, Px(o[2].X), Px(o[2].Y), 320, true, true);
  if (!g_SimpleBG) {
    PutWrapped(s, 1016, Px(o[3].X), Px(o[3].Y), 320, true, true);
    PutWrapped(s, 1014, Px(o[3].X), 416, 320, true, true);
  }
}

}  // namespace vntr2_bg
