// Enemies of play: one enters every 88 frames at a place sweeping across the top, drifts down
// and leaves at the bottom; in mode "アレンジ" a rare kind, and a spark where one meets the player.
#include <cstdlib>

#include "pelune/form_main.h"
#include "pelune/random.h"

namespace {

constexpr int kFirstEnemy = 71, kPlayer = 50, kSpark = 70;

}  // namespace

void TFormMain::SpawnEnemy() {
  if (SpawnX < 40) {
    SpawnStep = 4;
  } else if (SpawnX > 600) {
    SpawnStep = -4;
  }
  SpawnX += SpawnStep;
  if (Work[69] % 88 != 0) return;
  for (int e = 0; e < 3; ++e) {
    TDDDDSprReg* enemy = Reg(kFirstEnemy + e);
    if (enemy->Visible) continue;
    const bool rare = (Mode & 1) && pelune::Random(32) == 0;
    enemy->IShape = kFirstEnemy + e + (rare ? 4 : 0);
    enemy->PingPong = true;
    enemy->X = SpawnX;
    enemy->Y = -80;
    EnemyMoves[e].dx = pelune::Random(3) - 1;
    EnemyMoves[e].dy = 3;
    enemy->Show();
    return;
  }
}

void TFormMain::MoveEnemies() {
  TDDDDSprReg* player = Reg(kPlayer);
  TDDDDSprReg* spark = Reg(kSpark);
  for (int e = 0; e < 3; ++e) {
    TDDDDSprReg* enemy = Reg(kFirstEnemy + e);
    if (enemy->Visible) {
      enemy->X += EnemyMoves[e].dx;
      enemy->Y += EnemyMoves[e].dy;
      if (enemy->Y > 500) enemy->Hide();
    }
    if ((Mode & 1) == 0) continue;
    // The spark only shows; it has no effect on play.
    if ((player->Frame == 2 || player->Frame == 3) &&
        std::abs(player->X + 27 - (enemy->X + enemy->GetWidth() / 2)) <= 10 &&
        std::abs(player->Y + 4 - (enemy->Y + 25)) <= 15) {
      spark->X = player->X + 27 - spark->GetWidth() / 2;
      spark->Y = player->Y - spark->GetHeight() / 2;
      spark->SetWidth(spark->GetWidth() + 10);
      spark->SetHeight(spark->GetHeight() + 10);
      spark->Show();
    } else if (player->Frame > 3) {
      spark->Hide();
      spark->ResetScale();
    }
  }
}
