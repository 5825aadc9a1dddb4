// The ten-row ranking: its file vantor.sco, the insertion of a score, the three-letter name
// entry and the drawing of rows with the letter and digit glyphs.
#pragma once
#include <cstdint>

#include "gamelib/simple_input.h"
#include "qormgame/scene_base.h"
#include "qormgame/sprite_board.h"

// One row of the table and one 12-byte record of the file.
struct ScoreEntry {
  std::int32_t score;
  std::uint8_t name[4];
  std::int32_t mark;
};
static_assert(sizeof(ScoreEntry) == 12);

constexpr const char* kScoreFile = "vantor.sco";

class CRankingTable : public CSpriteBoard {
 public:
  CRankingTable();
  ~CRankingTable();

  void Load();
  void Save();
  void DefineLetters();
  // 1 when the score entered the table (a name entry follows), else 0.
  int Insert(std::int32_t score, std::int32_t mark);
  void SetInput(const CSimpleInput& source);
  // 1 while the entry goes on, 0 when it is finished or none is pending.
  int EnterName();
  void DrawRow(int row, int x, int y, int withMark);
  void DrawAll();

  CSceneBase sceneBase;
  CSimpleInput input;
  std::int32_t insertRow = 10;
  std::int32_t cursor = 0;
  std::int32_t letter = 0;
  ScoreEntry rows[10] = {};
};
