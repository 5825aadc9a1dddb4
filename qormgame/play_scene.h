// The play scene: the game in progress. This holds the fields the shell sets and its entry
// points; until the stages are built its frame returns to the title.
#pragma once
#include <cstdint>

#include "qormgame/ranking_table.h"
#include "qormgame/scene_base.h"
#include "qormgame/simple_input.h"
#include "qormgame/sprite_board.h"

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

class CPlayScene : public CSpriteBoard {
 public:
  CPlayScene();
  ~CPlayScene();
  CPlayScene(const CPlayScene&) = delete;
  CPlayScene& operator=(const CPlayScene&) = delete;

  // Sets the scene up for the stage numbered by currentStage.
  void InitStage();
  // This frame's InputBits (left 1, right 2, up 4, down 8, button 1 16, button 2 32).
  std::int32_t ReadControls();
  // SCENE_PLAY, SCENE_TITLE, SCENE_ENDING or SCENE_LOADSTAGE.
  int Frame();

  CSceneBase sceneBase;
  std::int32_t inputBits = 0;
  CSimpleInput input;
  std::int32_t hiScore = 0;
  CRankingTable ranking;
  std::int32_t score = 0;
  std::int32_t shipType = 0;
  std::int32_t playerX = 0;
  std::int32_t playerY = 0;
  std::int32_t playerState = 0;
  std::int32_t playerTimer = 0;
  std::int32_t lives = 0;
  std::int32_t extendsGiven = 0;
  std::int32_t rank = 0;
  std::int32_t level = 0;
  std::int32_t round = 0;
  std::int32_t bgMode = 0;
  std::int32_t controlMode = 0;
  CMidiStreamPlayer* stageMusic = nullptr;
};
