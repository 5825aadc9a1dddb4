// The title scene: the intro with the assembling logo, the main menu, the choice of ship, the
// options page, the attract-demo trigger and the title tune.
#pragma once
#include <cstdint>

#include "gamelib/simple_input.h"
#include "qormgame/scene_base.h"
#include "qormgame/sprite_board.h"

class CMidiStreamPlayer;

class CTitleMenu : public CSpriteBoard {
 public:
  CTitleMenu();
  ~CTitleMenu();
  CTitleMenu(const CTitleMenu&) = delete;
  CTitleMenu& operator=(const CTitleMenu&) = delete;

  void Init();
  // SCENE_TITLE, SCENE_PLAY or SCENE_DEMO.
  int Frame();
  void ReadInput();
  void AnimateLogo();
  void OptionsFrame();
  void MoveClouds();

  CSceneBase sceneBase;
  std::int32_t driftX[4] = {};
  std::int32_t driftY[4] = {};
  std::int32_t stripPosition[64] = {};
  std::int32_t stripSpeed[64] = {};
  std::int32_t logoVariant = 0;
  std::int32_t phase = 0;
  std::int32_t frameCounter = 0;
  std::int32_t dropCount = 0;
  std::int32_t menuState = 0;
  std::int32_t menuCursor = 0;
  std::int32_t optionsRow = 0;
  CSimpleInput input;
  CMidiStreamPlayer* titleMusic = nullptr;
  // The ship choice and the four option values (filled by WinMain from the settings file).
  std::int32_t characterChoice = 0;
  std::int32_t controlMode = 0;
  std::int32_t level = 0;
  std::int32_t bgMode = 0;
  std::int32_t lives = 0;
};
