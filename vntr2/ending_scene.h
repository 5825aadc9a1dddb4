// CEndingScene: vntr2's ending, run after the last stage is cleared: the staff roll beside the
// scrolling picture, then the extra ending of a player who cleared without a continue.
#pragma once
#include <cstdint>

#include "gamelib/qorm_dd.h"
#include "gamelib/sound_player.h"
#include "gamelib/sprite_table.h"

class CGameScene;

// EndingPhase values.
constexpr int ENDING_STAFFROLL = 110;
constexpr int ENDING_EXTRA = 111;
constexpr int ENDING_DONE = 116;

class CEndingScene : public CSpriteTable, public CSoundPlayer {
 public:
  CEndingScene();
  explicit CEndingScene(QormDD* screen);
  ~CEndingScene() override;

  int Init(QormDD* screen);
  int StartEnding(CGameScene* game);
  // One frame: STATE_ENDING while the ending runs, STATE_TITLE once it is over.
  int Frame();
  int StaffRoll();
  int ExtraEnding();

  std::int32_t RowY[16] = {};
  std::int32_t RowCell[16] = {};
  int TableIndex = 0;
  int Phase = 0;
  int RollEnd = 0;
  int ExtraPhase = 0;
  int ExtraCounter = 0;
  int ScrollLine = 0;
  int ExtraFlag[2] = {};
  int ClearBonus[2] = {};
  int MissBonus[2] = {};
  int LargeItemBonus[2] = {};
  int SmallItemBonus[2] = {};
  CGameScene* Game = nullptr;

 private:
  // The tally of player p in the extra ending's phase 1, by the phase's counter.
  void TallyPlayer(int p, int difficulty);
};
