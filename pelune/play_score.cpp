// The score of play: each bullet on the screen scores, in mode "アレンジ" more when it passes
// close to the player (with the graze flash); the high score shown follows it.
#include <cstdlib>
#include <limits>

#include "pelune/form_main.h"

namespace {

constexpr int kPlayer = 50, kFlash = 48;

int CentreX(TDDDDSprReg* r) { return r->X + r->GetWidth() / 2; }
int CentreY(TDDDDSprReg* r) { return r->Y + r->GetHeight() / 2; }

// Adds points to a score that stops at the largest 32-bit value instead of wrapping negative.
std::int32_t AddPoints(std::int32_t score, std::int32_t points) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  return score > kMax - points ? kMax : score + points;
}

}  // namespace

void TFormMain::ScoreBullet(int reg) {
  std::int32_t points = 0;
  if ((Mode & 1) == 0) {
    if (Work[69] % 6 == 0) points = 10;
  } else {
    TDDDDSprReg* player = Reg(kPlayer);
    TDDDDSprReg* bullet = Reg(reg);
    const int h = std::abs(CentreX(player) - CentreX(bullet));
    const int v = std::abs(CentreY(player) - CentreY(bullet));
    points = 10;
    if (h <= 20 && v <= 20) {
      points += 2;
      Reg(kFlash)->Show();
    } else if (h <= 28 && v <= 39) {
      points += 1;
      Reg(kFlash)->Show();
    }
  }
  Work[65] = AddPoints(Work[65], points);
  if (Work[65] > Work[66]) Work[66] = Work[65];
}
