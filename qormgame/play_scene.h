// The play scene: everything of a game in progress (ship, shots, enemy bullets, objects,
// formations, kind table, timeline position, gauge, pause, difficulty, ranking, stage tune).
#pragma once
#include <cstdint>
#include <span>

#include "gamelib/simple_input.h"
#include "qormgame/objects.h"
#include "qormgame/ranking_table.h"
#include "qormgame/scene_base.h"
#include "qormgame/sprite_board.h"
#include "qormgame/stage_timeline.h"

class CMidiStreamPlayer;

// Values of playerState.
constexpr int SHIP_PLAY = 0;
constexpr int SHIP_ENTER = 1;
constexpr int SHIP_FALL = 2;
constexpr int SHIP_GAMEOVER = 3;
constexpr int SHIP_NAMEENTRY = 4;
constexpr int SHIP_RANKING = 5;
constexpr int SHIP_STAGESTART = 1000;
constexpr int SHIP_STAGEEXIT = 1001;

constexpr int PLAYER_SHOTS = 100;
constexpr int ENEMY_BULLETS = 256;

// The angle value of CPlayScene::FireBullets that aims at the ship.
constexpr double AIM_AT_SHIP = 123456.0;

// One of the ship's shots; positions in whole pixels.
struct PlayerShot {
  std::int32_t kind;  // 0 free; 1..8 stream, 9 slow, 10 homing, 11 blast, 100 ring
  std::int32_t x;
  std::int32_t y;
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t hitX;
  std::int32_t hitY;
  std::int32_t hitHalfW;
  std::int32_t hitHalfH;
  std::int32_t counter;  // frame counter; for kind 10 the target's object slot, -1 for none
  std::int32_t slot;     // own index; drawn as display slot 500 + slot
  std::int32_t pattern;
  std::int32_t damage;
};

// One enemy bullet; position and speed in 1/4096 pixel.
struct BulletSlot {
  std::int32_t kind;  // 0 free; drawn with pattern kind + 50
  std::int32_t screenX;
  std::int32_t screenY;
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t x;
  std::int32_t y;
};

class CPlayScene : public CSpriteBoard {
 public:
  CPlayScene();
  ~CPlayScene();
  CPlayScene(const CPlayScene&) = delete;
  CPlayScene& operator=(const CPlayScene&) = delete;

