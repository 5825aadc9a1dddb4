// The backgrounds of stages 4 to 6: their loading steps and frame steps, drawn on the cleared
// screen. Their scenery comes with the enemies of those stages; until then they show the fill.
#include "vntr2/background_stages.h"

namespace vntr2_bg {

void LoadStage4(CGameScene&) {}
void StepStage4(CGameScene&) {}
void LoadStage5(CGameScene&) {}
void StepStage5(CGameScene&) {}
void LoadStage6(CGameScene&) {}
void StepStage6(CGameScene&) {}

}  // namespace vntr2_bg
