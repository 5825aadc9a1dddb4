// Behaviours of the enemy and boss kinds, one entry per range of kinds, run by the object loop
// before the common steps. Until a range's behaviours are written, its objects keep the speeds
// they were spawned with and only take the common steps.
#include "qormgame/play_scene.h"

void CPlayScene::UpdateBossStage4(const ObjectStep& /*step*/) {}

void CPlayScene::UpdateLastBossFirstForm(const ObjectStep& /*step*/) {}

void CPlayScene::UpdateLastBossSecondForm(const ObjectStep& /*step*/) {}
