// Placeholder start and step cases, filled in shortly.
#include "vntr2/enemies/enemy_behaviours.h"

int StartFinalBossEffect(CGameScene&, int, int, int) { return 0; }
void StepFinalBossEffect(CGameScene&, int) {}
