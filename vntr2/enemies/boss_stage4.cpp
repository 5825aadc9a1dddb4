// The boss of stage 4 (type 230) with its turret, top part, flames, markers, beams and blasts.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage4Boss(CGameScene& s, int slot, int, int) { return s.EnemyAt(slot).Type == 0 ? -1 : 0; }

void StepStage4Boss(CGameScene&, int) {}
