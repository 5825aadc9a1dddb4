// CRanking: vntr2's high scores, one table of ten per character plus the combined table rebuilt
// from them, and the hidden block of two program settings, kept in the first 912 bytes of "vntr2.sco".
#pragma once
#include <cstdint>

constexpr int RANKING_ENTRIES = 10;
constexpr int RANKING_TABLES = 5;       // 0..3 one per character, 4 the combined table
constexpr int RANKING_NAME_BYTES = 10;  // 8 letters, a zero byte, the difficulty
constexpr int RANKING_TABLE_BYTES = 220;
constexpr int RANKING_HIDDEN_BYTES = 32;
constexpr int RANKING_FILE_BYTES = 4 * RANKING_TABLE_BYTES + RANKING_HIDDEN_BYTES;  // 912

struct RankingTable {
  std::int32_t Score[RANKING_ENTRIES];
  char Name[RANKING_ENTRIES][RANKING_NAME_BYTES];
  std::int32_t Character[RANKING_ENTRIES];
  std::int32_t Type[RANKING_ENTRIES];  // 0 type A, 1 type B
};
static_assert(sizeof(RankingTable) == RANKING_TABLE_BYTES);

struct HiddenBlock {
  std::int32_t ExtraUnlock;  // g_ExtraUnlock
  std::int32_t CreditStock;  // g_CreditStock
  std::int32_t Reserved[6];
};
static_assert(sizeof(HiddenBlock) == RANKING_HIDDEN_BYTES);

class CRanking {
 public:
  // Sets the defaults, loads the file and rebuilds the combined table (which saves the file).
  CRanking();
  virtual ~CRanking();

  // First entry 0..9 of the table whose score is below score; -1 when none.
  int FindRank(int table, int score) const;
  // Moves entries rank..8 down, writes the new entry at rank and saves; 0 for a rank outside 0..9.
  int InsertScore(int rank, int table, int score, int type, const char* name);
  // Fills the combined table from the four others and saves once when an entry went in.
  int RebuildTotal();
  int LoadScore();
  int SaveScore();

  RankingTable Tables[RANKING_TABLES];
  HiddenBlock Hidden;
  std::int32_t TotalSource[RANKING_ENTRIES];  // the table 0..3 each combined entry came from

 private:
  void SetDefaults();

  bool rebuilding_ = false;  // RebuildTotal's inserts leave the save to its end
};
