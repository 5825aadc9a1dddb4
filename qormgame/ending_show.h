// The ending: twelve pictures in turn, each sliding in as 28 strips, held and sliding out, with
// the ending tune; holding button 1 cuts it short.
#pragma once
#include <cstdint>

#include "gamelib/simple_input.h"
#include "qormgame/sprite_board.h"

class CMidiStreamPlayer;

class CEndingShow : public CSpriteBoard {
 public:
  CEndingShow();
  ~CEndingShow();
  CEndingShow(const CEndingShow&) = delete;
  CEndingShow& operator=(const CEndingShow&) = delete;

  void Start();
  // SCENE_ENDING or SCENE_TITLE.
  int Frame();
  void InitStrips();
  void SlideIn();
  void ResetStrips();
  void SlideOut();

  CSimpleInput input;
  std::int32_t pictureRequest = 0;  // WinMain loads the picture and clears the flag
  std::int32_t pictureIndex = 0;
  std::int32_t waitCounter = 0;
  std::int32_t stripX[28] = {};
  std::int32_t stripSpeed[28] = {};
  std::int32_t firstMovingStrip = 0;
  std::int32_t phase = 0;
  std::int32_t skipCount = 0;
  CMidiStreamPlayer* endingMusic = nullptr;
};
