// The per-type start cases and per-frame steps of the enemy code, by type range; the framework's
// EnemyStart and EnemyStep switch to them.
#pragma once

#include "vntr2/game_scene.h"

// Types 1..100. The start case returns -1 when it freed its own slot, else 0.
int StartCommonEnemy(CGameScene& scene, int slot, int vx, int vy);
void StepCommonEnemy(CGameScene& scene, int slot);

// Types 101..122, the enemies of stage 1.
int StartStage1Enemy(CGameScene& scene, int slot, int vx, int vy);
void StepStage1Enemy(CGameScene& scene, int slot);

// Types 123..135, the enemies of stage 2.
int StartStage2Enemy(CGameScene& scene, int slot, int vx, int vy);
void StepStage2Enemy(CGameScene& scene, int slot);

// Types 200..219, the bosses of stages 1 and 2 with their parts.
int StartStage12Boss(CGameScene& scene, int slot, int vx, int vy);
void StepStage12Boss(CGameScene& scene, int slot);
