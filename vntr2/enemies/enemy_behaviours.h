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

// Types 136..169, the enemies of stages 3 and 4.
int StartStage34Enemy(CGameScene& scene, int slot, int vx, int vy);
void StepStage34Enemy(CGameScene& scene, int slot);

// Types 170..199, the enemies of stages 5 and 6.
int StartStage56Enemy(CGameScene& scene, int slot, int vx, int vy);
void StepStage56Enemy(CGameScene& scene, int slot);

// Types 200..219, the bosses of stages 1 and 2 with their parts.
int StartStage12Boss(CGameScene& scene, int slot, int vx, int vy);
void StepStage12Boss(CGameScene& scene, int slot);

// Types 220..227, the boss of stage 3 with its parts, and the picture carrier 227.
int StartStage3Boss(CGameScene& scene, int slot, int vx, int vy);
void StepStage3Boss(CGameScene& scene, int slot);

// Types 230..239, the boss of stage 4 with its parts and projectiles.
int StartStage4Boss(CGameScene& scene, int slot, int vx, int vy);
void StepStage4Boss(CGameScene& scene, int slot);

// Types 240..249, the boss of stage 5 with its satellites and projectiles.
int StartStage5Boss(CGameScene& scene, int slot, int vx, int vy);
void StepStage5Boss(CGameScene& scene, int slot);

// Types 228, 229, 254, 257, 258 and 259: the final boss with its pods, shell, hatches and remains.
int StartFinalBoss(CGameScene& scene, int slot, int vx, int vy);
void StepFinalBoss(CGameScene& scene, int slot);

// Types 255, 256 and 260..263: the final boss's projectiles and effects.
int StartFinalBossEffect(CGameScene& scene, int slot, int vx, int vy);
void StepFinalBossEffect(CGameScene& scene, int slot);

// Types 250..252: the walker with its rider and the guardian of stage 6.
int StartStage6Walker(CGameScene& scene, int slot, int vx, int vy);
void StepStage6Walker(CGameScene& scene, int slot);
