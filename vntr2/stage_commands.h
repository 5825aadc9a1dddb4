// The stage commands of the game scene behind PutStage and FormationRutine: enemy placements,
// formations and the stage-clear sequence, creating enemies through a placer that tests can record.
#pragma once
#include "vntr2/game_scene.h"

// Creates one enemy as CGameScene::CreateEnemy does (x, y, vx, vy in 1/1024 pixel; parent is the
// search start); returns the slot or -1.
class EnemyPlacer {
 public:
  virtual ~EnemyPlacer() = default;
  virtual int Place(int x, int y, int type, int vx, int vy, int parent, int event) = 0;
};

// The placer of play: the scene's own CreateEnemy.
class SceneEnemyPlacer final : public EnemyPlacer {
 public:
  explicit SceneEnemyPlacer(CGameScene& scene) : m_Scene(scene) {}
  int Place(int x, int y, int type, int vx, int vy, int parent, int event) override {
    return m_Scene.CreateEnemy(x, y, type, vx, vy, parent, event);
  }

 private:
  CGameScene& m_Scene;
};

// The last stage: its clear ends the game and leads to the ending.
constexpr int FINAL_STAGE = 5;

// StageRutine for a stage's script of length entries (the character select excluded): the wait,
// the due entries and the formation step.
void StageRutineWith(CGameScene& scene, EnemyPlacer& placer, const StageScriptEntry* script, int length);
// PutStage: the command carried out on the first free event record (the debug line and nothing
// else when all 32 are busy).
void PutStageWith(CGameScene& scene, EnemyPlacer& placer, int command, int x, int y);
// The enemy placements of commands below 300 (nothing for an unknown command).
void PlaceStageEnemies(EnemyPlacer& placer, int command, int x, int y);
// A formation command 5001..5038 on the event record in slot; false when the command leaves the
// record free.
bool StartFormation(CGameScene& scene, EnemyPlacer& placer, int slot, int command, int x, int y);
// FormationRutine: one step of every running formation and of the clear sequence.
void FormationRutineWith(CGameScene& scene, EnemyPlacer& placer);
// One step of the stage-clear sequence held in the event record ev.
void StepClearSequence(CGameScene& scene, StageEvent& ev);
// The sound slot of the voice the clear sequence plays.
int ClearVoiceSlot(const Player& p0, const Player& p1);
