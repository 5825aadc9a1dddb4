// The enemy types of stages 3 and 4 (136..169): start cases and per-frame steps.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage34Enemy(CGameScene&, int, int, int) { return 0; }
void StepStage34Enemy(CGameScene&, int) {}