  // --- Stage start, controls, the play frame and the status display (play_scene.cpp,
  // play_frame.cpp).
  // Sets the scene up for the stage numbered by currentStage.
  void InitStage();
  // This frame's InputBits (left 1, right 2, up 4, down 8, button 1 16, button 2 32).
  std::int32_t ReadControls();
  // SCENE_PLAY, SCENE_TITLE, SCENE_ENDING or SCENE_LOADSTAGE.
  int Frame();
  // 1 when this frame is skipped because the game is paused.
  std::int32_t CheckPause();
  // The steps of a frame (play_frame.cpp).
  void ShipEnterStep();
  void ShipPlayStep();
  void ShipFallStep();
  void GameOverStep();
  bool StageExitStep();
  void DrawStatus();
  void CheckShipHit();
  void GiveExtends();
  void DrawShip();
  int NameEntryAndRankingStep();
  // value right-aligned with its units digit at (x, y), in display slots group*10 .. group*10+9.
  void DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t step);

  // --- Ship movement and shots (ship_shots.cpp).
  void MovePlayer(std::int32_t bits);
  void FireStream();
  void FireShot();
  void FireRingBurst();
  void UpdateShots();
  // The first object slot from start upward that a homing shot may chase, or -1.
  std::int32_t FindTarget(std::int32_t start);

  // --- Enemy bullets and explosion placing (enemy_bullets.cpp).
  void FireBullets(std::int32_t x, std::int32_t y, std::int32_t speed, std::int32_t kind, std::int32_t count,
                   double spread, double angle);
  // 1 when a bullet touched the ship this frame.
  std::int32_t UpdateBullets();
  void SpawnExplosion(std::int32_t x, std::int32_t y);
  void SpawnBigExplosion(std::int32_t x, std::int32_t y);
  void SpawnDebris(std::int32_t x, std::int32_t y, std::int32_t n);

  // Replaces the stage tune by a new one from fileName, played looping.
  void PlayTune(const char* fileName);
  // Deletes the tune (which stops it); stageMusic becomes null.
  void DeleteTune();

  // --- Object kinds, spawning, the object loop and the kinds' behaviours.
  void InitKindTable();
  // The slot written, or -1 when all 320 are in use.
  std::int32_t SpawnObject(std::int32_t x, std::int32_t y, std::int32_t kind, std::int32_t formation,
                           std::int32_t param);
  // 1 when an object touched the ship this frame.
  std::int32_t UpdateObjects();
  void UpdateEffectObject(
      const ObjectStep& step);  // 1-4, 14, 40, 41, 44, 45, 47-50, 60, 61, 65, 161, 180, 181, 292
  void UpdateEnemy5To15(const ObjectStep& step);          // 5-13, 15
  void UpdateEnemy20To43(const ObjectStep& step);         // 20-31, 36-39, 42, 43
  void UpdateEnemy46To66(const ObjectStep& step);         // 46, 51-59, 62-64, 66
  void UpdateFirstBoss(const ObjectStep& step);           // 151-155, 160
  void UpdateBossStage2And3(const ObjectStep& step);      // 200-202, 205, 231
  void UpdateBossStage4(const ObjectStep& step);          // 270-273
  void UpdateLastBossFirstForm(const ObjectStep& step);   // 290, 295
  void UpdateLastBossSecondForm(const ObjectStep& step);  // 291, 294
  // A behaviour step of one object, chosen from a table of rows by the object's kind or phase.
  using ObjectStepFn = void (CPlayScene::*)(GameObject& o, const ObjectStep& step);
  struct ObjectStepRow {
    std::int32_t key;
    ObjectStepFn step;
  };
  // Runs the step of the row whose key is key; nothing when no row has it.
  void RunObjectStep(std::span<const ObjectStepRow> rows, std::int32_t key, GameObject& o,
                     const ObjectStep& step);
  // One step per kind of the short-lived objects (effects.cpp).
  void StepFragment(GameObject& o, const ObjectStep& step);
  void StepDebris(GameObject& o, const ObjectStep& step);
  void StepGatheringSpark(GameObject& o, const ObjectStep& step);
  void StepDustPuff(GameObject& o, const ObjectStep& step);
  void StepQuickKillBonus(GameObject& o, const ObjectStep& step);
  void StepShockParticle(GameObject& o, const ObjectStep& step);
  void StepBossWreck(GameObject& o, const ObjectStep& step);
  void StepFastShot(GameObject& o, const ObjectStep& step);
  void StepBomb(GameObject& o, const ObjectStep& step);
  void StepBeamEmitter(GameObject& o, const ObjectStep& step);
  void StepNeedle(GameObject& o, const ObjectStep& step);
  void StepTrailSpark(GameObject& o, const ObjectStep& step);
  void StepFireball(GameObject& o, const ObjectStep& step);
  void StepPortal(GameObject& o, const ObjectStep& step);
  void StepHomingMissile(GameObject& o, const ObjectStep& step);
  void StepMissileTrail(GameObject& o, const ObjectStep& step);
  void StepFlame(GameObject& o, const ObjectStep& step);
  // One step per kind of kinds 5 to 15 (enemies_5_15.cpp).
  void StepWaveFlier(GameObject& o, const ObjectStep& step);
  void StepDiver(GameObject& o, const ObjectStep& step);
  void StepGunboat(GameObject& o, const ObjectStep& step);
  void StepHomer(GameObject& o, const ObjectStep& step);
  void StepCurver(GameObject& o, const ObjectStep& step);
  void StepHoveringBattery(GameObject& o, const ObjectStep& step);
  void StepTurner(GameObject& o, const ObjectStep& step);
  void StepCeilingBattery(GameObject& o, const ObjectStep& step);
  void StepStopper(GameObject& o, const ObjectStep& step);
  void StepBraker(GameObject& o, const ObjectStep& step);
  // One step per kind of kinds 20 to 43 (enemies_20_43.cpp).
  void StepTwinGunner(const ObjectStep& step);
  void StepPodCarrier(const ObjectStep& step);
  void StepPod(const ObjectStep& step);
  void StepMortar(const ObjectStep& step);
  void StepShell(const ObjectStep& step);
  void StepTrailFlier(const ObjectStep& step);
  void StepExhaustPuff(const ObjectStep& step);
  void StepTwoWayTurret(const ObjectStep& step);
  void StepLift(const ObjectStep& step);
  void StepSpark(const ObjectStep& step);
  void StepBulletShield(const ObjectStep& step);
  void StepZigzag(const ObjectStep& step);
  void StepSplittingMines(const ObjectStep& step);
  void StepBeamTurret(const ObjectStep& step);
  void StepArmouredDrone(const ObjectStep& step);
  void StepHopper(const ObjectStep& step);
  // One step per kind of kinds 46 to 66 (enemies_46_66.cpp).
  void StepBoomerang(const ObjectStep& step);
  void StepMaterialisingDart(const ObjectStep& step);
  void StepHoverer(const ObjectStep& step);
  void StepStoppingSniper(const ObjectStep& step);
  void StepFloatingFortress(const ObjectStep& step);
  void StepTransport(const ObjectStep& step);
  void StepTurret(const ObjectStep& step);
  void StepDeckGunner(const ObjectStep& step);
  void StepRocket(const ObjectStep& step);
  void StepGunboatWithABeam(const ObjectStep& step);
  void StepDivingBattery(const ObjectStep& step);
  void StepCirclers(const ObjectStep& step);
  void StepDasher(const ObjectStep& step);
  // The stage 4 boss's parts and their phases (boss_stage4.cpp).
  void Stage4Carrier(GameObject& o, const ObjectStep& step);
  void Stage4Pod(GameObject& o, const ObjectStep& step);
  void Stage4Body(GameObject& o, const ObjectStep& step);
  void Stage4CarrierClimb(GameObject& o, const ObjectStep& step);
  void Stage4CarrierFallBack(GameObject& o, const ObjectStep& step);
  void Stage4CarrierBombs(GameObject& o, const ObjectStep& step);
  void Stage4CarrierMissiles(GameObject& o, const ObjectStep& step);
  void Stage4BodyRiding(GameObject& o, const ObjectStep& step);
  void Stage4BodySpiral(GameObject& o, const ObjectStep& step);
  void Stage4BodyChase(GameObject& o, const ObjectStep& step);
  void Stage4BodyLeave(GameObject& o, const ObjectStep& step);
  void Stage4BodyRain(GameObject& o, const ObjectStep& step);
  void Stage4BodyDescend(GameObject& o, const ObjectStep& step);
  void Stage4BodyTurningFan(GameObject& o, const ObjectStep& step);
  // The last boss's arrival columns and the first form's phases (last_boss_first.cpp).
  void StepArrivalColumn(GameObject& o, const ObjectStep& step);
  void FirstFormEntry(GameObject& o, const ObjectStep& step);
  void FirstFormSway(GameObject& o, const ObjectStep& step);
  void FirstFormGather(GameObject& o, const ObjectStep& step);
  void FirstFormRise(GameObject& o, const ObjectStep& step);
  void FirstFormDive(GameObject& o, const ObjectStep& step);
  void FirstFormGatherAgain(GameObject& o, const ObjectStep& step);
  void FirstFormBurst(GameObject& o, const ObjectStep& step);
  void FirstFormWhirl(GameObject& o, const ObjectStep& step);
  void FirstFormLeave(GameObject& o, const ObjectStep& step);
  void FirstFormPortals(GameObject& o, const ObjectStep& step);
  void FirstFormReturn(GameObject& o, const ObjectStep& step);
  // The last boss's satellite and the second form's phases (last_boss_second.cpp).
  void StepSatellite(const ObjectStep& step);
  void SecondFormArrival(const ObjectStep& step);
  void SecondFormFigure(const ObjectStep& step);
  void SecondFormPose(const ObjectStep& step);
  void SecondFormSpray(const ObjectStep& step);
  void SecondFormChase(const ObjectStep& step);
  void SecondFormFlames(const ObjectStep& step);
  void SecondFormCannons(const ObjectStep& step);
  void SecondFormDance(const ObjectStep& step);
  void SecondFormSatellites(const ObjectStep& step);
  void SecondFormApproach(const ObjectStep& step);
  void SecondFormCharge(const ObjectStep& step);
  void SecondFormReturn(const ObjectStep& step);

  // --- Stage timeline, formations and banners.
  void StartStage(int stage);
  void UpdateStage();
  void SpawnFormation(std::int32_t code, std::int32_t param);
  void UpdateFormations();
  void StartStageBanner();
  void DrawStageBanner();
  void StartClearBanner();
  void DrawClearBanner();
  // Helpers of the stage flow.
  void UpdateBackgroundSprites();
  bool PlaceFormationMember(int formation);
  void PlaceStageLetters(int firstSlot, std::int32_t y);

  CSceneBase sceneBase;
  std::int32_t inputBits = 0;
  CSimpleInput input;
  std::int32_t heldShotCount = 0;
  std::int32_t hiScore = 0;
  CRankingTable ranking;
  std::int32_t score = 0;
  std::int32_t shipType = 0;
  std::int32_t playerX = 0;
  std::int32_t playerY = 0;
  std::int32_t playerState = 0;
  std::int32_t playerTimer = 0;
  std::int32_t lives = 0;
  std::int32_t playerCentreX = 0;
  std::int32_t playerCentreY = 0;
  std::int32_t playerSpeed = 0;
  std::int32_t exitSpeed = 0;
  std::int32_t extendsGiven = 0;
  PlayerShot shots[PLAYER_SHOTS] = {};
  BulletSlot bullets[ENEMY_BULLETS] = {};
  GameObject objects[OBJECT_SLOTS] = {};
  FormationSlot formations[FORMATION_SLOTS] = {};
  KindInfo kinds[KIND_ROWS] = {};
  BgSprite bgSprites[BG_SPRITES] = {};
  std::int32_t scoreMultiplier = 0;
  std::int32_t gaugeHoldOff = 0;
  std::int32_t chargeGauge = 0;
  std::int32_t fireHoldFrames = 0;
  std::int32_t fireHoldTimer = 0;
  std::int32_t pauseKeyLatch = 0;
  std::int32_t paused = 0;
  std::int32_t pauseLetterY[6] = {};
  std::int32_t pauseWaveSpeed = 0;
  std::int32_t bossClock = 0;
  std::int32_t objectHit = 0;
  std::int32_t bulletHit = 0;
  std::int32_t timelineIndex = 0;
  std::int32_t timelineWait = 0;
  std::int32_t rank = 0;
  std::int32_t level = 0;
  std::int32_t round = 0;
  std::int32_t bgMode = 0;
  std::int32_t scrollSpeed = 0;
  std::int32_t controlMode = 0;
  std::int32_t stageBannerTimer = 0;
  std::int32_t clearBannerTimer = 0;
  std::int32_t noMiss = 0;
  CMidiStreamPlayer* stageMusic = nullptr;
};
