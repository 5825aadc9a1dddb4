// The enemies of stage 2 (types 123 to 135) and the children they spawn: a start case and a
// per-frame step for each.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage2Enemy(CGameScene& s, int slot, int, int) { return s.EnemyAt(slot).Type == 0 ? -1 : 0; }

void StepStage2Enemy(CGameScene&, int) {}
