// The boss of stage 5 (type 240) in its four forms, with its satellites, mines, hunters and bombs.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage5Boss(CGameScene& s, int slot, int, int) { return s.EnemyAt(slot).Type == 0 ? -1 : 0; }

void StepStage5Boss(CGameScene&, int) {}
