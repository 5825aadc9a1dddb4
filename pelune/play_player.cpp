// The player during play: movement by keyboard or joystick, the hit and graze marks around it,
// the hit test against one bullet and what the hit does.
#include <cstdlib>

#include "pelune/form_main.h"
#include "platform/core/clock.h"

namespace {

constexpr int kPlayer = 50;

int CentreX(TDDDDSprReg* r) { return r->X + r->GetWidth() / 2; }
int CentreY(TDDDDSprReg* r) { return r->Y + r->GetHeight() / 2; }

}  // namespace

void TFormMain::PlayerMove() {
  const bool arrange = (Mode & 1) != 0;
  int a = 5;
  if (arrange) {
    if (Pressed(1)) {
      a = 2;  // slow wins over fast
    } else if (Pressed(0)) {
      a = 10;
    }
  }
  TDDDDSprReg* player = Reg(kPlayer);
  const std::int32_t ax = AxisX(), ay = AxisY();
  if (Ctrl == 1) {
    if (ax != 0) player->X += ax > 0 ? a : -a;
    if (ay != 0) player->Y += ay > 0 ? a : -a;
  } else if (Ctrl == 2) {
    // Deflection levels -5..5: full deflection moves as far as a key.
    player->X += ax / 6553 * a / 5;
    player->Y += ay / 6553 * a / 5;
  }
  if (player->X < -10) player->X = -10;
  if (player->X + player->GetWidth() > 650) player->X = 650 - player->GetWidth();
  if (player->Y < -10) player->Y = -10;
  if (player->Y + player->GetHeight() > 490) player->Y = 490 - player->GetHeight();
}

void TFormMain::ShowMarks() {
  TDDDDSprReg* player = Reg(kPlayer);
  for (int i = 41; i <= 43; ++i) {
    TDDDDSprReg* mark = Reg(i);
    mark->X = CentreX(player) - mark->GetWidth() / 2;
    mark->Y = CentreY(player) - mark->GetHeight() / 2;
    mark->Visible = ShowHitMark == 1;
  }
}

bool TFormMain::BulletHitsPlayer(int reg) {
  TDDDDSprReg* player = Reg(kPlayer);
  TDDDDSprReg* bullet = Reg(reg);
  const int h = std::abs(CentreX(player) - CentreX(bullet));
  const int v = std::abs(CentreY(player) - CentreY(bullet));
  const int reach = (Mode & 1) ? 3 : 4;
  return h <= reach && v <= reach;
}

void TFormMain::PlayerHit() {
  TDDDDSprReg* player = Reg(kPlayer);
  player->Hide();
  TDDDDSprReg* wreck = Reg(79);
  wreck->X = player->X;
  wreck->Y = player->Y;
  wreck->Show();
  for (int i = 41; i <= 43; ++i) Reg(i)->Hide();
  State = 250;
  Work[0] = static_cast<std::int32_t>(win::GetTickCount() - static_cast<std::uint32_t>(StartTick));
  FFX->Start(1, false);
  Channel(0)->Stop();
  PlayChannel(1, false);  // the miss sound
}
