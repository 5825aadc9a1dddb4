// One frame of play: animation, the marks, enemies and bullet patterns while the player lives,
// then enemy and bullet flight with hits and score, and the score and time displays.
#include "pelune/form_main.h"
#include "platform/core/clock.h"

void TFormMain::PlayFrame() {
  const bool arrange = (Mode & 1) != 0;
  TDDDDSprReg* player = Reg(50);
  TDDDDSprReg* flash = Reg(48);
  flash->X = player->X;
  flash->Y = player->Y;
  flash->Hide();

  const std::int32_t n = Work[67];
  if (arrange) {
    if (n % 2 == 0) flash->Animate();
    if (n % 3 == 0) player->Animate();
  } else if (n % 2 == 0) {
    player->Animate();
  }
  if (n % 4 == 0) {
    for (int i = 71; i <= 73; ++i) Reg(i)->Animate();
    for (int i = 100; i < 400; ++i)
      if (Reg(i)->Visible) Reg(i)->Animate();
  }

  if (State == 200) {
    ShowMarks();
    SpawnEnemy();
    FirePatterns();
  }
  MoveEnemies();
  MoveBullets();
  ShowScores();
  if (State == 200)
    ShowPlayTime(static_cast<std::int32_t>(win::GetTickCount() - static_cast<std::uint32_t>(StartTick)));
}
