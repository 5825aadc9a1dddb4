// The enemy types of stages 5 and 6 (170..199): start cases and per-frame steps.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage56Enemy(CGameScene&, int, int, int) { return 0; }
void StepStage56Enemy(CGameScene&, int) {}
