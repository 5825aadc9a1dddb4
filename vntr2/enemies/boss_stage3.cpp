// The boss of stage 3 (type 220) with its arm, cores, lobbed bombs and the picture carrier 227.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage3Boss(CGameScene& s, int slot, int, int) { return s.EnemyAt(slot).Type == 0 ? -1 : 0; }

void StepStage3Boss(CGameScene&, int) {}
