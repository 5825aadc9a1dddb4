// The bosses of stages 1 and 2 (types 201 and 210) with their parts, debris and sprays: a start
// case and a per-frame step for each.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage12Boss(CGameScene& s, int slot, int, int) { return s.EnemyAt(slot).Type == 0 ? -1 : 0; }

void StepStage12Boss(CGameScene&, int) {}
