// Placeholder start and step cases, filled in shortly.
#include "vntr2/enemies/enemy_behaviours.h"

int StartStage6Walker(CGameScene&, int, int, int) { return 0; }
void StepStage6Walker(CGameScene&, int) {}
